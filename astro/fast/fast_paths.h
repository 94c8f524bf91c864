#pragma once
// The engine's fast paths, behind one door: the series sums with vector cosines (AVX-512, or
// AVX2 + FMA, chosen at run time) and several moments a pass, the Placidus passes on the right
// ascension and eight cusps a pass, and the per-chart memo of the ephemeris seam (chart_memo.h).
// Each gives
// what the plain evaluation beside its caller gives (SumaCosenosVSOPEscalar in vsop_series,
// IteraCuspidePlacidus as written in houses, the wrapped ephemeris), within the bounds its
// tests state. The switches are process-wide; tests and chart_bench turn the plain evaluation
// on to compare.

#include <span>
#include <string_view>

#include "astro/vsop_series.h"

namespace astro::fast {

// The plain evaluation everywhere (true): the sums and cusps as written and no chart memo; or
// the processor's best again (false).
void FuerzaEvaluacionPlana(bool plana);

// The series sums: "avx512", "avx2" or "escalar" (the plain sum).
const char* RutaSumaVSOP();
// Takes the route named as RutaSumaVSOP names it; false, and no change, for an unknown name or
// a unit the processor lacks.
bool EligeRutaVSOP(std::string_view ruta);

// The intermediate cusps: as written (Directa), on the right ascension one cusp at a time
// (Escalar), or eight at once (AVX512, the default where the processor has it, else Escalar).
enum class TRutaCasas { Directa, Escalar, AVX512 };
TRutaCasas RutaCasas();
// False, and no change, for AVX512 on a processor without it.
bool EligeRutaCasas(TRutaCasas ruta);

// Sum A cos(B + C t) of terms 0..n-1 (0 for n <= 0) at one moment, t in Julian millennia of TT.
double SumaCosenosVSOP(const TVSOPTerm* terminos, int n, double t);
// The sums at m moments, up to kMaxMomentosVSOP of them sharing each pass over the terms. The
// first of each pass is exactly SumaCosenosVSOP(terminos, n, t[k]); the cosines of the others,
// when their arguments lie within 0.06 rad of the first one's, come from the first one's cosine
// and sine, again to a few units in the last place of the largest term.
inline constexpr int kMaxMomentosVSOP = 4;
void SumaCosenosVSOPMomentos(const TVSOPTerm* terminos, int n, const double* t, int m, double* sumas);
// The same of terms held as three columns (term i is A[i], B[i], C[i]): the same sums, bit for
// bit, read without rearranging.
void SumaCosenosVSOPColumnas(const double* A, const double* B, const double* C, int n, const double* t, int m,
                             double* sumas);
// The sums of `serie` at m moments by the vector route in force, from columns when the series
// lies within `compiladas` (the compiled table); false, and nothing written, on the plain route
// or for an empty series.
bool SumaSerieVSOP(std::span<const TVSOPTerm> compiladas, std::span<const TVSOPTerm> serie, const double* t, int m,
                   double* sumas);

// One intermediate Placidus cusp on the right ascension, with IteraCuspidePlacidus' arguments
// and result.
double IteraCuspideAscension(double base, double phi, double eps, double fraccion, bool bajoHorizonte, bool adelante,
                             double estimacion, double tolerancia, int maxIteraciones, int* iteraciones);
// The eight intermediate cusps, one per lane.
struct TOchoCuspides {
  double base[8];        // right ascension the semi-arc is counted from
  double sf[8];          // ± the fraction of the semi-arc
  bool bajo[8];          // nocturnal semi-arc
  double estimacion[8];  // first estimate, a longitude
};
// The eight cusps at once, each lane stopping as IteraCuspideAscension stops; false, and
// nothing written, unless the route is AVX512.
bool OchoCuspides(const TOchoCuspides& c, double phi, double eps, double tolerancia, int maxIteraciones,
                  double lambdas[8], int iteraciones[8]);

}  // namespace astro::fast
