#pragma once
// The program's start-up, in two halves around the creation of the application object.

#include <functional>
#include <stdexcept>
#include <string>

class QWidget;

// Raised by PreparaArranque when no single-instance lock can be taken: the text says why.
class ErrorArranque : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Module initialisations, then the settings folder, the single-instance lock "Merivant" in
// it, then the settings file (IniciaIni, result not looked at). False when another copy is
// running: the caller ends at once with code 0, having shown nothing and touched no setting.
// ErrorArranque, before any setting is touched, when the lock cannot be taken;
// tk::ErrorCarpetaIni (no settings folder) passes through.
bool PreparaArranque();

// Needs the QApplication: installs the translator and the real message boxes and progress
// windows, creates and shows the main window (then says once when the settings cannot be
// kept: astro::AvisaConfigSinGuardar), runs the event loop until it closes, then
// saves the placement of every window that still exists and puts the earlier message and
// progress handlers back. `alMostrar` is called with the main window once shown (tests). Returns the event
// loop's exit code.
int EjecutaVentanaPrincipal(const std::function<void(QWidget*)>& alMostrar = {});

// The program's --at option: the clock fixed at a UTC moment ("1984-07-09T21:05"), the local
// clock at the offset of the computer's zone then. False, with the clock left alone, when the
// text is not a moment of years 1 to 9999.
bool FijaRelojEn(const std::string& texto);
