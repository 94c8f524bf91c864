#pragma once
// reportdemo forces and table: the chart of the command line with the requirements the main
// window sets for the forces, written as the report (PDF or text) or the table picture (PNG).

#include <string>

#include "astro/chart_records.h"
#include "tools/reportdemo/arguments.h"

namespace reportdemo {

// The chart of CartaDeArgumentos (the screen wheel's requirements) as a manual place named
// --name (else "Carta Astral"), with the official offsets of --zone at that moment (else 0)
// and the zone's city as the place's name.
astro::TCartaAstral CartaFuerzasDeArgumentos(const Argumentos& a);

// The report at the verbosity of "VerbosidadFuerzas" (default 2) with the picture the main
// window draws, to a .pdf or .txt file; the table at --size (default 658) x width / 2.15
// pixels to a .png file. An empty text on success, else what failed.
std::string EscribeInformeFuerzasDemo(const Argumentos& a);
std::string EscribeTablaFuerzasDemo(const Argumentos& a);

}  // namespace reportdemo
