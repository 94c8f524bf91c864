/*
 * Checks the date-time helpers. A value counts days from 1899-12-30, with the time of day as the
 * fraction; before day 0 the time stays a positive fraction under a negative day, so -1.25 is
 * 06:00 on the day before. The value -999999 means no date: failed builders and parsers return it,
 * and the text forms render it as empty. Parsers that fill a missing month or year read the clock,
 * so those tests run under a fixture that pins it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "toolkit/core/civil_days.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/dates.h"

namespace {

// Date-time number of a civil date, from the civil-day arithmetic (spreadsheet serials:
// 2024-02-29 is 45351, 1990-12-31 is 33238, 2026-05-10 is 46152).
double Dia(int y, unsigned m, unsigned d) { return static_cast<double>(tk::DiasDesdeCivil(y, m, d) + 25569); }

// The fixture adds 0.5, so "now" reads noon, well away from a day boundary.
constexpr double kHoy = 46152;  // 2026-05-10
// One second as a fraction of a day.
constexpr double kSeg = 1.0 / 86400;

// The parsers read the current month and year from the clock.
class RelojFijo : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed clock, so the month and year defaults do not depend on when the suite runs.
    tk::FijaReloj([] { return kHoy + 0.5; });
  }
  // Clears the fixed clock so later tests do not inherit it.
  void TearDown() override { tk::FijaReloj({}); }
};

// Arithmetic works on the real timeline, not the raw numbers. -1.25 plus one day lands at 0.25,
// and -0.5 and 0.5 name the same instant, noon of day 0. A value within a hair of a whole day
// snaps to it, keeping its sign.
TEST(DiasLineales, StepsAcrossDayZero) {
  struct Caso {
    const char* operacion;
    double obtenido;
    double esperado;
  };
  // CombinaFechaHora keeps only the first argument's whole day and takes the time from the
  // magnitude of the second's fraction, so (7.2, -1.25) gives 7.25. The linear form writes -1.25
  // as -1 + 0.25 = -0.75; -1.5 linear is day -2 at noon, -2.5.
  const Caso casos[] = {
      {"SumaDias(-1.25, 1)", tk::SumaDias(-1.25, 1), 0.25},
      {"SumaDias(0.25, -1)", tk::SumaDias(0.25, -1), -1.25},
      {"SumaDias(-1.25, -1)", tk::SumaDias(-1.25, -1), -2.25},
      {"SumaDias(-0.5, 0.25)", tk::SumaDias(-0.5, 0.25), 0.75},  // -0.5 is 1899-12-30 12:00 too
      {"SumaDias(10.5, 0.25)", tk::SumaDias(10.5, 0.25), 10.75},
      {"SumaDias(-2.0000000001, 0)", tk::SumaDias(-2.0000000001, 0), -2},  // snapped
      {"SumaDias(-2.9999999999, 0)", tk::SumaDias(-2.9999999999, 0), -3},
      {"DiferenciaDias(0.25, -1.25)", tk::DiferenciaDias(0.25, -1.25), 1},
      {"DiferenciaDias(-3.75, -1.25)", tk::DiferenciaDias(-3.75, -1.25), -1.5},
      {"DiferenciaDias(5, 2)", tk::DiferenciaDias(5, 2), 3},
      {"CombinaFechaHora(-3, 0.75)", tk::CombinaFechaHora(-3, 0.75), -3.75},
      {"CombinaFechaHora(-3.9, 0.75)", tk::CombinaFechaHora(-3.9, 0.75), -3.75},
      {"CombinaFechaHora(7.2, -1.25)", tk::CombinaFechaHora(7.2, -1.25), 7.25},
      {"CombinaFechaHora(-1, 0)", tk::CombinaFechaHora(-1, 0), -1},
      {"DateTimeToLinearDays(-1.25)", tk::DateTimeToLinearDays(-1.25), -0.75},
      {"LinearDaysToDateTime(-1.5)", tk::LinearDaysToDateTime(-1.5), -2.5},
      {"LinearDaysToDateTime(-0.75)", tk::LinearDaysToDateTime(-0.75), -1.25},
  };
  for (const Caso& c : casos) EXPECT_NEAR(c.obtenido, c.esperado, 1e-12) << c.operacion;
  // Order is judged on the linear timeline; the raw numbers would order the last case backwards.
  EXPECT_TRUE(tk::EsPosterior(0.25, -1.25));
  EXPECT_FALSE(tk::EsPosterior(-1.25, 0.25));
  EXPECT_TRUE(tk::EsPosterior(-1.75, -1.25));  // 18:00 after 06:00 on 1899-12-29
}

// CreaFecha returns its fourth argument for an impossible day or month, and for a year outside
// 1..9999. CambiaAnyo keeps the day, month and time. For 29 February moved to a year without it,
// the value comes back unchanged. Moved before day 0, the time keeps its meaning, becoming a
// subtracted fraction: 06:00 is -0.25 below the whole day.
TEST(Fechas, CreationAndCalendar) {
  struct Caso {
    const char* operacion;
    double obtenido;
    double esperado;
  };
  const Caso casos[] = {
      {"CreaFecha(29, 2, 2024)", tk::CreaFecha(29, 2, 2024, -1), 45351},
      {"CreaFecha(30, 12, 1899)", tk::CreaFecha(30, 12, 1899, -1), 0},
      {"CreaFecha(29, 12, 1899)", tk::CreaFecha(29, 12, 1899, -1), -1},
      {"CreaFecha(1, 1, 1)", tk::CreaFecha(1, 1, 1, -1), -693593},
      {"CreaFecha(31, 12, 9999)", tk::CreaFecha(31, 12, 9999, -1), 2958465},
      {"CreaFecha(29, 2, 2023)", tk::CreaFecha(29, 2, 2023, -1), -1},
      {"CreaFecha(29, 2, 1900)", tk::CreaFecha(29, 2, 1900, -1), -1},
      {"CreaFecha(0, 1, 2000)", tk::CreaFecha(0, 1, 2000, -1), -1},
      {"CreaFecha(1, 13, 2000)", tk::CreaFecha(1, 13, 2000, -1), -1},
      {"CreaFecha(1, 1, 0)", tk::CreaFecha(1, 1, 0, -1), -1},
      {"CreaFecha(1, 1, 10000)", tk::CreaFecha(1, 1, 10000, -1), -1},
      {"PrimeroDeAnyo(1991)", tk::PrimeroDeAnyo(1991), 33239},
      {"PrimeroDeAnyo(0)", tk::PrimeroDeAnyo(0), -999999},
      {"CambiaAnyo(2024-02-29 12:00, 2023)", tk::CambiaAnyo(45351.5, 2023), 45351.5},
      {"CambiaAnyo(2024-02-29 12:00, 2028)", tk::CambiaAnyo(45351.5, 2028), Dia(2028, 2, 29) + 0.5},
      {"CambiaAnyo(2024-03-01 06:00, 1899)", tk::CambiaAnyo(45352.25, 1899), Dia(1899, 3, 1) - 0.25},
      {"CambiaAnyo(1899-12-29 06:00, 2000)", tk::CambiaAnyo(-1.25, 2000), Dia(2000, 12, 29) + 0.25},
  };
  for (const Caso& c : casos) EXPECT_DOUBLE_EQ(c.obtenido, c.esperado) << c.operacion;

  struct Mes {
    int mes, anyo, dias;
  };
  // February follows the leap rules, where 1900 has 28 days and 2000 has 29. A month outside 1..12
  // has 0 days.
  const Mes meses[] = {{2, 2024, 29}, {2, 2023, 28},  {2, 1900, 28}, {2, 2000, 29},
                       {4, 2023, 30}, {12, 2023, 31}, {0, 2023, 0},  {13, 2023, 0}};
  for (const Mes& m : meses) EXPECT_EQ(tk::DiasDelMes(m.mes, m.anyo), m.dias) << m.mes << "/" << m.anyo;
}

// Days run 1 for Monday to 7 for Sunday, and the no-date value gives 0. The day, not the raw
// number, decides: -0.5 is still day 0's Saturday.
TEST(Fechas, IsoWeekday) {
  struct Caso {
    double valor;
    int esperado;
  };
  // 1899-12-30 was a Saturday; 2024-02-29 a Thursday; 0001-01-01 a Monday.
  const Caso casos[] = {{0, 6}, {-1.25, 5}, {-0.5, 6}, {1, 7}, {2, 1}, {45351.9, 4}, {-693593, 1}, {-999999, 0}};
  for (const Caso& c : casos) EXPECT_EQ(tk::DiaSemanaISO(c.valor), c.esperado) << c.valor;
}

// The separator goes between fields, and an empty one packs the fields together. The no-date
// value, or any value out of range, gives empty text.
TEST(Fechas, TextForms) {
  struct Caso {
    const char* operacion;
    std::string obtenido;
    const char* esperado;
  };
  // Built from seconds, so the expected "18:05:09" checks that no second is lost to rounding.
  const double tarde = 45351 + 18 * 3600 * kSeg + 5 * 60 * kSeg + 9 * kSeg;  // 2024-02-29 18:05:09
  const Caso casos[] = {
      {"FechaATexto(-1.25, /)", tk::FechaATexto(-1.25, "/"), "29/12/1899"},
      {"HoraATexto(-1.25, :)", tk::HoraATexto(-1.25, ":"), "06:00:00"},
      {"FechaATexto(tarde, -)", tk::FechaATexto(tarde, "-"), "29-02-2024"},
      {"FechaATextoAMD(tarde, -)", tk::FechaATextoAMD(tarde, "-"), "2024-02-29"},
      {"HoraATexto(tarde, :)", tk::HoraATexto(tarde, ":"), "18:05:09"},
      {"HoraMinATexto(tarde, h)", tk::HoraMinATexto(tarde, "h"), "18h05"},
      {"FechaATexto(0001-01-01, empty)", tk::FechaATexto(-693593, ""), "01010001"},
      {"FechaATexto(-999999)", tk::FechaATexto(-999999, "/"), ""},
      {"FechaATexto(-1e7)", tk::FechaATexto(-1e7, "/"), ""},
      {"FechaATextoAMD(-999999)", tk::FechaATextoAMD(-999999, "/"), ""},
      {"HoraATexto(-999999)", tk::HoraATexto(-999999, ":"), ""},
      {"HoraMinATexto(-999999)", tk::HoraMinATexto(-999999, ":"), ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.obtenido, c.esperado) << c.operacion;
}

// TextoAFechaRapido takes day, month and year from fixed positions of the first ten characters. It
// ignores the separator characters and any trailing text. A short or non-numeric text, or an
// impossible date, gives -999999.
TEST(Fechas, FixedFormText) {
  struct Caso {
    const char* texto;
    double esperado;
  };
  const Caso casos[] = {
      {"18-10-2008", Dia(2008, 10, 18)},
      {"29/02/2024 extra", 45351},
      {"31/02/2024", -999999},  // impossible date
      {"1a/02/2024", -999999},
      {"18-10-200", -999999},  // too short: nothing is read past the end
      {"", -999999},
  };
  for (const Caso& c : casos) EXPECT_DOUBLE_EQ(tk::TextoAFechaRapido(c.texto), c.esperado) << c.texto;
}

// Separators between date parts and commas become single spaces, outer blanks go, blanks before a
// colon are dropped, and an "h" between hour and minutes becomes a space.
TEST(Fechas, Normalisation) {
  struct Caso {
    const char* texto;
    const char* esperado;
  };
  const Caso casos[] = {
      {"12/03/2020, 10:30", "12 03 2020 10:30"},
      {"  1990.12.31  ", "1990 12 31"},
      {"10 :30", "10:30"},
      {"10h30", "10 30"},
      {"", ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(tk::NormalizaFechaHora(c.texto), c.esperado) << c.texto;
}

using ParserFechas = RelojFijo;

// LeeFecha swaps a year-first text, and LeeFechaAMD accepts a day-first one. A missing month or
// year comes from the pinned clock. Two-digit years 0..45 fall in the 2000s and 46 falls in the
// 1900s, while three digits are taken as written. LeeFechaHora requires neither part: a bad time
// leaves the date alone, and a bad date leaves the time alone, 10:30 being 0.4375. Numbers too
// large for 32 bits fail without throwing.
TEST_F(ParserFechas, DayFirstAndYearFirstDates) {
  enum Lector { kFecha, kAMD, kFechaHora };
  struct Caso {
    Lector lector;
    const char* texto;
    bool ok;
    double esperado;
  };
  const Caso casos[] = {
      {kFecha, "29/2/2023", false, -999999},
      {kFecha, "29-2-2024 18:30", true, 45351},  // time dropped
      {kFecha, "1990.12.31", true, 33238},       // year written first is swapped
      {kAMD, "31/12/1990", true, 33238},         // day written first in a year-first text
      {kAMD, "1990/12/31", true, 33238},
      {kFecha, "7", true, Dia(2026, 5, 7)},
      {kFecha, "7/12", true, Dia(2026, 12, 7)},
      {kFecha, "", false, -999999},
      {kFecha, "abc", false, -999999},
      {kFecha, "1/1/45", true, Dia(2045, 1, 1)},
      {kFecha, "1/1/46", true, Dia(1946, 1, 1)},
      {kFecha, "1/1/0", true, Dia(2000, 1, 1)},
      {kFecha, "1/1/045", true, Dia(45, 1, 1)},  // three digits: taken as written
      {kFecha, "1/1/10000", false, -999999},
      {kFecha, "31/4/2020", false, -999999},
      {kFecha, "12345678901/1/2000", false, -999999},  // beyond 32 bits: a failure, no exception
      {kFecha, "1/1/99999999999999999999", false, -999999},
      {kFecha, "10:30", false, -999999},  // time only: the date is required
      {kFechaHora, "10:30", true, 0.4375},
      {kFechaHora, "", false, -999999},
      {kFechaHora, "12/03/2020, 10:30", true, Dia(2020, 3, 12) + 0.4375},
      {kFechaHora, "29/12/1899 06:00", true, -1.25},
      {kFechaHora, "12/03/2020 25:00", true, Dia(2020, 3, 12)},  // a bad time is not required
      {kFechaHora, "31/02/2020 10:30", true, 0.4375},            // a bad date is not required
      {kFechaHora, "10:99999999999", false, -999999},
  };
  for (const Caso& c : casos) {
    // Seeded with 123, so the check proves each reader writes its output, -999999, even when it
    // fails.
    double valor = 123;
    bool ok = false;
    switch (c.lector) {
      case kFecha: ok = tk::LeeFecha(c.texto, valor); break;
      case kAMD: ok = tk::LeeFechaAMD(c.texto, valor); break;
      case kFechaHora: ok = tk::LeeFechaHora(c.texto, valor); break;
    }
    EXPECT_EQ(ok, c.ok) << c.lector << " '" << c.texto << "'";
    EXPECT_NEAR(valor, c.esperado, 1e-9) << c.lector << " '" << c.texto << "'";
  }
}

// The Def variants return the caller's default when parsing fails. TextoAHora adds the time to its
// third argument, under the sign convention: "18:00" on day -3 gives -3.75. An invalid time
// returns the default alone, not combined with the day.
TEST_F(ParserFechas, EntriesWithDefaults) {
  struct Caso {
    const char* operacion;
    double obtenido;
    double esperado;
  };
  const Caso casos[] = {
      {"TextoAFechaHora('')", tk::TextoAFechaHora(""), -999999},
      {"TextoAFechaHora('x')", tk::TextoAFechaHora("x"), -999999},
      {"TextoAFechaHora('1/1/2000 12:00')", tk::TextoAFechaHora("1/1/2000 12:00"), Dia(2000, 1, 1) + 0.5},
      {"TextoAFechaHoraDef('x', 7)", tk::TextoAFechaHoraDef("x", 7), 7},
      {"TextoAFechaHoraDef('6:00', 7)", tk::TextoAFechaHoraDef("6:00", 7), 0.25},
      {"TextoAFecha('31/12/1990', 7)", tk::TextoAFecha("31/12/1990", 7), 33238},
      {"TextoAFechaDef('29/2/2023', 7)", tk::TextoAFechaDef("29/2/2023", 7), 7},
      {"TextoAHoraDef('abc', -999999)", tk::TextoAHoraDef("abc", -999999), -999999},
      {"TextoAHoraDef('', 0)", tk::TextoAHoraDef("", 0), 0},
      {"TextoAHora('18:00', 0, -3)", tk::TextoAHora("18:00", 0, -3), -3.75},
      {"TextoAHora('6', 0, 2)", tk::TextoAHora("6", 0, 2), 2.25},
      {"TextoAHora('12:60', 9, 2)", tk::TextoAHora("12:60", 9, 2), 9},
  };
  for (const Caso& c : casos) EXPECT_NEAR(c.obtenido, c.esperado, 1e-9) << c.operacion;
}

// Hours must be 0..23 and minutes 0..59, and "h", "m" and "s" work as separators. A lone number is
// an hour. On failure the output is set to 0.
TEST(LeeHora, TimesOfDay) {
  struct Caso {
    const char* texto;
    bool ok;
    double esperado;
  };
  const Caso casos[] = {
      {"7:5", true, (7 * 3600 + 5 * 60) * kSeg},
      {"23:59:59", true, (23 * 3600 + 59 * 60 + 59) * kSeg},
      {"10h30m15s", true, (10 * 3600 + 30 * 60 + 15) * kSeg},
      {"0", true, 0},
      {"25:00", false, 0},
      {"24:00", false, 0},
      {"10:60", false, 0},
      {"abc", false, 0},
      {"", false, 0},
      {":30", false, 0},
  };
  for (const Caso& c : casos) {
    double hora = 123;
    EXPECT_EQ(tk::LeeHora(c.texto, hora), c.ok) << "'" << c.texto << "'";
    EXPECT_NEAR(hora, c.esperado, 1e-12) << "'" << c.texto << "'";
  }
}

}  // namespace
