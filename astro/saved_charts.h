#pragma once
// The saved-charts table: "chartlist.txt" in the user data folder, one text-table row per
// chart holding its natal moment and place, keywords and notes. Opening creates the file or
// migrates an older one ("datoscartas.txt", else "cartas.txt"), and rebuilds it once after
// every change of the program version; every change is written at once and followed by a
// dated copy in the folder's "backup/". Module state used from the main thread only.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "astro/chart_records.h"
#include "data/core/ram_table.h"
#include "data/core/variant.h"

namespace astro {

// The header line of the file, without its line end.
inline constexpr const char* kCabeceraCartas =
    "Nom(*str)\tIDpais(str)\tIDpobl(int)\tNomPobl(str)\tLat(real)\tLon(real)\tFechaUTC(datetime)\tOffset(real)"
    "\tManual(bool)\tClaves(str)\tNotas(str!)";
inline constexpr const char* kFicheroCartas = "chartlist.txt";
// Files of earlier versions, in the order they are preferred.
inline constexpr const char* kFicheroDatosCartasAntiguo = "datoscartas.txt";
inline constexpr const char* kFicheroCartasAntiguo = "cartas.txt";
inline constexpr int kCopiasCartas = 10;

// CarpetaDatosUsuario() + "chartlist.txt".
std::string RutaTablaCartas();

// The table, opened on the first call (created, migrated or rebuilt first as needed) and
// reloaded later only when asked. An old file that cannot be migrated is left as it was and
// the list starts empty. A table whose header the table layer cannot open (or whose key is
// not "Nom") is renamed to "chartlist.txt.damaged-yyyy-mm-dd" (then "-2", ...), the user is
// told and the list starts empty. Raises ErrorAstro "No se ha podido crear el fichero de
// datos de cartas astrales" (with the file, the reason and what to do) when the file does
// not exist afterwards, and when a damaged table cannot be set aside; ErrorAstro naming the
// file, when it cannot be read, and the missing target, when it is a link to a file that is
// not there (the link is never replaced). Nothing is kept then: the next call looks again.
bd::tTablaRAM& TablaCartas(bool recargar = false);
// Forgets the table (tests).
void ReiniciaTablaCartas();

// The name as stored in "Nom": blanks, tabs and line breaks turned into blanks, trimmed,
// runs of blanks made one.
std::string LimpiaNombreCarta(std::string_view nombre);
// The row of the chart of that name (cleaned first), ignoring case but not accents; -1 when
// none.
int BuscaCarta(std::string_view nombre);
// Whether a row holds a chart to load: its "FechaUTC" cell reads as a date and time, on a
// line that was not cut short inside it. Other rows (a line cut after the name, lines of
// garbage) are listed as damaged and kept in the file as they are; they are never loaded.
bool CartaLegible(int fila);
// A row of blanks (an empty line): no chart, nothing to list.
bool FilaCartaVacia(int fila);
// The chart data of a row into D (cleared first; only the natal part is filled). False, with
// D cleared, for a row out of range or one that is not CartaLegible.
bool LeeCarta(int fila, TDatosCarta& D);
// Whether the file holds the moment as it is: both moments in years 1 to 9999 and the
// "FechaUTC" cell read back within a second of the UTC moment, its official time still in
// the calendar.
bool MomentoGuardable(const THoraYLugar& H);
// Reads the file into the table again, as TablaCartas(true) does but without a box when the
// file cannot be read: the table then stays as it was (a change that follows says why it
// cannot write) and the result is false.
bool ReleeTablaCartas();
// Reads the file again (another program may have changed it since: a sync client, an editor)
// and gives the row that now holds the chart the table held at `fila`: the row with the same
// cells, the nearest to `fila`. -1 when the file no longer holds that chart (deleted or
// changed outside) or `fila` is not a row. The table holds the file as it is afterwards; a
// file that cannot be read leaves the table as it was and gives `fila` back.
int ReencuentraCarta(int fila);
// That a chart is no longer in the file as it was read: the fact, the chart's name and the file.
std::string TextoCartaDesaparecida(std::string_view nombre);
// Inserts (fila < 0) or updates the row, makes a backup when the write succeeded and reloads
// the table from the file. The file is read first: an update goes to the row that holds the
// chart now (ReencuentraCarta), and the name is checked against the file as it is. False,
// with nothing written, for an empty name, a moment the file cannot hold (MomentoGuardable),
// a row out of range, a new name another row already holds (a chart keeping its name is saved
// beside a second row of that name), or, with MotivoErrorCartas saying why and no box, a file
// that is a link to a missing one, a chart no longer in the file or a failed write.
bool GrabaCarta(int fila, const TDatosCarta& D);
// Deletes the row from memory and file, then makes a backup. The file is read first and the
// row that holds the chart now is deleted (ReencuentraCarta). False for a bad row (the table
// layer's box) or, without a box, for a chart no longer in the file or a file that could not be
// rewritten (MotivoErrorCartas). The table is not reloaded afterwards.
bool BorraCarta(int fila);
// Why the last GrabaCarta or BorraCarta could not write the file, translated: the file, the
// system's reason ("No queda espacio en el dispositivo"), that the file is as it was and what
// to do about that reason (tk::ConsejoErrorSistema); that the file is a link to a missing one;
// or TextoCartaDesaparecida. Empty when that call wrote the file or failed before writing.
const std::string& MotivoErrorCartas();

// Every keyword of every chart, trimmed, sorted and without duplicates, ignoring case.
std::vector<std::string> ListaClavesCartas();
// The eleven column names in header order and the chart's values, typed as their columns.
void FilaCampos(const TDatosCarta& D, std::vector<std::string>& nombres, bd::tVariantQuzList& valores);
// The file line of a chart: FilaCampos through the text-table cell writer, joined by tabs.
std::string FilaCarta(const TDatosCarta& D);

// Deletes the temporary files that writes killed before their rename left in the data folder
// and its "backup/" (tk::BorraTemporalesAbandonados): called at start, with the single-instance
// lock held, so no write of ours can be under way.
void BorraTemporalesCartas(std::chrono::system_clock::time_point antesDe);

// A dated copy of the table file in its folder's "backup/", the ten newest kept. A copy of
// the same second is refreshed when the file changed since. The copy's path, empty on failure;
// the first failure of a run is said in a warning box with the folder, the reason and what to do.
std::string CopiaTablaCartas();
// Rewrites "chartlist.txt" from a table file: the table itself after a program update, or a
// file of an earlier version. Rows come out grouped by country. Places and non-manual offsets
// follow the place and zone tables; manual offsets and places typed by hand are kept, and a
// row whose place cannot be resolved keeps its stored place. A rebuild keeps every row with a
// cell it cannot read (a date that does not exist, a number that does not parse) exactly as
// stored. False, with the file left as it was, when the source cannot be read, has a header
// without the key "Nom" (an error box names it), holds columns this version does not know (a
// newer version's table) or the file cannot be written.
bool ConvierteTablaCartas(const std::string& origen);

}  // namespace astro
