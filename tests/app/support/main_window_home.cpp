#include "tests/app/support/main_window_home.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <string>

#include "app/form_menu_fuerzas.h"
#include "app/nueva_version.h"
#include "astro/forces.h"
#include "astro/places.h"
#include "astro/saved_charts.h"
#include "astro/settings_store.h"
#include "astro/tz_rules.h"
#include "tests/support/test_support.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/process_format.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/translator.h"

namespace prueba {

namespace fs = std::filesystem;

fs::path PreparaProgramaVentana() {
  const fs::path programa = CarpetaNueva("programa");
  fs::copy(RutaFixture("places/tablas"), programa / "tablas", fs::copy_options::recursive);
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  EXPECT_NE(fuente, nullptr) << "MERIVANT_SOURCE_DIR names the source tree";
  const fs::path recursos = fs::path(fuente ? fuente : ".") / "resources";
  fs::copy_file(recursos / "tablas" / "tzdata.zi.txt", programa / "tablas" / "tzdata.zi.txt");
  fs::copy_file(recursos / "tablas" / "eopc04.txt", programa / "tablas" / "eopc04.txt");
  fs::copy(recursos / "simbolos", programa / "simbolos", fs::copy_options::recursive);
  fs::copy(recursos / "languages", programa / "languages", fs::copy_options::recursive);
  tk::FijaIdentidadPrograma("Merivant", programa.string() + "/");
  tk::ReiniciaRutaIni();
  tk::FijaFormatoProceso({',', '.', '/', ':'});
  // A translator an earlier test left installed would not hear of language switches once
  // ReiniciaIdioma drops its listener.
  tk::QuitaTraductor();
  tk::ReiniciaIdioma();
  tk::InstalaTraductor();
  astro::ReiniciaConfig();
  astro::ReiniciaOpcionesFuerzas();
  astro::ReiniciaTablasLugares();
  astro::TzReinicia();
  astro::ReiniciaTablaCartas();
  // No saved chart, whatever a test run before in this process saved.
  const fs::path datos = astro::CarpetaDatosUsuario();
  fs::remove(datos / "chartlist.txt");
  fs::remove_all(datos / "backup");
  Mensajes().Limpia();
  FijaConsultaFechaWeb([](const std::string&, double&) { return false; });
  return programa;
}

void EsperaHiloVersion() {
  EXPECT_TRUE(QTest::qWaitFor([] { return !HiloNuevaVersion(); }, 10000)) << "the version check still runs";
}

void EsperaComprobacionVersion() {
  EXPECT_TRUE(QTest::qWaitFor([] { return !HiloNuevaVersion() && LeeEstadoNuevaVersion().Terminada; }, 10000))
      << "the version check did not end";
}

void RecogeProgramaVentana() {
  EsperaHiloVersion();
  TFormMenuFuerzas::EjecutaDialogo = nullptr;
  FijaConsultaFechaWeb({});
  FijaEstadoNuevaVersion(false, false);
  astro::ReiniciaTablaCartas();
  tk::QuitaTraductor();
  tk::ReiniciaIdioma();
  astro::ReiniciaTablasLugares();
  astro::TzReinicia();
  astro::ReiniciaOpcionesFuerzas();
  astro::ReiniciaConfig();
  tk::FijaFormatoProceso({});
  tk::ReiniciaRutaIni();
  tk::FijaIdentidadPrograma("", "");
}

}  // namespace prueba
