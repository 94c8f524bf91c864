// The benchmarks run with the heap paged as the program's is.
#include <benchmark/benchmark.h>

#include "toolkit/core/huge_pages.h"

int main(int argc, char** argv) {
  tk::PaginasGrandesMonticulo();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
