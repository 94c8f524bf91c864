// Accent folding and the own collation run on every table filter and sort.
#include <benchmark/benchmark.h>

#include <string>

#include "toolkit/core/text_utils.h"

static void BM_QuitaAcentosTodo(benchmark::State& state) {
  const std::string texto = "Ñandú, Ávila, Logroño, Cádiz, Mühlhausen, Ærøskøbing ½ €";
  for (auto _ : state) benchmark::DoNotOptimize(tk::QuitaAcentosTodo(texto));
}
BENCHMARK(BM_QuitaAcentosTodo);

static void BM_ComparaColacionSinCaso(benchmark::State& state) {
  const std::string a = "San Sebastián de los Reyes";
  const std::string b = "San Sebastian de los Reyes y";
  for (auto _ : state) benchmark::DoNotOptimize(tk::ComparaColacionSinCaso(a, b));
}
BENCHMARK(BM_ComparaColacionSinCaso);
