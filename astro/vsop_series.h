#pragma once
// Truncated VSOP87A planetary series: heliocentric rectangular X, Y, Z of Mercurio .. Neptuno
// (astro codes 3..10), ecliptic and equinox J2000, AU, and their evaluation. The coefficients are
// generated into astro/data/vsop87a_trunc.inc by tools/gen_vsop87a.js.
//
// Plutón (code 11) has no series: its position comes from its tables alone. Every code-11
// series is empty, so callers refuse Plutón outside its tables.

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "astro/time_scales.h"

namespace astro {

// One term of a series: A cos(B + C t).
struct TVSOPTerm {
  double A;  // amplitude, AU
  double B;  // phase, radians
  double C;  // frequency, radians per Julian millennium
};

using TMatrizVSOP = std::vector<TVSOPTerm>;

// The nine series of one body in the order "X0", "Y0", "Z0", "X1", "Y1", "Z1", "X2", "Y2", "Z2".
using TSeriesVSOP = std::array<std::span<const TVSOPTerm>, 9>;

// A copy of one series of a body. The name is compared upper-cased ("x0" is "X0"); a name that
// is none of the nine, and every series of code 11, give an empty array. Throws ErrorAstro
// "TablaVSOPAstro: no existen las tablas del astro " + NombreAstro(code) for a code outside 3..11.
TMatrizVSOP TablaVSOPAstro(int code, std::string_view serie);
// The same series as a view of the compiled data (no copy); same rules and failure.
std::span<const TVSOPTerm> SerieVSOPAstro(int code, std::string_view serie);
// The nine series of a body as views; same failure.
TSeriesVSOP SeriesVSOPAstro(int code);

// Julian millennia of terrestrial time from J2000 of a Julian day in TT.
constexpr double MileniosDesdeJ2000(double jdtt) { return (jdtt - 2451545.0) / 365250.0; }

// Sum of A cos(B + C t) over the terms 0..n-1, one std::cos at a time and in order: the
// reference every fast route of the sums is tested against.
double SumaCosenosVSOPEscalar(const TVSOPTerm* terminos, int n, double t);
// Sum of A cos(B + C t) over the terms 0..ultimo; ultimo -1 sums nothing and an index past the
// end stops at the last term. t in Julian millennia of TT from J2000.
double SumaSerieVSOP(std::span<const TVSOPTerm> serie, int ultimo, double t);
// Heliocentric X, Y, Z (AU) of one body: for each coordinate S1 t + S0 + S2 t², Sk being the
// sum of its series of power k.
void EvaluaSeriesVSOP(const TSeriesVSOP& series, double t, double& x, double& y, double& z);
// The same at m moments t[0..m-1] in one pass over each series; element k is exactly what
// EvaluaSeriesVSOP gives at t[k].
void EvaluaSeriesVSOPMomentos(const TSeriesVSOP& series, const double* t, int m, double* x, double* y, double* z);
// The Earth's heliocentric X, Y, Z (AU) at a Julian day in TT (F.JDTT), from its series read in
// place.
void PosicionTierraVSOP(double jdtt, double& x, double& y, double& z);
void PosicionTierraVSOP(const TFechaJuliana& F, double& x, double& y, double& z);

}  // namespace astro
