// The reports as the user waits for them: the main window's report button pressed and the
// report written to a PDF file, in fresh processes (the first report of a process pays for
// the fonts, the glyphs and the PDF writer) and again in the same process. The benchmark starts
// itself again with --fresh-process; each child makes the window, presses the button
// kPulsaciones times and prints the wall and process CPU (every thread) of each press.
#pragma once

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/form_menu_fuerzas.h"
#include "bench/child_process.h"
#include "bench/main_window_fixture.h"
#include "bench/qt_bench_main.h"
#include "document/doc.h"
#include "toolkit/core/int_list.h"
#include "toolkit/core/program.h"

namespace banco {

inline constexpr int kPulsaciones = 4;
inline constexpr int kProcesosNuevos = 5;

// The window of the benchmarks run in this process.
inline TVentanaBanco* gVentana = nullptr;

// Presses the button with the report going to `pdf`; false when no report was written.
inline bool PulsaInforme(TFormMenuFuerzas& f, QAbstractButton* boton, const std::string& pdf) {
  bool escrito = false;
  if (!boton) return false;
  f.MuestraDocumento = [&](doc::tDoc& d, const std::string&) {
    tk::tListaEnteros paginas;
    for (int i = 0; i < d.PageCount(); ++i) paginas.Add(i);
    escrito = d.GenPDF(pdf, /*OpenAfter=*/false, paginas, /*AskOverwrite=*/false, /*ShowProgress=*/false);
  };
  boton->click();
  f.MuestraDocumento = nullptr;
  return escrito;
}

// The child: one line "press <wall ms> <cpu ms>" per press.
inline int HijoPulsaInforme(int argc, char** argv, const char* boton) {
  QApplication aplicacion(argc, argv);
  TVentanaBanco ventana;
  QTemporaryDir carpeta;
  const std::string pdf = carpeta.filePath("informe.pdf").toStdString();
  TFormMenuFuerzas& f = ventana.Ventana();
  for (int i = 0; i < kPulsaciones; ++i) {
    const double cpu = CpuProcesoMs();
    const auto inicio = std::chrono::steady_clock::now();
    if (!PulsaInforme(f, ventana.Control<QAbstractButton>(boton), pdf)) return 1;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    std::printf("press %.3f %.3f\n", ms, CpuProcesoMs() - cpu);
  }
  return 0;
}

// A later press in this process, for Google Benchmark.
inline void Pulsaciones(benchmark::State& state, const char* boton) {
  TFormMenuFuerzas& f = gVentana->Ventana();
  QTemporaryDir carpeta;
  const std::string pdf = carpeta.filePath("informe.pdf").toStdString();
  for (auto _ : state) {
    if (!PulsaInforme(f, gVentana->Control<QAbstractButton>(boton), pdf)) {
      state.SkipWithError("no report written");
      break;
    }
  }
}

// The parent: the medians of the first presses and of the later ones over fresh processes.
inline bool ResumeProcesosNuevos(const char* nombre, const char* argv0) {
  std::vector<double> primera, primeraCpu, despues, despuesCpu;
  for (int n = 0; n < kProcesosNuevos; ++n) {
    const THijo h =
        Lanza(tk::RutaPrograma().empty() ? argv0 : tk::RutaPrograma(), {"--fresh-process"}, nullptr, "press");
    if (!h.Terminado) {
      std::printf("%s: the fresh process failed:\n%s\n", nombre, h.Salida.c_str());
      return false;
    }
    int i = 0;
    for (const char* p = h.Salida.c_str(); (p = std::strstr(p, "press ")) != nullptr; ++i) {
      char* fin = nullptr;
      const double ms = std::strtod(p + 6, &fin);
      const double cpu = std::strtod(fin, &fin);
      (i == 0 ? primera : despues).push_back(ms);
      (i == 0 ? primeraCpu : despuesCpu).push_back(cpu);
      p = fin;
    }
  }
  std::printf(
      "%s, %d fresh processes: first report median %.1f ms, CPU %.1f ms; later reports median %.1f ms, "
      "CPU %.1f ms\n",
      nombre, kProcesosNuevos, Mediana(primera), Mediana(primeraCpu), Mediana(despues), Mediana(despuesCpu));
  std::fflush(stdout);
  return true;
}

// The main of a report benchmark: the fresh processes, then the benchmarks of this process.
inline int MainInforme(int argc, char** argv, const char* nombre, const char* boton) {
  PreparaProcesoQt();
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--fresh-process") == 0) return HijoPulsaInforme(argc, argv, boton);
  if (!ResumeProcesosNuevos(nombre, argv[0])) return 1;
  QApplication aplicacion(argc, argv);
  TVentanaBanco ventana;
  gVentana = &ventana;
  const int r = CorreBenchmarks(argc, argv);
  gVentana = nullptr;
  return r;
}

}  // namespace banco
