// Getters, clearing, parsing from text and type changes of tVariantQuz.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "data/core/variant.h"
#include "tests/data/variant_values.h"
#include "toolkit/core/dates.h"

namespace {

using namespace bd;
using namespace prueba;

// 2024-03-12 and 2023-03-15 as date-time numbers (Python: date - date(1899, 12, 30)).
constexpr double k20240312 = 45363.0;
constexpr double k20230315 = 45000.0;

using Getter = std::function<double(const tVariantQuz&)>;
// Each conversion is wrapped to return a double so that one table can hold every getter. The
// boolean getters map their result to 1.0 or 0.0.
const Getter kComoEntero = [](const tVariantQuz& v) { return v.ComoEntero(); };
const Getter kAEntero = [](const tVariantQuz& v) { return v.AEntero(); };
const Getter kComoReal = [](const tVariantQuz& v) { return v.ComoReal(); };
const Getter kComoBool = [](const tVariantQuz& v) { return v.ComoBool() ? 1.0 : 0.0; };
const Getter kABool = [](const tVariantQuz& v) { return v.ABool() ? 1.0 : 0.0; };
const Getter kComoFechaHora = [](const tVariantQuz& v) { return v.ComoFechaHora(); };
const Getter kComoFecha = [](const tVariantQuz& v) { return v.ComoFecha(); };
const Getter kComoHora = [](const tVariantQuz& v) { return v.ComoHora(); };

// Strict getters: the value, or nullopt where the conversion must raise.
TEST(VariantQuz, StrictGettersConvertOrRaise) {
  struct Caso {
    const char* getter;
    Getter f;
    tVariantQuz v;
    std::optional<double> esperado;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // ComoEntero reads "1.234" as 1234 because '.' is the thousands separator, and it pulls 12 out
  // of "abc 12 xyz". Reals round half to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Values
  // outside int32 and NaN raise. AEntero rejects both texts. ComoReal accepts only the decimal
  // comma and surrounding spaces. ComoBool treats 0.00005 as zero. ABool treats only "0" and "" as
  // false. ComoFecha truncates -1.25 to -1, and ComoHora keeps the sign, giving -0.25.
  const Caso casos[] = {
      {"ComoEntero", kComoEntero, Str("1.234"), 1234},
      {"ComoEntero", kComoEntero, Str("abc 12 xyz"), 12},
      {"ComoEntero", kComoEntero, Str("abc"), std::nullopt},
      {"ComoEntero", kComoEntero, Real(2.5), 2},
      {"ComoEntero", kComoEntero, Real(3.5), 4},
      {"ComoEntero", kComoEntero, Real(-2.5), -2},
      {"ComoEntero", kComoEntero, FechaHora(45000.75), 45001},
      {"ComoEntero", kComoEntero, Bool(true), 1},
      {"ComoEntero", kComoEntero, Real(3e9), std::nullopt},
      {"ComoEntero", kComoEntero, Real(nan), std::nullopt},
      {"ComoEntero", kComoEntero, Real(2147483647.4), 2147483647},
      {"ComoEntero", kComoEntero, Nulo(vtqInt), std::nullopt},
      {"ComoEntero", kComoEntero, NuloNoNulo(), std::nullopt},
      {"ComoEntero", kComoEntero, Blob({1}), std::nullopt},
      {"AEntero", kAEntero, Str("1.234"), std::nullopt},
      {"AEntero", kAEntero, Str("abc 12"), std::nullopt},
      {"AEntero", kAEntero, Str("0"), 0},
      {"AEntero", kAEntero, Str("-17"), -17},
      {"AEntero", kAEntero, FechaHora(45000.75), 45001},
      {"ComoReal", kComoReal, Str("1,5"), 1.5},
      {"ComoReal", kComoReal, Str(" -2,25 "), -2.25},
      {"ComoReal", kComoReal, Str("1.5"), std::nullopt},
      {"ComoReal", kComoReal, Str("1.234,5"), std::nullopt},
      {"ComoReal", kComoReal, Str(""), std::nullopt},
      {"ComoReal", kComoReal, Str("inf"), std::nullopt},
      {"ComoReal", kComoReal, Int(-7), -7},
      {"ComoReal", kComoReal, Hora(0.25), 0.25},
      {"ComoReal", kComoReal, Blob({}), std::nullopt},
      {"ComoBool", kComoBool, Real(0.00005), 0},
      {"ComoBool", kComoBool, Real(2.0), 1},
      {"ComoBool", kComoBool, Int(-3), 1},
      {"ComoBool", kComoBool, Str("no"), 0},
      {"ComoBool", kComoBool, Str("Falso"), 0},
      {"ComoBool", kComoBool, Str("0"), 0},
      {"ComoBool", kComoBool, Str(""), 0},
      {"ComoBool", kComoBool, Str("nada"), 1},
      {"ComoBool", kComoBool, Nulo(vtqBool), std::nullopt},
      {"ABool", kABool, Str("no"), 1},
      {"ABool", kABool, Str("0"), 0},
      {"ABool", kABool, Str(""), 0},
      {"ComoFechaHora", kComoFechaHora, Int(3), 3},
      {"ComoFechaHora", kComoFechaHora, Str("12/03/2024 06:00"), k20240312 + 0.25},
      {"ComoFechaHora", kComoFechaHora, Str("abc"), tk::kSinFecha},
      {"ComoFechaHora", kComoFechaHora, Bool(true), std::nullopt},
      {"ComoFecha", kComoFecha, FechaHora(45000.75), 45000},
      {"ComoFecha", kComoFecha, FechaHora(-1.25), -1},
      {"ComoFecha", kComoFecha, Str("12/03/2024"), k20240312},
      {"ComoFecha", kComoFecha, Str("abc"), std::nullopt},
      {"ComoFecha", kComoFecha, Nulo(vtqDate), std::nullopt},
      {"ComoHora", kComoHora, FechaHora(-1.25), -0.25},
      {"ComoHora", kComoHora, Int(12345), 0},
      {"ComoHora", kComoHora, Str("10:30"), 0.4375},
      {"ComoHora", kComoHora, Str("abc"), 0},
      {"ComoHora", kComoHora, Blob({}), std::nullopt},
  };
  // The decimal comma and thousands point are what the texts in the table assume.
  Separadores(',', '.');
  for (const Caso& c : casos) {
    const std::string entrada = std::string(c.getter) + " of " + c.v.TextoDepuracion();
    // An empty expected value means the getter must raise EQuz.
    if (!c.esperado) {
      EXPECT_THROW(c.f(c.v), EQuz) << entrada;
      continue;
    }
    // Caught so that an unexpected raise is reported for this row and the remaining rows still
    // run.
    try {
      EXPECT_NEAR(c.f(c.v), *c.esperado, 1e-9) << entrada;
    } catch (const EQuz& e) {
      ADD_FAILURE() << entrada << ": expected " << *c.esperado << ", raised " << e.what();
    }
  }
}

// The Def getters return the given default instead of raising. NaN is returned as NaN by
// ComoRealDef and reads as false in ComoBoolDef. 1e10 is out of int range, so it gets the default
// -1 as an integer but stays 1e10 as a real.
TEST(VariantQuz, DefaultedGettersNeverRaise) {
  struct Caso {
    tVariantQuz v;
    double entero, real, booleano;
  };
  const Caso casos[] = {
      {Nulo(vtqInt), -1, -1.5, 1},
      {Str("abc"), -1, -1.5, 1},
      {Real(std::numeric_limits<double>::quiet_NaN()), -1, std::nan(""), 0},
      {Real(1e10), -1, 1e10, 1},
      {Blob({1}), -1, -1.5, 1},
      {Str("7"), 7, 7, 1},
  };
  Separadores(',', '.');
  for (const Caso& c : casos) {
    EXPECT_EQ(c.v.ComoEnteroDef(-1), c.entero) << c.v.TextoDepuracion();
    const double r = c.v.ComoRealDef(-1.5);
    // NaN never equals itself, so it is matched with isnan.
    EXPECT_TRUE(std::isnan(c.real) ? std::isnan(r) : r == c.real)
        << c.v.TextoDepuracion() << ": real expected " << c.real << ", got " << r;
    EXPECT_EQ(c.v.ComoBoolDef(true), c.booleano != 0) << c.v.TextoDepuracion();
  }
}

TEST(VariantQuz, ConversionErrorsCarryTheMessageAndTheDebugText) {
  struct Caso {
    Getter f;
    const char* mensaje;
  };
  const Caso casos[] = {
      {kComoEntero, "El variant no se puede convertir en entero"},
      {kAEntero, "El variant no se puede convertir en entero"},
      {kComoReal, "El variant no se puede convertir en número real"},
      {kComoBool, "El variant no se puede convertir en boolean"},
      {kABool, "El variant no se puede convertir en boolean"},
      {kComoFechaHora, "El variant no se puede convertir en fecha y hora"},
      {kComoFecha, "El variant no se puede convertir en fecha"},
      {kComoHora, "El variant no se puede convertir en hora"},
  };
  for (const Caso& c : casos) {
    try {
      c.f(Nulo(vtqInt));
      ADD_FAILURE() << c.mensaje << ": nothing raised";
    } catch (const EQuz& e) {
      // The message is the getter's text, then CRLF, then the debug text of the value: its type
      // name with "nulo", then the three fields.
      EXPECT_EQ(std::string(e.what()), std::string(c.mensaje) + "\r\n[integer nulo]; int = 0; real = 0; str = ");
    }
  }
  // The debug text shows int, real and str whatever the type, so fields left over from other
  // assignments are visible.
  tVariantQuz v = Str("x y");
  v.Doble = 1.5;
  v.Entero = -4;
  EXPECT_EQ(v.TextoDepuracion(), "[string]; int = -4; real = 1.5; str = x y");
}

TEST(VariantQuz, SettersAndClearingTouchOnlyTheirFields) {
  tVariantQuz v = Str("texto");
  v.Doble = 2.5;
  // AsignaEntero sets Tipo and clears Nulo but leaves Texto and Doble as they were.
  v.AsignaEntero(9);
  EXPECT_EQ(v.Tipo, vtqInt);
  EXPECT_FALSE(v.Nulo);
  EXPECT_EQ(v.Texto, "texto");
  EXPECT_EQ(v.Doble, 2.5);

  struct Caso {
    tVarTypeQuz tipo;
    double doble;
  };
  // AsignaNulo keeps the type, resets Doble to kSinFecha for date and date-time and to 0.0 for
  // time and real, and drops Texto and Blob.
  const Caso casos[] = {{vtqDate, tk::kSinFecha}, {vtqDateTime, tk::kSinFecha}, {vtqTime, 0.0}, {vtqReal, 0.0}};
  for (const Caso& c : casos) {
    tVariantQuz w = De(c.tipo, 123.5);
    w.Texto = "x";
    // Three-byte blob, so that its removal by AsignaNulo can be observed.
    w.Blob = std::make_shared<std::vector<std::uint8_t>>(3);
    w.AsignaNulo();
    EXPECT_TRUE(w.Nulo) << NombreTipoVariant(c.tipo);
    EXPECT_EQ(w.Tipo, c.tipo);
    EXPECT_EQ(w.Doble, c.doble) << NombreTipoVariant(c.tipo);
    EXPECT_TRUE(w.Texto.empty() && !w.Blob) << NombreTipoVariant(c.tipo);
  }
}

TEST(VariantQuz, AsignaDesdeTextoKeepsTheTypeAndSetsTheNullFlag) {
  struct Caso {
    tVarTypeQuz tipo;
    const char* texto;
    bool punto;
    bool extrae;
    bool nulo;
    double numero;       // Entero or Doble, when not null
    const char* cadena;  // Texto of the text kinds
  };
  // An empty text leaves vtqStr not null but makes vtqMemo null. "null", in any case, nulls dates,
  // times and ints, while text kinds keep it as text and bools read it as true. Ints accept yes/no
  // words: "si" gives 1 and "False" gives 0. Setting punto swaps the separators, so "1,234" gives
  // 1234 and "1.234,5" gives 1.2345. Extrae pulls 12 out of "abc 12". The currency sign is
  // stripped on either side of the number. An unreadable time gives kSinFecha, but an empty one
  // gives 0.0.
  const Caso casos[] = {
      {vtqStr, "", false, false, false, 0, ""},
      {vtqStr, "null", false, false, false, 0, "nu"},
      {vtqMemo, "", false, false, true, 0, ""},
      {vtqMemo, "No", false, false, false, 0, "No"},
      {vtqStr, "añb", false, false, false, 0, "a"},
      {vtqDate, "", false, false, false, tk::kSinFecha, ""},
      {vtqDateTime, "", false, false, false, tk::kSinFecha, ""},
      {vtqTime, "", false, false, false, 0.0, ""},
      {vtqDate, "null", false, false, true, 0, ""},
      {vtqTime, "NuLL", false, false, true, 0, ""},
      {vtqDate, "12/03/2024 10:30", false, false, false, k20240312, ""},
      {vtqDateTime, "12/03/2024 10:30", false, false, false, k20240312 + 0.4375, ""},
      {vtqDateTime, "abc", false, false, false, tk::kSinFecha, ""},
      {vtqTime, "abc", false, false, false, tk::kSinFecha, ""},
      {vtqTime, "7:5", false, false, false, (7 * 60 + 5) / 1440.0, ""},
      {vtqBool, "", false, false, false, 1, ""},
      {vtqBool, "Falso", false, false, false, 0, ""},
      {vtqBool, "NO", false, false, false, 0, ""},
      {vtqBool, "0", false, false, false, 0, ""},
      {vtqBool, "sí", false, false, false, 1, ""},
      {vtqBool, "null", false, false, false, 1, ""},
      {vtqInt, "NULL", false, false, true, 0, ""},
      {vtqInt, "si", false, false, false, 1, ""},
      {vtqInt, "False", false, false, false, 0, ""},
      {vtqInt, "12,5", false, false, true, 0, ""},
      {vtqInt, "1.234", false, false, false, 1234, ""},
      {vtqInt, "1,234", true, false, false, 1234, ""},
      {vtqInt, "abc 12", false, true, false, 12, ""},
      {vtqReal, "1.234,5", false, false, false, 1234.5, ""},
      {vtqReal, "1.234,5", true, false, false, 1.2345, ""},
      {vtqReal, "x", false, false, true, 0, ""},
      {vtqReal, "", false, false, true, 0, ""},
      {vtqCurr, "12,50 €", false, false, false, 12.5, ""},
      {vtqCurr, "€ 3", false, false, false, 3, ""},
      {vtqCurr, "doce", false, false, true, 0, ""},
  };
  Separadores(',', '.');
  for (const Caso& c : casos) {
    // Starting from zero of the row's type shows what the text alone assigned.
    tVariantQuz v = De(c.tipo, 0.0);
    // At most 2 bytes of text ('añb' keeps 'a').
    v.AsignaDesdeTexto(c.texto, 2, "€", c.punto, c.extrae);
    const std::string entrada = NombreTipoVariant(c.tipo) + " from '" + c.texto + "'";
    EXPECT_EQ(v.Tipo, c.tipo) << entrada;
    EXPECT_EQ(v.Nulo, c.nulo) << entrada;
    // Null rows have no value to compare.
    if (v.Nulo || c.nulo) continue;
    if (c.tipo == vtqStr || c.tipo == vtqMemo)
      EXPECT_EQ(v.Texto, c.cadena) << entrada;
    else if (c.tipo == vtqBool || c.tipo == vtqInt)
      EXPECT_EQ(v.Entero, c.numero) << entrada;
    else
      EXPECT_NEAR(v.Doble, c.numero, 1e-9) << entrada;
  }
}

TEST(VariantQuz, TextoAVariantGivesTheCellValueOfAFieldType) {
  struct Caso {
    const char* texto;
    tVarTypeQuz campo;
    tVarTypeQuz tipo;
    bool nulo;
    double numero;
    const char* cadena;
  };
  // Date and time fields give vtqDateTime, currency gives vtqReal and memo gives vtqStr, with its
  // spaces kept. Blob and null fields give null. Unreadable or empty numbers give 0 rather than
  // null. "2024/03/12" is also read, year first, and "25:00" gives 0.0. For bools, "S" is true and
  // "x" is false.
  const Caso casos[] = {
      {"", vtqInt, vtqInt, false, 0, ""},
      {"1.234", vtqInt, vtqInt, false, 1234, ""},
      {"abc", vtqInt, vtqInt, false, 0, ""},
      {"", vtqDate, vtqDateTime, false, tk::kSinFecha, ""},
      {"12/03/2024 10:30", vtqDate, vtqDateTime, false, k20240312, ""},
      {"2024/03/12", vtqDate, vtqDateTime, false, k20240312, ""},
      {"12/03/2024 10:30", vtqDateTime, vtqDateTime, false, k20240312 + 0.4375, ""},
      {"10:30", vtqTime, vtqDateTime, false, 0.4375, ""},
      {"25:00", vtqTime, vtqDateTime, false, 0.0, ""},
      {"40,42", vtqReal, vtqReal, false, 40.42, ""},
      {"40.42", vtqCurr, vtqReal, false, 40.42, ""},
      {"", vtqReal, vtqReal, false, 0.0, ""},
      {"S", vtqBool, vtqBool, false, 1, ""},
      {"x", vtqBool, vtqBool, false, 0, ""},
      {" a b ", vtqMemo, vtqStr, false, 0, " a b "},
      {"x", vtqBlob, vtqBlob, true, 0, ""},
      {"x", vtqNull, vtqNull, true, 0, ""},
  };
  Separadores(',', '.');
  for (const Caso& c : casos) {
    const tVariantQuz v = TextoAVariant(c.texto, c.campo);
    const std::string entrada = std::string("'") + c.texto + "' as " + NombreTipoVariant(c.campo);
    EXPECT_EQ(v.Tipo, c.tipo) << entrada << ": got " << v.TextoDepuracion();
    EXPECT_EQ(v.Nulo, c.nulo) << entrada;
    if (c.nulo) continue;
    if (c.tipo == vtqStr)
      EXPECT_EQ(v.Texto, c.cadena) << entrada;
    else if (c.tipo == vtqBool || c.tipo == vtqInt)
      EXPECT_EQ(v.Entero, c.numero) << entrada;
    else
      EXPECT_NEAR(v.Doble, c.numero, 1e-9) << entrada;
  }
}

TEST(VariantQuz, CambiaTipoConvertsInPlaceOrRaisesLeavingTheValue) {
  struct Caso {
    tVariantQuz v;
    tVarTypeQuz nuevo;
    bool lanza;
    bool nulo;
    double numero;
    const char* cadena;
  };
  // A date change drops the time of "12/03/2024 10:30", turns "basura" into kSinFecha without
  // raising, and leaves FechaHora(45000.75) at 45000.75. Text output uses the separators: 1.5
  // gives "1,50" and 1234567 gives "1.234.567". Non-numeric text or a blob raises when changed to
  // a number, while Real(2.5) rounds to 2. A change to vtqNull makes the value null, and a null
  // stays null.
  const Caso casos[] = {
      {Str("12/03/2024"), vtqDate, false, false, k20240312, ""},
      {Str("12/03/2024 10:30"), vtqDate, false, false, k20240312, ""},
      {Str("basura"), vtqDate, false, false, tk::kSinFecha, ""},
      {Str("12/03/2024 06:00"), vtqDateTime, false, false, k20240312 + 0.25, ""},
      {Str("10:30"), vtqTime, false, false, 0.4375, ""},
      {FechaHora(45000.75), vtqDate, false, false, 45000.75, ""},
      {Real(1.5), vtqStr, false, false, 0, "1,50"},
      {Int(1234567), vtqMemo, false, false, 0, "1.234.567"},
      {FechaHora(k20230315), vtqStr, false, false, 0, "15/03/2023"},
      {Bool(true), vtqStr, false, false, 0, "SÍ"},
      {Str("7,5"), vtqReal, false, false, 7.5, ""},
      {Str("abc"), vtqInt, true, false, 0, "abc"},
      {Str("abc"), vtqReal, true, false, 0, "abc"},
      {Blob({1}), vtqInt, true, false, 0, ""},
      {Real(2.5), vtqInt, false, false, 2, ""},
      {Int(5), vtqBool, false, false, 1, ""},
      {Int(7), vtqNull, false, true, 0, ""},
      {Nulo(vtqInt), vtqStr, false, true, 0, ""},
  };
  Separadores(',', '.');
  for (const Caso& c : casos) {
    // Changes a copy, so c.v is still there to compare against after a raise.
    tVariantQuz v = c.v;
    const std::string entrada = c.v.TextoDepuracion() + " to " + NombreTipoVariant(c.nuevo);
    // After a raise the type and text must be as before the call.
    if (c.lanza) {
      EXPECT_THROW(v.CambiaTipo(c.nuevo), EQuz) << entrada;
      EXPECT_EQ(v.Tipo, c.v.Tipo) << entrada;
      EXPECT_EQ(v.Texto, c.v.Texto) << entrada;
      continue;
    }
    v.CambiaTipo(c.nuevo);
    EXPECT_EQ(v.Tipo, c.nuevo) << entrada;
    EXPECT_EQ(v.Nulo, c.nulo) << entrada;
    if (c.nulo) continue;
    if (c.nuevo == vtqStr || c.nuevo == vtqMemo)
      EXPECT_EQ(v.Texto, c.cadena) << entrada;
    else if (c.nuevo == vtqBool || c.nuevo == vtqInt)
      EXPECT_EQ(v.Entero, c.numero) << entrada;
    else
      EXPECT_NEAR(v.Doble, c.numero, 1e-9) << entrada;
  }
}

// The blob holds a 32-bit little-endian byte count, then the display text.
TEST(VariantQuz, CambiaTipoToBlobWritesTheDisplayTextWithItsLength) {
  // The decimal comma here sets the display text that the blob stores.
  Separadores(',', '.');
  tVariantQuz v = Real(1.5);
  v.CambiaTipo(vtqBlob);
  // ASSERT ends the test here if no blob was made, so the hex check is not reached without one.
  ASSERT_TRUE(v.Blob);
  // The first four bytes, 04000000, are the byte count 4 of the display text that follows.
  EXPECT_EQ(CadenaHEX(v), "04000000312C3530");  // "1,50"
}

}  // namespace
