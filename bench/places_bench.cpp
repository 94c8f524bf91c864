// The place picker searches names while the user types (after a 100 ms pause) and the
// migration of saved charts asks for the nearest place per row: both scan a whole country, so
// on the largest shipped table (US, 21,140 rows) each must stay far below 100 ms. The animated
// wheel sets a UTC moment twice per 100 ms frame: the lookup of the zone through the loaded
// tables and one zone evaluation should stay well under a millisecond.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "astro/moment_place.h"
#include "astro/places.h"
#include "toolkit/core/int_list.h"
#include "toolkit/core/program.h"

namespace {

void UsaTablasDistribuidas() {
  static const bool hecho = [] {
    const auto recursos = std::filesystem::path(__FILE__).parent_path().parent_path() / "resources";
    tk::FijaIdentidadPrograma("Merivant", recursos.string() + "/");
    return true;
  }();
  (void)hecho;
}

void BM_BuscaPoblacionesUS(benchmark::State& state) {
  UsaTablasDistribuidas();
  astro::TablaPoblaciones("US");
  tk::tListaEnteros ids;
  for (auto _ : state) {
    astro::BuscaIDPoblaciones(ids, "US", "springfield (illinois)", true);
    benchmark::DoNotOptimize(ids.Count());
  }
}
BENCHMARK(BM_BuscaPoblacionesUS)->Unit(benchmark::kMillisecond);

void BM_PoblacionMasCercanaUS(benchmark::State& state) {
  UsaTablasDistribuidas();
  astro::TablaPoblaciones("US");
  for (auto _ : state) benchmark::DoNotOptimize(astro::PoblacionMasCercana("US", 39.8, -89.64, -1));
}
BENCHMARK(BM_PoblacionMasCercanaUS)->Unit(benchmark::kMillisecond);

void BM_AsignaFechaHoraUTCParis(benchmark::State& state) {
  UsaTablasDistribuidas();
  astro::THoraYLugar H;
  astro::AsignaIDPais(H, "FR");
  astro::AsignaIDPoblacion(H, 2988507);
  double t = 43900.5;  // 2020-03-10
  for (auto _ : state) {
    astro::AsignaFechaHoraUTC(H, t);
    benchmark::DoNotOptimize(H.FechaHoraOficial);
    t += 1.0 / 24;
    if (t > 44300) t = 43900.5;
  }
}
BENCHMARK(BM_AsignaFechaHoraUTCParis)->Unit(benchmark::kMicrosecond);

}  // namespace
