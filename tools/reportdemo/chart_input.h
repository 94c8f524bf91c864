#pragma once
// The chart of reportdemo's chart modes: the moment and place of the command line with the
// wheel's requirements of the first-run settings.

#include "astro/chart_records.h"
#include "tools/reportdemo/arguments.h"

namespace reportdemo {

// The bodies ticked in the settings ("Mostrar" + canonical name; the true nodes when
// "NodosVerdaderos" is on), the ticked aspect types within 5° between the shown bodies 1..11
// and the shown bodies with the Ascendant and the Midheaven, corner texts on; with --return
// the solar return of that year at the natal place. Not computed.
astro::TCartaAstral CartaDeArgumentos(const Argumentos& a);

}  // namespace reportdemo
