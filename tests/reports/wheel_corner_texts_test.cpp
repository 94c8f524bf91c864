// The corner texts of the screen wheel name the Sun's and the Moon's computed places whatever
// bodies the wheel shows, and never a place that was not computed.
#include <gtest/gtest.h>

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

}  // namespace
