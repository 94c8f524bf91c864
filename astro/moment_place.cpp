/*
 * Keeps a THoraYLugar record consistent while its place, moment, offsets and manual tags change.
 * Setters of the UTC moment or the population recompute the offsets from the population's zone
 * (skipped while the offsets are manual) and then the official time from UTC; the official-time
 * setter instead resolves UTC through LocalAUTC. Place data is read through the population-table
 * lookups of places.h. The country must be set before the population, because AsignaIDPoblacion
 * reads its row under H.IDPais. A zone failure is reported through AvisaErrorZonaHoraria and
 * leaves offsets of 0. Text helpers format the fields, and AjustaAlCalendario brings a moment
 * outside years 1 to 9999 back to an end.
 */
#include "astro/moment_place.h"

#include <cmath>

#include "astro/astro_error.h"
#include "astro/places.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/process_format.h"

namespace astro {

namespace {

// Throws before any field is written, so each manual-only setter leaves the record untouched when
// it refuses.
void CompruebaLugarManual(const THoraYLugar& H, const char* mensaje) {
  if (!EsLugarManual(H)) throw ErrorAstro(mensaje);
}

// Only checks that there is a country and a non-negative id, not that the row exists.
bool TieneLugar(const THoraYLugar& H) { return !H.IDPais.empty() && H.IDPoblacion >= 0; }

std::string ZonaDe(const THoraYLugar& H) { return ZonaHorariaPoblacion(H.IDPais, H.IDPoblacion); }

// Formats a number with the process's decimal and thousands separators; used for the offset and
// the decimal coordinates.
std::string RealProceso(double x, const char* formato) {
  const tk::TFormatoProceso& f = tk::FormatoProceso();
  return tk::FormateaRealSep(x, formato, f.separadorDecimal, f.separadorMiles);
}

// A moment counts as in the calendar when DesglosaFechaHora can split it into a valid date.
bool EnCalendario(TFechaHora t) { return tk::DesglosaFechaHora(t).valida; }

// The first and the last whole second of the calendar (0001-01-01 00:00:00, 9999-12-31 23:59:59).
TFechaHora PrimerMomento() { return tk::CreaFecha(1, 1, 1, tk::kSinFecha); }
// 86399/86400 of a day added to the last date gives 23:59:59.
TFechaHora UltimoMomento() { return tk::SumaDias(tk::CreaFecha(31, 12, 9999, tk::kSinFecha), 86399.0 / 86400.0); }

// A moment on a whole second, rounded up or down (in linear days).
TFechaHora SegundoEntero(TFechaHora t, bool haciaArriba) {
  // Measured in seconds on the linear-day scale, so whole seconds are whole numbers.
  const double segundos = tk::DateTimeToLinearDays(t) * 86400.0;
  // A moment within a microsecond of a whole second is taken as on it.
  const double cerca = std::nearbyint(segundos);
  // Example: 12.9999996 s lies within 1e-6 of 13, so it gives 13 in either direction, while 12.4 s
  // gives 13 rounding up and 12 rounding down. Without this tolerance, rounding error in the day
  // fraction could push an exact second one second further.
  const double s =
      std::fabs(segundos - cerca) < 1e-6 ? cerca : (haciaArriba ? std::ceil(segundos) : std::floor(segundos));
  return tk::LinearDaysToDateTime(s / 86400.0);
}

}  // namespace

bool EsOffsetManual(const THoraYLugar& H) { return H.MarcaOffsetManual == kMarcaManual; }

bool EsLugarManual(const THoraYLugar& H) { return H.MarcaLugarManual == kMarcaManual; }

// The tag is cleared before RecalculaOffsets because CalculaOffsets returns early while the tag is
// set.
void AsignaOffsetManual(THoraYLugar& H, bool manual) {
  if (manual) {
    H.MarcaOffsetManual = kMarcaManual;
  } else {
    H.MarcaOffsetManual.clear();
    RecalculaOffsets(H);
  }
}

// The offset tag is set first, so a manual place always has manual offsets; with false the offsets
// are recomputed once more after the place tag is cleared.
void AsignaLugarManual(THoraYLugar& H, bool manual) {
  AsignaOffsetManual(H, manual);
  if (manual) {
    H.MarcaLugarManual = kMarcaManual;
  } else {
    H.MarcaLugarManual.clear();
    RecalculaOffsets(H);
  }
}

// With manual offsets the population name takes the place of a non-negative population id.
bool HoraYLugarValido(const THoraYLugar& H) {
  if (H.IDPais.empty()) return false;
  return EsOffsetManual(H) ? !H.NomPoblacion.empty() : H.IDPoblacion >= 0;
}

// Clearing the tags would recompute the offsets of the old place, but every field they touch
// is reset here, so the record is set directly.
void LimpiaHoraYLugar(THoraYLugar& H) {
  // Resetting to a fresh record gives empty tags, no country, IDPoblacion -1 and offsets of 0.
  H = THoraYLugar{};
  // With both offsets 0, setting both moments to the same instant keeps official = UTC + offset.
  H.FechaHoraUTC = tk::AhoraLocal();
  H.FechaHoraOficial = H.FechaHoraUTC;
}

// Nothing is recomputed here; offsets and official time wait for AsignaIDPoblacion.
void AsignaIDPais(THoraYLugar& H, const std::string& pais) { H.IDPais = pais; }

void AsignaIDPoblacion(THoraYLugar& H, int32_t id) {
  H.IDPoblacion = id;
  // For a manual place only the id is stored; the coordinates, names and offsets the user gave
  // stay.
  if (EsLugarManual(H)) return;
  if (id < 0) {
    H.Latitud = 0;
    H.Longitud = 0;
    H.NomPoblacion.clear();
    H.NomCortoPoblacion.clear();
  } else {
    // Each getter looks the row up again; a missing row yields 0 and empty names.
    H.Latitud = LatitudPoblacion(H.IDPais, id);
    H.Longitud = LongitudPoblacion(H.IDPais, id);
    H.NomPoblacion = NombrePoblacion(H.IDPais, id);
    H.NomCortoPoblacion = CortaNombrePoblacion(H.NomPoblacion);
  }
  // Offsets first, since the official time is derived from them.
  RecalculaOffsets(H);
  RecalculaFechaHoraOficial(H);
}

// Both names receive the text unchanged; CortaNombrePoblacion is not applied here.
void AsignaNomPoblacion(THoraYLugar& H, const std::string& nombre) {
  CompruebaLugarManual(H, "THoraYLugar: Sólo se puede asignar el nombre de la población en modo manual");
  H.NomPoblacion = nombre;
  H.NomCortoPoblacion = nombre;
}

void AsignaLatitud(THoraYLugar& H, double latitud) {
  CompruebaLugarManual(H, "THoraYLugar: Sólo se puede asignar la latitud en modo manual");
  H.Latitud = latitud;
}

void AsignaLongitud(THoraYLugar& H, double longitud) {
  CompruebaLugarManual(H, "THoraYLugar: Sólo se puede asignar la longitud en modo manual");
  H.Longitud = longitud;
}

void CalculaOffsets(THoraYLugar& H, TFechaHora utc) {
  if (EsOffsetManual(H)) return;
  double estandar = 0;
  double ahorro = 0;
  if (TieneLugar(H)) {
    std::string mensaje;
    // The zone name is re-read from the population table on every call.
    if (!BuscaOffsetsZonaUTC(ZonaDe(H), utc, H.Latitud, H.Longitud, estandar, ahorro, mensaje, true)) {
      AvisaErrorZonaHoraria(mensaje);
      // A failed lookup leaves offsets of 0, so the official time then equals UTC.
      estandar = 0;
      ahorro = 0;
    }
  }
  H.OffsetEstandar = estandar;
  H.OffsetVerano = ahorro;
}

void RecalculaOffsets(THoraYLugar& H) { CalculaOffsets(H, H.FechaHoraUTC); }

void RecalculaFechaHoraOficial(THoraYLugar& H) {
  // Hours become days by dividing by 24: a total of 2 + 1 = 3 hours adds 0.125 days.
  H.FechaHoraOficial = tk::SumaDias(H.FechaHoraUTC, OffsetTotal(H) / 24.0);
}

void AsignaFechaHoraUTC(THoraYLugar& H, TFechaHora utc) {
  H.FechaHoraUTC = utc;
  RecalculaOffsets(H);
  RecalculaFechaHoraOficial(H);
}

TResolucionLocal AsignaFechaHoraOficial(THoraYLugar& H, TFechaHora oficial) {
  H.FechaHoraOficial = oficial;
  if (EsOffsetManual(H)) {
    // Example: an official 12:00 with a total offset of 2 hours gives UTC 10:00.
    H.FechaHoraUTC = tk::SumaDias(oficial, -OffsetTotal(H) / 24.0);
    return TResolucionLocal::Unica;
  }
  TResolucionLocal tipo = TResolucionLocal::Unica;
  // UTC = official time and offsets of 0 are the result kept when there is no place or the zone
  // lookup fails.
  H.OffsetEstandar = 0;
  H.OffsetVerano = 0;
  H.FechaHoraUTC = oficial;
  if (TieneLugar(H)) {
    const THoraLocalResuelta r = LocalAUTC(ZonaDe(H), oficial, H.Latitud, H.Longitud, true);
    if (r.Valida) {
      H.FechaHoraUTC = r.UTC;
      H.OffsetEstandar = r.Estandar;
      H.OffsetVerano = r.Ahorro;
      tipo = r.Tipo;
    } else {
      AvisaErrorZonaHoraria(r.Mensaje);
    }
  }
  // The official time is rebuilt from the resolved UTC rather than kept, so a time that LocalAUTC
  // moved shows its resolved value.
  RecalculaFechaHoraOficial(H);
  return tipo;
}

// The tag is not touched; with automatic offsets the next RecalculaOffsets overwrites this value.
void AsignaOffsetEstandar(THoraYLugar& H, double horas) {
  H.OffsetEstandar = horas;
  RecalculaFechaHoraOficial(H);
}

void AsignaOffsetVerano(THoraYLugar& H, double horas) {
  H.OffsetVerano = horas;
  RecalculaFechaHoraOficial(H);
}

double OffsetTotal(const THoraYLugar& H) { return H.OffsetEstandar + H.OffsetVerano; }

std::string TextoFechaHoraUTC(const THoraYLugar& H, bool iso, bool sufijo) {
  const TFechaHora u = H.FechaHoraUTC;
  std::string s = iso ? tk::FechaATextoAMD(u, "-") : tk::FechaATexto(u, "/");
  s += ' ';
  s += tk::HoraATexto(u, ":");
  if (sufijo) s += " UTC";
  return s;
}

std::string TextoFechaHoraOficial(const THoraYLugar& H, bool conOffset) {
  std::string s = TextoFechaOficial(H);
  s += ' ';
  s += TextoHoraOficial(H);
  if (conOffset) {
    s += ' ';
    s += TextoOffset(H, /*prefijo=*/true, /*parentesis=*/true);
  }
  return s;
}

std::string TextoOffset(const THoraYLugar& H, bool prefijo, bool parentesis) {
  const double total = OffsetTotal(H);
  std::string s = RealProceso(total, "0.##");
  // The sign is added only above 0.01, so 0 and tiny values print unsigned; negative values
  // already carry their minus.
  if (total > 0.01) s = "+" + s;
  if (prefijo) s = "UTC" + s;
  if (parentesis) s = "(" + s + ")";
  return s;
}

std::string TextoFechaUTC(const THoraYLugar& H) { return tk::FechaATexto(H.FechaHoraUTC, "/"); }
std::string TextoHoraUTC(const THoraYLugar& H) { return tk::HoraATexto(H.FechaHoraUTC, ":"); }
std::string TextoFechaOficial(const THoraYLugar& H) { return tk::FechaATexto(H.FechaHoraOficial, "/"); }
std::string TextoHoraOficial(const THoraYLugar& H) { return tk::HoraATexto(H.FechaHoraOficial, ":"); }

std::string TextoLatitud(const THoraYLugar& H, bool sexagesimal) {
  return sexagesimal ? tk::LatitudATexto(H.Latitud, " ", "º", "'", "\"") : RealProceso(H.Latitud, "0.0####");
}

std::string TextoLongitud(const THoraYLugar& H, bool sexagesimal) {
  return sexagesimal ? tk::LongitudATexto(H.Longitud, " ", "º", "'", "\"") : RealProceso(H.Longitud, "0.0####");
}

// With no country the text ends in ", ".
std::string TextoLugar(const THoraYLugar& H) { return H.NomCortoPoblacion + ", " + NombrePaisLugar(H); }

std::string NombrePaisLugar(const THoraYLugar& H) { return H.IDPais.empty() ? "" : NombrePais(H.IDPais); }

bool MomentoEnCalendario(const THoraYLugar& H) {
  return EnCalendario(H.FechaHoraUTC) && EnCalendario(H.FechaHoraOficial);
}

TAjusteCalendario AjustaAlCalendario(THoraYLugar& H) {
  if (MomentoEnCalendario(H)) return TAjusteCalendario::Dentro;
  const TFechaHora primero = PrimerMomento();
  const TFechaHora ultimo = UltimoMomento();
  // The end it went past: that of the UTC moment when it is outside, else the official one's.
  const TFechaHora fuera = EnCalendario(H.FechaHoraUTC) ? H.FechaHoraOficial : H.FechaHoraUTC;
  // A moment that is not finite cannot be placed at either end.
  if (!std::isfinite(fuera)) return TAjusteCalendario::Imposible;
  // A moment before the first one is clamped to the start, any other to the end.
  const bool alPrincipio = tk::DiferenciaDias(fuera, primero) < 0;
  const TFechaHora limite = alPrincipio ? primero : ultimo;
  // Working on a copy leaves H unchanged when the result is Imposible.
  THoraYLugar C = H;
  TFechaHora utc = limite;
  // The UTC moment at the end first; when the official time then lies beyond it, the moment
  // whose official time is the end (again, should the offsets differ there).
  for (int intento = 0; intento < 3; ++intento) {
    AsignaFechaHoraUTC(C, utc);
    if (MomentoEnCalendario(C)) {
      H = C;
      return TAjusteCalendario::Limitado;
    }
    // Example at the end: a limit of 9999-12-31 23:59:59 and an offset of +2 give UTC 21:59:59,
    // with the official time then on the limit. At the start, an offset of -5 gives UTC 05:00:00.
    // Rounding is down at the end and up at the start, so the moment stays inside.
    utc = SegundoEntero(tk::SumaDias(limite, -OffsetTotal(C) / 24.0), /*haciaArriba=*/alPrincipio);
  }
  return TAjusteCalendario::Imposible;
}

std::string TextoMomentoLimitado() {
  return tk::Traduce("smomentolimitado",
                     "Las fechas van del año 1 al 9999, tanto en hora oficial como en hora UTC.\r\nEl momento se ha "
                     "detenido en el límite.");
}

std::string TextoMomentoFueraCalendario() {
  return tk::Traduce("smomentofueracalendario",
                     "Con este cambio el momento quedaría fuera de los años 1 a 9999 (en hora oficial o en hora "
                     "UTC).\r\nNo se ha hecho el cambio.");
}

bool MismaHoraYLugar(const THoraYLugar& A, const THoraYLugar& B) {
  constexpr double kUnSegundo = 1.0 / 86400.0;
  // Coordinates and offsets are compared with an absolute tolerance of 1e-9.
  auto cerca = [](double a, double b) { return std::fabs(a - b) <= 1e-9; };
  return HoraYLugarValido(A) == HoraYLugarValido(B) && A.IDPais == B.IDPais && A.IDPoblacion == B.IDPoblacion &&
         std::fabs(tk::DiferenciaDias(A.FechaHoraUTC, B.FechaHoraUTC)) <= kUnSegundo &&
         std::fabs(tk::DiferenciaDias(A.FechaHoraOficial, B.FechaHoraOficial)) <= kUnSegundo &&
         EsOffsetManual(A) == EsOffsetManual(B) && EsLugarManual(A) == EsLugarManual(B) &&
         A.NomPoblacion == B.NomPoblacion && cerca(A.Latitud, B.Latitud) && cerca(A.Longitud, B.Longitud) &&
         cerca(A.OffsetVerano, B.OffsetVerano) && cerca(A.OffsetEstandar, B.OffsetEstandar);
}

}  // namespace astro
