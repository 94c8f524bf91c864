// The report texts that agree with a body's name, as each shipped catalogue gives them: the
// feminine form for the bodies whose Spanish name is feminine, the masculine one for the rest.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "astro/chart_points.h"
#include "reports/forces_texts.h"
#include "toolkit/core/po_catalog.h"

namespace {

// The Spanish name's gender, from the grammar: "la Luna", "el Sol", "el planeta Venus".
struct Cuerpo {
  const char* nombre;
  int code;
  bool femenino;
};
// The rows with codes outside the bodies (none and past the last code) expect the masculine form,
// so any code not marked feminine here must fall back to it.
constexpr Cuerpo kCuerpos[] = {
    {"Luna", astro::ptLuna, true},
    {"Tierra", astro::ptTierra, true},
    {"Lilith", astro::ptLilith, true},
    {"Vesta", astro::ptVesta, true},
    {"Fortuna", astro::ptFortuna, true},
    {"Ceres", astro::ptCeres, true},
    {"Pallas", astro::ptPallas, true},
    {"Spica", astro::ptSpica, true},
    {"Algol", astro::ptAlgol, true},
    {"Sol", astro::ptSol, false},
    {"Mercurio", astro::ptMercurio, false},
    {"Venus", astro::ptVenus, false},
    {"Marte", astro::ptMarte, false},
    {"Júpiter", astro::ptJupiter, false},
    {"Saturno", astro::ptSaturno, false},
    {"Urano", astro::ptUrano, false},
    {"Neptuno", astro::ptNeptuno, false},
    {"Plutón", astro::ptPluton, false},
    {"Quirón", astro::ptQuiron, false},
    {"Juno", astro::ptJuno, false},
    {"Ascendente", astro::ptAscendente, false},
    {"Medio Cielo", astro::ptMedioCielo, false},
    {"Nodo Norte", astro::ptNodoNorte, false},
    {"Nodo Sur Verdadero", astro::ptNodoSurVerdadero, false},
    {"Eros", astro::ptEros, false},
    {"Regulus", astro::ptRegulus, false},
    {"no code (0)", astro::ptNulo, false},
    {"past the last code", astro::kUltimoAstro + 1, false},
};

// Two of the pairs, as the catalogues translate them.
struct Formas {
  const char* idioma;
  const char* rapidoMasculino;
  const char* rapidoFemenino;
  const char* renaceMasculino;
  const char* renaceFemenino;
};
// Where a language has one form for both genders (all of English, the French "combuste"), the two
// columns repeat the same text and the test only checks that the text is that form.
constexpr Formas kFormas[] = {
    {"es", "Rápido y directo.", "Rápida y directa.", "Renaciendo tras ser combusto.",
     "Renaciendo tras ser combusta."},
    {"ca", "Ràpid i directe.", "Ràpida i directa.", "Renaixent després d'haver estat combust.",
     "Renaixent després d'haver estat combusta."},
    {"fr", "Rapide et direct.", "Rapide et directe.", "Renaissant après avoir été combuste.",
     "Renaissante après avoir été combuste."},
    {"en", "Fast and direct.", "Fast and direct.", "Reborn after being combust.", "Reborn after being combust."},
};

// Each test installs its own catalogue; both hooks set the active catalogue to null, so one test's
// catalogue is not left active after it.
class FormasDeGenero : public ::testing::Test {
 protected:
  void SetUp() override { tk::FijaCatalogoActivo(nullptr); }
  void TearDown() override { tk::FijaCatalogoActivo(nullptr); }
};

TEST_F(FormasDeGenero, EachCatalogueGivesTheFeminineFormExactlyToTheFeminineNames) {
  // The .po files are read from the source tree, so an unset MERIVANT_SOURCE_DIR fails the test
  // instead of skipping it.
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  ASSERT_NE(fuente, nullptr);
  for (const Formas& f : kFormas) {
    // A new catalogue for each language, made active before the bodies are checked; loading
    // failure stops the test, since every lookup would then be wrong.
    auto catalogo = std::make_shared<tk::CatalogoPo>();
    ASSERT_TRUE(catalogo->CargaFichero(std::string(fuente) + "/resources/languages/Merivant." + f.idioma + ".po"))
        << f.idioma;
    tk::FijaCatalogoActivo(catalogo);
    for (const Cuerpo& c : kCuerpos) {
      SCOPED_TRACE(std::string(c.nombre) + " (code " + std::to_string(c.code) + "), " + f.idioma);
      // Only the row's femenino flag picks the expected text: for Luna (feminine) under "ca" this
      // expects "Ràpida i directa.", for Marte "Ràpid i directe.".
      EXPECT_EQ(informes::TextoFuerzasGenero(c.code, "srapidoydirectop"),
                c.femenino ? f.rapidoFemenino : f.rapidoMasculino);
      EXPECT_EQ(informes::TextoFuerzasGenero(c.code, "srenaciendop"),
                c.femenino ? f.renaceFemenino : f.renaceMasculino);
    }
  }
}

}  // namespace
