// A start that fails before any window exists (no settings folder) says why in an error box
// and ends with code 1, instead of writing to a terminal nobody sees.
#include "app/start_failure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "tests/support/test_support.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/program.h"

namespace fs = std::filesystem;

namespace {

TEST(FalloArranque, TheSettingsFolderFailureIsShownInAnErrorBoxAndEndsWithCodeOne) {
  struct Caso {
    const char* que;
    // Prepares a home in `d` and gives the XDG_CONFIG_HOME to use and the expected reason.
    std::function<std::pair<std::string, std::string>(const fs::path& d)> prepara;
  };
  const Caso casos[] = {
      {"the configuration folder is a file",
       [](const fs::path& d) {
         prueba::EscribeFichero(d / "config", "");
         const std::string base = (d / "config").string();
         return std::pair{base, "No se puede crear la carpeta: " + base + "/\r\nNo es una carpeta"};
       }},
      {"the program's folder cannot be made",
       [](const fs::path& d) {
         fs::create_directories(d / "config");
         prueba::EscribeFichero(d / "config" / "QuzSoft", "");
         const std::string base = (d / "config").string();
         return std::pair{base, "No se puede crear la carpeta: " + base + "/QuzSoft/Merivant/\r\nNo es una carpeta"};
       }},
  };
  tk::FijaIdentidadPrograma("Merivant", prueba::CarpetaNueva("programa").string() + "/");
  const std::string antes = std::getenv("XDG_CONFIG_HOME");
  for (const Caso& c : casos) {
    const auto [base, motivoEsperado] = c.prepara(prueba::CarpetaNueva("fallo"));
    ::setenv("XDG_CONFIG_HOME", base.c_str(), 1);
    tk::ReiniciaRutaIni();
    std::string motivo;
    try {
      tk::IniciaIni("");
    } catch (const std::exception& e) {
      motivo = e.what();
    }
    ASSERT_EQ(motivo, motivoEsperado) << c.que;

    prueba::Mensajes().Limpia();
    EXPECT_EQ(InformaFalloArranque(motivo), 1) << c.que;
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u) << c.que;
    const prueba::MensajeGrabado& m = prueba::Mensajes().mensajes[0];
    EXPECT_EQ(m.tipo, "error") << c.que;
    EXPECT_EQ(m.texto, motivoEsperado) << c.que;
    EXPECT_EQ(m.titulo, "Merivant") << c.que;
  }
  ::setenv("XDG_CONFIG_HOME", antes.c_str(), 1);
  tk::ReiniciaRutaIni();
  tk::FijaIdentidadPrograma("", "");
}

// No setting names a language before the settings folder exists: the message is told again in
// the catalogue applied then (the system's, by the start), its folder and reason included.
TEST(FalloArranque, TheSettingsFolderFailureIsToldInTheLanguageAppliedAfterwards) {
  const fs::path programa = prueba::CarpetaNueva("programa");
  fs::create_directories(programa / "languages");
  fs::copy_file(fs::path(std::getenv("MERIVANT_SOURCE_DIR")) / "resources/languages/Merivant.en.po",
                programa / "languages" / "Merivant.en.po");
  tk::FijaIdentidadPrograma("Merivant", programa.string() + "/");
  const fs::path d = prueba::CarpetaNueva("fallo");
  prueba::EscribeFichero(d / "config" / "QuzSoft", "");
  prueba::EntornoTemporal entorno;
  entorno.Fija("XDG_CONFIG_HOME", (d / "config").string());
  tk::ReiniciaRutaIni();
  std::optional<tk::ErrorCarpetaIni> error;
  try {
    tk::IniciaIni("");
  } catch (const tk::ErrorCarpetaIni& e) {
    error = e;
  }
  ASSERT_TRUE(error.has_value());
  ASSERT_TRUE(tk::AplicaIdioma("Engli"));
  EXPECT_EQ(error->Texto(),
            "Cannot create the folder: " + (d / "config").string() + "/QuzSoft/Merivant/\r\nNot a directory");
  EXPECT_EQ(tk::ErrorCarpetaIni(tk::ErrorCarpetaIni::TTipo::SinHogar, "", 0).Texto(),
            "There is nowhere to keep the settings: neither HOME nor the user's account gives a home folder.\r\n"
            "Set HOME to a folder of yours and open the program again.");
  tk::ReiniciaIdioma();
  tk::ReiniciaRutaIni();
  tk::FijaIdentidadPrograma("", "");
}

}  // namespace
