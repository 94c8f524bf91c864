#pragma once
// reportdemo wheel: the chart wheel of the command line's chart as a PNG file.

#include <string>

#include "tools/reportdemo/arguments.h"

namespace reportdemo {

// Writes the wheel at `tamano` x `tamano` pixels on white; an empty text on success, else
// what failed.
std::string EscribeRueda(const Argumentos& a, int tamano);

}  // namespace reportdemo
