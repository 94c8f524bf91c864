/*
 * Sets up, and later puts back, the process state a main-window test needs. PreparaProgramaVentana
 * fills a place-fixture folder with the shipped resources, then resets the translator, language,
 * force options and messages, and stubs the web date query. RecogeProgramaVentana waits for the
 * version thread before undoing all of that. Both waits poll with QTest::qWaitFor for at most ten
 * seconds.
 */
#include "tests/app/support/main_window_home.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <string>

#include "app/form_menu_fuerzas.h"
#include "app/nueva_version.h"
#include "astro/forces.h"
#include "tests/support/program_home.h"
#include "tests/support/test_support.h"
#include "toolkit/core/language.h"
#include "toolkit/gui/translator.h"

namespace prueba {

namespace fs = std::filesystem;

fs::path PreparaProgramaVentana() {
  const fs::path programa = PreparaProgramaConLugares();
  // Resources are read from the folder the environment variable names. If it is unset, they come
  // from "resources" under the working directory.
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  const fs::path recursos = fs::path(fuente ? fuente : ".") / "resources";
  // copy_file with default options fails if the target exists, so the fixture folder must not
  // already hold the table.
  fs::copy_file(recursos / "tablas" / "eopc04.txt", programa / "tablas" / "eopc04.txt");
  fs::copy(recursos / "simbolos", programa / "simbolos", fs::copy_options::recursive);
  fs::copy(recursos / "languages", programa / "languages", fs::copy_options::recursive);
  // A translator an earlier test left installed would not hear of language switches once
  // ReiniciaIdioma drops its listener.
  tk::QuitaTraductor();
  // Order matters: the translator is taken out before the language is reset, and only then
  // installed again, so the new one hears later switches.
  tk::ReiniciaIdioma();
  tk::InstalaTraductor();
  astro::ReiniciaOpcionesFuerzas();
  Mensajes().Limpia();
  // The stub reports failure for every date query.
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
  // The version thread is waited for first. Only then is the dialog hook cleared and state reset,
  // so the thread cannot act on a half-restored process.
  TFormMenuFuerzas::EjecutaDialogo = nullptr;
  FijaConsultaFechaWeb({});
  FijaEstadoNuevaVersion(/*disponible=*/false, /*terminada=*/false);
  tk::QuitaTraductor();
  tk::ReiniciaIdioma();
  astro::ReiniciaOpcionesFuerzas();
  RecogeProgramaConLugares();
}

}  // namespace prueba
