// Single-key settings writes, each a full reread and rewrite of the settings file through a
// renamed temporary, flushed to the disk with its folder (arg 1, as the program does) or not
// (arg 0: the cost of the renames alone). A user action writes one key into a file that holds
// the first start's 329 settings; 329 keys written one at a time is what a first start cost
// before it wrote them in one rewrite (settings_store_bench times the first start as it is).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "toolkit/core/files.h"
#include "toolkit/core/ini_file.h"

namespace {

constexpr int kClavesPrimerArranque = 329;

// A fresh folder for the settings file, with the disk flush on or off as the arg says; both
// undone on leaving.
struct TCarpetaIni {
  std::filesystem::path carpeta;
  std::string ruta;
  explicit TCarpetaIni(const benchmark::State& state) {
    char plantilla[] = "/tmp/ini-bench-XXXXXX";
    carpeta = mkdtemp(plantilla);
    ruta = (carpeta / "Merivant.ini").string();
    if (state.range(0) == 0) tk::FijaSincronizaDisco([](int) { return 0; });
  }
  ~TCarpetaIni() {
    tk::FijaSincronizaDisco({});
    std::filesystem::remove_all(carpeta);
  }
};

void BM_EscribeUnaClave(benchmark::State& state) {
  const TCarpetaIni ini(state);
  for (int i = 0; i < kClavesPrimerArranque; ++i)
    tk::EscribeIni("OpcUsuario", "Opcion" + std::to_string(i), "1,5", ini.ruta);
  int n = 0;
  for (auto _ : state)  // a changed value each time, so every write rewrites the file
    benchmark::DoNotOptimize(tk::EscribeIni("OpcUsuario", "Opcion100", std::to_string(n++), ini.ruta));
}
BENCHMARK(BM_EscribeUnaClave)->ArgName("flush")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_Escribe329ClavesUnaAUna(benchmark::State& state) {
  const TCarpetaIni ini(state);
  for (auto _ : state) {
    std::filesystem::remove(ini.ruta);
    for (int i = 0; i < kClavesPrimerArranque; ++i)
      benchmark::DoNotOptimize(tk::EscribeIni("OpcUsuario", "Opcion" + std::to_string(i), "1,5", ini.ruta));
  }
}
BENCHMARK(BM_Escribe329ClavesUnaAUna)->ArgName("flush")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
