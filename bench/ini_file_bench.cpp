// The first start writes every default setting one key at a time (329 writes), each a full
// reread and rewrite of the settings file through a renamed temporary; the target for the
// whole run is about a second at most (no fsync: the cost is the renames).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "toolkit/core/ini_file.h"

static void BM_PrimerArranque329Escrituras(benchmark::State& state) {
  char plantilla[] = "/tmp/ini-bench-XXXXXX";
  const std::filesystem::path carpeta = mkdtemp(plantilla);
  const std::string ruta = (carpeta / "Merivant.ini").string();
  for (auto _ : state) {
    std::filesystem::remove(ruta);
    for (int i = 0; i < 329; ++i)
      benchmark::DoNotOptimize(tk::EscribeIni("OpcUsuario", "Opcion" + std::to_string(i), "1,5", ruta));
  }
  std::filesystem::remove_all(carpeta);
}
BENCHMARK(BM_PrimerArranque329Escrituras)->Unit(benchmark::kMillisecond);
