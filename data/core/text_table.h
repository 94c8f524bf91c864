#pragma once
// Text tables: one table per UTF-8 file, line 1 the typed header, one row per following
// line, cells separated by TAB, no quoting. Lines end in CR LF when written; CR LF, LF and a
// lone CR all end a line when read.
// Header cells are "Name" (text) or "Name(type)": "*" in the type part marks a key column,
// "!" a text column stored with escapes; the type word is one of str int real curr bool
// date time datetime.

#include <memory>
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

// The rows of the text after its header line: one cell per field, in field order, each
// from the line's cell at the field's Ordinal. A missing cell is the empty value of the
// field's type; a cell present is parsed (escapes decoded for escaped fields) and held as
// vtqBool, vtqInt, vtqStr, vtqReal or vtqDate. Cells of unrecognised columns stay null.
std::vector<tRegistroBD> LeeRegistrosTexto(std::string_view texto, const tListaCamposBD& campos);

// Fatal "No se puede conectar a la base de datos" when the file does not exist, else
// LeeCabeceraTexto.
void EstructuraTexto(const std::string& fichero, tTablaRAM& tabla);
// Reads the header into the table's Campos and CamposClave and makes the file the table's
// identity: its file, base name as NombreTabla, no password, bdTexto. Raises
// "No se ha podido abrir el fichero:" CR LF + file when the file cannot be opened.
void LeeCabeceraTexto(const std::string& fichero, tTablaRAM& tabla);
// The same on a table created first when `tabla` is empty.
void LeeCabeceraTexto(const std::string& fichero, std::unique_ptr<tTablaRAM>& tabla);
// Replaces the table's rows with those of its file (or of `fichero`). False, with the rows
// as they were, when the file cannot be read.
bool LeeTablaTexto(tTablaRAM& tabla);
bool LeeTablaTexto(tTablaRAM& tabla, const std::string& fichero);

// Escapes of "!" columns: "\" -> "\\", TAB -> "\t", CR -> "\c", LF -> "\l", other bytes
// below 32 dropped; with `recortar` the text is trimmed first.
std::string CodificaTextoTab(std::string_view texto, bool recortar);
// The reverse; other sequences after a backslash stay as they are.
std::string DecodificaTextoTab(std::string_view texto);

}  // namespace bd
