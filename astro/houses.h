#pragma once
// Placidus house cusps by fixed-point iteration on the semi-arcs. Latitude and longitude in
// degrees (north and east positive); cusps are ecliptic longitudes of date in degrees [0, 360),
// cusp 1 (Ascendant) first, cusp 10 the Midheaven. Radians inside.
//
// The Ascendant takes the local mean sidereal time and the IAU 2006 mean obliquity; the
// Midheaven and the eight intermediate cusps the local apparent sidereal time and the true
// obliquity (kept as the program always computed them: 4..24" from a consistent Ascendant at
// middle latitudes, about 2' near the polar circles). Beyond the polar circles, where that
// formula gives the point setting in the west, the Ascendant is the opposite, rising point.

#include <array>

#include "astro/angles.h"
#include "astro/time_scales.h"

namespace astro {

// Tolerance and iteration cap of the intermediate cusps.
inline constexpr double kToleranciaPlacidus = 1e-12;  // radians
inline constexpr int kMaxIteracionesPlacidus = 30;
// How far one more pass may still move a cusp that counts as settled: 10", well under the
// minute the reports print. From about 55° of latitude the slowest cusps reach the cap before
// the tolerance, up to 4" from their limit just below the polar circles; beyond them a cusp
// whose iteration swings between estimates moves by degrees.
inline constexpr double kToleranciaAsentadaPlacidus = ArcsecToRadians(10.0);  // radians

// The twelve cusps. The output is cleared first. False (cusps all 0) only for a latitude or
// longitude that is not finite or a latitude beyond ±90°; otherwise true, also at polar
// latitudes, where the semi-arc clamp gives degenerate but finite cusps (see CasasPolares).
// `iteraciones`, when given, receives the iterations each cusp took (0 for 1, 4, 7 and 10).
bool CalculaCasasPlacidus(const TFechaJuliana& F, double latitud, double longitud, std::array<double, 12>& cuspides,
                          std::array<int, 12>* iteraciones = nullptr);
// Cusp 1 and cusp 10 of CalculaCasasPlacidus, with its result, without the intermediate cusps.
bool CalculaAngulosPlacidus(const TFechaJuliana& F, double latitud, double longitud, double& asc, double& mc);
// Cusp 1, respectively cusp 10, of CalculaCasasPlacidus with its result.
bool CalculaAscendente(const TFechaJuliana& F, double latitud, double longitud, double& lon);
bool CalculaMedioCielo(const TFechaJuliana& F, double latitud, double longitud, double& lon);
// True when |latitude| > 90° - true obliquity: some ecliptic points never rise or set and
// the Placidus cusps are not defined there.
bool CasasPolares(const TFechaJuliana& F, double latitud);

// True when each intermediate cusp of CalculaCasasPlacidus (`cuspides`) at this moment and place
// has settled on a Placidus cusp: its ecliptic point rises and sets (a semi-arc the clamp left
// alone) and one more pass moves it less than kToleranciaAsentadaPlacidus. Beyond the polar
// circles some cusps never settle, or settle on a point that never rises or never sets; there
// Placidus has no answer and its cusps, even in order, are not opposite each other. False for a
// place CalculaCasasPlacidus refuses.
bool CuspidesPlacidusAsentadas(const TFechaJuliana& F, double latitud, double longitud,
                               const std::array<double, 12>& cuspides);

// True when each cusp lies strictly ahead of the one before along the zodiac, from cusp 1 round
// to cusp 12 and back to cusp 1. Beyond the polar circles the clamped Placidus cusps can cross
// (two equal, or one behind its predecessor); they are in order everywhere else.
bool CuspidesEnOrden(const std::array<double, 12>& cuspides);
// Porphyry cusps of an Ascendant and a Midheaven (degrees): the angles are cusps 1, 10, 7 and 4,
// and each quadrant between two of them, measured along the zodiac from the Ascendant, is
// divided into three equal parts.
std::array<double, 12> CuspidesPorfirio(double asc, double mc);

// Mean obliquity of the IAU 2006 precession, radians; T from F.JDTT.
double OblicuidadEcliptica(const TFechaJuliana& F);

// One intermediate cusp, radians: base right ascension (of the MC), latitude φ, obliquity ε,
// the fraction of the semi-arc, below the horizon (measured from the IC), forward (towards
// increasing right ascension), the first estimate, the tolerance and the iteration cap. Returns
// the last estimate, converged or not; `iteraciones` receives how many were made. Every pass
// goes through λ, or on the fast routes (astro/fast) through the cusp's right ascension.
double IteraCuspidePlacidus(double base, double phi, double eps, double fraccion, bool bajoHorizonte, bool adelante,
                            double estimacion, double tolerancia, int maxIteraciones, int* iteraciones = nullptr);
// Diurnal semi-arc of the ecliptic point λ, radians in [0, π]; the cosine is clamped to [-1, 1].
double SemiArcoDiurno(double phi, double eps, double lambda);
// Ecliptic longitude of the ecliptic point of right ascension α, radians in [0, 2π).
double LongitudDeAscensionRecta(double alfa, double eps);
// x reduced into [0, 2π) without loops; NaN for a value that is not finite.
double NormalizeRadians(double x);
// a - b reduced into (-π, π].
double SignedAngleDifference(double a, double b);

}  // namespace astro
