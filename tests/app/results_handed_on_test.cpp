// What the windows a user fills in hand back to the windows that opened them: the chart
// editor's name, keywords and moment reach the main window and the saved-charts list, the
// place picker's place reaches the chart the main window computes, and the settings pages'
// values reach the next forces the main window scores. Everything is read where the user reads
// it: the main window's boxes, the list's rows and memo, and the text of the forces report.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/form_config.h"
#include "app/form_config_orbes_otros.h"
#include "app/form_config_domicilio.h"
#include "app/form_config_puntos.h"
#include "app/form_config_terminos.h"
#include "app/form_config_triplicidad_decanatos.h"
#include "app/form_editar_carta.h"
#include "app/form_gestion_offset_manual.h"
#include "app/form_lista_cartas.h"
#include "app/form_menu_fuerzas.h"
#include "app/form_poblacion.h"
#include "app/nueva_version.h"
#include "app/paginas_config.h"
#include "astro/forces.h"
#include "astro/places.h"
#include "astro/saved_charts.h"
#include "astro/settings_store.h"
#include "astro/tz_rules.h"
#include "data/gui/combo_bd.h"
#include "data/gui/edit_bd.h"
#include "data/gui/list_box_bd.h"
#include "document/doc.h"
#include "tests/app/support/chart_editor_answers.h"
#include "tests/app/support/main_window_access.h"
#include "tests/app/support/main_window_home.h"
#include "tests/support/test_support.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/process_format.h"
#include "toolkit/core/program.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/gui/translator.h"

namespace fs = std::filesystem;

namespace {

std::string Texto(const QString& s) { return s.toStdString(); }

bool Contiene(const std::string& texto, const std::string& trozo) { return texto.find(trozo) != std::string::npos; }

// Types a text into an edit of the toolkit and leaves it.
void Escribe(bd::TEditBD* edit, const std::string& texto) {
  edit->setText(QString::fromStdString(texto));
  edit->EditingDone();
}

class ResultadosDevueltos : public ::testing::Test {
 protected:
  void SetUp() override {
    programa_ = prueba::PreparaProgramaVentana();
    TFormMenuFuerzas::EjecutaDialogo = [this](QDialog& d) { return Atiende(d); };
    astro::CreaConfigInicial();
  }
  void TearDown() override {
    prueba::EsperaHiloVersion();
    ventana_.reset();
    prueba::RecogeProgramaVentana();
  }

  // The main window with the report hooks: a blank picture, the report's text kept.
  TFormMenuFuerzas& Ventana() {
    if (!ventana_) {
      ventana_ = std::make_unique<TFormMenuFuerzas>();
      ventana_->DibujaImagenInforme = [](const astro::TCartaAstral&, int, int) {
        QImage i(40, 40, QImage::Format_ARGB32);
        i.fill(Qt::white);
        return i;
      };
      ventana_->MuestraDocumento = [this](doc::tDoc& d, const std::string&) { informe_ = d.GetText(); };
    }
    return *ventana_;
  }
  // The main window's chart at an official moment typed into its boxes.
  void TecleaMomento(const std::string& fecha, const std::string& hora) {
    TFormMenuFuerzas& f = Ventana();
    Dentro(f).TxtFechaOficial->setText(QString::fromStdString(fecha));
    Dentro(f).TxtHoraOficial->setText(QString::fromStdString(hora));
    Dentro(f).TxtHoraOficial->EditingDone();
  }
  // The forces report the main window's button shows, at the shortest length.
  std::string InformeFuerzas() {
    informe_.clear();
    Dentro(Ventana()).BotonInformeFuerzasPlanetarias->click();
    return informe_;
  }
  // The first lines of that report: name, place, coordinates, official and universal moments.
  std::vector<std::string> CabeceraInforme() {
    std::vector<std::string> r;
    for (const std::string& l : tk::DivideLineas(InformeFuerzas()))
      if (!l.empty() && r.size() < 5) r.push_back(l);
    return r;
  }

  // Each modal window opened by the main window is handed to the step the test set for it.
  int Atiende(QDialog& d) {
    if (auto* e = dynamic_cast<TFormEditarCarta*>(&d); e && editor_) return editor_(*e);
    if (auto* l = dynamic_cast<TFormListaCartas*>(&d); l && lista_) return lista_(*l);
    if (auto* p = dynamic_cast<TFormPoblacion*>(&d); p && selector_) return selector_(*p);
    if (auto* c = dynamic_cast<TFormConfig*>(&d); c && config_) return config_(*c);
    return QDialog::Rejected;
  }


  fs::path programa_;
  std::unique_ptr<TFormMenuFuerzas> ventana_;
  std::string informe_;
  std::function<int(TFormEditarCarta&)> editor_;
  std::function<int(TFormListaCartas&)> lista_;
  std::function<int(TFormPoblacion&)> selector_;
  std::function<int(TFormConfig&)> config_;
};

constexpr int kMadrid = 3117735;

// The start place, Madrid, taken by the main window's "go home" button.
void EnMadrid(TFormMenuFuerzas& f) {
  astro::PonConfig("PaisAlInicio", "ES");
  astro::PonConfig("PoblacionAlInicio", "Madrid");
  astro::PonConfig("IDPoblacionAlInicio", std::to_string(kMadrid));
  Dentro(f).BotonIrACasa->click();
}

std::vector<std::string> ClavesMostradas(const TFormEditarCarta& e) {
  std::vector<std::string> r;
  for (const QLineEdit* t : e.TxtClave) r.push_back(Texto(t->text()));
  return r;
}

std::vector<std::string> Filas(const TFormListaCartas& l) {
  std::vector<std::string> r;
  for (int i = 0; i < l.ListaCartas->count(); ++i) r.push_back(Texto(l.ListaCartas->item(i)->text()));
  return r;
}

void Selecciona(TFormListaCartas& l, const std::string& nombre) {
  for (int i = 0; i < l.ListaCartas->count(); ++i)
    if (Texto(l.ListaCartas->item(i)->text()) == nombre) {
      l.ListaCartas->FijaItemIndex(i);
      l.ListaCartasClick();
      return;
    }
  ADD_FAILURE() << "not listed: " << nombre;
}

// Madrid: 40.4165 N, 3.70256 W; Spain's summer time is UTC+2.
const std::vector<std::string> kCabeceraMarta = {
    "Marta Vidal", "Madrid, Spain", "40º 24' 59.4\"N 3º 42' 9.2\"W", "09/07/1984 23:05:00 (UTC+2)",
    "09/07/1984 21:05:00 UTC"};

TEST_F(ResultadosDevueltos, EditorHandsNameKeywordsAndMomentToTheMainWindowAndTheList) {
  TFormMenuFuerzas& f = Ventana();
  EnMadrid(f);
  editor_ = [](TFormEditarCarta& e) {
    e.TxtNomCarta->setText("Marta Vidal");
    e.TxtNomCartaEditingDone();
    for (const char* clave : {"familia", "viajes"}) {
      e.ComboClaves->setEditText(clave);
      e.BotonAnyadeClave->click();
    }
    e.TxtFechaOficial->setText("09/07/1984");
    Escribe(e.TxtHoraOficial, "23:05");
    e.BotonOK->click();
    return e.result();
  };
  Dentro(f).BotonGuardaCarta->click();
  EXPECT_EQ(Texto(Dentro(f).TxtNomCarta->text()), "Marta Vidal");
  EXPECT_EQ(Texto(Dentro(f).TxtFechaOficial->text()), "09/07/1984");
  EXPECT_EQ(Texto(Dentro(f).TxtHoraOficial->text()), "23:05:00");
  EXPECT_EQ(Texto(Dentro(f).TxtFechaUTC->text()), "09/07/1984");
  EXPECT_EQ(Texto(Dentro(f).TxtHoraUTC->text()), "21:05:00");
  EXPECT_EQ(CabeceraInforme(), kCabeceraMarta);

  // Saving again opens the editor on what was saved, keywords included.
  std::vector<std::string> claves;
  std::string nombre;
  editor_ = [&](TFormEditarCarta& e) {
    claves = ClavesMostradas(e);
    nombre = Texto(e.TxtNomCarta->text());
    return static_cast<int>(QDialog::Rejected);
  };
  Dentro(f).BotonGuardaCarta->click();
  EXPECT_EQ(nombre, "Marta Vidal");
  EXPECT_EQ(claves, (std::vector<std::string>{"familia", "viajes", "", "", ""}));

  // The saved-charts list shows the chart's row and its data.
  std::vector<std::string> filas, memo;
  lista_ = [&](TFormListaCartas& l) {
    filas = Filas(l);
    Selecciona(l, "Marta Vidal");
    memo = tk::DivideLineas(Texto(l.MemoInfoCarta->toPlainText()));
    return static_cast<int>(QDialog::Rejected);
  };
  Dentro(f).BotonCargaCarta->click();
  EXPECT_EQ(filas, std::vector<std::string>{"Marta Vidal"});
  EXPECT_EQ(memo, (std::vector<std::string>{"Marta Vidal", "Madrid, Spain", "09/07/1984 23:05:00 (UTC+2)",
                                            "Claves: familia, viajes", "Notas: "}));
}

// Modified from the list: the list's row and memo show the new name, keyword and moment, and
// the chart then loaded is the modified one.
TEST_F(ResultadosDevueltos, ChartModifiedFromTheListIsWhatTheListShowsAndLoads) {
  astro::TDatosCarta guardada;
  astro::LimpiaDatosCarta(guardada);
  guardada.Nombre = "Bea";
  astro::THoraYLugar& H = guardada.HoraYLugar[astro::CNatal];
  astro::AsignaIDPais(H, "ES");
  astro::AsignaIDPoblacion(H, kMadrid);
  astro::AsignaFechaHoraOficial(H, tk::CombinaFechaHora(tk::CreaFecha(2, 1, 1990, 0), 0.25));
  astro::SeparaClaves(guardada, "amigos");
  ASSERT_TRUE(astro::GrabaCarta(-1, guardada));

  TFormMenuFuerzas& f = Ventana();
  std::vector<std::string> filas, memo;
  lista_ = [&](TFormListaCartas& l) {
    Selecciona(l, "Bea");
    l.EjecutaDialogo = [](QDialog& d) {
      auto& e = dynamic_cast<TFormEditarCarta&>(d);
      e.TxtNomCarta->setText("Beatriz");
      e.ComboClaves->setEditText("trabajo");
      e.BotonAnyadeClave->click();
      e.TxtFechaOficial->setText("09/07/1984");
      Escribe(e.TxtHoraOficial, "23:05");
      // "Modificar" in the rename question.
      prueba::Mensajes().respuestas = {prueba::kRespuestaModificar};
      e.BotonOK->click();
      return e.result();
    };
    l.BotonModificaCarta->click();
    filas = Filas(l);
    memo = tk::DivideLineas(Texto(l.MemoInfoCarta->toPlainText()));
    l.BotonCargaCarta->click();
    return l.result();
  };
  Dentro(f).BotonCargaCarta->click();
  EXPECT_EQ(filas, std::vector<std::string>{"Beatriz"});
  EXPECT_EQ(memo, (std::vector<std::string>{"Beatriz", "Madrid, Spain", "09/07/1984 23:05:00 (UTC+2)",
                                            "Claves: amigos, trabajo", "Notas: "}));
  EXPECT_EQ(Texto(Dentro(f).TxtNomCarta->text()), "Beatriz");
  EXPECT_EQ(Texto(Dentro(f).TxtHoraUTC->text()), "21:05:00");
  std::vector<std::string> cabecera = kCabeceraMarta;
  cabecera[0] = "Beatriz";
  EXPECT_EQ(CabeceraInforme(), cabecera);
}

// A manual offset chosen through the offset dialog and typed in the editor reaches the main
// window: its offset box and the universal time of the same official time.
TEST_F(ResultadosDevueltos, ManualOffsetChosenInTheEditorReachesTheMainWindow) {
  TFormMenuFuerzas& f = Ventana();
  EnMadrid(f);
  editor_ = [](TFormEditarCarta& e) {
    e.EjecutaDialogo = [](QDialog& d) {
      dynamic_cast<TFormGestionOffsetManual&>(d).BotonOffsetManual->click();
      return static_cast<int>(QDialog::Accepted);
    };
    e.TxtNomCarta->setText("Marta Vidal");
    e.TxtFechaOficial->setText("09/07/1984");
    Escribe(e.TxtHoraOficial, "23:05");
    e.BotonGestionaOffset->click();
    Escribe(e.TxtOffset, "5");
    e.BotonOK->click();
    return e.result();
  };
  Dentro(f).BotonGuardaCarta->click();
  EXPECT_EQ(Texto(Dentro(f).TxtOffset->text()), "+5");
  // 23:05 with the old +2 gave 21:05 UTC; the typed offset keeps the universal time.
  EXPECT_EQ(Texto(Dentro(f).TxtHoraUTC->text()), "21:05:00");
  EXPECT_EQ(Texto(Dentro(f).TxtHoraOficial->text()), "02:05:00");
  EXPECT_EQ(Texto(Dentro(f).TxtFechaOficial->text()), "10/07/1984");
}

// The place picked (the capital of two San José of Costa Rica, the second row) becomes the
// chart's place: its names, its zone's offset and its coordinates in the computed chart.
TEST_F(ResultadosDevueltos, PickedPlaceReachesTheChartTheMainWindowComputes) {
  TFormMenuFuerzas& f = Ventana();
  EnMadrid(f);
  TecleaMomento("09/07/1984", "23:05");
  selector_ = [](TFormPoblacion& p) {
    p.show();
    p.TxtBuscaPais->clear();
    QTest::keyClicks(p.TxtBuscaPais, "Costa");
    EXPECT_TRUE(QTest::qWaitFor([&p] { return p.PaisSeleccionado() == "CR"; }));
    EXPECT_TRUE(QTest::qWaitFor([&p] { return p.PaisCargadoLista() == "CR"; }));
    p.TxtBuscaPoblacion->clear();
    QTest::keyClicks(p.TxtBuscaPoblacion, "San Jos");
    EXPECT_TRUE(QTest::qWaitFor([&p] { return !p.TimerBuscaPoblacion->isActive(); }));
    const int fila = p.ComboPoblacion->findText(QString::fromUtf8("San José (Costa Rica)"));
    EXPECT_GE(fila, 0);
    p.ComboPoblacion->setCurrentIndex(fila);
    p.BotonOK->click();
    return p.result();
  };
  Dentro(f).BotonPoblacion->click();
  EXPECT_EQ(Texto(Dentro(f).TxtPais->text()), "Costa Rica");
  EXPECT_EQ(Texto(Dentro(f).TxtPoblacion->text()), "San José");
  EXPECT_EQ(Texto(Dentro(f).TxtOffset->text()), "-6");
  const std::vector<std::string> cabecera = CabeceraInforme();
  ASSERT_EQ(cabecera.size(), 5u);
  EXPECT_EQ(cabecera[1], "San José, Costa Rica");
  // 9.93333 N, 84.08333 W.
  EXPECT_EQ(cabecera[2], "9º 56' 0.0\"N 84º 5' 0.0\"W");
}

// Madrid, 1984-07-09 21:05 UTC, first-run settings: Mars in Scorpio (its domicile, +5) 4º 34'
// from Saturn, Venus 6º 36' from the Sun (combust under 8,5), the true nodes at 6º 02' of
// Gemini and Sagittarius (the mean ones at 4º 25,5', astro-diag; minutes rounded), Mercury 7,5º and Pluto 7,6º
// before their next cusps, Jupiter 8,6º (astro-diag chart).
TEST_F(ResultadosDevueltos, SettingsChangedOnAPageReachTheNextForces) {
  enum Pagina { kPuntos, kOrbes, kTerminos, kDomicilio, kTripDecanatos };
  struct Caso {
    const char* caso;
    Pagina pagina;
    const char* clave;     // the setting's key
    const char* valor;     // typed, or the item chosen in its combo; nullptr: its box clicked
    std::vector<std::string> antes, despues;  // parts of the report's lines before and after
    std::vector<std::string> ausentes;        // parts no line holds after
  };
  const Caso casos[] = {
      {"domicile scores 3", kPuntos, "PuntosDomicilio", "3", {"•\t[+5]\tEn domicilio. Es regente de Escorpio"},
       {"•\t[+3]\tEn domicilio. Es regente de Escorpio"}, {"[+5]\tEn domicilio"}},
      {"Mars-Saturn conjunction orb 4", kOrbes, "OrbeConjMarteSaturno", "4",
       {"[-5]\tEn conjunción con Saturno \t. A 4º 34'"}, {}, {"En conjunción con Saturno"}},
      {"combust orb 6", kOrbes, "OrbeCombusto", "6", {"[-5]\tCombusto. Muy debilitado"}, {}, {"Combusto."}},
      {"mean nodes", kOrbes, "NodosVerdaderos", nullptr, {"- - -\t 6º 2'\t4", "- - -\t 6º 2'\t10"},
       {"- - -\t 4º 26'\t4", "- - -\t 4º 26'\t10"}, {"- - -\t 6º 2'"}},
      {"next-house orb 8", kOrbes, "OrbeCasaSiguiente", "8", {"\t 5º 37'\t6\t", "\t 29º 19'\t8", "\t 6º 47'\t11"},
       {"\t 5º 37'\t6»7\t", "\t 29º 19'\t8»9", "\t 6º 47'\t11"}, {}},
      // Jupiter at 6º 47' of Capricorn: ruler of Capricorn, +5; no longer exalted in Cancer, its
      // fall in Capricorn (-4) goes.
      {"Capricorn ruled by Jupiter", kDomicilio, "DomicilioCapricornio1", "Júpiter", {"\t-1\t 6º 47'\t11\t"},
       {"•\t[+5]\tEn domicilio. Es regente de Capricornio", "\t4\t 6º 47'\t11\t"}, {"\t-1\t 6º 47'\t11\t"}},
      {"Cancer exalts nobody", kDomicilio, "ExaltacionCancer1", "x",
       {"•\t[-4]\tEn caída. Se encuentra débil en Capricornio", "\t-1\t 6º 47'\t11\t"}, {"\t3\t 6º 47'\t11\t"},
       {"En caída."}},
      // Mars at 14º 16' of Scorpio, whose first term (Mars) ends at 6 and whose second (Venus,
      // 7 to 10) holds Saturn at 9º 43'; both then in their own term, +2, Saturn no longer
      // peregrine (-5).
      {"Scorpio term 1 ends at 15", kTerminos, "TerminoEscorpio1fin", "15", {"\t10\t 14º 16'\t9\t"},
       {"•\t[+2]\tEn término. Está en su propio término de Escorpio", "El término 1 está entre 0º y 16º del signo.",
        "\t12\t 14º 16'\t9\t"},
       {"\t10\t 14º 16'\t9\t"}},
      {"Scorpio term 2 ruled by Saturn", kTerminos, "TerminoEscorpioPlaneta2", "Saturno", {"\t-7\t 9º 43'\t9\t"},
       {"•\t[+2]\tEn término. Está en su propio término de Escorpio", "El término 2 está entre 7º y 11º del signo.",
        "\t0\t 9º 43'\t9\t"},
       {"\t-7\t 9º 43'\t9\t"}},
      // The Sun at 17º 48' and Venus at 24º 24' of Cancer: the day ruler of water passes from
      // Venus (+3) to the Sun, who stops being peregrine (-5) while she becomes it.
      {"water by day ruled by the Sun", kTripDecanatos, "TriplicidadAguaDia", "Sol",
       {"es signo de agua y Venus", "\t-9\t 17º 48'\t6\t", "\t4\t 24º 24'\t6\t"},
       {"•\t[+3]\tEn triplicidad. Cáncer", "es signo de agua y el Sol", "\t-1\t 17º 48'\t6\t",
        "\t-4\t 24º 24'\t6\t"},
       {"es signo de agua y Venus"}},
      // Mercury at 5º 37' of Leo, peregrine (-5), in its first decan: +1.
      {"Leo decan 1 ruled by Mercury", kTripDecanatos, "DecanatoLeo1", "Mercurio", {"\t3\t 5º 37'\t6\t"},
       {"•\t[+1]\tEn fase o decanato. Es regente del 1er decanato (0º-9º) de Leo", "\t9\t 5º 37'\t6\t"},
       {"\t3\t 5º 37'\t6\t"}},
  };
  auto tiene = [](const std::string& informe, const std::string& trozo) {
    for (const std::string& l : tk::DivideLineas(informe))
      if (Contiene(l + "\t", trozo)) return true;
    return false;
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    TearDown();
    SetUp();
    TFormMenuFuerzas& f = Ventana();
    EnMadrid(f);
    TecleaMomento("09/07/1984", "23:05");
    std::string informe = InformeFuerzas();
    for (const std::string& t : c.antes) EXPECT_TRUE(tiene(informe, t)) << "before: " << t;
    config_ = [&c](TFormConfig& menu) {
      QWidget* pagina = nullptr;
      switch (c.pagina) {
        case kPuntos: pagina = menu.PreparaPaginaPuntos(); break;
        case kOrbes: pagina = menu.PreparaPaginaOrbesOtros(); break;
        case kTerminos: pagina = menu.PreparaPaginaTerminos(); break;
        case kDomicilio: pagina = menu.PreparaPaginaDomicilio(); break;
        case kTripDecanatos: pagina = menu.PreparaPaginaTriplicidadDecanatos(); break;
      }
      pagina->show();
      if (QComboBox* combo = c.valor ? BuscaComboConfig(pagina, c.clave) : nullptr) {
        const int i = combo->findText(QString::fromUtf8(c.valor));
        EXPECT_GE(i, 0) << c.valor;
        combo->setCurrentIndex(i);
        emit combo->activated(i);
      } else if (c.valor) {
        bd::TEditBD* edit = BuscaTxtConfig(pagina, c.clave);
        EXPECT_NE(edit, nullptr);
        if (edit) Escribe(edit, c.valor);
      } else {
        QCheckBox* caja = BuscaOpcConfig(pagina, c.clave);
        EXPECT_NE(caja, nullptr);
        if (caja) caja->click();
      }
      pagina->close();
      return static_cast<int>(QDialog::Rejected);
    };
    Dentro(f).BotonConfigUsu->click();
    informe = InformeFuerzas();
    for (const std::string& t : c.despues) EXPECT_TRUE(tiene(informe, t)) << "after: " << t;
    for (const std::string& t : c.ausentes) EXPECT_FALSE(tiene(informe, t)) << "still: " << t;
  }
}

}  // namespace
