// A per-user settings file the run cannot write: a file that can be read is read and never
// written, the file beside the executable stands in only where the program's folder is the
// user's own, and otherwise nothing is read or written. The state names the file and why.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/test_support.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/program.h"

namespace fs = std::filesystem;

namespace {

const char* NombreModo(tk::TModoIni m) {
  switch (m) {
    case tk::TModoIni::Fichero: return "Fichero";
    case tk::TModoIni::SoloLectura: return "SoloLectura";
    case tk::TModoIni::SoloMemoria: return "SoloMemoria";
  }
  return "?";
}

// A start's settings, as one line: the mode, the settings path, the file that cannot be
// written and why (errno), the stored language read, whether a later write is taken, and
// whether a file appeared beside the program.
std::string IniciaEInforma(const fs::path& config, const fs::path& programa) {
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  tk::FijaIdentidadPrograma("Merivant", programa.string());
  tk::ReiniciaRutaIni();
  tk::IniciaIni("");
  const tk::TEstadoIni& e = tk::EstadoIni();
  std::string r = std::string(NombreModo(e.modo)) + " ruta=" + tk::RutaIni() + " fichero=" + e.fichero +
                  " error=" + std::to_string(e.error) + " idioma=" + tk::LeeIni("OpcUsuario", "Idioma", "-");
  r += std::string(" escribe=") + (tk::EscribeIni("OpcUsuario", "Idioma", "fr") ? "1" : "0");
  r += std::string(" junto=") + (fs::exists(programa / "Merivant.ini") ? "1" : "0");
  tk::ReiniciaRutaIni();
  tk::FijaIdentidadPrograma("", "");
  return r;
}

// A program folder that is not the user's: root's own folder for the ordinary user, the
// root folder when the tests do not run as root (then no other can be made).
fs::path ProgramaAjeno() { return ::geteuid() == 0 ? prueba::CarpetaNueva("programa-ajeno") : fs::path("/"); }

TEST(AjustesSinEscritura, WhatCanBeReadIsReadAndNothingIsWrittenWhereItDoesNotBelong) {
  struct Caso {
    const char* nombre;
    // Prepares the settings folder (…/QuzSoft/Merivant) as that user will find it.
    std::function<void(const fs::path& ajustes)> prepara;
    bool programaPropio;  // the program's folder belongs to the user
    // The expected line, with INI for the per-user file and PROG for the program's folder.
    const char* esperado;
  };
  // Stamped already: the stamp of the start changes nothing in it.
  const std::string enEs = "[General]\nPrograma=Merivant\n[OpcUsuario]\nIdioma=en\n";
  const auto soloLectura = [](const fs::path& p) {
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  };
  const Caso casos[] = {
      {"a read-only file",
       [&](const fs::path& a) {
         prueba::EscribeFichero(a / "Merivant.ini", enEs);
         fs::permissions(a / "Merivant.ini", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       true, "SoloLectura ruta=INI fichero=INI error=13 idioma=en escribe=0 junto=0"},
      {"a read-only folder holding the file",
       [&](const fs::path& a) {
         prueba::EscribeFichero(a / "Merivant.ini", enEs);
         soloLectura(a);
       },
       true, "SoloLectura ruta=INI fichero=INI error=13 idioma=en escribe=0 junto=0"},
      {"a folder in its place, the program's folder the user's",
       [](const fs::path& a) { fs::create_directories(a / "Merivant.ini"); }, true,
       "Fichero ruta=PROGMerivant.ini fichero= error=0 idioma=- escribe=1 junto=1"},
      {"a folder in its place, the program's folder another's",
       [](const fs::path& a) { fs::create_directories(a / "Merivant.ini"); }, false,
       "SoloMemoria ruta= fichero=INI error=21 idioma=- escribe=0 junto=0"},
      {"an empty read-only settings folder, the program's folder another's", soloLectura, false,
       "SoloMemoria ruta= fichero=INI error=13 idioma=- escribe=0 junto=0"},
  };
  // Linux errno values: EACCES 13, EISDIR 21.
  for (const Caso& c : casos) {
    const fs::path config = prueba::CarpetaNueva("config");
    const fs::path ajustes = config / "QuzSoft" / "Merivant";
    fs::create_directories(ajustes);
    const fs::path programa = c.programaPropio ? prueba::CarpetaNueva("programa") : ProgramaAjeno();
    c.prepara(ajustes);
    // Every file the user's own, as a run of theirs left it.
    prueba::DaAUsuarioComun(config);
    if (c.programaPropio) prueba::DaAUsuarioComun(programa);
    const bool fichero = fs::is_regular_file(ajustes / "Merivant.ini");
    const std::string antes = fichero ? prueba::LeeFichero(ajustes / "Merivant.ini") : "";
    const std::string informe = prueba::ComoUsuarioComun([&] { return IniciaEInforma(config, programa); });

    std::string esperado = c.esperado;
    const std::string ini = (ajustes / "Merivant.ini").string();
    const std::string prog = (programa.string().back() == '/' ? programa.string() : programa.string() + "/");
    for (std::size_t p; (p = esperado.find("INI")) != std::string::npos;) esperado.replace(p, 3, ini);
    for (std::size_t p; (p = esperado.find("PROG")) != std::string::npos;) esperado.replace(p, 4, prog);
    EXPECT_EQ(informe, esperado) << c.nombre;
    EXPECT_EQ(fs::is_regular_file(ajustes / "Merivant.ini"), fichero) << c.nombre;
    if (fichero) {
      EXPECT_EQ(prueba::LeeFichero(ajustes / "Merivant.ini"), antes) << c.nombre << ": the user's file changed";
    }
    fs::permissions(ajustes, fs::perms::owner_all, fs::perm_options::add);
  }
}

// As root the system's program folder is root's own: the installed program never writes there.
TEST(AjustesSinEscritura, RootNeverWritesIntoItsOwnProgramFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  const fs::path config = prueba::CarpetaNueva("config");
  fs::create_directories(config / "QuzSoft" / "Merivant" / "Merivant.ini");
  const fs::path programa = prueba::CarpetaNueva("programa-de-root");
  EXPECT_EQ(IniciaEInforma(config, programa),
            "SoloMemoria ruta= fichero=" + (config / "QuzSoft/Merivant/Merivant.ini").string() +
                " error=21 idioma=- escribe=0 junto=0");
  EXPECT_TRUE(fs::is_empty(programa)) << "nothing written into the program's folder";
}

}  // namespace
