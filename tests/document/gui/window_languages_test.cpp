// The PDF page-range dialog and the preview window under each shipped catalogue: a text that is
// a catalogue message shows that catalogue's msgstr, and no visible text is still the Spanish
// one where the language has another word. Expected texts are read from the .po files.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QPushButton>
#include <QWidget>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/doc.h"
#include "document/gui/export_dialogs.h"
#include "document/gui/pdf_range_dialog.h"
#include "document/gui/preview_window.h"
#include "tests/support/test_support.h"
#include "toolkit/core/language.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/translator.h"

namespace {

using Mensajes = std::map<std::pair<std::string, std::string>, std::string>;

std::string Fuente() {
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  return fuente ? fuente : ".";
}

// (context, msgid) -> the text a user of that language sees: the msgstr, or for Spanish the msgid.
Mensajes LeeCatalogo(const std::string& idioma) {
  const std::string ruta = Fuente() + "/resources/languages/Merivant." + idioma + ".po";
  Mensajes m;
  for (const tk::EntradaPo& e : tk::LeeTextoPo(prueba::LeeFichero(ruta)).entradas) {
    if (!e.id.empty()) m[{e.contexto, e.id}] = idioma == "es" ? e.id : e.traduccion;
  }
  return m;
}

bool TieneLetras(const QString& s) {
  for (QChar c : s)
    if (c.isLetter()) return true;
  return false;
}

// Every text of the window a user can see: its title, and the caption, title and hint of each
// control not hidden, keyed by control and property.
std::map<std::string, std::string> TextosVisibles(QWidget* ventana) {
  std::map<std::string, std::string> r;
  auto anota = [&r](const QObject* o, const char* que, const QString& texto) {
    if (TieneLetras(texto)) r[o->objectName().toStdString() + "." + que] = texto.toStdString();
  };
  anota(ventana, "title", ventana->windowTitle());
  for (QWidget* w : ventana->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(ventana)) continue;
    anota(w, "hint", w->toolTip());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) anota(w, "text", b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) anota(w, "title", g->title());
    if (auto* l = qobject_cast<QLabel*>(w)) anota(w, "text", l->text());
  }
  return r;
}

struct Ventanas {
  std::unique_ptr<doc::tDoc> documento = std::make_unique<doc::tDoc>("Informe");
  doc::TFormExportToPDFDialog dialogo;
  doc::TFormDocQuzPreview preview;
  Ventanas() {
    documento->CheckPage();
    documento->WriteTextAt("Página 1", 2, 3);
    preview.SetPreviewDoc(documento.get());
  }
  // The texts of both windows, each under its class name, the context of its own texts.
  std::map<std::string, std::map<std::string, std::string>> Textos() {
    return {{"TFormExportToPDFDialog", TextosVisibles(&dialogo)}, {"TFormDocQuzPreview", TextosVisibles(&preview)}};
  }
};

class IdiomasVentanas : public ::testing::Test {
 protected:
  void SetUp() override {
    tk::FijaIdentidadPrograma("Merivant", Fuente() + "/resources/");
    tk::InstalaTraductor();
  }
  void TearDown() override {
    doc::LiberaDialogosDoc();
    tk::QuitaTraductor();
    tk::ReiniciaIdioma();
    tk::FijaIdentidadPrograma("", "");
  }
};

TEST_F(IdiomasVentanas, NoSpanishTextIsLeftUnderAnotherCatalogue) {
  ASSERT_TRUE(tk::AplicaIdioma("es"));
  Ventanas relabeladas;  // built in Spanish, re-labelled by every switch below
  const auto espanol = relabeladas.Textos();
  const Mensajes mensajesEs = LeeCatalogo("es");
  // Every text of the dialog is one of its catalogue messages; the preview's is its fit hint.
  for (const auto& [control, texto] : espanol.at("TFormExportToPDFDialog"))
    EXPECT_EQ(mensajesEs.count({"TFormExportToPDFDialog", texto}), 1u) << control << " \"" << texto << "\"";
  EXPECT_EQ(espanol.at("TFormDocQuzPreview").at("BotonZoomCentrar.hint"), "Ajusta");

  for (const char* idioma : {"es", "ca", "fr", "en"}) {
    SCOPED_TRACE(idioma);
    ASSERT_TRUE(tk::AplicaIdioma(idioma));
    const Mensajes mensajes = LeeCatalogo(idioma);
    Ventanas nuevas;
    for (const auto& textos : {nuevas.Textos(), relabeladas.Textos()}) {
      for (const auto& [ventana, controles] : espanol) {
        ASSERT_EQ(textos.at(ventana).size(), controles.size()) << ventana << ": the same controls show a text";
        for (const auto& [control, textoEs] : controles) {
          const std::string& visto = textos.at(ventana).at(control);
          const auto m = mensajes.find({ventana, textoEs});
          if (m != mensajes.end()) {
            EXPECT_FALSE(m->second.empty()) << ventana << " \"" << textoEs << "\" untranslated";
            EXPECT_EQ(visto, m->second) << control << ", Spanish \"" << textoEs << "\"";
          } else if (std::string(idioma) != "es") {
            // A built-in caption: none of the preview's hints is spelled alike in two languages.
            EXPECT_NE(visto, textoEs) << control << " still shows the Spanish text";
          }
        }
      }
    }
    // The dialog keeps its fixed size: every caption of the language must still fit.
    for (doc::TFormExportToPDFDialog* d : {&nuevas.dialogo, &relabeladas.dialogo}) {
      d->layout()->activate();
      for (QWidget* w : d->findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w)) {
          EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString() << " is clipped";
        }
      }
    }
  }
}

// What the save dialog shows: title, "Look in" and file name labels, and its buttons (without
// the accelerator marks, which some styles drop).
struct TextosDialogoGuardar {
  std::string titulo, buscarEn, nombre;
  std::set<std::string> botones;
};

TextosDialogoGuardar Textos(const QFileDialog& f) {
  TextosDialogoGuardar t;
  t.titulo = f.windowTitle().toStdString();
  if (const auto* l = f.findChild<QLabel*>("lookInLabel")) t.buscarEn = l->text().toStdString();
  if (const auto* l = f.findChild<QLabel*>("fileNameLabel")) t.nombre = l->text().toStdString();
  for (const QPushButton* b : f.findChildren<QPushButton*>())
    if (!b->text().isEmpty()) t.botones.insert(QString(b->text()).remove('&').toStdString());
  return t;
}

// Qt's own save dialog, as the PDF export keeps it and as a new one, after each language switch.
// Expected texts: Qt's catalogues of Debian's qt6-translations-l10n 6.4.2 (qtbase_es.qm,
// qtbase_ca.qm, qtbase_fr.qm), and Qt's English source texts.
TEST_F(IdiomasVentanas, QtsSaveDialogFollowsTheInterfaceLanguage) {
  const QString carpetaQt = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  ASSERT_TRUE(QFile::exists(carpetaQt + "/qtbase_es.qm"))
      << "Qt's catalogues are missing from " << carpetaQt.toStdString() << " (tools/install-deps.sh installs them)";
  struct Caso {
    const char* idioma;
    TextosDialogoGuardar textos;
  };
  const Caso casos[] = {
      {"es", {"Guardar como", "Ver en:", "&Nombre de fichero:", {"Guardar", "Cancelar"}}},
      {"ca", {"Desa com a", "Cerca a:", "&Nom de fitxer:", {"Desa", "Cancel·la"}}},
      {"fr", {"Enregistrer sous", "Voir dans :", "&Nom de fichier :", {"Enregistrer", "Annuler"}}},
      {"en", {"Save As", "Look in:", "File &name:", {"Save", "Cancel"}}},
      {"es", {"Guardar como", "Ver en:", "&Nombre de fichero:", {"Guardar", "Cancelar"}}},
  };
  QFileDialog& guardada = doc::DialogoGuardarPdf();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.idioma);
    ASSERT_TRUE(tk::AplicaIdioma(c.idioma));
    QFileDialog nueva;
    nueva.setAcceptMode(QFileDialog::AcceptSave);
    for (const QFileDialog* f : {static_cast<const QFileDialog*>(&guardada), static_cast<const QFileDialog*>(&nueva)}) {
      const TextosDialogoGuardar visto = Textos(*f);
      EXPECT_EQ(visto.titulo, c.textos.titulo);
      EXPECT_EQ(visto.buscarEn, c.textos.buscarEn);
      EXPECT_EQ(visto.nombre, c.textos.nombre);
      EXPECT_EQ(visto.botones, c.textos.botones);
    }
  }
}

}  // namespace
