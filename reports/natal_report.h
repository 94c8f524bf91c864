#pragma once
// The natal-chart report: the wheel picture, the chart's data, the balance of elements and
// modalities with coloured bars, and the houses, bodies and aspects tables continued over as
// many pages as they need. With the chart's solar-return requirements set only the wheel
// changes (it shows the return in its outer band); every text and table shows the natal chart.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "astro/chart_records.h"
#include "astro/ephemeris.h"
#include "document/doc.h"

namespace informes {

// Counts of the four elements (fire, earth, air, water) and the three modalities (cardinal,
// fixed, mutable).
using TCuentaElementos = std::array<int, 4>;
using TCuentaModalidades = std::array<int, 3>;

// The weight of a point in the balance: 3 for the Sun, the Moon and the Ascendant; 2 for
// Mercury, Venus, Mars and the Midheaven; 1 for Jupiter to Pluto; 0 for any other code.
int PesoAstroElementos(int code);
// The balance of the natal chart: for each of the twelve weighted codes (asked for or not) that
// the chart placed, its weight added to the element and the modality of the sign stored for
// it. The weights add up to 22; a point without a position (Pluto outside its table's years)
// does not count.
void CuentaElementosModalidades(const astro::TCartaAstral& carta, TCuentaElementos& elementos,
                                TCuentaModalidades& modalidades);
// A share of the total, count x 100 / sum in single precision (0 when the sum is 0), and its
// text "13.64%" with the process decimal separator.
float PorcentajeCuenta(int cuenta, int suma);
std::string TextoPorcentajeElemento(const TCuentaElementos& elementos, int elemento);
std::string TextoPorcentajeModalidad(const TCuentaModalidades& modalidades, int modalidad);

// The last table row that fits on a page whose tables start at `arriba` (cm) when the first
// row is `primera`: primera + trunc((page height - bottom margin - arriba - 0.02) / line
// height) - 2, with the document's current page and line height.
int UltimaFilaTablas(doc::tDoc& d, float arriba, int primera);
// Writes on the current page rows `primera`.. of the houses, bodies and aspects tables of the
// natal chart (computed already) and returns the last row that fits. The bodies table lists
// the requested points that have a position. Their top is
// `fondoImagen` on page 1 and the top margin on later pages.
int EscribeTablasCarta(doc::tDoc& d, const astro::TCartaAstral& carta, float fondoImagen, int pagina, int primera);

// The report of a copy of the chart, computed (wheel picture included) through `ef`, built
// without showing it. The balance counts the twelve weighted points computed whether or not
// the chart asks for them. Errors of the chart computation or of the document engine propagate.
std::unique_ptr<doc::tDoc> ConstruyeInformeCartaNatal(astro::TCartaAstral carta,
                                                      const astro::Efemeride& ef = astro::EfemerideReal());

// Builds the report, hands it to `muestra` with the document's title as caption and releases
// it when `muestra` returns. The window layer passes doc::ShowPreview, the modal preview.
void GeneraInformeCartaNatal(astro::TCartaAstral carta,
                             const std::function<void(doc::tDoc&, const std::string&)>& muestra);

}  // namespace informes
