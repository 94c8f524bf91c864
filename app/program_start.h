#pragma once
// The program's start-up, in two halves around the creation of the application object.

#include <functional>

class QWidget;

// Module initialisations, then the single-instance lock "Merivant", then the settings file
// (IniciaIni, result not looked at). False when another copy is running: the caller ends at
// once with code 0, having shown nothing and touched no setting. Exceptions of IniciaIni
// (no settings folder) pass through.
bool PreparaArranque();

// Needs the QApplication: installs the translator and the real message boxes and progress
// windows, creates and shows the main window, runs the event loop until it closes, then
// saves the placement of every window that still exists and puts the earlier message and
// progress handlers back. `alMostrar` is called with the main window once shown (tests). Returns the event
// loop's exit code.
int EjecutaVentanaPrincipal(const std::function<void(QWidget*)>& alMostrar = {});
