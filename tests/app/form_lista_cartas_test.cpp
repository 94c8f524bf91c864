// The saved-charts list offscreen over the place fixture and a saved-charts table of six
// charts whose names mix accents and case and whose keywords overlap: the keyword and name
// filters, the order, the memo, deleting with its reselection, modifying through the editor,
// choosing and closing, and the remembered placement.
#include "app/form_lista_cartas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/form_editar_carta.h"
#include "astro/saved_charts.h"
#include "data/gui/list_box_bd.h"
#include "tests/app/support/chart_editor_answers.h"
#include "tests/support/program_home.h"
#include "tests/support/test_support.h"
#include "tests/support/timers.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/gui/translator.h"
#include "toolkit/gui/window_positions.h"

namespace fs = std::filesystem;

namespace {

using astro::TDatosCarta;
using astro::THoraYLugar;

constexpr int kMadrid = 3117735;

std::string Texto(const QString& s) { return s.toStdString(); }

double Momento(int anyo, int mes, int dia, int hora, int minuto) {
  return tk::CombinaFechaHora(tk::CreaFecha(dia, mes, anyo, tk::kSinFecha), (hora * 60 + minuto) / 1440.0);
}

TDatosCarta Carta(const std::string& nombre, const std::string& claves, const std::string& notas = "") {
  TDatosCarta D;
  astro::LimpiaDatosCarta(D);
  D.Nombre = nombre;
  D.Notas = notas;
  astro::SeparaClaves(D, claves);
  THoraYLugar& H = D.HoraYLugar[astro::CNatal];
  astro::AsignaIDPais(H, "ES");
  astro::AsignaIDPoblacion(H, kMadrid);
  astro::AsignaFechaHoraOficial(H, Momento(1985, 6, 21, 14, 30));
  return D;
}

// The charts in table order (each is appended).
struct CartaFixture {
  const char* nombre;
  const char* claves;
};
const CartaFixture kCartas[] = {
    {"Zoe", "trabajo"}, {"Ángel", "familia, trabajo"}, {"carlos", "familia, amigos"},
    {"Álvaro", ""},     {"Bea", "amigos, Trabajo"},    {"ana", "familia"},
};
// By name ignoring accents and case: alvaro, ana, angel, bea, carlos, zoe.
const std::vector<std::string> kTodas = {"Álvaro", "ana", "Ángel", "Bea", "carlos", "Zoe"};

class ListaCartas : public ::testing::Test {
 protected:
  void SetUp() override {
    programa_ = prueba::PreparaProgramaConLugares();
    for (const CartaFixture& c : kCartas) ASSERT_TRUE(astro::GrabaCarta(-1, Carta(c.nombre, c.claves, "")));
    prueba::Mensajes().Limpia();
  }
  void TearDown() override {
    tk::QuitaTraductor();
    tk::ReiniciaIdioma();
    prueba::RecogeProgramaConLugares();
  }

  static std::vector<std::string> Nombres(const TFormListaCartas& f) {
    std::vector<std::string> r;
    for (int i = 0; i < f.ListaCartas->count(); ++i) r.push_back(Texto(f.ListaCartas->item(i)->text()));
    return r;
  }
  static std::string Seleccionada(const TFormListaCartas& f) {
    const int i = f.ListaCartas->ItemIndex();
    return i < 0 ? "<none>" : Texto(f.ListaCartas->item(i)->text());
  }
  static void Selecciona(TFormListaCartas& f, const std::string& nombre) {
    for (int i = 0; i < f.ListaCartas->count(); ++i)
      if (Texto(f.ListaCartas->item(i)->text()) == nombre) {
        f.ListaCartas->FijaItemIndex(i);
        return;
      }
    ADD_FAILURE() << "not listed: " << nombre;
  }
  static std::string PrimeraLineaMemo(const TFormListaCartas& f) {
    const std::string memo = Texto(f.MemoInfoCarta->toPlainText());
    return memo.substr(0, memo.find('\n'));
  }

  fs::path programa_;
};

struct CasoClaves {
  const char* caso;
  std::vector<std::string> combos;  // the five texts
  std::vector<std::string> listadas;
};

TEST_F(ListaCartas, KeywordCombosNarrowTheListToChartsHoldingEveryChosenKeyword) {
  const std::vector<CasoClaves> casos = {
      {"all blank: every chart, the one without keywords too", {"", "", "", "", ""}, kTodas},
      {"one keyword", {"familia", "", "", "", ""}, {"ana", "Ángel", "carlos"}},
      {"two keywords in two combos", {"familia", "amigos", "", "", ""}, {"carlos"}},
      {"the same keyword twice", {"familia", "familia", "", "", ""}, {"ana", "Ángel", "carlos"}},
      {"case ignored, stored in either case", {"", "", "TRABAJO", "", ""}, {"Ángel", "Bea", "Zoe"}},
      {"blanks around the text trimmed", {"", "", "", "", "  amigos "}, {"Bea", "carlos"}},
      {"only blanks: no condition", {"   ", "", "", "", ""}, kTodas},
      {"part of a keyword matches nothing", {"fam", "", "", "", ""}, {}},
      {"a keyword no chart holds", {"", "viajes", "", "", ""}, {}},
      {"three keywords no chart holds together", {"familia", "amigos", "trabajo", "", ""}, {}},
      {"back to blank in every combo", {"", "", "", "", ""}, kTodas},
  };
  TFormListaCartas f;
  f.RecargaLista();
  EXPECT_EQ(Nombres(f), kTodas);
  for (const CasoClaves& c : casos) {
    SCOPED_TRACE(c.caso);
    // Typed as the user types: each change refilters through the combo's own signal.
    for (int i = 0; i < 5; ++i) f.ComboClave[i]->setEditText(QString::fromStdString(c.combos[i]));
    EXPECT_EQ(Nombres(f), c.listadas);
  }
}

TEST_F(ListaCartas, KeywordCombosOfferABlankThenEverySavedKeyword) {
  TFormListaCartas f;
  f.RecargaLista();
  for (QComboBox* combo : f.ComboClave) {
    ASSERT_EQ(combo->count(), 4) << Texto(combo->objectName());
    EXPECT_EQ(Texto(combo->itemText(0)), " ");
    EXPECT_EQ(Texto(combo->itemText(1)), "amigos");
    EXPECT_EQ(Texto(combo->itemText(2)), "familia");
    EXPECT_EQ(Texto(combo->itemText(3)).size(), 7u);  // "trabajo" or "Trabajo", as first saved
    EXPECT_EQ(Texto(combo->currentText()), "");
  }
  // Choosing an item filters; the clear button beside the combo chooses the blank again.
  f.ComboClave[1]->setCurrentIndex(2);
  EXPECT_EQ(Nombres(f), (std::vector<std::string>{"ana", "Ángel", "carlos"}));
  f.ComboClave[3]->setCurrentIndex(1);
  EXPECT_EQ(Nombres(f), (std::vector<std::string>{"carlos"}));
  f.BotonBorraClave[1]->click();
  EXPECT_EQ(Texto(f.ComboClave[1]->currentText()), " ");
  EXPECT_EQ(Nombres(f), (std::vector<std::string>{"Bea", "carlos"}));
  f.BotonBorraClaveClick(f.BotonBorraClave[3]);
  EXPECT_EQ(Nombres(f), kTodas);
}

TEST_F(ListaCartas, ReloadEmptiesTheKeywordChoicesAndListsEveryChart) {
  TFormListaCartas f;
  f.RecargaLista();
  f.ComboClave[0]->setEditText("familia");
  ASSERT_EQ(Nombres(f).size(), 3u);
  ASSERT_TRUE(astro::GrabaCarta(-1, Carta("Eva", "viajes")));
  f.RecargaLista();
  // The list follows the emptied combos, not the keyword chosen before.
  EXPECT_EQ(Texto(f.ComboClave[0]->currentText()), "");
  EXPECT_EQ(Nombres(f), (std::vector<std::string>{"Álvaro", "ana", "Ángel", "Bea", "carlos", "Eva", "Zoe"}));
  EXPECT_EQ(f.ComboClave[0]->count(), 5);
  EXPECT_EQ(f.ListaCartas->ItemIndex(), -1);
  EXPECT_EQ(f.UltimaCarta, -1);
  EXPECT_EQ(Texto(f.MemoInfoCarta->toPlainText()), "");
}

// Each keystroke starts the search timer again at its full 200 ms; nothing is searched until
// it fires. Before each keystroke the timer is left running with a long delay, as if typing
// had started long ago: only a restart brings it back to 200 ms.
TEST_F(ListaCartas, NameFilterWaitsForTheSearchTimerThatEachKeystrokeRestarts) {
  TFormListaCartas f;
  f.show();
  f.RecargaLista();
  ASSERT_EQ(Nombres(f), kTodas);
  ASSERT_TRUE(f.TimerBuscar->isActive()) << "the creation tick";
  for (const Qt::Key tecla : {Qt::Key_A, Qt::Key_N, Qt::Key_A}) {
    SCOPED_TRACE(Texto(f.TxtFiltroNombre->text()) + " + key");
    f.TimerBuscar->start(60000);
    QTest::keyClick(f.TxtFiltroNombre, tecla);
    EXPECT_TRUE(f.TimerBuscar->isActive());
    EXPECT_EQ(f.TimerBuscar->interval(), 200);
    EXPECT_EQ(Nombres(f), kTodas) << "not searched before the timer fires";
  }
  ASSERT_EQ(Texto(f.TxtFiltroNombre->text()), "ana");
  ASSERT_TRUE(prueba::DisparaTemporizador(f.TimerBuscar));
  EXPECT_EQ(Nombres(f), (std::vector<std::string>{"ana"}));
  EXPECT_FALSE(f.TimerBuscar->isActive()) << "one search per burst of keys";
  // The filter ignores accents and case: "A" finds every name with an a.
  f.TxtFiltroNombre->setText("A");
  ASSERT_TRUE(f.TimerBuscar->isActive());
  EXPECT_EQ(f.TimerBuscar->interval(), 200);
  EXPECT_EQ(Nombres(f), (std::vector<std::string>{"ana"}));
  ASSERT_TRUE(prueba::DisparaTemporizador(f.TimerBuscar));
  EXPECT_EQ(Nombres(f), (std::vector<std::string>{"Álvaro", "ana", "Ángel", "Bea", "carlos"}));
}

// Blanks around the name, as a pasted one brings, do not count.
TEST_F(ListaCartas, NameFilterLeavesOutBlanksAroundTheName) {
  struct Caso {
    const char* tecleado;
    std::vector<std::string> listadas;
  };
  const Caso casos[] = {
      {"ana   ", {"ana"}}, {"   bea", {"Bea"}}, {"\t zoe \t", {"Zoe"}}, {"   ", kTodas}, {"an gel", {}},
  };
  TFormListaCartas f;
  f.RecargaLista();
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string("[") + c.tecleado + "]");
    f.TxtFiltroNombre->setText(QString::fromUtf8(c.tecleado));
    ASSERT_TRUE(prueba::DisparaTemporizador(f.TimerBuscar));
    EXPECT_EQ(Nombres(f), c.listadas);
  }
}

TEST_F(ListaCartas, NameFilterStaysAppliedWhenTheKeywordsRefillTheList) {
  TFormListaCartas f;
  f.RecargaLista();
  f.TxtFiltroNombre->setText("an");
  f.TimerBuscarTimer();
  ASSERT_EQ(Nombres(f), (std::vector<std::string>{"ana", "Ángel"}));
  f.ComboClave[0]->setEditText("trabajo");
  EXPECT_EQ(Nombres(f), (std::vector<std::string>{"Ángel"}));
  f.ComboClave[0]->setEditText("");
  EXPECT_EQ(Nombres(f), (std::vector<std::string>{"ana", "Ángel"}));
  f.RecargaLista();
  EXPECT_EQ(Nombres(f), (std::vector<std::string>{"ana", "Ángel"}));
}

TEST_F(ListaCartas, FilterTimerTicksOnceASecondAfterCreationAndFirstShowReloads) {
  TFormListaCartas f;
  EXPECT_TRUE(f.TimerBuscar->isActive());
  EXPECT_EQ(f.TimerBuscar->interval(), 1000);
  f.RecargaLista();
  {
    // A name put in without the change event: only the creation tick applies it.
    const QSignalBlocker bloqueo(f.TxtFiltroNombre);
    f.TxtFiltroNombre->setText("bea");
  }
  EXPECT_EQ(Nombres(f), kTodas) << "before the tick";
  ASSERT_TRUE(prueba::DisparaTemporizador(f.TimerBuscar));
  EXPECT_EQ(Nombres(f), (std::vector<std::string>{"Bea"}));
  EXPECT_FALSE(f.TimerBuscar->isActive()) << "it ticks once";

  // The first show reloads the list from the table (and clears the choice); later ones do not.
  f.TxtFiltroNombre->clear();
  f.TimerBuscarTimer();
  ASSERT_TRUE(astro::GrabaCarta(-1, Carta("Eva", "")));
  f.Aceptada = true;
  f.show();
  EXPECT_FALSE(f.Aceptada);
  EXPECT_EQ(Nombres(f).size(), 7u);
  f.hide();
  ASSERT_TRUE(astro::GrabaCarta(-1, Carta("Fabio", "")));
  f.show();
  EXPECT_EQ(Nombres(f).size(), 7u);
}

TEST_F(ListaCartas, MemoShowsFiveLinesOfTheSelectedChart) {
  ASSERT_TRUE(astro::GrabaCarta(astro::BuscaCarta("Bea"), Carta("Bea", "amigos, Trabajo", "Hora del registro civil.")));
  struct Caso {
    const char* nombre;
    int fila;  // in the table, where each saved chart was appended
    std::string esperado;
  };
  // Madrid keeps summer time on 21 June 1985: UTC+2. Keywords sorted ignoring case.
  const Caso casos[] = {
      {"Bea", 4,
       "Bea\r\nMadrid, Spain\r\n21/06/1985 14:30:00 (UTC+2)\r\nClaves: amigos, Trabajo\r\n"
       "Notas: Hora del registro civil."},
      {"Álvaro", 3, "Álvaro\r\nMadrid, Spain\r\n21/06/1985 14:30:00 (UTC+2)\r\nClaves: \r\nNotas: "},
  };
  TFormListaCartas f;
  f.RecargaLista();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const std::string texto = TextoInfoCarta(c.fila);
    EXPECT_EQ(texto, c.esperado);
    Selecciona(f, c.nombre);
    std::string memo = c.esperado;
    for (std::size_t p; (p = memo.find("\r\n")) != std::string::npos;) memo.replace(p, 2, "\n");
    EXPECT_EQ(Texto(f.MemoInfoCarta->toPlainText()), memo);
    EXPECT_EQ(f.UltimaCarta, c.fila);
    EXPECT_EQ(f.UltimoIndice, f.ListaCartas->ItemIndex());
  }
}

struct CasoBorrar {
  const char* caso;
  const char* seleccion;
  const char* anyadida;  // a chart appended to the table first, "" for none
  int respuesta;
  std::vector<std::string> listadas;
  const char* seleccionada;
};

TEST_F(ListaCartas, DeletingAsksThenSelectsTheChartThatTookTheRow) {
  const std::vector<CasoBorrar> casos = {
      // Ángel is row 1: carlos (row 2) takes its row; the same list index would give Bea.
      {"middle row: the next chart in table order",
       "Ángel",
       "",
       tk::mrYes,
       {"Álvaro", "ana", "Bea", "carlos", "Zoe"},
       "carlos"},
      // ana is the last row and second in the list: the item now at that index.
      {"last row inside the list: the same list index",
       "ana",
       "",
       tk::mrYes,
       {"Álvaro", "Ángel", "Bea", "carlos", "Zoe"},
       "Ángel"},
      {"last row, last in the list: the new last item", "Zulema", "Zulema", tk::mrYes, kTodas, "Zoe"},
      // The list is refilled all the same: a chart saved meanwhile shows, the choice stays.
      {"declined: refilled, selection kept",
       "Bea",
       "Abel",
       tk::mrNo,
       {"Abel", "Álvaro", "ana", "Ángel", "Bea", "carlos", "Zoe"},
       "Bea"},
  };
  for (const CasoBorrar& c : casos) {
    SCOPED_TRACE(c.caso);
    SetUp();
    const bool antes = *c.anyadida && std::string(c.anyadida) == c.seleccion;
    if (antes) {
      ASSERT_TRUE(astro::GrabaCarta(-1, Carta(c.anyadida, "")));
    }
    TFormListaCartas f;
    f.RecargaLista();
    Selecciona(f, c.seleccion);
    if (*c.anyadida && !antes) {
      ASSERT_TRUE(astro::GrabaCarta(-1, Carta(c.anyadida, "")));
    }
    prueba::Mensajes().respuestas = {c.respuesta};
    f.BotonBorrarCarta->click();
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
    const auto& m = prueba::Mensajes().mensajes[0];
    EXPECT_EQ(m.texto, std::string("¿Quieres eliminar la carta?\r\n") + c.seleccion);
    EXPECT_EQ(m.titulo, "Eliminar carta");
    EXPECT_EQ(m.icono, 0);
    EXPECT_EQ(Nombres(f), c.listadas);
    EXPECT_EQ(Seleccionada(f), c.seleccionada);
    EXPECT_EQ(PrimeraLineaMemo(f), c.seleccionada);
    EXPECT_EQ(astro::BuscaCarta(c.seleccion) >= 0, c.respuesta != tk::mrYes);
  }
}

TEST_F(ListaCartas, DeletingWithoutSelectionDoesNothing) {
  TFormListaCartas f;
  f.RecargaLista();
  f.BotonBorrarCartaClick();
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
  EXPECT_EQ(astro::TablaCartas().NumRegistros(), 6);
}

TEST_F(ListaCartas, FailedDeletionIsReportedAndTheListRefilled) {
  TFormListaCartas f;
  f.RecargaLista();
  Selecciona(f, "Bea");
  const fs::path tabla = astro::RutaTablaCartas();
  fs::permissions(tabla, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  prueba::Mensajes().respuestas = {tk::mrYes};
  f.BotonBorrarCartaClick();
  fs::permissions(tabla, fs::perms::owner_read | fs::perms::owner_write);
  const auto& m = prueba::Mensajes().mensajes;
  // The question, then one box naming the file and the system's reason.
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m.back().texto,
            "Ha ocurrido un error eliminando la carta.\r\n\r\nNo se ha podido escribir el fichero de cartas "
            "guardadas:\r\n" +
                tabla.string() + "\r\nPermiso denegado.\r\n\r\nEl fichero sigue como estaba.\r\n"
                    "Devuelve al fichero y a su carpeta el permiso de escritura.\r\nDespués, vuelve a intentarlo.");
  EXPECT_EQ(m.back().titulo, "Error");
  EXPECT_EQ(m.back().tipo, "error");
  EXPECT_EQ(astro::TablaCartas(true).NumRegistros(), 6);
  EXPECT_EQ(Nombres(f), kTodas);
  EXPECT_EQ(Seleccionada(f), "Bea");
}

TEST_F(ListaCartas, ModifyOpensTheEditorOnTheChartAndReselectsItAfterwards) {
  TFormListaCartas f;
  f.RecargaLista();
  f.BotonModificaCartaClick();  // nothing selected: no editor
  EXPECT_EQ(f.FormEditarCarta(), nullptr);
  Selecciona(f, "Bea");
  std::string titulo, cargada;
  int modo = -1;
  f.EjecutaDialogo = [&](QDialog& d) {
    auto* e = dynamic_cast<TFormEditarCarta*>(&d);
    EXPECT_NE(e, nullptr);
    if (!e) return 0;
    titulo = Texto(e->windowTitle());
    cargada = e->Datos().Nombre + " / " + astro::UneClaves(e->Datos());
    modo = e->Modo();
    // Renamed and kept in its row ("Modificar" in the rename question).
    e->TxtNomCarta->setText("Beatriz");
    prueba::Mensajes().respuestas = {prueba::kRespuestaModificar};
    e->BotonOKClick();
    return e->result();
  };
  f.BotonModificaCarta->click();
  EXPECT_EQ(titulo, "Modificar carta");
  EXPECT_EQ(cargada, "Bea / amigos, Trabajo");
  EXPECT_EQ(modo, TFormEditarCarta::kModoModificar);
  EXPECT_EQ(astro::BuscaCarta("Beatriz"), 4);
  EXPECT_EQ(Nombres(f), (std::vector<std::string>{"Álvaro", "ana", "Ángel", "Beatriz", "carlos", "Zoe"}));
  EXPECT_EQ(Seleccionada(f), "Beatriz");
  EXPECT_EQ(PrimeraLineaMemo(f), "Beatriz");
  // The editor is kept for the next time.
  TFormEditarCarta* editor = f.FormEditarCarta();
  f.EjecutaDialogo = [](QDialog&) { return 0; };
  f.BotonModificaCartaClick();
  EXPECT_EQ(f.FormEditarCarta(), editor);
}

// How many pixels of the list row's right-hand edge (past the end of its text) have the colour.
int PixelesBordeFila(const TFormListaCartas& f, int fila, const QColor& color) {
  const QImage visto = f.ListaCartas->viewport()->grab().toImage();
  const QRect r = f.ListaCartas->visualItemRect(f.ListaCartas->item(fila));
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) n += visto.pixelColor(r.right(), y) == color;
  return n;
}

// The keys of any list, pressed on the keyboard: once the list has the focus, the row the keys
// act on carries a dotted frame in the row's text colour, before anything is selected too; Down
// then selects the first chart, the next Down the second, and Enter (either key) loads it as
// "Cargar" does. Enter with nothing selected does nothing; the mark goes with the focus.
TEST_F(ListaCartas, KeysMarkTheFocusedRowSelectTheFirstWithDownAndLoadWithEnter) {
  for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(enter == Qt::Key_Return ? "Return" : "Enter");
    TFormListaCartas f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    for (int i = 0; i < 20 && QApplication::focusWidget() != f.ListaCartas; ++i)
      QTest::keyClick(f.windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f.ListaCartas);
    const QPalette& p = f.ListaCartas->palette();
    const int alto = f.ListaCartas->visualItemRect(f.ListaCartas->item(0)).height();
    EXPECT_EQ(Seleccionada(f), "<none>");
    EXPECT_GE(PixelesBordeFila(f, 0, p.color(QPalette::Text)), alto / 3) << "the first row is marked";
    QTest::keyClick(f.windowHandle(), enter);
    EXPECT_TRUE(f.isVisible()) << "nothing selected, nothing loaded";
    EXPECT_FALSE(f.Aceptada);

    QTest::keyClick(f.windowHandle(), Qt::Key_Down);
    EXPECT_EQ(Seleccionada(f), "Álvaro");
    EXPECT_EQ(PrimeraLineaMemo(f), "Álvaro");
    QTest::keyClick(f.windowHandle(), Qt::Key_Down);
    EXPECT_EQ(Seleccionada(f), "ana");
    EXPECT_EQ(PrimeraLineaMemo(f), "ana");
    EXPECT_GE(PixelesBordeFila(f, 1, p.color(QPalette::HighlightedText)), alto / 3) << "marked on the selection";
    EXPECT_EQ(PixelesBordeFila(f, 0, p.color(QPalette::Text)), 0) << "the mark moved";

    f.TxtFiltroNombre->setFocus();
    EXPECT_EQ(PixelesBordeFila(f, 1, p.color(QPalette::HighlightedText)), 0) << "no focus, no mark";
    f.ListaCartas->setFocus();
    QTest::keyClick(f.windowHandle(), enter);
    EXPECT_TRUE(f.Aceptada);
    EXPECT_EQ(f.CartaElegida, 5) << "ana's row";
    EXPECT_FALSE(f.isVisible());
  }
}

// "name: notes" of every row of the file, in file order.
std::vector<std::string> FilasDelFichero() {
  std::vector<std::string> r;
  const std::string texto = prueba::LeeFichero(astro::RutaTablaCartas());
  std::size_t inicio = texto.find("\r\n") + 2;
  for (std::size_t fin; (fin = texto.find("\r\n", inicio)) != std::string::npos; inicio = fin + 2) {
    const std::vector<std::string> celdas = tk::DivideTexto(texto.substr(inicio, fin - inicio), "\t", false, false);
    r.push_back(celdas.front() + ": " + (celdas.size() > 10 ? celdas[10] : "<cut>"));
  }
  return r;
}

// Lines another program adds to the end of the file.
void AnyadeFuera(const std::vector<std::string>& lineas) {
  std::string texto = prueba::LeeFichero(astro::RutaTablaCartas());
  for (const std::string& l : lineas) texto += l + "\r\n";
  prueba::EscribeFichero(astro::RutaTablaCartas(), texto);
}

// Two charts of one name, added by another program next to each other or apart: the selected
// one is deleted or changed; a Modify that changes nothing writes nothing.
TEST_F(ListaCartas, OfTwoChartsOfOneNameTheSelectedIsTheOneDeletedOrChanged) {
  const std::vector<std::string> juntas = {astro::FilaCarta(Carta("Zeta", "", "primera")),
                                           astro::FilaCarta(Carta("Zeta", "", "segunda"))};
  const std::vector<std::string> separadas = {astro::FilaCarta(Carta("Zeta", "", "primera")),
                                              astro::FilaCarta(Carta("Xena", "", "x")),
                                              astro::FilaCarta(Carta("Zeta", "", "segunda"))};
  enum Accion { Borra, Cambia, NoCambia };
  struct Caso {
    const char* caso;
    const std::vector<std::string>& anyadidas;
    int fila;  // the row selected: the six charts of the fixture come first
    Accion accion;
    std::vector<std::string> zetas;  // "Zeta: notes" rows of the file afterwards
  };
  const Caso casos[] = {
      {"adjacent, first deleted", juntas, 6, Borra, {"Zeta: segunda"}},
      {"adjacent, second deleted", juntas, 7, Borra, {"Zeta: primera"}},
      {"adjacent, first modified", juntas, 6, Cambia, {"Zeta: cambiada", "Zeta: segunda"}},
      {"adjacent, second modified", juntas, 7, Cambia, {"Zeta: primera", "Zeta: cambiada"}},
      {"adjacent, second modified without a change", juntas, 7, NoCambia, {"Zeta: primera", "Zeta: segunda"}},
      {"apart, first deleted", separadas, 6, Borra, {"Zeta: segunda"}},
      {"apart, second deleted", separadas, 8, Borra, {"Zeta: primera"}},
      {"apart, first modified", separadas, 6, Cambia, {"Zeta: cambiada", "Zeta: segunda"}},
      {"apart, second modified", separadas, 8, Cambia, {"Zeta: primera", "Zeta: cambiada"}},
      {"apart, first modified without a change", separadas, 6, NoCambia, {"Zeta: primera", "Zeta: segunda"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    SetUp();
    TFormListaCartas f;
    f.RecargaLista();
    AnyadeFuera(c.anyadidas);
    f.RecargaLista();
    f.ListaCartas->FijaItemIndex(f.ListaCartas->IndiceValorInt(c.fila));
    f.ListaCartasClick();
    ASSERT_EQ(Seleccionada(f), "Zeta");
    const std::string antes = prueba::LeeFichero(astro::RutaTablaCartas());
    if (c.accion == Borra) {
      prueba::Mensajes().respuestas = {tk::mrYes};
      f.BotonBorrarCartaClick();
    } else {
      f.EjecutaDialogo = [&](QDialog& d) {
        auto& e = static_cast<TFormEditarCarta&>(d);
        if (c.accion == Cambia) e.TxtNotas->setPlainText("cambiada");
        e.BotonOKClick();
        return e.result();
      };
      f.BotonModificaCartaClick();
    }
    std::vector<std::string> zetas;
    for (const std::string& fila : FilasDelFichero())
      if (fila.starts_with("Zeta:")) zetas.push_back(fila);
    EXPECT_EQ(zetas, c.zetas);
    if (c.accion == NoCambia) { EXPECT_EQ(prueba::LeeFichero(astro::RutaTablaCartas()), antes); }
    // Only the delete question was asked.
    EXPECT_EQ(prueba::Mensajes().mensajes.size(), c.accion == Borra ? 1u : 0u);
  }
}

// Another program changes the file while the list is open: before the list changes the file it
// reads it; a chart that is no longer there is said to be gone, and the list shows the file as
// it is.
TEST_F(ListaCartas, ChangesMadeOutsideWhileTheListIsOpenAreReadBeforeTheFileIsChanged) {
  const std::string gone = "Esta carta ya no está en el fichero de cartas guardadas tal como se leyó: otro programa "
                           "(una sincronización, un editor de textos) la ha borrado o cambiado.\r\nBea\r\n" +
                           astro::RutaTablaCartas() + "\r\n\r\nLa lista muestra ahora el fichero tal como está.";
  for (const bool borrando : {true, false}) {
    SCOPED_TRACE(borrando ? "delete" : "modify");
    SetUp();
    TFormListaCartas f;
    f.RecargaLista();
    Selecciona(f, "Bea");
    // Bea (row 4) is taken out and a chart is added.
    std::string texto = prueba::LeeFichero(astro::RutaTablaCartas());
    const std::size_t bea = texto.find("\r\nBea\t") + 2;
    texto.erase(bea, texto.find("\r\n", bea) + 2 - bea);
    prueba::EscribeFichero(astro::RutaTablaCartas(), texto);
    AnyadeFuera({astro::FilaCarta(Carta("Zeta", ""))});
    const std::string fuera = prueba::LeeFichero(astro::RutaTablaCartas());
    bool editor = false;
    f.EjecutaDialogo = [&](QDialog&) {
      editor = true;
      return 0;
    };
    prueba::Mensajes().respuestas = {tk::mrYes};
    if (borrando)
      f.BotonBorrarCartaClick();
    else
      f.BotonModificaCartaClick();
    const auto& m = prueba::Mensajes().mensajes;
    ASSERT_EQ(m.size(), borrando ? 2u : 1u);
    EXPECT_EQ(m.back().texto, gone);
    EXPECT_EQ(m.back().tipo, "aviso");
    EXPECT_EQ(m.back().titulo, borrando ? "Eliminar carta" : "Modificar carta");
    EXPECT_FALSE(editor);
    EXPECT_EQ(prueba::LeeFichero(astro::RutaTablaCartas()), fuera);
    EXPECT_EQ(Nombres(f), (std::vector<std::string>{"Álvaro", "ana", "Ángel", "carlos", "Zeta", "Zoe"}));
  }
  // Each showing lists the file as it is then.
  SetUp();
  TFormListaCartas f;
  f.RecargaLista();
  AnyadeFuera({astro::FilaCarta(Carta("Abel", ""))});
  f.RecargaLista();
  EXPECT_EQ(Nombres(f), (std::vector<std::string>{"Abel", "Álvaro", "ana", "Ángel", "Bea", "carlos", "Zoe"}));
}

// A row a spreadsheet wrote in Windows-1252 is listed by its letters, and a Modify that changes
// nothing asks nothing and leaves every byte of the file as it was.
TEST_F(ListaCartas, AWindows1252RowIsListedByItsLettersAndAnUnchangedModifyAsksNothing) {
  std::string latina = astro::FilaCarta(Carta("Jose Ibanez", "", "nino"));
  latina.replace(0, std::string("Jose Ibanez").size(), "Jos\xE9 Ib\xE1\xF1" "ez");
  latina.replace(latina.rfind("nino"), 4, "ni\xF1o");
  AnyadeFuera({latina});
  TFormListaCartas f;
  f.RecargaLista();
  Selecciona(f, "José Ibáñez");
  EXPECT_EQ(PrimeraLineaMemo(f), "José Ibáñez");
  const std::string antes = prueba::LeeFichero(astro::RutaTablaCartas());
  std::string nombre, notas;
  f.EjecutaDialogo = [&](QDialog& d) {
    auto& e = static_cast<TFormEditarCarta&>(d);
    nombre = Texto(e.TxtNomCarta->text());
    notas = Texto(e.TxtNotas->toPlainText());
    e.BotonOKClick();
    return e.result();
  };
  f.BotonModificaCartaClick();
  EXPECT_EQ(nombre, "José Ibáñez");
  EXPECT_EQ(notas, "niño");
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty()) << prueba::Mensajes().mensajes[0].texto;
  EXPECT_EQ(prueba::LeeFichero(astro::RutaTablaCartas()), antes);
}

TEST_F(ListaCartas, ChoosingSetsTheRowAndClosingOtherwiseLeavesNothingChosen) {
  TFormListaCartas f;
  f.show();
  f.RecargaLista();
  // Closed by its title-bar button.
  Selecciona(f, "carlos");
  f.close();
  EXPECT_FALSE(f.isVisible());
  EXPECT_FALSE(f.Aceptada);
  EXPECT_EQ(f.result(), QDialog::Rejected);

  // Double-clicking an item chooses its chart and closes.
  f.show();
  f.RecargaLista();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  int fila = -1;
  for (int i = 0; i < f.ListaCartas->count(); ++i)
    if (Texto(f.ListaCartas->item(i)->text()) == "Ángel") fila = i;
  ASSERT_GE(fila, 0);
  const QRect rect = f.ListaCartas->visualItemRect(f.ListaCartas->item(fila));
  QTest::mouseClick(f.ListaCartas->viewport(), Qt::LeftButton, {}, rect.center());
  EXPECT_EQ(PrimeraLineaMemo(f), "Ángel");
  QTest::mouseDClick(f.ListaCartas->viewport(), Qt::LeftButton, {}, rect.center());
  EXPECT_TRUE(f.Aceptada);
  EXPECT_EQ(f.CartaElegida, 1) << "Ángel's row";
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.result(), QDialog::Accepted);

  // The next showing starts unchosen; Escape closes without choosing.
  f.RecargaLista();
  EXPECT_FALSE(f.Aceptada);
  f.show();
  Selecciona(f, "Zoe");
  QTest::keyClick(&f, Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
  EXPECT_FALSE(f.Aceptada);

  // "Cargar" chooses; with nothing selected it does nothing.
  f.show();
  f.RecargaLista();
  f.BotonCargaCartaClick();
  EXPECT_FALSE(f.Aceptada);
  EXPECT_TRUE(f.isVisible());
  Selecciona(f, "Zoe");
  f.BotonCargaCarta->click();
  EXPECT_TRUE(f.Aceptada);
  EXPECT_EQ(f.CartaElegida, 0);
}

TEST_F(ListaCartas, PlacementIsRememberedBetweenShowings) {
  {
    TFormListaCartas f;
    f.show();
    f.resize(600, 560);
    f.close();
  }
  const tk::IniFile ini(prueba::LeeFichero(tk::RutaIni()));
  EXPECT_EQ(ini.Lee(tk::kSeccionForms, "FormListaCartas_width", ""), "600");
  TFormListaCartas g;
  g.show();
  EXPECT_EQ(g.size(), QSize(600, 560));
}

TEST_F(ListaCartas, TextsMemoAndQuestionFollowTheInterfaceLanguage) {
  fs::create_directories(programa_ / "languages");
  for (const char* idioma : {"es", "en"}) {
    const std::string nombre = std::string("Merivant.") + idioma + ".po";
    fs::copy_file(fs::path(prueba::RutaFixture("..")) / ".." / "resources" / "languages" / nombre,
                  programa_ / "languages" / nombre);
  }
  tk::ReiniciaIdioma();
  tk::InstalaTraductor();
  ASSERT_TRUE(tk::AplicaIdioma("es"));
  {
    TFormListaCartas f;
    f.RecargaLista();
    Selecciona(f, "Bea");
    EXPECT_EQ(Texto(f.MemoInfoCarta->toPlainText()),
              "Bea\nMadrid, España\n21/06/1985 14:30:00 (UTC+2)\nClaves: amigos, Trabajo\nNotas: ");
    ASSERT_TRUE(tk::AplicaIdioma("en"));
    EXPECT_EQ(Texto(f.windowTitle()), "Saved charts");
    EXPECT_EQ(Texto(f.GroupBoxFiltroClave->title()), "Filter by keywords");
    EXPECT_EQ(Texto(f.BotonCargaCarta->text()), "Load");
    EXPECT_EQ(Texto(f.MemoInfoCarta->toPlainText()),
              "Bea\nMadrid, Spain\n21/06/1985 14:30:00 (UTC+2)\nKeywords: amigos, Trabajo\nNotes: ");
    prueba::Mensajes().respuestas = {tk::mrNo};
    f.BotonBorrarCartaClick();
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
    EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, "Do you want to delete the chart?\r\nBea");
    EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Delete chart");
  }
}

TEST_F(ListaCartas, BuildsItsControlsWithTheirNamesTextsAndSize) {
  TFormListaCartas f;
  EXPECT_EQ(Texto(f.windowTitle()), "Cartas guardadas");
  EXPECT_EQ(f.size(), QSize(482, 494));
  EXPECT_EQ(f.font().pixelSize(), 12);
  EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
  for (const char* nombre :
       {"etqSeleccionaCarta", "ListaCartas", "MemoInfoCarta", "GroupBoxFiltroClave", "ComboClave1", "ComboClave5",
        "BotonBorraClave1", "BotonBorraClave5", "GroupBoxFiltroNombre", "TxtFiltroNombre", "BotonBorrarCarta",
        "BotonModificaCarta", "BotonCargaCarta", "TimerBuscar"})
    EXPECT_NE(f.findChild<QObject*>(nombre), nullptr) << nombre;
  EXPECT_EQ(Texto(f.etqSeleccionaCarta->text()), "Selecciona una carta");
  EXPECT_EQ(Texto(f.GroupBoxFiltroClave->title()), "Filtro por palabras clave");
  EXPECT_EQ(Texto(f.GroupBoxFiltroNombre->title()), "Filtro por nombre");
  EXPECT_EQ(Texto(f.BotonBorrarCarta->text()), "Eliminar");
  EXPECT_EQ(Texto(f.BotonModificaCarta->text()), "Modificar");
  EXPECT_EQ(Texto(f.BotonCargaCarta->text()), "Cargar");
  EXPECT_TRUE(f.MemoInfoCarta->isReadOnly());
  for (QComboBox* combo : f.ComboClave) EXPECT_TRUE(combo->isEditable());
  // The button face with each channel 7 % of the way to white, to the nearest.
  const QColor cara = QApplication::palette().color(QPalette::Button);
  const QColor fondo = f.MemoInfoCarta->palette().color(QPalette::Base);
  for (const auto& [canal, esperado] : {std::pair{fondo.red(), cara.red()}, std::pair{fondo.green(), cara.green()},
                                        std::pair{fondo.blue(), cara.blue()}})
    EXPECT_EQ(canal, static_cast<int>(std::nearbyint(esperado + (255 - esperado) * 0.07)));
}

}  // namespace
