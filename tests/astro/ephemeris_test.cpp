#include "astro/ephemeris.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "astro/astro_error.h"
#include "astro/chart_points.h"
#include "astro/eop_table.h"
#include "astro/houses.h"
#include "toolkit/core/dates.h"

namespace {

// Julian day of the date-time 0 (1899-12-30 00:00).
constexpr double kJDDia0 = 2415018.5;

// Wrapped difference in arcseconds.
double Segundos(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d * 3600.0;
}

double Fecha(int anyo, int mes, int dia, double hora = 0) {
  return tk::SumaDias(tk::CreaFecha(dia, mes, anyo, tk::kSinFecha), hora / 24.0);
}

// A moment given by its Julian day in terrestrial time; UTC taken as JDTT - Delta-T.
astro::TFechaJuliana MomentoTT(double jdtt) {
  astro::TFechaJuliana F;
  F.JDTT = jdtt;
  F.DeltaT = astro::DeltaTDeDiaJuliano(jdtt);
  F.JDUT = jdtt - F.DeltaT;
  F.FechaHora = tk::LinearDaysToDateTime(F.JDUT - kJDDia0);
  return F;
}

// Moments built from UTC without any UT1 - UTC correction.
class Efemerides : public ::testing::Test {
 protected:
  void SetUp() override { astro::FijaTablaEOPDias(std::make_shared<astro::TTablaEOPDias>()); }
  void TearDown() override { astro::FijaTablaEOPDias(nullptr); }
  static astro::TFechaJuliana Momento(int anyo, int mes, int dia, double hora = 0) {
    return astro::CalculaFechaJuliana(Fecha(anyo, mes, dia, hora));
  }
};

template <typename F>
std::string MensajeDe(F&& llamada) {
  try {
    llamada();
  } catch (const astro::ErrorAstro& e) {
    return e.what();
  }
  return "(no exception)";
}

TEST_F(Efemerides, TablaDeDespacho) {
  using astro::TFuentePosicion;
  struct Caso {
    int code;
    int anyo;
    bool calculado;
    TFuentePosicion fuente;
  };
  // Years of the tables: Luna 1800..2200, true node 1800..2100, Plutón 1000..2799, Lilith
  // 1000..2199, the other asteroids and centaurs 1500..2099.
  const Caso casos[] = {
      {1, 2000, true, TFuentePosicion::VSOP},      {2, 1950, true, TFuentePosicion::Tabla},
      {2, 1750, true, TFuentePosicion::Luna47},    {3, 2000, true, TFuentePosicion::VSOP},
      {4, 1400, true, TFuentePosicion::VSOP},      {6, 2000, true, TFuentePosicion::VSOP},
      {7, 2000, true, TFuentePosicion::VSOP},      {8, 2000, true, TFuentePosicion::VSOP},
      {9, 2000, true, TFuentePosicion::VSOP},      {10, 2900, true, TFuentePosicion::VSOP},
      {11, 1500, true, TFuentePosicion::Tabla},    {11, 1000, true, TFuentePosicion::Tabla},
      {11, 900, false, TFuentePosicion::Tabla},    {11, 2900, false, TFuentePosicion::Tabla},
      {12, 1499, false, TFuentePosicion::Tabla},   {12, 1500, true, TFuentePosicion::Tabla},
      {13, 1499, true, TFuentePosicion::Tabla},    {13, 2200, false, TFuentePosicion::Tabla},
      {14, 1499, false, TFuentePosicion::Tabla},   {14, 1500, true, TFuentePosicion::Tabla},
      {15, 2099, true, TFuentePosicion::Tabla},    {15, 2100, false, TFuentePosicion::Tabla},
      {25, 1499, false, TFuentePosicion::Tabla},   {25, 1500, true, TFuentePosicion::Tabla},
      {26, 1500, true, TFuentePosicion::Tabla},    {27, 1500, true, TFuentePosicion::Tabla},
      {28, 1500, true, TFuentePosicion::Tabla},    {29, 1499, false, TFuentePosicion::Tabla},
      {29, 1500, true, TFuentePosicion::Tabla},    {20, 2000, true, TFuentePosicion::Media},
      {21, 2000, true, TFuentePosicion::Tabla},    {21, 1750, true, TFuentePosicion::Formula},
      {22, 2000, true, TFuentePosicion::Media},    {23, 2150, true, TFuentePosicion::Formula},
      {30, 2000, true, TFuentePosicion::Estrella}, {31, 2000, true, TFuentePosicion::Estrella},
      {32, 2000, true, TFuentePosicion::Estrella},
  };
  for (const Caso& c : casos) {
    const astro::TFechaJuliana F = Momento(c.anyo, 6, 1);
    double lon = -1;
    const bool calculado = astro::CalculaPosicionAstro(F, c.code, lon);
    EXPECT_EQ(calculado, c.calculado) << "code " << c.code << " in " << c.anyo;
    if (calculado) {
      EXPECT_TRUE(lon >= 0 && lon < 360) << "code " << c.code << " in " << c.anyo << ": " << lon;
    }
    EXPECT_EQ(astro::FuentePosicion(F, c.code), c.fuente) << "code " << c.code << " in " << c.anyo;
  }
}

TEST_F(Efemerides, CodigosQueNoCalculaLanzan) {
  struct Caso {
    int code;
    const char* mensaje;
  };
  const Caso casos[] = {
      {astro::ptTierra, "Tierra: la posición no se puede calcular aquí."},
      {astro::ptNulo, "Desconocido: la posición no se puede calcular aquí."},
      {astro::ptAscendente, "Ascendente: la posición no se puede calcular aquí."},
      {astro::ptMedioCielo, "Medio Cielo: la posición no se puede calcular aquí."},
      {astro::ptDescendente, "Descendente: la posición no se puede calcular aquí."},
      {astro::ptFondoCielo, "Fondo de Cielo: la posición no se puede calcular aquí."},
      {astro::ptFortuna, "Fortuna: la posición no se puede calcular aquí."},
      {astro::kUltimoAstro + 1, "Desconocido: la posición no se puede calcular aquí."},
      {-1, "Desconocido: la posición no se puede calcular aquí."},
  };
  const astro::TFechaJuliana F = Momento(2000, 1, 1, 12);
  for (const Caso& c : casos) {
    double lon = 0;
    EXPECT_EQ(MensajeDe([&] { astro::CalculaPosicionAstro(F, c.code, lon); }), c.mensaje) << "code " << c.code;
    EXPECT_EQ(astro::FuentePosicion(F, c.code), astro::TFuentePosicion::Ninguna) << "code " << c.code;
    EXPECT_FALSE(astro::PosicionCalculable(c.code)) << "code " << c.code;
  }
  // Every other code of 1..32 is computed.
  for (int code = astro::ptSol; code <= astro::kUltimoAstro; ++code) {
    if (code == astro::ptTierra || (code >= astro::ptAscendente && code <= astro::ptFondoCielo) ||
        code == astro::ptFortuna)
      continue;
    EXPECT_TRUE(astro::PosicionCalculable(code)) << "code " << code;
    double lon = 0;
    EXPECT_NO_THROW(astro::CalculaPosicionAstro(F, code, lon)) << "code " << code;
  }
  double lon = 0;
  // Plutón and the Earth have no series that give a geocentric position; the Sun is no planet.
  EXPECT_EQ(MensajeDe([&] { astro::LongitudPlanetaVSOP(F, 11, lon); }),
            "No hay datos para calcular la longitud de: Plutón");
  EXPECT_EQ(MensajeDe([&] { astro::LongitudPlanetaVSOP(F, 5, lon); }),
            "No hay datos para calcular la longitud de: Tierra");
  EXPECT_EQ(MensajeDe([&] { astro::LongitudPlanetaVSOP(F, 1, lon); }),
            "No hay datos para calcular la longitud de: Sol");
  EXPECT_EQ(MensajeDe([&] { astro::PosicionEstrellaFija(F, 29, lon); }),
            "PosicionEstrellaFija: astro desconocido o no es una estrella fija.");
}

TEST_F(Efemerides, NombresDeFuentes) {
  using astro::TFuentePosicion;
  const std::pair<TFuentePosicion, const char*> casos[] = {
      {TFuentePosicion::VSOP, "vsop"},  {TFuentePosicion::Tabla, "table"},     {TFuentePosicion::Luna47, "moon47"},
      {TFuentePosicion::Media, "mean"}, {TFuentePosicion::Formula, "formula"}, {TFuentePosicion::Estrella, "star"},
      {TFuentePosicion::Ninguna, ""}};
  for (const auto& [fuente, nombre] : casos) EXPECT_EQ(astro::NombreFuentePosicion(fuente), nombre);
}

// Meeus, Astronomical Algorithms, example 47.a: λ = 133.162655° before nutation, 133.167265° with
// the full nutation (+16.595"); the four-term series gives +16.3".
TEST(LongitudLunaTeoria, EjemploMeeus47a) {
  const astro::TFechaJuliana F = MomentoTT(2448724.5);
  EXPECT_NEAR(astro::LongitudLunaTeoria(F, false), 133.162655, 2e-6);
  EXPECT_NEAR(astro::LongitudLunaTeoria(F), 133.1672, 1e-4);
}

TEST(LongitudSol, ReferenciasPublicadas) {
  struct Caso {
    const char* fuente;
    astro::TFechaJuliana F;
    double esperado;
    double toleranciaSegundos;
  };
  // 2000-03-20 07:35 UTC: the March equinox (the Swiss Ephemeris gives -0.6" there).
  const double equinoccio = Fecha(2000, 3, 20, 7 + 35 / 60.0);
  astro::FijaTablaEOPDias(std::make_shared<astro::TTablaEOPDias>());
  const Caso casos[] = {
      {"Meeus ex. 25.b, JDE 2448908.5 (swetest 2.10.03: 199.9059975)", MomentoTT(2448908.5), 199.9060606, 3},
      {"equinox 2000-03-20 07:35 UTC", astro::CalculaFechaJuliana(equinoccio), 0.0, 3},
  };
  astro::FijaTablaEOPDias(nullptr);
  for (const Caso& c : casos) {
    double lon = -1;
    EXPECT_TRUE(astro::LongitudSol(c.F, lon));
    EXPECT_NEAR(Segundos(lon, c.esperado), 0, c.toleranciaSegundos) << c.fuente << ": got " << lon;
    EXPECT_EQ(lon, astro::LongitudAparenteSol(c.F)) << c.fuente;
  }
}

// swetest 2.10.03 (Debian), -bj2451545.0 -true: geometric positions with nutation, the frame the
// engine gives the planets (no light-time, no aberration).
TEST(LongitudPlanetaVSOP, J2000FrenteASwetestTrue) {
  struct Caso {
    int code;
    double swetest;
  };
  const Caso casos[] = {{3, 271.9008547}, {4, 241.5728397}, {6, 327.9710146}, {7, 25.2541464},
                        {8, 40.3946833},  {9, 314.8151745}, {10, 303.1993533}};
  const astro::TFechaJuliana F = MomentoTT(2451545.0);
  for (const Caso& c : casos) {
    double lon = -1;
    ASSERT_TRUE(astro::LongitudPlanetaVSOP(F, c.code, lon)) << c.code;
    EXPECT_NEAR(Segundos(lon, c.swetest), 0, 5.0) << "code " << c.code << ": got " << lon << ", swetest " << c.swetest;
    double porDespacho = -1;
    EXPECT_TRUE(astro::CalculaPosicionAstro(F, c.code, porDespacho));
    EXPECT_EQ(porDespacho, lon) << c.code;
  }
}

// The frame steps one by one: at T = 0 precession is the identity; the rotations keep lengths
// and turn the axes the published way.
TEST(CadenaDeMarcos, PasosElementales) {
  const astro::TMatriz3 P = astro::MatrizPrecesion(MomentoTT(2451545.0));
  const astro::TMatriz3 identidad = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(P[i], identidad[i], 1e-15) << "P[" << i << "]";

  // The ecliptic pole in J2000 equatorial coordinates is (0, -sin ε0, cos ε0).
  const astro::TVector3 polo = astro::RotateToEquatorJ2000({0, 0, 1});
  EXPECT_NEAR(polo.X, 0, 1e-15);
  EXPECT_NEAR(polo.Y, -0.3977771559317358, 1e-15);
  EXPECT_NEAR(polo.Z, 0.917482062069259, 1e-15);
  // And back to the ecliptic by the same obliquity (the sine and cosine are rounded to 1e-16).
  const astro::TVector3 vuelta = astro::RotaAEclipticaFecha(polo, 23.4392911 * astro::kGradARad);
  EXPECT_NEAR(vuelta.X, 0, 1e-9);
  EXPECT_NEAR(vuelta.Y, 0, 1e-9);
  EXPECT_NEAR(vuelta.Z, 1, 1e-9);

  // A century later the J2000 equinox direction lies at the general precession in longitude,
  // 5029.0966 T + 1.11113 T² = 5030.21" (IAU 1976, Lieske et al. 1977).
  const astro::TFechaJuliana F = MomentoTT(2451545.0 + 36525.0);
  const astro::TVector3 v =
      astro::RotaAEclipticaFecha(astro::AplicaMatriz(astro::MatrizPrecesion(F), astro::RotateToEquatorJ2000({1, 0, 0})),
                                 astro::OblicuidadMedia(F));
  EXPECT_NEAR(std::atan2(v.Y, v.X) * astro::kRadAGrad * 3600.0, 5030.2077, 0.1);
  EXPECT_DOUBLE_EQ(astro::ArcsecToRadians(3600.0), astro::kGradARad);
}

TEST(PosicionEstrellaFija, EpocasYPrecesionLineal) {
  struct Caso {
    const char* que;
    int code;
    double fechaHora;
    double esperado;
  };
  constexpr double kAnyo = 0.013969444444444444;  // 50.29" in degrees
  const Caso casos[] = {
      {"Algol at 2025-01-01 00:00 UTC", 32, 45658.0, 56.520833333333336},
      {"Algol one Julian year later", 32, 45658.0 + 365.25, 56.520833333333336 + kAnyo},
      {"Regulus at the epoch", 31, 45658.0, 150.18055555555554},
      {"Spica at the epoch", 30, 45658.0, 204.18916666666667},
      // 1800-01-01 06:00 lies 82179.75 days before the epoch: the raw date-time (-36523.25)
      // would give 82180.25, half a day off.
      {"Spica 1800-01-01 06:00, linear days", 30, Fecha(1800, 1, 1, 6), 204.18916666666667 - 82179.75 * kAnyo / 365.25},
  };
  for (const Caso& c : casos) {
    astro::TFechaJuliana F;
    F.FechaHora = c.fechaHora;
    double lon = -1;
    EXPECT_TRUE(astro::PosicionEstrellaFija(F, c.code, lon)) << c.que;
    EXPECT_NEAR(lon, c.esperado, 1e-12) << c.que;
  }
  astro::TFechaJuliana F;
  F.FechaHora = 45658.0;
  EXPECT_EQ(astro::LongitudAlgol(F), 56.520833333333336);
  EXPECT_EQ(astro::LongitudRegulus(F), 150.18055555555554);
  EXPECT_EQ(astro::LongitudSpica(F), 204.18916666666667);
}

TEST(NodosLunares, NodoSurReducido) {
  struct Caso {
    double norte;
    double sur;
  };
  // One ulp below 180 the difference rounds, once 360 is added, to exactly 360: it must be 0.
  const Caso casos[] = {{10, 190}, {200, 20}, {180, 0}, {0, 180}, {std::nextafter(180.0, 0.0), 0}};
  for (const Caso& c : casos) {
    const double sur = astro::LongitudNodoSur(c.norte);
    EXPECT_TRUE(sur >= 0 && sur < 360) << c.norte << " -> " << sur;
    EXPECT_NEAR(sur, c.sur, 1e-12) << c.norte;
  }
}

TEST_F(Efemerides, NodosMedioYVerdadero) {
  // At T = 0 the mean node is 450160.398036" = 125.0445550°; swetest 2.10.03 -pm gives 125.0406852
  // (it adds the nutation, -13.9").
  const astro::TFechaJuliana j2000 = MomentoTT(2451545.0);
  EXPECT_NEAR(astro::LongitudNodoMedio(j2000), 450160.398036 / 3600.0, 1e-12);
  EXPECT_NEAR(Segundos(astro::LongitudNodoMedio(j2000), 125.0406852), 0, 20);

  // 1750-06-01 00:00 UTC, outside the true-node tables: swetest 2.10.03 -pt at the engine's
  // JD_TT 2360385.500155502 gives 271.1938455; the five-term formula is good to 0.3°.
  const astro::TFechaJuliana F = Momento(1750, 6, 1);
  double verdadero = -1, medio = -1, sur = -1;
  EXPECT_TRUE(astro::LongitudNodoLunar(F, true, verdadero));
  EXPECT_TRUE(astro::LongitudNodoLunar(F, false, medio));
  EXPECT_NEAR(Segundos(verdadero, 271.1938455), 0, 0.3 * 3600);
  EXPECT_NEAR(Segundos(verdadero, medio + astro::CorreccionNodoVerdadero(F)), 0, 1e-6);
  EXPECT_TRUE(astro::CalculaPosicionAstro(F, 23, sur));
  EXPECT_NEAR(Segundos(sur, verdadero + 180), 0, 1e-6);
}

TEST_F(Efemerides, LunaTablaOTeoria) {
  // Inside its tables the Moon is the tabulated value; outside, the theory.
  const astro::TFechaJuliana F1950 = Momento(1950, 6, 1, 3);
  const astro::TFechaJuliana F1750 = Momento(1750, 6, 1, 3);
  double lon = -1;
  EXPECT_TRUE(astro::LongitudLuna(F1750, lon));
  EXPECT_EQ(lon, astro::LongitudLunaTeoria(F1750));
  EXPECT_TRUE(astro::LongitudLuna(F1950, lon));
  // The table and the theory agree to well under a minute of arc, but they are not the same value.
  EXPECT_NE(lon, astro::LongitudLunaTeoria(F1950));
  EXPECT_NEAR(Segundos(lon, astro::LongitudLunaTeoria(F1950)), 0, 60);
}

TEST_F(Efemerides, EfemerideRealEsLaDelMotor) {
  const astro::TFechaJuliana F = Momento(2000, 1, 1, 12);
  const astro::Efemeride& e = astro::EfemerideReal();
  for (int code : {astro::ptSol, astro::ptLuna, astro::ptJupiter, astro::ptNodoNorteVerdadero, astro::ptAlgol}) {
    double a = -1, b = -2;
    EXPECT_EQ(e.Posicion(F, code, a), astro::CalculaPosicionAstro(F, code, b)) << code;
    EXPECT_EQ(a, b) << code;
  }
  std::array<double, 12> a{}, b{};
  EXPECT_TRUE(e.Casas(F, 40.4, -3.7, a));
  astro::CalculaCasasPlacidus(F, 40.4, -3.7, b);
  EXPECT_EQ(a, b);
}

}  // namespace
