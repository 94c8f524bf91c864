// The main of a benchmark that needs a Qt application: the heap paged as the program's,
// offscreen, the application a local of main, so it is gone before the exit handlers destroy
// Qt's own statics.
#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>

#include "toolkit/core/huge_pages.h"

namespace banco {

// Before the application is made: the heap as the program's, the windows offscreen.
inline void PreparaProcesoQt() {
  tk::PaginasGrandesMonticulo();
  qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The benchmarks named on the command line; 1 when it holds an argument they do not know.
inline int CorreBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

template <class TAplicacion>
int EjecutaConAplicacion(int argc, char** argv) {
  PreparaProcesoQt();
  TAplicacion aplicacion(argc, argv);
  return CorreBenchmarks(argc, argv);
}

}  // namespace banco
