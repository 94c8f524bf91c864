/*
 * Tests the number helpers. LeeReal, LeeEntero and LeeMoneda return success and write the value.
 * The decimal separator is an argument, and the other of "." and "," is read as a thousands
 * separator. With extraer set, the first number is taken out of the surrounding text. Other tests
 * cover separator guessing with defaults, digit collection, zero padding, min and max with NaN,
 * formatting with fixed separators whatever the process format, and degrees-minutes-seconds text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "toolkit/core/numbers.h"
#include "toolkit/core/process_format.h"

namespace {

// Failures differ: some leave the output at this value and others write 0. The tables record which
// is which.
constexpr double kIntacto = 123.0;  // the value a parser must leave alone

TEST(LeeReal, BothSeparatorsAndFailures) {
  struct Caso {
    const char* texto;
    bool puntoEsDecimal;
    bool extraer;
    bool ok;
    double esperado;
  };
  // Example: "1.234,5" with a comma decimal gives 1234.5. With a point decimal, the comma is
  // dropped as a thousands separator and the result is 1.2345.
  const Caso casos[] = {
      {"1.234,5", false, false, true, 1234.5},
      {"1.234,5", true, false, true, 1.2345},  // "," removed as a thousands separator
      {"  -3,25 ", false, false, true, -3.25},
      {"+2,5", false, false, true, 2.5},
      {"5,", false, false, true, 5},
      {".5", true, false, true, 0.5},
      {"1e3", true, false, true, 1000},
      {"Precio: 12,50 EUR", false, true, true, 12.5},
      {"12 345", false, false, false, kIntacto},  // a blank inside fails
      {"- 5", false, false, false, kIntacto},
      {",", false, false, false, kIntacto},
      {".", true, false, false, kIntacto},
      {"", false, false, false, kIntacto},
      {"1,2,3", false, false, false, 0},
      {"abc", false, false, false, 0},
      {"12abc", false, false, false, 0},
      {"inf", true, false, false, 0},
      {"nan", true, false, false, 0},
      {"1e999", true, false, false, 0},
      {"0x10", true, false, false, 0},
  };
  for (const Caso& c : casos) {
    double valor = kIntacto;
    EXPECT_EQ(tk::LeeReal(c.texto, c.puntoEsDecimal, c.extraer, valor), c.ok)
        << "'" << c.texto << "' point " << c.puntoEsDecimal;
    EXPECT_DOUBLE_EQ(valor, c.esperado) << "'" << c.texto << "' point " << c.puntoEsDecimal;
  }
}

TEST(LeeEntero, ThousandsAndExtraction) {
  struct Caso {
    const char* texto;
    bool puntoEsDecimal;
    bool extraer;
    bool ok;
    int esperado;
  };
  // The full int range is accepted. One more than the maximum fails and writes 0. A fraction fails
  // as an integer.
  const Caso casos[] = {
      {"1.234", false, false, true, 1234},
      {"1,234", true, false, true, 1234},
      {"  -42 ", false, false, true, -42},
      {"2147483647", false, false, true, 2147483647},
      {"-2147483648", false, false, true, -2147483647 - 1},
      {"2147483648", false, false, false, 0},
      {"Código 25 €", false, true, true, 25},
      {"12abc", false, false, false, 0},
      {"1.5", true, false, false, 0},
      {"", false, false, false, 0},
  };
  for (const Caso& c : casos) {
    // Every failing case expects 0, so starting at 99 shows that LeeEntero always writes its
    // output.
    int valor = 99;
    EXPECT_EQ(tk::LeeEntero(c.texto, c.puntoEsDecimal, c.extraer, valor), c.ok) << "'" << c.texto << "'";
    EXPECT_EQ(valor, c.esperado) << "'" << c.texto << "'";
  }
}

TEST(LeeMoneda, SymbolOnEitherSide) {
  struct Caso {
    const char* texto;
    const char* simbolo;
    bool puntoEsDecimal;
    bool ok;
    double esperado;
  };
  // The symbol may come before or after the number. A different symbol, or the symbol alone,
  // fails.
  const Caso casos[] = {
      {"12,50 €", "€", false, true, 12.5}, {"€ 12,50", "€", false, true, 12.5}, {"$1,234.50", "$", true, true, 1234.5},
      {" 7 ", "€", false, true, 7},        {"12,50 $", "€", false, false, 0},   {"€", "€", false, false, 0},
  };
  for (const Caso& c : casos) {
    double valor = kIntacto;
    EXPECT_EQ(tk::LeeMoneda(c.texto, c.simbolo, c.puntoEsDecimal, valor), c.ok) << "'" << c.texto << "'";
    EXPECT_DOUBLE_EQ(valor, c.esperado) << "'" << c.texto << "'";
  }
}

TEST(TextosNumero, SeparatorGuessAndExtraction) {
  struct Guess {
    const char* texto;
    bool punto;
    double real;
  };
  // The guess follows the rightmost separator: "1,234.5" is point-decimal and "1.234,5" is
  // comma-decimal. With no separator, the guess is comma-decimal. TextoARealAuto falls back to 7
  // for empty text.
  const Guess guesses[] = {{"1,5", false, 1.5},        {"1.5", true, 1.5}, {"1,234.5", true, 1234.5},
                           {"1.234,5", false, 1234.5}, {"5", false, 5},    {"", false, 7}};
  for (const Guess& g : guesses) {
    EXPECT_EQ(tk::PuntoEsDecimal(g.texto), g.punto) << "'" << g.texto << "'";
    EXPECT_DOUBLE_EQ(tk::TextoARealAuto(g.texto, 7, false), g.real) << "'" << g.texto << "'";
  }

  struct Extraccion {
    const char* texto;
    const char* esperado;
  };
  // ExtraeNumero returns the number's own text with its sign and a trailing separator. Text with
  // no number comes back unchanged.
  const Extraccion extracciones[] = {
      {"abc 12,5 kg", "12,5"}, {"x-3.", "-3."}, {"T: +12", "+12"}, {"abc", "abc"}, {"", ""}};
  for (const Extraccion& e : extracciones) EXPECT_EQ(tk::ExtraeNumero(e.texto), e.esperado) << "'" << e.texto << "'";

  EXPECT_EQ(tk::TextoAEntero("x", 7, /*puntoEsDecimal=*/false, /*extraer=*/false), 7);
  EXPECT_DOUBLE_EQ(tk::TextoAReal("1,25", 7, /*puntoEsDecimal=*/false, /*extraer=*/false), 1.25);
}

TEST(TextosEntero, DigitsZerosAndDefaults) {
  struct Digitos {
    const char* texto;
    bool conMenos;
    int esperado;
  };
  // Only the digits are joined. With conMenos, a leading minus counts, but "1-2" gives 0. A value
  // beyond 32 bits also gives 0.
  const Digitos digitos[] = {
      {"a1b2c3", false, 123}, {"-12x", true, -12},       {"-12x", false, 12},
      {"abc", false, 0},      {"12345678901", false, 0},  // beyond 32 bits: 0, no exception
      {"1-2", true, 0},
  };
  for (const Digitos& d : digitos)
    EXPECT_EQ(tk::DigitosAEntero(d.texto, d.conMenos), d.esperado) << "'" << d.texto << "'";

  struct Defecto {
    const char* texto;
    int esperado;
  };
  // A leading blank is accepted. A trailing blank, hexadecimal, empty text or overflow give the
  // default.
  const Defecto defectos[] = {{" 42", 42}, {"-5", -5}, {"42 ", 7}, {"0x10", 7}, {"", 7}, {"99999999999", 7}};
  for (const Defecto& d : defectos) EXPECT_EQ(tk::TextoAEnteroDef(d.texto, 7), d.esperado) << "'" << d.texto << "'";

  // The padding counts the minus sign as a character, so -5 to width 4 is "00-5". A number longer
  // than the width is not cut.
  EXPECT_EQ(tk::CerosIzquierda(-5, 4), "00-5");
  EXPECT_EQ(tk::EnteroConCeros(42, 5), "00042");
  EXPECT_EQ(tk::CerosIzquierda(12345, 3), "12345");
  EXPECT_EQ(tk::DosDigitos(7), "07");
  EXPECT_EQ(tk::DosDigitos(10), "10");
  EXPECT_EQ(tk::DosDigitos(-5), "0-5");
}

TEST(LimitesReales, NanHandling) {
  const double nan = std::nan("");
  // NaN is handled by position: MinReal ignores a NaN first argument but returns a NaN second
  // argument.
  EXPECT_DOUBLE_EQ(tk::MinReal(nan, 1), 1);
  EXPECT_TRUE(std::isnan(tk::MinReal(1, nan)));
  EXPECT_DOUBLE_EQ(tk::MaxReal(nan, 1), 1);
  EXPECT_TRUE(std::isnan(tk::LimitaReal(nan, 0, 1)));
  EXPECT_FALSE(tk::EntreReales(nan, 0, 1));
  EXPECT_TRUE(tk::EntreReales(1, 0, 1));
  EXPECT_DOUBLE_EQ(tk::Max4(1, 5, 3, 2), 5);
  EXPECT_DOUBLE_EQ(tk::Min3(4, 2, 3), 2);
  EXPECT_EQ(tk::LimitaEntero(5, 0, 3), 3);
  EXPECT_EQ(tk::LimitaEntero(-1, 0, 3), 0);
  EXPECT_EQ(tk::SignoEntero(-7), -1);
}

TEST(FormateaReal, SeparatorsAreArguments) {
  // An odd process format must not leak into the fixed-separator formatting.
  const tk::TFormatoProceso antes = tk::FormatoProceso();
  // With these separators in the process format, the results below still use only "." and "," as
  // chosen by the arguments.
  tk::FijaFormatoProceso({'#', '_', '/', ':'});
  EXPECT_EQ(tk::FormateaReal(2.675, "0.00", false), "2,68");
  EXPECT_EQ(tk::FormateaReal(1234.5, "#,##0.00", true), "1,234.50");
  EXPECT_EQ(tk::FormateaRealSep(1234.5, "#,##0.00", false), "1.234,50");
  // Explicit characters: "." for decimals and a blank for thousands.
  EXPECT_EQ(tk::FormateaRealSep(1234.5, "#,##0.00", '.', ' '), "1 234.50");
  EXPECT_EQ(tk::FormatoProceso().separadorDecimal, '#');
  tk::FijaFormatoProceso(antes);
}

TEST(Angulos, SexagesimalTexts) {
  struct Caso {
    const char* operacion;
    std::string obtenido;
    const char* esperado;
  };
  // The sign picks the hemisphere letter, and zero counts as S or W. Seconds round to tenths and
  // carry over: for -3.70379, 0.70379 × 60 = 42.2274 gives 42', and 0.2274 × 60 = 13.644 gives
  // 13.6". The second argument is inserted after each unit.
  const Caso casos[] = {
      {"LatitudATexto(40.25)", tk::LatitudATexto(40.25, "", "°", "'", "\""), "40°15'0.0\"N"},
      {"LatitudATexto(-33.5)", tk::LatitudATexto(-33.5, "", "°", "'", "\""), "33°30'0.0\"S"},
      {"LatitudATexto(0)", tk::LatitudATexto(0, "", "°", "'", "\""), "0°0'0.0\"S"},
      {"LatitudATexto(2.3)", tk::LatitudATexto(2.3, "", "°", "'", "\""), "2°18'0.0\"N"},  // not 17'60.0"
      {"LatitudATexto(-0.5)", tk::LatitudATexto(-0.5, "", "°", "'", "\""), "0°30'0.0\"S"},
      {"LongitudATexto(-3.70379)", tk::LongitudATexto(-3.70379, "", "°", "'", "\""), "3°42'13.6\"W"},
      {"LongitudATexto(0.999999999)", tk::LongitudATexto(0.999999999, "", "°", "'", "\""), "1°0'0.0\"E"},
      {"LongitudATexto(0)", tk::LongitudATexto(0, "", "°", "'", "\""), "0°0'0.0\"W"},
      {"LatitudATexto(40.25, blank)", tk::LatitudATexto(40.25, " ", "º", "'", "\""), "40º 15' 0.0\"N"},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.obtenido, c.esperado) << c.operacion;

  struct Partes {
    double x;
    int grados, minutos;
    double segundos;
  };
  // The sign goes on the degrees only. -0.99999999 rounds to -1°0'0". NaN gives all zeros.
  const Partes partes[] = {{-2.3, -2, 18, 0}, {10.5125, 10, 30, 45}, {-0.99999999, -1, 0, 0}, {std::nan(""), 0, 0, 0}};
  for (const Partes& p : partes) {
    const tk::TGradosMinSeg g = tk::GradosMinSeg(p.x);
    EXPECT_EQ(g.grados, p.grados) << p.x;
    EXPECT_EQ(g.minutos, p.minutos) << p.x;
    EXPECT_NEAR(g.segundos, p.segundos, 1e-9) << p.x;
  }
}

}  // namespace
