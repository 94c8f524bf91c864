#pragma once
// The connection layer in front of the table storages: connection types, the connection
// record, the forward cursor of the SQL storages, the statement runner and identifier
// delimiting. Every table of the program is a text table; the SQL storages plug in through
// tConexionSQL and tConsultaSQL.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/core/variant.h"

namespace bd {

// Stored as a 32-bit number in tables and connections; other values are refused with
// "Tipo de base de datos desconocido" where a type is dispatched.
enum tTipoConexion : std::int32_t {
  bdAccess = 1,
  bdSQLite = 2,
  bdTexto = 3,    // one tab-separated text file per table
  bdNinguna = 4,  // no storage
};

// The current record of an SQL cursor, read by field name; each reader returns its
// default for a null field. The SQL storages implement it.
class tConsultaSQL {
 public:
  virtual ~tConsultaSQL() = default;
  // Past the last record.
  virtual bool Fin() const = 0;
  virtual void Siguiente() = 0;
  // maximo > 0 cuts the text to that many characters.
  virtual std::string ValorStrMax(std::string_view campo, const std::string& defecto, int maximo) const = 0;
  virtual std::int32_t ValorInt(std::string_view campo, std::int32_t defecto) const = 0;
  virtual double ValorReal(std::string_view campo, double defecto) const = 0;
  virtual double ValorFechaHora(std::string_view campo, double defecto) const = 0;
  virtual double ValorFecha(std::string_view campo, double defecto) const = 0;
  virtual double ValorHora(std::string_view campo, double defecto) const = 0;
  virtual bool ValorBool(std::string_view campo, bool defecto) const = 0;
  // False for a null field; else `bytes` gets a new copy of the field's bytes.
  virtual bool ValorStream(std::string_view campo, tBlobQuz& bytes) const = 0;
  // No bytes makes the field null.
  virtual bool AsignaValorStream(std::string_view campo, const tBlobQuz& bytes) = 0;
};

// An open connection of an SQL storage.
class tConexionSQL {
 public:
  virtual ~tConexionSQL() = default;
  // Records affected; 0 and the error text in `mensaje` on failure.
  virtual int EjecutaSQL(const std::string& sentencia, std::string& mensaje) = 0;
  // A cursor on the SELECT text, or null.
  virtual std::unique_ptr<tConsultaSQL> AbreConsulta(const std::string& sentencia) = 0;
  // Why the last statement or cursor failed; empty when it did not.
  virtual std::string UltimoError() const { return {}; }
};

// The connection of a text table: only its file.
struct tTXTconn {
  std::string Fichero;
};

// One storage connection, opened for one operation and closed again.
struct tConexionBD {
  tTipoConexion TipoConexion = static_cast<tTipoConexion>(0);
  std::string Fichero;
  std::string Contrasenya;
  bool Conectada = false;
  // Why the last ConectaBD failed, when the storage tells; never holds the password.
  std::string MensajeError;
  // The SQLite connection while it is open; released by DesconectaBD.
  std::shared_ptr<tConexionSQL> ConexionSQLite;
  tTXTconn ConexionTXT;
};

// True when the path names an existing regular file.
bool ExisteFicheroBD(const std::string& fichero);

// The shared record that is never opened: operations without a connection of their own
// pass it, so each storage step opens its own connection.
const tConexionBD& ConexionBDNoAbierta();

// Fills the record and opens it; the result is its Conectada. False when the file does not
// exist and `crear` is not set, and for types without storage.
bool ConectaBD(tConexionBD& conexion, tTipoConexion tipo, const std::string& fichero, const std::string& contrasenya,
               bool crear);
// Closes an open connection; nothing when it is not open.
void DesconectaBD(tConexionBD& conexion);

// Runs a statement that is not a SELECT and returns the records affected; a SELECT is only
// counted (0 for every storage built). `mensaje` gets the error text.
int EjecutaSQLBDMsg(tConexionBD& conexion, const std::string& sentencia, std::string& mensaje);
int EjecutaSQLBD(tConexionBD& conexion, const std::string& sentencia);

// The forward cursor through which the SQL storages deliver rows. Readers of a text
// cursor raise "TablaBD: función no soportada para fichero de texto."; a cursor without
// an SQL query is at its end and its readers give their defaults.
class tTablaBD {
 public:
  explicit tTablaBD(tTipoConexion tipo);

  tTipoConexion TipoConexion;
  std::string Nombre = "consulta";
  std::unique_ptr<tConsultaSQL> ConsultaSQL;

  bool GetEOF() const;
  void Siguiente();
  // Releases the query; the cursor is at its end afterwards.
  void Cierra();

  std::string ValorStrMax(std::string_view campo, const std::string& defecto, int maximo) const;
  std::string ValorStr(std::string_view campo, const std::string& defecto) const;
  std::int32_t ValorInt(std::string_view campo, std::int32_t defecto) const;
  double ValorReal(std::string_view campo, double defecto) const;
  double ValorFechaHora(std::string_view campo, double defecto) const;
  double ValorFecha(std::string_view campo, double defecto) const;
  double ValorHora(std::string_view campo, double defecto) const;
  bool ValorBool(std::string_view campo, bool defecto) const;
  bool ValorStream(std::string_view campo, tBlobQuz& bytes) const;
  bool AsignaValorStream(std::string_view campo, const tBlobQuz& bytes);

 private:
  // The SQL query to read from, or null; raises for a text cursor.
  tConsultaSQL* Consulta(bool texto) const;
};

// Opens a cursor of the connection's type on the SELECT text; false (and no cursor) when
// it cannot be opened. A text cursor only tells that the table's file exists.
bool AbreConsultaBD(const tConexionBD& conexion, std::unique_ptr<tTablaBD>& cursor, const std::string& sentencia);

// apertura + identifier + cierre with every cierre inside doubled; unchanged when already
// enclosed (no lone cierre inside). Raises "ERROR. Identificador vacío." for an empty
// identifier.
std::string DelimitaIdentificador(std::string_view identificador, char apertura, char cierre);
// A table or field name as one identifier of the storage's SQL: double quotes for SQLite,
// whose "[" "]" cannot hold a "]", and "[" "]" for the others.
std::string DelimitaIdentificadorBD(tTipoConexion tipo, std::string_view identificador);

}  // namespace bd
