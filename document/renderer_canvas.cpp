// The canvas output of the page renderer: a QPainter over a screen bitmap or a printer.
// Points are taken to whole device pixels; strokes run through pixel centres (+0.5) so a
// 1-pixel line lights exactly one row of pixels, as on the canvas the documents were made for.

#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "document/page_output.h"
#include "document/rotation.h"
#include "document/text_measure.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/qt_strings.h"
#include "toolkit/img/qt_colors.h"

namespace doc {
namespace {

double Entero(double v) { return std::nearbyint(v); }

// A device point as the centre of its whole pixel.
QPointF Centro(QPointF p) { return {Entero(p.x()) + 0.5, Entero(p.y()) + 0.5}; }

// Distance from p to the line through a and b (to a when they coincide).
double DistanciaARecta(QPointF p, QPointF a, QPointF b) {
  const QPointF d = b - a, e = p - a;
  const double largo = std::hypot(d.x(), d.y());
  if (largo == 0) return std::hypot(e.x(), e.y());
  return std::fabs(d.x() * e.y() - d.y() * e.x()) / largo;
}

// The polygon without the vertices that lie within `tolerancia` pixels of the side joining
// the vertices kept around them: an arc's many short chords become a few longer ones.
QPolygonF SinVerticesAlineados(const QPolygonF& v, double tolerancia) {
  if (v.size() < 3) return v;
  QPolygonF r;
  r << v[0];
  qsizetype desde = 0;
  for (qsizetype hasta = 2; hasta < v.size(); ++hasta) {
    bool alineados = true;
    for (qsizetype k = desde + 1; k < hasta && alineados; ++k)
      alineados = DistanciaARecta(v[k], v[desde], v[hasta]) <= tolerancia;
    if (alineados) continue;
    desde = hasta - 1;
    r << v[desde];
  }
  r << v.back();
  return r;
}

using tk::Q;

// Pixels by which a wide pen's outline may leave the vertices it drops.
constexpr double kToleranciaTrazo = 1.0 / 32;

Qt::PenStyle EstiloQt(tPenStyle e) {
  switch (e) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
  }
}

class SalidaLienzo final : public SalidaPagina {
 public:
  SalidaLienzo(QPainter& lienzo, bool pantalla, double escalaPuntos, double alturaGiro)
      : p_(lienzo), pantalla_(pantalla), escalaPuntos_(escalaPuntos) {
    p_.save();
    // On top of whatever maps the caller's origin (a printer's printable area) to the device.
    if (alturaGiro > 0) p_.setTransform(QTransform(0, -1, 1, 0, 0, alturaGiro), true);
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
    p_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p_.setBrush(Qt::NoBrush);
    AplicaPluma();
  }
  ~SalidaLienzo() override { p_.restore(); }
  SalidaLienzo(const SalidaLienzo&) = delete;
  SalidaLienzo& operator=(const SalidaLienzo&) = delete;

  void ColorPluma(int color) override {
    colorPluma_ = color;
    AplicaPluma();
  }
  void ColorFuente(int color) override { colorFuente_ = color; }
  void ColorRelleno(int color) override {
    colorRelleno_ = color;
    if (color == tk::clNone)
      p_.setBrush(Qt::NoBrush);
    else
      p_.setBrush(tk::toQColor(color));
  }
  void AnchoPluma(double ancho) override {
    anchoPluma_ = std::max(1.0, Entero(ancho));
    AplicaPluma();
  }
  void EstiloPluma(tPenStyle estilo) override {
    estilo_ = estilo;
    AplicaPluma();
  }

  void Fuente(const std::string& nombre, double puntos, tFontStyles estilo) override {
    const double enteros = Entero(pantalla_ ? puntos * escalaPuntos_ : puntos);
    // Below one point nothing legible can be drawn; such text is left out.
    fuenteVisible_ = enteros >= 1;
    // A printer's whole points are scaled as the page is: on paper smaller or larger than the
    // page the text keeps its proportions to the boxes it was laid out in.
    const double tamano = pantalla_ ? enteros : enteros * escalaPuntos_;
    fuente_ = FuenteDoc(nombre, fuenteVisible_ ? tamano : 1, estilo & ~fsUnderline);
    p_.setFont(fuente_);
  }

  void Linea(QPointF a, QPointF b) override { p_.drawLine(Centro(a), Centro(b)); }

  void Poligono(const std::vector<QPointF>& puntos, bool cerrado) override {
    if (puntos.empty()) return;
    QPolygonF poligono;
    if (TrazoAnchoEnRaster()) {
      // An arc's chords of a few pixels each become a few long ones, within a fraction of a
      // pixel of every vertex left out.
      // Taken to 1/64 px first, so that the same figure moved by whole pixels keeps the same
      // vertices.
      QPolygonF fino;
      for (const QPointF& q : puntos) fino << QPointF(std::nearbyint(q.x() * 64) / 64, std::nearbyint(q.y() * 64) / 64);
      for (const QPointF& q : SinVerticesAlineados(fino, kToleranciaTrazo)) poligono << Centro(q);
      TrazaPorLados(poligono, cerrado);
      return;
    }
    for (const QPointF& q : puntos) poligono << Centro(q);
    if (cerrado) {
      p_.drawPolygon(poligono);
    } else {
      p_.drawPolyline(poligono);
    }
  }

  void Elipse(const QRectF& caja) override {
    const double x1 = Entero(caja.left()), y1 = Entero(caja.top());
    const double x2 = Entero(caja.left() + caja.width()), y2 = Entero(caja.top() + caja.height());
    p_.drawEllipse(QRectF(x1 + 0.5, y1 + 0.5, x2 - x1, y2 - y1));
  }

  void Bezier(QPointF inicio, QPointF control1, QPointF control2, QPointF fin) override {
    QPainterPath camino(Centro(inicio));
    camino.cubicTo(Centro(control1), Centro(control2), Centro(fin));
    p_.strokePath(camino, p_.pen());
  }

  void Texto(double x, double y, std::string_view texto) override {
    if (!fuenteVisible_ || texto.empty()) return;
    DibujaTexto(QPointF(Entero(x), Entero(y)), Q(texto));
  }

  double AnchoTexto(std::string_view texto) override {
    if (!fuenteVisible_ || texto.empty()) return 0;
    return Metricas().horizontalAdvance(Q(texto));
  }

  double AltoTexto() override { return fuenteVisible_ ? Metricas().height() : 0; }

  void TextoGirado(double x, double y, double ancho, double alto, double grados, std::string_view texto) override {
    if (!fuenteVisible_ || texto.empty()) return;
    // The start (x - ancho/2, y - alto/2) turned about (x, y).
    const tPuntoGirado inicio = GiraPunto(x, y, -ancho / 2, -alto / 2, grados);
    p_.save();
    p_.translate(Entero(inicio.X), Entero(inicio.Y));
    p_.rotate(-grados);
    DibujaTexto(QPointF(0, -AltoTexto() / 8), Q(texto));
    p_.restore();
  }

  void Imagen(const QRectF& caja, const QImage& imagen) override {
    const QRect destino(static_cast<int>(Entero(caja.left())), static_cast<int>(Entero(caja.top())),
                        static_cast<int>(Entero(caja.width())), static_cast<int>(Entero(caja.height())));
    if (destino.width() <= 0 || destino.height() <= 0 || imagen.isNull()) return;
    // On screen the picture is resampled to the box first (area averaging when it shrinks);
    // a printer scales it itself, so a page-wide picture never becomes a printer-sized bitmap,
    // nor a box larger than the bitmap a copy larger than the bitmap.
    const QPaintDevice* dispositivo = p_.device();
    const bool remuestrea = pantalla_ && dispositivo &&
                            static_cast<double>(destino.width()) * destino.height() <=
                                static_cast<double>(dispositivo->width()) * dispositivo->height();
    if (remuestrea) {
      p_.drawImage(destino.topLeft(), imagen.scaled(destino.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else {
      p_.drawImage(destino, imagen);
    }
  }

 private:
  QFontMetricsF Metricas() const { return QFontMetricsF(fuente_, p_.device()); }

  // The text's cell from its top-left corner, on the fill colour when there is one.
  void DibujaTexto(QPointF arriba, const QString& texto) {
    const QFontMetricsF m = Metricas();
    if (colorRelleno_ != tk::clNone) {
      p_.fillRect(QRectF(arriba.x(), arriba.y(), m.horizontalAdvance(texto), m.height()), tk::toQColor(colorRelleno_));
    }
    p_.setPen(colorFuente_ == tk::clNone ? QPen(Qt::NoPen) : QPen(tk::toQColor(colorFuente_)));
    p_.drawText(QPointF(arriba.x(), arriba.y() + m.ascent()), texto);
    AplicaPluma();
  }

  // A solid pen wider than one pixel on a bitmap. Qt strokes a polygon with such a pen by
  // filling the outline of the whole stroke with its antialiasing rasterizer, which goes over
  // that outline again for every band of a few rows, so the cost grows with the square of the
  // picture's side: from 1000 px on (where the wheel's pen reaches 2 px) a wheel cost three times
  // as much, 45 ms at 2000 px. Its sides as separate lines take the line rasterizer instead.
  bool TrazoAnchoEnRaster() const {
    const QPaintEngine* motor = p_.paintEngine();
    return pantalla_ && anchoPluma_ > 1 && estilo_ == psSolid && colorPluma_ != tk::clNone && motor &&
           motor->type() == QPaintEngine::Raster;
  }

  // The polygon filled without a pen, then each side as a line with square caps: at a corner
  // the caps cover the square a mitre join would, and along a curve the sides meet without a
  // gap. The fill's border lies under the middle of the pen, which hides its antialiasing, so
  // it is filled without.
  void TrazaPorLados(const QPolygonF& poligono, bool cerrado) {
    if (cerrado && colorRelleno_ != tk::clNone) {
      p_.setPen(Qt::NoPen);
      p_.setRenderHint(QPainter::Antialiasing, false);
      p_.drawPolygon(poligono);
      p_.setRenderHint(QPainter::Antialiasing, true);
    }
    QList<QLineF> lados;
    for (qsizetype k = 1; k < poligono.size(); ++k) lados << QLineF(poligono[k - 1], poligono[k]);
    if (cerrado && poligono.size() > 2) lados << QLineF(poligono.back(), poligono.front());
    p_.setPen(QPen(QBrush(tk::toQColor(colorPluma_)), anchoPluma_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p_.drawLines(lados);
    AplicaPluma();
  }

  void AplicaPluma() {
    if (colorPluma_ == tk::clNone) {
      p_.setPen(Qt::NoPen);
      return;
    }
    p_.setPen(QPen(QBrush(tk::toQColor(colorPluma_)), anchoPluma_, EstiloQt(estilo_), Qt::FlatCap, Qt::MiterJoin));
  }

  QPainter& p_;
  bool pantalla_;
  double escalaPuntos_;
  int colorPluma_ = tk::clBlack;
  int colorFuente_ = tk::clBlack;
  int colorRelleno_ = tk::clNone;
  double anchoPluma_ = 1;
  tPenStyle estilo_ = psSolid;
  QFont fuente_;
  bool fuenteVisible_ = true;
};

}  // namespace

std::unique_ptr<SalidaPagina> NuevaSalidaLienzo(QPainter& lienzo, bool pantalla, double escalaPuntos,
                                                double alturaGiro) {
  return std::make_unique<SalidaLienzo>(lienzo, pantalla, escalaPuntos, alturaGiro);
}

}  // namespace doc
