// Draws the glyph pictures of the chart points and signs into a folder:
//
//   gen_symbols <folder>
//
// Black on a transparent 128 px canvas, each shape scaled to fit 112 px. Glyphs the Symbola
// font has (Debian fonts-symbola) are its outlines; the angles, the fallback "?" and the
// initials of the fixed stars are Liberation Sans Bold (fonts-liberation2); Eros, Nessus,
// Pholus and the stars' star are drawn here. A missing font or glyph is an error: nothing is
// ever drawn with a substitute font.

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRawFont>
#include <QTransform>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kLienzo = 128;
constexpr int kCaja = 112;
// Line width of the drawn glyphs in their 100-unit frame, close to Symbola's strokes.
constexpr double kTrazo = 9.0;

[[noreturn]] void Falla(const std::string& texto) {
  std::fprintf(stderr, "gen_symbols: %s\n", texto.c_str());
  std::exit(1);
}

QFont Fuente(const QString& familia, bool negrita) {
  QFont f(familia);
  f.setPixelSize(100);
  f.setBold(negrita);
  f.setStyleStrategy(QFont::NoFontMerging);
  if (QFontInfo(f).family() != familia) Falla("font " + familia.toStdString() + " is not installed");
  return f;
}

// The outline of one Symbola character; fails when the font lacks it.
QPainterPath GlifoSymbola(const QRawFont& symbola, char32_t cp) {
  if (!symbola.supportsCharacter(static_cast<uint>(cp)))
    Falla("Symbola lacks U+" + QString::number(cp, 16).toStdString());
  const QList<quint32> indices = symbola.glyphIndexesForString(QString::fromUcs4(&cp, 1));
  if (indices.size() != 1 || indices[0] == 0) Falla("Symbola lacks U+" + QString::number(cp, 16).toStdString());
  return symbola.pathForGlyph(indices[0]);
}

QPainterPath Texto(const QFont& fuente, const QString& texto) {
  QPainterPath p;
  p.addText(0, 0, fuente, texto);
  return p;
}

// Strokes turned into an outline, so that scaling keeps them in proportion.
QPainterPath Trazos(const QPainterPath& lineas) {
  QPainterPathStroker s;
  s.setWidth(kTrazo);
  s.setCapStyle(Qt::RoundCap);
  s.setJoinStyle(Qt::RoundJoin);
  return s.createStroke(lineas).simplified();
}

QPainterPath Estrella(QPointF centro, double radio) {
  QPainterPath p;
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 ? radio * 0.42 : radio;
    const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const QPointF q = centro + QPointF(r * std::cos(a), r * std::sin(a));
    if (i == 0)
      p.moveTo(q);
    else
      p.lineTo(q);
  }
  p.closeSubpath();
  return p;
}

// Eros: a heart over a cross.
QPainterPath Eros() {
  QPainterPath l;
  l.moveTo(50, 58);
  l.cubicTo(20, 40, 14, 22, 26, 12);
  l.cubicTo(36, 4, 48, 10, 50, 20);
  l.cubicTo(52, 10, 64, 4, 74, 12);
  l.cubicTo(86, 22, 80, 40, 50, 58);
  l.moveTo(50, 58);
  l.lineTo(50, 100);
  l.moveTo(34, 82);
  l.lineTo(66, 82);
  return Trazos(l);
}

// Nessus: an arch with an arrow rising to the right across its right leg.
QPainterPath Nessus() {
  QPainterPath l;
  l.moveTo(22, 100);
  l.lineTo(22, 40);
  l.cubicTo(22, 14, 62, 14, 62, 40);
  l.lineTo(62, 100);
  l.moveTo(40, 96);
  l.lineTo(90, 46);
  l.moveTo(70, 46);
  l.lineTo(90, 46);
  l.lineTo(90, 66);
  return Trazos(l);
}

// Pholus: a small circle at the foot of a stem that opens into two raised arms.
QPainterPath Pholus() {
  QPainterPath l;
  l.addEllipse(QPointF(50, 86), 12, 12);
  l.moveTo(50, 74);
  l.lineTo(50, 34);
  l.moveTo(22, 8);
  l.cubicTo(24, 30, 36, 36, 50, 36);
  l.cubicTo(64, 36, 76, 30, 78, 8);
  l.moveTo(36, 56);
  l.lineTo(64, 56);
  return Trazos(l);
}

// A fixed star: its bold initial with a five-pointed star at the top right.
QPainterPath Inicial(const QFont& negrita, const QString& letra) {
  QPainterPath p = Texto(negrita, letra);
  const QRectF r = p.boundingRect();
  const double radio = r.height() * 0.30;
  p.addPath(Estrella(QPointF(r.right() + radio * 1.05, r.top() + radio), radio));
  return p;
}

bool Guarda(const QPainterPath& forma, const QString& ruta) {
  const QRectF r = forma.boundingRect();
  const double escala = kCaja / std::max(r.width(), r.height());
  QTransform t;
  t.translate(kLienzo / 2.0, kLienzo / 2.0);
  t.scale(escala, escala);
  t.translate(-r.center().x(), -r.center().y());
  QImage img(kLienzo, kLienzo, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(t.map(forma));
  }
  img = img.convertToFormat(QImage::Format_ARGB32);
  img.setDotsPerMeterX(3780);
  img.setDotsPerMeterY(3780);
  return img.save(ruta, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) Falla("usage: gen_symbols <folder>");
  const QString carpeta = QString::fromLocal8Bit(argv[1]) + "/";

  const QRawFont symbola = QRawFont::fromFont(Fuente("Symbola", false));
  if (!symbola.isValid()) Falla("cannot open Symbola");
  const QFont negrita = Fuente("Liberation Sans", true);

  struct Simbolo {
    const char* fichero;
    std::function<QPainterPath()> forma;
  };
  auto s = [&](char32_t cp) { return [&symbola, cp] { return GlifoSymbola(symbola, cp); }; };
  auto t = [&](const char* texto) { return [&negrita, texto] { return Texto(negrita, texto); }; };
  auto i = [&](const char* letra) { return [&negrita, letra] { return Inicial(negrita, letra); }; };
  const std::vector<Simbolo> simbolos = {
      {"p_Sol", s(U'\u2609')},       {"p_Luna", s(U'\u263D')},
      {"p_Mercurio", s(U'\u263F')},  {"p_Venus", s(U'\u2640')},
      {"p_Tierra", s(U'\u2641')},    {"p_Marte", s(U'\u2642')},
      {"p_Jupiter", s(U'\u2643')},   {"p_Saturno", s(U'\u2644')},
      {"p_Urano", s(U'\u2645')},     {"p_Neptuno", s(U'\u2646')},
      {"p_Pluton", s(U'\u2647')},    {"p_Quiron", s(U'\u26B7')},
      {"p_Lilith", s(U'\u26B8')},    {"p_Juno", s(U'\u26B5')},
      {"p_Vesta", s(U'\u26B6')},     {"p_Ascendente", t("AC")},
      {"p_Medio Cielo", t("MC")},    {"p_Descendente", t("DC")},
      {"p_Fondo de Cielo", t("IC")}, {"p_Nodo Norte", s(U'\u260A')},
      {"p_Nodo Sur", s(U'\u260B')},  {"p_Fortuna", s(U'\u2297')},
      {"p_Ceres", s(U'\u26B3')},     {"p_Eros", Eros},
      {"p_Nessus", Nessus},          {"p_Pallas", s(U'\u26B4')},
      {"p_Pholus", Pholus},          {"p_Spica", i("S")},
      {"p_Regulus", i("R")},         {"p_Algol", i("A")},
      {"z_Aries", s(U'\u2648')},     {"z_Tauro", s(U'\u2649')},
      {"z_Geminis", s(U'\u264A')},   {"z_Cancer", s(U'\u264B')},
      {"z_Leo", s(U'\u264C')},       {"z_Virgo", s(U'\u264D')},
      {"z_Libra", s(U'\u264E')},     {"z_Escorpio", s(U'\u264F')},
      {"z_Sagitario", s(U'\u2650')}, {"z_Capricornio", s(U'\u2651')},
      {"z_Acuario", s(U'\u2652')},   {"z_Piscis", s(U'\u2653')},
      {"desconocido", t("?")},
  };
  for (const Simbolo& simbolo : simbolos) {
    const QString ruta = carpeta + QString::fromUtf8(simbolo.fichero) + ".png";
    if (!Guarda(simbolo.forma(), ruta)) Falla("cannot write " + ruta.toStdString());
  }
  std::printf("%zu pictures written to %s\n", simbolos.size(), argv[1]);
  return 0;
}
