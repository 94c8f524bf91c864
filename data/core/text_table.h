#pragma once
// Text tables: one table per UTF-8 file, line 1 the typed header, one row per following
// line, cells separated by TAB, no quoting. A text cell that is not valid UTF-8 (a
// spreadsheet's export, an older editor) is read as Windows-1252; it is written back, in
// UTF-8, only when its row is. Lines end in CR LF when written; CR LF, LF and a
// lone CR all end a line when read. UTF-8 signatures at the start of a file (as Windows
// editors write them) are skipped by every reader and left out when the file is written.
// Header cells are "Name" (text) or "Name(type)": "*" in the type part marks a key column,
// "!" a text column stored with escapes; the type word is one of str int real curr bool
// date time datetime.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/core/connection.h"
#include "data/core/ram_table.h"
#include "data/core/variant.h"

namespace bd {

// Connection of this storage.
// Stores the file name; true when the file exists.
bool ConectaTexto(tTXTconn& conexion, const std::string& fichero);
void DesconectaTexto(tTXTconn& conexion);
// True when the file exists; rows are read by LeeTablaTexto, not through a cursor.
bool AbreConsultaTexto(const std::string& fichero);

// The field type of a header cell's type part: lower-cased, trimmed, letters only, then
// looked up; vtqNull for any other word.
tVarTypeQuz TipoCampoTexto(std::string_view parteTipo);

// The fields of a header line: sorted by name ignoring case (equal names keep header
// order), Ordinal the position among the non-empty cells; CamposClave the "*" fields in
// header order, each field once.
struct tCabeceraTexto {
  tListaCamposBD Campos;
  std::vector<std::int32_t> CamposClave;
};
tCabeceraTexto AnalizaCabeceraTexto(std::string_view lineaCabecera);
// How many header lines AnalizaCabeceraTexto has parsed in this process: a long header costs
// each parse its whole length, so callers should parse it once (for tests).
std::uint64_t CabecerasTextoAnalizadas();
// Line 1 of a text-table file as LeeCabeceraTexto reads it (a CR ends it too), parsed; empty
// when the file cannot be opened or read. A line of more than `celdasMaximas` cells holding
// more than blanks is not parsed: it gives a header without fields.
std::optional<tCabeceraTexto> LeeCabeceraFicheroTexto(const std::string& fichero, std::size_t celdasMaximas = SIZE_MAX);

// The rows of the text after its header line: one cell per field, in field order, each
// from the line's cell at the field's Ordinal. A missing cell is the empty value of the
// field's type; a cell present is parsed (a text cell that is not UTF-8 read as Windows-1252,
// escapes decoded for escaped fields) and held as
// vtqBool, vtqInt, vtqStr, vtqReal or vtqDate; a date-time whose date or time does not exist
// is the no-value marker. Cells of unrecognised columns stay null. CeldasLinea is the number
// of cells the line held.
std::vector<tRegistroBD> LeeRegistrosTexto(std::string_view texto, const tListaCamposBD& campos);
// The line of each row of the text after its header line, as LeeRegistrosTexto splits the
// text (views into it, without their line ends).
std::vector<std::string_view> LineasFilasTexto(std::string_view texto);
// The stored cell texts of each row of the text after its header line, split as
// LeeRegistrosTexto splits them; escapes are not decoded.
std::vector<std::vector<std::string>> LeeCeldasTexto(std::string_view texto);
// Whether the row reader takes a cell text as a value of its field's type: false for a number
// or a boolean that does not read and for a date, date-time or time that does not exist; true
// for an empty text (the empty value), any text of a text column and unrecognised columns.
bool CeldaLegibleTexto(std::string_view texto, const tDefCampoBD& campo);

// Fatal "No se puede conectar a la base de datos" when the file does not exist, else
// LeeCabeceraTexto.
void EstructuraTexto(const std::string& fichero, tTablaRAM& tabla);
// Reads the header into the table's Campos and CamposClave and makes the file the table's
// identity: its file, base name as NombreTabla, no password, bdTexto. Raises
// "No se ha podido abrir el fichero:" CR LF + file when the file cannot be opened.
void LeeCabeceraTexto(const std::string& fichero, tTablaRAM& tabla);
// LeeCabeceraTexto with the header already read from the file.
void AsignaCabeceraTexto(const std::string& fichero, tCabeceraTexto&& cabecera, tTablaRAM& tabla);
// The same on a table created first when `tabla` is empty.
void LeeCabeceraTexto(const std::string& fichero, std::unique_ptr<tTablaRAM>& tabla);
// Replaces the table's rows with those of its file (or of `fichero`). False, with the rows
// as they were, when the file cannot be read.
bool LeeTablaTexto(tTablaRAM& tabla);
bool LeeTablaTexto(tTablaRAM& tabla, const std::string& fichero);

// Where a row is expected in its file and the key cells that identify its line.
struct tIDtxtReg {
  // The row's index in the table; row k is normally on line k + 1.
  std::int32_t Linea = 0;
  // Column position of each key field, in key order.
  std::vector<std::int32_t> OrdinalesClave;
  // The row's key cells, as values of their fields' types.
  std::vector<tVariantQuz> ValoresClave;
  // Whether each key column is stored with escapes.
  std::vector<bool> EscapadosClave;
};

// Row writers. Each reads and rewrites the whole file through a temporary file in its
// folder renamed over it, so a failure leaves the file as it was; lines are written with
// CR LF. A failure leaves the system's reason in errno (ENOSPC for a full disk, ENOENT for a
// file that is gone), or 0 when no system call failed (a bad row, no line of the row, a value
// that does not convert).
// Appends the row's line (after a CR LF when the file does not end in a line end). False,
// without a message, for a bad row, a missing file or any failure while writing.
bool AnyadeRegistroTexto(const tTablaRAM& tabla, std::int32_t fila);
// Rewrites the named cells of the row's line, the others keep their text. The line is
// found by the row's key as it is in memory, or by the locator taken before a change of
// the key. The line number minus one, or -1 for a missing file, no line found or a failed
// save. Raises "No se encuentra el campo NAME." after the field box for a name not in the
// table, the conversion error for a value that does not fit its field, and
// "No se ha podido abrir el fichero:" CR LF + file when the file cannot be read.
std::int32_t ModificaRegistroTexto(const tTablaRAM& tabla, std::int32_t fila, const std::vector<std::string>& nombres,
                                   const tVariantQuzList& valores);
std::int32_t ModificaRegistroTexto(const tTablaRAM& tabla, std::int32_t fila, const std::vector<std::string>& nombres,
                                   const tVariantQuzList& valores, const tIDtxtReg& localizador);
// Removes the row's line; false for a missing file, no line found or a failed save.
bool BorraRegistroTexto(const tTablaRAM& tabla, std::int32_t fila);

// The locator of a row from its current key cells.
tIDtxtReg ClaveRegistroTexto(const tTablaRAM& tabla, std::int32_t fila);
// The line (1 or more; line 0, the header, is never taken) whose key cells match, probing
// outwards from the row's own line (Linea + 1), so that of two rows of one key each finds its
// own; -1 when none.
std::int32_t BuscaLineaTexto(const std::vector<std::string>& lineas, const tIDtxtReg& localizador);
// Every key cell of the line, read as the row reader reads it, equals the key value; a line
// without a cell at a key position does not match, a key without fields matches any line.
bool LineaCoincideClave(std::string_view linea, const tIDtxtReg& localizador);

// The cell text of a value by its tag: "" for null and blobs, "1"/"0", plain integers,
// reals "0.##########" and currency "0.00" with a decimal comma, "YYYY/MM/DD hh:nn:ss",
// "YYYY/MM/DD" and "hh:nn:ss" with these separators always; texts escaped for an escaped
// column, else with TAB, CR and LF turned into blanks (LimpiaTexto) so the row stays one line.
std::string ValorATextoTab(const tVariantQuz& valor, bool escapado);
// The cell text of a value written to a column of type `tipo`: converted to that type
// first (raises the conversion error); "" for vtqNull and vtqBlob columns.
std::string ValorATextoTab(const tVariantQuz& valor, tVarTypeQuz tipo, bool escapado);
// The number by a format with "," as decimal and "." as thousands separator.
std::string RealATextoTab(double numero, std::string_view formato);
// TAB, CR LF, LF and a lone CR each become one blank; then, when asked, the text is trimmed
// and runs of blanks become one.
std::string LimpiaTexto(std::string_view texto, bool recortar, bool unBlanco);

// Escapes of "!" columns: "\" -> "\\", TAB -> "\t", CR -> "\c", LF -> "\l", other bytes
// below 32 dropped; with `recortar` the text is trimmed first.
std::string CodificaTextoTab(std::string_view texto, bool recortar);
// The reverse; other sequences after a backslash stay as they are.
std::string DecodificaTextoTab(std::string_view texto);

}  // namespace bd
