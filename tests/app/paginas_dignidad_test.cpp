// The dignity-table pages: the terms cascade and presets, detriment and fall, the language
// switch, and every control and key of the three pages.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/form_config.h"
#include "app/form_config_domicilio.h"
#include "app/form_config_terminos.h"
#include "app/form_config_triplicidad_decanatos.h"
#include "app/paginas_config.h"
#include "astro/chart_points.h"
#include "astro/settings_store.h"
#include "data/gui/edit_bd.h"
#include "tests/support/test_support.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/program.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/translator.h"

namespace fs = std::filesystem;

namespace {

// The twelve sign names in zodiac order, used to build every per-sign control and key name. The
// tint of a sign's row is picked by its index modulo 4, so this order also decides which tint each
// sign is checked against.
const char* const kSignos[12] = {"Aries", "Tauro",    "Geminis",   "Cancer",      "Leo",     "Virgo",
                                 "Libra", "Escorpio", "Sagitario", "Capricornio", "Acuario", "Piscis"};

// A few English texts, enough to tell a re-labelled control from a Spanish one.
constexpr const char* kCatalogoIngles = R"(msgid ""
msgstr "Language: en\nContent-Type: text/plain; charset=UTF-8\n"

msgctxt "smercurio"
msgid "Mercurio"
msgstr "Mercury"

msgctxt "svenus"
msgid "Venus"
msgstr "Venus"

msgctxt "smarte"
msgid "Marte"
msgstr "Mars"

msgctxt "sjupiter"
msgid "Júpiter"
msgstr "Jupiter"

msgctxt "ssaturno"
msgid "Saturno"
msgstr "Saturn"

msgctxt "ssol"
msgid "Sol"
msgstr "Sun"

msgctxt "saries"
msgid "Aries"
msgstr "Ram"

msgctxt "sfuego"
msgid "Fuego"
msgstr "Fire"

msgctxt "TFormConfigTerminos"
msgid "Términos"
msgstr "Terms"

msgctxt "TFormConfigTerminos"
msgid "1er término"
msgstr "1st term"

msgctxt "TFormConfigDomicilio"
msgid "Detrimento *"
msgstr "Detriment *"
)";

// Converts to std::string so gtest can compare with the UTF-8 literals and print the value when a
// check fails.
std::string Texto(const QString& s) { return s.toStdString(); }

// Looks a control up by object name. The cast yields null when the object found is not a TEditBD,
// so a control of the wrong kind fails the checks the same way a missing one does.
bd::TEditBD* Edit(const QWidget* pagina, const std::string& nombre) {
  return dynamic_cast<bd::TEditBD*>(tk::FindControl(pagina, nombre));
}
// Typed lookup by object name; the result is compared with null wherever a combo must exist.
QComboBox* Combo(const QWidget* pagina, const std::string& nombre) {
  return tk::FindControl<QComboBox>(pagina, nombre);
}

// Chooses an item as the user does.
void Elige(QComboBox* combo, const QString& texto) {
  // findText needs an exact item text, so in English the item must be given as "Mars", not
  // "Marte". A fatal ASSERT here ends only this helper; the calling test goes on, with the failure
  // already recorded.
  const int i = combo->findText(texto);
  ASSERT_GE(i, 0) << Texto(texto) << " is not an item of " << Texto(combo->objectName());
  // setCurrentIndex does not emit activated, which Qt emits only on user interaction, so activated
  // is emitted by hand to reach the page's handler just as a click would.
  combo->setCurrentIndex(i);
  emit combo->activated(i);
}

// "0-4 5-11 ..." of one sign as the terms page shows it.
std::string Limites(const QWidget* p, const std::string& signo) {
  // Builds one "ini-fin" pair per term. Starts 1 to 5 and the end of term 5 are fixed edits; ends
  // 1 to 4 are editable, which is why the name of the end edit depends on n. With the first-run
  // Aries table the result is "0-5 6-11 12-19 20-24 25-29".
  std::string r;
  for (int n = 1; n <= 5; ++n) {
    const std::string fin =
        n < 5 ? "TxtConfigTermino" + signo + std::to_string(n) + "fin" : "TxtFijoTermino" + signo + "5fin";
    r += (n > 1 ? " " : "") + Texto(Edit(p, "TxtFijoTermino" + signo + std::to_string(n) + "ini")->text()) + "-" +
         Texto(Edit(p, fin)->text());
  }
  return r;
}

// Each test gets a new program folder holding a Spanish and an English catalog, so the settings
// file Merivant.ini is written there and can be read back or deleted.
class PaginasDignidad : public ::testing::Test {
 protected:
  void SetUp() override {
    carpeta_ = prueba::CarpetaNueva("programa");
    // The Spanish catalog has only its header and no entries.
    prueba::EscribeFichero(carpeta_ / "languages" / "Merivant.es.po",
                           "msgid \"\"\nmsgstr \"Language: es\\nContent-Type: text/plain; charset=UTF-8\\n\"\n");
    prueba::EscribeFichero(carpeta_ / "languages" / "Merivant.en.po", kCatalogoIngles);
    // The folder is given with a trailing slash. The resets after it clear the ini path, language
    // and settings cache, so no test inherits them from the one before.
    tk::FijaIdentidadPrograma("Merivant", carpeta_.string() + "/");
    tk::ReiniciaRutaIni();
    tk::ReiniciaIdioma();
    astro::ReiniciaConfig();
    // Clears the recorded boxes, so each test's checks on mensajes start counting from zero.
    prueba::Mensajes().Limpia();
  }
  void TearDown() override {
    // Undoes SetUp and removes any translator a test installed, so the English language does not
    // reach later tests.
    tk::QuitaTraductor();
    astro::ReiniciaConfig();
    tk::ReiniciaIdioma();
    tk::ReiniciaRutaIni();
    tk::FijaIdentidadPrograma("", "");
  }

  // The "OpcUsuario" section of the settings file.
  std::map<std::string, std::string> Fichero() const {
    std::vector<std::string> claves, valores;
    std::map<std::string, std::string> r;
    // Reads the file on disk, not the settings cache, so the tests see only what the pages
    // actually stored. When the section can't be read, for example after BorraFichero, the map
    // comes back empty.
    if (!tk::LeeSeccionIni("OpcUsuario", claves, valores, (carpeta_ / "Merivant.ini").string())) return r;
    // claves and valores are parallel vectors: entry i of one belongs with entry i of the other.
    for (std::size_t i = 0; i < claves.size(); ++i) r[claves[i]] = valores[i];
    return r;
  }
  // std::filesystem::remove returns false instead of failing when the file does not exist, so this
  // may be called before anything has been written.
  void BorraFichero() const { fs::remove(carpeta_ / "Merivant.ini"); }

  // The first-run defaults in the cache only.
  static void CacheConDefectos() {
    // Puts the first-run defaults into the cache without writing the file. Fichero therefore stays
    // empty until a page stores something, which lets each test compare exactly what a page wrote.
    for (const std::string& linea : tk::DivideLineas(astro::BloquesPorDefecto())) {
      const auto igual = linea.find('=');
      // The split is at the first '=', so a value may itself contain '='. Lines without '=' are
      // skipped.
      if (igual != std::string::npos) astro::PonConfig(linea.substr(0, igual), linea.substr(igual + 1));
    }
  }

  // Key -> value of default blocks.
  static std::map<std::string, std::string> Bloques(const std::vector<astro::TBloqueConfig>& bloques) {
    std::map<std::string, std::string> r;
    // When two blocks hold the same key, the later block's value wins. The result is what a reset
    // or preset must leave in the file.
    for (astro::TBloqueConfig b : bloques)
      for (const std::string& linea : tk::DivideLineas(astro::BloqueConfigPorDefecto(b)))
        if (auto igual = linea.find('='); igual != std::string::npos)
          r[linea.substr(0, igual)] = linea.substr(igual + 1);
    return r;
  }

  fs::path carpeta_;
};

// NumeroTermino reads the term number from the digit before the "ini" or "fin" suffix. For a name
// such as "...AriesXfin", a bare "fin" or an empty string it gives -1.
TEST_F(PaginasDignidad, TermNamesAndEdits) {
  struct Caso {
    const char* nombre;
    int numero;
  };
  const Caso casos[] = {{"TxtConfigTerminoAries1fin", 1},
                        {"TxtFijoTerminoLeo5ini", 5},
                        {"TxtFijoTerminoLeo5fin", 5},
                        {"TxtConfigTerminoAriesXfin", -1},
                        {"fin", -1},
                        {"", -1}};
  for (const Caso& c : casos) EXPECT_EQ(TFormConfigTerminos::NumeroTermino(c.nombre), c.numero) << c.nombre;

  // EditTermino maps a term and side to its edit: both sides of term 5 and the start of term 1 are
  // fixed edits, ends 1 to 4 are editable. A term outside 1 to 5 gives null.
  TFormConfigTerminos p;
  struct Edicion {
    int n;
    bool inicio;
    const char* nombre;  // "" none
  };
  const Edicion ediciones[] = {{1, true, "TxtFijoTerminoAries1ini"},
                               {2, false, "TxtConfigTerminoAries2fin"},
                               {4, false, "TxtConfigTerminoAries4fin"},
                               {5, false, "TxtFijoTerminoAries5fin"},
                               {5, true, "TxtFijoTerminoAries5ini"},
                               {6, false, ""},
                               {0, false, ""}};
  for (const Edicion& e : ediciones) {
    bd::TEditBD* edit = p.EditTermino("TxtConfigTerminoAries", e.n, e.inicio);
    EXPECT_EQ(edit ? Texto(edit->objectName()) : std::string(), e.nombre) << e.n << (e.inicio ? " ini" : " fin");
  }
  // Ofiuco is not one of the twelve signs, so no edit matches.
  EXPECT_EQ(p.EditTermino("TxtConfigTerminoOfiuco", 1, false), nullptr);
}

// Typing an end: the limits of the sign stay increasing, and each end the cascade touches is
// stored. Aries starts from the first-run table, 5, 11, 19, 24.
TEST_F(PaginasDignidad, TermEndCascade) {
  // The cases show term n's end is kept between n and 24+n. 40 in term 1 becomes 25 and 0 becomes
  // 1; 29 in term 4 becomes 28. Each later term then keeps at least one degree.
  struct Caso {
    const char* nombre;
    int termino;
    const char* tecleado;
    const char* limites;
    std::map<std::string, std::string> guardados;  // the Aries ends in the file afterwards
  };
  // Trace of the first case: end 2 = 3. Term 2 must keep one degree, so end 1 drops to 2. Start 2
  // becomes 3 and start 3 becomes 4. Ends 3 and 4 are unchanged and are not stored.
  const Caso casos[] = {
      {"end of term 2 at 3 squeezes term 2 to one degree and pulls term 1 down",
       2,
       "3",
       "0-2 3-3 4-19 20-24 25-29",
       {{"TerminoAries2fin", "3"}, {"TerminoAries1fin", "2"}}},
      {"40 in term 1 pushes every later end to its highest",
       1,
       "40",
       "0-25 26-26 27-27 28-28 29-29",
       {{"TerminoAries1fin", "25"},
        {"TerminoAries2fin", "26"},
        {"TerminoAries3fin", "27"},
        {"TerminoAries4fin", "28"}}},
      {"0 in term 1 gives 1", 1, "0", "0-1 2-11 12-19 20-24 25-29", {{"TerminoAries1fin", "1"}}},
      {"29 in term 4 gives 28; term 5 keeps 29", 4, "29", "0-5 6-11 12-19 20-28 29-29", {{"TerminoAries4fin", "28"}}},
      {"text that is no whole number reads 0, limited to 2",
       2,
       "dos",
       "0-1 2-2 3-19 20-24 25-29",
       {{"TerminoAries2fin", "2"}, {"TerminoAries1fin", "1"}}},
      {"an end inside its neighbours moves nothing else",
       3,
       "15",
       "0-5 6-11 12-15 16-24 25-29",
       {{"TerminoAries3fin", "15"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The file is deleted and the cache rebuilt for every case, so no case sees another case's
    // stored ends.
    BorraFichero();
    astro::ReiniciaConfig();
    CacheConDefectos();
    TFormConfigTerminos p;
    p.CargaSiPrimeraVez();
    // ASSERT: if loading did not give the first-run table, the expected limits of the case would
    // mean nothing.
    ASSERT_EQ(Limites(&p, "Aries"), "0-5 6-11 12-19 20-24 25-29");
    bd::TEditBD* fin = Edit(&p, "TxtConfigTerminoAries" + std::to_string(c.termino) + "fin");
    fin->setText(c.tecleado);
    // EditingDone is what runs the cascade; setText alone only changes the text.
    fin->EditingDone();
    EXPECT_EQ(Limites(&p, "Aries"), c.limites);
    std::map<std::string, std::string> aries;
    for (const auto& [clave, valor] : Fichero())
      if (clave.rfind("TerminoAries", 0) == 0) aries[clave] = valor;
    EXPECT_EQ(aries, c.guardados);
    // Tauro's first-run limits must survive every Aries edit.
    EXPECT_EQ(Limites(&p, "Tauro"), "0-7 8-13 14-21 22-26 27-29") << "other signs untouched";
  }
}

// The first show evens out limits that the settings hold out of order, and stores nothing.
TEST_F(PaginasDignidad, FirstShowEvensOutTheLimitsWithoutStoring) {
  // The cache holds end 1 = 20 after end 2 = 10, which is out of order, and nothing is loaded
  // before the show.
  CacheConDefectos();
  astro::PonConfig("TerminoTauro1fin", "20");
  astro::PonConfig("TerminoTauro2fin", "10");
  TFormConfigTerminos p;
  // The fixed limits 0 and 29 are there from construction, before any show.
  EXPECT_EQ(Texto(Edit(&p, "TxtFijoTerminoTauro1ini")->text()), "0");
  EXPECT_EQ(Texto(Edit(&p, "TxtFijoTerminoTauro5fin")->text()), "29");
  p.show();
  // Showing raises end 2 to 21 and end 3 to 22, so terms 2 and 3 keep one degree each. End 4 stays
  // at 26 because it is already above them.
  EXPECT_EQ(Limites(&p, "Tauro"), "0-20 21-21 22-22 23-26 27-29");
  EXPECT_EQ(Limites(&p, "Aries"), "0-5 6-11 12-19 20-24 25-29");
  // The evened-out limits live only in the page; the file stays empty.
  EXPECT_TRUE(Fichero().empty());
  p.close();

  // A later show keeps what the page holds.
  astro::PonConfig("TerminoAries1fin", "9");
  p.show();
  // The value 9 put in the cache after the first show does not reach the page, which keeps its 5.
  EXPECT_EQ(Texto(Edit(&p, "TxtConfigTerminoAries1fin")->text()), "5");
  p.close();
}

TEST_F(PaginasDignidad, TermRulerChosen) {
  CacheConDefectos();
  TFormConfigTerminos p;
  p.CargaSiPrimeraVez();
  QComboBox* combo = Combo(&p, "ComboConfigTerminoAriesPlaneta1");
  // Aries' first ruler comes from the first-run defaults.
  EXPECT_EQ(Texto(combo->currentText()), "Júpiter");
  Elige(combo, "Saturno");
  EXPECT_EQ(Fichero()["TerminoAriesPlaneta1"], "Saturno");
  Elige(Combo(&p, "ComboConfigTerminoPiscisPlaneta5"), "Júpiter");
  // The display name "Júpiter" is stored as "Jupiter"; "Saturno" has no accent, so it is stored as
  // chosen.
  EXPECT_EQ(Fichero()["TerminoPiscisPlaneta5"], "Jupiter") << "stored canonical";

  // Nothing chosen: no body, nothing stored.
  BorraFichero();
  // This page is never loaded, so its combos still have no current item.
  TFormConfigTerminos vacia;
  QComboBox* sinValor = Combo(&vacia, "ComboConfigTerminoLeoPlaneta2");
  EXPECT_EQ(sinValor->currentIndex(), -1) << "before any value is put in";
  // Calling the handler directly with index -1 must neither store an empty value nor fail.
  vacia.ComboConfigTerminoSignoPlanetaNChange(sinValor);
  EXPECT_TRUE(Fichero().empty());
}

// The Ptolomeo terms, written out by hand with display names.
struct TerminosSigno {
  // fines holds the four editable ends; regentes holds the five rulers as display names.
  const char* signo;
  int fines[4];
  const char* regentes[5];
};
const TerminosSigno kPtolomeo[12] = {
    {"Aries", {5, 13, 20, 25}, {"Júpiter", "Venus", "Mercurio", "Marte", "Saturno"}},
    {"Tauro", {7, 14, 21, 25}, {"Venus", "Mercurio", "Júpiter", "Saturno", "Marte"}},
    {"Geminis", {6, 12, 20, 24}, {"Mercurio", "Júpiter", "Venus", "Saturno", "Marte"}},
    {"Cancer", {5, 12, 19, 26}, {"Marte", "Júpiter", "Mercurio", "Venus", "Saturno"}},
    {"Leo", {5, 12, 18, 24}, {"Saturno", "Mercurio", "Venus", "Júpiter", "Marte"}},
    {"Virgo", {6, 12, 17, 23}, {"Mercurio", "Venus", "Júpiter", "Saturno", "Marte"}},
    {"Libra", {5, 10, 18, 23}, {"Saturno", "Venus", "Júpiter", "Mercurio", "Marte"}},
    {"Escorpio", {5, 13, 20, 26}, {"Marte", "Júpiter", "Venus", "Mercurio", "Saturno"}},
    {"Sagitario", {7, 13, 18, 24}, {"Júpiter", "Venus", "Mercurio", "Saturno", "Marte"}},
    {"Capricornio", {5, 11, 18, 24}, {"Venus", "Mercurio", "Júpiter", "Marte", "Saturno"}},
    {"Acuario", {5, 11, 19, 24}, {"Saturno", "Mercurio", "Venus", "Júpiter", "Marte"}},
    {"Piscis", {7, 13, 19, 25}, {"Venus", "Júpiter", "Mercurio", "Marte", "Saturno"}},
};

TEST_F(PaginasDignidad, PresetTables) {
  CacheConDefectos();
  TFormConfigTerminos p;
  p.CargaSiPrimeraVez();

  // respuestas are the answers given, in order, to the next confirmation boxes. Each box shown is
  // recorded in mensajes with its text, title and icon.
  prueba::Mensajes().respuestas = {tk::mrNo};
  tk::FindControl<QPushButton>(&p, "BotonPtolomeo")->click();
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto,
            "¿Quieres cargar la tabla de Ptolomeo?\nLos valores actuales se perderán.");
  EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Confirmar");
  EXPECT_EQ(prueba::Mensajes().mensajes[0].icono, 3);
  // Answering no leaves both the file and the page untouched; Libra still shows its first-run
  // limits.
  EXPECT_TRUE(Fichero().empty()) << "answered no";
  EXPECT_EQ(Limites(&p, "Libra"), "0-5 6-13 14-20 21-27 28-29");

  prueba::Mensajes().respuestas = {tk::mrYes};
  tk::FindControl<QPushButton>(&p, "BotonPtolomeo")->click();
  const auto f = Fichero();
  // 108 = 12 signs × (4 ends + 5 rulers). Every key of the terms block is written, including
  // values equal to the ones before.
  EXPECT_EQ(f.size(), 108u);
  for (const TerminosSigno& t : kPtolomeo) {
    SCOPED_TRACE(t.signo);
    const std::string s = t.signo;
    for (int n = 1; n <= 4; ++n) {
      const std::string fin = std::to_string(t.fines[n - 1]);
      EXPECT_EQ(Texto(Edit(&p, "TxtConfigTermino" + s + std::to_string(n) + "fin")->text()), fin) << n;
      // Each start follows the previous end: Aries' end 1 = 5 gives start 2 = 6.
      EXPECT_EQ(Texto(Edit(&p, "TxtFijoTermino" + s + std::to_string(n + 1) + "ini")->text()),
                std::to_string(t.fines[n - 1] + 1))
          << n + 1;
      EXPECT_EQ(f.at("Termino" + s + std::to_string(n) + "fin"), fin) << n;
    }
    for (int n = 1; n <= 5; ++n) {
      EXPECT_EQ(Texto(Combo(&p, "ComboConfigTermino" + s + "Planeta" + std::to_string(n))->currentText()),
                t.regentes[n - 1])
          << n;
      // Stored canonical: the display name without its accent.
      EXPECT_EQ(f.at("Termino" + s + "Planeta" + std::to_string(n)), tk::QuitaAcentos(t.regentes[n - 1])) << n;
    }
  }
  EXPECT_EQ(f.at("TerminoLibraPlaneta1"), "Saturno");
  EXPECT_EQ(f.at("TerminoAriesPlaneta1"), "Jupiter");

  // Doroteo: back to the first-run terms block, line for line.
  prueba::Mensajes().Limpia();
  prueba::Mensajes().respuestas = {tk::mrYes};
  tk::FindControl<QPushButton>(&p, "BotonDoroteo")->click();
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto,
            "¿Quieres cargar la tabla de Doroteo?\nLos valores actuales se perderán.");
  // Doroteo writes back exactly the first-run terms block, so the file equals that block and
  // nothing else.
  EXPECT_EQ(Fichero(), Bloques({astro::bcTerminos}));
  EXPECT_EQ(Limites(&p, "Libra"), "0-5 6-13 14-20 21-27 28-29");
  EXPECT_EQ(Texto(Combo(&p, "ComboConfigTerminoLibraPlaneta1")->currentText()), "Saturno");
  EXPECT_EQ(Limites(&p, "Sagitario"), "0-11 12-16 17-20 21-25 26-29");
}

TEST_F(PaginasDignidad, ResetAsksWithTheWarningIconAndRestoresThePageBlocks) {
  CacheConDefectos();
  TFormConfigTerminos t;
  t.CargaSiPrimeraVez();
  bd::TEditBD* fin = Edit(&t, "TxtConfigTerminoAries1fin");
  // Moves Aries off its defaults (0-25 26-26 …), so the restore has something visible to undo.
  fin->setText("40");
  fin->EditingDone();
  prueba::Mensajes().respuestas = {tk::mrNo};
  tk::FindControl<QPushButton>(&t, "BotonResetConfig")->click();
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto,
            "¿Quieres BORRAR todas las configuraciones de esta página y \r\nrestablecer las opciones originales?");
  EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Confirmar");
  // The reset box uses icon 0, while the preset boxes use icon 3.
  EXPECT_EQ(prueba::Mensajes().mensajes[0].icono, 0);
  EXPECT_EQ(Limites(&t, "Aries"), "0-25 26-26 27-27 28-28 29-29") << "answered no";
  prueba::Mensajes().respuestas = {tk::mrYes};
  tk::FindControl<QPushButton>(&t, "BotonResetConfig")->click();
  EXPECT_EQ(Limites(&t, "Aries"), "0-5 6-11 12-19 20-24 25-29");
  EXPECT_EQ(Fichero(), Bloques({astro::bcTerminos}));

  struct Caso {
    // A factory, so each page is built inside its own iteration, after the file is deleted.
    // unique_ptr destroys the page at the end of the iteration.
    std::function<TPaginaConfig*()> crea;
    std::vector<astro::TBloqueConfig> bloques;
  };
  std::vector<Caso> casos;
  casos.push_back({[] { return new TFormConfigDomicilio; }, {astro::bcDomicilios, astro::bcExaltaciones}});
  casos.push_back({[] { return new TFormConfigTriplicidadDecanatos; }, {astro::bcDecanatos, astro::bcTriplicidades}});
  for (const Caso& c : casos) {
    BorraFichero();
    prueba::Mensajes().Limpia();
    std::unique_ptr<TPaginaConfig> p(c.crea());
    SCOPED_TRACE(Texto(p->objectName()));
    prueba::Mensajes().respuestas = {tk::mrYes};
    tk::FindControl<QPushButton>(p.get(), "BotonResetConfig")->click();
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
    EXPECT_EQ(prueba::Mensajes().mensajes[0].icono, 0);
    // Each page restores only its own blocks: domiciles and exaltations on one, decans and
    // triplicities on the other.
    EXPECT_EQ(Fichero(), Bloques(c.bloques));
  }
}

TEST_F(PaginasDignidad, DetrimentAndFallFollowTheOppositeSign) {
  TFormConfigDomicilio p;
  struct Caso {
    const char* combo;
    const char* eleccion;
    const char* celda;
    const char* clave;
    const char* guardado;
  };
  // Each choice fills the same slot of the opposite sign, six signs away (Aries–Libra,
  // Escorpio–Tauro, Piscis–Virgo). The cell shows the display text, "x" included; the file gets
  // the name without its accent (Plutón → Pluton).
  const Caso casos[] = {
      {"ComboConfigDomicilioAries1", "Marte", "TxtCalcDetrimentoLibra1", "DomicilioAries1", "Marte"},
      {"ComboConfigDomicilioAries1", "x", "TxtCalcDetrimentoLibra1", "DomicilioAries1", "x"},
      {"ComboConfigExaltacionAries1", "Sol", "TxtCalcCaidaLibra1", "ExaltacionAries1", "Sol"},
      {"ComboConfigDomicilioEscorpio2", "Plutón", "TxtCalcDetrimentoTauro2", "DomicilioEscorpio2", "Pluton"},
      {"ComboConfigExaltacionPiscis1", "Júpiter", "TxtCalcCaidaVirgo1", "ExaltacionPiscis1", "Jupiter"},
      {"ComboConfigExaltacionVirgo2", "Neptuno", "TxtCalcCaidaPiscis2", "ExaltacionVirgo2", "Neptuno"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.combo + std::string(" ") + c.eleccion);
    Elige(Combo(&p, c.combo), QString::fromUtf8(c.eleccion));
    EXPECT_EQ(Texto(Edit(&p, c.celda)->text()), c.eleccion);
    EXPECT_EQ(Fichero()[c.clave], c.guardado);
  }
  // Only slot 1 of Libra's fall was set; slot 2 stays empty.
  EXPECT_EQ(Texto(Edit(&p, "TxtCalcCaidaLibra2")->text()), "") << "another slot";
  // A domicile in Aries writes Libra's detriment, never Aries' own.
  EXPECT_EQ(Texto(Edit(&p, "TxtCalcDetrimentoAries1")->text()), "") << "not the sign itself";

  // Loading fills every cell from the settings. It writes only a value whose stored form
  // changes (a body held under its display name becomes canonical): what the settings hold
  // already is not written again, so an unwritable file shows no box when a page opens.
  BorraFichero();
  CacheConDefectos();
  // Only this key is held under a display name; all the defaults are already canonical.
  astro::PonConfig("DomicilioPiscis1", "Júpiter");
  TFormConfigDomicilio cargada;
  cargada.CargaSiPrimeraVez();
  const struct {
    const char* celda;
    const char* texto;
  } celdas[] = {{"TxtCalcDetrimentoLibra1", "Marte"}, {"TxtCalcDetrimentoTauro2", "Plutón"},
                {"TxtCalcCaidaLibra1", "Sol"},        {"TxtCalcCaidaAcuario2", "Neptuno"},
                {"TxtCalcCaidaCancer1", "Marte"},     {"TxtCalcDetrimentoVirgo1", "Júpiter"},
                {"TxtCalcCaidaAries1", "Saturno"},    {"TxtCalcDetrimentoGeminis2", "x"}};
  for (const auto& c : celdas) EXPECT_EQ(Texto(Edit(&cargada, c.celda)->text()), c.texto) << c.celda;
  // Only the key whose stored form changed is written, and it is written as "Jupiter".
  EXPECT_EQ(Fichero(), (std::map<std::string, std::string>{{"DomicilioPiscis1", "Jupiter"}}));
}

// A stored value outside a combo's list shows nothing chosen, and loading does not wipe it.
TEST_F(PaginasDignidad, ValueOutsideTheListIsKept) {
  // "Sol" is not an item of slot 2 (x and the three outer bodies), and "Quiron" is not an item of
  // a decan combo.
  astro::PonConfig("DomicilioAries2", "Sol");
  astro::PonConfig("DecanatoAries1", "Quiron");
  TFormConfigDomicilio d;
  d.CargaSiPrimeraVez();
  EXPECT_EQ(Combo(&d, "ComboConfigDomicilioAries2")->currentIndex(), -1);
  TFormConfigTriplicidadDecanatos t;
  t.CargaSiPrimeraVez();
  EXPECT_EQ(Combo(&t, "ComboConfigDecanatoAries1")->currentIndex(), -1);
  // Loading must not overwrite the value outside the list: the file gets nothing and the cache
  // still holds "Sol".
  EXPECT_EQ(Fichero().count("DomicilioAries2"), 0u);
  EXPECT_EQ(astro::LeeConfigStr("DomicilioAries2", ""), "Sol");
}

TEST_F(PaginasDignidad, TriplicityAndDecanRulersAreStored) {
  CacheConDefectos();
  TFormConfigTriplicidadDecanatos p;
  p.CargaSiPrimeraVez();
  // All the defaults are canonical already, so loading has nothing to rewrite.
  EXPECT_TRUE(Fichero().empty()) << "loading these combos stores nothing";
  EXPECT_EQ(Texto(Combo(&p, "ComboConfigDecanatoGeminis1")->currentText()), "Júpiter");
  EXPECT_EQ(Texto(Combo(&p, "ComboConfigTriplicidadAguaParticipante")->currentText()), "Luna");
  Elige(Combo(&p, "ComboConfigDecanatoGeminis1"), "Plutón");
  Elige(Combo(&p, "ComboConfigTriplicidadTierraNoche"), "x");
  Elige(Combo(&p, "ComboConfigTriplicidadFuegoDia"), "Júpiter");
  // "x" is stored as is, and the accented bodies lose their accent.
  const std::map<std::string, std::string> esperado = {
      {"DecanatoGeminis1", "Pluton"}, {"TriplicidadTierraNoche", "x"}, {"TriplicidadFuegoDia", "Jupiter"}};
  EXPECT_EQ(Fichero(), esperado);
}

TEST_F(PaginasDignidad, LanguageSwitchRelabelsAndKeepsTheChoices) {
  // The translator is installed before any language is applied, and Spanish is applied first so
  // the later switch is a real change.
  tk::InstalaTraductor();
  ASSERT_TRUE(tk::AplicaIdioma("es"));
  CacheConDefectos();
  TFormConfigTerminos t;
  TFormConfigDomicilio d;
  TFormConfigTriplicidadDecanatos tr;
  for (TPaginaConfig* p :
       {static_cast<TPaginaConfig*>(&t), static_cast<TPaginaConfig*>(&d), static_cast<TPaginaConfig*>(&tr)})
    p->CargaSiPrimeraVez();
  // A choice made in Spanish that must survive the switch to English.
  Elige(Combo(&t, "ComboConfigTerminoLeoPlaneta3"), "Marte");
  ASSERT_EQ(Texto(Combo(&t, "ComboConfigTerminoAriesPlaneta1")->currentText()), "Júpiter");
  ASSERT_TRUE(tk::AplicaIdioma("en"));

  EXPECT_EQ(Texto(t.windowTitle()), "Terms");
  EXPECT_EQ(Texto(tk::FindControl<QLabel>(&t, "etqTermino1")->text()), "1st term");
  // Sign names are translated too, with their own context ("saries").
  EXPECT_EQ(Texto(Edit(&t, "TxtAries")->text()), "Ram");
  EXPECT_EQ(Texto(Edit(&t, "TxtFijoTerminoAries1ini")->text()), "0");
  EXPECT_EQ(Texto(Edit(&t, "TxtFijoTerminoAries5fin")->text()), "29");
  QComboBox* aries1 = Combo(&t, "ComboConfigTerminoAriesPlaneta1");
  // The current item is relabelled, not reset, and the item list follows the catalog.
  EXPECT_EQ(Texto(aries1->currentText()), "Jupiter");
  std::vector<std::string> items;
  for (int i = 0; i < aries1->count(); ++i) items.push_back(Texto(aries1->itemText(i)));
  EXPECT_EQ(items, (std::vector<std::string>{"Mercury", "Venus", "Mars", "Jupiter", "Saturn"}));
  EXPECT_EQ(Texto(Combo(&t, "ComboConfigTerminoLeoPlaneta3")->currentText()), "Mars") << "a choice made before";
  EXPECT_EQ(Limites(&t, "Aries"), "0-5 6-11 12-19 20-24 25-29");

  // A ruler chosen in English is stored canonical.
  Elige(Combo(&t, "ComboConfigTerminoAriesPlaneta2"), "Mars");
  Elige(Combo(&t, "ComboConfigTerminoAriesPlaneta3"), "Saturn");
  // Choosing "Mars" stores the Spanish canonical "Marte", so the file does not depend on the
  // language shown.
  EXPECT_EQ(Fichero()["TerminoAriesPlaneta2"], "Marte");
  EXPECT_EQ(Fichero()["TerminoAriesPlaneta3"], "Saturno");

  EXPECT_EQ(Texto(Edit(&d, "TxtCalcDetrimento")->text()), "Detriment *");
  EXPECT_EQ(Texto(Combo(&d, "ComboConfigDomicilioAries1")->currentText()), "Mars");
  // The computed cell is relabelled along with the combo it follows.
  EXPECT_EQ(Texto(Edit(&d, "TxtCalcDetrimentoLibra1")->text()), "Mars") << "the cell follows its combo";
  EXPECT_EQ(Texto(Combo(&d, "ComboConfigExaltacionAries1")->currentText()), "Sun");
  EXPECT_EQ(Texto(Edit(&d, "TxtAries")->text()), "Ram");
  Elige(Combo(&d, "ComboConfigExaltacionAries1"), "Mars");
  EXPECT_EQ(Fichero()["ExaltacionAries1"], "Marte");

  EXPECT_EQ(Texto(Edit(&tr, "TxtFuego")->text()), "Fire");
  EXPECT_EQ(Texto(Combo(&tr, "ComboConfigTriplicidadFuegoDia")->currentText()), "Sun");
  EXPECT_EQ(Texto(Combo(&tr, "ComboConfigDecanatoAries1")->currentText()), "Mars");
  // The decan combo keeps all 11 items in English, even though the catalog translates only some of
  // them.
  EXPECT_EQ(Combo(&tr, "ComboConfigDecanatoAries1")->count(), 11);

  ASSERT_TRUE(tk::AplicaIdioma("es"));
  // Switching back restores the Spanish labels on the same combo object.
  EXPECT_EQ(Texto(aries1->currentText()), "Júpiter");
  EXPECT_EQ(Texto(t.windowTitle()), "Términos");
}

// Every row control of the three pages with its exact name and kind, the keys of the pages'
// blocks each with one control, the row tints, captions and sizes.
TEST_F(PaginasDignidad, EveryControlAndKey) {
  TFormConfigTerminos t;
  TFormConfigDomicilio d;
  TFormConfigTriplicidadDecanatos tr;
  const std::vector<std::string> regentesTermino = {"Mercurio", "Venus", "Marte", "Júpiter", "Saturno"};
  const int tintes[4] = {0xDBDBFB, 0xDEEEDB, 0xF2EBEA, 0xFFFCDD};  // fire, earth, air, water
  auto items = [](const QComboBox* c) {
    std::vector<std::string> r;
    for (int i = 0; i < c->count(); ++i) r.push_back(Texto(c->itemText(i)));
    return r;
  };
  // A fixed cell is read-only and cannot be reached with Tab; a null edit counts as not fixed.
  auto fijo = [](const bd::TEditBD* e) { return e && e->isReadOnly() && !(e->focusPolicy() & Qt::TabFocus); };
  for (int s = 0; s < 12; ++s) {
    const std::string S = kSignos[s];
    SCOPED_TRACE(S);
    const int tinte = tintes[s % 4];
    // Each of the three pages has its own sign header cell with the row tint.
    for (QWidget* p : {static_cast<QWidget*>(&t), static_cast<QWidget*>(&d), static_cast<QWidget*>(&tr)}) {
      bd::TEditBD* cabeza = Edit(p, "Txt" + S);
      ASSERT_TRUE(fijo(cabeza));
      EXPECT_EQ(ColorFondo(cabeza), tinte);
    }
    // Terms: 5 starts, 4 ends and term 5's fixed end, 5 rulers.
    for (int n = 1; n <= 5; ++n) {
      const std::string N = std::to_string(n);
      bd::TEditBD* inicio = Edit(&t, "TxtFijoTermino" + S + N + "ini");
      ASSERT_TRUE(fijo(inicio)) << n;
      EXPECT_EQ(inicio->DataType, bd::vtqInt);
      EXPECT_EQ(ColorFondo(inicio), 0xF2F2F2);
      bd::TEditBD* fin = Edit(&t, (n < 5 ? "TxtConfigTermino" : "TxtFijoTermino") + S + N + "fin");
      ASSERT_NE(fin, nullptr) << n;
      // Only term 5's end is read-only. Ends 1 to 4 take the row tint, while the fixed cells take
      // 0xF2F2F2.
      EXPECT_EQ(fin->isReadOnly(), n == 5);
      EXPECT_EQ(fin->DataType, bd::vtqInt);
      EXPECT_EQ(fin->FormatStr, "0.#");
      EXPECT_EQ(ColorFondo(fin), n < 5 ? tinte : 0xF2F2F2);
      QComboBox* regente = Combo(&t, "ComboConfigTermino" + S + "Planeta" + N);
      ASSERT_NE(regente, nullptr) << n;
      EXPECT_EQ(items(regente), regentesTermino);
      EXPECT_EQ(regente->font().pixelSize(), 11);
      // The expected button colour is the tint with its lowest and highest bytes swapped, for
      // example 0xDBDBFB becomes 0xFBDBDB. The alpha byte is masked off.
      EXPECT_EQ(regente->palette().color(QPalette::Button).rgb() & 0xFFFFFF,
                static_cast<QRgb>(((tinte & 0xFF) << 16) | (tinte & 0xFF00) | ((tinte >> 16) & 0xFF)));
    }
    // Domicile: 1 + 4 combos + 4 cells.
    for (const char* palabra : {"Domicilio", "Exaltacion"})
      for (int j = 1; j <= 2; ++j) {
        QComboBox* c = Combo(&d, "ComboConfig" + std::string(palabra) + S + std::to_string(j));
        ASSERT_NE(c, nullptr) << palabra << j;
        // Slot 1 lists the classical bodies and slot 2 the outer ones; both start with "x".
        EXPECT_EQ(items(c), j == 1 ? (std::vector<std::string>{"x", "Sol", "Luna", "Mercurio", "Venus", "Marte",
                                                               "Júpiter", "Saturno"})
                                   : (std::vector<std::string>{"x", "Urano", "Neptuno", "Plutón"}));
      }
    for (const char* palabra : {"Detrimento", "Caida"})
      for (int j = 1; j <= 2; ++j) {
        bd::TEditBD* celda = Edit(&d, "TxtCalc" + std::string(palabra) + S + std::to_string(j));
        ASSERT_TRUE(fijo(celda)) << palabra << j;
        EXPECT_EQ(ColorFondo(celda), tinte);
      }
    // Decans: 1 + 3 combos.
    for (int n = 1; n <= 3; ++n) {
      QComboBox* c = Combo(&tr, "ComboConfigDecanato" + S + std::to_string(n));
      ASSERT_NE(c, nullptr) << n;
      EXPECT_EQ(items(c), (std::vector<std::string>{"x", "Sol", "Luna", "Mercurio", "Venus", "Marte", "Júpiter",
                                                    "Saturno", "Urano", "Neptuno", "Plutón"}));
    }
  }
  const char* elementos[4] = {"Fuego", "Tierra", "Aire", "Agua"};
  for (int e = 0; e < 4; ++e) {
    // The element cells show their Spanish names and take the tints in the same order as tintes.
    bd::TEditBD* celda = Edit(&tr, std::string("Txt") + elementos[e]);
    ASSERT_TRUE(fijo(celda)) << elementos[e];
    EXPECT_EQ(Texto(celda->text()), elementos[e]);
    EXPECT_EQ(ColorFondo(celda), tintes[e]);
    for (const char* tipo : {"Dia", "Noche", "Participante"})
      EXPECT_NE(Combo(&tr, std::string("ComboConfigTriplicidad") + elementos[e] + tipo), nullptr)
          << elementos[e] << tipo;
  }

  // Headers: read-only, centred, cream.
  const struct {
    const QWidget* pagina;
    const char* nombre;
    const char* texto;
  } cabeceras[] = {{&d, "TxtSigno", "Signo"},
                   {&d, "TxtDomicilio", "Domicilio"},
                   {&d, "TxtExaltacion", "Exaltación"},
                   {&d, "TxtCalcDetrimento", "Detrimento *"},
                   {&d, "TxtCalcCaida", "Caída *"},
                   {&tr, "TxtSigno", "Signo"},
                   {&tr, "TxtDecanatos", "Decanatos"},
                   {&tr, "Txt09", "0-9"},
                   {&tr, "Txt1019", "10-19"},
                   {&tr, "Txt2029", "20-29"},
                   {&tr, "TxtElemento", "Elemento"},
                   {&tr, "TxtTriplicidades", "Triplicidades"},
                   {&tr, "TxtDia", "Día"},
                   {&tr, "TxtNoche", "Noche"},
                   {&tr, "TxtPartic", "Partic."}};
  for (const auto& c : cabeceras) {
    bd::TEditBD* e = Edit(c.pagina, c.nombre);
    ASSERT_TRUE(e && e->isReadOnly()) << c.nombre;
    EXPECT_EQ(Texto(e->text()), c.texto) << c.nombre;
    EXPECT_EQ(e->alignment(), Qt::AlignCenter) << c.nombre;
    EXPECT_EQ(ColorFondo(e), 0xF0FBFF) << c.nombre;
  }
  const struct {
    const QWidget* pagina;
    const char* nombre;
    const char* texto;
  } etiquetas[] = {{&t, "etqSignoTermino", "Signo"},
                   {&t, "etqTermino1", "1er término"},
                   {&t, "etqTermino2", "2º término"},
                   {&t, "etqTermino3", "3er término"},
                   {&t, "etqTermino4", "4º término"},
                   {&t, "etqTermino5", "5º término"},
                   {&t, "BotonDoroteo", "Tabla de Doroteo"},
                   {&t, "BotonPtolomeo", "Tabla de Ptolomeo"},
                   {&d, "etqInfoDetrimentoYCaida",
                    "* Se considera que el detrimento y la caída se producen, respectivamente, en el signo opuesto al "
                    "domicilio y a la exaltación."}};
  for (const auto& e : etiquetas) {
    // Read through the "text" property, so labels and buttons are checked the same way.
    QObject* o = tk::FindControl(e.pagina, e.nombre);
    ASSERT_NE(o, nullptr) << e.nombre;
    EXPECT_EQ(Texto(o->property("text").toString()), e.texto) << e.nombre;
  }

  // Each key of the pages' blocks has its control, and each key control edits one of them.
  struct Pagina {
    const QWidget* pagina;
    std::vector<astro::TBloqueConfig> bloques;
    std::size_t claves;
  };
  // The key counts are 12 × (4 ends + 5 rulers) = 108; 12 × (2 domiciles + 2 exaltations) = 48; 12
  // × 3 decans + 4 elements × 3 rulers = 48.
  const Pagina paginas[] = {{&t, {astro::bcTerminos}, 108},
                            {&d, {astro::bcDomicilios, astro::bcExaltaciones}, 48},
                            {&tr, {astro::bcDecanatos, astro::bcTriplicidades}, 48}};
  for (const Pagina& p : paginas) {
    SCOPED_TRACE(Texto(p.pagina->objectName()));
    const auto claves = Bloques(p.bloques);
    EXPECT_EQ(claves.size(), p.claves);
    std::set<std::string> conControl;
    for (const auto& [clave, valor] : claves) {
      QWidget* c = BuscaControlDeClave(p.pagina, clave);
      EXPECT_NE(c, nullptr) << clave;
      if (c) conControl.insert(Texto(c->objectName()));
    }
    // The number of distinct control names equals the number of keys, so no control serves two
    // keys.
    EXPECT_EQ(conControl.size(), p.claves) << "one control per key";
    for (QWidget* w : tk::ListaControlesHijos(p.pagina)) {
      const std::string k = ClaveDeControl(w);
      // A control without a key is not a settings control and is skipped.
      if (k.empty()) continue;
      EXPECT_EQ(claves.count(k), 1u) << Texto(w->objectName()) << " edits no key of the page";
    }
  }

  const struct {
    const QWidget* pagina;
    const char* titulo;
    QSize tamano;
  } ventanas[] = {{&t, "Términos", {730, 335}},
                  {&d, "Domicilio y Exaltación", {699, 370}},
                  {&tr, "Triplicidades y decanatos", {640, 304}}};
  for (const auto& v : ventanas) {
    EXPECT_EQ(Texto(v.pagina->windowTitle()), v.titulo);
    EXPECT_EQ(v.pagina->size(), v.tamano) << v.titulo;
    // All three pages open modal.
    EXPECT_TRUE(v.pagina->isModal()) << v.titulo;
  }
}

TEST_F(PaginasDignidad, MenuOpensThePages) {
  TFormConfig menu;
  for (const char* b : {"BotonTerminos", "BotonDecanatoTriplicidad", "BotonDomicilioExaltacion"})
    EXPECT_TRUE(tk::FindControl<QWidget>(&menu, b)->isEnabled()) << b;
  // The page is created only on demand; before PreparaPaginaTerminos there is none.
  EXPECT_EQ(menu.PaginaTerminos(), nullptr);
  TFormConfigTerminos* t = menu.PreparaPaginaTerminos();
  ASSERT_NE(t, nullptr);
  // A second call returns the same page instead of building another one.
  EXPECT_EQ(menu.PreparaPaginaTerminos(), t) << "kept";
  // The menu is the page's parent, so the page lives and dies with the menu.
  EXPECT_EQ(t->parentWidget(), &menu);
  TFormConfigDomicilio* d = menu.PreparaPaginaDomicilio();
  TFormConfigTriplicidadDecanatos* tr = menu.PreparaPaginaTriplicidadDecanatos();
  EXPECT_EQ(menu.PaginaDomicilio(), d);
  EXPECT_EQ(menu.PaginaTriplicidadDecanatos(), tr);
  EXPECT_EQ(Texto(d->objectName()), "FormConfigDomicilio");
  EXPECT_EQ(Texto(tr->objectName()), "FormConfigTriplicidadDecanatos");
  EXPECT_EQ(Texto(t->objectName()), "FormConfigTerminos");
}

}  // namespace
