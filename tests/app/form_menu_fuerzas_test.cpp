// The main window offscreen over the place fixture and private settings: the step labels, the
// play buttons, stepping the moment, the requirements of the screen and of the forces, the
// start place, the hover box, the repaint timer and what restarts it, the copy to the
// clipboard and the body and aspect lists.
#include "app/form_menu_fuerzas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "app/chart_paint_box.h"
#include "app/chart_requirements.h"
#include "app/form_config.h"
#include "app/form_credits_donar.h"
#include "app/form_editar_carta.h"
#include "app/form_lista_cartas.h"
#include "app/form_poblacion.h"
#include "app/form_tabla_fuerzas.h"
#include "app/hover_box.h"
#include "app/nueva_version.h"
#include "app/step_panel.h"
#include "astro/places.h"
#include "astro/saved_charts.h"
#include "astro/settings_store.h"
#include "astro/tz_rules.h"
#include "data/gui/edit_bd.h"
#include "data/gui/list_box_bd.h"
#include "data/gui/radio_group.h"
#include "document/doc.h"
#include "document/gui/preview_window.h"
#include "reports/chart_wheel.h"
#include "tests/app/support/main_window_access.h"
#include "tests/app/support/main_window_home.h"
#include "tests/app/support/scaled_screen.h"
#include "tests/support/test_support.h"
#include "tests/support/timers.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/files.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/process_format.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/gui/translator.h"

namespace fs = std::filesystem;

namespace {

using astro::THoraYLugar;

// Place ids as the place table holds them. The start-place table below maps the id text "3117735"
// to kMadrid, and the picker and the name search land on kGandia. Keep these in step with the
// fixture's place table.
constexpr int kMadrid = 3117735;
constexpr int kGandia = 2517367;
constexpr int kParis = 2988507;

// toStdString gives UTF-8, so the window's texts can be compared with UTF-8 literals such as
// "Júpiter" or "España", and gtest prints them readably on failure.
std::string Texto(const QString& s) { return s.toStdString(); }

// Delivers the posted events (layout, paint requests) and paints the window now; timers are
// left to the tests, which fire them.
void Asienta(QWidget& w) {
  // The first pass delivers pending layout and resize events, so the repaint that follows paints
  // at the window's settled geometry.
  QCoreApplication::sendPostedEvents();
  // repaint paints at once instead of queueing an update, so the paint handler runs (and may ask
  // for a redraw) before the helper returns.
  w.repaint();
  // The second pass delivers whatever the paint posted. A restart of the repaint timer is then
  // visible to the test, but the timer is not fired here.
  QCoreApplication::sendPostedEvents();
}

// For what only the event loop brings (a window shown, a modal loop ended): up to 10 s.
bool EsperaHasta(const std::function<bool()>& hecho) { return QTest::qWaitFor(hecho, 10000); }

// Date-time number (days since 1899-12-30, the fraction counting forward from midnight).
double Momento(int anyo, int mes, int dia, int hora, int minuto) {
  // The time of day becomes a fraction of 1440 minutes. For example, 15:00 gives (15 * 60 + 0) /
  // 1440 = 0.625, and 12:00 gives 0.5. CombinaFechaHora joins that fraction to the day number. The
  // tests compare these numbers with a tolerance of 1e-9 or 1e-8 days, which is about 0.1 ms or 1
  // ms.
  return tk::CombinaFechaHora(tk::CreaFecha(dia, mes, anyo, tk::kSinFecha), (hora * 60 + minuto) / 1440.0);
}

// Fixture for the main window. It keeps one lazily made window per test. Modal windows are
// replaced by a recorder, so no test blocks in a dialog loop. The window is destroyed before the
// program environment is collected.
class MenuFuerzas : public ::testing::Test {
 protected:
  void SetUp() override {
    // The returned path is kept in programa_ for the life of the test.
    programa_ = prueba::PreparaProgramaVentana();
    // The modal windows are recorded and left closed; the version check asks nobody.
    dialogos_.clear();
    // EjecutaDialogo is a static hook that the window calls instead of running a modal loop. It is
    // installed again in every SetUp, so a test that swaps it (the picker, list and save tests)
    // does not leak its version into the next test. The lambda captures this, and dialogos_ lives
    // in the fixture.
    TFormMenuFuerzas::EjecutaDialogo = [this](QDialog& d) {
      dialogos_.push_back(Texto(d.objectName()));
      // Rejected means no dialog's result is applied to the chart. The command-button test relies
      // on this to see the chart unchanged after each window.
      return static_cast<int>(QDialog::Rejected);
    };
  }
  void TearDown() override {
    // The version-check thread is waited for before the window is destroyed, so the check is no
    // longer running when the window goes.
    prueba::EsperaHiloVersion();
    ventana_.reset();
    // An empty clock function clears any fake clock a test installed.
    tk::FijaReloj({});
    // Collected last, after the window is gone.
    prueba::RecogeProgramaVentana();
  }

  // The settings file before the window exists: the first-run defaults plus these keys.
  void Opciones(const std::vector<std::pair<std::string, std::string>>& claves) {
    // The first-run defaults are written first, and the listed keys override them in section
    // "OpcUsuario". Call this before Ventana(): the window reads these settings when it is made,
    // and later ini changes are not reread. ASSERT_TRUE inside this void helper only returns from
    // the helper, so the test body goes on after a failed write.
    astro::CreaConfigInicial();
    for (const auto& [clave, valor] : claves) ASSERT_TRUE(tk::EscribeIni("OpcUsuario", clave, valor));
  }
  TFormMenuFuerzas& Ventana() {
    // Made on first use. The same window then serves the whole test until ventana_.reset() or
    // TearDown.
    if (!ventana_) ventana_ = std::make_unique<TFormMenuFuerzas>();
    return *ventana_;
  }
  TFormMenuFuerzas& VentanaVisible() {
    TFormMenuFuerzas& f = Ventana();
    f.show();
    // EXPECT rather than ASSERT, because this helper returns a reference and gtest's ASSERT needs
    // a void function.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Settled: the picture drawn to cover the box and no redraw pending.
    EXPECT_TRUE(EsperaHasta([&f] {
      // The picture counts as covering the box when its device-independent size (pixel size
      // divided by the device pixel ratio) equals the box size. At scale 2, a 1000 x 1000 picture
      // in a 500 x 500 box passes. A cleared picture, or one left at an old size, does not.
      return !Dentro(f).TimerRepintar->isActive() &&
             Dentro(f).ImagenDoc->Imagen().deviceIndependentSize() == QSizeF(Dentro(f).ImagenDoc->size());
    }));
    // A last paint after settling, so that any redraw request from that paint shows up in the
    // check below.
    Asienta(f);
    EXPECT_FALSE(Dentro(f).TimerRepintar->isActive()) << "settled";
    return f;
  }
  // The redraw count after the window paints what it has, the redraw this asks for fires and
  // the window paints its picture: the repaint timer is a single shot of 100 ms, and painting
  // the fresh picture asks for no further redraw.
  static int RepintadasAlDisparar(TFormMenuFuerzas& f) {
    // Paints first, so that a paint showing a dropped or stale picture has made its redraw request
    // before the timer is inspected.
    Asienta(f);
    EXPECT_TRUE(Dentro(f).TimerRepintar->isSingleShot());
    EXPECT_EQ(Dentro(f).TimerRepintar->interval(), 100);
    // Fires the timer directly instead of waiting 100 ms. The redraw happens inside this call.
    EXPECT_TRUE(prueba::DisparaTemporizador(Dentro(f).TimerRepintar));
    // Paints the fresh picture. If that paint asked for another redraw, the timer would be active
    // again and the next check fails.
    Asienta(f);
    EXPECT_FALSE(Dentro(f).TimerRepintar->isActive()) << "no paint/timer/redraw loop";
    // The count after the redraw. Callers compare it with a count taken before the change, usually
    // expecting one more.
    return f.VecesRepintada();
  }
  // A reference into the window's current chart, natal slot. It makes the window if needed, and it
  // stays valid only while ventana_ holds that window.
  THoraYLugar& Natal() { return Dentro(Ventana()).CartaActual.Datos.HoraYLugar[astro::CNatal]; }
  // kAstrosMostrar and ItemsAstros share their index. The body code is looked up in the first to
  // find the check box in the second. Returns nullptr for a code the list does not show.
  static QCheckBox* ItemAstro(TFormMenuFuerzas& f, int code) {
    for (int i = 0; i < kNumAstrosMostrar; ++i)
      if (kAstrosMostrar[i] == code) return Dentro(f).ItemsAstros[i];
    return nullptr;
  }
  // Ticks exactly the listed bodies and aspects and unticks the rest. The aspect check box at
  // index i stands for aspect code i + 1: the quincunx box, index 5, is aspect code 6 in the
  // requirements.
  static void MarcaSolo(TFormMenuFuerzas& f, const std::vector<int>& astros, const std::vector<int>& aspectos) {
    for (int i = 0; i < kNumAstrosMostrar; ++i)
      Dentro(f).ItemsAstros[i]->setChecked(std::find(astros.begin(), astros.end(), kAstrosMostrar[i]) != astros.end());
    for (int i = 0; i < kNumAspectosMostrar; ++i)
      Dentro(f).ItemsAspectos[i]->setChecked(std::find(aspectos.begin(), aspectos.end(), i + 1) != aspectos.end());
  }
  // A body set with the given codes set. An empty list gives an empty set.
  static astro::TConjuntoAstros Conjunto(std::initializer_list<int> codes) {
    astro::TConjuntoAstros r;
    for (int c : codes) r.set(c);
    return r;
  }
  // Set codes in ascending order, each followed by one blank. Codes 1 and 2 give "1 2 ", and an
  // empty set gives "". Sets are compared through this text so that a failure prints which codes
  // differ.
  static std::string Codigos(const astro::TConjuntoAstros& s) {
    std::string r;
    for (int c = 0; c <= astro::kUltimoAstro; ++c)
      if (s.test(c)) r += std::to_string(c) + " ";
    return r;
  }


  // The prepared program's path, as returned by PreparaProgramaVentana.
  fs::path programa_;
  // The window under test. It is null until Ventana() first runs, and reset explicitly where a
  // test needs a second window.
  std::unique_ptr<TFormMenuFuerzas> ventana_;
  // objectNames of the dialogs the window asked to run, in call order.
  std::vector<std::string> dialogos_;
};

TEST_F(MenuFuerzas, OpensWithItsControlsAndDesignSizes) {
  // VentanaVisible has already waited for the first wheel to be drawn at the shown size.
  TFormMenuFuerzas& f = VentanaVisible();
  EXPECT_EQ(Texto(f.windowTitle()), "Merivant");
  EXPECT_EQ(f.minimumSize(), QSize(710, 618));
  EXPECT_EQ(f.size(), QSize(869, 618));
  // FindControl looks up each name among the window's controls. A null result names the missing
  // control in the failure message.
  for (const char* nombre : {"ImagenDoc",
                             "BordeImagen",
                             "BordeControles",
                             "EtqInfoGrafico",
                             "ImgOjo",
                             "MemoHint",
                             "PopupImagen",
                             "PanelControles",
                             "BotonAtrasUno",
                             "BotonDelanteUno",
                             "BotonHaciaAtras",
                             "BotonHaciaDelante",
                             "BarraPeriodos",
                             "BarraNumPeriodos",
                             "EtqPeriodo",
                             "EtqNumPeriodos",
                             "Panel2",
                             "TxtNomCarta",
                             "BotonPoblacion",
                             "BotonIrACasa",
                             "TxtPais",
                             "TxtPoblacion",
                             "TxtFechaOficial",
                             "TxtHoraOficial",
                             "BotonAhora",
                             "TxtFechaUTC",
                             "TxtHoraUTC",
                             "TxtOffset",
                             "BotonCargaCarta",
                             "BotonGuardaCarta",
                             "PanelFuerzas",
                             "OpcVerbosidad",
                             "BotonInformeFuerzasPlanetarias",
                             "BotonTablaFuerzas",
                             "BotonConfigUsu",
                             "PanelCartaNatal",
                             "BotonInformeCartaNatal",
                             "PanelCartaNatal1",
                             "BotonInformeRevolucionSolar",
                             "BotonExpandirAstrosMostrar",
                             "BotonExpandirAspectosMostrar",
                             "GrupoAstrosMostrar",
                             "GrupoAspectosMostrar",
                             "BotonES",
                             "BotonCA",
                             "BotonFR",
                             "BotonEN",
                             "BotonInfoProg",
                             "TimerRepintar",
                             "TimerPlay",
                             "TimerCierreAstrosEtc"})
    EXPECT_NE(tk::FindControl(&f, nombre), nullptr) << nombre;
  // The two choice lists start closed, and the hover box starts hidden until the pointer is over a
  // box.
  EXPECT_FALSE(Dentro(f).GrupoAstrosMostrar->isVisible());
  EXPECT_FALSE(Dentro(f).GrupoAspectosMostrar->isVisible());
  EXPECT_FALSE(Dentro(f).PanelCartaNatal1->isVisible()) << "nothing shows the solar-return panel";
  EXPECT_FALSE(Dentro(f).MemoHint->isVisible());
  // 25 body items and 7 aspect items. The text checks below walk the same counts by index.
  EXPECT_EQ(Dentro(f).GrupoAstrosMostrar->findChildren<QCheckBox*>().size(), 25);
  EXPECT_EQ(Dentro(f).GrupoAspectosMostrar->findChildren<QCheckBox*>().size(), 7);
  // The lists' item order, in Spanish with no catalogue applied.
  const char* const astros[] = {"Sol",    "Luna",    "Mercurio", "Venus",      "Marte",    "Júpiter", "Saturno",
                                "Urano",  "Neptuno", "Plutón",   "Nodo Norte", "Nodo Sur", "Algol",   "Ceres",
                                "Eros",   "Fortuna", "Juno",     "Lilith",     "Nessus",   "Pallas",  "Pholus",
                                "Quirón", "Regulus", "Spica",    "Vesta"};
  // ItemsAstros follows the group's item order, so index i here is the i-th name in the table
  // above.
  for (int i = 0; i < 25; ++i) EXPECT_EQ(Texto(Dentro(f).ItemsAstros[i]->text()), astros[i]) << i;
  const char* const aspectos[] = {"Conjunción", "Semisextil", "Sextil",   "Cuadratura",
                                  "Trígono",    "Quincuncio", "Oposición"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Texto(Dentro(f).ItemsAspectos[i]->text()), aspectos[i]) << i;
  // The verbosity group has three buttons; index 1 is checked in the language test.
  EXPECT_EQ(Texto(Dentro(f).OpcVerbosidad->Boton(0)->text()), "Breve");
  EXPECT_EQ(Texto(Dentro(f).OpcVerbosidad->Boton(2)->text()), "Mayor");
  EXPECT_EQ(Dentro(f).OpcVerbosidad->ItemIndex(), 2) << "VerbosidadFuerzas defaults to 2";
  EXPECT_EQ(Dentro(f).TxtNomCarta->text().toStdString(), "Carta Astral");
  // CartaDibujada is set once the first wheel has been drawn. Until then the repaint timer draws
  // nothing, as a later test shows.
  EXPECT_TRUE(Dentro(f).CartaDibujada);
  EXPECT_FALSE(Dentro(f).ImagenDoc->Imagen().isNull());
  // Read-only fields on the lightened button face.
  const QColor fondo = Dentro(f).TxtPais->palette().color(QPalette::Base);
  EXPECT_EQ(Dentro(f).TxtOffset->palette().color(QPalette::Base), fondo);
  EXPECT_EQ(Dentro(f).TxtHoraUTC->palette().color(QPalette::Base), fondo);
}

// As with QT_FONT_DPI=192 on a 1366 x 768 screen: fonts twice the usual size make the controls
// need more than the screen. The window, title bar and all, opens inside the work area, and
// every control can be brought into view (scrolled to, where the window scrolls) on screen.
TEST_F(MenuFuerzas, WithLargeFontsTheWindowFitsTheScreenAndEveryControlIsInReach) {
  // The old application font is kept and restored by the scope guard, also when an ASSERT below
  // returns early. Otherwise the doubled font would carry into later tests.
  const QFont anterior = QApplication::font();
  QFont grande = anterior;
  grande.setPointSizeF(anterior.pointSizeF() * 2);
  QApplication::setFont(grande);
  const auto restaura = qScopeGuard([&anterior] { QApplication::setFont(anterior); });
  // Once the start is over, when the window has its frame and has been fitted with it.
  TFormMenuFuerzas& f = Ventana();
  bool arrancada = false;
  // AlTerminarArranque is a hook the window calls when its start sequence has finished. Waiting
  // for it, and not just for exposure, makes the checks see the window after its final fitting.
  f.AlTerminarArranque = [&arrancada] { arrancada = true; };
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  ASSERT_TRUE(EsperaHasta([&arrancada] { return arrancada; }));
  Asienta(f);
  // availableGeometry is the screen without task bars. frameGeometry includes the title bar and
  // borders.
  const QRect area = f.screen()->availableGeometry();
  const QRect marco = f.frameGeometry();
  EXPECT_TRUE(area.contains(marco)) << "frame " << marco.x() << "," << marco.y() << " " << marco.width() << "x"
                                    << marco.height() << " on a work area of " << area.width() << "x" << area.height();
  // A sample of controls from every part of the window: chart fields, command buttons, list
  // toggles, the line under the wheel, the play and step controls, the language buttons and the
  // about button.
  for (const char* nombre : {"TxtNomCarta", "BotonPoblacion", "BotonCargaCarta", "BotonInformeFuerzasPlanetarias",
                             "BotonConfigUsu", "BotonInformeCartaNatal", "BotonExpandirAspectosMostrar",
                             "EtqInfoGrafico", "BotonAtrasUno", "BotonHaciaDelante", "BarraNumPeriodos", "BotonES",
                             "BotonEN", "BotonInfoProg"}) {
    SCOPED_TRACE(nombre);
    auto* control = tk::FindControl<QWidget>(&f, nombre);
    ASSERT_NE(control, nullptr);
    // Walks from the control up to the window. Each scroll area on the way is asked to bring the
    // control into view with zero margins, so nested scroll areas all move.
    for (QWidget* w = control->parentWidget(); w && w != &f; w = w->parentWidget())
      if (auto* desplaza = qobject_cast<QScrollArea*>(w)) desplaza->ensureWidgetVisible(control, 0, 0);
    Asienta(f);
    // The control's rectangle in global coordinates, compared below with the window's client area
    // and with the work area.
    const QRect enPantalla(control->mapToGlobal(QPoint(0, 0)), control->size());
    const QRect visible(f.mapToGlobal(QPoint(0, 0)), f.size());
    EXPECT_TRUE(visible.contains(enPantalla)) << "inside the window";
    EXPECT_TRUE(area.contains(enPantalla)) << "on the screen";
    // Not squeezed under the height its text needs, nothing overlapped (the buttons of a fixed
    // size keep it).
    if (control->minimumHeight() != control->maximumHeight()) {
      EXPECT_GE(control->height(), control->minimumSizeHint().height()) << "height";
    }
  }
}

// The layout rules at three window sizes.
TEST_F(MenuFuerzas, LayoutFollowsTheWindowSize) {
  TFormMenuFuerzas& f = VentanaVisible();
  // The design size, the minimum size and a larger size. The last exercises the rule that the
  // controls border takes the wider of the panel and the picture.
  for (const QSize s : {QSize(869, 618), QSize(710, 618), QSize(1200, 800)}) {
    SCOPED_TRACE(std::to_string(s.width()) + "x" + std::to_string(s.height()));
    f.resize(s);
    Asienta(f);
    // adjusted(-1, -1, 1, 1) grows the rectangle by one pixel on every side, so the border frames
    // the picture with a 1 px line.
    EXPECT_EQ(Dentro(f).BordeImagen->geometry(), Dentro(f).ImagenDoc->geometry().adjusted(-1, -1, 1, 1))
        << "1 px frame";
    // QRect::bottom() is top + height - 1, so bottom() + 1 is the first row below the border. The
    // label starts 3 px after that, and the controls border 4 px after the label.
    EXPECT_EQ(Dentro(f).EtqInfoGrafico->y(), Dentro(f).BordeImagen->geometry().bottom() + 1 + 3);
    EXPECT_EQ(Dentro(f).BordeControles->y(), Dentro(f).EtqInfoGrafico->geometry().bottom() + 1 + 4);
    EXPECT_EQ(Dentro(f).BordeControles->x(), Dentro(f).BordeImagen->x());
    // The controls border is as wide as the picture's border, or as the control panel plus its two
    // 1 px edges when the panel is wider.
    EXPECT_EQ(Dentro(f).BordeControles->width(),
              std::max(Dentro(f).PanelControles->width() + 2, Dentro(f).BordeImagen->width()));
    EXPECT_EQ(Dentro(f).PanelControles->pos(), Dentro(f).BordeControles->pos() + QPoint(1, 1));
    // b is the width left for the two sliders after the left part of the panel, the about button
    // and 16 px of gaps. It is split 2 : 3 with integer division. For b = 501, the period slider
    // gets 1002 / 5 = 200 and the count slider 1503 / 5 = 300, so one pixel goes to rounding.
    const int b =
        Dentro(f).PanelControles->width() - Dentro(f).BarraPeriodos->x() - Dentro(f).BotonInfoProg->width() - 16;
    EXPECT_EQ(Dentro(f).BarraPeriodos->width(), 2 * b / 5);
    EXPECT_EQ(Dentro(f).BarraNumPeriodos->width(), 3 * b / 5);
    // An 8 px gap after the period slider.
    EXPECT_EQ(Dentro(f).BarraNumPeriodos->x(), Dentro(f).BarraPeriodos->geometry().right() + 1 + 8);
    EXPECT_EQ(Dentro(f).EtqNumPeriodos->x(), Dentro(f).BarraNumPeriodos->x());
    // The step label sits above the count slider, starting at the same x.
    EXPECT_LT(Dentro(f).EtqNumPeriodos->geometry().bottom(), Dentro(f).BarraNumPeriodos->y());
    EXPECT_LE(Dentro(f).BordeControles->geometry().bottom(), f.centralWidget()->height());
    // The picture ends left of Panel2, whose position is mapped into the central widget's
    // coordinates to compare with the picture's geometry.
    EXPECT_LT(Dentro(f).ImagenDoc->geometry().right(), Dentro(f).Panel2->mapTo(f.centralWidget(), QPoint(0, 0)).x());
  }
}

// One row of the step-label table: unit index on the period slider (0 minutes to 5 years), count
// on the count slider, and the texts expected on both labels.
struct CasoPaso {
  int unidad, n;
  const char* etiqueta;  // one unit in the singular, more in the plural
  const char* plural;
};
// The count is 1 in the singular rows and greater than 1 in the plural rows. 24 is the count
// slider's maximum, and unit 1 appears with both 1 and 2 to cover both forms.
constexpr CasoPaso kCasosPaso[] = {
    {0, 1, "Paso: 1 minuto", "Minutos"}, {1, 2, "Paso: 2 horas", "Horas"},       {1, 1, "Paso: 1 hora", "Horas"},
    {2, 5, "Paso: 5 días", "Días"},      {3, 24, "Paso: 24 semanas", "Semanas"}, {4, 1, "Paso: 1 mes", "Meses"},
    {5, 1, "Paso: 1 año", "Años"},       {5, 3, "Paso: 3 años", "Años"},
};

TEST_F(MenuFuerzas, StepLabelsTable) {
  TFormMenuFuerzas& f = Ventana();
  // The period slider's six positions are the units 0..5 used by kCasosPaso, and the count slider
  // runs 1..24.
  EXPECT_EQ(Dentro(f).BarraPeriodos->minimum(), 0);
  EXPECT_EQ(Dentro(f).BarraPeriodos->maximum(), 5);
  EXPECT_EQ(Dentro(f).BarraNumPeriodos->minimum(), 1);
  EXPECT_EQ(Dentro(f).BarraNumPeriodos->maximum(), 24);
  // Checked before the loop moves the sliders: the window starts at unit 0 with a count of 1.
  EXPECT_EQ(Texto(Dentro(f).EtqNumPeriodos->text()), "Paso: 1 minuto") << "start position";
  for (const CasoPaso& c : kCasosPaso) {
    SCOPED_TRACE(c.etiqueta);
    // TextoEtiquetaPaso must give the same text the label shows after the sliders move. The label
    // is checked against the same row just after.
    EXPECT_EQ(TextoEtiquetaPaso(c.unidad, c.n), c.etiqueta);
    // Setting the slider values triggers the labels' update. No further call is made before the
    // labels are read.
    Dentro(f).BarraPeriodos->setValue(c.unidad);
    Dentro(f).BarraNumPeriodos->setValue(c.n);
    EXPECT_EQ(Texto(Dentro(f).EtqNumPeriodos->text()), c.etiqueta);
    EXPECT_EQ(Texto(Dentro(f).EtqPeriodo->text()), c.plural);
  }
}

// Oddity kept: the unit names are fixed Spanish in every language; only "Paso" is translated.
TEST_F(MenuFuerzas, UnitNamesStaySpanishInAnotherLanguage) {
  TFormMenuFuerzas& f = Ventana();
  // Unit 2 with a count of 5, set in Spanish before the switch, so the label is retranslated by
  // the language change alone.
  Dentro(f).BarraPeriodos->setValue(2);
  Dentro(f).BarraNumPeriodos->setValue(5);
  astro::CambiaIdioma("EN");
  EXPECT_EQ(Texto(Dentro(f).EtqNumPeriodos->text()), "Step: 5 días");
  EXPECT_EQ(Texto(Dentro(f).EtqPeriodo->text()), "Días");
}

// Beyond the polar circle the wheel's houses are Porphyry's (2005-06-21 03:13:05 UTC at
// Tromsø): the line under the wheel says so in the window's language, and the hint comes back
// with a chart whose cusps are in order (Madrid). A language change translates the warning.
TEST_F(MenuFuerzas, PorphyryHousesTakeTheLineUnderTheWheel) {
  // One language's two texts for the line under the wheel: the Porphyry warning and the usual
  // hint.
  struct Caso {
    const char* idioma;
    const char* aviso;
    const char* pista;
  };
  const Caso casos[] = {
      {"ES", "Casas Porfirio: en esta latitud las casas Placidus no están definidas a esta hora.",
       "Lleva el ratón a los símbolos para más info. Botón derecho para copiar el gráfico."},
      {"CA", "Cases Porfiri: en aquesta latitud i hora les cases Placidus no estan definides.",
       "Passa el ratolí pels símbols per a més info. Botó dret per copiar el gràfic."},
      {"FR", "Maisons Porphyre : pas de maisons Placidus à cette latitude à cette heure.",
       "Survolez les symboles pour plus d'infos. Clic droit pour copier le graphique."},
      {"EN", "Porphyry houses: at this latitude the Placidus houses are not defined at this time.",
       "Hover over the symbols for more info. Right-click to copy the chart."},
  };
  TFormMenuFuerzas& f = Ventana();
  THoraYLugar& H = Natal();
  // Sets a latitude inside the polar circle and a moment given to the second, then redraws so the
  // line under the wheel is updated from the new wheel.
  const auto Tromso = [&] {
    H.Latitud = 69.65;
    H.Longitud = 18.96;
    // 5.0 / 86400 adds five seconds as a fraction of a day.
    astro::AsignaFechaHoraUTC(H, Momento(2005, 6, 21, 3, 13) + 5.0 / 86400);
    Dentro(f).RepintaCarta();
  };
  // Changes only the coordinates. The moment stays the Tromsø one, so the hint's return is due to
  // the latitude.
  const auto Madrid = [&] {
    H.Latitud = 40.4168;
    H.Longitud = -3.7038;
    Dentro(f).RepintaCarta();
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.idioma);
    // The language is switched before the redraw here. The last block below switches it after the
    // redraw.
    astro::CambiaIdioma(c.idioma);
    Tromso();
    EXPECT_EQ(Texto(Dentro(f).EtqInfoGrafico->text()), c.aviso);
    Madrid();
    EXPECT_EQ(Texto(Dentro(f).EtqInfoGrafico->text()), c.pista);
  }
  astro::CambiaIdioma("ES");
  // The warning is drawn in Spanish, then the language changes with no redraw. The label must
  // follow the language change on its own.
  Tromso();
  astro::CambiaIdioma("EN");
  EXPECT_EQ(Texto(Dentro(f).EtqInfoGrafico->text()), casos[3].aviso);
}

TEST_F(MenuFuerzas, PlayButtonsStateMachine) {
  // One button press and the play state expected after it. SentidoPlay is +1 or -1.
  struct Paso {
    const char* boton;
    bool jugando;  // expected after the click
    int sentido;
  };
  // The play rules: forward from stopped plays +1; back while +1 reverses and keeps playing;
  // back again pauses; forward while -1 reverses; forward again pauses; one-step buttons stop.
  const Paso pasos[] = {
      {"delante", true, 1}, {"atras", true, -1},      {"atras", false, -1}, {"atras", true, -1},
      {"delante", true, 1}, {"delante", false, 1},    {"delante", true, 1}, {"atrasUno", false, -1},
      {"delante", true, 1}, {"delanteUno", false, 1},
  };
  TFormMenuFuerzas& f = Ventana();
  // The table assumes a stopped timer and direction +1 at the start.
  ASSERT_FALSE(Dentro(f).TimerPlay->isActive());
  ASSERT_EQ(Dentro(f).SentidoPlay, 1);
  int n = 0;
  for (const Paso& p : pasos) {
    SCOPED_TRACE(std::to_string(n++) + " " + p.boton);
    const std::string b = p.boton;
    // The click handlers are called directly, so the table does not depend on the buttons being
    // visible or on mouse delivery.
    if (b == "delante") Dentro(f).BotonHaciaDelanteClick();
    if (b == "atras") Dentro(f).BotonHaciaAtrasClick();
    if (b == "atrasUno") Dentro(f).BotonAtrasUnoClick();
    if (b == "delanteUno") Dentro(f).BotonDelanteUnoClick();
    EXPECT_EQ(Dentro(f).TimerPlay->isActive(), p.jugando);
    EXPECT_EQ(Dentro(f).SentidoPlay, p.sentido);
    // The play timer's interval is checked only while it plays.
    if (p.jugando) { EXPECT_EQ(Dentro(f).TimerPlay->interval(), 100); }
  }
}

TEST_F(MenuFuerzas, OneStepButtonsStepOnceInTheirDirection) {
  TFormMenuFuerzas& f = Ventana();
  THoraYLugar& H = Natal();
  astro::AsignaFechaHoraUTC(H, Momento(2000, 1, 1, 12, 0));
  // Unit 1 (hours) with a count of 3, so each step is 3 hours.
  Dentro(f).BarraPeriodos->setValue(1);
  Dentro(f).BarraNumPeriodos->setValue(3);
  const int antes = f.VecesRepintada();
  // 12:00 plus 3 hours gives 15:00. The UTC field is refreshed by the same click.
  QTest::mouseClick(Dentro(f).BotonDelanteUno, Qt::LeftButton);
  EXPECT_NEAR(H.FechaHoraUTC, Momento(2000, 1, 1, 15, 0), 1e-9);
  EXPECT_EQ(Texto(Dentro(f).TxtHoraUTC->text()), "15:00:00");
  QTest::mouseClick(Dentro(f).BotonAtrasUno, Qt::LeftButton);
  QTest::mouseClick(Dentro(f).BotonAtrasUno, Qt::LeftButton);
  // Two steps back from 15:00: 15 - 2 * 3 = 9, so 09:00.
  EXPECT_NEAR(H.FechaHoraUTC, Momento(2000, 1, 1, 9, 0), 1e-9);
  EXPECT_EQ(f.VecesRepintada(), antes + 3) << "each step redraws";
}

TEST_F(MenuFuerzas, PlayTimerStepsAndRedraws) {
  TFormMenuFuerzas& f = Ventana();
  THoraYLugar& H = Natal();
  astro::AsignaFechaHoraUTC(H, Momento(2000, 1, 1, 12, 0));
  // Unit 2 is days. The count is left at the slider's start value of 1, so each tick moves one
  // day.
  Dentro(f).BarraPeriodos->setValue(2);
  Dentro(f).BotonHaciaAtrasClick();  // against +1: plays backwards
  const int antes = f.VecesRepintada();
  // The tick handler is called directly instead of waiting on the 100 ms timer. Two ticks at -1
  // day from 2000-01-01 12:00 give 1999-12-30 12:00.
  Dentro(f).TimerPlayTimer();
  Dentro(f).TimerPlayTimer();
  EXPECT_NEAR(H.FechaHoraUTC, Momento(1999, 12, 30, 12, 0), 1e-9);
  EXPECT_EQ(f.VecesRepintada(), antes + 2);
}

// One case of stepping the moment. The fields follow the period and count sliders, a direction,
// the expected date-time number and its UTC texts, and a step count.
struct CasoMomento {
  const char* caso;
  double utc;  // start, in date-time numbers (source: the day count's definition)
  int unidad, n, sentido;
  double esperado;
  const char* fecha;
  const char* hora;
  int veces = 1;  // steps taken
};
// 1899-12-30 06:00 is 0.25; 1899-12-29 06:00 is -1.25 (the fraction counts forward from
// midnight on both sides of day 0), where plain 0.25 - 1 = -0.75 would read 18:00.
const CasoMomento kCasosMomento[] = {
    {"day back across day 0", 0.25, 2, 1, -1, -1.25, "29/12/1899", "06:00:00"},
    {"day forward across day 0", -1.25, 2, 1, 1, 0.25, "30/12/1899", "06:00:00"},
    {"24 hours are one day", Momento(2020, 3, 28, 12, 0), 1, 24, 1, Momento(2020, 3, 29, 12, 0), "29/03/2020",
     "12:00:00"},
    // 18 minutes, five times: 90 minutes.
    {"90 minutes back", Momento(2020, 1, 1, 0, 30), 0, 18, -1, Momento(2019, 12, 31, 23, 0), "31/12/2019", "23:00:00",
     5},
    {"one year of 365 days", Momento(2001, 3, 1, 0, 0), 5, 1, 1, Momento(2002, 3, 1, 0, 0), "01/03/2002", "00:00:00"},
};

TEST_F(MenuFuerzas, MomentSteppingTable) {
  TFormMenuFuerzas& f = Ventana();
  for (const CasoMomento& c : kCasosMomento) {
    SCOPED_TRACE(c.caso);
    THoraYLugar& H = Natal();
    // Every case sets its own start, because the cases share the window and each starts from the
    // previous case's moment.
    astro::AsignaFechaHoraUTC(H, c.utc);
    Dentro(f).BarraPeriodos->setValue(c.unidad);
    Dentro(f).BarraNumPeriodos->setValue(c.n);
    // The direction is set directly. AvanzaMomento reads SentidoPlay without any button or timer.
    Dentro(f).SentidoPlay = c.sentido;
    // Steps taken one at a time. In the 90-minute case, 00:30 - 5 * 18 min = 00:30 - 90 min gives
    // 23:00 on the day before.
    for (int i = 0; i < c.veces; ++i) Dentro(f).AvanzaMomento();
    // A tolerance of 1e-8 days, under 1 ms, because the steps add fractions of a day.
    EXPECT_NEAR(H.FechaHoraUTC, c.esperado, 1e-8);
    EXPECT_EQ(Texto(Dentro(f).TxtFechaUTC->text()), c.fecha);
    EXPECT_EQ(Texto(Dentro(f).TxtHoraUTC->text()), c.hora);
  }
}

TEST_F(MenuFuerzas, OfficialTimeChangeBelowHalfASecondKeepsTheMomentButRedraws) {
  TFormMenuFuerzas& f = Ventana();
  THoraYLugar& H = Natal();
  // Madrid in Spain, so official time follows the Spanish rules: summer UTC+2, winter UTC+1.
  astro::AsignaIDPais(H, "ES");
  astro::AsignaIDPoblacion(H, kMadrid);
  const double base = Momento(1985, 6, 21, 14, 30);
  // 0.4 s after 14:30:00. The field shows whole seconds, so it reads 14:30:00, 0.4 s from the
  // stored moment.
  astro::AsignaFechaHoraOficial(H, base + 0.4 / 86400.0);
  Dentro(f).MuestraFechasHoras();
  ASSERT_EQ(Texto(Dentro(f).TxtHoraOficial->text()), "14:30:00");
  const double utc = H.FechaHoraUTC;
  int antes = f.VecesRepintada();
  // Rereads both official fields. The text gives 14:30:00, which is less than half a second from
  // the stored moment, so the stored moment is kept and the chart is still redrawn once.
  Dentro(f).TxtFechaHoraOficialEditingDone();
  EXPECT_DOUBLE_EQ(H.FechaHoraUTC, utc) << "0.4 s apart: unchanged";
  EXPECT_EQ(f.VecesRepintada(), antes + 1) << "but redrawn";

  // A typed time one second later is applied through the zone (Madrid, summer: UTC+2).
  Dentro(f).TxtHoraOficial->setText("14:30:01");
  antes = f.VecesRepintada();
  Dentro(f).TxtFechaHoraOficialEditingDone();
  EXPECT_NEAR(H.FechaHoraOficial, base + 1 / 86400.0, 1e-9);
  EXPECT_EQ(Texto(Dentro(f).TxtHoraUTC->text()), "12:30:01");
  EXPECT_EQ(Texto(Dentro(f).TxtOffset->text()), "+2");
  EXPECT_EQ(f.VecesRepintada(), antes + 1);

  // Unreadable texts: today, and 00:00.
  Dentro(f).TxtFechaOficial->setText("nada");
  Dentro(f).TxtHoraOficial->setText("xx");
  Dentro(f).TxtFechaHoraOficialEditingDone();
  EXPECT_EQ(Texto(Dentro(f).TxtHoraOficial->text()), "00:00:00");
}

TEST_F(MenuFuerzas, NowButtonSetsTheCurrentMoment) {
  TFormMenuFuerzas& f = Ventana();
  astro::AsignaIDPais(Natal(), "ES");
  astro::AsignaIDPoblacion(Natal(), kMadrid);
  astro::AsignaFechaHoraUTC(Natal(), Momento(1950, 1, 1, 0, 0));
  // The fake clock's first function is the computer's local time and the second is UTC (see the
  // California test). The UTC field takes 09:20 from the second.
  tk::FijaReloj([] { return Momento(2024, 1, 15, 10, 20); }, [] { return Momento(2024, 1, 15, 9, 20); });
  const int antes = f.VecesRepintada();
  // Madrid in January is UTC+1, so the official time is 09:20 + 1 = 10:20.
  Dentro(f).BotonAhoraClick();
  EXPECT_EQ(Texto(Dentro(f).TxtFechaUTC->text()), "15/01/2024");
  EXPECT_EQ(Texto(Dentro(f).TxtHoraUTC->text()), "09:20:00");
  EXPECT_EQ(Texto(Dentro(f).TxtHoraOficial->text()), "10:20:00") << "Madrid in winter is UTC+1";
  EXPECT_EQ(f.VecesRepintada(), antes + 1);
}

// The four setting combinations of the forces' point set.
TEST_F(MenuFuerzas, ForcesRequirementsTable) {
  using enum astro::TPuntoAstro;
  using enum astro::TTipoAspecto;
  // A pair of settings and the body set the forces requirements must hold for it. With
  // TransOKpuntuar off, Uranus, Neptune and Pluto leave the set. With NodosVerdaderos on, the true
  // nodes replace the mean ones.
  struct Caso {
    bool transOK, verdaderos;
    astro::TConjuntoAstros astros;
  };
  const Caso casos[] = {
      {true, false,
       Conjunto({ptSol, ptLuna, ptMercurio, ptVenus, ptMarte, ptJupiter, ptSaturno, ptUrano, ptNeptuno, ptPluton,
                 ptNodoNorte, ptNodoSur, ptSpica, ptRegulus, ptAlgol})},
      {true, true,
       Conjunto({ptSol, ptLuna, ptMercurio, ptVenus, ptMarte, ptJupiter, ptSaturno, ptUrano, ptNeptuno, ptPluton,
                 ptNodoNorteVerdadero, ptNodoSurVerdadero, ptSpica, ptRegulus, ptAlgol})},
      {false, false,
       Conjunto({ptSol, ptLuna, ptMercurio, ptVenus, ptMarte, ptJupiter, ptSaturno, ptNodoNorte, ptNodoSur, ptSpica,
                 ptRegulus, ptAlgol})},
      {false, true,
       Conjunto({ptSol, ptLuna, ptMercurio, ptVenus, ptMarte, ptJupiter, ptSaturno, ptNodoNorteVerdadero,
                 ptNodoSurVerdadero, ptSpica, ptRegulus, ptAlgol})},
  };
  // One expected aspect row: the aspect code, the B-side body set and the key suffix its orb and
  // partil settings use.
  struct Req {
    int tipo;
    astro::TConjuntoAstros b;
    const char* clave;
  };
  TFormMenuFuerzas& f = Ventana();
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string("TransOKpuntuar ") + (c.transOK ? "1" : "0") + ", NodosVerdaderos " +
                 (c.verdaderos ? "1" : "0"));
    // PonConfig sets the setting the requirements are read from. The next FijaRequisitosFuerzas
    // call sees it.
    astro::PonConfig("TransOKpuntuar", c.transOK ? "1" : "0");
    astro::PonConfig("NodosVerdaderos", c.verdaderos ? "1" : "0");
    // The decimal comma is the settings' format: "3,5" must read as 3.5.
    astro::PonConfig("OrbeCasaSiguiente", "3,5");
    // Distinct orbs 1,5 .. 11,5 and partil on for the even rows, so a swapped row shows.
    const Req reqs[] = {
        {taConjuncion, Conjunto({ptVenus, ptJupiter}), "ConjJupiterVenus"},
        {taTrigono, Conjunto({ptVenus, ptJupiter}), "TrigonoJupiterVenus"},
        {taSextil, Conjunto({ptVenus, ptJupiter}), "SextilJupiterVenus"},
        {taConjuncion, Conjunto({ptMarte, ptSaturno}), "ConjMarteSaturno"},
        {taOposicion, Conjunto({ptMarte, ptSaturno}), "OposMarteSaturno"},
        {taCuadratura, Conjunto({ptMarte, ptSaturno}), "CuadraMarteSaturno"},
        {taConjuncion, Conjunto({ptRegulus}), "ConjRegulus"},
        {taConjuncion, Conjunto({ptSpica}), "ConjSpica"},
        {taConjuncion, Conjunto({ptAlgol}), "ConjAlgol"},
        {taConjuncion, Conjunto({c.verdaderos ? ptNodoNorteVerdadero : ptNodoNorte}), "ConjNodoNorte"},
        {taConjuncion, Conjunto({c.verdaderos ? ptNodoSurVerdadero : ptNodoSur}), "ConjNodoSur"},
    };
    // Row i gets orb "i+1,5" and partil on for even i. Row 0 reads "1,5" = 1.5 and row 10 reads
    // "11,5" = 11.5, so rows in the wrong order show as a wrong orb.
    for (int i = 0; i < 11; ++i) {
      astro::PonConfig(std::string("Orbe") + reqs[i].clave, std::to_string(i + 1) + ",5");
      astro::PonConfig(std::string("Partil") + reqs[i].clave, i % 2 == 0 ? "1" : "0");
    }
    // Builds the forces requirements from the current settings into CartaActual.Requisitos,
    // replacing whatever the screen set there.
    Dentro(f).FijaRequisitosFuerzas();
    const astro::TRequisitosCarta& R = Dentro(f).CartaActual.Requisitos;
    EXPECT_EQ(Codigos(R.Astros), Codigos(c.astros));
    EXPECT_EQ(R.NodosVerdaderos, c.verdaderos);
    EXPECT_DOUBLE_EQ(R.OrbeCasaSiguiente, 3.5);
    // The forces requirements have no corner texts and no solar return.
    EXPECT_FALSE(R.InfoEsquinas);
    EXPECT_FALSE(R.RevolucionSolar);
    // Exactly eleven rows, in the order of reqs.
    ASSERT_EQ(R.Aspectos.size(), 11u);
    for (int i = 0; i < 11; ++i) {
      SCOPED_TRACE(reqs[i].clave);
      const astro::TAspectosMostrar& A = R.Aspectos[i];
      astro::TConjuntoAspectos tipo;
      tipo.set(reqs[i].tipo);
      EXPECT_EQ(A.Aspectos, tipo);
      // The A side is Sun to Pluto in every row and every case, including the cases where Uranus,
      // Neptune and Pluto are not in R.Astros.
      EXPECT_EQ(Codigos(A.AstrosA), Codigos(Conjunto({ptSol, ptLuna, ptMercurio, ptVenus, ptMarte, ptJupiter, ptSaturno,
                                                      ptUrano, ptNeptuno, ptPluton})));
      EXPECT_EQ(Codigos(A.AstrosB), Codigos(reqs[i].b));
      EXPECT_DOUBLE_EQ(A.Orbe, i + 1.5);
      EXPECT_EQ(A.Partil, i % 2 == 0);
    }
  }
  // Missing keys: orb 1.0, partil off.
  astro::ReiniciaConfig();
  Dentro(f).FijaRequisitosFuerzas();
  EXPECT_DOUBLE_EQ(Dentro(f).CartaActual.Requisitos.Aspectos[0].Orbe, 1.0);
  EXPECT_FALSE(Dentro(f).CartaActual.Requisitos.Aspectos[0].Partil);
  // OrbeCasaSiguiente falls back to 0.0 when its key is missing.
  EXPECT_DOUBLE_EQ(Dentro(f).CartaActual.Requisitos.OrbeCasaSiguiente, 0.0);
}

TEST_F(MenuFuerzas, ScreenRequirementsAndShownBodies) {
  using enum astro::TPuntoAstro;
  using enum astro::TTipoAspecto;
  TFormMenuFuerzas& f = Ventana();
  // Seven bodies, including both mean nodes, and three aspects. The ticks are set once and read
  // under both node settings.
  MarcaSolo(f, {ptSol, ptLuna, ptPluton, ptNodoNorte, ptNodoSur, ptCeres, ptSpica},
            {taConjuncion, taCuadratura, taQuincuncio});
  for (const bool verdaderos : {false, true}) {
    SCOPED_TRACE(verdaderos ? "true nodes" : "mean nodes");
    astro::PonConfig("NodosVerdaderos", verdaderos ? "1" : "0");
    astro::PonConfig("OrbeCasaSiguiente", "2,5");
    // The expected node codes follow the setting: the mean-node items stand for the true nodes
    // when NodosVerdaderos is on.
    const int norte = verdaderos ? ptNodoNorteVerdadero : ptNodoNorte;
    const int sur = verdaderos ? ptNodoSurVerdadero : ptNodoSur;
    // AstrosMostrados reads the ticked items, not the requirements, so it is checked before
    // FijaRequisitosPantalla.
    EXPECT_EQ(Codigos(Dentro(f).AstrosMostrados()),
              Codigos(Conjunto({ptSol, ptLuna, ptPluton, norte, sur, ptCeres, ptSpica})));
    Dentro(f).FijaRequisitosPantalla();
    const astro::TRequisitosCarta& R = Dentro(f).CartaActual.Requisitos;
    EXPECT_EQ(Codigos(R.Astros), Codigos(Conjunto({ptSol, ptLuna, ptPluton, norte, sur, ptCeres, ptSpica})));
    EXPECT_DOUBLE_EQ(R.OrbeCasaSiguiente, 2.5);
    // The screen wheel has corner texts, unlike the forces requirements.
    EXPECT_TRUE(R.InfoEsquinas);
    EXPECT_FALSE(R.RevolucionSolar);
    ASSERT_EQ(R.Aspectos.size(), 1u);
    const astro::TAspectosMostrar& A = R.Aspectos[0];
    // One row holding all ticked aspects as bits, for example 1 << taConjuncion for the
    // conjunction.
    EXPECT_EQ(A.Aspectos.to_ulong(), (1u << taConjuncion) | (1u << taCuadratura) | (1u << taQuincuncio));
    // Of the ticked bodies, only Sun, Moon and Pluto are on the A side; the nodes, Ceres and Spica
    // are on the B side only.
    EXPECT_EQ(Codigos(A.AstrosA), Codigos(Conjunto({ptSol, ptLuna, ptPluton})));
    EXPECT_EQ(Codigos(A.AstrosB),
              Codigos(Conjunto({ptSol, ptLuna, ptPluton, norte, sur, ptCeres, ptSpica, ptAscendente, ptMedioCielo})));
    // The screen row's orb is 5.0 with partil off. Neither is taken from the orb settings set
    // above.
    EXPECT_DOUBLE_EQ(A.Orbe, 5.0);
    EXPECT_FALSE(A.Partil);
  }
  // The items map back through their text in the language in use.
  astro::CambiaIdioma("FR");
  EXPECT_EQ(Codigos(Dentro(f).AstrosMostrados()),
            Codigos(Conjunto({ptSol, ptLuna, ptPluton, ptNodoNorteVerdadero, ptNodoSurVerdadero, ptCeres, ptSpica})));
}

TEST_F(MenuFuerzas, StartPlaceTable) {
  // One start-place setting combination: country, place name, id text, whether the window finds a
  // place, and the expected place id.
  struct Caso {
    const char* caso;
    const char* pais;
    const char* nombre;
    const char* id;
    bool resuelto;
    int poblacion;
  };
  // An id of "-1" means no id, so the name is searched. An id present, even with a name, is taken
  // as the id. An id or a country the table lacks, or no country at all, resolves nothing.
  const Caso casos[] = {
      {"no country", "", "Madrid", "3117735", false, -1},
      {"no id and no name", "ES", "", "-1", false, -1},
      {"name searched, best first", "ES", "Gandia", "-1", true, kGandia},
      {"name that finds nothing", "ES", "Zzzz", "-1", false, -1},
      {"id given", "ES", "", "3117735", true, kMadrid},
      {"id the table lacks", "ES", "Madrid", "999", false, -1},
      {"country the table lacks", "XX", "Madrid", "3117735", false, -1},
  };
  TFormMenuFuerzas& f = Ventana();
  // A fake clock, so the UTC fields of a resolved place can be checked as "now".
  tk::FijaReloj([] { return Momento(2024, 1, 15, 10, 20); }, [] { return Momento(2024, 1, 15, 9, 20); });
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    astro::PonConfig("PaisAlInicio", c.pais);
    astro::PonConfig("PoblacionAlInicio", c.nombre);
    astro::PonConfig("IDPoblacionAlInicio", c.id);
    // Clears the natal place each round. An unresolved case can then show that the chart was left
    // alone, by its id staying -1.
    astro::LimpiaHoraYLugar(Natal());
    const int antes = f.VecesRepintada();
    // VaAPoblacionInicio returns whether a place was found. Only on success does it move the
    // chart, set now and redraw once.
    EXPECT_EQ(Dentro(f).VaAPoblacionInicio(), c.resuelto);
    if (c.resuelto) {
      EXPECT_EQ(Natal().IDPais, c.pais);
      EXPECT_EQ(Natal().IDPoblacion, c.poblacion);
      // Every resolved case is in Spain, and with no language applied the country shows under the
      // table's English name.
      EXPECT_EQ(Texto(Dentro(f).TxtPais->text()), "Spain") << "no language applied: the table's English name";
      EXPECT_EQ(Texto(Dentro(f).TxtPoblacion->text()), c.poblacion == kGandia ? "Gandia" : "Madrid");
      EXPECT_EQ(Texto(Dentro(f).TxtFechaUTC->text()), "15/01/2024") << "now";
      EXPECT_EQ(Texto(Dentro(f).TxtHoraUTC->text()), "09:20:00") << "now";
      EXPECT_EQ(f.VecesRepintada(), antes + 1);
    } else {
      EXPECT_EQ(Natal().IDPoblacion, -1) << "the chart is left alone";
      EXPECT_EQ(f.VecesRepintada(), antes);
    }
  }
}

TEST_F(MenuFuerzas, StartsAtTheStartPlaceOrTheUsersCountry) {
  // Environment changes made through entorno last for this test.
  prueba::EntornoTemporal entorno;
  // A French locale, so the user's country is France when the start place cannot be used.
  entorno.Fija("LC_ALL", "fr_FR.UTF-8");
  // The name carries a region in brackets and there is no id, so the place is found by name.
  Opciones({{"PaisAlInicio", "ES"},
            {"PoblacionAlInicio", "Salamanca (Madrid)"},
            {"IDPoblacionAlInicio", "-1"},
            {"Idioma", "ES"}});
  TFormMenuFuerzas& f = Ventana();
  // The place found by the name search for "Salamanca (Madrid)".
  EXPECT_EQ(Natal().IDPoblacion, 6544491);
  // The place field shows the name without the bracketed part.
  EXPECT_EQ(Texto(Dentro(f).TxtPoblacion->text()), "Salamanca");
  // Idioma ES shows the country's Spanish name.
  EXPECT_EQ(Texto(Dentro(f).TxtPais->text()), "España");
  EXPECT_TRUE(Dentro(f).CartaDibujada);

  // Home with an unresolvable start place: the locale's country and its capital.
  astro::PonConfig("PaisAlInicio", "");
  QTest::mouseClick(Dentro(f).BotonIrACasa, Qt::LeftButton);
  EXPECT_EQ(Natal().IDPais, "FR");
  EXPECT_EQ(Natal().IDPoblacion, kParis);
  // The language is still Spanish, so France shows as "Francia".
  EXPECT_EQ(Texto(Dentro(f).TxtPais->text()), "Francia");
  EXPECT_EQ(Texto(Dentro(f).TxtPoblacion->text()), "Paris");

  // Under the C locale there is no country.
  entorno.Fija("LC_ALL", "C");
  QTest::mouseClick(Dentro(f).BotonIrACasa, Qt::LeftButton);
  EXPECT_EQ(Natal().IDPais, "");
  EXPECT_EQ(Natal().IDPoblacion, -1);
  EXPECT_EQ(Texto(Dentro(f).TxtPais->text()), "País desconocido");
  EXPECT_EQ(Texto(Dentro(f).TxtPoblacion->text()), "Población desconocida");
}

TEST_F(MenuFuerzas, LoadsTheMenuOptionsFromTheSettings) {
  // Four kinds of setting read at creation: the report length, a body turned on, a body turned
  // off, an aspect turned on, and the language.
  Opciones({{"VerbosidadFuerzas", "0"},
            {"MostrarCeres", "1"},
            {"MostrarSol", "0"},
            {"MostrarQuincuncio", "1"},
            {"Idioma", "CA"}});
  TFormMenuFuerzas& f = Ventana();
  EXPECT_EQ(Dentro(f).OpcVerbosidad->ItemIndex(), 0);
  // Ceres is off in the first-run defaults, so being ticked here comes from the setting.
  EXPECT_TRUE(ItemAstro(f, astro::ptCeres)->isChecked());
  EXPECT_FALSE(ItemAstro(f, astro::ptSol)->isChecked());
  EXPECT_TRUE(ItemAstro(f, astro::ptLuna)->isChecked()) << "first-run default";
  // Index 5 is the quincunx and index 1 the semisextile.
  EXPECT_TRUE(Dentro(f).ItemsAspectos[5]->isChecked());
  EXPECT_FALSE(Dentro(f).ItemsAspectos[1]->isChecked()) << "semisextile off by default";
  EXPECT_EQ(tk::IdiomaActual(), "CA");
  EXPECT_EQ(Texto(Dentro(f).BotonExpandirAstrosMostrar->text()), "Astres");
  EXPECT_EQ(Texto(Dentro(f).OpcVerbosidad->Boton(0)->text()), "Breu");

  // Reading a setting at creation does not write it back. The ini still holds the value Opciones
  // wrote, and this also shows that loading the item did not store it again.
  EXPECT_EQ(tk::LeeIni("OpcUsuario", "VerbosidadFuerzas", ""), "0") << "not written back at creation";
  // Choosing a length stores it, by the mouse or the arrow keys.
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  // A click on the second button selects item 1 and stores it at once.
  QTest::mouseClick(Dentro(f).OpcVerbosidad->Boton(1), Qt::LeftButton);
  EXPECT_EQ(tk::LeeIni("OpcUsuario", "VerbosidadFuerzas", ""), "1");
  // The right arrow key on button 1 moves the choice to item 2, and that too is stored.
  QTest::keyClick(Dentro(f).OpcVerbosidad->Boton(1), Qt::Key_Right);
  EXPECT_EQ(Dentro(f).OpcVerbosidad->ItemIndex(), 2);
  EXPECT_EQ(tk::LeeIni("OpcUsuario", "VerbosidadFuerzas", ""), "2");
}

// Oddity kept: on a Spanish system the first start asks for the catalogue "Spani", which
// matches none; the setting stays empty so the next start tries again.
TEST_F(MenuFuerzas, SystemLanguageNameThatMatchesNoCatalogueAppliesNone) {
  // A language name that matches no catalogue.
  Opciones({{"Idioma", "Spani"}});
  TFormMenuFuerzas& f = Ventana();
  // No catalogue is applied: the current language is empty and the stored setting is emptied, not
  // left as "Spani".
  EXPECT_EQ(tk::IdiomaActual(), "");
  EXPECT_EQ(tk::LeeIni("OpcUsuario", "Idioma", "?"), "");
  // The texts stay the built-in Spanish ones.
  EXPECT_EQ(Texto(Dentro(f).BotonExpandirAstrosMostrar->text()), "Astros");
}

TEST_F(MenuFuerzas, LanguageButtonsSwitchTheLanguageAndRedraw) {
  // A start place by id in Spain, so the country field has a name to retranslate.
  Opciones({{"PaisAlInicio", "ES"}, {"IDPoblacionAlInicio", "3117735"}});
  TFormMenuFuerzas& f = VentanaVisible();
  const int antes = f.VecesRepintada();
  // The click applies English, stores it as the language setting, retranslates the controls and
  // the place names, and asks for a redraw of the wheel.
  QTest::mouseClick(Dentro(f).BotonEN, Qt::LeftButton);
  EXPECT_EQ(tk::IdiomaActual(), "EN");
  EXPECT_EQ(tk::LeeIni("OpcUsuario", "Idioma", ""), "EN");
  EXPECT_EQ(Texto(Dentro(f).BotonExpandirAstrosMostrar->text()), "Bodies");
  EXPECT_EQ(Texto(Dentro(f).ItemsAstros[0]->text()), "Sun");
  EXPECT_EQ(Texto(Dentro(f).OpcVerbosidad->Boton(1)->text()), "Medium");
  EXPECT_EQ(Texto(Dentro(f).TxtPais->text()), "Spain") << "the place names follow";
  EXPECT_TRUE(Dentro(f).TimerRepintar->isActive()) << "the wheel's texts change too";
  // One redraw once the timer fires, and no loop after it.
  EXPECT_EQ(RepintadasAlDisparar(f), antes + 1);
  QTest::mouseClick(Dentro(f).BotonFR, Qt::LeftButton);
  // Each language button retranslates the country name, here Spain in French and then in Spanish.
  EXPECT_EQ(Texto(Dentro(f).TxtPais->text()), "Espagne");
  QTest::mouseClick(Dentro(f).BotonES, Qt::LeftButton);
  EXPECT_EQ(Texto(Dentro(f).TxtPais->text()), "España");
  EXPECT_EQ(Texto(Dentro(f).ItemsAstros[0]->text()), "Sol");
}

// The cached picture: a burst of size changes or dropped pictures becomes one redraw
// 100 ms after the last, and painting the fresh picture asks for nothing more. Before each
// change the timer is left running with a long delay: only a restart brings it back to 100 ms.
TEST_F(MenuFuerzas, BurstOfResizesGivesOneRedrawAndNoLoop) {
  TFormMenuFuerzas& f = VentanaVisible();
  ASSERT_FALSE(Dentro(f).TimerRepintar->isActive()) << "settled";
  // Count after settling. The idle paint below must not change it.
  const int antes = f.VecesRepintada();
  Asienta(f);
  EXPECT_FALSE(Dentro(f).TimerRepintar->isActive());
  EXPECT_EQ(f.VecesRepintada(), antes) << "painting an idle window does not redraw";

  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE("resize " + std::to_string(i));
    // Starting the timer with a one-minute delay first means the 100 ms interval seen after the
    // resize can only come from a restart.
    Dentro(f).TimerRepintar->start(60000);
    // Every size in the loop is new, from 872 x 620 to 899 x 638, so every resize delivers a
    // resize event.
    f.resize(869 + 3 * i, 618 + 2 * i);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(Dentro(f).TimerRepintar->isActive());
    EXPECT_EQ(Dentro(f).TimerRepintar->interval(), 100) << "each change restarts the delay";
  }
  // No resize drew anything; each only restarted the delay.
  EXPECT_EQ(f.VecesRepintada(), antes) << "nothing drawn during the burst";
  EXPECT_EQ(RepintadasAlDisparar(f), antes + 1);
  // The redrawn picture's pixel size equals the box size. The test screen's scale is 1 here, so
  // the picture needs no ratio.
  EXPECT_EQ(Dentro(f).ImagenDoc->Imagen().size(), Dentro(f).ImagenDoc->size());

  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("dropped picture " + std::to_string(i));
    Dentro(f).TimerRepintar->start(60000);
    // BorraImagenCarta drops the cached picture. The paint that follows must ask for a redraw, and
    // the delay restarts each time.
    Dentro(f).BorraImagenCarta();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Dentro(f).TimerRepintar->interval(), 100);
  }
  EXPECT_TRUE(Dentro(f).TimerRepintar->isActive());
  // The picture stays dropped until the timer fires, and nothing is drawn meanwhile.
  EXPECT_TRUE(Dentro(f).ImagenDoc->Imagen().isNull());
  EXPECT_EQ(f.VecesRepintada(), antes + 1);
  EXPECT_EQ(RepintadasAlDisparar(f), antes + 2);
}

TEST_F(MenuFuerzas, ClosingAModalWindowRedrawsOnce) {
  TFormMenuFuerzas& f = VentanaVisible();
  const int antes = f.VecesRepintada();
  // A plain dialog. That it is modal matters, not what it shows.
  QDialog modal(&f);
  modal.setModal(true);
  // A zero-delay timer with the dialog as context accepts it from inside exec's loop, so exec
  // returns at once.
  QTimer::singleShot(0, &modal, [&modal] { modal.accept(); });
  modal.exec();
  // Ending the modal loop restarted the repaint timer. The firing below gives exactly one redraw.
  EXPECT_TRUE(Dentro(f).TimerRepintar->isActive());
  EXPECT_EQ(RepintadasAlDisparar(f), antes + 1);

  // The settings menu, shown modally as its button will show it.
  TFormConfig config(&f);
  // The settings window, run through exec and closed from inside its loop like the plain dialog.
  QTimer::singleShot(0, &config, [&config] { config.close(); });
  config.exec();
  EXPECT_TRUE(Dentro(f).TimerRepintar->isActive()) << "after the settings menu";
  EXPECT_EQ(RepintadasAlDisparar(f), antes + 2);

  // A window that is not modal changes nothing when it goes.
  QDialog libre(&f);
  libre.show();
  Asienta(libre);
  libre.hide();
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(Dentro(f).TimerRepintar->isActive()) << "no redraw coming";
  EXPECT_EQ(f.VecesRepintada(), antes + 2);
}

// The wheel drawn while the window is made already holds the ticked bodies (the Sun's hover
// box) and none of the unticked ones (Ceres is off in the first-run defaults).
TEST_F(MenuFuerzas, FirstWheelShowsTheChosenBodies) {
  TFormMenuFuerzas& f = Ventana();
  // Counts the single redraw done while the window was made. No show or paint has happened yet.
  ASSERT_EQ(f.VecesRepintada(), 1) << "drawn once while made";
  bool sol = false, ceres = false;
  // rfind(x, 0) == 0 tests whether the box text starts with x. Each flag is set when any box
  // starts with that body's name.
  for (const informes::TCajaInfo& c : Dentro(f).CajasImagen) {
    sol = sol || c.TextoCaja.rfind("Sol - ", 0) == 0;
    ceres = ceres || c.TextoCaja.rfind("Ceres - ", 0) == 0;
  }
  EXPECT_TRUE(sol);
  EXPECT_FALSE(ceres);
}

TEST_F(MenuFuerzas, RepaintTimerDrawsNothingBeforeTheFirstWheel) {
  TFormMenuFuerzas& f = Ventana();
  // Clears CartaDibujada by hand to stand for the state before the first wheel.
  Dentro(f).CartaDibujada = false;
  const int antes = f.VecesRepintada();
  // The repaint handler is called directly. With no wheel drawn yet it draws nothing.
  Dentro(f).TimerRepintarTimer();
  EXPECT_EQ(f.VecesRepintada(), antes);
  Dentro(f).CartaDibujada = true;
  // With the flag set again, the same handler draws once.
  Dentro(f).TimerRepintarTimer();
  EXPECT_EQ(f.VecesRepintada(), antes + 1);
}

// A rectangular hover box from left, top, right and bottom, in the picture's pixels, with its
// text.
informes::TCajaInfo Rect(int l, int t, int r, int b, const char* texto) {
  informes::TCajaInfo c;
  c.TipoCaja = informes::TTipoCaja::Rectangulo;
  c.RectCaja = {l, t, r, b};
  c.TextoCaja = texto;
  return c;
}

TEST_F(MenuFuerzas, HoverBoxListsEveryBoxUnderThePointer) {
  TFormMenuFuerzas& f = VentanaVisible();
  // Three boxes: two overlapping the point and one far from it. The order here is the order of the
  // lines in the hint.
  Dentro(f).CajasImagen = {Rect(100, 100, 140, 140, "t1"), Rect(10, 10, 20, 20, "lejos"),
                           Rect(120, 120, 160, 160, "t2")};
  // (130, 130) lies in t1's 100..140 and t2's 120..160 on both axes, and outside "lejos" at
  // 10..20.
  const QPoint p(130, 130);
  // Moves the pointer over the picture widget, so the window maps the point against the boxes.
  QTest::mouseMove(Dentro(f).ImagenDoc, p);
  QCoreApplication::sendPostedEvents();
  // Each box under the pointer gives one line, joined by "\r\n" in list order.
  ASSERT_EQ(Dentro(f).TextoMemoHint(), "t1\r\nt2");
  ASSERT_TRUE(Dentro(f).MemoHint->isVisible());
  const QFontMetrics fm(Dentro(f).MemoHint->font());
  // The widest line's advance.
  const int w = std::max(fm.horizontalAdvance("t1"), fm.horizontalAdvance("t2"));
  // Two lines, each one line of "Âq" in height plus 1 px. "Âq" gives the line height with an
  // accent above and a descender below.
  const int h = 2 * (fm.size(Qt::TextSingleLine, QString::fromUtf8("Âq")).height() + 1);
  // The logical dots per inch over 96 give the scale factor; at 96 dpi it is 1.0.
  const double dpi = f.screen()->logicalDotsPerInch() / 96.0;
  // Width is the widest line plus 12 px, scaled and rounded. For a 14 px line at 96 dpi, (14 + 12)
  // * 1.0 = 26. Height is the two lines plus 6 px.
  const int ancho = static_cast<int>(std::lround((w + 12) * dpi));
  const int alto = static_cast<int>(std::lround((h + 6) * dpi));
  EXPECT_EQ(Dentro(f).MemoHint->size(), QSize(ancho, alto));
  // The box sits 4 px above the pointer: its top is the picture's y plus the pointer's y, minus
  // the box height, minus 4.
  EXPECT_EQ(Dentro(f).MemoHint->y(), Dentro(f).ImagenDoc->y() + p.y() - alto - 4);
  // The box is centred on the pointer horizontally, half its width to the left.
  EXPECT_EQ(Dentro(f).MemoHint->x(), Dentro(f).ImagenDoc->x() + p.x() - ancho / 2);
  EXPECT_EQ(Dentro(f).MemoHint->palette().color(QPalette::Window), QColor(255, 255, 206)) << "13565951";

  // Outside every box the hint box goes.
  QTest::mouseMove(Dentro(f).ImagenDoc, QPoint(60, 60));
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(Dentro(f).MemoHint->isVisible());
  EXPECT_EQ(Dentro(f).TextoMemoHint(), "");
}

TEST_F(MenuFuerzas, HoverBoxesOfTheDrawnWheelAreInItsPixels) {
  TFormMenuFuerzas& f = VentanaVisible();
  // The wheel drawn at the shown size has recorded hover boxes.
  ASSERT_FALSE(Dentro(f).CajasImagen.empty()) << "the wheel records hover boxes";
  const informes::TCajaInfo& c = Dentro(f).CajasImagen.front();
  QPoint p;
  // The point is the middle of a rectangle or the centre of a circle. Polygon boxes have no simple
  // inside point here, so the test is skipped for them.
  if (c.TipoCaja == informes::TTipoCaja::Rectangulo)
    p = QPoint((c.RectCaja.Left + c.RectCaja.Right) / 2, (c.RectCaja.Top + c.RectCaja.Bottom) / 2);
  else if (c.TipoCaja == informes::TTipoCaja::Circulo)
    p = QPoint(c.CentroCaja.x, c.CentroCaja.y);
  else
    GTEST_SKIP() << "first box is a polygon";
  // The move handler is called directly with a point in the picture's pixels.
  Dentro(f).ImagenDocMouseMove(p);
  // find, not equality: other boxes may also lie under the point and add lines to the hint.
  EXPECT_NE(Dentro(f).TextoMemoHint().find(c.TextoCaja), std::string::npos);
  EXPECT_TRUE(Dentro(f).MemoHint->isVisible());
}

// On a screen of scale 2 the wheel settles drawn at the screen's pixels, twice the box's size
// each way and not doubled; its hover boxes lie within the box as the mouse sees it, and the
// copy keeps its 1200 x 1200 pixels.
TEST_F(MenuFuerzas, AtScaleTwoTheWheelIsSharpItsBoxesInTheBoxAndTheCopyKeepsItsSize) {
  // Without a screen at scale 2 the test returns at once and checks nothing.
  if (!prueba::EnPantallaEscalada(2)) return;
  TFormMenuFuerzas& f = VentanaVisible();
  TPaintBoxCarta& caja = *Dentro(f).ImagenDoc;
  // The picture is drawn at the screen's pixels, twice the box's logical size each way.
  EXPECT_EQ(caja.Imagen().size(), caja.size() * 2);
  // PixelesDoblados looks for a picture scaled up from half size. The grab of the box must not
  // show that.
  EXPECT_FALSE(prueba::PixelesDoblados(caja.grab().toImage()));
  const int antes = f.VecesRepintada();
  // A paint of the settled sharp picture at scale 2 must not ask for another redraw.
  Asienta(f);
  EXPECT_FALSE(Dentro(f).TimerRepintar->isActive()) << "painting the sharp picture asks for no redraw";
  EXPECT_EQ(f.VecesRepintada(), antes);
  ASSERT_FALSE(Dentro(f).CajasImagen.empty());
  // Rectangle boxes are checked to lie within the box in its logical coordinates, the ones the
  // mouse reports.
  for (const informes::TCajaInfo& c : Dentro(f).CajasImagen) {
    if (c.TipoCaja != informes::TTipoCaja::Rectangulo) continue;
    SCOPED_TRACE(c.TextoCaja);
    EXPECT_GE(c.RectCaja.Left, 0);
    EXPECT_LE(c.RectCaja.Right, caja.width());
    EXPECT_GE(c.RectCaja.Top, 0);
    EXPECT_LE(c.RectCaja.Bottom, caja.height());
  }
  QGuiApplication::clipboard()->clear();
  // The copy is drawn at 1200 x 1200 pixels whatever the screen's scale.
  Dentro(f).MenuCopiarClick();
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(1200, 1200));
}

TEST_F(MenuFuerzas, CopyPutsTheWheelWithoutCornerTextsOnTheClipboard) {
  TFormMenuFuerzas& f = Ventana();
  astro::AsignaIDPais(Natal(), "ES");
  astro::AsignaIDPoblacion(Natal(), kMadrid);
  astro::AsignaFechaHoraUTC(Natal(), Momento(2000, 1, 1, 12, 0));
  // Screen requirements, which have corner texts on. The copy must leave them out and then put
  // them back.
  Dentro(f).FijaRequisitosPantalla();
  ASSERT_TRUE(Dentro(f).CartaActual.Requisitos.InfoEsquinas);
  QGuiApplication::clipboard()->clear();
  Dentro(f).MenuCopiarClick();
  const QImage copia = QGuiApplication::clipboard()->image();
  EXPECT_EQ(copia.size(), QSize(1200, 1200));
  // The requirements after the copy are as before it.
  EXPECT_TRUE(Dentro(f).CartaActual.Requisitos.InfoEsquinas) << "restored";
  // The copy tells the user once, and the wait cursor's count is back to zero.
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, "Imagen copiada al portapapeles");
  EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Copiado");
  EXPECT_EQ(prueba::Mensajes().cursoresEspera, 0) << "the wait cursor is put back";

  // Two copies of the chart, one with the corner texts turned off. Both are drawn the way the copy
  // is drawn, for comparison.
  astro::TCartaAstral sin = Dentro(f).CartaActual;
  sin.Requisitos.InfoEsquinas = false;
  astro::TCartaAstral con = Dentro(f).CartaActual;
  const QImage esperada = informes::CartaABitmap(sin, 1200, 0xFFFFFF);
  const QImage conEsquinas = informes::CartaABitmap(con, 1200, 0xFFFFFF);
  // Both sides are converted to ARGB32, so only pixels are compared and the images' formats do not
  // matter.
  EXPECT_EQ(copia.convertToFormat(QImage::Format_ARGB32), esperada.convertToFormat(QImage::Format_ARGB32));
  EXPECT_NE(conEsquinas.convertToFormat(QImage::Format_ARGB32), esperada.convertToFormat(QImage::Format_ARGB32))
      << "the corner texts show in the other picture";
  // The background is white, matching the 0xFFFFFF passed for the expected picture.
  EXPECT_EQ(copia.pixelColor(2, 2), QColor(Qt::white));
}

TEST_F(MenuFuerzas, RightButtonOpensTheCopyMenu) {
  TFormMenuFuerzas& f = VentanaVisible();
  // The copy action's text, with its "&" mnemonic.
  EXPECT_EQ(Texto(Dentro(f).MenuCopiar->text()), "&Copiar");
  bool abierto = false, cerrado = false;
  // The zero timer is queued before the press. Once events are processed after the press it finds
  // the menu open, records that and closes it.
  QTimer::singleShot(0, &f, [&] {
    abierto = Dentro(f).PopupImagen->isVisible();
    Dentro(f).PopupImagen->close();
    cerrado = true;
  });
  // A right-button press over the picture opens the copy menu.
  QTest::mousePress(Dentro(f).ImagenDoc, Qt::RightButton, {}, QPoint(50, 50));
  // Spins the event loop until the queued timer has run.
  ASSERT_TRUE(EsperaHasta([&] { return cerrado; }));
  EXPECT_TRUE(abierto);
  EXPECT_TRUE(EsperaHasta([&f] { return !Dentro(f).PopupImagen->isVisible(); }));
}

TEST_F(MenuFuerzas, TickingABodyStoresItAndRedraws) {
  TFormMenuFuerzas& f = VentanaVisible();
  // Opens the body list through its button, as a user would.
  QTest::mouseClick(Dentro(f).BotonExpandirAstrosMostrar, Qt::LeftButton);
  ASSERT_TRUE(Dentro(f).GrupoAstrosMostrar->isVisible());
  EXPECT_FALSE(Dentro(f).GrupoAspectosMostrar->isVisible());
  QCheckBox* ceres = ItemAstro(f, astro::ptCeres);
  ASSERT_FALSE(ceres->isChecked());
  const int antes = f.VecesRepintada();
  // Clicks near the item's left edge, on its check mark, half way down.
  QTest::mouseClick(ceres, Qt::LeftButton, {}, QPoint(6, ceres->height() / 2));
  ASSERT_TRUE(ceres->isChecked());
  // The tick is stored both in the ini file and in the settings the window reads.
  EXPECT_EQ(tk::LeeIni("OpcUsuario", "MostrarCeres", ""), "1");
  EXPECT_EQ(astro::LeeConfigStr("MostrarCeres", ""), "1");
  // An aspect's key must not change when a body is ticked.
  EXPECT_EQ(tk::LeeIni("OpcUsuario", "MostrarSemiSextil", ""), "0") << "unchanged by a body click";
  EXPECT_TRUE(Dentro(f).CartaActual.Requisitos.Astros.test(astro::ptCeres));
  // The click drops the picture and leaves the drawing to the repaint timer.
  EXPECT_TRUE(Dentro(f).ImagenDoc->Imagen().isNull()) << "the picture is dropped";
  EXPECT_EQ(RepintadasAlDisparar(f), antes + 1);
  EXPECT_EQ(Dentro(f).ImagenDoc->Imagen().size(), Dentro(f).ImagenDoc->size());

  QTest::mouseClick(Dentro(f).BotonExpandirAspectosMostrar, Qt::LeftButton);
  // Opening the aspect list closes the body list.
  EXPECT_FALSE(Dentro(f).GrupoAstrosMostrar->isVisible()) << "one list at a time";
  ASSERT_TRUE(Dentro(f).GrupoAspectosMostrar->isVisible());
  QCheckBox* quincuncio = Dentro(f).ItemsAspectos[5];
  QTest::mouseClick(quincuncio, Qt::LeftButton, {}, QPoint(6, quincuncio->height() / 2));
  EXPECT_EQ(tk::LeeIni("OpcUsuario", "MostrarQuincuncio", ""), "1");
  // Index 5 in the aspect list is aspect code 6 in the screen requirements' single row.
  EXPECT_TRUE(Dentro(f).CartaActual.Requisitos.Aspectos[0].Aspectos.test(6));
  EXPECT_EQ(RepintadasAlDisparar(f), antes + 2);

  QTest::mouseClick(Dentro(f).BotonExpandirAspectosMostrar, Qt::LeftButton);
  // A second click on the same button closes its list.
  EXPECT_FALSE(Dentro(f).GrupoAspectosMostrar->isVisible()) << "the button toggles";
}

// The lists close by themselves 10 s after they open or after their last change. Before the
// change the timer is left running with a long delay: only a restart brings it back to 10 s.
TEST_F(MenuFuerzas, ChoiceListsCloseByThemselvesAndOnAClick) {
  TFormMenuFuerzas& f = VentanaVisible();
  Dentro(f).BotonExpandirAstrosMostrarClick();
  ASSERT_TRUE(Dentro(f).GrupoAstrosMostrar->isVisible());
  EXPECT_TRUE(Dentro(f).TimerCierreAstrosEtc->isActive());
  EXPECT_TRUE(Dentro(f).TimerCierreAstrosEtc->isSingleShot());
  EXPECT_EQ(Dentro(f).TimerCierreAstrosEtc->interval(), 10000);
  // A long delay is set by hand so that the 10 s interval after the click must come from a
  // restart.
  Dentro(f).TimerCierreAstrosEtc->start(60000);
  Dentro(f).ItemsAstros[3]->click();
  EXPECT_TRUE(Dentro(f).TimerCierreAstrosEtc->isActive());
  EXPECT_EQ(Dentro(f).TimerCierreAstrosEtc->interval(), 10000) << "the whole delay again after the change";
  EXPECT_TRUE(Dentro(f).GrupoAstrosMostrar->isVisible()) << "open until the timer fires";
  // Fires the close timer now instead of waiting 10 s.
  ASSERT_TRUE(prueba::DisparaTemporizador(Dentro(f).TimerCierreAstrosEtc));
  EXPECT_FALSE(Dentro(f).GrupoAstrosMostrar->isVisible()) << "closes by itself";

  Dentro(f).BotonExpandirAspectosMostrarClick();
  ASSERT_TRUE(Dentro(f).GrupoAspectosMostrar->isVisible());
  // A left click near the picture's bottom-left corner closes the open aspect list.
  QTest::mouseClick(Dentro(f).ImagenDoc, Qt::LeftButton, {}, QPoint(5, Dentro(f).ImagenDoc->height() - 5));
  EXPECT_FALSE(Dentro(f).GrupoAspectosMostrar->isVisible()) << "a click on the picture closes it";
}

TEST_F(MenuFuerzas, ChartNameEditing) {
  TFormMenuFuerzas& f = VentanaVisible();
  // Focus and selection first, so the typed text replaces the old name.
  Dentro(f).TxtNomCarta->setFocus();
  Dentro(f).TxtNomCarta->selectAll();
  QTest::keyClicks(Dentro(f).TxtNomCarta, "Ana");
  // Return ends the editing, and the name goes into the chart.
  QTest::keyClick(Dentro(f).TxtNomCarta, Qt::Key_Return);
  EXPECT_EQ(Dentro(f).CartaActual.Datos.Nombre, "Ana");
}

// Every preview that opens is closed 100 ms later; counts them.
class CierraPreviews {
 public:
  // Polls every 20 ms for top-level preview windows. It stops polling when this object goes, since
  // the timer is a member.
  CierraPreviews() {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = dynamic_cast<doc::TFormDocQuzPreview*>(w); p && p->isVisible() && !vistos_.contains(p)) {
          vistos_.push_back(p);
          // The close is tied to the preview as context. If the preview is destroyed first, the
          // call is dropped.
          QTimer::singleShot(100, p, [p] { p->close(); });
        }
    });
    timer_.start(20);
  }
  // The number of distinct previews seen.
  int Vistas() const { return static_cast<int>(vistos_.size()); }

 private:
  QTimer timer_;
  QList<QWidget*> vistos_;
};

TEST_F(MenuFuerzas, LoadWithNoSavedChartOnlyTellsSo) {
  TFormMenuFuerzas& f = Ventana();
  // The fixture's saved-chart table is empty.
  ASSERT_EQ(astro::TablaCartas().NumRegistros(), 0);
  dialogos_.clear();
  prueba::Mensajes().Limpia();
  // Clicks the load button with no chart saved.
  Dentro(f).BotonCargaCarta->click();
  // Exactly one info box, and neither the list dialog nor its form.
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].tipo, "info");
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, "Todavía no hay ninguna carta guardada");
  EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Info");
  EXPECT_TRUE(dialogos_.empty());
  EXPECT_EQ(Dentro(f).FormListaCartas(), nullptr);
}

// A chart another program put into the file after the table was read is listed: the file is
// read again before the list opens.
TEST_F(MenuFuerzas, LoadListsAChartAnotherProgramAdded) {
  TFormMenuFuerzas& f = Ventana();
  ASSERT_EQ(astro::TablaCartas().NumRegistros(), 0);
  // Appends one tab-separated record to the table's file after the window has read the table. The
  // values use the settings' decimal comma and end with "\r\n".
  prueba::EscribeFichero(astro::RutaTablaCartas(),
                         prueba::LeeFichero(astro::RutaTablaCartas()) +
                             "Anna Puig\tES\t3117735\tMadrid\t40,4165\t-3,70256\t1984/07/09 23:05:00\t2\t0\t\t\r\n");
  std::vector<std::string> listadas;
  // This hook reads the list's rows when the list dialog is run, before returning Rejected.
  TFormMenuFuerzas::EjecutaDialogo = [&](QDialog& d) {
    dialogos_.push_back(Texto(d.objectName()));
    if (auto* l = dynamic_cast<TFormListaCartas*>(&d))
      for (int i = 0; i < l->ListaCartas->count(); ++i) listadas.push_back(Texto(l->ListaCartas->item(i)->text()));
    return static_cast<int>(QDialog::Rejected);
  };
  prueba::Mensajes().Limpia();
  Dentro(f).BotonCargaCartaClick();
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
  // No message, and exactly one dialog, the list.
  EXPECT_EQ(dialogos_, std::vector<std::string>{"FormListaCartas"});
  // The list holds the appended record, so the file was read again before the list was filled.
  EXPECT_EQ(listadas, std::vector<std::string>{"Anna Puig"});
}

TEST_F(MenuFuerzas, ReportsInThePreviewPutTheScreenRequirementsBack) {
  // An empty Opciones call, which writes just the first-run defaults.
  Opciones({});
  TFormMenuFuerzas& f = VentanaVisible();
  // Three bodies and two aspects on screen. After each report the requirements must be back to
  // this choice.
  MarcaSolo(f, {astro::ptSol, astro::ptLuna, astro::ptMarte}, {astro::taConjuncion, astro::taCuadratura});
  Dentro(f).FijaRequisitosPantalla();
  const astro::TConjuntoAstros pantalla = Conjunto({astro::ptSol, astro::ptLuna, astro::ptMarte});
  struct Caso {
    const char* nombre;
    tk::TBotonQuz* boton;
  };
  // Both report buttons go through the same preview.
  for (const Caso& c :
       {Caso{"forces", Dentro(f).BotonInformeFuerzasPlanetarias}, Caso{"natal", Dentro(f).BotonInformeCartaNatal}}) {
    SCOPED_TRACE(c.nombre);
    // A fresh closer each round, so Vistas counts only this report's preview.
    CierraPreviews cierre;
    prueba::Mensajes().Limpia();
    // The click returns after the preview has closed, so Vistas counts it.
    c.boton->click();
    EXPECT_EQ(cierre.Vistas(), 1);
    const astro::TRequisitosCarta& R = Dentro(f).CartaActual.Requisitos;
    EXPECT_TRUE(R.InfoEsquinas);
    EXPECT_FALSE(R.RevolucionSolar);
    EXPECT_EQ(Codigos(R.Astros), Codigos(pantalla));
    ASSERT_EQ(R.Aspectos.size(), 1u);
    // 5.0 is the screen row's orb.
    EXPECT_EQ(R.Aspectos[0].Orbe, 5.0);
    EXPECT_EQ(prueba::Mensajes().cursoresEspera, 0) << "the wait cursor is put back";
  }
}

TEST_F(MenuFuerzas, ForcesPictureShowsTheScoredPointsAndTheWheelKeepsTheChoice) {
  Opciones({});
  TFormMenuFuerzas& f = Ventana();
  // Only the Moon and Ceres are ticked, so the forces picture's extra bodies can be told apart.
  MarcaSolo(f, {astro::ptLuna, astro::ptCeres}, {astro::taConjuncion});
  Dentro(f).FijaRequisitosPantalla();
  astro::TConjuntoAstros dibujados;
  bool esquinas = true;
  int lado = 0, fondo = -1;
  // DibujaImagenInforme is the hook that draws the report's picture. Its arguments are recorded,
  // and it returns a small 8 x 8 image instead of a drawn wheel.
  f.DibujaImagenInforme = [&](const astro::TCartaAstral& carta, int l, int c) {
    dibujados = carta.Requisitos.Astros;
    esquinas = carta.Requisitos.InfoEsquinas;
    lado = l;
    fondo = c;
    return QImage(8, 8, QImage::Format_RGB32);
  };
  int llamadas = 0;
  bool esquinasInforme = true;
  QSize imagenInforme;
  // GeneraFuerzas is the hook that builds the forces report. Its chart, length and picture are
  // recorded and nothing is built.
  f.GeneraFuerzas = [&](const astro::TCartaAstral& carta, int, const QImage& imagen) {
    ++llamadas;
    esquinasInforme = carta.Requisitos.InfoEsquinas;
    imagenInforme = imagen.size();
  };
  // Clicks the forces report button.
  Dentro(f).BotonInformeFuerzasPlanetarias->click();
  // The screen's two bodies plus Sun to Pluto (no Earth) and Spica, Regulus, Algol.
  EXPECT_EQ(Codigos(dibujados), "1 2 3 4 6 7 8 9 10 11 25 30 31 32 ");
  EXPECT_FALSE(esquinas);
  // The report's picture is drawn at 2000 pixels a side on white.
  EXPECT_EQ(lado, 2000);
  EXPECT_EQ(fondo, 0xFFFFFF);
  // The report is built once, from the picture the draw hook returned.
  EXPECT_EQ(llamadas, 1);
  EXPECT_FALSE(esquinasInforme) << "the report is built on the forces requirements";
  EXPECT_EQ(imagenInforme, QSize(8, 8));
  // After the report the chart's requirements are the screen ones again: the Moon and Ceres, with
  // corner texts.
  EXPECT_EQ(Codigos(Dentro(f).CartaActual.Requisitos.Astros), Codigos(Conjunto({astro::ptLuna, astro::ptCeres})));
  EXPECT_TRUE(Dentro(f).CartaActual.Requisitos.InfoEsquinas);
  // The report does not tick the bodies it added.
  EXPECT_TRUE(Dentro(f).ItemsAstros[1]->isChecked());
  EXPECT_FALSE(Dentro(f).ItemsAstros[0]->isChecked()) << "the Sun stays off the screen wheel";
}

TEST_F(MenuFuerzas, ForcesReportLengthIsTheChosenItemOrTheShortest) {
  Opciones({});
  TFormMenuFuerzas& f = Ventana();
  int visto = -99;
  // Records the length passed to the report hook.
  f.GeneraFuerzas = [&](const astro::TCartaAstral&, int verbosidad, const QImage&) { visto = verbosidad; };
  struct Caso {
    int item;
    int esperado;
  };
  // Item -1 means no button chosen, and the report is then made at length 0. Items 0..2 pass
  // through unchanged.
  for (const Caso& c : {Caso{-1, 0}, Caso{0, 0}, Caso{1, 1}, Caso{2, 2}}) {
    SCOPED_TRACE(c.item);
    Dentro(f).OpcVerbosidad->FijaItemIndex(c.item);
    // Called with an empty picture; the hook ignores it.
    Dentro(f).MuestraInformeFuerzas(QImage());
    EXPECT_EQ(visto, c.esperado);
  }
}

TEST_F(MenuFuerzas, AFailingReportStillPutsTheCursorAndTheWheelBack) {
  Opciones({});
  TFormMenuFuerzas& f = Ventana();
  // Both hooks throw, so each report fails when it reaches the first hook it uses.
  f.DibujaImagenInforme = [](const astro::TCartaAstral&, int, int) -> QImage { throw std::runtime_error("dibujo"); };
  f.MuestraDocumento = [](doc::tDoc&, const std::string&) { throw std::runtime_error("vista"); };
  struct Caso {
    const char* nombre;
    // A pointer to a member function of the access class, so one loop can call all three report
    // handlers.
    void (TAccesoMenuFuerzas::*accion)();
  };
  for (const Caso& c : {Caso{"forces", &TAccesoMenuFuerzas::BotonInformeFuerzasPlanetariasClick},
                        Caso{"natal", &TAccesoMenuFuerzas::BotonInformeCartaNatalClick},
                        Caso{"solar return", &TAccesoMenuFuerzas::BotonInformeRevolucionSolarClick}}) {
    SCOPED_TRACE(c.nombre);
    prueba::Mensajes().Limpia();
    // The exception leaves the handler. The state checks below show what the handler put back
    // before it did.
    EXPECT_THROW((Dentro(f).*c.accion)(), std::runtime_error);
    // The wait cursor is back to zero after the throw.
    EXPECT_EQ(prueba::Mensajes().cursoresEspera, 0);
    // The screen requirements are back: corner texts on, solar return off.
    EXPECT_TRUE(Dentro(f).CartaActual.Requisitos.InfoEsquinas);
    EXPECT_FALSE(Dentro(f).CartaActual.Requisitos.RevolucionSolar);
  }
}

TEST_F(MenuFuerzas, SolarReturnPanelStaysHiddenWithItsFixedPlace) {
  Opciones({});
  // A fake clock in 2031. The solar return's year comes from it.
  tk::FijaReloj([] { return Momento(2031, 3, 4, 12, 0); }, [] { return Momento(2031, 3, 4, 11, 0); });
  TFormMenuFuerzas& f = VentanaVisible();
  // isHidden reports an explicit hide. isVisible on the button is false because its panel is
  // hidden.
  EXPECT_TRUE(Dentro(f).PanelCartaNatal1->isHidden());
  EXPECT_FALSE(Dentro(f).BotonInformeRevolucionSolar->isVisible());
  EXPECT_TRUE(Dentro(f).PanelCartaNatal->isVisible());
  astro::TRequisitosCarta visto;
  THoraYLugar lugar;
  int vistas = 0;
  // This hook records the requirements and the solar-return slot while the document is being
  // shown.
  f.MuestraDocumento = [&](doc::tDoc& d, const std::string&) {
    ++vistas;
    EXPECT_GT(d.PageCount(), 0);
    visto = Dentro(f).CartaActual.Requisitos;
    lugar = Dentro(f).CartaActual.Datos.HoraYLugar[astro::CRevol];
  };
  // Calls the hidden button's handler directly, since the button cannot be clicked.
  Dentro(f).BotonInformeRevolucionSolarClick();
  // Clears the fake clock right after the handler, so the checks below run with the real one.
  tk::FijaReloj({});
  EXPECT_EQ(vistas, 1);
  EXPECT_TRUE(visto.RevolucionSolar);
  EXPECT_FALSE(visto.InfoEsquinas);
  // The clock's year is 2031.
  EXPECT_EQ(visto.AnyoRevolucion, 2031);
  EXPECT_EQ(lugar.IDPais, "ES");
  // The solar return is set at this fixed place, not at the natal place.
  EXPECT_EQ(lugar.IDPoblacion, 3120514);
  // After the document the requirements are the screen ones again.
  EXPECT_FALSE(Dentro(f).CartaActual.Requisitos.RevolucionSolar);
  EXPECT_TRUE(Dentro(f).CartaActual.Requisitos.InfoEsquinas);
}

TEST_F(MenuFuerzas, FirstRunShowsTheAboutWindowOnceOverTheWheelAndPreparesThePicker) {
  TFormMenuFuerzas& f = Ventana();
  // The fixture's settings make this a first run.
  EXPECT_TRUE(f.PrimeraEjecucion());
  // Nothing the first wheel does not need comes before it.
  EXPECT_TRUE(dialogos_.empty());
  // The place picker has not been made yet either.
  EXPECT_EQ(Dentro(f).FormPoblacion(), nullptr);
  int pintadas = 0, terminadas = 0;
  // AlPintarCarta is a hook called when the wheel is painted. The check inside it shows the about
  // window has not run at that point.
  f.AlPintarCarta = [&] {
    ++pintadas;
    EXPECT_TRUE(dialogos_.empty()) << "the wheel is on screen before the about window";
  };
  f.AlTerminarArranque = [&] { ++terminadas; };
  // Shows the window and waits for the wheel drawn at its size.
  VentanaVisible();
  ASSERT_TRUE(EsperaHasta([&] { return terminadas == 1; }));
  EXPECT_EQ(pintadas, 1);
  // The about window ran once, after the wheel.
  EXPECT_EQ(dialogos_, std::vector<std::string>{"FormCreditsDonar"});
  ASSERT_NE(Dentro(f).FormPoblacion(), nullptr);
  // The picker is made during the start, preset to the chart's country.
  EXPECT_EQ(Dentro(f).FormPoblacion()->PaisSeleccionado(), Natal().IDPais);
  // Later paints start nothing again.
  Dentro(f).RepintaCarta();
  f.repaint();
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogos_.size(), 1u);
  EXPECT_EQ(terminadas, 1);
  // Waits for the version check before the window goes.
  prueba::EsperaComprobacionVersion();
  ventana_.reset();
  // ReiniciaConfig reloads the settings for the second window.
  astro::ReiniciaConfig();
  dialogos_.clear();
  TFormMenuFuerzas& g = VentanaVisible();
  // The second window is not a first run.
  EXPECT_FALSE(g.PrimeraEjecucion());
  // The picker is still made during the start, with no dialog run.
  ASSERT_TRUE(EsperaHasta([&] { return Dentro(g).FormPoblacion() != nullptr; }));
  EXPECT_TRUE(dialogos_.empty());
  // The about window opens from its button, on every run.
  Dentro(g).BotonInfoProg->click();
  EXPECT_EQ(dialogos_, std::vector<std::string>{"FormCreditsDonar"});
}

TEST_F(MenuFuerzas, NewVersionPollRunsFromTheShowUntilTheCheckHasFinished) {
  Opciones({});
  TFormMenuFuerzas& f = Ventana();
  // The poll timer starts only when the window shows.
  EXPECT_FALSE(Dentro(f).TimerNuevaVersion->isActive()) << "not before the window shows";
  // HiloNuevaVersion is null: no check has started yet.
  EXPECT_EQ(HiloNuevaVersion(), nullptr) << "nor the check, before the wheel is on screen";
  bool terminado = false;
  f.AlTerminarArranque = [&] { terminado = true; };
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  EXPECT_TRUE(Dentro(f).TimerNuevaVersion->isActive());
  // The poll runs once a second.
  EXPECT_EQ(Dentro(f).TimerNuevaVersion->interval(), 1000);
  ASSERT_TRUE(EsperaHasta([&] { return terminado; }));
  // Waits until the real check has ended, so the states set below by hand are the only ones the
  // poll sees.
  prueba::EsperaComprobacionVersion();
  // From here the poll is driven by hand.
  Dentro(f).TimerNuevaVersion->start(1000);
  dialogos_.clear();
  // A newer version found but the check still running: the poll keeps going and opens nothing.
  FijaEstadoNuevaVersion(/*disponible=*/true, /*terminada=*/false);
  Dentro(f).AtiendeNuevaVersion();
  EXPECT_TRUE(Dentro(f).TimerNuevaVersion->isActive()) << "still running";
  EXPECT_TRUE(dialogos_.empty());
  // The check finished with no newer version: the poll stops and opens nothing.
  FijaEstadoNuevaVersion(/*disponible=*/false, /*terminada=*/true);
  Dentro(f).AtiendeNuevaVersion();
  EXPECT_FALSE(Dentro(f).TimerNuevaVersion->isActive());
  EXPECT_TRUE(dialogos_.empty());
  // A newer version: the window once, from the timer's tick.
  Dentro(f).TimerNuevaVersion->start(1000);
  // A finished check with a newer version. Nothing opens until the timer's tick, and the tick
  // opens the window once and stops.
  FijaEstadoNuevaVersion(/*disponible=*/true, /*terminada=*/true);
  EXPECT_TRUE(dialogos_.empty()) << "not before the tick";
  ASSERT_TRUE(prueba::DisparaTemporizador(Dentro(f).TimerNuevaVersion));
  EXPECT_FALSE(Dentro(f).TimerNuevaVersion->isActive());
  EXPECT_EQ(dialogos_, std::vector<std::string>{"FormNuevaVersion"});
  // The new-version window is kept after it ran.
  ASSERT_NE(Dentro(f).FormNuevaVersion(), nullptr);
}

TEST_F(MenuFuerzas, EveryCommandButtonOpensItsKeptWindowModally) {
  Opciones({});
  TFormMenuFuerzas& f = Ventana();
  // Screen requirements, so after each window the requirements can be checked against them.
  Dentro(f).FijaRequisitosPantalla();
  const astro::TConjuntoAstros pantalla = Dentro(f).CartaActual.Requisitos.Astros;
  // One command button, the objectName its window must have, and a getter for the window it keeps.
  struct Caso {
    tk::TBotonQuz* boton;
    const char* ventana;
    std::function<QWidget*()> hecha;
  };
  const Caso casos[] = {
      {Dentro(f).BotonPoblacion, "FormPoblacion", [&] { return static_cast<QWidget*>(Dentro(f).FormPoblacion()); }},
      {Dentro(f).BotonGuardaCarta, "FormEditarCarta",
       [&] { return static_cast<QWidget*>(Dentro(f).FormEditarCarta()); }},
      {Dentro(f).BotonConfigUsu, "FormConfig", [&] { return static_cast<QWidget*>(Dentro(f).FormConfig()); }},
      {Dentro(f).BotonTablaFuerzas, "FormTablaFuerzas",
       [&] { return static_cast<QWidget*>(Dentro(f).FormTablaFuerzas()); }},
      {Dentro(f).BotonInfoProg, "FormCreditsDonar",
       [&] { return static_cast<QWidget*>(Dentro(f).FormCreditsDonar()); }},
  };
  // The chart's state before the windows. Every window closes Rejected, so none of it may change.
  const std::string nombre = Dentro(f).CartaActual.Datos.Nombre;
  const std::string pais = Natal().IDPais;
  const int poblacion = Natal().IDPoblacion;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ventana);
    dialogos_.clear();
    c.boton->click();
    // The window is made by the first click.
    QWidget* primera = c.hecha();
    ASSERT_NE(primera, nullptr);
    // The second click must run the same window, not a new one.
    c.boton->click();
    EXPECT_EQ(dialogos_, (std::vector<std::string>{c.ventana, c.ventana}));
    // The getter returns the same pointer after the second click.
    EXPECT_EQ(c.hecha(), primera) << "made once and kept";
    // Closed without accepting: the chart stays as it was, with the screen requirements.
    EXPECT_EQ(Dentro(f).CartaActual.Datos.Nombre, nombre);
    EXPECT_EQ(Natal().IDPais, pais);
    EXPECT_EQ(Natal().IDPoblacion, poblacion);
    EXPECT_TRUE(Dentro(f).CartaActual.Requisitos.InfoEsquinas);
    EXPECT_EQ(Codigos(Dentro(f).CartaActual.Requisitos.Astros), Codigos(pantalla));
  }
  // The save window's title.
  EXPECT_EQ(Texto(Dentro(f).FormEditarCarta()->windowTitle()), "Guardar carta");
  // The picker is preset to the chart's country.
  EXPECT_EQ(Dentro(f).FormPoblacion()->PaisSeleccionado(), pais) << "the picker opens on the chart's country";
}

TEST_F(MenuFuerzas, AcceptedPlaceAndLoadedChartReplaceTheChartOnScreen) {
  Opciones({});
  TFormMenuFuerzas& f = Ventana();
  // The picker accepts Gandia in Spain.
  TFormMenuFuerzas::EjecutaDialogo = [this](QDialog& d) {
    dialogos_.push_back(Texto(d.objectName()));
    if (auto* p = dynamic_cast<TFormPoblacion*>(&d)) {
      // The hook makes the picker choose Gandia in Spain, fill its list and accept, as a user
      // would.
      p->PreparaPoblacion("ES", kGandia);
      p->CargaPoblaciones();
      p->Acepta();
    }
    // Accepted, so the window applies the picker's choice to the chart.
    return static_cast<int>(QDialog::Accepted);
  };
  const int antes = f.VecesRepintada();
  Dentro(f).BotonPoblacionClick();
  EXPECT_EQ(Natal().IDPais, "ES");
  EXPECT_EQ(Natal().IDPoblacion, kGandia);
  EXPECT_EQ(Texto(Dentro(f).TxtPais->text()), "Spain") << "no language applied: the table's English name";
  EXPECT_EQ(Texto(Dentro(f).TxtPoblacion->text()), "Gandia");
  // At least one redraw. The exact count is not part of the rule checked here.
  EXPECT_GT(f.VecesRepintada(), antes);

  // A saved chart chosen in the list becomes the chart on screen.
  astro::TDatosCarta guardada;
  guardada.Nombre = "Anna Puig";
  astro::AsignaIDPais(guardada.HoraYLugar[astro::CNatal], "ES");
  astro::AsignaIDPoblacion(guardada.HoraYLugar[astro::CNatal], kMadrid);
  // Official 01:05 on 10 July in Madrid, UTC+2 in summer, is 23:05 UTC on 9 July.
  astro::AsignaFechaHoraOficial(guardada.HoraYLugar[astro::CNatal], Momento(1984, 7, 10, 1, 5));
  // -1 makes a new record.
  ASSERT_TRUE(astro::GrabaCarta(-1, guardada));
  TFormMenuFuerzas::EjecutaDialogo = [this](QDialog& d) {
    dialogos_.push_back(Texto(d.objectName()));
    if (auto* l = dynamic_cast<TFormListaCartas*>(&d)) {
      // The hook selects the first row and makes the list choose it, as a double click would.
      l->ListaCartas->FijaItemIndex(0);
      l->EligeCarta();
    }
    return static_cast<int>(QDialog::Accepted);
  };
  // Loading replaces the chart on screen with the saved one, fields included.
  Dentro(f).BotonCargaCartaClick();
  EXPECT_EQ(Dentro(f).CartaActual.Datos.Nombre, "Anna Puig");
  EXPECT_EQ(Texto(Dentro(f).TxtNomCarta->text()), "Anna Puig");
  EXPECT_EQ(Natal().IDPoblacion, kMadrid);
  EXPECT_EQ(Texto(Dentro(f).TxtHoraOficial->text()), "01:05:00");
  EXPECT_EQ(Texto(Dentro(f).TxtHoraUTC->text()), "23:05:00") << "Madrid's summer time is UTC+2";
}

// Past either end of the calendar the moment stops at that end: its dates stay on screen and
// one box says so (the built-in Spanish rules give Madrid 0 before 1940 and +1 in winter).
const char* const kMomentoLimitado =
    "Las fechas van del año 1 al 9999, tanto en hora oficial como en hora UTC.\r\nEl momento se ha detenido en el "
    "límite.";

TEST_F(MenuFuerzas, SteppingPastTheCalendarStopsAtItsEndAndSaysSoOnce) {
  struct Caso {
    // One calendar-limit case: the official moment typed, the step used, and the four field texts
    // expected after the step.
    const char* caso;
    double oficial;  // the moment typed
    int unidad, n, sentido;
    const char *fechaOficial, *horaOficial, *fechaUTC, *horaUTC;
  };
  // Year 1 in Madrid has offset 0, so both clocks read 00:00. 31/12/9999 23:59:59 official in
  // winter, at +1, is 22:59:59 UTC.
  const Caso casos[] = {
      {"one day back from the first day", Momento(1, 1, 1, 0, 0), 2, 1, -1, "01/01/0001", "00:00:00", "01/01/0001",
       "00:00:00"},
      {"24 weeks back from March of year 1", Momento(1, 3, 10, 8, 0), 3, 24, -1, "01/01/0001", "00:00:00", "01/01/0001",
       "00:00:00"},
      {"one year on from the last year", Momento(9999, 6, 1, 12, 0), 5, 1, 1, "31/12/9999", "23:59:59", "31/12/9999",
       "22:59:59"},
  };
  TFormMenuFuerzas& f = Ventana();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    THoraYLugar& H = Natal();
    astro::AsignaIDPais(H, "ES");
    astro::AsignaIDPoblacion(H, kMadrid);
    // Each case sets place and moment again, since the cases share the window.
    astro::AsignaFechaHoraOficial(H, c.oficial);
    Dentro(f).BarraPeriodos->setValue(c.unidad);
    Dentro(f).BarraNumPeriodos->setValue(c.n);
    prueba::Mensajes().Limpia();
    // The step button matches the direction: back for -1, forward for +1.
    QTest::mouseClick(c.sentido < 0 ? Dentro(f).BotonAtrasUno : Dentro(f).BotonDelanteUno, Qt::LeftButton);
    EXPECT_EQ(Texto(Dentro(f).TxtFechaOficial->text()), c.fechaOficial);
    EXPECT_EQ(Texto(Dentro(f).TxtHoraOficial->text()), c.horaOficial);
    EXPECT_EQ(Texto(Dentro(f).TxtFechaUTC->text()), c.fechaUTC);
    EXPECT_EQ(Texto(Dentro(f).TxtHoraUTC->text()), c.horaUTC);
    // One message for the step, with the program's name as its title.
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
    EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, kMomentoLimitado);
    EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Merivant");
    // At the end, one more step stays there and says so again.
    QTest::mouseClick(c.sentido < 0 ? Dentro(f).BotonAtrasUno : Dentro(f).BotonDelanteUno, Qt::LeftButton);
    EXPECT_EQ(Texto(Dentro(f).TxtFechaUTC->text()), c.fechaUTC);
    EXPECT_EQ(Texto(Dentro(f).TxtHoraUTC->text()), c.horaUTC);
    // The second step at the end gives a second message.
    EXPECT_EQ(prueba::Mensajes().mensajes.size(), 2u);
  }
}

TEST_F(MenuFuerzas, PlayingPastTheCalendarStopsThePlayAtItsEndWithOneBox) {
  TFormMenuFuerzas& f = Ventana();
  THoraYLugar& H = Natal();
  astro::AsignaIDPais(H, "ES");
  astro::AsignaIDPoblacion(H, kMadrid);
  // 00:30 official on 1 January of year 1 in Madrid, with offset 0 there.
  astro::AsignaFechaHoraOficial(H, Momento(1, 1, 1, 0, 30));
  Dentro(f).BarraPeriodos->setValue(0);
  // Unit 0 (minutes) with a count of 20.
  Dentro(f).BarraNumPeriodos->setValue(20);
  prueba::Mensajes().Limpia();
  Dentro(f).BotonHaciaAtrasClick();  // against +1: plays backwards
  ASSERT_TRUE(Dentro(f).TimerPlay->isActive());
  // 00:30 - 20 minutes gives 00:10: still in range, so play goes on and no message is shown.
  Dentro(f).TimerPlayTimer();
  EXPECT_EQ(Texto(Dentro(f).TxtHoraUTC->text()), "00:10:00");
  EXPECT_TRUE(Dentro(f).TimerPlay->isActive());
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
  // 00:10 - 20 minutes would be before year 1, so the moment stops at 00:00:00, play stops and one
  // message is shown.
  Dentro(f).TimerPlayTimer();
  EXPECT_EQ(Texto(Dentro(f).TxtFechaUTC->text()), "01/01/0001");
  EXPECT_EQ(Texto(Dentro(f).TxtHoraUTC->text()), "00:00:00");
  EXPECT_FALSE(Dentro(f).TimerPlay->isActive()) << "the play stops at the end";
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, kMomentoLimitado);
}

// A typed official time whose universal time falls before year 1 stops at the first second
// (Paris: +0:09:21, its mean time before 1891 in the tz database).
TEST_F(MenuFuerzas, TypingAMomentPastTheCalendarStopsAtItsEnd) {
  TFormMenuFuerzas& f = VentanaVisible();
  THoraYLugar& H = Natal();
  astro::AsignaIDPais(H, "FR");
  astro::AsignaIDPoblacion(H, kParis);
  // A moment in 2000 first, so the fields hold a valid date before typing.
  astro::AsignaFechaHoraUTC(H, Momento(2000, 1, 1, 12, 0));
  Dentro(f).MuestraFechasHoras();
  prueba::Mensajes().Limpia();
  Dentro(f).TxtFechaOficial->setFocus();
  Dentro(f).TxtFechaOficial->selectAll();
  // Typed and confirmed with Return, as a user would. Each Return applies its field.
  QTest::keyClicks(Dentro(f).TxtFechaOficial, "01/01/0001");
  QTest::keyClick(Dentro(f).TxtFechaOficial, Qt::Key_Return);
  Dentro(f).TxtHoraOficial->setFocus();
  Dentro(f).TxtHoraOficial->selectAll();
  // 00:05 official at +0:09:21 would be 23:55:39 UTC on the day before year 1, so UTC stops at
  // 00:00:00.
  QTest::keyClicks(Dentro(f).TxtHoraOficial, "00:05:00");
  QTest::keyClick(Dentro(f).TxtHoraOficial, Qt::Key_Return);
  EXPECT_EQ(Texto(Dentro(f).TxtFechaOficial->text()), "01/01/0001");
  // The official time follows the stopped UTC: 00:00:00 plus 0:09:21.
  EXPECT_EQ(Texto(Dentro(f).TxtHoraOficial->text()), "00:09:21");
  EXPECT_EQ(Texto(Dentro(f).TxtFechaUTC->text()), "01/01/0001");
  EXPECT_EQ(Texto(Dentro(f).TxtHoraUTC->text()), "00:00:00");
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, kMomentoLimitado);
}

// "Now" at the user's country is the universal time now at its capital, whatever zone the
// computer keeps: a computer in California (local 05:00, UTC 12:00 on 1 July 2024) with a
// Spanish locale shows Madrid's summer time, 14:00 (Spanish rules: +1, and +1 in summer).
TEST_F(MenuFuerzas, NowAtTheUsersCountryIsTheUniversalTimeNowAtItsCapital) {
  prueba::EntornoTemporal entorno;
  // A Spanish locale sets the user's country; the TZ zone is the computer's, and it must not
  // count.
  entorno.Fija("LC_ALL", "es_ES.UTF-8");
  entorno.Fija("TZ", "America/Los_Angeles");
  // The local clock (first function) reads 05:00 and the UTC clock (second) reads 12:00.
  tk::FijaReloj([] { return Momento(2024, 7, 1, 5, 0); }, [] { return Momento(2024, 7, 1, 12, 0); });
  ASSERT_EQ(tk::PaisUsuario(), "ES");
  // No start place is set, so the window starts at the user's country and its capital.
  TFormMenuFuerzas& f = Ventana();  // no start place: the user's country and its capital
  EXPECT_EQ(Natal().IDPais, "ES");
  EXPECT_EQ(Natal().IDPoblacion, kMadrid);
  EXPECT_EQ(Texto(Dentro(f).TxtFechaOficial->text()), "01/07/2024");
  // Madrid in July is UTC+2, so 12:00 UTC is 14:00, not the local 05:00.
  EXPECT_EQ(Texto(Dentro(f).TxtHoraOficial->text()), "14:00:00");
  EXPECT_EQ(Texto(Dentro(f).TxtHoraUTC->text()), "12:00:00");
  EXPECT_EQ(Texto(Dentro(f).TxtOffset->text()), "+2");

  // The home button, with no start place, does the same.
  astro::AsignaFechaHoraUTC(Natal(), Momento(1950, 1, 1, 0, 0));
  QTest::mouseClick(Dentro(f).BotonIrACasa, Qt::LeftButton);
  EXPECT_EQ(Texto(Dentro(f).TxtFechaOficial->text()), "01/07/2024");
  EXPECT_EQ(Texto(Dentro(f).TxtHoraOficial->text()), "14:00:00");
  EXPECT_EQ(Texto(Dentro(f).TxtHoraUTC->text()), "12:00:00");
}

// At the smallest window the hint under the wheel shows whole (on two lines) and the open body
// list stays inside the picture's frame, clear of the chart's name, with every item whole.
TEST_F(MenuFuerzas, AtTheSmallestSizeTheHintAndTheBodyListFitTheirPlace) {
  TFormMenuFuerzas& f = VentanaVisible();
  // The smallest size, with the body list opened below.
  f.resize(710, 618);
  Dentro(f).BotonExpandirAstrosMostrarClick();
  THoraYLugar& H = Natal();
  // Madrid's hint, then the Porphyry warning of Tromsø at 2005-06-21 03:13:05 UTC.
  for (const auto& [idioma, latitud, longitud] :
       {std::tuple{"ES", 40.4168, -3.7038}, {"CA", 40.4168, -3.7038}, {"FR", 40.4168, -3.7038},
        {"EN", 40.4168, -3.7038}, {"ES", 69.65, 18.96}, {"FR", 69.65, 18.96}}) {
    SCOPED_TRACE(std::string(idioma) + (latitud > 60 ? " Tromsø" : " Madrid"));
    H.Latitud = latitud;
    H.Longitud = longitud;
    astro::AsignaFechaHoraUTC(H, Momento(2005, 6, 21, 3, 13) + 5.0 / 86400);
    // Redraws in the current language before switching, so the new text comes from the language
    // change.
    Dentro(f).RepintaCarta();
    astro::CambiaIdioma(idioma);
    // Lets the layout follow the new text before its geometry is read.
    QCoreApplication::processEvents();
    const QLabel* etq = Dentro(f).EtqInfoGrafico;
    const QFontMetrics fm(etq->font());
    const QString texto = etq->text();
    // The text's height when wrapped at the label's width, with a tall enough box.
    const QRect envuelto = fm.boundingRect(QRect(0, 0, etq->width(), 10000), Qt::TextWordWrap, texto);
    // The text fits either because the label wraps or because it fits on one line.
    EXPECT_TRUE(etq->wordWrap() || fm.horizontalAdvance(texto) <= etq->width()) << Texto(texto);
    EXPECT_LE(envuelto.height(), etq->height()) << Texto(texto);
    // The controls border stays 4 px under the label as the label's height changes.
    EXPECT_EQ(Dentro(f).BordeControles->y(), etq->geometry().bottom() + 1 + 4) << "the controls move down with it";
    EXPECT_LE(Dentro(f).BordeControles->geometry().bottom(), f.centralWidget()->height());

    ASSERT_TRUE(Dentro(f).GrupoAstrosMostrar->isVisible());
    const QRect lista = Dentro(f).GrupoAstrosMostrar->geometry();
    // The open list lies within the picture's rectangle.
    EXPECT_TRUE(Dentro(f).ImagenDoc->geometry().contains(lista))
        << "list " << lista.x() << "," << lista.y() << " " << lista.width() << "x" << lista.height();
    // The name field's rectangle, mapped into the central widget's coordinates to compare with the
    // list.
    const QRect nombre(Dentro(f).TxtNomCarta->mapTo(f.centralWidget(), QPoint(0, 0)), Dentro(f).TxtNomCarta->size());
    EXPECT_FALSE(lista.intersects(nombre)) << "the chart's name stays clear";
    for (const QCheckBox* item : Dentro(f).ItemsAstros) {
      // Each item lies inside the list and is as wide as its size hint, so no text is cut.
      EXPECT_TRUE(Dentro(f).GrupoAstrosMostrar->rect().contains(item->geometry())) << Texto(item->text());
      EXPECT_GE(item->width(), item->sizeHint().width()) << Texto(item->text());
    }
  }
  // Puts Spanish back, since the language is global.
  astro::CambiaIdioma("ES");
}

// After a save the chart shows the name as the table holds it: a tab and runs of blanks become
// one blank.
TEST_F(MenuFuerzas, ASavedChartShowsTheNameAsStored) {
  Opciones({});
  TFormMenuFuerzas& f = VentanaVisible();
  // The hook clicks OK in the save window, so the chart is saved.
  TFormMenuFuerzas::EjecutaDialogo = [this](QDialog& d) {
    dialogos_.push_back(Texto(d.objectName()));
    if (auto* e = dynamic_cast<TFormEditarCarta*>(&d)) e->BotonOK->click();
    return static_cast<int>(QDialog::Accepted);
  };
  // A tab, a run of blanks and a trailing blank: "Ana\t  María " is stored as "Ana María".
  Dentro(f).TxtNomCarta->setText(QString::fromUtf8("Ana\t  María "));
  Dentro(f).BotonGuardaCarta->click();
  EXPECT_EQ(Texto(Dentro(f).TxtNomCarta->text()), "Ana María");
  EXPECT_EQ(Dentro(f).CartaActual.Datos.Nombre, "Ana María");
  // Finds the stored record by the cleaned name. Its row must exist.
  const int fila = astro::BuscaCarta("Ana María");
  ASSERT_GE(fila, 0);
  astro::TDatosCarta guardada;
  // Reads the record back from the table to compare its stored name.
  astro::LeeCarta(fila, guardada);
  EXPECT_EQ(guardada.Nombre, "Ana María");
}

}  // namespace
