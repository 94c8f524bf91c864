/*
 * Checks the program logo pictures: each size decodes to its expected pixel size with transparent
 * corners and enough navy pixels where the name is written, and each LogoPrograma call returns a
 * picture the caller can change without touching later ones.
 */
#include "reports/logo.h"

#include <gtest/gtest.h>

#include <QImage>

#include "toolkit/img/hex_images.h"

namespace {

// Opaque navy pixels right of the wheel (x >= 88 of 321), where the name is written.
int PixelesMarinos(const QImage& img, double desdeFraccion) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = int(img.width() * desdeFraccion); x < img.width(); ++x)
      if (img.pixel(x, y) == qRgba(0, 0, 0x80, 255)) ++n;
  return n;
}

TEST(LogoPrograma, BothSizesDecodeWithTheNameInNavyOnTransparency) {
  struct Caso {
    const char* nombre;
    QImage imagen;
    QSize tamano;
  };
  const Caso casos[] = {
      {"LogoPrograma", informes::LogoPrograma(), {321, 80}},
      {"small", tk::BGRADesdeHex(informes::kLogoProgramaPequenoHex), {193, 48}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_EQ(c.imagen.size(), c.tamano);
    EXPECT_TRUE(c.imagen.hasAlphaChannel());
    for (QPoint esquina : {QPoint(0, 0), QPoint(c.tamano.width() - 1, 0), QPoint(0, c.tamano.height() - 1),
                           QPoint(c.tamano.width() - 1, c.tamano.height() - 1)})
      EXPECT_EQ(qAlpha(c.imagen.pixel(esquina)), 0) << esquina.x() << "," << esquina.y();
    // The same fraction serves the small logo: 193 × 88 / 321 is about 52.9, so its scan starts at
    // x = 52.
    EXPECT_GT(PixelesMarinos(c.imagen, 88.0 / 321.0), 200);
  }
}

TEST(LogoPrograma, EveryCallGivesAPictureOfItsOwn) {
  QImage primera = informes::LogoPrograma();
  // Filling the first result red leaves the second's corner at alpha 0 only if the two calls do
  // not share pixel data.
  primera.fill(Qt::red);
  const QImage segunda = informes::LogoPrograma();
  EXPECT_EQ(qAlpha(segunda.pixel(0, 0)), 0);
}

}  // namespace
