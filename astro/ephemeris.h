#pragma once
// Geocentric ecliptic longitudes, of the ecliptic and equinox of date, of the chart points that
// are bodies or computed points: Sun, Moon, planets, Plutón, the tabulated asteroids and
// centaurs, the lunar nodes and three fixed stars. Degrees in [0, 360) at every interface
// (the stars are not reduced); radians inside. No latitudes, no distances.
//
// Sun and planets: truncated VSOP87A, geometric (no light-time), rotated to the J2000 equator,
// precessed (IAU 1976) and rotated to the ecliptic of date by the true obliquity, plus the
// four-term nutation in longitude; the Sun alone gets annual aberration. The Moon: the tables,
// else Meeus' chapter 47 theory. The series and the theory take F.JDTT; the tables and the
// stars take F.FechaHora (UTC).
//
// The Efemeride seam lets the chart computation and the scoring run on hand-made positions;
// EfemerideReal() is this file's ephemeris with the Placidus houses of houses.h.

#include <array>
#include <string>

#include "astro/angles.h"
#include "astro/time_scales.h"

namespace astro {

// Which method gives a point at a moment (astro-diag's "source").
enum class TFuentePosicion { Ninguna, VSOP, Tabla, Luna47, Media, Formula, Estrella };

// True with the longitude when it was computed; false when the body has no data for the moment
// (a tabulated body outside its years; Plutón outside 1000..2799). Throws ErrorAstro
// "<name>: la posición no se puede calcular aquí." for codes 0, 5, 16..19, 24 and outside 1..32.
bool CalculaPosicionAstro(TFechaJuliana F, int code, double& lon);
// The same point at n moments: lon[i] and ok[i] as CalculaPosicionAstro at F[i] gives them, the
// planets' series summed for up to four moments in one pass. Throws as CalculaPosicionAstro.
void CalculaPosicionesAstro(const TFechaJuliana* F, int n, int code, double* lon, bool* ok);
// Computes at once what every body shares at these moments (the Earth, precession, nutation), for
// the positions asked next; up to four moments are kept. Changes no result.
void PreparaMomentos(const TFechaJuliana* F, int n);
// False for the codes CalculaPosicionAstro refuses: 0, 5, 16..19, 24 and outside 1..32.
bool PosicionCalculable(int code);
// The method CalculaPosicionAstro uses for the code at F; Ninguna for a refused code.
TFuentePosicion FuentePosicion(const TFechaJuliana& F, int code);
// "vsop", "table", "moon47", "mean", "formula", "star"; "" for Ninguna.
std::string NombreFuentePosicion(TFuentePosicion fuente);

// Apparent Sun (with aberration); always true.
bool LongitudSol(const TFechaJuliana& F, double& lon);
double LongitudAparenteSol(const TFechaJuliana& F);
// The Moon from the tables, else the theory; always true.
bool LongitudLuna(const TFechaJuliana& F, double& lon);
// Meeus ch. 47 with the 59 longitude terms, plus the four-term nutation unless asked not to.
double LongitudLunaTeoria(const TFechaJuliana& F, bool conNutacion = true);
// Mercurio .. Neptuno (3, 4, 6..10); true. Throws ErrorAstro "No hay datos para calcular la
// longitud de: <name>" for any other code, Plutón and the Earth included (they have no series
// that gives a geocentric position).
bool LongitudPlanetaVSOP(const TFechaJuliana& F, int code, double& lon);
// The same at n moments, the series summed for up to four moments in one pass.
void LongitudesPlanetaVSOP(const TFechaJuliana* F, int n, int code, double* lon);
// The mean node, or the true node (the table first, else mean + correction); always true.
bool LongitudNodoLunar(const TFechaJuliana& F, bool verdadero, double& lon);
// Mean node, degrees in [0, 360).
double LongitudNodoMedio(const TFechaJuliana& F);
// True node minus mean node from five periodic terms, degrees.
double CorreccionNodoVerdadero(const TFechaJuliana& F);
// The south node of a north node: north - 180, reduced.
double LongitudNodoSur(double norte);

// Codes 30..32: epoch longitude plus 50.29" per Julian year from 2025-01-01 00:00 UTC; not
// reduced. Throws ErrorAstro "PosicionEstrellaFija: astro desconocido o no es una estrella fija."
// for any other code.
bool PosicionEstrellaFija(const TFechaJuliana& F, int code, double& lon);
double LongitudSpica(const TFechaJuliana& F);
double LongitudRegulus(const TFechaJuliana& F);
double LongitudAlgol(const TFechaJuliana& F);

// Rectangular vector, AU.
struct TVector3 {
  double X = 0;
  double Y = 0;
  double Z = 0;
};
// A rotation matrix row by row: P11 P12 P13 P21 ... P33.
using TMatriz3 = std::array<double, 9>;

// J2000 ecliptic to J2000 equator (rotation about X by 23.4392911°).
TVector3 RotateToEquatorJ2000(const TVector3& v);
// IAU 1976 precession from the J2000 equator to the mean equator of date, T from F.JDTT.
TMatriz3 MatrizPrecesion(const TFechaJuliana& F);
TVector3 AplicaMatriz(const TMatriz3& P, const TVector3& v);
// Equator to ecliptic by an obliquity in radians.
TVector3 RotaAEclipticaFecha(const TVector3& v, double oblicuidad);

// The positions and houses the chart computation and the scoring read.
class Efemeride {
 public:
  virtual ~Efemeride() = default;
  // As CalculaPosicionAstro.
  virtual bool Posicion(const TFechaJuliana& F, int code, double& lon) const = 0;
  // The twelve cusps, cusp 1 first; as CalculaCasasPlacidus.
  virtual bool Casas(const TFechaJuliana& F, double lat, double lon, std::array<double, 12>& cuspides) const = 0;
  // Whether the cusps Casas gave for this moment and place all settled (as
  // CuspidesPlacidusAsentadas); by default true.
  virtual bool CasasAsentadas(const TFechaJuliana& /*F*/, double /*lat*/, double /*lon*/,
                              const std::array<double, 12>& /*cuspides*/) const {
    return true;
  }
  // Cusp 1 and cusp 10 of Casas, without the others; by default taken from Casas.
  virtual bool Angulos(const TFechaJuliana& F, double lat, double lon, double& asc, double& mc) const {
    std::array<double, 12> c{};
    const bool ok = Casas(F, lat, lon, c);
    asc = c[0];
    mc = c[9];
    return ok;
  }
  // One point at n moments, ok[i] and lon[i] as Posicion at F[i]; by default one Posicion after
  // another.
  virtual void Posiciones(const TFechaJuliana* F, int n, int code, double* lon, bool* ok) const {
    for (int i = 0; i < n; ++i) ok[i] = Posicion(F[i], code, lon[i]);
  }
  // A hint that positions at these moments follow, so work they share can be done at once; by
  // default nothing.
  virtual void Prepara(const TFechaJuliana* /*F*/, int /*n*/) const {}
};

// CalculaPosicionAstro and CalculaCasasPlacidus.
const Efemeride& EfemerideReal();

}  // namespace astro
