#include "astro/houses.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "astro/angles.h"
#include "astro/eop_table.h"
#include "astro/fast/fast_paths.h"
#include "toolkit/core/dates.h"

namespace {

constexpr double kJDDia0 = 2415018.5;  // Julian day of the date-time 0

double Segundos(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d * 3600.0;
}

// Moments given by their Julian day in UT1, without any UT1 - UTC correction.
class Casas : public ::testing::Test {
 protected:
  void SetUp() override { astro::FijaTablaEOPDias(std::make_shared<astro::TTablaEOPDias>()); }
  void TearDown() override { astro::FijaTablaEOPDias(nullptr); }
  static astro::TFechaJuliana MomentoUT(double jdut) {
    return astro::CalculaFechaJuliana(tk::LinearDaysToDateTime(jdut - kJDDia0));
  }
};

// swetest 2.10.03 (Debian), -bj<JD> -ut -p -house<lon>,<lat>,P: cusps 1..12. The Ascendant is
// the engine's own (mean sidereal time and IAU 2006 mean obliquity), so it differs by up to 30"
// at middle latitudes and about 2' near the polar circle.
TEST_F(Casas, PlacidusFrenteASwetest) {
  struct Caso {
    const char* que;
    double jdut, lat, lon;
    std::array<double, 12> swetest;
    double toleranciaAsc;
  };
  const Caso casos[] = {
      {"J2000, Madrid",
       2451545.0,
       40.4,
       -3.7,
       {11.6115748, 49.6822625, 74.9529551, 96.2041089, 118.4690452, 147.3809132, 191.6115748, 229.6822625, 254.9529551,
        276.2041089, 298.4690452, 327.3809132},
       30},
      {"1987, London",
       2446895.8,
       51.5,
       -0.12,
       {67.4482965, 88.0499800, 105.0920750, 123.5580103, 148.5599231, 190.0141920, 247.4482965, 268.0499800,
        285.0920750, 303.5580103, 328.5599231, 10.0141920},
       30},
      {"2023, latitude 60",
       2460000.25,
       60,
       10,
       {170.2672192, 190.4141425, 218.0599414, 255.5881943, 296.1662166, 327.1486639, 350.2672192, 10.4141425,
        38.0599414, 75.5881943, 116.1662166, 147.1486639},
       30},
      {"2023, latitude -45",
       2460000.25,
       -45,
       170,
       {332.9909140, 355.2262186, 23.0537057, 56.6553975, 92.6660199, 125.3634219, 152.9909140, 175.2262186,
        203.0537057, 236.6553975, 272.6660199, 305.3634219},
       30},
      // The Swiss Ephemeris documentation's example, 2000-01-26 08:08 UT at 30E 66.562N: cusps 5 and
      // 6 are given there as 99°34'05.5" and 109°14'03.8" (swetest 2.10.03: 99.5683731, 109.2346877).
      {"2000-01-26 08:08, 66.562N",
       2451569.838889,
       66.562,
       30,
       {93.1807888, 93.8190784, 94.7762901, 96.3720405, 99 + 34 / 60.0 + 5.5 / 3600, 109 + 14 / 60.0 + 3.8 / 3600,
        273.1807888, 273.8190784, 274.7762901, 276.3720405, 279.5683731, 289.2346877},
       150},
  };
  for (const Caso& c : casos) {
    const astro::TFechaJuliana F = MomentoUT(c.jdut);
    ASSERT_NEAR(F.JDUT, c.jdut, 1e-8) << c.que;
    std::array<double, 12> cusp{};
    ASSERT_TRUE(astro::CalculaCasasPlacidus(F, c.lat, c.lon, cusp)) << c.que;
    for (int i = 0; i < 12; ++i) {
      const double tol = i == 0 || i == 6 ? c.toleranciaAsc : i == 3 || i == 9 ? 0.5 : 1.0;
      EXPECT_NEAR(Segundos(cusp[i], c.swetest[i]), 0, tol)
          << c.que << ", cusp " << i + 1 << ": got " << cusp[i] << ", swetest " << c.swetest[i];
    }
    EXPECT_EQ(cusp[6], astro::ReduceGrados(cusp[0] + 180)) << c.que;
    EXPECT_EQ(cusp[3], astro::ReduceGrados(cusp[9] + 180)) << c.que;
    double asc = -1, mc = -1;
    EXPECT_TRUE(astro::CalculaAscendente(F, c.lat, c.lon, asc));
    EXPECT_TRUE(astro::CalculaMedioCielo(F, c.lat, c.lon, mc));
    EXPECT_EQ(asc, cusp[0]) << c.que;
    EXPECT_EQ(mc, cusp[9]) << c.que;
  }
}

// The Ascendant keeps the mean sidereal time and the IAU 2006 mean obliquity. J2000 UT1 at
// 40.4N 3.7W: mean sidereal time 280.4606184° (IAU 1982; IAU 2006 adds 0.0145"), local
// 276.7606184°, ε 84381.406"; the ecliptic point on the eastern horizon, found by bisection
// on its altitude, is at 11.6182597° (within 0.013" for either sidereal time). swetest's
// 11.6115748°, from the apparent time and the true obliquity, is 24" away.
TEST_F(Casas, AscendenteConTiempoSidereoMedio) {
  const astro::TFechaJuliana F = MomentoUT(2451545.0);
  std::array<double, 12> cusp{};
  astro::CalculaCasasPlacidus(F, 40.4, -3.7, cusp);
  EXPECT_NEAR(Segundos(cusp[0], 11.6182597), 0, 0.05);
  // IAU 2006 mean obliquity at J2000 TT: 84381.406".
  astro::TFechaJuliana j2000;
  j2000.JDTT = 2451545.0;
  EXPECT_NEAR(astro::OblicuidadEcliptica(j2000) * astro::kRadAGrad * 3600, 84381.406, 1e-9);
}

// Beyond the polar circles, while the Midheaven is below the horizon, the book formula gives
// the ecliptic point setting in the west; the Ascendant is the opposite, rising point. swetest
// 2.10.03 (-bj<JD> -ut -p -house<lon>,<lat>,P: Placidus fails there and it gives Porphyry
// cusps between its angles) has the same Ascendant, 180º from the formula's.
TEST_F(Casas, AscendenteQueSaleMasAllaDelCirculoPolar) {
  struct Caso {
    const char* que;
    double jdut, lat, lon;
    double asc, mc;  // swetest
  };
  const Caso casos[] = {
      {"2005-06-21 22:43 UTC, 69.65N, Midheaven below", 2453543.4465277777, 69.65, 18.96, 0.4336612, 269.9383100},
      {"2005-06-21 10:45 UTC, 75S, Midheaven below", 2453542.9479166665, -75, 18.96, 180.1035391, 89.9461247},
      {"2005-06-21 03:13:05 UTC, 69.65N, Midheaven above", 2453542.634085648, 69.65, 18.96, 127.6733536, 334.8042858},
  };
  for (const Caso& c : casos) {
    const astro::TFechaJuliana F = MomentoUT(c.jdut);
    double asc = -1, mc = -1;
    ASSERT_TRUE(astro::CalculaAngulosPlacidus(F, c.lat, c.lon, asc, mc)) << c.que;
    EXPECT_NEAR(Segundos(asc, c.asc), 0, 60) << c.que << ": got " << asc << ", swetest " << c.asc;
    EXPECT_NEAR(Segundos(mc, c.mc), 0, 1) << c.que << ": got " << mc << ", swetest " << c.mc;
    std::array<double, 12> cusp{};
    ASSERT_TRUE(astro::CalculaCasasPlacidus(F, c.lat, c.lon, cusp)) << c.que;
    EXPECT_EQ(cusp[0], asc) << c.que;
    EXPECT_EQ(cusp[9], mc) << c.que;
  }
}

TEST_F(Casas, IteracionesYLatitudesExtremas) {
  const astro::TFechaJuliana F = MomentoUT(2460000.25);
  std::array<double, 12> cusp{};
  std::array<int, 12> n{};

  // At the equator every semi-arc is π/2: cusps 11 and 12 are fixed at the second pass.
  ASSERT_TRUE(astro::CalculaCasasPlacidus(F, 0, 10, cusp, &n));
  EXPECT_EQ(n[10], 2);
  EXPECT_EQ(n[11], 2);
  EXPECT_EQ(n[0], 0);
  EXPECT_EQ(n[9], 0);

  // From 60° on the slow cusps stop at the cap (their values are checked against swetest above).
  ASSERT_TRUE(astro::CalculaCasasPlacidus(F, 60, 10, cusp, &n));
  for (int i : {1, 5, 7, 11}) EXPECT_EQ(n[i], astro::kMaxIteracionesPlacidus) << "cusp " << i + 1;

  // Beyond the polar circles the cusps degenerate but stay twelve longitudes in range.
  struct Caso {
    double lat;
    bool polar;
  };
  const Caso casos[] = {{70, true}, {-70, true}, {66, false}, {-66, false}, {90, true}, {0, false}};
  for (const Caso& c : casos) {
    ASSERT_TRUE(astro::CalculaCasasPlacidus(F, c.lat, 170, cusp)) << c.lat;
    for (int i = 0; i < 12; ++i)
      EXPECT_TRUE(cusp[i] >= 0 && cusp[i] < 360) << c.lat << " cusp " << i + 1 << " " << cusp[i];
    EXPECT_EQ(astro::CasasPolares(F, c.lat), c.polar) << c.lat;
  }
}

// A corrupted place gives false and twelve zeros instead of NaN cusps or an endless loop.
TEST_F(Casas, LugarNoValido) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const astro::TFechaJuliana F = MomentoUT(2451545.0);
  const std::pair<double, double> casos[] = {{nan, 0}, {0, nan}, {inf, 0}, {0, -inf}, {90.5, 0}, {-91, 0}, {1e300, 0}};
  for (const auto& [lat, lon] : casos) {
    std::array<double, 12> cusp;
    cusp.fill(7);
    EXPECT_FALSE(astro::CalculaCasasPlacidus(F, lat, lon, cusp)) << lat << " " << lon;
    for (double c : cusp) EXPECT_EQ(c, 0.0) << lat << " " << lon;
  }
}

TEST(AngulosEnRadianes, NormalizaYDiferencia) {
  constexpr double k2Pi = 2 * astro::kPi;
  struct Caso {
    double x, esperado;
  };
  const Caso normaliza[] = {{0, 0},         {1, 1},
                            {-1, k2Pi - 1}, {k2Pi, 0},
                            {-k2Pi, 0},     {3 * k2Pi + 0.5, 0.5},
                            {-1e-17, 0},    {1e6, std::fmod(1e6, k2Pi)}};
  for (const Caso& c : normaliza) EXPECT_NEAR(astro::NormalizeRadians(c.x), c.esperado, 1e-9) << c.x;
  EXPECT_LT(astro::NormalizeRadians(-1e-17), k2Pi);
  // Non-finite values come back at once.
  EXPECT_TRUE(std::isnan(astro::NormalizeRadians(std::numeric_limits<double>::infinity())));
  EXPECT_TRUE(std::isnan(astro::NormalizeRadians(-std::numeric_limits<double>::infinity())));
  const double grande = astro::NormalizeRadians(1e300);
  EXPECT_TRUE(grande >= 0 && grande < k2Pi);

  const Caso diferencia[] = {{astro::SignedAngleDifference(0.1, 6.2), 0.1 + k2Pi - 6.2},
                             {astro::SignedAngleDifference(6.2, 0.1), 6.2 - 0.1 - k2Pi},
                             {astro::SignedAngleDifference(astro::kPi, 0), astro::kPi},
                             {astro::SignedAngleDifference(0, astro::kPi), astro::kPi}};
  for (const Caso& c : diferencia) EXPECT_NEAR(c.x, c.esperado, 1e-12);
  EXPECT_NEAR(astro::SignedAngleDifference(0.1, 6.2), 0.1832, 1e-4);
}

TEST(SemiArcoYAscensionRecta, Valores) {
  const double eps = 23.44 * astro::kGradARad;
  struct Caso {
    const char* que;
    double phi, lambda, esperado;
  };
  const Caso semiarcos[] = {
      {"equator", 0, 1.0, astro::kPi / 2},
      {"equinox point at 50N", 50 * astro::kGradARad, 0, astro::kPi / 2},
      // 0° Cancer at 50N: δ = ε; the hour angle of altitude 0 from
      // cos H = (sin h - sin φ sin δ) / (cos φ cos δ), 121.1116°.
      {"0 Cancer at 50N", 50 * astro::kGradARad, astro::kPi / 2, 2.113795314996951},
      {"circumpolar: clamped to π", 80 * astro::kGradARad, astro::kPi / 2, astro::kPi},
      {"never rises: clamped to 0", 80 * astro::kGradARad, 3 * astro::kPi / 2, 0},
  };
  for (const Caso& c : semiarcos) EXPECT_NEAR(astro::SemiArcoDiurno(c.phi, eps, c.lambda), c.esperado, 1e-12) << c.que;

  const Caso ascensiones[] = {
      {"0", 0, 0, 0},
      {"90°", 0, astro::kPi / 2, astro::kPi / 2},
      {"180°", 0, astro::kPi, astro::kPi},
      // Through the point's declination, tan δ = tan ε sin α, and
      // tan λ = (sin α cos ε + tan δ sin ε) / cos α: 32.1814° and 327.8186°.
      {"30°", 0, astro::kPi / 6, 0.5616713479774218},
      {"-30° comes back in [0, 2π)", 0, -astro::kPi / 6, 5.721513959202165},
  };
  for (const Caso& c : ascensiones)
    EXPECT_NEAR(astro::LongitudDeAscensionRecta(c.lambda, eps), c.esperado, 1e-12) << c.que;
}

}  // namespace

// The passes on the right ascension (one cusp at a time, and eight at once where the processor
// has AVX-512) against the passes as written, from the equator to the poles (the capped cusps
// beyond 60° included): the same cusps to far below 1e-9° and the same number of passes but
// for a step that lands on the tolerance.
TEST_F(Casas, IteracionRapidaComoLaDirecta) {
  for (const astro::fast::TRutaCasas ruta : {astro::fast::TRutaCasas::Escalar, astro::fast::TRutaCasas::AVX512}) {
    if (!astro::fast::EligeRutaCasas(ruta)) continue;
    const int r = static_cast<int>(ruta);
    double peor = 0;
    int pasosDistintos = 0, cuspides = 0;
    for (int i = 0; i < 12; ++i) {
      const astro::TFechaJuliana F = MomentoUT(2415020.5 + 3217.37 * i);
      for (double lat = -89.5; lat <= 89.5; lat += 1.0) {
        const double lon = -170.0 + 29.0 * i;
        std::array<double, 12> directa{}, rapida{};
        std::array<int, 12> nDirecta{}, nRapida{};
        ASSERT_TRUE(astro::fast::EligeRutaCasas(astro::fast::TRutaCasas::Directa));
        astro::CalculaCasasPlacidus(F, lat, lon, directa, &nDirecta);
        ASSERT_TRUE(astro::fast::EligeRutaCasas(ruta));
        astro::CalculaCasasPlacidus(F, lat, lon, rapida, &nRapida);
        for (int k = 0; k < 12; ++k) {
          const double d = std::fabs(Segundos(rapida[k], directa[k]) / 3600.0);
          peor = std::fmax(peor, d);
          ASSERT_LT(d, 1e-10) << "route " << r << " lat " << lat << " moment " << i << " cusp " << k + 1 << ": "
                              << rapida[k] << " against " << directa[k];
          ASSERT_LE(std::abs(nRapida[k] - nDirecta[k]), 1) << "route " << r << " lat " << lat << " cusp " << k + 1;
          if (nRapida[k] != nDirecta[k]) ++pasosDistintos;
          ++cuspides;
        }
      }
    }
    EXPECT_LT(pasosDistintos, cuspides / 1000) << "route " << r;
    RecordProperty("max_difference_deg_route_" + std::to_string(r), std::to_string(peor));
  }
  astro::fast::FuerzaEvaluacionPlana(false);
}

namespace {

// Porphyry cusps worked out by hand: each quadrant from an angle to the next along the zodiac
// (Ascendant, IC, Descendant, Midheaven) divided into three equal arcs.
TEST(CuspidesPorfirio, CuadrantesDivididosEnTres) {
  struct Caso {
    const char* que;
    double asc, mc;
    std::array<double, 12> esperadas;
  };
  const Caso casos[] = {
      // IC 120, Descendant 195; quadrants 105, 75, 105, 75.
      {"Asc 15, MC 300", 15, 300, {15, 50, 85, 120, 145, 170, 195, 230, 265, 300, 325, 350}},
      // IC 86, Descendant 170; quadrants 96, 84, 96, 84; cusps 2 and 3 past 0º Aries.
      {"Asc 350, MC 266", 350, 266, {350, 22, 54, 86, 114, 142, 170, 202, 234, 266, 294, 322}},
      // The angles of 2005-06-21 03:13:05 UTC at 69.65N 18.96E (astro-diag chart): quadrants
      // 27.132598685 and 152.867401315.
      {"Tromsø 2005",
       127.668981417,
       334.801580102,
       {127.668981417, 136.713180979, 145.757380540, 154.801580102, 205.757380540, 256.713180979, 307.668981417,
        316.713180979, 325.757380540, 334.801580102, 25.757380540, 76.713180979}},
  };
  for (const Caso& c : casos) {
    const std::array<double, 12> cusp = astro::CuspidesPorfirio(c.asc, c.mc);
    for (int i = 0; i < 12; ++i)
      EXPECT_NEAR(Segundos(cusp[i], c.esperadas[i]), 0, 1e-5)
          << c.que << ", cusp " << i + 1 << ": got " << cusp[i] << ", expected " << c.esperadas[i];
  }
}

TEST(CuspidesEnOrden, CadaCuspideDelanteDeLaAnterior) {
  struct Caso {
    const char* que;
    std::array<double, 12> cusp;
    bool enOrden;
  };
  const Caso casos[] = {
      {"equal houses", {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330}, true},
      {"across 0º Aries", {350, 22, 54, 86, 114, 142, 170, 202, 234, 266, 294, 322}, true},
      // swetest's cusps at 66.562N (above): crowded within 3.2º but in order.
      {"crowded at the polar circle",
       {93.1807888, 93.8190784, 94.7762901, 96.3720405, 99.5682, 109.2344, 273.1807888, 273.8190784, 274.7762901,
        276.3720405, 279.5683731, 289.2346877},
       true},
      // The clamped Placidus cusps of Tromsø 2005 (astro-diag chart before the fallback): house
      // 9 behind house 8, house 8 on the Midheaven.
      {"Tromsø 2005 Placidus",
       {127.668981417, 129.206793289, 139.578958801, 154.801580102, 191.866568283, 276.105713818, 307.668981417,
        334.801580102, 319.578958801, 334.801580102, 11.866568283, 96.105713818},
       false},
      {"two equal cusps", {0, 30, 60, 90, 120, 150, 180, 210, 240, 240, 300, 330}, false},
      {"cusp 12 past cusp 1", {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 5}, false},
      {"backwards", {0, 330, 300, 270, 240, 210, 180, 150, 120, 90, 60, 30}, false},
      {"all zero", {}, false},
  };
  for (const Caso& c : casos) EXPECT_EQ(astro::CuspidesEnOrden(c.cusp), c.enOrden) << c.que;
}

}  // namespace
