// The forces report as the user asks for it: the main window's button pressed (the chart with
// the window's forces requirements scored, the wheel drawn at 2200 pixels, every page laid
// out) and the whole document written to PDF; first in fresh processes, then again in this
// one, with the process's CPU (every thread). Target: the first report of a fresh process
// within 300 ms of process CPU. Also the forces-table picture at the window's start size.
#include <benchmark/benchmark.h>

#include <string>

#include "app/chart_requirements.h"
#include "astro/chart_records.h"
#include "astro/moment_place.h"
#include "bench/report_timing.h"
#include "reports/forces_table.h"
#include "toolkit/core/dates.h"

namespace {

void BM_BotonInformeFuerzasAPdf(benchmark::State& state) {
  banco::Pulsaciones(state, "BotonInformeFuerzasPlanetarias");
}
BENCHMARK(BM_BotonInformeFuerzasAPdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// 1984-07-09 21:05 UTC at Madrid, with the requirements the main window asks the forces with.
astro::TCartaAstral Carta() {
  astro::TCartaAstral c;
  c.Datos.Nombre = "Ana García";
  astro::THoraYLugar& H = c.Datos.HoraYLugar[astro::CNatal];
  astro::AsignaLugarManual(H, true);
  H.FechaHoraUTC = tk::CombinaFechaHora(tk::CreaFecha(9, 7, 1984, 0), (21 * 60 + 5) / 1440.0);
  H.OffsetEstandar = H.OffsetVerano = 1;
  H.NomCortoPoblacion = "Madrid";
  H.Latitud = 40.4168;
  H.Longitud = -3.7038;
  astro::RecalculaFechaHoraOficial(H);
  FijaRequisitosFuerzas(c.Requisitos, LeeAjustesRequisitos());
  return c;
}

void BM_BitmapTablaFuerzas(benchmark::State& state) {
  const astro::TCartaAstral carta = Carta();
  for (auto _ : state) benchmark::DoNotOptimize(informes::BitmapTablaFuerzas(carta, 658, 306));
}
BENCHMARK(BM_BitmapTablaFuerzas)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return banco::MainInforme(argc, argv, "forces report", "BotonInformeFuerzasPlanetarias");
}
