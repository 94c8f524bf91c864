#include "astro/vsop_sum.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#define MERIVANT_SUMA_VECTORIAL 1
#endif

namespace astro {

namespace {

static_assert(sizeof(TVSOPTerm) == 3 * sizeof(double), "terms are three packed doubles");

#if MERIVANT_SUMA_VECTORIAL
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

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
#define MERIVANT_ATRIBUTOS_512 __attribute__((target("avx512f"), optimize("fp-contract=off")))
#define MERIVANT_ATRIBUTOS_256 __attribute__((target("avx2,fma"), optimize("fp-contract=off")))

MERIVANT_ATRIBUTOS_512 inline __m512d CambiaSigno8(__m512d v, __mmask8 cuales) {
  const __m512i e = _mm512_castpd_si512(v);
  return _mm512_castsi512_pd(_mm512_mask_xor_epi64(e, cuales, e, _mm512_set1_epi64(INT64_MIN)));
}

MERIVANT_ATRIBUTOS_512 inline __m512d Coseno8(__m512d x) {
  MERIVANT_COSENO_CUERPO(_mm512_set1_pd, _mm512_add_pd, _mm512_sub_pd, _mm512_mul_pd, _mm512_fmadd_pd,
                         _mm512_fnmadd_pd)
  const __m512i qi = _mm512_castpd_si512(t);
  const __m512d elegido = _mm512_mask_blend_pd(_mm512_test_epi64_mask(qi, _mm512_set1_epi64(1)), coseno, seno);
  return CambiaSigno8(elegido,
                      _mm512_test_epi64_mask(_mm512_add_epi64(qi, _mm512_set1_epi64(1)), _mm512_set1_epi64(2)));
}

// The cosine exactly as Coseno8, and the sine.
MERIVANT_ATRIBUTOS_512 inline void CosenoYSeno8(__m512d x, __m512d& cosX, __m512d& senX) {
  MERIVANT_COSENO_CUERPO(_mm512_set1_pd, _mm512_add_pd, _mm512_sub_pd, _mm512_mul_pd, _mm512_fmadd_pd,
                         _mm512_fnmadd_pd)
  const __m512i qi = _mm512_castpd_si512(t);
  const __mmask8 impar = _mm512_test_epi64_mask(qi, _mm512_set1_epi64(1));
  cosX = CambiaSigno8(_mm512_mask_blend_pd(impar, coseno, seno),
                      _mm512_test_epi64_mask(_mm512_add_epi64(qi, _mm512_set1_epi64(1)), _mm512_set1_epi64(2)));
  senX = CambiaSigno8(_mm512_mask_blend_pd(impar, seno, coseno), _mm512_test_epi64_mask(qi, _mm512_set1_epi64(2)));
}

MERIVANT_ATRIBUTOS_256 inline __m256d CambiaSigno4(__m256d v, __m256i bitDos) {
  return _mm256_castsi256_pd(_mm256_xor_si256(_mm256_castpd_si256(v), _mm256_slli_epi64(bitDos, 62)));
}

MERIVANT_ATRIBUTOS_256 inline __m256d Coseno4(__m256d x) {
  MERIVANT_COSENO_CUERPO(_mm256_set1_pd, _mm256_add_pd, _mm256_sub_pd, _mm256_mul_pd, _mm256_fmadd_pd,
                         _mm256_fnmadd_pd)
  const __m256i qi = _mm256_castpd_si256(t);
  const __m256d impar = _mm256_castsi256_pd(_mm256_slli_epi64(qi, 63));  // blendv reads the top bit
  const __m256i dos = _mm256_set1_epi64x(2);
  return CambiaSigno4(_mm256_blendv_pd(coseno, seno, impar),
                      _mm256_and_si256(_mm256_add_epi64(qi, _mm256_set1_epi64x(1)), dos));
}

MERIVANT_ATRIBUTOS_256 inline void CosenoYSeno4(__m256d x, __m256d& cosX, __m256d& senX) {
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

MERIVANT_ATRIBUTOS_512 inline __m512d CosenoDesplazado8(__m512d cos0, __m512d sen0, __m512d d) {
  MERIVANT_DESPLAZADO_CUERPO(_mm512_set1_pd, _mm512_add_pd, _mm512_mul_pd, _mm512_fmadd_pd, _mm512_fmsub_pd)
}

MERIVANT_ATRIBUTOS_256 inline __m256d CosenoDesplazado4(__m256d cos0, __m256d sen0, __m256d d) {
  MERIVANT_DESPLAZADO_CUERPO(_mm256_set1_pd, _mm256_add_pd, _mm256_mul_pd, _mm256_fmadd_pd, _mm256_fmsub_pd)
}

#undef MERIVANT_DESPLAZADO_CUERPO
#undef MERIVANT_COSENO_CUERPO

// The argument is rounded as the one-by-one sum rounds it (a product, then a sum; no fused
// multiply-add), so the two differ only by the cosines and the order of the additions. The last
// lanes of a short block read A = 0 and B = C = 0: they add 0 cos 0. M moments share each load
// of the terms; the first moment is summed exactly as a one-moment pass sums it, and the others,
// when every argument of the block lies within kDesplazamientoMaximo of the first one's, from
// its cosine and sine.
template <int M>
MERIVANT_ATRIBUTOS_512 void SumaAVX512(const TVSOPTerm* s, int n, const double* tiempos, double* sumas) {
  const double* base = &s[0].A;
  // Eight terms are 24 doubles A0 B0 C0 A1 ... C7 in three registers; two permutations gather
  // each of A, B and C.
  const __m512i a01 = _mm512_set_epi64(0, 0, 15, 12, 9, 6, 3, 0);
  const __m512i a2 = _mm512_set_epi64(13, 10, 5, 4, 3, 2, 1, 0);
  const __m512i b01 = _mm512_set_epi64(0, 0, 0, 13, 10, 7, 4, 1);
  const __m512i b2 = _mm512_set_epi64(14, 11, 8, 4, 3, 2, 1, 0);
  const __m512i c01 = _mm512_set_epi64(0, 0, 0, 14, 11, 8, 5, 2);
  const __m512i c2 = _mm512_set_epi64(15, 12, 9, 4, 3, 2, 1, 0);
  __m512d tt[M], suma[M];
  for (int k = 0; k < M; ++k) {
    tt[k] = _mm512_set1_pd(tiempos[k]);
    suma[k] = _mm512_setzero_pd();
  }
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
    const __m512d x0 = _mm512_add_pd(b, _mm512_mul_pd(c, tt[0]));
    if constexpr (M == 1) {
      suma[0] = _mm512_add_pd(suma[0], _mm512_mul_pd(a, Coseno8(x0)));
    } else {
      __m512d cos0, sen0;
      CosenoYSeno8(x0, cos0, sen0);
      suma[0] = _mm512_add_pd(suma[0], _mm512_mul_pd(a, cos0));
      for (int k = 1; k < M; ++k) {
        // The argument as the one-by-one sum rounds it; its distance to x0 is exact.
        const __m512d x = _mm512_add_pd(b, _mm512_mul_pd(c, tt[k]));
        const __m512d d = _mm512_sub_pd(x, x0);
        const bool cerca =
            _mm512_cmp_pd_mask(_mm512_abs_pd(d), _mm512_set1_pd(kDesplazamientoMaximo), _CMP_LE_OQ) == 0xFF;
        suma[k] = _mm512_add_pd(suma[k], _mm512_mul_pd(a, cerca ? CosenoDesplazado8(cos0, sen0, d) : Coseno8(x)));
      }
    }
  }
  for (int k = 0; k < M; ++k) {
    alignas(64) double carriles[8];
    _mm512_store_pd(carriles, suma[k]);
    double total = 0.0;
    for (const double x : carriles) total += x;
    sumas[k] = total;
  }
}

template <int M>
MERIVANT_ATRIBUTOS_256 void SumaAVX2(const TVSOPTerm* s, int n, const double* tiempos, double* sumas) {
  const double* base = &s[0].A;
  const __m256i indices = _mm256_set_epi64x(9, 6, 3, 0);
  __m256d tt[M], suma[M];
  for (int k = 0; k < M; ++k) {
    tt[k] = _mm256_set1_pd(tiempos[k]);
    suma[k] = _mm256_setzero_pd();
  }
  for (int i = 0; i < n; i += 4) {
    const int resto = n - i;
    const __m256i m = _mm256_cmpgt_epi64(_mm256_set1_epi64x(resto), _mm256_set_epi64x(3, 2, 1, 0));
    const __m256d mascara = _mm256_castsi256_pd(m);
    const double* p = base + static_cast<std::ptrdiff_t>(i) * 3;
    const __m256d cero = _mm256_setzero_pd();
    const __m256d a = _mm256_mask_i64gather_pd(cero, p, indices, mascara, 8);
    const __m256d b = _mm256_mask_i64gather_pd(cero, p + 1, indices, mascara, 8);
    const __m256d c = _mm256_mask_i64gather_pd(cero, p + 2, indices, mascara, 8);
    const __m256d x0 = _mm256_add_pd(b, _mm256_mul_pd(c, tt[0]));
    if constexpr (M == 1) {
      suma[0] = _mm256_add_pd(suma[0], _mm256_mul_pd(a, Coseno4(x0)));
    } else {
      __m256d cos0, sen0;
      CosenoYSeno4(x0, cos0, sen0);
      suma[0] = _mm256_add_pd(suma[0], _mm256_mul_pd(a, cos0));
      const __m256d limite = _mm256_set1_pd(kDesplazamientoMaximo);
      const __m256d sinSigno = _mm256_castsi256_pd(_mm256_set1_epi64x(INT64_MAX));
      for (int k = 1; k < M; ++k) {
        const __m256d x = _mm256_add_pd(b, _mm256_mul_pd(c, tt[k]));
        const __m256d d = _mm256_sub_pd(x, x0);
        const bool cerca = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_and_pd(d, sinSigno), limite, _CMP_LE_OQ)) == 0xF;
        suma[k] = _mm256_add_pd(suma[k], _mm256_mul_pd(a, cerca ? CosenoDesplazado4(cos0, sen0, d) : Coseno4(x)));
      }
    }
  }
  for (int k = 0; k < M; ++k) {
    const __m128d dos = _mm_add_pd(_mm256_castpd256_pd128(suma[k]), _mm256_extractf128_pd(suma[k], 1));
    sumas[k] = _mm_cvtsd_f64(_mm_add_sd(dos, _mm_unpackhi_pd(dos, dos)));
  }
}

#undef MERIVANT_ATRIBUTOS_512
#undef MERIVANT_ATRIBUTOS_256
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

#if MERIVANT_SUMA_VECTORIAL
template <int M>
void SumaVectorial(TRuta ruta, const TVSOPTerm* terminos, int n, const double* t, double* sumas) {
  if (ruta == TRuta::AVX512)
    SumaAVX512<M>(terminos, n, t, sumas);
  else
    SumaAVX2<M>(terminos, n, t, sumas);
}
#endif

}  // namespace

double SumaCosenosVSOPEscalar(const TVSOPTerm* terminos, int n, double t) {
  double suma = 0.0;
  for (int i = 0; i < n; ++i) suma += terminos[i].A * std::cos(terminos[i].B + terminos[i].C * t);
  return suma;
}

double SumaCosenosVSOP(const TVSOPTerm* terminos, int n, double t) {
  double suma = 0.0;
  SumaCosenosVSOPMomentos(terminos, n, &t, 1, &suma);
  return suma;
}

void SumaCosenosVSOPMomentos(const TVSOPTerm* terminos, int n, const double* t, int m, double* sumas) {
  const TRuta ruta = Ruta();
  if (n <= 0 || ruta == TRuta::Escalar) {
    for (int k = 0; k < m; ++k) sumas[k] = n <= 0 ? 0.0 : SumaCosenosVSOPEscalar(terminos, n, t[k]);
    return;
  }
#if MERIVANT_SUMA_VECTORIAL
  for (; m > 0; m -= kMaxMomentosVSOP, t += kMaxMomentosVSOP, sumas += kMaxMomentosVSOP) {
    switch (m) {
      case 1: SumaVectorial<1>(ruta, terminos, n, t, sumas); break;
      case 2: SumaVectorial<2>(ruta, terminos, n, t, sumas); break;
      case 3: SumaVectorial<3>(ruta, terminos, n, t, sumas); break;
      default: SumaVectorial<kMaxMomentosVSOP>(ruta, terminos, n, t, sumas); break;
    }
  }
#endif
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

bool EligeRutaVSOP(std::string_view ruta) {
  const TRuta mejor = MejorRuta();
  TRuta pedida;
  if (ruta == "avx512")
    pedida = TRuta::AVX512;
  else if (ruta == "avx2")
    pedida = TRuta::AVX2;
  else if (ruta == "escalar")
    pedida = TRuta::Escalar;
  else
    return false;
  // A processor with AVX-512 also has AVX2 and FMA.
  if (static_cast<int>(pedida) > static_cast<int>(mejor)) return false;
  Ruta() = pedida;
  return true;
}

}  // namespace astro
