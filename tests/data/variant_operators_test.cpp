// Equality, ordering, sum and difference of tVariantQuz, the three-way comparisons and
// the sorted value list.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/core/variant.h"
#include "tests/data/variant_values.h"
#include "toolkit/core/dates.h"

namespace {

using namespace bd;
using namespace prueba;

// Each row gives only equality and strict less-than, and the loop derives the other five operators
// and the three-way result from those two flags, so one row checks seven results; a row may set
// both flags, as Bool(true) against Int(2).
TEST(VariantQuzOperadores, EqualityAndOrdering) {
  // Kept alive until the end of the test, because the loop below changes the process separators on
  // every row.
  const RestauraSeparadores restaura;
  struct Caso {
    tVariantQuz a, b;
    bool igual, menor;
    char decimal;  // process decimal separator
  };
  // Comparing this one object with itself expects equality, while two separately built Blob({1})
  // values expect neither equal nor less.
  const tVariantQuz blob = Blob({1});
  // Int(10) against "9.5" and "9,5" expects 10 to be greater, so the text is read as 9.5 under
  // whichever decimal separator the row sets. Two texts compare by bytes: "10" before "9" and
  // "Zeta" before "alfa". Real(1.00001) differs from Real(1.0) while the Curr pair is equal, and
  // FechaHora(45000.00000001) equals Fecha(45000.0). kSinFecha sorts before -700000.
  const Caso casos[] = {
      {Nulo(vtqInt), Int(5), false, true, ','},
      {Int(5), Nulo(vtqInt), false, false, ','},
      {Nulo(vtqInt), Nulo(vtqStr), true, false, ','},
      {Int(10), Str("9.5"), false, false, '.'},
      {Int(10), Str("9,5"), false, false, ','},
      {Str("9,5"), Int(10), false, true, ','},
      {Str("10"), Str("9"), false, true, ','},
      {Str("Zeta"), Str("alfa"), false, true, ','},
      {Str("a"), Str("A"), false, false, ','},
      {Str("abc"), Memo("abc"), true, false, ','},
      {Str("ab"), Str("abc"), false, true, ','},
      {Int(2), Int(10), false, true, ','},
      {Real(2.5), Int(3), false, true, ','},
      {Bool(true), Int(2), true, true, ','},
      {Int(2), Bool(true), false, false, ','},
      {Bool(false), Int(0), true, false, ','},
      {Real(1.00001), Real(1.0), false, false, ','},
      {Curr(1.00001), Curr(1.0), true, false, ','},
      {Curr(1.0), Real(1.0), true, false, ','},
      {FechaHora(45000.00000001), Fecha(45000.0), true, false, ','},
      {FechaHora(45000.5), Fecha(45000.0), false, false, ','},
      // 1899-12-29 06:00 is before 18:00 of the same day (-1.75).
      {FechaHora(-1.25), FechaHora(-1.75), false, true, ','},
      {FechaHora(-1.75), FechaHora(0.5), false, true, ','},
      {FechaHora(tk::kSinFecha), FechaHora(-700000.0), false, true, ','},
      {blob, blob, true, false, ','},
      {Blob({1}), Blob({1}), false, false, ','},
      {NuloNoNulo(), NuloNoNulo(), false, false, ','},
      // Pairs of different groups.
      {Int(3), Real(3.0), true, false, ','},
      {Int(3), Str("3"), false, false, ','},
      {Blob({1}), Int(1), false, true, ','},  // "(BLOB)" sorts before "1"
  };
  for (const Caso& c : casos) {
    // Sets the row's decimal separator and makes the thousands separator the other of ',' and '.',
    // so each row only needs to name one of them.
    Separadores(c.decimal, c.decimal == '.' ? ',' : '.');
    const std::string entrada = c.a.TextoDepuracion() + " vs " + c.b.TextoDepuracion();
    EXPECT_EQ(c.a == c.b, c.igual) << entrada << " =";
    EXPECT_EQ(c.a != c.b, !c.igual) << entrada << " <>";
    EXPECT_EQ(c.a < c.b, c.menor) << entrada << " <";
    // The swapped checks require > and <= to agree with < read from the other side.
    EXPECT_EQ(c.b > c.a, c.menor) << entrada << " > swapped";
    EXPECT_EQ(c.a >= c.b, !c.menor) << entrada << " >=";
    EXPECT_EQ(c.b <= c.a, !c.menor) << entrada << " <= swapped";
    // Equality is tested first, so a row with both flags, such as Bool(true) against Int(2),
    // expects 0 rather than -1.
    const int tres = c.igual ? 0 : (c.menor ? -1 : 1);
    EXPECT_EQ(ComparaVariants(c.a, c.b), tres) << entrada;
  }
}

// Reduces any int to -1, 0 or 1, for example 7 gives 1 - 0 = 1, because only the sign of the
// comparers is checked.
int Signo(int x) { return (x > 0) - (x < 0); }

TEST(VariantQuzOperadores, CaseAndAccentOptions) {
  struct Caso {
    tVariantQuz a, b;
    bool sinCaso, sinAcentos;
    int signo;
  };
  // With both options off, "árbol" sorts after "arbol" by bytes. The memo row expects -1 even with
  // both options on, so "Casa" and "casa" are compared as plain values, 'C' before 'c'.
  const Caso casos[] = {
      {Str("árbol"), Str("Arbol"), true, true, 0},
      {Str("árbol"), Str("ARBOLES"), true, true, -1},
      {Str("Ñu"), Str("nz"), true, true, 1},
      {Str("Casa"), Str("casa"), true, false, 0},
      {Str("árbol"), Str("arbol"), false, true, 0},
      {Str("arbol"), Str("Arbol"), false, true, 1},
      {Str("árbol"), Str("arbol"), false, false, 1},  // bytes
      {Memo("Casa"), Memo("casa"), true, true, -1},   // memos compare as values
      {Int(2), Int(10), true, true, -1},
  };
  for (const Caso& c : casos) {
    const std::string entrada = "'" + c.a.Texto + "' vs '" + c.b.Texto + "' case " + std::to_string(c.sinCaso) +
                                " accents " + std::to_string(c.sinAcentos);
    EXPECT_EQ(Signo(ComparaVariantsOpciones(c.a, c.b, c.sinCaso, c.sinAcentos)), c.signo) << entrada;
    // ComparaVariantsSinCaso takes a single flag, so it is checked only on rows where the case and
    // accent options agree.
    if (c.sinCaso == c.sinAcentos) {
      EXPECT_EQ(Signo(ComparaVariantsSinCaso(c.a, c.b, c.sinCaso)), c.signo) << entrada;
    }
  }
  // Unlike ComparaVariantsOpciones, this text comparer folds a memo, so "Ávila" matches "avila".
  EXPECT_EQ(ComparaTextosVariantSinCaso(Memo("Ávila"), Str("avila")), 0);
}

TEST(VariantQuzOperadores, SumAndDifference) {
  struct Caso {
    tVariantQuz a, b;
    bool suma;
    tVarTypeQuz tipo;
    bool nulo;
    double numero;
    const char* cadena;
  };
  const std::int32_t max = std::numeric_limits<std::int32_t>::max();
  const std::int32_t min = std::numeric_limits<std::int32_t>::min();
  // String minus string removes each non-overlapping match from the left, so "banana" - "an" gives
  // "ba" and "aaa" - "aa" gives "a". Text results are vtqMemo. A null operand adds nothing, but a
  // null date counts as kSinFecha. The int32 result wraps, so max + 1 gives min. A blob operand
  // gives a null vtqNull.
  const Caso casos[] = {
      {Str("a"), Int(5), true, vtqMemo, false, 0, "a5"},
      {Str("banana"), Str("an"), false, vtqMemo, false, 0, "ba"},
      {Str("aaa"), Str("aa"), false, vtqMemo, false, 0, "a"},
      {Str("x"), Str(""), false, vtqMemo, false, 0, "x"},
      {Real(1.5), Str("b"), true, vtqMemo, false, 0, "1.5b"},
      {Nulo(vtqStr), Str("b"), true, vtqMemo, false, 0, "b"},
      {Int(2), Real(0.5), true, vtqReal, false, 2.5, ""},
      {FechaHora(45000.5), Int(1), false, vtqReal, false, 44999.5, ""},
      {Nulo(vtqInt), Int(3), true, vtqInt, false, 3, ""},
      {Int(3), Nulo(vtqInt), false, vtqInt, false, 3, ""},
      {Nulo(vtqDate), Fecha(45000.0), true, vtqReal, false, tk::kSinFecha + 45000.0, ""},
      {Nulo(vtqDate), Real(1.0), true, vtqReal, false, 1.0, ""},
      {Bool(true), Int(1), true, vtqInt, false, 2, ""},
      {Int(max), Int(1), true, vtqInt, false, min, ""},
      {Int(min), Int(1), false, vtqInt, false, max, ""},
      {Nulo(vtqInt), Nulo(vtqInt), true, vtqNull, true, 0, ""},
      {Blob({1}), Int(1), true, vtqNull, true, 0, ""},
      {Int(1), Nulo(vtqBlob), false, vtqNull, true, 0, ""},
      {NuloNoNulo(), NuloNoNulo(), true, vtqNull, true, 0, ""},
  };
  // Fixed for every row. Real(1.5) + "b" still expects "1.5b", with a point.
  Separadores(',', '.');
  for (const Caso& c : casos) {
    const std::string entrada = c.a.TextoDepuracion() + (c.suma ? " + " : " - ") + c.b.TextoDepuracion();
    const tVariantQuz r = c.suma ? c.a + c.b : c.a - c.b;
    EXPECT_EQ(r.Tipo, c.tipo) << entrada << ": got " << r.TextoDepuracion();
    EXPECT_EQ(r.Nulo, c.nulo) << entrada << ": got " << r.TextoDepuracion();
    // Null results are checked only for type and flag.
    if (c.nulo) continue;
    // The field that holds the result depends on the type: Texto for memo, Entero for int, Doble
    // otherwise.
    if (c.tipo == vtqMemo)
      EXPECT_EQ(r.Texto, c.cadena) << entrada;
    else if (c.tipo == vtqInt)
      EXPECT_EQ(r.Entero, c.numero) << entrada;
    else
      EXPECT_DOUBLE_EQ(r.Doble, c.numero) << entrada;
  }
}

TEST(VariantQuzOperadores, SumRaisesWhenTheBranchCannotConvert) {
  // Only a prefix of the message's length is compared, so anything after the bracketed debug text
  // does not matter.
  const std::string mensaje = "El variant no se puede convertir en entero\r\n[?]";
  try {
    (void)(NuloNoNulo() + Int(1));
    ADD_FAILURE() << "a non-null vtqNull plus an integer raised nothing";
  } catch (const EQuz& e) {
    EXPECT_EQ(std::string(e.what()).substr(0, mensaje.size()), mensaje);
  }
  // The difference raises the same exception type.
  EXPECT_THROW((void)(NuloNoNulo() - Real(1)), EQuz);
}

// Gathers each element's canonical text in index order, so the expected lists in the test below
// can compare the list's order as strings.
std::vector<std::string> Textos(const tVariantQuzList& l) {
  std::vector<std::string> r;
  for (std::int32_t i = 0; i < l.Cuenta(); ++i) r.push_back(TextoCanonico(l.Valor(i)));
  return r;
}

TEST(VariantQuzLista, InsertsInOrderWhenSorted) {
  struct Caso {
    const char* nombre;
    bool ordenada, acentos, mayusculas;
    std::vector<tVariantQuz> valores;
    std::vector<std::int32_t> indices;  // returned by each Anyade
    std::vector<std::string> final;
  };
  // Each index is where Anyade placed the value. In "sorted" the second 3 lands at 1, before the
  // existing 3, so {5,1,3,3} gives 0,0,1,1. Byte order puts "Álamo" after "beta". Ignoring case
  // and accents, "ALFA" goes before the equal "alfa", giving Álamo, ALFA, alfa, beta.
  const Caso casos[] = {
      {"unsorted", false, true, true, {Int(5), Int(1), Int(3)}, {0, 1, 2}, {"5", "1", "3"}},
      {"sorted", true, true, true, {Int(5), Int(1), Int(3), Int(3)}, {0, 0, 1, 1}, {"1", "3", "3", "5"}},
      {"sorted, descending input",
       true,
       true,
       true,
       {Int(9), Int(7), Int(5), Int(3), Int(1)},
       {0, 0, 0, 0, 0},
       {"1", "3", "5", "7", "9"}},
      {"sorted texts, bytes",
       true,
       true,
       true,
       {Str("beta"), Str("Álamo"), Str("alfa")},
       {0, 1, 0},
       {"alfa", "beta", "Álamo"}},
      {"sorted texts, ignoring case and accents",
       true,
       false,
       false,
       {Str("beta"), Str("Álamo"), Str("alfa"), Str("ALFA")},
       {0, 0, 1, 1},
       {"Álamo", "ALFA", "alfa", "beta"}},
  };
  for (const Caso& c : casos) {
    tVariantQuzList l;
    // The flags are set before any Anyade, because the position is chosen when each value is
    // added.
    l.Ordenada = c.ordenada;
    l.SensibleAcentos = c.acentos;
    l.SensibleMayusculas = c.mayusculas;
    std::vector<std::int32_t> indices;
    for (const tVariantQuz& v : c.valores) indices.push_back(l.Anyade(v));
    EXPECT_EQ(indices, c.indices) << c.nombre;
    EXPECT_EQ(Textos(l), c.final) << c.nombre;
  }
}

// A default list appends, so each typed adder returns the next index, 0 to 4, and stores its
// matching type.
TEST(VariantQuzLista, TypedAddersAndRangeCheck) {
  tVariantQuzList l;
  EXPECT_EQ(l.AnyadeEntero(4), 0);
  EXPECT_EQ(l.AnyadeTexto("x"), 1);
  EXPECT_EQ(l.AnyadeReal(1.5), 2);
  EXPECT_EQ(l.AnyadeFechaHora(45000.0), 3);
  EXPECT_EQ(l.AnyadeBool(true), 4);
  const tVarTypeQuz tipos[] = {vtqInt, vtqStr, vtqReal, vtqDateTime, vtqBool};
  for (std::int32_t i = 0; i < 5; ++i) EXPECT_EQ(l.Valor(i).Tipo, tipos[i]) << "index " << i;
  // Index 5 equals the count, and -1 is below zero; both are out of range.
  EXPECT_THROW(l.Valor(5), std::out_of_range);
  EXPECT_THROW(l.Valor(-1), std::out_of_range);
}

}  // namespace
