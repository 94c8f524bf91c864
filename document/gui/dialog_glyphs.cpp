#include "document/gui/dialog_glyphs.h"

#include <QPainterPath>

#include "document/gui/glyph_drawing.h"

namespace doc {
namespace {

// A check mark in Tango's green (#4e9a06 outlined by #2e6b00) on a transparent square.
void MarcaOK(QPainter& p) {
  QPainterPath trazo;
  trazo.moveTo(2.5, 8.5);
  trazo.lineTo(6.5, 12.5);
  trazo.lineTo(13.5, 3.5);
  p.setPen(PlumaRedonda(QColor(0x2e, 0x6b, 0x00), 3.6));
  p.drawPath(trazo);
  p.setPen(PlumaRedonda(QColor(0x73, 0xd2, 0x16), 2.0));
  p.drawPath(trazo);
}

}  // namespace

QImage GlyphDialogo(tGlyphDialogo cual, bool grande) {
  if (cual == tGlyphDialogo::Aceptar) return DibujaGlyph(grande ? 32 : 16, MarcaOK);
  QImage img(grande ? ":/glyphs/cancel-32.png" : ":/glyphs/cancel-16.png");
  return img.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace doc
