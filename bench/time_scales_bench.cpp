// Every chart computes CalculaFechaJuliana once per moment and again for the retrograde and
// applying-aspect tests, so the UT1-UTC lookup must stay a constant-time day index; the
// target is well under a microsecond per moment. Loading the shipped table (22,248 rows)
// happens once per run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "astro/eop_table.h"
#include "astro/time_scales.h"

namespace {

const std::string& FicheroEOP() {
  static const std::string ruta =
      (std::filesystem::path(__FILE__).parent_path().parent_path() / "resources/tablas/eopc04.txt").string();
  return ruta;
}

void BM_CargaTablaEOP(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(astro::CargaTablaEOPDias(FicheroEOP()));
}
BENCHMARK(BM_CargaTablaEOP)->Unit(benchmark::kMillisecond);

void BM_CalculaFechaJuliana(benchmark::State& state) {
  astro::FijaTablaEOPDias(astro::CargaTablaEOPDias(FicheroEOP()));
  double t = 36526.3;  // 2000-01-01
  for (auto _ : state) {
    benchmark::DoNotOptimize(astro::CalculaFechaJuliana(t));
    t += 0.37;
    if (t > 44000) t = 36526.3;
  }
}
BENCHMARK(BM_CalculaFechaJuliana);

}  // namespace
