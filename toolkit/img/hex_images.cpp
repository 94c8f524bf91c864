/*
 * Turns hexadecimal text into images and reworks the pixels of 32-bit images with alpha.
 * StrImgToStream decodes the text with ToHex and looks for a known signature, either at the start
 * or after a picture-data header, then leaves the stream positioned on the image's first byte.
 * BGRADesdeHex hands the rest of that stream to QImage. Every function that produces or rewrites
 * an image passes it through ImagenARGB32, so results share one pixel format and 96 dpi.
 * AuxRecortaBGRA and ColoreaBGRA then work directly on the 32-bit pixel rows.
 */
#include "toolkit/img/hex_images.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace tk {
namespace {

// One known image signature: its hex digits, and whether it may also appear after a picture-data
// header instead of only at the start.
struct Firma {
  std::string_view hex;
  bool trasCabecera;  // may follow a picture-data header
};

// Checked in this order.
constexpr std::array<Firma, 4> kFirmas = {{
    {"89504E47", true},  // PNG
    {"FFD8FFE0", true},  // JPEG with a JFIF header
    {"47494638", true},  // GIF
    {"424D", false},     // BMP
}};

// Posicion counts characters from 1, so 1 compares the first firma.size() characters. A position
// of 0 is rejected up front, which keeps posicion - 1 from wrapping around.
bool FirmaEn(std::string_view hex, std::string_view firma, std::size_t posicion) {
  return posicion >= 1 && hex.size() >= posicion - 1 + firma.size() && hex.substr(posicion - 1, firma.size()) == firma;
}

}  // namespace

QImage ImagenARGB32(const QImage& imagen) {
  if (imagen.isNull()) return {};
  QImage r = imagen.format() == QImage::Format_ARGB32 ? imagen : imagen.convertToFormat(QImage::Format_ARGB32);
  r.setDotsPerMeterX(kPuntosPorMetro96);
  r.setDotsPerMeterY(kPuntosPorMetro96);
  return r;
}

QImage NuevaImagenARGB32(int ancho, int alto) {
  QImage r(ancho, alto, QImage::Format_ARGB32);
  if (r.isNull()) return r;
  r.fill(Qt::transparent);
  r.setDotsPerMeterX(kPuntosPorMetro96);
  r.setDotsPerMeterY(kPuntosPorMetro96);
  return r;
}

tFlujoMemoria StrImgToStream(std::string_view hex) {
  tFlujoMemoria flujo = ToHex(hex);
  // Character position (from 1) of an image after a header: length byte, L name bytes, 4 size bytes.
  const std::size_t trasCabecera =
      flujo.Datos.empty() ? 0 : 2 * static_cast<std::size_t>(static_cast<unsigned char>(flujo.Datos[0])) + 11;
  // Each signature is tried at the start, then after the header, before the next signature is
  // tried, so the order of kFirmas decides which one wins. For a length byte of 5, the header
  // offset is 2*5+11 = 21: 2 characters of length, 10 of name, 8 of size. With no decoded bytes
  // the offset is 0, which FirmaEn never accepts.
  for (const Firma& f : kFirmas) {
    std::size_t posicion = 0;
    if (FirmaEn(hex, f.hex, 1))
      posicion = 1;
    else if (f.trasCabecera && FirmaEn(hex, f.hex, trasCabecera))
      posicion = trasCabecera;
    if (posicion != 0) {
      // Converts a 1-based character position into a 0-based byte index: character 21 gives
      // (21+1)/2-1 = 10 (1+5+4 header bytes), and character 1 gives 0.
      flujo.Posicion = (posicion + 1) / 2 - 1;
      return flujo;
    }
  }
  throw std::runtime_error("StrImgToStream: imagen no compatible");
}

QImage BGRADesdeHex(std::string_view hex) {
  const tFlujoMemoria flujo = StrImgToStream(hex);
  const std::string_view bytes = flujo.Resto();
  QImage imagen;
  // loadFromData works out the format from the bytes themselves, starting at the signature.
  if (!imagen.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()))) {
    throw std::runtime_error("BGRADesdeHex: imagen no válida");
  }
  return ImagenARGB32(imagen);
}

QImage BitmapDesdeHex(std::string_view hex) { return BGRADesdeHex(hex); }

// The image is converted first, so each scan line can be read as QRgb words and the alpha of each
// pixel tested.
void AuxRecortaBGRA(QImage& imagen) {
  QImage img = ImagenARGB32(imagen);
  const int ancho = img.width();
  const int alto = img.height();
  auto visible = [&](int x, int y) { return qAlpha(reinterpret_cast<const QRgb*>(img.constScanLine(y))[x]) != 0; };
  auto filaVisible = [&](int y) {
    for (int x = 0; x < ancho; ++x)
      if (visible(x, y)) return true;
    return false;
  };
  int arriba = 0;
  while (arriba < alto && !filaVisible(arriba)) ++arriba;
  // This also catches a null or zero-height image. Once one visible row exists, every search below
  // stops: that row has a visible pixel, so some column holds one too.
  if (arriba == alto) throw std::runtime_error("AuxRecortaBGRA: imagen totalmente transparente.");
  int abajo = alto - 1;
  while (!filaVisible(abajo)) --abajo;
  auto columnaVisible = [&](int x) {
    for (int y = arriba; y <= abajo; ++y)
      if (visible(x, y)) return true;
    return false;
  };
  int izquierda = 0;
  while (!columnaVisible(izquierda)) ++izquierda;
  int derecha = ancho - 1;
  while (!columnaVisible(derecha)) --derecha;
  // The box runs inclusively from izquierda to derecha. For example, visible columns 2..5 give a
  // width of 5-2+1 = 4.
  imagen = ImagenARGB32(img.copy(izquierda, arriba, derecha - izquierda + 1, abajo - arriba + 1));
}

void ColoreaBGRA(QImage& imagen, int color1, int color2) {
  if (color1 == clNone && color2 == clNone) return;
  if (imagen.isNull()) return;
  imagen = ImagenARGB32(imagen);
  const ColorRGB c1 = ColorARGB(color1);
  const ColorRGB c2 = ColorARGB(color2);
  auto suma = [](int a, int b) { return std::min(a + b, 255); };
  for (int y = 0; y < imagen.height(); ++y) {
    QRgb* fila = reinterpret_cast<QRgb*>(imagen.scanLine(y));
    for (int x = 0; x < imagen.width(); ++x) {
      const QRgb p = fila[x];
      const int a = qAlpha(p);
      // Pixels with alpha below 11 count as background and keep their alpha. For the rest, suma
      // caps each channel, so 200 plus 100 gives 255.
      if (a < 11) {
        if (color2 != clNone) fila[x] = qRgba(c2.r, c2.g, c2.b, a);
      } else if (color1 != clNone) {
        fila[x] = qRgba(suma(qRed(p), c1.r), suma(qGreen(p), c1.g), suma(qBlue(p), c1.b), a);
      }
    }
  }
}

}  // namespace tk
