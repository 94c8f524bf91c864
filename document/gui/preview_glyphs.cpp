/*
 * Supplies the preview toolbar's button pictures at 16 or 32 pixels a side. Page arrows, printer
 * and file icons are read from PNG resources named by icon and size. The magnifiers, the fit
 * picture and the PDF sheet are painted by the helpers here through DibujaGlyph in its 16 x 16
 * frame. The single sheet is painted the same way, over the printer PNG.
 */
#include "document/gui/preview_glyphs.h"

#include <QPainterPath>
#include <QString>

#include "document/gui/glyph_drawing.h"
#include "toolkit/img/png_decoder.h"

namespace doc {
namespace {

// Tango palette (RGB).
const QColor kAluminioOscuro(0x55, 0x57, 0x53);
const QColor kAluminio(0x88, 0x8A, 0x85);
const QColor kPapel(0xFF, 0xFF, 0xFF);
const QColor kCristal(0xDB, 0xE6, 0xF2);
const QColor kAzul(0x20, 0x4A, 0x87);
const QColor kChocolate(0x8F, 0x59, 0x02);
const QColor kRojo(0xCC, 0x00, 0x00);
const QColor kRojoOscuro(0xA4, 0x00, 0x00);

// A magnifier: lens centred on (cx, cy) with radius r, the handle down to the right.
void Lupa(QPainter& p, double cx, double cy, double r) {
  // The handle is drawn before the lens so the glass covers its inner end. It starts 0.75 r along
  // each axis, about 1.06 r from the centre, so with r = 5 it begins at the rim.
  p.setPen(PlumaRedonda(kChocolate, 2.4));
  p.drawLine(QPointF(cx + r * 0.75, cy + r * 0.75), QPointF(15.0, 15.0));
  p.setPen(PlumaRedonda(kAluminioOscuro, 1.4));
  p.setBrush(kCristal);
  p.drawEllipse(QPointF(cx, cy), r, r);
}

void Lente(QPainter& p, bool mas) {
  // The lens has radius 5 at (6.5, 6.5), crossed by a bar from 4 to 9. With mas, a vertical bar of
  // the same span makes it a plus.
  Lupa(p, 6.5, 6.5, 5.0);
  p.setPen(PlumaRedonda(kAzul, 1.6));
  p.drawLine(QPointF(4.0, 6.5), QPointF(9.0, 6.5));
  if (mas) p.drawLine(QPointF(6.5, 4.0), QPointF(6.5, 9.0));
}

// A written sheet with a small magnifier over its lower right corner.
void Ajusta(QPainter& p) {
  p.setPen(PlumaRedonda(kAluminio, 1.0));
  p.setBrush(kPapel);
  p.drawRect(QRectF(1.5, 0.5, 9.0, 12.0));
  p.setPen(PlumaRedonda(kAluminio, 0.8));
  for (double y : {3.0, 5.0, 7.0}) p.drawLine(QPointF(3.5, y), QPointF(8.5, y));
  // The magnifier is painted last so it covers the sheet's lower right corner.
  Lupa(p, 10.0, 10.0, 3.2);
}

// One sheet, marked with a "1" stroke, in front of the upper left of the printer.
void UnaHoja(QPainter& p) {
  p.setPen(PlumaRedonda(kAluminioOscuro, 1.0));
  p.setBrush(kPapel);
  p.drawRect(QRectF(0.5, 0.5, 6.5, 8.5));
  p.setPen(PlumaRedonda(kAzul, 1.5));
  p.drawLine(QPointF(3.2, 2.6), QPointF(4.2, 2.0));
  p.drawLine(QPointF(4.2, 2.0), QPointF(4.2, 7.0));
}

// A sheet with a folded corner and a red band.
void HojaPdf(QPainter& p) {
  QPainterPath hoja;
  // The outline cuts the upper right corner from (10, 0.5) to (13.5, 4), and the two lines after
  // it draw the fold.
  hoja.moveTo(2.5, 0.5);
  hoja.lineTo(10.0, 0.5);
  hoja.lineTo(13.5, 4.0);
  hoja.lineTo(13.5, 15.5);
  hoja.lineTo(2.5, 15.5);
  hoja.closeSubpath();
  p.setPen(PlumaRedonda(kAluminio, 1.0));
  p.setBrush(kPapel);
  p.drawPath(hoja);
  p.drawLine(QPointF(10.0, 0.5), QPointF(10.0, 4.0));
  p.drawLine(QPointF(10.0, 4.0), QPointF(13.5, 4.0));
  p.setPen(PlumaRedonda(kRojoOscuro, 1.0));
  p.setBrush(kRojo);
  // The band starts at x 0.5, left of the sheet's edge at 2.5, so it overhangs the sheet.
  p.drawRect(QRectF(0.5, 8.5, 12.0, 5.0));
  p.setPen(PlumaRedonda(kPapel, 1.0));
  for (double x : {3.0, 6.5, 10.0}) p.drawLine(QPointF(x, 10.5), QPointF(x + 1.5, 10.5));
  for (double x : {3.0, 6.5, 10.0}) p.drawLine(QPointF(x, 11.8), QPointF(x + 0.8, 11.8));
}

QImage Copiado(const char* nombre, bool grande) {
  // "print" with grande gives ":/glyphs/print-32.png"; without it, "-16".
  const QString ruta = QString(":/glyphs/%1-%2.png").arg(nombre).arg(grande ? 32 : 16);
  return tk::LeePng(ruta);
}

}  // namespace

QImage GlyphPreview(tGlyphPreview cual, bool grande) {
  const int lado = grande ? 32 : 16;
  switch (cual) {
    case tGlyphPreview::Primera: return Copiado("page-first", grande);
    case tGlyphPreview::Anterior: return Copiado("page-previous", grande);
    case tGlyphPreview::Siguiente: return Copiado("page-next", grande);
    case tGlyphPreview::Ultima: return Copiado("page-last", grande);
    case tGlyphPreview::ZoomMas: return DibujaGlyph(lado, [](QPainter& p) { Lente(p, true); });
    case tGlyphPreview::ZoomMenos: return DibujaGlyph(lado, [](QPainter& p) { Lente(p, false); });
    case tGlyphPreview::Ajusta: return DibujaGlyph(lado, Ajusta);
    // The printer picture is the background that the sheet is painted over.
    case tGlyphPreview::ImprimirActual: return DibujaGlyph(lado, UnaHoja, Copiado("print", grande));
    case tGlyphPreview::ImprimirTodo: return Copiado("print", grande);
    case tGlyphPreview::Pdf: return DibujaGlyph(lado, HojaPdf);
    case tGlyphPreview::Texto: return Copiado("text-file", grande);
    case tGlyphPreview::Word: return Copiado("word-file", grande);
  }
  // Reached only for a value outside the enumerators, and gives a null image.
  return {};
}

}  // namespace doc
