// The SQLite storage on real SQLCipher databases in the test's folder: connections and
// keys, structure, loads, inserts, changes, deletes, blobs, literals, the date-text reader
// and hostile names and values. What the database holds is checked through SQLite itself.
#include <gtest/gtest.h>

// SQLCipher's header declares sqlite3_key only when SQLITE_HAS_CODEC is defined before it is
// included, and BDDirecta needs that call to open encrypted fixtures.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/core/connection.h"
#include "data/core/ram_table.h"
#include "data/core/sqlite_storage.h"
#include "tests/data/variant_values.h"
#include "tests/support/test_support.h"
#include "toolkit/core/dates.h"

namespace {

using namespace bd;
using namespace prueba;

// 2024-01-15 as a date-time number (days since 1899-12-30).
constexpr double k20240115 = 45306.0;

// A database opened straight through SQLite, to make fixtures and look at what is stored.
class BDDirecta {
 public:
  // Opens the file, creating it if absent, and with a non-empty `clave` applies the key before any
  // statement runs; SQLCipher must have the key before the first page is read. With an empty
  // `clave` no key is set and the file is a plain database. A failed open is only recorded as a
  // failure, and the test goes on.
  explicit BDDirecta(const std::string& ruta, const std::string& clave = "") {
    EXPECT_EQ(sqlite3_open_v2(ruta.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    if (!clave.empty()) sqlite3_key(db_, clave.data(), static_cast<int>(clave.size()));
  }
  // Closing in the destructor lets the scoped blocks below release the fixture before the storage
  // under test opens the same file.
  ~BDDirecta() { sqlite3_close_v2(db_); }
  // Copies are refused because two copies would close the same handle twice.
  BDDirecta(const BDDirecta&) = delete;
  BDDirecta& operator=(const BDDirecta&) = delete;

  // Runs every statement in `sql` through sqlite3_exec and returns true only on SQLITE_OK. On
  // failure it keeps SQLite's message, or "?" when SQLite gave none, for UltimoError.
  bool Ejecuta(const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) ultimoError_ = error ? error : "?";
    sqlite3_free(error);
    return rc == SQLITE_OK;
  }
  // The first column of the first row as text; "(null)" for NULL, "(none)" without a row,
  // "(error)" when the query fails.
  std::string Texto(const std::string& sql) {
    // Only the first statement in `sql` is prepared, and a prepare failure such as a missing table
    // or a wrong key answers "(error)" before any step.
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return "(error)";
    std::string r = "(none)";
    // Steps once, so rows after the first are ignored.
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW)
      r = sqlite3_column_type(s, 0) == SQLITE_NULL ? "(null)"
                                                   : reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    else if (rc != SQLITE_DONE)
      r = "(error)";
    // The statement is finalized on every path after a successful prepare, so no statement stays
    // open and later writes to the file are not blocked.
    sqlite3_finalize(s);
    return r;
  }
  // Holds the message of the last failed Ejecuta; a later success does not clear it.
  const std::string& UltimoError() const { return ultimoError_; }

 private:
  sqlite3* db_ = nullptr;
  std::string ultimoError_;
};

// Builds the path of a database file named `nombre` under the folder CarpetaNueva("sqlite") gives;
// the file itself is not created here.
std::string RutaBD(const std::string& nombre = "datos.db") { return (CarpetaNueva("sqlite") / nombre).string(); }

// Wraps the values in the list type that InsertaRegistro and ModificaRegistro take, matched by
// position to the field names passed beside it.
tVariantQuzList Valores(std::vector<tVariantQuz> v) {
  tVariantQuzList l;
  l.Valores = std::move(v);
  return l;
}

// Reads one cell by row index and field name through bounds-checked at(), so a wrong row fails
// loudly instead of reading past the rows.
const tVariantQuz& Celda(const tTablaRAM& t, std::int32_t fila, const std::string& campo) {
  return t.Registros.at(fila).Celdas.at(t.IndiceCampo(campo, false));
}

// The table of the round-trip tests, with two rows.
std::string BDCartas() {
  // AUTOINCREMENT gives Ana ID 1 and Bea ID 2, and the tests rely on these IDs matching rows 0 and
  // 1 once loaded. Bea holds an empty date text and NULLs in the other columns, for the no-value
  // cases.
  const std::string ruta = RutaBD();
  BDDirecta bd(ruta);
  EXPECT_TRUE(bd.Ejecuta(
      "CREATE TABLE cartas (ID INTEGER PRIMARY KEY AUTOINCREMENT, Nombre TEXT, FechaNac TEXT, HoraSalida TEXT, "
      "Lat REAL, Foto BLOB);"
      "INSERT INTO cartas (Nombre, FechaNac, HoraSalida, Lat, Foto) VALUES "
      "('Ana', '1990-05-17', '08:15:00', 40.4168, X'0102'), ('Bea', '', NULL, NULL, NULL);"));
  return ruta;
}

TEST(SQLiteLiterales, ValuesAsLiterals) {
  // Puts back the process separators when the test ends, so the changes below do not leak into
  // other tests.
  const RestauraSeparadores restaura;
  Separadores(',', '.');
  struct Caso {
    tVariantQuz valor;
    const char* literal;
  };
  // Quotes inside texts are doubled. A text holding a NUL byte becomes a hex blob cast to TEXT,
  // because a quoted literal would not keep bytes after the NUL.
  const Caso casos[] = {
      {Fecha(k20240115), "'2024-01-15'"},
      {FechaHora(k20240115 + 0.4375), "'2024-01-15 10:30:00'"},
      {FechaHora(k20240115), "'2024-01-15'"},
      {Hora(0.4375), "'10:30:00'"},
      {FechaHora(tk::kSinFecha), "null"},
      {Bool(true), "1"},
      {Bool(false), "0"},
      {Nulo(vtqInt), "null"},
      {Nulo(vtqBlob), "null"},
      {Int(-7), "-7"},
      {Real(40.5), "40.5"},
      {Real(1.0 / 3.0), "0.3333333333"},
      {Real(NAN), "null"},
      {Curr(5), "5.00"},
      {Blob({0x0A, 0x1B}), "X'0A1B'"},
      {Str("O'Hara"), "'O''Hara'"},
      {Memo("a''b"), "'a''''b'"},
      {Str(std::string("a\0b", 3)), "CAST(X'610062' AS TEXT)"},
  };
  // On failure the value's debug text is printed, so the failing case can be told apart.
  for (const Caso& c : casos)
    EXPECT_EQ(LiteralValorBD(bdSQLite, c.valor, false), c.literal) << c.valor.TextoDepuracion();

  // The process separators never reach the literal: a reader elsewhere parses it back.
  Separadores(',', ' ', '-', '.');
  // With other separators set, the date and the negative real keep '-', ':' and '.', so the
  // literal does not depend on the process settings.
  EXPECT_EQ(LiteralValorSQLite(FechaHora(k20240115 + 0.4375)), "'2024-01-15 10:30:00'");
  EXPECT_EQ(LiteralValorSQLite(Real(-2.25)), "-2.25");
}

// The literals are checked by SQLite itself, not by comparing strings.
TEST(SQLiteLiterales, HostileTextsComeBackUnchanged) {
  // SQLite itself evaluates each literal: the text it gives back is the one written.
  const std::string ruta = RutaBD();
  BDDirecta bd(ruta);
  // The texts cover a single quote, a statement-ending injection, quotes only, a double quote with
  // a bracket, CR LF and tab, non-ASCII letters and an always-true condition.
  const char* textos[] = {"O'Hara", "'; DROP TABLE t; --", "''", "a\"b]c", "línea\r\notra\ttab", "x' OR '1'='1"};
  // The literal stands alone as a SELECT expression, so any quote left unescaped would end the
  // string early and change the result or fail the query.
  for (const char* texto : textos) EXPECT_EQ(bd.Texto("SELECT " + LiteralValorSQLite(Str(texto))), texto) << texto;
}

// TextoAFechaHoraSQLite reads a text as the requested type and returns the third argument when the
// text cannot be read.
TEST(SQLiteLectorFechas, DateTexts) {
  // 10:30 is 10.5 of 24 hours, which is 0.4375 of a day.
  const double hora1030 = 0.4375;
  struct Caso {
    const char* texto;
    tVarTypeQuz tipo;
    double esperado;
  };
  // Asking for a date drops the time part, and asking for a time drops the date part. A time alone
  // read as a date has no date, so it gives the marker. An impossible day such as 30 February, or
  // a missing part, also gives the marker. Case: .250 adds 0.25 seconds, which is 0.25/86400 of a
  // day.
  const Caso casos[] = {
      {"2024-01-15 10:30:00", vtqDateTime, k20240115 + hora1030},
      {"2024-01-15", vtqDateTime, k20240115},
      {"", vtqDateTime, tk::kSinFecha},
      {"", vtqTime, tk::kSinFecha},
      {"2024-01-15T10:30:00", vtqDateTime, k20240115 + hora1030},
      {"2024-01-15 10:30", vtqDateTime, k20240115 + hora1030},
      {"2024-01-15 10:30:00", vtqDate, k20240115},
      {"2024-01-15 10:30:00", vtqTime, hora1030},
      // The digits after the point are a fraction of the second.
      {"2024-01-15 10:30:00.250", vtqTime, hora1030 + 0.25 / 86400.0},
      {"10:30:00.5", vtqTime, hora1030 + 0.5 / 86400.0},
      {"10:30:00", vtqTime, hora1030},
      {"10:30:00", vtqDate, tk::kSinFecha},
      {"2024-02-30", vtqDate, tk::kSinFecha},
      {"x-01-15", vtqDate, tk::kSinFecha},
      {"2024-01", vtqDate, tk::kSinFecha},
      // An hour out of range drops the time, not the date.
      {"2024-01-15 25:00", vtqDateTime, k20240115},
      {"2024-01-15 10:xx", vtqDateTime, k20240115},
      // Before 1899-12-30 the fraction carries the sign of the day (06:00 of 1899-12-29).
      {"1899-12-29 06:00:00", vtqDateTime, -1.25},
  };
  for (const Caso& c : casos) {
    // The marker is passed as the default, so every unreadable case must come back as
    // tk::kSinFecha.
    const double r = TextoAFechaHoraSQLite(c.texto, c.tipo, tk::kSinFecha);
    EXPECT_NEAR(r, c.esperado, 1e-9) << "'" << c.texto << "' as " << NombreTipoVariant(c.tipo);
  }
}

// For SQLite a name is wrapped in double quotes with inner double quotes doubled. For other
// connections it is wrapped in brackets with inner ']' doubled. A name already wrapped as one
// whole identifier is unwrapped first, so "[cartas]" becomes "cartas", while "[a]b]" is kept whole
// because its inner ']' is not doubled.
TEST(SQLiteEstructura, IdentifiersAndDeclaredTypes) {
  struct CasoId {
    const char* nombre;
    const char* sqlite;
    const char* otros;
  };
  const CasoId ids[] = {
      {"t", "\"t\"", "[t]"},
      {"a\"b", "\"a\"\"b\"", "[a\"b]"},
      {"[cartas]", "\"cartas\"", "[cartas]"},
      {"a]b", "\"a]b\"", "[a]]b]"},
      {"\"ya\"", "\"ya\"", "[\"ya\"]"},
      {"[a]b]", "\"[a]b]\"", "[[a]]b]]]"},
      {"dos palabras", "\"dos palabras\"", "[dos palabras]"},
  };
  for (const CasoId& c : ids) {
    EXPECT_EQ(DelimitaIdentificadorBD(bdSQLite, c.nombre), c.sqlite) << c.nombre;
    EXPECT_EQ(DelimitaIdentificadorBD(bdTexto, c.nombre), c.otros) << c.nombre;
  }
  // "[]" unwraps to an empty name, which throws instead of producing the empty identifier "".
  EXPECT_EQ(Error<std::exception>([] { DelimitaIdentificadorSQLite("[]"); }), "ERROR. Identificador vacío.");

  // Declared types map straight to tags: a BIGINT or NVARCHAR column is no blob.
  struct CasoTipo {
    const char* declarado;
    tVarTypeQuz tipo;
  };
  // The type comes from the declared text, so NUMERIC and DECIMAL read as real and an empty
  // declaration reads as text.
  const CasoTipo tipos[] = {
      {"INTEGER", vtqInt},
      {"BIGINT", vtqInt},
      {"unsigned big int", vtqInt},
      {"NVARCHAR(40)", vtqStr},
      {"TEXT", vtqStr},
      {"CLOB", vtqStr},
      {"", vtqStr},
      {"BOOLEAN", vtqBool},
      {"REAL", vtqReal},
      {"DOUBLE PRECISION", vtqReal},
      {"FLOAT", vtqReal},
      {"NUMERIC(10,2)", vtqReal},
      {"DECIMAL", vtqReal},
      {"BLOB", vtqBlob},
      {"DATETIME", vtqDateTime},
      {"TIMESTAMP", vtqDateTime},
      {"DATE", vtqDate},
      {"TIME", vtqTime},
  };
  for (const CasoTipo& c : tipos)
    EXPECT_EQ(TipoVariantDeDeclaradoSQLite(c.declarado), c.tipo) << "'" << c.declarado << "'";
}

// Reads the structure of three tables: one with a space in its name, one keyed by a UNIQUE NOT
// NULL column, and one with a composite primary key.
TEST(SQLiteEstructura, FieldsKeysAndNameHeuristics) {
  const std::string ruta = RutaBD();
  {
    BDDirecta bd(ruta);
    ASSERT_TRUE(bd.Ejecuta(
        "CREATE TABLE \"mis cartas\" (ID INTEGER PRIMARY KEY AUTOINCREMENT, Nombre NVARCHAR(60), FechaNac TEXT, "
        "HoraSalida TEXT, FechaHora TEXT, Poblacion BIGINT, Lat REAL, Foto BLOB, Activa BOOLEAN, Alta DATE);"
        "CREATE TABLE unica (Orden INT, Clave TEXT NOT NULL UNIQUE, Nom TEXT);"
        "CREATE TABLE compuesta (Num INT, Pais TEXT, Nom TEXT, PRIMARY KEY (Pais, Num));"));
  }
  // With cargarYa false only the structure is read, which is enough for the field checks.
  tTablaRAM t("mis cartas", ruta, "", bdSQLite, /*cargarYa=*/false, /*leerBlobs=*/false);
  EXPECT_EQ(t.NombreTabla, "mis cartas");
  EXPECT_EQ(t.TipoConexion, bdSQLite);
  EXPECT_EQ(t.Fichero(), ruta);
  struct Caso {
    const char* campo;
    tVarTypeQuz tipo;
    bool autoIncremento;
    std::int32_t tamanyo;
    std::int32_t ordinal;
  };
  // The TEXT columns FechaNac, HoraSalida and FechaHora come back as date, time and date-time from
  // their names. NVARCHAR(60) gives a size of 60, and Ordinal follows the column's position in
  // CREATE TABLE.
  const Caso casos[] = {
      {"ID", vtqInt, true, 0, 0},           {"Nombre", vtqStr, false, 60, 1},        {"FechaNac", vtqDate, false, 0, 2},
      {"HoraSalida", vtqTime, false, 0, 3}, {"FechaHora", vtqDateTime, false, 0, 4}, {"Poblacion", vtqInt, false, 0, 5},
      {"Lat", vtqReal, false, 0, 6},        {"Foto", vtqBlob, false, 0, 7},          {"Activa", vtqBool, false, 0, 8},
      {"Alta", vtqDate, false, 0, 9},
  };
  ASSERT_EQ(t.Campos.size(), std::size(casos));
  for (const Caso& c : casos) {
    const std::int32_t f = t.IndiceCampo(c.campo, false);
    ASSERT_GE(f, 0) << c.campo;
    const tDefCampoBD& d = t.Campos[f];
    EXPECT_EQ(d.TipoCampo, c.tipo) << c.campo;
    EXPECT_EQ(d.AutoIncremento, c.autoIncremento) << c.campo;
    EXPECT_EQ(d.Tamanyo, c.tamanyo) << c.campo;
    EXPECT_EQ(d.Ordinal, c.ordinal) << c.campo;
    EXPECT_EQ(d.Titulo, c.campo);
  }
  // The INTEGER PRIMARY KEY AUTOINCREMENT column is the only key field.
  EXPECT_EQ(t.CamposClave, std::vector<std::int32_t>{t.IndiceCampo("ID", false)});
  // "Nombre" is the field picked as the name field.
  EXPECT_EQ(t.CampoNombre, t.IndiceCampo("Nombre", false));

  struct CasoClave {
    const char* tabla;
    std::vector<const char*> clave;
  };
  // Without a primary key, the UNIQUE NOT NULL column is taken as the key. A composite key follows
  // the order of its PRIMARY KEY clause (Pais, Num), not the order of the columns.
  const CasoClave claves[] = {
      {"unica", {"Clave"}},
      {"compuesta", {"Pais", "Num"}},
  };
  for (const CasoClave& c : claves) {
    tTablaRAM otra(c.tabla, ruta, "", bdSQLite, /*cargarYa=*/false, /*leerBlobs=*/false);
    std::vector<std::string> got;
    for (const std::int32_t k : otra.CamposClave) got.push_back(otra.Campos[k].NombreCampo);
    EXPECT_EQ(got, std::vector<std::string>(c.clave.begin(), c.clave.end())) << c.tabla;
    // None of these tables has AUTOINCREMENT, so no field may be flagged as one.
    for (const tDefCampoBD& d : otra.Campos) EXPECT_FALSE(d.AutoIncremento) << c.tabla << "." << d.NombreCampo;
  }

  // rfind(prefix, 0) == 0 checks only the start of the message; the rest after CR LF is SQLite's
  // reason.
  EXPECT_EQ(Error<std::exception>([&] {
              tTablaRAM x("falta", ruta, "", bdSQLite, /*cargarYa=*/false, /*leerBlobs=*/false);
            }).rfind("No se puede abrir la tabla [falta]:\r\n", 0),
            0u);
  // The file does not exist and creation is off, so the table cannot connect and throws this exact
  // text.
  EXPECT_EQ(Error<std::exception>(
                [&] { tTablaRAM x("t", RutaBD("no.db"), "", bdSQLite, /*cargarYa=*/false, /*leerBlobs=*/false); }),
            "No se puede conectar con la base de datos");
  // The failed connection is also recorded as a "fatal" message.
  EXPECT_EQ(Mensajes().mensajes.back().tipo, "fatal");
}

TEST(SQLiteConexion, PragmasAndStatements) {
  const std::string ruta = BDCartas();
  tConexionBD conexion;
  ASSERT_TRUE(ConectaBD(conexion, bdSQLite, ruta, "", false));
  struct Caso {
    const char* pragma;
    const char* columna;
    const char* valor;
  };
  const Caso casos[] = {{"journal_mode", "journal_mode", "wal"},
                        {"foreign_keys", "foreign_keys", "1"},
                        {"busy_timeout", "timeout", "1000"}};
  for (const Caso& c : casos) {
    std::unique_ptr<tTablaBD> cursor;
    ASSERT_TRUE(AbreConsultaBD(conexion, cursor, std::string("PRAGMA ") + c.pragma)) << c.pragma;
    EXPECT_EQ(cursor->ValorStr(c.columna, "?"), c.valor) << c.pragma;
    cursor->Cierra();
  }

  struct CasoSQL {
    const char* sentencia;
    int registros;
    const char* mensaje;
  };
  // The count is that statement's own. CREATE gives 0 even right after an UPDATE of 2 rows, and a
  // trailing comment after ';' is accepted. Two statements, a failing one or a blank one return 0
  // with the message.
  const CasoSQL sentencias[] = {
      {"UPDATE cartas SET Lat = 1", 2, ""},
      // Not the count of the UPDATE before it.
      {"CREATE TABLE otra (a INT)", 0, ""},
      {"UPDATE cartas SET Lat = 1 WHERE 0", 0, ""},
      {"DELETE FROM cartas WHERE ID = 2; -- the end", 1, ""},
      {"DELETE FROM cartas; DROP TABLE cartas", 0, "Solo se puede ejecutar una sentencia SQL cada vez"},
      {"UPDATE nada SET a = 1", 0, "no such table: nada"},
      {"  ", 0, "La sentencia SQL está vacía"},
  };
  for (const CasoSQL& c : sentencias) {
    std::string mensaje;
    EXPECT_EQ(EjecutaSQLBDMsg(conexion, c.sentencia, mensaje), c.registros) << c.sentencia;
    EXPECT_EQ(mensaje, c.mensaje) << c.sentencia;
  }
  // The refused "DELETE FROM cartas; DROP TABLE cartas" ran neither part, so Ana (ID 1) is still
  // there after ID 2 was deleted.
  DesconectaBD(conexion);
  BDDirecta bd(ruta);
  EXPECT_EQ(bd.Texto("SELECT count(*) FROM cartas"), "1");
}

// Opening without "create" never turns a file into a database: an empty file, a text or
// noise is refused, byte for byte as it was, with no journal or WAL file left beside it.
// With "create", an empty file becomes a database, anything else is still refused.
TEST(SQLiteConexion, FilesThatAreNoDatabaseAreRefusedAndLeftAlone) {
  // Builds 5000 bytes of fixed noise, each below 251, so every run writes the same file.
  std::string ruido(5000, '\0');
  for (std::size_t i = 0; i < ruido.size(); ++i) ruido[i] = static_cast<char>((i * 7919 + 13) % 251);
  struct Caso {
    const char* que;
    std::string contenido;
    std::string contrasenya;
    bool crear;
    bool conectada;
  };
  // Only an empty file opened with create set may connect. Text, short binary data and noise are
  // refused even with create set or with a password.
  const Caso casos[] = {
      {"empty", "", "", false, false},
      {"empty, with a password", "", "clave", false, false},
      {"a text", "hola\n", "", false, false},
      {"a short binary", std::string(50, '\x01'), "", false, false},
      {"noise", ruido, "", false, false},
      {"noise, with a password", ruido, "clave", false, false},
      {"a text, create", "hola\n", "", true, false},
      {"empty, create", "", "", true, true},
  };
  for (const Caso& c : casos) {
    const std::filesystem::path carpeta = CarpetaNueva("nobd");
    const std::string ruta = (carpeta / "fichero.db").string();
    EscribeFichero(ruta, c.contenido);
    std::shared_ptr<tConexionSQL> conexion;
    std::string mensaje;
    // The return value and the connection pointer must agree, so a failed open leaves no
    // connection.
    EXPECT_EQ(ConectaSQLite(conexion, ruta, c.contrasenya, c.crear, mensaje), c.conectada) << c.que;
    EXPECT_EQ(conexion != nullptr, c.conectada) << c.que;
    // The connection is released before the file and folder are inspected.
    conexion.reset();
    if (c.conectada) continue;
    EXPECT_NE(mensaje.find("no es una base de datos"), std::string::npos) << c.que << ": " << mensaje;
    // The refused file must stay byte for byte as written. The folder must hold only the file,
    // with no -wal, -shm or journal file left.
    EXPECT_EQ(LeeFichero(ruta), c.contenido) << c.que;
    std::vector<std::string> ficheros;
    for (const auto& e : std::filesystem::directory_iterator(carpeta)) ficheros.push_back(e.path().filename());
    EXPECT_EQ(ficheros, std::vector<std::string>{"fichero.db"}) << c.que;
    // The table layer's connection says the same.
    tConexionBD bd;
    EXPECT_FALSE(ConectaBD(bd, bdSQLite, ruta, c.contrasenya, false)) << c.que;
    EXPECT_EQ(LeeFichero(ruta), c.contenido) << c.que;
  }
}

// The query mixes text, NULL, values outside the 32-bit range, an empty blob and a date text, so
// each reader sees its edge cases on one row.
TEST(SQLiteConexion, CursorReaders) {
  const std::string ruta = BDCartas();
  tConexionBD conexion;
  ASSERT_TRUE(ConectaBD(conexion, bdSQLite, ruta, "", false));
  std::unique_ptr<tTablaBD> c;
  ASSERT_TRUE(AbreConsultaBD(conexion, c,
                             "SELECT 'Ñandú' AS t, NULL AS n, 5000000000 AS grande, -5000000000 AS menor, 2.5 AS r, "
                             "X'' AS vacio, '2024-01-15 10:30:00' AS f, 3 AS b"));
  ASSERT_FALSE(c->GetEOF());
  // The limit counts characters: "Ña" is 2 characters but 3 bytes in UTF-8.
  EXPECT_EQ(c->ValorStrMax("t", "d", 2), "Ña");
  // Column names match without regard to case.
  EXPECT_EQ(c->ValorStr("T", "d"), "Ñandú");
  // A NULL column reads as an empty string and as 0 for integers, not as the given default. A
  // missing column gives the default.
  EXPECT_EQ(c->ValorStr("n", "d"), "");
  EXPECT_EQ(c->ValorStr("falta", "d"), "d");
  EXPECT_EQ(c->ValorInt("n", 9), 0);
  // 64-bit values are clamped to the int32 range, at 2147483647 and at -2147483648.
  EXPECT_EQ(c->ValorInt("grande", 0), 2147483647);
  EXPECT_EQ(c->ValorInt("menor", 0), -2147483647 - 1);
  EXPECT_EQ(c->ValorReal("r", 0), 2.5);
  // Unlike the integer reader, the real and date-time readers give the default for NULL.
  EXPECT_EQ(c->ValorReal("n", 7.5), 7.5);
  EXPECT_TRUE(c->ValorBool("b", false));
  EXPECT_FALSE(c->ValorBool("n", true));
  EXPECT_NEAR(c->ValorFechaHora("f", 0), k20240115 + 0.4375, 1e-9);
  EXPECT_EQ(c->ValorFecha("f", 0), k20240115);
  EXPECT_NEAR(c->ValorHora("f", 0), 0.4375, 1e-9);
  EXPECT_EQ(c->ValorFechaHora("n", -1.0), -1.0);
  tBlobQuz bytes;
  // A NULL blob reads as false. An empty blob reads as true with an allocated, empty vector.
  EXPECT_FALSE(c->ValorStream("n", bytes));
  ASSERT_TRUE(c->ValorStream("vacio", bytes));
  ASSERT_TRUE(bytes);
  EXPECT_TRUE(bytes->empty());
  c->Siguiente();
  EXPECT_TRUE(c->GetEOF());
  // Once the cursor is past the end, readers return their default.
  EXPECT_EQ(c->ValorStr("t", "d"), "d");
  c->Cierra();

  std::unique_ptr<tTablaBD> mal;
  // A failed query leaves the cursor null and keeps SQLite's message on the connection.
  EXPECT_FALSE(AbreConsultaBD(conexion, mal, "SELECT * FROM nada"));
  EXPECT_EQ(mal, nullptr);
  EXPECT_EQ(conexion.ConexionSQLite->UltimoError(), "no such table: nada");
}

TEST(SQLiteConexion, PasswordsAndForeignCiphers) {
  const std::string cifrada = RutaBD("cifrada.db");
  const std::string clave = "clave secreta";
  {
    BDDirecta bd(cifrada, clave);
    ASSERT_TRUE(bd.Ejecuta("CREATE TABLE t (ID INTEGER PRIMARY KEY, N TEXT); INSERT INTO t (N) VALUES ('uno');"));
  }
  // The first 15 bytes are not the plain SQLite header, so the file is really encrypted.
  EXPECT_NE(LeeFichero(cifrada).substr(0, 15), "SQLite format 3");
  // Random bytes stand for a database encrypted by another build of SQLite.
  const std::string otraCifra = RutaBD("otra.db");
  // 8192 bytes of fixed noise, written as a file no key can open.
  std::string ruido(8192, '\0');
  for (std::size_t i = 0; i < ruido.size(); ++i) ruido[i] = static_cast<char>((i * 7919 + 13) % 251);
  EscribeFichero(otraCifra, ruido);

  struct Caso {
    std::string fichero;
    std::string contrasenya;
    bool conectada;
  };
  // Only the right key opens the encrypted file. No key, a wrong key, or any key on the noise file
  // must fail.
  const Caso casos[] = {
      {cifrada, clave, true}, {cifrada, "", false},      {cifrada, "otra", false},
      {otraCifra, "", false}, {otraCifra, clave, false},
  };
  for (const Caso& c : casos) {
    tConexionBD conexion;
    EXPECT_EQ(ConectaBD(conexion, bdSQLite, c.fichero, c.contrasenya, false), c.conectada)
        << c.fichero << " with '" << c.contrasenya << "'";
    if (!c.conectada) {
      // A refusal names the cipher format, and the password never appears in the message.
      EXPECT_NE(conexion.MensajeError.find("formato de cifrado"), std::string::npos) << conexion.MensajeError;
      EXPECT_EQ(conexion.MensajeError.find(clave), std::string::npos);
    }
    DesconectaBD(conexion);
  }

  // With the key, the table loads the single row, and an insert gets ID 2 from the database.
  tTablaRAM t("t", cifrada, clave, bdSQLite, /*cargarYa=*/true, /*leerBlobs=*/false);
  ASSERT_EQ(t.NumRegistros(), 1);
  EXPECT_EQ(Celda(t, 0, "N").Texto, "uno");
  EXPECT_EQ(t.InsertaRegistro({"N"}, Valores({Str("dos")}), /*aDisco=*/true), 1);
  EXPECT_EQ(Celda(t, 1, "ID").Entero, 2);
  // Without the key the table throws a message that starts with the connection failure and does
  // not hold the key.
  const std::string fatal =
      Error<std::exception>([&] { tTablaRAM x("t", cifrada, "", bdSQLite, /*cargarYa=*/false, /*leerBlobs=*/false); });
  EXPECT_EQ(fatal.rfind("No se puede conectar con la base de datos\r\n", 0), 0u) << fatal;
  EXPECT_EQ(fatal.find(clave), std::string::npos);

  // A database made here with a password is one SQLCipher opens with that key only.
  const std::string nueva = RutaBD("nueva.db");
  tConexionBD conexion;
  // create set makes a new file. With a password it is encrypted from the start, so only BDDirecta
  // with the key can read it, and without the key the query fails to prepare.
  ASSERT_TRUE(ConectaBD(conexion, bdSQLite, nueva, clave, true));
  // EjecutaSQLBD returns rows changed: 0 for CREATE and 1 for the INSERT.
  EXPECT_EQ(EjecutaSQLBD(conexion, "CREATE TABLE x (a INT)"), 0);
  EXPECT_EQ(EjecutaSQLBD(conexion, "INSERT INTO x VALUES (4)"), 1);
  DesconectaBD(conexion);
  EXPECT_EQ(BDDirecta(nueva, clave).Texto("SELECT a FROM x"), "4");
  EXPECT_EQ(BDDirecta(nueva).Texto("SELECT a FROM x"), "(error)");
}

TEST(SQLiteTabla, LoadInsertChangeDelete) {
  const std::string ruta = BDCartas();
  tTablaRAM t("cartas", ruta, "", bdSQLite, /*cargarYa=*/true, /*leerBlobs=*/true);
  ASSERT_EQ(t.NumRegistros(), 2);
  EXPECT_EQ(Celda(t, 0, "Nombre").Texto, "Ana");
  // The TEXT date '1990-05-17' becomes the date-time number of 17 May 1990, and 08:15 becomes
  // 495/1440 of a day.
  EXPECT_EQ(Celda(t, 0, "FechaNac").Doble, tk::CreaFecha(17, 5, 1990, 0));
  EXPECT_NEAR(Celda(t, 0, "HoraSalida").Doble, (8 * 60 + 15) / 1440.0, 1e-9);
  EXPECT_EQ(Celda(t, 0, "Lat").Doble, 40.4168);
  ASSERT_TRUE(Celda(t, 0, "Foto").Blob);
  EXPECT_EQ(*Celda(t, 0, "Foto").Blob, (std::vector<std::uint8_t>{1, 2}));
  // Empty and null texts of a date are the no-value marker; a null blob is a null cell.
  EXPECT_EQ(Celda(t, 1, "FechaNac").Doble, tk::kSinFecha);
  EXPECT_TRUE(Celda(t, 1, "Foto").Nulo);

  // Insert: the storage's key comes back into memory.
  const std::string hostil = "x'); DROP TABLE cartas; --";
  // The insert returns the new row index, 2. The ID 3 comes back from the database after IDs 1 and
  // 2.
  EXPECT_EQ(t.InsertaRegistro({"Nombre", "FechaNac", "Lat"}, Valores({Str(hostil), Fecha(k20240115), Real(-3.5)}),
                              /*aDisco=*/true),
            2);
  EXPECT_EQ(Celda(t, 2, "ID").Entero, 3);
  EXPECT_EQ(t.BuscaRegistroInt("ID", 3), 2);
  BDDirecta bd(ruta);
  // The hostile text is stored exactly, and the date is stored in ISO form.
  EXPECT_EQ(bd.Texto("SELECT Nombre || '|' || FechaNac || '|' || Lat FROM cartas WHERE ID = 3"),
            hostil + "|2024-01-15|-3.5");

  // Change, and a change of a row the database no longer has (its count is 0, not 1).
  EXPECT_EQ(t.ModificaRegistro(2, {"Nombre", "HoraSalida"}, Valores({Str("Eva"), Hora(0.5)}), /*aDisco=*/true), 2);
  EXPECT_EQ(bd.Texto("SELECT Nombre || '|' || HoraSalida FROM cartas WHERE ID = 3"), "Eva|12:00:00");
  ASSERT_TRUE(bd.Ejecuta("DELETE FROM cartas WHERE ID = 2"));
  // Row 1 is ID 2, which was deleted outside the table. The update changes 0 rows, so it returns
  // -1, posts one error message and leaves memory as "Bea".
  EXPECT_EQ(t.ModificaRegistro(1, {"Nombre"}, Valores({Str("Zoe")}), /*aDisco=*/true), -1);
  ASSERT_EQ(Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(Mensajes().mensajes[0].texto, "No se ha modificado ningún registro en el fichero de datos!");
  EXPECT_EQ(Mensajes().mensajes[0].titulo, "Error");
  EXPECT_EQ(Celda(t, 1, "Nombre").Texto, "Bea");
  // Messages are cleared so the next case can count exactly one.
  Mensajes().Limpia();

  // Several rows changed by one key: the warning, and memory as it was.
  ASSERT_TRUE(bd.Ejecuta("CREATE TABLE dobles (ID INT, Nom TEXT); INSERT INTO dobles VALUES (1, 'a'), (1, 'b');"));
  tTablaRAM dobles("dobles", ruta, "", bdSQLite, /*cargarYa=*/true, /*leerBlobs=*/false);
  EXPECT_EQ(dobles.ModificaRegistro(0, {"Nom"}, Valores({Str("c")}), /*aDisco=*/true), -1);
  ASSERT_EQ(Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(Mensajes().mensajes[0].texto, "¡Se han modificado 2 registros!");
  EXPECT_EQ(Mensajes().mensajes[0].titulo, "Atención");
  EXPECT_EQ(Celda(dobles, 0, "Nom").Texto, "a");
  Mensajes().Limpia();

  // Delete: the row leaves the database too ("DELETE FROM", which SQLite accepts).
  EXPECT_TRUE(t.BorraRegistro(0, /*deDisco=*/true));
  EXPECT_EQ(bd.Texto("SELECT count(*) FROM cartas WHERE ID = 1"), "0");
  EXPECT_EQ(t.NumRegistros(), 2);
  // The row the database lost cannot be deleted there, so it stays in memory.
  EXPECT_FALSE(t.BorraRegistro(0, /*deDisco=*/true));
  EXPECT_EQ(Mensajes().mensajes.back().texto, "No se ha podido borrar el registro en el disco");
  EXPECT_EQ(t.NumRegistros(), 2);
  // Only ID 3 is left on disk.
  EXPECT_EQ(bd.Texto("SELECT count(*) FROM cartas"), "1");
}

// Texts holding NUL bytes keep every byte: as literals SQLite evaluates, and through the
// table's insert, change, key search and reload.
TEST(SQLiteTabla, TextsWithNulBytesRoundTrip) {
  using namespace std::string_literals;
  // Each text puts NUL bytes in a different place: in the middle, alone, repeated next to a quote,
  // and between multibyte letters.
  const std::string textos[] = {"a\0b"s, "\0"s, "x\0\0y'\0"s, "ñ\0é"s};
  // Texts are compared as uppercase hex so NUL bytes show up in both the expected and the failure
  // output.
  auto hex = [](const std::string& t) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string r;
    for (const unsigned char c : t) r += std::string{kHex[c >> 4], kHex[c & 15]};
    return r;
  };
  const std::string ruta = BDCartas();
  BDDirecta bd(ruta);
  for (const std::string& texto : textos) {
    const std::string literal = LiteralValorSQLite(Str(texto));
    // typeof must be text, so a NUL-bearing literal stays text instead of turning into a blob.
    EXPECT_EQ(bd.Texto("SELECT typeof(" + literal + ") || ' ' || hex(" + literal + ")"), "text " + hex(texto))
        << hex(texto);
  }
  tTablaRAM t("cartas", ruta, "", bdSQLite, /*cargarYa=*/true, /*leerBlobs=*/false);
  for (const std::string& texto : textos) {
    // Clearing each time lets the assertion show this text's message only.
    Mensajes().Limpia();
    const std::int32_t fila = t.InsertaRegistro({"Nombre"}, Valores({Str(texto)}), /*aDisco=*/true);
    ASSERT_GE(fila, 0) << hex(texto) << ": " << (Mensajes().mensajes.empty() ? "" : Mensajes().mensajes[0].texto);
    const std::int32_t id = Celda(t, fila, "ID").Entero;
    EXPECT_EQ(bd.Texto("SELECT hex(Nombre) FROM cartas WHERE ID = " + std::to_string(id)), hex(texto));
    // The change writes the text doubled, so a change that lost bytes after a NUL would not match.
    EXPECT_EQ(t.ModificaRegistro(fila, {"Nombre"}, Valores({Str(texto + texto)}), /*aDisco=*/true), fila) << hex(texto);
    EXPECT_EQ(bd.Texto("SELECT hex(Nombre) FROM cartas WHERE ID = " + std::to_string(id)), hex(texto + texto));
    // A fresh table reloads from disk and finds the row by ID, so the NUL bytes must survive
    // reading too.
    tTablaRAM leida("cartas", ruta, "", bdSQLite, /*cargarYa=*/true, /*leerBlobs=*/false);
    const std::int32_t f = leida.BuscaRegistroInt("ID", id);
    ASSERT_GE(f, 0) << hex(texto);
    EXPECT_EQ(hex(Celda(leida, f, "Nombre").Texto), hex(texto + texto));
  }
  EXPECT_TRUE(Mensajes().mensajes.empty());
}

// The trigger rewrites the name after the insert. The row in memory must hold the stored "ANA",
// read back by rowid.
TEST(SQLiteTabla, InsertReadsBackWhatTheStorageKept) {
  // A trigger changes the stored text, so a condition on the values written misses the row;
  // the rowid finds it.
  const std::string ruta = BDCartas();
  BDDirecta bd(ruta);
  ASSERT_TRUE(
      bd.Ejecuta("CREATE TRIGGER mayusculas AFTER INSERT ON cartas BEGIN "
                 "UPDATE cartas SET Nombre = upper(Nombre) WHERE ID = new.ID; END;"));
  tTablaRAM t("cartas", ruta, "", bdSQLite, /*cargarYa=*/true, /*leerBlobs=*/false);
  EXPECT_EQ(t.InsertaRegistro({"Nombre", "Lat"}, Valores({Str("ana"), Real(0.1 + 0.2)}), /*aDisco=*/true), 2);
  EXPECT_TRUE(Mensajes().mensajes.empty());
  EXPECT_EQ(Celda(t, 2, "Nombre").Texto, "ANA");
  EXPECT_EQ(Celda(t, 2, "ID").Entero, 3);
  // Exactly one row was added.
  EXPECT_EQ(bd.Texto("SELECT count(*) FROM cartas"), "3");

  // Without a rowid the row is found by its key.
  ASSERT_TRUE(
      bd.Ejecuta("CREATE TABLE sinrowid (Cod TEXT PRIMARY KEY, Nom TEXT) WITHOUT ROWID;"
                 "CREATE TRIGGER nom AFTER INSERT ON sinrowid BEGIN "
                 "UPDATE sinrowid SET Nom = upper(Nom) WHERE Cod = new.Cod; END;"));
  // With WITHOUT ROWID there is no rowid, so the row is read back by its key Cod.
  tTablaRAM sin("sinrowid", ruta, "", bdSQLite, /*cargarYa=*/true, /*leerBlobs=*/false);
  EXPECT_EQ(sin.InsertaRegistro({"Cod", "Nom"}, Valores({Str("c1"), Str("eva")}), /*aDisco=*/true), 0);
  EXPECT_EQ(Celda(sin, 0, "Nom").Texto, "EVA");
  EXPECT_TRUE(Mensajes().mensajes.empty());

  // A failed insert leaves the table as it was, with the warning.
  ASSERT_TRUE(bd.Ejecuta("CREATE TABLE estricta (ID INTEGER PRIMARY KEY, N TEXT NOT NULL)"));
  tTablaRAM e("estricta", ruta, "", bdSQLite, /*cargarYa=*/true, /*leerBlobs=*/false);
  EXPECT_EQ(e.InsertaRegistro({"ID"}, Valores({Int(5)}), /*aDisco=*/true), -1);
  // The failed insert adds nothing in memory.
  EXPECT_EQ(e.NumRegistros(), 0);
  EXPECT_EQ(Mensajes().mensajes.back().texto, "Error insertando registro en la tabla [estricta]");
}

TEST(SQLiteTabla, BlobsGoToTheRowsColumn) {
  const std::string ruta = BDCartas();
  tTablaRAM t("cartas", ruta, "", bdSQLite, /*cargarYa=*/true, /*leerBlobs=*/true);
  const std::int32_t foto = t.IndiceCampo("Foto", false);
  BDDirecta bd(ruta);
  struct Caso {
    tBlobQuz bytes;
    const char* guardado;  // hex(Foto), "(null)", or null to check the length only
  };
  const Caso casos[] = {
      {std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0, 1, 2, 0xFF}), "000102FF"},
      {std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>(70000, 0xAB)), nullptr},
      {nullptr, "(null)"},
  };
  for (const Caso& c : casos) {
    // Writes the blob to row 1 (ID 2). A null pointer stores NULL.
    ASSERT_TRUE(t.AsignaValorStream(1, foto, c.bytes, true));
    const std::string guardado = bd.Texto(
        "SELECT CASE WHEN Foto IS NULL THEN '(null)' ELSE hex(Foto) END "
        "FROM cartas WHERE ID = 2");
    if (c.guardado)
      EXPECT_EQ(guardado, c.guardado);
    else
      EXPECT_EQ(bd.Texto("SELECT length(Foto) FROM cartas WHERE ID = 2"), "70000");
    // Read back by a new table.
    tTablaRAM otra("cartas", ruta, "", bdSQLite, /*cargarYa=*/true, /*leerBlobs=*/true);
    const tVariantQuz& leida = Celda(otra, 1, "Foto");
    EXPECT_EQ(leida.Nulo, !c.bytes);
    if (c.bytes) { EXPECT_TRUE(leida.Blob && *leida.Blob == *c.bytes) << "blob of " << c.bytes->size() << " bytes"; }
  }
  // Row 0 kept its own bytes.
  EXPECT_EQ(bd.Texto("SELECT hex(Foto) FROM cartas WHERE ID = 1"), "0102");

  // A row the database lost: nothing written, the cell as it was.
  ASSERT_TRUE(bd.Ejecuta("DELETE FROM cartas WHERE ID = 2"));
  // After the row is deleted on disk, the write fails and the cell keeps the NULL the last case
  // stored.
  EXPECT_FALSE(t.AsignaValorStream(1, foto, std::make_shared<std::vector<std::uint8_t>>(3, 7), true));
  EXPECT_TRUE(Celda(t, 1, "Foto").Nulo);
}

// Table and column names hold quotes, brackets and spaces. Every operation must treat each one as
// a single identifier.
TEST(SQLiteTabla, HostileNamesStayOneIdentifier) {
  const std::string ruta = RutaBD();
  const std::string tabla = "a\"b] c";
  {
    BDDirecta bd(ruta);
    ASSERT_TRUE(
        bd.Ejecuta("CREATE TABLE \"a\"\"b] c\" (\"id\"\"x\" INTEGER PRIMARY KEY, \"raro]\" TEXT, "
                   "\"con 'comilla'\" BLOB); CREATE TABLE b (x INT);"));
  }
  // The table name is a"b] c as written; the SQL above doubles its double quote.
  tTablaRAM t(tabla, ruta, "", bdSQLite, /*cargarYa=*/true, /*leerBlobs=*/true);
  ASSERT_EQ(t.Campos.size(), 3u);
  ASSERT_EQ(t.CamposClave.size(), 1u);
  EXPECT_EQ(t.Campos[t.CamposClave[0]].NombreCampo, "id\"x");
  EXPECT_EQ(t.InsertaRegistro({"raro]"}, Valores({Str("v]'\"")}), /*aDisco=*/true), 0);
  EXPECT_EQ(t.ModificaRegistro(0, {"raro]"}, Valores({Str("w")}), /*aDisco=*/true), 0);
  EXPECT_TRUE(t.AsignaValorStream(0, t.IndiceCampo("con 'comilla'", false),
                                  std::make_shared<std::vector<std::uint8_t>>(2, 1), true));
  BDDirecta bd(ruta);
  EXPECT_EQ(bd.Texto("SELECT \"raro]\" || hex(\"con 'comilla'\") FROM \"a\"\"b] c\""), "w0101");
  EXPECT_TRUE(t.BorraRegistro(0, /*deDisco=*/true));
  EXPECT_EQ(bd.Texto("SELECT count(*) FROM \"a\"\"b] c\""), "0");
  // The query on table b still succeeds, so the operations on the hostile table touched only that
  // table.
  EXPECT_EQ(bd.Texto("SELECT count(*) FROM b"), "0");
}

TEST(SQLiteTabla, LoadFailuresSayWhy) {
  const std::string ruta = BDCartas();
  tTablaRAM t("cartas", ruta, "", bdSQLite, /*cargarYa=*/true, /*leerBlobs=*/false);
  // Loading from a missing table posts one message with the file path and SQLite's reason.
  t.Carga("nada", /*leerBlobs=*/false, /*vaciarAntes=*/true);
  ASSERT_EQ(Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(Mensajes().mensajes[0].texto, "No se ha podido abrir el fichero:\r\n" + ruta + "\r\nno such table: nada");
  // The rows are as they were.
  EXPECT_EQ(t.NumRegistros(), 2);
  // EjecutaSQL returns the rows changed: 0 when no row matches, 2 for the whole table.
  EXPECT_EQ(t.EjecutaSQL("UPDATE cartas SET Lat = 0 WHERE ID = 99", ""), 0);
  EXPECT_EQ(t.EjecutaSQL("UPDATE cartas SET Lat = 0", ""), 2);
}

}  // namespace
