// Loading a table reads every row and sorts the key order; the largest shipped table is
// the population file of the United States (about 21,000 rows, not in key order).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "data/core/ram_table.h"
#include "data/core/text_table.h"
#include "toolkit/core/files.h"

namespace {

const std::string& FicheroEEUU() {
  static const std::string ruta =
      (std::filesystem::path(__FILE__).parent_path().parent_path() / "resources/tablas/pais/US.txt").string();
  return ruta;
}

void BM_CargaTablaPoblaciones(benchmark::State& state) {
  for (auto _ : state) {
    bd::tTablaRAM tabla("US", FicheroEEUU(), "", bd::bdTexto, true, false);
    benchmark::DoNotOptimize(tabla.NumRegistros());
  }
}
BENCHMARK(BM_CargaTablaPoblaciones)->Unit(benchmark::kMillisecond);

void BM_LeeRegistrosTexto(benchmark::State& state) {
  std::string texto;
  tk::LeeFicheroTexto(FicheroEEUU(), texto);
  const bd::tCabeceraTexto cabecera = bd::AnalizaCabeceraTexto(texto.substr(0, texto.find('\r')));
  for (auto _ : state) benchmark::DoNotOptimize(bd::LeeRegistrosTexto(texto, cabecera.Campos));
}
BENCHMARK(BM_LeeRegistrosTexto)->Unit(benchmark::kMillisecond);

}  // namespace
