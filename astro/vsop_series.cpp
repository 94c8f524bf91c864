#include "astro/vsop_series.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "astro/astro_error.h"
#include "astro/chart_points.h"
#include "astro/vsop_sum.h"

namespace astro {

namespace {

struct TramoVSOP {
  int inicio;
  int cuenta;
};

#include "astro/data/vsop87a_trunc.inc"

// Codes with tables: ptMercurio .. ptPluton, the last with no series.
constexpr int kPrimerAstro = ptMercurio;
constexpr int kAstroSinSeries = ptPluton;

constexpr std::array<std::string_view, 9> kNombresSeries = {"X0", "Y0", "Z0", "X1", "Y1",
                                                            "Z1", "X2", "Y2", "Z2"};

void CompruebaAstro(int astro) {
  if (astro < kPrimerAstro || astro > kAstroSinSeries)
    throw ErrorAstro("TablaVSOPAstro: no existen las tablas del astro " + NombreAstro(astro));
}

// Index 0..8 of a series name compared upper-cased; -1 when it is none of the nine.
int IndiceSerie(std::string_view serie) {
  if (serie.size() != 2) return -1;
  std::string mayus(serie);
  for (char& c : mayus)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const auto it = std::find(kNombresSeries.begin(), kNombresSeries.end(), mayus);
  return it == kNombresSeries.end() ? -1 : static_cast<int>(it - kNombresSeries.begin());
}

// The compiled terms as three columns, for the vector sums: built once.
struct TColumnasVSOP {
  std::vector<double> A, B, C;
};

const TColumnasVSOP& ColumnasVSOP() {
  static const TColumnasVSOP columnas = [] {
    TColumnasVSOP c;
    c.A.reserve(kTerminosVSOP);
    c.B.reserve(kTerminosVSOP);
    c.C.reserve(kTerminosVSOP);
    for (const TVSOPTerm& t : kTablaTerminosVSOP) {
      c.A.push_back(t.A);
      c.B.push_back(t.B);
      c.C.push_back(t.C);
    }
    return c;
  }();
  return columnas;
}

// The sums of a series at m moments, from the columns when it is compiled data.
void SumaSerieMomentos(std::span<const TVSOPTerm> serie, const double* t, int m, double* sumas) {
  const int n = static_cast<int>(serie.size());
  const TVSOPTerm* inicio = kTablaTerminosVSOP;
  const std::less_equal<const TVSOPTerm*> antes;  // a total order, also for unrelated pointers
  if (n > 0 && antes(inicio, serie.data()) && antes(serie.data() + n, inicio + kTerminosVSOP)) {
    const TColumnasVSOP& c = ColumnasVSOP();
    const std::size_t i = static_cast<std::size_t>(serie.data() - inicio);
    SumaCosenosVSOPColumnas(&c.A[i], &c.B[i], &c.C[i], n, t, m, sumas);
  } else {
    SumaCosenosVSOPMomentos(serie.data(), n, t, m, sumas);
  }
}

std::span<const TVSOPTerm> Tramo(int astro, int indice) {
  const TramoVSOP& t = kTramosVSOP[astro - kPrimerAstro][indice];
  return {kTablaTerminosVSOP + t.inicio, static_cast<size_t>(t.cuenta)};
}

}  // namespace

std::span<const TVSOPTerm> SerieVSOPAstro(int astro, std::string_view serie) {
  CompruebaAstro(astro);
  const int indice = IndiceSerie(serie);
  if (indice < 0 || astro == kAstroSinSeries) return {};
  return Tramo(astro, indice);
}

TMatrizVSOP TablaVSOPAstro(int astro, std::string_view serie) {
  const auto vista = SerieVSOPAstro(astro, serie);
  return TMatrizVSOP(vista.begin(), vista.end());
}

TSeriesVSOP SeriesVSOPAstro(int astro) {
  CompruebaAstro(astro);
  TSeriesVSOP series{};
  if (astro == kAstroSinSeries) return series;
  for (int i = 0; i < 9; ++i) series[i] = Tramo(astro, i);
  return series;
}

double SumaSerieVSOP(std::span<const TVSOPTerm> serie, int ultimo, double t) {
  const int n = std::min<int>(ultimo + 1, static_cast<int>(serie.size()));
  return SumaCosenosVSOP(serie.data(), n, t);
}

void EvaluaSeriesVSOP(const TSeriesVSOP& series, double t, double& x, double& y, double& z) {
  double c[3];
  for (int k = 0; k < 3; ++k) {
    const auto suma = [&](int potencia) {
      const auto& s = series[potencia * 3 + k];
      return SumaSerieVSOP(s, static_cast<int>(s.size()) - 1, t);
    };
    c[k] = suma(1) * t + suma(0) + suma(2) * t * t;
  }
  x = c[0];
  y = c[1];
  z = c[2];
}

void EvaluaSeriesVSOPMomentos(const TSeriesVSOP& series, const double* t, int m, double* x, double* y, double* z) {
  double* const coordenadas[3] = {x, y, z};
  for (int base = 0; base < m; base += kMaxMomentosVSOP) {
    const int cuantos = std::min(kMaxMomentosVSOP, m - base);
    for (int k = 0; k < 3; ++k) {
      double s[3][kMaxMomentosVSOP];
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
  for (int i = 0; i < 9; ++i) series[i] = Tramo(ptTierra, i);
  EvaluaSeriesVSOP(series, MileniosDesdeJ2000(jdtt), x, y, z);
}

void PosicionTierraVSOP(const TFechaJuliana& F, double& x, double& y, double& z) {
  PosicionTierraVSOP(F.JDTT, x, y, z);
}

}  // namespace astro
