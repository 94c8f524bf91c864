/*
 * Tests the historic civil-time rules against tables of known moments: Spain's standard and saving
 * offsets by place and moment, read on the wall clock or at a UTC instant, Argentina's by zone
 * name, and the helpers these rules lean on. Each table row is run through one call that must
 * return true, and the expected offsets are in hours. The last test also checks the error message
 * that the message collector of the test support records when two polygons differ in size.
 */
#include "astro/historic_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"
#include "toolkit/core/dates.h"

namespace {

using astro::TFechaHora;

// Builds a date-time as the day count from tk::CreaFecha plus the fraction of the day, taking
// year, month, day in that order while CreaFecha takes day, month, year. For example, 22:59 adds
// (22*3600 + 59*60) / 86400 = 82740 / 86400 ≈ 0.9576.
TFechaHora Momento(int anyo, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0) {
  return tk::CreaFecha(dia, mes, anyo, tk::kSinFecha) + (hora * 3600 + minuto * 60 + segundo) / 86400.0;
}

// Formats a moment for failure messages: the date joined with "/" and the time with ":".
std::string Texto(TFechaHora t) { return tk::FechaATexto(t, "/") + " " + tk::HoraATexto(t, ":"); }

// A named point in degrees, latitude positive north and longitude positive east, so Madrid's
// -3.7026 lies west of Greenwich.
struct TLugar {
  const char* nombre;
  double lat;
  double lon;
};
// The places pick out the regions the rules tell apart: per the cases below, Madrid falls inside
// polygon P42, Burgos outside every polygon, Valencia inside the main polygon and Tenerife in the
// Canaries.
constexpr TLugar kMadrid{"Madrid", 40.4165, -3.7026};
constexpr TLugar kBurgos{"Burgos", 42.3439, -3.6969};
constexpr TLugar kValencia{"Valencia", 39.4699, -0.3763};
constexpr TLugar kSevilla{"Seville", 37.3891, -5.9845};
constexpr TLugar kTenerife{"Santa Cruz de Tenerife", 28.4636, -16.2518};
constexpr TLugar kP12{"a P12 point", 42.6, 0.3};
// Inside P51A and outside P51B (checked by ray casting on both polygons): the boundary passed
// it between the two dates.
constexpr TLugar kCastellon{"Castellon", 39.9864, -0.0513};

// Wall-clock moments, the local forms of the rules.
TEST(OffsetsEspanya, LocalMoments) {
  // Offsets are in hours; porque is printed on failure, and an empty one shares the reason of the
  // row before it.
  struct Caso {
    TLugar lugar;
    TFechaHora local;
    double estandar;
    double ahorro;
    const char* porque;
  };
  // Most changes appear as a pair, one minute before and at the change, which shows each start is
  // included and each end excluded. For example, 15/04/1918 23:00 already has saving 1, and
  // 07/10/1918 01:00 no longer does.
  const Caso casos[] = {
      {kMadrid, Momento(1890, 6, 1), 0, 0, "no local mean time before 1901"},
      {kMadrid, Momento(1918, 4, 15, 22, 59), 0, 0, "window from 15/04/1918 23:00"},
      {kMadrid, Momento(1918, 4, 15, 23, 0), 0, 1, ""},
      {kMadrid, Momento(1918, 10, 7, 0, 59), 0, 1, "to 07/10/1918 01:00, excluded"},
      {kMadrid, Momento(1918, 10, 7, 1, 0), 0, 0, ""},
      {kMadrid, Momento(1937, 6, 1), 0, 0, "inside P42: summer time from 16/06 only"},
      {kBurgos, Momento(1937, 6, 1), 0, 1, "outside every polygon: from 22/05"},
      {kValencia, Momento(1938, 8, 1), 0, 2, "inside the main polygon"},
      {kSevilla, Momento(1938, 8, 1), 0, 1, ""},
      {kP12, Momento(1938, 6, 1), 0, 2, "P12 counts until 16/06/1938"},
      {kP12, Momento(1938, 6, 20), 0, 1, "and not after, P51B not consulted"},
      {kCastellon, Momento(1938, 5, 15), 0, 2, "between 30/04 and 18/07 the boundary is interpolated"},
      {kCastellon, Momento(1938, 8, 1), 0, 1, "from 18/07 P51B"},
      {kTenerife, Momento(1921, 6, 1), 0, 0, "Canaries before 1922"},
      {kTenerife, Momento(1930, 6, 1), -1, 0, ""},
      {kTenerife, Momento(1950, 6, 1), 0, 0, "from 16/03/1940 23:00"},
      {kMadrid, Momento(1940, 3, 16, 22, 59), 0, 0, "standard offset 1 from 16/03/1940 23:00"},
      {kMadrid, Momento(1940, 3, 16, 23, 0), 1, 0, ""},
      {kMadrid, Momento(1960, 7, 1), 1, 0, "1950-1973 without summer time"},
      {kMadrid, Momento(1978, 4, 2, 1, 59), 1, 0, "02/04/1978 02:00"},
      {kMadrid, Momento(1978, 4, 2, 2, 0), 1, 1, ""},
      {kMadrid, Momento(1990, 3, 25, 1, 59), 1, 0, "1981-1995: last Sunday of March at 02:00"},
      {kMadrid, Momento(1990, 3, 25, 2, 0), 1, 1, ""},
      {kMadrid, Momento(1990, 9, 30, 2, 59), 1, 1, "to the last Sunday of September 03:00"},
      {kMadrid, Momento(1990, 9, 30, 3, 0), 1, 0, ""},
      {kMadrid, Momento(1995, 9, 24, 2, 59), 1, 1, "1995 still ends on the last Sunday of September"},
      {kMadrid, Momento(1995, 10, 10), 1, 0, "so 10/10/1995 is on standard time"},
      {kMadrid, Momento(1996, 10, 10), 1, 1, "1996 runs to the last Sunday of October"},
      {kMadrid, Momento(2020, 10, 25, 2, 59), 1, 1, "from 1996 October"},
      {kMadrid, Momento(2020, 10, 25, 3, 0), 1, 0, ""},
      {kTenerife, Momento(2020, 3, 29, 0, 59), 0, 0, "Canaries change at 01:00 local (01:00 UTC)"},
      {kTenerife, Momento(2020, 3, 29, 1, 0), 0, 1, ""},
      {kTenerife, Momento(2020, 10, 25, 1, 59), 0, 1, "and back at 02:00 summer time (01:00 UTC)"},
      {kTenerife, Momento(2020, 10, 25, 2, 0), 0, 0, ""},
  };
  for (const Caso& c : casos) {
    // Both outputs start at 99, which is no real offset, so a call that returns true without
    // writing them fails the EXPECT_EQ below.
    double e = 99;
    double a = 99;
    EXPECT_TRUE(astro::OffsetsEspanya(c.local, c.lugar.lat, c.lugar.lon, e, a));
    EXPECT_EQ(e, c.estandar) << c.lugar.nombre << " " << Texto(c.local) << " " << c.porque;
    EXPECT_EQ(a, c.ahorro) << c.lugar.nombre << " " << Texto(c.local) << " " << c.porque;
  }
}

// The same rules at UTC instants: a change read on the wall clock happens at that reading
// minus the offsets in force before it.
TEST(OffsetsEspanya, UtcInstants) {
  // Here the moment is UTC. The expected change instant is the wall-clock reading minus the
  // standard and saving offsets in force before it.
  struct Caso {
    TLugar lugar;
    TFechaHora utc;
    double estandar;
    double ahorro;
    const char* porque;
  };
  // Worked rows: Valencia 30/04/1938 23:00 read with 0 + 1 gives 22:00 UTC, and the end at
  // 03/10/1938 00:00 read with 0 + 2 gives 22:00 UTC on 02/10. Tenerife's 23:00 at standard -1
  // gives 00:00 UTC on 17/03/1940, and Madrid's 2020 October 03:00 at 1 + 1 gives 01:00 UTC.
  const Caso casos[] = {
      {kMadrid, Momento(2020, 3, 29, 0, 59, 59), 1, 0, "01:00 UTC"},
      {kMadrid, Momento(2020, 3, 29, 1, 0, 0), 1, 1, ""},
      {kMadrid, Momento(2020, 10, 25, 0, 59, 59), 1, 1, ""},
      {kMadrid, Momento(2020, 10, 25, 1, 0, 0), 1, 0, ""},
      {kTenerife, Momento(2020, 3, 29, 0, 59, 59), 0, 0, "the Canaries at 01:00 UTC too"},
      {kTenerife, Momento(2020, 3, 29, 1, 0, 0), 0, 1, ""},
      {kMadrid, Momento(1918, 4, 15, 22, 59, 59), 0, 0, "from 23:00 with offsets 0"},
      {kMadrid, Momento(1918, 4, 15, 23, 0, 0), 0, 1, ""},
      {kMadrid, Momento(1918, 10, 6, 23, 59, 59), 0, 1, "to 01:00 summer time"},
      {kMadrid, Momento(1918, 10, 7, 0, 0, 0), 0, 0, ""},
      {kValencia, Momento(1938, 4, 30, 21, 59, 59), 0, 1, "30/04/1938 23:00 read with saving 1"},
      {kValencia, Momento(1938, 4, 30, 22, 0, 0), 0, 2, ""},
      {kValencia, Momento(1938, 10, 2, 21, 59, 59), 0, 2, "to 03/10/1938 00:00 with saving 2"},
      {kValencia, Momento(1938, 10, 2, 22, 0, 0), 0, 0, ""},
      {kMadrid, Momento(1940, 3, 16, 22, 59, 59), 0, 0, ""},
      {kMadrid, Momento(1940, 3, 16, 23, 0, 0), 1, 0, ""},
      {kTenerife, Momento(1940, 3, 16, 23, 59, 59), -1, 0, "23:00 on the islands' clock"},
      {kTenerife, Momento(1940, 3, 17, 0, 0, 0), 0, 0, ""},
      {kCastellon, Momento(1938, 5, 15), 0, 2, "area tested on local standard time"},
      {kCastellon, Momento(1938, 8, 1), 0, 1, ""},
  };
  for (const Caso& c : casos) {
    double e = 99;
    double a = 99;
    EXPECT_TRUE(astro::OffsetsEspanyaUTC(c.utc, c.lugar.lat, c.lugar.lon, e, a));
    EXPECT_EQ(e, c.estandar) << c.lugar.nombre << " " << Texto(c.utc) << " UTC " << c.porque;
    EXPECT_EQ(a, c.ahorro) << c.lugar.nombre << " " << Texto(c.utc) << " UTC " << c.porque;
  }
}

TEST(OffsetsArgentina, LocalAndUtc) {
  struct Caso {
    const char* zona;
    TFechaHora momento;
    bool utc;
    double estandar;
    double ahorro;
    const char* porque;
  };
  // Zone names are matched without regard to case, as the San Luis row in lower case shows.
  // Mendoza shows that zones differ in the same season.
  const char* ba = "America/Argentina/Buenos_Aires";
  // UTC rows: 01/05/1974 00:00 read at -4 + 2 = -2 gives 02:00 UTC, and 01/12/1988 00:00 read at
  // -3 gives 03:00 UTC. The end 04/03/1989 00:00 read at -2 gives 02:00 UTC, which is still
  // inside, so this window's end is inclusive like the 1931 one on the wall clock.
  const Caso casos[] = {
      {ba, Momento(1915, 1, 1), false, -4.28, 0, "before 01/05/1920"},
      {ba, Momento(1931, 1, 15), false, -4, 1, "01/12/1930-31/03/1931"},
      {ba, Momento(1931, 3, 31, 0, 0), false, -4, 1, "inclusive at 00:00 of the last day"},
      {ba, Momento(1931, 3, 31, 0, 0, 1), false, -4, 0, "and no later"},
      {ba, Momento(1935, 1, 15), false, -4, 1, "November to February"},
      {ba, Momento(1935, 6, 15), false, -4, 0, ""},
      {ba, Momento(1950, 6, 15), false, -4, 1, "01/10/1946-30/09/1963"},
      {ba, Momento(1974, 4, 30, 12), false, -4, 2, "after 22/01/1974 until 01/05/1974"},
      {ba, Momento(1974, 5, 1), false, -3, 0, ""},
      {ba, Momento(2008, 6, 1), false, -3, 0, ""},
      {ba, Momento(2009, 1, 15), false, -3, 1, "2008-09 summer"},
      {"America/Argentina/Mendoza", Momento(2009, 1, 15), false, -3, 0, "Mendoza kept standard time"},
      {"america/argentina/san_luis", Momento(2009, 1, 15), false, -3, 0, "names ignore case"},
      {ba, Momento(1974, 5, 1, 1, 59, 59), true, -4, 2, "01/05/1974 00:00 read at -4 + 2"},
      {ba, Momento(1974, 5, 1, 2, 0, 0), true, -3, 0, ""},
      {ba, Momento(1988, 12, 1, 2, 59, 59), true, -3, 0, "01/12/1988 00:00 read at -3"},
      {ba, Momento(1988, 12, 1, 3, 0, 0), true, -3, 1, ""},
      {ba, Momento(1989, 3, 4, 2, 0, 0), true, -3, 1, "04/03/1989 00:00 (at -2) still inside"},
      {ba, Momento(1989, 3, 4, 2, 0, 1), true, -3, 0, ""},
  };
  for (const Caso& c : casos) {
    double e = 99;
    double a = 99;
    if (c.utc) {
      EXPECT_TRUE(astro::OffsetsArgentinaUTC(c.momento, c.zona, e, a));
    } else {
      EXPECT_TRUE(astro::OffsetsArgentina(c.momento, c.zona, e, a));
    }
    const std::string caso = std::string(c.zona) + " " + Texto(c.momento) + (c.utc ? " UTC " : " ") + c.porque;
    // Standard offsets such as -4.28 are fractional, so they are compared within 1e-12, while
    // saving offsets are whole hours and compared exactly.
    EXPECT_NEAR(e, c.estandar, 1e-12) << caso;
    EXPECT_EQ(a, c.ahorro) << caso;
  }
}

TEST(HistoricRules, Helpers) {
  struct CasoDomingo {
    int mes;
    int anyo;
    TFechaHora dia;
  };
  // The expected value is midnight of the Sunday. The February 2021 row fails if the search skips
  // the month's last day.
  const CasoDomingo domingos[] = {
      {3, 2024, Momento(2024, 3, 31)},
      {10, 2023, Momento(2023, 10, 29)},
      {9, 1990, Momento(1990, 9, 30)},
      {2, 2021, Momento(2021, 2, 28)},  // the last day itself is a Sunday
  };
  for (const CasoDomingo& c : domingos) {
    EXPECT_EQ(astro::LastSundayOfMonth(c.mes, c.anyo), c.dia) << c.mes << "/" << c.anyo;
  }

  struct CasoCanarias {
    double lat;
    double lon;
    bool canarias;
  };
  // The in-or-out rows bound the Canaries test: Tenerife and 29.9N 13.1W are in, while 30N 14W,
  // 29N 13W and Madrid are out.
  const CasoCanarias canarias[] = {
      {28.4636, -16.2518, true}, {29.9, -13.1, true}, {30.0, -14, false}, {29, -13, false}, {40.4, -3.7, false}};
  for (const CasoCanarias& c : canarias) {
    EXPECT_EQ(astro::IsCanaryIslands(c.lat, c.lon), c.canarias) << c.lat << ", " << c.lon;
  }

  // The window bounds are given as text "dd/mm/yyyy hh:mm". The start instant counts as inside,
  // the end instant as outside.
  EXPECT_TRUE(astro::DateTimeWindow(Momento(1918, 4, 15, 23), "15/04/1918 23:00", "07/10/1918 01:00"));
  EXPECT_FALSE(astro::DateTimeWindow(Momento(1918, 10, 7, 1), "15/04/1918 23:00", "07/10/1918 01:00"));
  // Date-only windows include their last day only at its midnight: 18/10/2008 00:00 is in and
  // 00:01 is out. The end written with "-" shows that this separator is read too.
  EXPECT_TRUE(astro::DateInWindow(Momento(2008, 10, 18), "01/10/2008", "18-10-2008"));
  EXPECT_FALSE(astro::DateInWindow(Momento(2008, 10, 18, 0, 1), "01/10/2008", "18-10-2008"));

  // The rule switches on at 02:00 on 31/03/2024 and does not apply in 1980. LocalMoments places
  // its start in 1981.
  EXPECT_TRUE(astro::SpainEuDstActive(Momento(2024, 3, 31, 2, 0)));
  EXPECT_FALSE(astro::SpainEuDstActive(Momento(2024, 3, 31, 1, 59)));
  EXPECT_FALSE(astro::SpainEuDstActive(Momento(1980, 7, 1)));  // before the rule
  // Valencia is in the zone on 01/08/1938, but not on 04/10/1938, after the 03/10 end, nor on
  // 21/05/1937.
  EXPECT_TRUE(astro::SpainCivilWarZone(Momento(1938, 8, 1), kValencia.lat, kValencia.lon));
  EXPECT_FALSE(astro::SpainCivilWarZone(Momento(1938, 10, 4), kValencia.lat, kValencia.lon));
  EXPECT_FALSE(astro::SpainCivilWarZone(Momento(1937, 5, 21), kValencia.lat, kValencia.lon));
}

TEST(InterpolaZonas, PointByPointAndUnequalSizes) {
  // Each polygon is a list of points, and InterpolaZonas moves each point in a straight line in
  // time from a at tA to b at tB.
  const tk::TMatrizCoordsF a = {{40, -2}, {41, -1}, {40, 0}};
  const tk::TMatrizCoordsF b = {{42, -4}, {41, 1}, {40, 2}};
  const TFechaHora tA = Momento(1938, 4, 30);
  const TFechaHora tB = Momento(1938, 7, 18);  // 79 days later
  struct Caso {
    TFechaHora t;
    tk::TCoordF primero;
    tk::TCoordF tercero;
  };
  // Halfway is 79 / 2 = 39.5 days after 30/04, which is 08/06 at 12:00. There the first point is
  // ((40 + 42) / 2, (-2 - 4) / 2) = (41, -3) and the third is (40, (0 + 2) / 2) = (40, 1). The
  // second point has x = 41 in both polygons, so it stays 41 throughout.
  const Caso casos[] = {
      {tA, {40, -2}, {40, 0}}, {tB, {42, -4}, {40, 2}}, {Momento(1938, 6, 8, 12), {41, -3}, {40, 1}},  // halfway
  };
  for (const Caso& c : casos) {
    const tk::TMatrizCoordsF r = astro::InterpolaZonas(a, b, tA, tB, c.t);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_FLOAT_EQ(r[0].x, c.primero.x) << Texto(c.t);
    EXPECT_FLOAT_EQ(r[0].y, c.primero.y) << Texto(c.t);
    EXPECT_FLOAT_EQ(r[1].x, 41) << Texto(c.t);
    EXPECT_FLOAT_EQ(r[2].x, c.tercero.x) << Texto(c.t);
    EXPECT_FLOAT_EQ(r[2].y, c.tercero.y) << Texto(c.t);
  }
  // Polygons of equal size must raise no message.
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());

  const tk::TMatrizCoordsF corto = {{1, 1}};
  // With unequal sizes the result keeps a's size and a's first point, and exactly one error
  // message is recorded, with the title and type checked below.
  const tk::TMatrizCoordsF r = astro::InterpolaZonas(a, corto, tA, tB, Momento(1938, 6, 1));
  ASSERT_EQ(r.size(), a.size());
  EXPECT_FLOAT_EQ(r[0].x, 40);
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, "InterpolaZonas: las matrices no tienen el mismo tamaño");
  EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Error");
  EXPECT_EQ(prueba::Mensajes().mensajes[0].tipo, "error");
}

}  // namespace
