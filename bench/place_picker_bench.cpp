// The place picker open on the largest country (US, 21,140 places): one keystroke of the
// population search (the list filtered and the combo refilled, the information shown) must
// stay within 10 ms, and the process with the picker open within 150 MB resident.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/form_poblacion.h"
#include "astro/places.h"
#include "data/gui/combo_bd.h"
#include "data/gui/edit_bd.h"
#include "toolkit/core/program.h"

namespace {

// Made once and never destroyed: at process exit Qt's own statics may be gone already.
TFormPoblacion& SelectorEEUU() {
  static TFormPoblacion* ventana = nullptr;
  if (!ventana) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nombre[] = "place_picker_bench";
    static char* argv[] = {nombre, nullptr};
    new QApplication(argc, argv);
    // The tables copied beside the executable (bin/tablas).
    tk::FijaIdentidadPrograma("Merivant", tk::CarpetaPrograma());
    ventana = new TFormPoblacion();
    ventana->PreparaPoblacion("US", -1);
    ventana->CargaPoblaciones();
    if (ventana->ComboPoblacion->count() != 21140) std::abort();
    ventana->show();
    QCoreApplication::processEvents();
  }
  return *ventana;
}

// Resident set size of this process in MB (VmRSS of /proc/self/status).
double ResidenteMB() {
  std::ifstream estado("/proc/self/status");
  std::string linea;
  while (std::getline(estado, linea)) {
    if (linea.rfind("VmRSS:", 0) == 0) return std::stod(linea.substr(6)) / 1024.0;
  }
  return 0;
}

// Typing "springfield" and clearing it again: every step is one keystroke, whose search runs
// when the 200 ms timer fires.
void BM_TecleoBusquedaPoblacionUS(benchmark::State& state) {
  TFormPoblacion& f = SelectorEEUU();
  const std::string palabra = "springfield";
  std::vector<QString> pasos;
  for (std::size_t n = 1; n <= palabra.size(); ++n) pasos.push_back(QString::fromStdString(palabra.substr(0, n)));
  for (std::size_t n = palabra.size(); n-- > 0;) pasos.push_back(QString::fromStdString(palabra.substr(0, n)));
  std::size_t i = 0;
  for (auto _ : state) {
    f.TxtBuscaPoblacion->setText(pasos[i]);
    f.BuscaPoblacion();
    benchmark::DoNotOptimize(f.ComboPoblacion->count());
    i = (i + 1) % pasos.size();
  }
  state.counters["rss_MB"] = ResidenteMB();
}
BENCHMARK(BM_TecleoBusquedaPoblacionUS)->Unit(benchmark::kMillisecond);

// The heaviest keystrokes: from nothing typed (every place listed) to one letter and back.
void BM_TecleoListaEnteraUS(benchmark::State& state) {
  TFormPoblacion& f = SelectorEEUU();
  const QString pasos[] = {"a", ""};
  std::size_t i = 0;
  for (auto _ : state) {
    f.TxtBuscaPoblacion->setText(pasos[i]);
    f.BuscaPoblacion();
    benchmark::DoNotOptimize(f.ComboPoblacion->count());
    i ^= 1;
  }
  state.counters["rss_MB"] = ResidenteMB();
}
BENCHMARK(BM_TecleoListaEnteraUS)->Unit(benchmark::kMillisecond);

}  // namespace
