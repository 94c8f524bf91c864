/*
 * Looks up the compiled VSOP87A term tables of each body and evaluates them. Each body owns nine
 * spans into one shared term array, found through kTramosVSOP by the body's offset from Mercurio
 * and the series index. Lookups check the code first and give empty views for Plutón or an unknown
 * name. Evaluation sums each series, by a fast route when one takes it, and joins the three powers
 * of a coordinate as S1 t + S0 + S2 t².
 */
#include "astro/vsop_series.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "astro/astro_error.h"
#include "astro/chart_points.h"
#include "astro/fast/fast_paths.h"

namespace astro {

namespace {

// Where one series lies: its first index in kTablaTerminosVSOP and its number of terms.
struct TramoVSOP {
  int inicio;
  int cuenta;
};

#include "astro/data/vsop87a_trunc.inc"

// Codes with tables: ptMercurio .. ptPluton, the last with no series.
constexpr int kPrimerAstro = ptMercurio;
constexpr int kAstroSinSeries = ptPluton;

// The position sets the index: power × 3 + coordinate (0 X, 1 Y, 2 Z), which is how
// EvaluaSeriesVSOP reads series[].
constexpr std::array<std::string_view, 9> kNombresSeries = {"X0", "Y0", "Z0", "X1", "Y1", "Z1", "X2", "Y2", "Z2"};

// Plutón passes this check; the callers then hand it empty series.
void CompruebaAstro(int code) {
  if (code < kPrimerAstro || code > kAstroSinSeries)
    throw ErrorAstro("TablaVSOPAstro: no existen las tablas del astro " + NombreAstro(code));
}

// Index 0..8 of a series name compared upper-cased; -1 when it is none of the nine.
int IndiceSerie(std::string_view serie) {
  // The length test comes before the copy, so "X10" is refused at once.
  if (serie.size() != 2) return -1;
  std::string mayus(serie);
  for (char& c : mayus)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const auto it = std::find(kNombresSeries.begin(), kNombresSeries.end(), mayus);
  return it == kNombresSeries.end() ? -1 : static_cast<int>(it - kNombresSeries.begin());
}

// The sums of a series at m moments: by the fast route in force, else as written.
void SumaSerieMomentos(std::span<const TVSOPTerm> serie, const double* t, int m, double* sumas) {
  // A false return means the fast route declined, and the terms are then summed one by one.
  if (fast::SumaSerieVSOP({kTablaTerminosVSOP, kTerminosVSOP}, serie, t, m, sumas)) return;
  const int n = static_cast<int>(serie.size());
  for (int k = 0; k < m; ++k) sumas[k] = SumaCosenosVSOPEscalar(serie.data(), n, t[k]);
}

std::span<const TVSOPTerm> Tramo(int code, int indice) {
  // Callers must first exclude kAstroSinSeries, because its row is never read here.
  const TramoVSOP& t = kTramosVSOP[code - kPrimerAstro][indice];
  return {kTablaTerminosVSOP + t.inicio, static_cast<size_t>(t.cuenta)};
}

}  // namespace

std::span<const TVSOPTerm> SerieVSOPAstro(int code, std::string_view serie) {
  CompruebaAstro(code);
  const int indice = IndiceSerie(serie);
  if (indice < 0 || code == kAstroSinSeries) return {};
  return Tramo(code, indice);
}

TMatrizVSOP TablaVSOPAstro(int code, std::string_view serie) {
  const auto vista = SerieVSOPAstro(code, serie);
  return TMatrizVSOP(vista.begin(), vista.end());
}

TSeriesVSOP SeriesVSOPAstro(int code) {
  CompruebaAstro(code);
  TSeriesVSOP series{};
  if (code == kAstroSinSeries) return series;
  for (int i = 0; i < 9; ++i) series[i] = Tramo(code, i);
  return series;
}

double SumaCosenosVSOPEscalar(const TVSOPTerm* terminos, int n, double t) {
  double suma = 0.0;
  for (int i = 0; i < n; ++i) suma += terminos[i].A * std::cos(terminos[i].B + terminos[i].C * t);
  return suma;
}

double SumaSerieVSOP(std::span<const TVSOPTerm> serie, int ultimo, double t) {
  // Clamps the count: ultimo −1 gives n = 0, and ultimo 100 on a 40-term series gives 40.
  const int n = std::min<int>(ultimo + 1, static_cast<int>(serie.size()));
  return fast::SumaCosenosVSOP(serie.data(), n, t);
}

void EvaluaSeriesVSOP(const TSeriesVSOP& series, double t, double& x, double& y, double& z) {
  double c[3];
  for (int k = 0; k < 3; ++k) {
    const auto suma = [&](int potencia) {
      const auto& s = series[potencia * 3 + k];
      return SumaSerieVSOP(s, static_cast<int>(s.size()) - 1, t);
    };
    // EvaluaSeriesVSOPMomentos adds in this same order, so the two give equal results.
    c[k] = suma(1) * t + suma(0) + suma(2) * t * t;
  }
  x = c[0];
  y = c[1];
  z = c[2];
}

void EvaluaSeriesVSOPMomentos(const TSeriesVSOP& series, const double* t, int m, double* x, double* y, double* z) {
  double* const coordenadas[3] = {x, y, z};
  // Each block holds at most kMaxMomentosVSOP moments, and the last takes what remains, so s never
  // overflows.
  for (int base = 0; base < m; base += fast::kMaxMomentosVSOP) {
    const int cuantos = std::min(fast::kMaxMomentosVSOP, m - base);
    for (int k = 0; k < 3; ++k) {
      double s[3][fast::kMaxMomentosVSOP];
      for (int potencia = 0; potencia < 3; ++potencia) {
        const auto& serie = series[potencia * 3 + k];
        SumaSerieMomentos(serie, t + base, cuantos, s[potencia]);
      }
      for (int j = 0; j < cuantos; ++j) {
        const double tj = t[base + j];
        coordenadas[k][base + j] = s[1][j] * tj + s[0][j] + s[2][j] * tj * tj;
      }
    }
  }
}

void PosicionTierraVSOP(double jdtt, double& x, double& y, double& z) {
  TSeriesVSOP series;
  // Reads the tables straight away and skips CompruebaAstro, since Tierra always has series.
  for (int i = 0; i < 9; ++i) series[i] = Tramo(ptTierra, i);
  EvaluaSeriesVSOP(series, MileniosDesdeJ2000(jdtt), x, y, z);
}

void PosicionTierraVSOP(const TFechaJuliana& F, double& x, double& y, double& z) {
  PosicionTierraVSOP(F.JDTT, x, y, z);
}

}  // namespace astro
