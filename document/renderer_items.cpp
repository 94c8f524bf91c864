// Per-kind drawing of page items on any output.

#include <QImage>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "document/doc.h"
#include "document/doc_error.h"
#include "document/page_output.h"
#include "document/renderer.h"
#include "document/rotation.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/core/utf8.h"

namespace doc {
namespace {

// cm to device units: x' = D x Z - OX Z + X0, y' likewise, lengths D L Z.
struct Conversion {
  // Built by DibujaItem from the document's DevPerCm, Zoom, paper offsets and origin. The paper
  // offset is zoomed but not multiplied by D. For example, D = 10, Z = 2, OX = 5 and X0 = 100 take
  // x = 3 cm to 10·3·2 − 5·2 + 100 = 150.
  double D, Z, OX, OY, X0, Y0;
  double X(double x) const { return D * x * Z - OX * Z + X0; }
  double Y(double y) const { return D * y * Z - OY * Z + Y0; }
  // Lengths skip the offset and the origin, so widths, heights and radii only scale.
  double L(double l) const { return D * l * Z; }
  QPointF P(double x, double y) const { return {X(x), Y(y)}; }
};

// GiraPunto takes the point as an offset from the centre, so p is turned about c rather than about
// the origin.
QPointF Gira(QPointF p, QPointF c, double grados) {
  const tPuntoGirado g = GiraPunto(c.x(), c.y(), p.x() - c.x(), p.y() - c.y(), grados);
  return {g.X, g.Y};
}

// With no visible font AltoTexto is 0 and nothing is drawn. Otherwise the pen becomes 1/14 of the
// text height and the line sits at 0.92 of that height below the text's top y.
void Subraya(SalidaPagina& s, double x, double y, double largo) {
  const double th = s.AltoTexto();
  if (th <= 0) return;
  s.AnchoPluma(th / 14);
  s.Linea({x, y + 0.92 * th}, {x + largo, y + 0.92 * th});
}

// One line of text spanning `w` from (x, y). On screen, and wherever the text is wider than
// the box, the leftover goes to every character; on paper it goes to the spaces only.
void LineaTexto(const tDoc& d, SalidaPagina& s, double x, double y, double w, const std::string& t,
                tFontStyles estilo) {
  // The natural width of the whole line. It also sets the underline's length, whichever branch
  // spreads the text.
  const double ancho = s.AnchoTexto(t);
  const double sobra = w - ancho;
  // An empty text never calls the lambda, so n = 0 is never divided by. A negative leftover
  // tightens the characters.
  if (d.RenderMode == rmScreen || sobra < 0) {
    const std::size_t n = tk::utf8::Longitud(t);
    double px = x;
    tk::utf8::ParaCadaCaracter(t, [&](std::string_view c) {
      s.Texto(px, y, c);
      // Each character gets an equal share of the leftover. For example, w = 110, ancho = 100 and
      // 5 characters make each advance its own width plus 2.
      px += s.AnchoTexto(c) + sobra / static_cast<double>(n);
    });
  } else {
    const auto espacios = std::count(t.begin(), t.end(), ' ');
    // With no spaces to widen, the line is drawn whole at its natural width and the leftover goes
    // unused.
    if (espacios == 0) {
      s.Texto(x, y, t);
    } else {
      // For example, a leftover of 12 over 3 spaces makes each space advance the width of " " plus
      // 4.
      const double avanceEspacio = s.AnchoTexto(" ") + sobra / static_cast<double>(espacios);
      double px = x;
      std::size_t i = 0;
      // Walks bytes. Each space, including each one in a run, adds a widened advance; the text
      // between spaces is drawn as one piece.
      while (i < t.size()) {
        if (t[i] == ' ') {
          px += avanceEspacio;
          ++i;
          continue;
        }
        // find gives npos after the last space, and the min clamps that to the end of the string.
        const std::size_t fin = std::min(t.find(' ', i), t.size());
        const std::string_view palabra = std::string_view(t).substr(i, fin - i);
        s.Texto(px, y, palabra);
        px += s.AnchoTexto(palabra);
        i = fin;
      }
    }
  }
  if (estilo & fsUnderline) Subraya(s, x, y, ancho);
}

// Caption lines, each drawn whole and aligned in the box width.
void LineasBNE(SalidaPagina& s, const tItem& it, double x, double y, double w, double h) {
  const std::vector<std::string> lineas = tk::DivideLineas(it.Caption);
  const double n = static_cast<double>(lineas.size());
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    // Lines are spaced evenly, h/n apart, whatever the font's own height.
    const double yi = y + static_cast<double>(i) * h / n;
    const double sobra = w - s.AnchoTexto(lineas[i]);
    const double inicio = x + (it.Alignment == tAlignment::Right    ? sobra
                               : it.Alignment == tAlignment::Centre ? sobra / 2
                                                                    : 0);
    s.Texto(inicio, yi, lineas[i]);
    // The underline spans the whole box width, not just the text.
    if (it.FontStyle & fsUnderline) Subraya(s, x, yi, w);
  }
}

std::vector<QPointF> Caja(double x, double y, double w, double h) {
  return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

void Picture(tDoc& d, SalidaPagina& s, tItem& it, double x, double y, double w, double h) {
  // On screen, a picture lying wholly outside the canvas is neither loaded nor drawn.
  if (d.RenderMode == rmScreen && (x > d.CVwidth || y > d.CVheight || x + w < 0 || y + h < 0)) return;
  // The file is loaded once and its cache index kept in the item. A negative index means nothing
  // is drawn.
  if (it.ImgCacheNdx < 0 && !it.ImgPath.empty()) it.ImgCacheNdx = d.LoadImageFile(it.ImgPath, false);
  if (it.ImgCacheNdx < 0) return;
  // An index at or past kImgCacheSlots is a fault and raises ErrorDoc.
  if (it.ImgCacheNdx >= kImgCacheSlots) {
    throw ErrorDoc("Índice fuera de rango (" + std::to_string(it.ImgCacheNdx) + ") en tDoc.DrawItem");
  }
  const QImage& imagen = d.ImgCache.Items[static_cast<std::size_t>(it.ImgCacheNdx)].Bitmap;
  if (!imagen.isNull()) s.Imagen(QRectF(x, y, w, h), imagen);
}

void BezierConControles(SalidaPagina& s, const tItem& it, const Conversion& c, double x, double y, double w, double h) {
  const QPointF inicio(x, y), fin(x + w, y + h);
  const QPointF c1 = c.P(it.Bz1x, it.Bz1y), c2 = c.P(it.Bz2x, it.Bz2y);
  s.Bezier(inicio, c1, c2, fin);
  if (!it.ShowControls) return;
  // The control markers are sized from the item's drawing width: lines of a third of it, and
  // circles of that diameter centred on each control point.
  const double p = c.L(it.DrawWidth);
  s.AnchoPluma(p / 3);
  s.Linea(c1, inicio);
  s.Linea(c2, fin);
  s.Elipse(QRectF(c1.x() - p / 2, c1.y() - p / 2, p, p));
  s.Elipse(QRectF(c2.x() - p / 2, c2.y() - p / 2, p, p));
}

// The two strokes of the crossed-line symbols.
void TrazosXX(SalidaPagina& s, double x, double y, double w, double h) {
  // The strokes run 1.5·m above and below the centre, so they stick out of the box by h/4 at top
  // and bottom. For example, h = 20 spans cy−15 to cy+15, while the box spans cy−10 to cy+10.
  const double m = h / 2, cx = x + w / 2, cy = y + h / 2;
  s.Linea({cx, cy - 1.5 * m}, {cx - 1.2 * m, cy + 1.5 * m});
  s.Linea({cx + 1.2 * m, cy - 1.5 * m}, {cx, cy + 1.5 * m});
}

void LineasDobles(SalidaPagina& s, double x, double y, double w, double h) {
  s.Linea({x, y + h / 3}, {x + w, y + h / 3});
  s.Linea({x, y + 0.66 * h}, {x + w, y + 0.66 * h});
}

void Abort(SalidaPagina& s, double x, double y, double h, double w) {
  // The diamond's bottom point lands on y + h. The stem runs from the top down to the diamond's
  // middle.
  const double m = w / 2, base = y + h - m;
  s.Linea({x + m, y}, {x + m, base});
  s.Poligono({{x, base}, {x + m, base - m}, {x + 2 * m, base}, {x + m, base + m}}, true);
  // The two parallel slanted strokes cross the stem halfway down its length.
  const double c = y + (h - m) / 2;
  s.Linea({x, c}, {x + 2 * m, c - 1.2 * m});
  s.Linea({x, c + 1.2 * m}, {x + 2 * m, c});
}

void Gemelos(SalidaPagina& s, const tItem& it, double x, double y, double w, double h) {
  const QPointF centro(x + w / 2, y + h / 2);
  s.Linea({x + w / 2, y}, centro);
  // One stroke has nowhere to spread: it goes straight down (the spread divides by count - 1).
  if (it.BNEtwinCount == 1) {
    s.Linea(centro, {x + w / 2, y + h});
    return;
  }
  for (int i = 0; i < it.BNEtwinCount; ++i) {
    // The strokes fan out evenly across the bottom edge. With 3 strokes and w = 20 they end at x,
    // x + 10 and x + 20. A count of 0 or less draws only the stem.
    s.Linea(centro, {x + i * w / (it.BNEtwinCount - 1), y + h});
  }
}

}  // namespace

void DibujaItem(tDoc& d, SalidaPagina& s, tItem& it) {
  const Conversion c{d.DevPerCm,
                     d.Zoom,
                     static_cast<double>(d.PaperOffsetX),
                     static_cast<double>(d.PaperOffsetY),
                     static_cast<double>(d.OriginX),
                     static_cast<double>(d.OriginY)};
  const double x = c.X(it.Left), y = c.Y(it.Top), w = c.L(it.Width), h = c.L(it.Height);

  // The fill is set before the branch, so every item kind, text included, draws over its own fill
  // colour.
  s.ColorRelleno(it.FillColor);
  if (it.ItemType == itText || it.ItemType == itBNEtext) {
    // The font's underline is removed because LineaTexto and LineasBNE draw their own with
    // Subraya, in the pen colour set just below.
    s.Fuente(it.FontName, it.FontSize * d.Zoom, it.FontStyle & ~fsUnderline);
    s.TextoDelElemento(it.Caption);
    s.ColorFuente(it.Color);
    s.ColorPluma(it.Color);
    s.EstiloPluma(psSolid);
  } else {
    s.ColorPluma(it.Color);
    // The drawing width is given in cm and converted to device units like any other length.
    s.AnchoPluma(c.L(it.DrawWidth));
    s.EstiloPluma(it.PenStyle);
  }

  switch (it.ItemType) {
    case itLine: s.Linea({x, y}, {x + w, y + h}); break;
    case itText:
      // Rotated text is laid out at its measured width and the box width is ignored.
      if (std::fabs(it.Rotation) >= 0.001f)
        s.TextoGirado(x, y, s.AnchoTexto(it.Caption), h, it.Rotation, it.Caption);
      else
        LineaTexto(d, s, x, y, w, it.Caption, it.FontStyle);
      break;
    case itAsterisk: {
      // Only the width is used, so the asterisk fills a w × w square and the height is ignored.
      // The diagonals are inset by 15% of the width.
      const double m = w / 2, e = 0.15 * w;
      s.Linea({x, y + m}, {x + w, y + m});
      s.Linea({x + m, y}, {x + m, y + w});
      s.Linea({x + e, y + e}, {x + w - e, y + w - e});
      s.Linea({x + e, y + w - e}, {x + w - e, y + e});
      break;
    }
    case itTriangle: {
      std::vector<QPointF> v = {{x, y + h}, {x + w / 2, y}, {x + w, y + h}};
      // The triangle is turned about its centroid.
      if (it.Rotation != 0) {
        const QPointF centro((v[0].x() + v[1].x() + v[2].x()) / 3, (v[0].y() + v[1].y() + v[2].y()) / 3);
        for (QPointF& p : v) p = Gira(p, centro, it.Rotation);
      }
      s.Poligono(v, true);
      break;
    }
    case itCircle: s.Elipse(QRectF(x, y, w, w)); break;
    case itSquare: s.Poligono(Caja(x, y, w, w), true); break;
    case itRectangle: s.Poligono(Caja(x, y, w, h), true); break;
    case itDiamond: s.Poligono({{x, y + h / 2}, {x + w / 2, y}, {x + w, y + h / 2}, {x + w / 2, y + h}}, true); break;
    case itImage: Picture(d, s, it, x, y, w, h); break;
    case itBezier: BezierConControles(s, it, c, x, y, w, h); break;
    case itPolygon: {
      std::vector<QPointF> v;
      for (const tPointF& p : it.Points) v.push_back(c.P(p.X, p.Y));
      s.Poligono(v, it.Closed);
      break;
    }
    case itArcDouble:
      // The centre and radii are converted from cm, while the start and end angles pass through as
      // degrees.
      s.Poligono(PoligonoSector(c.X(it.ArcCX), c.Y(it.ArcCY), c.L(it.ArcR1), c.L(it.ArcR2), it.ArcStart, it.ArcEnd),
                 true);
      break;
    case itBNEtriSquare:
    case itBNEcircSquare: {
      // The square's outline uses BNEsquareColor. The inner figure is inset by a tenth of the
      // width and uses the item's own colour.
      const double m = w / 10;
      s.ColorPluma(it.BNEsquareColor);
      s.Poligono(Caja(x, y, w, w), true);
      s.ColorPluma(it.Color);
      if (it.ItemType == itBNEtriSquare)
        s.Poligono({{x + m, y + w - m}, {x + w / 2, y + m}, {x + w - m, y + w - m}}, true);
      else
        s.Elipse(QRectF(x + m, y + m, w - 2 * m, w - 2 * m));
      break;
    }
    case itBNEtext: LineasBNE(s, it, x, y, w, h); break;
    case itBNElineXX:
      s.Linea({x, y + h / 2}, {x + w, y + h / 2});
      TrazosXX(s, x, y, w, h);
      break;
    case itBNEdblLine: LineasDobles(s, x, y, w, h); break;
    case itBNEdblLineXX:
      LineasDobles(s, x, y, w, h);
      TrazosXX(s, x, y, w, h);
      break;
    case itBNEabort: Abort(s, x, y, h, w); break;
    case itBNEtwins: Gemelos(s, it, x, y, w, h); break;
    // Other kinds draw nothing, though the colours and font set above stay on the output.
    default: break;
  }
}

}  // namespace doc
