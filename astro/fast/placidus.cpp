// The fast Placidus passes: on the right ascension of the cusp, one cusp at a time, or eight
// cusps in the lanes of AVX-512. Both stop as the passes as written (houses.cpp) stop but for a
// step that lands on the tolerance, and give the same cusps to far below 1e-9°.
#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "astro/fast/fast_paths.h"
#include "astro/fast/routes.h"
#include "astro/fast/simd_trig.h"
#include "astro/houses.h"

namespace astro::fast {

namespace {

// Apart, so the passes below take a sine alone and not the slower sine-and-cosine the compiler
// would merge them into.
[[gnu::noinline]] double LongitudDeAlfa(double alfa, double cosEps) {
  return NormalizeRadians(std::atan2(std::sin(alfa) / cosEps, std::cos(alfa)));
}

}  // namespace

// The same passes carried on the right ascension α of the cusp: the ecliptic point of right
// ascension α has tan δ = tan ε sin α, so a pass costs a sine and an arc cosine, and λ is taken
// from α only at the end. The stop test on λ is decided from the step of α, λ moving between
// cos ε and 1 / cos ε times as fast; only a step within that band takes the two λ.
double IteraCuspideAscension(double base, double phi, double eps, double fraccion, bool bajoHorizonte, bool adelante,
                             double estimacion, double tolerancia, int maxIteraciones, int* iteraciones) {
  if (bajoHorizonte) base = NormalizeRadians(base + kPi);
  const double sf = (adelante ? 1.0 : -1.0) * fraccion;
  const double menosTanPhi = -std::tan(phi);
  const double senEps = std::sin(eps);
  const double cosEps = std::cos(eps);
  const double tanEps = senEps / cosEps;
  const auto longitud = [cosEps](double alfa) { return LongitudDeAlfa(alfa, cosEps); };
  const auto paso = [&](double tanDelta) {
    double h = std::acos(std::clamp(menosTanPhi * tanDelta, -1.0, 1.0));
    if (bajoHorizonte) h = kPi - h;  // nocturnal semi-arc
    return NormalizeRadians(sf * h + base);
  };
  // A step of α surely above, or surely below, the tolerance on λ (with a margin for rounding).
  const double pasoSeguroGrande = tolerancia * 1.001 / cosEps;
  const double pasoSeguroPequeno = tolerancia * 0.999 * cosEps;

  // The first pass starts from the estimate, a longitude.
  const double inicio = NormalizeRadians(estimacion);
  double alfa = paso(std::tan(std::asin(std::sin(inicio) * senEps)));
  double lambda = longitud(alfa);
  int n = 1;
  bool convergido = std::fabs(SignedAngleDifference(lambda, inicio)) < tolerancia;
  bool lambdaAlDia = true;  // lambda is the longitude of alfa
  while (!convergido && n < maxIteraciones) {
    ++n;
    const double anterior = alfa;
    alfa = paso(tanEps * std::sin(anterior));
    const double d = std::fabs(SignedAngleDifference(alfa, anterior));
    if (d >= pasoSeguroGrande) {
      lambdaAlDia = false;
    } else if (d < pasoSeguroPequeno) {
      convergido = true;
      lambdaAlDia = false;
    } else {
      const double previa = lambdaAlDia ? lambda : longitud(anterior);
      lambda = longitud(alfa);
      lambdaAlDia = true;
      convergido = std::fabs(SignedAngleDifference(lambda, previa)) < tolerancia;
    }
  }
  if (!lambdaAlDia) lambda = longitud(alfa);
  if (iteraciones) *iteraciones = n;
  return lambda;
}

namespace {

// The passes of IteraCuspideAscension for eight cusps at once, one per lane.
#if MERIVANT_SIMD_X86
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// SignedAngleDifference of angles in [0, 2π), by the same operations.
MERIVANT_SIMD_512 inline __m512d DiferenciaSigno8(__m512d a, __m512d b) {
  const __m512d dosPi = _mm512_set1_pd(kDosPi);
  __m512d r = _mm512_sub_pd(a, b);
  r = _mm512_mask_add_pd(r, _mm512_cmp_pd_mask(r, _mm512_setzero_pd(), _CMP_LT_OQ), r, dosPi);
  r = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(r, dosPi, _CMP_GE_OQ), r, _mm512_setzero_pd());
  return _mm512_mask_sub_pd(r, _mm512_cmp_pd_mask(r, _mm512_set1_pd(kPi), _CMP_GT_OQ), r, dosPi);
}

// NormalizeRadians of values in (-2π, 4π), by the same operations.
MERIVANT_SIMD_512 inline __m512d Normaliza8(__m512d x) {
  const __m512d dosPi = _mm512_set1_pd(kDosPi);
  x = _mm512_mask_add_pd(x, _mm512_cmp_pd_mask(x, _mm512_setzero_pd(), _CMP_LT_OQ), x, dosPi);
  x = _mm512_mask_sub_pd(x, _mm512_cmp_pd_mask(x, dosPi, _CMP_GE_OQ), x, dosPi);
  return _mm512_mask_blend_pd(_mm512_cmp_pd_mask(x, dosPi, _CMP_GE_OQ), x, _mm512_setzero_pd());
}

// LongitudDeAscensionRecta of each lane, given cos ε.
MERIVANT_SIMD_512 inline __m512d Longitud8(__m512d alfa, double cosEps) {
  __m512d c, s;
  simd::CosenoYSeno8(alfa, c, s);
  return Normaliza8(simd::ArcoTangente2_8(_mm512_div_pd(s, _mm512_set1_pd(cosEps)), c));
}

MERIVANT_SIMD_512 void OchoCuspidesAVX512(const TOchoCuspides& c, double phi, double eps, double tolerancia,
                                          int maxIteraciones, double lambdas[8], int iteraciones[8]) {
  const double senEps = std::sin(eps);
  const double cosEps = std::cos(eps);
  const double tanEps = senEps / cosEps;
  const __m512d menosTanPhi = _mm512_set1_pd(-std::tan(phi));
  const __m512d base = _mm512_loadu_pd(c.base);
  const __m512d sf = _mm512_loadu_pd(c.sf);
  const __m512d tol = _mm512_set1_pd(tolerancia);
  __mmask8 bajo = 0;
  for (int k = 0; k < 8; ++k)
    if (c.bajo[k]) bajo = static_cast<__mmask8>(bajo | (1u << k));
  const auto paso = [&](__m512d tanDelta) {
    // std::clamp; the masked forms keep the compiler from warning about undefined lanes.
    const __m512d arg =
        _mm512_maskz_min_pd(0xFF, _mm512_maskz_max_pd(0xFF, _mm512_mul_pd(menosTanPhi, tanDelta), _mm512_set1_pd(-1.0)),
                            _mm512_set1_pd(1.0));
    __m512d h = simd::ArcoCoseno8(arg);
    h = _mm512_mask_sub_pd(h, bajo, _mm512_set1_pd(kPi), h);  // nocturnal semi-arc
    return Normaliza8(_mm512_add_pd(_mm512_mul_pd(sf, h), base));
  };
  const __m512d pasoSeguroGrande = _mm512_set1_pd(tolerancia * 1.001 / cosEps);
  const __m512d pasoSeguroPequeno = _mm512_set1_pd(tolerancia * 0.999 * cosEps);

  // The first pass from the estimates, longitudes: tan δ = sin δ / √(1 - sin² δ).
  const __m512d inicio = Normaliza8(_mm512_loadu_pd(c.estimacion));
  const __m512d senDelta = _mm512_mul_pd(simd::Seno8(inicio), _mm512_set1_pd(senEps));
  const __m512d cosDelta =
      _mm512_maskz_sqrt_pd(0xFF, _mm512_sub_pd(_mm512_set1_pd(1.0), _mm512_mul_pd(senDelta, senDelta)));
  __m512d alfa = paso(_mm512_div_pd(senDelta, cosDelta));
  __m512d lambda = Longitud8(alfa, cosEps);
  __mmask8 convergido = _mm512_cmp_pd_mask(_mm512_abs_pd(DiferenciaSigno8(lambda, inicio)), tol, _CMP_LT_OQ);
  __mmask8 alDia = 0xFF;  // lane k of lambda is the longitude of lane k of alfa
  __m512i n = _mm512_set1_epi64(1);
  for (int pasada = 1; pasada < maxIteraciones; ++pasada) {
    const __mmask8 activo = static_cast<__mmask8>(~convergido);
    if (activo == 0) break;
    n = _mm512_mask_add_epi64(n, activo, n, _mm512_set1_epi64(1));
    const __m512d anterior = alfa;
    alfa = _mm512_mask_blend_pd(activo, alfa, paso(_mm512_mul_pd(_mm512_set1_pd(tanEps), simd::Seno8(anterior))));
    const __m512d d = _mm512_abs_pd(DiferenciaSigno8(alfa, anterior));
    const __mmask8 grande = activo & _mm512_cmp_pd_mask(d, pasoSeguroGrande, _CMP_GE_OQ);
    const __mmask8 pequeno = activo & _mm512_cmp_pd_mask(d, pasoSeguroPequeno, _CMP_LT_OQ);
    const __mmask8 banda = activo & static_cast<__mmask8>(~(grande | pequeno));
    alDia = static_cast<__mmask8>(alDia & ~(grande | pequeno));
    convergido = static_cast<__mmask8>(convergido | pequeno);
    if (banda) {
      // The stop test on the longitudes themselves.
      const __m512d previa = _mm512_mask_blend_pd(alDia, Longitud8(anterior, cosEps), lambda);
      const __m512d nueva = Longitud8(alfa, cosEps);
      lambda = _mm512_mask_blend_pd(banda, lambda, nueva);
      alDia = static_cast<__mmask8>(alDia | banda);
      convergido = static_cast<__mmask8>(
          convergido | (banda & _mm512_cmp_pd_mask(_mm512_abs_pd(DiferenciaSigno8(nueva, previa)), tol, _CMP_LT_OQ)));
    }
  }
  if (alDia != 0xFF) lambda = _mm512_mask_blend_pd(alDia, Longitud8(alfa, cosEps), lambda);
  _mm512_storeu_pd(lambdas, lambda);
  alignas(64) long long cuenta[8];
  _mm512_store_si512(cuenta, n);
  for (int k = 0; k < 8; ++k) iteraciones[k] = static_cast<int>(cuenta[k]);
}

#pragma GCC diagnostic pop
#endif

}  // namespace

bool OchoCuspides(const TOchoCuspides& c, double phi, double eps, double tolerancia, int maxIteraciones,
                  double lambdas[8], int iteraciones[8]) {
#if MERIVANT_SIMD_X86
  if (estado::casas != TRutaCasas::AVX512) return false;
  OchoCuspidesAVX512(c, phi, eps, tolerancia, maxIteraciones, lambdas, iteraciones);
  return true;
#else
  return false;
#endif
}

}  // namespace astro::fast
