#pragma once
// The planetary forces report: the chart picture, the chart's data and the forces table on
// page 1, then, group by group and body by body, every scored case with its points and a text
// whose length follows the verbosity (0 brief, 1 medium, 2 long). Built as a document without
// a window; the app shows it in the preview.
//
// Identifiers of the translatable texts: "sfuerzasplanetarias", "splanetaspersonales",
// "splanetassociales", "splanetastranspersonales", "ssindatosdignidades", "sdigesenciales",
// "sdigaccidentales", "sastro", "sfuerza", "sposicion", "scasa".

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "astro/chart_records.h"
#include "astro/forces.h"
#include "document/doc.h"
#include "reports/forces_texts.h"

namespace informes {

// Width of the report's chart picture when the caller gives none, pixels.
inline constexpr int kAnchoImagenInforme = 2200;
// Left edge of the forces table on the report's first page, cm.
inline constexpr float kXTablaInforme = 3.4f;

// Space after each case line, cm: 0 brief, 0.06 medium, 0.12 long.
float EspacioTrasCaso(TVerbosidad verbosidad);
// "Fuerzas planetarias": the translated title, first letter upper-cased, the rest lower.
std::string TituloInformeFuerzas();

// The report of a chart at the stored verbosity `verbosidad` (VerbosidadInforme): scores it
// (CalculaFuerzas), then lays out every page. `imagen` is the
// chart picture to put on page 1 (the caller keeps it); a null image draws the wheel at
// kAnchoImagenInforme pixels on white. A body without a position has no section. Scoring and
// layout failures pass to the caller.
std::unique_ptr<doc::tDoc> ConstruyeInformeFuerzas(astro::TCartaAstral carta, int verbosidad,
                                               const QImage& imagen = QImage());

// The two side-by-side four-column tables (body, points, position, house) of the scored
// bodies at the cursor, from `x` cm: 10 rows a table when the outer planets are scored
// (f.Requisitos.PuntuaTranspersonales), else 7.
// A body without a position keeps its row with "- - -" for points, position and house.
// The cursor ends on the closing rule.
void EscribeTablaFuerzas(doc::tDoc& d, const astro::TFuerzasPlanetas& f, float x);

// A group heading (upper-cased, bold) and its introduction with the glyphs after every
// mention, then an empty line; kept on one page when `juntos`.
void EscribeCabeceraGrupo(doc::tDoc& d, const std::string& titulo, const std::string& texto, bool juntos);

// The cases of a body that the report writes (points other than 0), in the order it writes
// them: by points from the largest down, essential before accidental at equal points, list
// order within.
std::vector<astro::TCasoDignidad> CasosEnOrden(const astro::TDatosFuerzaPlaneta& d);

// The section of one body: glyph and name, position and house, its meaning (long), its case
// lines, the note for a body with only negative essential dignities (medium and long), and the
// sums. Kept on one page unless long.
void EscribeDetalleAstro(doc::tDoc& d, const astro::TFuerzasPlanetas& f, int code, TVerbosidad verbosidad);
// One case line: "[points]" (a bullet before it for an essential case) and the text, wrapped
// 1.0 cm in, navy for points above 0.01, maroon otherwise, the glyph after the first mention
// of each body and sign. Kept on one page unless a block is already open.
void EscribeCasoDignidad(doc::tDoc& d, const astro::TFuerzasPlanetas& f, int code, const astro::TCasoDignidad& caso,
                         TVerbosidad verbosidad);

}  // namespace informes
