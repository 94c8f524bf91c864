#pragma once
// The moment and place of a chart: UTC and official local time, the offsets that join them,
// the country and population with their names and coordinates, and the manual tags.
//
// Invariant kept by every setter of a moment, an offset or a population:
//   FechaHoraOficial = SumaDias(FechaHoraUTC, (OffsetEstandar + OffsetVerano) / 24).
// The offsets are a cache of the population's zone rules at FechaHoraUTC (one evaluation at
// the UTC instant) unless they are manual; a manual place always has manual offsets. The
// zone is read from the population's "TimeZone" column at each computation.

#include <cstdint>
#include <string>

#include "astro/time_scales.h"
#include "astro/tz_rules.h"

namespace astro {

// The tag stored in MarcaOffsetManual / MarcaLugarManual.
inline constexpr const char* kMarcaManual = "~MaNuAl~MaNuAl~";

struct THoraYLugar {
  std::string MarcaOffsetManual;
  std::string MarcaLugarManual;
  TFechaHora FechaHoraUTC = 0;
  TFechaHora FechaHoraOficial = 0;
  double OffsetEstandar = 0;  // hours, east positive
  double OffsetVerano = 0;    // hours
  std::string IDPais;         // empty for none
  int32_t IDPoblacion = -1;   // -1 for none
  std::string NomPoblacion;
  std::string NomCortoPoblacion;
  double Latitud = 0;   // degrees, north positive
  double Longitud = 0;  // degrees, east positive
};

bool EsOffsetManual(const THoraYLugar& H);
bool EsLugarManual(const THoraYLugar& H);
// true stores the tag; false clears it and recomputes the offsets at FechaHoraUTC (the
// official time is left to the caller, who sets the moment next).
void AsignaOffsetManual(THoraYLugar& H, bool manual);
// AsignaOffsetManual(H, manual) first; then the place tag likewise (false recomputes again).
void AsignaLugarManual(THoraYLugar& H, bool manual);
// A country, and a population id (a population name when the offsets are manual).
bool HoraYLugarValido(const THoraYLugar& H);
// Both tags cleared, both moments the computer's local now with offsets 0, no place.
void LimpiaHoraYLugar(THoraYLugar& H);

// Stores the country code only; the caller sets the population next.
void AsignaIDPais(THoraYLugar& H, const std::string& pais);
// Stores the id. Unless the place is manual: loads the coordinates and names of the row of
// (IDPais, id) (0 and empty for id < 0 or no row), recomputes the offsets and the official
// time.
void AsignaIDPoblacion(THoraYLugar& H, int32_t id);
// Manual place only (else ErrorAstro, record unchanged): both names := nombre.
void AsignaNomPoblacion(THoraYLugar& H, const std::string& nombre);
// Manual place only (else ErrorAstro, record unchanged). Degrees.
void AsignaLatitud(THoraYLugar& H, double latitud);
void AsignaLongitud(THoraYLugar& H, double longitud);

// The offsets of the population's zone at a UTC moment. Manual offsets: unchanged. No country
// or population: 0. A zone failure: an error box (once per distinct message) and 0.
void CalculaOffsets(THoraYLugar& H, TFechaHora utc);
// CalculaOffsets at FechaHoraUTC.
void RecalculaOffsets(THoraYLugar& H);
// FechaHoraOficial := FechaHoraUTC + OffsetTotal / 24 (through SumaDias).
void RecalculaFechaHoraOficial(THoraYLugar& H);
// Stores the UTC moment, recomputes the offsets there and then the official time.
void AsignaFechaHoraUTC(THoraYLugar& H, TFechaHora utc);
// Sets the official time and derives UTC. Manual offsets: UTC := official − total, and the
// official time stays. Otherwise the local time is resolved through the zone (LocalAUTC of
// tz_rules.h): a time in a skipped hour is read with the offset before the change and the
// official time moves forward by the gap (Hueco); one that occurs twice takes its first
// occurrence (Repetida). Returns how it was resolved (Unica for manual offsets, no place or
// a zone failure). The result is not part of the record.
TResolucionLocal AsignaFechaHoraOficial(THoraYLugar& H, TFechaHora oficial);
// Store the value and recompute the official time (UTC stays); the caller sets the tag.
void AsignaOffsetEstandar(THoraYLugar& H, double horas);
void AsignaOffsetVerano(THoraYLugar& H, double horas);
double OffsetTotal(const THoraYLugar& H);

// "yyyy-mm-dd hh:nn:ss" (iso) or "dd/mm/yyyy hh:nn:ss" of the UTC moment, then " UTC" when
// sufijo.
std::string TextoFechaHoraUTC(const THoraYLugar& H, bool iso, bool sufijo);
// "dd/mm/yyyy hh:nn:ss" of the official time, then " " and TextoOffset(H, true, true).
std::string TextoFechaHoraOficial(const THoraYLugar& H, bool conOffset);
// The total offset by "0.##" with the process decimal separator, "+" in front when above
// 0.01, then "UTC" in front (prefijo) and brackets around (parentesis): "(UTC+2)", "(UTC0)",
// "(UTC-3,5)".
std::string TextoOffset(const THoraYLugar& H, bool prefijo, bool parentesis);
// "dd/mm/yyyy" and "hh:nn:ss" of each moment.
std::string TextoFechaUTC(const THoraYLugar& H);
std::string TextoHoraUTC(const THoraYLugar& H);
std::string TextoFechaOficial(const THoraYLugar& H);
std::string TextoHoraOficial(const THoraYLugar& H);
// Sexagesimal: 40º 25' 0.0"N; else "0.0####" with the process decimal separator.
std::string TextoLatitud(const THoraYLugar& H, bool sexagesimal);
std::string TextoLongitud(const THoraYLugar& H, bool sexagesimal);
// NomCortoPoblacion + ", " + NombrePaisLugar(H).
std::string TextoLugar(const THoraYLugar& H);
// The country's name in the interface language; empty when unknown.
std::string NombrePaisLugar(const THoraYLugar& H);

// Whether both moments, UTC and official, lie in years 1 to 9999: the calendar of the date
// functions (a moment outside has no date text) and of the saved-charts file.
bool MomentoEnCalendario(const THoraYLugar& H);

enum class TAjusteCalendario {
  Dentro,    // both moments were in the calendar: nothing moved
  Limitado,  // the moment was brought back to an end of the calendar
  Imposible  // no moment fits (offsets of thousands of years): the record is unchanged
};
// A record whose moment lies past an end of the calendar is brought back to that end: its UTC
// moment becomes the whole second nearest that end at which both moments lie in the calendar,
// with the offsets recomputed there (manual offsets kept).
TAjusteCalendario AjustaAlCalendario(THoraYLugar& H);
// What the user is told after AjustaAlCalendario gave Limitado, and after Imposible.
std::string TextoMomentoLimitado();
std::string TextoMomentoFueraCalendario();

// Same validity, country, population, tags and name; moments within one second; coordinates
// and offsets within 1e-9. The short name is not compared.
bool MismaHoraYLugar(const THoraYLugar& A, const THoraYLugar& B);

}  // namespace astro
