// Text forms of tVariantQuz: display and canonical texts, FormateaVariant, CadenaHEX and
// the type names and type-code mappings.
#include <gtest/gtest.h>

#include <string>

#include "data/core/variant.h"
#include "tests/data/variant_values.h"
#include "toolkit/core/dates.h"

namespace {

using namespace bd;
using namespace prueba;

// Each value is checked twice: display text under the separators set below, and canonical text,
// which uses neither separator.
TEST(VariantQuzTexto, DisplayAndCanonicalTexts) {
  struct Caso {
    tVariantQuz v;
    const char* visible;
    const char* canonico;
  };
  // Whole-day dates print without a time part, and a fraction adds one, so 45000.5 is noon and .75
  // is 18:00. Reals show two decimals with grouping (1234.5678 -> 1.234,57), but canonical text
  // keeps every digit with a dot. Currency's canonical text has two decimals and no symbol. Nulls
  // of any kind, kSinFecha and a non-null vtqNull all give empty text.
  const Caso casos[] = {
      // 45000 is 2023-03-15 (Python: date(1899, 12, 30) + 45000 days).
      {FechaHora(45000.0), "15/03/2023", "2023-03-15"},
      {FechaHora(45000.5), "15/03/2023 12:00:00", "2023-03-15 12:00:00"},
      {Fecha(45000.75), "15/03/2023 18:00:00", "2023-03-15 18:00:00"},
      {FechaHora(tk::kSinFecha), "", ""},
      {Fecha(tk::kSinFecha), "", ""},
      // Before 1899-12-30 the fraction is negative: -1.25 is 1899-12-29 06:00.
      {FechaHora(-1.25), "29/12/1899 06:00:00", "1899-12-29 06:00:00"},
      {FechaHora(-1.0), "29/12/1899", "1899-12-29"},
      {Hora(0.4375), "10:30:00", "10:30:00"},
      {Int(1234567), "1.234.567", "1234567"},
      {Int(-5), "-5", "-5"},
      {Real(1.5), "1,50", "1.5"},
      {Real(1234.5678), "1.234,57", "1234.5678"},
      {Real(0.1), "0,10", "0.1"},
      {Curr(12.5), "12,50 €", "12.50"},
      {Bool(true), "SÍ", "True"},
      {Bool(false), "NO", "False"},
      {Str("it's"), "it's", "it's"},
      {Nulo(vtqInt), "", ""},
      {Nulo(vtqStr), "", ""},
      {NuloNoNulo(), "", ""},
      {Blob({1, 2}), "(BLOB)", "(BLOB)"},
      {BlobSinDatos(), "(blob)", "(blob)"},
  };
  // Comma decimals and dot thousands. Date and time separators take the builder's defaults '/' and
  // ':', which the expected texts assume.
  Separadores(',', '.');
  for (const Caso& c : casos) {
    // TextoDepuracion names the failing value in the message.
    EXPECT_EQ(TextoVariant(c.v), c.visible) << c.v.TextoDepuracion();
    EXPECT_EQ(TextoCanonico(c.v), c.canonico) << c.v.TextoDepuracion();
  }
}

// "/" and ":" of the patterns print the process separators; the number separators come
// from the decimal point flag alone.
TEST(VariantQuzTexto, DatesUseTheProcessSeparatorsNumbersDoNot) {
  // Puts the earlier separators back when the test ends, so the '-' and '.' set next do not reach
  // later tests.
  const RestauraSeparadores restaura;
  // Decimal '.', thousands ',', date '-', time '.'. The Real below still prints "1.234,50", which
  // shows number text ignores the first two.
  Separadores('.', ',', '-', '.');
  EXPECT_EQ(TextoVariant(FechaHora(45000.5)), "15-03-2023 12.00.00");
  EXPECT_EQ(TextoVariant(Real(1234.5)), "1.234,50");
  EXPECT_EQ(TextoCanonico(Real(1234.5)), "1234.5");
}

TEST(VariantQuzTexto, FormateaVariantQuotesAndJoinsEnclosedDateTimes) {
  struct Caso {
    tVariantQuz v;
    bool comillas;
    const char* fecha;
    const char* hora;
    const char* esperado;
  };
  // With quoting on, single quotes inside are doubled: it's becomes 'it''s', and a memo of two
  // quotes becomes six. The '#' in the date and time patterns wraps the joined date and time once
  // (#03/15/2023 12:00:00#), and a whole-day value uses only the date pattern. A null gives the
  // "NULL" argument unquoted.
  const Caso casos[] = {
      {Str("it's"), true, "DD/MM/YYYY", "hh:nn:ss", "'it''s'"},
      {Memo("''"), true, "DD/MM/YYYY", "hh:nn:ss", "''''''"},
      {Str("it's"), false, "DD/MM/YYYY", "hh:nn:ss", "it's"},
      {Int(7), true, "DD/MM/YYYY", "hh:nn:ss", "7"},
      {FechaHora(45000.5), true, "#MM/DD/YYYY#", "#hh:nn:ss#", "#03/15/2023 12:00:00#"},
      {FechaHora(45000.0), true, "#MM/DD/YYYY#", "#hh:nn:ss#", "#03/15/2023#"},
      {Nulo(vtqDate), true, "#MM/DD/YYYY#", "#hh:nn:ss#", "NULL"},
      {Bool(true), true, "DD/MM/YYYY", "hh:nn:ss", "1"},
  };
  Separadores(',', '.');
  for (const Caso& c : casos) {
    // t starts non-empty to show that the call replaces the text rather than appending to it.
    std::string t = "previo";
    FormateaVariant(c.v, t, c.comillas, true, c.fecha, c.hora, "0", "0.##", "0.00", "1", "0", "NULL");
    EXPECT_EQ(t, c.esperado) << c.v.TextoDepuracion();
    std::string u;
    // VariantATexto with the same arguments must produce exactly what FormateaVariant did.
    VariantATexto(c.v, u, c.comillas, true, c.fecha, c.hora, "0", "0.##", "0.00", "1", "0", "NULL");
    EXPECT_EQ(u, t) << c.v.TextoDepuracion();
  }
}

TEST(VariantQuzTexto, CadenaHEXOfBlobs) {
  struct Caso {
    tVariantQuz v;
    const char* esperado;
  };
  // Each byte becomes two uppercase hex digits: 10 -> 0A, 27 -> 1B, 255 -> FF. An empty blob, a
  // blob with no buffer, and nulls of any kind, even vtqInt, give "" without raising.
  const Caso casos[] = {
      {Blob({10, 27, 255}), "0A1BFF"}, {Blob({}), ""}, {BlobSinDatos(), ""}, {Nulo(vtqBlob), ""}, {Nulo(vtqInt), ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(CadenaHEX(c.v), c.esperado) << c.v.TextoDepuracion();
  // ADD_FAILURE runs only if CadenaHEX returns; a non-null non-blob is expected to raise EQuz with
  // this exact message.
  try {
    CadenaHEX(Str("0A"));
    ADD_FAILURE() << "CadenaHEX of a text raised nothing";
  } catch (const EQuz& e) {
    EXPECT_STREQ(e.what(), "CadenaHEX: el variant no es de tipo blob");
  }
}

TEST(VariantQuzTexto, TypeNames) {
  const char* const nombres[] = {"?",        "boolean",  "integer", "string", "memo", "real",
                                 "currency", "datetime", "date",    "time",   "blob"};
  // Ordinals 0 to 10 name the kinds in declaration order, with 0 named "?". The out-of-range 11
  // and -1 fall back to "?" as well.
  for (int i = 0; i <= 10; ++i)
    EXPECT_EQ(NombreTipoVariant(static_cast<tVarTypeQuz>(i)), nombres[i]) << "ordinal " << i;
  EXPECT_EQ(NombreTipoVariant(static_cast<tVarTypeQuz>(11)), "?");
  EXPECT_EQ(NombreTipoVariant(static_cast<tVarTypeQuz>(-1)), "?");
}

TEST(VariantQuzTexto, TypeCodeMappings) {
  struct Caso {
    int codigo;
    tVarTypeQuz tipo;
  };
  // Automation variant type codes.
  const Caso varTypes[] = {
      {0, vtqStr},      {1, vtqStr},       {2, vtqInt},       {3, vtqInt},       {4, vtqReal},
      {5, vtqReal},     {6, vtqCurr},      {7, vtqDate},      {8, vtqStr},       {11, vtqBool},
      {14, vtqReal},    {15, vtqStr},      {16, vtqInt},      {21, vtqInt},      {22, vtqStr},
      {0x1FFF, vtqStr}, {0x2000, vtqBlob}, {0x2011, vtqBlob}, {0x2064, vtqBlob}, {0x2065, vtqStr},
  };
  // The table pins the range edges: 0x2000 through 0x2064 give blob, while 0x1FFF and 0x2065 give
  // string.
  for (const Caso& c : varTypes) EXPECT_EQ(TipoVariantDeVarType(c.codigo), c.tipo) << "var type " << c.codigo;
  // Database field-type ordinals.
  const Caso fieldTypes[] = {
      {0, vtqStr},  {1, vtqStr},   {2, vtqInt},   {4, vtqInt},   {5, vtqBool},  {6, vtqReal},
      {8, vtqReal}, {9, vtqDate},  {10, vtqTime}, {11, vtqDate}, {12, vtqBlob}, {13, vtqBlob},
      {14, vtqInt}, {15, vtqBlob}, {16, vtqStr},  {17, vtqBlob}, {39, vtqBlob}, {40, vtqStr},
  };
  // Ordinals absent from the table have no expected kind here; 39 and 40 mark the edge between
  // blob and string.
  for (const Caso& c : fieldTypes) EXPECT_EQ(TipoVariantDeFieldType(c.codigo), c.tipo) << "field type " << c.codigo;
}

}  // namespace
