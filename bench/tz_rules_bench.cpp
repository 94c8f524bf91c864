// The shipped zone file (4,530 lines) is parsed once per run; after that the animated wheel
// asks for the offsets twice per 100 ms frame, and the chart editor resolves a local time per
// edit. Targets: the load well under 100 ms, an offset question and a local-time resolution
// well under a millisecond (tzdata zones and the built-in Spanish rules alike). A damaged
// file with thousands of lines of one rule set must still answer in milliseconds: the work of
// a question grows with the rules of the years asked, not with their square.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "astro/tz_rules.h"
#include "astro/tz_seconds.h"
#include "toolkit/core/program.h"

namespace {

std::string CarpetaRecursos() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "resources").string() + "/";
}

void Prepara() {
  tk::FijaIdentidadPrograma("Merivant", CarpetaRecursos());
  astro::TzEnsureLoaded();
}

void BM_CargaTzData(benchmark::State& state) {
  const std::string ruta = CarpetaRecursos() + "tablas/tzdata.zi.txt";
  for (auto _ : state) {
    astro::TDatosTz datos;
    benchmark::DoNotOptimize(astro::TzLoadFile(ruta, datos));
  }
}
BENCHMARK(BM_CargaTzData)->Unit(benchmark::kMillisecond);

void BM_OffsetsUTC(benchmark::State& state, const char* zona) {
  Prepara();
  double t = 36526.3;  // 2000-01-01, stepping about nine hours
  double e = 0;
  double a = 0;
  std::string msg;
  for (auto _ : state) {
    benchmark::DoNotOptimize(astro::BuscaOffsetsZonaUTC(zona, t, 40.4, -3.7, e, a, msg));
    t += 0.37;
    if (t > 44000) t = 36526.3;
  }
}
BENCHMARK_CAPTURE(BM_OffsetsUTC, paris, "Europe/Paris")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OffsetsUTC, new_york, "America/New_York")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OffsetsUTC, madrid_builtin, "Europe/Madrid")->Unit(benchmark::kMicrosecond);

void BM_LocalAUTC(benchmark::State& state, const char* zona) {
  Prepara();
  double t = 36526.3;
  for (auto _ : state) {
    benchmark::DoNotOptimize(astro::LocalAUTC(zona, t, 40.4, -3.7));
    t += 0.37;
    if (t > 44000) t = 36526.3;
  }
}
BENCHMARK_CAPTURE(BM_LocalAUTC, paris, "Europe/Paris")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LocalAUTC, madrid_builtin, "Europe/Madrid")->Unit(benchmark::kMicrosecond);

// One zone on a rule set of n lines, every rule in force in every year since 1970: spring
// and autumn changes on different Sundays, with wall, standard and universal times.
std::string ConjuntoLargo(std::int64_t lineas) {
  static const char* const kHoras[] = {"2", "2s", "1u"};
  std::string texto = "Z Test/Larga 1 RS CE%sT\n";
  for (std::int64_t i = 0; i < lineas; ++i) {
    const bool primavera = i % 2 == 0;
    texto += std::string("R RS 1970 ma - ") + (primavera ? "Mar" : "O") + " Su>=" + std::to_string(1 + i % 24) + " " +
             kHoras[i % 3] + " " + (primavera ? "1" : "0") + " -\n";
  }
  return texto;
}

void BM_OffsetsConjuntoLargo(benchmark::State& state) {
  astro::TDatosTz datos;
  astro::TzParseText(ConjuntoLargo(state.range(0)), datos);
  const astro::TZonaTz* zona = nullptr;
  astro::TzFindZone(datos, "Test/Larga", zona);
  // Mid-March: the three days either side hold changes of several rules.
  const int64_t utc = astro::SegundosCivil(2021, 3, 14, 12 * 3600);
  for (auto _ : state) benchmark::DoNotOptimize(astro::OffsetsZonaTzSeg(datos, *zona, utc));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OffsetsConjuntoLargo)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();

// A damaged file repeating a rule line and a zone line on that rule set n times each: every
// zone line's UNTIL asks the set for the same year, and the load stays linear in the lines.
void BM_CargaLineasRepetidas(benchmark::State& state) {
  std::string texto = "Z Test/Repetida 1 - X 1990\n";
  for (std::int64_t i = 0; i < state.range(0); ++i) texto += "1 RS X%sT 2001\n";
  texto += "1 - X\n";
  for (std::int64_t i = 0; i < state.range(0); ++i) texto += "R RS 1995 2005 - Mar lastSu 1u 1 S\n";
  for (auto _ : state) {
    astro::TDatosTz datos;
    astro::TzParseText(texto, datos);
    benchmark::DoNotOptimize(datos.Zonas.size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CargaLineasRepetidas)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
