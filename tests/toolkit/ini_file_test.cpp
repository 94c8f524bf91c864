/*
 * Tests the settings code at two levels: tk::IniFile parsing and editing text held in memory, and
 * the process-wide calls that choose, create, read and rewrite the settings file on disk. The text
 * tests are tables of cases, each run on a fresh IniFile and compared as whole text. The
 * SettingsFile fixture gives every disk test its own program and config folders and points
 * XDG_CONFIG_HOME at the config folder. It then sets the program identity and calls
 * ReiniciaRutaIni, so IniciaIni works out the path from this test's folders. TearDown puts HOME
 * and XDG_CONFIG_HOME back as they were and clears the identity.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "tests/support/test_support.h"
#include "toolkit/core/files.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/program.h"

namespace fs = std::filesystem;

namespace {

// Section and key names match without regard to ASCII case. The value is the trimmed text after
// the first "=", so "k = v=w " reads as "v=w".
TEST(IniText, Reads) {
  struct Caso {
    const char* texto;
    const char* seccion;
    const char* clave;
    const char* esperado;  // with default "def"
  };
  const Caso casos[] = {
      {"[General]\nPrograma=Merivant\n", "general", "PROGRAMA", "Merivant"},
      {"[A]\r\nk = v=w \r\n", "A", "k", "v=w"},               // CRLF, trimmed, text after the first "="
      {"\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "1"},              // a BOM is skipped
      {"\xEF\xBB\xBF\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "1"},  // so is every other leading one
      {"\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "1"},
      {"[A]\nk=\xEF\xBB\xBFx\n", "A", "k", "\xEF\xBB\xBFx"},  // not inside a line
      {"[ A ]\nk=1", "A", "k", "1"},
      {"[A]\nk=\n", "A", "k", ""},
      {"[A]\nk=1\n", "A", "x", "def"},
      {"[A]\n;k=1\n#k=2\n", "A", "k", "def"},
      {"k=1\n[A]\n", "A", "k", "def"},  // lines before any section belong to none
      {"[A]\nk=1\n[B]\nk=2\n", "B", "k", "2"},
      {"[A]\nk=1\n[B]\n[a]\nj=3\n", "A", "j", "3"},  // a repeated section is still searched
      {"[Ä]\nk=1\n", "ä", "k", "def"},               // only ASCII letters fold
  };
  // The message shows section, key and text, so a failing row can be found in the table.
  for (const Caso& c : casos)
    EXPECT_EQ(tk::IniFile(c.texto).Lee(c.seccion, c.clave, "def"), c.esperado)
        << "[" << c.seccion << "] " << c.clave << " in: " << c.texto;
}

// An existing key keeps its place and its own spelling but is rewritten as "key=value", so "  Key
// = 1" written as KEY=2 becomes "Key=2". A new key goes right after its section's last key, before
// any comment or blank line that follows. A missing section is appended after a blank line, with a
// newline added first when the text lacked one. CRLF comes out as LF, and lines that are neither
// sections nor keys are kept.
TEST(IniText, WritesKeepEveryOtherLine) {
  struct Caso {
    const char* antes;
    const char* seccion;
    const char* clave;
    const char* valor;
    const char* despues;
  };
  const Caso casos[] = {
      {"", "A", "k", "v", "[A]\nk=v\n"},
      {"; top\n[A]\nk=1\n; about B\n[B]\nx=2\n", "A", "j", "5", "; top\n[A]\nk=1\nj=5\n; about B\n[B]\nx=2\n"},
      {"[A]\n  Key = 1\n", "a", "KEY", "2", "[A]\nKey=2\n"},
      {"[A]\nk=1", "B", "k", "2", "[A]\nk=1\n\n[B]\nk=2\n"},
      {"[A]\r\nk=1\r\n", "A", "k", "2", "[A]\nk=2\n"},
      {"[A]\n", "A", "k", "a=b", "[A]\nk=a=b\n"},
      {"basura sin igual\n[A]\n\n", "A", "k", "1", "basura sin igual\n[A]\nk=1\n\n"},
      {"[A]\nk=1\n[B]\n[a]\nj=3\n", "A", "n", "4", "[A]\nk=1\nn=4\n[B]\n[a]\nj=3\n"},
      {"[Opc]\nx=1\n", "Opc", "Ruta", "C:\\datos;1#2", "[Opc]\nx=1\nRuta=C:\\datos;1#2\n"},
      // Leading UTF-8 signatures are not written back.
      {"\xEF\xBB\xBF[A]\nk=1\n", "A", "j", "2", "[A]\nk=1\nj=2\n"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF[A]\nk=1\n", "A", "j", "2", "[A]\nk=1\nj=2\n"},
  };
  // Every case here must be accepted; Texto gives the rebuilt text that is compared.
  for (const Caso& c : casos) {
    tk::IniFile ini(c.antes);
    EXPECT_TRUE(ini.Escribe(c.seccion, c.clave, c.valor)) << c.antes;
    EXPECT_EQ(ini.Texto(), c.despues) << "[" << c.seccion << "] " << c.clave << "=" << c.valor << " into: " << c.antes;
  }
}

// Escribe returns false and leaves the text untouched for any of these inputs. The refused inputs
// are a key holding "=", a blank key, or one starting with ";" or "[". An empty section or one
// holding "]" is refused too, as is a value holding a line break. Written, each would read back as
// something else.
TEST(IniText, RefusesWhatCouldNotBeReadBack) {
  struct Caso {
    const char* seccion;
    const char* clave;
    const char* valor;
  };
  const Caso casos[] = {
      {"A", "a=b", "1"}, {"A", " ", "1"},   {"", "k", "1"},   {"A", "k", "x\ny"},
      {"A", "k", "x\r"}, {"a]b", "k", "1"}, {"A", ";k", "1"}, {"A", "[k", "1"},
  };
  for (const Caso& c : casos) {
    // Every case starts from the same text, so an earlier change cannot hide a refusal.
    tk::IniFile ini("[A]\nk=1\n");
    EXPECT_FALSE(ini.Escribe(c.seccion, c.clave, c.valor)) << "[" << c.seccion << "] " << c.clave << "=" << c.valor;
    EXPECT_EQ(ini.Texto(), "[A]\nk=1\n");
  }
}

// EscribeVarios writes the pairs into section "S" one after another and returns one flag per pair.
// In the third case, J is found in the repeated "[s]" and K overwrites k=1 as "k=d". n1 and n2 are
// new keys and land after k, in the order given.
TEST(IniText, ManyKeysAtOnceAreWrittenAsOneAfterAnother) {
  using Pares = std::vector<std::pair<std::string, std::string>>;
  struct Caso {
    const char* antes;
    Pares pares;
    std::vector<bool> escritas;
    const char* despues;
  };
  const Caso casos[] = {
      {"", {{"a", "1"}, {"b", "2"}}, {true, true}, "[S]\na=1\nb=2\n"},
      {"[X]\nx=0", {{"a", "1"}, {"b", "2"}}, {true, true}, "[X]\nx=0\n\n[S]\na=1\nb=2\n"},
      // New keys after the first section's last key, before what follows it, in the order given.
      {"[S]\nk=1\n; end of S\n[T]\nt=1\n[s]\nj=2\n",
       {{"n1", "a"}, {"J", "b"}, {"n2", "c"}, {"K", "d"}},
       {true, true, true, true},
       "[S]\nk=d\nn1=a\nn2=c\n; end of S\n[T]\nt=1\n[s]\nj=b\n"},
      // A key given twice keeps the last value, a new one as first spelt.
      {"[S]\nk=1\n", {{"Nuevo", "1"}, {"k", "2"}, {"NUEVO", "3"}, {"K", "4"}}, {true, true, true, true},
       "[S]\nk=4\nNuevo=3\n"},
      // A refused key changes nothing; the others are written.
      {"[S]\n", {{"a=b", "1"}, {"ok", "2"}, {"c", "x\ny"}, {" ", "3"}}, {false, true, false, false}, "[S]\nok=2\n"},
      {"[S]\n  Clave  =  viejo  \n", {{"clave", "nuevo"}}, {true}, "[S]\nClave=nuevo\n"},
  };
  for (const Caso& c : casos) {
    tk::IniFile ini(c.antes);
    EXPECT_EQ(ini.EscribeVarios("S", c.pares), c.escritas) << c.antes;
    EXPECT_EQ(ini.Texto(), c.despues) << "into: " << c.antes;
  }
  tk::IniFile ini("[A]\nk=1\n");
  // A section name that cannot be written refuses every pair, and nothing changes.
  EXPECT_EQ(ini.EscribeVarios("a]b", {{"k", "2"}, {"j", "3"}}), (std::vector<bool>{false, false}));
  EXPECT_EQ(ini.Texto(), "[A]\nk=1\n");
}

// The old "viejo" entries are replaced by the section's keys and values in file order. The
// repeated "[S]"/"[s]" section is merged and the commented line is skipped; keys are trimmed and a
// value keeps everything after its first "=".
TEST(IniText, SectionInFileOrder) {
  std::vector<std::string> claves{"viejo"}, valores{"viejo"};
  tk::IniFile("[S]\nb = 2\n;c=0\na=1=1\n[T]\nz=9\n[s]\nc=3\n").LeeSeccion("s", claves, valores);
  EXPECT_EQ(claves, (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(valores, (std::vector<std::string>{"2", "1=1", "3"}));
}

// A program folder and a config folder of its own per test; HOME and XDG_CONFIG_HOME restored.
class SettingsFile : public ::testing::Test {
 protected:
  // The saved value, or the fact that the variable was unset, lets TearDown restore exactly what
  // was there.
  void SetUp() override {
    for (const char* v : {"HOME", "XDG_CONFIG_HOME"}) {
      const char* x = std::getenv(v);
      antes_.emplace_back(v, x ? std::optional<std::string>(x) : std::nullopt);
    }
    carpetaPrograma = prueba::CarpetaNueva("bin");
    config = prueba::CarpetaNueva("config");
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    tk::FijaIdentidadPrograma("Merivant", carpetaPrograma.string());
    // Called after the identity is set, so IniciaIni works out the path from this test's folders.
    tk::ReiniciaRutaIni();
  }
  void TearDown() override {
    for (const auto& [v, x] : antes_) {
      if (x)
        setenv(v, x->c_str(), 1);
      else
        unsetenv(v);
    }
    // An empty identity and a reset path leave nothing of this test for the next one.
    tk::FijaIdentidadPrograma("", "");
    tk::ReiniciaRutaIni();
  }
  fs::path carpetaPrograma, config;

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> antes_;
};

// The folder and file name come from the program name with accents dropped and ":" and "/" turned
// into "_", so "Astro: Pro/2" gives "Astro_ Pro_2". The stamped Programa value keeps the name as
// given.
TEST_F(SettingsFile, FreshStartStampsTheProgramName) {
  struct Caso {
    const char* programa;
    const char* carpeta;  // folded by NombreFicheroValido
  };
  const Caso casos[] = {
      {"Merivant", "Merivant"},
      {"Cartas Astrológicas", "Cartas Astrologicas"},
      {"Astro: Pro/2", "Astro_ Pro_2"},
  };
  for (const Caso& c : casos) {
    tk::FijaIdentidadPrograma(c.programa, carpetaPrograma.string());
    tk::ReiniciaRutaIni();
    // IniciaIni must succeed before the path and contents are worth checking.
    ASSERT_TRUE(tk::IniciaIni("")) << c.programa;
    const fs::path esperada = config / "QuzSoft" / c.carpeta / (std::string(c.carpeta) + ".ini");
    EXPECT_EQ(tk::RutaIni(), esperada.string()) << c.programa;
    EXPECT_EQ(prueba::LeeFichero(esperada), std::string("[General]\nPrograma=") + c.programa + "\n") << c.programa;
  }
}

// A read-only per-user file stays the settings path: its settings are read, nothing is written
// to it, and nothing goes beside the executable.
TEST_F(SettingsFile, ReadOnlyFileIsReadWhereItIs) {
  const fs::path ini = config / "QuzSoft" / "Merivant" / "Merivant.ini";
  prueba::EscribeFichero(ini, "[General]\nPrograma=Viejo\n[OpcUsuario]\nIdioma=en\n");
  fs::permissions(ini, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  // IniciaIni reports false, yet RutaIni keeps the read-only file. Reads work and writes fail. The
  // old Programa value survives, so this start does not stamp it.
  EXPECT_FALSE(tk::IniciaIni(""));
  EXPECT_EQ(tk::RutaIni(), ini.string());
  EXPECT_EQ(tk::LeeIni("OpcUsuario", "Idioma", ""), "en");
  EXPECT_FALSE(tk::EscribeIni("OpcUsuario", "Idioma", "ES"));
  EXPECT_FALSE(fs::exists(carpetaPrograma / "Merivant.ini"));
  EXPECT_EQ(prueba::LeeFichero(ini), "[General]\nPrograma=Viejo\n[OpcUsuario]\nIdioma=en\n");
}

// A missing file or key gives the default, but a path that exists and cannot be read as a file
// gives an empty string. LeeSeccionIni returns true with emptied vectors for an empty section or a
// missing file, and false for the unreadable path.
TEST_F(SettingsFile, ReadsWithDefaultsAndFailures) {
  const std::string ruta = (config / "a.ini").string();
  prueba::EscribeFichero(ruta, "; mis opciones\n[OpcUsuario]\nIdioma=ES\nOrbe=1=2\n\n[forms]\n");
  const std::string carpeta = config.string();  // a folder cannot be read as a file
  const std::string falta = (config / "falta.ini").string();
  struct Caso {
    std::string ruta;
    const char* seccion;
    const char* clave;
    const char* esperado;
  };
  const Caso casos[] = {
      {ruta, "opcusuario", "IDIOMA", "ES"},
      {ruta, "OpcUsuario", "Orbe", "1=2"},
      {ruta, "OpcUsuario", "Falta", "def"},
      {ruta, "Nada", "Idioma", "def"},
      {falta, "OpcUsuario", "Idioma", "def"},
      {carpeta, "OpcUsuario", "Idioma", ""},  // an unreadable file gives empty, not the default
  };
  for (const Caso& c : casos)
    EXPECT_EQ(tk::LeeIni(c.seccion, c.clave, "def", c.ruta), c.esperado)
        << c.ruta << " [" << c.seccion << "] " << c.clave;
  // Reading a missing file must not create it.
  EXPECT_FALSE(fs::exists(falta));  // never created by a read

  std::vector<std::string> claves{"x"}, valores{"x"};
  EXPECT_TRUE(tk::LeeSeccionIni("forms", claves, valores, ruta));
  EXPECT_TRUE(claves.empty() && valores.empty());
  EXPECT_TRUE(tk::LeeSeccionIni("Nada", claves, valores, falta));
  EXPECT_TRUE(claves.empty() && valores.empty());
  EXPECT_TRUE(tk::LeeSeccionIni("OPCUSUARIO", claves, valores, ruta));
  EXPECT_EQ(claves, (std::vector<std::string>{"Idioma", "Orbe"}));
  EXPECT_EQ(valores, (std::vector<std::string>{"ES", "1=2"}));
  EXPECT_FALSE(tk::LeeSeccionIni("OpcUsuario", claves, valores, carpeta));
}

// A settings file saved with doubled UTF-8 signatures keeps its first section readable, and
// the next rewrite leaves none.
TEST_F(SettingsFile, LeadingSignaturesHideNothingAndAreDropped) {
  const std::string ruta = (config / "firmas.ini").string();
  prueba::EscribeFichero(ruta, "\xEF\xBB\xBF\xEF\xBB\xBF[General]\nPrograma=Merivant\n[OpcUsuario]\nIdioma=CA\n");
  EXPECT_EQ(tk::LeeIni("General", "Programa", "def", ruta), "Merivant");
  std::vector<std::string> claves, valores;
  EXPECT_TRUE(tk::LeeSeccionIni("General", claves, valores, ruta));
  EXPECT_EQ(claves, std::vector<std::string>{"Programa"});
  // The rewrite keeps every section and line but drops both leading signatures.
  EXPECT_TRUE(tk::EscribeIni("OpcUsuario", "Idioma", "FR", ruta));
  EXPECT_EQ(prueba::LeeFichero(ruta), "[General]\nPrograma=Merivant\n[OpcUsuario]\nIdioma=FR\n");
}

// Two writes that differ only in case hit the same key. Writing an unchanged value leaves the file
// as it was. The new section goes after a blank line, and both hand-written comments stay.
TEST_F(SettingsFile, WritesKeepCommentsAndReplaceTheFileWhole) {
  ASSERT_TRUE(tk::IniciaIni(""));
  const std::string ruta = tk::RutaIni();
  prueba::EscribeFichero(ruta, "; puesto a mano\n[General]\nPrograma=Merivant\n# fin\n");
  EXPECT_TRUE(tk::EscribeIni("OpcUsuario", "Idioma", "CA"));
  EXPECT_TRUE(tk::EscribeIni("opcusuario", "idioma", "FR"));
  EXPECT_TRUE(tk::EscribeIni("General", "Programa", "Merivant"));  // unchanged value
  EXPECT_EQ(prueba::LeeFichero(ruta),
            "; puesto a mano\n[General]\nPrograma=Merivant\n# fin\n\n[OpcUsuario]\nIdioma=FR\n");
  EXPECT_EQ(tk::LeeIni("OpcUsuario", "Idioma", ""), "FR");
  // Only the settings file is left in its folder: no temporary files.
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(ruta).parent_path()), fs::directory_iterator()), 1);
  // A file whose folder does not exist is not created, and the write reports false.
  EXPECT_FALSE(tk::EscribeIni("OpcUsuario", "Idioma", "ES", (config / "no-existe" / "x.ini").string()));
}

// With XDG_CONFIG_HOME unset, the settings go under HOME/.config, which is created with its
// subfolders. CarpetaAppData gives that folder ending in "/".
TEST_F(SettingsFile, MissingConfigFolderIsCreated) {
  const fs::path hogar = prueba::CarpetaNueva("hogar-nuevo");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", hogar.c_str(), 1);
  ASSERT_FALSE(fs::exists(hogar / ".config"));
  ASSERT_TRUE(tk::IniciaIni(""));
  EXPECT_EQ(prueba::LeeFichero(hogar / ".config/QuzSoft/Merivant/Merivant.ini"), "[General]\nPrograma=Merivant\n");
  EXPECT_EQ(tk::CarpetaAppData("Merivant", false), hogar.string() + "/.config/QuzSoft/Merivant/");
}

TEST_F(SettingsFile, FolderErrorsRaiseTheirMessages) {
  struct Caso {
    const char* que;
    // A plain function pointer, so each preparer is a lambda without captures that takes the
    // config folder as its argument.
    void (*prepara)(const fs::path& config);
    std::string mensaje;
  };
  const Caso casos[] = {
      {"QuzSoft is a file", [](const fs::path& c) { prueba::EscribeFichero(c / "QuzSoft", "x"); },
       "No se puede crear la carpeta: " + config.string() + "/QuzSoft/Merivant/\r\nNo es una carpeta"},
      {"no HOME, no XDG_CONFIG_HOME and an account without a home",
       [](const fs::path&) {
         unsetenv("XDG_CONFIG_HOME");
         unsetenv("HOME");
         // An empty account folder leaves no home at all once HOME is unset too.
         tk::FijaCarpetaCuenta("");
       },
       "No se sabe dónde guardar la configuración: ni HOME ni la cuenta del usuario dan una carpeta "
       "personal.\r\nDefine HOME con una carpeta tuya y vuelve a abrir el programa."},
  };
  for (const Caso& c : casos) {
    c.prepara(config);
    try {
      tk::IniciaIni("");
      // ADD_FAILURE rather than FAIL, so the loop goes on to the next case.
      ADD_FAILURE() << c.que << ": no exception";
    } catch (const tk::ErrorCarpetaIni& e) {
      // Each message names the folder or the missing home, and gives the reason on a second line
      // after "\r\n".
      EXPECT_EQ(std::string(e.what()), c.mensaje) << c.que;
    }
  }
  // TearDown does not touch the account home, so it is set back here to the folder under the test
  // home.
  tk::FijaCarpetaCuenta((prueba::CarpetaHogar() / "cuenta").string());
}

// Without HOME the account's home in the user database holds the settings.
TEST_F(SettingsFile, WithoutHomeTheAccountsHomeHoldsTheSettings) {
  const fs::path cuenta = prueba::CarpetaNueva("cuenta");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  tk::FijaCarpetaCuenta(cuenta.string());
  EXPECT_TRUE(tk::IniciaIni(""));
  EXPECT_EQ(tk::RutaIni(), (cuenta / ".config/QuzSoft/Merivant/Merivant.ini").string());
  EXPECT_EQ(prueba::LeeFichero(cuenta / ".config/QuzSoft/Merivant/Merivant.ini"), "[General]\nPrograma=Merivant\n");
  // The account home is set back to the folder under the test home, since TearDown leaves it as
  // this test set it.
  tk::FijaCarpetaCuenta((prueba::CarpetaHogar() / "cuenta").string());
}

// An empty home the user cannot write: the folder that cannot be made, and why.
TEST_F(SettingsFile, AHomeThatCannotHoldTheSettingsFolderSaysWhichFolderAndWhy) {
  const fs::path hogar = prueba::CarpetaNueva("hogar-solo-lectura");
  prueba::DaAUsuarioComun(hogar);
  // The user owns the home but may only read and enter it, so creating .config inside fails.
  fs::permissions(hogar, fs::perms::owner_read | fs::perms::owner_exec);
  // The lambda runs as the ordinary user and hands back the exception text, or "no exception".
  const std::string mensaje = prueba::ComoUsuarioComun([&] {
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", hogar.c_str(), 1);
    try {
      tk::IniciaIni("");
    } catch (const tk::ErrorCarpetaIni& e) {
      return std::string(e.what());
    }
    return std::string("no exception");
  });
  fs::permissions(hogar, fs::perms::owner_all);
  // The message names .config/, the first folder that could not be made, not the deeper settings
  // folder.
  EXPECT_EQ(mensaje, "No se puede crear la carpeta: " + hogar.string() + "/.config/\r\nPermiso denegado");
}

}  // namespace
