#pragma once
// reportdemo natal: the natal report (or, with --return YEAR, the solar-return report) of the
// chart on the command line, written as PDF or text.

#include <string>

#include "astro/chart_records.h"
#include "tools/reportdemo/arguments.h"

namespace reportdemo {

// The chart of the arguments as the main window's natal report asks for it: the wheel's chart
// (CartaDeArgumentos) without corner texts, at a manual place named after the zone's last part
// whose offsets are the zone's at the moment (0 without --zone); with --return the solar
// return of that year at the same place.
astro::TCartaAstral CartaNatalDeArgumentos(const Argumentos& a);

// Empty when there is no --zone or the zone answers at the moment, else a one-line message.
std::string CompruebaZona(const Argumentos& a);

// Writes the report to a.salida (.pdf or .txt). Empty on success, else what went wrong.
std::string EscribeInformeNatal(const Argumentos& a);

}  // namespace reportdemo
