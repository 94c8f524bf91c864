#pragma once
// The drawing primitives the page renderer uses, one implementation per output: a QPainter
// canvas (screen bitmaps and printers) and the PDF writer. Coordinates and lengths are in
// the output's device units, y downwards; colours are 0xBBGGRR values with clNone.

#include <QPointF>
#include <QRectF>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/doc_enums.h"

class QImage;
class QPainter;

namespace doc {

class tDoc;
class tItem;

class SalidaPagina {
 public:
  virtual ~SalidaPagina() = default;

  virtual void ColorPluma(int color) = 0;
  virtual void ColorFuente(int color) = 0;
  // clNone: nothing is filled.
  virtual void ColorRelleno(int color) = 0;
  virtual void AnchoPluma(double ancho) = 0;
  virtual void EstiloPluma(tPenStyle estilo) = 0;
  // `puntos` is the item's size x zoom; the output converts it to its own font size. Underline
  // is never asked: the renderer draws it as a line.
  virtual void Fuente(const std::string& nombre, double puntos, tFontStyles estilo) = 0;
  // The whole text of the item whose pieces the next text calls draw and measure, after its
  // Fuente: an output that picks a face by the text (PDF) picks it once for all of them.
  virtual void TextoDelElemento(std::string_view /*texto*/) {}

  virtual void Linea(QPointF a, QPointF b) = 0;
  // Closed: a polygon filled with the fill colour and outlined; else a polyline.
  virtual void Poligono(const std::vector<QPointF>& puntos, bool cerrado) = 0;
  virtual void Elipse(const QRectF& caja) = 0;
  virtual void Bezier(QPointF inicio, QPointF control1, QPointF control2, QPointF fin) = 0;

  // Text with its top-left corner at (x, y), on the fill colour when there is one.
  virtual void Texto(double x, double y, std::string_view texto) = 0;
  virtual double AnchoTexto(std::string_view texto) = 0;
  // Height of the current font's text (the underline's unit).
  virtual double AltoTexto() = 0;
  // A text of width `ancho` and box height `alto` centred on (x, y), turned `grados`
  // anticlockwise.
  virtual void TextoGirado(double x, double y, double ancho, double alto, double grados, std::string_view texto) = 0;

  // The picture resampled into the box and blended over what is already drawn.
  virtual void Imagen(const QRectF& caja, const QImage& imagen) = 0;
};

// A canvas output over `lienzo` (saved here and restored when the output is destroyed).
// Font sizes: on screen [points x `escalaPuntos`] (the view's scale); on a printer [points] x
// `escalaPuntos` (the fit of the page to its paper), so printed text grows and shrinks with
// the page like every other item. `alturaGiro` > 0 turns the drawing a quarter turn for a
// landscape page on portrait paper: (x, y) is drawn at (y, alturaGiro - x).
std::unique_ptr<SalidaPagina> NuevaSalidaLienzo(QPainter& lienzo, bool pantalla, double escalaPuntos,
                                                double alturaGiro);

// Draws one item of `documento`'s page on `salida` by its kind, through the document's
// coordinate rule (DevPerCm, Zoom, paper offsets, origin). An image item that names only a
// file loads it into the image cache and keeps the slot.
void DibujaItem(tDoc& documento, SalidaPagina& salida, tItem& item);

}  // namespace doc
