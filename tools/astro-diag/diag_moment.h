#pragma once
// The reference tables and the time keys shared by the commands that compute a moment.

#include <string>
#include <vector>

#include "astro/time_scales.h"
#include "tools/astro-diag/diag_common.h"

namespace diag {

// Applies --tablas DIR (the folder the zone rules and "eopc04.txt" are read from; default
// <exe dir>/tablas) and --eop on|off (off: no UT1 - UTC correction). ErrorUso for a bad value
// or a folder that does not exist.
void PreparaTablas(const TArgumentos& a);

// --lat and --lon, checked to lie in [-90, 90] and [-180, 180].
void LeeLugar(const TArgumentos& a, double& lat, double& lon);
// The codes of a --bodies LIST: codes, ranges and canonical names, comma-separated, in the given
// order. ErrorUso for a point the ephemeris does not place.
std::vector<int> LeeCuerpos(const std::string& lista);
// Every --set KEY=VALUE into the settings cache, in order.
void AplicaAjustes(const TArgumentos& a);
// The UTC moment of --utc, or of --local in --zone at the place, with its input.* and tz.* keys
// written to s. Call after PreparaTablas: the zone rules come from the tables.
astro::TFechaHora LeeMomentoUTC(const TArgumentos& a, TSalida& s, double lat, double lon);

// jd.utc, eop.ut1_utc_s, jd.ut1, deltat.s, jd.tt of a moment.
void ClavesTiempo(TSalida& s, const astro::TFechaJuliana& F);
// st.* (degrees [0, 360)), eps.* and nut.* at a moment and longitude.
void ClavesTiempoSidereo(TSalida& s, const astro::TFechaJuliana& F, double longitud);

// Angles with 9 decimals, Julian days with 9, seconds with 6.
std::string TextoAngulo(double x);
std::string TextoDiaJuliano(double x);
std::string TextoSegundos(double x);

}  // namespace diag
