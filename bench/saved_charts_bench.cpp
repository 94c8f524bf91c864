// One save of a chart into a saved-charts table of 10,000 rows: the table file rewritten
// through a flushed temporary file and a flushed folder, then its dated backup copy (flushed
// the same way) and the reload; target 50 ms, flushed, with the process's CPU. Arg 1 flushes to the disk as the program
// does; arg 0 skips the flushes, so the difference is their cost on the disk the benchmark runs on.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "astro/chart_records.h"
#include "astro/saved_charts.h"
#include "astro/settings_store.h"
#include "toolkit/core/files.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/program.h"

namespace {

astro::TDatosCarta Carta(int n, double utc) {
  astro::TDatosCarta D;
  astro::LimpiaDatosCarta(D);
  D.Nombre = "Carta " + std::to_string(n);
  D.Notas = "Notas de la carta " + std::to_string(n);
  astro::THoraYLugar& H = D.HoraYLugar[astro::CNatal];
  H.IDPais = "ES";
  H.IDPoblacion = 3117735;
  H.NomPoblacion = H.NomCortoPoblacion = "Madrid";
  H.Latitud = 40.4165;
  H.Longitud = -3.70256;
  H.FechaHoraUTC = utc;
  return D;
}

void BM_GrabaCarta10000Filas(benchmark::State& state) {
  char plantilla[] = "/tmp/charts-bench-XXXXXX";
  const std::filesystem::path carpeta = mkdtemp(plantilla);
  setenv("XDG_CONFIG_HOME", (carpeta / "config").c_str(), 1);
  std::filesystem::create_directories(carpeta / "programa");
  tk::FijaIdentidadPrograma("Merivant", (carpeta / "programa").string() + "/");
  tk::ReiniciaRutaIni();
  astro::ReiniciaConfig();
  astro::ReiniciaTablaCartas();

  std::string texto = std::string(astro::kCabeceraCartas) + "\r\n";
  for (int n = 0; n < 10000; ++n) texto += astro::FilaCarta(Carta(n, 30000.0 + n)) + "\r\n";
  tk::EscribeFicheroSeguro(astro::RutaTablaCartas(), texto);
  // The table as this version wrote it, so that opening it rewrites nothing.
  astro::GuardaConfig("VersionTablas", tk::VersionPrograma());
  astro::TablaCartas();

  if (state.range(0) == 0) tk::FijaSincronizaDisco([](int) { return 0; });
  double utc = 40000.0;
  for (auto _ : state) benchmark::DoNotOptimize(astro::GrabaCarta(5000, Carta(5000, utc += 0.25)));
  tk::FijaSincronizaDisco({});

  astro::ReiniciaTablaCartas();
  astro::ReiniciaConfig();
  tk::ReiniciaRutaIni();
  std::filesystem::remove_all(carpeta);
}
BENCHMARK(BM_GrabaCarta10000Filas)
    ->ArgName("flush")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
