/*
 * Table-driven tests of the toolkit's number and date-time formatting. FormateaNumero takes a
 * pattern plus explicit decimal and thousands characters. Its cases cover forced and optional
 * digits, grouping, quoted literals, ';'-separated sections for negative and zero values,
 * rounding, and non-finite input. FormateaFechaHora is checked with explicit date and time
 * separators, and also with the process-wide ones set through FijaFormatoProceso. Those
 * process-wide separators must be restored after use so that later tests see the original format.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "toolkit/core/format_patterns.h"
#include "toolkit/core/process_format.h"

namespace {

// Date-time numbers used below (days since 1899-12-30, as spreadsheet serial numbers):
// 2024-02-29 is 45351, 2024-03-05 is 45356.
constexpr double k29Feb2024 = 45351;
// One millisecond as a fraction of a day, since a day has 86,400,000 ms; for example, 1234 * kMs
// adds 1.234 s.
constexpr double kMs = 1.0 / 86400000;

TEST(FormateaNumero, PatternsOfTheProgram) {
  struct Caso {
    double x;
    const char* patron;
    char decimal;
    char miles;
    const char* esperado;
  };
  // In a pattern, ',' marks grouping and '.' marks the decimal point; both are printed as the
  // characters passed in. '0' always prints a digit and '#' prints one only when needed, so 0.5
  // with "#.##" loses its integer zero and gives ",5". An empty pattern still prints 1.5 as "1,5",
  // and 1e20 is grouped in full rather than in exponent form.
  const Caso casos[] = {
      {1234567, "#,##0", ',', '.', "1.234.567"},
      {1234567, "#,##0", '.', ',', "1,234,567"},
      {0, "#,##0", ',', '.', "0"},
      {999, "#,##0", ',', '.', "999"},
      {1000, "#,##0", ',', '.', "1.000"},
      {-1234567, "#,##0", ',', '.', "-1.234.567"},
      {3.5, "#,##0.00#####", ',', '.', "3,50"},
      {1234.1234567, "#,##0.00#####", ',', '.', "1.234,1234567"},
      {1234.5, "#,##0.00 €", ',', '.', "1.234,50 €"},
      {-1234.5, "#,##0.00 €", ',', '.', "-1.234,50 €"},
      {40.4168, "0.##########", ',', '.', "40,4168"},
      {5.0, "0.##########", ',', '.', "5"},
      {0.1 + 0.2, "0.###########", ',', '.', "0,3"},  // 0.30000000000000004 cut to 15 digits
      {12.5, "0.00", '.', ',', "12.50"},
      {7, "0", ',', '.', "7"},
      {7, "#0", ',', '.', "7"},
      {0, "#0", ',', '.', "0"},
      {0.04, "0.#", ',', '.', "0"},
      {0.05, "0.#", ',', '.', "0,1"},
      {3.75, "0.00 €", ',', '.', "3,75 €"},
      {123, "00000", ',', '.', "00123"},
      {12.3, "000.000", ',', '.', "012,300"},
      {0.5, "#.##", ',', '.', ",5"},
      {5, "0 'kg'", ',', '.', "5 kg"},
      {5, "0\"#\"", ',', '.', "5#"},
      {1e20, "#,##0", ',', '.', "100.000.000.000.000.000.000"},
      {1.5, "", ',', '.', "1,5"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(tk::FormateaNumero(c.x, c.patron, c.decimal, c.miles), c.esperado)
        << c.x << " with \"" << c.patron << "\"";
  }
}

// Rounding works on the 15-significant-digit form of the value. For example, 2.675 is stored as
// 2.67499999...; at 15 digits it becomes the tie 2.67500000000000, and half away from zero gives
// 2.68. A result that rounds to zero drops its minus sign ("0,00" for -0.001). For 9.96 with
// "0.#", the value rounds to 10.0, the optional digit is 0, and the decimal separator disappears
// with it.
TEST(FormateaNumero, RoundsHalfAwayFromZeroOnFifteenDigits) {
  struct Caso {
    double x;
    const char* patron;
    const char* esperado;
  };
  // 2.675 and 999.995 lie just below the tie in binary; their 15-digit forms are ties.
  const Caso casos[] = {
      {0.125, "0.00", "0,13"},  {2.675, "0.00", "2,68"}, {-2.675, "0.00", "-2,68"}, {999.995, "0.00", "1000,00"},
      {0.5, "0", "1"},          {1.5, "0", "2"},         {2.5, "0", "3"},           {-2.5, "0", "-3"},
      {0.0004, "0.00", "0,00"}, {0.006, "0.00", "0,01"}, {-0.001, "0.00", "0,00"},  {9.96, "0.#", "10"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(tk::FormateaNumero(c.x, c.patron, ',', '.'), c.esperado) << c.x << " with \"" << c.patron << "\"";
  }
}

// The section is chosen after rounding: the first for positive values, the second for negative
// ones (printed without an extra minus), and the third for zero. Text after a ';', including a
// leading space, is kept as a literal, which is why " -2,5" starts with a space.
TEST(FormateaNumero, SectionsForNegativeAndZero) {
  struct Caso {
    double x;
    const char* patron;
    const char* esperado;
  };
  const Caso casos[] = {
      {2.5, "+0.##; -0.##; 0.##", "+2,5"},
      {-2.5, "+0.##; -0.##; 0.##", " -2,5"},
      {0, "+0.##; -0.##; 0.##", " 0"},
      {0.001, "+0.##; -0.##; 0.##", " 0"},  // rounds to zero: the zero section
      {-3, "0.00;(0.00)", "(3,00)"},
      {-0.001, "0.00;(0.00)", "0,00"},  // no zero section: the first, without a sign
      {0, "0;-0;'cero'", "cero"},
      {0.004, "0.00;;'nada'", "nada"},
      {-4, "0;;'nada'", "-4"},   // empty negative section: the first with a sign
      {-4, "0;'a;b'0", "a;b4"},  // ";" inside quotes does not split
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(tk::FormateaNumero(c.x, c.patron, ',', '.'), c.esperado) << c.x << " with \"" << c.patron << "\"";
  }
}

// Non-finite values ignore the pattern and come out as fixed upper-case words.
TEST(FormateaNumero, NonFiniteValues) {
  EXPECT_EQ(tk::FormateaNumero(std::nan(""), "0.00", ',', '.'), "NAN");
  EXPECT_EQ(tk::FormateaNumero(INFINITY, "0.00", ',', '.'), "INF");
  EXPECT_EQ(tk::FormateaNumero(-INFINITY, "0.00", ',', '.'), "-INF");
}

TEST(FormateaFechaHora, Tokens) {
  struct Caso {
    double valor;
    const char* patron;
    const char* esperado;
  };
  // A fraction of 0.75 of a day is 18 h. For marzo, 7*3600 + 5*60 + 9 = 25509 s, which is then
  // divided by 86400.
  const double tarde = k29Feb2024 + 0.75;                          // 18:00
  const double conMs = tarde + 1234 * kMs;                         // 18:00:01.234
  const double marzo = 45356 + (7 * 3600 + 5 * 60 + 9) / 86400.0;  // 2024-03-05 07:05:09
  // In the pattern, '/' and ':' are replaced by the date and time separators passed in; tokens
  // ignore case, and '#' and quoted text are copied as they are. For -1.25, the integer part -1
  // gives 1899-12-29 and the fraction .25 gives 06:00. The value 0.99999999999 rounds at
  // millisecond precision up to the next midnight. NaN and out-of-range serials give an empty
  // string.
  const Caso casos[] = {
      {tarde, "dd/mm/yyyy hh:nn:ss", "29-02-2024 18.00.00"},
      {tarde, "DD/MM/YYYY", "29-02-2024"},
      {conMs, "yyyymmddhhnnsszzz", "20240229180001234"},
      {conMs, "yyyy_mm_dd", "2024_02_29"},
      {marzo, "d/m/yy", "5-3-24"},
      {marzo, "h:n:s", "7.5.9"},
      {marzo, "hh:mm", "07.05"},  // m after an hour is the minute
      {marzo, "hh' h 'mm", "07 h 05"},
      {marzo, "mm/dd hh", "03-05 07"},
      {tarde, "'Dia' d", "Dia 29"},
      {tarde, "#YYYY/MM/DD#", "#2024-02-29#"},
      {marzo + 5 * kMs, "z|zzz", "5|005"},
      {-1.25, "dd/mm/yyyy hh:nn", "29-12-1899 06.00"},
      {0.99999999999, "dd/mm/yyyy hh:nn:ss.zzz", "31-12-1899 00.00.00.000"},
      {-999999.0, "dd/mm/yyyy", ""},
      {std::nan(""), "dd/mm/yyyy", ""},
      {3e6, "yyyy", ""},  // beyond 9999-12-31
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(tk::FormateaFechaHora(c.valor, c.patron, '-', '.'), c.esperado)
        << c.valor << " with \"" << c.patron << "\"";
  }
}

TEST(FormateaFechaHora, ProcessSeparators) {
  const tk::TFormatoProceso antes = tk::FormatoProceso();
  tk::FijaFormatoProceso({',', '.', '.', ':'});
  EXPECT_EQ(tk::FormateaFechaHora(k29Feb2024 + 0.5, "dd/mm/yyyy hh:nn"), "29.02.2024 12:00");
  // EXPECT_EQ does not leave the test on failure, so this restore always runs.
  tk::FijaFormatoProceso(antes);
}

}  // namespace
