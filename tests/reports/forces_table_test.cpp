#include "reports/forces_table.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/reports/forces_fixture.h"
#include "tests/reports/support/pluto_years.h"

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

// Every glyph of the table (the body in the first column, the sign before the position) stands
// in the middle of its row: the row's text line is centred between its two rules, so the
// picture is too, and it touches neither rule. Read from the page's items, then from the
// pixels: no coloured glyph pixel on a rule's row.
TEST_F(FuerzasTest, GlyphsStandInTheMiddleOfTheirRows) {
  astro::PonConfig("TransOKpuntuar", "1");
  const auto d = informes::DocTablaFuerzas(CartaMadrid());
  std::vector<float> reglas;
  for (const auto& it : d->Pages[0]->Items)
    if (it->ItemType == doc::itLine && std::fabs(it->Height) < 1e-4f) reglas.push_back(it->Top);
  std::sort(reglas.begin(), reglas.end());
  reglas.erase(std::unique(reglas.begin(), reglas.end(), [](float a, float b) { return std::fabs(a - b) < 1e-4f; }),
               reglas.end());
  ASSERT_EQ(reglas.size(), 12u) << "the rules of the heading and of ten rows";
  int glifos = 0;
  for (const auto& it : d->Pages[0]->Items) {
    if (it->ItemType != doc::itImage) continue;
    ++glifos;
    const float centro = it->Top + it->Height / 2;
    const auto abajo = std::upper_bound(reglas.begin(), reglas.end(), centro);
    ASSERT_NE(abajo, reglas.begin());
    ASSERT_NE(abajo, reglas.end());
    const float arriba = *(abajo - 1), debajo = *abajo;
    SCOPED_TRACE("glyph at x " + std::to_string(it->Left) + " in the row " + std::to_string(arriba) + ".." +
                 std::to_string(debajo));
    EXPECT_NEAR(centro, (arriba + debajo) / 2, 0.005);
    EXPECT_GT(it->Top, arriba);
    EXPECT_LT(it->Top + it->Height, debajo);
  }
  EXPECT_EQ(glifos, 2 * 15) << "a body and a sign glyph in each of fifteen rows";

  // 2150 x 1000 pixels: the 14.2 x 7.1 cm page fitted to the height, 1000 / 7.1 pixels per cm.
  const QImage imagen = informes::BitmapTablaFuerzas(CartaMadrid(), 2150, 1000);
  const double s = 1000 / 7.1, x0 = (2150 - 14.2 * s) / 2;
  const auto coloreado = [](QRgb p) {
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    return std::max({r, g, b}) - std::min({r, g, b}) > 60;  // not white, grey or black
  };
  for (std::size_t k = 1; k < reglas.size(); ++k) {
    const int y = static_cast<int>(reglas[k] * s);
    // The first column of each half, where only the body glyphs are coloured.
    for (const double desde : {0.1, 7.6})
      for (int x = static_cast<int>(x0 + (desde + 0.05) * s); x < static_cast<int>(x0 + (desde + 1.15) * s); ++x)
        for (int dy = -1; dy <= 1; ++dy)
          EXPECT_FALSE(coloreado(imagen.pixel(x, y + dy))) << "glyph on the rule at " << reglas[k] << " cm, x " << x;
  }
}

// Pluto's tables run from 1000 to 2799: in 3000 and in 900 the engine has no position for it.
// Its row keeps its place (the tenth on the left) and its glyph, and shows "- - -" in the
// points, position and house cells: no 0 points, no Aries 0º, no sign glyph, no house. In
// 1984 the same row holds a sign glyph and no dashes.
TEST_F(FuerzasTest, PlutoWithoutAPositionShowsDashesInItsRow) {
  astro::PonConfig("TransOKpuntuar", "1");
  for (const prueba::AnyoPluton& c : prueba::kAnyosPluton) {
    SCOPED_TRACE(c.que);
    const astro::TCartaAstral carta = CartaMadridEn(c.anyo);
    const auto d = informes::DocTablaFuerzas(carta);
    const doc::tPage& p = *d->Pages[0];

    // The row rules, top to bottom: the top one, under the header, under rows 1..10.
    std::vector<float> reglas;
    for (const auto& it : p.Items)
      if (it->ItemType == doc::itLine && std::fabs(it->Height) < 1e-4f) reglas.push_back(it->Top);
    std::sort(reglas.begin(), reglas.end());
    reglas.erase(std::unique(reglas.begin(), reglas.end(), [](float a, float b) { return std::fabs(a - b) < 1e-4f; }),
                 reglas.end());
    ASSERT_EQ(reglas.size(), 12u);
    // The tenth row of the left table (0.1 .. 6.6 cm) lies between rules 10 and 11.
    const float arriba = reglas[10], abajo = reglas[11];
    const auto enFila = [&](const doc::tItem& it) {
      const float y = it.Top + it.Height / 2;
      return y > arriba && y < abajo && it.Left < 6.6f;
    };
    std::vector<std::string> textos;
    int imagenes = 0;
    for (const auto& it : p.Items) {
      if (!enFila(*it)) continue;
      if (it->ItemType == doc::itText && !tk::Recorta(it->Caption).empty()) textos.push_back(tk::Recorta(it->Caption));
      if (it->ItemType == doc::itImage) ++imagenes;
    }
    if (c.colocado) {
      EXPECT_EQ(imagenes, 2) << "Pluto's glyph and its sign's";
      EXPECT_EQ(std::count(textos.begin(), textos.end(), "- - -"), 0);
    } else {
      EXPECT_EQ(imagenes, 1) << "Pluto's glyph alone";
      EXPECT_EQ(textos, (std::vector<std::string>{"- - -", "- - -", "- - -"}));
    }
    // The five nodes and stars keep their dashes in the points cell only.
    int guiones = 0;
    for (const auto& it : p.Items)
      if (it->ItemType == doc::itText && tk::Recorta(it->Caption) == "- - -") ++guiones;
    EXPECT_EQ(guiones, c.colocado ? 5 : 8);

    // The drawn row at 2150 x 1000: no coloured pixel (a sign glyph, green or red points)
    // in its points, position and house cells, 1.3 .. 6.6 cm.
    if (c.colocado) continue;
    const QImage imagen = informes::BitmapTablaFuerzas(carta, 2150, 1000);
    const double s = 1000 / 7.1, x0 = (2150 - 14.2 * s) / 2;
    int coloreados = 0, negros = 0;
    for (int y = static_cast<int>(arriba * s) + 3; y < static_cast<int>(abajo * s) - 3; ++y)
      for (int x = static_cast<int>(x0 + 1.35 * s); x < static_cast<int>(x0 + 6.55 * s); ++x) {
        const QRgb px = imagen.pixel(x, y);
        const int r = qRed(px), g = qGreen(px), b = qBlue(px);
        if (std::max({r, g, b}) - std::min({r, g, b}) > 60) ++coloreados;
        if (std::max({r, g, b}) < 100) ++negros;
      }
    EXPECT_EQ(coloreados, 0);
    EXPECT_GT(negros, 0) << "the dashes are drawn";
  }
}

}  // namespace
