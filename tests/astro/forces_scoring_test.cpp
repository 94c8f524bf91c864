/*
 * Checks how the forces scoring turns body positions and settings into dignity cases and point
 * totals. Each fixture test starts from a fixed layout in a fake ephemeris, moves some bodies,
 * applies settings lines, hands the chart's requirements to CalculaFuerzas and compares one body's
 * cases, filtered to one family of case ids, with an expected string. Prepara rebuilds settings,
 * options, ephemeris and chart before every row, so no row sees another's changes. Other tests
 * check the record header, how cases are added and removed, the strength rule, clamping of extreme
 * points and invariants on charts from the real ephemeris.
 */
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

using enum astro::TPuntoAstro;

// Equal houses from 0º Aries, so the house is the sign + 1.
using astro_test::TEfemerideFalsa;

// Venus, Jupiter, Mars and Saturn in no aspect with each other nor with any other body within
// 6º; the nodes and stars clear of every body; no body between Mars and Saturn.
struct Posicion {
  int code;
  double lon;
  // Signed motion in degrees per day; for example, 0.7 puts the body at 99.3 a day before when it
  // sits at 100.
  double velocidad = 0;
};
// clang-format off
const Posicion kPorDefecto[] = {
    {ptSol, 260},      {ptLuna, 320},               {ptMercurio, 230}, {ptVenus, 40},                {ptMarte, 190},
    {ptJupiter, 210},  {ptSaturno, 0},              {ptUrano, 80},     {ptNeptuno, 140},             {ptPluton, 290},
    {ptNodoNorte, 24}, {ptNodoNorteVerdadero, 20},  {ptNodoSur, 204},  {ptNodoSurVerdadero, 200},
    {ptSpica, 350},    {ptRegulus, 170},            {ptAlgol, 50},
};
// clang-format on

// The points the chart callers ask for, with both pairs of nodes.
// clang-format off
const int kConjunto[] = {
    ptSol, ptLuna, ptMercurio, ptVenus, ptMarte, ptJupiter, ptSaturno, ptUrano, ptNeptuno, ptPluton,
    ptNodoNorte, ptNodoNorteVerdadero, ptNodoSur, ptNodoSurVerdadero,
    ptSpica, ptRegulus, ptAlgol,
};
// clang-format on

void PonAjustes(std::string_view lineas) {
  // Blank lines and lines without '=' are skipped. The key is the text before the first '=' and
  // the value is everything after it, so "a=b=c" sets key a to "b=c".
  for (const std::string& l : tk::DivideLineas(lineas)) {
    const std::size_t igual = l.find('=');
    if (igual != std::string::npos) astro::PonConfig(l.substr(0, igual), l.substr(igual + 1));
  }
}

// A body's cases of the given ids in list order: "id", or "id[p1 p2 p3 p4 p5]" when a
// parameter differs from 0 0 0 0 2.
std::string Casos(const astro::TFuerzasPlanetas& f, int code, const std::vector<int>& filtro) {
  // Every id in filtro must be below 53, because std::bitset::set throws std::out_of_range for a
  // higher position.
  std::bitset<53> quiero;
  for (const int c : filtro) quiero.set(c);
  std::string r;
  for (const astro::TCasoDignidad& c : f.Astros[code].Dignidades) {
    // Cases keep their list order, and duplicates stay listed, so Mars conjunct both Venus and
    // Jupiter prints "9[...] 9[...]".
    if (c.Caso < 0 || c.Caso >= 53 || !quiero[c.Caso]) continue;
    if (!r.empty()) r += ' ';
    r += std::to_string(c.Caso);
    // Only the all-default pattern 0 0 0 0 2 is printed bare. "2[0 0 0 0 0]" is printed in full
    // because only its fifth parameter differs.
    if (c.Param1 || c.Param2 || c.Param3 || c.Param4 || c.Param5 != 2) {
      r += "[" + std::to_string(c.Param1) + " " + std::to_string(c.Param2) + " " + std::to_string(c.Param3) + " " +
           std::to_string(c.Param4) + " " + std::to_string(c.Param5) + "]";
    }
  }
  // Returns an empty string when no filtered case is present, which is what rows expecting nothing
  // compare against.
  return r;
}

// Each family lists the case ids one test prints. Cases a body also gets from other rules are
// filtered out, so a row depends only on the rule it exercises.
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
  // Applied after the default layout, so an entry overrides that body's default; a later entry for
  // the same body overrides an earlier one.
  std::vector<Posicion> posiciones;
  // Newline-separated key=value lines applied after the first-run defaults, so they override them.
  std::string ajustes;
  // The body whose filtered cases are compared.
  int code;
  // Expected output of Casos; an empty string means no case from the family.
  const char* esperado;
};

class Puntuacion : public ::testing::Test {
 protected:
  // Every test starts from the rebuilt state, even one that uses no rows.
  void SetUp() override { Prepara(); }
  // Clears settings and options so values a test set cannot reach other suites.
  void TearDown() override {
    astro::ReiniciaConfig();
    astro::ReiniciaOpcionesFuerzas();
  }

  // The order matters: config and options are reset before the default blocks are applied, so only
  // the defaults remain. Then the ephemeris is replaced, which also clears presence flags and
  // start times a previous row changed, and the chart is rebuilt with the fixed moment, place and
  // point set.
  void Prepara() {
    astro::ReiniciaConfig();
    astro::ReiniciaOpcionesFuerzas();
    PonAjustes(astro::BloquesPorDefecto());
    // A fresh fake ephemeris, so a body marked absent or limited by an earlier row is present
    // again.
    ef_ = TEfemerideFalsa{};
    for (const Posicion& p : kPorDefecto) Pon(p);
    carta_ = astro::TCartaAstral{};
    carta_.Datos.HoraYLugar[astro::CNatal].FechaHoraUTC = kJ2000;
    carta_.Datos.HoraYLugar[astro::CNatal].Latitud = 40.5;
    carta_.Datos.HoraYLugar[astro::CNatal].Longitud = -3.5;
    for (const int c : kConjunto) carta_.Requisitos.Astros.set(c);
  }
  // Marks the body present and overwrites its longitude and motion. The motion defaults to 0, so a
  // position without a speed also resets the motion.
  void Pon(const Posicion& p) {
    ef_.astros[p.code].hay = true;
    ef_.astros[p.code].lon = p.lon;
    ef_.astros[p.code].velocidad = p.velocidad;
  }
  // The scoring with the requirements the chart callers hand it under the settings now.
  astro::TFuerzasPlanetas Calcula() {
    // Derives the requirements from the settings as they stand now, so Calcula must come after any
    // PonAjustes that should take part.
    prueba::FijaRequisitosFuerzas(carta_.Requisitos);
    astro::TFuerzasPlanetas f;
    // Scores against the fake ephemeris, whose equal houses from 0 Aries make house numbers follow
    // signs directly.
    astro::CalculaFuerzas(f, carta_, ef_);
    return f;
  }
  void Comprueba(const std::vector<Fila>& filas, const std::vector<int>& filtro) {
    for (const Fila& fila : filas) {
      // Every row starts from scratch. Positions go in before settings, and row settings override
      // the defaults.
      Prepara();
      for (const Posicion& p : fila.posiciones) Pon(p);
      PonAjustes(fila.ajustes);
      const astro::TFuerzasPlanetas f = Calcula();
      EXPECT_EQ(Casos(f, fila.code, filtro), fila.esperado)
          << fila.que << " (body " << fila.code << ", settings \"" << fila.ajustes << "\")";
    }
  }

  // Fake ephemeris with equal houses from 0 Aries: house = sign + 1, cusp n at 30·(n−1).
  TEfemerideFalsa ef_;
  astro::TCartaAstral carta_;
};

// Aries terms: Jupiter [0, 6), Venus [6, 12), Mercury [12, 20), Mars [20, 25), Saturn [25, 30).
TEST_F(Puntuacion, EssentialDignities) {
  // Param1 of a term case (4) is the term's index in the sign. For example, 22 Aries lies in
  // Mars's [20, 25), the fourth term, hence "4[4 0 0 0 2]". Param1 of a decan case (5) is the
  // decan number: 5 Aries gives 1 and 19 Aries gives 2. Triplicity case 2 prints Param5 as 0 for a
  // day ruler and 1 for a night ruler.
  Comprueba(
      {
          {"Mars 22 Aries: domicile and its own term 4", {{ptMarte, 22}}, "", ptMarte, "0 4[4 0 0 0 2]"},
          {"Mars 5 Aries: domicile and decan 1", {{ptMarte, 5}}, "", ptMarte, "0 5[1 0 0 0 2]"},
          {"Sun 19 Aries: exaltation, fire day ruler, decan 2",
           {{ptSol, 19}},
           "",
           ptSol,
           "1 2[0 0 0 0 0] 5[2 0 0 0 2]"},
          {"Jupiter 5 Leo: fire night ruler, term 1", {{ptJupiter, 125}}, "", ptJupiter, "2[0 0 0 0 1] 4[1 0 0 0 2]"},
          {"Saturn 15 Aries: fire participating, fall", {{ptSaturno, 15}}, "", ptSaturno, "2 38"},
          {"Moon 15 Taurus: exaltation, earth night, decan 2",
           {{ptLuna, 45}},
           "",
           ptLuna,
           "1 2[0 0 0 0 1] 5[2 0 0 0 2]"},
          {"Moon 5 Scorpio: water participating, fall", {{ptLuna, 215}}, "", ptLuna, "2 38"},
          {"Venus 10 Virgo: earth day, term 2, decan 2, fall",
           {{ptVenus, 160}},
           "",
           ptVenus,
           "2[0 0 0 0 0] 4[2 0 0 0 2] 5[2 0 0 0 2] 38"},
          {"Mars 15 Libra: detriment", {{ptMarte, 195}}, "", ptMarte, "37"},
          {"Sun 5 Libra: fall", {{ptSol, 185}}, "", ptSol, "38"},
          {"Sun 5 Aquarius: detriment", {{ptSol, 305}}, "", ptSol, "37"},
          {"Mars 25 Gemini: no dignity at all", {{ptMarte, 85}}, "", ptMarte, "39"},
          {"the Sun is never in a term", {{ptSol, 3}}, "TerminoAriesPlaneta1=Sol", ptSol, "1 2[0 0 0 0 0]"},
          {"Uranus in Pisces is never peregrine", {{ptUrano, 345}}, "", ptUrano, ""},
          {"Uranus in Aquarius: co-ruler", {{ptUrano, 315}}, "", ptUrano, "0"},
          {"Uranus in Aquarius without its domiciles", {{ptUrano, 315}}, "TransOKdomicilio=0", ptUrano, ""},
          {"Uranus in Leo: detriment", {{ptUrano, 135}}, "", ptUrano, "37"},
          {"Uranus in Leo without its domiciles", {{ptUrano, 135}}, "TransOKdomicilio=0", ptUrano, ""},
          {"Uranus in Scorpio: second exaltation", {{ptUrano, 225}}, "", ptUrano, "1"},
          {"Uranus in Scorpio without its exaltations", {{ptUrano, 225}}, "TransOKexaltacion=0", ptUrano, ""},
          {"Uranus in Taurus: fall", {{ptUrano, 45}}, "", ptUrano, "38"},
          {"Neptune in Leo: second exaltation", {{ptNeptuno, 125}}, "", ptNeptuno, "1"},
          {"Neptune in Pisces: co-ruler", {{ptNeptuno, 345}}, "", ptNeptuno, "0"},
          {"Neptune in Aquarius: fall", {{ptNeptuno, 315}}, "", ptNeptuno, "38"},
          {"Pluto in Scorpio: co-ruler", {{ptPluton, 225}}, "", ptPluton, "0"},
          {"Pluto in Capricorn: second exaltation", {{ptPluton, 285}}, "", ptPluton, "1"},
          {"Pluto in Taurus: detriment", {{ptPluton, 45}}, "", ptPluton, "37"},
          {"Pluto in Cancer: fall", {{ptPluton, 105}}, "", ptPluton, "38"},
          {"a moved term ruler", {{ptMarte, 2}}, "TerminoAriesPlaneta1=Marte", ptMarte, "0 4[1 0 0 0 2] 5[1 0 0 0 2]"},
          {"Mercury 12.5 Aries: its own term 3", {{ptMercurio, 12.5}}, "", ptMercurio, "4[3 0 0 0 2]"},
          {"a moved term end", {{ptMercurio, 12.5}}, "TerminoAries2fin=12", ptMercurio, "39"},
          {"a triplicity ruler by its display name",
           {{ptMarte, 5}},
           "TriplicidadFuegoNoche=Marte",
           ptMarte,
           "0 2[0 0 0 0 1] 5[1 0 0 0 2]"},
      },
      kEsenciales);
}

// Mars at 26 Aries is in house 1 but within the default next-house orb of the house 2 cusp at 30,
// so the house 2 case replaces the house 1 case. At 359 the next cusp is 0, so house 1 stays house
// 1.
TEST_F(Puntuacion, HouseWithTheNextHouseOrb) {
  Comprueba(
      {
          {"10 Aries", {{ptMarte, 10}}, "", ptMarte, "25[1 0 0 0 2]"},
          {"26 Aries moves into house 2", {{ptMarte, 26}}, "", ptMarte, "26[2 0 0 0 2]"},
          {"26 Aries without the orb", {{ptMarte, 26}}, "OrbeCasaSiguiente=0", ptMarte, "25[1 0 0 0 2]"},
          {"29 Pisces moves into house 1", {{ptMarte, 359}}, "", ptMarte, "25[1 0 0 0 2]"},
          {"15 Pisces", {{ptVenus, 345}}, "", ptVenus, "36[12 0 0 0 2]"},
          {"a house worth 0 points is still listed", {{ptVenus, 345}}, "PuntosCasa12=0", ptVenus, "36[12 0 0 0 2]"},
      },
      kCasas);
  // The fixture still holds the last row's state (Venus at 345, PuntosCasa12=0). Only Mars is
  // moved before scoring.
  Pon({ptMarte, 26});
  const astro::TFuerzasPlanetas f = Calcula();
  // Casa keeps the plain house; only CasaConOrbe takes the orb into account.
  EXPECT_EQ(f.Astros[ptMarte].Casa, 1);
  EXPECT_EQ(f.Astros[ptMarte].CasaConOrbe, 2);
}

TEST_F(Puntuacion, Motion) {
  // Thresholds differ by body: for Mars, 0.3 is slow and 0.7 is fast; for the Sun, 1.0 is fast and
  // 0.9 is slow. The Moon moving backwards gets only the slow case, never retrograde. Cases print
  // in the order the scorer adds them, hence "41 7".
  Comprueba(
      {
          {"retrograde Mars", {{ptMarte, 100, -0.3}}, "", ptMarte, "40"},
          {"slow direct Mars", {{ptMarte, 100, 0.3}}, "", ptMarte, "41 7"},
          {"fast direct Mars", {{ptMarte, 100, 0.7}}, "", ptMarte, "7 8"},
          {"fast Sun", {{ptSol, 100, 1.0}}, "", ptSol, "8"},
          {"slow Sun", {{ptSol, 100, 0.9}}, "", ptSol, "41"},
          {"fast Moon", {{ptLuna, 100, 14}}, "", ptLuna, "8"},
          {"the Moon moving back is never retrograde", {{ptLuna, 100, -1}}, "", ptLuna, "41"},
          {"slow Pluto", {{ptPluton, 100, 0.001}}, "", ptPluton, "41 7"},
      },
      kMovimiento);
}

TEST_F(Puntuacion, RealAndMeanMotion) {
  Pon({ptMarte, 100, 0.7});
  Pon({ptNeptuno, 100, -0.02});
  const astro::TFuerzasPlanetas f = Calcula();
  EXPECT_NEAR(astro::VelocidadReal(f, ptMarte, ef_), 0.7, 1e-9);
  EXPECT_NEAR(astro::VelocidadReal(f, ptNeptuno, ef_), -0.02, 1e-9);
  // One day earlier: 100 − 0.7 = 99.3.
  EXPECT_NEAR(f.Astros[ptMarte].LongitudDiaAnterior, 99.3, 1e-9);
  // Across 0º Aries the motion stays small and signed.
  Pon({ptMercurio, 0.01, 1.2});
  // Mercury at 0.01 with motion 1.2 stood at 358.81 a day earlier. The raw difference is −358.8,
  // but the result is +1.2, so the difference is wrapped into a small signed angle.
  EXPECT_NEAR(astro::VelocidadReal(Calcula(), 3, ef_), 1.2, 1e-9);
  // The earlier longitude is missing: the position error of the body.
  astro::TFuerzasPlanetas g = Calcula();
  // Mars is removed only after g was scored, so VelocidadReal queries the ephemeris again. The
  // error is raised there, and its text starts with the body's name.
  ef_.astros[ptMarte].hay = false;
  try {
    astro::VelocidadReal(g, 6, ef_);
    ADD_FAILURE() << "no error";
  } catch (const astro::ErrorAstro& e) {
    EXPECT_TRUE(tk::EmpiezaPor(e.what(), "Marte: Error al calcular la posición -> ", 0)) << e.what();
  }
}

// The Sun at 260.
TEST_F(Puntuacion, Orientality) {
  // Mars 250 (behind the Sun) gets 16 and at 270 gets 50, while Venus and Mercury take the other
  // ids, 17 ahead and 49 behind. With NoCombustoYOrientalidad=1, Venus 5 away is combust and loses
  // its orientality. Venus at 0.1 (cazimi) and at 9 (under the beams) keep it.
  Comprueba(
      {
          {"Mars 10 behind the Sun: oriental", {{ptMarte, 250}}, "", ptMarte, "16"},
          {"Mars 10 ahead of the Sun: occidental", {{ptMarte, 270}}, "", ptMarte, "50"},
          {"Jupiter oriental", {{ptJupiter, 200}}, "", ptJupiter, "16"},
          {"Saturn occidental", {{ptSaturno, 300}}, "", ptSaturno, "50"},
          {"Venus occidental", {{ptVenus, 270}}, "", ptVenus, "17"},
          {"Venus oriental", {{ptVenus, 250}}, "", ptVenus, "49"},
          {"Mercury occidental", {{ptMercurio, 275}}, "", ptMercurio, "17"},
          {"Mars on the Sun", {{ptMarte, 260}}, "", ptMarte, ""},
          {"the Moon has none", {{ptLuna, 250}}, "", ptLuna, ""},
          {"combust Venus, orientality kept", {{ptVenus, 255}}, "", ptVenus, "49"},
          {"combust Venus, orientality dropped", {{ptVenus, 255}}, "NoCombustoYOrientalidad=1", ptVenus, ""},
          {"cazimi Venus is not combust", {{ptVenus, 260.1}}, "NoCombustoYOrientalidad=1", ptVenus, "17"},
          {"Venus under the beams is not combust", {{ptVenus, 251}}, "NoCombustoYOrientalidad=1", ptVenus, "49"},
          {"Jupiter not affected is never combust",
           {{ptJupiter, 255}},
           "NoCombustoYOrientalidad=1\nAfectadoSolJupiter=0",
           ptJupiter,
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
  // Boundaries traced: 5 through 175 give 18 and 185 through 355 give 44, both inclusive. 4.9,
  // 175.1, 180 and 355.1 fall in the new- and full-Moon orbs and get neither.
  const Caso casos[] = {{4.9, ""}, {5, "18"},   {90, "18"},  {175, "18"}, {175.1, ""},
                        {180, ""}, {185, "44"}, {270, "44"}, {355, "44"}, {355.1, ""}};
  for (const Caso& c : casos)
    filas.push_back({"x = " + std::to_string(c.x), {{ptSol, 0}, {ptSaturno, 100}, {ptLuna, c.x}}, "", ptLuna, c.fase});
  // With the new-Moon orb at 0, x = 0 is no longer excluded and falls in the waxing case.
  filas.push_back(
      {"x = 0 with no new-Moon orb", {{ptSol, 0}, {ptSaturno, 100}, {ptLuna, 0}}, "OrbeLunaNueva=0", ptLuna, "18"});
  filas.push_back({"x = 180 with no full-Moon orb",
                   {{ptSol, 0}, {ptSaturno, 100}, {ptLuna, 180}},
                   "OrbeLunaLlena=0",
                   ptLuna,
                   "18"});
  // Only the Moon gets a phase case, so Mars at 90 lists nothing.
  filas.push_back({"only the Moon", {{ptSol, 0}, {ptSaturno, 100}, {ptMarte, 90}}, "", ptMarte, ""});
  Comprueba(filas, kFaseLunar);
}

// The Sun at 260; cazimi 17', combust below 8.5, under the beams below 17.
TEST_F(Puntuacion, RelationToTheSun) {
  // Edges traced with the Sun at 260: 0.2 lies within 17' (about 0.283), so cazimi. 8 is combust,
  // but 8.5 is already under the beams, so the combust bound is exclusive. 17 is already clear, so
  // the beams bound is exclusive too. The Moon at 5 gets nothing but at 20 is clear. Mercury is
  // affected whatever its switch says, and Uranus never is.
  Comprueba(
      {
          {"Venus 0.2 away: cazimi", {{ptVenus, 260.2}}, "", ptVenus, "6[0 1 0 0 2]"},
          {"Venus 8 away: combust", {{ptVenus, 268}}, "", ptVenus, "42[0 1 0 0 2]"},
          {"Venus 8.5 away: under the beams", {{ptVenus, 268.5}}, "", ptVenus, "43[0 1 0 0 2]"},
          {"Venus 17 away: clear", {{ptVenus, 277}}, "", ptVenus, "19[0 1 0 0 2]"},
          {"Venus on the Sun", {{ptVenus, 260}}, "", ptVenus, "6[0 1 0 0 2]"},
          {"Moon 5 away: nothing", {{ptLuna, 265}}, "", ptLuna, ""},
          {"Moon 20 away: clear", {{ptLuna, 240}}, "", ptLuna, "19[0 1 0 0 2]"},
          {"Jupiter affected", {{ptJupiter, 265}}, "", ptJupiter, "42[0 1 0 0 2]"},
          {"Jupiter not affected", {{ptJupiter, 265}}, "AfectadoSolJupiter=0", ptJupiter, ""},
          {"Saturn not affected is never clear", {{ptSaturno, 300}}, "AfectadoSolSaturno=0", ptSaturno, ""},
          {"Mercury affected whatever its switch",
           {{ptMercurio, 265}},
           "AfectadoSolMercurio=0",
           ptMercurio,
           "42[0 1 0 0 2]"},
          {"Uranus is never affected", {{ptUrano, 262}}, "", ptUrano, ""},
          {"the Sun itself", {}, "", ptSol, ""},
      },
      kSol);
}

TEST_F(Puntuacion, Aspects) {
  // Mars 100 and Venus 165 are 65 apart, exactly the sextile orb past 60, and the case is listed;
  // at 165.1 it is not, so this orb is inclusive. Partile compares whole degrees: 10.9 and 10.1
  // share degree 10 and count, while 10.9 and 11.0 do not, although they are closer. Venus at 100
  // is besieged between Mars 125 and Saturn 75 until Jupiter at 110 sits between.
  Comprueba(
      {
          {"conjunct both benefics, Venus first",
           {{ptMarte, 100}, {ptVenus, 102}, {ptJupiter, 98}},
           "",
           ptMarte,
           "9[0 4 0 0 2] 9[0 7 0 0 2]"},
          {"sextile Venus at exactly the orb", {{ptMarte, 100}, {ptVenus, 165}}, "", ptMarte, "11[0 4 0 3 2]"},
          {"sextile Venus just past the orb", {{ptMarte, 100}, {ptVenus, 165.1}}, "", ptMarte, ""},
          {"trine Jupiter", {{ptMercurio, 110}, {ptJupiter, 230}}, "", ptMercurio, "10[0 7 0 5 2]"},
          {"partile conjunction",
           {{ptMarte, 10.9}, {ptVenus, 10.1}},
           "PartilConjJupiterVenus=1",
           ptMarte,
           "9[0 4 0 0 2]"},
          {"partile conjunction across a degree",
           {{ptMarte, 10.9}, {ptVenus, 11.0}},
           "PartilConjJupiterVenus=1",
           ptMarte,
           ""},
          {"partile sextile",
           {{ptMarte, 10.9}, {ptVenus, 70.1}},
           "PartilSextilJupiterVenus=1",
           ptMarte,
           "11[0 4 0 3 2]"},
          {"partile sextile, other degree",
           {{ptMarte, 10.9}, {ptVenus, 71.5}},
           "PartilSextilJupiterVenus=1",
           ptMarte,
           ""},
          {"partile ignores a wide orb", {{ptMarte, 10.9}, {ptVenus, 14}}, "PartilConjJupiterVenus=1", ptMarte, ""},
          {"Venus is not conjunct itself", {{ptVenus, 110}}, "", ptVenus, ""},
          {"Mars is not conjunct itself", {}, "", ptMarte, ""},
          {"Saturn is not square itself", {}, "", ptSaturno, ""},
          {"Venus conjunct Mars", {{ptVenus, 192}}, "", ptVenus, "45[0 6 0 0 2]"},
          {"Venus square Saturn", {{ptVenus, 272}, {ptJupiter, 100}}, "", ptVenus, "47[0 8 0 4 2]"},
          {"Mercury opposite Mars", {{ptMercurio, 10}}, "", ptMercurio, "46[0 6 0 7 2]"},
          {"Mars opposite Saturn", {{ptMarte, 178}}, "", ptMarte, "46[0 8 0 7 2]"},
          {"besieged", {{ptVenus, 100}, {ptMarte, 125}, {ptSaturno, 75}, {ptUrano, 20}}, "", ptVenus, "48[0 6 8 0 2]"},
          {"Jupiter between: not besieged",
           {{ptVenus, 100}, {ptMarte, 125}, {ptSaturno, 75}, {ptUrano, 20}, {ptJupiter, 110}},
           "",
           ptVenus,
           ""},
          {"Uranus conjunct Venus", {{ptUrano, 42}}, "", ptUrano, "9[0 4 0 0 2]"},
          {"Uranus without aspects", {{ptUrano, 42}}, "TransOKaspectosPlanetas=0", ptUrano, ""},
      },
      kAspectos);
}

TEST_F(Puntuacion, NodesAndStars) {
  // Node bound is exclusive, unlike the sextile: at exactly 2 away no case, at 1.9 it is listed.
  // When both true nodes qualify only the north one is scored. The mean nodes count only with
  // NodosVerdaderos=0.
  Comprueba(
      {
          {"north node at exactly the orb", {{ptMarte, 100}, {ptNodoNorteVerdadero, 102}}, "", ptMarte, ""},
          // The case names the node it was scored against: the true one (21, 23) by default.
          {"north node inside the orb", {{ptMarte, 100}, {ptNodoNorteVerdadero, 101.9}}, "", ptMarte, "12[0 21 0 0 2]"},
          {"south node", {{ptMarte, 100}, {ptNodoSurVerdadero, 101}}, "", ptMarte, "51[0 23 0 0 2]"},
          {"north node first, south node not tested",
           {{ptMarte, 100}, {ptNodoNorteVerdadero, 101}, {ptNodoSurVerdadero, 99}},
           "",
           ptMarte,
           "12[0 21 0 0 2]"},
          {"the mean node", {{ptMarte, 100}, {ptNodoNorte, 101}}, "NodosVerdaderos=0", ptMarte, "12[0 20 0 0 2]"},
          {"the mean south node", {{ptMarte, 100}, {ptNodoSur, 99}}, "NodosVerdaderos=0", ptMarte, "51[0 22 0 0 2]"},
          {"the mean node unused with the true nodes", {{ptMarte, 100}, {ptNodoNorte, 101}}, "", ptMarte, ""},
          {"partile north node",
           {{ptMarte, 100.9}, {ptNodoNorteVerdadero, 100.1}},
           "PartilConjNodoNorte=1",
           ptMarte,
           "12[0 21 0 0 2]"},
          {"partile north node, other degree",
           {{ptMarte, 100.9}, {ptNodoNorteVerdadero, 101.5}},
           "PartilConjNodoNorte=1",
           ptMarte,
           ""},
          {"Uranus without node cases",
           {{ptUrano, 100}, {ptNodoNorteVerdadero, 101}},
           "TransOKconjNodos=0",
           ptUrano,
           ""},
      },
      kNodos);
  // The Regulus bound is exclusive: 4.9 away counts and 5 does not. With all three stars in orb
  // the cases come in the fixed order Regulus, Spica, Algol, not by distance.
  Comprueba(
      {
          {"Regulus inside the orb", {{ptMarte, 100}, {ptRegulus, 104.9}}, "", ptMarte, "13[0 31 0 0 2]"},
          {"Regulus at exactly the orb", {{ptMarte, 100}, {ptRegulus, 105}}, "", ptMarte, ""},
          {"the three stars in order",
           {{ptMarte, 100}, {ptRegulus, 101}, {ptSpica, 97}, {ptAlgol, 103}},
           "",
           ptMarte,
           "13[0 31 0 0 2] 14[0 30 0 0 2] 52[0 32 0 0 2]"},
          {"Uranus without star cases", {{ptUrano, 100}, {ptRegulus, 101}}, "TransOKconjEstrellas=0", ptUrano, ""},
          {"Uranus with star cases", {{ptUrano, 100}, {ptRegulus, 101}}, "", ptUrano, "13[0 31 0 0 2]"},
      },
      kEstrellas);
}

// Every case worth 0 except the houses and receptions named, so a body's strength is its house.
std::string SoloCasas(const char* resto) {
  // Zeroes the points of every case that has a settings key. Cases with an empty key are skipped,
  // since they have no setting. The tail and resto come last, so a key in resto overrides both the
  // zero and the fixed reception values.
  std::string r;
  for (int c = 0; c < astro::kNumCasosDignidad; ++c) {
    const std::string clave = astro::ClavePuntosCaso(c);
    if (!clave.empty()) r += clave + "=0\n";
  }
  return r + "PuntosRMDomicilio=5\nPuntosRMExaltacion=4\nRecepcionFuerte=1\nPuntosPlanetaFuerte=5\n" + resto;
}

// Strength here equals house points: house 1 or 2 worth 5 against PuntosPlanetaFuerte=5. When only
// Venus (k) is strong, Mars (l) gets the reception case and Venus none, and the reverse when only
// Mars is strong. A reception worth 0 is not listed, unlike a house worth 0.
TEST_F(Puntuacion, MutualReceptions) {
  const std::string soloK = SoloCasas("PuntosCasa1=5");
  const std::string ambos = SoloCasas("PuntosCasa1=5\nPuntosCasa2=5");
  const std::string soloL = SoloCasas("PuntosCasa2=5");
  // PuntosRMDomicilio=0 comes after the 5 that SoloCasas writes, so the domicile reception is
  // worth 0.
  const std::string sinRM = SoloCasas("PuntosCasa1=5\nPuntosCasa2=5\nPuntosRMDomicilio=0");
  // Venus (k) in Aries, house 1; Mars (l) in Taurus, house 2.
  const std::vector<Posicion> venusMarte = {{ptVenus, 15}, {ptMarte, 45}};
  Comprueba(
      {
          {"only k strong: l gets the case", venusMarte, soloK, ptMarte, "20[0 4 0 0 2]"},
          {"only k strong: k gets none", venusMarte, soloK, ptVenus, ""},
          {"both strong (k)", venusMarte, ambos, ptVenus, "20[0 6 0 0 2]"},
          {"both strong (l)", venusMarte, ambos, ptMarte, "20[0 4 0 0 2]"},
          {"only l strong: k gets the case", venusMarte, soloL, ptVenus, "20[0 6 0 0 2]"},
          {"only l strong: l gets none", venusMarte, soloL, ptMarte, ""},
          {"reception worth 0 points", venusMarte, sinRM, ptMarte, ""},
          {"no strength asked", venusMarte, "", ptVenus, "20[0 6 0 0 2]"},
          {"no strength asked (l)", venusMarte, "", ptMarte, "20[0 4 0 0 2]"},
          {"by exaltation: Sun in Capricorn, Mars in Aries", {{ptSol, 280}, {ptMarte, 10}}, "", ptSol, "21[0 6 0 0 2]"},
          {"by exaltation (l)", {{ptSol, 280}, {ptMarte, 10}}, "", ptMarte, "21[0 1 0 0 2]"},
          {"co-rulers in their own sign", {{ptMarte, 215}, {ptPluton, 220}}, "", ptMarte, "20[0 11 0 0 2]"},
          {"co-rulers in their own sign (l)", {{ptMarte, 215}, {ptPluton, 220}}, "", ptPluton, "20[0 6 0 0 2]"},
          {"Mars in Aquarius, Uranus in Aries",
           {{ptMarte, 310}, {ptUrano, 10}, {ptSaturno, 100}},
           "",
           ptMarte,
           "20[0 9 0 0 2]"},
          {"Mars in Aquarius, Uranus not scored",
           {{ptMarte, 310}, {ptUrano, 10}, {ptSaturno, 100}},
           "TransOKpuntuar=0",
           ptMarte,
           ""},
      },
      kRecepciones);
}

// With the outer planets unscored they are not placed: they neither block nor besiege, nor
// receive.
TEST_F(Puntuacion, UnplacedBodiesTakeNoPart) {
  // With TransOKpuntuar=0 the outer planets are left out of the placed set, so they cannot break a
  // siege or take part in a reception.
  Comprueba(
      {
          {"besieged across the unplaced Uranus",
           {{ptVenus, 2}, {ptMarte, 27}, {ptSaturno, 337}},
           "TransOKpuntuar=0",
           ptVenus,
           "48[0 6 8 0 2]"},
          {"Mars in Aquarius receives no phantom Uranus",
           {{ptMarte, 310}, {ptSaturno, 100}},
           "TransOKpuntuar=0",
           ptMarte,
           ""},
      },
      {20, 21, 48});

  // Pluto without a position: not placed, no cases, no error, and no part in another's rules.
  Prepara();
  // Pluto is made absent before the other bodies move, so its lookup fails while the rest are
  // placed as usual.
  ef_.astros[ptPluton].hay = false;
  Pon({ptVenus, 100});
  Pon({ptMarte, 125});
  Pon({ptSaturno, 75});
  Pon({ptUrano, 20});
  ef_.astros[ptPluton].hay = false;
  astro::TFuerzasPlanetas f;
  // A body with no position is skipped quietly instead of raising an error.
  ASSERT_NO_THROW(f = Calcula());
  EXPECT_FALSE(f.Astros[ptPluton].Calculado);
  EXPECT_TRUE(f.Astros[ptPluton].Dignidades.empty());
  EXPECT_EQ(f.Astros[ptPluton].Puntos, 0);
  EXPECT_EQ(f.Astros[ptPluton].Casa, 0);
  // Venus's siege by Mars 125 and Saturn 75 is still found without Pluto.
  EXPECT_EQ(Casos(f, ptVenus, {48}), "48[0 6 8 0 2]");

  // Pluto placed now but not a day earlier is not placed either.
  Prepara();
  // The fake ephemeris has Pluto only from half a day before the chart moment, so the lookup one
  // day earlier fails and Pluto counts as unplaced, without raising an error.
  ef_.astros[ptPluton].desde = kJ2000 - 0.5;
  f = Calcula();
  EXPECT_FALSE(f.Astros[ptPluton].Calculado);
  EXPECT_TRUE(f.Astros[ptPluton].Dignidades.empty());

  // A node the requirements lack gives no node case even when the ephemeris has it.
  Prepara();
  // The ephemeris still has the true north node at 101, but it is missing from the requirements,
  // so Mars gets no node case.
  carta_.Requisitos.Astros.reset(ptNodoNorteVerdadero);
  Pon({ptMarte, 100});
  Pon({ptNodoNorteVerdadero, 101});
  EXPECT_EQ(Casos(Calcula(), ptMarte, kNodos), "");
  // A benefic not asked for gives no aspect.
  Prepara();
  // The same for aspects: Venus within orb of Mars gives nothing once it is out of the
  // requirements.
  carta_.Requisitos.Astros.reset(ptVenus);
  Pon({ptMarte, 100});
  Pon({ptVenus, 101});
  EXPECT_EQ(Casos(Calcula(), ptMarte, kAspectos), "");
}

TEST_F(Puntuacion, RecordHeaderAndScoredSet) {
  carta_.Requisitos.Astros.reset(ptUrano);
  carta_.Requisitos.Astros.reset(ptNeptuno);
  Pon({ptMarte, 100, 0.5});
  astro::TFuerzasPlanetas f = Calcula();
  EXPECT_EQ(f.Instante.FechaHora, kJ2000);
  // The Julian day of J2000, within 1e-4 of a day (about 9 seconds).
  EXPECT_NEAR(f.Instante.JDUT, 2451545.0, 1e-4);
  EXPECT_EQ(f.Latitud, 40.5);
  EXPECT_EQ(f.Longitud, -3.5);
  EXPECT_EQ(f.LongitudSol, 260);
  // With the fake equal houses the ascendant is 0, and Cuspide(f, 10) gives 270 = 30·9; cusp 13 is
  // outside 1..12 and reads as 0.
  EXPECT_EQ(f.Ascendente, 0);
  EXPECT_EQ(astro::Cuspide(f, 10), 270);
  EXPECT_EQ(astro::Cuspide(f, 13), 0);
  EXPECT_TRUE(f.Diurna);
  EXPECT_EQ(f.Secta, astro::TSecta::Dia);
  // Uranus and Neptune were cleared from the chart's set, but the scoring record holds them again,
  // with Pluto, because the default settings score the outer planets.
  EXPECT_TRUE(f.Requisitos.Astros[ptUrano] && f.Requisitos.Astros[ptNeptuno] && f.Requisitos.Astros[ptPluton])
      << "outer planets added";
  EXPECT_TRUE(f.Astros[ptUrano].Calculado);
  EXPECT_EQ(f.Astros[ptMarte].Astro, ptMarte);
  // Mars at 100: 100/30 = 3.33, sign index 3 counting Aries as 0. 99.5 is 100 − 0.5.
  EXPECT_EQ(f.Astros[ptMarte].Signo, 3);
  EXPECT_NEAR(f.Astros[ptMarte].LongitudDiaAnterior, 99.5, 1e-9);
  // Nodes and stars are placed but not scored.
  EXPECT_TRUE(f.Astros[ptRegulus].Calculado);
  // Regulus at 170 lies in sign 5, so house 6. It is placed but has no cases and no points.
  EXPECT_EQ(f.Astros[ptRegulus].Casa, 6);
  EXPECT_TRUE(f.Astros[ptRegulus].Dignidades.empty());
  EXPECT_EQ(f.Astros[ptRegulus].Puntos, 0);
  // Codes outside the set are untouched.
  EXPECT_FALSE(f.Astros[ptQuiron].Calculado);
  // Codes not asked for keep their empty state, with ptNulo as their body.
  EXPECT_EQ(f.Astros[ptQuiron].Astro, ptNulo);

  // Turning the setting off removes the outer planets from the record's set, and Pluto is no
  // longer placed.
  PonAjustes("TransOKpuntuar=0");
  f = Calcula();
  EXPECT_FALSE(f.Requisitos.Astros[ptUrano] || f.Requisitos.Astros[ptNeptuno] || f.Requisitos.Astros[ptPluton])
      << "outer planets removed";
  EXPECT_FALSE(f.Astros[ptPluton].Calculado);
  EXPECT_TRUE(f.Astros[ptPluton].Dignidades.empty());

  // A second call on the same record starts from an empty record.
  f.Astros[ptQuiron].Calculado = true;
  f.Astros[ptMarte].Dignidades.push_back({});
  astro::CalculaFuerzas(f, carta_, ef_);
  EXPECT_FALSE(f.Astros[ptQuiron].Calculado);
  int suma = 0;
  for (const astro::TCasoDignidad& c : f.Astros[ptMarte].Dignidades) suma += c.Puntos;
  // A leftover extra case would make the sum differ from the total if the record were not emptied
  // first.
  EXPECT_EQ(f.Astros[ptMarte].Puntos, suma);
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
  // Each row sets the settings opposite to the requirements. The expected results follow the
  // requirements: Mars in house 1 with orb 0, and in house 2 with orb 5.
  const Caso casos[] = {
      {"settings on and 5, requirements off and 0", "TransOKpuntuar=1\nOrbeCasaSiguiente=5", false, 0, false, 1,
       "25[1 0 0 0 2]"},
      {"settings off and 0, requirements on and 5", "TransOKpuntuar=0\nOrbeCasaSiguiente=0", true, 5, true, 2,
       "26[2 0 0 0 2]"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    Prepara();
    Pon({ptMarte, 26});
    PonAjustes(c.ajustes);
    TAjustesRequisitos requisitos;
    requisitos.PuntuaTranspersonales = c.transpersonales;
    requisitos.OrbeCasaSiguiente = c.orbe;
    // Builds the requirements from explicit values instead of from the current settings, which is
    // what keeps the settings out of the result here.
    FijaRequisitosFuerzas(carta_.Requisitos, requisitos, carta_.Requisitos.Astros);
    astro::TFuerzasPlanetas f;
    astro::CalculaFuerzas(f, carta_, ef_);
    for (const int code : {ptUrano, ptNeptuno, ptPluton}) {
      EXPECT_EQ(f.Requisitos.Astros[code], c.uranoPuntuado) << "body " << code;
      EXPECT_EQ(f.Astros[code].Calculado, c.uranoPuntuado) << "body " << code;
    }
    EXPECT_EQ(f.Astros[ptMarte].Casa, 1);
    EXPECT_EQ(f.Astros[ptMarte].CasaConOrbe, c.casaMarte);
    EXPECT_EQ(Casos(f, ptMarte, kCasas), c.casoCasa);
  }
}

// The scoring takes the bodies it is handed: a set that holds the outer planets has them
// scored, and one without them has none, whatever the requirements' flag and the setting say.
// Uranus at 80 lies in house 3 (case 27).
TEST_F(Puntuacion, TheScoringScoresTheBodiesItIsHanded) {
  struct Caso {
    const char* que;
    bool conTranspersonales;  // Uranus, Neptune and Pluto in Astros
    bool bandera;             // Requisitos.PuntuaTranspersonales and "TransOKpuntuar"
    const char* casosUrano;
  };
  // The set membership wins both ways: outer planets in the set are scored with the flag off, and
  // left out with the flag on they are not. Uranus at 80 lies in sign 2, so house 3.
  const Caso casos[] = {
      {"outer planets in the set, flag off", true, false, "27[3 0 0 0 2]"},
      {"outer planets out of the set, flag on", false, true, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    Prepara();
    PonAjustes(c.bandera ? "TransOKpuntuar=1" : "TransOKpuntuar=0");
    carta_.Requisitos.PuntuaTranspersonales = c.bandera;
    // bitset::set(pos, value) sets or clears, so one line handles both rows.
    for (const int code : {ptUrano, ptNeptuno, ptPluton}) carta_.Requisitos.Astros.set(code, c.conTranspersonales);
    astro::TFuerzasPlanetas f;
    astro::CalculaFuerzas(f, carta_, ef_);
    for (const int code : {ptUrano, ptNeptuno, ptPluton}) {
      EXPECT_EQ(f.Requisitos.Astros[code], c.conTranspersonales) << "body " << code;
      EXPECT_EQ(f.Astros[code].Calculado, c.conTranspersonales) << "body " << code;
    }
    EXPECT_EQ(Casos(f, ptUrano, kCasas), c.casosUrano);
  }
}

TEST_F(Puntuacion, HouseFailureReachesTheCaller) {
  // House failure in the fake ephemeris. CalculaFuerzas must raise an error with the "Casas"
  // prefix and not score on.
  ef_.casasOk = false;
  try {
    Calcula();
    ADD_FAILURE() << "no error";
  } catch (const astro::ErrorAstro& e) {
    EXPECT_TRUE(tk::EmpiezaPor(e.what(), "Casas: Error al calcular la posición -> ", 0)) << e.what();
  }
}

TEST_F(Puntuacion, AddingAndRemovingCases) {
  // Loads the point table from the settings Prepara left, so each added case carries its
  // configured points.
  astro::CargaOpcionesFuerzas();
  struct Caso {
    const char* que;
    std::vector<int> casos;  // added in order
    const char* lista;
    int puntos;
  };
  // Rows use the configured points: 25 is 5, 39 (peregrine) is −5, 37 is −5 and 4 is 2. Adding an
  // essential case or detriment removes one earlier peregrine case, and the total drops by its −5.
  // An accidental case keeps it. A case id of 53 is listed but adds 0.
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
    for (const int caso : c.casos) astro::AnyadeCasoDignidad(f, ptMarte, caso);
    std::string lista;
    for (const astro::TCasoDignidad& d : f.Astros[ptMarte].Dignidades)
      lista += (lista.empty() ? "" : " ") + std::to_string(d.Caso);
    EXPECT_EQ(lista, c.lista) << c.que;
    EXPECT_EQ(f.Astros[ptMarte].Puntos, c.puntos) << c.que;
  }
  astro::TFuerzasPlanetas f;
  // The five extra arguments are stored as Param1..Param5 in order, which the digit check
  // 1,7,3,5,0 → 17350 confirms. The case's points come from the table, not from these arguments.
  astro::AnyadeCasoDignidad(f, ptMarte, 10, 1, 7, 3, 5, 0);
  const astro::TCasoDignidad& d = f.Astros[ptMarte].Dignidades.at(0);
  EXPECT_EQ(d.Param1 * 10000 + d.Param2 * 1000 + d.Param3 * 100 + d.Param4 * 10 + d.Param5, 17350);
  EXPECT_EQ(d.Puntos, 4);
  // Without a peregrine case, QuitaPeregrino leaves the list as it was.
  astro::QuitaPeregrino(f, ptMarte);
  EXPECT_EQ(f.Astros[ptMarte].Dignidades.size(), 1u);
}

TEST_F(Puntuacion, StrongBody) {
  struct Caso {
    const char* ajustes;
    std::vector<std::pair<int, int>> casos;  // (case, points)
    bool fuerte;
  };
  // With RecepcionFuerte=0 every body counts as strong, even one with no cases. With it on, only
  // non-reception points count toward PuntosPlanetaFuerte: 5 reaches it and 4 does not, and
  // receptions 20–24 summing 15 do not count. −3 against −3 shows the comparison is inclusive.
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
    // Options must be reloaded after PonAjustes, or the strength check keeps the values from
    // before.
    astro::CargaOpcionesFuerzas();
    astro::TFuerzasPlanetas f;
    for (const auto& [caso, puntos] : c.casos) {
      astro::TCasoDignidad d;
      d.Caso = caso;
      d.Puntos = puntos;
      f.Astros[ptJupiter].Dignidades.push_back(d);
    }
    EXPECT_EQ(astro::EsAstroFuerte(f, ptJupiter), c.fuerte) << c.ajustes << " with " << c.casos.size() << " cases";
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
  // Values beyond ±999 are ignored, so each case keeps its built-in points; ±999 is taken as
  // given.
  const Caso casos[] = {{"2147483647", true, 0}, {"-2147483648", true, 0}, {"999", false, 999}, {"-999", false, -999}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor);
    Prepara();
    for (int caso = 0; caso < astro::kNumCasosDignidad; ++caso)
      if (!astro::ClavePuntosCaso(caso).empty()) astro::PonConfig(astro::ClavePuntosCaso(caso), c.valor);
    const astro::TFuerzasPlanetas f = Calcula();
    for (const int code : kConjunto) {
      const astro::TDatosFuerzaPlaneta& d = f.Astros[code];
      // The sum is kept in 64 bits so the check cannot overflow even if the total it checks
      // against did.
      long long suma = 0;
      for (const astro::TCasoDignidad& caso : d.Dignidades) {
        suma += caso.Puntos;
        EXPECT_EQ(caso.Puntos, c.integros ? astro::PuntosCasoDefecto(caso.Caso) : c.puntos)
            << "body " << code << " case " << caso.Caso;
      }
      EXPECT_EQ(static_cast<long long>(d.Puntos), suma) << "body " << code;
    }
    // Mars always gets at least one case in the default layout, so the check above cannot pass on
    // empty lists.
    EXPECT_FALSE(f.Astros[astro::ptMarte].Dignidades.empty());
  }
}

// Real charts through the real ephemeris: the total is the sum of the cases, each case carries
// its configured points, and the cases no rule adds never appear.
TEST_F(Puntuacion, InvariantsOnRealCharts) {
  // A fixed seed, so every run scores the same charts.
  std::mt19937 gen(20240229);
  std::uniform_real_distribution<double> dia(tk::CreaFecha(1, 1, 1950, 0), tk::CreaFecha(31, 12, 2049, 0));
  std::uniform_real_distribution<double> lat(-60, 60), lon(-180, 180);
  astro::CargaOpcionesFuerzas();
  // Copied after loading, so the comparison uses the same table the scoring reads.
  const astro::TOpcionesFuerzas opciones = astro::OpcionesFuerzas();
  for (int i = 0; i < 20; ++i) {
    astro::TCartaAstral carta;
    carta.Datos.HoraYLugar[astro::CNatal].FechaHoraUTC = dia(gen);
    carta.Datos.HoraYLugar[astro::CNatal].Latitud = lat(gen);
    carta.Datos.HoraYLugar[astro::CNatal].Longitud = lon(gen);
    for (const int c : {ptSol, ptLuna, ptMercurio, ptVenus, ptMarte, ptJupiter, ptSaturno, ptUrano, ptNeptuno, ptPluton,
                        ptNodoNorteVerdadero, ptNodoSurVerdadero, ptSpica, ptRegulus, ptAlgol})
      carta.Requisitos.Astros.set(c);
    prueba::FijaRequisitosFuerzas(carta.Requisitos);
    astro::TFuerzasPlanetas f;
    // The real ephemeris instead of the fake one, so houses and positions come from actual moments
    // and places.
    astro::CalculaFuerzas(f, carta, astro::EfemerideReal());
    const std::string donde =
        "chart " + std::to_string(i) + " at " + std::to_string(carta.Datos.HoraYLugar[astro::CNatal].FechaHoraUTC);
    for (int code = 0; code <= astro::kUltimoAstro; ++code) {
      const astro::TDatosFuerzaPlaneta& d = f.Astros[code];
      int suma = 0;
      for (const astro::TCasoDignidad& c : d.Dignidades) {
        suma += c.Puntos;
        // Stops before PuntosCasos is indexed with an id outside the table.
        ASSERT_TRUE(c.Caso >= 0 && c.Caso < 53) << donde;
        EXPECT_EQ(c.Puntos, opciones.PuntosCasos[c.Caso]) << donde << " body " << code << " case " << c.Caso;
        // In these charts no rule adds these ids.
        EXPECT_TRUE(c.Caso != 3 && c.Caso != 15 && c.Caso != 22 && c.Caso != 23 && c.Caso != 24)
            << donde << " body " << code << " case " << c.Caso;
      }
      EXPECT_EQ(d.Puntos, suma) << donde << " body " << code;
      // ptTierra lies within the Sun..Pluto code range but is excluded. Every other planet must be
      // placed, scored and in a house counted from 1.
      const bool planeta = code >= ptSol && code <= ptPluton && code != ptTierra;
      if (planeta) {
        EXPECT_TRUE(d.Calculado) << donde << " body " << code;
        EXPECT_FALSE(d.Dignidades.empty()) << donde << " body " << code;
        EXPECT_GE(d.CasaConOrbe, 1) << donde << " body " << code;
      } else {
        // Nodes, stars and codes outside the set never carry cases.
        EXPECT_TRUE(d.Dignidades.empty()) << donde << " body " << code;
      }
    }
  }
}

}  // namespace
