// Text tables: the header cells, the row reader with its cell tags, the escapes of "!"
// columns and the file-opening callers.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/core/text_table.h"
#include "tests/data/variant_values.h"
#include "tests/support/test_support.h"
#include "toolkit/core/dates.h"

namespace {

using namespace bd;
using namespace prueba;

const tDefCampoBD* CampoLlamado(const tListaCamposBD& campos, const std::string& nombre) {
  for (const tDefCampoBD& c : campos)
    if (c.NombreCampo == nombre) return &c;
  return nullptr;
}

std::int32_t IndiceLlamado(const tListaCamposBD& campos, const std::string& nombre) {
  for (std::size_t i = 0; i < campos.size(); ++i)
    if (campos[i].NombreCampo == nombre) return static_cast<std::int32_t>(i);
  return -1;
}

std::string Cell(const tVariantQuz& v) { return v.TextoDepuracion() + " tipo " + std::to_string(v.Tipo); }

TEST(TablaTexto, TypeWordsOfTheTypePart) {
  struct Caso {
    const char* parte;
    tVarTypeQuz tipo;
  };
  const Caso casos[] = {
      {"str)", vtqStr},    {"*str)", vtqStr},          {"str!)", vtqStr},
      {" Str ) ", vtqStr}, {"INT)", vtqInt},           {"real)", vtqReal},
      {"curr)", vtqCurr},  {"bool)", vtqBool},         {"date)", vtqDate},
      {"time)", vtqTime},  {"datetime)", vtqDateTime}, {"date time)", vtqDateTime},
      {"memo)", vtqNull},  {"blob)", vtqNull},         {")", vtqNull},
      {"", vtqNull},       {"integer)", vtqNull},      {"str2)", vtqStr},
  };
  for (const Caso& c : casos) EXPECT_EQ(TipoCampoTexto(c.parte), c.tipo) << "[" << c.parte << "]";
}

TEST(TablaTexto, HeaderCellsGiveFieldDefinitions) {
  struct Caso {
    const char* cabecera;
    const char* nombre;
    tVarTypeQuz tipo;
    bool clave;
    bool escapado;
    std::int32_t ordinal;
    const char* titulo;
  };
  const Caso casos[] = {
      {"Nom", "Nom", vtqStr, false, false, 0, "Nom (string)"},
      {"Nom(*STR)", "Nom", vtqStr, true, false, 0, "Nom (string)"},
      {"Año(int)", "Año", vtqInt, false, false, 0, "Año (integer)"},
      {"Notas(memo)", "Notas", vtqNull, false, false, 0, "Notas (?)"},
      {"Notas(str!)", "Notas", vtqStr, false, true, 0, "Notas (string)"},
      {"X(*!str)", "X", vtqStr, true, true, 0, "X (string)"},
      {"FechaUTC(datetime)", "FechaUTC", vtqDateTime, false, false, 0, "FechaUTC (datetime)"},
      // Split at the last "(".
      {"a(b)(real)", "a(b)", vtqReal, false, false, 0, "a(b) (real)"},
      // Cells are trimmed and empty ones dropped before they are numbered.
      {" \t  Lat(real) \t", "Lat", vtqReal, false, false, 0, "Lat (real)"},
      {"A\t\tB(int)", "B", vtqInt, false, false, 1, "B (integer)"},
      {"A\t \tB(int)\tC", "C", vtqStr, false, false, 2, "C (string)"},
  };
  for (const Caso& c : casos) {
    const tCabeceraTexto cab = AnalizaCabeceraTexto(c.cabecera);
    const tDefCampoBD* campo = CampoLlamado(cab.Campos, c.nombre);
    ASSERT_NE(campo, nullptr) << c.cabecera;
    EXPECT_EQ(campo->TipoCampo, c.tipo) << c.cabecera;
    const bool esClave = !cab.CamposClave.empty() && cab.Campos[cab.CamposClave[0]].NombreCampo == c.nombre;
    EXPECT_EQ(esClave, c.clave) << c.cabecera;
    EXPECT_EQ(campo->Escapado, c.escapado) << c.cabecera;
    EXPECT_EQ(campo->Ordinal, c.ordinal) << c.cabecera;
    EXPECT_EQ(campo->Titulo, c.titulo) << c.cabecera;
    EXPECT_TRUE(campo->Formato.empty() && campo->ValorDefecto.empty()) << c.cabecera;
    EXPECT_FALSE(campo->AutoIncremento || campo->Indexado) << c.cabecera;
  }
}

TEST(TablaTexto, FieldsAreSortedByNameAndKeysKeptInHeaderOrder) {
  struct Caso {
    const char* cabecera;
    std::vector<std::string> nombres;  // in Campos order
    std::vector<std::string> claves;
  };
  const Caso casos[] = {
      {"b\tA\tc", {"A", "b", "c"}, {}},
      // Collation: accents do not count, "Ñ" right after "N".
      {"Ñu\tNz\tÁrbol\tAzul", {"Árbol", "Azul", "Nz", "Ñu"}, {}},
      // Equal names keep header order.
      {"x(int)\tX(str)\ta", {"a", "x", "X"}, {}},
      {"B(*str)\tA(*int)\tC", {"A", "B", "C"}, {"B", "A"}},
      // The same starred name twice counts once.
      {"ID(*int)\tNom\tID(*int)", {"ID", "ID", "Nom"}, {"ID"}},
  };
  for (const Caso& c : casos) {
    const tCabeceraTexto cab = AnalizaCabeceraTexto(c.cabecera);
    std::vector<std::string> nombres;
    for (const tDefCampoBD& campo : cab.Campos) nombres.push_back(campo.NombreCampo);
    EXPECT_EQ(nombres, c.nombres) << c.cabecera;
    std::vector<std::string> claves;
    for (const std::int32_t k : cab.CamposClave) claves.push_back(cab.Campos[k].NombreCampo);
    EXPECT_EQ(claves, c.claves) << c.cabecera;
  }
  const tCabeceraTexto cab = AnalizaCabeceraTexto("x(int)\tX(str)");
  EXPECT_EQ(cab.Campos[0].Ordinal, 0);
  EXPECT_EQ(cab.Campos[1].Ordinal, 1);
}

// A damaged one-line file can hold a header of tens of thousands of cells: the fields still
// sort by collation, equal names keep header order and a starred name counts once.
TEST(TablaTexto, LongHeaderKeepsTheOrderAndDuplicateRules) {
  constexpr int kNombres = 1000;
  constexpr int kVueltas = 20;
  // Four spellings that compare equal ignoring case and accents.
  const char* const kFormas[] = {"a", "A", "á", "Á"};
  auto nombre = [&](int vuelta, int j) {
    std::string numero = std::to_string(j);
    return kFormas[vuelta % 4] + std::string(4 - numero.size(), '0') + numero;
  };
  std::string cabecera;
  for (int vuelta = 0; vuelta < kVueltas; ++vuelta)
    for (int j = 0; j < kNombres; ++j) {
      if (!cabecera.empty()) cabecera += '\t';
      cabecera += nombre(vuelta, j) + (j % 100 == 0 ? "(*str)" : "");
    }
  const tCabeceraTexto cab = AnalizaCabeceraTexto(cabecera);
  ASSERT_EQ(cab.Campos.size(), static_cast<std::size_t>(kNombres * kVueltas));
  int fallos = 0;
  for (int j = 0; j < kNombres && fallos < 5; ++j)
    for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
      const tDefCampoBD& campo = cab.Campos[static_cast<std::size_t>(j * kVueltas + vuelta)];
      if (campo.NombreCampo == nombre(vuelta, j) && campo.Ordinal == vuelta * kNombres + j) continue;
      ADD_FAILURE() << "position " << j * kVueltas + vuelta << ": expected " << nombre(vuelta, j) << " ordinal "
                    << vuelta * kNombres + j << ", got " << campo.NombreCampo << " ordinal " << campo.Ordinal;
      ++fallos;
    }
  // Twenty starred spellings of each of ten names: ten key fields, in header order.
  ASSERT_EQ(cab.CamposClave.size(), 10u);
  for (std::size_t m = 0; m < cab.CamposClave.size(); ++m)
    EXPECT_EQ(cab.CamposClave[m] / kVueltas, static_cast<std::int32_t>(m * 100)) << "key " << m;
}

TEST(TablaTexto, LongNamesAreCutToWholeCharacters) {
  const std::string equis(200, 'x');
  std::string largo;
  for (int i = 0; i < 200; ++i) largo += "ñ";  // 400 bytes
  const tCabeceraTexto cab = AnalizaCabeceraTexto(largo + "(int)\t" + equis + "a");
  ASSERT_EQ(cab.Campos.size(), 2u);
  const tDefCampoBD* campo = CampoLlamado(cab.Campos, std::string(largo, 0, 254));
  ASSERT_NE(campo, nullptr);
  EXPECT_EQ(campo->Titulo, std::string(largo, 0, 128));
  EXPECT_EQ(CampoLlamado(cab.Campos, equis + "a")->Titulo.size(), 128u);
}

// Fields A(str), B(int), C of the type under test; rows after a header line.
struct FilaCaso {
  const char* tipoC;
  const char* texto;  // the file text after the header line
  std::size_t fila;
  tVariantQuz esperado;  // cell of C
};

TEST(TablaTexto, RowCellsAreParsedByTypeAndTagged) {
  const FilaCaso casos[] = {
      {"real", "a\t1\t40,42", 0, Real(40.42)},
      {"real", "a\t1\t40.42", 0, Real(40.42)},
      {"real", "a\t1\tnada", 0, Real(0.0)},
      {"curr", "a\t1\t5,00", 0, Real(5.0)},
      {"bool", "a\t1\tTrue", 0, Bool(true)},
      {"bool", "a\t1\tS", 0, Bool(true)},
      {"bool", "a\t1\t1", 0, Bool(true)},
      {"bool", "a\t1\t0", 0, Bool(false)},
      {"bool", "a\t1\t", 0, Bool(false)},
      {"int", "a\t1\t-12", 0, Int(-12)},
      {"int", "a\t1\tdoce", 0, Int(0)},
      // 2024-01-15 is day 45306 (Python: date(2024,1,15) - date(1899,12,30)); 10:30 is 0.4375.
      {"datetime", "a\t1\t2024/01/15 10:30:00", 0, Fecha(45306.4375)},
      {"datetime", "a\t1\tayer", 0, Fecha(tk::kSinFecha)},
      // A date-time whose date or time does not exist holds no value, not what is left of it;
      // 2024-02-29 is day 45351 (Python, as above), 08:00 a third of a day.
      {"datetime", "a\t1\t2020/13/45 10:00:00", 0, Fecha(tk::kSinFecha)},
      {"datetime", "a\t1\t2021/02/29 08:00:00", 0, Fecha(tk::kSinFecha)},
      {"datetime", "a\t1\t2024/01/15 25:00:00", 0, Fecha(tk::kSinFecha)},
      {"datetime", "a\t1\t2024/02/29 08:00:00", 0, Fecha(45351 + 1.0 / 3)},
      {"datetime", "a\t1\t10:30:00", 0, Fecha(0.4375)},  // a time alone: that time on day 0
      // The writer puts a four-digit year first: a year up to 31 is not taken for the day.
      // 0005-03-01 is day -692073, 0031-12-25 day -682278, 0001-01-01 day -693593 (Python, as
      // above); before day 0 the fraction counts forward with the whole part's sign.
      {"datetime", "a\t1\t0005/03/01 10:30:00", 0, Fecha(-692073.4375)},
      {"datetime", "a\t1\t0031/12/25 00:00:00", 0, Fecha(-682278.0)},
      {"datetime", "a\t1\t0001/01/01 00:00:00", 0, Fecha(-693593.0)},
      {"datetime", "a\t1\t0005/02/30 10:00:00", 0, Fecha(tk::kSinFecha)},
      {"date", "a\t1\t15/01/2024", 0, Fecha(45306.0)},
      {"date", "a\t1\t2024/01/15", 0, Fecha(45306.0)},
      {"time", "a\t1\t10:30:00", 0, Fecha(0.4375)},
      {"time", "a\t1\tluego", 0, Fecha(0.0)},
      {"str", "a\t1\t  con blancos ", 0, Str("  con blancos ")},
      // Escapes are decoded in "!" columns only.
      {"str!", "a\t1\ta\\\\b\\tc\\c\\l", 0, Str("a\\b\tc\r\n")},
      {"str", "a\t1\ta\\tb", 0, Str("a\\tb")},
      // Cells of an unrecognised column stay null.
      {"memo", "a\t1\ttexto", 0, Nulo(vtqNull)},
      // A missing cell keeps the field's own tag; an empty cell read from the line is parsed.
      {"datetime", "a\t1", 0, FechaHora(tk::kSinFecha)},
      {"datetime", "a\t1\t", 0, FechaHora(tk::kSinFecha)},
      {"datetime", "a\t1\t\t", 0, Fecha(tk::kSinFecha)},
      {"time", "a\t1", 0, Hora(0.0)},
      {"int", "a", 0, Int(0)},
      // Cells beyond the fields are ignored.
      {"int", "a\t1\t7\t8\t9", 0, Int(7)},
  };
  for (const FilaCaso& c : casos) {
    const tCabeceraTexto cab = AnalizaCabeceraTexto(std::string("A(str)\tB(int)\tC(") + c.tipoC + ")");
    const std::vector<tRegistroBD> filas = LeeRegistrosTexto(std::string("cabecera\r\n") + c.texto, cab.Campos);
    ASSERT_GT(filas.size(), c.fila) << c.texto;
    const tVariantQuz& celda = filas[c.fila].Celdas[IndiceLlamado(cab.Campos, "C")];
    EXPECT_EQ(celda.Tipo, c.esperado.Tipo) << c.tipoC << " [" << c.texto << "] got " << Cell(celda);
    EXPECT_EQ(celda.Nulo, c.esperado.Nulo) << c.tipoC << " [" << c.texto << "] got " << Cell(celda);
    EXPECT_TRUE(celda.Igual(c.esperado) && celda.Texto == c.esperado.Texto)
        << c.tipoC << " [" << c.texto << "] expected " << Cell(c.esperado) << " got " << Cell(celda);
  }
}

// A spreadsheet's tab-separated export or an older editor writes Windows-1252: such a cell is
// read by its letters (Unicode's table CP1252.TXT), never as bytes that show garbled; a cell
// that is UTF-8 is taken as it is, and other columns are not touched.
TEST(TablaTexto, TextCellsThatAreNotUtf8AreReadAsWindows1252) {
  struct Caso {
    const char* tipoC;
    const char* celda;
    tVariantQuz esperado;
  };
  const Caso casos[] = {
      {"str", "Jos\xE9 Ib\xE1\xF1" "ez", Str("José Ibáñez")},
      {"str", "\x80 \x93" "cita\x94 \x85 \x9C" "uvre", Str("€ “cita” … œuvre")},
      {"str", "Zo\xC3\xAB", Str("Zoë")},
      // Bytes the code page leaves undefined keep their number as control characters.
      {"str", "a\x81" "b\x9D", Str("a\xC2\x81" "b\xC2\x9D")},
      // One byte that is not UTF-8 makes the whole cell Windows-1252.
      {"str", "\xC3\xAB \xE9", Str("Ã« é")},
      {"str!", "ni\xF1o\\tdos", Str("niño\tdos")},
      {"int", "\xE9", Int(0)},
  };
  for (const Caso& c : casos) {
    const tCabeceraTexto cab = AnalizaCabeceraTexto(std::string("A(str)\tB(int)\tC(") + c.tipoC + ")");
    const std::vector<tRegistroBD> filas =
        LeeRegistrosTexto(std::string("cabecera\r\na\t1\t") + c.celda + "\r\n", cab.Campos);
    ASSERT_EQ(filas.size(), 1u) << c.celda;
    const tVariantQuz& celda = filas[0].Celdas[IndiceLlamado(cab.Campos, "C")];
    EXPECT_TRUE(celda.Igual(c.esperado) && celda.Texto == c.esperado.Texto)
        << c.tipoC << " [" << c.celda << "] expected " << Cell(c.esperado) << " got " << Cell(celda);
  }
}

TEST(TablaTexto, LineEndsAndEmptyLines) {
  struct Caso {
    const char* texto;
    std::vector<std::string> claves;  // cell A of every row
  };
  const Caso casos[] = {
      {"H\r\nx\ny\rz", {"x", "y", "z"}},
      {"H\r\nx\r\n", {"x"}},
      {"H\r\nx\r\n\r\n", {"x", ""}},
      {"H\r\n\r\ny", {"", "y"}},
      {"H\r\rz\n", {"", "z"}},
      {"H", {}},
      {"H\r\n", {}},
      {"", {}},
  };
  const tCabeceraTexto cab = AnalizaCabeceraTexto("A\tB(int)\tC(date)");
  for (const Caso& c : casos) {
    std::vector<std::string> claves;
    for (const tRegistroBD& r : LeeRegistrosTexto(c.texto, cab.Campos)) {
      ASSERT_EQ(r.Celdas.size(), 3u);
      claves.push_back(r.Celdas[IndiceLlamado(cab.Campos, "A")].Texto);
    }
    EXPECT_EQ(claves, c.claves) << "[" << c.texto << "]";
  }
  // An empty line is a row of empty values, none of them null.
  const std::vector<tRegistroBD> filas = LeeRegistrosTexto("H\r\n\r\nz\t3", cab.Campos);
  ASSERT_EQ(filas.size(), 2u);
  const tRegistroBD& vacia = filas[0];
  EXPECT_TRUE(vacia.Celdas[IndiceLlamado(cab.Campos, "A")].Igual(Str("")));
  EXPECT_TRUE(vacia.Celdas[IndiceLlamado(cab.Campos, "B")].Igual(Int(0)));
  EXPECT_TRUE(vacia.Celdas[IndiceLlamado(cab.Campos, "C")].Igual(Fecha(tk::kSinFecha)));
  for (const tVariantQuz& v : vacia.Celdas) EXPECT_FALSE(v.Nulo) << Cell(v);
}

// The texts the row reader cannot take as a value of the column's type; an empty text is the
// empty value.
TEST(TablaTexto, CellTextsThatDoNotRead) {
  struct Caso {
    const char* tipo;
    const char* texto;
    bool legible;
  };
  const Caso casos[] = {
      {"int", "-12", true},
      {"int", "doce", false},
      {"int", "", true},
      {"real", "40,42", true},
      {"real", "40.42", true},
      {"real", "nada", false},
      {"curr", "5,00", true},
      {"curr", "cinco", false},
      {"bool", "S", true},
      {"bool", "0", true},
      {"bool", "", true},
      {"bool", "quizá", false},
      {"datetime", "2024/01/15 10:30:00", true},
      {"datetime", "10:30:00", true},
      {"datetime", "2020/13/45 10:00:00", false},
      {"datetime", "0005/03/01 10:30:00", true},
      {"datetime", "0005/02/30 10:00:00", false},
      {"datetime", "2024/01/15 25:00:00", false},
      {"datetime", "ayer", false},
      {"datetime", "", true},
      {"date", "2024/01/15", true},
      {"date", "15/01/2024", true},
      {"date", "2024/13/01", false},
      {"time", "10:30:00", true},
      {"time", "luego", false},
      {"str", "lo que sea", true},
      {"str!", "a\\x", true},
      {"memo", "texto", true},
  };
  for (const Caso& c : casos) {
    const tCabeceraTexto cab = AnalizaCabeceraTexto(std::string("C(") + c.tipo + ")");
    ASSERT_EQ(cab.Campos.size(), 1u);
    EXPECT_EQ(CeldaLegibleTexto(c.texto, cab.Campos[0]), c.legible) << c.tipo << " [" << c.texto << "]";
  }
}

// The stored cell texts of each row, split as the row reader splits them.
TEST(TablaTexto, StoredCellTextsOfEachRow) {
  struct Caso {
    const char* texto;
    std::vector<std::vector<std::string>> celdas;
  };
  const Caso casos[] = {
      {"H\r\nx\ty\n\r\nz\t", {{"x", "y"}, {""}, {"z"}}},
      {"H\r\na\t\tb\r\n", {{"a", "", "b"}}},
      {"H\r\na\\tb\t2020/13/45 10:00:00", {{"a\\tb", "2020/13/45 10:00:00"}}},  // no escape decoded
      {"H", {}},
      {"", {}},
  };
  for (const Caso& c : casos) EXPECT_EQ(LeeCeldasTexto(c.texto), c.celdas) << "[" << c.texto << "]";
}

// A header whose second cell is empty numbers its third cell 1, so a row's second cell
// goes to that field.
TEST(TablaTexto, AnEmptyHeaderCellShiftsTheRowMapping) {
  const tCabeceraTexto cab = AnalizaCabeceraTexto("A\t\tC(int)");
  ASSERT_EQ(cab.Campos.size(), 2u);
  const std::vector<tRegistroBD> filas = LeeRegistrosTexto("A\t\tC\r\nuno\t2\t3", cab.Campos);
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(filas[0].Celdas[IndiceLlamado(cab.Campos, "A")].Texto, "uno");
  EXPECT_EQ(filas[0].Celdas[IndiceLlamado(cab.Campos, "C")].Entero, 2);
}

TEST(TablaTexto, EscapesRoundTrip) {
  struct Caso {
    const char* valor;
    bool recortar;
    const char* guardado;
    const char* leido;  // DecodificaTextoTab(guardado)
  };
  // clang-format off
  const Caso casos[] = {
      {"a\\b\tc\r\n", false, "a\\\\b\\tc\\c\\l", "a\\b\tc\r\n"},
      {"\\x", false, "\\\\x", "\\x"},
      {"a\x01" "b\x1f", false, "ab", "ab"},
      {"  hola\t\r\n", true, "hola", "hola"},
      {"  hola ", false, "  hola ", "  hola "},
      {"ñ\\", false, "ñ\\\\", "ñ\\"},
  };
  // clang-format on
  for (const Caso& c : casos) {
    EXPECT_EQ(CodificaTextoTab(c.valor, c.recortar), c.guardado) << "[" << c.valor << "]";
    EXPECT_EQ(DecodificaTextoTab(c.guardado), c.leido) << "[" << c.guardado << "]";
  }
  // Sequences that are no escapes stay as they are.
  const char* crudos[] = {"\\x", "a\\", "\\", "\\\\\\t", "\\n"};
  const char* decodificados[] = {"\\x", "a\\", "\\", "\\\t", "\\n"};
  for (std::size_t i = 0; i < std::size(crudos); ++i)
    EXPECT_EQ(DecodificaTextoTab(crudos[i]), decodificados[i]) << "[" << crudos[i] << "]";
}

// A file's header read for a caller, with a limit on the cells it may hold: blank cells do
// not count, a CR ends the line, a header past the limit is not parsed (no fields), and a
// table built from a header read so is the one the file gives.
TEST(TablaTexto, HeaderReadOnceWithACellLimit) {
  struct Caso {
    const char* nombre;
    std::string contenido;
    std::size_t limite;
    std::size_t campos;  // fields of the header read
  };
  const Caso casos[] = {
      {"no limit", "Nom(*str)\tLat(real)\tLon(real)\r\nzoe\t1\t2\r\n", SIZE_MAX, 3},
      {"at the limit", "Nom(*str)\tLat(real)\tLon(real)\r\n", 3, 3},
      {"one past the limit", "Nom(*str)\tLat(real)\tLon(real)\r\n", 2, 0},
      {"blank cells do not count", "Nom(*str)\t \t\t  \tLat(real)\r\n", 2, 2},
      {"cells after a CR are another line", "Nom(*str)\rLat\tLon\tAlt\r\n", 1, 1},
  };
  const auto carpeta = CarpetaNueva("cabecera-limite");
  const std::string fichero = (carpeta / "tabla.txt").string();
  for (const Caso& c : casos) {
    EscribeFichero(fichero, c.contenido);
    const std::optional<tCabeceraTexto> cabecera = LeeCabeceraFicheroTexto(fichero, c.limite);
    ASSERT_TRUE(cabecera.has_value()) << c.nombre;
    EXPECT_EQ(cabecera->Campos.size(), c.campos) << c.nombre;
  }
  EXPECT_FALSE(LeeCabeceraFicheroTexto((carpeta / "missing.txt").string()).has_value());

  EscribeFichero(fichero, "Nom(*str)\tLat(real)\r\nzoe\t1,5\r\nana\t2\r\n");
  std::optional<tCabeceraTexto> cabecera = LeeCabeceraFicheroTexto(fichero);
  ASSERT_TRUE(cabecera.has_value());
  tTablaRAM leida("t", fichero, std::move(*cabecera), true);
  const tTablaRAM esperada("t", fichero, "", bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
  EXPECT_EQ(leida.NombreTabla, "tabla");
  ASSERT_EQ(leida.NumRegistros(), 2);
  ASSERT_EQ(leida.Campos.size(), esperada.Campos.size());
  EXPECT_EQ(leida.CamposClave, esperada.CamposClave);
  EXPECT_EQ(leida.CampoNombre, esperada.CampoNombre);
  EXPECT_DOUBLE_EQ(leida.ValorRealDefIdx(0, leida.IndiceCampo("Lat"), 0), 1.5);
  EXPECT_EQ(leida.BuscaRegistroStrIdx(leida.CamposClave[0], "ana", false), 1);
}

TEST(TablaTexto, HeaderFromAFileSetsTheTableIdentity) {
  const auto carpeta = CarpetaNueva("cabecera");
  const std::string fichero = (carpeta / "chartlist.txt").string();
  EscribeFichero(fichero, "Nom(*str)\tLat(real)\r\nzoe\t1\r\n");
  auto tabla =
      std::make_unique<tTablaRAM>("cartas", fichero, "secreta", bdTexto, /*cargarYa=*/false, /*leerBlobs=*/false);
  EXPECT_EQ(tabla->NombreTabla, "chartlist");
  EXPECT_EQ(tabla->Fichero(), fichero);
  EXPECT_EQ(tabla->Contrasenya, "");
  EXPECT_EQ(tabla->TipoConexion, bdTexto);

  // Read again from another file: fields, key and identity follow that file.
  const std::string otro = (carpeta / "paises.v2.txt").string();
  EscribeFichero(otro, "IDpais(*str)\tNombre\tPoblacion(int)");
  LeeCabeceraTexto(otro, *tabla);
  EXPECT_EQ(tabla->NombreTabla, "paises.v2");
  EXPECT_EQ(tabla->Fichero(), otro);
  ASSERT_EQ(tabla->Campos.size(), 3u);
  ASSERT_EQ(tabla->CamposClave.size(), 1u);
  EXPECT_EQ(tabla->Campos[tabla->CamposClave[0]].NombreCampo, "IDpais");

  // Without a table one is created first.
  std::unique_ptr<tTablaRAM> nueva;
  LeeCabeceraTexto(otro, nueva);
  ASSERT_NE(nueva, nullptr);
  EXPECT_EQ(nueva->NombreTabla, "paises.v2");
  EXPECT_EQ(nueva->Campos.size(), 3u);

  const std::string falta = (carpeta / "falta.txt").string();
  try {
    LeeCabeceraTexto(falta, *tabla);
    ADD_FAILURE() << "no exception";
  } catch (const EQuz& e) {
    EXPECT_EQ(std::string(e.what()), "No se ha podido abrir el fichero:\r\n" + falta);
  }
}

TEST(TablaTexto, RowsFromAFileReplaceTheTableRowsOnlyWhenRead) {
  const auto carpeta = CarpetaNueva("filas");
  const std::string fichero = (carpeta / "t.txt").string();
  EscribeFichero(fichero, "ID(*int)\tNom\r\n1\ta\r\n2\tb\r\n");
  tTablaRAM tabla("t", fichero, "", bdTexto, /*cargarYa=*/false, /*leerBlobs=*/false);
  ASSERT_TRUE(LeeTablaTexto(tabla));
  EXPECT_EQ(tabla.NumRegistros(), 2);
  EXPECT_FALSE(LeeTablaTexto(tabla, (carpeta / "falta.txt").string()));
  EXPECT_EQ(tabla.NumRegistros(), 2);
  EscribeFichero(fichero, "ID(*int)\tNom\r\n3\tc");
  ASSERT_TRUE(LeeTablaTexto(tabla));
  ASSERT_EQ(tabla.NumRegistros(), 1);
  EXPECT_EQ(tabla.Registros[0].Celdas[0].Entero, 3);
}

TEST(TablaTexto, TextConnectionFunctions) {
  const auto carpeta = CarpetaNueva("conexion");
  const std::string fichero = (carpeta / "t.txt").string();
  EscribeFichero(fichero, "ID(*int)");
  tTXTconn conexion;
  EXPECT_TRUE(ConectaTexto(conexion, fichero));
  EXPECT_EQ(conexion.Fichero, fichero);
  EXPECT_FALSE(ConectaTexto(conexion, (carpeta / "no.txt").string()));
  EXPECT_EQ(conexion.Fichero, (carpeta / "no.txt").string());
  EXPECT_TRUE(AbreConsultaTexto(fichero));
  EXPECT_FALSE(AbreConsultaTexto(carpeta.string()));
}

}  // namespace
