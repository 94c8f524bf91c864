// The place picker's population list: loading the largest shipped population table into a
// name list, and refiltering it at each typed character (contains, ignoring case and accents).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "data/core/name_list.h"
#include "data/core/ram_table.h"

namespace {

const bd::tTablaRAM& TablaEEUU() {
  static const bd::tTablaRAM tabla(
      "US", (std::filesystem::path(__FILE__).parent_path().parent_path() / "resources/tablas/pais/US.txt").string(), "",
      bd::bdTexto, true, false);
  return tabla;
}

void BM_CargaListaPoblaciones(benchmark::State& state) {
  const bd::tTablaRAM& tabla = TablaEEUU();
  for (auto _ : state) {
    bd::TListaNomID lista;
    lista.Carga(&tabla, 0, nullptr, "", bd::VariantNulo, false, "ID", "Nom");
    benchmark::DoNotOptimize(lista.NumItems());
  }
}
BENCHMARK(BM_CargaListaPoblaciones)->Unit(benchmark::kMillisecond);

void BM_FiltraAlTeclear(benchmark::State& state) {
  bd::TListaNomID lista;
  lista.Carga(&TablaEEUU(), 0, nullptr, "", bd::VariantNulo, false, "ID", "Nom");
  const std::string tecleado = "springfield";
  for (auto _ : state)
    for (std::size_t n = 1; n <= tecleado.size(); ++n) {
      lista.Filtra(tecleado.substr(0, n));
      benchmark::DoNotOptimize(lista.NumItems());
    }
}
BENCHMARK(BM_FiltraAlTeclear)->Unit(benchmark::kMillisecond);

void BM_OrdenaPorNombre(benchmark::State& state) {
  for (auto _ : state) {
    bd::TListaNomID lista;
    lista.Carga(&TablaEEUU(), 2, nullptr, "", bd::VariantNulo, false, "ID", "Nom");
    benchmark::DoNotOptimize(lista.NumItems());
  }
}
BENCHMARK(BM_OrdenaPorNombre)->Unit(benchmark::kMillisecond);

}  // namespace
