// The forces-table window offscreen: its caption and paint box, the client size it keeps at
// 2.15 : 1, and the picture redrawn at that size.
#include "app/form_tabla_fuerzas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/chart_paint_box.h"
#include "tests/app/support/scaled_screen.h"
#include "tests/reports/forces_fixture.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/gui/controls.h"

namespace {

using prueba::FuerzasTest;

TEST(TamanoClienteTablaTest, MismaAreaConProporcion215) {
  struct Caso {
    QSize pedido, esperado;
  };
  const Caso casos[] = {
      // h' = round(sqrt(1000 x 200 / 2.15)) = round(304.99) = 305, w' = round(655.75) = 656.
      {{1000, 200}, {656, 305}},
      // The start size: sqrt(201780 / 2.15) = 306.35, 2.15 x 306 = 657.9.
      {{590, 342}, {658, 306}},
      // The sizes it sets give themselves back, so a second resize event changes nothing.
      {{656, 305}, {656, 305}},
      {{658, 306}, {658, 306}},
      // sqrt(270000 / 2.15) = 354.37, 2.15 x 354 = 761.1.
      {{300, 900}, {761, 354}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.pedido.width()) + " x " + std::to_string(c.pedido.height()));
    EXPECT_EQ(TFormTablaFuerzas::TamanoCliente(c.pedido), c.esperado);
  }
}

TEST_F(FuerzasTest, VentanaTablaFuerzasSeRedimensionaYRedibuja) {
  TFormTablaFuerzas ventana;
  EXPECT_EQ(ventana.windowTitle().toStdString(), "Tabla de fuerzas planetarias");
  EXPECT_EQ(tk::FindControl(&ventana, "paintbox"), ventana.PaintBox);
  EXPECT_EQ(ventana.size(), QSize(590, 342));
  ventana.AsignaCarta(CartaMadrid());
  ventana.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
  ventana.resize(1000, 200);
  QApplication::processEvents();
  EXPECT_EQ(ventana.size(), QSize(656, 305));
  EXPECT_EQ(ventana.PaintBox->size(), QSize(656, 305));
  EXPECT_EQ(ventana.PaintBox->Imagen().size(), QSize(656, 305));
  ventana.close();
  EXPECT_TRUE(ventana.PaintBox->Imagen().isNull());
}

// However the window is closed, the next one opens where it was (places that fit the 1366 x 768
// offscreen screen above a 42-pixel taskbar, so restoring does not move them).
TEST_F(FuerzasTest, VentanaTablaFuerzasVuelveDondeEstabaComoQuieraQueSeCierre) {
  tk::ReiniciaRutaIni();
  struct Caso {
    const char* como;
    void (*cierra)(TFormTablaFuerzas&);
    QPoint donde;
  };
  const Caso casos[] = {
      {"Escape", [](TFormTablaFuerzas& v) { QTest::keyClick(&v, Qt::Key_Escape); }, {140, 90}},
      {"the title bar", [](TFormTablaFuerzas& v) { v.close(); }, {60, 120}},
      {"a call to reject", [](TFormTablaFuerzas& v) { v.reject(); }, {100, 30}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.como);
    QPoint cerrada;
    {
      TFormTablaFuerzas ventana;
      ventana.AsignaCarta(CartaMadrid());
      ventana.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
      ventana.move(c.donde);
      QApplication::processEvents();
      cerrada = ventana.pos();
      EXPECT_EQ(cerrada, c.donde);
      c.cierra(ventana);
      EXPECT_FALSE(ventana.isVisible());
      EXPECT_TRUE(ventana.PaintBox->Imagen().isNull()) << "the picture is let go";
    }
    TFormTablaFuerzas otra;
    otra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&otra));
    EXPECT_EQ(otra.pos(), c.donde);
    otra.close();
  }
  tk::ReiniciaRutaIni();
}

// On a screen of scale 2 the table is drawn at the screen's pixels, twice the box's size each
// way, and shown so: its lines and letters are not pixels doubled.
TEST_F(FuerzasTest, AtScaleTwoTheTableIsDrawnAtTheScreensPixels) {
  if (!prueba::EnPantallaEscalada(2)) return;
  TFormTablaFuerzas ventana;
  ventana.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
  ventana.AsignaCarta(CartaMadrid());
  const QSize caja = ventana.PaintBox->size();
  EXPECT_EQ(ventana.PaintBox->Imagen().size(), caja * 2);
  const QImage visto = ventana.PaintBox->grab().toImage();
  ASSERT_EQ(visto.size(), caja * 2);
  EXPECT_FALSE(prueba::PixelesDoblados(visto));
  ventana.close();
}

}  // namespace
