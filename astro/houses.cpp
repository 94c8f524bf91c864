#include "astro/houses.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "astro/fast/fast_paths.h"

namespace astro {

namespace {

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
// back to λ at every pass. The reference of the fast routes.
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

}  // namespace

// The passes as written, or on the right ascension by the fast route.
double IteraCuspidePlacidus(double base, double phi, double eps, double fraccion, bool bajoHorizonte, bool adelante,
                            double estimacion, double tolerancia, int maxIteraciones, int* iteraciones) {
  if (fast::RutaCasas() == fast::TRutaCasas::Directa)
    return IteraCuspideDirecta(base, phi, eps, fraccion, bajoHorizonte, adelante, estimacion, tolerancia,
                               maxIteraciones, iteraciones);
  return fast::IteraCuspideAscension(base, phi, eps, fraccion, bajoHorizonte, adelante, estimacion, tolerancia,
                                     maxIteraciones, iteraciones);
}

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
  // Beyond the polar circles, while the Midheaven is below the horizon, the formula gives the
  // ecliptic point setting in the west (the Midheaven then lies less than 180° ahead of it);
  // the Ascendant is the opposite point, the one rising. Elsewhere this never happens.
  if (NormalizeRadians(a.mc - a.asc) < kPi) a.asc = NormalizeRadians(a.asc + kPi);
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

  fast::TOchoCuspides ocho{};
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
  if (!fast::OchoCuspides(ocho, phi, eps, kToleranciaPlacidus, kMaxIteracionesPlacidus, lambda, n)) {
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

bool CuspidesPlacidusAsentadas(const TFechaJuliana& F, double latitud, double longitud,
                               const std::array<double, 12>& cuspides) {
  TAngulosPlacidus a;
  if (!AngulosPlacidus(F, latitud, longitud, a)) return false;
  const double menosTanPhi = -std::tan(a.phi);
  const double senEps = std::sin(a.eps);
  for (const TCuspideIntermedia& c : kIntermedias) {
    const double lambda = cuspides[static_cast<std::size_t>(c.cuspide - 1)] * kGradARad;
    // The unclamped cosine of the semi-arc: at ±1 or beyond, the point never sets or never rises.
    const double cosenoSemiarco = menosTanPhi * std::tan(std::asin(std::sin(lambda) * senEps));
    if (!(std::fabs(cosenoSemiarco) < 1.0)) return false;
    const double siguiente = IteraCuspideDirecta(a.ramc, a.phi, a.eps, c.fraccion, c.bajo, c.adelante, lambda,
                                                 kToleranciaPlacidus, /*maxIteraciones=*/1, nullptr);
    if (!(std::fabs(SignedAngleDifference(siguiente, lambda)) < kToleranciaAsentadaPlacidus)) return false;
  }
  return true;
}

bool CuspidesEnOrden(const std::array<double, 12>& cuspides) {
  double anterior = 0;  // degrees ahead of cusp 1
  for (std::size_t k = 1; k <= 12; ++k) {
    const double delante = k == 12 ? 360.0 : ReduceGrados(cuspides[k] - cuspides[0]);
    if (!(delante > anterior)) return false;
    anterior = delante;
  }
  return true;
}

std::array<double, 12> CuspidesPorfirio(double asc, double mc) {
  const double ic = ReduceGrados(mc + 180.0);
  const double desc = ReduceGrados(asc + 180.0);
  std::array<double, 12> c{};
  // From each angle (cusps 1, 4, 7, 10) a third and two thirds of the way to the next.
  const double angulos[4] = {ReduceGrados(asc), ic, desc, ReduceGrados(mc)};
  for (std::size_t q = 0; q < 4; ++q) {
    const double desde = angulos[q];
    const double cuadrante = ReduceGrados(angulos[(q + 1) % 4] - desde);
    c[3 * q] = desde;
    c[3 * q + 1] = ReduceGrados(desde + cuadrante / 3.0);
    c[3 * q + 2] = ReduceGrados(desde + 2.0 * cuadrante / 3.0);
  }
  return c;
}

}  // namespace astro
