#include "app/chart_paint_box.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <QTest>
#include <cmath>
#include <numbers>

#include "astro/settings_store.h"
#include "reports/chart_wheel.h"
#include "reports/symbol_glyphs.h"
#include "tests/app/support/scaled_screen.h"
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

// On a screen of scale 2 the 300 x 200 box shows a wheel of 600 x 400 of the screen's pixels,
// drawn at that size rather than doubled; the hover boxes stay in the box's own pixels, where the
// mouse is reported: each sign's box holds the middle of its sector of the ring (with the
// Ascendant at 0 Aries sign i spans 180 + 30 i .. 210 + 30 i, mid-radius 7.6 cm; 200 / 19
// pixels per cm from x = 50).
TEST_F(PaintBoxCartaTest, AtScaleTwoTheWheelIsDrawnAtTheScreensPixelsWithItsBoxesInTheBoxs) {
  if (!prueba::EnPantallaEscalada(2)) return;
  box_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box_));
  informes::TInfosImagen cajas;
  DibujaCartaEnPaintBox(box_, prueba::CartaRueda(), 1.0, 0x336699, cajas, ef_);
  EXPECT_EQ(box_.Imagen().size(), QSize(600, 400));
  const QImage visto = box_.grab().toImage();
  ASSERT_EQ(visto.size(), QSize(600, 400));
  EXPECT_FALSE(prueba::PixelesDoblados(visto)) << "drawn at 300 x 200 and doubled";
  EXPECT_EQ(visto.pixel(300, 200), qRgb(255, 255, 255)) << "the white centre";
  EXPECT_EQ(visto.pixel(20, 200), qRgb(0x99, 0x66, 0x33)) << "the background beside the wheel";
  EXPECT_EQ(box_.ColorPixel(10, 100), tk::RGBAColor(0x99, 0x66, 0x33)) << "read in the box's pixels";
  EXPECT_EQ(box_.ColorPixel(150, 100), tk::RGBAColor(255, 255, 255));

  ASSERT_EQ(cajas.size(), 24u);
  const double s = 200.0 / 19;
  for (int signo = 0; signo < 12; ++signo) {
    SCOPED_TRACE("sign " + std::to_string(signo));
    const double angulo = (195.0 + 30.0 * signo) * std::numbers::pi / 180.0;
    const tk::TCoord centro{static_cast<int>(std::lround(50 + (9.5 + 7.6 * std::cos(angulo)) * s)),
                            static_cast<int>(std::lround((9.5 - 7.6 * std::sin(angulo)) * s))};
    EXPECT_TRUE(informes::PuntoEnCajaInfo(cajas[static_cast<std::size_t>(signo)], centro))
        << centro.x << ", " << centro.y;
  }
  for (const informes::TCajaInfo& c : cajas) {
    if (c.TipoCaja != informes::TTipoCaja::Rectangulo) continue;
    SCOPED_TRACE(c.TextoCaja);
    EXPECT_GE(c.RectCaja.Left, 50);
    EXPECT_LE(c.RectCaja.Right, 250);
    EXPECT_GE(c.RectCaja.Top, 0);
    EXPECT_LE(c.RectCaja.Bottom, 200);
  }
}

}  // namespace
