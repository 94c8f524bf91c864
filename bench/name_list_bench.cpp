// The place picker's population list: loading the largest shipped population table into a
// name list, and refiltering it at a typed character (contains, ignoring case and accents).
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "data/core/name_list.h"
#include "data/core/ram_table.h"
#include "toolkit/core/program.h"

namespace {

// The table in "tablas" beside the benchmark, where the program reads it beside itself.
const bd::tTablaRAM& TablaEEUU() {
  static const bd::tTablaRAM tabla("US", tk::CarpetaPrograma() + "tablas/pais/US.txt", "", bd::bdTexto,
                                   /*cargarYa=*/true, /*leerBlobs=*/false);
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

// One keystroke: the list shows the places holding the first n - 1 letters of "springfield"
// and the n-th is typed (arg n). The names were folded by an earlier filtering, as they are
// once the user has typed anything in the picker.
void BM_FiltraAlTeclear(benchmark::State& state) {
  bd::TListaNomID lista;
  lista.Carga(&TablaEEUU(), 0, nullptr, "", bd::VariantNulo, false, "ID", "Nom");
  const std::string tecleado = std::string("springfield").substr(0, static_cast<std::size_t>(state.range(0)));
  const std::string antes = tecleado.substr(0, tecleado.size() - 1);
  lista.Filtra("x");
  for (auto _ : state) {
    state.PauseTiming();
    lista.Filtra(antes);
    state.ResumeTiming();
    lista.Filtra(tecleado);
    benchmark::DoNotOptimize(lista.NumItems());
  }
}
BENCHMARK(BM_FiltraAlTeclear)->ArgName("letra")->Arg(1)->Arg(2)->Arg(4)->Arg(11)->Unit(benchmark::kMillisecond);

// The first keystroke in a freshly loaded list, which folds every name for the search.
void BM_PrimeraTecla(benchmark::State& state) {
  std::optional<bd::TListaNomID> lista;
  for (auto _ : state) {
    state.PauseTiming();
    lista.reset();
    lista.emplace();
    lista->Carga(&TablaEEUU(), 0, nullptr, "", bd::VariantNulo, false, "ID", "Nom");
    state.ResumeTiming();
    lista->Filtra("s");
    benchmark::DoNotOptimize(lista->NumItems());
  }
}
BENCHMARK(BM_PrimeraTecla)->Unit(benchmark::kMillisecond);

void BM_OrdenaPorNombre(benchmark::State& state) {
  for (auto _ : state) {
    bd::TListaNomID lista;
    lista.Carga(&TablaEEUU(), 2, nullptr, "", bd::VariantNulo, false, "ID", "Nom");
    benchmark::DoNotOptimize(lista.NumItems());
  }
}
BENCHMARK(BM_OrdenaPorNombre)->Unit(benchmark::kMillisecond);

}  // namespace
