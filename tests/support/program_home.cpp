/*
 * Brings the engine's global state into a known shape around a test that reads places, zone rules,
 * settings or saved charts. PreparaProgramaConLugares registers a fresh program folder, resets the
 * settings path, separators and engine tables, and empties the user's data folder.
 * RecogeProgramaConLugares undoes each of these steps, so a test calls the two in that order.
 */
#include "tests/support/program_home.h"

#include <string>

#include "astro/places.h"
#include "astro/saved_charts.h"
#include "astro/settings_store.h"
#include "astro/tz_rules.h"
#include "tests/support/test_support.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/process_format.h"
#include "toolkit/core/program.h"

namespace prueba {

namespace fs = std::filesystem;

fs::path PreparaProgramaConLugares() {
  const fs::path programa = CarpetaProgramaConLugares();
  tk::FijaIdentidadPrograma("Merivant", programa.string() + "/");
  tk::ReiniciaRutaIni();
  tk::FijaFormatoProceso({',', '.', '/', ':'});
  astro::ReiniciaConfig();
  astro::ReiniciaTablasLugares();
  astro::TzReinicia();
  astro::ReiniciaTablaCartas();
  // Nothing a test run before in this process saved.
  for (const auto& e : fs::directory_iterator(astro::CarpetaDatosUsuario())) fs::remove_all(e.path());
  return programa;
}

void RecogeProgramaConLugares() {
  astro::ReiniciaTablaCartas();
  astro::ReiniciaTablasLugares();
  astro::TzReinicia();
  astro::ReiniciaConfig();
  tk::FijaFormatoProceso({});
  tk::ReiniciaRutaIni();
  tk::FijaIdentidadPrograma("", "");
}

}  // namespace prueba
