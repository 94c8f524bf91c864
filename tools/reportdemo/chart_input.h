#pragma once
// The chart of reportdemo's chart modes: the moment and place of the command line with the
// wheel's requirements of the first-run settings.

#include <vector>

#include "astro/chart_records.h"
#include "tools/reportdemo/arguments.h"

namespace reportdemo {

// The body codes and aspect types the main window ticks at its start: those of its choice
// lists whose "Mostrar" + canonical name setting is on, in the lists' order.
std::vector<int> AstrosMarcadosEnAjustes();
std::vector<int> AspectosMarcadosEnAjustes();

// The screen wheel's requirements of the ticked bodies and aspect types (FijaRequisitosPantalla
// with the settings), corner texts on; with --return the solar return of that year at the
// natal place. Not computed.
astro::TCartaAstral CartaDeArgumentos(const Argumentos& a);

}  // namespace reportdemo
