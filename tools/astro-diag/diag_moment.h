#pragma once
// The reference tables and the time keys shared by the commands that compute a moment.

#include "astro/time_scales.h"
#include "tools/astro-diag/diag_common.h"

namespace diag {

// Applies --tablas DIR (the folder the zone rules and "eopc04.txt" are read from; default
// <exe dir>/tablas) and --eop on|off (off: no UT1 - UTC correction). ErrorUso for a bad value
// or a folder that does not exist.
void PreparaTablas(const TArgumentos& a);

// jd.utc, eop.ut1_utc_s, jd.ut1, deltat.s, jd.tt of a moment.
void ClavesTiempo(TSalida& s, const astro::TFechaJuliana& F);
// st.* (degrees [0, 360)), eps.* and nut.* at a moment and longitude.
void ClavesTiempoSidereo(TSalida& s, const astro::TFechaJuliana& F, double longitud);

// Angles with 9 decimals, Julian days with 9, seconds with 6.
std::string TextoAngulo(double x);
std::string TextoDiaJuliano(double x);
std::string TextoSegundos(double x);

}  // namespace diag
