/*
 * Checks how the strength-scoring options are read from the settings cache into TOpcionesFuerzas,
 * comparing each cell against hand-written tables: dignity rulers, term limits, case keys and
 * points, orbs and switches. Tests in the Opciones fixture start from an empty cache. They fill it
 * with PonConfig, either key by key or from the first-run defaults block. They then either call
 * CargaOpcionesFuerzas and read OpcionesFuerzas(), or take the value LeeOpcionesFuerzas returns.
 * The Fuerzas tests touch no settings and check stand-alone helpers over case lists, houses, mean
 * motions and Sun distance.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "astro/chart_points.h"
#include "astro/forces.h"
#include "astro/settings_store.h"
#include "tests/support/test_support.h"
#include "toolkit/core/language.h"
#include "toolkit/core/program.h"
#include "toolkit/core/text_utils.h"

namespace {

// Body names as the dignity tables print them, to codes; a second reading independent of the
// engine's name lookup.
int Codigo(const std::string& nombre) {
  // Holds both "Júpiter" and "Jupiter" because the dignity rows use the accented spelling and the
  // triplicity rows do not. "x" marks an empty slot and maps to 0.
  static const std::map<std::string, int> kCodigos = {
      {"x", 0},       {"Sol", 1},     {"Luna", 2},    {"Mercurio", 3}, {"Venus", 4},    {"Marte", 6},
      {"Júpiter", 7}, {"Jupiter", 7}, {"Saturno", 8}, {"Urano", 9},    {"Neptuno", 10}, {"Plutón", 11},
  };
  const auto it = kCodigos.find(nombre);
  // EXPECT_NE records the bad name but lets the test go on. Returning -1 then makes the cell
  // comparison fail too, instead of dereferencing end().
  EXPECT_NE(it, kCodigos.end()) << "unknown body name in the transcription: " << nombre;
  return it == kCodigos.end() ? -1 : it->second;
}

// The first-run defaults put into the cache as the settings store writes them.
void PonPrimerArranque() {
  // Each line of the defaults block is split at its first '=', so a value may itself contain '='.
  // For example, "OrbeCombusto=8,5" stores key "OrbeCombusto" with value "8,5". Lines with no '='
  // are skipped.
  for (const std::string& linea : tk::DivideLineas(astro::BloquesPorDefecto())) {
    const std::size_t igual = linea.find('=');
    if (igual != std::string::npos) astro::PonConfig(linea.substr(0, igual), linea.substr(igual + 1));
  }
}

// Both the settings cache and the loaded options are reset before and after each test. Each test
// therefore starts with no keys and leaves nothing behind for the next one.
class Opciones : public ::testing::Test {
 protected:
  void SetUp() override {
    astro::ReiniciaConfig();
    astro::ReiniciaOpcionesFuerzas();
  }
  void TearDown() override {
    astro::ReiniciaConfig();
    astro::ReiniciaOpcionesFuerzas();
  }
};

// The dignity tables of the first-run defaults, one row per sign:
// sign | domicile 1, 2 | exaltation 1, 2 | decans 1..3 | term ends (last degree) 1..4 | term rulers 1..5.
constexpr const char* kTablaDignidades[12] = {
    "Aries | Marte, x | Sol, x | Marte, Sol, Venus | 5, 11, 19, 24 | Júpiter, Venus, Mercurio, Marte, Saturno",
    "Tauro | Venus, x | Luna, x | Mercurio, Luna, Saturno | 7, 13, 21, 26 | Venus, Mercurio, Júpiter, Saturno, Marte",
    "Geminis | Mercurio, x | x, x | Júpiter, Marte, Sol | 5, 11, 16, 23 | Mercurio, Júpiter, Venus, Marte, Saturno",
    "Cancer | Luna, x | Júpiter, x | Venus, Mercurio, Luna | 6, 12, 18, 25 | Marte, Venus, Mercurio, Júpiter, Saturno",
    "Leo | Sol, x | x, Neptuno | Saturno, Júpiter, Marte | 5, 10, 17, 23 | Júpiter, Venus, Saturno, Mercurio, Marte",
    "Virgo | Mercurio, x | Mercurio, x | Sol, Venus, Mercurio | 6, 16, 20, 27 | Mercurio, Venus, Júpiter, Marte, "
    "Saturno",
    "Libra | Venus, x | Saturno, x | Luna, Saturno, Júpiter | 5, 13, 20, 27 | Saturno, Mercurio, Júpiter, Venus, Marte",
    "Escorpio | Marte, Plutón | x, Urano | Marte, Sol, Venus | 6, 10, 18, 23 | Marte, Venus, Mercurio, Júpiter, "
    "Saturno",
    "Sagitario | Júpiter, x | x, x | Mercurio, Luna, Saturno | 11, 16, 20, 25 | Júpiter, Venus, Mercurio, Saturno, "
    "Marte",
    "Capricornio | Saturno, x | Marte, Plutón | Júpiter, Marte, Sol | 6, 13, 21, 25 | Mercurio, Júpiter, Venus, "
    "Saturno, "
    "Marte",
    "Acuario | Saturno, Urano | x, x | Venus, Mercurio, Luna | 6, 12, 19, 24 | Mercurio, Venus, Júpiter, Marte, "
    "Saturno",
    "Piscis | Júpiter, Neptuno | Venus, x | Saturno, Júpiter, Marte | 11, 15, 18, 27 | Venus, Júpiter, Mercurio, "
    "Marte, "
    "Saturno",
};

// Triplicity rulers by element (day, night, participating).
constexpr const char* kTablaTriplicidades[4] = {
    "Fuego | Sol, Jupiter, Saturno",
    "Tierra | Venus, Luna, Marte",
    "Aire | Saturno, Mercurio, Jupiter",
    "Agua | Venus, Marte, Luna",
};

// Splits a row on '|' and then each column on ','. Both splits trim and keep empty parts, so a
// missing cell shows up as a wrong count rather than a shifted column. For example, "Fuego | Sol,
// Jupiter, Saturno" gives {{"Fuego"}, {"Sol", "Jupiter", "Saturno"}}.
std::vector<std::vector<std::string>> Columnas(const std::string& fila) {
  std::vector<std::vector<std::string>> r;
  for (const std::string& col : tk::DivideTexto(fila, "|", /*recortar=*/true, /*saltaVacios=*/false))
    r.push_back(tk::DivideTexto(col, ",", /*recortar=*/true, /*saltaVacios=*/false));
  return r;
}

TEST_F(Opciones, FirstRunDignityTablesCellByCell) {
  PonPrimerArranque();
  // The cache must be filled before this load; CargaOpcionesFuerzas reads whatever keys are there
  // at the time of the call.
  astro::CargaOpcionesFuerzas();
  const astro::TOpcionesFuerzas& o = astro::OpcionesFuerzas();
  for (int s = 0; s < 12; ++s) {
    const auto col = Columnas(kTablaDignidades[s]);
    ASSERT_EQ(col.size(), 6u) << kTablaDignidades[s];
    const std::string signo = col[0][0];
    // The rows must follow the engine's sign order, since s indexes both the table and the option
    // arrays.
    ASSERT_EQ(astro::NomConfigSigno(s), signo) << "row order";
    ASSERT_EQ(col[1].size(), 2u);
    ASSERT_EQ(col[2].size(), 2u);
    ASSERT_EQ(col[3].size(), 3u);
    ASSERT_EQ(col[4].size(), 4u);
    ASSERT_EQ(col[5].size(), 5u);
    for (int n = 0; n < 2; ++n) {
      EXPECT_EQ(o.Domicilio[s][n], Codigo(col[1][n])) << signo << " domicile " << n + 1;
      EXPECT_EQ(o.Exaltacion[s][n], Codigo(col[2][n])) << signo << " exaltation " << n + 1;
    }
    for (int n = 0; n < 3; ++n) EXPECT_EQ(o.Decanato[s][n], Codigo(col[3][n])) << signo << " decan " << n + 1;
    int inicio = 0;
    for (int n = 1; n <= 5; ++n) {
      // The table holds the last degree of each term, while FinTermino returns the first degree
      // past it, hence the +1. Term 5 always ends at 30. For Aries, the ends 5, 11, 19 and 24 give
      // [0,6), [6,12), [12,20), [20,25) and then [25,30).
      const int fin = n < 5 ? std::stoi(col[4][n - 1]) + 1 : 30;
      EXPECT_EQ(astro::InicioTermino(s, n), inicio) << signo << " start of term " << n;
      EXPECT_EQ(astro::FinTermino(s, n), fin) << signo << " end of term " << n;
      EXPECT_EQ(o.RegenteTermino[s][n - 1], Codigo(col[5][n - 1])) << signo << " ruler of term " << n;
      // Terms are contiguous: each one starts where the previous one ends, which InicioTermino is
      // expected to follow.
      inicio = fin;
    }
  }
  for (int e = 0; e < 4; ++e) {
    const auto col = Columnas(kTablaTriplicidades[e]);
    ASSERT_EQ(astro::NomConfigElemento(e), col[0][0]) << "row order";
    for (int t = 0; t < 3; ++t)
      EXPECT_EQ(o.Triplicidad[e][t], Codigo(col[1][t])) << col[0][0] << " triplicity kind " << t;
  }
}

// With no keys at all, every ruler slot reads as 0. Each stored term end reads as last degree 0,
// so terms 1 to 4 end at 1, while term 5 still ends at 30.
TEST_F(Opciones, EmptySettingsGiveNoRulersAndTermEndsOfOne) {
  astro::CargaOpcionesFuerzas();
  const astro::TOpcionesFuerzas& o = astro::OpcionesFuerzas();
  for (int s = 0; s < 12; ++s) {
    for (int n = 0; n < 2; ++n) EXPECT_EQ(o.Domicilio[s][n] + o.Exaltacion[s][n], 0) << "sign " << s;
    for (int n = 0; n < 3; ++n) EXPECT_EQ(o.Decanato[s][n], 0) << "sign " << s;
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(astro::FinTermino(s, n), 1) << "sign " << s << " term " << n;
    EXPECT_EQ(astro::FinTermino(s, 5), 30);
  }
  for (int e = 0; e < 4; ++e)
    for (int t = 0; t < 3; ++t) EXPECT_EQ(o.Triplicidad[e][t], 0);
}

// The case table: id, key (empty: none), built-in points.
struct CasoTabla {
  int id;
  const char* clave;
  int puntos;
};
// Rows follow id order 0..52, so c.id also indexes PuntosCasos. Case 3 has no key and 0 points.
constexpr CasoTabla kTablaCasos[] = {
    {0, "PuntosDomicilio", 5},
    {1, "PuntosExaltacion", 4},
    {2, "PuntosTriplicidad", 3},
    {3, "", 0},
    {4, "PuntosTermino", 2},
    {5, "PuntosDecanato", 1},
    {6, "PuntosCazimi", 5},
    {7, "PuntosDirecto", 4},
    {8, "PuntosRapido", 2},
    {9, "PuntosConjJupiterVenus", 5},
    {10, "PuntosTrigonoJupiterVenus", 4},
    {11, "PuntosSextilJupiterVenus", 3},
    {12, "PuntosConjNodoNorte", 5},
    {13, "PuntosConjRegulus", 6},
    {14, "PuntosConjSpica", 5},
    {15, "PuntosRenace", 4},
    {16, "PuntosOrientalOk", 2},
    {17, "PuntosOccidentalOk", 2},
    {18, "PuntosLunaCreciente", 2},
    {19, "PuntosLibreDelSol", 5},
    {20, "PuntosRMDomicilio", 5},
    {21, "PuntosRMExaltacion", 4},
    {22, "PuntosRMTriplicidad", 3},
    {23, "PuntosRMTermino", 2},
    {24, "PuntosRMDecanato", 1},
    {25, "PuntosCasa1", 5},
    {26, "PuntosCasa2", 3},
    {27, "PuntosCasa3", 1},
    {28, "PuntosCasa4", 4},
    {29, "PuntosCasa5", 3},
    {30, "PuntosCasa6", -2},
    {31, "PuntosCasa7", 4},
    {32, "PuntosCasa8", -2},
    {33, "PuntosCasa9", 2},
    {34, "PuntosCasa10", 5},
    {35, "PuntosCasa11", 4},
    {36, "PuntosCasa12", -5},
    {37, "PuntosDetrimento", -5},
    {38, "PuntosCaida", -4},
    {39, "PuntosPeregrino", -5},
    {40, "PuntosRetrogrado", -5},
    {41, "PuntosLento", -2},
    {42, "PuntosCombusto", -5},
    {43, "PuntosBajoSol", -4},
    {44, "PuntosLunaMenguante", -2},
    {45, "PuntosConjMarteSaturno", -5},
    {46, "PuntosOposMarteSaturno", -4},
    {47, "PuntosCuadraMarteSaturno", -3},
    {48, "PuntosSitiadoMarteSaturno", -5},
    {49, "PuntosOrientalMalo", -2},
    {50, "PuntosOccidentalMalo", -2},
    {51, "PuntosConjNodoSur", -4},
    {52, "PuntosConjAlgol", -5},
};

TEST_F(Opciones, CaseKeysAndPointsCellByCell) {
  // Ties the row count to kNumCasosDignidad, so adding a case to the engine without a row here
  // fails to compile.
  static_assert(std::size(kTablaCasos) == astro::kNumCasosDignidad);
  // Built-in points with no settings, and the same from the first-run defaults.
  for (const bool primerArranque : {false, true}) {
    astro::ReiniciaConfig();
    if (primerArranque) PonPrimerArranque();
    astro::CargaOpcionesFuerzas();
    for (const CasoTabla& c : kTablaCasos) {
      EXPECT_EQ(astro::ClavePuntosCaso(c.id), c.clave) << "case " << c.id;
      EXPECT_EQ(astro::PuntosCasoDefecto(c.id), c.puntos) << "case " << c.id;
      EXPECT_EQ(astro::OpcionesFuerzas().PuntosCasos[c.id], c.puntos)
          << "case " << c.id << (primerArranque ? " from the first-run defaults" : " with empty settings");
      // Every case except 3 scores with these values. CasePointsFromSettings shows that a case
      // whose points become 0 stops scoring.
      EXPECT_EQ(astro::CasoPuntua(c.id), c.id != 3) << "case " << c.id;
    }
  }
  // -1 and 53 sit just outside the ids 0..52 and must give an empty key, 0 points and no scoring.
  for (const int fuera : {-1, 53}) {
    EXPECT_EQ(astro::ClavePuntosCaso(fuera), "");
    EXPECT_EQ(astro::PuntosCasoDefecto(fuera), 0);
    EXPECT_FALSE(astro::CasoPuntua(fuera));
  }
}

TEST_F(Opciones, CasePointsFromSettings) {
  struct Caso {
    const char* clave;
    const char* valor;
    int caso;
    int puntos;
    bool puntua;
  };
  // Rounding uses half to even: "1,5" and "2,5" both give 2, and "-0,4" gives 0, which switches
  // the case off. A value outside -999..999 or one that does not parse keeps the built-in value:
  // "1000" leaves domicile at 5, "-1000" leaves fall at -4, and "1.000,5" is not read at all.
  const Caso casos[] = {
      {"PuntosDomicilio", "0", 0, 0, false},
      {"PuntosDomicilio", "7", 0, 7, true},
      {"PuntosCaida", "-9", 38, -9, true},
      {"PuntosRenace", "3", 15, 3, true},
      {"PuntosDecanato", "x", 5, 1, true},
      {"puntoscasa12", "2", 36, 2, true},  // keys ignore case
      // A fractional score counts as the whole number its tint shows: the nearest, halves to even.
      {"PuntosDecanato", "1,5", 5, 2, true},
      {"PuntosDecanato", "2,5", 5, 2, true},
      {"PuntosCaida", "-2,4", 38, -2, true},
      {"PuntosCaida", "-0,4", 38, 0, false},
      {"PuntosDomicilio", "3.5", 0, 4, true},  // either decimal separator
      {"PuntosDomicilio", " 7 ", 0, 7, true},
      // The range -999..999 is read; anything else leaves the built-in value.
      {"PuntosDomicilio", "999", 0, 999, true},
      {"PuntosCaida", "-999", 38, -999, true},
      {"PuntosDomicilio", "1000", 0, 5, true},
      {"PuntosCaida", "-1000", 38, -4, true},
      {"PuntosDomicilio", "2147483647", 0, 5, true},
      {"PuntosDomicilio", "99999999999999999999", 0, 5, true},
      {"PuntosDomicilio", "1e400", 0, 5, true},
      {"PuntosDomicilio", "nan", 0, 5, true},
      {"PuntosDomicilio", "", 0, 5, true},
      {"PuntosDomicilio", "1.000,5", 0, 5, true},
  };
  for (const Caso& c : casos) {
    // Each row starts from an empty cache with a single key set, so no earlier row's value can
    // leak into the next one.
    astro::ReiniciaConfig();
    astro::PonConfig(c.clave, c.valor);
    astro::CargaOpcionesFuerzas();
    EXPECT_EQ(astro::OpcionesFuerzas().PuntosCasos[c.caso], c.puntos) << c.clave << "=" << c.valor;
    EXPECT_EQ(astro::CasoPuntua(c.caso), c.puntua) << c.clave << "=" << c.valor;
  }
}

// Orbs read in 0..30 with either decimal separator; the strong-planet points in -999..999 as the
// whole number their tint shows. A stored text that does not read gives the key's first-run
// default (OrbeCombusto 8,5, PuntosPlanetaFuerte 5).
TEST_F(Opciones, OrbsAndStrongPointsFromSettings) {
  struct Caso {
    const char* clave;
    const char* valor;
    // A pointer to member lets one table check different double fields of the options through the
    // same loop.
    double astro::TOpcionesFuerzas::*campo;
    double esperado;
  };
  // "4,5" gives 4 and "5.5" gives 6, matching the half-to-even rounding used for case points. Orbs
  // are not rounded: "8,5" stays 8.5.
  const Caso casos[] = {
      {"OrbeCombusto", "8,5", &astro::TOpcionesFuerzas::OrbeCombusto, 8.5},
      {"OrbeCombusto", "8.5", &astro::TOpcionesFuerzas::OrbeCombusto, 8.5},
      {"OrbeCombusto", "30", &astro::TOpcionesFuerzas::OrbeCombusto, 30},
      {"OrbeCombusto", "0", &astro::TOpcionesFuerzas::OrbeCombusto, 0},
      {"OrbeCombusto", "31", &astro::TOpcionesFuerzas::OrbeCombusto, 8.5},
      {"OrbeCombusto", "-1", &astro::TOpcionesFuerzas::OrbeCombusto, 8.5},
      {"OrbeCombusto", "abc", &astro::TOpcionesFuerzas::OrbeCombusto, 8.5},
      {"OrbeCombusto", "", &astro::TOpcionesFuerzas::OrbeCombusto, 8.5},
      {"OrbeCazimiMinutos", "17", &astro::TOpcionesFuerzas::OrbeCazimiMinutos, 17},
      {"PuntosPlanetaFuerte", "5", &astro::TOpcionesFuerzas::PuntosPlanetaFuerte, 5},
      {"PuntosPlanetaFuerte", "4,5", &astro::TOpcionesFuerzas::PuntosPlanetaFuerte, 4},
      {"PuntosPlanetaFuerte", "5.5", &astro::TOpcionesFuerzas::PuntosPlanetaFuerte, 6},
      {"PuntosPlanetaFuerte", "1000", &astro::TOpcionesFuerzas::PuntosPlanetaFuerte, 5},
      {"PuntosPlanetaFuerte", "x", &astro::TOpcionesFuerzas::PuntosPlanetaFuerte, 5},
  };
  for (const Caso& c : casos) {
    astro::ReiniciaConfig();
    astro::PonConfig(c.clave, c.valor);
    // LeeOpcionesFuerzas reads the cache and returns the options as a value, so no
    // CargaOpcionesFuerzas call is needed before reading the field.
    EXPECT_EQ(astro::LeeOpcionesFuerzas().*c.campo, c.esperado) << c.clave << "=" << c.valor;
  }
}

// Orbs and switches: the first-run default and the value with the key absent.
TEST_F(Opciones, OrbsAndSwitchesCellByCell) {
  struct Real {
    const char* clave;
    double astro::TOpcionesFuerzas::*campo;
    double primerArranque;
  };
  const Real reales[] = {
      {"OrbeLunaLlena", &astro::TOpcionesFuerzas::OrbeLunaLlena, 5},
      {"OrbeLunaNueva", &astro::TOpcionesFuerzas::OrbeLunaNueva, 5},
      {"OrbeConjJupiterVenus", &astro::TOpcionesFuerzas::OrbeConjJupiterVenus, 5},
      {"OrbeTrigonoJupiterVenus", &astro::TOpcionesFuerzas::OrbeTrigonoJupiterVenus, 5},
      {"OrbeSextilJupiterVenus", &astro::TOpcionesFuerzas::OrbeSextilJupiterVenus, 5},
      {"OrbeConjMarteSaturno", &astro::TOpcionesFuerzas::OrbeConjMarteSaturno, 5},
      {"OrbeOposMarteSaturno", &astro::TOpcionesFuerzas::OrbeOposMarteSaturno, 5},
      {"OrbeCuadraMarteSaturno", &astro::TOpcionesFuerzas::OrbeCuadraMarteSaturno, 5},
      {"OrbeCazimiMinutos", &astro::TOpcionesFuerzas::OrbeCazimiMinutos, 17},
      {"OrbeCombusto", &astro::TOpcionesFuerzas::OrbeCombusto, 8.5},
      {"OrbeBajoElSol", &astro::TOpcionesFuerzas::OrbeBajoElSol, 17},
      {"OrbeConjRegulus", &astro::TOpcionesFuerzas::OrbeConjRegulus, 5},
      {"OrbeConjSpica", &astro::TOpcionesFuerzas::OrbeConjSpica, 5},
      {"OrbeConjAlgol", &astro::TOpcionesFuerzas::OrbeConjAlgol, 5},
      {"OrbeConjNodoNorte", &astro::TOpcionesFuerzas::OrbeConjNodoNorte, 2},
      {"OrbeConjNodoSur", &astro::TOpcionesFuerzas::OrbeConjNodoSur, 2},
      {"PuntosPlanetaFuerte", &astro::TOpcionesFuerzas::PuntosPlanetaFuerte, 5},
  };
  struct Interruptor {
    const char* clave;
    bool astro::TOpcionesFuerzas::*campo;
    bool primerArranque;
  };
  const Interruptor interruptores[] = {
      {"PartilConjJupiterVenus", &astro::TOpcionesFuerzas::PartilConjJupiterVenus, false},
      {"PartilTrigonoJupiterVenus", &astro::TOpcionesFuerzas::PartilTrigonoJupiterVenus, false},
      {"PartilSextilJupiterVenus", &astro::TOpcionesFuerzas::PartilSextilJupiterVenus, false},
      {"PartilConjMarteSaturno", &astro::TOpcionesFuerzas::PartilConjMarteSaturno, false},
      {"PartilOposMarteSaturno", &astro::TOpcionesFuerzas::PartilOposMarteSaturno, false},
      {"PartilCuadraMarteSaturno", &astro::TOpcionesFuerzas::PartilCuadraMarteSaturno, false},
      {"PartilConjRegulus", &astro::TOpcionesFuerzas::PartilConjRegulus, false},
      {"PartilConjSpica", &astro::TOpcionesFuerzas::PartilConjSpica, false},
      {"PartilConjAlgol", &astro::TOpcionesFuerzas::PartilConjAlgol, false},
      {"PartilConjNodoNorte", &astro::TOpcionesFuerzas::PartilConjNodoNorte, false},
      {"PartilConjNodoSur", &astro::TOpcionesFuerzas::PartilConjNodoSur, false},
      {"NoCombustoYOrientalidad", &astro::TOpcionesFuerzas::NoCombustoYOrientalidad, false},
      {"NodosVerdaderos", &astro::TOpcionesFuerzas::NodosVerdaderos, true},
      {"AfectadoSolJupiter", &astro::TOpcionesFuerzas::AfectadoSolJupiter, true},
      {"AfectadoSolSaturno", &astro::TOpcionesFuerzas::AfectadoSolSaturno, true},
      {"TransOKdomicilio", &astro::TOpcionesFuerzas::TransOKdomicilio, true},
      {"TransOKexaltacion", &astro::TOpcionesFuerzas::TransOKexaltacion, true},
      {"TransOKaspectosPlanetas", &astro::TOpcionesFuerzas::TransOKaspectosPlanetas, true},
      {"TransOKconjEstrellas", &astro::TOpcionesFuerzas::TransOKconjEstrellas, true},
      {"TransOKconjNodos", &astro::TOpcionesFuerzas::TransOKconjNodos, true},
      {"RecepcionFuerte", &astro::TOpcionesFuerzas::RecepcionFuerte, false},
  };
  // This read must come before PonPrimerArranque, while the cache is still empty from SetUp;
  // swapping the two lines would make both snapshots equal.
  const astro::TOpcionesFuerzas vacias = astro::LeeOpcionesFuerzas();
  PonPrimerArranque();
  const astro::TOpcionesFuerzas iniciales = astro::LeeOpcionesFuerzas();
  for (const Real& r : reales) {
    EXPECT_EQ(iniciales.*r.campo, r.primerArranque) << r.clave << " first run";
    // An absent orb or points key reads as 0.0, and an absent switch reads as false, rather than
    // falling back to the first-run default.
    EXPECT_EQ(vacias.*r.campo, 0.0) << r.clave << " absent";
  }
  for (const Interruptor& i : interruptores) {
    EXPECT_EQ(iniciales.*i.campo, i.primerArranque) << i.clave << " first run";
    EXPECT_FALSE(vacias.*i.campo) << i.clave << " absent";
  }
}

TEST_F(Opciones, BodiesAffectedByTheSun) {
  struct Caso {
    // Each entry holds newline-separated settings lines, applied below with the same first-'='
    // split that PonPrimerArranque uses.
    const char* ajustes;    // Key=Value lines
    const char* afectados;  // codes 1..11 as 0/1
  };
  // Character i of the expected string stands for body code i+1. With no settings, codes 3, 4 and
  // 6 (Mercurio, Venus, Marte) are affected. The Jupiter and Saturn switches add codes 7 and 8.
  const Caso casos[] = {
      {"", "00110100000"},
      {"AfectadoSolJupiter=1\nAfectadoSolSaturno=1", "00110111000"},
      {"AfectadoSolSaturno=1", "00110101000"},
      // Mercury, Venus and Mars are affected whatever their switches say.
      {"AfectadoSolMercurio=0\nAfectadoSolVenus=0\nAfectadoSolMarte=0", "00110100000"},
  };
  for (const Caso& c : casos) {
    astro::ReiniciaConfig();
    for (const std::string& l : tk::DivideLineas(c.ajustes)) {
      const std::size_t igual = l.find('=');
      if (igual != std::string::npos) astro::PonConfig(l.substr(0, igual), l.substr(igual + 1));
    }
    const astro::TOpcionesFuerzas o = astro::LeeOpcionesFuerzas();
    std::string got;
    // AfectadosSol is indexed by body code, so slot 0 is left out of the string.
    for (int code = 1; code <= 11; ++code) got += o.AfectadosSol[code] ? '1' : '0';
    EXPECT_EQ(got, c.afectados) << "settings: " << c.ajustes;
  }
}

// Ruler names are matched ignoring case and accents ("JUPITER", "Pluton"). An unknown name, an
// empty value or "x" all give 0.
TEST_F(Opciones, RulerNames) {
  struct Caso {
    const char* valor;
    int codigo;
  };
  const Caso casos[] = {
      {"Marte", 6}, {"Júpiter", 7}, {"jupiter", 7}, {"JUPITER", 7}, {"x", 0},
      {"", 0},      {"Xyz", 0},     {"Pluton", 11}, {"Plutón", 11},
  };
  for (const Caso& c : casos) {
    astro::ReiniciaConfig();
    // The same value is written to a domicile, a triplicity and a term key, so a single name is
    // checked against all three lookups.
    astro::PonConfig("DomicilioTauro2", c.valor);
    astro::PonConfig("TriplicidadAguaParticipante", c.valor);
    astro::PonConfig("TerminoVirgoPlaneta5", c.valor);
    astro::CargaOpcionesFuerzas();
    const astro::TOpcionesFuerzas& o = astro::OpcionesFuerzas();
    // Tauro is sign 1 and "2" is its second domicile slot. Agua is element 3 and the participating
    // ruler is slot 2. Virgo is sign 5 and term 5 is slot 4.
    EXPECT_EQ(o.Domicilio[1][1], c.codigo) << "DomicilioTauro2=" << c.valor;
    EXPECT_EQ(o.Triplicidad[3][2], c.codigo) << "TriplicidadAguaParticipante=" << c.valor;
    EXPECT_EQ(o.RegenteTermino[5][4], c.codigo) << "TerminoVirgoPlaneta5=" << c.valor;
  }
  // A key that is absent is no ruler.
  astro::ReiniciaConfig();
  astro::CargaOpcionesFuerzas();
  EXPECT_EQ(astro::OpcionesFuerzas().Domicilio[1][1], 0);
}

// A canonical name is a ruler whatever the interface language; so is the display name of the
// language in force.
TEST_F(Opciones, CanonicalRulerNamesUnderAnotherLanguage) {
  // Builds a program folder with an English catalogue that translates "Marte" as "Mars" in the
  // "smarte" context.
  const auto carpeta = prueba::CarpetaNueva("programa");
  prueba::EscribeFichero(carpeta / "languages" / "Merivant.en.po",
                         "msgid \"\"\nmsgstr \"Language: en\\nContent-Type: text/plain; charset=UTF-8\\n\"\n\n"
                         "msgctxt \"smarte\"\nmsgid \"Marte\"\nmsgstr \"Mars\"\n");
  // The program identity points the language loader at that folder, so AplicaIdioma can find the
  // catalogue.
  tk::FijaIdentidadPrograma("Merivant", carpeta.string());
  ASSERT_TRUE(tk::AplicaIdioma("en"));
  for (const char* valor : {"Marte", "Mars"}) {
    astro::ReiniciaConfig();
    astro::PonConfig("DomicilioAries1", valor);
    astro::CargaOpcionesFuerzas();
    EXPECT_EQ(astro::OpcionesFuerzas().Domicilio[0][0], 6) << valor;
  }
  // Restores the default language and an empty identity, so later tests see only canonical names.
  tk::ReiniciaIdioma();
  tk::FijaIdentidadPrograma("", "");
}

TEST_F(Opciones, TermLimits) {
  struct Caso {
    const char* clave;
    const char* valor;
    int signo;
    std::array<int, 6> limites;  // starts of terms 1..5, then the end of term 5
  };
  // Each row first loads the first-run defaults, then overrides one end. With Aries1fin 8, term 1
  // becomes [0,9) and term 2 [9,12). With Aries4fin 29, term 4 ends at 30 and term 5 becomes
  // [30,30). With Piscis3fin 17, term 3 ends at 18 and term 4 starts there.
  const Caso casos[] = {
      {"TerminoAries1fin", "5", 0, {0, 6, 12, 20, 25, 30}},     {"TerminoAries1fin", "8", 0, {0, 9, 12, 20, 25, 30}},
      {"TerminoAries4fin", "29", 0, {0, 6, 12, 20, 30, 30}},  // term 5 empty, still ending at 30
      {"TerminoTauro2fin", "x", 1, {0, 8, 14, 22, 27, 30}},   // unreadable: its first-run 13, ending at 14
      {"TerminoPiscis3fin", "17", 11, {0, 12, 16, 18, 28, 30}},
  };
  for (const Caso& c : casos) {
    astro::ReiniciaConfig();
    PonPrimerArranque();
    // The override replaces the first-run text in the cache. An unreadable value such as "x"
    // therefore falls back to the key's first-run default, not to the earlier cache text.
    astro::PonConfig(c.clave, c.valor);
    astro::CargaOpcionesFuerzas();
    for (int n = 1; n <= 5; ++n) {
      EXPECT_EQ(astro::InicioTermino(c.signo, n), c.limites[n - 1]) << c.clave << "=" << c.valor << " start " << n;
      EXPECT_EQ(astro::FinTermino(c.signo, n), n < 5 ? c.limites[n] : 30) << c.clave << "=" << c.valor << " end " << n;
    }
  }
  // A sign outside 0..11 or a term outside 1..5 gives 0 for both the start and the end.
  for (const auto& [s, n] : {std::pair{-1, 1}, {12, 1}, {0, 0}, {0, 6}}) {
    EXPECT_EQ(astro::InicioTermino(s, n), 0) << s << ", " << n;
    EXPECT_EQ(astro::FinTermino(s, n), 0) << s << ", " << n;
  }
}

// TerminoDeGrados puts a degree within the sign into a half-open term [start, end). 30, negative
// degrees and a sign outside 0..11 give 0. Sagittarius (sign 8) has its term 1 ending after degree
// 11, so 11.99 falls in term 1 and 12 in term 2.
TEST_F(Opciones, TermOfADegree) {
  PonPrimerArranque();
  const astro::TOpcionesFuerzas o = astro::LeeOpcionesFuerzas();
  struct Caso {
    int signo;
    double grados;
    int termino;
  };
  // Aries terms [0, 6), [6, 12), [12, 20), [20, 25), [25, 30).
  const Caso casos[] = {
      {0, 0, 1},  {0, 5.999, 1},  {0, 6, 2},  {0, 11.5, 2}, {0, 12, 3},    {0, 19.99, 3}, {0, 20, 4}, {0, 24.99, 4},
      {0, 25, 5}, {0, 29.999, 5}, {0, 30, 0}, {0, -0.1, 0}, {8, 11.99, 1}, {8, 12, 2},    {12, 5, 0},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(astro::TerminoDeGrados(o, c.signo, c.grados), c.termino) << "sign " << c.signo << " at " << c.grados;
}

// By the keys in kTablaCasos, the essential cases are domicile, exaltation, triplicity, term and
// decan (0, 1, 2, 4, 5) plus detriment, fall and peregrine (37..39). Case 3 and the accidental
// cases are not essential.
TEST(Fuerzas, EssentialCases) {
  for (int caso = -1; caso <= 53; ++caso) {
    const bool esperado =
        caso == 0 || caso == 1 || caso == 2 || caso == 4 || caso == 5 || caso == 37 || caso == 38 || caso == 39;
    EXPECT_EQ(astro::EsCasoDignidadEsencial(caso), esperado) << "case " << caso;
  }
}

// Peregrine depends only on case 39 being in the list. Positive and negative look at essential
// cases by the sign of their points. Case 39 at -5 does not count as negative, while case 39 at 3
// counts as positive. Accidental cases (25, 36, 40) and a 0-point domicile count for neither.
TEST(Fuerzas, DignityQuestionsOnABodysList) {
  struct Caso {
    const char* que;
    std::vector<std::pair<int, int>> casos;  // (case, points)
    bool peregrino;
    bool positiva;
    bool negativa;
  };
  const Caso casos[] = {
      {"nothing", {}, false, false, false},
      {"peregrine", {{39, -5}}, true, false, false},
      {"domicile", {{0, 5}, {25, 5}}, false, true, false},
      {"detriment", {{37, -5}}, false, false, true},
      {"domicile worth 0", {{0, 0}}, false, false, false},
      {"fall and term", {{38, -4}, {4, 2}}, false, true, true},
      {"accidental only", {{25, 5}, {36, -5}, {40, -5}}, false, false, false},
      {"peregrine set positive", {{39, 3}}, true, true, false},
  };
  for (const Caso& c : casos) {
    astro::TFuerzasPlanetas f;
    for (const auto& [caso, puntos] : c.casos) {
      astro::TCasoDignidad d;
      d.Caso = caso;
      d.Puntos = puntos;
      // Only Mars gets a list; Jupiter's stays empty, which the check for another body relies on.
      f.Astros[astro::ptMarte].Dignidades.push_back(d);
    }
    EXPECT_EQ(astro::EsPeregrino(f, astro::ptMarte), c.peregrino) << c.que;
    EXPECT_EQ(astro::TieneDignidadPositiva(f, astro::ptMarte), c.positiva) << c.que;
    EXPECT_EQ(astro::TieneDignidadNegativa(f, astro::ptMarte), c.negativa) << c.que;
    EXPECT_FALSE(astro::EsPeregrino(f, astro::ptJupiter)) << c.que << ": another body";
  }
  astro::TFuerzasPlanetas f;
  // Body indices outside the range of astros give false instead of indexing past Astros.
  EXPECT_FALSE(astro::EsPeregrino(f, astro::kUltimoAstro + 1));
  EXPECT_FALSE(astro::TieneDignidadPositiva(f, -1));
}

TEST(Fuerzas, CaseRecordDefaults) {
  const astro::TCasoDignidad c;
  // The record is expected to hold exactly seven 32-bit fields. All of them start at 0 except
  // Param5, which starts at 2.
  EXPECT_EQ(sizeof(astro::TCasoDignidad), 7 * sizeof(int32_t));
  EXPECT_EQ(c.Param1 + c.Param2 + c.Param3 + c.Param4 + c.Puntos + c.Caso, 0);
  EXPECT_EQ(c.Param5, 2);
}

TEST(Fuerzas, HouseKinds) {
  struct Caso {
    int casa;
    const char* nombre;
    const char* abreviado;
  };
  // Houses 1, 4, 7 and 10 have their own names and abbreviations. 2, 5, 8 and 11 are "Sucedente",
  // and 3, 6, 9 and 12 are "Cadente"; these two kinds are not shortened. Any number outside 1..12
  // is "Desconocida".
  const Caso casos[] = {
      {1, "Ascendente", "AC"},           {2, "Sucedente", "Sucedente"},      {3, "Cadente", "Cadente"},
      {4, "Fondo de Cielo", "IC"},       {5, "Sucedente", "Sucedente"},      {6, "Cadente", "Cadente"},
      {7, "Descendente", "DC"},          {8, "Sucedente", "Sucedente"},      {9, "Cadente", "Cadente"},
      {10, "Medio Cielo", "MC"},         {11, "Sucedente", "Sucedente"},     {12, "Cadente", "Cadente"},
      {0, "Desconocida", "Desconocida"}, {13, "Desconocida", "Desconocida"}, {-1, "Desconocida", "Desconocida"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(astro::NombreTipoCasa(c.casa, false), c.nombre) << "house " << c.casa;
    EXPECT_EQ(astro::NombreTipoCasa(c.casa, true), c.abreviado) << "house " << c.casa << " abbreviated";
  }
}

TEST(Fuerzas, MeanDailyMotion) {
  // One value per body code from 0 to 32. Codes 20 to 23 share the same negative value, and every
  // code not listed with a value gives 0.
  const double esperadas[33] = {
      0,         0.985647,  13.176396, 1.383333, 1.194722, 0, 0.524088, 0.083056, 0.033444, 0.011728,  0.005981,
      0.003734,  0,         0,         0,        0,        0, 0,        0,        0,        -0.052954, -0.052954,
      -0.052954, -0.052954, 0,         0,        0,        0, 0,        0,        0,        0,         0,
  };
  for (int code = 0; code <= 32; ++code) EXPECT_EQ(astro::VelocidadMedia(code), esperadas[code]) << "code " << code;
  // Codes just outside 0..32 give 0 rather than reading past the table.
  EXPECT_EQ(astro::VelocidadMedia(-1), 0);
  EXPECT_EQ(astro::VelocidadMedia(33), 0);
}

TEST(Fuerzas, DistanceFromTheSun) {
  struct Caso {
    double sol;
    double longitud;
    double distancia;
  };
  // The distance is the shorter arc between the two longitudes, wrapping at 360. Sun 355 with body
  // 5 gives 10, the order of the two does not matter, and the largest result is 180.
  const Caso casos[] = {{10, 20, 10}, {355, 5, 10}, {5, 355, 10}, {0, 180, 180}, {100, 100, 0}};
  for (const Caso& c : casos) {
    astro::TFuerzasPlanetas f;
    f.LongitudSol = c.sol;
    f.Astros[astro::ptVenus].Longitud = c.longitud;
    EXPECT_NEAR(astro::DistanciaAlSol(f, astro::ptVenus), c.distancia, 1e-12)
        << "Sun " << c.sol << ", body " << c.longitud;
  }
}

}  // namespace
