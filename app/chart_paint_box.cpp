/*
 * Keeps one QImage for the chart box and paints it over the background colour on each paint event.
 * DibujaCartaEnPaintBox asks the box for its size in device pixels and renders the wheel at that
 * size. It then tags the picture with the screen's ratio, so Qt draws it one image pixel per
 * device pixel, and scales the hover boxes back to logical pixels. ColorPixel reads a shown colour
 * back from the same image.
 */
#include "app/chart_paint_box.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "toolkit/core/colors.h"

namespace {

int Escala(double v, double factor) { return static_cast<int>(std::nearbyint(v * factor)); }

// Hover boxes of a picture drawn at `ratio` screen pixels per box pixel, brought back to the
// box's pixels.
void CajasAPixelesCaja(informes::TInfosImagen& cajas, double ratio) {
  // At ratio 2 a rect (100, 40, 300, 120) becomes (50, 20, 150, 60), and a radius of 31 becomes
  // 15.5, which rounds to 16.
  if (ratio == 1.0) return;
  const double f = 1.0 / ratio;
  for (informes::TCajaInfo& c : cajas) {
    c.RectCaja = {Escala(c.RectCaja.Left, f), Escala(c.RectCaja.Top, f), Escala(c.RectCaja.Right, f),
                  Escala(c.RectCaja.Bottom, f)};
    c.CentroCaja = {static_cast<int16_t>(Escala(c.CentroCaja.x, f)), static_cast<int16_t>(Escala(c.CentroCaja.y, f))};
    c.RadioCaja = std::nearbyint(c.RadioCaja * f);
    for (tk::TCoord& p : c.PoligonoCaja) p = {Escala(p.x, f), Escala(p.y, f)};
  }
}

}  // namespace

TPaintBoxCarta::TPaintBoxCarta(QWidget* parent) : QWidget(parent) {
  setObjectName("ImagenDoc");
  // The picture covers the box; what it leaves uncovered is the window's background.
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TPaintBoxCarta::PonImagen(QImage imagen) {
  FImagen = std::move(imagen);
  update();
}

void TPaintBoxCarta::PonImagenPantalla(QImage imagen) {
  imagen.setDevicePixelRatio(devicePixelRatioF());
  PonImagen(std::move(imagen));
}

QSize TPaintBoxCarta::TamanoPixeles() const {
  const double ratio = devicePixelRatioF();
  // Rounding up keeps the last partial pixel: a width of 101 at ratio 1.5 is 151.5, giving 152.
  return {static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio))};
}

bool TPaintBoxCarta::ImagenAlDia() const {
  // The ratio is compared too, so moving to a screen with another scale makes the picture stale
  // even at the same size.
  return !FImagen.isNull() && FImagen.size() == TamanoPixeles() && FImagen.devicePixelRatio() == devicePixelRatioF();
}

int TPaintBoxCarta::ColorPixel(int x, int y) const {
  QColor c = palette().color(backgroundRole());
  const double ratio = FImagen.devicePixelRatio();
  // A logical point maps to an image pixel by flooring: (1, 1) at ratio 2 is (2, 2). A pixel
  // outside the image, or not fully opaque, yields the background.
  const int px = static_cast<int>(std::floor(x * ratio)), py = static_cast<int>(std::floor(y * ratio));
  if (FImagen.valid(px, py)) {
    const QColor p = FImagen.pixelColor(px, py);
    if (p.alpha() == 255) c = p;
  }
  // Only red, green and blue are passed on; alpha is dropped.
  return tk::RGBAColor(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

void TPaintBoxCarta::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // The background is filled first because the picture may not cover the box or may be partly
  // transparent.
  p.fillRect(event->rect(), palette().color(backgroundRole()));
  if (!FImagen.isNull()) p.drawImage(0, 0, FImagen);
}

astro::TCartaAstral DibujaCartaEnPaintBox(TPaintBoxCarta& box, astro::TCartaAstral carta, double zoom, int colorFondo,
                                          informes::TInfosImagen& cajas, const astro::Efemeride& ef) {
  // The background is read before the new picture replaces the old one, so it comes from the
  // previous picture, or from the background when there is none.
  if (colorFondo == tk::clNone) colorFondo = box.ColorPixel(1, 1);
  cajas.clear();
  astro::TCartaAstral calculada;
  const QSize pixeles = box.TamanoPixeles();
  box.PonImagenPantalla(informes::DibujaCartaBitmap(pixeles.width(), pixeles.height(), colorFondo, std::move(carta),
                                                    zoom, cajas, ef, &calculada));
  CajasAPixelesCaja(cajas, box.devicePixelRatioF());
  return calculada;
}
