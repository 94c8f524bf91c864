/*
 * Checks the bullet picture table. Each hex text must decode to a 160 x 160 ARGB32 picture; the
 * PNG header inside each text must have the expected depth and colour type; and a nonzero colour
 * must recolour only the visible pixels. GetBulletImage with colour 0 is compared with a direct
 * decode through BGRADesdeHex, and enumeration values outside the table must give a null image.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <string>

#include "document/bullet_images_data.h"
#include "document/bullets.h"
#include "toolkit/img/hex_images.h"

namespace {

// The only entries stored as 2-bit paletted PNGs; every other entry is expected to be 8-bit RGBA.
bool EsPaletaDe2Bits(int i) { return i == 7 || i == 8 || i == 9 || i == 21 || i == 27; }

// Counts the pixels with nonzero alpha.
int PixelesVisibles(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += qAlpha(img.pixel(x, y)) > 0;
  return n;
}

TEST(Bullets, EveryEntryDecodesTo160By160) {
  for (int i = 0; i < doc::kNumBullets; ++i) {
    const QImage img = doc::GetBulletImage(static_cast<doc::tBullet>(i), 0);
    ASSERT_EQ(img.size(), QSize(160, 160)) << "bullet " << i;
    EXPECT_EQ(img.format(), QImage::Format_ARGB32) << "bullet " << i;
    const int visibles = PixelesVisibles(img);
    // btNone must show nothing, while every other entry must show more than 500 pixels.
    if (i == doc::btNone)
      EXPECT_EQ(visibles, 0) << "btNone must be fully transparent";
    else
      EXPECT_GT(visibles, 500) << "bullet " << i << " shows (almost) nothing";
  }
}

// The PNG header bytes of each text: IHDR depth and colour type (3 = palette, 6 = RGBA).
TEST(Bullets, TextsCarryTheHeaderAndThePalettedEntries) {
  // The expected opening of the btNone text: "17" followed by the uppercase hex of the name.
  const std::string cabecera = "17" + QByteArray("TPortableNetworkGraphic").toHex().toUpper().toStdString();
  EXPECT_EQ(std::string(doc::kBulletImagesHex[doc::btNone]).substr(0, cabecera.size()), cabecera);
  for (int i = 0; i < doc::kNumBullets; ++i) {
    // StrImgToStream decodes the text into a memory stream, and Resto gives the bytes from
    // Posicion on. Only entry 0 starts 28 bytes in; all others start at 0.
    const tk::tFlujoMemoria f = tk::StrImgToStream(doc::kBulletImagesHex[i]);
    const std::string_view png = f.Resto();
    ASSERT_GT(png.size(), 26u) << "bullet " << i;
    EXPECT_EQ(f.Posicion, i == 0 ? 28u : 0u) << "bullet " << i;
    // In a PNG, the 8-byte signature, the 4-byte chunk length, "IHDR" and the 4-byte width and
    // 4-byte height come first, so bytes 24 and 25 are the bit depth and the colour type.
    const int profundidad = static_cast<unsigned char>(png[24]);
    const int tipo = static_cast<unsigned char>(png[25]);
    if (EsPaletaDe2Bits(i)) {
      EXPECT_EQ(profundidad, 2) << "bullet " << i;
      EXPECT_EQ(tipo, 3) << "bullet " << i;
    } else {
      EXPECT_EQ(profundidad, 8) << "bullet " << i;
      EXPECT_EQ(tipo, 6) << "bullet " << i;
    }
  }
}

TEST(Bullets, ColourIsAddedToVisiblePixelsOnly) {
  struct Caso {
    doc::tBullet bullet;
    int color;
    int r, g, b;
  };
  // The colour is laid out as 0xBBGGRR: 0x0000FF gives red 255, 0x800000 gives blue 128, and
  // 0x00C8FF gives red 255 with green 200.
  const Caso casos[] = {
      {doc::btCircleFill, 0x0000FF, 255, 0, 0},   // black + pure red = red
      {doc::btLtCircleOK2, 0x800000, 0, 0, 128},  // paletted entry, navy
      {doc::btSquareBig2, 0x00C8FF, 255, 200, 0},
  };
  for (const Caso& c : casos) {
    const QImage negro = doc::GetBulletImage(c.bullet, 0);
    const QImage tinta = doc::GetBulletImage(c.bullet, c.color);
    EXPECT_EQ(negro, tk::BGRADesdeHex(doc::kBulletImagesHex[c.bullet])) << "colour 0 must leave bullet " << c.bullet;
    int tenidos = 0;
    for (int y = 0; y < 160; ++y) {
      for (int x = 0; x < 160; ++x) {
        const QRgb antes = negro.pixel(x, y), despues = tinta.pixel(x, y);
        ASSERT_EQ(qRgb(qRed(antes), qGreen(antes), qBlue(antes)), qRgb(0, 0, 0)) << "symbols are drawn in black";
        // Pixels with alpha below 11 are left exactly as they were. From 11 up, the RGB becomes
        // the colour while the alpha is kept.
        if (qAlpha(antes) < 11) {
          ASSERT_EQ(despues, antes) << "bullet " << c.bullet << " at " << x << "," << y;
        } else {
          ASSERT_EQ(despues, qRgba(c.r, c.g, c.b, qAlpha(antes))) << "bullet " << c.bullet << " at " << x << "," << y;
          ++tenidos;
        }
      }
    }
    EXPECT_GT(tenidos, 0) << "bullet " << c.bullet;
  }
}

TEST(Bullets, ValuesOutsideTheEnumerationGiveNoPicture) {
  // Values below zero and from 32 up give a null image rather than raising.
  for (const int v : {-1, 32, 1000}) {
    EXPECT_TRUE(doc::GetBulletImage(static_cast<doc::tBullet>(v), 0).isNull()) << v;
  }
}

}  // namespace
