// The forces report as the main window's button asks for it: the chart scored, the wheel drawn
// at 2200 pixels, every page laid out and the whole document written to PDF. Target: 300 ms.
// Also the forces-table picture at the window's start size.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>

#include "astro/chart_records.h"
#include "astro/moment_place.h"
#include "astro/settings_store.h"
#include "document/doc.h"
#include "reports/forces_report.h"
#include "reports/forces_table.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/int_list.h"
#include "toolkit/core/program.h"
#include "toolkit/core/text_utils.h"

namespace {

// Made once: the fonts and the glyphs beside the executable (bin/simbolos), the first-run
// settings in the cache.
void Prepara() {
  static bool hecho = false;
  if (hecho) return;
  hecho = true;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char nombre[] = "forces_report_bench";
  static char* argv[] = {nombre, nullptr};
  new QGuiApplication(argc, argv);
  tk::FijaIdentidadPrograma("Merivant", tk::CarpetaPrograma());
  for (const std::string& l : tk::DivideLineas(astro::BloquesPorDefecto())) {
    const std::size_t igual = l.find('=');
    if (igual != std::string::npos) astro::PonConfig(l.substr(0, igual), l.substr(igual + 1));
  }
}

// 1984-07-09 21:05 UTC at Madrid, with the bodies the forces are asked for.
astro::TCartaAstral Carta() {
  astro::TCartaAstral c;
  c.Datos.Nombre = "Ana García";
  astro::THoraYLugar& H = c.Datos.HoraYLugar[astro::CNatal];
  astro::AsignaLugarManual(H, true);
  H.FechaHoraUTC = tk::CombinaFechaHora(tk::CreaFecha(9, 7, 1984, 0), (21 * 60 + 5) / 1440.0);
  H.OffsetEstandar = H.OffsetVerano = 1;
  H.NomCortoPoblacion = "Madrid";
  H.Latitud = 40.4168;
  H.Longitud = -3.7038;
  astro::RecalculaFechaHoraOficial(H);
  for (const int code : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 20, 22, 30, 31, 32}) c.Requisitos.Astros.set(code);
  return c;
}

void BM_InformeFuerzasAPdf(benchmark::State& state) {
  Prepara();
  const astro::TCartaAstral carta = Carta();
  QTemporaryDir carpeta;
  const std::string pdf = carpeta.filePath("fuerzas.pdf").toStdString();
  for (auto _ : state) {
    const std::unique_ptr<doc::tDoc> d = informes::BuildInformeFuerzas(carta, 2);
    tk::tListaEnteros paginas;
    for (int i = 0; i < d->PageCount(); ++i) paginas.Add(i);
    if (!d->GenPDF(pdf, false, paginas, false, false)) std::abort();
  }
}
BENCHMARK(BM_InformeFuerzasAPdf)->Unit(benchmark::kMillisecond);

void BM_BitmapTablaFuerzas(benchmark::State& state) {
  Prepara();
  const astro::TCartaAstral carta = Carta();
  for (auto _ : state) benchmark::DoNotOptimize(informes::BitmapTablaFuerzas(carta, 658, 306));
}
BENCHMARK(BM_BitmapTablaFuerzas)->Unit(benchmark::kMillisecond);

}  // namespace
