// Draws the document engine's 32 bullet pictures (160 x 160, black on transparent) and writes
// them as upper-case hex PNG texts into a C++ source file.
//
//   gen_bullets <output.cpp>
//
// Entry 0 is fully transparent and carries the picture-stream header (length byte 0x17,
// "TPortableNetworkGraphic", 32-bit little-endian size) before its PNG. Entries 7, 8, 9, 21
// and 27 are written as 2-bit paletted PNGs by the small encoder below; the rest are 8-bit
// RGBA PNGs from Qt's writer.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/icon_common/drawn_png.h"

namespace {

constexpr int kLado = 160;
constexpr double kFino = 8.0;     // pen of the "Lt" (light) symbols, pixels
constexpr double kGrueso = 16.0;  // pen of the plain symbols

enum class Forma { Nada, Asterisco, Triangulo, Circulo, Cuadrado };
enum class Interior { Vacio, Tick, Relleno, Sonrisa, Tristeza };

struct Bullet {
  const char* nombre;
  Forma forma;
  Interior interior;
  double pluma;   // pen width
  double medida;  // radius (circles, triangles, asterisks) or side (squares), pixels
  bool paleta;    // written as a 2-bit paletted PNG
};

constexpr std::array<Bullet, 32> kBullets = {{
    {"btNone", Forma::Nada, Interior::Vacio, 0, 0, false},
    {"btLtAsterisk", Forma::Asterisco, Interior::Vacio, kFino, 64, false},
    {"btAsterisk", Forma::Asterisco, Interior::Vacio, kGrueso + 6, 64, false},
    {"btLtTriangle", Forma::Triangulo, Interior::Vacio, kFino, 70, false},
    {"btLtTriangleFill", Forma::Triangulo, Interior::Relleno, kFino, 70, false},
    {"btTriangle", Forma::Triangulo, Interior::Vacio, kGrueso, 70, false},
    {"btTriangleFill", Forma::Triangulo, Interior::Relleno, kGrueso, 70, false},
    {"btLtCircle2", Forma::Circulo, Interior::Vacio, kFino, 44, true},
    {"btLtCircleOK2", Forma::Circulo, Interior::Tick, kFino, 44, true},
    {"btLtCircleFill2", Forma::Circulo, Interior::Relleno, kFino, 44, true},
    {"btLtCircle", Forma::Circulo, Interior::Vacio, kFino, 64, false},
    {"btLtCircleOK", Forma::Circulo, Interior::Tick, kFino, 64, false},
    {"btLtCircleFill", Forma::Circulo, Interior::Relleno, kFino, 64, false},
    {"btLtCircleSmile", Forma::Circulo, Interior::Sonrisa, kFino, 64, false},
    {"btLtCircleSad", Forma::Circulo, Interior::Tristeza, kFino, 64, false},
    {"btCircle", Forma::Circulo, Interior::Vacio, kGrueso, 64, false},
    {"btCircleOK", Forma::Circulo, Interior::Tick, kGrueso, 64, false},
    {"btCircleFill", Forma::Circulo, Interior::Relleno, kGrueso, 64, false},
    {"btCircleSmile", Forma::Circulo, Interior::Sonrisa, kGrueso, 64, false},
    {"btCircleSad", Forma::Circulo, Interior::Tristeza, kGrueso, 64, false},
    {"btLtSquare", Forma::Cuadrado, Interior::Vacio, kFino, 80, false},
    {"btLtSquareOK", Forma::Cuadrado, Interior::Tick, kFino, 80, true},
    {"btLtSquareFill", Forma::Cuadrado, Interior::Relleno, kFino, 80, false},
    {"btSquare", Forma::Cuadrado, Interior::Vacio, kGrueso, 80, false},
    {"btSquareOK", Forma::Cuadrado, Interior::Tick, kGrueso, 80, false},
    {"btSquareFill", Forma::Cuadrado, Interior::Relleno, kGrueso, 80, false},
    {"btSquareBig", Forma::Cuadrado, Interior::Vacio, kGrueso, 112, false},
    {"btSquareBigOK", Forma::Cuadrado, Interior::Tick, kGrueso, 112, true},
    {"btSquareBigFill", Forma::Cuadrado, Interior::Relleno, kGrueso, 112, false},
    {"btSquareBig2", Forma::Cuadrado, Interior::Vacio, kGrueso, 144, false},
    {"btSquareBig2OK", Forma::Cuadrado, Interior::Tick, kGrueso, 144, false},
    {"btSquareBig2Fill", Forma::Cuadrado, Interior::Relleno, kGrueso, 144, false},
}};

QPen Pluma(double ancho) {
  QPen p(Qt::black, ancho);
  p.setCapStyle(Qt::RoundCap);
  p.setJoinStyle(Qt::RoundJoin);
  return p;
}

// A tick inside a box of half-size r around the centre.
void Tick(QPainter& p, const QPointF& c, double r, double pluma) {
  p.setPen(Pluma(pluma));
  p.setBrush(Qt::NoBrush);
  const QPointF puntos[] = {c + QPointF(-0.55 * r, 0.0), c + QPointF(-0.15 * r, 0.45 * r),
                            c + QPointF(0.6 * r, -0.5 * r)};
  p.drawPolyline(puntos, 3);
}

void Cara(QPainter& p, const QPointF& c, double r, double pluma, bool sonrie) {
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  const double ojo = std::max(pluma * 0.75, 6.0);
  p.drawEllipse(c + QPointF(-0.35 * r, -0.3 * r), ojo, ojo);
  p.drawEllipse(c + QPointF(0.35 * r, -0.3 * r), ojo, ojo);
  p.setPen(Pluma(pluma));
  p.setBrush(Qt::NoBrush);
  QPainterPath boca;
  if (sonrie) {
    boca.moveTo(c + QPointF(-0.5 * r, 0.2 * r));
    boca.quadTo(c + QPointF(0, 0.75 * r), c + QPointF(0.5 * r, 0.2 * r));
  } else {
    boca.moveTo(c + QPointF(-0.5 * r, 0.55 * r));
    boca.quadTo(c + QPointF(0, 0.05 * r), c + QPointF(0.5 * r, 0.55 * r));
  }
  p.drawPath(boca);
}

QImage Dibuja(const Bullet& b) {
  QImage img(kLado, kLado, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  img.setDotsPerMeterX(3780);
  img.setDotsPerMeterY(3780);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(kLado / 2.0, kLado / 2.0);
  const double r = b.medida;
  const bool relleno = b.interior == Interior::Relleno;
  p.setPen(Pluma(b.pluma));
  p.setBrush(relleno ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
  switch (b.forma) {
    case Forma::Nada: break;
    case Forma::Asterisco:
      for (int k = 0; k < 3; ++k) {
        const double a = M_PI / 2 + k * M_PI / 3;
        const QPointF d(r * std::cos(a), -r * std::sin(a));
        p.drawLine(c - d, c + d);
      }
      break;
    case Forma::Triangulo: {
      // Equilateral, point up, centred on its centroid.
      QPolygonF t;
      for (int k = 0; k < 3; ++k) {
        const double a = M_PI / 2 + k * 2 * M_PI / 3;
        t << c + QPointF(r * std::cos(a), -r * std::sin(a) + r * 0.12);
      }
      p.drawPolygon(t);
      break;
    }
    case Forma::Circulo: p.drawEllipse(c, r, r); break;
    case Forma::Cuadrado: p.drawRect(QRectF(c.x() - r / 2, c.y() - r / 2, r, r)); break;
  }
  const double interior = b.forma == Forma::Cuadrado ? r / 2 : r;
  if (b.interior == Interior::Tick) Tick(p, c, interior * 0.8, b.pluma);
  if (b.interior == Interior::Sonrisa) Cara(p, c, r, b.pluma, true);
  if (b.interior == Interior::Tristeza) Cara(p, c, r, b.pluma, false);
  p.end();
  return img;
}

QByteArray PngQt(const QImage& img) {
  QByteArray datos;
  QBuffer buf(&datos);
  buf.open(QIODevice::WriteOnly);
  if (!img.save(&buf, "PNG")) {
    std::fprintf(stderr, "gen_bullets: the PNG writer failed\n");
    std::exit(1);
  }
  return datos;
}

uint32_t Crc32(const QByteArray& datos) {
  static const auto tabla = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (const char ch : datos) c = tabla[(c ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void Entero32(QByteArray& a, uint32_t v) {
  for (int k = 3; k >= 0; --k) a.append(static_cast<char>((v >> (8 * k)) & 0xFF));
}

void Bloque(QByteArray& png, const char* tipo, const QByteArray& datos) {
  Entero32(png, static_cast<uint32_t>(datos.size()));
  QByteArray cuerpo(tipo, 4);
  cuerpo += datos;
  png += cuerpo;
  Entero32(png, Crc32(cuerpo));
}

// 2-bit paletted PNG: four shades of black by alpha (0, 85, 170, 255) through tRNS.
QByteArray PngPaleta2Bits(const QImage& img) {
  QByteArray filas;
  for (int y = 0; y < img.height(); ++y) {
    filas.append('\0');  // filter: none
    const QRgb* linea = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); x += 4) {
      uint8_t byte = 0;
      for (int k = 0; k < 4; ++k) {
        const int indice = x + k < img.width() ? static_cast<int>(std::lround(qAlpha(linea[x + k]) / 85.0)) : 0;
        byte |= static_cast<uint8_t>(indice << (6 - 2 * k));
      }
      filas.append(static_cast<char>(byte));
    }
  }
  QByteArray png("\x89PNG\r\n\x1A\n", 8);
  QByteArray ihdr;
  Entero32(ihdr, static_cast<uint32_t>(img.width()));
  Entero32(ihdr, static_cast<uint32_t>(img.height()));
  ihdr.append(QByteArray("\x02\x03\x00\x00\x00", 5));  // depth 2, palette, deflate, no filter, no interlace
  Bloque(png, "IHDR", ihdr);
  Bloque(png, "PLTE", QByteArray(12, '\0'));
  Bloque(png, "tRNS", QByteArray("\x00\x55\xAA\xFF", 4));
  Bloque(png, "IDAT", qCompress(filas, 9).mid(4));  // qCompress prefixes the length; the rest is a zlib stream
  Bloque(png, "IEND", QByteArray());
  return png;
}

// Picture-stream header: length byte, class name, 32-bit little-endian size.
QByteArray ConCabecera(const QByteArray& png) {
  const QByteArray nombre("TPortableNetworkGraphic");
  QByteArray r(1, static_cast<char>(nombre.size()));
  r += nombre;
  const uint32_t n = static_cast<uint32_t>(png.size());
  for (int k = 0; k < 4; ++k) r.append(static_cast<char>((n >> (8 * k)) & 0xFF));
  return r + png;
}

}  // namespace

int main(int argc, char** argv) {
  return icono::GeneraFichero(argc, argv, "gen_bullets", [] {
    std::string out =
        "// Generated by tools/gen_bullets from its own drawings; do not edit. Regenerate with\n"
        "// `cmake --build <build> --target regen_bullets`.\n"
        "// One 160 x 160 PNG per tBullet value, as upper-case hex.\n\n"
        "#include \"document/bullet_images_data.h\"\n\n"
        "namespace doc {\n\n"
        "const char* const kBulletImagesHex[kNumBulletImages] = {\n";
    for (std::size_t i = 0; i < kBullets.size(); ++i) {
      const Bullet& b = kBullets[i];
      const QImage img = Dibuja(b);
      QByteArray bytes = b.paleta ? PngPaleta2Bits(img) : PngQt(img);
      if (i == 0) bytes = ConCabecera(bytes);
      const QByteArray hex = bytes.toHex().toUpper();
      out += "    // " + std::to_string(i) + " " + b.nombre + (b.paleta ? ", 2-bit paletted" : "") + "\n";
      for (qsizetype k = 0; k < hex.size(); k += 96) {
        out += "    \"" + hex.mid(k, 96).toStdString() + "\"";
        out += k + 96 < hex.size() ? "\n" : ",\n";
      }
    }
    return out + "};\n\n}  // namespace doc\n";
  });
}
