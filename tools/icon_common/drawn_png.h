#pragma once
// Shared by the icon generators: a picture drawn with QPainter on a 16-unit square, saved as
// PNG at 96 dpi, and the upper-case hex text literal the program decodes.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QColor>
#include <QPainter>
#include <QPen>
#include <initializer_list>
#include <functional>
#include <string>

namespace icono {

// The palette the generators share (RGB).
inline const QColor kTinta(0x55, 0x57, 0x53);
inline const QColor kGris(0x88, 0x8A, 0x85);
inline const QColor kPapel(0xFF, 0xFF, 0xFF);
inline const QColor kRenglon(0xBA, 0xBD, 0xB6);

// Square-cornered pen, so small drawings stay crisp.
inline QPen Pluma(const QColor& c, double ancho = 1.0) {
  QPen p(c, ancho);
  p.setJoinStyle(Qt::MiterJoin);
  p.setCapStyle(Qt::FlatCap);
  return p;
}

// Horizontal text lines on a sheet, from x0 to x1 at each y.
inline void Renglones(QPainter& p, double x0, double x1, std::initializer_list<double> ys) {
  p.setPen(Pluma(kRenglon));
  for (double y : ys) p.drawLine(QPointF(x0, y), QPointF(x1, y));
}

// `lado` pixels a side; the drawing works in a 16 x 16 frame scaled to it.
inline QByteArray PngDibujado(int lado, const std::function<void(QPainter&)>& dibuja) {
  QImage img(lado, lado, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  img.setDotsPerMeterX(3780);
  img.setDotsPerMeterY(3780);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(lado / 16.0, lado / 16.0);
    dibuja(p);
  }
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "PNG");
  return bytes;
}

// The bytes as upper-case hex, in C string literal lines of 96 characters.
inline std::string LiteralHex(const QByteArray& bytes) {
  const std::string hex = bytes.toHex().toUpper().toStdString();
  std::string r;
  for (std::size_t i = 0; i < hex.size(); i += 96) r += "    \"" + hex.substr(i, 96) + "\"\n";
  return r;
}

}  // namespace icono
