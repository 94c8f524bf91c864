#include "app/chart_paint_box.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>

#include "astro/settings_store.h"
#include "reports/chart_wheel.h"
#include "reports/symbol_glyphs.h"
#include "tests/reports/support/wheel_fixture.h"
#include "toolkit/core/colors.h"

namespace {

class PaintBoxCartaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    astro::ReiniciaConfig();
    informes::ReiniciaCacheSimbolos();
    box_.resize(300, 200);
  }
  void TearDown() override {
    informes::ReiniciaCacheSimbolos();
    astro::ReiniciaConfig();
  }
  TPaintBoxCarta box_;
  astro_test::TEfemerideFalsa ef_ = prueba::EfemerideRueda();
};

// Drawn at the box's size, fitted to its height and centred; the boxes carry the offset.
TEST_F(PaintBoxCartaTest, DrawsTheWheelAtTheBoxSizeWithItsBoxes) {
  EXPECT_EQ(box_.objectName(), "ImagenDoc");
  informes::TInfosImagen cajas(2);
  DibujaCartaEnPaintBox(box_, prueba::CartaRueda(), 1.0, 0x336699, cajas, ef_);
  ASSERT_EQ(box_.Imagen().size(), QSize(300, 200));
  EXPECT_EQ(box_.Imagen().pixel(10, 100), qRgb(0x99, 0x66, 0x33));
  EXPECT_EQ(box_.Imagen().pixel(150, 100), qRgb(255, 255, 255));
  ASSERT_EQ(cajas.size(), 24u);
  EXPECT_EQ(cajas[0].TextoCaja, "Aries");
  // 200 / 19 pixels per cm, 50 pixels of margin on the left: the Aries box at 195° of 7.6 cm.
  const double s = 200.0 / 19;
  const double x = 50 + (9.5 - 7.6 * 0.9659258) * s;
  EXPECT_NEAR((cajas[0].RectCaja.Left + cajas[0].RectCaja.Right) / 2.0, x, 1.0);
}

// Without a colour the background is the box's pixel (1, 1) as shown: the window's colour on
// an empty box, the picture's once one is shown.
TEST_F(PaintBoxCartaTest, NoColourTakesThePixelAtOneOne) {
  QPalette p = box_.palette();
  p.setColor(box_.backgroundRole(), QColor(10, 20, 30));
  box_.setPalette(p);
  EXPECT_EQ(box_.ColorPixel(1, 1), tk::RGBAColor(10, 20, 30));
  informes::TInfosImagen cajas;
  DibujaCartaEnPaintBox(box_, prueba::CartaRueda(), 1.0, tk::clNone, cajas, ef_);
  EXPECT_EQ(box_.Imagen().pixel(1, 1), qRgb(10, 20, 30));

  QImage roja(300, 200, QImage::Format_ARGB32);
  roja.fill(QColor(200, 0, 0));
  box_.PonImagen(roja);
  EXPECT_EQ(box_.ColorPixel(1, 1), tk::RGBAColor(200, 0, 0));
  DibujaCartaEnPaintBox(box_, prueba::CartaRueda(), 1.0, tk::clNone, cajas, ef_);
  EXPECT_EQ(box_.Imagen().pixel(1, 1), qRgb(200, 0, 0));
  EXPECT_EQ(box_.Imagen().pixel(298, 198), qRgb(200, 0, 0));
}

// What the box shows on screen is the wheel: white centre, the pale red of Aries in the sign
// ring (185° at 7 cm: 200 / 19 pixels per cm from x = 50), the background beside it.
TEST_F(PaintBoxCartaTest, PaintsTheKeptPicture) {
  informes::TInfosImagen cajas;
  DibujaCartaEnPaintBox(box_, prueba::CartaRueda(), 1.0, 0x336699, cajas, ef_);
  const QImage visto = box_.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(visto.size(), QSize(300, 200));
  EXPECT_EQ(visto.pixel(150, 100), qRgb(255, 255, 255));
  EXPECT_EQ(visto.pixel(76, 106), qRgb(255, 230, 230));
  EXPECT_EQ(visto.pixel(10, 10), qRgb(0x99, 0x66, 0x33));
  EXPECT_EQ(visto.pixel(290, 190), qRgb(0x99, 0x66, 0x33));
}

}  // namespace
