#pragma once
// reportdemo forces and table: the chart of the command line with the requirements the main
// window sets for the forces, written as the report (PDF or text) or the table picture (PNG).

#include <string>

#include "astro/chart_records.h"
#include "tools/reportdemo/arguments.h"

namespace reportdemo {

// The natal chart of --utc, --lat, --lon (a manual place; --zone gives the official offsets,
// else 0) named --name (else "Carta Astral").
astro::TCartaAstral CartaDeArgumentos(const Argumentos& a);
// The requirements of the screen wheel from the "Mostrar" settings, and those of the forces
// report and table on top of them, as the main window sets them.
void FijaRequisitosPantalla(astro::TRequisitosCarta& r);
void FijaRequisitosFuerzas(astro::TRequisitosCarta& r);

// The report at the verbosity of "VerbosidadFuerzas" (default 2) with the picture the main
// window draws, to a .pdf or .txt file; the table at --size (default 658) x width / 2.15
// pixels to a .png file. An empty text on success, else what failed.
std::string EscribeInformeFuerzasDemo(const Argumentos& a);
std::string EscribeTablaFuerzasDemo(const Argumentos& a);

}  // namespace reportdemo
