#include "reports/forces_table.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <string>

#include "tests/reports/forces_fixture.h"

namespace {

using prueba::FuerzasTest;

bool Blanco(QRgb p) { return qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255; }

// First and last column holding a pixel that is not white; -1 for none.
std::pair<int, int> ColumnasConTinta(const QImage& imagen) {
  int primera = -1, ultima = -1;
  for (int x = 0; x < imagen.width(); ++x)
    for (int y = 0; y < imagen.height(); ++y)
      if (!Blanco(imagen.pixel(x, y))) {
        if (primera < 0) primera = x;
        ultima = x;
        break;
      }
  return {primera, ultima};
}

TEST_F(FuerzasTest, PaginaDeLaTabla) {
  const auto d = informes::DocTablaFuerzas(CartaMadrid());
  ASSERT_EQ(d->PageCount(), 1);
  const doc::tPage& p = *d->Pages[0];
  EXPECT_EQ(d->Title, "");
  EXPECT_FLOAT_EQ(p.Width, 14.2f);
  EXPECT_FLOAT_EQ(p.Height, 7.1f);
  EXPECT_FLOAT_EQ(p.TopMargin, 0.6f);
  EXPECT_FLOAT_EQ(p.BottomMargin, 0.5f);
  EXPECT_FLOAT_EQ(p.LeftMargin, 0.5f);
  EXPECT_FLOAT_EQ(p.RightMargin, 0.5f);
  EXPECT_FLOAT_EQ(p.Header, 0.0f);
  // The table from X 0.1: its outer rules at 0.1, 6.6, 7.6 and 14.1 cm, from the top margin.
  std::vector<float> verticales;
  for (const auto& it : p.Items)
    if (it->ItemType == doc::itLine && std::fabs(it->Width) < 1e-4f) {
      verticales.push_back(it->Left);
      EXPECT_NEAR(it->Top, 0.6, 1e-4);
    }
  ASSERT_EQ(verticales.size(), 4u);
  const float esperadas[] = {0.1f, 6.6f, 7.6f, 14.1f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(verticales[static_cast<std::size_t>(i)], esperadas[i], 1e-4);
  const std::string texto = d->GetText();
  EXPECT_NE(texto.find("Astro\tFuerza\tPosición\tCasa"), std::string::npos) << texto;
}

TEST_F(FuerzasTest, BitmapDeLaTablaAjustadoAlAlto) {
  // 656 x 305: the 2 : 1 page fitted to the height is 610 pixels wide, 23 blank on each side.
  const QImage imagen = informes::BitmapTablaFuerzas(CartaMadrid(), 656, 305);
  ASSERT_EQ(imagen.size(), QSize(656, 305));
  const auto [primera, ultima] = ColumnasConTinta(imagen);
  EXPECT_GE(primera, 23);
  EXPECT_LE(ultima, 632);
  // The outer rules sit 0.1 cm inside the page: about 4 pixels in.
  EXPECT_LE(primera, 23 + 6);
  EXPECT_GE(ultima, 632 - 6);
  EXPECT_TRUE(Blanco(imagen.pixel(0, 0)));
  EXPECT_TRUE(informes::BitmapTablaFuerzas(CartaMadrid(), 0, 305).isNull());
}

}  // namespace
