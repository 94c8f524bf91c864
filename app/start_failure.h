#pragma once
// The report of a start that failed before any window existed.

#include <string>

// Shows the reason in the platform's error box, titled with the program name, through the
// message seam (the real boxes must be registered; with no main window a plain box is the
// platform's). Returns the exit code of such a start, 1.
int InformaFalloArranque(const std::string& motivo);
