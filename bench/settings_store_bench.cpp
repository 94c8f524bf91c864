// The first start writes the 329 default settings; done as one read and one rewrite of the
// settings file, it should take a few milliseconds, not the second of 329 single-key writes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "astro/settings_store.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/program.h"

static void BM_CreaConfigInicial(benchmark::State& state) {
  char plantilla[] = "/tmp/settings-bench-XXXXXX";
  const std::filesystem::path carpeta = mkdtemp(plantilla);
  tk::FijaIdentidadPrograma("Merivant", carpeta.string() + "/");
  tk::ReiniciaRutaIni();
  for (auto _ : state) {
    std::filesystem::remove(tk::RutaIni());
    astro::ReiniciaConfig();
    benchmark::DoNotOptimize(astro::CreaConfigInicial());
  }
  std::filesystem::remove_all(carpeta);
}
BENCHMARK(BM_CreaConfigInicial)->Unit(benchmark::kMillisecond);
