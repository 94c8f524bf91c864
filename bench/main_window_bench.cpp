// One animation step of the main window, as its play timer runs it: the moment moved by one
// step, the chart computed and the wheel drawn into the paint box's cached picture, at the
// window's design size. Target: 30 ms a step.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QSlider>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "app/form_menu_fuerzas.h"
#include "app/nueva_version.h"
#include "astro/settings_store.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/program.h"

namespace {

// Made once and never destroyed: at process exit Qt's own statics may be gone already.
TFormMenuFuerzas& Ventana() {
  static TFormMenuFuerzas* ventana = nullptr;
  if (!ventana) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nombre[] = "main_window_bench";
    static char* argv[] = {nombre, nullptr};
    new QApplication(argc, argv);
    // The tables and glyphs copied beside the executable; the settings in a folder of our own.
    tk::FijaIdentidadPrograma("Merivant", tk::CarpetaPrograma());
    static QTemporaryDir carpeta;
    const std::string ini = carpeta.path().toStdString() + "/Merivant.ini";
    if (!tk::RegistraProgramaIni(ini)) std::abort();
    tk::EscribeIni("OpcUsuario", "PaisAlInicio", "ES");
    tk::EscribeIni("OpcUsuario", "PoblacionAlInicio", "Madrid");
    // A first run: the about window is left closed, and the version check asks nobody.
    TFormMenuFuerzas::EjecutaDialogo = [](QDialog&) { return 0; };
    FijaConsultaFechaWeb([](const std::string&, double&) { return false; });
    ventana = new TFormMenuFuerzas();
    ventana->show();
    QCoreApplication::processEvents();
  }
  return *ventana;
}

// Steps of one hour forward, each computed and drawn as the play timer does.
void BM_PasoAnimacion(benchmark::State& state) {
  TFormMenuFuerzas& f = Ventana();
  f.BarraPeriodos->setValue(1);
  f.BarraNumPeriodos->setValue(1);
  f.SentidoPlay = 1;
  const int antes = f.VecesRepintada();
  for (auto _ : state) f.TimerPlayTimer();
  if (f.VecesRepintada() - antes != static_cast<int>(state.iterations())) state.SkipWithError("not drawn");
}
BENCHMARK(BM_PasoAnimacion)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
