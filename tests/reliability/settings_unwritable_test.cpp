// Settings files other programs or the user made unwritable, as a run meets them: the stored
// settings are read and used, every change lives in memory without a box per write, the file
// and its folder are left byte for byte as they were and nothing is written beside the
// program; a write that failed in the middle of a run is written once the file is back.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "astro/settings_store.h"
#include "tests/support/test_support.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/program.h"

namespace fs = std::filesystem;

namespace {

// The settings folder's files and their contents.
std::map<std::string, std::string> Contenido(const fs::path& carpeta) {
  std::map<std::string, std::string> r;
  for (const auto& e : fs::directory_iterator(carpeta))
    r[e.path().filename().string()] = e.is_regular_file() ? prueba::LeeFichero(e.path()) : "(folder)";
  return r;
}

// Ten lines or more: not a first run.
constexpr const char* kGuardados =
    "[General]\nPrograma=Merivant\n[OpcUsuario]\nIdioma=en\nOrbeCombusto=7\nMostrarSol=0\nPuntosDomicilio=2\n"
    "[forms]\nFormMenuFuerzas_width=800\nFormMenuFuerzas_height=640\n";

// A run on those settings: what it read, what its changes left in memory and how many boxes it showed.
std::string Ejecucion(const fs::path& config, const fs::path& programa) {
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  tk::FijaIdentidadPrograma("Merivant", programa.string());
  tk::ReiniciaRutaIni();
  astro::ReiniciaConfig();
  prueba::Mensajes().Limpia();
  tk::IniciaIni("");
  const bool primera = astro::CreaConfigInicial();
  astro::CargaConfig();
  std::string r = std::string("primera=") + (primera ? "1" : "0") + " idioma=" + astro::LeeConfigStr("Idioma", "-") +
                  " combusto=" + astro::LeeConfigStr("OrbeCombusto", "-");
  for (int i = 0; i < 50; ++i) astro::GuardaConfig("PuntosDomicilio", std::to_string(i));
  astro::GuardaBloqueConfig(astro::BloqueConfigPorDefecto(astro::bcOrbes));
  astro::GuardaConfig("Idioma", "fr");
  tk::EscribeIni("forms", "FormMenuFuerzas_width", "900");
  r += " domicilio=" + astro::LeeConfigStr("PuntosDomicilio", "-") + " idioma=" + astro::LeeConfigStr("Idioma", "-");
  r += " cajas=" + std::to_string(prueba::Mensajes().mensajes.size());
  astro::AvisaConfigSinGuardar();
  r += " avisos=" + std::to_string(prueba::Mensajes().mensajes.size());
  tk::ReiniciaRutaIni();
  return r;
}

TEST(AjustesSinEscritura, StoredSettingsAreUsedAndTheFileStaysAsItWas) {
  struct Caso {
    const char* nombre;
    std::function<void(const fs::path& ajustes)> prepara;
    const char* esperado;
  };
  const auto soloLectura = [](const fs::path& p) {
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  };
  const Caso casos[] = {
      {"a read-only file",
       [](const fs::path& a) {
         prueba::EscribeFichero(a / "Merivant.ini", kGuardados);
         fs::permissions(a / "Merivant.ini", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       "primera=0 idioma=en combusto=7 domicilio=49 idioma=fr cajas=0 avisos=1"},
      {"a read-only home holding the file",
       [&](const fs::path& a) {
         prueba::EscribeFichero(a / "Merivant.ini", kGuardados);
         soloLectura(a);
         soloLectura(a.parent_path());
       },
       "primera=0 idioma=en combusto=7 domicilio=49 idioma=fr cajas=0 avisos=1"},
      {"a folder in the file's place", [](const fs::path& a) { fs::create_directories(a / "Merivant.ini" / "dentro"); },
       "primera=1 idioma=- combusto=8,5 domicilio=49 idioma=fr cajas=0 avisos=1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const fs::path config = prueba::CarpetaNueva("config");
    const fs::path ajustes = config / "QuzSoft" / "Merivant";
    fs::create_directories(ajustes);
    // Root's own folder for the ordinary user; the root folder when not running as root.
    const fs::path programa = ::geteuid() == 0 ? prueba::CarpetaNueva("programa") : fs::path("/");
    c.prepara(ajustes);
    // Every file the user's own, as a run of theirs left it.
    prueba::DaAUsuarioComun(config);
    const auto antes = Contenido(ajustes);
    EXPECT_EQ(prueba::ComoUsuarioComun([&] { return Ejecucion(config, programa); }), c.esperado);
    EXPECT_EQ(Contenido(ajustes), antes) << "the settings folder changed";
    EXPECT_FALSE(fs::exists(programa / "Merivant.ini")) << "written beside the program";
    fs::permissions(ajustes.parent_path(), fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(ajustes, fs::perms::owner_all, fs::perm_options::add);
  }
}

// A folder stands where the settings file goes for a while during a run: the change made then
// shows one box, and is written when it is made again once the file is back.
TEST(AjustesSinEscritura, AWriteThatFailedIsWrittenWhenMadeAgain) {
  const fs::path programa = prueba::CarpetaNueva("programa");
  tk::FijaIdentidadPrograma("Merivant", programa.string());
  tk::ReiniciaRutaIni();
  astro::ReiniciaConfig();
  ASSERT_TRUE(tk::IniciaIni(""));
  astro::CreaConfigInicial();
  ASSERT_TRUE(astro::CargaConfig());
  const std::string ini = tk::RutaIni();
  prueba::Mensajes().Limpia();
  fs::rename(ini, ini + ".aparte");
  fs::create_directories(ini);
  for (const char* clave : {"PuntosDomicilio", "OrbeCombusto", "MostrarSol"}) astro::GuardaConfigSiCambia(clave, "3");
  EXPECT_EQ(prueba::Mensajes().mensajes.size(), 3u) << "one box for each failed write";
  fs::remove(ini);
  fs::rename(ini + ".aparte", ini);
  for (const char* clave : {"PuntosDomicilio", "OrbeCombusto", "MostrarSol"}) {
    EXPECT_TRUE(astro::GuardaConfigSiCambia(clave, "3")) << clave;
    EXPECT_EQ(tk::LeeIni("OpcUsuario", clave, ""), "3") << clave;
  }
  EXPECT_EQ(prueba::Mensajes().mensajes.size(), 3u) << "the retries work without a box";
  astro::ReiniciaConfig();
  ASSERT_TRUE(astro::CargaConfig());
  EXPECT_EQ(astro::LeeConfigStr("PuntosDomicilio", ""), "3") << "what the next start reads";
  astro::ReiniciaConfig();
  tk::ReiniciaRutaIni();
  tk::FijaIdentidadPrograma("", "");
}

}  // namespace
