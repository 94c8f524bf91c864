#pragma once
// Shared by the forces report and table tests: a program folder holding a copy of the shipped
// glyphs, the first-run settings in the cache, and a chart asked for the forces.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "astro/chart_records.h"
#include "astro/moment_place.h"
#include "astro/settings_store.h"
#include "reports/symbol_glyphs.h"
#include "tests/support/requirements_settings.h"
#include "tests/support/test_support.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/language.h"
#include "toolkit/core/program.h"
#include "toolkit/core/text_utils.h"

namespace prueba {

class FuerzasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
    programa_ = CarpetaNueva("programa");
    fs::copy(fs::path(fuente ? fuente : ".") / "resources" / "simbolos", programa_ / "simbolos",
             fs::copy_options::recursive);
    tk::FijaIdentidadPrograma("Merivant", programa_.string() + "/");
    informes::ReiniciaCacheSimbolos();
    astro::ReiniciaConfig();
    PonAjustes(astro::BloquesPorDefecto());
  }
  void TearDown() override {
    informes::ReiniciaCacheSimbolos();
    astro::ReiniciaConfig();
    tk::FijaIdentidadPrograma("", "");
  }

  static void PonAjustes(std::string_view lineas) {
    for (const std::string& l : tk::DivideLineas(lineas)) {
      const std::size_t igual = l.find('=');
      if (igual != std::string::npos) astro::PonConfig(l.substr(0, igual), l.substr(igual + 1));
    }
  }

  // 1984-07-09 21:05 UTC at Madrid (official 23:05, UTC+2), asked for the planets, the mean
  // nodes and the stars as the main window asks for the forces, with the outer planets and the
  // next-house orb of the settings at the call. Mars is in Scorpio, its domicile (+5 with the
  // first-run points).
  static astro::TCartaAstral CartaMadrid() {
    astro::TCartaAstral c;
    c.Datos.Nombre = "Ana García";
    astro::THoraYLugar& H = c.Datos.HoraYLugar[astro::CNatal];
    astro::AsignaLugarManual(H, true);
    H.FechaHoraUTC = tk::CombinaFechaHora(tk::CreaFecha(9, 7, 1984, 0), (21 * 60 + 5) / 1440.0);
    H.OffsetEstandar = 1;
    H.OffsetVerano = 1;
    H.NomPoblacion = H.NomCortoPoblacion = "Madrid";
    H.Latitud = 40.4168;
    H.Longitud = -3.7038;
    astro::RecalculaFechaHoraOficial(H);
    for (const int code : {astro::ptSol, astro::ptLuna, astro::ptMercurio, astro::ptVenus, astro::ptMarte,
                           astro::ptJupiter, astro::ptSaturno, astro::ptUrano, astro::ptNeptuno, astro::ptPluton,
                           astro::ptNodoNorte, astro::ptNodoSur, astro::ptSpica, astro::ptRegulus, astro::ptAlgol})
      c.Requisitos.Astros.set(code);
    FijaRequisitosFuerzas(c.Requisitos);
    return c;
  }
  // The same chart at noon UTC on 1 June of `anyo`.
  static astro::TCartaAstral CartaMadridEn(int anyo) {
    astro::TCartaAstral c = CartaMadrid();
    astro::THoraYLugar& H = c.Datos.HoraYLugar[astro::CNatal];
    H.FechaHoraUTC = tk::CombinaFechaHora(tk::CreaFecha(1, 6, anyo, 0), 0.5);
    astro::RecalculaFechaHoraOficial(H);
    return c;
  }

  std::filesystem::path programa_;
};

// The same with the shipped language catalogues in the program folder, Spanish in force.
class FuerzasIdiomasTest : public FuerzasTest {
 protected:
  void SetUp() override {
    FuerzasTest::SetUp();
    namespace fs = std::filesystem;
    const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
    fs::copy(fs::path(fuente ? fuente : ".") / "resources" / "languages", programa_ / "languages",
             fs::copy_options::recursive);
    tk::ReiniciaIdioma();
  }
  void TearDown() override {
    tk::ReiniciaIdioma();
    FuerzasTest::TearDown();
  }
};

}  // namespace prueba
