#pragma once
// The program folder and engine state of a test that reads places, zones, settings or saved
// charts; built into the suites of the libraries that use the engine.

#include <filesystem>

namespace prueba {

// A fresh program folder holding the place fixture and the shipped zone rules
// (CarpetaProgramaConLugares), named as the running program's; the settings file path, the
// settings, the place tables, the zone rules and the saved-charts table start afresh, the
// user's data folder starts empty, and numbers have a decimal comma (',' '.' '/' ':').
std::filesystem::path PreparaProgramaConLugares();
// Puts back everything PreparaProgramaConLugares set: the modules read again from scratch,
// the C separators, no program folder.
void RecogeProgramaConLugares();

}  // namespace prueba
