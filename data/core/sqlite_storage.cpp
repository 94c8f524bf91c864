#include "data/core/sqlite_storage.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "data/core/errors.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/format_patterns.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/run_time_library.h"
#include "toolkit/core/text_utils.h"

namespace bd {

namespace {

// Set on every connection; the journal mode only once the file has proved to be a
// database, since setting it writes the file's header.
const char* const kPragmas[] = {"PRAGMA foreign_keys = on", "PRAGMA busy_timeout = 1000"};
const char* const kPragmaDiario = "PRAGMA journal_mode = WAL";

// SQLCipher cannot tell a wrong key from a file that is no database or one encrypted by
// another build of SQLite: all of them read as SQLITE_NOTADB.
const char* const kNoEsBaseDeDatos =
    "El fichero no se puede leer como base de datos SQLite: la contraseña no es la correcta, no es una base de "
    "datos o está cifrado con otro formato de cifrado (solo se leen bases de datos sin cifrar o cifradas con "
    "SQLCipher)";

// SQLite returns null for some names and messages; those become an empty string here, so callers
// can concatenate without checking.
std::string CadenaONada(const char* p) { return p != nullptr ? std::string(p) : std::string(); }

// SQLCipher's functions, from the library opened at run time: the program links nothing of it,
// so a start that opens no database neither loads it nor the libcrypto it brings.
struct tApiSQLite {
  // Each pointer has exactly the type of the declaration in sqlite3.h, so every call made through
  // it is checked against the header. All of them stay null until AbreLibreria resolves them.
  decltype(&::sqlite3_bind_blob64) sqlite3_bind_blob64 = nullptr;
  decltype(&::sqlite3_bind_null) sqlite3_bind_null = nullptr;
  decltype(&::sqlite3_bind_value) sqlite3_bind_value = nullptr;
  decltype(&::sqlite3_bind_zeroblob) sqlite3_bind_zeroblob = nullptr;
  decltype(&::sqlite3_changes) sqlite3_changes = nullptr;
  decltype(&::sqlite3_close_v2) sqlite3_close_v2 = nullptr;
  decltype(&::sqlite3_column_blob) sqlite3_column_blob = nullptr;
  decltype(&::sqlite3_column_bytes) sqlite3_column_bytes = nullptr;
  decltype(&::sqlite3_column_count) sqlite3_column_count = nullptr;
  decltype(&::sqlite3_column_database_name) sqlite3_column_database_name = nullptr;
  decltype(&::sqlite3_column_decltype) sqlite3_column_decltype = nullptr;
  decltype(&::sqlite3_column_double) sqlite3_column_double = nullptr;
  decltype(&::sqlite3_column_int) sqlite3_column_int = nullptr;
  decltype(&::sqlite3_column_int64) sqlite3_column_int64 = nullptr;
  decltype(&::sqlite3_column_name) sqlite3_column_name = nullptr;
  decltype(&::sqlite3_column_origin_name) sqlite3_column_origin_name = nullptr;
  decltype(&::sqlite3_column_table_name) sqlite3_column_table_name = nullptr;
  decltype(&::sqlite3_column_text) sqlite3_column_text = nullptr;
  decltype(&::sqlite3_column_type) sqlite3_column_type = nullptr;
  decltype(&::sqlite3_column_value) sqlite3_column_value = nullptr;
  decltype(&::sqlite3_errmsg) sqlite3_errmsg = nullptr;
  decltype(&::sqlite3_errstr) sqlite3_errstr = nullptr;
  decltype(&::sqlite3_exec) sqlite3_exec = nullptr;
  decltype(&::sqlite3_finalize) sqlite3_finalize = nullptr;
  decltype(&::sqlite3_initialize) sqlite3_initialize = nullptr;
  decltype(&::sqlite3_key) sqlite3_key = nullptr;
  decltype(&::sqlite3_last_insert_rowid) sqlite3_last_insert_rowid = nullptr;
  decltype(&::sqlite3_open_v2) sqlite3_open_v2 = nullptr;
  decltype(&::sqlite3_prepare_v2) sqlite3_prepare_v2 = nullptr;
  decltype(&::sqlite3_step) sqlite3_step = nullptr;
  decltype(&::sqlite3_total_changes) sqlite3_total_changes = nullptr;
};

// The result of one load attempt. The api member is usable only when iniciada is true; otherwise
// error says why.
struct tCargaSQLite {
  tApiSQLite api;
  bool iniciada = false;
  std::string error;  // why it is not, in the system's words
};

// A function-local static, so FijaFicheroLibreriaSQLite can change the name before the first
// Carga. After that the load is cached and a new name has no effect.
std::string& FicheroLibreria() {
  static std::string fichero = MERIVANT_SQLCIPHER_SONAME;
  return fichero;
}

// The && chain short-circuits, so resolution stops at the first missing symbol, and
// libreria.Error() then describes that failure. sqlite3_initialize runs only once every pointer is
// set, because it is itself one of them.
tCargaSQLite AbreLibreria() {
  tCargaSQLite c;
  tk::TLibreriaEnEjecucion libreria(FicheroLibreria());
  tApiSQLite& a = c.api;
// The name is stringized, so the symbol looked up and the member filled always match.
#define RESUELVE(f) libreria.Resuelve(#f, a.f)
  const bool todas = RESUELVE(sqlite3_bind_blob64) && RESUELVE(sqlite3_bind_null) && RESUELVE(sqlite3_bind_value) &&
                     RESUELVE(sqlite3_bind_zeroblob) && RESUELVE(sqlite3_changes) && RESUELVE(sqlite3_close_v2) &&
                     RESUELVE(sqlite3_column_blob) && RESUELVE(sqlite3_column_bytes) &&
                     RESUELVE(sqlite3_column_count) && RESUELVE(sqlite3_column_database_name) &&
                     RESUELVE(sqlite3_column_decltype) && RESUELVE(sqlite3_column_double) &&
                     RESUELVE(sqlite3_column_int) && RESUELVE(sqlite3_column_int64) && RESUELVE(sqlite3_column_name) &&
                     RESUELVE(sqlite3_column_origin_name) && RESUELVE(sqlite3_column_table_name) &&
                     RESUELVE(sqlite3_column_text) && RESUELVE(sqlite3_column_type) && RESUELVE(sqlite3_column_value) &&
                     RESUELVE(sqlite3_errmsg) && RESUELVE(sqlite3_errstr) && RESUELVE(sqlite3_exec) &&
                     RESUELVE(sqlite3_finalize) && RESUELVE(sqlite3_initialize) && RESUELVE(sqlite3_key) &&
                     RESUELVE(sqlite3_last_insert_rowid) && RESUELVE(sqlite3_open_v2) && RESUELVE(sqlite3_prepare_v2) &&
                     RESUELVE(sqlite3_step) && RESUELVE(sqlite3_total_changes);
#undef RESUELVE
  if (!todas) {
    c.error = libreria.Error();
    return c;
  }
  const int rc = a.sqlite3_initialize();
  c.iniciada = rc == SQLITE_OK;
  // sqlite3_errstr is usable here because it was resolved along with the rest.
  if (!c.iniciada) c.error = FicheroLibreria() + ": sqlite3_initialize: " + CadenaONada(a.sqlite3_errstr(rc));
  return c;
}

// Opened once, on the first call; kept for the program's life.
const tCargaSQLite& Carga() {
  // The static is built on the first call, thread-safely under C++11. A failed load is cached as
  // well and is never retried.
  static const tCargaSQLite carga = AbreLibreria();
  return carga;
}

// The pointers may be null when the load failed, so only code reached after a successful
// CargaLibreriaSQLite may call through them. ConectaSQLite enforces this before it opens anything.
const tApiSQLite& Api() { return Carga().api; }

// These deleters let unique_ptr close handles and finalize statements on every exit path. SQLite
// treats a null argument to either call as a no-op.
struct CierraBD {
  void operator()(sqlite3* db) const { Api().sqlite3_close_v2(db); }
};
struct FinalizaSentencia {
  void operator()(sqlite3_stmt* s) const { Api().sqlite3_finalize(s); }
};
using tSentencia = std::unique_ptr<sqlite3_stmt, FinalizaSentencia>;

// Only the low byte, the primary result code, is compared, so extended codes of SQLITE_NOTADB also
// get the fixed explanation. Without a handle, sqlite3_errstr gives the generic text for the code.
std::string ErrorDe(sqlite3* db, int rc) {
  if ((rc & 0xFF) == SQLITE_NOTADB) return kNoEsBaseDeDatos;
  if (db != nullptr) return Api().sqlite3_errmsg(db);
  return Api().sqlite3_errstr(rc);
}

// Runs statements that need no parameters (pragmas, savepoints).
bool EjecutaSimple(sqlite3* db, const char* sql, std::string& error) {
  // No callback is passed, so rows are discarded, and sqlite3_exec runs every statement in the
  // text.
  const int rc = Api().sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  error = ErrorDe(db, rc);
  return false;
}

// Pages of the database; 0 for an empty file, -1 when it cannot be read.
sqlite3_int64 NumeroPaginas(sqlite3* db) {
  sqlite3_stmt* s = nullptr;
  if (Api().sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &s, nullptr) != SQLITE_OK) return -1;
  // When no row comes back the result is -1, the same as a prepare failure. The statement is
  // finalized by hand because it is not wrapped in tSentencia.
  const sqlite3_int64 n = Api().sqlite3_step(s) == SQLITE_ROW ? Api().sqlite3_column_int64(s, 0) : -1;
  Api().sqlite3_finalize(s);
  return n;
}

std::string TextoColumna(sqlite3_stmt* s, int col) {
  // The text pointer is taken before the byte count, the order SQLite requires for the count to
  // match that text. Using the count keeps any embedded NUL bytes.
  const auto* p = reinterpret_cast<const char*>(Api().sqlite3_column_text(s, col));
  if (p == nullptr) return {};
  return std::string(p, static_cast<std::size_t>(Api().sqlite3_column_bytes(s, col)));
}

// Case folding is ASCII only: "Id" equals "ID", but bytes outside a–z must match exactly, so
// accented letters of different case differ.
bool IgualesSinCaso(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto ux = static_cast<unsigned char>(x);
           const auto uy = static_cast<unsigned char>(y);
           return (ux >= 'a' && ux <= 'z' ? ux - 32 : ux) == (uy >= 'a' && uy <= 'z' ? uy - 32 : uy);
         });
}

// A case-sensitive substring test; callers upper-case both sides first.
bool Contiene(std::string_view texto, std::string_view parte) { return texto.find(parte) != std::string_view::npos; }

class tConexionSQLite;

// The forward cursor over one prepared SELECT, positioned on its first row at creation.
class tConsultaSQLite final : public tConsultaSQL {
 public:
  // Reads the column names and steps to the first row, so Fin is meaningful at once. Stepping can
  // throw EQuz.
  tConsultaSQLite(std::shared_ptr<tConexionSQLite> conexion, tSentencia sentencia);

  bool Fin() const override { return fin_; }
  // Past the end this does nothing, so extra calls are harmless.
  void Siguiente() override {
    if (!fin_) Paso();
  }
  std::string ValorStrMax(std::string_view campo, const std::string& defecto, int maximo) const override;
  std::int32_t ValorInt(std::string_view campo, std::int32_t defecto) const override;
  double ValorReal(std::string_view campo, double defecto) const override;
  double ValorFechaHora(std::string_view campo, double defecto) const override {
    return ValorFechaTipo(campo, vtqDateTime, defecto);
  }
  double ValorFecha(std::string_view campo, double defecto) const override {
    return ValorFechaTipo(campo, vtqDate, defecto);
  }
  double ValorHora(std::string_view campo, double defecto) const override {
    return ValorFechaTipo(campo, vtqTime, defecto);
  }
  bool ValorBool(std::string_view campo, bool defecto) const override;
  bool ValorStream(std::string_view campo, tBlobQuz& bytes) const override;
  bool AsignaValorStream(std::string_view campo, const tBlobQuz& bytes) override;

 private:
  // The column of the current row, or -1 when absent or past the end.
  int Columna(std::string_view campo) const;
  double ValorFechaTipo(std::string_view campo, tVarTypeQuz tipo, double defecto) const;
  void Paso();

  // Keeps the connection, and with it the database handle, alive while the cursor exists. Members
  // are destroyed in reverse order, so sentencia_ is finalized before this reference is released.
  std::shared_ptr<tConexionSQLite> conexion_;
  tSentencia sentencia_;
  // The names are captured once, when the cursor is built, and matched by Columna.
  std::vector<std::string> nombres_;
  // Set by every Paso; true when the last step returned anything but a row.
  bool fin_ = true;
};

// Must be owned by a shared_ptr, as ConectaSQLite creates it, because AbreConsulta calls
// shared_from_this to give each cursor an owner.
class tConexionSQLite final : public tConexionSQL, public std::enable_shared_from_this<tConexionSQLite> {
 public:
  // Takes ownership even of a handle whose opening failed, so that handle is closed too.
  explicit tConexionSQLite(sqlite3* db) : db_(db) {}

  sqlite3* BD() const { return db_.get(); }

  // One statement of the text; false with the reason when it does not compile, is empty
  // or is followed by another statement.
  bool Prepara(const std::string& sql, tSentencia& sentencia, std::string& error) const {
    sqlite3_stmt* s = nullptr;
    const char* resto = nullptr;
    // The text's length is passed, and resto receives where compilation stopped, which the check
    // for further statements below needs.
    const int rc = Api().sqlite3_prepare_v2(db_.get(), sql.c_str(), static_cast<int>(sql.size()), &s, &resto);
    // The handle is stored before rc is examined, so whatever was produced is finalized on every
    // return.
    sentencia.reset(s);
    if (rc != SQLITE_OK) {
      error = ErrorDe(db_.get(), rc);
      return false;
    }
    // Text holding only blanks or comments compiles with SQLITE_OK but yields no statement.
    if (!sentencia) {
      error = "La sentencia SQL está vacía";
      return false;
    }
    // Only blanks, semicolons and comments may follow.
    const char* fin = sql.c_str() + sql.size();
    // Each remaining piece is compiled in turn. "SELECT 1; -- x" passes, because the tail yields
    // no statement and the pointer reaches the end. "SELECT 1; SELECT 2" fails, because the tail
    // yields a statement. The siguiente == resto test stops a loop that makes no progress.
    while (resto != nullptr && resto < fin) {
      sqlite3_stmt* otra = nullptr;
      const char* siguiente = nullptr;
      const int rc2 = Api().sqlite3_prepare_v2(db_.get(), resto, static_cast<int>(fin - resto), &otra, &siguiente);
      if (otra != nullptr || rc2 != SQLITE_OK || siguiente == resto) {
        Api().sqlite3_finalize(otra);
        // The first statement is dropped as well, so a caller never receives half of a
        // multi-statement text.
        sentencia.reset();
        error = "Solo se puede ejecutar una sentencia SQL cada vez";
        return false;
      }
      resto = siguiente;
    }
    return true;
  }

  // Returns the rows changed, or 0, and the same failure text goes into both mensaje and error_.
  int EjecutaSQL(const std::string& sentencia, std::string& mensaje) override {
    mensaje.clear();
    error_.clear();
    tSentencia s;
    if (!Prepara(sentencia, s, mensaje)) {
      error_ = mensaje;
      return 0;
    }
    // Each statement runs in its own transaction; sqlite3_changes keeps the count of the
    // last INSERT, UPDATE or DELETE, so another kind of statement counts 0.
    const int antes = Api().sqlite3_total_changes(db_.get());
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) rc = Api().sqlite3_step(s.get());
    if (rc != SQLITE_DONE) {
      mensaje = ErrorDe(db_.get(), rc);
      error_ = mensaje;
      return 0;
    }
    // Example: after a DELETE of 3 rows, a CREATE TABLE leaves the total count unchanged, so it
    // returns 0 rather than the 3 that sqlite3_changes still reports.
    return Api().sqlite3_total_changes(db_.get()) != antes ? Api().sqlite3_changes(db_.get()) : 0;
  }

  // Returns null when the text does not compile, with the reason in error_. The cursor's
  // constructor steps to the first row, and a read error there is thrown as EQuz rather than
  // returned.
  std::unique_ptr<tConsultaSQL> AbreConsulta(const std::string& sentencia) override {
    error_.clear();
    tSentencia s;
    if (!Prepara(sentencia, s, error_)) return nullptr;
    return std::make_unique<tConsultaSQLite>(shared_from_this(), std::move(s));
  }

  std::string UltimoError() const override { return error_; }

  // Lets a cursor report its own failures through this connection's UltimoError.
  void AsignaError(std::string error) { error_ = std::move(error); }

 private:
  // Closed with sqlite3_close_v2 when the connection object is destroyed.
  std::unique_ptr<sqlite3, CierraBD> db_;
  std::string error_;
};

tConsultaSQLite::tConsultaSQLite(std::shared_ptr<tConexionSQLite> conexion, tSentencia sentencia)
    : conexion_(std::move(conexion)), sentencia_(std::move(sentencia)) {
  const int n = Api().sqlite3_column_count(sentencia_.get());
  for (int i = 0; i < n; ++i) nombres_.push_back(CadenaONada(Api().sqlite3_column_name(sentencia_.get(), i)));
  // Positions the cursor on its first row so the value getters work immediately.
  Paso();
}

// fin_ is set before the check, so a cursor that throws here afterwards reads as finished.
void tConsultaSQLite::Paso() {
  const int rc = Api().sqlite3_step(sentencia_.get());
  fin_ = rc != SQLITE_ROW;
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    throw EQuz("Error leyendo la base de datos:\r\n" + ErrorDe(conexion_->BD(), rc));
}

// An exact name wins over an ASCII case-insensitive match. With columns "id" and "ID" both
// present, asking for "ID" gets the second. Past the end every getter therefore returns its
// default.
int tConsultaSQLite::Columna(std::string_view campo) const {
  if (fin_) return -1;
  for (std::size_t i = 0; i < nombres_.size(); ++i)
    if (nombres_[i] == campo) return static_cast<int>(i);
  for (std::size_t i = 0; i < nombres_.size(); ++i)
    if (IgualesSinCaso(nombres_[i], campo)) return static_cast<int>(i);
  return -1;
}

// maximo of 0 or less means no limit. A NULL column gives an empty text, not defecto; defecto is
// only for a missing column or the end of the rows.
std::string tConsultaSQLite::ValorStrMax(std::string_view campo, const std::string& defecto, int maximo) const {
  const int col = Columna(campo);
  if (col < 0) return defecto;
  std::string texto = TextoColumna(sentencia_.get(), col);
  return maximo > 0 ? tk::Izquierda(texto, maximo) : texto;
}

std::int32_t tConsultaSQLite::ValorInt(std::string_view campo, std::int32_t defecto) const {
  const int col = Columna(campo);
  if (col < 0) return defecto;
  // A value beyond 32 bits is held at the nearest end of the range.
  const sqlite3_int64 n = Api().sqlite3_column_int64(sentencia_.get(), col);
  return static_cast<std::int32_t>(
      std::clamp<sqlite3_int64>(n, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

double tConsultaSQLite::ValorReal(std::string_view campo, double defecto) const {
  const int col = Columna(campo);
  // Only NULL falls back to defecto; any other value, text included, goes through
  // sqlite3_column_double.
  if (col < 0 || Api().sqlite3_column_type(sentencia_.get(), col) == SQLITE_NULL) return defecto;
  return Api().sqlite3_column_double(sentencia_.get(), col);
}

double tConsultaSQLite::ValorFechaTipo(std::string_view campo, tVarTypeQuz tipo, double defecto) const {
  const int col = Columna(campo);
  if (col < 0) return defecto;
  // A NULL cell reads as empty text, which the parser rejects, so the result is defecto.
  return TextoAFechaHoraSQLite(TextoColumna(sentencia_.get(), col), tipo, defecto);
}

bool tConsultaSQLite::ValorBool(std::string_view campo, bool defecto) const {
  const int col = Columna(campo);
  if (col < 0) return defecto;
  // A NULL cell reads as 0 and therefore returns false, not defecto.
  return Api().sqlite3_column_int64(sentencia_.get(), col) != 0;
}

bool tConsultaSQLite::ValorStream(std::string_view campo, tBlobQuz& bytes) const {
  const int col = Columna(campo);
  // Returns false, leaving bytes untouched, for a missing or NULL column. Otherwise bytes gets a
  // new vector, which is empty for a zero-length blob.
  if (col < 0 || Api().sqlite3_column_type(sentencia_.get(), col) == SQLITE_NULL) return false;
  const auto* p = static_cast<const std::uint8_t*>(Api().sqlite3_column_blob(sentencia_.get(), col));
  const int n = Api().sqlite3_column_bytes(sentencia_.get(), col);
  bytes = std::make_shared<std::vector<std::uint8_t>>();
  if (p != nullptr && n > 0) bytes->assign(p, p + n);
  return true;
}

// The current row is found again by every selected column of the field's table holding
// the value read ("IS" also matches nulls); the write stands only when it hit one row.
bool tConsultaSQLite::AsignaValorStream(std::string_view campo, const tBlobQuz& bytes) {
  const int col = Columna(campo);
  if (col < 0) return false;
  sqlite3_stmt* s = sentencia_.get();
  // SQLite gives no origin for a column that is an expression, so such a field cannot be written
  // back.
  const std::string base = CadenaONada(Api().sqlite3_column_database_name(s, col));
  const std::string tabla = CadenaONada(Api().sqlite3_column_table_name(s, col));
  const std::string columna = CadenaONada(Api().sqlite3_column_origin_name(s, col));
  if (base.empty() || tabla.empty() || columna.empty()) {
    conexion_->AsignaError("El campo [" + std::string(campo) + "] no es una columna de una tabla");
    return false;
  }
  // The new value is parameter ?1; the values that identify the row start at ?2.
  std::string sql = "UPDATE " + DelimitaIdentificadorSQLite(base) + "." + DelimitaIdentificadorSQLite(tabla) + " SET " +
                    DelimitaIdentificadorSQLite(columna) + " = ?1 WHERE ";
  std::vector<int> columnasClave;
  // Every selected column from the same table counts, the written column included. Example:
  // "SELECT id, nombre, foto FROM t", writing foto, builds WHERE "id" IS ?2 AND "nombre" IS ?3 AND
  // "foto" IS ?4.
  for (int i = 0; i < static_cast<int>(nombres_.size()); ++i) {
    if (CadenaONada(Api().sqlite3_column_database_name(s, i)) != base ||
        CadenaONada(Api().sqlite3_column_table_name(s, i)) != tabla)
      continue;
    if (!columnasClave.empty()) sql += " AND ";
    columnasClave.push_back(i);
    sql += DelimitaIdentificadorSQLite(CadenaONada(Api().sqlite3_column_origin_name(s, i))) + " IS ?" +
           std::to_string(columnasClave.size() + 1);
  }
  sqlite3* db = conexion_->BD();
  std::string error;
  tSentencia update;
  // Going through Prepara applies the same single-statement check to the generated text.
  if (!conexion_->Prepara(sql, update, error)) {
    conexion_->AsignaError(error);
    return false;
  }
  // SQLITE_TRANSIENT makes SQLite copy the bytes. An empty vector is written as a zero-length
  // blob, while a null pointer writes NULL.
  if (bytes && !bytes->empty())
    Api().sqlite3_bind_blob64(update.get(), 1, bytes->data(), bytes->size(), SQLITE_TRANSIENT);
  else if (bytes)
    Api().sqlite3_bind_zeroblob(update.get(), 1, 0);
  else
    Api().sqlite3_bind_null(update.get(), 1);
  for (std::size_t k = 0; k < columnasClave.size(); ++k)
    Api().sqlite3_bind_value(update.get(), static_cast<int>(k) + 2, Api().sqlite3_column_value(s, columnasClave[k]));
  // The savepoint lets a write that hits 0 rows, or more than 1, be undone, whether or not a
  // transaction is already open.
  if (!EjecutaSimple(db, "SAVEPOINT GuardaBlob", error)) {
    conexion_->AsignaError(error);
    return false;
  }
  const int rc = Api().sqlite3_step(update.get());
  // The count is read right after the step, before any other statement can change it.
  const int filas = rc == SQLITE_DONE ? Api().sqlite3_changes(db) : 0;
  if (rc != SQLITE_DONE)
    error = ErrorDe(db, rc);
  else if (filas != 1)
    error = "La fila del cursor no se ha encontrado una sola vez en la tabla [" + tabla + "]";
  // The UPDATE is finalized before the savepoint is rolled back or released, so none of its
  // statements are still pending.
  update.reset();
  if (filas != 1) {
    // Failures while undoing are ignored, so the reported reason stays the one that caused the
    // undo.
    std::string ignorado;
    // ROLLBACK TO undoes the write but keeps the savepoint open; the RELEASE that follows removes
    // it.
    EjecutaSimple(db, "ROLLBACK TO GuardaBlob", ignorado);
    EjecutaSimple(db, "RELEASE GuardaBlob", ignorado);
    conexion_->AsignaError(error);
    return false;
  }
  if (!EjecutaSimple(db, "RELEASE GuardaBlob", error)) {
    conexion_->AsignaError(error);
    return false;
  }
  return true;
}

// Null unless the connection is open and of SQLite type. The dynamic_cast is also null when the
// held object is another implementation.
tConexionSQLite* SQLiteDe(const tConexionBD& conexion) {
  if (!conexion.Conectada || conexion.TipoConexion != bdSQLite) return nullptr;
  return dynamic_cast<tConexionSQLite*>(conexion.ConexionSQLite.get());
}

// A whole non-negative number; blanks around it are allowed.
bool NumeroEntero(std::string_view parte, int& n) {
  // At most 9 digits, so the value always fits in an int. There is no sign: " 07 " gives 7, "-1"
  // and "1234567890" are rejected, and the digit check guarantees that from_chars succeeds.
  const std::string t = tk::Recorta(parte);
  if (t.empty() || t.size() > 9) return false;
  for (const char c : t)
    if (c < '0' || c > '9') return false;
  std::from_chars(t.data(), t.data() + t.size(), n);
  return true;
}

// The text up to the first of the separators, which is consumed; the rest when none.
std::string_view Toma(std::string_view& resto, std::string_view separadores) {
  // Example: with resto "12:30:05" and separator ":", this returns "12" and leaves "30:05". With
  // no separator it returns everything and leaves resto empty.
  const std::size_t p = resto.find_first_of(separadores);
  const std::string_view parte = resto.substr(0, p);
  resto = p == std::string_view::npos ? std::string_view() : resto.substr(p + 1);
  return parte;
}

// Declared size: the first number in parentheses ("VARCHAR(40)" -> 40), else 0.
std::int32_t TamanyoDeclarado(std::string_view declarado) {
  const std::size_t p = declarado.find('(');
  if (p == std::string_view::npos) return 0;
  int n = 0;
  std::string_view resto = declarado.substr(p + 1);
  // "DECIMAL(10,2)" gives 10 and "CHAR( 40 )" gives 40; a non-numeric part such as "CHAR(n)" gives
  // 0.
  return NumeroEntero(Toma(resto, ",)"), n) ? n : 0;
}

struct ColumnaTabla {
  std::string nombre;
  std::string tipo;
  int pk = 0;  // position in the primary key from 1, 0 outside it
};

// table_info reports name, type and key position in columns 1, 2 and 5. The identifier must
// already be delimited, and a failed prepare yields an empty list.
std::vector<ColumnaTabla> ColumnasTabla(const tConexionSQLite& c, const std::string& identificador) {
  std::vector<ColumnaTabla> columnas;
  tSentencia s;
  std::string error;
  if (!c.Prepara("PRAGMA table_info(" + identificador + ")", s, error)) return columnas;
  while (Api().sqlite3_step(s.get()) == SQLITE_ROW)
    columnas.push_back({TextoColumna(s.get(), 1), TextoColumna(s.get(), 2), Api().sqlite3_column_int(s.get(), 5)});
  return columnas;
}

// The columns of the first unique index without expressions or a WHERE clause.
std::vector<std::string> PrimerIndiceUnico(const tConexionSQLite& c, const std::string& identificador) {
  tSentencia lista;
  std::string error;
  if (!c.Prepara("PRAGMA index_list(" + identificador + ")", lista, error)) return {};
  const int columnasLista = Api().sqlite3_column_count(lista.get());
  while (Api().sqlite3_step(lista.get()) == SQLITE_ROW) {
    if (Api().sqlite3_column_int(lista.get(), 2) == 0) continue;
    if (columnasLista > 4 && Api().sqlite3_column_int(lista.get(), 4) != 0) continue;
    tSentencia info;
    if (!c.Prepara("PRAGMA index_info(" + DelimitaIdentificadorSQLite(TextoColumna(lista.get(), 1)) + ")", info, error))
      continue;
    std::vector<std::string> nombres;
    bool conExpresion = false;
    while (Api().sqlite3_step(info.get()) == SQLITE_ROW) {
      // A null column name means that part of the index is not a plain column, so the whole index
      // is skipped.
      if (Api().sqlite3_column_type(info.get(), 2) == SQLITE_NULL) conExpresion = true;
      nombres.push_back(TextoColumna(info.get(), 2));
    }
    if (!conExpresion && !nombres.empty()) return nombres;
  }
  return {};
}

}  // namespace

// The first call triggers the load; later calls read the cached result.
bool CargaLibreriaSQLite() { return Carga().iniciada; }

std::string ErrorLibreriaSQLite() { return Carga().error; }

// Takes effect only if the library has not been loaded yet.
void FijaFicheroLibreriaSQLite(const std::string& fichero) { FicheroLibreria() = fichero; }

bool ConectaSQLite(std::shared_ptr<tConexionSQL>& conexion, const std::string& fichero, const std::string& contrasenya,
                   bool crear, std::string& mensaje) {
  // conexion is cleared first, so every false return leaves it empty. Local failures destroy
  // nueva, which closes the handle.
  conexion.reset();
  mensaje.clear();
  if (!CargaLibreriaSQLite()) throw EQuz("ERROR. No se pudo inicializar SQLite: " + ErrorLibreriaSQLite());
  // An empty name, or a missing file when not creating, returns false without any message.
  if (fichero.empty() || (!crear && !ExisteFicheroBD(fichero))) return false;
  sqlite3* db = nullptr;
  // The file is opened read-write, and created only when crear is set.
  const int flags = SQLITE_OPEN_READWRITE | (crear ? SQLITE_OPEN_CREATE : 0);
  const int rc = Api().sqlite3_open_v2(fichero.c_str(), &db, flags, nullptr);
  // The connection owns the handle even when opening failed.
  auto nueva = std::make_shared<tConexionSQLite>(db);
  if (rc != SQLITE_OK) {
    mensaje = ErrorDe(db, rc);
    return false;
  }
  if (!contrasenya.empty()) {
    // The key is applied before anything reads the file. With an empty password the file is opened
    // unkeyed.
    const int rcClave = Api().sqlite3_key(db, contrasenya.data(), static_cast<int>(contrasenya.size()));
    if (rcClave != SQLITE_OK) {
      mensaje = ErrorDe(db, rcClave);
      return false;
    }
  }
  for (const char* pragma : kPragmas)
    if (!EjecutaSimple(db, pragma, mensaje)) return false;
  // Nothing is written before the file proves to be a database: reading the schema fails
  // on anything else, and unless one is to be created an empty file is none either.
  if (!EjecutaSimple(db, "SELECT count(*) FROM sqlite_master", mensaje)) return false;
  // With crear set, an empty file is accepted because it is about to become a database.
  if (!crear && NumeroPaginas(db) <= 0) {
    mensaje = kNoEsBaseDeDatos;
    return false;
  }
  if (!EjecutaSimple(db, kPragmaDiario, mensaje)) return false;
  // The connection is handed over only after every step has succeeded.
  conexion = std::move(nueva);
  return true;
}

bool ConectaSQLite(std::shared_ptr<tConexionSQL>& conexion, const std::string& fichero, const std::string& contrasenya,
                   bool crear) {
  std::string mensaje;
  // The same as the overload above, with the failure reason discarded.
  return ConectaSQLite(conexion, fichero, contrasenya, crear, mensaje);
}

// Releases only this owner. The handle closes once no cursor still shares the connection.
void DesconectaSQLite(std::shared_ptr<tConexionSQL>& conexion) { conexion.reset(); }

void EstructuraSQLite(const std::string& fichero, const std::string& nombreTabla, const std::string& contrasenya,
                      tTablaRAM& tabla) {
  std::shared_ptr<tConexionSQL> conexion;
  std::string razon;
  if (!ConectaSQLite(conexion, fichero, contrasenya, false, razon))
    tk::ErrorFatal("No se puede conectar con la base de datos" + (razon.empty() ? "" : "\r\n" + razon), "Error");
  const auto& c = static_cast<const tConexionSQLite&>(*conexion);
  tabla.AsignaFichero(fichero);
  tabla.NombreTabla = nombreTabla;
  tabla.Contrasenya = contrasenya;
  tabla.TipoConexion = bdSQLite;

  const std::string identificador = DelimitaIdentificadorSQLite(nombreTabla);
  tSentencia s;
  std::string error;
  // The SELECT is only prepared, never stepped: names and declared types are available after
  // preparation.
  if (!c.Prepara("SELECT * FROM " + identificador + " LIMIT 1;", s, error))
    throw EQuz("No se puede abrir la tabla [" + nombreTabla + "]:\r\n" + error);
  const std::vector<ColumnaTabla> columnasTabla = ColumnasTabla(c, identificador);
  // Columns of the query are matched to table_info rows with ASCII case-insensitive names.
  auto columnaTabla = [&](const std::string& nombre) -> const ColumnaTabla* {
    for (const ColumnaTabla& ct : columnasTabla)
      if (IgualesSinCaso(ct.nombre, nombre)) return &ct;
    return nullptr;
  };
  int enClave = 0;
  for (const ColumnaTabla& ct : columnasTabla)
    if (ct.pk > 0) ++enClave;

  tListaCamposBD campos;
  const int n = Api().sqlite3_column_count(s.get());
  for (int i = 0; i < n; ++i) {
    tDefCampoBD campo;
    campo.NombreCampo = CadenaONada(Api().sqlite3_column_name(s.get(), i));
    const std::string declarado = CadenaONada(Api().sqlite3_column_decltype(s.get(), i));
    // The declared type picks the kind, and a text kind may then be turned into a date or time by
    // the field's name.
    campo.TipoCampo = TipoPorNombreSQLite(campo.NombreCampo, TipoVariantDeDeclaradoSQLite(declarado));
    campo.Tamanyo = TamanyoDeclarado(declarado);
    campo.Titulo = tk::RecortaBytes(campo.NombreCampo, 128);
    // Ordinal keeps the position in the SELECT, which the sort below would otherwise lose.
    campo.Ordinal = i;
    // The only key column declared INTEGER is the rowid, which SQLite fills itself.
    const ColumnaTabla* ct = columnaTabla(campo.NombreCampo);
    // This follows SQLite's rowid-alias rule: the table has a single key column declared exactly
    // "INTEGER", trimmed and in any case. "INT" or "BIGINT" does not qualify.
    campo.AutoIncremento =
        ct != nullptr && ct->pk == 1 && enClave == 1 && IgualesSinCaso(tk::Recorta(declarado), "INTEGER");
    campos.push_back(std::move(campo));
  }
  // The same collation as IndiceCampoLista's binary search, which depends on this order to find
  // fields by name. The stable sort keeps equal names in SELECT order.
  std::stable_sort(campos.begin(), campos.end(), [](const tDefCampoBD& a, const tDefCampoBD& b) {
    return tk::ComparaColacionSinCaso(a.NombreCampo, b.NombreCampo) < 0;
  });
  tabla.Campos = std::move(campos);

  std::vector<std::string> clave;
  std::vector<const ColumnaTabla*> primaria;
  for (const ColumnaTabla& ct : columnasTabla)
    if (ct.pk > 0) primaria.push_back(&ct);
  // Key columns are ordered by their position in the primary key, not by their order in the table.
  std::sort(primaria.begin(), primaria.end(),
            [](const ColumnaTabla* a, const ColumnaTabla* b) { return a->pk < b->pk; });
  for (const ColumnaTabla* ct : primaria) clave.push_back(ct->nombre);
  // A table without a primary key uses the first plain unique index instead.
  if (clave.empty()) clave = PrimerIndiceUnico(c, identificador);
  tabla.CamposClave.clear();
  // Key names that do not match a field are left out.
  for (const std::string& nombre : clave) {
    const std::int32_t f = IndiceCampoLista(tabla.Campos, nombre);
    if (f >= 0) tabla.CamposClave.push_back(f);
  }
  // As a last resort, the first AutoIncremento field in name order becomes the key. Without one,
  // CamposClave stays empty.
  if (tabla.CamposClave.empty()) {
    for (std::size_t f = 0; f < tabla.Campos.size(); ++f) {
      if (!tabla.Campos[f].AutoIncremento) continue;
      tabla.CamposClave.push_back(static_cast<std::int32_t>(f));
      break;
    }
  }
}

void EstructuraSQLite(const std::string& fichero, const std::string& nombreTabla, const std::string& contrasenya,
                      std::unique_ptr<tTablaRAM>& tabla) {
  // With no table yet, a new one is built; otherwise the existing one is filled again in place.
  if (!tabla) {
    // The constructor reads the structure through this storage.
    tabla = std::make_unique<tTablaRAM>(nombreTabla, fichero, contrasenya, bdSQLite, /*cargarYa=*/false,
                                        /*leerBlobs=*/false);
    return;
  }
  EstructuraSQLite(fichero, nombreTabla, contrasenya, *tabla);
}

int EjecutaSQLSQLite(tConexionSQL& conexion, const std::string& sentencia, std::string& mensaje) {
  return conexion.EjecutaSQL(sentencia, mensaje);
}

// Uses a connection of its own, closed before returning. Both a failed connection and a statement
// that changes nothing return 0, and the message is dropped.
int EjecutaSQLFicheroSQLite(const std::string& fichero, const std::string& contrasenya, const std::string& sentencia) {
  std::shared_ptr<tConexionSQL> conexion;
  if (!ConectaSQLite(conexion, fichero, contrasenya, false)) return 0;
  std::string mensaje;
  const int n = EjecutaSQLSQLite(*conexion, sentencia, mensaje);
  DesconectaSQLite(conexion);
  return n;
}

// On failure the reason is left in the connection's UltimoError.
bool AbreConsultaSQLite(tConexionSQL& conexion, std::unique_ptr<tConsultaSQL>& consulta, const std::string& sentencia) {
  consulta = conexion.AbreConsulta(sentencia);
  return consulta != nullptr;
}

void CierraConsultaSQLite(std::unique_ptr<tConsultaSQL>& consulta) { consulta.reset(); }

std::int64_t UltimoIdInsertadoSQLite(const tConexionBD& conexion) {
  const tConexionSQLite* c = SQLiteDe(conexion);
  // The last rowid inserted through this connection; 0 when it is not an open SQLite connection.
  return c != nullptr ? Api().sqlite3_last_insert_rowid(c->BD()) : 0;
}

bool TablaConRowidSQLite(const tConexionBD& conexion, std::string_view tabla) {
  const tConexionSQLite* c = SQLiteDe(conexion);
  if (c == nullptr) return false;
  tSentencia s;
  std::string error;
  // The statement is only prepared, never run; preparation fails when _rowid_ cannot be selected,
  // as in a WITHOUT ROWID table.
  return c->Prepara("SELECT _rowid_ FROM " + DelimitaIdentificadorSQLite(tabla) + " LIMIT 0", s, error);
}

std::string DelimitaIdentificadorSQLite(std::string_view identificador) {
  std::string_view nombre = identificador;
  // One enclosing pair of square brackets is removed when no "]" appears inside: "[Mi tabla]"
  // becomes "Mi tabla", while "[a]b]" stays whole.
  if (nombre.size() >= 2 && nombre.front() == '[' && nombre.back() == ']' &&
      nombre.substr(1, nombre.size() - 2).find(']') == std::string_view::npos)
    nombre = nombre.substr(1, nombre.size() - 2);
  // An empty name, before or after removing brackets, throws instead of producing an empty quoted
  // identifier.
  if (nombre.empty()) throw EQuz("ERROR. Identificador vacío.");
  return DelimitaIdentificador(nombre, '"', '"');
}

tVarTypeQuz TipoVariantDeDeclaradoSQLite(std::string_view declarado) {
  const std::string t = tk::Mayusculas(declarado);
  // SQLite's own affinity order: INT first, so "POINT" is an integer as SQLite stores it.
  if (Contiene(t, "INT")) return vtqInt;
  if (Contiene(t, "BOOL")) return vtqBool;
  if (Contiene(t, "CHAR") || Contiene(t, "CLOB") || Contiene(t, "TEXT")) return vtqStr;
  if (Contiene(t, "DATETIME") || Contiene(t, "TIMESTAMP")) return vtqDateTime;
  if (Contiene(t, "DATE")) return vtqDate;
  if (Contiene(t, "TIME")) return vtqTime;
  if (Contiene(t, "BLOB")) return vtqBlob;
  if (Contiene(t, "REAL") || Contiene(t, "FLOA") || Contiene(t, "DOUB") || Contiene(t, "NUMERIC") || Contiene(t, "DEC"))
    return vtqReal;
  return vtqStr;
}

tVarTypeQuz TipoPorNombreSQLite(std::string_view nombre, tVarTypeQuz tipo) {
  // Only text fields can change. The names are matched as substrings, so "FechaHoraAlta" becomes
  // vtqDateTime, "HoraInicio" vtqTime, and any name containing "DATA" a date.
  if (tipo != vtqStr) return tipo;
  const std::string m = tk::MayusculasSinAcentos(nombre);
  const bool fecha =
      Contiene(m, "FECHA") || Contiene(m, "DATA") || Contiene(m, "DATE") || Contiene(m, "FNAC") || Contiene(m, "DNAIX");
  const bool hora = Contiene(m, "HORA") || Contiene(m, "TIME") || Contiene(m, "HEURE");
  if (fecha && hora) return vtqDateTime;
  if (fecha) return vtqDate;
  if (hora) return vtqTime;
  return tipo;
}

double TextoAFechaHoraSQLite(std::string_view texto, tVarTypeQuz tipo, double defecto) {
  std::string_view resto = texto;
  // A date part is there when a "-" comes before any ":".
  const std::size_t guion = texto.find('-');
  // find(':') returns npos when there is no colon, so then any "-" counts as a date.
  const bool conFecha = guion != std::string_view::npos && guion < texto.find(':');
  double fecha = tk::kSinFecha;
  if (conFecha) {
    int anyo = 0;
    int mes = 0;
    int dia = 0;
    const std::string_view a = Toma(resto, "-");
    const std::string_view m = Toma(resto, "-");
    // The day ends at a blank or at "T", so both "date time" and ISO "dateTtime" forms split here.
    const std::string_view d = Toma(resto, " T");
    if (NumeroEntero(a, anyo) && NumeroEntero(m, mes) && NumeroEntero(d, dia))
      fecha = tk::CreaFecha(dia, mes, anyo, tk::kSinFecha);
  }
  int hora = 0;
  int minuto = 0;
  int segundo = 0;
  const std::string_view h = Toma(resto, ":");
  const std::string_view n = Toma(resto, ":");
  const std::string_view s = Toma(resto, ".");
  // Hours and minutes are required for a time; seconds are optional and become 0 when missing or
  // out of range.
  bool conHora = NumeroEntero(h, hora) && NumeroEntero(n, minuto) && hora < 24 && minuto < 60;
  if (!NumeroEntero(s, segundo) || segundo > 59) segundo = 0;
  // The digits after the point are a fraction of the second, kept to the millisecond.
  int milisegundo = 0;
  const std::string fraccion = tk::Recorta(resto);
  // Up to three digits are kept, then scaled to milliseconds: "5" gives 500, "05" gives 50,
  // "123456" gives 123. Example: "12:30:05.5" yields (45000 + 5 + 0.5) / 86400, about 0.5209 of a
  // day.
  if (NumeroEntero(fraccion.substr(0, 3), milisegundo))
    for (std::size_t i = std::min<std::size_t>(fraccion.size(), 3); i < 3; ++i) milisegundo *= 10;
  else
    milisegundo = 0;
  const double diaFraccion = conHora ? ((hora * 60.0 + minuto) * 60.0 + segundo + milisegundo / 1000.0) / 86400.0 : 0.0;

  switch (tipo) {
    // A date needs its date part, and a time needs hours and minutes. The combined type needs a
    // date; without a time it is midnight, since diaFraccion is then 0.
    case vtqDate: return fecha != tk::kSinFecha ? fecha : defecto;
    case vtqTime: return conHora ? diaFraccion : defecto;
    default: return fecha != tk::kSinFecha ? tk::CombinaFechaHora(fecha, diaFraccion) : defecto;
  }
}

std::string LiteralValorSQLite(const tVariantQuz& valor) {
  // Turns a value into the SQL literal text for it; a null value is the keyword null.
  if (valor.Nulo) return "null";
  std::string texto;
  switch (valor.Tipo) {
    case vtqBlob: return "X'" + CadenaHEX(valor) + "'";
    case vtqDateTime:
    case vtqDate:
    case vtqTime: {
      // Fixed separators, whatever the locale, so the date-text reader takes them back.
      const bool conHora = std::fabs(valor.Doble - std::trunc(valor.Doble)) >= 1e-10;
      const char* patron = valor.Tipo == vtqTime ? "hh:nn:ss" : conHora ? "yyyy-mm-dd hh:nn:ss" : "yyyy-mm-dd";
      texto = valor.Doble == tk::kSinFecha ? "" : tk::FormateaFechaHora(valor.Doble, patron, '/', ':');
      return texto.empty() ? "null" : "'" + texto + "'";
    }
    case vtqReal:
    case vtqCurr:
      // SQL has no literal for NaN or infinity, so they become null.
      if (!std::isfinite(valor.Doble)) return "null";
      break;
    case vtqStr:
    case vtqMemo:
      // SQL text ends at a NUL byte; the text's bytes as a blob cast to text keep them all.
      if (valor.Texto.find('\0') != std::string::npos) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        texto = "CAST(X'";
        for (const char c : valor.Texto) {
          const auto b = static_cast<unsigned char>(c);
          texto += kHex[b >> 4];
          texto += kHex[b & 0x0F];
        }
        return texto + "' AS TEXT)";
      }
      break;
    default: break;
  }
  // The remaining types use fixed patterns with texts quoted and a point as the decimal separator.
  // Integers take "0", reals up to ten decimals, currency two, and booleans 1 and 0, so the
  // literal never depends on user formats.
  FormateaVariant(valor, texto, /*entrecomillaTextos=*/true, /*puntoDecimal=*/true, "YYYY-MM-DD", "hh:nn:ss", "0",
                  "0.##########", "0.00", "1", "0", "null");
  return texto;
}

}  // namespace bd
