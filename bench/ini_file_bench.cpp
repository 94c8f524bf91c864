// 329 settings written one key at a time, each a full reread and rewrite of the settings
// file through a renamed temporary, flushed to the disk with its folder (arg 1, as the
// program does) or not (arg 0: the cost of the renames alone). The first start no longer
// writes this way (settings_store_bench); single-key writes come one per user action.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "toolkit/core/files.h"
#include "toolkit/core/ini_file.h"

static void BM_PrimerArranque329Escrituras(benchmark::State& state) {
  char plantilla[] = "/tmp/ini-bench-XXXXXX";
  const std::filesystem::path carpeta = mkdtemp(plantilla);
  const std::string ruta = (carpeta / "Merivant.ini").string();
  if (state.range(0) == 0) tk::FijaSincronizaDisco([](int) { return 0; });
  for (auto _ : state) {
    std::filesystem::remove(ruta);
    for (int i = 0; i < 329; ++i)
      benchmark::DoNotOptimize(tk::EscribeIni("OpcUsuario", "Opcion" + std::to_string(i), "1,5", ruta));
  }
  tk::FijaSincronizaDisco({});
  std::filesystem::remove_all(carpeta);
}
BENCHMARK(BM_PrimerArranque329Escrituras)->ArgName("flush")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
