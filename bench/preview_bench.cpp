// The preview of a long report: laying out 200 pages, painting the view, and paging through
// them at zoom 1 and 3 (each step renders the page that comes into view; the cache bound
// keeps memory flat).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <memory>
#include <string>

#include "bench/qt_bench_main.h"
#include "document/doc.h"
#include "document/gui/preview_util.h"

namespace {

std::unique_ptr<doc::tDoc> Informe(int paginas) {
  auto d = std::make_unique<doc::tDoc>("Informe");
  d->SetFont("Arial", 10, 0);
  for (int p = 0; p < paginas; ++p) {
    if (p > 0) d->NewPage();
    d->CheckPage();
    for (int l = 0; l < 45; ++l)
      d->WriteTextAt("Línea " + std::to_string(l) + " de la página " + std::to_string(p), 2, 3 + 0.5f * l);
  }
  return d;
}

// The layout alone: on a paint box that is never shown, the repaint it asks for is only
// scheduled, so no canvas is painted (without a view the strip would paint its own picture
// at every scroll).
void BM_LayoutPages200(benchmark::State& state) {
  auto d = Informe(200);
  doc::TPaintBoxDoc vista;
  vista.resize(1600, 900);
  doc::TUtilPreviewDoc u(d.get(), &vista);
  u.SetRenderizador([](int, int, int) { return QImage(); });
  u.SetReady();
  for (auto _ : state) {
    u.LayoutPages();
    benchmark::DoNotOptimize(u.Medidas().data());
  }
}
BENCHMARK(BM_LayoutPages200);

// One paint of a 1600 x 900 view of the laid-out strip, the visible pages already rendered.
void BM_PaintView(benchmark::State& state) {
  auto d = Informe(200);
  doc::TPaintBoxDoc vista;
  vista.resize(1600, 900);
  doc::TUtilPreviewDoc u(d.get(), &vista);
  u.SetRenderizador([](int, int ancho, int alto) {
    QImage pagina(ancho, alto, QImage::Format_ARGB32);
    pagina.fill(Qt::white);
    return pagina;
  });
  u.SetReady();
  u.GoToPage(100);
  QImage lienzo(1600, 900, QImage::Format_ARGB32);
  for (auto _ : state) {
    QPainter p(&lienzo);
    u.PaintPreview(p);
  }
}
BENCHMARK(BM_PaintView)->Unit(benchmark::kMicrosecond);

// One page step: scroll, render the new page, paint the view.
void BM_PagingAtZoom(benchmark::State& state) {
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

int main(int argc, char** argv) { return banco::EjecutaConAplicacion<QApplication>(argc, argv); }
