#pragma once
// The planetary forces report shown in the preview window.

#include <QImage>
#include <functional>
#include <string>

#include "astro/chart_records.h"

namespace doc {
class tDoc;
}

// Builds the report of the chart (informes::ConstruyeInformeFuerzas) with the verbosity clamped
// to 0..2 and the given chart picture (null: the wheel is drawn), and shows it modally in the
// preview titled with the report's title. The picture stays the caller's.
void GeneraInformeFuerzas(astro::TCartaAstral carta, int verbosidad, const QImage& imagen = QImage());
// The same, handing the built report to `muestra` with its title instead of the preview; the
// report is released when `muestra` returns.
void GeneraInformeFuerzas(astro::TCartaAstral carta, int verbosidad, const QImage& imagen,
                          const std::function<void(doc::tDoc&, const std::string&)>& muestra);
