// Control helpers on real widgets (offscreen platform).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>
#include <string>

#include "toolkit/core/colors.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/labeled_edit.h"
#include "toolkit/gui/monitors.h"

namespace {

// Joins the object names with commas (an empty list gives ""), so both the order and the content
// are compared as one string.
std::string Nombres(const tk::TListaControles& lista) {
  std::string r;
  for (const QWidget* w : lista) r += (r.empty() ? "" : ",") + w->objectName().toStdString();
  return r;
}

// The parent owns the new widget and deletes it. The name is what Nombres and FindControl see.
template <class T>
T* Nuevo(QWidget* padre, const char* nombre) {
  T* w = new T(padre);
  w->setObjectName(nombre);
  return w;
}

// The expected order lists a widget's direct children first and then each child's own list, in
// turn. A child flagged as its own window is left out, along with everything below it.
TEST(ListaControlesHijos, ChildrenFirstThenEachChildsList) {
  QWidget form;
  form.setObjectName("FormPrueba");
  QWidget* panel = Nuevo<QWidget>(&form, "Panel1");
  Nuevo<QPushButton>(panel, "Boton1");
  QGroupBox* grupo = Nuevo<QGroupBox>(panel, "Grupo1");
  Nuevo<QLineEdit>(grupo, "Edit1");
  Nuevo<QLabel>(&form, "Label1");
  // A dialog owned by the form is another window, not one of its controls.
  Nuevo<QWidget>(&form, "Otra")->setWindowFlag(Qt::Window);

  EXPECT_EQ(Nombres(tk::ListaControlesHijos(panel)), "Boton1,Grupo1,Edit1");
  EXPECT_EQ(Nombres(tk::ListaControlesHijos(&form)), "Panel1,Label1,Boton1,Grupo1,Edit1");
  EXPECT_TRUE(tk::ListaControlesHijos(nullptr).empty());
}

// The content set into the scroll area is listed with its check box, while the area's own viewport
// and scroll bars do not appear.
TEST(ListaControlesHijos, ScrollAreaContentListedWithoutQtHelpers) {
  QWidget form;
  QScrollArea* area = Nuevo<QScrollArea>(&form, "Scroll1");
  QWidget* contenido = new QWidget;
  contenido->setObjectName("Contenido");
  Nuevo<QCheckBox>(contenido, "Check1");
  area->setWidget(contenido);
  EXPECT_EQ(Nombres(tk::ListaControlesHijos(area)), "Contenido,Check1");
}

// The search starts at the parent, so a window passed in yields the window above it, and a
// top-level window yields nullptr.
TEST(FormularioPadre, NearestWindowAboveTheControl) {
  QWidget form;
  QWidget* panel = new QWidget(&form);
  QPushButton* boton = new QPushButton(panel);
  QWidget dialogo(&form, Qt::Dialog);
  QLineEdit* edit = new QLineEdit(&dialogo);

  EXPECT_EQ(tk::FormularioPadre(boton), &form);
  EXPECT_EQ(tk::FormularioPadre(panel), &form);
  EXPECT_EQ(tk::FormularioPadre(edit), &dialogo);
  EXPECT_EQ(tk::FormularioPadre(&dialogo), &form);  // the window itself is not looked at
  EXPECT_EQ(tk::FormularioPadre(&form), nullptr);
  EXPECT_EQ(tk::FormularioPadre(nullptr), nullptr);
}

// Every case returns the value 8 as given, including an unparented button and nullptr.
TEST(EscalaPPI, PixelsUnchanged) {
  QWidget form;
  QPushButton boton;
  EXPECT_EQ(tk::EscalaPPI(&form, 8), 8);
  EXPECT_EQ(tk::EscalaPPI(&boton, 8), 8);
  EXPECT_EQ(tk::EscalaPPI(nullptr, 8), 8);
}

TEST(FindControl, NameIgnoringCaseDepthFirst) {
  QWidget form;
  QWidget* panel = Nuevo<QWidget>(&form, "PanelConfig");
  QLineEdit* orbe = Nuevo<QLineEdit>(panel, "TxtConfigOrbeSol");
  QCheckBox* opcion = Nuevo<QCheckBox>(&form, "OpcConfigTransOKpuntuar");

  struct Caso {
    const char* nombre;
    QObject* esperado;
  };
  // Names match whole and ignoring case: a prefix or an empty name finds nothing.
  const Caso casos[] = {
      {"TxtConfigOrbeSol", orbe},
      {"txtconfigorbesol", orbe},
      {"OPCCONFIGTRANSOKPUNTUAR", opcion},
      {"TxtConfigOrbe", nullptr},
      {"", nullptr},
  };
  for (const Caso& c : casos) EXPECT_EQ(tk::FindControl(&form, c.nombre), c.esperado) << c.nombre;
  EXPECT_EQ(tk::FindControl<QLineEdit>(&form, "TXTCONFIGORBESOL"), orbe);
  // The typed form also filters by class, so a QLineEdit with a matching name is not returned when
  // a QCheckBox is asked for.
  EXPECT_EQ(tk::FindControl<QCheckBox>(&form, "TxtConfigOrbeSol"), nullptr);  // another kind
  EXPECT_EQ(tk::FindControl(nullptr, "TxtConfigOrbeSol"), nullptr);
}

TEST(ColorTextoControl, RoleByKind) {
  QWidget form;
  auto* etiquetada = new tk::TLabeledEdit(&form);
  struct Caso {
    const char* que;
    QWidget* control;
    bool esperado;
    QPalette::ColorRole rol;  // where the colour must show; NoRole: nothing changes
    QWidget* muestra;         // the widget that shows it; null: the control itself
  };
  // rol is where the red must appear, and muestra is the widget holding it. For a labelled edit,
  // the colour goes to the inner edit only. A grid reports true without any palette change, while
  // buttons and labels report false and stay unchanged.
  const Caso casos[] = {
      {"edit", new QLineEdit(&form), true, QPalette::Text, nullptr},
      {"labelled edit: its edit", etiquetada, true, QPalette::Text, etiquetada->Edit()},
      {"memo", new QPlainTextEdit(&form), true, QPalette::Text, nullptr},
      {"combo", new QComboBox(&form), true, QPalette::ButtonText, nullptr},
      {"list", new QListWidget(&form), true, QPalette::Text, nullptr},
      {"radio", new QRadioButton(&form), true, QPalette::WindowText, nullptr},
      {"check", new QCheckBox(&form), true, QPalette::WindowText, nullptr},
      {"grid: untouched but true", new QTableWidget(&form), true, QPalette::NoRole, nullptr},
      {"button", new QPushButton(&form), false, QPalette::NoRole, nullptr},
      {"label", new QLabel(&form), false, QPalette::NoRole, nullptr},
  };
  const QColor rojo(255, 0, 0);
  for (const Caso& c : casos) {
    QWidget* muestra = c.muestra ? c.muestra : c.control;
    // The palette is saved before the change so that the Disabled group and the later clDefault
    // reset can be compared with it.
    const QPalette antes = muestra->palette();
    EXPECT_EQ(tk::ColorTextoControl(c.control, tk::clRed), c.esperado) << c.que;
    if (c.rol == QPalette::NoRole) {
      EXPECT_EQ(muestra->palette(), antes) << c.que;
      continue;
    }
    EXPECT_EQ(muestra->palette().color(QPalette::Active, c.rol), rojo) << c.que;
    EXPECT_EQ(muestra->palette().color(QPalette::Disabled, c.rol), antes.color(QPalette::Disabled, c.rol))
        << c.que << ": disabled text keeps the style's colour";
    EXPECT_TRUE(tk::PonColorTexto(c.control, tk::clDefault));
    EXPECT_EQ(muestra->palette().color(QPalette::Active, c.rol), antes.color(QPalette::Active, c.rol))
        << c.que << ": clDefault gives the style's colour back";
  }
  // The label of the labelled edit must still show the application palette's colour for a QLabel.
  EXPECT_EQ(etiquetada->EditLabel()->palette().color(QPalette::Active, QPalette::WindowText),
            QApplication::palette(etiquetada->EditLabel()).color(QPalette::Active, QPalette::WindowText))
      << "the label keeps its colour";
  EXPECT_FALSE(tk::ColorTextoControl(nullptr, tk::clRed));
}

TEST(TLabeledEdit, LabelAboveOrOnTheLeftOfItsEdit) {
  tk::TLabeledEdit porDefecto;
  EXPECT_EQ(porDefecto.LabelPosition(), tk::TLabelPosition::Above);
  EXPECT_EQ(porDefecto.EditLabel()->buddy(), porDefecto.Edit());
  // Both positions are checked on a fresh form; showing it and running events lets the layout give
  // the widgets real geometry.
  for (const tk::TLabelPosition posicion : {tk::TLabelPosition::Left, tk::TLabelPosition::Above}) {
    const bool izquierda = posicion == tk::TLabelPosition::Left;
    QWidget form;
    auto* e = new tk::TLabeledEdit(&form);
    e->EditLabel()->setText("jusq'à:");
    e->FijaLabelPosition(posicion);
    EXPECT_EQ(e->LabelPosition(), posicion);
    form.show();
    QApplication::processEvents();
    const QRect l = e->EditLabel()->geometry(), d = e->Edit()->geometry();
    // The label is never narrower than its size hint, so its text is not cut.
    EXPECT_GE(l.width(), e->EditLabel()->sizeHint().width()) << izquierda;
    if (izquierda) {
      EXPECT_LT(l.right(), d.left());
      EXPECT_TRUE(l.center().y() >= d.top() && l.center().y() <= d.bottom()) << "on the edit's line";
    } else {
      EXPECT_LT(l.bottom(), d.top());
      EXPECT_EQ(l.left(), d.left());
    }
  }
}

// Focus only settles on a shown, active window after events run, hence the setup and the ASSERT
// before pressing Tab.
TEST(PulsaTab, MovesTheFocusOnOnceEventsRun) {
  QWidget form;
  auto* capa = new QVBoxLayout(&form);
  auto* primero = new QLineEdit;
  auto* segundo = new QLineEdit;
  capa->addWidget(primero);
  capa->addWidget(segundo);
  form.show();
  form.activateWindow();
  QApplication::setActiveWindow(&form);
  primero->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), primero);

  tk::PulsaTab();
  EXPECT_EQ(QApplication::focusWidget(), primero) << "the press is posted, not sent";
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), segundo);
}

TEST(BuscaVentanas, CaptionModes) {
  QWidget a, b, c;
  a.setWindowTitle("Carta natal");
  b.setWindowTitle("CARTA NATAL de Ana");
  c.setWindowTitle("Vista previa: carta natal");
  struct Caso {
    const char* texto;
    int modo;
    std::vector<QWidget*> esperadas;
  };
  // Case-sensitive modes match exactly ("carta natal" under bvContiene fits only c); the "SinCaso"
  // modes ignore case. An unknown mode (9) finds nothing.
  const Caso casos[] = {
      {"Carta natal", tk::bvIgual, {&a}},
      {"carta natal", tk::bvIgual, {}},
      {"Carta", tk::bvEmpieza, {&a}},
      {"carta natal", tk::bvContiene, {&c}},
      {"carta natal", tk::bvIgualSinCaso, {&a}},
      {"carta", tk::bvEmpiezaSinCaso, {&a, &b}},
      {"CARTA NATAL", tk::bvContieneSinCaso, {&a, &b, &c}},
      {"Carta natal", 9, {}},
  };
  for (const Caso& k : casos) {
    std::vector<QWidget*> halladas;
    const bool hallada = tk::BuscaVentanas(k.texto, k.modo, halladas);
    // Both lists are sorted because the test does not fix the order in which windows are found.
    // The return value must be true exactly when something was found.
    std::sort(halladas.begin(), halladas.end());
    std::vector<QWidget*> esperadas = k.esperadas;
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(halladas, esperadas) << k.texto << " mode " << k.modo;
    EXPECT_EQ(hallada, !esperadas.empty()) << k.texto << " mode " << k.modo;
  }
}

// The caption is matched ignoring case; the minimized window comes back visible and no longer
// minimized, and an unmatched caption returns false.
TEST(ActivaVentana, RestoresAndShowsTheOwnWindow) {
  QWidget v;
  v.setWindowTitle("Exportar a Word");
  v.showMinimized();
  QApplication::processEvents();
  tk::ActivaVentana("EXPORTAR A WORD");
  EXPECT_TRUE(v.isVisible());
  EXPECT_FALSE(v.isMinimized());
  EXPECT_FALSE(tk::ActivaVentana("Otra ventana"));
}

// The offscreen platform gives one screen, at index 0, and null arguments give -1. Monitors 7 and
// -1 do not exist and get 42, while monitor 0's height equals the overload computed from the
// screen's full and available geometry. PPI is 96 times the device pixel ratio, rounded.
TEST(Monitores, OffscreenScreenAndMissingMonitors) {
  QScreen* pantalla = QGuiApplication::primaryScreen();
  ASSERT_NE(pantalla, nullptr);
  QWidget form;
  EXPECT_EQ(tk::IndiceMonitor(pantalla), 0);
  EXPECT_EQ(tk::IndiceMonitor(nullptr), -1);
  EXPECT_EQ(tk::MonitorDeVentana(&form), 0);
  EXPECT_EQ(tk::MonitorDeVentana(nullptr), -1);
  EXPECT_EQ(tk::AlturaBarraTareas(7), 42) << "no such monitor";
  EXPECT_EQ(tk::AlturaBarraTareas(-1), 42);
  EXPECT_EQ(tk::AlturaBarraTareas(0), tk::AlturaBarraTareas(pantalla->geometry(), pantalla->availableGeometry()));
  EXPECT_EQ(tk::PpiMonitor(pantalla), static_cast<int>(std::nearbyint(96 * pantalla->devicePixelRatio())));
}

// Monitor 7 does not exist, so the form is centred on its own monitor, with the vertical position
// raised by half the taskbar height. A maximized window is moved neither by centring nor by
// fitting.
TEST(CentraFormEnMonitor, UnknownMonitorCentresOnTheWindowsOwn) {
  const QRect m = QGuiApplication::primaryScreen()->geometry();
  const int barra = tk::AlturaBarraTareas(0);
  QWidget form;
  form.resize(200, 100);
  form.move(m.left() + 3, m.top() + 4);
  tk::CentraFormEnMonitor(&form, 7);
  EXPECT_EQ(form.pos(), QPoint(m.left() + (m.width() - 200) / 2, m.top() + (m.height() - 100) / 2 - barra / 2));

  QWidget maxi;
  maxi.resize(200, 100);
  maxi.move(5, 6);
  maxi.setWindowState(Qt::WindowMaximized);
  tk::CentraFormEnMonitor(&maxi, 0);
  tk::AjustaFormAMonitor(&maxi);
  EXPECT_EQ(maxi.pos(), QPoint(5, 6)) << "only windows in the normal state move";
}

// The form starts mostly outside the bottom-right corner. Fitting moves its right edge to the
// monitor's right and its bottom to just above the taskbar: x = left + width - 200, y = top +
// height - barra - 100.
TEST(AjustaFormAMonitor, ClearsTheTaskbar) {
  const QRect m = QGuiApplication::primaryScreen()->geometry();
  const int barra = tk::AlturaBarraTareas(0);
  QWidget form;
  form.resize(200, 100);
  form.move(m.right() - 50, m.bottom() - 20);
  tk::AjustaFormAMonitor(&form);
  EXPECT_EQ(form.pos(), QPoint(m.left() + m.width() - 200, m.top() + m.height() - barra - 100));
}

}  // namespace
