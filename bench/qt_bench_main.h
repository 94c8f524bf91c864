// The main of a benchmark that needs a Qt application: the heap paged as the program's,
// offscreen, the application a local of main, so it is gone before the exit handlers destroy
// Qt's own statics.
#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>

#include "toolkit/core/huge_pages.h"

namespace banco {

template <class TAplicacion>
int EjecutaConAplicacion(int argc, char** argv) {
  tk::PaginasGrandesMonticulo();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TAplicacion aplicacion(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace banco
