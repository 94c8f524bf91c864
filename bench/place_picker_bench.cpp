// The place picker open on the largest country (US, 21,140 places): one keystroke of the
// population search (the list filtered, the combo refilled, the information shown and the
// window repainted) must stay within 10 ms. Before timing, the heap each loaded table holds
// is shown (its share of the program's memory with the picker open; startup_bench measures
// the program's own peak).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/form_poblacion.h"
#include "astro/eop_table.h"
#include "astro/places.h"
#include "astro/tz_rules.h"
#include "bench/qt_bench_main.h"
#include "data/core/ram_table.h"
#include "data/gui/combo_bd.h"
#include "data/gui/edit_bd.h"
#include "toolkit/core/program.h"

namespace {

TFormPoblacion* gSelector = nullptr;

// Heap in use, MB.
double MonticuloMB() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// A line of /proc/self/status in MB ("VmRSS", "VmHWM").
double EstadoMB(const std::string& campo) {
  std::ifstream estado("/proc/self/status");
  std::string linea;
  while (std::getline(estado, linea))
    if (linea.rfind(campo + ":", 0) == 0) return std::stod(linea.substr(campo.size() + 1)) / 1024.0;
  return 0;
}

// Loads the tables the program holds with the picker open, one by one, and opens the picker
// on the US; prints the heap each step adds.
std::unique_ptr<TFormPoblacion> AbreSelectorEEUU() {
  struct Paso {
    const char* nombre;
    double mb;
  };
  std::vector<Paso> pasos;
  double antes = MonticuloMB();
  const auto anota = [&](const char* nombre) {
    const double ahora = MonticuloMB();
    pasos.push_back({nombre, ahora - antes});
    antes = ahora;
  };
  if (!astro::TablaPaises()) std::abort();
  anota("countries (paises.txt)");
  if (!astro::TzEnsureLoaded()) std::abort();
  anota("time zones (tzdata.zi.txt)");
  if (!astro::TablaEOP() || !astro::TablaEOPDias()) std::abort();
  anota("earth orientation (eopc04.txt, with its day table)");
  const bd::tTablaRAM* us = astro::TablaPoblaciones("US");
  if (!us || us->NumRegistros() != 21140) std::abort();
  anota("US places (pais/US.txt)");
  auto f = std::make_unique<TFormPoblacion>();
  f->PreparaPoblacion("US", -1);
  f->CargaPoblaciones();
  if (f->ComboPoblacion->count() != 21140) std::abort();
  f->show();
  QCoreApplication::processEvents();
  anota("picker lists (countries and US places in the combos)");
  std::printf("heap held with the picker open on US:\n");
  for (const Paso& p : pasos) std::printf("  %-55s %6.2f MB\n", p.nombre, p.mb);
  std::printf("  this process: heap %.1f MB, VmRSS %.1f MB, VmHWM %.1f MB\n", MonticuloMB(), EstadoMB("VmRSS"),
              EstadoMB("VmHWM"));
  std::fflush(stdout);
  return f;
}

// One keystroke as the user sees it: the search run (its 200 ms timer fired) and the window
// painted again.
void Tecla(TFormPoblacion& f, const QString& texto) {
  f.TxtBuscaPoblacion->setText(texto);
  f.BuscaPoblacion();
  f.repaint();
}

// Typing "springfield" and clearing it again, a keystroke a step.
void BM_TecleoBusquedaPoblacionUS(benchmark::State& state) {
  TFormPoblacion& f = *gSelector;
  const std::string palabra = "springfield";
  std::vector<QString> pasos;
  for (std::size_t n = 1; n <= palabra.size(); ++n) pasos.push_back(QString::fromStdString(palabra.substr(0, n)));
  for (std::size_t n = palabra.size(); n-- > 0;) pasos.push_back(QString::fromStdString(palabra.substr(0, n)));
  std::size_t i = 0;
  for (auto _ : state) {
    Tecla(f, pasos[i]);
    benchmark::DoNotOptimize(f.ComboPoblacion->count());
    i = (i + 1) % pasos.size();
  }
}
BENCHMARK(BM_TecleoBusquedaPoblacionUS)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The heaviest keystrokes: from nothing typed (every place listed) to one letter and back.
void BM_TecleoListaEnteraUS(benchmark::State& state) {
  TFormPoblacion& f = *gSelector;
  const QString pasos[] = {"a", ""};
  std::size_t i = 0;
  for (auto _ : state) {
    Tecla(f, pasos[i]);
    benchmark::DoNotOptimize(f.ComboPoblacion->count());
    i ^= 1;
  }
}
BENCHMARK(BM_TecleoListaEnteraUS)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  banco::PreparaProcesoQt();
  QApplication aplicacion(argc, argv);
  // The tables copied beside the executable (bin/tablas).
  tk::FijaIdentidadPrograma("Merivant", tk::CarpetaPrograma());
  const std::unique_ptr<TFormPoblacion> selector = AbreSelectorEEUU();
  gSelector = selector.get();
  const int r = banco::CorreBenchmarks(argc, argv);
  gSelector = nullptr;
  return r;
}
