#pragma once
// Vector sine, cosine and arc cosine on four (AVX2 + FMA) or eight (AVX-512) doubles, for the
// series sums and the house cusps. Each function carries its processor unit as a target
// attribute, so callers choose them at run time; include only on x86-64 (MERIVANT_SIMD_X86).
// Internal to the engine.

#if defined(__x86_64__)
#define MERIVANT_SIMD_X86 1

#include <immintrin.h>

#include <cstdint>

// Products and sums stay as written (no fused multiply-add but the explicit ones).
#define MERIVANT_SIMD_512 __attribute__((target("avx512f"), optimize("fp-contract=off")))
#define MERIVANT_SIMD_256 __attribute__((target("avx2,fma"), optimize("fp-contract=off")))

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace astro::simd {

// The cosine of each lane. x = q π/2 + r with q the nearest integer to x 2/π: q π/2 is taken
// off in two fused steps, the first exact (x and q P1 are both multiples of 2^-52 within 2 of
// each other), the second leaving half an ulp of |r| <= π/4. cos r and sin r come from the
// minimax polynomials of the classic fdlibm kernels (error below one ulp) and q mod 4 picks
// ±cos r or ±sin r. The absolute error stays below 2e-16 for |x| < 1e9; the series' arguments
// are below 3e6 over years 1..9999.
constexpr double kMagia = 6755399441055744.0;  // 1.5 × 2^52: adding it rounds to an integer
constexpr double kDosSobrePi = 0.63661977236758134308;
constexpr double kPiMedios1 = 1.5707963267948966;     // π/2 to 53 bits
constexpr double kPiMedios2 = 6.123233995736766e-17;  // the next 53 bits
constexpr double kC1 = 4.16666666666666019037e-02;
constexpr double kC2 = -1.38888888888741095749e-03;
constexpr double kC3 = 2.48015872894767294178e-05;
constexpr double kC4 = -2.75573143513906633035e-07;
constexpr double kC5 = 2.08757232129817482790e-09;
constexpr double kC6 = -1.13596475577881948265e-11;
constexpr double kS1 = -1.66666666666666324348e-01;
constexpr double kS2 = 8.33333333332248946124e-03;
constexpr double kS3 = -1.98412698298579493134e-04;
constexpr double kS4 = 2.75573137070700676789e-06;
constexpr double kS5 = -2.50507602534068634195e-08;
constexpr double kS6 = 1.58969099521155010221e-10;

// The same steps on four (AVX2) or eight (AVX-512) lanes.
#define MERIVANT_COSENO_CUERPO(set1, add, sub, mul, fmadd, fnmadd)                                    \
  const auto t = fmadd(x, set1(kDosSobrePi), set1(kMagia));                                            \
  const auto q = sub(t, set1(kMagia));                                                                 \
  const auto r = fnmadd(q, set1(kPiMedios2), fnmadd(q, set1(kPiMedios1), x));                          \
  const auto z = mul(r, r);                                                                            \
  const auto w = mul(z, z);                                                                            \
  const auto pc = fmadd(mul(w, w), fmadd(z, fmadd(z, set1(kC6), set1(kC5)), set1(kC4)),                \
                        mul(z, fmadd(z, fmadd(z, set1(kC3), set1(kC2)), set1(kC1))));                  \
  const auto mitad = mul(set1(0.5), z);                                                                \
  const auto uno = set1(1.0);                                                                          \
  const auto resto = sub(uno, mitad);                                                                  \
  const auto coseno = add(resto, fmadd(z, pc, sub(sub(uno, resto), mitad)));                           \
  const auto ps = fmadd(mul(z, w), fmadd(z, set1(kS6), set1(kS5)), fmadd(z, fmadd(z, set1(kS4), set1(kS3)), set1(kS2))); \
  const auto seno = fmadd(mul(z, r), fmadd(z, ps, set1(kS1)), r);

// The low bits of t hold q: odd q swaps cosine and sine; q + 1 (for the cosine) or q (for the
// sine) having bit 1 set flips the sign.

MERIVANT_SIMD_512 inline __m512d CambiaSigno8(__m512d v, __mmask8 cuales) {
  const __m512i e = _mm512_castpd_si512(v);
  return _mm512_castsi512_pd(_mm512_mask_xor_epi64(e, cuales, e, _mm512_set1_epi64(INT64_MIN)));
}

MERIVANT_SIMD_512 inline __m512d Coseno8(__m512d x) {
  MERIVANT_COSENO_CUERPO(_mm512_set1_pd, _mm512_add_pd, _mm512_sub_pd, _mm512_mul_pd, _mm512_fmadd_pd,
                         _mm512_fnmadd_pd)
  const __m512i qi = _mm512_castpd_si512(t);
  const __m512d elegido = _mm512_mask_blend_pd(_mm512_test_epi64_mask(qi, _mm512_set1_epi64(1)), coseno, seno);
  return CambiaSigno8(elegido,
                      _mm512_test_epi64_mask(_mm512_add_epi64(qi, _mm512_set1_epi64(1)), _mm512_set1_epi64(2)));
}

// The cosine exactly as Coseno8, and the sine.
MERIVANT_SIMD_512 inline void CosenoYSeno8(__m512d x, __m512d& cosX, __m512d& senX) {
  MERIVANT_COSENO_CUERPO(_mm512_set1_pd, _mm512_add_pd, _mm512_sub_pd, _mm512_mul_pd, _mm512_fmadd_pd,
                         _mm512_fnmadd_pd)
  const __m512i qi = _mm512_castpd_si512(t);
  const __mmask8 impar = _mm512_test_epi64_mask(qi, _mm512_set1_epi64(1));
  cosX = CambiaSigno8(_mm512_mask_blend_pd(impar, coseno, seno),
                      _mm512_test_epi64_mask(_mm512_add_epi64(qi, _mm512_set1_epi64(1)), _mm512_set1_epi64(2)));
  senX = CambiaSigno8(_mm512_mask_blend_pd(impar, seno, coseno), _mm512_test_epi64_mask(qi, _mm512_set1_epi64(2)));
}

MERIVANT_SIMD_256 inline __m256d CambiaSigno4(__m256d v, __m256i bitDos) {
  return _mm256_castsi256_pd(_mm256_xor_si256(_mm256_castpd_si256(v), _mm256_slli_epi64(bitDos, 62)));
}

MERIVANT_SIMD_256 inline __m256d Coseno4(__m256d x) {
  MERIVANT_COSENO_CUERPO(_mm256_set1_pd, _mm256_add_pd, _mm256_sub_pd, _mm256_mul_pd, _mm256_fmadd_pd,
                         _mm256_fnmadd_pd)
  const __m256i qi = _mm256_castpd_si256(t);
  const __m256d impar = _mm256_castsi256_pd(_mm256_slli_epi64(qi, 63));  // blendv reads the top bit
  const __m256i dos = _mm256_set1_epi64x(2);
  return CambiaSigno4(_mm256_blendv_pd(coseno, seno, impar),
                      _mm256_and_si256(_mm256_add_epi64(qi, _mm256_set1_epi64x(1)), dos));
}

MERIVANT_SIMD_256 inline void CosenoYSeno4(__m256d x, __m256d& cosX, __m256d& senX) {
  MERIVANT_COSENO_CUERPO(_mm256_set1_pd, _mm256_add_pd, _mm256_sub_pd, _mm256_mul_pd, _mm256_fmadd_pd,
                         _mm256_fnmadd_pd)
  const __m256i qi = _mm256_castpd_si256(t);
  const __m256d impar = _mm256_castsi256_pd(_mm256_slli_epi64(qi, 63));
  const __m256i dos = _mm256_set1_epi64x(2);
  cosX = CambiaSigno4(_mm256_blendv_pd(coseno, seno, impar),
                      _mm256_and_si256(_mm256_add_epi64(qi, _mm256_set1_epi64x(1)), dos));
  senX = CambiaSigno4(_mm256_blendv_pd(seno, coseno, impar), _mm256_and_si256(qi, dos));
}

// cos(x0 + d) from cos x0 and sin x0 for |d| <= kDesplazamientoMaximo: cos d - 1 and sin d by
// their Taylor series, cut where the next term is below 1e-19, and cos x0 + (cos x0 (cos d - 1)
// - sin x0 sin d), which keeps the absolute error near that of cos x0 and sin x0.
constexpr double kDesplazamientoMaximo = 0.06;
#define MERIVANT_DESPLAZADO_CUERPO(set1, add, mul, fmadd, fmsub)                                        \
  const auto z = mul(d, d);                                                                             \
  const auto cosMenosUno =                                                                              \
      mul(z, fmadd(z, fmadd(z, fmadd(z, set1(1.0 / 40320.0), set1(-1.0 / 720.0)), set1(1.0 / 24.0)), set1(-0.5))); \
  const auto senD = fmadd(mul(d, z),                                                                    \
      fmadd(z, fmadd(z, fmadd(z, set1(1.0 / 362880.0), set1(-1.0 / 5040.0)), set1(1.0 / 120.0)), set1(-1.0 / 6.0)), d); \
  return add(cos0, fmsub(cos0, cosMenosUno, mul(sen0, senD)));

MERIVANT_SIMD_512 inline __m512d CosenoDesplazado8(__m512d cos0, __m512d sen0, __m512d d) {
  MERIVANT_DESPLAZADO_CUERPO(_mm512_set1_pd, _mm512_add_pd, _mm512_mul_pd, _mm512_fmadd_pd, _mm512_fmsub_pd)
}

MERIVANT_SIMD_256 inline __m256d CosenoDesplazado4(__m256d cos0, __m256d sen0, __m256d d) {
  MERIVANT_DESPLAZADO_CUERPO(_mm256_set1_pd, _mm256_add_pd, _mm256_mul_pd, _mm256_fmadd_pd, _mm256_fmsub_pd)
}


// The sine alone, as CosenoYSeno8 gives it.
MERIVANT_SIMD_512 inline __m512d Seno8(__m512d x) {
  MERIVANT_COSENO_CUERPO(_mm512_set1_pd, _mm512_add_pd, _mm512_sub_pd, _mm512_mul_pd, _mm512_fmadd_pd,
                         _mm512_fnmadd_pd)
  const __m512i qi = _mm512_castpd_si512(t);
  const __mmask8 impar = _mm512_test_epi64_mask(qi, _mm512_set1_epi64(1));
  return CambiaSigno8(_mm512_mask_blend_pd(impar, seno, coseno), _mm512_test_epi64_mask(qi, _mm512_set1_epi64(2)));
}

// The arc cosine of each lane of [-1, 1], absolute error below 5e-16: for |c| <= 1/2 it is
// π/2 - asin c, else 2 asin √((1 - |c|)/2) taken from 0 or π, with asin s = s + s z P(z), z = s²,
// P a polynomial fitted on [0, 1/4] to (asin √z - √z) / z^(3/2) (Chebyshev, degree 12, error
// 1.5e-17).
constexpr double kAsin[13] = {0.028757851367421566,  -0.014851887071247204, 0.01740087944269402,
                              0.005457506718640358,  0.01032281435018578,   0.011479177415184906,
                              0.013971212973552933,  0.017352392720869973,  0.02237217294214989,
                              0.030381944138531247,  0.04464285714635543,   0.07499999999998433,
                              0.16666666666666669};

MERIVANT_SIMD_512 inline __m512d ArcoCoseno8(__m512d c) {
  const __m512d a = _mm512_abs_pd(c);
  const __mmask8 grande = _mm512_cmp_pd_mask(a, _mm512_set1_pd(0.5), _CMP_GT_OQ);
  const __m512d zGrande = _mm512_mul_pd(_mm512_sub_pd(_mm512_set1_pd(1.0), a), _mm512_set1_pd(0.5));
  const __m512d s = _mm512_mask_blend_pd(grande, a, _mm512_maskz_sqrt_pd(0xFF, zGrande));
  const __m512d z = _mm512_mask_blend_pd(grande, _mm512_mul_pd(a, a), zGrande);
  __m512d p = _mm512_set1_pd(kAsin[0]);
  for (int i = 1; i < 13; ++i) p = _mm512_fmadd_pd(p, z, _mm512_set1_pd(kAsin[i]));
  const __m512d asinS = _mm512_fmadd_pd(_mm512_mul_pd(s, z), p, s);
  const __mmask8 negativo = _mm512_cmp_pd_mask(c, _mm512_setzero_pd(), _CMP_LT_OQ);
  // |c| <= 1/2: π/2 - asin(c) with asin(c) = ±asin|c|.
  const __m512d pequeno = _mm512_sub_pd(_mm512_set1_pd(kPiMedios1), CambiaSigno8(asinS, negativo));
  // |c| > 1/2: 2 asin s for c > 0, π - 2 asin s for c < 0.
  const __m512d doble = _mm512_add_pd(asinS, asinS);
  const __m512d lejos = _mm512_mask_sub_pd(doble, negativo, _mm512_set1_pd(2 * kPiMedios1), doble);
  return _mm512_mask_blend_pd(grande, pequeno, lejos);
}

#undef MERIVANT_DESPLAZADO_CUERPO
#undef MERIVANT_COSENO_CUERPO

}  // namespace astro::simd

#pragma GCC diagnostic pop

#endif
