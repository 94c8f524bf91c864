#pragma once
// Time-zone rules: the compact IANA file "tablas/tzdata.zi.txt" read once into memory, and
// the standard offset and daylight-saving amount (hours, east positive) of a zone, asked at a
// UTC instant or at a local wall-clock time. Spain and Argentina are answered by the built-in
// rules of historic_rules.h first, unless the caller forbids them.
//
// Offsets are evaluated at the UTC instant: rule changes and zone UNTILs are turned into UTC
// with their u/s/w suffix and the saving in force before them, so the answer never depends on
// offsets computed earlier. A local time is first resolved to one UTC instant (LocalAUTC):
// in a skipped hour with the offset in force before the change, in a repeated hour at its
// first occurrence, and the kind of resolution is reported.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "astro/time_scales.h"

namespace astro {

// How the ON field names its day: "15", "lastSu", "Su>=8", "Sa<=25".
enum class TTipoDiaReglaTz : int32_t { Fijo = 0, Ultimo = 1, DesdeDia = 2, HastaDia = 3 };

// ON field of a rule or an UNTIL day.
struct TDiaReglaTz {
  TTipoDiaReglaTz Tipo = TTipoDiaReglaTz::Fijo;
  int32_t Dia = 1;
  int32_t DiaSemana = -1;  // 1 Monday .. 7 Sunday, -1 none
};

struct TReglaTz {
  std::string Nombre;
  int32_t Desde = 0;
  int32_t Hasta = 0;
  int32_t Mes = -1;  // 1..12, -1 when the month text is not recognised
  TDiaReglaTz Dia;
  double Hora = 0;      // time of day in days (1.0 is 24:00)
  char TipoHora = 'w';  // 'w' wall clock, 's' standard time, 'u' 'g' 'z' universal time
  double Ahorro = 0;    // hours
  std::string Letra;
  int32_t HoraSeg = 0;  // the same time and saving in whole seconds
  int32_t AhorroSeg = 0;
};

// How an entry's RULES field reads.
enum class TipoReglasTz : int8_t { Ninguna, Cantidad, Conjunto };

struct TEntradaZonaTz {
  double Offset = 0;   // standard offset, hours
  std::string Reglas;  // "-", an amount of hours ("1", "0:30") or a rule-set name
  std::string Formato;
  TFechaHora Hasta = 0;  // UNTIL as a local date-time; 0 when there is none
  // Parsed forms used by the evaluator.
  int32_t OffsetSeg = 0;
  TipoReglasTz TipoReglas = TipoReglasTz::Ninguna;
  int32_t AhorroFijoSeg = 0;  // for TipoReglasTz::Cantidad
  int32_t Conjunto = -1;      // index into TDatosTz::Conjuntos, -1 for none or an unknown name
  bool TieneHasta = false;
  char TipoHasta = 'w';             // suffix of the UNTIL time
  int64_t HastaLocalSeg = 0;        // UNTIL in seconds on the clock its suffix names
  int64_t HastaUTCSeg = INT64_MAX;  // UNTIL in UTC; INT64_MAX when the entry never ends
};

struct TZonaTz {
  std::string Nombre;
  std::vector<TEntradaZonaTz> Entradas;
  // The largest HastaUTCSeg of the entries up to each one, so the entry in force at an
  // instant (the first whose UNTIL is after it) is found by bisection; filled by the loader.
  std::vector<int64_t> HastaMaximoUTCSeg;
};

struct TAliasTz {
  std::string Destino;
  std::string Nombre;
};

struct TDatosTz {
  std::vector<TZonaTz> Zonas;
  std::vector<TReglaTz> Reglas;
  std::vector<TAliasTz> Alias;
  std::string Version;  // "2026f" from the "# version" line, empty when absent
  // Built after parsing: the rules of each name (indices into Reglas, in file order), the
  // rule-set index of each name, and the zones and links by their folded names.
  std::vector<std::vector<int>> Conjuntos;
  std::unordered_map<std::string, int> IndiceConjunto;
  std::unordered_map<std::string, int> IndiceZona;
  std::vector<std::string> AliasNombrePlegado;
  std::vector<std::string> AliasDestinoPlegado;
};

// Field parsers. Malformed texts give the documented defaults; nothing raises.
// [-]h[:mm[:ss]] in hours; the sign applies to every part, other characters are dropped.
double TzParseHours(std::string_view texto);
int32_t TzParseSeconds(std::string_view texto);
// AT field: the time (days) and its suffix, tested in the order s, u, g, z, else w.
void TzParseAt(std::string_view texto, double& hora, char& tipo);
TDiaReglaTz TzParseDaySpec(std::string_view texto);
// "Ja" "F" "Mar" "Ap" "May" "Jun" "Jul" "Au" "S" "O" "N" "D" -> 1..12, exact; else -1.
int TzMonthIndex(std::string_view texto);
// "M" "Tu" "W" "Th" "F" "Sa" "Su" -> 1..7, exact; else -1.
int TzWeekdayIndex(std::string_view texto);
// FROM: not a number -> -99999. TO: "o" -> FROM, "ma" -> 99999, not a number -> 0.
int32_t TzParseFrom(std::string_view texto);
int32_t TzParseTo(std::string_view texto, int32_t desde);

// Day of month of an ON field in that year and month. A fixed day is clamped to the month;
// "X>=n" and "X<=n" whose weekday falls outside the month continue into the neighbouring
// month, as zic does, so the result may be below 1 (0 is the last day of the month before)
// or above the month's length.
int TzRuleDay(int anyo, int mes, const TDiaReglaTz& dia);

// Reads the compact file text. Lines are split at single blanks; kinds "Z", continuation
// lines (after a zone, starting with "-" or a digit), "R" and "L"; anything else is ignored.
void TzParseText(std::string_view texto, TDatosTz& datos);
// False when the file cannot be read (datos is left empty).
bool TzLoadFile(const std::string& ruta, TDatosTz& datos);

// The module's data: program folder + "tablas/tzdata.zi.txt", read at the first question.
std::string TzDataFileName();
// Parses the file once; false (and nothing remembered) when it is missing, so the next
// question tries again.
bool TzEnsureLoaded();
bool TzLoaded();
const TDatosTz& TzData();
// Forgets the loaded data and the messages already shown (tests).
void TzReinicia();
// The work done so far by this process's rule-set walks and entry lookups (rule occurrences
// walked, zone entries looked at): how it grows with a file's lines, for tests and benchmarks.
uint64_t TzTrabajoHecho();

// Zone lookup ignoring case and accents; links are followed one level, in both directions.
bool TzFindZone(const TDatosTz& datos, std::string_view nombre, const TZonaTz*& zona);
bool TzFindZoneOrLink(const TDatosTz& datos, std::string_view nombre, const TZonaTz*& zona);
bool TzFindZone(std::string_view nombre, const TZonaTz*& zona);
bool TzFindZoneOrLink(std::string_view nombre, const TZonaTz*& zona);

// Rule evaluation on the local clock, one rule set at a time. TzRuleTransition gives the
// latest change of the rule at or before the local moment (its day recomputed for each year),
// with universal-time changes moved to local standard time; kSinFecha for none.
TFechaHora TzRuleTransition(TFechaHora momentoLocal, const TReglaTz& regla, double estandar);
// Saving of the latest change of the named rule set at or before the local moment; 0 for none.
double TzRuleSave(const TDatosTz& datos, std::string_view conjunto, TFechaHora momentoLocal, double estandar);
double TzRuleSave(std::string_view conjunto, TFechaHora momentoLocal, double estandar);

// Where an answer comes from.
enum class TFuenteZona { TzData, Espanya, Argentina };
const char* NombreFuenteZona(TFuenteZona fuente);  // "tzdata", "spain", "argentina"

// Offsets of a zone at a UTC instant. False with offsets 0 and a message when the file cannot
// be loaded or the zone is unknown. `builtins` lets Spain and Argentina use historic_rules.h.
bool BuscaOffsetsZonaUTC(const std::string& zona, TFechaHora utc, double lat, double lon, double& estandar,
                         double& ahorro, std::string& mensaje, bool builtins = true);
// The same, also saying which rules answered.
bool BuscaOffsetsZonaUTC(const std::string& zona, TFechaHora utc, double lat, double lon, double& estandar,
                         double& ahorro, std::string& mensaje, bool builtins, TFuenteZona& fuente);

enum class TResolucionLocal { Unica, Hueco, Repetida };  // unique, gap, fold
const char* NombreResolucionLocal(TResolucionLocal r);   // "unique", "gap", "fold"

struct THoraLocalResuelta {
  bool Valida = false;
  TFechaHora UTC = 0;
  TResolucionLocal Tipo = TResolucionLocal::Unica;
  double Estandar = 0;  // offsets at UTC
  double Ahorro = 0;
  TFuenteZona Fuente = TFuenteZona::TzData;
  std::string Mensaje;  // why it failed
};

// The UTC instant of a local wall-clock time. A time in a skipped hour is read with the
// offset in force before the change (Hueco); one that occurs twice takes its first
// occurrence (Repetida). When the zone cannot be found, Valida is false, UTC is the wall time
// itself and the offsets are 0.
THoraLocalResuelta LocalAUTC(const std::string& zona, TFechaHora local, double lat, double lon, bool builtins = true);

// Offsets of a zone at a local wall-clock time: those at the instant LocalAUTC resolves it to.
bool BuscaOffsetsZona(const std::string& zona, TFechaHora local, double lat, double lon, double& estandar,
                      double& ahorro, std::string& mensaje, bool builtins = true);

// One change of a zone's offsets.
struct TTransicionZona {
  int64_t UTCSeg = 0;  // seconds since 1970-01-01 UTC
  int32_t TotalAntesSeg = 0;
  int32_t TotalDespuesSeg = 0;
  int32_t EstandarDespuesSeg = 0;
  int32_t AhorroDespuesSeg = 0;
};

// Every change of the standard offset or the saving from 1 January of `anyoDesde` to the end
// of `anyoHasta` (UTC), in order. False with a message like BuscaOffsetsZonaUTC.
bool TransicionesZona(const std::string& zona, int anyoDesde, int anyoHasta, double lat, double lon, bool builtins,
                      std::vector<TTransicionZona>& transiciones, std::string& mensaje, TFuenteZona& fuente);

// Shows a zone failure in an error box, once per distinct message and run: the message, a
// line break and the advice to reinstall.
void AvisaErrorZonaHoraria(const std::string& mensaje);

// Lower-level evaluation on parsed data, in seconds (tests and the functions above).
struct TOffsetsSeg {
  int32_t Estandar = 0;
  int32_t Ahorro = 0;
};
TOffsetsSeg OffsetsZonaTzSeg(const TDatosTz& datos, const TZonaTz& zona, int64_t utc);
// Instants in [desde, hasta] at which the offsets of the zone may change (a superset).
void CandidatosZonaTz(const TDatosTz& datos, const TZonaTz& zona, int64_t desde, int64_t hasta,
                      std::vector<int64_t>& instantes);

}  // namespace astro
