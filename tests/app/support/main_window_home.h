#pragma once
// The program folder and process state of a test that opens the main window.

#include <filesystem>

namespace prueba {

// A fresh program folder holding the place fixture and the shipped zone rules, earth
// orientation, glyphs and catalogues, named as the running program's; settings and saved
// charts start empty, the interface in Spanish with its translator installed, numbers with a
// decimal comma, and the version check answers nothing.
std::filesystem::path PreparaProgramaVentana();
// Waits until no version check runs, then puts back everything PreparaProgramaVentana set
// and clears the window's dialog hook.
void RecogeProgramaVentana();
// Waits until no version check runs.
void EsperaHiloVersion();
// Waits until the version check a window started has ended with its answer.
void EsperaComprobacionVersion();

}  // namespace prueba
