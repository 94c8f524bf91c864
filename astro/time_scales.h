#pragma once
// Time scales of the ephemeris: a UTC date-time turned into the Julian day in UT1 (through the
// earth-orientation table) and in terrestrial time (through Delta-T), plus sidereal time,
// obliquity of the ecliptic and a four-term nutation. Pure functions except the UT1 - UTC
// lookup, which reads the day table of eop_table.h.

#include <cstdint>
#include <string>

namespace astro {

// A date-time: days since 1899-12-30 with the time of day as the fraction; before that day
// the whole part is negative and the time of day is the absolute value of the fraction.
using TFechaHora = double;

// The time arguments of one moment. Built only by CalculaFechaJuliana.
struct TFechaJuliana {
  TFechaHora FechaHora = 0;  // UTC
  double JDUT = 0;           // Julian day in UT1
  double JDTT = 0;           // Julian day in terrestrial time, JDUT + DeltaT
  double DeltaT = 0;         // TT - UT1 in days
};

TFechaJuliana CalculaFechaJuliana(TFechaHora utc);
TFechaJuliana FechaJulianaDesdeFechaHora(TFechaHora utc);
// A new moment `dias` later (Menos: earlier), stepped in linear days so the step is exact
// across 1899-12-30, and recomputed.
TFechaJuliana FechaJulianaMas(const TFechaJuliana& F, double dias);
TFechaJuliana FechaJulianaMenos(const TFechaJuliana& F, double dias);
TFechaJuliana FechaJulianaMenosDias(const TFechaJuliana& F, int dias);
// "dd/mm/yyyy hh:nn:ss" (or "dd/mm/yyyy hh:nn") of the UTC moment.
std::string FechaJulianaATexto(const TFechaJuliana& F, bool conSegundos);

// Julian day of a date-time, proleptic Gregorian at every date. NaN for a value that is not a
// finite date-time.
double DiaJuliano(TFechaHora fechaHora);
// Proleptic Gregorian date of a Julian day; 0, 0, 0 when the year does not fit in 16 bits.
void FechaDeDiaJuliano(double jd, int16_t& anyo, int16_t& mes, int16_t& dia);

// Delta-T (TT - UT) in days, Espenak-Meeus polynomials.
double DeltaT(int anyo, int mes);
// Delta-T of the year and month of a Julian day.
double DeltaTDeDiaJuliano(double jd);

// Greenwich mean sidereal time, radians in (-pi, pi].
double TiempoSidereoMedio(const TFechaJuliana& F);
double TiempoSidereoMedioGrados(const TFechaJuliana& F);
// Local mean sidereal time, degrees in [0, 360); longitude in degrees, east positive.
double TiempoSidereoLocal(const TFechaJuliana& F, double longitud);
// Greenwich apparent sidereal time, radians in (-pi, pi].
double TiempoSidereoAparente(const TFechaJuliana& F);
double TiempoSidereoAparenteGrados(const TFechaJuliana& F);
// Local apparent sidereal time, degrees in [0, 360).
double TiempoSidereoAparenteLocal(const TFechaJuliana& F, double longitud);

// Mean obliquity of the ecliptic (Laskar), radians.
double OblicuidadMedia(const TFechaJuliana& F);
// Nutation in longitude and in obliquity, radians (four-term series).
void Nutacion(const TFechaJuliana& F, double& dpsi, double& deps);
// Mean obliquity plus the nutation in obliquity, radians.
double OblicuidadVerdadera(const TFechaJuliana& F);
// x reduced into (-pi, pi].
double ReduceRadianesPi(double x);

// UT1 - UTC in seconds at a UTC moment, interpolated between the daily values; false (and 0)
// outside the table or without one.
bool CorreccionEOP(TFechaHora utc, double& segundos);
// The same in days; 0 when there is no value.
double CorreccionEOPDias(TFechaHora utc);

}  // namespace astro
