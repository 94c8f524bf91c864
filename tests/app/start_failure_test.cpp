// A start that fails before any window exists (no settings folder) says why in an error box
// and ends with code 1, instead of writing to a terminal nobody sees.
#include "app/start_failure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/test_support.h"
#include "toolkit/core/ini_file.h"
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
         return std::pair{base, "No existe la carpeta: " + base + "/"};
       }},
      {"the program's folder cannot be made",
       [](const fs::path& d) {
         fs::create_directories(d / "config");
         prueba::EscribeFichero(d / "config" / "QuzSoft", "");
         const std::string base = (d / "config").string();
         return std::pair{base, "No se puede crear la carpeta: " + base + "/QuzSoft/Merivant/"};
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

}  // namespace
