// The main of a benchmark that needs a Qt application: offscreen, the application a local of
// main, so it is gone before the exit handlers destroy Qt's own statics.
#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>

namespace banco {

template <class TAplicacion>
int EjecutaConAplicacion(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TAplicacion aplicacion(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace banco
