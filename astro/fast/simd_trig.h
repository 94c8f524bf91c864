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
#define MERIVANT_COSENO_CUERPO(set1, add, sub, mul, fmadd, fnmadd)                                           \
  const auto t = fmadd(x, set1(kDosSobrePi), set1(kMagia));                                                  \
  const auto q = sub(t, set1(kMagia));                                                                       \
  const auto r = fnmadd(q, set1(kPiMedios2), fnmadd(q, set1(kPiMedios1), x));                                \
  const auto z = mul(r, r);                                                                                  \
  const auto w = mul(z, z);                                                                                  \
  const auto pc = fmadd(mul(w, w), fmadd(z, fmadd(z, set1(kC6), set1(kC5)), set1(kC4)),                      \
                        mul(z, fmadd(z, fmadd(z, set1(kC3), set1(kC2)), set1(kC1))));                        \
  const auto mitad = mul(set1(0.5), z);                                                                      \
  const auto uno = set1(1.0);                                                                                \
  const auto resto = sub(uno, mitad);                                                                        \
  const auto coseno = add(resto, fmadd(z, pc, sub(sub(uno, resto), mitad)));                                 \
  const auto ps =                                                                                            \
      fmadd(mul(z, w), fmadd(z, set1(kS6), set1(kS5)), fmadd(z, fmadd(z, set1(kS4), set1(kS3)), set1(kS2))); \
  const auto seno = fmadd(mul(z, r), fmadd(z, ps, set1(kS1)), r);

// The low bits of t hold q: odd q swaps cosine and sine; q + 1 (for the cosine) or q (for the
// sine) having bit 1 set flips the sign.

MERIVANT_SIMD_512 inline __m512d CambiaSigno8(__m512d v, __mmask8 cuales) {
  const __m512i e = _mm512_castpd_si512(v);
  return _mm512_castsi512_pd(_mm512_mask_xor_epi64(e, cuales, e, _mm512_set1_epi64(INT64_MIN)));
}

MERIVANT_SIMD_512 inline __m512d Coseno8(__m512d x) {
  MERIVANT_COSENO_CUERPO(_mm512_set1_pd, _mm512_add_pd, _mm512_sub_pd, _mm512_mul_pd, _mm512_fmadd_pd, _mm512_fnmadd_pd)
  const __m512i qi = _mm512_castpd_si512(t);
  const __m512d elegido = _mm512_mask_blend_pd(_mm512_test_epi64_mask(qi, _mm512_set1_epi64(1)), coseno, seno);
  return CambiaSigno8(elegido,
                      _mm512_test_epi64_mask(_mm512_add_epi64(qi, _mm512_set1_epi64(1)), _mm512_set1_epi64(2)));
}

// The cosine exactly as Coseno8, and the sine.
MERIVANT_SIMD_512 inline void CosenoYSeno8(__m512d x, __m512d& cosX, __m512d& senX) {
  MERIVANT_COSENO_CUERPO(_mm512_set1_pd, _mm512_add_pd, _mm512_sub_pd, _mm512_mul_pd, _mm512_fmadd_pd, _mm512_fnmadd_pd)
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
  MERIVANT_COSENO_CUERPO(_mm256_set1_pd, _mm256_add_pd, _mm256_sub_pd, _mm256_mul_pd, _mm256_fmadd_pd, _mm256_fnmadd_pd)
  const __m256i qi = _mm256_castpd_si256(t);
  const __m256d impar = _mm256_castsi256_pd(_mm256_slli_epi64(qi, 63));  // blendv reads the top bit
  const __m256i dos = _mm256_set1_epi64x(2);
  return CambiaSigno4(_mm256_blendv_pd(coseno, seno, impar),
                      _mm256_and_si256(_mm256_add_epi64(qi, _mm256_set1_epi64x(1)), dos));
}

MERIVANT_SIMD_256 inline void CosenoYSeno4(__m256d x, __m256d& cosX, __m256d& senX) {
  MERIVANT_COSENO_CUERPO(_mm256_set1_pd, _mm256_add_pd, _mm256_sub_pd, _mm256_mul_pd, _mm256_fmadd_pd, _mm256_fnmadd_pd)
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
#define MERIVANT_DESPLAZADO_CUERPO(set1, add, mul, fmadd, fmsub)                                                    \
  const auto z = mul(d, d);                                                                                         \
  const auto cosMenosUno =                                                                                          \
      mul(z, fmadd(z, fmadd(z, fmadd(z, set1(1.0 / 40320.0), set1(-1.0 / 720.0)), set1(1.0 / 24.0)), set1(-0.5)));  \
  const auto senD = fmadd(                                                                                          \
      mul(d, z),                                                                                                    \
      fmadd(z, fmadd(z, fmadd(z, set1(1.0 / 362880.0), set1(-1.0 / 5040.0)), set1(1.0 / 120.0)), set1(-1.0 / 6.0)), \
      d);                                                                                                           \
  return add(cos0, fmsub(cos0, cosMenosUno, mul(sen0, senD)));

MERIVANT_SIMD_512 inline __m512d CosenoDesplazado8(__m512d cos0, __m512d sen0, __m512d d){
    MERIVANT_DESPLAZADO_CUERPO(_mm512_set1_pd, _mm512_add_pd, _mm512_mul_pd, _mm512_fmadd_pd, _mm512_fmsub_pd)}

MERIVANT_SIMD_256 inline __m256d CosenoDesplazado4(__m256d cos0, __m256d sen0, __m256d d){
    MERIVANT_DESPLAZADO_CUERPO(_mm256_set1_pd, _mm256_add_pd, _mm256_mul_pd, _mm256_fmadd_pd, _mm256_fmsub_pd)}

// The sine alone, as CosenoYSeno8 gives it.
MERIVANT_SIMD_512 inline __m512d Seno8(__m512d x) {
  MERIVANT_COSENO_CUERPO(_mm512_set1_pd, _mm512_add_pd, _mm512_sub_pd, _mm512_mul_pd, _mm512_fmadd_pd, _mm512_fnmadd_pd)
  const __m512i qi = _mm512_castpd_si512(t);
  const __mmask8 impar = _mm512_test_epi64_mask(qi, _mm512_set1_epi64(1));
  return CambiaSigno8(_mm512_mask_blend_pd(impar, seno, coseno), _mm512_test_epi64_mask(qi, _mm512_set1_epi64(2)));
}

// The arc cosine of each lane of [-1, 1], absolute error below 5e-16: for |c| <= 1/2 it is
// π/2 - asin c, else 2 asin √((1 - |c|)/2) taken from 0 or π, with asin s = s + s z P(z), z = s²,
// P a polynomial fitted on [0, 1/4] to (asin √z - √z) / z^(3/2) (Chebyshev, degree 12, error
// 1.5e-17).
constexpr double kAsin[13] = {0.028757851367421566, -0.014851887071247204, 0.01740087944269402,  0.005457506718640358,
                              0.01032281435018578,  0.011479177415184906,  0.013971212973552933, 0.017352392720869973,
                              0.02237217294214989,  0.030381944138531247,  0.04464285714635543,  0.07499999999998433,
                              0.16666666666666669};

// Σ c[i] z^(N-1-i), c[0] the highest power, by Estrin's scheme (pairs, then pairs of pairs), so
// the chain of dependent operations is about log2 N long instead of N. Written out for the
// sizes used (N = 12 and 13), so everything stays in registers.
template <int N>
MERIVANT_SIMD_512 inline __m512d Polinomio8(const double (&c)[N], __m512d z) {
  static_assert(N == 12 || N == 13, "Estrin written for 12 and 13 coefficients");
  const auto k = [&](int potencia) { return _mm512_set1_pd(c[N - 1 - potencia]); };
  const auto par = [&](int potencia) { return _mm512_fmadd_pd(k(potencia + 1), z, k(potencia)); };
  const __m512d z2 = _mm512_mul_pd(z, z);
  const __m512d z4 = _mm512_mul_pd(z2, z2);
  const __m512d z8 = _mm512_mul_pd(z4, z4);
  // Powers 0..3, 4..7, 8..11 (and 12).
  const __m512d p0 = _mm512_fmadd_pd(par(2), z2, par(0));
  const __m512d p1 = _mm512_fmadd_pd(par(6), z2, par(4));
  __m512d p2 = _mm512_fmadd_pd(par(10), z2, par(8));
  if constexpr (N == 13) p2 = _mm512_fmadd_pd(k(12), z4, p2);
  return _mm512_fmadd_pd(p2, z8, _mm512_fmadd_pd(p1, z4, p0));
}

MERIVANT_SIMD_512 inline __m512d ArcoCoseno8(__m512d c) {
  const __m512d a = _mm512_abs_pd(c);
  const __mmask8 grande = _mm512_cmp_pd_mask(a, _mm512_set1_pd(0.5), _CMP_GT_OQ);
  const __m512d zGrande = _mm512_mul_pd(_mm512_sub_pd(_mm512_set1_pd(1.0), a), _mm512_set1_pd(0.5));
  // The square root only when some lane needs it (it is slow, and the houses at middle
  // latitudes never do).
  const __m512d s = grande ? _mm512_mask_blend_pd(grande, a, _mm512_maskz_sqrt_pd(0xFF, zGrande)) : a;
  const __m512d z = _mm512_mask_blend_pd(grande, _mm512_mul_pd(a, a), zGrande);
  const __m512d p = Polinomio8(kAsin, z);
  const __m512d asinS = _mm512_fmadd_pd(_mm512_mul_pd(s, z), p, s);
  const __mmask8 negativo = _mm512_cmp_pd_mask(c, _mm512_setzero_pd(), _CMP_LT_OQ);
  // |c| <= 1/2: π/2 - asin(c) with asin(c) = ±asin|c|.
  const __m512d pequeno = _mm512_sub_pd(_mm512_set1_pd(kPiMedios1), CambiaSigno8(asinS, negativo));
  // |c| > 1/2: 2 asin s for c > 0, π - 2 asin s for c < 0.
  const __m512d doble = _mm512_add_pd(asinS, asinS);
  const __m512d lejos = _mm512_mask_sub_pd(doble, negativo, _mm512_set1_pd(2 * kPiMedios1), doble);
  return _mm512_mask_blend_pd(grande, pequeno, lejos);
}

// atan2(y, x) of each lane, absolute error below 5e-16: the smaller of |x|, |y| over the larger
// is a in [0, 1]; above tan(π/8), atan a = π/4 + atan((a - 1)/(a + 1)); atan t = t + t z Q(z),
// z = t², Q fitted on [0, tan²(π/8)] to (atan √z - √z) / z^(3/2) (Chebyshev, degree 11, error
// 1.2e-18); then the octant from the signs and the larger one. Both zero gives ±0 or ±π as
// std::atan2.
constexpr double kAtan[12] = {0.016285756855221028, -0.034570561981427744, 0.04551593220626549, -0.05230454270650244,
                              0.05878928997834775,  -0.06666424885738255,  0.07692296375032143, -0.09090908753500877,
                              0.11111111105155447,  -0.14285714285659828,  0.19999999999999804, -0.3333333333333333};
constexpr double kTanPiOctavos = 0.41421356237309503;

MERIVANT_SIMD_512 inline __m512d ArcoTangente2_8(__m512d y, __m512d x) {
  const __m512d ax = _mm512_abs_pd(x);
  const __m512d ay = _mm512_abs_pd(y);
  const __m512d mayor = _mm512_maskz_max_pd(0xFF, ax, ay);
  const __m512d menor = _mm512_maskz_min_pd(0xFF, ax, ay);
  const __mmask8 cero = _mm512_cmp_pd_mask(mayor, _mm512_setzero_pd(), _CMP_EQ_OQ);
  const __m512d a = _mm512_maskz_div_pd(static_cast<__mmask8>(~cero), menor, mayor);
  const __mmask8 alto = _mm512_cmp_pd_mask(a, _mm512_set1_pd(kTanPiOctavos), _CMP_GT_OQ);
  const __m512d uno = _mm512_set1_pd(1.0);
  const __m512d t = _mm512_mask_div_pd(a, alto, _mm512_sub_pd(a, uno), _mm512_add_pd(a, uno));
  const __m512d z = _mm512_mul_pd(t, t);
  const __m512d atanT = _mm512_fmadd_pd(_mm512_mul_pd(t, z), Polinomio8(kAtan, z), t);
  __m512d r = _mm512_mask_add_pd(atanT, alto, atanT, _mm512_set1_pd(kPiMedios1 / 2));
  r = _mm512_mask_sub_pd(r, _mm512_cmp_pd_mask(ay, ax, _CMP_GT_OQ), _mm512_set1_pd(kPiMedios1), r);
  const __m512i signoX = _mm512_and_si512(_mm512_castpd_si512(x), _mm512_set1_epi64(INT64_MIN));
  r = _mm512_mask_sub_pd(r, _mm512_test_epi64_mask(signoX, signoX), _mm512_set1_pd(2 * kPiMedios1), r);
  const __m512i signoY = _mm512_and_si512(_mm512_castpd_si512(y), _mm512_set1_epi64(INT64_MIN));
  return _mm512_castsi512_pd(_mm512_or_si512(_mm512_castpd_si512(r), signoY));
}

#undef MERIVANT_DESPLAZADO_CUERPO
#undef MERIVANT_COSENO_CUERPO

}  // namespace astro::simd

#pragma GCC diagnostic pop

#endif
