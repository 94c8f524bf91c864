// One animation step of the main window, as its step button takes it and the user sees it: the
// moment moved by one step, the chart computed, the wheel drawn into the paint box's cached
// picture, and the event loop run until the box has been painted on the window, at the
// window's creation size. Target: 30 ms a step.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QSlider>

#include "app/form_menu_fuerzas.h"
#include "bench/main_window_fixture.h"
#include "bench/qt_bench_main.h"

namespace {

banco::TVentanaBanco* gVentana = nullptr;

// Steps of one hour forward, each computed, drawn and painted.
void BM_PasoAnimacion(benchmark::State& state) {
  TFormMenuFuerzas& f = gVentana->Ventana();
  gVentana->Control<QSlider>("BarraPeriodos")->setValue(1);
  gVentana->Control<QSlider>("BarraNumPeriodos")->setValue(1);
  auto* adelante = gVentana->Control<QAbstractButton>("BotonDelanteUno");
  QCoreApplication::processEvents();
  const int antes = f.VecesRepintada();
  for (auto _ : state) {
    const int pintados = gVentana->PintadosRueda();
    adelante->click();
    if (!gVentana->EsperaPintado(pintados)) {
      state.SkipWithError("not painted");
      break;
    }
  }
  if (f.VecesRepintada() - antes != static_cast<int>(state.iterations())) state.SkipWithError("not drawn");
}
BENCHMARK(BM_PasoAnimacion)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  banco::PreparaProcesoQt();
  QApplication aplicacion(argc, argv);
  banco::TVentanaBanco ventana;
  gVentana = &ventana;
  const int r = banco::CorreBenchmarks(argc, argv);
  gVentana = nullptr;
  return r;
}
