/*
 * Maps each tGlyphBoton to a picture 16 pixels a side, or 32 when grande. Most pictures are PNG
 * resources under :/buttons or :/glyphs, named by the icon and its size. The eye, card and coins
 * are painted here by small routines handed to DibujaGlyph with the side length. The two zoom
 * lenses come from the preview window's glyphs. BanderaIdioma looks a language code up in a fixed
 * table to load a flag resource, and BotonConGlyph builds a named button that carries such a
 * picture.
 */
#include "app/button_glyphs.h"

#include <QPainterPath>
#include <QString>
#include <cstring>

#include "document/gui/glyph_drawing.h"
#include "document/gui/preview_glyphs.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/img/png_decoder.h"

namespace {

using doc::DibujaGlyph;
using doc::PlumaRedonda;

// Tango palette (RGB).
const QColor kAluminioOscuro(0x55, 0x57, 0x53);
const QColor kAluminio(0x88, 0x8A, 0x85);
const QColor kPapel(0xFF, 0xFF, 0xFF);
const QColor kAzul(0x34, 0x65, 0xA4);
const QColor kAzulOscuro(0x20, 0x4A, 0x87);
const QColor kCielo(0x72, 0x9F, 0xCF);
const QColor kMantequilla(0xED, 0xD4, 0x00);
const QColor kMantequillaOscura(0xC4, 0xA0, 0x00);
const QColor kMantequillaClara(0xFC, 0xE9, 0x4F);

// An open eye: almond outline, blue iris, black pupil with a glint.
void Ojo(QPainter& p) {
  // The almond is two quadratic curves between the corners (0.8, 8) and (15.2, 8), bulging to y
  // 0.5 above and y 15.5 below; every shape of these routines sits in a 16-unit square centred on
  // (8, 8).
  QPainterPath almendra;
  almendra.moveTo(0.8, 8.0);
  almendra.quadTo(8.0, 0.5, 15.2, 8.0);
  almendra.quadTo(8.0, 15.5, 0.8, 8.0);
  p.setPen(PlumaRedonda(kAluminioOscuro, 1.2));
  p.setBrush(kPapel);
  p.drawPath(almendra);
  // Iris, pupil and glint are drawn in this order so that each one covers the one before it.
  p.setPen(PlumaRedonda(kAzulOscuro, 0.8));
  p.setBrush(kCielo);
  p.drawEllipse(QPointF(8.0, 8.0), 3.4, 3.4);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(8.0, 8.0), 1.6, 1.6);
  // The glint sits 1.1 up and 1.1 right of the centre, inside the pupil's 1.6 radius.
  p.setBrush(kPapel);
  p.drawEllipse(QPointF(9.1, 6.9), 0.7, 0.7);
}

// An index card: a blue title band over written lines, a small wheel on the left.
void Ficha(QPainter& p) {
  p.setPen(PlumaRedonda(kAluminio, 1.0));
  p.setBrush(kPapel);
  // The card spans x 0.5..15.5 and y 2.5..13.5; the band below is inset half a unit so it stays
  // within the outline's 1.0 pen.
  p.drawRoundedRect(QRectF(0.5, 2.5, 15.0, 11.0), 1.0, 1.0);
  p.setPen(Qt::NoPen);
  p.setBrush(kAzul);
  p.drawRect(QRectF(1.0, 3.0, 14.0, 2.5));
  p.setPen(PlumaRedonda(kAzulOscuro, 0.9));
  p.setBrush(Qt::NoBrush);
  // The wheel is a circle of radius 2.5 about (4.5, 9.5), and its two spokes run across its full
  // diameter (2.0..7.0 and 7.0..12.0).
  p.drawEllipse(QPointF(4.5, 9.5), 2.5, 2.5);
  p.drawLine(QPointF(2.0, 9.5), QPointF(7.0, 9.5));
  p.drawLine(QPointF(4.5, 7.0), QPointF(4.5, 12.0));
  p.setPen(PlumaRedonda(kAluminio, 0.9));
  // The three written lines sit right of the wheel, from x 8.5 to 13.5.
  for (double y : {7.5, 9.5, 11.5}) p.drawLine(QPointF(8.5, y), QPointF(13.5, y));
}

// A gold coin seen from above at (cx, cy), or edge-on in a stack when `canto`.
void Moneda(QPainter& p, double cx, double cy, bool canto) {
  p.setPen(PlumaRedonda(kMantequillaOscura, 0.9));
  if (canto) {
    p.setBrush(kMantequilla);
    // The edge-on coin is 9 by 2.2, centred on (cx, cy); a corner radius of half its height makes
    // its ends round.
    p.drawRoundedRect(QRectF(cx - 4.5, cy - 1.1, 9.0, 2.2), 1.1, 1.1);
    return;
  }
  p.setBrush(kMantequilla);
  p.drawEllipse(QPointF(cx, cy), 4.2, 4.2);
  p.setPen(PlumaRedonda(kMantequillaClara, 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(cx, cy), 2.6, 2.6);
}

// Coins: a stack of four on the left, one face up in front on the right.
void Monedas(QPainter& p) {
  // The stack is drawn from the bottom up, stepping 2.2 (one coin's height), so each coin overlaps
  // the one below it; the face-up coin comes last so it lies in front.
  for (double y : {13.8, 11.6, 9.4, 7.2}) Moneda(p, 5.5, y, true);
  Moneda(p, 10.8, 10.6, false);
}

QImage Copiado(const char* carpeta, const char* nombre, bool grande) {
  // The first arg fills %1 and %2 and the second fills %3, so Copiado("buttons", "go-next", true)
  // gives ":/buttons/go-next-32.png".
  const QString ruta = QString(":/%1/%2-%3.png").arg(carpeta, nombre).arg(grande ? 32 : 16);
  return tk::LeePng(ruta);
}

QImage Tango(const char* nombre, bool grande) { return Copiado("buttons", nombre, grande); }

}  // namespace

QImage GlyphBoton(tGlyphBoton cual, bool grande) {
  // The side length is used only by the painted glyphs; resources pick their size by file name
  // instead.
  const int lado = grande ? 32 : 16;
  switch (cual) {
    case tGlyphBoton::Primero: return Tango("go-first", grande);
    case tGlyphBoton::Anterior: return Tango("go-previous", grande);
    case tGlyphBoton::Siguiente: return Tango("go-next", grande);
    case tGlyphBoton::Ultimo: return Tango("go-last", grande);
    case tGlyphBoton::Arriba: return Tango("go-up", grande);
    case tGlyphBoton::Abajo: return Tango("go-down", grande);
    case tGlyphBoton::Inicio: return Tango("go-home", grande);
    case tGlyphBoton::Reproducir: return Tango("media-playback-start", grande);
    case tGlyphBoton::Retroceder: return Tango("media-seek-backward", grande);
    case tGlyphBoton::Avanzar: return Tango("media-seek-forward", grande);
    case tGlyphBoton::Abrir: return Tango("document-open", grande);
    case tGlyphBoton::Guardar: return Tango("document-save", grande);
    // Print, Documento and Texto load from the glyphs folder rather than buttons, under their own
    // file names.
    case tGlyphBoton::Imprimir: return Copiado("glyphs", "print", grande);
    case tGlyphBoton::VistaPrevia: return Tango("document-print-preview", grande);
    case tGlyphBoton::Propiedades: return Tango("document-properties", grande);
    case tGlyphBoton::Borrar: return Tango("edit-delete", grande);
    case tGlyphBoton::Limpiar: return Tango("edit-clear", grande);
    case tGlyphBoton::Copiar: return Tango("edit-copy", grande);
    case tGlyphBoton::Anadir: return Tango("list-add", grande);
    case tGlyphBoton::Quitar: return Tango("list-remove", grande);
    case tGlyphBoton::Buscar: return Tango("system-search", grande);
    case tGlyphBoton::Refrescar: return Tango("view-refresh", grande);
    case tGlyphBoton::Salir: return Tango("system-log-out", grande);
    case tGlyphBoton::HojaCalculo: return Tango("x-office-spreadsheet", grande);
    case tGlyphBoton::Documento: return Copiado("glyphs", "word-file", grande);
    case tGlyphBoton::Texto: return Copiado("glyphs", "text-file", grande);
    case tGlyphBoton::Web: return Tango("internet-web-browser", grande);
    case tGlyphBoton::Informacion: return Tango("dialog-information", grande);
    case tGlyphBoton::Cita: return Tango("appointment-new", grande);
    case tGlyphBoton::Ojo: return DibujaGlyph(lado, Ojo);
    case tGlyphBoton::Ficha: return DibujaGlyph(lado, Ficha);
    case tGlyphBoton::Monedas: return DibujaGlyph(lado, Monedas);
    // The zoom lenses are delegated to the preview window's glyph set, with grande passed through
    // unchanged.
    case tGlyphBoton::ZoomMas: return doc::GlyphPreview(doc::tGlyphPreview::ZoomMas, grande);
    case tGlyphBoton::ZoomMenos: return doc::GlyphPreview(doc::tGlyphPreview::ZoomMenos, grande);
  }
  // Reached only when cual holds a value outside the listed enumerators; the caller then gets a
  // null image.
  return {};
}

QImage BanderaIdioma(const char* codigo) {
  static const struct {
    const char* idioma;
    const char* fichero;
  } kBanderas[] = {{"es", "es"}, {"ca", "catalonia"}, {"fr", "fr"}, {"en", "gb"}};
  // A null code returns a null image before strcmp, which must not be given a null pointer.
  if (!codigo) return {};
  // The comparison is exact and case-sensitive, so "ca" gives ":/flags/catalonia.png" and "en"
  // gives gb, while "ES" gets a null image.
  for (const auto& b : kBanderas)
    if (std::strcmp(codigo, b.idioma) == 0)
      return tk::LeePng(QString(":/flags/%1.png").arg(b.fichero));
  return {};
}

tk::TBotonQuz* BotonConGlyph(const char* nombre, QWidget* padre, const QImage& glyph) {
  auto* b = new tk::TBotonQuz(padre);
  b->setObjectName(nombre);
  // A null glyph leaves the button without any picture, because setGlyph is never called.
  if (!glyph.isNull()) b->setGlyph(glyph);
  // With autoDefault off, Return in a dialog does not press this button, and TabFocus keeps a
  // mouse click from taking the focus.
  b->setAutoDefault(false);
  b->setFocusPolicy(Qt::TabFocus);
  return b;
}
