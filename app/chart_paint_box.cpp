#include "app/chart_paint_box.h"

#include <QPaintEvent>
#include <QPainter>

#include "toolkit/core/colors.h"

TPaintBoxCarta::TPaintBoxCarta(QWidget* parent) : QWidget(parent) {
  setObjectName("ImagenDoc");
  // The picture covers the box; what it leaves uncovered is the window's background.
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TPaintBoxCarta::PonImagen(QImage imagen) {
  FImagen = std::move(imagen);
  update();
}

int TPaintBoxCarta::ColorPixel(int x, int y) const {
  QColor c = palette().color(backgroundRole());
  if (FImagen.valid(x, y)) {
    const QColor p = FImagen.pixelColor(x, y);
    if (p.alpha() == 255) c = p;
  }
  return tk::RGBAColor(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

void TPaintBoxCarta::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.fillRect(event->rect(), palette().color(backgroundRole()));
  if (!FImagen.isNull()) p.drawImage(0, 0, FImagen);
}

astro::TCartaAstral DibujaCartaEnPaintBox(TPaintBoxCarta& box, astro::TCartaAstral carta, double zoom, int colorFondo,
                                          informes::TInfosImagen& cajas, const astro::Efemeride& ef) {
  if (colorFondo == tk::clNone) colorFondo = box.ColorPixel(1, 1);
  cajas.clear();
  astro::TCartaAstral calculada;
  box.PonImagen(informes::DibujaCartaBitmap(box.width(), box.height(), colorFondo, std::move(carta), zoom, cajas, ef,
                                            &calculada));
  return calculada;
}
