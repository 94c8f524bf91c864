/*
 * Helpers for small icons: a solid pen with round caps and joins, and DibujaGlyph, which paints a
 * drawing onto a transparent square of lado pixels, over an optional stretched background, scaling
 * coordinates so that 16 units span the side.
 */
#include "document/gui/glyph_drawing.h"

namespace doc {

QPen PlumaRedonda(const QColor& c, double ancho) { return QPen(c, ancho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

QImage DibujaGlyph(int lado, const std::function<void(QPainter&)>& dibujo, const QImage& fondo) {
  QImage img(lado, lado, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (!fondo.isNull()) p.drawImage(QRect(0, 0, lado, lado), fondo);
  p.scale(lado / 16.0, lado / 16.0);
  dibujo(p);
  p.end();
  return img.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace doc
