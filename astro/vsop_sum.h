#pragma once
// The sum A cos(B + C t) over the terms of a planetary series, the inner loop of every planet
// position. With the SLEEF library the cosines are taken eight (AVX-512) or four (AVX2 + FMA)
// at a time by its 1-ulp functions, chosen at run time from the processor; otherwise, and on
// processors without those units, one by one by std::cos. Both agree to a few units in the
// last place of the largest term.

#include "astro/vsop_series.h"

namespace astro {

// Terms 0..n-1; 0 for n <= 0. t in Julian millennia of TT from J2000.
double SumaCosenosVSOP(const TVSOPTerm* terminos, int n, double t);
// The same one term at a time with std::cos, in order: the reference for the fast path.
double SumaCosenosVSOPEscalar(const TVSOPTerm* terminos, int n, double t);

// "avx512", "avx2" or "escalar": the path SumaCosenosVSOP takes.
const char* RutaSumaVSOP();
// Forces the one-by-one path (true) or goes back to the processor's best (false); for the
// comparisons of the tests and the benchmark.
void FuerzaSumaEscalarVSOP(bool escalar);

}  // namespace astro
