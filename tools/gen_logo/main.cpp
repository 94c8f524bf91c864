// Draws the program's logo, "Merivant" in navy Liberation Sans Bold beside a small wheel of
// twelve sectors, at 321 x 80 and 193 x 48 px, and writes both as hex PNG texts; or draws the
// wheel alone as the desktop icon, one PNG per size in the hicolor theme's layout
// (<folder>/<n>x<n>/apps/merivant.png), which the build does for the install:
//
//   gen_logo <logo_data.cpp>
//   gen_logo --icons <folder>

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>

#include "tools/icon_common/drawn_png.h"

namespace {

const QColor kMarino(0x00, 0x00, 0x80);
// Light tints of the four elements (fire, earth, air, water), in the signs' order.
const QColor kElementos[4] = {QColor(0xF6, 0xC8, 0xB4), QColor(0xD2, 0xE6, 0xC0), QColor(0xFA, 0xEC, 0xB0),
                              QColor(0xC4, 0xD8, 0xF0)};

// The wheel's lines, in units of the 80 x 80 square: the outer ring's radius, the widths of
// the outer ring, of the inner ring and of the spokes, and the hub's radius.
struct TTrazosRueda {
  double rExterior = 36;
  double exterior = 2.5;
  double interior = 1.5;
  double radios = 1.5;
  double centro = 4;
};

// The wheel, in the 80 x 80 square at the left of the logo's frame.
void DibujaRueda(QPainter& p, const TTrazosRueda& t = {}) {
  const QPointF centro(40, 40);
  const double rExterior = t.rExterior, rInterior = 22;
  for (int i = 0; i < 12; ++i) {
    QPainterPath sector;
    const double a0 = 180.0 + i * 30.0;  // Aries starts on the left, as on a chart
    sector.arcMoveTo(QRectF(centro.x() - rExterior, centro.y() - rExterior, 2 * rExterior, 2 * rExterior), a0);
    sector.arcTo(QRectF(centro.x() - rExterior, centro.y() - rExterior, 2 * rExterior, 2 * rExterior), a0, 30);
    sector.arcTo(QRectF(centro.x() - rInterior, centro.y() - rInterior, 2 * rInterior, 2 * rInterior), a0 + 30, -30);
    sector.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kElementos[i % 4]);
    p.drawPath(sector);
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kMarino, t.exterior));
  p.drawEllipse(centro, rExterior, rExterior);
  p.setPen(QPen(kMarino, t.interior));
  p.drawEllipse(centro, rInterior, rInterior);
  p.setPen(QPen(kMarino, t.radios));
  for (int i = 0; i < 12; ++i) {
    const double a = (180.0 + i * 30.0) * std::numbers::pi / 180.0;
    const QPointF u(std::cos(a), -std::sin(a));
    p.drawLine(centro + u * rInterior, centro + u * rExterior);
  }
  p.setBrush(kMarino);
  p.setPen(Qt::NoPen);
  p.drawEllipse(centro, t.centro, t.centro);
}

// In the 321 x 80 frame: the wheel in the square at the left, the name to its right.
void Dibuja(QPainter& p, const QFont& fuente) {
  DibujaRueda(p);
  QPainterPath nombre;
  nombre.addText(0, 0, fuente, "Merivant");
  const QRectF r = nombre.boundingRect();
  // Fitted into x 88..317, centred on the wheel's height.
  const double escala = std::min(229.0 / r.width(), 56.0 / r.height());
  p.save();
  p.translate(88, 40);
  p.scale(escala, escala);
  p.translate(-r.left(), -r.center().y());
  p.setBrush(kMarino);
  p.drawPath(nombre);
  p.restore();
}

// An `ancho` x `alto` picture of what `dibuja` draws in a `marcoAncho` x `marcoAlto` frame, as
// PNG at 96 dpi.
QByteArray Png(int ancho, int alto, double marcoAncho, double marcoAlto, const std::function<void(QPainter&)>& dibuja) {
  QImage img(ancho, alto, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(ancho / marcoAncho, alto / marcoAlto);
    dibuja(p);
  }
  img = img.convertToFormat(QImage::Format_ARGB32);
  img.setDotsPerMeterX(3780);
  img.setDotsPerMeterY(3780);
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "PNG");
  return bytes;
}

QByteArray Logo(int ancho, int alto, const QFont& fuente) {
  return Png(ancho, alto, 321, 80, [&](QPainter& p) { Dibuja(p, fuente); });
}

// The sizes menus, docks and launchers of the common desktops ask the hicolor theme for (the build
// lists the same in resources/CMakeLists.txt).
constexpr int kLadosIcono[] = {16, 24, 32, 48, 64, 128, 256};

// The wheel filling a `lado`-pixel square, as PNG. Scaled down, its lines would be fractions of
// a pixel and wash out: below 32 px they are at least 1.5 px (the outer ring), 1 px (the inner
// ring) and 0.75 px (the spokes) wide, the hub 1.25 px across its radius, and the outer ring lies
// on whole pixels, half a pixel in from the edge.
QByteArray Icono(int lado) {
  TTrazosRueda trazos;
  if (lado < 32) {
    const double pixel = 80.0 / lado;
    trazos.exterior = std::max(trazos.exterior, 1.5 * pixel);
    trazos.interior = std::max(trazos.interior, 1.0 * pixel);
    trazos.radios = std::max(trazos.radios, 0.75 * pixel);
    trazos.centro = std::max(trazos.centro, 1.25 * pixel);
    trazos.rExterior = 40 - (0.5 + 0.75) * pixel;
  }
  return Png(lado, lado, 80, 80, [&trazos](QPainter& p) { DibujaRueda(p, trazos); });
}

int EscribeIconos(const QString& carpeta) {
  for (const int lado : kLadosIcono) {
    const QString dir = carpeta + QString("/%1x%1/apps").arg(lado);
    const QString ruta = dir + "/merivant.png";
    const QByteArray png = Icono(lado);
    QSaveFile f(ruta);
    if (!QDir().mkpath(dir) || !f.open(QIODevice::WriteOnly) || f.write(png) != png.size() || !f.commit()) {
      std::fprintf(stderr, "gen_logo: cannot write %s\n", ruta.toLocal8Bit().constData());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc == 3 && std::string(argv[1]) == "--icons") return EscribeIconos(QString::fromLocal8Bit(argv[2]));
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_logo <logo_data.cpp>\n       gen_logo --icons <folder>\n");
    return 2;
  }
  QFont fuente("Liberation Sans");
  fuente.setPixelSize(100);
  fuente.setBold(true);
  fuente.setStyleStrategy(QFont::NoFontMerging);
  if (QFontInfo(fuente).family() != "Liberation Sans") {
    std::fprintf(stderr, "gen_logo: Liberation Sans is not installed (fonts-liberation2)\n");
    return 1;
  }
  std::string texto =
      "// Generated by tools/gen_logo; do not edit. Regenerate with\n"
      "// `cmake --build <build> --target regen_logo`.\n"
      "// The program's logo as upper-case hex PNG texts, 321 x 80 and 193 x 48.\n\n"
      "#include \"reports/logo.h\"\n\n"
      "namespace informes {\n";
  struct Tamano {
    const char* nombre;
    int ancho, alto;
  };
  for (const Tamano t : {Tamano{"kLogoProgramaHex", 321, 80}, Tamano{"kLogoProgramaPequenoHex", 193, 48}}) {
    texto += "\nconst char* const ";
    texto += t.nombre;
    texto += " =\n";
    std::string literal = icono::LiteralHex(Logo(t.ancho, t.alto, fuente));
    literal.insert(literal.size() - 1, 1, ';');
    texto += literal;
  }
  texto += "\n}  // namespace informes\n";

  QSaveFile salida(QString::fromLocal8Bit(argv[1]));
  if (!salida.open(QIODevice::WriteOnly) || salida.write(texto.data(), static_cast<qint64>(texto.size())) < 0 ||
      !salida.commit()) {
    std::fprintf(stderr, "gen_logo: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
