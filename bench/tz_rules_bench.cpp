// The shipped zone file (4,530 lines) is parsed once per run; after that the animated wheel
// asks for the offsets twice per 100 ms frame, and the chart editor resolves a local time per
// edit. Targets: the load well under 100 ms, an offset question and a local-time resolution
// well under a millisecond (tzdata zones and the built-in Spanish rules alike).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "astro/tz_rules.h"
#include "toolkit/core/program.h"

namespace {

std::string CarpetaRecursos() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "resources").string() + "/";
}

void Prepara() {
  tk::FijaIdentidadPrograma("Merivant", CarpetaRecursos());
  astro::TzEnsureLoaded();
}

void BM_CargaTzData(benchmark::State& state) {
  const std::string ruta = CarpetaRecursos() + "tablas/tzdata.zi.txt";
  for (auto _ : state) {
    astro::TDatosTz datos;
    benchmark::DoNotOptimize(astro::TzLoadFile(ruta, datos));
  }
}
BENCHMARK(BM_CargaTzData)->Unit(benchmark::kMillisecond);

void BM_OffsetsUTC(benchmark::State& state, const char* zona) {
  Prepara();
  double t = 36526.3;  // 2000-01-01, stepping about nine hours
  double e = 0;
  double a = 0;
  std::string msg;
  for (auto _ : state) {
    benchmark::DoNotOptimize(astro::BuscaOffsetsZonaUTC(zona, t, 40.4, -3.7, e, a, msg));
    t += 0.37;
    if (t > 44000) t = 36526.3;
  }
}
BENCHMARK_CAPTURE(BM_OffsetsUTC, paris, "Europe/Paris")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OffsetsUTC, new_york, "America/New_York")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OffsetsUTC, madrid_builtin, "Europe/Madrid")->Unit(benchmark::kMicrosecond);

void BM_LocalAUTC(benchmark::State& state, const char* zona) {
  Prepara();
  double t = 36526.3;
  for (auto _ : state) {
    benchmark::DoNotOptimize(astro::LocalAUTC(zona, t, 40.4, -3.7));
    t += 0.37;
    if (t > 44000) t = 36526.3;
  }
}
BENCHMARK_CAPTURE(BM_LocalAUTC, paris, "Europe/Paris")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LocalAUTC, madrid_builtin, "Europe/Madrid")->Unit(benchmark::kMicrosecond);

}  // namespace
