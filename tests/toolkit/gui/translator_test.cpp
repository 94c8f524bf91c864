// The Qt translator over the catalogue in force and the re-labelling of existing windows
// when AplicaIdioma switches the language.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <filesystem>
#include <string>

#include "tests/support/test_support.h"
#include "toolkit/core/language.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/translator.h"

namespace {

// A header-only PO entry that declares UTF-8, so accented msgstr texts load as written.
const char* const kCabecera = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

// A window with one label that re-labels itself from the catalogue.
class TFormPrueba : public tk::TFormTraducible<QWidget> {
 public:
  // The constructor relabels once, so a window built after a language change starts translated.
  TFormPrueba() {
    setObjectName("FormPrueba");
    auto* capa = new QVBoxLayout(this);
    etiqueta = new QLabel;
    etiqueta->setObjectName("LabelCartas");
    capa->addWidget(etiqueta);
    TraduceTextos();
  }
  QLabel* etiqueta = nullptr;
  // Counts TraduceTextos calls, so the test can check one relabel per language change.
  int veces = 0;

 protected:
  void TraduceTextos() override {
    ++veces;
    // The context "TFormPrueba" matches the msgctxt entries in the French catalogue.
    setWindowTitle(QCoreApplication::translate("TFormPrueba", "Cartas guardadas"));
    etiqueta->setText(QCoreApplication::translate("TFormPrueba", "Cartas"));
  }
};

class Traductor : public ::testing::Test {
 protected:
  // A fresh program folder for every test. The Spanish catalogue holds only the header, so Spanish
  // shows the source texts.
  void SetUp() override {
    const auto carpeta = prueba::CarpetaNueva("programa");
    tk::FijaIdentidadPrograma("Merivant", carpeta.string());
    prueba::EscribeFichero(carpeta / "languages" / "Merivant.es.po", kCabecera);
    // Both the base name and the language code differ in case from the program name and the
    // requested code. The French case relies on this.
    prueba::EscribeFichero(carpeta / "languages" / "merivant.FR.po",
                           std::string(kCabecera) +
                               "msgctxt \"TFormPrueba\"\nmsgid \"Cartas\"\nmsgstr \"Thèmes\"\n\n"
                               "msgctxt \"TFormPrueba\"\nmsgid \"Cartas guardadas\"\nmsgstr \"Thèmes enregistrés\"\n\n"
                               "msgid \"Aceptar\"\nmsgstr \"D'accord\"\n");
    // The translator is installed only after the catalogue files exist.
    tk::InstalaTraductor();
  }
  // Undoes SetUp in reverse order, so later tests see no translator, no language and no program
  // identity.
  void TearDown() override {
    tk::QuitaTraductor();
    tk::ReiniciaIdioma();
    tk::FijaIdentidadPrograma("", "");
  }
};

TEST_F(Traductor, ExistingWindowsRelabelWhenTheLanguageChanges) {
  TFormPrueba visible;
  visible.show();
  TFormPrueba oculta;
  // Before any change, both windows show the source text.
  ASSERT_EQ(visible.etiqueta->text().toStdString(), "Cartas");

  struct Paso {
    const char* codigo;
    bool aplicado;
    const char* etiqueta;
    const char* titulo;
  };
  // "de" has no catalogue, so AplicaIdioma fails and the French texts stay. "fr-CA" is applied
  // using the French catalogue.
  const Paso pasos[] = {
      {"FR", true, "Thèmes", "Thèmes enregistrés"},   // file name in another case
      {"de", false, "Thèmes", "Thèmes enregistrés"},  // no catalogue: nothing changes
      {"es", true, "Cartas", "Cartas guardadas"},     // back to the Spanish defaults
      {"fr-CA", true, "Thèmes", "Thèmes enregistrés"},
  };
  for (const Paso& p : pasos) {
    const int antes = oculta.veces;
    // Checked right after the call, with no event loop run in between.
    EXPECT_EQ(tk::AplicaIdioma(p.codigo), p.aplicado) << p.codigo;
    // Delivered before AplicaIdioma returns, hidden windows included.
    for (const TFormPrueba* f : {&visible, &oculta}) {
      EXPECT_EQ(f->etiqueta->text().toStdString(), p.etiqueta) << p.codigo;
      EXPECT_EQ(f->windowTitle().toStdString(), p.titulo) << p.codigo;
    }
    // A failed change triggers no relabel.
    EXPECT_EQ(oculta.veces, antes + (p.aplicado ? 1 : 0)) << p.codigo << ": one re-label per change";
  }
}

TEST_F(Traductor, WindowsBuiltLaterStartTranslated) {
  ASSERT_TRUE(tk::AplicaIdioma("fr"));
  // Built after the switch, so its constructor's TraduceTextos already reads French.
  TFormPrueba nueva;
  EXPECT_EQ(nueva.etiqueta->text().toStdString(), "Thèmes");
}

TEST(TTraductorPo, LooksUpContextThenPlainText) {
  tk::TTraductorPo t;
  // Without a catalogue the result is a null QString, not only an empty one.
  EXPECT_TRUE(t.translate("TFormPrueba", "Cartas").isNull()) << "no catalogue in force";
  auto catalogo = std::make_shared<tk::CatalogoPo>();
  // "Cartas" exists only under the TFormPrueba context. "Aceptar" has no context. "Pendiente" has
  // an empty msgstr.
  ASSERT_TRUE(catalogo->CargaTexto(std::string(kCabecera) +
                                   "msgctxt \"TFormPrueba\"\nmsgid \"Cartas\"\nmsgstr \"Charts\"\n\n"
                                   "msgid \"Aceptar\"\nmsgstr \"OK\"\n\n"
                                   "msgid \"Pendiente\"\nmsgstr \"\"\n"));
  tk::FijaCatalogoActivo(catalogo);
  struct Caso {
    const char* contexto;
    const char* texto;
    const char* esperado;  // "" = no translation
  };
  // A context-free entry answers any context, including a null one. A context entry does not
  // answer other contexts. An empty msgstr, empty text or null text all give "".
  const Caso casos[] = {
      {"TFormPrueba", "Cartas", "Charts"}, {"OtraVentana", "Cartas", ""},    {"OtraVentana", "Aceptar", "OK"},
      {nullptr, "Aceptar", "OK"},          {"TFormPrueba", "Pendiente", ""}, {"TFormPrueba", "", ""},
      {"TFormPrueba", nullptr, ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(t.translate(c.contexto, c.texto).toStdString(), c.esperado)
        << (c.contexto ? c.contexto : "(null)") << " / " << (c.texto ? c.texto : "(null)");
  // The translator is not empty while a catalogue is in force.
  EXPECT_FALSE(t.isEmpty());
  // Clears the active catalogue, so later tests start without it.
  tk::FijaCatalogoActivo(nullptr);
}

}  // namespace
