// tTablaRAM reads: fields by name, index errors, row and key searches, condition lists,
// cell values and display texts, value lists and blob cells.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/core/ram_table.h"
#include "tests/data/variant_values.h"
#include "tests/support/test_support.h"

namespace {

using namespace bd;
using namespace prueba;

// Writes the contents to a file in the folder CarpetaNueva gives and builds a text-connection
// table over it, loaded at once without blobs. Messages name the table after the file ("paises"),
// not after the first argument "t".
std::unique_ptr<tTablaRAM> Tabla(const std::string& nombre, const std::string& contenido) {
  const std::string ruta = (CarpetaNueva("consulta") / nombre).string();
  EscribeFichero(ruta, contenido);
  return std::make_unique<tTablaRAM>("t", ruta, "", bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
}

// Copies the toolkit list into a std::vector so EXPECT_EQ can compare and print a whole result at
// once.
std::vector<std::int32_t> Lista(const tk::tListaEnteros& l) {
  std::vector<std::int32_t> r;
  for (std::int32_t i = 0; i < l.Count(); ++i) r.push_back(l.GetItem(i));
  return r;
}

// Seven countries; Pob is not indexed and holds 100 in rows 2 and 5 ("mucho" reads as 0).
const char* const kPaises =
    "ID(*str)\tNombre\tPob(int)\tSup(real)\r\n"
    "ES\tEspaña\t47\t505990,5\r\n"
    "FR\tFrancia\t68\t551695\r\n"
    "AD\tAndorra\t100\t468\r\n"
    "PT\tPortugal\t10\t92212\r\n"
    "IT\tItalia\t59\t301340\r\n"
    "MC\tMónaco\t100\t2,02\r\n"
    "SM\tSan Marino\tmucho\t61\r\n";

TEST(TablaRAMConsulta, FieldsByNameIgnoringCase) {
  // Fields are kept in name order, not file order, so Nombre is index 1 whatever the case of the
  // asked name.
  const auto t = Tabla("paises.txt", kPaises);
  // Fields sorted: ID, Nombre, Pob, Sup.
  for (const char* nombre : {"nombre", "NOMBRE", "Nombre"}) EXPECT_EQ(t->IndiceCampo(nombre, true), 1) << nombre;
  // With the second argument left out, a found field shows no message.
  EXPECT_EQ(t->IndiceCampo("sup"), 3);
  EXPECT_TRUE(Mensajes().mensajes.empty());
  EXPECT_EQ(t->IndiceCampo("Area", false), -1);
  EXPECT_TRUE(Mensajes().mensajes.empty());
  EXPECT_EQ(t->IndiceCampo("Area", true), -1);
  ASSERT_EQ(Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(Mensajes().mensajes[0].texto, "No se ha encontrado el campo [Area] de la tabla [paises]");
  EXPECT_EQ(Mensajes().mensajes[0].titulo, "Error");
  EXPECT_EQ(Mensajes().mensajes[0].tipo, "error");
}

// The checks run as row below zero, field below zero, row too high, field too high, and the text
// of the last failing one is kept. For example (-1,-1) reports the field, (7,4) reports the field,
// but (7,-1) reports the row, because the row-too-high check comes after the field-below-zero
// check.
TEST(TablaRAMConsulta, IndexErrorsKeepTheLastFailingCheck) {
  const auto t = Tabla("paises.txt", kPaises);
  ASSERT_EQ(t->NumRegistros(), 7);
  struct Caso {
    std::int32_t fila;
    std::int32_t campo;
    const char* texto;
  };
  // An empty text marks a valid cell. Row 6 and field 3 are the last valid ones of seven rows and
  // four fields.
  const Caso casos[] = {
      {0, 0, ""},
      {6, 3, ""},
      {-1, 0, "Índice de registro [-1] menor de cero accediendo a PAISES"},
      {0, -2, "Índice de campo [-2] menor de cero accediendo a PAISES"},
      {-1, -1, "Índice de campo [-1] menor de cero accediendo a PAISES"},
      {7, 0, "Índice de registro [7] fuera de rango accediendo a PAISES"},
      {0, 4, "Índice de campo [4] fuera de rango accediendo a PAISES"},
      {7, 4, "Índice de campo [4] fuera de rango accediendo a PAISES"},
      {7, -1, "Índice de registro [7] fuera de rango accediendo a PAISES"},
  };
  for (const Caso& c : casos) {
    std::string texto;
    // The bool result is true exactly when the expected text is empty.
    EXPECT_EQ(t->CeldaValidaMsg(c.fila, c.campo, texto), *c.texto == 0) << c.fila << "," << c.campo;
    EXPECT_EQ(texto, c.texto) << c.fila << "," << c.campo;
    EXPECT_EQ(t->CeldaValida(c.fila, c.campo), *c.texto == 0) << c.fila << "," << c.campo;
    // CompruebaCelda throws an EQuz carrying the same text that CeldaValidaMsg fills in. For the
    // valid cells the expected "" shows that Error yields "" when nothing is thrown.
    EXPECT_EQ(Error<EQuz>([&] { t->CompruebaCelda(c.fila, c.campo); }), c.texto) << c.fila << "," << c.campo;
  }
  std::string texto;
  EXPECT_FALSE(t->RegistroValidoMsg(7, texto));
  EXPECT_EQ(texto, "Índice de registro [7] fuera de rango accediendo a PAISES");
  EXPECT_TRUE(t->RegistroValidoMsg(6, texto));
  EXPECT_EQ(texto, "");
  // A by-name read checks the row first, so the field name being valid does not help.
  EXPECT_EQ(Error<EQuz>([&] { t->ValorReal(7, "Sup"); }), "Índice de registro [7] fuera de rango accediendo a PAISES");
}

// A field with no index is scanned from the last row down, so the first match found is the highest
// row. Pob 100 gives row 5, not row 2. The indexed key is found by bisection over its order.
TEST(TablaRAMConsulta, SearchesByValue) {
  const auto t = Tabla("paises.txt", kPaises);
  struct Caso {
    const char* descripcion;
    std::int32_t fila;
    std::int32_t esperada;
  };
  const Caso casos[] = {
      // Not indexed: scanned from the last row down.
      {"Pob 100", t->BuscaRegistro("Pob", Int(100), false), 5},
      {"Pob int 100", t->BuscaRegistroInt("Pob", 100), 5},
      {"Pob int 10", t->BuscaRegistroInt("pob", 10), 3},
      {"Nombre andorra sin caso", t->BuscaRegistroStr("Nombre", "andorra", true), 2},
      {"Nombre andorra", t->BuscaRegistroStr("Nombre", "andorra", false), -1},
      {"Nombre monaco sin caso ni acentos", t->BuscaRegistroStr("Nombre", "MONACO", true), 5},
      {"Sup 2,02", t->BuscaRegistro("Sup", Real(2.02), false), 5},
      // The key is indexed: searched by bisection in its order.
      {"ID IT", t->BuscaRegistroStr("ID", "IT", false), 4},
      {"ID it", t->BuscaRegistroStr("ID", "it", false), -1},
      {"ID it sin caso", t->BuscaRegistroStr("ID", "it", true), 4},
      {"ID XX", t->BuscaRegistroStr("ID", "XX", true), -1},
      {"ID AD idx", t->BuscaRegistroIdx(0, Str("AD"), false), 2},
      {"ID SM idx", t->BuscaRegistroStrIdx(0, "SM", false), 6},
  };
  // Each search runs while the array is built, so all results are already in `fila` before any
  // check.
  for (const Caso& c : casos) EXPECT_EQ(c.fila, c.esperada) << c.descripcion;
  // None of these searches shows a message, including the ones that find nothing.
  EXPECT_TRUE(Mensajes().mensajes.empty());

  // Without an order the scan converts each cell strictly: "San Marino" is no number.
  EXPECT_NE(Error<EQuz>([&] { t->BuscaRegistroInt("Nombre", 12345); }), "");
  // A name not in the table shows the box, then fails the index check.
  EXPECT_EQ(Error<EQuz>([&] { t->BuscaRegistro("Area", Int(1), false); }),
            "Índice de campo [-1] menor de cero accediendo a PAISES");
  // The failing search leaves exactly one message, the missing-field box shown before the index
  // check throws.
  ASSERT_EQ(Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(Mensajes().mensajes[0].texto, "No se ha encontrado el campo [Area] de la tabla [paises]");
}

// Nombre is the key, so it has a case-blind order and case-blind searches bisect there. "avila"
// meets "Ávila" in row 3, and the exact "Ávila" finds it as well.
TEST(TablaRAMConsulta, IndexedCaseBlindSearchAndEmptyTables) {
  const auto t = Tabla("pobl.txt", "Nombre(*str)\tN(int)\r\nSevilla\t1\r\nMadrid\t2\r\nBilbao\t3\r\nÁvila\t4\r\n");
  EXPECT_EQ(t->BuscaRegistroStr("Nombre", "madrid", true), 1);
  EXPECT_EQ(t->BuscaRegistroStr("Nombre", "madrid", false), -1);
  EXPECT_EQ(t->BuscaRegistroStr("Nombre", "avila", true), 3);
  EXPECT_EQ(t->BuscaRegistroStr("Nombre", "Ávila", false), 3);
  // Ignoring case counts only for text fields.
  EXPECT_EQ(t->BuscaRegistro("N", Int(3), true), 2);

  const auto vacia = Tabla("vacia.txt", "Nombre(*str)\tN(int)\r\n");
  // On an empty table every search returns -1 without throwing, even with field index 9, which
  // does not exist.
  EXPECT_EQ(vacia->BuscaRegistroStr("Nombre", "x", true), -1);
  EXPECT_EQ(vacia->BuscaRegistroInt("N", 1), -1);
  EXPECT_EQ(vacia->BuscaRegistroIdx(9, Int(1), false), -1);
}

// Pais and ID are both starred, which gives a two-field key. The last two rows share FR/2, and the
// searches below must find that duplicate.
TEST(TablaRAMConsulta, KeySearch) {
  const auto t = Tabla("pobl.txt",
                       "Pais(*str)\tID(*int)\tNombre\r\n"
                       "ES\t1\tMadrid\r\nES\t2\tBarcelona\r\nFR\t1\tParís\r\nFR\t2\tLyon\r\nFR\t2\tLyon bis\r\n");
  ASSERT_EQ(t->CamposClave.size(), 2u);
  // Builds a tClavePrimaria from a list of values, in key-field order.
  auto clave = [](std::vector<tVariantQuz> valores) {
    tClavePrimaria c;
    for (const tVariantQuz& v : valores) c.Anyade(v);
    return c;
  };
  struct Caso {
    tClavePrimaria clave;
    std::int32_t fila;
    const char* error;
  };
  // A key with no values returns -1 with no error. A key with the wrong number of values, or one
  // that matches more than one row, throws instead.
  const Caso casos[] = {
      {clave({Str("ES"), Int(2)}), 1, ""},
      {clave({Str("FR"), Int(1)}), 2, ""},
      {clave({Str("FR"), Int(3)}), -1, ""},
      {clave({Str("IT"), Int(1)}), -1, ""},
      {clave({}), -1, ""},
      {clave({Str("ES")}), -1,
       "GridBD: la clave buscada tiene 1 valores, pero la tabla [pobl] tiene 2 campos de clave primaria"},
      {clave({Str("FR"), Int(2)}), -1, "TablaRAM: existen varios registros con el mismo ID en la tabla [pobl]"},
  };
  for (const Caso& c : casos) {
    // The row is preset to -1 so that a throwing search leaves a known value, which is only
    // checked when no error is expected.
    std::int32_t fila = -1;
    EXPECT_EQ(Error<EQuz>([&] { fila = t->BuscaClave(c.clave); }), c.error) << c.clave.Valores.size();
    if (*c.error == 0) {
      EXPECT_EQ(fila, c.fila) << (c.clave.Valores.empty() ? "" : c.clave.Valores[0].Texto);
    }
  }
  // The key starts with a junk value so the read can be seen to replace the whole contents rather
  // than add to them.
  tClavePrimaria leida = clave({Str("basura")});
  t->ClaveRegistro(3, leida);
  ASSERT_EQ(leida.Valores.size(), 2u);
  EXPECT_EQ(leida.Valores[0].Texto, "FR");
  EXPECT_EQ(leida.Valores[1].Entero, 2);
  // Row 5 is past the five rows (0 to 4), so the key comes back empty instead of throwing.
  t->ClaveRegistro(5, leida);
  EXPECT_TRUE(leida.Valores.empty());
}

TEST(TablaRAMConsulta, RowsByCondition) {
  // Key N indexed, in the order 10 (row 1), 20 (rows 3 and 2: an equal value goes before the
  // one the bisection met), 30, 40. Nom is scanned in table order and the matches sorted.
  const auto t = Tabla("c.txt", "N(*int)\tNom\r\n30\tcasa\r\n10\tCosa\r\n20\tcaso\r\n20\tmesa\r\n40\tÁrbol\r\n");
  // Each case gives a field, a value, an operator and the case-blind flag, then the rows expected
  // in the order the call returns them.
  struct Caso {
    const char* campo;
    tVariantQuz valor;
    const char* operador;
    bool sinCaso;
    std::vector<std::int32_t> filas;
  };
  // For the text field the matches come back sorted by value. With ">=" "caso" the byte order is
  // caso < mesa < Árbol, giving {2,3,4}. Case-blind, CASO < COSA < MESA gives {2,1,3}. "c" tests
  // containment of the cell's text, so "0" matches every N. An unknown operator ("like") and a
  // missing field both give an empty list.
  const Caso casos[] = {
      {"N", Int(20), "=", false, {3, 2}},
      {"N", Int(20), "<", false, {1}},
      {"N", Int(20), "<=", false, {1, 3, 2}},
      {"N", Int(20), ">", false, {0, 4}},
      {"N", Int(20), ">=", false, {3, 2, 0, 4}},
      {"N", Int(20), "<>", false, {1, 0, 4}},
      {"N", Int(25), "=", false, {}},
      {"N", Int(25), "<>", false, {1, 3, 2, 0, 4}},
      {"N", Str("0"), "c", false, {1, 2, 3, 0, 4}},
      {"N", Int(1), "c", false, {1}},
      {"Nom", Str("cas"), "c", false, {0, 2}},
      {"Nom", Str("CAS"), "c", false, {}},
      {"Nom", Str("cos"), "c", true, {1}},
      {"Nom", Str("caso"), ">=", false, {2, 3, 4}},
      // Case-blind: accent-free upper-case texts compared byte by byte.
      {"Nom", Str("caso"), ">=", true, {2, 1, 3}},
      {"Nom", Str("arbol"), "=", true, {4}},
      {"Nom", Str("mesa"), "<", false, {1, 0, 2}},
      {"Nom", Str("x"), "like", false, {}},
      {"Nada", Str("x"), "=", false, {}},
  };
  for (const Caso& c : casos) {
    tk::tListaEnteros filas;
    // The 99 already in the list never appears in any expected result, which shows the call
    // empties the list before filling it.
    filas.Add(99);
    // The name is looked up with false so that "Nada" becomes -1 without a message box.
    t->ListaRegistrosIdx(filas, t->IndiceCampo(c.campo, false), c.valor, c.operador, c.sinCaso);
    EXPECT_EQ(Lista(filas), c.filas) << c.campo << " " << c.operador << " " << c.valor.TextoDepuracion() << " "
                                     << c.sinCaso;
  }
}

TEST(TablaRAMConsulta, ValuesAndDefaults) {
  const auto t = Tabla("paises.txt", kPaises);
  // By name and by index (Pob is field 2) the same cell reads 68.
  EXPECT_EQ(t->ValorInt(1, "Pob"), 68);
  EXPECT_EQ(t->ValorIntIdx(1, 2), 68);
  EXPECT_DOUBLE_EQ(t->ValorReal(0, "Sup"), 505990.5);
  EXPECT_TRUE(t->Valor(3, 1).Igual(Str("Portugal")));
  // San Marino's "mucho" was loaded into an int column, and it reads back as 0.
  EXPECT_EQ(t->ValorInt(6, "Pob"), 0);
  // Reading a text cell as an integer throws rather than defaulting.
  EXPECT_NE(Error<EQuz>([&] { t->ValorInt(6, "Nombre"); }), "");
  // An integer cell read as a date-time comes back as the plain number, 68.0.
  EXPECT_DOUBLE_EQ(t->ValorFechaHora(1, "Pob"), 68.0);
  EXPECT_EQ(Error<EQuz>([&] { t->Valor(0, 9); }), "Índice de campo [9] fuera de rango accediendo a PAISES");

  struct Caso {
    const char* descripcion;
    double valor;
    double esperado;
  };
  // The default is returned for out-of-range rows and fields and for text that is no number, here
  // -7. A real cell asked for as an integer gives 61. A bool read of the integer 47 is true.
  const Caso casos[] = {
      {"ValorRealDef row 7", t->ValorRealDef(7, "Sup", -1.5), -1.5},
      {"ValorRealDef row -1", t->ValorRealDefIdx(-1, 3, 2.5), 2.5},
      {"ValorRealDef ok", t->ValorRealDef(5, "Sup", -1.5), 2.02},
      {"ValorIntDef text", 1.0 * t->ValorIntDef(6, "Nombre", -7), -7},
      {"ValorIntDef field -1", 1.0 * t->ValorIntDefIdx(0, -1, 8), 8},
      {"ValorIntDef ok", 1.0 * t->ValorIntDef(6, "Sup", 0), 61},
      {"ValorBoolDef row 9", t->ValorBoolDefIdx(9, 2, true) ? 1.0 : 0.0, 1.0},
      {"ValorBoolDef Pob 47", t->ValorBoolDef(0, "Pob", false) ? 1.0 : 0.0, 1.0},
  };
  for (const Caso& c : casos) EXPECT_DOUBLE_EQ(c.valor, c.esperado) << c.descripcion;
  // Row 7 is out of range, so the default text comes back. Row 0 gives the stored key "ES".
  EXPECT_TRUE(t->ValorDef(7, 0, Str("def")).Igual(Str("def")));
  EXPECT_TRUE(t->ValorDef(0, 0, Str("def")).Igual(Str("ES")));
  // A by-name default still shows the missing-field box.
  EXPECT_EQ(t->ValorIntDef(0, "Area", 3), 3);
  EXPECT_EQ(Mensajes().mensajes.size(), 1u);
}

// One row covers each column type, so each display format can be checked against a known cell.
TEST(TablaRAMConsulta, DisplayTexts) {
  const auto t = Tabla("d.txt",
                       "ID(*int)\tSup(real)\tPrecio(curr)\tAlta(datetime)\tDia(date)\tActivo(bool)\tNom\tAnyo(int)\t"
                       "Pob(int)\r\n"
                       "12345\t1234,5\t5\t2024/01/15 10:30:00\t15/01/2024\t1\tAna\t1990\t1234567\r\n");
  struct Caso {
    const char* campo;
    const char* texto;
  };
  // "#0" for ids and years, FormatosBD for the rest: "#,##0", "#,##0.00#####",
  // "DD/MM/YYYY" "hh:nn:ss", "Sí"/"No". The format goes by the cell's tag, and cells of
  // currency columns are read as reals.
  const Caso casos[] = {
      {"ID", "12345"},       {"Sup", "1.234,50"}, {"Precio", "5,00"}, {"Alta", "15/01/2024 10:30:00"},
      {"Dia", "15/01/2024"}, {"Activo", "Sí"},    {"Nom", "Ana"},     {"Anyo", "1990"},
      {"Pob", "1.234.567"},
  };
  // The display text follows the expected list in the comment above, e.g. 1234,5 becomes
  // "1.234,50" and the bool 1 becomes "Sí".
  for (const Caso& c : casos) EXPECT_EQ(t->ValorStr(0, c.campo), c.texto) << c.campo;
  const std::int32_t id = t->IndiceCampo("ID");
  // Row 1 does not exist in this one-row table, so the default text is returned.
  EXPECT_EQ(t->ValorStrDefIdx(1, id, "ninguno"), "ninguno");
  EXPECT_EQ(t->ValorStrDefIdx(0, id, "ninguno"), "12345");
  // The error names the table in capitals, "D", after the file d.txt.
  EXPECT_EQ(Error<EQuz>([&] { t->ValorStrIdx(0, 20); }), "Índice de campo [20] fuera de rango accediendo a D");
}

// A field's own format overrides the global ones. An empty format falls back on them, which adds "
// €" to currency.
TEST(TablaRAMConsulta, FieldFormatOverTheGlobalFormats) {
  struct Caso {
    tVariantQuz valor;
    const char* formato;
    const char* texto;
  };
  // 2024-01-15 is day 45306; 10:30 is 0.4375.
  const Caso casos[] = {
      {Bool(true), "", "Sí"},
      {Bool(false), "", "No"},
      {Bool(true), "Activo\r\nInactivo", "Activo"},
      {Bool(false), "Activo\r\nInactivo", "Inactivo"},
      {Bool(false), "Activo", ""},
      {Int(1234567), "", "1.234.567"},
      {Int(1234567), "#0", "1234567"},
      {Real(40.4168), "", "40,4168"},
      {Real(1234.5), "0.0", "1234,5"},
      {Curr(5), "", "5,00 €"},
      {Curr(5), "0.000", "5,000"},
      {Fecha(45306), "", "15/01/2024"},
      {Fecha(45306), "YYYY-MM-DD", "2024-01-15"},
      {FechaHora(45306.4375), "", "15/01/2024 10:30:00"},
      {Hora(0.4375), "hh.nn", "10.30"},
      {Str("texto"), "#0", "texto"},
      {Nulo(vtqInt), "#0", ""},
  };
  // Each case formats its value with its format and compares the result to the expected text.
  for (const Caso& c : casos)
    EXPECT_EQ(FormateaValorCampo(c.valor, c.formato), c.texto) << c.valor.TextoDepuracion() << " [" << c.formato << "]";
}

TEST(TablaRAMConsulta, DistinctFieldTexts) {
  const auto t = Tabla("v.txt",
                       "ID(*int)\tNom\tN(int)\r\n1\tMadrid\t1\r\n2\tbilbao\t2\r\n3\tMADRID\t3\r\n4\tAvila\t4\r\n"
                       "5\t\t5\r\n6\tBilbao\t6\r\n7\tMADRID\t7\r\n8\tAvila\t8\r\n9\tavila\t9\r\n");
  // The distinct texts come back sorted case-blind, with the empty cell first. Of the texts that
  // are equal ignoring case, the earliest row's spelling is kept, so "Madrid" wins over the later
  // "MADRID".
  const std::optional<std::vector<std::string>> lista = t->ListaValoresCampo("Nom");
  ASSERT_TRUE(lista.has_value());
  // The first of the texts equal ignoring case stays.
  EXPECT_EQ(*lista, (std::vector<std::string>{"", "Avila", "bilbao", "Madrid"}));
  // An integer field, an out-of-range index (7 of 3 fields) and a missing name all return no list.
  EXPECT_FALSE(t->ListaValoresCampo("N").has_value());
  EXPECT_FALSE(t->ListaValoresCampoIdx(7).has_value());
  EXPECT_FALSE(t->ListaValoresCampo("Nada").has_value());
}

TEST(TablaRAMConsulta, BlobCells) {
  // Text files have no blob columns; the cell kind is set by hand.
  const auto t = Tabla("b.txt", "ID(*int)\tFoto\tNom\r\n1\t\ta\r\n");
  // Foto is a text column read from a file, so its kind and cell are set to blob by hand before
  // the stream calls.
  const std::int32_t foto = t->IndiceCampo("Foto");
  t->Campos[foto].TipoCampo = vtqBlob;
  t->Registros[0].Celdas[foto] = Nulo(vtqBlob);
  // A null blob cell reads as nullptr.
  EXPECT_EQ(t->ValorStream(0, foto), nullptr);

  const tBlobQuz bytes = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3});
  // Adding a fourth byte to the caller's vector after storing it must not reach the stored cell.
  EXPECT_TRUE(t->AsignaValorStream(0, foto, bytes, false));
  bytes->push_back(4);
  const tBlobQuz leidos = t->ValorStream(0, foto);
  ASSERT_NE(leidos, nullptr);
  EXPECT_EQ(*leidos, (std::vector<std::uint8_t>{1, 2, 3})) << "the cell keeps its own copy";
  // Changing the vector handed to the reader leaves the cell at 3 bytes.
  leidos->push_back(9);
  EXPECT_EQ(t->Registros[0].Celdas[foto].Blob->size(), 3u) << "the reader gets its own copy";

  // Storing an empty vector succeeds, and the cell then reads back as nullptr, like a null one.
  EXPECT_TRUE(t->AsignaValorStream(0, foto, std::make_shared<std::vector<std::uint8_t>>(), false));
  EXPECT_EQ(t->ValorStream(0, foto), nullptr);
  // Storing nullptr marks the cell Nulo.
  EXPECT_TRUE(t->AsignaValorStream(0, foto, nullptr, false));
  EXPECT_TRUE(t->Registros[0].Celdas[foto].Nulo);

  const std::int32_t nom = t->IndiceCampo("Nom");
  // Both stream calls reject a non-blob field, each with its own message.
  EXPECT_EQ(Error<EQuz>([&] { t->ValorStream(0, nom); }), "El campo [Nom] de la tabla [b] no es un Stream");
  EXPECT_EQ(Error<EQuz>([&] { t->AsignaValorStream(0, nom, bytes, false); }),
            "El campo [Nom] de la tabla [b] no es tipo blob al guardar un Stream");
  // Row 1 does not exist, and the row check throws before the field's kind matters.
  EXPECT_EQ(Error<EQuz>([&] { t->ValorStream(1, foto); }), "Índice de registro [1] fuera de rango accediendo a B");
}

}  // namespace
