// The preview of a long report: laying out 200 pages and paging through them at zoom 1 and 3
// (each step renders the page that comes into view; the cache bound keeps memory flat).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>

#include "document/doc.h"
#include "document/gui/preview_util.h"

namespace {

// The widgets need an application; offscreen, made once.
void AseguraAplicacion() {
  static std::unique_ptr<QApplication> app;
  if (app) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char nombre[] = "preview_bench";
  static char* argv[] = {nombre, nullptr};
  app = std::make_unique<QApplication>(argc, argv);
}

std::unique_ptr<doc::tDoc> Informe(int paginas) {
  auto d = std::make_unique<doc::tDoc>("Informe");
  d->SetFont("Arial", 10, 0);
  for (int p = 0; p < paginas; ++p) {
    if (p > 0) d->NewPage();
    d->CheckPage();
    for (int l = 0; l < 45; ++l) d->WriteTextAt("Línea " + std::to_string(l) + " de la página " + std::to_string(p), 2, 3 + 0.5f * l);
  }
  return d;
}

void BM_LayoutPages200(benchmark::State& state) {
  AseguraAplicacion();
  auto d = Informe(200);
  doc::TUtilPreviewDoc u(d.get(), nullptr);
  u.SetViewSize(1600, 900);
  u.SetRenderizador([](int, int, int) { return QImage(); });
  u.SetReady();
  for (auto _ : state) {
    u.LayoutPages();
    benchmark::DoNotOptimize(u.Medidas().data());
  }
}
BENCHMARK(BM_LayoutPages200);

// One page step: scroll, render the new page, paint the view.
void BM_PagingAtZoom(benchmark::State& state) {
  AseguraAplicacion();
  auto d = Informe(200);
  doc::TUtilPreviewDoc u(d.get(), nullptr);
  u.SetViewSize(1600, 900);
  u.SetReady();
  u.SetZoom(static_cast<float>(state.range(0)), false);
  int pagina = 0;
  for (auto _ : state) {
    pagina = (pagina + 1) % 200;
    u.GoToPage(pagina);
  }
  state.counters["cache_units"] = static_cast<double>(u.UnidadesCache());
}
BENCHMARK(BM_PagingAtZoom)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
