#include "document/gui/dialog_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace doc {
namespace {

// A check mark in Tango's green (#4e9a06 outlined by #2e6b00) on a transparent square.
QImage MarcaOK(int lado) {
  QImage img(lado, lado, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = lado / 16.0;
  QPainterPath trazo;
  trazo.moveTo(2.5 * s, 8.5 * s);
  trazo.lineTo(6.5 * s, 12.5 * s);
  trazo.lineTo(13.5 * s, 3.5 * s);
  p.setPen(QPen(QColor(0x2e, 0x6b, 0x00), 3.6 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(trazo);
  p.setPen(QPen(QColor(0x73, 0xd2, 0x16), 2.0 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(trazo);
  p.end();
  return img.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

QImage GlyphDialogo(tGlyphDialogo cual, bool grande) {
  if (cual == tGlyphDialogo::Aceptar) return MarcaOK(grande ? 32 : 16);
  QImage img(grande ? ":/glyphs/cancel-32.png" : ":/glyphs/cancel-16.png");
  return img.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace doc
