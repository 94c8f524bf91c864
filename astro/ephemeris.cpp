/*
 * Computes geocentric longitudes of date, in degrees, for every chart code that has a method here.
 * CalculaPosicionAstro picks the method by code: the VSOP series for the Sun and planets, tables
 * or Meeus' lunar theory for the Moon, tables alone for Plutón and the asteroids, mean-node
 * formulas for the nodes, and linear precession for three stars. The series paths share a
 * per-thread cache of four moment frames, each holding the Earth, precession, nutation and
 * obliquity. PreparaMarcos fills the frames for a batch in one pass, and Marco fills them one
 * moment at a time. TEfemerideReal passes each Efemeride call on to these free functions.
 */
#include "astro/ephemeris.h"

#include <algorithm>
#include <cmath>

#include "astro/astro_error.h"
#include "astro/chart_points.h"
#include "astro/fast/fast_paths.h"
#include "astro/houses.h"
#include "astro/tabulated.h"
#include "astro/vsop_series.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/po_catalog.h"

namespace astro {

namespace {

// One periodic term of the Moon's longitude: Coef sin(D d + M m + Mp m' + F f), degrees.
struct TTerminoLunar {
  // Integer multipliers of D, M, M' and F. LongitudLunaTeoria scales a term with M of ±1 by E, and
  // one with M of ±2 by E².
  int D;
  int M;
  int Mp;
  int F;
  double Coef;
};

#include "astro/data/lunar_terms.inc"

constexpr double kCosEps2000 = 0.917482062069259;  // ε0 = 23.4392911°
constexpr double kSinEps2000 = 0.3977771559317358;

// Date-time of 2025-01-01 00:00, the epoch of the star longitudes, and their precession in
// degrees per Julian year (50.29").
constexpr double kEpocaEstrellas = 45658.0;
constexpr double kPrecesionAnual = 0.013969444444444444;
constexpr double kSpica2025 = 204.18916666666667;    // 204°11'21"
constexpr double kRegulus2025 = 150.18055555555554;  // 150°10'50"
constexpr double kAlgol2025 = 56.520833333333336;    // 56°31'15"

// Julian centuries of TT from JD 2451545.0; for example, JDTT 2488070.0 gives T = 1.0.
double SiglosTT(const TFechaJuliana& F) { return (F.JDTT - 2451545.0) / 36525.0; }

// [[noreturn]] lets the default branch of CalculaPosicionAstro end without a return value.
[[noreturn]] void NoCalculable(int code) {
  throw ErrorAstro(NombreAstro(code) + ": " +
                   tk::Traduce("serrornocalculable", "la posición no se puede calcular aquí") + ".");
}

// The range test depends on the codes ptMarte..ptNeptuno being contiguous.
bool EsPlanetaVSOP(int code) {
  return code == ptMercurio || code == ptVenus || (code >= ptMarte && code <= ptNeptuno);
}

// Codes that LongitudTabulada alone answers; outside their table years they give false.
bool SoloTabla(int code) { return (code >= ptQuiron && code <= ptVesta) || (code >= ptCeres && code <= ptPholus); }

// What every body shares at one moment (all from F.JDTT): the Earth, the precession matrix,
// the nutation and the true obliquity. A chart asks for them some twenty times at each of a few
// moments, so the last four moments are kept; the values are the ones computed afresh.
struct TMarcoFecha {
  // A NaN equals nothing, so MarcoGuardado never matches an unused slot.
  double jdtt = std::nan("");
  TVector3 tierra;
  TMatriz3 precesion{};
  double dpsi = 0;
  double oblicuidad = 0;
  double cosOblicuidad = 1;  // of `oblicuidad`, as RotaAEclipticaFecha takes them
  double senOblicuidad = 0;
};

// Bounds both the cache and one batch: PreparaMarcos ignores moments past this count.
constexpr int kMarcosGuardados = 4;

struct TMarcos {
  std::array<TMarcoFecha, kMarcosGuardados> marcos;
  int siguiente = 0;  // the slot the next new moment takes
};

TMarcos& Marcos() {
  // Each thread has its own frames, so they need no lock; another thread computes the same moment
  // again.
  thread_local TMarcos m;
  return m;
}

// Exact equality on JDTT: moments that differ by any amount get separate frames.
const TMarcoFecha* MarcoGuardado(double jdtt) {
  for (const TMarcoFecha& m : Marcos().marcos)
    if (m.jdtt == jdtt) return &m;
  return nullptr;
}

// The frames of up to kMarcosGuardados moments, the Earths of the missing ones in one pass; the
// kept frames of these moments stay. Returns the frame of F[0].
const TMarcoFecha& PreparaMarcos(const TFechaJuliana* F, int n) {
  TMarcos& todos = Marcos();
  // Callers that pass more moments, such as the Sun's batch in CalculaPosicionesAstro, still get
  // the rest from Marco, one at a time.
  n = std::min(n, kMarcosGuardados);
  // A slot that already holds a moment of this batch must not be overwritten while the batch still
  // reads it.
  const auto enLote = [&](double jdtt) {
    for (int i = 0; i < n; ++i)
      if (F[i].JDTT == jdtt) return true;
    return false;
  };
  TMarcoFecha* destino[kMarcosGuardados];
  const TFechaJuliana* nuevos[kMarcosGuardados];
  double t[kMarcosGuardados];
  // m counts the new moments; destino, nuevos and t fill in step up to m.
  int m = 0;
  for (int i = 0; i < n; ++i) {
    // Kept moments and repeats within the batch are computed once at most.
    if (MarcoGuardado(F[i].JDTT)) continue;
    bool repetido = false;
    for (int j = 0; j < m; ++j) repetido = repetido || nuevos[j]->JDTT == F[i].JDTT;
    if (repetido) continue;
    // The next slot that holds none of these moments.
    int slot = todos.siguiente;
    // At most three slots can be taken here: the current moment is neither kept nor placed yet. So
    // the search stops at a free slot.
    for (int intento = 0; intento < kMarcosGuardados; ++intento) {
      slot = (todos.siguiente + intento) % kMarcosGuardados;
      bool ocupado = enLote(todos.marcos[static_cast<std::size_t>(slot)].jdtt);
      // Slots chosen earlier in this pass still hold their old jdtt until it is set at the end, so
      // they are checked by address.
      for (int j = 0; j < m; ++j) ocupado = ocupado || destino[j] == &todos.marcos[static_cast<std::size_t>(slot)];
      if (!ocupado) break;
    }
    // Round-robin replacement: the oldest frame goes first. For example, siguiente 3 with slot 3
    // free makes the next start at 0.
    todos.siguiente = (slot + 1) % kMarcosGuardados;
    destino[m] = &todos.marcos[static_cast<std::size_t>(slot)];
    nuevos[m] = &F[i];
    // The VSOP series take Julian millennia from J2000.
    t[m] = MileniosDesdeJ2000(F[i].JDTT);
    ++m;
  }
  if (m > 0) {
    double x[kMarcosGuardados], y[kMarcosGuardados], z[kMarcosGuardados];
    // One pass over the Earth's series gives all m new vectors.
    EvaluaSeriesVSOPMomentos(SeriesVSOPAstro(ptTierra), t, m, x, y, z);
    for (int j = 0; j < m; ++j) {
      TMarcoFecha& marco = *destino[j];
      marco.tierra = {x[j], y[j], z[j]};
      marco.precesion = MatrizPrecesion(*nuevos[j]);
      double deps;
      Nutacion(*nuevos[j], marco.dpsi, deps);
      // True obliquity is the mean obliquity plus Δε. Its cosine and sine are stored so that
      // LongitudDeFecha does no trigonometry for it.
      marco.oblicuidad = OblicuidadMedia(*nuevos[j]) + deps;
      marco.cosOblicuidad = std::cos(marco.oblicuidad);
      marco.senOblicuidad = std::sin(marco.oblicuidad);
      // Set last, so the slot becomes findable only once its frame is complete.
      marco.jdtt = nuevos[j]->JDTT;
    }
  }
  // F[0] may have been kept before this call and need no new slot.
  if (const TMarcoFecha* primero = MarcoGuardado(F[0].JDTT)) return *primero;
  return *destino[0];  // a moment that equals no other (NaN) is found by no search
}

// On a miss, the moment is computed and stored in the next free slot.
const TMarcoFecha& Marco(const TFechaJuliana& F) {
  if (const TMarcoFecha* m = MarcoGuardado(F.JDTT)) return *m;
  return PreparaMarcos(&F, 1);
}

// Geocentric vector of the J2000 ecliptic to the longitude of date, radians, not reduced:
// J2000 equator, precession, ecliptic of date by the true obliquity, plus Δψ.
double LongitudDeFecha(const TFechaJuliana& F, const TVector3& geocentrico) {
  const TMarcoFecha& m = Marco(F);
  const TVector3 ecuador = AplicaMatriz(m.precesion, RotateToEquatorJ2000(geocentrico));
  // RotaAEclipticaFecha with the frame's cosine and sine of the obliquity.
  const double c = m.cosOblicuidad, s = m.senOblicuidad;
  const TVector3 ecliptica{ecuador.X, ecuador.Y * c + ecuador.Z * s, ecuador.Z * c - ecuador.Y * s};
  // atan2 gives a value in (-π, π]; callers reduce the result after their own corrections.
  return std::atan2(ecliptica.Y, ecliptica.X) + m.dpsi;
}

// The Sun's geocentric vector is the negation of this vector, and a planet's is the planet minus
// it.
TVector3 Tierra(const TFechaJuliana& F) { return Marco(F).tierra; }

// Meeus' fundamental arguments, degrees before reduction.
double ElongacionMedia(double T) {
  // Shared by the lunar theory and the true-node correction.
  return 297.8501921 + 445267.1114034 * T - 0.0018819 * T * T + T * T * T / 545868.0 - T * T * T * T / 113065000.0;
}
double AnomaliaMediaSol(double T) {
  return 357.5291092 + 35999.0502909 * T - 0.0001536 * T * T + T * T * T / 24490000.0;
}
double ArgumentoLatitud(double T) {
  return 93.272095 + 483202.0175233 * T - 0.0036539 * T * T - T * T * T / 3526000.0 + T * T * T * T / 863310000.0;
}

}  // namespace

// Rotation about X by the fixed J2000 mean obliquity; the obliquity of date comes from the frame
// instead.
TVector3 RotateToEquatorJ2000(const TVector3& v) {
  return {v.X, v.Y * kCosEps2000 - v.Z * kSinEps2000, v.Y * kSinEps2000 + v.Z * kCosEps2000};
}

TMatriz3 MatrizPrecesion(const TFechaJuliana& F) {
  const double T = SiglosTT(F);
  // ζ, z and θ are cubics of T in arcseconds. At T = 0 all three are zero and the matrix is the
  // identity.
  const double zeta = ArcsecToRadians(2306.2181 * T + 0.30188 * T * T + 0.017998 * T * T * T);
  const double z = ArcsecToRadians(2306.2181 * T + 1.09468 * T * T + 0.018203 * T * T * T);
  const double theta = ArcsecToRadians(2004.3109 * T - 0.42665 * T * T - 0.041833 * T * T * T);
  const double cZeta = std::cos(zeta), sZeta = std::sin(zeta);
  const double cZ = std::cos(z), sZ = std::sin(z);
  const double cTheta = std::cos(theta), sTheta = std::sin(theta);
  return {cZeta * cTheta * cZ - sZeta * sZ,
          -sZeta * cTheta * cZ - cZeta * sZ,
          -sTheta * cZ,
          cZeta * cTheta * sZ + sZeta * cZ,
          -sZeta * cTheta * sZ + cZeta * cZ,
          -sTheta * sZ,
          cZeta * sTheta,
          -sZeta * sTheta,
          cTheta};
}

// Row-major product P·v.
TVector3 AplicaMatriz(const TMatriz3& P, const TVector3& v) {
  return {P[0] * v.X + P[1] * v.Y + P[2] * v.Z, P[3] * v.X + P[4] * v.Y + P[5] * v.Z,
          P[6] * v.X + P[7] * v.Y + P[8] * v.Z};
}

// LongitudDeFecha does the same rotation with the frame's cached cosine and sine.
TVector3 RotaAEclipticaFecha(const TVector3& v, double oblicuidad) {
  const double c = std::cos(oblicuidad), s = std::sin(oblicuidad);
  return {v.X, v.Y * c + v.Z * s, v.Z * c - v.Y * s};
}

double LongitudAparenteSol(const TFechaJuliana& F) {
  const TVector3 t = Tierra(F);
  const TVector3 sol{-t.X, -t.Y, -t.Z};
  const double R = std::sqrt(sol.X * sol.X + sol.Y * sol.Y + sol.Z * sol.Z);
  // Annual aberration, -20.4898"/R with R in AU.
  const double lambda = LongitudDeFecha(F, sol) - ArcsecToRadians(20.4898) / R;
  return ReduceGrados(lambda * kRadAGrad);
}

bool LongitudSol(const TFechaJuliana& F, double& lon) {
  lon = LongitudAparenteSol(F);
  return true;
}

bool LongitudPlanetaVSOP(const TFechaJuliana& F, int code, double& lon) {
  LongitudesPlanetaVSOP(&F, 1, code, &lon);
  return true;
}

void LongitudesPlanetaVSOP(const TFechaJuliana* F, int n, int code, double* lon) {
  // Codes without a geocentric series get empty series and throw.
  const TSeriesVSOP series = EsPlanetaVSOP(code) ? SeriesVSOPAstro(code) : TSeriesVSOP{};
  if (series[0].empty() || series[1].empty())
    throw ErrorAstro("No hay datos para calcular la longitud de: " + NombreAstro(code));
  constexpr int kLote = fast::kMaxMomentosVSOP;
  for (int base = 0; base < n; base += kLote) {
    // The last chunk takes the remainder of n.
    const int m = std::min(kLote, n - base);
    double t[kLote], x[kLote], y[kLote], z[kLote];
    for (int j = 0; j < m; ++j) t[j] = MileniosDesdeJ2000(F[base + j].JDTT);
    EvaluaSeriesVSOPMomentos(series, t, m, x, y, z);
    // PreparaMarcos takes at most four moments of the chunk; any others get their frame from Marco
    // on first use.
    if (m > 1) PreparaMarcos(F + base, m);
    for (int j = 0; j < m; ++j) {
      const TFechaJuliana& Fj = F[base + j];
      const TVector3 tierra = Tierra(Fj);
      // Geometric: the planet where it is at F, no light-time.
      lon[base + j] =
          ReduceGrados(LongitudDeFecha(Fj, {x[j] - tierra.X, y[j] - tierra.Y, z[j] - tierra.Z}) * kRadAGrad);
    }
  }
}

// Meeus, Astronomical Algorithms, ch. 47, longitude only.
double LongitudLunaTeoria(const TFechaJuliana& F, bool conNutacion) {
  const double T = SiglosTT(F);
  // Lp stays in degrees, because it is added to the degree sum at the end. The other arguments
  // become radians.
  const double Lp = ReduceGrados(218.3164477 + 481267.88123421 * T - 0.0015786 * T * T + T * T * T / 538841.0 -
                                 T * T * T * T / 65194000.0);
  const double D = ReduceGrados(ElongacionMedia(T)) * kGradARad;
  const double M = ReduceGrados(AnomaliaMediaSol(T)) * kGradARad;
  const double Mp = ReduceGrados(134.9633964 + 477198.8675055 * T + 0.0087414 * T * T + T * T * T / 69699.0 -
                                 T * T * T * T / 14712000.0) *
                    kGradARad;
  const double Fa = ReduceGrados(ArgumentoLatitud(T)) * kGradARad;
  // Eccentricity factor for the terms that depend on M.
  const double E = 1.0 - 0.002516 * T - 0.0000074 * T * T;
  const double A1 = ReduceGrados(119.75 + 131.849 * T) * kGradARad;
  const double A2 = ReduceGrados(53.09 + 479264.29 * T) * kGradARad;

  // The three additive terms, in degrees; Lp is converted to radians only inside the sine.
  double suma = 0.003958 * std::sin(A1) + 0.001962 * std::sin(Lp * kGradARad - Fa) + 0.000318 * std::sin(A2);
  for (const TTerminoLunar& t : kTablaTerminosLunares) {
    double termino = t.Coef * std::sin(t.D * D + t.M * M + t.Mp * Mp + t.F * Fa);
    if (t.M == 1 || t.M == -1) termino *= E;
    if (t.M == 2 || t.M == -2) termino *= E * E;
    suma += termino;
  }
  double nutacion = 0;
  if (conNutacion) {
    double dpsi, deps;
    Nutacion(F, dpsi, deps);
    nutacion = dpsi * kRadAGrad;
  }
  // Lp, the periodic terms and the optional Δψ, all in degrees, reduced once.
  return ReduceGrados(Lp + suma + nutacion);
}

bool LongitudLuna(const TFechaJuliana& F, double& lon) {
  // The theory is used only when the tables have no value for the moment.
  if (!LongitudTabulada(F, ptLuna, lon)) lon = LongitudLunaTeoria(F);
  return true;
}

double LongitudNodoMedio(const TFechaJuliana& F) {
  const double T = SiglosTT(F);
  // The polynomial is in arcseconds; dividing by 3600 gives degrees.
  return ReduceGrados(
      (450160.398036 - 6962890.5431 * T + 7.4722 * T * T + 0.007702 * T * T * T - 0.00005939 * T * T * T * T) / 3600.0);
}

double CorreccionNodoVerdadero(const TFechaJuliana& F) {
  const double T = SiglosTT(F);
  // Each argument is converted to radians and reduced before the sines.
  const auto rad = [](double grados) { return ReduceRadianesPi(grados * kGradARad); };
  const double D = rad(ElongacionMedia(T));
  const double M = rad(AnomaliaMediaSol(T));
  // The T³ coefficient differs from the Moon theory's 1/69699 and the T⁴ sign is +: kept as the
  // program always had it (effect below 1e-6°).
  const double Mp = rad(134.9633964 + 477198.8675055 * T + 0.0087414 * T * T + 1.4347222879803272e-05 * T * T * T +
                        T * T * T * T / 14712000.0);
  const double Fa = rad(ArgumentoLatitud(T));
  // The coefficients are in arcseconds; dividing by 3600 gives degrees.
  return (5392.67 * std::sin(2 * (Fa - D)) - 541.06 * std::sin(M) - 442.25 * std::sin(2 * D) +
          423.31 * std::sin(2 * Fa) - 291.03 * std::sin(2 * (Mp - Fa))) /
         3600.0;
}

bool LongitudNodoLunar(const TFechaJuliana& F, bool verdadero, double& lon) {
  // Only the true node has a table; the mean node always comes from the formula.
  if (verdadero && LongitudTabulada(F, ptNodoNorteVerdadero, lon)) return true;
  const double medio = LongitudNodoMedio(F);
  lon = verdadero ? ReduceGrados(medio + CorreccionNodoVerdadero(F)) : medio;
  return true;
}

// For example, a north node of 10 gives -170, reduced to 190.
double LongitudNodoSur(double norte) { return ReduceGrados(norte - 180.0); }

bool PosicionEstrellaFija(const TFechaJuliana& F, int code, double& lon) {
  double epoca;
  switch (code) {
    case ptSpica: epoca = kSpica2025; break;
    case ptRegulus: epoca = kRegulus2025; break;
    case ptAlgol: epoca = kAlgol2025; break;
    default: throw ErrorAstro("PosicionEstrellaFija: astro desconocido o no es una estrella fija.");
  }
  // Linear days, so moments before 1899-12-30 step correctly; not reduced.
  lon = epoca + tk::DiferenciaDias(F.FechaHora, kEpocaEstrellas) * kPrecesionAnual / 365.25;
  return true;
}

double LongitudSpica(const TFechaJuliana& F) {
  double lon;
  PosicionEstrellaFija(F, ptSpica, lon);
  return lon;
}

double LongitudRegulus(const TFechaJuliana& F) {
  double lon;
  PosicionEstrellaFija(F, ptRegulus, lon);
  return lon;
}

double LongitudAlgol(const TFechaJuliana& F) {
  double lon;
  PosicionEstrellaFija(F, ptAlgol, lon);
  return lon;
}

bool CalculaPosicionAstro(TFechaJuliana F, int code, double& lon) {
  // The Sun is tested before EsPlanetaVSOP, because it takes the aberration path.
  if (code == ptSol) return LongitudSol(F, lon);
  if (code == ptLuna) return LongitudLuna(F, lon);
  if (EsPlanetaVSOP(code)) return LongitudPlanetaVSOP(F, code, lon);
  // Plutón has tables only (1000..2799); the old series of code 11 give no position.
  if (code == ptPluton || SoloTabla(code)) return LongitudTabulada(F, code, lon);
  switch (code) {
    case ptNodoNorte: return LongitudNodoLunar(F, false, lon);
    case ptNodoNorteVerdadero: return LongitudNodoLunar(F, true, lon);
    case ptNodoSur:
    case ptNodoSurVerdadero: {
      double norte;
      LongitudNodoLunar(F, code == ptNodoSurVerdadero, norte);
      lon = LongitudNodoSur(norte);
      return true;
    }
    case ptSpica:
    case ptRegulus:
    case ptAlgol: return PosicionEstrellaFija(F, code, lon);
    // NoCalculable throws, so control never leaves the switch here.
    default: NoCalculable(code);
  }
}

void CalculaPosicionesAstro(const TFechaJuliana* F, int n, int code, double* lon, bool* ok) {
  if (EsPlanetaVSOP(code)) {
    LongitudesPlanetaVSOP(F, n, code, lon);
    // LongitudesPlanetaVSOP either fills every longitude or throws, so each ok entry is true.
    for (int i = 0; i < n; ++i) ok[i] = true;
    return;
  }
  // Frames are batched for the Sun only; other codes use the tables or their own formulas, or fill
  // frames as they go.
  if (code == ptSol && n > 0) PreparaMarcos(F, n);
  for (int i = 0; i < n; ++i) ok[i] = CalculaPosicionAstro(F[i], code, lon[i]);
}

void PreparaMomentos(const TFechaJuliana* F, int n) {
  if (n > 0) PreparaMarcos(F, n);
}

bool PosicionCalculable(int code) {
  // Refuses the Earth, the codes ptAscendente..ptFondoCielo and ptFortuna, as well as anything out
  // of range.
  return code >= ptSol && code <= kUltimoAstro && code != ptTierra &&
         !(code >= ptAscendente && code <= ptFondoCielo) && code != ptFortuna;
}

TFuentePosicion FuentePosicion(const TFechaJuliana& F, int code) {
  // The branches follow CalculaPosicionAstro's order but never throw. The table lookups only test
  // whether a value exists; the longitude is discarded.
  if (!PosicionCalculable(code)) return TFuentePosicion::Ninguna;
  double lon;
  if (code == ptSol || EsPlanetaVSOP(code)) return TFuentePosicion::VSOP;
  if (code == ptLuna) return LongitudTabulada(F, ptLuna, lon) ? TFuentePosicion::Tabla : TFuentePosicion::Luna47;
  if (code == ptPluton || SoloTabla(code)) return TFuentePosicion::Tabla;
  if (code == ptNodoNorte || code == ptNodoSur) return TFuentePosicion::Media;
  if (code == ptNodoNorteVerdadero || code == ptNodoSurVerdadero)
    return LongitudTabulada(F, ptNodoNorteVerdadero, lon) ? TFuentePosicion::Tabla : TFuentePosicion::Formula;
  if (code >= ptSpica && code <= ptAlgol) return TFuentePosicion::Estrella;
  return TFuentePosicion::Ninguna;
}

std::string NombreFuentePosicion(TFuentePosicion fuente) {
  switch (fuente) {
    case TFuentePosicion::VSOP: return "vsop";
    case TFuentePosicion::Tabla: return "table";
    case TFuentePosicion::Luna47: return "moon47";
    case TFuentePosicion::Media: return "mean";
    case TFuentePosicion::Formula: return "formula";
    case TFuentePosicion::Estrella: return "star";
    case TFuentePosicion::Ninguna: break;
  }
  // Ninguna breaks out of the switch and gets the empty name.
  return "";
}

namespace {

// Each override passes straight on to the free function of the same purpose, with no state of its
// own.
class TEfemerideReal final : public Efemeride {
 public:
  bool Posicion(const TFechaJuliana& F, int code, double& lon) const override {
    return CalculaPosicionAstro(F, code, lon);
  }
  bool Casas(const TFechaJuliana& F, double lat, double lon, std::array<double, 12>& cuspides) const override {
    return CalculaCasasPlacidus(F, lat, lon, cuspides);
  }
  bool CasasAsentadas(const TFechaJuliana& F, double lat, double lon,
                      const std::array<double, 12>& cuspides) const override {
    return CuspidesPlacidusAsentadas(F, lat, lon, cuspides);
  }
  bool Angulos(const TFechaJuliana& F, double lat, double lon, double& asc, double& mc) const override {
    return CalculaAngulosPlacidus(F, lat, lon, asc, mc);
  }
  void Posiciones(const TFechaJuliana* F, int n, int code, double* lon, bool* ok) const override {
    CalculaPosicionesAstro(F, n, code, lon, ok);
  }
  void Prepara(const TFechaJuliana* F, int n) const override { PreparaMomentos(F, n); }
};

}  // namespace

const Efemeride& EfemerideReal() {
  // A single instance, built on the first call; it has no members, so every caller shares it.
  static const TEfemerideReal real;
  return real;
}

}  // namespace astro
