// tTablaRAM: the structure rules of a header (key, formats, name field, column order),
// loading and reloading, the sorted row orders and their upkeep, files and copies.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/core/ram_table.h"
#include "data/core/text_table.h"
#include "tests/data/variant_values.h"
#include "tests/support/test_support.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/dates.h"

namespace {

using namespace bd;
using namespace prueba;

// Matches names exactly and shows no message, unlike IndiceCampo, so tests can find fields without
// side effects.
std::int32_t Indice(const tTablaRAM& t, const std::string& nombre) {
  for (std::size_t i = 0; i < t.Campos.size(); ++i)
    if (t.Campos[i].NombreCampo == nombre) return static_cast<std::int32_t>(i);
  return -1;
}

// Turns -1 (no key or no name field) into "(ninguno)" so the expected text can be compared
// directly.
std::string Nombre(const tTablaRAM& t, std::int32_t campo) {
  return campo < 0 ? "(ninguno)" : t.Campos[campo].NombreCampo;
}

std::vector<std::int32_t> Lista(const tk::tListaEnteros& l) {
  std::vector<std::int32_t> r;
  for (std::int32_t i = 0; i < l.Count(); ++i) r.push_back(l.GetItem(i));
  return r;
}

// Writes the contents into the folder CarpetaNueva gives and returns the path.
std::string Fichero(const std::string& nombre, const std::string& contenido) {
  const std::string ruta = (CarpetaNueva("tabla") / nombre).string();
  EscribeFichero(ruta, contenido);
  return ruta;
}

// The file is always t.txt, so messages name the table "t". `cargar` chooses whether rows are read
// when the table is built.
std::unique_ptr<tTablaRAM> Tabla(const std::string& contenido, bool cargar = true) {
  return std::make_unique<tTablaRAM>("t", Fichero("t.txt", contenido), "", bdTexto, cargar, false);
}

// The fatal text of a structure, or "" when the table was built.
std::string TextoFatal(const std::string& contenido) {
  // The table is built and discarded only to see whether its structure step raises the fatal
  // error. That error must also have left a box titled "Error".
  try {
    Tabla(contenido, false);
  } catch (const ErrorFatalPrueba& e) {
    EXPECT_EQ(Mensajes().mensajes.back().titulo, "Error");
    return e.what();
  }
  return "";
}

TEST(TablaRAMEstructura, KeyFromStarsOrFromAnIdFirstColumn) {
  struct Caso {
    const char* cabecera;
    const char* clave;  // first key field; "" when the table has none
  };
  // A starred column is the key wherever it is, and it wins over an ID-like first column (Nom over
  // IDpais). An unstarred ID-like column counts only when it is first and of the kinds in the
  // passing cases. ID as the second column, ID(real) and IDs(date) leave no key, which is fatal.
  const Caso casos[] = {
      {"IDpobl(int)\tNombre\tLat(real)", "IDpobl"},
      {"CodPais\tNombre", "CodPais"},
      {"idx(int)\tNombre", "idx"},
      {"Nombre\tClave(*int)", "Clave"},
      {"Nom(*str)\tIDpais(str)", "Nom"},
      {"Nombre(str)\tID(int)", ""},
      {"ID(real)\tNombre", ""},
      {"IDs(date)", ""},
  };
  for (const Caso& c : casos) {
    const std::string fatal = TextoFatal(c.cabecera);
    if (*c.clave == 0) {
      EXPECT_EQ(fatal, "La tabla [t] no tiene clave primaria") << c.cabecera;
      continue;
    }
    ASSERT_EQ(fatal, "") << c.cabecera;
    const auto t = Tabla(c.cabecera, false);
    ASSERT_EQ(t->CamposClave.size(), 1u) << c.cabecera;
    EXPECT_EQ(Nombre(*t, t->CamposClave[0]), c.clave) << c.cabecera;
    // The key field is indexed as part of the structure step, before any row is read.
    EXPECT_TRUE(t->Campos[t->CamposClave[0]].Indexado) << c.cabecera;
  }
}

TEST(TablaRAMEstructura, MissingFileOrNoFieldsEndTheStructureStep) {
  const std::string falta = (CarpetaNueva("falta") / "falta.txt").string();
  try {
    // A missing file with an immediate load ends in the fatal "cannot connect" box rather than an
    // EQuz.
    tTablaRAM t("t", falta, "", bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
    ADD_FAILURE() << "no fatal error";
  } catch (const ErrorFatalPrueba& e) {
    EXPECT_EQ(std::string(e.what()), "No se puede conectar a la base de datos");
    EXPECT_EQ(Mensajes().mensajes.back().titulo, "Error");
  }
  struct Caso {
    const char* contenido;
    tTipoConexion tipo;
    const char* error;
  };
  // An empty file or a header of blanks has no fields. In those cases the message names the table
  // after vacia.txt, while with no connection type it uses the first argument, "t". An unknown
  // connection type fails on its own message.
  const Caso casos[] = {
      {"", bdTexto, "Error analizando tabla [vacia]: no se han encontrado campos"},
      {" \t \t\r\n1\t2", bdTexto, "Error analizando tabla [vacia]: no se han encontrado campos"},
      {"ID(*int)", bdNinguna, "Error analizando tabla [t]: no se han encontrado campos"},
      {"ID(*int)", static_cast<tTipoConexion>(7), "Tipo de base de datos desconocido"},
  };
  for (const Caso& c : casos) {
    const std::string fichero = Fichero("vacia.txt", c.contenido);
    try {
      tTablaRAM t("t", fichero, "", c.tipo, /*cargarYa=*/false, /*leerBlobs=*/false);
      ADD_FAILURE() << "no exception for [" << c.contenido << "]";
    } catch (const EQuz& e) {
      EXPECT_EQ(std::string(e.what()), c.error) << "[" << c.contenido << "]";
    }
  }
}

TEST(TablaRAMEstructura, FormatsForYearsIdsCodesAndIntegerKeys) {
  const auto t = Tabla(
      "Num(*int)\tIDpobl(int)\tAño(int)\tyear(int)\tANY(int)\tAnyo(int)\tCodigo(int)\tAnyos(int)\tID2(str)"
      "\tCantidad(int)\tIDr(real)",
      false);
  // "#0" goes to the integer key, to ID-prefixed and Codigo integers and to the four spellings of
  // year. Anyos, the text ID2, Cantidad and the real IDr get no format.
  const std::map<std::string, std::string> esperado = {
      {"Num", "#0"},    {"IDpobl", "#0"}, {"Año", "#0"}, {"year", "#0"},   {"ANY", "#0"}, {"Anyo", "#0"},
      {"Codigo", "#0"}, {"Anyos", ""},    {"ID2", ""},   {"Cantidad", ""}, {"IDr", ""},
  };
  for (const auto& [nombre, formato] : esperado) {
    const std::int32_t i = Indice(*t, nombre);
    ASSERT_GE(i, 0) << nombre;
    EXPECT_EQ(t->Campos[i].Formato, formato) << nombre;
  }
}

TEST(TablaRAMEstructura, NameField) {
  struct Caso {
    const char* cabecera;
    const char* nombre;
  };
  const Caso casos[] = {
      {"ID(*int)\tCodigo(str)\tNombre(str)", "Nombre"},
      {"ID(*int)\tNombre2(str)\tDescripcion(str)", "Nombre2"},
      {"ID(*int)\tDescripcion(str)", "Descripcion"},
      {"ID(*str)", "(ninguno)"},
      // An exact name wins over an earlier prefix; within a pass the lowest column wins.
      {"ID(*int)\tNomCorto(str)\tName(str)", "Name"},
      {"ID(*int)\tNomB(int)\tNomA(str)", "NomB"},
      {"ID(*int)\tX(int)\tB(str)\tA(str)", "B"},
      // The first key field is never the name field.
      {"Nom(*str)\tNomPobl(str)", "NomPobl"},
      {"Nom(*str)\tX(int)", "(ninguno)"},
  };
  // Each header is built without loading, which is enough to fix the name field.
  for (const Caso& c : casos) {
    const auto t = Tabla(c.cabecera, false);
    EXPECT_EQ(Nombre(*t, t->CampoNombre), c.nombre) << c.cabecera;
  }
}

// A header of 20,000 cells, names repeated in four spellings: every column position finds
// the field read from it.
TEST(TablaRAMEstructura, LongHeaderGivesEveryColumnItsField) {
  // 4 and 997 share no factor, so the pair (spelling, number) repeats every 3988 columns. Each
  // exact name therefore appears about five times, and a lookup by name alone could not place the
  // columns.
  constexpr int kCeldas = 20000;
  const char* const kFormas[] = {"n", "N", "ñ", "Ñ"};
  std::string cabecera = "ID(*int)";
  for (int p = 1; p < kCeldas; ++p) cabecera += "\t" + std::string(kFormas[p % 4]) + std::to_string(p % 997);
  const auto t = Tabla(cabecera + "\r\n", false);
  ASSERT_EQ(t->OrdenColumnas.Count(), kCeldas);
  int fallos = 0;
  // Stops after five wrong columns so a broken mapping does not flood the output.
  for (int p = 0; p < kCeldas && fallos < 5; ++p) {
    const std::int32_t f = t->OrdenColumnas.GetItem(p);
    const std::string esperado = p == 0 ? "ID" : kFormas[p % 4] + std::to_string(p % 997);
    // CampoValido is checked first so that a bad field index is reported instead of indexing
    // Campos with it.
    if (t->CampoValido(f) && t->Campos[f].Ordinal == p && t->Campos[f].NombreCampo == esperado) continue;
    ADD_FAILURE() << "column " << p << ": expected " << esperado << ", got field " << f;
    ++fallos;
  }
  EXPECT_EQ(Nombre(*t, t->CamposClave[0]), "ID");
}

// The shipped form of the saved-charts table: fields, key, formats, name field, column
// order, cell tags and sorted orders.
TEST(TablaRAMEstructura, SavedChartsFixtureLoads) {
  // The clock is fixed so the load's UltimoCambio can be compared, then reset to the default right
  // after the table is built.
  tk::FijaReloj([] { return 45306.5; });
  tTablaRAM t("cartas", RutaFixture("tables/chartlist.txt").string(), "", bdTexto, /*cargarYa=*/true,
              /*leerBlobs=*/false);
  tk::FijaReloj({});
  // The table takes its name from the file, while the query uses the name given, "cartas".
  EXPECT_EQ(t.NombreTabla, "chartlist");
  EXPECT_EQ(t.UltimaConsulta, "SELECT * FROM [cartas]");
  EXPECT_EQ(t.UltimoCambio, 45306.5);
  const std::vector<std::string> nombres = {"Claves", "FechaUTC", "IDpais",  "IDpobl", "Lat",   "Lon",
                                            "Manual", "Nom",      "NomPobl", "Notas",  "Offset"};
  ASSERT_EQ(t.Campos.size(), nombres.size());
  for (std::size_t i = 0; i < nombres.size(); ++i) EXPECT_EQ(t.Campos[i].NombreCampo, nombres[i]) << i;
  ASSERT_EQ(t.CamposClave, std::vector<std::int32_t>{7});
  EXPECT_EQ(t.CampoNombre, 8);
  // Maps each file column position to its field index in the name-sorted field list. Column 0 is
  // Nom, field 7.
  EXPECT_EQ(Lista(t.OrdenColumnas), (std::vector<std::int32_t>{7, 2, 3, 8, 4, 5, 1, 10, 6, 0, 9}));
  EXPECT_EQ(t.Campos[3].Formato, "#0");
  // Notas is escaped, so its cells come back with a real line break and tab and a single
  // backslash.
  EXPECT_TRUE(t.Campos[9].Escapado);

  ASSERT_EQ(t.NumRegistros(), 3);
  struct Celda {
    std::int32_t fila;
    const char* campo;
    tVariantQuz valor;
  };
  const Celda celdas[] = {
      {0, "Nom", Str("zoe")},
      {0, "IDpobl", Int(3117735)},
      {0, "Lat", Real(40.4168)},
      {0, "Lon", Real(-3.7038)},
      // 2024-01-15 10:30 is 45306.4375 (Python: date(2024,1,15) - date(1899,12,30)).
      {0, "FechaUTC", Fecha(45306.4375)},
      {0, "Manual", Bool(false)},
      {0, "Notas", Str("Primera\nsegunda")},
      {1, "NomPobl", Str("París")},
      {1, "Claves", Str("")},
      {1, "Notas", Str("")},
      {1, "Manual", Bool(true)},
      // 1990-06-01 is day 33025; 22:15 is 0.9270833.
      {1, "FechaUTC", Fecha(33025.0 + 22.25 / 24)},
      {2, "Lat", Real(41.3888)},
      {2, "Manual", Bool(true)},
      {2, "Notas", Str("con \ttab y \\")},
  };
  for (const Celda& c : celdas) {
    const tVariantQuz& v = t.Registros[c.fila].Celdas[Indice(t, c.campo)];
    // Type, value and text must all match, so a date loaded as a date-time or a text with a
    // different spelling fails.
    EXPECT_TRUE(v.Tipo == c.valor.Tipo && v.Igual(c.valor) && v.Texto == c.valor.Texto)
        << c.fila << " " << c.campo << ": expected " << c.valor.TextoDepuracion() << " got " << v.TextoDepuracion();
  }
  // Every row loaded from the main file is tagged with file entry 0.
  for (const tRegistroBD& r : t.Registros) EXPECT_EQ(r.IndiceFichero, 0);
  // Rows zoe, ana, Bruno: byte order puts "Bruno" first, the case-blind order "ana".
  EXPECT_EQ(Lista(t.Campos[7].Orden), (std::vector<std::int32_t>{2, 1, 0}));
  EXPECT_EQ(Lista(t.Campos[7].OrdenSinCaso), (std::vector<std::int32_t>{1, 2, 0}));
}

TEST(TablaRAMCarga, LoadsReplaceTheRows) {
  const std::string contenido = "ID(*int)\tNom\r\n3\tc\r\n1\ta\r\n2\tb\r\n";
  struct Caso {
    const char* descripcion;
    bool cargarYa;
    int cargas;
    bool vaciar;
    std::int32_t filas;
  };
  // Each case gives the immediate-load flag, the number of extra loads, the emptying flag and the
  // rows expected. The row count stays 3 even for two loads without emptying, and the key order
  // always holds as many entries as there are rows.
  const Caso casos[] = {
      {"created with load now", true, 0, true, 3},
      {"created without load", false, 0, true, 0},
      {"loaded once", false, 1, true, 3},
      {"loaded twice", true, 1, true, 3},
      {"loaded twice without emptying", true, 2, false, 3},
  };
  for (const Caso& c : casos) {
    const auto t = Tabla(contenido, c.cargarYa);
    for (int i = 0; i < c.cargas; ++i) t->Carga("t", false, c.vaciar);
    EXPECT_EQ(t->NumRegistros(), c.filas) << c.descripcion;
    EXPECT_EQ(t->Campos[0].Orden.Count(), c.filas) << c.descripcion;
  }
  // A header with no rows loads without a message.
  const auto vacia = Tabla("ID(*int)\tNom\r\n");
  EXPECT_EQ(vacia->NumRegistros(), 0);
  EXPECT_TRUE(Mensajes().mensajes.empty());
}

TEST(TablaRAMCarga, SelectTextOfEachSource) {
  struct Caso {
    const char* origen;
    const char* consulta;
  };
  // An empty source uses the table name, brackets are added only once, and a SELECT text is kept
  // as written.
  const Caso casos[] = {
      {"", "SELECT * FROM [t]"},
      {"cartas", "SELECT * FROM [cartas]"},
      {"[cartas]", "SELECT * FROM [cartas]"},
      {"select Nom from x", "select Nom from x"},
  };
  const auto t = Tabla("ID(*int)\r\n1");
  // Each load still reads the one row from the file whatever the source text, and asking for blobs
  // sets CargaBlobs.
  for (const Caso& c : casos) {
    t->Carga(c.origen, /*leerBlobs=*/true, /*vaciarAntes=*/true);
    EXPECT_EQ(t->UltimaConsulta, c.consulta) << c.origen;
    EXPECT_TRUE(t->CargaBlobs) << c.origen;
    EXPECT_EQ(t->NumRegistros(), 1) << c.origen;
  }
}

TEST(TablaRAMCarga, ReloadReadsTheFileAgain) {
  const auto t = Tabla("ID(*int)\tNom\r\n1\ta\r\n");
  t->Carga("otra", /*leerBlobs=*/true, /*vaciarAntes=*/true);
  // The file is rewritten between the loads, so the reload must read the disk again.
  EscribeFichero(t->Fichero(), "ID(*int)\tNom\r\n5\te\r\n4\td\r\n");
  t->Recarga();
  // The reload keeps the last load's source and blob setting. The new key order {1,0} comes from
  // the IDs 5 and 4.
  EXPECT_EQ(t->UltimaConsulta, "SELECT * FROM [otra]");
  EXPECT_TRUE(t->CargaBlobs);
  ASSERT_EQ(t->NumRegistros(), 2);
  EXPECT_EQ(Lista(t->Campos[0].Orden), (std::vector<std::int32_t>{1, 0}));
}

// A file that cannot be opened leaves the rows as they were and says so.
TEST(TablaRAMCarga, FailedLoadKeepsTheRowsAndReports) {
  const auto t = Tabla("ID(*int)\tNom\r\n1\ta\r\n2\tb\r\n");
  const std::string fichero = t->Fichero();
  // Removing the file makes the next load fail to open it.
  std::filesystem::remove(fichero);
  // The marker shows the failed load left UltimoCambio untouched as well as the rows.
  t->UltimoCambio = 1.0;
  t->Carga("t", /*leerBlobs=*/false, /*vaciarAntes=*/true);
  EXPECT_EQ(t->NumRegistros(), 2);
  EXPECT_EQ(t->Campos[0].Orden.Count(), 2);
  EXPECT_EQ(t->UltimoCambio, 1.0);
  ASSERT_EQ(Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(Mensajes().mensajes[0].texto, "No se ha podido abrir el fichero:\r\n" + fichero);
  EXPECT_EQ(Mensajes().mensajes[0].titulo, "Error");
  EXPECT_EQ(Mensajes().mensajes[0].tipo, "error");

  // The same through an explicit connection whose file has gone.
  tConexionBD conexion;
  conexion.TipoConexion = bdTexto;
  conexion.Fichero = fichero;
  // The load through a connection fails the same way and adds a second message.
  t->LeeRegistros(conexion, "", /*leerBlobs=*/false, /*vaciarAntes=*/true);
  EXPECT_EQ(t->NumRegistros(), 2);
  EXPECT_EQ(Mensajes().mensajes.size(), 2u);
}

// Case-sensitive, "B" (row 3) comes first, then a, then the two b rows with row 2 before row 0.
// Case-blind, row 3 is inserted over {1,2,0}: the first midpoint is row 2, which is equal, so row
// 3 goes in front of it, giving {1,3,2,0}.
TEST(TablaRAMOrden, EqualValuesAndBothOrders) {
  // Rows b, a, b, B: a duplicate goes where the bisection met the first equal value.
  const auto t = Tabla("Cod(*str)\tN(int)\r\nb\t1\r\na\t2\r\nb\t3\r\nB\t4\r\n");
  EXPECT_EQ(Lista(t->Campos[0].Orden), (std::vector<std::int32_t>{3, 1, 2, 0}));
  EXPECT_EQ(Lista(t->Campos[0].OrdenSinCaso), (std::vector<std::int32_t>{1, 3, 2, 0}));
  // Integer fields have no case-blind order.
  t->IndexaCampo(1, false);
  EXPECT_TRUE(t->Campos[1].Indexado);
  EXPECT_EQ(Lista(t->Campos[1].Orden), (std::vector<std::int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(t->Campos[1].OrdenSinCaso.Count(), 0);
  // Emptying the rows also empties every order, so none keeps row numbers that no longer exist.
  t->VaciaRegistros();
  EXPECT_EQ(t->NumRegistros(), 0);
  EXPECT_EQ(t->Campos[0].Orden.Count() + t->Campos[0].OrdenSinCaso.Count() + t->Campos[1].Orden.Count(), 0);
}

// The documented build of an order: rows 0, 1, 2 ... inserted one by one by bisection over
// the rows already placed, an equal row going where the search met the first equal value.
// `rango` gives each row's place among the distinct values (equal ranks, equal values).
std::vector<std::int32_t> OrdenPorInsercion(const std::vector<int>& rango) {
  std::vector<std::int32_t> orden;
  for (std::int32_t fila = 0; fila < static_cast<std::int32_t>(rango.size()); ++fila) {
    // mid starts at 0 so that the first row, searched over an empty order, is inserted at position
    // 0.
    std::int32_t lo = 0;
    std::int32_t hi = static_cast<std::int32_t>(orden.size()) - 1;
    std::int32_t mid = 0;
    int c = 0;
    while (hi >= lo) {
      mid = (lo + hi) / 2;
      // c compares the placed row with the new one: -1 when the placed row ranks lower, 1 when
      // higher.
      c = rango[orden[mid]] < rango[fila] ? -1 : rango[orden[mid]] > rango[fila] ? 1 : 0;
      // An equal value stops the search, and the new row goes in front of it. Ranks {1,0,1} give
      // [0], then [1,0], then row 2 meets row 0 and goes before it, giving [1,2,0].
      if (c == 0) break;
      if (c < 0)
        lo = mid + 1;
      else
        hi = mid - 1;
    }
    // When the last comparison found a smaller value, the new row goes after mid, otherwise at
    // mid.
    orden.insert(orden.begin() + (c < 0 ? mid + 1 : mid), fila);
  }
  return orden;
}

// Where two orders first differ, or "" when they are the same.
std::string Diferencia(const std::vector<std::int32_t>& esperado, const std::vector<std::int32_t>& obtenido) {
  // A size mismatch is reported first so the element loop never reads past the shorter list.
  if (esperado.size() != obtenido.size())
    return std::to_string(esperado.size()) + " rows expected, got " + std::to_string(obtenido.size());
  for (std::size_t i = 0; i < esperado.size(); ++i)
    if (esperado[i] != obtenido[i])
      return "position " + std::to_string(i) + ": expected row " + std::to_string(esperado[i]) + ", got " +
             std::to_string(obtenido[i]);
  return "";
}

// Loads of thousands of rows full of equal values give the orders of the one-by-one build,
// for the key's two orders, another indexed field and a secondary index.
TEST(TablaRAMOrden, LargeLoadsPlaceEqualValuesAsTheOneByOneBuild) {
  // Case-sensitive these are six values in byte order (A < B < C < a < b < c); ignoring case
  // three (a = A < b = B < c = C).
  const char* const kTextos[] = {"A", "B", "C", "a", "b", "c"};
  struct Caso {
    const char* nombre;
    int filas;
    int (*texto)(int);   // index into kTextos of row i
    int (*numero)(int);  // N of row i
  };
  // Each case gives a row count, the text of each row and its N. The cases cover all rows equal,
  // rising and falling runs, a scrambled mix and repeated blocks, so equal values arrive in every
  // position relative to the bisection.
  const Caso casos[] = {
      {"all equal", 3000, [](int) { return 4; }, [](int) { return 7; }},
      {"ascending", 3000, [](int i) { return i * 6 / 3000; }, [](int i) { return i / 10; }},
      {"descending", 3000, [](int i) { return 5 - i * 6 / 3000; }, [](int i) { return 300 - i / 10; }},
      {"scrambled", 5000, [](int i) { return (i * 7919 + i / 7) % 6; }, [](int i) { return (i * 7919) % 50; }},
      {"runs", 4000, [](int i) { return (i / 37) % 6; }, [](int i) { return (i / 53) % 9; }},
  };
  for (const Caso& c : casos) {
    std::string contenido = "Cod(*str)\tN(int)\r\n";
    std::vector<int> sensible, sinCaso, numero, compuesto;
    for (int i = 0; i < c.filas; ++i) {
      const int t = c.texto(i);
      contenido += std::string(kTextos[t]) + "\t" + std::to_string(c.numero(i)) + "\r\n";
      sensible.push_back(t);
      // t % 3 maps A and a to 0, B and b to 1 and C and c to 2, which are the case-blind ranks.
      sinCaso.push_back(t % 3);
      numero.push_back(c.numero(i));
      // Since t is below 6, N*6+t ranks rows by N and then by the text's byte order, as the
      // two-field index does.
      compuesto.push_back(c.numero(i) * 6 + t);
    }
    tIndiceBD indice;
    indice.CamposIndice = {1, 0};  // N, then Cod
    // The table is built without rows so the extra index and the secondary index exist before the
    // load builds every order.
    const auto t = Tabla(contenido, false);
    t->IndexaCampo(1, false);
    t->Indices.push_back(indice);
    t->Carga("", /*leerBlobs=*/false, /*vaciarAntes=*/true);
    ASSERT_EQ(t->NumRegistros(), c.filas) << c.nombre;
    // Each order the load built is compared with the one-by-one build over the same ranks.
    EXPECT_EQ(Diferencia(OrdenPorInsercion(sensible), Lista(t->Campos[0].Orden)), "") << c.nombre << ", Cod";
    EXPECT_EQ(Diferencia(OrdenPorInsercion(sinCaso), Lista(t->Campos[0].OrdenSinCaso)), "")
        << c.nombre << ", Cod ignoring case";
    EXPECT_EQ(Diferencia(OrdenPorInsercion(numero), Lista(t->Campos[1].Orden)), "") << c.nombre << ", N";
    EXPECT_EQ(Diferencia(OrdenPorInsercion(compuesto), Lista(t->Indices[0].Orden)), "") << c.nombre << ", N + Cod";
  }
}

TEST(TablaRAMOrden, UpkeepAfterAppendChangeAndDelete) {
  const auto t = Tabla("ID(*int)\tNom\r\n30\tc\r\n10\ta\r\n20\tb\r\n");
  t->IndexaCampo(Indice(*t, "Nom"), false);
  tIndiceBD indice;
  indice.CamposIndice = {Indice(*t, "Nom"), Indice(*t, "ID")};
  t->Indices.push_back(indice);
  // The secondary index was added after the load, so its order is built here.
  t->ReconstruyeIndices();
  auto estado = [&] {
    return std::vector<std::vector<std::int32_t>>{Lista(t->Campos[0].Orden), Lista(t->Campos[1].Orden),
                                                  Lista(t->Campos[1].OrdenSinCaso), Lista(t->Indices[0].Orden)};
  };
  using V = std::vector<std::vector<std::int32_t>>;
  // IDs 30, 10, 20 and names c, a, b both sort as rows {1,2,0}.
  EXPECT_EQ(estado(), (V{{1, 2, 0}, {1, 2, 0}, {1, 2, 0}, {1, 2, 0}}));

  // Append 15/"A": between 10 and 20, first in byte order, first (equal to "a") case-blind.
  t->Registros.push_back({{Int(15), Str("A")}, 0});
  // Row 3 (15/"A") goes between 10 and 20 by ID. It is first by bytes, and case-blind it sits in
  // front of the equal "a".
  t->IndicesTrasAnyadir(3);
  EXPECT_EQ(estado(), (V{{1, 3, 2, 0}, {3, 1, 2, 0}, {3, 1, 2, 0}, {3, 1, 2, 0}}));

  // Row 0 becomes 5/"d".
  t->Registros[0].Celdas = {Int(5), Str("d")};
  // Row 0 moves from 30 to 5, so it leads the ID order. "d" stays last by name, so the other
  // orders keep their shape.
  t->IndicesTrasModificar(0);
  EXPECT_EQ(estado(), (V{{0, 1, 3, 2}, {3, 1, 2, 0}, {3, 1, 2, 0}, {3, 1, 2, 0}}));

  // Row 1 (10/"a") deleted: rows 2 and 3 become 1 and 2.
  t->Registros.erase(t->Registros.begin() + 1);
  // Removing row 1 from {0,1,3,2} leaves {0,3,2}, and shifting the later rows down gives {0,2,1}.
  t->IndicesTrasBorrar(1);
  EXPECT_EQ(estado(), (V{{0, 2, 1}, {2, 1, 0}, {2, 1, 0}, {2, 1, 0}}));

  // Invalid rows are ignored.
  t->IndicesTrasAnyadir(9);
  t->IndicesTrasModificar(-1);
  EXPECT_EQ(estado(), (V{{0, 2, 1}, {2, 1, 0}, {2, 1, 0}, {2, 1, 0}}));
}

TEST(TablaRAMFicheros, FileListAndPerRowFiles) {
  const auto t = Tabla("ID(*int)\r\n1\r\n2");
  const std::string principal = t->Fichero();
  struct Caso {
    const char* nombre;
    bool anyadir;
    std::int32_t indice;
  };
  // The list matches names ignoring case and accents, so the upper-case path finds entry 1.
  // Without adding, an absent name gives -1, and adding returns the new entry's index.
  const Caso casos[] = {
      {"/datos/Índice.TXT", false, -1},
      {"/datos/Índice.TXT", true, 1},
      {"/DATOS/indice.txt", false, 1},
      {"/datos/otro.txt", true, 2},
  };
  for (const Caso& c : casos) EXPECT_EQ(t->IndiceFicheroLista(c.nombre, c.anyadir), c.indice) << c.nombre;
  // The main file is entry 0.
  EXPECT_EQ(t->IndiceFicheroLista(principal, false), 0);

  EXPECT_FALSE(t->TieneFicheroDeRegistro());
  // While no per-row file procedure is set, a row's file index is ignored and both calls give the
  // main file.
  t->Registros[1].IndiceFichero = 2;
  EXPECT_EQ(t->FicheroRegistro(1), principal);
  EXPECT_EQ(t->FicheroParaRegistro(1), principal);
  t->FicheroDeRegistro = [](std::string& fichero, std::int32_t fila) { fichero = "/f" + std::to_string(fila); };
  EXPECT_TRUE(t->TieneFicheroDeRegistro());
  // With the procedure set, FicheroRegistro reads the row's entry in the list (2 is otro.txt),
  // while FicheroParaRegistro asks the procedure.
  EXPECT_EQ(t->FicheroRegistro(1), "/datos/otro.txt");
  EXPECT_EQ(t->FicheroRegistro(0), principal);
  EXPECT_EQ(t->FicheroParaRegistro(1), "/f1");

  // With a per-row file procedure a load adds its file to the list instead of replacing entry 0.
  t->Carga("", /*leerBlobs=*/false, /*vaciarAntes=*/true);
  EXPECT_EQ(t->Fichero(), principal);
  EXPECT_EQ(t->Registros[1].IndiceFichero, 0);
  // AsignaFichero replaces entry 0, so the old main file is no longer in the list.
  t->AsignaFichero("/x.txt");
  EXPECT_EQ(t->Fichero(), "/x.txt");
  // Loading the old main file adds it as a new entry, 3, after Índice and otro, while entry 0
  // stays /x.txt.
  t->CargaConexion(principal, "", "", /*leerBlobs=*/false, /*vaciarAntes=*/true);
  EXPECT_EQ(t->Fichero(), "/x.txt");
  EXPECT_EQ(t->Registros[0].IndiceFichero, 3);
}

TEST(TablaRAMCopias, StructureAndRowCopies) {
  const auto t = Tabla("ID(*int)\tNombre\tCod(str)\r\n1\tuno\tA\r\n2\tdos\tB\r\n");
  t->IndexaCampo(Indice(*t, "Cod"), false);
  // A secondary index over fields 0 and 1 is added with an empty order.
  t->Indices.push_back({{0, 1}, {}});
  t->ReconstruyeIndices();
  // The copy keeps the name, file, fields, index flags, key, name field and secondary indices, but
  // has no rows and empty orders.
  const std::unique_ptr<tTablaRAM> copia = t->CopiaEstructura();
  EXPECT_EQ(copia->NumRegistros(), 0);
  EXPECT_EQ(copia->NombreTabla, t->NombreTabla);
  EXPECT_EQ(copia->Fichero(), t->Fichero());
  ASSERT_EQ(copia->Campos.size(), t->Campos.size());
  for (std::size_t i = 0; i < t->Campos.size(); ++i) {
    EXPECT_EQ(copia->Campos[i].NombreCampo, t->Campos[i].NombreCampo);
    EXPECT_EQ(copia->Campos[i].Indexado, t->Campos[i].Indexado);
    EXPECT_EQ(copia->Campos[i].Orden.Count() + copia->Campos[i].OrdenSinCaso.Count(), 0);
  }
  EXPECT_EQ(copia->CamposClave, t->CamposClave);
  EXPECT_EQ(copia->CampoNombre, t->CampoNombre);
  ASSERT_EQ(copia->Indices.size(), 1u);
  EXPECT_EQ(copia->Indices[0].CamposIndice, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(copia->Indices[0].Orden.Count(), 0);

  // The copy loads the same file, so its rows line up with the original's.
  copia->Carga("", /*leerBlobs=*/false, /*vaciarAntes=*/true);
  copia->Registros[0].Celdas[Indice(*copia, "Nombre")].AsignaTexto("cambiado");
  struct Caso {
    std::int32_t origen;
    std::int32_t destino;
    bool resultado;
  };
  // Row 0 of the copy goes onto row 1 of the original. A source of 2, a destination of -1 or a
  // source of -1 is out of range and refused.
  const Caso casos[] = {{0, 1, true}, {2, 0, false}, {0, -1, false}, {-1, 0, false}};
  for (const Caso& c : casos) EXPECT_EQ(t->CopiaRegistro(*copia, c.origen, c.destino), c.resultado) << c.origen;
  EXPECT_EQ(t->Registros[1].Celdas[Indice(*t, "Nombre")].Texto, "cambiado");
  EXPECT_EQ(t->Registros[0].Celdas[Indice(*t, "Nombre")].Texto, "uno");

  const auto otra = Tabla("ID(*int)\r\n1");
  // A table with one field cannot give a row to a table with three.
  EXPECT_FALSE(t->CopiaRegistro(*otra, 0, 0));
}

TEST(TablaRAMCopias, PrimaryKeyValues) {
  tClavePrimaria a;
  a.Anyade(Int(1));
  a.Anyade(Str("x"));
  tClavePrimaria b;
  b.Anyade(Int(9));
  // Copia replaces b's earlier value rather than adding to it.
  b.Copia(a);
  ASSERT_EQ(b.Valores.size(), 2u);
  EXPECT_TRUE(b.Valores[0].Igual(Int(1)) && b.Valores[1].Igual(Str("x")));
  b.Limpia();
  EXPECT_TRUE(b.Valores.empty());
}

// A cursor of an SQL storage, scripted by field name.
class ConsultaFalsa : public tConsultaSQL {
 public:
  // Each row maps field names to values. A name that is missing, or whose value is Nulo, reads as
  // null.
  std::vector<std::map<std::string, tVariantQuz>> filas;
  std::size_t actual = 0;

  bool Fin() const override { return actual >= filas.size(); }
  void Siguiente() override { ++actual; }
  // Returns nullptr for a missing or null value, which makes every reader below return its
  // default.
  const tVariantQuz* Celda(std::string_view campo) const {
    const auto it = filas[actual].find(std::string(campo));
    return it == filas[actual].end() || it->second.Nulo ? nullptr : &it->second;
  }
  // The length limit is ignored.
  std::string ValorStrMax(std::string_view c, const std::string& d, int) const override {
    return Celda(c) ? Celda(c)->Texto : d;
  }
  std::int32_t ValorInt(std::string_view c, std::int32_t d) const override { return Celda(c) ? Celda(c)->Entero : d; }
  double ValorReal(std::string_view c, double d) const override { return Celda(c) ? Celda(c)->Doble : d; }
  double ValorFechaHora(std::string_view c, double d) const override { return Celda(c) ? Celda(c)->Doble : d; }
  double ValorFecha(std::string_view c, double d) const override { return Celda(c) ? Celda(c)->Doble : d; }
  double ValorHora(std::string_view c, double d) const override { return Celda(c) ? Celda(c)->Doble : d; }
  // A bool is read from the integer part of the delivered value.
  bool ValorBool(std::string_view c, bool d) const override { return Celda(c) ? Celda(c)->Entero != 0 : d; }
  // Copies the bytes into a new vector, so the table cannot share the scripted blob. Returns false
  // for a null cell.
  bool ValorStream(std::string_view c, tBlobQuz& bytes) const override {
    if (!Celda(c)) return false;
    bytes = std::make_shared<std::vector<std::uint8_t>>(*Celda(c)->Blob);
    return true;
  }
  bool AsignaValorStream(std::string_view, const tBlobQuz&) override { return false; }
};

TEST(TablaRAMCarga, CursorRowsAreReadByFieldType) {
  // Builds the fields without rows. M and X are set to memo and blob by hand because the header
  // types do not give those kinds.
  const auto t = Tabla("ID(*int)\tB(bool)\tS\tM\tR(real)\tC(curr)\tDT(datetime)\tD(date)\tH(time)\tX\r\n", false);
  t->Campos[Indice(*t, "M")].TipoCampo = vtqMemo;
  t->Campos[Indice(*t, "X")].TipoCampo = vtqBlob;
  struct Caso {
    const char* campo;
    tVariantQuz llena;   // value delivered in row 0
    tVariantQuz celda0;  // cell of row 0, blobs read
    tVariantQuz celda1;  // cell of row 1, where every field is null
  };
  // Each case gives the value delivered in row 0 and the cells expected for rows 0 and 1. The cell
  // type follows the field, so the real 2.25 read into C becomes currency and the date-times read
  // into D and H become a date and a time. In the all-null row, dates read as kSinFecha while
  // times and numbers read as 0.
  const Caso casos[] = {
      {"ID", Int(7), Int(7), Int(0)},
      {"B", Bool(true), Bool(true), Bool(false)},
      {"S", Str("s"), Str("s"), Str("")},
      {"M", Str("m"), Str("m"), Str("")},
      {"R", Real(1.5), Real(1.5), Real(0.0)},
      {"C", Real(2.25), Curr(2.25), Curr(0.0)},
      {"DT", FechaHora(45306.4375), FechaHora(45306.4375), FechaHora(tk::kSinFecha)},
      {"D", FechaHora(45306.0), Fecha(45306.0), Fecha(tk::kSinFecha)},
      {"H", FechaHora(0.25), Hora(0.25), Hora(0.0)},
      {"X", Blob({1, 2, 3}), Blob({1, 2, 3}), Nulo(vtqBlob)},
  };
  auto consulta = std::make_unique<ConsultaFalsa>();
  // Row 1 gets no values, so every field in it reads as null.
  consulta->filas.resize(2);
  for (const Caso& c : casos) consulta->filas[0][c.campo] = c.llena;
  // The SQLite-type table wraps the scripted cursor, so the rows come from it and not from a file.
  tTablaBD cursor(bdSQLite);
  cursor.ConsultaSQL = std::move(consulta);
  // A row already there shows the cursor's rows are appended, landing at 1 and 2.
  t->Registros.push_back({std::vector<tVariantQuz>(t->Campos.size(), Int(0)), 0});
  t->AnyadeRegistrosConsulta(cursor, 4, true);
  ASSERT_EQ(t->NumRegistros(), 3);
  // Reading every row leaves the cursor at its end.
  EXPECT_TRUE(cursor.GetEOF());
  for (const Caso& c : casos) {
    for (int fila = 1; fila <= 2; ++fila) {
      const tVariantQuz& esperado = fila == 1 ? c.celda0 : c.celda1;
      const tVariantQuz& v = t->Registros[fila].Celdas[Indice(*t, c.campo)];
      // Blobs are equal by their bytes here, not by the shared stream.
      const bool igual = esperado.Tipo == vtqBlob ? (esperado.Nulo ? !v.Blob : v.Blob && *v.Blob == *esperado.Blob)
                                                  : v.Igual(esperado) && v.Texto == esperado.Texto;
      EXPECT_TRUE(v.Tipo == esperado.Tipo && v.Nulo == esperado.Nulo && igual)
          << c.campo << " row " << fila << ": expected " << esperado.TextoDepuracion() << " got "
          << v.TextoDepuracion();
    }
  }
  EXPECT_EQ(t->Registros[1].IndiceFichero, 4);

  // Blobs are not read when not asked for.
  auto otra = std::make_unique<ConsultaFalsa>();
  otra->filas.resize(1);
  otra->filas[0]["X"] = Blob({9});
  cursor.ConsultaSQL = std::move(otra);
  // With blobs not asked for, the X cell stays null even though the cursor holds bytes for it.
  t->AnyadeRegistrosConsulta(cursor, 0, false);
  ASSERT_EQ(t->NumRegistros(), 4);
  EXPECT_TRUE(t->Registros[3].Celdas[Indice(*t, "X")].Nulo);
}

}  // namespace
