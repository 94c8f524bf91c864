#include "astro/forces_scoring.h"

#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <random>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "astro/astro_error.h"
#include "astro/chart_points.h"
#include "astro/settings_store.h"
#include "tests/astro/support/fake_ephemeris.h"
#include "tests/support/requirements_settings.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/text_utils.h"

namespace {

// 2000-01-01 12:00 UTC.
const double kJ2000 = astro_test::J2000();

// Equal houses from 0º Aries, so the house is the sign + 1.
using astro_test::TEfemerideFalsa;

// Venus, Jupiter, Mars and Saturn in no aspect with each other nor with any other body within
// 6º; the nodes and stars clear of every body; no body between Mars and Saturn.
struct Posicion {
  int astro;
  double lon;
  double velocidad = 0;
};
const Posicion kPorDefecto[] = {
    {1, 260},  {2, 320}, {3, 230}, {4, 40},   {6, 190},  {7, 210},  {8, 0},    {9, 80},  {10, 140},
    {11, 290}, {20, 24}, {21, 20}, {22, 204}, {23, 200}, {30, 350}, {31, 170}, {32, 50},
};

// The points the chart callers ask for, with both pairs of nodes.
const int kConjunto[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 20, 21, 22, 23, 30, 31, 32};

void PonAjustes(std::string_view lineas) {
  for (const std::string& l : tk::DivideLineas(lineas)) {
    const std::size_t igual = l.find('=');
    if (igual != std::string::npos) astro::PonConfig(l.substr(0, igual), l.substr(igual + 1));
  }
}

// A body's cases of the given ids in list order: "id", or "id[p1 p2 p3 p4 p5]" when a
// parameter differs from 0 0 0 0 2.
std::string Casos(const astro::TFuerzasPlanetas& f, int astro, const std::vector<int>& filtro) {
  std::bitset<53> quiero;
  for (const int c : filtro) quiero.set(c);
  std::string r;
  for (const astro::TCasoDignidad& c : f.Astros[astro].Dignidades) {
    if (c.Caso < 0 || c.Caso >= 53 || !quiero[c.Caso]) continue;
    if (!r.empty()) r += ' ';
    r += std::to_string(c.Caso);
    if (c.Param1 || c.Param2 || c.Param3 || c.Param4 || c.Param5 != 2) {
      r += "[" + std::to_string(c.Param1) + " " + std::to_string(c.Param2) + " " + std::to_string(c.Param3) + " " +
           std::to_string(c.Param4) + " " + std::to_string(c.Param5) + "]";
    }
  }
  return r;
}

const std::vector<int> kEsenciales = {0, 1, 2, 4, 5, 37, 38, 39};
const std::vector<int> kCasas = {25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
const std::vector<int> kMovimiento = {7, 8, 40, 41};
const std::vector<int> kOrientalidad = {16, 17, 49, 50};
const std::vector<int> kFaseLunar = {18, 44};
const std::vector<int> kSol = {6, 19, 42, 43};
const std::vector<int> kAspectos = {9, 10, 11, 45, 46, 47, 48};
const std::vector<int> kNodos = {12, 51};
const std::vector<int> kEstrellas = {13, 14, 52};
const std::vector<int> kRecepciones = {20, 21, 22, 23, 24};

// One scoring row: positions moved from the default layout and settings over the first-run
// defaults, then the cases of one body among the filtered ids.
struct Fila {
  std::string que;
  std::vector<Posicion> posiciones;
  std::string ajustes;
  int astro;
  const char* esperado;
};

class Puntuacion : public ::testing::Test {
 protected:
  void SetUp() override { Prepara(); }
  void TearDown() override {
    astro::ReiniciaConfig();
    astro::ReiniciaOpcionesFuerzas();
  }

  void Prepara() {
    astro::ReiniciaConfig();
    astro::ReiniciaOpcionesFuerzas();
    PonAjustes(astro::BloquesPorDefecto());
    ef_ = TEfemerideFalsa{};
    for (const Posicion& p : kPorDefecto) Pon(p);
    carta_ = astro::TCartaAstral{};
    carta_.Datos.HoraYLugar[astro::CNatal].FechaHoraUTC = kJ2000;
    carta_.Datos.HoraYLugar[astro::CNatal].Latitud = 40.5;
    carta_.Datos.HoraYLugar[astro::CNatal].Longitud = -3.5;
    for (const int c : kConjunto) carta_.Requisitos.Astros.set(c);
  }
  void Pon(const Posicion& p) {
    ef_.astros[p.astro].hay = true;
    ef_.astros[p.astro].lon = p.lon;
    ef_.astros[p.astro].velocidad = p.velocidad;
  }
  // The scoring with the requirements the chart callers hand it under the settings now.
  astro::TFuerzasPlanetas Calcula() {
    prueba::PonDecisionesDeAjustes(carta_.Requisitos);
    astro::TFuerzasPlanetas f;
    astro::CalculaFuerzas(f, carta_, ef_);
    return f;
  }
  void Comprueba(const std::vector<Fila>& filas, const std::vector<int>& filtro) {
    for (const Fila& fila : filas) {
      Prepara();
      for (const Posicion& p : fila.posiciones) Pon(p);
      PonAjustes(fila.ajustes);
      const astro::TFuerzasPlanetas f = Calcula();
      EXPECT_EQ(Casos(f, fila.astro, filtro), fila.esperado)
          << fila.que << " (body " << fila.astro << ", settings \"" << fila.ajustes << "\")";
    }
  }

  TEfemerideFalsa ef_;
  astro::TCartaAstral carta_;
};

// Aries terms: Jupiter [0, 6), Venus [6, 12), Mercury [12, 20), Mars [20, 25), Saturn [25, 30).
TEST_F(Puntuacion, EssentialDignities) {
  Comprueba(
      {
          {"Mars 22 Aries: domicile and its own term 4", {{6, 22}}, "", 6, "0 4[4 0 0 0 2]"},
          {"Mars 5 Aries: domicile and decan 1", {{6, 5}}, "", 6, "0 5[1 0 0 0 2]"},
          {"Sun 19 Aries: exaltation, fire day ruler, decan 2", {{1, 19}}, "", 1, "1 2[0 0 0 0 0] 5[2 0 0 0 2]"},
          {"Jupiter 5 Leo: fire night ruler, term 1", {{7, 125}}, "", 7, "2[0 0 0 0 1] 4[1 0 0 0 2]"},
          {"Saturn 15 Aries: fire participating, fall", {{8, 15}}, "", 8, "2 38"},
          {"Moon 15 Taurus: exaltation, earth night, decan 2", {{2, 45}}, "", 2, "1 2[0 0 0 0 1] 5[2 0 0 0 2]"},
          {"Moon 5 Scorpio: water participating, fall", {{2, 215}}, "", 2, "2 38"},
          {"Venus 10 Virgo: earth day, term 2, decan 2, fall",
           {{4, 160}},
           "",
           4,
           "2[0 0 0 0 0] 4[2 0 0 0 2] 5[2 0 0 0 2] 38"},
          {"Mars 15 Libra: detriment", {{6, 195}}, "", 6, "37"},
          {"Sun 5 Libra: fall", {{1, 185}}, "", 1, "38"},
          {"Sun 5 Aquarius: detriment", {{1, 305}}, "", 1, "37"},
          {"Mars 25 Gemini: no dignity at all", {{6, 85}}, "", 6, "39"},
          {"the Sun is never in a term", {{1, 3}}, "TerminoAriesPlaneta1=Sol", 1, "1 2[0 0 0 0 0]"},
          {"Uranus in Pisces is never peregrine", {{9, 345}}, "", 9, ""},
          {"Uranus in Aquarius: co-ruler", {{9, 315}}, "", 9, "0"},
          {"Uranus in Aquarius without its domiciles", {{9, 315}}, "TransOKdomicilio=0", 9, ""},
          {"Uranus in Leo: detriment", {{9, 135}}, "", 9, "37"},
          {"Uranus in Leo without its domiciles", {{9, 135}}, "TransOKdomicilio=0", 9, ""},
          {"Uranus in Scorpio: second exaltation", {{9, 225}}, "", 9, "1"},
          {"Uranus in Scorpio without its exaltations", {{9, 225}}, "TransOKexaltacion=0", 9, ""},
          {"Uranus in Taurus: fall", {{9, 45}}, "", 9, "38"},
          {"Neptune in Leo: second exaltation", {{10, 125}}, "", 10, "1"},
          {"Neptune in Pisces: co-ruler", {{10, 345}}, "", 10, "0"},
          {"Neptune in Aquarius: fall", {{10, 315}}, "", 10, "38"},
          {"Pluto in Scorpio: co-ruler", {{11, 225}}, "", 11, "0"},
          {"Pluto in Capricorn: second exaltation", {{11, 285}}, "", 11, "1"},
          {"Pluto in Taurus: detriment", {{11, 45}}, "", 11, "37"},
          {"Pluto in Cancer: fall", {{11, 105}}, "", 11, "38"},
          {"a moved term ruler", {{6, 2}}, "TerminoAriesPlaneta1=Marte", 6, "0 4[1 0 0 0 2] 5[1 0 0 0 2]"},
          {"Mercury 12.5 Aries: its own term 3", {{3, 12.5}}, "", 3, "4[3 0 0 0 2]"},
          {"a moved term end", {{3, 12.5}}, "TerminoAries2fin=12", 3, "39"},
          {"a triplicity ruler by its display name",
           {{6, 5}},
           "TriplicidadFuegoNoche=Marte",
           6,
           "0 2[0 0 0 0 1] 5[1 0 0 0 2]"},
      },
      kEsenciales);
}

TEST_F(Puntuacion, HouseWithTheNextHouseOrb) {
  Comprueba(
      {
          {"10 Aries", {{6, 10}}, "", 6, "25[1 0 0 0 2]"},
          {"26 Aries moves into house 2", {{6, 26}}, "", 6, "26[2 0 0 0 2]"},
          {"26 Aries without the orb", {{6, 26}}, "OrbeCasaSiguiente=0", 6, "25[1 0 0 0 2]"},
          {"29 Pisces moves into house 1", {{6, 359}}, "", 6, "25[1 0 0 0 2]"},
          {"15 Pisces", {{4, 345}}, "", 4, "36[12 0 0 0 2]"},
          {"a house worth 0 points is still listed", {{4, 345}}, "PuntosCasa12=0", 4, "36[12 0 0 0 2]"},
      },
      kCasas);
  Pon({6, 26});
  const astro::TFuerzasPlanetas f = Calcula();
  EXPECT_EQ(f.Astros[6].Casa, 1);
  EXPECT_EQ(f.Astros[6].CasaConOrbe, 2);
}

TEST_F(Puntuacion, Motion) {
  Comprueba(
      {
          {"retrograde Mars", {{6, 100, -0.3}}, "", 6, "40"},
          {"slow direct Mars", {{6, 100, 0.3}}, "", 6, "41 7"},
          {"fast direct Mars", {{6, 100, 0.7}}, "", 6, "7 8"},
          {"fast Sun", {{1, 100, 1.0}}, "", 1, "8"},
          {"slow Sun", {{1, 100, 0.9}}, "", 1, "41"},
          {"fast Moon", {{2, 100, 14}}, "", 2, "8"},
          {"the Moon moving back is never retrograde", {{2, 100, -1}}, "", 2, "41"},
          {"slow Pluto", {{11, 100, 0.001}}, "", 11, "41 7"},
      },
      kMovimiento);
}

TEST_F(Puntuacion, RealAndMeanMotion) {
  Pon({6, 100, 0.7});
  Pon({10, 100, -0.02});
  const astro::TFuerzasPlanetas f = Calcula();
  EXPECT_NEAR(astro::VelocidadReal(f, 6, ef_), 0.7, 1e-9);
  EXPECT_NEAR(astro::VelocidadReal(f, 10, ef_), -0.02, 1e-9);
  EXPECT_NEAR(f.Astros[6].LongitudDiaAnterior, 99.3, 1e-9);
  // Across 0º Aries the motion stays small and signed.
  Pon({3, 0.01, 1.2});
  EXPECT_NEAR(astro::VelocidadReal(Calcula(), 3, ef_), 1.2, 1e-9);
  // The earlier longitude is missing: the position error of the body.
  astro::TFuerzasPlanetas g = Calcula();
  ef_.astros[6].hay = false;
  try {
    astro::VelocidadReal(g, 6, ef_);
    ADD_FAILURE() << "no error";
  } catch (const astro::ErrorAstro& e) {
    EXPECT_TRUE(tk::EmpiezaPor(e.what(), "Marte: Error al calcular la posición -> ", 0)) << e.what();
  }
}

// The Sun at 260.
TEST_F(Puntuacion, Orientality) {
  Comprueba(
      {
          {"Mars 10 behind the Sun: oriental", {{6, 250}}, "", 6, "16"},
          {"Mars 10 ahead of the Sun: occidental", {{6, 270}}, "", 6, "50"},
          {"Jupiter oriental", {{7, 200}}, "", 7, "16"},
          {"Saturn occidental", {{8, 300}}, "", 8, "50"},
          {"Venus occidental", {{4, 270}}, "", 4, "17"},
          {"Venus oriental", {{4, 250}}, "", 4, "49"},
          {"Mercury occidental", {{3, 275}}, "", 3, "17"},
          {"Mars on the Sun", {{6, 260}}, "", 6, ""},
          {"the Moon has none", {{2, 250}}, "", 2, ""},
          {"combust Venus, orientality kept", {{4, 255}}, "", 4, "49"},
          {"combust Venus, orientality dropped", {{4, 255}}, "NoCombustoYOrientalidad=1", 4, ""},
          {"cazimi Venus is not combust", {{4, 260.1}}, "NoCombustoYOrientalidad=1", 4, "17"},
          {"Venus under the beams is not combust", {{4, 251}}, "NoCombustoYOrientalidad=1", 4, "49"},
          {"Jupiter not affected is never combust",
           {{7, 255}},
           "NoCombustoYOrientalidad=1\nAfectadoSolJupiter=0",
           7,
           "16"},
      },
      kOrientalidad);
}

// The Sun at 0, so x is the Moon's longitude.
TEST_F(Puntuacion, MoonPhase) {
  std::vector<Fila> filas;
  struct Caso {
    double x;
    const char* fase;
  };
  const Caso casos[] = {{4.9, ""}, {5, "18"},   {90, "18"},  {175, "18"}, {175.1, ""},
                        {180, ""}, {185, "44"}, {270, "44"}, {355, "44"}, {355.1, ""}};
  for (const Caso& c : casos)
    filas.push_back({"x = " + std::to_string(c.x), {{1, 0}, {8, 100}, {2, c.x}}, "", 2, c.fase});
  filas.push_back({"x = 0 with no new-Moon orb", {{1, 0}, {8, 100}, {2, 0}}, "OrbeLunaNueva=0", 2, "18"});
  filas.push_back({"x = 180 with no full-Moon orb", {{1, 0}, {8, 100}, {2, 180}}, "OrbeLunaLlena=0", 2, "18"});
  filas.push_back({"only the Moon", {{1, 0}, {8, 100}, {6, 90}}, "", 6, ""});
  Comprueba(filas, kFaseLunar);
}

// The Sun at 260; cazimi 17', combust below 8.5, under the beams below 17.
TEST_F(Puntuacion, RelationToTheSun) {
  Comprueba(
      {
          {"Venus 0.2 away: cazimi", {{4, 260.2}}, "", 4, "6[0 1 0 0 2]"},
          {"Venus 8 away: combust", {{4, 268}}, "", 4, "42[0 1 0 0 2]"},
          {"Venus 8.5 away: under the beams", {{4, 268.5}}, "", 4, "43[0 1 0 0 2]"},
          {"Venus 17 away: clear", {{4, 277}}, "", 4, "19[0 1 0 0 2]"},
          {"Venus on the Sun", {{4, 260}}, "", 4, "6[0 1 0 0 2]"},
          {"Moon 5 away: nothing", {{2, 265}}, "", 2, ""},
          {"Moon 20 away: clear", {{2, 240}}, "", 2, "19[0 1 0 0 2]"},
          {"Jupiter affected", {{7, 265}}, "", 7, "42[0 1 0 0 2]"},
          {"Jupiter not affected", {{7, 265}}, "AfectadoSolJupiter=0", 7, ""},
          {"Saturn not affected is never clear", {{8, 300}}, "AfectadoSolSaturno=0", 8, ""},
          {"Mercury affected whatever its switch", {{3, 265}}, "AfectadoSolMercurio=0", 3, "42[0 1 0 0 2]"},
          {"Uranus is never affected", {{9, 262}}, "", 9, ""},
          {"the Sun itself", {}, "", 1, ""},
      },
      kSol);
}

TEST_F(Puntuacion, Aspects) {
  Comprueba(
      {
          {"conjunct both benefics, Venus first", {{6, 100}, {4, 102}, {7, 98}}, "", 6, "9[0 4 0 0 2] 9[0 7 0 0 2]"},
          {"sextile Venus at exactly the orb", {{6, 100}, {4, 165}}, "", 6, "11[0 4 0 3 2]"},
          {"sextile Venus just past the orb", {{6, 100}, {4, 165.1}}, "", 6, ""},
          {"trine Jupiter", {{3, 110}, {7, 230}}, "", 3, "10[0 7 0 5 2]"},
          {"partile conjunction", {{6, 10.9}, {4, 10.1}}, "PartilConjJupiterVenus=1", 6, "9[0 4 0 0 2]"},
          {"partile conjunction across a degree", {{6, 10.9}, {4, 11.0}}, "PartilConjJupiterVenus=1", 6, ""},
          {"partile sextile", {{6, 10.9}, {4, 70.1}}, "PartilSextilJupiterVenus=1", 6, "11[0 4 0 3 2]"},
          {"partile sextile, other degree", {{6, 10.9}, {4, 71.5}}, "PartilSextilJupiterVenus=1", 6, ""},
          {"partile ignores a wide orb", {{6, 10.9}, {4, 14}}, "PartilConjJupiterVenus=1", 6, ""},
          {"Venus is not conjunct itself", {{4, 110}}, "", 4, ""},
          {"Mars is not conjunct itself", {}, "", 6, ""},
          {"Saturn is not square itself", {}, "", 8, ""},
          {"Venus conjunct Mars", {{4, 192}}, "", 4, "45[0 6 0 0 2]"},
          {"Venus square Saturn", {{4, 272}, {7, 100}}, "", 4, "47[0 8 0 4 2]"},
          {"Mercury opposite Mars", {{3, 10}}, "", 3, "46[0 6 0 7 2]"},
          {"Mars opposite Saturn", {{6, 178}}, "", 6, "46[0 8 0 7 2]"},
          {"besieged", {{4, 100}, {6, 125}, {8, 75}, {9, 20}}, "", 4, "48[0 6 8 0 2]"},
          {"Jupiter between: not besieged", {{4, 100}, {6, 125}, {8, 75}, {9, 20}, {7, 110}}, "", 4, ""},
          {"Uranus conjunct Venus", {{9, 42}}, "", 9, "9[0 4 0 0 2]"},
          {"Uranus without aspects", {{9, 42}}, "TransOKaspectosPlanetas=0", 9, ""},
      },
      kAspectos);
}

TEST_F(Puntuacion, NodesAndStars) {
  Comprueba(
      {
          {"north node at exactly the orb", {{6, 100}, {21, 102}}, "", 6, ""},
          // The case names the node it was scored against: the true one (21, 23) by default.
          {"north node inside the orb", {{6, 100}, {21, 101.9}}, "", 6, "12[0 21 0 0 2]"},
          {"south node", {{6, 100}, {23, 101}}, "", 6, "51[0 23 0 0 2]"},
          {"north node first, south node not tested", {{6, 100}, {21, 101}, {23, 99}}, "", 6, "12[0 21 0 0 2]"},
          {"the mean node", {{6, 100}, {20, 101}}, "NodosVerdaderos=0", 6, "12[0 20 0 0 2]"},
          {"the mean south node", {{6, 100}, {22, 99}}, "NodosVerdaderos=0", 6, "51[0 22 0 0 2]"},
          {"the mean node unused with the true nodes", {{6, 100}, {20, 101}}, "", 6, ""},
          {"partile north node", {{6, 100.9}, {21, 100.1}}, "PartilConjNodoNorte=1", 6, "12[0 21 0 0 2]"},
          {"partile north node, other degree", {{6, 100.9}, {21, 101.5}}, "PartilConjNodoNorte=1", 6, ""},
          {"Uranus without node cases", {{9, 100}, {21, 101}}, "TransOKconjNodos=0", 9, ""},
      },
      kNodos);
  Comprueba(
      {
          {"Regulus inside the orb", {{6, 100}, {31, 104.9}}, "", 6, "13[0 31 0 0 2]"},
          {"Regulus at exactly the orb", {{6, 100}, {31, 105}}, "", 6, ""},
          {"the three stars in order",
           {{6, 100}, {31, 101}, {30, 97}, {32, 103}},
           "",
           6,
           "13[0 31 0 0 2] 14[0 30 0 0 2] 52[0 32 0 0 2]"},
          {"Uranus without star cases", {{9, 100}, {31, 101}}, "TransOKconjEstrellas=0", 9, ""},
          {"Uranus with star cases", {{9, 100}, {31, 101}}, "", 9, "13[0 31 0 0 2]"},
      },
      kEstrellas);
}

// Every case worth 0 except the houses and receptions named, so a body's strength is its house.
std::string SoloCasas(const char* resto) {
  std::string r;
  for (int c = 0; c < astro::kNumCasosDignidad; ++c) {
    const std::string clave = astro::ClavePuntosCaso(c);
    if (!clave.empty()) r += clave + "=0\n";
  }
  return r + "PuntosRMDomicilio=5\nPuntosRMExaltacion=4\nRecepcionFuerte=1\nPuntosPlanetaFuerte=5\n" + resto;
}

TEST_F(Puntuacion, MutualReceptions) {
  const std::string soloK = SoloCasas("PuntosCasa1=5");
  const std::string ambos = SoloCasas("PuntosCasa1=5\nPuntosCasa2=5");
  const std::string soloL = SoloCasas("PuntosCasa2=5");
  const std::string sinRM = SoloCasas("PuntosCasa1=5\nPuntosCasa2=5\nPuntosRMDomicilio=0");
  // Venus (k) in Aries, house 1; Mars (l) in Taurus, house 2.
  const std::vector<Posicion> venusMarte = {{4, 15}, {6, 45}};
  Comprueba(
      {
          {"only k strong: l gets the case", venusMarte, soloK, 6, "20[0 4 0 0 2]"},
          {"only k strong: k gets none", venusMarte, soloK, 4, ""},
          {"both strong (k)", venusMarte, ambos, 4, "20[0 6 0 0 2]"},
          {"both strong (l)", venusMarte, ambos, 6, "20[0 4 0 0 2]"},
          {"only l strong: k gets the case", venusMarte, soloL, 4, "20[0 6 0 0 2]"},
          {"only l strong: l gets none", venusMarte, soloL, 6, ""},
          {"reception worth 0 points", venusMarte, sinRM, 6, ""},
          {"no strength asked", venusMarte, "", 4, "20[0 6 0 0 2]"},
          {"no strength asked (l)", venusMarte, "", 6, "20[0 4 0 0 2]"},
          {"by exaltation: Sun in Capricorn, Mars in Aries", {{1, 280}, {6, 10}}, "", 1, "21[0 6 0 0 2]"},
          {"by exaltation (l)", {{1, 280}, {6, 10}}, "", 6, "21[0 1 0 0 2]"},
          {"co-rulers in their own sign", {{6, 215}, {11, 220}}, "", 6, "20[0 11 0 0 2]"},
          {"co-rulers in their own sign (l)", {{6, 215}, {11, 220}}, "", 11, "20[0 6 0 0 2]"},
          {"Mars in Aquarius, Uranus in Aries", {{6, 310}, {9, 10}, {8, 100}}, "", 6, "20[0 9 0 0 2]"},
          {"Mars in Aquarius, Uranus not scored", {{6, 310}, {9, 10}, {8, 100}}, "TransOKpuntuar=0", 6, ""},
      },
      kRecepciones);
}

// With the outer planets unscored they are not placed: they neither block nor besiege, nor
// receive.
TEST_F(Puntuacion, UnplacedBodiesTakeNoPart) {
  Comprueba(
      {
          {"besieged across the unplaced Uranus", {{4, 2}, {6, 27}, {8, 337}}, "TransOKpuntuar=0", 4, "48[0 6 8 0 2]"},
          {"Mars in Aquarius receives no phantom Uranus", {{6, 310}, {8, 100}}, "TransOKpuntuar=0", 6, ""},
      },
      {20, 21, 48});

  // Pluto without a position: not placed, no cases, no error, and no part in another's rules.
  Prepara();
  ef_.astros[11].hay = false;
  Pon({4, 100});
  Pon({6, 125});
  Pon({8, 75});
  Pon({9, 20});
  ef_.astros[11].hay = false;
  astro::TFuerzasPlanetas f;
  ASSERT_NO_THROW(f = Calcula());
  EXPECT_FALSE(f.Astros[11].Calculado);
  EXPECT_TRUE(f.Astros[11].Dignidades.empty());
  EXPECT_EQ(f.Astros[11].Puntos, 0);
  EXPECT_EQ(f.Astros[11].Casa, 0);
  EXPECT_EQ(Casos(f, 4, {48}), "48[0 6 8 0 2]");

  // Pluto placed now but not a day earlier is not placed either.
  Prepara();
  ef_.astros[11].desde = kJ2000 - 0.5;
  f = Calcula();
  EXPECT_FALSE(f.Astros[11].Calculado);
  EXPECT_TRUE(f.Astros[11].Dignidades.empty());

  // A node the requirements lack gives no node case even when the ephemeris has it.
  Prepara();
  carta_.Requisitos.Astros.reset(21);
  Pon({6, 100});
  Pon({21, 101});
  EXPECT_EQ(Casos(Calcula(), 6, kNodos), "");
  // A benefic not asked for gives no aspect.
  Prepara();
  carta_.Requisitos.Astros.reset(4);
  Pon({6, 100});
  Pon({4, 101});
  EXPECT_EQ(Casos(Calcula(), 6, kAspectos), "");
}

TEST_F(Puntuacion, RecordHeaderAndScoredSet) {
  carta_.Requisitos.Astros.reset(9);
  carta_.Requisitos.Astros.reset(10);
  Pon({6, 100, 0.5});
  astro::TFuerzasPlanetas f = Calcula();
  EXPECT_EQ(f.Instante.FechaHora, kJ2000);
  EXPECT_NEAR(f.Instante.JDUT, 2451545.0, 1e-4);
  EXPECT_EQ(f.Latitud, 40.5);
  EXPECT_EQ(f.Longitud, -3.5);
  EXPECT_EQ(f.LongitudSol, 260);
  EXPECT_EQ(f.Ascendente, 0);
  EXPECT_EQ(astro::Cuspide(f, 10), 270);
  EXPECT_EQ(astro::Cuspide(f, 13), 0);
  EXPECT_TRUE(f.Diurna);
  EXPECT_EQ(f.Secta, astro::TSecta::Dia);
  EXPECT_TRUE(f.Requisitos.Astros[9] && f.Requisitos.Astros[10] && f.Requisitos.Astros[11]) << "outer planets added";
  EXPECT_TRUE(f.Astros[9].Calculado);
  EXPECT_EQ(f.Astros[6].Astro, 6);
  EXPECT_EQ(f.Astros[6].Signo, 3);
  EXPECT_NEAR(f.Astros[6].LongitudDiaAnterior, 99.5, 1e-9);
  // Nodes and stars are placed but not scored.
  EXPECT_TRUE(f.Astros[31].Calculado);
  EXPECT_EQ(f.Astros[31].Casa, 6);
  EXPECT_TRUE(f.Astros[31].Dignidades.empty());
  EXPECT_EQ(f.Astros[31].Puntos, 0);
  // Codes outside the set are untouched.
  EXPECT_FALSE(f.Astros[12].Calculado);
  EXPECT_EQ(f.Astros[12].Astro, 0);

  PonAjustes("TransOKpuntuar=0");
  f = Calcula();
  EXPECT_FALSE(f.Requisitos.Astros[9] || f.Requisitos.Astros[10] || f.Requisitos.Astros[11]) << "outer planets removed";
  EXPECT_FALSE(f.Astros[11].Calculado);
  EXPECT_TRUE(f.Astros[11].Dignidades.empty());

  // A second call on the same record starts from an empty record.
  f.Astros[12].Calculado = true;
  f.Astros[6].Dignidades.push_back({});
  astro::CalculaFuerzas(f, carta_, ef_);
  EXPECT_FALSE(f.Astros[12].Calculado);
  int suma = 0;
  for (const astro::TCasoDignidad& c : f.Astros[6].Dignidades) suma += c.Puntos;
  EXPECT_EQ(f.Astros[6].Puntos, suma);
}

// Whether the outer planets are scored and the next-house orb come with the requirements;
// the settings of the same names do not change them. Mars at 26 Aries is in house 1, in
// house 2 with a 5º orb.
TEST_F(Puntuacion, TheRequirementsDecideTheOuterPlanetsAndTheNextHouseOrb) {
  struct Caso {
    const char* que;
    const char* ajustes;
    bool transpersonales;
    double orbe;
    bool uranoPuntuado;
    int casaMarte;
    const char* casoCasa;
  };
  const Caso casos[] = {
      {"settings on and 5, requirements off and 0", "TransOKpuntuar=1\nOrbeCasaSiguiente=5", false, 0, false, 1,
       "25[1 0 0 0 2]"},
      {"settings off and 0, requirements on and 5", "TransOKpuntuar=0\nOrbeCasaSiguiente=0", true, 5, true, 2,
       "26[2 0 0 0 2]"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    Prepara();
    Pon({6, 26});
    PonAjustes(c.ajustes);
    carta_.Requisitos.PuntuaTranspersonales = c.transpersonales;
    carta_.Requisitos.OrbeCasaSiguiente = c.orbe;
    astro::TFuerzasPlanetas f;
    astro::CalculaFuerzas(f, carta_, ef_);
    for (const int code : {9, 10, 11}) {
      EXPECT_EQ(f.Requisitos.Astros[code], c.uranoPuntuado) << "body " << code;
      EXPECT_EQ(f.Astros[code].Calculado, c.uranoPuntuado) << "body " << code;
    }
    EXPECT_EQ(f.Astros[6].Casa, 1);
    EXPECT_EQ(f.Astros[6].CasaConOrbe, c.casaMarte);
    EXPECT_EQ(Casos(f, 6, kCasas), c.casoCasa);
  }
}

TEST_F(Puntuacion, HouseFailureReachesTheCaller) {
  ef_.casasOk = false;
  try {
    Calcula();
    ADD_FAILURE() << "no error";
  } catch (const astro::ErrorAstro& e) {
    EXPECT_TRUE(tk::EmpiezaPor(e.what(), "Casas: Error al calcular la posición -> ", 0)) << e.what();
  }
}

TEST_F(Puntuacion, AddingAndRemovingCases) {
  astro::CargaOpcionesFuerzas();
  struct Caso {
    const char* que;
    std::vector<int> casos;  // added in order
    const char* lista;
    int puntos;
  };
  const Caso casos[] = {
      {"an essential case removes the peregrine one", {25, 39, 40, 0}, "25 40 0", 5 - 5 + 5},
      {"detriment removes it too", {39, 37}, "37", -5},
      {"only the first peregrine case goes", {39, 39, 4}, "39 4", -5 + 2},
      {"an accidental case keeps it", {39, 20}, "39 20", -5 + 5},
      {"the peregrine case never removes itself", {39}, "39", -5},
      {"a case outside the table adds nothing", {53, 25}, "53 25", 5},
  };
  for (const Caso& c : casos) {
    astro::TFuerzasPlanetas f;
    for (const int caso : c.casos) astro::AnyadeCasoDignidad(f, 6, caso);
    std::string lista;
    for (const astro::TCasoDignidad& d : f.Astros[6].Dignidades)
      lista += (lista.empty() ? "" : " ") + std::to_string(d.Caso);
    EXPECT_EQ(lista, c.lista) << c.que;
    EXPECT_EQ(f.Astros[6].Puntos, c.puntos) << c.que;
  }
  astro::TFuerzasPlanetas f;
  astro::AnyadeCasoDignidad(f, 6, 10, 1, 7, 3, 5, 0);
  const astro::TCasoDignidad& d = f.Astros[6].Dignidades.at(0);
  EXPECT_EQ(d.Param1 * 10000 + d.Param2 * 1000 + d.Param3 * 100 + d.Param4 * 10 + d.Param5, 17350);
  EXPECT_EQ(d.Puntos, 4);
  astro::QuitaPeregrino(f, 6);
  EXPECT_EQ(f.Astros[6].Dignidades.size(), 1u);
}

TEST_F(Puntuacion, StrongBody) {
  struct Caso {
    const char* ajustes;
    std::vector<std::pair<int, int>> casos;  // (case, points)
    bool fuerte;
  };
  const Caso casos[] = {
      {"RecepcionFuerte=0", {}, true},
      {"RecepcionFuerte=1", {}, false},
      {"RecepcionFuerte=1", {{25, 5}}, true},
      {"RecepcionFuerte=1", {{25, 4}}, false},
      {"RecepcionFuerte=1", {{20, 5}, {21, 4}, {22, 3}, {23, 2}, {24, 1}}, false},
      {"RecepcionFuerte=1", {{20, 5}, {25, 5}}, true},
      {"RecepcionFuerte=1\nPuntosPlanetaFuerte=-3", {{36, -3}}, true},
  };
  for (const Caso& c : casos) {
    Prepara();
    PonAjustes(c.ajustes);
    astro::CargaOpcionesFuerzas();
    astro::TFuerzasPlanetas f;
    for (const auto& [caso, puntos] : c.casos) {
      astro::TCasoDignidad d;
      d.Caso = caso;
      d.Puntos = puntos;
      f.Astros[7].Dignidades.push_back(d);
    }
    EXPECT_EQ(astro::EsAstroFuerte(f, 7), c.fuerte) << c.ajustes << " with " << c.casos.size() << " cases";
  }
}

// Points outside -999..999 are not read, so no body's total leaves 32 bits: with every case
// at 2147483647 the cases carry their built-in points; at 999 each carries 999.
TEST_F(Puntuacion, ExtremePointsNeverOverflowATotal) {
  struct Caso {
    const char* valor;
    bool integros;  // each case carries its built-in points, else the value itself
    int puntos;
  };
  const Caso casos[] = {{"2147483647", true, 0}, {"-2147483648", true, 0}, {"999", false, 999}, {"-999", false, -999}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor);
    Prepara();
    for (int caso = 0; caso < astro::kNumCasosDignidad; ++caso)
      if (!astro::ClavePuntosCaso(caso).empty()) astro::PonConfig(astro::ClavePuntosCaso(caso), c.valor);
    const astro::TFuerzasPlanetas f = Calcula();
    for (const int code : kConjunto) {
      const astro::TDatosFuerzaPlaneta& d = f.Astros[code];
      long long suma = 0;
      for (const astro::TCasoDignidad& caso : d.Dignidades) {
        suma += caso.Puntos;
        EXPECT_EQ(caso.Puntos, c.integros ? astro::PuntosCasoDefecto(caso.Caso) : c.puntos)
            << "body " << code << " case " << caso.Caso;
      }
      EXPECT_EQ(static_cast<long long>(d.Puntos), suma) << "body " << code;
    }
    EXPECT_FALSE(f.Astros[astro::ptMarte].Dignidades.empty());
  }
}

// Real charts through the real ephemeris: the total is the sum of the cases, each case carries
// its configured points, and the cases no rule adds never appear.
TEST_F(Puntuacion, InvariantsOnRealCharts) {
  std::mt19937 gen(20240229);
  std::uniform_real_distribution<double> dia(tk::CreaFecha(1, 1, 1950, 0), tk::CreaFecha(31, 12, 2049, 0));
  std::uniform_real_distribution<double> lat(-60, 60), lon(-180, 180);
  astro::CargaOpcionesFuerzas();
  const astro::TOpcionesFuerzas opciones = astro::OpcionesFuerzas();
  for (int i = 0; i < 20; ++i) {
    astro::TCartaAstral carta;
    carta.Datos.HoraYLugar[astro::CNatal].FechaHoraUTC = dia(gen);
    carta.Datos.HoraYLugar[astro::CNatal].Latitud = lat(gen);
    carta.Datos.HoraYLugar[astro::CNatal].Longitud = lon(gen);
    for (const int c : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 21, 23, 30, 31, 32}) carta.Requisitos.Astros.set(c);
    prueba::PonDecisionesDeAjustes(carta.Requisitos);
    astro::TFuerzasPlanetas f;
    astro::CalculaFuerzas(f, carta, astro::EfemerideReal());
    const std::string donde =
        "chart " + std::to_string(i) + " at " + std::to_string(carta.Datos.HoraYLugar[astro::CNatal].FechaHoraUTC);
    for (int code = 0; code <= astro::kUltimoAstro; ++code) {
      const astro::TDatosFuerzaPlaneta& d = f.Astros[code];
      int suma = 0;
      for (const astro::TCasoDignidad& c : d.Dignidades) {
        suma += c.Puntos;
        ASSERT_TRUE(c.Caso >= 0 && c.Caso < 53) << donde;
        EXPECT_EQ(c.Puntos, opciones.PuntosCasos[c.Caso]) << donde << " body " << code << " case " << c.Caso;
        EXPECT_TRUE(c.Caso != 3 && c.Caso != 15 && c.Caso != 22 && c.Caso != 23 && c.Caso != 24)
            << donde << " body " << code << " case " << c.Caso;
      }
      EXPECT_EQ(d.Puntos, suma) << donde << " body " << code;
      const bool planeta = code >= 1 && code <= 11 && code != 5;
      if (planeta) {
        EXPECT_TRUE(d.Calculado) << donde << " body " << code;
        EXPECT_FALSE(d.Dignidades.empty()) << donde << " body " << code;
        EXPECT_GE(d.CasaConOrbe, 1) << donde << " body " << code;
      } else {
        EXPECT_TRUE(d.Dignidades.empty()) << donde << " body " << code;
      }
    }
  }
}

}  // namespace
