// The forces table picture.

#include "reports/forces_table.h"

#include "astro/forces_scoring.h"
#include "reports/forces_report.h"
#include "toolkit/core/colors.h"
#include "toolkit/img/hex_images.h"

namespace informes {

namespace {

// Page margins in cm. On the 14.2 x 7.1 cm table page they leave a writing area of 13.2 x 6.0 cm.
constexpr float kMargenSuperior = 0.6f, kMargenInferior = 0.5f, kMargenLateral = 0.5f;
// The table's left edge inside the margin, in cm. It is used here in place of the report's 3.4 cm.
constexpr float kXTabla = 0.1f;

}  // namespace

std::unique_ptr<doc::tDoc> DocTablaFuerzas(astro::TCartaAstral carta) {
  astro::TFuerzasPlanetas f;
  astro::CalculaFuerzas(f, carta);
  auto documento = std::make_unique<doc::tDoc>("");
  doc::tDoc& d = *documento;
  d.SetWidth(kAnchoPaginaTabla);
  d.SetHeight(kAltoPaginaTabla);
  d.SetTopMargin(kMargenSuperior);
  d.SetHeader(0);
  d.SetBottomMargin(kMargenInferior);
  d.SetLeftMargin(kMargenLateral);
  d.SetRightMargin(kMargenLateral);
  // One page: the closing rule may sit on the bottom margin.
  d.NewPageMode = doc::tnpForbidden;
  d.GoToTop(doc::tAlignment::Left);
  EscribeTablaFuerzas(d, f, kXTabla);
  return documento;
}

QImage BitmapTablaFuerzas(astro::TCartaAstral carta, int ancho, int alto) {
  // A width or height below 1 returns before the chart is scored, so no document is built.
  if (ancho < 1 || alto < 1) return {};
  const std::unique_ptr<doc::tDoc> d = DocTablaFuerzas(std::move(carta));
  QImage imagen = tk::NuevaImagenARGB32(ancho, alto);
  // The picture is filled white first because the page is drawn with Background false, which
  // leaves its background unpainted.
  imagen.fill(QColor(255, 255, 255));
  d->DrawPage(imagen, 0, 1.0f, 0, 0, /*Background=*/false);
  return imagen;
}

}  // namespace informes
