#pragma once
// The sum A cos(B + C t) over the terms of a planetary series, the inner loop of every planet
// position. The cosines are taken eight (AVX-512) or four (AVX2 + FMA) at a time, the unit
// chosen at run time from the processor, by a vector cosine whose absolute error stays below
// 2e-16; on other processors one by one by std::cos. Both agree to a few units in the last
// place of the largest term.

#include <string_view>

#include "astro/vsop_series.h"

namespace astro {

// Terms 0..n-1; 0 for n <= 0. t in Julian millennia of TT from J2000.
double SumaCosenosVSOP(const TVSOPTerm* terminos, int n, double t);
// The sums at m moments t[0..m-1], up to kMaxMomentosVSOP of them sharing each pass over the
// terms. The first of each pass is exactly SumaCosenosVSOP(terminos, n, t[k]); the cosines of
// the others, when their arguments lie within 0.06 rad of the first one's, come from the first
// one's cosine and sine, again to a few units in the last place of the largest term.
inline constexpr int kMaxMomentosVSOP = 4;
void SumaCosenosVSOPMomentos(const TVSOPTerm* terminos, int n, const double* t, int m, double* sumas);
// SumaCosenosVSOPMomentos of the terms held as three columns (term i is A[i], B[i], C[i]): the
// same sums, bit for bit, read without rearranging.
void SumaCosenosVSOPColumnas(const double* A, const double* B, const double* C, int n, const double* t, int m,
                             double* sumas);
// The same one term at a time with std::cos, in order: the reference for the fast path.
double SumaCosenosVSOPEscalar(const TVSOPTerm* terminos, int n, double t);

// "avx512", "avx2" or "escalar": the path SumaCosenosVSOP takes.
const char* RutaSumaVSOP();
// Forces the one-by-one path (true) or goes back to the processor's best (false); for the
// comparisons of the tests and the benchmark.
void FuerzaSumaEscalarVSOP(bool escalar);
// Takes the path named as RutaSumaVSOP names it; false, and no change, for an unknown name or
// a unit the processor lacks.
bool EligeRutaVSOP(std::string_view ruta);

}  // namespace astro
