// The natal report as the user asks for it: the main window's button pressed (the chart with
// the window's bodies and aspects computed, built with its 2200 px wheel picture) and written to
// a PDF file; first in fresh processes, then again in this one, with the process's CPU (every
// thread). Target 200 ms. The document without the PDF and the solar-return form (the return's
// computation and ring added) are timed beside it.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "astro/chart_records.h"
#include "bench/report_timing.h"
#include "document/doc.h"
#include "reports/natal_report.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/int_list.h"

namespace {

void BM_BotonInformeNatalPdf(benchmark::State& state) {
  banco::Pulsaciones(state, "BotonInformeCartaNatal");
}
BENCHMARK(BM_BotonInformeNatalPdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

astro::TCartaAstral CartaMadrid(bool revolucion) {
  astro::TCartaAstral carta;
  carta.Datos.Nombre = "Carta de prueba";
  astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  H.MarcaLugarManual = H.MarcaOffsetManual = astro::kMarcaManual;
  H.NomPoblacion = H.NomCortoPoblacion = "Madrid";
  H.Latitud = 40.4168;
  H.Longitud = -3.7038;
  H.OffsetEstandar = 1;
  H.FechaHoraUTC = tk::CreaFecha(9, 7, 1984, 0) + 23.0 / 24.0;
  H.FechaHoraOficial = H.FechaHoraUTC + 1.0 / 24.0;
  for (const int code : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 20, 22}) carta.Requisitos.Astros.set(code);
  astro::TAspectosMostrar a;
  for (const int tipo : {1, 3, 4, 5, 7}) a.Aspectos.set(tipo);
  for (int code = 1; code <= 11; ++code)
    if (code != 5) a.AstrosA.set(code);
  a.AstrosB = carta.Requisitos.Astros;
  a.AstrosB.set(16);
  a.AstrosB.set(17);
  a.Orbe = 5;
  carta.Requisitos.Aspectos.push_back(a);
  if (revolucion) {
    carta.Requisitos.RevolucionSolar = true;
    carta.Requisitos.AnyoRevolucion = 2024;
    carta.Datos.HoraYLugar[astro::CRevol] = H;
  }
  return carta;
}

void InformeAPdf(benchmark::State& state, bool revolucion) {
  QTemporaryDir carpeta;
  const std::string pdf = carpeta.path().toStdString() + "/natal.pdf";
  const astro::TCartaAstral carta = CartaMadrid(revolucion);
  int paginas = 0;
  for (auto _ : state) {
    const std::unique_ptr<doc::tDoc> d = informes::ConstruyeInformeCartaNatal(carta);
    tk::tListaEnteros lista;
    for (int i = 0; i < d->PageCount(); ++i) lista.Add(i);
    if (!d->GenPDF(pdf, /*OpenAfter=*/false, lista, /*AskOverwrite=*/false, /*ShowProgress=*/false)) {
      state.SkipWithError("the PDF could not be written");
      break;
    }
    paginas = d->PageCount();
  }
  state.counters["pages"] = paginas;
}

// The document alone, without the PDF, to tell the two costs apart.
void BM_InformeNatalSinPdf(benchmark::State& state) {
  const astro::TCartaAstral carta = CartaMadrid(false);
  for (auto _ : state) {
    const std::unique_ptr<doc::tDoc> d = informes::ConstruyeInformeCartaNatal(carta);
    benchmark::DoNotOptimize(d->PageCount());
  }
}
BENCHMARK(BM_InformeNatalSinPdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_InformeRevolucionSolarPdf(benchmark::State& state) { InformeAPdf(state, true); }
BENCHMARK(BM_InformeRevolucionSolarPdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return banco::MainInforme(argc, argv, "natal report", "BotonInformeCartaNatal");
}
