// The animated wheel recomputes a whole chart every 100 ms: up to 32 points, each twice for the
// retrograde test, plus the houses. The target is well under 10 ms for the points and under
// 50 µs for the twelve Placidus cusps, even at 60°N where four cusps run to the iteration cap.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>

#include "astro/eop_table.h"
#include "astro/ephemeris.h"
#include "astro/houses.h"
#include "astro/tabulated.h"

namespace {

constexpr int kPuntos[] = {1,  2,  3,  4,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                           15, 20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 31, 32};

// The shipped earth-orientation table, read from "tablas" beside the benchmark as the program
// reads it beside itself: every moment gets its UT1 correction looked up. Its days are shown
// as the counter eop_days.
void CargaTablaEOP(benchmark::State& state) {
  static const std::shared_ptr<const astro::TTablaEOPDias> tabla = [] {
    auto t = astro::CargaTablaEOPDias(astro::RutaTablaEOP());
    if (!t || t->Vacia())
      std::fprintf(stderr, "%s did not load: no moment gets its correction\n", astro::RutaTablaEOP().c_str());
    return t;
  }();
  astro::FijaTablaEOPDias(tabla ? tabla : std::make_shared<astro::TTablaEOPDias>());
  state.counters["eop_days"] = tabla ? static_cast<double>(tabla->Filas()) : 0.0;
}

void BM_PuntosDeUnaCarta(benchmark::State& state) {
  CargaTablaEOP(state);
  astro::SeriesTabuladas();  // the embedded tables are indexed once per run
  double t = 36526.3;        // 2000-01-01
  for (auto _ : state) {
    const astro::TFechaJuliana F = astro::CalculaFechaJuliana(t);
    const astro::TFechaJuliana despues = astro::FechaJulianaMas(F, 0.0417);
    double lon;
    for (int code : kPuntos) {
      benchmark::DoNotOptimize(astro::CalculaPosicionAstro(F, code, lon));
      benchmark::DoNotOptimize(astro::CalculaPosicionAstro(despues, code, lon));
    }
    t += 0.37;
  }
}
BENCHMARK(BM_PuntosDeUnaCarta)->Unit(benchmark::kMicrosecond);

void BM_CasasPlacidus(benchmark::State& state) {
  CargaTablaEOP(state);
  const double lat = static_cast<double>(state.range(0));
  double t = 36526.3;
  std::array<double, 12> cusp;
  for (auto _ : state) {
    benchmark::DoNotOptimize(astro::CalculaCasasPlacidus(astro::CalculaFechaJuliana(t), lat, 10.0, cusp));
    t += 0.37;
  }
}
BENCHMARK(BM_CasasPlacidus)->Arg(40)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
