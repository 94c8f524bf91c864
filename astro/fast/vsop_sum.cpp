// The series sums with vector cosines, eight (AVX-512) or four (AVX2 + FMA) at a time, whose
// absolute error stays below 2e-16. The argument is rounded as the plain sum rounds it (a
// product, then a sum; no fused multiply-add), so the two differ only by the cosines and the
// order of the additions: a few units in the last place of the largest term. What they earn
// (chart_bench, AVX-512): the 19 points with their speeds 175 us a set on the plain route, 12 us
// here; a whole chart with all the fast paths 200 us against 20 us.
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

#include "astro/fast/fast_paths.h"
#include "astro/fast/routes.h"
#include "astro/fast/simd_trig.h"

#if MERIVANT_SIMD_X86
#define MERIVANT_SUMA_VECTORIAL 1
#endif

namespace astro::fast {

namespace {

#if MERIVANT_SUMA_VECTORIAL
using namespace simd;
#endif

static_assert(sizeof(TVSOPTerm) == 3 * sizeof(double), "terms are three packed doubles");

#if MERIVANT_SUMA_VECTORIAL
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// The last lanes of a short block read A = 0 and B = C = 0: they add 0 cos 0. M moments share each load
// of the terms; the first moment is summed exactly as a one-moment pass sums it, and the others,
// when every argument of the block lies within kDesplazamientoMaximo of the first one's, from
// its cosine and sine.
// Where the terms come from: packed A B C triples, or three columns.
struct TTerminosEmpaquetados {
  const TVSOPTerm* s;

  // Terms i..i+7 (the last block of n padded with zeros): eight terms are 24 doubles A0 B0 C0
  // A1 ... C7 in three registers; two permutations gather each of A, B and C.
  MERIVANT_SIMD_512 void Carga8(int i, int n, __m512d& a, __m512d& b, __m512d& c) const {
    const __m512i a01 = _mm512_set_epi64(0, 0, 15, 12, 9, 6, 3, 0);
    const __m512i a2 = _mm512_set_epi64(13, 10, 5, 4, 3, 2, 1, 0);
    const __m512i b01 = _mm512_set_epi64(0, 0, 0, 13, 10, 7, 4, 1);
    const __m512i b2 = _mm512_set_epi64(14, 11, 8, 4, 3, 2, 1, 0);
    const __m512i c01 = _mm512_set_epi64(0, 0, 0, 14, 11, 8, 5, 2);
    const __m512i c2 = _mm512_set_epi64(15, 12, 9, 4, 3, 2, 1, 0);
    const double* p = &s[0].A + static_cast<std::ptrdiff_t>(i) * 3;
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
    a = _mm512_permutex2var_pd(_mm512_permutex2var_pd(v0, a01, v1), a2, v2);
    b = _mm512_permutex2var_pd(_mm512_permutex2var_pd(v0, b01, v1), b2, v2);
    c = _mm512_permutex2var_pd(_mm512_permutex2var_pd(v0, c01, v1), c2, v2);
  }

  MERIVANT_SIMD_256 void Carga4(int i, int n, __m256d& a, __m256d& b, __m256d& c) const {
    const __m256i indices = _mm256_set_epi64x(9, 6, 3, 0);
    const __m256d mascara =
        _mm256_castsi256_pd(_mm256_cmpgt_epi64(_mm256_set1_epi64x(n - i), _mm256_set_epi64x(3, 2, 1, 0)));
    const double* p = &s[0].A + static_cast<std::ptrdiff_t>(i) * 3;
    const __m256d cero = _mm256_setzero_pd();
    a = _mm256_mask_i64gather_pd(cero, p, indices, mascara, 8);
    b = _mm256_mask_i64gather_pd(cero, p + 1, indices, mascara, 8);
    c = _mm256_mask_i64gather_pd(cero, p + 2, indices, mascara, 8);
  }
};

struct TTerminosColumnas {
  const double* A;
  const double* B;
  const double* C;

  MERIVANT_SIMD_512 void Carga8(int i, int n, __m512d& a, __m512d& b, __m512d& c) const {
    if (n - i >= 8) {
      a = _mm512_loadu_pd(A + i);
      b = _mm512_loadu_pd(B + i);
      c = _mm512_loadu_pd(C + i);
    } else {
      const __mmask8 m = static_cast<__mmask8>((1u << (n - i)) - 1);
      a = _mm512_maskz_loadu_pd(m, A + i);
      b = _mm512_maskz_loadu_pd(m, B + i);
      c = _mm512_maskz_loadu_pd(m, C + i);
    }
  }

  MERIVANT_SIMD_256 void Carga4(int i, int n, __m256d& a, __m256d& b, __m256d& c) const {
    if (n - i >= 4) {
      a = _mm256_loadu_pd(A + i);
      b = _mm256_loadu_pd(B + i);
      c = _mm256_loadu_pd(C + i);
    } else {
      const __m256i m = _mm256_cmpgt_epi64(_mm256_set1_epi64x(n - i), _mm256_set_epi64x(3, 2, 1, 0));
      a = _mm256_maskload_pd(A + i, m);
      b = _mm256_maskload_pd(B + i, m);
      c = _mm256_maskload_pd(C + i, m);
    }
  }
};

template <int M, class Terminos>
MERIVANT_SIMD_512 void SumaAVX512(const Terminos& terminos, int n, const double* tiempos, double* sumas) {
  __m512d tt[M], suma[M];
  for (int k = 0; k < M; ++k) {
    tt[k] = _mm512_set1_pd(tiempos[k]);
    suma[k] = _mm512_setzero_pd();
  }
  for (int i = 0; i < n; i += 8) {
    __m512d a, b, c;
    terminos.Carga8(i, n, a, b, c);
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

template <int M, class Terminos>
MERIVANT_SIMD_256 void SumaAVX2(const Terminos& terminos, int n, const double* tiempos, double* sumas) {
  __m256d tt[M], suma[M];
  for (int k = 0; k < M; ++k) {
    tt[k] = _mm256_set1_pd(tiempos[k]);
    suma[k] = _mm256_setzero_pd();
  }
  for (int i = 0; i < n; i += 4) {
    __m256d a, b, c;
    terminos.Carga4(i, n, a, b, c);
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

#pragma GCC diagnostic pop
#endif

using TRuta = TUnidadVSOP;

#if MERIVANT_SUMA_VECTORIAL
template <int M, class Terminos>
[[gnu::always_inline]] inline void SumaVectorial(TRuta ruta, const Terminos& terminos, int n, const double* t,
                                                 double* sumas) {
  if (ruta == TRuta::AVX512)
    SumaAVX512<M>(terminos, n, t, sumas);
  else
    SumaAVX2<M>(terminos, n, t, sumas);
}

template <class Terminos>
[[gnu::always_inline]] inline void SumaMomentos(TRuta ruta, const Terminos& terminos, int n, const double* t, int m,
                                                double* sumas) {
  for (; m > 0; m -= kMaxMomentosVSOP, t += kMaxMomentosVSOP, sumas += kMaxMomentosVSOP) {
    switch (m) {
      case 1: SumaVectorial<1>(ruta, terminos, n, t, sumas); break;
      case 2: SumaVectorial<2>(ruta, terminos, n, t, sumas); break;
      case 3: SumaVectorial<3>(ruta, terminos, n, t, sumas); break;
      default: SumaVectorial<kMaxMomentosVSOP>(ruta, terminos, n, t, sumas); break;
    }
  }
}
#endif

}  // namespace

double SumaCosenosVSOP(const TVSOPTerm* terminos, int n, double t) {
  double suma = 0.0;
  SumaCosenosVSOPMomentos(terminos, n, &t, 1, &suma);
  return suma;
}

void SumaCosenosVSOPMomentos(const TVSOPTerm* terminos, int n, const double* t, int m, double* sumas) {
  const TRuta ruta = estado::unidadVSOP;
  if (n <= 0 || ruta == TRuta::Escalar) {
    for (int k = 0; k < m; ++k) sumas[k] = n <= 0 ? 0.0 : SumaCosenosVSOPEscalar(terminos, n, t[k]);
    return;
  }
#if MERIVANT_SUMA_VECTORIAL
  SumaMomentos(ruta, TTerminosEmpaquetados{terminos}, n, t, m, sumas);
#endif
}

void SumaCosenosVSOPColumnas(const double* A, const double* B, const double* C, int n, const double* t, int m,
                             double* sumas) {
  const TRuta ruta = estado::unidadVSOP;
  if (n <= 0 || ruta == TRuta::Escalar) {
    for (int k = 0; k < m; ++k) {
      double suma = 0.0;
      for (int i = 0; i < n; ++i) suma += A[i] * std::cos(B[i] + C[i] * t[k]);
      sumas[k] = suma;
    }
    return;
  }
#if MERIVANT_SUMA_VECTORIAL
  SumaMomentos(ruta, TTerminosColumnas{A, B, C}, n, t, m, sumas);
#endif
}

// The compiled terms as three columns, for the vector sums: built once, from the first table
// asked with.
struct TColumnasVSOP {
  const TVSOPTerm* tabla = nullptr;
  std::vector<double> A, B, C;
  explicit TColumnasVSOP(std::span<const TVSOPTerm> compiladas) : tabla(compiladas.data()) {
    A.reserve(compiladas.size());
    B.reserve(compiladas.size());
    C.reserve(compiladas.size());
    for (const TVSOPTerm& t : compiladas) {
      A.push_back(t.A);
      B.push_back(t.B);
      C.push_back(t.C);
    }
  }
};

bool SumaSerieVSOP(std::span<const TVSOPTerm> compiladas, std::span<const TVSOPTerm> serie, const double* t, int m,
                   double* sumas) {
  const TRuta ruta = estado::unidadVSOP;
  const int n = static_cast<int>(serie.size());
  if (n <= 0 || ruta == TRuta::Escalar) return false;
#if MERIVANT_SUMA_VECTORIAL
  static const TColumnasVSOP columnas(compiladas);
  const std::less_equal<const TVSOPTerm*> antes;  // a total order, also for unrelated pointers
  const TVSOPTerm* inicio = compiladas.data();
  if (columnas.tabla == inicio && antes(inicio, serie.data()) && antes(serie.data() + n, inicio + compiladas.size())) {
    const std::size_t i = static_cast<std::size_t>(serie.data() - inicio);
    SumaMomentos(ruta, TTerminosColumnas{&columnas.A[i], &columnas.B[i], &columnas.C[i]}, n, t, m, sumas);
  } else {
    SumaMomentos(ruta, TTerminosEmpaquetados{serie.data()}, n, t, m, sumas);
  }
#endif
  return true;
}

}  // namespace astro::fast
