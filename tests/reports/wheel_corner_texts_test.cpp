// The corner texts of the screen wheel name the Sun's and the Moon's computed places whatever
// bodies the wheel shows, and never a place that was not computed; they read on the box's
// background, light or dark.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "astro/chart.h"
#include "astro/chart_points.h"
#include "astro/settings_store.h"
#include "document/doc.h"
#include "reports/chart_wheel.h"
#include "reports/symbol_glyphs.h"
#include "tests/reports/support/wheel_fixture.h"
#include "tests/support/contrast.h"
#include "tests/support/test_support.h"

namespace {

class EsquinasRueda : public ::testing::Test {
 protected:
  void SetUp() override {
    astro::ReiniciaConfig();
    informes::ReiniciaCacheSimbolos();
  }
  void TearDown() override {
    informes::ReiniciaCacheSimbolos();
    astro::ReiniciaConfig();
  }

  // The corner texts (12 pt) and the hover boxes of the wheel page drawn for 1900 x 1900.
  void Dibuja(astro::TCartaAstral carta, std::vector<std::string>& esquinas, std::vector<std::string>& cajas) {
    astro::CalculaCarta(carta, ef_);
    doc::tDoc d;
    informes::TInfosImagen infos;
    informes::DibujaRuedaEnDoc(d, carta, 1.0, informes::EscalaDocAPixeles(1900, 1900), infos);
    esquinas.clear();
    for (const auto& it : d.Page().Items)
      if (it->ItemType == doc::itText && it->FontSize == 12.0f) esquinas.push_back(it->Caption);
    cajas.clear();
    for (const informes::TCajaInfo& c : infos) cajas.push_back(c.TextoCaja);
  }

  astro_test::TEfemerideFalsa ef_ = prueba::EfemerideRueda();
};

bool Empieza(const std::vector<std::string>& textos, const std::string& prefijo) {
  for (const std::string& t : textos)
    if (t.rfind(prefijo, 0) == 0) return true;
  return false;
}

// The fixture's ephemeris puts the Sun at 15° (Aries, house 1) and the Moon at 102° (Cancer,
// house 4) with equal houses from 0° Aries.
TEST_F(EsquinasRueda, NameTheComputedSunAndMoonWhateverIsShown) {
  struct Caso {
    const char* nombre;
    std::initializer_list<int> mostrados;
  };
  const Caso casos[] = {
      {"every fixture body shown",
       {astro::ptSol, astro::ptLuna, astro::ptMercurio, astro::ptVenus, astro::ptMarte, astro::ptSaturno}},
      {"no body shown (the Mostrar settings missing)", {}},
      {"neither the Sun nor the Moon shown", {astro::ptMercurio, astro::ptVenus}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    std::vector<std::string> esquinas, cajas;
    Dibuja(prueba::CartaRueda(c.mostrados, /*infoEsquinas=*/true), esquinas, cajas);
    EXPECT_EQ(esquinas, (std::vector<std::string>{"Sol en Aries c1", "Luna en Cáncer c4", "ASC en Aries"}));
    // What the wheel shows stays what was asked for: no Sun or Moon glyph, box or aspect.
    const bool conSol = std::find(c.mostrados.begin(), c.mostrados.end(), 1) != c.mostrados.end();
    EXPECT_EQ(Empieza(cajas, "Sol - "), conSol);
    EXPECT_EQ(Empieza(cajas, "Luna - "), conSol);
    if (!conSol) {
      for (const std::string& t : cajas) EXPECT_EQ(t.find("Sol-"), std::string::npos) << t;
    }
  }
}

TEST_F(EsquinasRueda, APlaceNotComputedIsNotNamed) {
  ef_.astros[astro::ptLuna].hay = false;  // no Moon from this ephemeris
  std::vector<std::string> esquinas, cajas;
  Dibuja(prueba::CartaRueda({}, /*infoEsquinas=*/true), esquinas, cajas);
  EXPECT_EQ(esquinas, (std::vector<std::string>{"Sol en Aries c1", "ASC en Aries"}));
}

// The corner texts' pixels are those the wheel drawn without them does not have; their
// strongest contrast with the background is the text's own colour against it.
TEST_F(EsquinasRueda, ReadOnTheBoxBackgroundLightOrDark) {
  struct Caso {
    const char* nombre;
    int fondo;  // 0xBBGGRR
  };
  const Caso casos[] = {
      {"Fusion's light window grey", 0xEFEFEF},
      {"white", 0xFFFFFF},
      {"Adwaita dark's window grey", 0x353535},
      {"near black", 0x1E1E1E},
      {"dark blue", 0x602010},
  };
  constexpr int kLado = 950;  // 50 pixels per cm: the 12 pt lines are about 20 pixels high
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    informes::TInfosImagen cajas;
    const QImage con =
        informes::DibujaCartaBitmap(kLado, kLado, c.fondo, prueba::CartaRueda({}, /*infoEsquinas=*/true), 1.0, cajas, ef_);
    const QImage sin = informes::DibujaCartaBitmap(kLado, kLado, c.fondo, prueba::CartaRueda({}, /*infoEsquinas=*/false),
                                                   1.0, cajas, ef_);
    ASSERT_EQ(con.size(), sin.size());
    const QColor fondo(c.fondo & 0xFF, (c.fondo >> 8) & 0xFF, (c.fondo >> 16) & 0xFF);
    int distintos = 0;
    double mejor = 1.0;
    for (int y = 0; y < kLado; ++y)
      for (int x = 0; x < kLado; ++x)
        if (con.pixel(x, y) != sin.pixel(x, y)) {
          ++distintos;
          mejor = std::max(mejor, prueba::Contraste(con.pixelColor(x, y), fondo));
        }
    ASSERT_GT(distintos, 200) << "the corner texts were drawn";
    EXPECT_GE(mejor, 4.5) << "text against the background " << fondo.name().toStdString();
  }
}

}  // namespace
