#pragma once
// Shared by the picture generators: a picture drawn with QPainter on a 16-unit square, saved as
// PNG at 96 dpi, the upper-case hex text literal the program decodes, and the generator's main.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>

namespace icono {

// The palette the generators share (RGB).
inline const QColor kTinta(0x55, 0x57, 0x53);
inline const QColor kGris(0x88, 0x8A, 0x85);
inline const QColor kPapel(0xFF, 0xFF, 0xFF);
inline const QColor kRenglon(0xBA, 0xBD, 0xB6);
inline const QColor kPapelAtras(0xEE, 0xEE, 0xEC);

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

// The "copy" icon of every menu: two sheets, the front one written.
inline void Copiar(QPainter& p) {
  p.setPen(Pluma(kGris));
  p.setBrush(kPapelAtras);
  p.drawRect(QRectF(1.5, 1.5, 8, 10));
  p.setPen(Pluma(kTinta));
  p.setBrush(kPapel);
  p.drawRect(QRectF(5.5, 4.5, 9, 10));
  Renglones(p, 7, 13, {7.5, 9.5, 11.5});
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

// One picture of a generator: the name its constant is made from and its drawing.
struct Dibujo {
  const char* nombre;
  void (*dibuja)(QPainter&);
};

// The definition `const char* const <constante> = <hex literal of the bytes>;`, with a blank line
// before it.
inline std::string ConstanteHex(const std::string& constante, const QByteArray& bytes) {
  std::string literal = LiteralHex(bytes);
  literal.insert(literal.size() - 1, ";");
  return "\nconst char* const " + constante + " =\n" + literal;
}

// The main of a generator: the text `genera` makes, written through a temporary file to the one
// file named on the command line. 0; 1 when the file cannot be written; 2 for another command line.
inline int GeneraFichero(int argc, char** argv, const char* programa, const std::function<std::string()>& genera) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output.cpp>\n", programa);
    return 2;
  }
  const std::string texto = genera();
  QSaveFile f(QString::fromLocal8Bit(argv[1]));
  if (!f.open(QIODevice::WriteOnly) ||
      f.write(texto.data(), static_cast<qint64>(texto.size())) != static_cast<qint64>(texto.size()) || !f.commit()) {
    std::fprintf(stderr, "%s: cannot write %s\n", programa, argv[1]);
    return 1;
  }
  return 0;
}

}  // namespace icono
