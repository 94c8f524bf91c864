// The settings store when its file cannot be written: the stored settings are used and kept in
// memory, the user is told once, and a key whose write failed is written at its next store.
// A stored value that cannot be read gives every reader the key's first-run default.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "astro/forces.h"
#include "astro/settings_store.h"
#include "tests/support/test_support.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/program.h"

namespace fs = std::filesystem;

namespace {

// A program folder with the shipped Spanish and English catalogues, and a settings folder of
// the test's own.
class AjustesNoGuardables : public ::testing::Test {
 protected:
  void SetUp() override {
    programa_ = prueba::CarpetaNueva("programa");
    const fs::path idiomas = fs::path(std::getenv("MERIVANT_SOURCE_DIR")) / "resources" / "languages";
    fs::create_directories(programa_ / "languages");
    for (const char* po : {"Merivant.es.po", "Merivant.en.po"})
      fs::copy_file(idiomas / po, programa_ / "languages" / po);
    tk::FijaIdentidadPrograma("Merivant", programa_.string());
    tk::ReiniciaRutaIni();
    tk::ReiniciaIdioma();
    astro::ReiniciaConfig();
    const fs::path config = prueba::CarpetaNueva("config");
    entorno_.Fija("XDG_CONFIG_HOME", config.string());
    ini_ = config / "QuzSoft" / "Merivant" / "Merivant.ini";
    fs::create_directories(ini_.parent_path());
  }
  void TearDown() override {
    astro::ReiniciaOpcionesFuerzas();
    astro::ReiniciaConfig();
    tk::ReiniciaIdioma();
    tk::ReiniciaRutaIni();
    tk::FijaIdentidadPrograma("", "");
  }

  fs::path programa_, ini_;
  prueba::EntornoTemporal entorno_;
};

// Ten lines or more: not a first run.
constexpr const char* kAjustesGuardados =
    "[General]\nPrograma=Merivant\n[OpcUsuario]\nIdioma=en\nOrbeCombusto=7\nMostrarSol=1\nMostrarLuna=0\n"
    "PuntosDomicilio=5\nVerbosidadFuerzas=1\nNodosVerdaderos=0\n";

TEST_F(AjustesNoGuardables, AReadOnlyFileIsUsedKeptInMemoryAndToldOnce) {
  prueba::EscribeFichero(ini_, kAjustesGuardados);
  fs::permissions(ini_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(tk::IniciaIni(""));
  prueba::Mensajes().Limpia();

  EXPECT_FALSE(astro::CreaConfigInicial()) << "not a first run: the file holds the settings";
  ASSERT_TRUE(astro::CargaConfig());
  EXPECT_EQ(astro::LeeConfigStr("Idioma", ""), "en");
  EXPECT_EQ(astro::LeeConfigInt("VerbosidadFuerzas", 2), 1);
  astro::GuardaConfig("OrbeCombusto", "3");
  astro::GuardaBloqueConfig("MostrarLuna=1\nPuntosDomicilio=2\n");
  EXPECT_EQ(astro::LeeConfigStr("OrbeCombusto", ""), "3") << "the change lives in memory";
  EXPECT_EQ(astro::LeeConfigStr("PuntosDomicilio", ""), "2");
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty()) << "no box for each write";

  astro::AvisaConfigSinGuardar();
  astro::AvisaConfigSinGuardar();
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u) << "told once";
  const prueba::MensajeGrabado& m = prueba::Mensajes().mensajes[0];
  EXPECT_EQ(m.tipo, "aviso");
  EXPECT_EQ(m.titulo, "Merivant");
  EXPECT_EQ(m.texto,
            "No se puede escribir en el fichero de configuración:\r\n" + ini_.string() +
                "\r\nPermiso denegado\r\n\r\nSe usa la configuración guardada en él, pero los cambios que "
                "hagas no se guardarán.\r\nDevuelve al fichero y a su carpeta el permiso de escritura.\r\n"
                "Después, vuelve a abrir el programa.");
  EXPECT_EQ(prueba::LeeFichero(ini_), kAjustesGuardados) << "the file is as it was";
  EXPECT_FALSE(fs::exists(programa_ / "Merivant.ini")) << "nothing beside the program";
}

// The per-user file is a folder and the program's folder is not the user's: the first-run
// settings in memory, nothing written anywhere.
TEST_F(AjustesNoGuardables, WithNoFileToUseTheFirstRunSettingsLiveInMemory) {
  fs::create_directories(ini_);
  const fs::path ajeno = ::geteuid() == 0 ? programa_ : fs::path("/");
  tk::FijaIdentidadPrograma("Merivant", ajeno.string());
  EXPECT_FALSE(tk::IniciaIni(""));
  ASSERT_EQ(tk::EstadoIni().modo, tk::TModoIni::SoloMemoria);
  prueba::Mensajes().Limpia();
  EXPECT_TRUE(astro::CreaConfigInicial()) << "a first run";
  EXPECT_TRUE(astro::CargaConfig());
  EXPECT_EQ(astro::LeeConfigStr("OrbeCombusto", ""), "8,5");
  EXPECT_TRUE(astro::LeeConfigBool("MostrarSol"));
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
  astro::AvisaConfigSinGuardar();
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto,
            "No se puede escribir en el fichero de configuración:\r\n" + ini_.string() +
                "\r\nEs una carpeta\r\n\r\nSe usa la configuración inicial, y los cambios que hagas no se "
                "guardarán.\r\nMueve a otro sitio la carpeta que ocupa el lugar del fichero.\r\nDespués, vuelve "
                "a abrir el programa.");
  EXPECT_TRUE(fs::is_empty(ini_));
  EXPECT_FALSE(fs::exists(programa_ / "Merivant.ini"));
}

TEST_F(AjustesNoGuardables, TheNoticeIsToldInTheInterfaceLanguage) {
  struct Caso {
    const char* idioma;
    tk::TModoIni modo;
    int error;
    const char* esperado;
  };
  const Caso casos[] = {
      {"ES", tk::TModoIni::SoloLectura, EROFS,
       "No se puede escribir en el fichero de configuración:\r\n/c/Merivant.ini\r\nSistema de ficheros de solo "
       "lectura\r\n\r\nSe usa la configuración guardada en él, pero los cambios que hagas no se guardarán.\r\nHaz "
       "que el disco se pueda escribir.\r\nDespués, vuelve a abrir el programa."},
      {"ES", tk::TModoIni::SoloMemoria, ENOSPC,
       "No se puede escribir en el fichero de configuración:\r\n/c/Merivant.ini\r\nNo queda espacio en el "
       "dispositivo\r\n\r\nSe usa la configuración inicial, y los cambios que hagas no se guardarán.\r\nLibera "
       "espacio en el disco.\r\nDespués, vuelve a abrir el programa."},
      {"ES", tk::TModoIni::SoloLectura, 0,
       "No se puede escribir en el fichero de configuración:\r\n/c/Merivant.ini\r\n\r\nSe usa la configuración "
       "guardada en él, pero los cambios que hagas no se guardarán.\r\nPara conservarlos, permite escribir en el "
       "fichero y en su carpeta y vuelve a abrir el programa."},
      {"EN", tk::TModoIni::SoloLectura, EACCES,
       "Cannot write to the settings file:\r\n/c/Merivant.ini\r\nPermission denied\r\n\r\nThe settings saved in it "
       "are used, but the changes you make will not be kept.\r\nGive the file and its folder back their write "
       "permission.\r\nThen open the program again."},
      {"EN", tk::TModoIni::SoloMemoria, EISDIR,
       "Cannot write to the settings file:\r\n/c/Merivant.ini\r\nIs a directory\r\n\r\nThe initial settings are "
       "used, and the changes you make will not be kept.\r\nMove away the folder that stands where the file should "
       "be.\r\nThen open the program again."},
      {"EN", tk::TModoIni::Fichero, 0, ""},
  };
  for (const Caso& c : casos) {
    ASSERT_TRUE(tk::AplicaIdioma(c.idioma)) << c.idioma;
    EXPECT_EQ(astro::TextoConfigSinGuardar({c.modo, "/c/Merivant.ini", c.error}), c.esperado) << c.idioma;
  }
}

// A write that failed is tried again at the next store of the key, even of the value the cache
// holds already; once written, storing it again writes nothing.
TEST_F(AjustesNoGuardables, AFailedWriteIsRetriedAtTheNextStore) {
  ASSERT_TRUE(tk::IniciaIni(""));
  ASSERT_TRUE(tk::EscribeIni("OpcUsuario", "PuntosDomicilio", "5"));
  ASSERT_TRUE(tk::EscribeIni("OpcUsuario", "PuntosCaida", "-4"));
  ASSERT_TRUE(astro::CargaConfig());
  struct Caso {
    const char* nombre;
    void (*guarda)();
  };
  const Caso casos[] = {
      {"one key", [] { astro::GuardaConfig("PuntosDomicilio", "3"); }},
      {"a block", [] { astro::GuardaBloqueConfig("PuntosDomicilio=3\nPuntosCaida=-2\n"); }},
  };
  const std::string guardado = prueba::LeeFichero(ini_);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    fs::rename(ini_, ini_.string() + ".aparte");
    fs::create_directories(ini_);
    prueba::Mensajes().Limpia();
    c.guarda();
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
    EXPECT_EQ(prueba::Mensajes().mensajes[0].texto,
              "Error guardando configuraciones\r\n" + ini_.string() +
                  "\r\nEs una carpeta\r\n\r\nEl cambio se usa mientras el programa siga abierto.\r\nMueve a "
                  "otro sitio la carpeta que ocupa el lugar del fichero.\r\nDespués, vuelve a hacer el cambio.");
    EXPECT_TRUE(astro::ConfigSinEscribir("PuntosDomicilio"));
    EXPECT_EQ(astro::LeeConfigStr("PuntosDomicilio", ""), "3") << "the cache keeps the new value";

    fs::remove(ini_);
    fs::rename(ini_.string() + ".aparte", ini_);
    EXPECT_TRUE(astro::GuardaConfigSiCambia("PuntosDomicilio", "3")) << "written although the cache holds it";
    EXPECT_EQ(tk::LeeIni("OpcUsuario", "PuntosDomicilio", ""), "3");
    EXPECT_FALSE(astro::ConfigSinEscribir("PuntosDomicilio"));
    EXPECT_FALSE(astro::GuardaConfigSiCambia("PuntosDomicilio", "3")) << "nothing more to write";
    EXPECT_EQ(prueba::Mensajes().mensajes.size(), 1u);
    prueba::EscribeFichero(ini_, guardado);
    astro::ReiniciaConfig();
    ASSERT_TRUE(astro::CargaConfig());
  }
}

// A stored value that is there but cannot be read: the key's first-run default in every reader.
// An absent key, and a key without a first-run default, keep the reader's own default.
TEST_F(AjustesNoGuardables, AnUnreadableStoredValueTakesItsFirstRunDefault) {
  struct Caso {
    const char* clave;
    const char* valor;  // null: absent
    double (*lee)();
    double esperado;  // the first-run defaults of the built-in default blocks
  };
  const Caso casos[] = {
      {"OrbeConjJupiterVenus", "abc", [] { return astro::LeeConfigReal("OrbeConjJupiterVenus", 0); }, 5},
      {"OrbeConjJupiterVenus", "", [] { return astro::LeeConfigReal("OrbeConjJupiterVenus", 0); }, 5},
      {"OrbeConjJupiterVenus", "7,5", [] { return astro::LeeConfigReal("OrbeConjJupiterVenus", 0); }, 7.5},
      {"OrbeConjJupiterVenus", nullptr, [] { return astro::LeeConfigReal("OrbeConjJupiterVenus", 0); }, 0},
      {"OrbeCombusto", "", [] { return astro::LeeConfigReal("OrbeCombusto", 0); }, 8.5},
      {"TerminoAries1fin", "abc", [] { return double(astro::LeeConfigInt("TerminoAries1fin", 0)); }, 5},
      {"TerminoAries1fin", nullptr, [] { return double(astro::LeeConfigInt("TerminoAries1fin", 0)); }, 0},
      {"VerbosidadFuerzas", "abc", [] { return double(astro::LeeConfigInt("VerbosidadFuerzas", 2)); }, 2},
      {"GradosParticipante", "abc", [] { return astro::LeeConfigReal("GradosParticipante", 10); }, 10},
      {"NodosVerdaderos", "abc", [] { return double(astro::LeeConfigBool("NodosVerdaderos")); }, 1},
      {"NodosVerdaderos", "0", [] { return double(astro::LeeConfigBool("NodosVerdaderos")); }, 0},
      {"NodosVerdaderos", nullptr, [] { return double(astro::LeeConfigBool("NodosVerdaderos")); }, 0},
      {"MostrarQuiron", "abc", [] { return double(astro::LeeConfigBool("MostrarQuiron")); }, 0},
      {"MostrarSol", "quizá", [] { return double(astro::LeeConfigBool("MostrarSol")); }, 1},
      // The scoring's own readers.
      {"OrbeConjJupiterVenus", "abc", [] { return astro::LeeOpcionesFuerzas().OrbeConjJupiterVenus; }, 5},
      {"OrbeConjJupiterVenus", nullptr, [] { return astro::LeeOpcionesFuerzas().OrbeConjJupiterVenus; }, 0},
      {"OrbeCombusto", "", [] { return astro::LeeOpcionesFuerzas().OrbeCombusto; }, 8.5},
      {"OrbeConjNodoSur", "x", [] { return astro::LeeOpcionesFuerzas().OrbeConjNodoSur; }, 2},
      {"PuntosPlanetaFuerte", "abc", [] { return astro::LeeOpcionesFuerzas().PuntosPlanetaFuerte; }, 5},
      {"PuntosPlanetaFuerte", nullptr, [] { return astro::LeeOpcionesFuerzas().PuntosPlanetaFuerte; }, 0},
      {"TerminoAries1fin", "abc", [] { return double(astro::LeeOpcionesFuerzas().FinTerminos[0][0]); }, 6},
      {"NodosVerdaderos", "abc", [] { return double(astro::LeeOpcionesFuerzas().NodosVerdaderos); }, 1},
  };
  for (const Caso& c : casos) {
    astro::ReiniciaConfig();
    if (c.valor) astro::PonConfig(c.clave, c.valor);
    EXPECT_EQ(c.lee(), c.esperado) << c.clave << (c.valor ? std::string("=") + c.valor : std::string(" absent"));
  }
}

}  // namespace
