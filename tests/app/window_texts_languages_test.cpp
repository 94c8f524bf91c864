// Every window of the program in Spanish, Catalan, French and English: each caption, title,
// tab, menu item, combo entry, column header, tooltip and hint a user can read shows another
// text than the Spanish one (bar a short list of words spelled alike), a few show the exact
// words of their catalogue, and a language switch from the main window's flags re-labels the
// windows already open as a new window of that language is labelled.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/form_config.h"
#include "app/form_credits_donar.h"
#include "app/form_editar_carta.h"
#include "app/form_gestion_offset_manual.h"
#include "app/form_lista_cartas.h"
#include "app/form_menu_fuerzas.h"
#include "app/form_nueva_version.h"
#include "app/form_poblacion.h"
#include "app/form_tabla_fuerzas.h"
#include "app/nueva_version.h"
#include "astro/places.h"
#include "astro/saved_charts.h"
#include "astro/settings_store.h"
#include "astro/tz_rules.h"
#include "tests/app/support/main_window_access.h"
#include "tests/app/support/main_window_home.h"
#include "tests/support/test_support.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/process_format.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/gui/translator.h"

namespace fs = std::filesystem;

namespace {

// "control path.property" -> the text shown.
using Textos = std::map<std::string, std::string>;
// Window name -> its texts.
using TextosVentanas = std::map<std::string, Textos>;

// Only texts with at least one letter are recorded. A text of digits, signs or blanks alone, such
// as "12:00" or "...", needs no translation.
bool TieneLetras(const QString& s) {
  for (QChar c : s)
    if (c.isLetter()) return true;
  return false;
}

// A control's name: its object name, else its class and place among its like siblings.
std::string NombreControl(const QObject* o) {
  if (!o->objectName().isEmpty()) return o->objectName().toStdString();
  // Counts the earlier siblings of exactly this class that have no object name. The third unnamed
  // QLabel under one parent becomes "QLabel#2". A parentless object gets index 0.
  int indice = 0;
  if (const QObject* padre = o->parent()) {
    for (const QObject* hermano : padre->children()) {
      if (hermano == o) break;
      if (hermano->metaObject() == o->metaObject() && hermano->objectName().isEmpty()) ++indice;
    }
  }
  return std::string(o->metaObject()->className()) + "#" + std::to_string(indice);
}

// Each horizontal header with letters is stored as key.header0, key.header1 and so on. A view
// without a model adds nothing.
void AnotaHeaders(Textos& r, const std::string& clave, const QAbstractItemView* vista) {
  const QAbstractItemModel* modelo = vista->model();
  if (!modelo) return;
  for (int c = 0; c < modelo->columnCount(); ++c) {
    const QString t = modelo->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    if (TieneLetras(t)) r[clave + ".header" + std::to_string(c)] = t.toStdString();
  }
}

// The texts of one control and, below it, of every control of the same window.
void Recorre(const QWidget* w, const std::string& ruta, Textos& r) {
  // Only texts with letters get a key, so an empty tooltip leaves none. If two properties of one
  // control share a name, the later call overwrites the earlier. A menu's "title" therefore comes
  // from title() rather than windowTitle().
  auto anota = [&r, &ruta](const std::string& que, const QString& texto) {
    if (TieneLetras(texto)) r[ruta + "." + que] = texto.toStdString();
  };
  anota("hint", w->toolTip());
  anota("status", w->statusTip());
  anota("whatsthis", w->whatsThis());
  if (w->isWindow()) anota("title", w->windowTitle());
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) anota("text", b->text());
  if (const auto* g = qobject_cast<const QGroupBox*>(w)) anota("title", g->title());
  if (const auto* l = qobject_cast<const QLabel*>(w)) anota("text", l->text());
  if (const auto* e = qobject_cast<const QLineEdit*>(w)) anota("placeholder", e->placeholderText());
  if (const auto* e = qobject_cast<const QPlainTextEdit*>(w)) {
    anota("placeholder", e->placeholderText());
    // Only a read-only memo shows the program's text; an editable one holds the user's.
    if (e->isReadOnly()) anota("text", e->toPlainText());
  }
  if (const auto* e = qobject_cast<const QTextEdit*>(w)) {
    anota("placeholder", e->placeholderText());
    if (e->isReadOnly()) anota("text", e->toPlainText());
  }
  // An editable combo holds the user's own text, so its items are skipped and only its placeholder
  // is read.
  if (const auto* c = qobject_cast<const QComboBox*>(w)) {
    anota("placeholder", c->placeholderText());
    if (!c->isEditable())
      for (int i = 0; i < c->count(); ++i) anota("item" + std::to_string(i), c->itemText(i));
  }
  if (const auto* t = qobject_cast<const QTabWidget*>(w)) {
    for (int i = 0; i < t->count(); ++i) {
      anota("tab" + std::to_string(i), t->tabText(i));
      anota("tabhint" + std::to_string(i), t->tabToolTip(i));
    }
  }
  if (const auto* v = qobject_cast<const QAbstractItemView*>(w)) AnotaHeaders(r, ruta, v);
  // Actions are keyed like child controls, under this control's path, with their text as the only
  // property.
  for (const QAction* a : w->actions()) {
    const std::string clave = ruta + "/" + NombreControl(a);
    if (TieneLetras(a->text())) r[clave + ".text"] = a->text().toStdString();
  }
  if (const auto* m = qobject_cast<const QMenu*>(w)) anota("title", m->title());
  // Walks children in the order Qt keeps them, recursing with the path extended by each child's
  // name, for example "FormMenuFuerzas/Panel2/BotonPoblacion".
  for (const QObject* o : w->children()) {
    const auto* hijo = qobject_cast<const QWidget*>(o);
    // A window of its own is walked as such.
    if (!hijo || (hijo->isWindow() && !qobject_cast<const QMenu*>(hijo))) continue;
    Recorre(hijo, ruta + "/" + NombreControl(hijo), r);
  }
}

// The root key is the window's own name. Its window title is therefore stored as, say,
// "FormListaCartas.title".
Textos TextosDe(const QWidget* ventana) {
  Textos r;
  Recorre(ventana, NombreControl(ventana), r);
  return r;
}

// Every window of the program, made in the language in force.
struct Ventanas {
  // Each window is built in declaration order, in the language in force, and destroyed in reverse
  // order when Ventanas goes out of scope.
  std::unique_ptr<TFormMenuFuerzas> menu = std::make_unique<TFormMenuFuerzas>();
  std::unique_ptr<TFormEditarCarta> editor = std::make_unique<TFormEditarCarta>();
  std::unique_ptr<TFormListaCartas> lista = std::make_unique<TFormListaCartas>();
  std::unique_ptr<TFormPoblacion> poblacion = std::make_unique<TFormPoblacion>();
  std::unique_ptr<TFormTablaFuerzas> tabla = std::make_unique<TFormTablaFuerzas>();
  std::unique_ptr<TFormConfig> config = std::make_unique<TFormConfig>();
  std::unique_ptr<TFormGestionOffsetManual> offset = std::make_unique<TFormGestionOffsetManual>();
  std::unique_ptr<TFormCreditsDonar> creditos = std::make_unique<TFormCreditsDonar>();
  std::unique_ptr<TFormNuevaVersion> nueva = std::make_unique<TFormNuevaVersion>();

  // The settings pages exist only after these calls, which are the ones the settings window's
  // buttons make. Without them, the pages' texts would never be checked.
  Ventanas() {
    // The settings' pages, made as their menu buttons make them.
    config->PreparaPaginaPuntos();
    config->PreparaPaginaOrbesOtros();
    config->PreparaPaginaTerminos();
    config->PreparaPaginaTriplicidadDecanatos();
    config->PreparaPaginaDomicilio();
  }

  std::vector<const QWidget*> Todas() const {
    std::vector<const QWidget*> v = {menu.get(),   editor.get(), lista.get(),    poblacion.get(), tabla.get(),
                                     config.get(), offset.get(), creditos.get(), nueva.get()};
    // The pages made above are QDialog children of the settings window. They are added as windows
    // of their own, since Recorre skips child windows.
    for (const QObject* o : config->children())
      if (const auto* pagina = qobject_cast<const QDialog*>(o)) v.push_back(pagina);
    return v;
  }
  // Keyed by each window's NombreControl, which is its object name or, failing that, its class
  // with "#0", because a top-level window has no parent.
  TextosVentanas Textos() const {
    TextosVentanas r;
    for (const QWidget* w : Todas()) r[NombreControl(w)] = TextosDe(w);
    return r;
  }
};

// A Spanish text that a language spells alike, and why. Every other text must change.
struct Igual {
  // A blank-separated list of language codes, for example "ca fr en".
  const char* idiomas;  // the languages that keep it, blank-separated
  const char* texto;
  const char* razon;
};
// Matched against a whole shown text, exactly. A control showing the same word inside a longer
// text gets no exemption.
const Igual kIguales[] = {
    {"ca fr en", "Merivant", "the program's name"},
    {"ca fr en", "© 2026 Merivant", "the copyright line"},
    {"ca fr en", "Algol", "a star's name"},
    {"ca fr en", "Spica", "a star's name"},
    {"en", "Regulus", "a star's name"},
    {"ca fr en", "Lilith", "a point's name"},
    {"ca fr en", "Nessus", "an asteroid's name"},
    {"ca fr en", "Pholus", "an asteroid's name"},
    {"ca fr en", "Vesta", "an asteroid's name"},
    {"ca en", "Eros", "an asteroid's name"},
    {"ca en", "Ceres", "an asteroid's name"},
    {"ca en", "Juno", "an asteroid's name"},
    {"fr en", "Pallas", "an asteroid's name"},
    {"ca en", "Venus", "a planet's name"},
    {"ca", "Júpiter", "a planet's name"},
    {"ca", "Sol", "the Sun's name"},
    {"ca", "Fortuna", "the Part of Fortune's name"},
    {"ca", "Català", "the flag names its own language"},
    {"fr", "Français", "the flag names its own language"},
    {"en", "English", "the flag names its own language"},
    {"ca fr en", "Cazimi", "a term of the art"},
    {"ca fr en", "Partil", "a term of the art"},
    {"ca fr", "Orbes", "a term of the art"},
    {"ca", "Sextil", "the aspect's Catalan name"},
    {"ca", "Semisextil", "the aspect's Catalan name"},
    {"ca fr", "Config.", "the abbreviation of both words"},
    {"ca en", "Lat./lon.:", "the abbreviations of both words"},
    {"en", "Offset", "the English word"},
    {"ca", "Casa", "the same Catalan word"},
    {"ca", "Confirmar", "the same Catalan word"},
    {"ca", "Hab.:", "the Catalan abbreviation"},
    {"ca", "Hora UTC", "the same Catalan words"},
    {"ca", "Hora oficial", "the same Catalan words"},
    {"ca", "Hora actual", "the same Catalan words"},
    {"ca", "Informe", "the same Catalan word"},
    {"ca", "Mapa ...", "the same Catalan word"},
    {"ca", "Offset manual", "the same Catalan words"},
    {"ca", "País", "the same Catalan word"},
    {"ca", "Selecciona una carta", "the same Catalan words"},
    {"ca", "Zona:", "the same Catalan word"},
    {"ca fr en", "Minutos", "the step unit stays Spanish in every language"},
    {"ca fr en", "X", "the closing cross"},
    {"ca fr en", "x", "the mark of no ruler"},
    {"ca fr en", "info@merivant.org", "an address"},
    {"ca fr en", "merivant.org/", "an address"},
    {"ca fr en", "merivant.org/descargas/", "an address"},
    {"ca fr en", "github.com/libharu/libharu", "an address"},
    {"ca fr en", "tango.freedesktop.org", "an address"},
    {"ca fr en", "www.famfamfam.com/lab/icons/flags/", "an address"},
    {"ca fr en", "www.geonames.org", "an address"},
    {"ca fr en", "www.iana.org/time-zones", "an address"},
    {"ca fr en", "www.qt.io", "an address"},
};

bool Permitido(const std::string& idioma, const std::string& texto) {
  for (const Igual& i : kIguales) {
    if (texto != i.texto) continue;
    // Padding with blanks makes only whole codes match. For "fr", the entry "ca fr en" becomes "
    // ca fr en ", which contains " fr ". A code that is only part of another code would not match.
    const std::string idiomas = std::string(" ") + i.idiomas + " ";
    if (idiomas.find(" " + idioma + " ") != std::string::npos) return true;
  }
  return false;
}

// The text of the one control whose path ends with `control` ("name.property").
std::string TextoDe(const Textos& textos, const std::string& control) {
  // Collects every text whose key equals `control`, or ends with "/" + `control`.
  // "BotonPoblacion.text" matches the key "FormMenuFuerzas/Panel2/BotonPoblacion.text", and a
  // window's own "FormListaCartas.title" matches by equality.
  std::vector<std::string> vistos;
  for (const auto& [clave, texto] : textos) {
    if (clave == control || (clave.size() > control.size() && clave.ends_with("/" + control))) vistos.push_back(texto);
  }
  // With zero matches or more than one, it returns a marker such as "<2 controls named X>" instead
  // of a text. The caller's EXPECT_EQ then fails and shows the count.
  if (vistos.size() != 1) return "<" + std::to_string(vistos.size()) + " controls named " + control + ">";
  return vistos[0];
}

class TextosVentanasIdiomas : public ::testing::Test {
 protected:
  void SetUp() override {
    programa_ = prueba::PreparaProgramaVentana();
    // Settings of a second run in Spanish: the main window shows no about window.
    astro::CreaConfigInicial();
    ASSERT_TRUE(tk::EscribeIni("OpcUsuario", "Idioma", "ES"));
    // Every modal dialog a window runs returns Rejected at once, so no test waits on a dialog.
    TFormMenuFuerzas::EjecutaDialogo = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
  }
  void TearDown() override { prueba::RecogeProgramaVentana(); }

  fs::path programa_;
};

// Under each language every Spanish text of every window has changed, and a window made in
// that language shows what the windows open since Spanish were re-labelled to.
TEST_F(TextosVentanasIdiomas, EveryTextChangesWithTheLanguageAndTheFlagsRelabelOpenWindows) {
  astro::CambiaIdioma("ES");
  const Ventanas abiertas;  // made in Spanish, re-labelled by every flag below
  const TextosVentanas espanol = abiertas.Textos();
  // There are nine top-level windows, so more than nine keys means at least one settings page was
  // found as well.
  ASSERT_GT(espanol.size(), 9u);
  for (const auto& [ventana, textos] : espanol) EXPECT_FALSE(textos.empty()) << ventana;

  // Spanish comes last, so after three switches the same open windows must show every Spanish text
  // again.
  for (tk::TBotonQuz* bandera : {Dentro(*abiertas.menu).BotonCA, Dentro(*abiertas.menu).BotonFR,
                                 Dentro(*abiertas.menu).BotonEN, Dentro(*abiertas.menu).BotonES}) {
    // The code is the last two letters of the flag's object name, lower-cased: "BotonCA" gives
    // "ca". IdiomaActual is compared with the upper-case form.
    const std::string idioma = bandera->objectName().right(2).toLower().toStdString();
    SCOPED_TRACE(idioma);
    bandera->click();
    ASSERT_EQ(tk::IdiomaActual(), bandera->objectName().right(2).toStdString());
    const TextosVentanas relabeladas = abiertas.Textos();
    TextosVentanas nuevas;
    {
      // The fresh windows are destroyed before the wait. A main window may start the version
      // check, and that thread must end before the next flag is clicked.
      const Ventanas hechas;
      nuevas = hechas.Textos();
    }
    prueba::EsperaHiloVersion();
    // Spanish text left -> the controls that show it, so one failure names each text once.
    std::map<std::string, std::vector<std::string>> enEspanol;
    // For each window: every text of a fresh window must equal the re-labelled one; every
    // re-labelled key must exist in the fresh window; and every Spanish key must still show a
    // text. That text must differ from the Spanish one, unless the language is Spanish or kIguales
    // allows it. at() throws if a window name is missing.
    for (const auto& [ventana, textosEs] : espanol) {
      const Textos& vistos = relabeladas.at(ventana);
      const Textos& nueva = nuevas.at(ventana);
      for (const auto& [control, texto] : nueva) {
        const auto visto = vistos.find(control);
        EXPECT_EQ(visto == vistos.end() ? "<no text>" : visto->second, texto) << control << " was not re-labelled";
      }
      for (const auto& [control, texto] : vistos)
        EXPECT_EQ(nueva.count(control), 1u) << control << " \"" << texto << "\" is not in a new window";
      for (const auto& [control, textoEs] : textosEs) {
        const auto visto = vistos.find(control);
        if (visto == vistos.end()) {
          ADD_FAILURE() << control << " shows no text in place of \"" << textoEs << "\"";
        } else if (idioma != "es" && visto->second == textoEs && !Permitido(idioma, textoEs)) {
          // A Spanish text left in place is grouped by the text, so one failure lists every
          // control that still shows it.
          enEspanol[textoEs].push_back(control);
        } else if (idioma == "es") {
          EXPECT_EQ(visto->second, textoEs) << control << " is not back in Spanish";
        }
      }
    }
    for (const auto& [textoEs, controles] : enEspanol) {
      std::string donde;
      // At most three controls are named. With five, three are listed, followed by "and 2 more".
      for (std::size_t i = 0; i < controles.size() && i < 3; ++i) donde += "\n  " + controles[i];
      if (controles.size() > 3) donde += "\n  and " + std::to_string(controles.size() - 3) + " more";
      ADD_FAILURE() << "still the Spanish \"" << textoEs << "\" in" << donde;
    }
  }
}

// A few texts with the words their catalogue gives them, so a text taken from another message
// or another language fails; the Spanish is the window's own.
TEST_F(TextosVentanasIdiomas, TextsShowTheirCataloguesWords) {
  // One expected text per language, for a control named as TextoDe finds it. A text taken from the
  // wrong message or the wrong catalogue therefore fails.
  struct Caso {
    const char* ventana;
    const char* control;
    const char* es;
    const char* ca;
    const char* fr;
    const char* en;
  };
  const Caso casos[] = {
      {"FormMenuFuerzas", "BotonPoblacion.text", "Buscar población ...", "Cerca població ...",
       "Chercher une localité ...", "Find place ..."},
      {"FormMenuFuerzas", "BotonCargaCarta.text", "Cartas ...", "Cartes ...", "Thèmes ...", "Charts ..."},
      {"FormMenuFuerzas", "BotonGuardaCarta.text", "Guardar ...", "Desa ...", "Enregistrer ...", "Save ..."},
      {"FormMenuFuerzas", "BotonTablaFuerzas.text", "Tabla", "Taula", "Tableau", "Table"},
      {"FormMenuFuerzas", "BotonConfigUsu.text", "Config.", "Config.", "Config.", "Settings"},
      {"FormMenuFuerzas", "EtqFechaOficial.text", "Fecha oficial", "Data oficial", "Date officielle",
       "Official date"},
      {"FormMenuFuerzas", "EtqHoraOficial.text", "Hora oficial", "Hora oficial", "Heure officielle", "Official time"},
      {"FormMenuFuerzas", "EtqOffset.text", "Offset", "Desfasament", "Décalage", "Offset"},
      {"FormMenuFuerzas", "BotonIrACasa.hint", "Ir a la población de inicio", "Vés a la població d'inici",
       "Aller à la localité de départ", "Go to the start place"},
      {"FormMenuFuerzas", "BotonHaciaAtras.hint", "Atrás / Pausa", "Enrere / Pausa", "Arrière / Pause",
       "Backwards / Pause"},
      {"FormMenuFuerzas", "GrupoAstrosMostrar.title", "Astros en la carta astral", "Astres a la carta astral",
       "Astres dans le thème astral", "Bodies in the chart"},
      {"FormMenuFuerzas", "ItemAstro0.text", "Sol", "Sol", "Soleil", "Sun"},
      {"FormMenuFuerzas", "QRadioButton#1.text", "Media", "Mitjana", "Moyen", "Medium"},
      {"FormListaCartas", "FormListaCartas.title", "Cartas guardadas", "Cartes desades", "Cartes enregistrées",
       "Saved charts"},
      {"FormTablaFuerzas", "FormTablaFuerzas.title", "Tabla de fuerzas planetarias", "Taula de forces planetàries",
       "Tableau des forces planétaires", "Planetary forces table"},
      {"FormListaCartas", "GroupBoxFiltroNombre.title", "Filtro por nombre", "Filtre per nom", "Filtre par nom",
       "Filter by name"},
      {"FormEditarCarta", "GroupBoxClaves.title", "Palabras clave para búsquedas", "Paraules clau per a cerques",
       "Mots-clés pour les recherches", "Keywords for searches"},
      {"FormPoblacion", "BotonGuardarInicio.hint", "Usar esta población al inicio del programa",
       "Usar aquesta població en iniciar el programa", "Utiliser cette localité au démarrage du programme",
       "Use this place when the program starts"},
      {"FormConfigPuntos", "GrupoRecepcion.title", "Recepción mutua", "Recepció mútua", "Réception mutuelle",
       "Mutual reception"},
      {"FormConfigOrbesOtros", "OpcConfigNodosVerdaderos.text", "Usar nodos verdaderos",
       "Utilitzar els nodes vertaders", "Utiliser les nœuds vrais", "Use the true nodes"},
      {"FormConfigTerminos", "BotonPtolomeo.text", "Tabla de Ptolomeo", "Taula de Ptolemeu", "Table de Ptolémée",
       "Ptolemy table"},
      {"FormConfig", "BotonSalir.text", "Salir", "Surt", "Quitter", "Exit"},
      {"FormPoblacion", "EtqInfoTipoRegistro1.text", "Clase:", "Classe:", "Type :", "Kind:"},
      {"FormNuevaVersion", "BotonCancelar.text", "Cerrar", "Tanca", "Fermer", "Close"},
      {"FormCreditsDonar", "PageCredits.tab1", "Créditos", "Crèdits", "Crédits", "Credits"},
      {"FormGestionOffsetManual", "BotonOffsetAutomatico.text", "Offset automático", "Offset automàtic",
       "Décalage automatique", "Automatic offset"},
      {"FormGestionOffsetManual", "FormGestionOffsetManual.title", "Esta carta tiene offset automático",
       "Aquesta carta té offset automàtic", "Cette carte a un décalage automatique",
       "This chart has an automatic offset"},
  };
  // Each language is set before its windows are made, so these checks see labels as built, not as
  // re-labelled by a switch.
  for (const char* idioma : {"es", "ca", "fr", "en"}) {
    SCOPED_TRACE(idioma);
    astro::CambiaIdioma(idioma);
    TextosVentanas textos;
    {
      // Built and destroyed within this scope. The version check is then waited for before the
      // next language is set.
      const Ventanas ventanas;
      textos = ventanas.Textos();
    }
    prueba::EsperaHiloVersion();
    for (const Caso& c : casos) {
      const std::string i = idioma;
      // Any code other than es, ca or fr takes the English text.
      const char* esperado = i == "es" ? c.es : i == "ca" ? c.ca : i == "fr" ? c.fr : c.en;
      // at() throws if a window name in the cases is not among the collected windows, and the test
      // reports that as a failure.
      EXPECT_EQ(TextoDe(textos.at(c.ventana), c.control), esperado) << c.ventana << " " << c.control;
    }
  }
}

}  // namespace
