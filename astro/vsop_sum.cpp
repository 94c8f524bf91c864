#include "astro/vsop_sum.h"

#include <cmath>
#include <cstddef>

#if defined(MERIVANT_SLEEF) && defined(__x86_64__)
#include <immintrin.h>
#define MERIVANT_SUMA_VECTORIAL 1
#endif

namespace astro {

#if MERIVANT_SUMA_VECTORIAL
// SLEEF 3.5 (libsleef): the 1.0-ulp cosines of its AVX-512F and AVX2 builds. Declared here because
// its header offers each only to code compiled for that unit, while these two are called only
// from the functions below, which are.
extern "C" __m512d Sleef_cosd8_u10avx512f(__m512d);
extern "C" __m256d Sleef_cosd4_u10avx2(__m256d);
#endif

namespace {

static_assert(sizeof(TVSOPTerm) == 3 * sizeof(double), "terms are three packed doubles");

#if MERIVANT_SUMA_VECTORIAL
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// The argument is rounded as the one-by-one sum rounds it (a product, then a sum; no fused
// multiply-add), so the two differ only by the cosines and the order of the additions. The last
// lanes of a short block read A = 0 and B = C = 0: they add 0 cos 0.
__attribute__((target("avx512f"), optimize("fp-contract=off"))) double SumaAVX512(const TVSOPTerm* s, int n, double t) {
  const double* base = &s[0].A;
  // Eight terms are 24 doubles A0 B0 C0 A1 ... C7 in three registers; two permutations gather
  // each of A, B and C.
  const __m512i a01 = _mm512_set_epi64(0, 0, 15, 12, 9, 6, 3, 0);
  const __m512i a2 = _mm512_set_epi64(13, 10, 5, 4, 3, 2, 1, 0);
  const __m512i b01 = _mm512_set_epi64(0, 0, 0, 13, 10, 7, 4, 1);
  const __m512i b2 = _mm512_set_epi64(14, 11, 8, 4, 3, 2, 1, 0);
  const __m512i c01 = _mm512_set_epi64(0, 0, 0, 14, 11, 8, 5, 2);
  const __m512i c2 = _mm512_set_epi64(15, 12, 9, 4, 3, 2, 1, 0);
  const __m512d tt = _mm512_set1_pd(t);
  __m512d suma = _mm512_setzero_pd();
  for (int i = 0; i < n; i += 8) {
    const double* p = base + static_cast<std::ptrdiff_t>(i) * 3;
    __m512d v0, v1, v2;
    if (n - i >= 8) {
      v0 = _mm512_loadu_pd(p);
      v1 = _mm512_loadu_pd(p + 8);
      v2 = _mm512_loadu_pd(p + 16);
    } else {
      const int dobles = 3 * (n - i);
      const auto mascara = [&](int desde) {
        const int k = dobles - desde;
        return static_cast<__mmask8>(k >= 8 ? 0xFF : k <= 0 ? 0 : (1u << k) - 1);
      };
      v0 = _mm512_maskz_loadu_pd(mascara(0), p);
      v1 = _mm512_maskz_loadu_pd(mascara(8), p + 8);
      v2 = _mm512_maskz_loadu_pd(mascara(16), p + 16);
    }
    const __m512d a = _mm512_permutex2var_pd(_mm512_permutex2var_pd(v0, a01, v1), a2, v2);
    const __m512d b = _mm512_permutex2var_pd(_mm512_permutex2var_pd(v0, b01, v1), b2, v2);
    const __m512d c = _mm512_permutex2var_pd(_mm512_permutex2var_pd(v0, c01, v1), c2, v2);
    suma = _mm512_add_pd(suma, _mm512_mul_pd(a, Sleef_cosd8_u10avx512f(_mm512_add_pd(b, _mm512_mul_pd(c, tt)))));
  }
  alignas(64) double carriles[8];
  _mm512_store_pd(carriles, suma);
  double total = 0.0;
  for (const double x : carriles) total += x;
  return total;
}

__attribute__((target("avx2,fma"), optimize("fp-contract=off"))) double SumaAVX2(const TVSOPTerm* s, int n, double t) {
  const double* base = &s[0].A;
  const __m256i indices = _mm256_set_epi64x(9, 6, 3, 0);
  const __m256d tt = _mm256_set1_pd(t);
  __m256d suma = _mm256_setzero_pd();
  for (int i = 0; i < n; i += 4) {
    const int resto = n - i;
    const __m256i m = _mm256_cmpgt_epi64(_mm256_set1_epi64x(resto), _mm256_set_epi64x(3, 2, 1, 0));
    const __m256d mascara = _mm256_castsi256_pd(m);
    const double* p = base + static_cast<std::ptrdiff_t>(i) * 3;
    const __m256d cero = _mm256_setzero_pd();
    const __m256d a = _mm256_mask_i64gather_pd(cero, p, indices, mascara, 8);
    const __m256d b = _mm256_mask_i64gather_pd(cero, p + 1, indices, mascara, 8);
    const __m256d c = _mm256_mask_i64gather_pd(cero, p + 2, indices, mascara, 8);
    suma = _mm256_add_pd(suma, _mm256_mul_pd(a, Sleef_cosd4_u10avx2(_mm256_add_pd(b, _mm256_mul_pd(c, tt)))));
  }
  const __m128d dos = _mm_add_pd(_mm256_castpd256_pd128(suma), _mm256_extractf128_pd(suma, 1));
  return _mm_cvtsd_f64(_mm_add_sd(dos, _mm_unpackhi_pd(dos, dos)));
}

#pragma GCC diagnostic pop
#endif

enum class TRuta { Escalar, AVX2, AVX512 };

TRuta MejorRuta() {
#if MERIVANT_SUMA_VECTORIAL
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return TRuta::AVX512;
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return TRuta::AVX2;
#endif
  return TRuta::Escalar;
}

TRuta& Ruta() {
  static TRuta ruta = MejorRuta();
  return ruta;
}

}  // namespace

double SumaCosenosVSOPEscalar(const TVSOPTerm* terminos, int n, double t) {
  double suma = 0.0;
  for (int i = 0; i < n; ++i) suma += terminos[i].A * std::cos(terminos[i].B + terminos[i].C * t);
  return suma;
}

double SumaCosenosVSOP(const TVSOPTerm* terminos, int n, double t) {
  if (n <= 0) return 0.0;
  switch (Ruta()) {
#if MERIVANT_SUMA_VECTORIAL
    case TRuta::AVX512: return SumaAVX512(terminos, n, t);
    case TRuta::AVX2: return SumaAVX2(terminos, n, t);
#endif
    default: return SumaCosenosVSOPEscalar(terminos, n, t);
  }
}

const char* RutaSumaVSOP() {
  switch (Ruta()) {
    case TRuta::AVX512: return "avx512";
    case TRuta::AVX2: return "avx2";
    case TRuta::Escalar: break;
  }
  return "escalar";
}

void FuerzaSumaEscalarVSOP(bool escalar) { Ruta() = escalar ? TRuta::Escalar : MejorRuta(); }

}  // namespace astro
