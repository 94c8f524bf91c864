/*
 * Tests decoding of pictures held as hex text, and the small image and colour helpers built on
 * them. StrImgToStream finds where a known file signature starts, either at the beginning or
 * behind a picture-data header. The hex decoders and DecodificaPng must all give ARGB32 at 96 dpi.
 * AuxRecortaBGRA crops to visible pixels, ColoreaBGRA tints by alpha, and toQColor maps special,
 * plain and palette colours. Sample files are produced in memory by Qt's own writers, and errors
 * are compared by their runtime_error text.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "toolkit/core/colors.h"
#include "toolkit/img/hex_images.h"
#include "toolkit/img/png_decoder.h"
#include "toolkit/img/qt_colors.h"

namespace {

// Uppercase hex, two characters per byte, so byte offset n starts at character 2n.
std::string Hex(const QByteArray& bytes) { return bytes.toHex().toUpper().toStdString(); }

std::string Hex(const std::string& bytes) { return Hex(QByteArray::fromStdString(bytes)); }

// A 3 x 2 picture with distinct pixels, written in the given format by Qt's own writer.
QImage Muestra() {
  // Everything is transparent except opaque red at (0,0) and half-alpha blue at (2,1). (1,0) stays
  // transparent and is checked for alpha 0 later.
  QImage img(3, 2, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  img.setPixel(0, 0, qRgba(255, 0, 0, 255));
  img.setPixel(2, 1, qRgba(0, 0, 255, 128));
  return img;
}

// The same picture as an 8-bit palette with alpha in its colours.
QImage MuestraPaleta() {
  // Index 0 is the transparent fill, and indexes 1 and 2 give the same two coloured pixels as
  // Muestra.
  QImage img(3, 2, QImage::Format_Indexed8);
  img.setColorTable({qRgba(0, 0, 0, 0), qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 128)});
  img.fill(0);
  img.setPixel(0, 0, 1);
  img.setPixel(2, 1, 2);
  return img;
}

// A failed write is reported through EXPECT, but the possibly empty bytes are still returned.
QByteArray Fichero(const QImage& img, const char* formato) {
  QByteArray datos;
  QBuffer buf(&datos);
  buf.open(QIODevice::WriteOnly);
  EXPECT_TRUE(img.save(&buf, formato)) << formato;
  return datos;
}

// Picture-data form: length byte, class name, 32-bit size, then the file.
std::string ConCabecera(const std::string& nombre, const QByteArray& fichero) {
  // The length is a single byte, so names longer than 255 cannot be written. The size follows low
  // byte first. "TPortableNetworkGraphic" has 23 characters, so the file starts at byte 1 + 23 + 4
  // = 28.
  std::string cab(1, static_cast<char>(nombre.size()));
  cab += nombre;
  const uint32_t n = static_cast<uint32_t>(fichero.size());
  for (int i = 0; i < 4; ++i) cab.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  return Hex(cab) + Hex(fichero);
}

// Returns the message of a std::runtime_error thrown by f, or "(none)" when f returns normally.
// Other exception types pass through.
std::string Error(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(none)";
}

// Expected positions are byte offsets of the signature in the decoded data, whose size is half the
// hex length. A header is recognised for PNG, GIF and JPEG but not BMP. A signature shifted by one
// hex digit, or a length byte of 0x16 (22) in front of a 23-character name, is not found.
TEST(StrImgToStream, FindsTheImageBehindEachKindOfText) {
  const std::string png = Hex(Fichero(Muestra(), "PNG"));
  const std::string bmp = Hex(Fichero(Muestra(), "BMP"));
  const std::string gif = "474946383961" + std::string(20, '0');
  const std::string jpeg = "FFD8FFE000104A464946";
  struct Caso {
    const char* que;
    std::string hex;
    long posicion;
  };  // -1: raises
  const Caso casos[] = {
      {"bare PNG", png, 0},
      {"PNG after a 23-byte class name (signature at character 57)",
       ConCabecera("TPortableNetworkGraphic", Fichero(Muestra(), "PNG")), 28},
      {"PNG at an even character position", "A" + png + "0", -1},
      {"PNG after a header whose length byte is wrong",
       "16" + ConCabecera("TPortableNetworkGraphic", Fichero(Muestra(), "PNG")).substr(2), -1},
      {"bare BMP", bmp, 0},
      {"BMP after a header", ConCabecera("TBitmap", QByteArray::fromHex(QByteArray::fromStdString(bmp))), -1},
      {"GIF after a 3-byte name", ConCabecera("Img", QByteArray::fromHex(QByteArray::fromStdString(gif))), 8},
      {"bare JPEG", jpeg, 0},
      {"JPEG after a header", ConCabecera("TJPEGImage", QByteArray::fromHex(jpeg.c_str())), 15},
      {"no signature", "00112233", -1},
      {"empty text", "", -1},
  };
  for (const Caso& c : casos) {
    if (c.posicion < 0) {
      EXPECT_EQ(Error([&] { tk::StrImgToStream(c.hex); }), "StrImgToStream: imagen no compatible") << c.que;
    } else {
      const tk::tFlujoMemoria f = tk::StrImgToStream(c.hex);
      EXPECT_EQ(static_cast<long>(f.Posicion), c.posicion) << c.que;
      EXPECT_EQ(f.Datos.size(), c.hex.size() / 2) << c.que;
    }
  }
  // A character outside hex fails with ToHex's own message naming it, not the "no compatible" one.
  EXPECT_EQ(Error([] { tk::StrImgToStream("89504E4G"); }), "ToHex: carácter hex no válido: G");
}

// Each case goes through both decoders. 3780 dots per metre is 96 dpi (96 / 0.0254 ≈ 3779.5). The
// BMP is written from RGB32 and carries no alpha, so only its opaque red pixel is checked.
TEST(BGRADesdeHex, DecodesEveryFormatToArgb32At96Dpi) {
  const QImage paleta = MuestraPaleta();
  struct Caso {
    const char* que;
    std::string hex;
    bool alfa;
  };
  const Caso casos[] = {
      {"RGBA PNG", Hex(Fichero(Muestra(), "PNG")), true},
      {"paletted PNG", Hex(Fichero(paleta, "PNG")), true},
      {"PNG with a picture-data header", ConCabecera("TPortableNetworkGraphic", Fichero(Muestra(), "PNG")), true},
      {"BMP", Hex(Fichero(Muestra().convertToFormat(QImage::Format_RGB32), "BMP")), false},
  };
  for (const Caso& c : casos) {
    for (const auto& decodifica : {tk::BGRADesdeHex, tk::BitmapDesdeHex}) {
      const QImage img = decodifica(c.hex);
      ASSERT_EQ(img.size(), QSize(3, 2)) << c.que;
      EXPECT_EQ(img.format(), QImage::Format_ARGB32) << c.que;
      EXPECT_EQ(img.dotsPerMeterX(), 3780) << c.que;
      EXPECT_EQ(img.dotsPerMeterY(), 3780) << c.que;
      EXPECT_EQ(img.pixel(0, 0), qRgba(255, 0, 0, 255)) << c.que;
      if (c.alfa) {
        EXPECT_EQ(qAlpha(img.pixel(1, 0)), 0) << c.que;
        EXPECT_EQ(img.pixel(2, 1), qRgba(0, 0, 255, 128)) << c.que;
      }
    }
  }
  // JPEG is lossy, so only the size is checked.
  const QImage jpeg = tk::BGRADesdeHex(Hex(Fichero(QImage(8, 8, QImage::Format_RGB32), "JPG")));
  EXPECT_EQ(jpeg.size(), QSize(8, 8)) << "JPEG";
  // A PNG signature followed by too few bytes is found but cannot be decoded.
  EXPECT_EQ(Error([] { tk::BGRADesdeHex("89504E470D0A1A0A0000"); }), "BGRADesdeHex: imagen no válida");
}

// Takes raw PNG bytes, not hex. Empty, truncated and non-PNG input gives a null image instead of
// throwing, as does LeePng on a resource that does not exist.
TEST(DecodificaPng, ReadsPngsAloneToArgb32At96Dpi) {
  const QImage paleta = MuestraPaleta();
  for (const QImage& muestra : {Muestra(), paleta}) {
    const QByteArray png = Fichero(muestra, "PNG");
    const QImage img = tk::DecodificaPng(std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
    ASSERT_EQ(img.size(), QSize(3, 2));
    EXPECT_EQ(img.format(), QImage::Format_ARGB32);
    EXPECT_EQ(img.dotsPerMeterX(), 3780);
    EXPECT_EQ(img.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(img.pixel(1, 0)), 0);
    EXPECT_EQ(img.pixel(2, 1), qRgba(0, 0, 255, 128));
  }
  const QByteArray png = Fichero(Muestra(), "PNG");
  const QByteArray bmp = Fichero(Muestra(), "BMP");
  for (const QByteArray& malo : {QByteArray(), png.left(png.size() / 2), bmp}) {
    EXPECT_TRUE(tk::DecodificaPng(std::string_view(malo.constData(), static_cast<std::size_t>(malo.size()))).isNull())
        << malo.size() << " bytes";
  }
  EXPECT_TRUE(tk::LeePng(":/no/such/picture.png").isNull());
}

QImage Vacia() {
  QImage img(10, 10, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  return img;
}

// The crop keeps the bounding box of pixels with alpha above 0, so alpha 1 counts. The diagonal
// pair spans x 2..7 and y 1..6, giving QRect(2, 1, 6, 6). Comparing against copy() proves pixel
// contents are kept.
TEST(AuxRecortaBGRA, KeepsTheSmallestRectangleOfVisiblePixels) {
  struct Punto {
    int x, y, alfa;
  };
  struct Caso {
    const char* que;
    std::vector<Punto> puntos;
    QRect esperado;
  };
  const Caso casos[] = {
      {"row 3, columns 2 to 5", {{2, 3, 255}, {3, 3, 255}, {4, 3, 255}, {5, 3, 255}}, QRect(2, 3, 4, 1)},
      {"one faint pixel in the corner", {{9, 9, 1}}, QRect(9, 9, 1, 1)},
      {"opposite corners", {{0, 0, 255}, {9, 9, 255}}, QRect(0, 0, 10, 10)},
      {"a diagonal pair", {{7, 1, 30}, {2, 6, 255}}, QRect(2, 1, 6, 6)},
  };
  for (const Caso& c : casos) {
    QImage img = Vacia();
    for (const Punto& p : c.puntos) img.setPixel(p.x, p.y, qRgba(10, 20, 30, p.alfa));
    const QImage original = img;
    tk::AuxRecortaBGRA(img);
    ASSERT_EQ(img.size(), c.esperado.size()) << c.que;
    EXPECT_EQ(img, original.copy(c.esperado)) << c.que;
  }
  QImage vacia = Vacia();
  EXPECT_EQ(Error([&] { tk::AuxRecortaBGRA(vacia); }), "AuxRecortaBGRA: imagen totalmente transparente.");
}

TEST(ColoreaBGRA, TintsVisiblePixelsAndPaintsTransparentOnes) {
  // Pixels by alpha: 0 and 10 count as transparent, 11 and 255 as visible.
  const QRgb gris0 = qRgba(128, 128, 128, 0), gris10 = qRgba(128, 128, 128, 10);
  const QRgb gris11 = qRgba(128, 128, 128, 11), negro = qRgba(0, 0, 0, 255);
  struct Caso {
    const char* que;
    int c1, c2;
    QRgb e0, e10, e11, e255;
  };
  // c1 is added to the RGB of visible pixels, saturating at 255: 128 + 200 becomes 255 and black
  // becomes (200,0,0). c2 replaces the RGB of transparent pixels and keeps their alpha. clNone
  // leaves its group unchanged.
  const Caso casos[] = {
      {"(200,0,0) on visible only", tk::RGBAColor(200, 0, 0), tk::clNone, gris0, gris10, qRgba(255, 128, 128, 11),
       qRgba(200, 0, 0, 255)},
      {"blue on transparent only", tk::clNone, tk::clBlue, qRgba(0, 0, 255, 0), qRgba(0, 0, 255, 10), gris11, negro},
      {"both", tk::clRed, tk::clLime, qRgba(0, 255, 0, 0), qRgba(0, 255, 0, 10), qRgba(255, 128, 128, 11),
       qRgba(255, 0, 0, 255)},
      {"clDefault adds white", tk::clDefault, tk::clNone, gris0, gris10, qRgba(255, 255, 255, 11),
       qRgba(255, 255, 255, 255)},
      {"both clNone", tk::clNone, tk::clNone, gris0, gris10, gris11, negro},
  };
  for (const Caso& c : casos) {
    QImage img(4, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, gris0);
    img.setPixel(1, 0, gris10);
    img.setPixel(2, 0, gris11);
    img.setPixel(3, 0, negro);
    tk::ColoreaBGRA(img, c.c1, c.c2);
    const QRgb esperado[] = {c.e0, c.e10, c.e11, c.e255};
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(img.pixel(x, 0), esperado[x])
          << c.que << " pixel " << x << ": expected " << std::hex << esperado[x] << " got " << img.pixel(x, 0);
    }
  }
}

// Plain colours are stored with red in the low byte, so 0x0000FF is red. System colours come from
// the application palette, clGrayText from its disabled group.
TEST(ToQColor, MapsSpecialPlainAndSystemColours) {
  const QPalette pal = QGuiApplication::palette();
  struct Caso {
    const char* que;
    int color;
    QColor esperado;
  };
  const Caso casos[] = {
      {"clNone", tk::clNone, QColor(Qt::transparent)},
      {"clDefault", tk::clDefault, QColor(Qt::white)},
      {"red 0x0000FF", tk::clRed, QColor(255, 0, 0)},
      {"navy 0x800000", tk::clNavy, QColor(0, 0, 128)},
      {"clBtnFace", tk::clBtnFace, pal.color(QPalette::Active, QPalette::Button)},
      {"clWindowText", tk::clWindowText, pal.color(QPalette::Active, QPalette::Text)},
      {"clGrayText", tk::clGrayText, pal.color(QPalette::Disabled, QPalette::Text)},
  };
  for (const Caso& c : casos) EXPECT_EQ(tk::toQColor(c.color), c.esperado) << c.que;
  EXPECT_EQ(tk::toQColor(tk::clNone).alpha(), 0);

  // ColorToRGB resolves clHighlight to the palette's highlight only once the palette resolver is
  // registered. The empty registration at the end keeps it from staying in place for later tests.
  tk::RegistraResolvedorPaleta();
  const QColor h = pal.color(QPalette::Active, QPalette::Highlight);
  EXPECT_EQ(tk::ColorToRGB(tk::clHighlight), tk::RGBAColor(h.red(), h.green(), h.blue()));
  tk::RegistraResolvedorColores({});
}

}  // namespace
