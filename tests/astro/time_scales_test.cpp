/*
 * Checks the astro time-scale functions against reference values, running every test with an empty
 * EOP table so that no UT1 - UTC correction applies. A date-time counts days from 1899-12-30
 * 00:00. Negative values count whole days backward and the fraction forward, so -1.25 is
 * 1899-12-29 06:00. CalculaFechaJuliana turns a date-time into a TFechaJuliana record holding the
 * date-time, JDUT, DeltaT and JDTT = JDUT + DeltaT. The sidereal-time, nutation, obliquity, step
 * and text functions all take that record.
 */
#include "astro/time_scales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

#include "astro/eop_table.h"
#include "toolkit/core/civil_days.h"
#include "toolkit/core/dates.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Adds the hours as hours/24 to the day value, which gives the right moment only for hour 0 or for
// dates from 1899-12-30 on; every call here is one of those.
double Fecha(int anyo, int mes, int dia, double hora = 0) { return tk::CreaFecha(dia, mes, anyo, 0) + hora / 24; }

// Moments without any UT1 - UTC correction: an empty table is installed.
class EscalasTiempo : public ::testing::Test {
 protected:
  // With an empty table UT1 - UTC is zero, so JDUT depends on the date-time alone.
  void SetUp() override { astro::FijaTablaEOPDias(std::make_shared<astro::TTablaEOPDias>()); }
  // Removes the table so that later tests do not inherit it.
  void TearDown() override { astro::FijaTablaEOPDias(nullptr); }
};

TEST_F(EscalasTiempo, DiaJulianoDeFechasConocidas) {
  struct Caso {
    const char* fuente;
    double fechaHora;
    double jd;
  };
  // Day 0 is JD 2415018.5, so J2000, 36526.5 days later, is 2451545.0; -1.25 is day -1 plus 0.25,
  // giving 2415017.5 + 0.25 = 2415017.75.
  const Caso casos[] = {
      {"J2000.0", Fecha(2000, 1, 1, 12), 2451545.0},
      {"1899-12-29 06:00 as -1.25", -1.25, 2415017.75},
      {"1899-12-30 00:00", 0.0, 2415018.5},
      {"1582-10-10, proleptic Gregorian", Fecha(1582, 10, 10), 2299155.5},
      {"1582-10-04, no Julian switch", Fecha(1582, 10, 4), 2299149.5},
      {"Meeus ex. 7.a, 1957-10-04.81", Fecha(1957, 10, 4) + 0.81, 2436116.31},
      {"0001-01-01", Fecha(1, 1, 1), 1721425.5},
      {"9999-12-31 18:00", Fecha(9999, 12, 31, 18), 5373484.25},
  };
  for (const Caso& c : casos) {
    const double got = astro::DiaJuliano(c.fechaHora);
    EXPECT_NEAR(got, c.jd, 1e-9) << c.fuente << ": date-time " << c.fechaHora;
  }
  // NaN and a value far beyond year 9999 both give NaN rather than a day number.
  EXPECT_TRUE(std::isnan(astro::DiaJuliano(std::nan(""))));
  EXPECT_TRUE(std::isnan(astro::DiaJuliano(1e300)));
}

// Any day of years 1..9999: the Julian day is the day count plus 2415018.5 plus the time of
// day, and the date read back from it is the civil date of that day.
TEST_F(EscalasTiempo, DiaJulianoIdaYVuelta) {
  std::mt19937_64 azar(20240613);
  // The bounds are the day counts of 0001-01-01 (JD 1721425.5 - 2415018.5 = -693593) and
  // 9999-12-31.
  std::uniform_int_distribution<int64_t> dias(-693593, 2958465);
  // Staying below 1 keeps the time inside the drawn day.
  std::uniform_real_distribution<double> horas(0.0, 0.999);
  for (int i = 0; i < 2000; ++i) {
    const int64_t d = dias(azar);
    const double hora = horas(azar);
    // A negative day carries its time of day subtracted, matching the encoding.
    const double fechaHora = d < 0 ? d - hora : d + hora;
    const double jd = astro::DiaJuliano(fechaHora);
    ASSERT_NEAR(jd, d + 2415018.5 + hora, 1e-8) << "day " << d << " time " << hora;
    // The offset turns the 1899-12-30 day count into the numbering CivilDesdeDias expects.
    const tk::FechaCivil civil = tk::CivilDesdeDias(d + tk::kDia0DesdeUnix);
    int16_t y, m, dd;
    astro::FechaDeDiaJuliano(jd, y, m, dd);
    ASSERT_EQ(y, civil.anyo) << "day " << d;
    ASSERT_EQ(m, static_cast<int>(civil.mes)) << "day " << d;
    ASSERT_EQ(dd, static_cast<int>(civil.dia)) << "day " << d;
  }
  int16_t y = 1, m = 1, d = 1;
  astro::FechaDeDiaJuliano(std::nan(""), y, m, d);
  // A NaN Julian day must overwrite the 0001-01-01 outputs; the test expects fields that combine
  // to zero.
  EXPECT_EQ(y * 10000 + m * 100 + d, 0);
}

// Espenak-Meeus values from an independent port of the polynomials (seconds). The decimal
// year is single precision; the outer ranges use the whole year; the ranges are closed below,
// which leaves small steps at their boundaries (1699-12 against 1700-01).
TEST_F(EscalasTiempo, DeltaTEspenakMeeus) {
  struct Caso {
    int anyo, mes;
    double segundos;
  };
  // Pairs such as 2004-12/2005-01 sit on either side of a range boundary; both -600 months give
  // the same value because the outer ranges use the whole year.
  const Caso casos[] = {
      {2000, 1, 63.874},   {2004, 12, 64.710},  {2005, 1, 64.686},    {1899, 12, -2.763},  {1900, 1, -2.728},
      {1599, 12, 120.270}, {1600, 1, 119.959},  {1000, 1, 1573.968},  {2149, 12, 328.368}, {2150, 1, 328.480},
      {2200, 1, 442.080},  {-600, 1, 18720.48}, {-600, 12, 18720.48}, {1699, 12, 8.985},   {1700, 1, 8.837},
  };
  for (const Caso& c : casos) {
    // DeltaT is in days, so multiplying by 86400 gives seconds.
    const double got = astro::DeltaT(c.anyo, c.mes) * 86400;
    EXPECT_NEAR(got, c.segundos, 1e-3) << c.anyo << "-" << c.mes;
  }
  // Only the year and month of the Julian day count.
  EXPECT_DOUBLE_EQ(astro::DeltaTDeDiaJuliano(2451545.0), astro::DeltaT(2000, 1));
  // 2451574.4 is 2000-01-30 21:36 and 2451575.6 is 2000-02-01 02:24, since February starts at
  // 2451575.5.
  EXPECT_DOUBLE_EQ(astro::DeltaTDeDiaJuliano(2451574.4), astro::DeltaT(2000, 1));
  EXPECT_DOUBLE_EQ(astro::DeltaTDeDiaJuliano(2451575.6), astro::DeltaT(2000, 2));
}

TEST_F(EscalasTiempo, CalculaFechaJulianaSinCorreccion) {
  const astro::TFechaJuliana F = astro::CalculaFechaJuliana(Fecha(2000, 1, 1, 12));
  EXPECT_EQ(F.FechaHora, Fecha(2000, 1, 1, 12));
  EXPECT_DOUBLE_EQ(F.JDUT, 2451545.0);
  EXPECT_NEAR(F.DeltaT * 86400, 63.874, 1e-3);
  // Both Julian days are in days, so DeltaT adds directly.
  EXPECT_DOUBLE_EQ(F.JDTT, F.JDUT + F.DeltaT);
}

// Meeus, Astronomical Algorithms, ex. 12.a and 22.a: 1987-04-10 0h UT. The apparent sidereal
// time and the nutation differ from the book by the terms the four-term series leaves out;
// the expected values are those of an independent port of the same series.
TEST_F(EscalasTiempo, SideralYNutacionMeeus) {
  const astro::TFechaJuliana F = astro::CalculaFechaJuliana(Fecha(1987, 4, 10));
  ASSERT_DOUBLE_EQ(F.JDUT, 2446895.5);
  const double gmst = astro::TiempoSidereoMedioGrados(F);
  // The degree value comes back near -162.3, so adding 360 compares it with the book's 197.69.
  EXPECT_NEAR(gmst + 360, 197.6931951, 1e-6) << "GMST " << gmst;
  EXPECT_NEAR(astro::TiempoSidereoMedio(F), (197.6931951 - 360) * kPi / 180, 1e-8);

  // Dividing degrees by 15 gives hours, and multiplying by 3600 gives seconds of time, to compare
  // with 13h10m46.1306s.
  const double gastSegundos = (astro::TiempoSidereoAparenteGrados(F) + 360) / 15 * 3600;
  const double esperado = 13 * 3600 + 10 * 60 + 46.1306;
  EXPECT_NEAR(gastSegundos, esperado, 0.01) << "GAST in seconds of time";

  double dpsi, deps;
  astro::Nutacion(F, dpsi, deps);
  // Converts radians to arcseconds.
  const double aSegundos = 180 / kPi * 3600;
  EXPECT_NEAR(dpsi * aSegundos, -3.8628, 1e-4);
  EXPECT_NEAR(deps * aSegundos, 9.4680, 1e-4);

  const double e0 = astro::OblicuidadMedia(F) * aSegundos;
  EXPECT_NEAR(e0, 23 * 3600 + 26 * 60 + 27.4066, 1e-3) << "mean obliquity in arcseconds";
  // The true obliquity is the mean obliquity plus the nutation in obliquity.
  EXPECT_NEAR(astro::OblicuidadVerdadera(F) * aSegundos, e0 + deps * aSegundos, 1e-9);
}

TEST_F(EscalasTiempo, SideralLocalEnCeroA360) {
  struct Caso {
    double fechaHora;
    double longitud;
  };
  const Caso casos[] = {
      {Fecha(1987, 4, 10), -179.9}, {Fecha(1987, 4, 10), 179.9}, {Fecha(2000, 1, 1, 12), -179.9},
      {Fecha(1950, 6, 1, 3), -180}, {Fecha(2024, 3, 20, 21), 0}, {-1.25, -179.9},
  };
  for (const Caso& c : casos) {
    const astro::TFechaJuliana F = astro::CalculaFechaJuliana(c.fechaHora);
    const double medio = astro::TiempoSidereoLocal(F, c.longitud);
    const double aparente = astro::TiempoSidereoAparenteLocal(F, c.longitud);
    for (double v : {medio, aparente}) {
      EXPECT_GE(v, 0) << c.fechaHora << " lon " << c.longitud;
      EXPECT_LT(v, 360) << c.fechaHora << " lon " << c.longitud;
    }
    // Local mean sidereal time equals GMST plus the longitude up to whole turns, so this quotient
    // must be an integer.
    const double vueltas = (medio - astro::TiempoSidereoMedioGrados(F) - c.longitud) / 360;
    EXPECT_NEAR(vueltas, std::nearbyint(vueltas), 1e-12) << c.fechaHora << " lon " << c.longitud;
  }
}

TEST_F(EscalasTiempo, ReduceRadianesPi) {
  struct Caso {
    double x, esperado;
  };
  // Results lie in (-pi, pi]: -pi maps to +pi, and 100 - 32pi is about -0.53.
  const Caso casos[] = {
      {kPi, kPi},   {-kPi, kPi},           {3 * kPi, kPi},          {-3 * kPi, kPi},
      {0, 0},       {2 * kPi, 0},          {kPi + 0.1, -kPi + 0.1}, {-kPi - 0.1, kPi - 0.1},
      {-0.5, -0.5}, {100, 100 - 32 * kPi},
  };
  for (const Caso& c : casos) {
    EXPECT_NEAR(astro::ReduceRadianesPi(c.x), c.esperado, 1e-12) << "x " << c.x;
  }
}

// Steps go through linear days, so they are exact across 1899-12-30, where the raw value
// jumps (-1.25 is 1899-12-29 06:00, 0.25 is 1899-12-30 06:00).
TEST_F(EscalasTiempo, PasosAlrededorDe18991230) {
  struct Caso {
    const char* paso;
    double desde;
    double dias;
    double fechaHora;
  };
  // From 0.25, stepping back 0.5 day gives linear -0.25, which is 1899-12-29 18:00, stored as
  // -1.75. MenosDias by -3 from -2.5 (linear -1.5) gives +1.5.
  const Caso casos[] = {
      {"Menos", 0.25, 0.5, -1.75},
      {"Mas", -1.25, 1.0, 0.25},
      {"Mas", -1.75, 0.5, 0.25},
      {"MenosDias", 1.5, 2, -1.5},
      {"Menos", 0.0, 0.020833333333333332, -1.9791666666666667},
      {"MenosDias", -2.5, -3, 1.5},
  };
  for (const Caso& c : casos) {
    const astro::TFechaJuliana F = astro::CalculaFechaJuliana(c.desde);
    astro::TFechaJuliana G;
    const std::string paso = c.paso;
    if (paso == "Mas")
      G = astro::FechaJulianaMas(F, c.dias);
    else if (paso == "Menos")
      G = astro::FechaJulianaMenos(F, c.dias);
    else
      G = astro::FechaJulianaMenosDias(F, static_cast<int>(c.dias));
    // Only Mas moves JDUT forward; both minus steps move it back by the given days.
    const double signo = paso == "Mas" ? 1 : -1;
    EXPECT_NEAR(G.FechaHora, c.fechaHora, 1e-12) << c.paso << " " << c.dias << " from " << c.desde;
    EXPECT_NEAR(G.JDUT - F.JDUT, signo * c.dias, 1e-9) << c.paso << " " << c.dias << " from " << c.desde;
    // Each stepped record recomputes DeltaT and keeps JDTT consistent with it.
    EXPECT_DOUBLE_EQ(G.JDTT, G.JDUT + G.DeltaT);
  }
}

TEST_F(EscalasTiempo, FechaJulianaATexto) {
  struct Caso {
    double fechaHora;
    bool conSegundos;
    const char* texto;
  };
  // Without seconds, the 5 seconds after 12:00 do not show in the text.
  const Caso casos[] = {
      {-1.25, true, "29/12/1899 06:00:00"},
      {Fecha(2000, 1, 1, 12) + 5.0 / 86400, false, "01/01/2000 12:00"},
      {Fecha(1987, 4, 10) + 0.75 + 59.0 / 86400, true, "10/04/1987 18:00:59"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(astro::FechaJulianaATexto(astro::CalculaFechaJuliana(c.fechaHora), c.conSegundos), c.texto)
        << c.fechaHora;
  }
}

}  // namespace
