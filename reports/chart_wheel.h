#pragma once
// The chart wheel: one TCartaAstral drawn as a 19 x 19 cm page of the document engine and
// rendered to a bitmap, with the hover boxes (screen areas carrying a short text about the
// sign, axis, body or aspect drawn there) computed in the same pass, in that bitmap's pixels.
// Main thread only (the glyph cache and the document engine are).

#include <QImage>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "astro/chart.h"
#include "astro/chart_records.h"
#include "astro/ephemeris.h"
#include "document/doc.h"
#include "document/items.h"
#include "reports/wheel_geometry.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/polygons.h"

namespace informes {

// The kind of a hover box; the numbers are the stored values.
enum class TTipoCaja : int32_t { Circulo = 0, Rectangulo = 1, Poligono = 2 };

// Pixel rectangle of a box: left and top inside, right and bottom just outside.
struct TRectCaja {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Circle centre in pixels (16-bit, as stored).
struct TCentroCaja {
  int16_t x = 0, y = 0;
};

// One hover box; only the fields of its kind are meaningful.
struct TCajaInfo {
  TTipoCaja TipoCaja = TTipoCaja::Rectangulo;
  TRectCaja RectCaja;              // Rectangulo
  TCentroCaja CentroCaja;          // Circulo
  double RadioCaja = 0;            // Circulo, pixels
  tk::TMatrizCoords PoligonoCaja;  // Poligono: four points
  std::string TextoCaja;
};

// The boxes of one picture, in the order they were added.
using TInfosImagen = std::vector<TCajaInfo>;

// Draws the wheel of a copy of `carta` (computed here with CalculaCarta through `ef`) on a new
// ancho x alto bitmap (QImage::Format_ARGB32_Premultiplied, 96 dpi) filled with colorFondo
// (0xBBGGRR; clNone leaves it transparent), the page fitted and centred; `cajas` is emptied
// and receives the hover boxes. `zoom` scales every length of the wheel (1.0 for every
// caller). Errors of the chart computation or of the document engine propagate. A null image
// for a width or height below 1. `calculada`, when given, receives the computed chart drawn.
QImage DibujaCartaBitmap(int ancho, int alto, int colorFondo, astro::TCartaAstral carta, double zoom,
                         TInfosImagen& cajas, const astro::Efemeride& ef = astro::EfemerideReal(),
                         astro::TCartaAstral* calculada = nullptr);
// The picture alone, tamano x tamano at zoom 1.
QImage CartaABitmap(astro::TCartaAstral carta, int tamano, int colorFondo,
                    const astro::Efemeride& ef = astro::EfemerideReal());
// The same as a 32-bit BGRA picture (QImage::Format_ARGB32), for the reports.
QImage CartaABGRABitmap(astro::TCartaAstral carta, int tamano, int colorFondo,
                        const astro::Efemeride& ef = astro::EfemerideReal());

// Circle: the distance to the centre is at most the radius; rectangle: left <= x < right and
// top <= y < bottom; polygon: PuntoEnPoligono; any other kind: false.
bool PuntoEnCajaInfo(const TCajaInfo& caja, tk::TCoord p);

// Document cm to bitmap pixels: s pixels per cm (the largest that fits the page) and the
// offsets that centre the page, the same fitting tDoc.DrawPage applies to the picture.
struct TEscalaPixeles {
  double S = 0;
  int OX = 0, OY = 0;
  // (OX + round(x s), OY + round(y s)).
  tk::TCoord Punto(double x, double y) const;
};
TEscalaPixeles EscalaDocAPixeles(int ancho, int alto, double anchoPagina = kLadoPaginaRueda,
                                 double altoPagina = kLadoPaginaRueda);

// Box recorders: each appends one box and returns its index. Lengths in cm.
int NuevaCajaInfo(TInfosImagen& cajas);
// Rectangle w x h centred on (x, y).
int AnyadeCajaRectangulo(TInfosImagen& cajas, const TEscalaPixeles& e, double x, double y, double w, double h,
                         const std::string& texto);
int AnyadeCajaCirculo(TInfosImagen& cajas, const TEscalaPixeles& e, double x, double y, double r,
                      const std::string& texto);
int AnyadeCajaPoligono(TInfosImagen& cajas, const TEscalaPixeles& e, doc::tPointF p1, doc::tPointF p2, doc::tPointF p3,
                       doc::tPointF p4, const std::string& texto);

// The corners of the band 0.4 cm wide around the segment p-q: p + 0.2 n, q + 0.2 n, q - 0.2 n,
// p - 0.2 n, n the unit normal (-(q.y - p.y), q.x - p.x) / |pq|; four times p when p = q.
std::array<doc::tPointF, 4> LineasParalelas(doc::tPointF p, doc::tPointF q);

// The glyph positions of a computed chart as drawn: natal, then solar return (empty when
// the chart is not a solar return). For the window's and the tests' use.
struct TPosicionesRueda {
  TPosicionesSimbolos Natal{}, Revolucion{};
};
TPosicionesRueda PosicionesSimbolos(const astro::TCartaAstral& calculada, double zoom);

// Builds the wheel page of a computed chart into `d` (a new document), recording the hover
// boxes with `e` and, when asked, the glyph positions. The corner texts are written in a
// colour readable on `colorFondo`, the picture's background. DibujaCartaBitmap is this plus
// the chart computation and the render.
void DibujaRuedaEnDoc(doc::tDoc& d, const astro::TCartaAstral& calculada, double zoom, const TEscalaPixeles& e,
                      TInfosImagen& cajas, TPosicionesRueda* posiciones = nullptr, int colorFondo = tk::clWhite);

}  // namespace informes
