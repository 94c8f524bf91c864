// The wheel: DibujaCartaBitmap with its hover boxes, the chart computation included (the main
// window redraws it so on every repaint), at the screen's 800 px and up to the reports'
// 2000-2200 px and beyond. Targets: 800 px within 5 ms, 2000 px within 10 ms, crowded or not.
// The chart computation alone is timed beside it to show how the time divides.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "astro/chart.h"
#include "astro/chart_points.h"
#include "bench/qt_bench_main.h"
#include "reports/chart_wheel.h"
#include "reports/symbol_glyphs.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/program.h"

namespace {

// The glyph pictures are read once, from "simbolos" beside the benchmark, before any timing.
void Prepara() {
  static bool hecho = false;
  if (hecho) return;
  hecho = true;
  tk::FijaIdentidadPrograma("Merivant", tk::CarpetaPrograma());
  informes::CreaCacheSimbolos();
}

// The screen requirements of the first-run settings at Madrid, 1990-06-15 10:30 UTC; the
// crowded chart is the February 1962 stellium (eight glyphs within 16° of Aquarius), whose
// glyphs are laid out again over three tracks.
astro::TCartaAstral CartaPantalla(double fecha = tk::CreaFecha(15, 6, 1990, 0) + 10.5 / 24) {
  astro::TCartaAstral carta;
  for (const int code : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 20, 22}) carta.Requisitos.Astros.set(code);
  astro::TAspectosMostrar a;
  for (const int tipo : {1, 3, 4, 5, 7}) a.Aspectos.set(tipo);
  for (int code = 1; code <= 11; ++code)
    if (carta.Requisitos.Astros.test(code)) a.AstrosA.set(code);
  a.AstrosB = carta.Requisitos.Astros;
  a.AstrosB.set(astro::ptAscendente);
  a.AstrosB.set(astro::ptMedioCielo);
  a.Orbe = 5;
  carta.Requisitos.Aspectos.push_back(a);
  carta.Requisitos.InfoEsquinas = true;
  astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  H.FechaHoraUTC = fecha;
  H.Latitud = 40.4168;
  H.Longitud = -3.7038;
  return carta;
}

void Rueda(benchmark::State& state, const astro::TCartaAstral& carta) {
  Prepara();
  const int lado = static_cast<int>(state.range(0));
  informes::TInfosImagen cajas;
  for (auto _ : state) {
    QImage img = informes::DibujaCartaBitmap(lado, lado, tk::clWhite, carta, 1.0, cajas);
    benchmark::DoNotOptimize(img.constBits());
  }
  state.counters["boxes"] = static_cast<double>(cajas.size());
}

void BM_DibujaCartaBitmap(benchmark::State& state) { Rueda(state, CartaPantalla()); }
BENCHMARK(BM_DibujaCartaBitmap)
    ->ArgName("px")
    ->Arg(800)
    ->Arg(950)
    ->Arg(1000)
    ->Arg(1600)
    ->Arg(2000)
    ->Arg(2200)
    ->Arg(3200)
    ->Unit(benchmark::kMillisecond);

void BM_DibujaCartaBitmapEstelio(benchmark::State& state) { Rueda(state, CartaPantalla(tk::CreaFecha(5, 2, 1962, 0))); }
BENCHMARK(BM_DibujaCartaBitmapEstelio)->ArgName("px")->Arg(800)->Arg(2000)->Unit(benchmark::kMillisecond);

// The stellium with its 2031 solar return around it: two rings of glyphs, each crowded in its
// houses.
void BM_DibujaCartaBitmapEstelioRevolucion(benchmark::State& state) {
  astro::TCartaAstral carta = CartaPantalla(tk::CreaFecha(5, 2, 1962, 0));
  carta.Requisitos.RevolucionSolar = true;
  carta.Requisitos.AnyoRevolucion = 2031;
  carta.Datos.HoraYLugar[astro::CRevol] = carta.Datos.HoraYLugar[astro::CNatal];
  Rueda(state, carta);
}
BENCHMARK(BM_DibujaCartaBitmapEstelioRevolucion)->ArgName("px")->Arg(800)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CalculaCartaPantalla(benchmark::State& state) {
  const astro::TCartaAstral original = CartaPantalla();
  for (auto _ : state) {
    astro::TCartaAstral carta = original;
    astro::CalculaCarta(carta);
    benchmark::DoNotOptimize(carta.Calculos[0].Ascendente);
  }
}
BENCHMARK(BM_CalculaCartaPantalla)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return banco::EjecutaConAplicacion<QGuiApplication>(argc, argv); }
