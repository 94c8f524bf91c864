#pragma once
// The SQLite storage over SQLCipher (the SQLite build that reads and writes encrypted
// databases), opened at run time on the first connection: connections with their pragmas, the structure of a table,
// statements, the forward cursor, the date-text reader and the literals. Identifiers are delimited with double quotes,
// a quote inside doubled; the password only ever reaches sqlite3_key.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/core/connection.h"
#include "data/core/ram_table.h"
#include "data/core/variant.h"

namespace bd {

// Opens SQLCipher (the library the build found, by its SONAME) and initialises it, on the
// first call; true once it is initialised. False, for the program's life, when it cannot be
// opened, lacks a function or does not start; ErrorLibreriaSQLite says why.
bool CargaLibreriaSQLite();
std::string ErrorLibreriaSQLite();
// Tests: the file the first CargaLibreriaSQLite opens instead.
void FijaFicheroLibreriaSQLite(const std::string& fichero);

// Opens the database (creates it with `crear`); a non-empty password becomes its key. False
// when the file is missing and not to be created, or cannot be opened or read as a
// database; `mensaje` then says why (never with the password). Raises "ERROR. No se pudo
// inicializar SQLite: " and the reason when the library cannot be opened or started.
bool ConectaSQLite(std::shared_ptr<tConexionSQL>& conexion, const std::string& fichero, const std::string& contrasenya,
                   bool crear, std::string& mensaje);
bool ConectaSQLite(std::shared_ptr<tConexionSQL>& conexion, const std::string& fichero, const std::string& contrasenya,
                   bool crear);
// Releases the connection; cursors still open keep it alive until they are closed.
void DesconectaSQLite(std::shared_ptr<tConexionSQL>& conexion);

// Reads the fields and the key of a table: the table gets the file, name, password and
// bdSQLite, its Campos sorted by name and its CamposClave. A database that cannot be opened
// ends the program with "No se puede conectar con la base de datos" (and the reason); a
// table that cannot be read raises "No se puede abrir la tabla [t]" with the reason.
void EstructuraSQLite(const std::string& fichero, const std::string& nombreTabla, const std::string& contrasenya,
                      tTablaRAM& tabla);
// The same on a table created first when `tabla` is empty.
void EstructuraSQLite(const std::string& fichero, const std::string& nombreTabla, const std::string& contrasenya,
                      std::unique_ptr<tTablaRAM>& tabla);

// Runs one statement and returns the rows it inserted, changed or deleted (0 for other
// statements); 0 and the error text on failure, or when the text holds more than one
// statement.
int EjecutaSQLSQLite(tConexionSQL& conexion, const std::string& sentencia, std::string& mensaje);
// The same on a connection of its own to the file; 0 when it cannot connect.
int EjecutaSQLFicheroSQLite(const std::string& fichero, const std::string& contrasenya, const std::string& sentencia);

// A cursor on the first row of the SELECT text; false (and the reason in the connection's
// UltimoError) when it cannot be prepared. A read error while stepping raises EQuz.
bool AbreConsultaSQLite(tConexionSQL& conexion, std::unique_ptr<tConsultaSQL>& consulta, const std::string& sentencia);
void CierraConsultaSQLite(std::unique_ptr<tConsultaSQL>& consulta);

// The rowid of the last row inserted through an open SQLite connection; 0 when none.
std::int64_t UltimoIdInsertadoSQLite(const tConexionBD& conexion);
// Whether the table has a rowid (it is not WITHOUT ROWID) on an open SQLite connection.
bool TablaConRowidSQLite(const tConexionBD& conexion, std::string_view tabla);

// "name" with every quote doubled; a name enclosed in "[" and "]" loses them first, and a
// properly quoted name stays as it is. Raises "ERROR. Identificador vacío.".
std::string DelimitaIdentificadorSQLite(std::string_view identificador);

// The tag of a declared column type: INT -> vtqInt; BOOL -> vtqBool; CHAR, CLOB, TEXT ->
// vtqStr; DATETIME, TIMESTAMP -> vtqDateTime; DATE -> vtqDate; TIME -> vtqTime; BLOB ->
// vtqBlob; REAL, FLOA, DOUB, NUMERIC, DEC -> vtqReal; anything else vtqStr.
tVarTypeQuz TipoVariantDeDeclaradoSQLite(std::string_view declarado);
// A vtqStr column named like a date (FECHA, DATA, DATE, FNAC, DNAIX) is vtqDate, like a
// time (HORA, TIME, HEURE) vtqTime, like both vtqDateTime; other tags stay.
tVarTypeQuz TipoPorNombreSQLite(std::string_view nombre, tVarTypeQuz tipo);

// A date-time number from a stored text "YYYY-MM-DD hh:nn:ss.zzz" (the date part and the
// time part each optional; "T" may join them) read as a date, a time of day or a
// date-time by `tipo`. `defecto` when the text holds no valid date (vtqDate, vtqDateTime)
// or no valid time (vtqTime); a date without a valid time is that day at 00:00.
double TextoAFechaHoraSQLite(std::string_view texto, tVarTypeQuz tipo, double defecto);

// A value as an SQLite literal: null, 1/0, integers, reals with "." and up to ten decimals,
// currency with two, quoted texts with quotes doubled, 'YYYY-MM-DD', 'YYYY-MM-DD hh:nn:ss',
// 'hh:nn:ss', X'..' for blobs. A missing date or a non-finite number is null.
std::string LiteralValorSQLite(const tVariantQuz& valor);

}  // namespace bd
