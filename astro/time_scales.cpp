/*
 * Turns a UTC date-time (days since 1899-12-30) into the Julian days of one moment: the civil date
 * becomes a Julian day number, the UT1 − UTC correction from the EOP day table is added, and
 * Delta-T, chosen by the year and month of that UT1 day, gives terrestrial time. Sidereal time
 * reads JDUT, while obliquity and nutation read JDTT, all from the TFechaJuliana that
 * CalculaFechaJuliana builds. Nutation keeps a small per-thread store of recent moments. The EOP
 * lookup is the only shared data read here.
 */
#include "astro/time_scales.h"

#include <cmath>
#include <limits>

#include "astro/angles.h"
#include "astro/eop_table.h"
#include "toolkit/core/civil_days.h"
#include "toolkit/core/dates.h"

namespace astro {

namespace {

// Returned for date-times that fail EsDiaUtil, so NaN flows on into JDUT and JDTT instead of a
// made-up date.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Beyond this many days a date-time is no date of years 1..9999 and its whole part may not
// fit the integer arithmetic.
constexpr double kDiasMaximos = 1.0e9;

// NaN and infinities fail std::isfinite, and huge magnitudes fail the bound before the int64 cast
// in DiaJuliano.
bool EsDiaUtil(double fechaHora) { return std::isfinite(fechaHora) && std::fabs(fechaHora) < kDiasMaximos; }

struct FechaJulianaCivil {
  bool valida = false;
  int64_t anyo = 0, mes = 0, dia = 0;
};

// Integer quotients truncate toward zero, as the algorithm's "div".
FechaJulianaCivil FechaCivilDeDiaJuliano(double jd) {
  FechaJulianaCivil r;
  // The 1e10 bound keeps products such as 146097 * b and 4 * a + 3 inside int64; r stays invalid
  // otherwise.
  if (!std::isfinite(jd) || std::fabs(jd) > 1.0e10) return r;
  // Worked case: jd 2451545.0 gives a = 2483589, b = 67, c = 36465, d = 99, e = 306 and m = 10,
  // hence day 1, month 1 and year 2000.
  const int64_t a = static_cast<int64_t>(std::trunc(jd + 32044.5));
  const int64_t b = (4 * a + 3) / 146097;
  const int64_t c = a - (146097 * b) / 4;
  const int64_t d = (4 * c + 3) / 1461;
  const int64_t e = c - (1461 * d) / 4;
  const int64_t m = (5 * e + 2) / 153;
  r.dia = e - (153 * m + 2) / 5 + 1;
  r.mes = m + 3 - 12 * (m / 10);
  r.anyo = 100 * b + d - 4800 + m / 10;
  r.valida = true;
  return r;
}

// Julian centuries of terrestrial time from J2000.
double SiglosTT(const TFechaJuliana& F) { return (F.JDTT - 2451545.0) / 36525.0; }

}  // namespace

// JDUT must come first, because Delta-T is looked up from its year and month. An unusable utc
// makes DiaJuliano NaN and CorreccionEOPDias 0, so JDUT, DeltaT and JDTT all end up NaN.
TFechaJuliana CalculaFechaJuliana(TFechaHora utc) {
  TFechaJuliana F;
  F.FechaHora = utc;
  F.JDUT = DiaJuliano(utc) + CorreccionEOPDias(utc);
  F.DeltaT = DeltaTDeDiaJuliano(F.JDUT);
  F.JDTT = F.JDUT + F.DeltaT;
  return F;
}

TFechaJuliana FechaJulianaDesdeFechaHora(TFechaHora utc) { return CalculaFechaJuliana(utc); }

// The step is taken on the UTC date-time and everything is recomputed, so the EOP correction and
// Delta-T follow the new moment.
TFechaJuliana FechaJulianaMas(const TFechaJuliana& F, double dias) {
  return CalculaFechaJuliana(tk::SumaDias(F.FechaHora, dias));
}

TFechaJuliana FechaJulianaMenos(const TFechaJuliana& F, double dias) {
  return CalculaFechaJuliana(tk::SumaDias(F.FechaHora, -dias));
}

TFechaJuliana FechaJulianaMenosDias(const TFechaJuliana& F, int dias) {
  return CalculaFechaJuliana(tk::SumaDias(F.FechaHora, -static_cast<double>(dias)));
}

std::string FechaJulianaATexto(const TFechaJuliana& F, bool conSegundos) {
  // Date and time both from the whole value, so a time that rounds up to midnight also moves
  // the date.
  return tk::FechaATexto(F.FechaHora, "/") + " " +
         (conSegundos ? tk::HoraATexto(F.FechaHora, ":") : tk::HoraMinATexto(F.FechaHora, ":"));
}

// The whole days are shifted by tk::kDia0DesdeUnix to the count tk::CivilDesdeDias takes. The
// fraction is added by absolute value, because before 1899-12-30 the time of day is the absolute
// fraction: −1.25 is 1899-12-29 at 06:00.
double DiaJuliano(TFechaHora fechaHora) {
  if (!EsDiaUtil(fechaHora)) return kNaN;
  const double entero = std::trunc(fechaHora);
  const tk::FechaCivil civil = tk::CivilDesdeDias(static_cast<int64_t>(entero) + tk::kDia0DesdeUnix);
  const int64_t Y = civil.anyo;
  const int64_t M = civil.mes;
  const int64_t D = civil.dia;
  // Months are counted from March (a = 1 for January and February), so the leap day falls last.
  // For 36526.5, Y/M/D = 2000/1/1 gives y = 6799, m = 10 and jdn = 2451545, which yields 2451545.0
  // after −0.5 + 0.5.
  const int64_t a = (14 - M) / 12;
  const int64_t y = Y + 4800 - a;
  const int64_t m = M + 12 * a - 3;
  const int64_t jdn = D + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
  return static_cast<double>(jdn) - 0.5 + std::fabs(fechaHora - entero);
}

void FechaDeDiaJuliano(double jd, int16_t& anyo, int16_t& mes, int16_t& dia) {
  const FechaJulianaCivil f = FechaCivilDeDiaJuliano(jd);
  // All three outputs are set to 0 together when the date is invalid or the year overflows int16,
  // so callers can test any one of them.
  if (!f.valida || f.anyo < std::numeric_limits<int16_t>::min() || f.anyo > std::numeric_limits<int16_t>::max()) {
    anyo = mes = dia = 0;
    return;
  }
  anyo = static_cast<int16_t>(f.anyo);
  mes = static_cast<int16_t>(f.mes);
  dia = static_cast<int16_t>(f.dia);
}

// Espenak and Meeus, Five Millennium Canon of Solar Eclipses (NASA/TP-2006-214141). Seconds,
// returned in days. The decimal year is kept in single precision.
double DeltaT(int anyo, int mes) {
  // Worked case: anyo 2000, mes 1 gives y ≈ 2000.0417, which falls in the 2000–2005 branch with t
  // ≈ 0.0417, s ≈ 63.874 s and about 0.000739 days.
  const double y = static_cast<float>(anyo + (mes - 0.5) / 12.0);
  double s;
  if (y < -500) {
    // These two outer branches take u from the whole year anyo, not from the decimal year y.
    const double u = (anyo - 1820) / 100.0;
    s = -20 + 32 * u * u;
  } else if (y < 500) {
    const double u = y / 100;
    s = 10583.6 +
        u * (-1014.41 + u * (33.78311 + u * (-5.952053 + u * (-0.1798452 + u * (0.022174192 + u * 0.0090316521)))));
  } else if (y < 1600) {
    const double u = (y - 1000) / 100;
    s = 1574.2 +
        u * (-556.01 + u * (71.23472 + u * (0.319781 + u * (-0.8503463 + u * (-0.005050998 + u * 0.0083572073)))));
  } else if (y < 1700) {
    const double t = y - 1600;
    s = 120 - 0.9808 * t - 0.01532 * t * t + t * t * t / 7129;
  } else if (y < 1800) {
    const double t = y - 1700;
    s = 8.83 + 0.1603 * t - 0.0059285 * t * t + 0.00013336 * t * t * t - t * t * t * t / 1174000;
  } else if (y < 1860) {
    const double t = y - 1800;
    s = 13.72 +
        t * (-0.332447 +
             t * (0.0068612 +
                  t * (0.0041116 + t * (-0.00037436 + t * (0.0000121272 + t * (-0.0000001699 + t * 0.000000000875))))));
  } else if (y < 1900) {
    const double t = y - 1860;
    s = 7.62 + 0.5737 * t - 0.251754 * t * t + 0.01680668 * t * t * t - 0.0004473624 * t * t * t * t +
        std::pow(t, 5) / 233174;
  } else if (y < 1920) {
    const double t = y - 1900;
    s = -2.79 + t * (1.494119 + t * (-0.0598939 + t * (0.0061966 - 0.000197 * t)));
  } else if (y < 1941) {
    const double t = y - 1920;
    s = 21.20 + t * (0.84493 + t * (-0.0761 + 0.0020936 * t));
  } else if (y < 1961) {
    const double t = y - 1950;
    s = 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
  } else if (y < 1986) {
    const double t = y - 1975;
    s = 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
  } else if (y < 2005) {
    const double t = y - 2000;
    s = 63.86 + t * (0.3345 + t * (-0.060374 + t * (0.0017275 + t * (0.000651814 + t * 0.00002373599))));
  } else if (y < 2050) {
    const double t = y - 2000;
    s = 62.92 + 0.32217 * t + 0.005589 * t * t;
  } else if (y < 2150) {
    const double u = (y - 1820) / 100;
    s = -20 + 32 * u * u - 0.5628 * (2150 - y);
  } else {
    const double u = (anyo - 1820) / 100.0;
    s = -20 + 32 * u * u;
  }
  return s / 86400.0;
}

double DeltaTDeDiaJuliano(double jd) {
  const FechaJulianaCivil f = FechaCivilDeDiaJuliano(jd);
  // The year bounds keep the casts to int in range; anything outside them yields NaN, as an
  // invalid day does.
  if (!f.valida || f.anyo < -1000000 || f.anyo > 1000000) return kNaN;
  return DeltaT(static_cast<int>(f.anyo), static_cast<int>(f.mes));
}

// Meeus, Astronomical Algorithms, eq. 12.1-12.2 in seconds of time.
double TiempoSidereoMedio(const TFechaJuliana& F) {
  // J0 is the 0h UT1 on or before the moment (a JD ending in .5). The elapsed part of that day is
  // scaled to sidereal seconds and added to the sidereal time at J0.
  const double J0 = std::floor(F.JDUT - 0.5) + 0.5;
  const double T0 = (J0 - 2451545.0) / 36525.0;
  const double s = (F.JDUT - J0) * 86400.0 * 1.00273790935 + 24110.54841 + 8640184.812866 * T0 + 0.093104 * T0 * T0 -
                   0.0000062 * T0 * T0 * T0;
  return ReduceRadianesPi(s / 86400.0 * kDosPi);
}

double TiempoSidereoMedioGrados(const TFechaJuliana& F) { return TiempoSidereoMedio(F) * kRadAGrad; }

double TiempoSidereoLocal(const TFechaJuliana& F, double longitud) {
  return ReduceGrados(TiempoSidereoMedioGrados(F) + longitud);
}

double TiempoSidereoAparente(const TFechaJuliana& F) {
  double dpsi, deps;
  Nutacion(F, dpsi, deps);
  // Adds the equation of the equinoxes: the nutation in longitude projected by the true obliquity.
  return ReduceRadianesPi(TiempoSidereoMedio(F) + dpsi * std::cos(OblicuidadMedia(F) + deps));
}

double TiempoSidereoAparenteGrados(const TFechaJuliana& F) { return TiempoSidereoAparente(F) * kRadAGrad; }

double TiempoSidereoAparenteLocal(const TFechaJuliana& F, double longitud) {
  return ReduceGrados(TiempoSidereoAparenteGrados(F) + longitud);
}

// Laskar (1986), cut after the fifth power; arcseconds.
double OblicuidadMedia(const TFechaJuliana& F) {
  // U counts units of 10,000 Julian years of TT from J2000; e0 is in arcseconds.
  const double U = SiglosTT(F) / 100.0;
  const double e0 = 84381.448 + U * (-4680.93 + U * (-1.55 + U * (1999.25 + U * (-51.38 - 249.67 * U))));
  return ArcsecToRadians(e0);
}

namespace {

// Meeus, ch. 22, the four largest terms; angles in degrees.
void NutacionCalculada(const TFechaJuliana& F, double& dpsi, double& deps) {
  const double T = SiglosTT(F);
  // Each angle is reduced to [0, 360) degrees before the conversion, so the sines receive small
  // arguments even far from J2000.
  const double omega = ReduceGrados(125.04452 - 1934.136261 * T + 0.0020708 * T * T + T * T * T / 450000.0) * kGradARad;
  const double L = ReduceGrados(280.4665 + 36000.7698 * T) * kGradARad;
  const double Lp = ReduceGrados(218.3164477 + 481267.88123421 * T - 0.0015786 * T * T + T * T * T / 538841.0 -
                                 T * T * T * T / 65194000.0) *
                    kGradARad;
  dpsi = (-17.20 * std::sin(omega) - 1.32 * std::sin(2 * L) - 0.23 * std::sin(2 * Lp) + 0.21 * std::sin(2 * omega)) *
         kSegundosArcoARad;
  deps = (9.20 * std::cos(omega) + 0.57 * std::cos(2 * L) + 0.10 * std::cos(2 * Lp) - 0.09 * std::cos(2 * omega)) *
         kSegundosArcoARad;
}

}  // namespace

// A chart asks for the nutation of each of its few moments several times (the frame of the
// positions, the sidereal time, the true obliquity): the last four are kept.
void Nutacion(const TFechaJuliana& F, double& dpsi, double& deps) {
  struct TGuardada {
    double jdtt = kNaN;
    double dpsi = 0;
    double deps = 0;
  };
  // Per-thread slots need no locking. Lookup is exact equality on JDTT, so a NaN JDTT (and the NaN
  // of unused slots) never matches and is always recomputed. `siguiente` cycles 0..3, so a fifth
  // distinct moment overwrites the oldest.
  thread_local TGuardada guardadas[4];
  thread_local int siguiente = 0;
  for (const TGuardada& g : guardadas) {
    if (g.jdtt == F.JDTT) {
      dpsi = g.dpsi;
      deps = g.deps;
      return;
    }
  }
  NutacionCalculada(F, dpsi, deps);
  guardadas[siguiente] = {F.JDTT, dpsi, deps};
  siguiente = (siguiente + 1) % 4;
}

double OblicuidadVerdadera(const TFechaJuliana& F) {
  double dpsi, deps;
  Nutacion(F, dpsi, deps);
  return OblicuidadMedia(F) + deps;
}

double ReduceRadianesPi(double x) {
  // The truncated remainder lies in (−2π, 2π), and one correction brings it into (−π, π]. For
  // example, 4 becomes 4 − 2π ≈ −2.283.
  double r = x - std::trunc(x / kDosPi) * kDosPi;
  if (r <= -kPi)
    r += kDosPi;
  else if (r > kPi)
    r -= kDosPi;
  return r;
}

bool CorreccionEOP(TFechaHora utc, double& segundos) {
  segundos = 0;
  if (!EsDiaUtil(utc)) return false;
  // Holding this shared_ptr keeps the table alive while it is read.
  const std::shared_ptr<const TTablaEOPDias> tabla = TablaEOPDias();
  if (!tabla) return false;
  const double entero = std::trunc(utc);
  const int64_t d = static_cast<int64_t>(entero);
  double p0 = 0, p1 = 0;
  const bool hay0 = tabla->Valor(d, p0);
  const bool hay1 = tabla->Valor(d + 1, p1);
  // With only one of days d and d + 1 present, that value is used flat. Otherwise the
  // interpolation is linear by the absolute fraction: p0 = −0.1, p1 = −0.2 at 0.25 gives −0.125.
  if (!hay0 && !hay1) return false;
  if (!hay0) p0 = p1;
  if (!hay1) p1 = p0;
  segundos = p0 + (p1 - p0) * std::fabs(utc - entero);
  return true;
}

double CorreccionEOPDias(TFechaHora utc) {
  double s;
  // CorreccionEOP zeroes s first; the test still maps "no value" to 0 days.
  return CorreccionEOP(utc, s) ? s / 86400.0 : 0.0;
}

}  // namespace astro
