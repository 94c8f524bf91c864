#include "astro/houses.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "astro/simd_trig.h"

namespace astro {

namespace {

constexpr double kSegundosArcoARad = kPi / 648000.0;

double Grados(double radianes) { return ReduceGrados(radianes * kRadAGrad); }

// The intermediate cusps: index 1..12, fraction, below the horizon, forward, and the first
// estimate, chosen by `desde`.
enum class TEstimacion { MC, MCAsc, MCDesc, IC, ICAsc, ICDesc };
struct TCuspideIntermedia {
  int cuspide;
  double fraccion;
  bool bajo;
  bool adelante;
  TEstimacion desde;
};
constexpr std::array<TCuspideIntermedia, 8> kIntermedias = {{
    {11, 1.0 / 3.0, false, true, TEstimacion::MC},
    {12, 2.0 / 3.0, false, true, TEstimacion::MCAsc},
    {9, 1.0 / 3.0, false, false, TEstimacion::MC},
    {8, 2.0 / 3.0, false, false, TEstimacion::MCDesc},
    {3, 1.0 / 3.0, true, false, TEstimacion::IC},
    {2, 2.0 / 3.0, true, false, TEstimacion::ICDesc},
    {5, 1.0 / 3.0, true, true, TEstimacion::IC},
    {6, 2.0 / 3.0, true, true, TEstimacion::ICAsc},
}};

}  // namespace

double NormalizeRadians(double x) {
  if (!std::isfinite(x)) return std::nan("");
  // The iteration's angles lie within a turn or two of the range; there x - 2π is exact, as
  // fmod is, and cheaper.
  if (x >= 0 && x < kDosPi) return x;
  if (x >= kDosPi && x < 2 * kDosPi) {
    const double r = x - kDosPi;
    return r >= kDosPi ? 0.0 : r;
  }
  double r = std::fmod(x, kDosPi);
  if (r < 0) r += kDosPi;
  return r >= kDosPi ? 0.0 : r;
}

double SignedAngleDifference(double a, double b) {
  const double d = NormalizeRadians(a - b);
  return d > kPi ? d - kDosPi : d;
}

double SemiArcoDiurno(double phi, double eps, double lambda) {
  const double delta = std::asin(std::sin(lambda) * std::sin(eps));
  const double c = std::clamp(-std::tan(phi) * std::tan(delta), -1.0, 1.0);
  return std::acos(c);
}

double LongitudDeAscensionRecta(double alfa, double eps) {
  return NormalizeRadians(std::atan2(std::sin(alfa) / std::cos(eps), std::cos(alfa)));
}

namespace {

// The iteration as written: from λ to its declination, the semi-arc, the right ascension and
// back to λ at every pass. The reference of the one below.
double IteraCuspideDirecta(double base, double phi, double eps, double fraccion, bool bajoHorizonte, bool adelante,
                           double estimacion, double tolerancia, int maxIteraciones, int* iteraciones) {
  if (bajoHorizonte) base = NormalizeRadians(base + kPi);
  const double s = adelante ? 1.0 : -1.0;
  // SemiArcoDiurno and LongitudDeAscensionRecta with their constant factors taken once.
  const double menosTanPhi = -std::tan(phi);
  const double senEps = std::sin(eps);
  const double cosEps = std::cos(eps);
  double anterior = NormalizeRadians(estimacion);
  double lambda = anterior;
  int n = 0;
  while (n < maxIteraciones) {
    ++n;
    const double delta = std::asin(std::sin(anterior) * senEps);
    double h = std::acos(std::clamp(menosTanPhi * std::tan(delta), -1.0, 1.0));
    if (bajoHorizonte) h = kPi - h;  // nocturnal semi-arc
    const double alfa = NormalizeRadians(s * fraccion * h + base);
    lambda = NormalizeRadians(std::atan2(std::sin(alfa) / cosEps, std::cos(alfa)));
    if (std::fabs(SignedAngleDifference(lambda, anterior)) < tolerancia) break;
    anterior = lambda;
  }
  if (iteraciones) *iteraciones = n;
  return lambda;
}

// Apart, so the passes below take a sine alone and not the slower sine-and-cosine the compiler
// would merge them into.
[[gnu::noinline]] double LongitudDeAlfa(double alfa, double cosEps) {
  return NormalizeRadians(std::atan2(std::sin(alfa) / cosEps, std::cos(alfa)));
}

TRutaCasas MejorRutaCasas() {
#if MERIVANT_SIMD_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return TRutaCasas::AVX512;
#endif
  return TRutaCasas::Escalar;
}

TRutaCasas& Ruta() {
  static TRutaCasas ruta = MejorRutaCasas();
  return ruta;
}

bool CasasDirectas() { return Ruta() == TRutaCasas::Directa; }

}  // namespace

void FuerzaCasasDirectas(bool directas) { Ruta() = directas ? TRutaCasas::Directa : MejorRutaCasas(); }

TRutaCasas RutaCasas() { return Ruta(); }

bool EligeRutaCasas(TRutaCasas ruta) {
  if (ruta == TRutaCasas::AVX512 && MejorRutaCasas() != TRutaCasas::AVX512) return false;
  Ruta() = ruta;
  return true;
}

// The same passes carried on the right ascension α of the cusp: the ecliptic point of right
// ascension α has tan δ = tan ε sin α, so a pass costs a sine and an arc cosine, and λ is taken
// from α only at the end. The stop test on λ is decided from the step of α, λ moving between
// cos ε and 1 / cos ε times as fast; only a step within that band takes the two λ.
double IteraCuspidePlacidus(double base, double phi, double eps, double fraccion, bool bajoHorizonte,
                            bool adelante, double estimacion, double tolerancia, int maxIteraciones,
                            int* iteraciones) {
  if (CasasDirectas())
    return IteraCuspideDirecta(base, phi, eps, fraccion, bajoHorizonte, adelante, estimacion, tolerancia,
                               maxIteraciones, iteraciones);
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

// The passes of IteraCuspidePlacidus for eight cusps at once, one per lane, each lane stopping
// as the one-cusp passes stop it.
struct TOchoCuspides {
  double base[8];        // right ascension the semi-arc is counted from
  double sf[8];          // ± the fraction of the semi-arc
  bool bajo[8];          // nocturnal semi-arc
  double estimacion[8];  // first estimate, a longitude
};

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
    const __m512d arg = _mm512_maskz_min_pd(
        0xFF, _mm512_maskz_max_pd(0xFF, _mm512_mul_pd(menosTanPhi, tanDelta), _mm512_set1_pd(-1.0)),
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

double OblicuidadEcliptica(const TFechaJuliana& F) {
  const double T = (F.JDTT - 2451545.0) / 36525.0;
  const double segundos =
      84381.406 + T * (-46.836769 + T * (-0.0001831 + T * (0.0020034 + T * (-0.000000576 + T * -0.0000000434))));
  return segundos * kSegundosArcoARad;
}

namespace {

// The Ascendant and the Midheaven in radians, with what the intermediate cusps need.
struct TAngulosPlacidus {
  double phi;
  double asc;
  double mc;
  double ramc;  // apparent
  double eps;   // true obliquity
};

bool AngulosPlacidus(const TFechaJuliana& F, double latitud, double longitud, TAngulosPlacidus& a) {
  // A corrupted place (NaN, inf, beyond a pole) would give NaN cusps.
  if (!std::isfinite(latitud) || !std::isfinite(longitud) || std::fabs(latitud) > 90.0) return false;
  a.phi = latitud * kGradARad;
  const double ramc0 = TiempoSidereoLocal(F, longitud) * kGradARad;
  const double eps0 = OblicuidadEcliptica(F);
  a.asc = std::atan2(-std::cos(ramc0), std::tan(a.phi) * std::sin(eps0) + std::cos(eps0) * std::sin(ramc0)) + kPi;
  a.ramc = TiempoSidereoAparenteLocal(F, longitud) * kGradARad;
  a.eps = OblicuidadVerdadera(F);
  a.mc = std::atan2(std::sin(a.ramc), std::cos(a.eps) * std::cos(a.ramc));
  return true;
}

}  // namespace

bool CalculaAngulosPlacidus(const TFechaJuliana& F, double latitud, double longitud, double& asc, double& mc) {
  TAngulosPlacidus a;
  if (!AngulosPlacidus(F, latitud, longitud, a)) {
    asc = mc = 0;
    return false;
  }
  asc = Grados(a.asc);
  mc = Grados(a.mc);
  return true;
}

bool CalculaCasasPlacidus(const TFechaJuliana& F, double latitud, double longitud, std::array<double, 12>& cuspides,
                          std::array<int, 12>* iteraciones) {
  cuspides.fill(0.0);
  if (iteraciones) iteraciones->fill(0);
  TAngulosPlacidus a;
  if (!AngulosPlacidus(F, latitud, longitud, a)) return false;
  const double phi = a.phi;
  const double asc = a.asc;
  const double desc = NormalizeRadians(asc + kPi);
  const double ramc = a.ramc;
  const double eps = a.eps;
  const double mc = a.mc;
  const double ic = NormalizeRadians(mc + kPi);

  cuspides[0] = Grados(asc);
  cuspides[6] = ReduceGrados(cuspides[0] + 180.0);
  cuspides[9] = Grados(mc);
  cuspides[3] = ReduceGrados(cuspides[9] + 180.0);

  TOchoCuspides ocho{};
  for (std::size_t k = 0; k < kIntermedias.size(); ++k) {
    const TCuspideIntermedia& c = kIntermedias[k];
    double estimacion = 0;
    switch (c.desde) {
      case TEstimacion::MC: estimacion = mc; break;
      case TEstimacion::MCAsc: estimacion = NormalizeRadians(mc + asc) / 2; break;
      case TEstimacion::MCDesc: estimacion = NormalizeRadians(mc + desc) / 2; break;
      case TEstimacion::IC: estimacion = ic; break;
      case TEstimacion::ICAsc: estimacion = NormalizeRadians(ic + asc) / 2; break;
      case TEstimacion::ICDesc: estimacion = NormalizeRadians(ic + desc) / 2; break;
    }
    ocho.base[k] = c.bajo ? NormalizeRadians(ramc + kPi) : ramc;
    ocho.sf[k] = (c.adelante ? 1.0 : -1.0) * c.fraccion;
    ocho.bajo[k] = c.bajo;
    ocho.estimacion[k] = estimacion;
  }
  double lambda[8];
  int n[8];
#if MERIVANT_SIMD_X86
  if (Ruta() == TRutaCasas::AVX512) {
    OchoCuspidesAVX512(ocho, phi, eps, kToleranciaPlacidus, kMaxIteracionesPlacidus, lambda, n);
  } else
#endif
  {
    for (std::size_t k = 0; k < kIntermedias.size(); ++k) {
      const TCuspideIntermedia& c = kIntermedias[k];
      lambda[k] = IteraCuspidePlacidus(ramc, phi, eps, c.fraccion, c.bajo, c.adelante, ocho.estimacion[k],
                                       kToleranciaPlacidus, kMaxIteracionesPlacidus, &n[k]);
    }
  }
  for (std::size_t k = 0; k < kIntermedias.size(); ++k) {
    cuspides[kIntermedias[k].cuspide - 1] = Grados(lambda[k]);
    if (iteraciones) (*iteraciones)[kIntermedias[k].cuspide - 1] = n[k];
  }
  return true;
}

bool CalculaAscendente(const TFechaJuliana& F, double latitud, double longitud, double& lon) {
  double mc;
  return CalculaAngulosPlacidus(F, latitud, longitud, lon, mc);
}

bool CalculaMedioCielo(const TFechaJuliana& F, double latitud, double longitud, double& lon) {
  double asc;
  return CalculaAngulosPlacidus(F, latitud, longitud, asc, lon);
}

bool CasasPolares(const TFechaJuliana& F, double latitud) {
  return std::fabs(latitud) > 90.0 - OblicuidadVerdadera(F) * kRadAGrad;
}

}  // namespace astro
