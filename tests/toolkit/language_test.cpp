/*
 * Tests language switching. AplicaIdioma looks in the program's "languages" folder for a .po
 * catalogue whose name is the program name, a code and ".po". It tries the whole code first, then
 * its first two letters, ignoring case. Only when the catalogue loads does it switch the current
 * language, the built-in captions and the catalogue together, and then tell every registered
 * listener. PonTextosIdioma sets the captions alone, from a valid code, else from the system
 * locale, else Spanish. The fixture pins LC_ALL and resets the process-wide language state around
 * each test, so no test sees another's language.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_support.h"
#include "toolkit/core/language.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/program.h"

namespace {

// Builds the smallest catalogue the tests need: a header entry with the Language and UTF-8
// charset, then one entry for "Casa". An empty casa writes an empty msgstr, and the Spanish cases
// expect Traduce to give back the msgid "Casa" for it.
std::string Catalogo(const std::string& idioma, const std::string& casa) {
  return "msgid \"\"\nmsgstr \"Language: " + idioma + "\\nContent-Type: text/plain; charset=UTF-8\\n\"\n\n" +
         "msgid \"Casa\"\nmsgstr \"" + casa + "\"\n";
}

// A program folder whose "languages" holds the given files.
class Idioma : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("LC_ALL", "C.UTF-8", 1);  // no system language unless a test sets one
    // The current language, captions and catalogue are global, so each test starts from the reset
    // state rather than from what the previous test applied.
    tk::ReiniciaIdioma();
  }
  void TearDown() override {
    tk::ReiniciaIdioma();
    // Clearing the identity keeps a later test from finding this test's temporary program folder.
    tk::FijaIdentidadPrograma("", "");
  }

  // Each call makes a new folder and points the program identity at it, so files written by an
  // earlier call, or an earlier loop case, are no longer found.
  void Prepara(const std::vector<std::pair<std::string, std::string>>& ficheros) {
    const std::filesystem::path carpeta = prueba::CarpetaNueva("programa");
    for (const auto& [nombre, contenido] : ficheros) prueba::EscribeFichero(carpeta / "languages" / nombre, contenido);
    tk::FijaIdentidadPrograma("Merivant", carpeta.string());
  }

  // Spanish has an empty msgstr. There is no German file, so "de" finds nothing.
  void PreparaCuatro() {
    Prepara({{"Merivant.es.po", Catalogo("es", "")},
             {"Merivant.ca.po", Catalogo("ca", "Casa")},
             {"Merivant.fr.po", Catalogo("fr", "Maison")},
             {"Merivant.en.po", Catalogo("en", "House")}});
  }
};

TEST_F(Idioma, AplicaIdiomaChoosesTheCatalogue) {
  struct Caso {
    const char* codigo;
    bool aplicado;
    const char* idioma;    // current language afterwards
    const char* cancelar;  // built-in caption afterwards
    const char* casa;      // Traduce("", "Casa") afterwards
  };
  // Each case starts from English applied, so "nothing changed" stays English.
  const Caso casos[] = {
      {"Spani", false, "en", "Cancel", "House"},   // no file for sp nor Spani
      {"FR", true, "FR", "Annuler", "Maison"},     // whole code matches "fr" ignoring case
      {"fr-CA", true, "fr", "Annuler", "Maison"},  // first two letters
      {"CA", true, "CA", "Cancel·la", "Casa"},
      {"es", true, "es", "Cancelar", "Casa"},  // back to Spanish: empty msgstr, the default
      {"Español", true, "es", "Cancelar", "Casa"},
      {"x", false, "en", "Cancel", "House"},
      {"", false, "en", "Cancel", "House"},
      {"de", false, "en", "Cancel", "House"},
  };
  // One set of four catalogues serves every case. Each case only changes which one is applied.
  PreparaCuatro();
  for (const Caso& c : casos) {
    // Reset and then apply English, so a failed call is judged against English and not against the
    // previous case's language.
    tk::ReiniciaIdioma();
    ASSERT_TRUE(tk::AplicaIdioma("en"));
    // Example: "fr-CA" has no "fr-CA" file, so its first two letters "fr" pick Merivant.fr.po, and
    // IdiomaActual reports "fr". "FR" matches that file whole, so IdiomaActual keeps "FR" as
    // given. "Spani" tries "Spani" and then "Sp", and neither has a file.
    EXPECT_EQ(tk::AplicaIdioma(c.codigo), c.aplicado) << c.codigo;
    EXPECT_EQ(tk::IdiomaActual(), c.idioma) << c.codigo;
    EXPECT_EQ(tk::Captions().cancelar, c.cancelar) << c.codigo;
    EXPECT_EQ(tk::Traduce("", "Casa"), c.casa) << c.codigo;
  }
}

// With no catalogues, the state after ReiniciaIdioma shows: no current language, no active
// catalogue and Spanish captions, even though LC_ALL is C.UTF-8.
TEST_F(Idioma, NothingAppliedLeavesTheStartState) {
  Prepara({});
  EXPECT_FALSE(tk::AplicaIdioma("fr"));
  EXPECT_EQ(tk::IdiomaActual(), "");
  EXPECT_EQ(tk::CatalogoActivo(), nullptr);
  EXPECT_EQ(tk::Captions().cancelar, "Cancelar");
}

// The program-name part and the code part of the file name are both compared ignoring case. A
// different program name, a missing code or an extra extension is not a catalogue.
TEST_F(Idioma, CatalogueFilesAreFoundIgnoringCase) {
  struct Caso {
    const char* fichero;
    const char* codigo;
    bool aplicado;
  };
  const Caso casos[] = {
      {"MERIVANT.FR.PO", "fr", true},       {"merivant.Fr.po", "FR", true},
      {"Otro.fr.po", "fr", false},           // the language matches, but it is no catalogue of the program
      {"Merivant.po", "po", false},          // no language part
      {"Merivant.fr.po.bak", "fr", false},   // not a .po file
      {"Merivant.fr-CA.po", "FR-ca", true},  // whole code; the captions of its first two letters
  };
  for (const Caso& c : casos) {
    tk::ReiniciaIdioma();
    // A fresh folder per case, so only this case's single file can match.
    Prepara({{c.fichero, Catalogo("fr", "Maison")}});
    EXPECT_EQ(tk::AplicaIdioma(c.codigo), c.aplicado) << c.fichero << " with " << c.codigo;
    // A case that is not applied keeps the start state: the msgid untranslated and the Spanish
    // captions.
    EXPECT_EQ(tk::Traduce("", "Casa"), c.aplicado ? "Maison" : "Casa") << c.fichero;
    EXPECT_EQ(tk::Captions().cancelar, c.aplicado ? "Annuler" : "Cancelar") << c.fichero;
  }
}

// The French file leaves its msgid quote open, so it fails to parse. The call must fail before
// anything switches: English captions, English catalogue and "en" all survive.
TEST_F(Idioma, BrokenCatalogueChangesNothing) {
  Prepara({{"Merivant.en.po", Catalogo("en", "House")}, {"Merivant.fr.po", "msgid \"Casa\nmsgstr \"Maison\"\n"}});
  ASSERT_TRUE(tk::AplicaIdioma("en"));
  EXPECT_FALSE(tk::AplicaIdioma("fr"));
  EXPECT_EQ(tk::IdiomaActual(), "en");
  EXPECT_EQ(tk::Captions().si, "&Yes");
  EXPECT_EQ(tk::Traduce("", "Casa"), "House");
}

// The listener runs after the switch, so it records the new captions and translation along with
// the code.
TEST_F(Idioma, ListenersHearEveryAppliedLanguage) {
  PreparaCuatro();
  std::vector<std::string> oido;
  const int handle = tk::RegistraAvisoCambioIdioma([&](const std::string& idioma) {
    // Told after the switch: captions and catalogue already follow the new language.
    oido.push_back(idioma + " " + tk::Captions().aceptar + " " + tk::Traduce("", "Casa"));
  });
  tk::AplicaIdioma("fr");
  // "Spani" fails, so it adds nothing to the expected list.
  tk::AplicaIdioma("Spani");
  tk::AplicaIdioma("en");
  // After removal, applying "ca" is not heard. That is why only two entries are expected.
  tk::QuitaAvisoCambioIdioma(handle);
  tk::AplicaIdioma("ca");
  EXPECT_EQ(oido, (std::vector<std::string>{"fr D'accord Maison", "en OK House"}));
}

// Worked cases: "de" is not valid, and a German system is not supported, so the result is Spanish.
// With "es_ES" and "de", the Spanish system gives "SP". With "en_GB" and "ESP", the three letters
// are invalid, so the English system wins. With "C" and "zz", nothing applies, so the result is
// Spanish.
TEST_F(Idioma, PonTextosIdiomaFollowsCodeElseSystemElseSpanish) {
  struct Columna {
    const char* si;
    const char* no;
    const char* cancelar;
    const char* seguroCancelar;
    const char* noGuardarAcel;
    const char* errorWord;
    const char* disminuirZoom;
  };
  const Columna es{"&Sí",           "&No",
                   "Cancelar",      "¿Seguro que quieres cancelar?",
                   "&No guardar",   "No se ha podido generar el archivo: ",
                   "Disminuir zoom"};
  const Columna ca{"&Sí",
                   "&No",
                   "Cancel·la",
                   "Segur que voleu cancel·lar?",
                   "&No els desis",
                   "No s'ha pogut generar l'arxiu: ",
                   "Disminueix zoom"};
  const Columna fr{"&Oui",
                   "&Non",
                   "Annuler",
                   "Êtes-vous certain de vouloir annuler?",
                   "&N'enregistrer pas",
                   "Le fichier n'a pas pu être généré",
                   "Zoom arrière"};
  const Columna en{
      "&Yes",    "&No", "Cancel", "Are you sure you want to cancel?", "&Don't Save", "The file could not be generated",
      "Zoom out"};
  struct Caso {
    const char* locale;  // LC_ALL of the system
    const char* codigo;
    const Columna* esperada;
  };
  const Caso casos[] = {
      {"de_DE.UTF-8", "de", &es},  // neither DE nor GE(rman) is valid
      {"C.UTF-8", "en", &en},      // upper-cased first
      {"C.UTF-8", "SP", &es},      {"C.UTF-8", "es", &es},
      {"C.UTF-8", "Ca", &ca},      {"en_US.UTF-8", "fr", &fr},  // a valid code wins over the system
      {"fr_FR.UTF-8", "xx", &fr},                               // invalid code: the system language
      {"ca_ES.UTF-8", "", &ca},    {"es_ES.UTF-8", "de", &es},  // Spanish system: "SP"
      {"en_GB.UTF-8", "ESP", &en}, {"C", "zz", &es},            // no system language
  };
  for (const Caso& c : casos) {
    // The table relies on the locale being read each time PonTextosIdioma runs, so it is set
    // before each call.
    setenv("LC_ALL", c.locale, 1);
    tk::PonTextosIdioma(c.codigo);
    const tk::CaptionsIdioma& t = tk::Captions();
    const Columna& e = *c.esperada;
    const std::string caso = std::string(c.locale) + " / '" + c.codigo + "'";
    EXPECT_EQ(t.si, e.si) << caso;
    EXPECT_EQ(t.no, e.no) << caso;
    EXPECT_EQ(t.cancelar, e.cancelar) << caso;
    EXPECT_EQ(t.seguroCancelar, e.seguroCancelar) << caso;
    EXPECT_EQ(t.noGuardarAcel, e.noGuardarAcel) << caso;
    EXPECT_EQ(t.errorWord, e.errorWord) << caso;
    EXPECT_EQ(t.disminuirZoom, e.disminuirZoom) << caso;
  }
}

// Only the captions are set here. No catalogue is applied, yet the box takes its title and button
// texts from the French captions.
TEST_F(Idioma, QuestionBoxTakesTheLanguageCaptions) {
  tk::PonTextosIdioma("FR");
  // The scripted answer mrYes makes PreguntaSiNo return true without user input. The box is
  // recorded for the checks below.
  prueba::Mensajes().respuestas = {tk::mrYes};
  EXPECT_TRUE(tk::PreguntaSiNo("Continuer ?"));
  const auto& m = prueba::Mensajes().mensajes;
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].titulo, "Confirmation");
  ASSERT_EQ(m[0].botones.size(), 2u);
  EXPECT_EQ(m[0].botones[0].titulo, "&Oui");
  EXPECT_EQ(m[0].botones[1].titulo, "&Non");
}

// Only the upper-case two-letter codes ES, SP, CA, FR and EN pass. Lower case, a trailing blank,
// an empty string or three letters fail.
TEST_F(Idioma, IdiomaValidoIsExact) {
  struct Caso {
    const char* codigo;
    bool valido;
  };
  const Caso casos[] = {{"ES", true},  {"SP", true},  {"CA", true},   {"FR", true}, {"EN", true},
                        {"es", false}, {"DE", false}, {"ES ", false}, {"", false},  {"ESP", false}};
  for (const Caso& c : casos) EXPECT_EQ(tk::IdiomaValido(c.codigo), c.valido) << "'" << c.codigo << "'";
}

// IdiomaSistemaCorto gives a five-letter name taken from LC_ALL, or "" for the "C" locale.
TEST_F(Idioma, SystemLanguageAndFolders) {
  struct Caso {
    const char* locale;
    const char* corto;
  };
  const Caso casos[] = {{"es_ES.UTF-8", "Spani"}, {"ca_ES", "Catal"}, {"en_US.UTF-8", "Engli"}, {"C", ""}};
  for (const Caso& c : casos) {
    setenv("LC_ALL", c.locale, 1);
    EXPECT_EQ(tk::IdiomaSistemaCorto(), c.corto) << c.locale;
  }

  PreparaCuatro();
  const std::string carpeta = tk::CarpetaIdiomas();
  EXPECT_EQ(carpeta, tk::CarpetaPrograma() + "languages/");
  // A non-.po file in the folder must not appear in the list.
  prueba::EscribeFichero(carpeta + "notas.txt", "");
  // Full paths of .po files only, in name order (ca, en, es, fr) rather than the order they were
  // written (es, ca, fr, en).
  EXPECT_EQ(tk::ListaFicherosPo(carpeta),
            (std::vector<std::string>{carpeta + "Merivant.ca.po", carpeta + "Merivant.en.po",
                                      carpeta + "Merivant.es.po", carpeta + "Merivant.fr.po"}));
}

}  // namespace
