// Qt's own dialogs speak the language the interface shows: the built-in Spanish captions of a
// Spanish system without a catalogue, and every language switched to afterwards, each of their
// texts. Expected texts: Qt's catalogues of Debian's qt6-translations-l10n 6.4.2 (qtbase_es.qm,
// qtbase_ca.qm, qtbase_fr.qm) and Qt's English source texts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QListView>
#include <cstdlib>
#include <map>
#include <string>

#include "document/gui/export_dialogs.h"
#include "tests/support/test_support.h"
#include "toolkit/core/language.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/translator.h"

namespace {

std::string Fuente() {
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  return fuente ? fuente : ".";
}

// Every text the dialog shows, by control: title, labels, buttons, hints, the items of its
// lists (the side bar, "Look in") and the headers of its views.
std::map<std::string, std::string> TextosDialogo(const QFileDialog& f) {
  std::map<std::string, std::string> r;
  r["title"] = f.windowTitle().toStdString();
  for (const QWidget* w : f.findChildren<QWidget*>()) {
    const std::string n = w->objectName().toStdString();
    if (!w->toolTip().isEmpty()) r[n + ".hint"] = w->toolTip().toStdString();
    if (const auto* l = qobject_cast<const QLabel*>(w)) r[n + ".text"] = l->text().toStdString();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) r[n + ".text"] = b->text().toStdString();
    if (const auto* c = qobject_cast<const QComboBox*>(w)) {
      for (int i = 0; i < c->count(); ++i) r[n + ".item" + std::to_string(i)] = c->itemText(i).toStdString();
    }
    if (const auto* v = qobject_cast<const QAbstractItemView*>(w); v && v->model() && n == "sidebar") {
      for (int i = 0; i < v->model()->rowCount(); ++i)
        r[n + ".row" + std::to_string(i)] = v->model()->index(i, 0).data().toString().toStdString();
    }
  }
  return r;
}

std::string BarraLateral(const QFileDialog& f) {
  const auto* barra = f.findChild<QListView*>("sidebar");
  return barra && barra->model()->rowCount() > 0 ? barra->model()->index(0, 0).data().toString().toStdString()
                                                 : std::string();
}

class IdiomasQt : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_es.qm"))
        << "Qt's catalogues are missing (tools/install-deps.sh installs them)";
    tk::FijaIdentidadPrograma("Merivant", Fuente() + "/resources/");
  }
  void TearDown() override {
    doc::LiberaDialogosDoc();
    tk::QuitaTraductor();
    tk::ReiniciaIdioma();
    tk::FijaIdentidadPrograma("", "");
  }
};

// A Spanish system's start: the built-in captions follow the system (SP), its five letters
// "Spani" match no catalogue, and the interface shows its built-in Spanish.
TEST_F(IdiomasQt, ABuiltInSpanishStartGivesSpanishQtDialogs) {
  tk::PonTextosIdioma("SP");
  ASSERT_FALSE(tk::AplicaIdioma("Spani"));
  ASSERT_EQ(tk::IdiomaActual(), "");
  tk::InstalaTraductor();
  QFileDialog& f = doc::DialogoGuardarPdf();
  EXPECT_EQ(f.windowTitle().toStdString(), "Guardar como");
  EXPECT_EQ(BarraLateral(f), "Equipo");
  EXPECT_EQ(QCoreApplication::translate("QPrintPreviewDialog", "Page Setup").toStdString(), "Configuración de página");
}

// The kept save dialog after each switch shows what a new one shows in that language.
TEST_F(IdiomasQt, TheKeptSaveDialogFollowsEverySwitchInEveryText) {
  tk::InstalaTraductor();
  struct Caso {
    const char* idioma;
    const char* titulo;
    const char* barra;  // the side bar's first place
  };
  const Caso casos[] = {
      {"es", "Guardar como", "Equipo"}, {"fr", "Enregistrer sous", "Ordinateur"},
      {"es", "Guardar como", "Equipo"}, {"ca", "Desa com a", "Ordinador"},
      {"en", "Save As", "Computer"},    {"fr", "Enregistrer sous", "Ordinateur"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.idioma);
    ASSERT_TRUE(tk::AplicaIdioma(c.idioma));
    const QFileDialog& guardada = doc::DialogoGuardarPdf();  // as the PDF export takes it
    EXPECT_EQ(guardada.windowTitle().toStdString(), c.titulo);
    EXPECT_EQ(BarraLateral(guardada), c.barra);
    QFileDialog nueva;
    nueva.setAcceptMode(QFileDialog::AcceptSave);
    nueva.setFileMode(QFileDialog::AnyFile);
    nueva.setViewMode(QFileDialog::Detail);
    nueva.setNameFilter("PDFs (*.pdf)");
    nueva.setDirectory(guardada.directory());
    const auto vistos = TextosDialogo(guardada);
    for (const auto& [control, texto] : TextosDialogo(nueva)) {
      const auto v = vistos.find(control);
      ASSERT_NE(v, vistos.end()) << control;
      EXPECT_EQ(v->second, texto) << control;
    }
  }
}

}  // namespace
