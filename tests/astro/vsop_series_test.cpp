/*
 * Checks the compiled VSOP87A tables and their evaluation, from a single series up to full x, y, z
 * positions. TablaVSOPAstro returns one series' terms by body code and series name. SumaSerieVSOP
 * adds A cos(B + C t) up to a last index. EvaluaSeriesVSOP combines the nine series of a body by
 * powers of t. PosicionTierraVSOP and the planet path are compared with reference coordinates.
 * Unknown series names give an empty table, while codes without tables throw ErrorAstro naming the
 * body.
 */
#include "astro/vsop_series.h"

#include <gtest/gtest.h>

#include "astro/astro_error.h"
#include "astro/chart_points.h"

#include <array>
#include <cmath>
#include <string>

namespace {

using astro::TVSOPTerm;
using enum astro::TPuntoAstro;

// Names match regardless of case ("z2", "x2"). A name outside the nine, such as W0 or X00, gives
// an empty table, not an error, and so do Plutón's X0 and Z0.
TEST(TablaVSOPAstro, CuentasDeTerminos) {
  struct Caso {
    int code;
    const char* serie;
    size_t terminos;
  };
  // Counts kept of the published series; Neptune's Z2 has only 11 terms; Plutón has none.
  const std::array<Caso, 10> casos = {{{ptMercurio, "z2", 30},
                                       {ptNeptuno, "Z2", 11},
                                       {ptTierra, "X0", 100},
                                       {ptVenus, "Y1", 80},
                                       {ptMarte, "x2", 60},
                                       {ptJupiter, "Z0", 60},
                                       {ptPluton, "Z0", 0},
                                       {ptPluton, "X0", 0},
                                       {ptMercurio, "W0", 0},
                                       {ptMercurio, "X00", 0}}};
  for (const auto& c : casos)
    EXPECT_EQ(astro::TablaVSOPAstro(c.code, c.serie).size(), c.terminos) << c.code << " " << c.serie;
}

// The loop runs over every code from ptMercurio to ptPluton, so it needs each of them to have
// tables. A code without tables would make TablaVSOPAstro throw ErrorAstro here.
TEST(TablaVSOPAstro, SumaDeTodasLasCuentas) {
  const std::array<const char*, 9> nombres = {"X0", "Y0", "Z0", "X1", "Y1", "Z1", "X2", "Y2", "Z2"};
  size_t total = 0;
  for (int code = ptMercurio; code <= ptPluton; ++code)
    for (const char* n : nombres) total += astro::TablaVSOPAstro(code, n).size();
  // Total over all nine series of every body in the range, so changing the truncation of any table
  // changes it.
  EXPECT_EQ(total, 4781u);
}

// The values are compared exactly at double precision, so the stored coefficients must be the
// published ones rounded to 8 decimals. The third term is a constant, with B and C both zero.
TEST(TablaVSOPAstro, PrimerosTerminosDeLaTierraEnOrdenPublicado) {
  // VSOP87A Earth X0, terms 1-3 (0.99982928844, 1.75348568475, 6283.0758499914), ... to 8 decimals.
  const std::array<TVSOPTerm, 3> esperados = {
      {{0.99982929, 1.75348568, 6283.07584999}, {0.00835257, 1.71034539, 12566.15169998}, {0.00561144, 0.0, 0.0}}};
  // The lowercase name reaches the same table as "X0".
  const auto x0 = astro::TablaVSOPAstro(ptTierra, "x0");
  // ASSERT rather than EXPECT, so the indexing below never reads past a short table.
  ASSERT_GE(x0.size(), esperados.size());
  for (size_t i = 0; i < esperados.size(); ++i) {
    EXPECT_DOUBLE_EQ(x0[i].A, esperados[i].A) << i;
    EXPECT_DOUBLE_EQ(x0[i].B, esperados[i].B) << i;
    EXPECT_DOUBLE_EQ(x0[i].C, esperados[i].C) << i;
  }
}

// A code without tables throws ErrorAstro whose message ends with the body's name. Both ptNulo and
// an out-of-range code such as 40 are named Desconocido. SeriesVSOPAstro, which builds all nine
// series of a body, throws for the same codes.
TEST(TablaVSOPAstro, CodigoSinTablasLanzaConElNombre) {
  struct Caso {
    int code;
    const char* mensaje;
  };
  const std::array<Caso, 5> casos = {{{ptLuna, "TablaVSOPAstro: no existen las tablas del astro Luna"},
                                      {ptQuiron, "TablaVSOPAstro: no existen las tablas del astro Quirón"},
                                      {ptSol, "TablaVSOPAstro: no existen las tablas del astro Sol"},
                                      {ptNulo, "TablaVSOPAstro: no existen las tablas del astro Desconocido"},
                                      {40, "TablaVSOPAstro: no existen las tablas del astro Desconocido"}}};
  for (const auto& c : casos) {
    try {
      astro::TablaVSOPAstro(c.code, "X0");
      // Reached only when no exception is thrown. Only ErrorAstro is caught, so any other
      // exception type fails the test.
      ADD_FAILURE() << c.code << ": no exception";
    } catch (const astro::ErrorAstro& e) {
      EXPECT_EQ(std::string(e.what()), c.mensaje) << c.code;
    }
    EXPECT_THROW(astro::SeriesVSOPAstro(c.code), astro::ErrorAstro) << c.code;
  }
}

// ultimo is the index of the last term added. Any negative value adds nothing and gives 0. Index 0
// adds only the first term, 2·cos(0 + 1·0.5). Index 7 on two terms stops at the last term and does
// not read beyond it.
TEST(SumaSerieVSOP, UltimoIndice) {
  const std::array<TVSOPTerm, 2> serie = {{{2.0, 0.0, 1.0}, {0.5, 1.0, 0.0}}};
  struct Caso {
    int ultimo;
    double t;
    double esperado;
  };
  const std::array<Caso, 5> casos = {{{-1, 3.0, 0.0},
                                      {0, 0.5, 2.0 * std::cos(0.5)},
                                      {1, 0.5, 2.0 * std::cos(0.5) + 0.5 * std::cos(1.0)},
                                      {7, 0.5, 2.0 * std::cos(0.5) + 0.5 * std::cos(1.0)},  // stops at the end
                                      {-5, 0.5, 0.0}}};
  for (const auto& c : casos)
    EXPECT_DOUBLE_EQ(astro::SumaSerieVSOP(serie, c.ultimo, c.t), c.esperado) << "ultimo " << c.ultimo;
  // An empty series also sums to exactly 0.
  EXPECT_EQ(astro::SumaSerieVSOP({}, -1, 1.0), 0.0);
}

// The i-th series holds one constant term of value i+1, so each sum is just that value. The result
// therefore shows which series goes to which coordinate and power: x = X0 + X1·t + X2·t². At t = 2
// that is 1 + 4·2 + 7·4 = 37.
TEST(EvaluaSeriesVSOP, PotenciasYOrdenDeLasSeries) {
  // One constant term per series, each a different value, in the order X0 Y0 Z0 X1 Y1 Z1 X2 Y2 Z2.
  std::array<std::array<TVSOPTerm, 1>, 9> datos;
  for (int i = 0; i < 9; ++i) datos[i] = {{{static_cast<double>(i + 1), 0.0, 0.0}}};
  astro::TSeriesVSOP series;
  for (int i = 0; i < 9; ++i) series[i] = datos[i];
  double x = 0, y = 0, z = 0;
  const double t = 2.0;
  astro::EvaluaSeriesVSOP(series, t, x, y, z);
  EXPECT_DOUBLE_EQ(x, 4.0 * t + 1.0 + 7.0 * t * t);
  EXPECT_DOUBLE_EQ(y, 5.0 * t + 2.0 + 8.0 * t * t);
  EXPECT_DOUBLE_EQ(z, 6.0 * t + 3.0 + 9.0 * t * t);
}

// At J2000 t is 0, so each term reduces to A cos B. The truncated sum is about 7.2e-7 AU off the
// full-series x in the next test's J2000 case.
TEST(PosicionTierraVSOP, XEnJ2000EsLaSumaDeACosB) {
  // Sum of A cos B over the first 100 Earth X0 terms with 8-decimal coefficients.
  const auto x0 = astro::TablaVSOPAstro(ptTierra, "X0");
  // size − 1 as the last index adds every term.
  EXPECT_NEAR(astro::SumaSerieVSOP(x0, static_cast<int>(x0.size()) - 1, 0.0), -0.1771347387, 1e-9);
}

// JDUT is set a day away from JDTT, so matching within 5e-6 AU shows that only JDTT is used. In
// millennia from J2000 the four dates are 0, −0.1, −0.2 and 0.05.
TEST(PosicionTierraVSOP, ValoresDeReferencia) {
  struct Caso {
    const char* fuente;
    double jdtt;
    double x, y, z;
  };
  // vsop87.chk (VSOP87A, J2000); the full series of npm vsop87@1.0.5 at the other dates; within
  // 5e-6 AU, what the truncation may cost.
  const std::array<Caso, 4> casos = {{
      {"vsop87.chk", 2451545.0, -0.1771354586, 0.9672416237, -0.0000039000},
      {"vsop87 1.0.5", 2415020.0, -0.1883079649, 0.9650688844, 0.0002150325},
      {"vsop87 1.0.5", 2378495.0, -0.1993918002, 0.9627974368, 0.0004307602},
      {"vsop87 1.0.5", 2469807.5, -0.1716125007, 0.9682587683, -0.0001097761},
  }};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.fuente) + " JD " + std::to_string(c.jdtt));
    double x = 0, y = 0, z = 0;
    astro::TFechaJuliana F;
    F.JDTT = c.jdtt;
    F.JDUT = c.jdtt - 1.0;  // only JDTT may count
    astro::PosicionTierraVSOP(F, x, y, z);
    EXPECT_NEAR(x, c.x, 5e-6);
    EXPECT_NEAR(y, c.y, 5e-6);
    EXPECT_NEAR(z, c.z, 5e-6);
  }
}

// Planets go through SeriesVSOPAstro and EvaluaSeriesVSOP directly. Jupiter and Neptune get 1e-4
// AU rather than 5e-6.
TEST(EvaluaSeriesVSOP, ValoresDeReferencia) {
  struct Caso {
    const char* fuente;
    int code;
    double jdtt;
    double x, y, z;
    double tolerancia;  // AU: what the truncation may cost
  };
  // vsop87.chk (VSOP87A, J2000); the full series of npm vsop87@1.0.5 at the other dates.
  const std::array<Caso, 6> casos = {{
      {"vsop87.chk", ptMercurio, 2451545.0, -0.1300934115, -0.4472876716, -0.0245983802, 5e-6},
      {"vsop87 1.0.5", ptMercurio, 2415020.0, -0.3897246931, -0.1502242199, 0.0236199373, 5e-6},
      {"vsop87 1.0.5", ptJupiter, 2415020.0, -3.0191224350, -4.4582563705, 0.0858641900, 1e-4},
      {"vsop87 1.0.5", ptJupiter, 2378495.0, -0.0180390004, 5.1317748839, -0.0200448490, 1e-4},
      {"vsop87 1.0.5", ptNeptuno, 2415020.0, 1.5164557467, 29.8254538901, -0.6491400216, 1e-4},
      {"vsop87 1.0.5", ptNeptuno, 2469807.5, 17.3979285612, 24.1979271124, -0.8992271523, 1e-4},
  }};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.fuente) + " astro " + std::to_string(c.code) + " JD " + std::to_string(c.jdtt));
    double x = 0, y = 0, z = 0;
    // With the usual millennia from J2000, JD 2415020.0 gives (2415020 − 2451545) / 365250 = −0.1.
    astro::EvaluaSeriesVSOP(astro::SeriesVSOPAstro(c.code), astro::MileniosDesdeJ2000(c.jdtt), x, y, z);
    EXPECT_NEAR(x, c.x, c.tolerancia);
    EXPECT_NEAR(y, c.y, c.tolerancia);
    EXPECT_NEAR(z, c.z, c.tolerancia);
  }
}

}  // namespace
