#include "app/form_menu_fuerzas.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/button_glyphs.h"
#include "app/chart_data_panel.h"
#include "app/chart_paint_box.h"
#include "app/chart_requirements.h"
#include "app/choice_list.h"
#include "app/form_config.h"
#include "app/form_credits_donar.h"
#include "app/form_editar_carta.h"
#include "app/form_lista_cartas.h"
#include "app/form_nueva_version.h"
#include "app/form_poblacion.h"
#include "app/form_tabla_fuerzas.h"
#include "app/hover_box.h"
#include "app/informe_fuerzas.h"
#include "app/nueva_version.h"
#include "app/report_wait.h"
#include "app/step_panel.h"
#include "astro/forces.h"
#include "astro/places.h"
#include "astro/saved_charts.h"
#include "astro/settings_store.h"
#include "data/core/ram_table.h"
#include "data/gui/edit_bd.h"
#include "data/gui/radio_group.h"
#include "document/doc.h"
#include "document/gui/preview_window.h"
#include "reports/forces_texts.h"
#include "reports/natal_report.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/files.h"
#include "toolkit/core/int_list.h"
#include "toolkit/core/language.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/program.h"
#include "toolkit/core/qt_strings.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/monitors.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/gui/window_positions.h"

namespace {

using astro::THoraYLugar;

// The window's measures, in pixels.
struct TMedidasVentana {
  int Ancho = 869, Alto = 618;  // at creation
  int AnchoMin = 710, AltoMin = 618;
  int Margen = 9;          // around the picture and the right-hand column
  int Separacion = 12;     // between the picture's frame and the column
  int AnchoColumna = 304;  // the right-hand column
  int SobreHint = 3;       // from the picture's frame down to the hint line
  int AltoMinHint = 16;    // the hint line, at least the eye's height
  int LadoOjo = 16;
  int TrasOjo = 4;     // from the eye to the hint
  int SobrePanel = 4;  // from the hint line down to the animation panel's frame
  int AnchoBandera = 34, AltoBandera = 26;
};
constexpr TMedidasVentana kMedidas;

constexpr int kIntervaloRepintarMs = 100;
constexpr int kIntervaloPlayMs = 100;
constexpr int kCierreGruposMs = 10000;
constexpr int kIntervaloNuevaVersionMs = 1000;
// Columns of the choice lists where the picture is wide enough.
constexpr int kColumnasAstros = 5;
constexpr int kColumnasAspectos = 2;
// The side of the picture copied to the clipboard.
constexpr int kLadoImagenCopiada = 1200;
// The forces report's wheel picture.
constexpr int kLadoImagenInformeFuerzas = 2000;
// The fixed place of the (hidden) solar-return report.
constexpr const char* kPaisRevolucionSolar = "ES";
constexpr int kPoblacionRevolucionSolar = 3120514;

std::string Texto(const QString& s) { return s.toStdString(); }

QFrame* Marco(const char* nombre, QWidget* padre) {
  auto* f = new QFrame(padre);
  f->setObjectName(nombre);
  f->setFrameShape(QFrame::Box);
  f->setLineWidth(1);
  f->setAttribute(Qt::WA_TransparentForMouseEvents);
  return f;
}

// A frame drawn around a widget: both in one cell, the widget inside the frame's line.
QGridLayout* EnMarco(QFrame* marco, QWidget* dentro) {
  auto* celda = new QGridLayout;
  celda->setContentsMargins(0, 0, 0, 0);
  celda->addWidget(marco, 0, 0);
  auto* interior = new QVBoxLayout;
  const int linea = marco->lineWidth();
  interior->setContentsMargins(linea, linea, linea, linea);
  interior->addWidget(dentro);
  celda->addLayout(interior, 0, 0);
  return celda;
}

}  // namespace

TFormMenuFuerzas::TFormMenuFuerzas(QWidget* padre) : TFormTraducible<QMainWindow>(padre) {
  setObjectName("FormMenuFuerzas");
  CreaControles();
  CreaDisposicion();
  Conecta();
  ColocaAlCrear();
  // The creation size is laid out now, so the first wheel is drawn at the size it is shown.
  FCentral->resize(size().expandedTo(FCentral->minimumSizeHint()));
  FCentral->layout()->activate();
  ColocaListas();

  // The window's creation, in this order. Nothing is read ahead of it: the settings file,
  // the catalogue and the place tables are opened here when first needed.
  FPrimeraEjecucion = astro::CreaConfigInicial();
  CargaOpcionesMenu();
  CartaActual.Datos.Nombre = tk::Traduce("scartaastral", "Carta Astral");
  astro::LimpiaHoraYLugar(CartaActual.Datos.HoraYLugar[astro::CNatal]);
  // The screen requirements are set once before the first drawing too, so the wheel drawn
  // next already shows the chosen bodies and aspects. The cached picture would otherwise
  // keep an empty wheel until something asked for another.
  FijaRequisitosPantalla();
  if (!VaAPoblacionInicio()) VaAPaisUsuario();
  AvisaFaltaTablasInicio();
  FijaRequisitosPantalla();
  FCreada = true;
  // The place picker, the about window of a first run and the day's new-version check wait
  // for the first wheel on screen (TerminaArranque).
}

void TFormMenuFuerzas::ColocaAlCrear() {
  // Its own size (kMedidas), or what the controls need in a larger font.
  const QSize tamano = QSize(kMedidas.Ancho, kMedidas.Alto).expandedTo(FCentral->minimumSizeHint());
  QSize minimo(kMedidas.AnchoMin, kMedidas.AltoMin);
  const QScreen* pantalla = screen();
  if (!pantalla) {
    setMinimumSize(minimo);
    resize(tamano);
    return;
  }
  // Centred in the work area and fitted into it with its frame. The window manager has not
  // framed the window yet: its title bar is taken as high as the style's.
  const QRect area = pantalla->availableGeometry();
  const QMargins marco(1, style()->pixelMetric(QStyle::PM_TitleBarHeight), 1, 1);
  const QRect centrado(area.left() + (area.width() - tamano.width()) / 2,
                       area.top() + (area.height() - tamano.height() - marco.top() - marco.bottom()) / 2 + marco.top(),
                       tamano.width(), tamano.height());
  const QRect r = tk::EncajaClienteEnArea(centrado, marco, area);
  // On a screen smaller than its minimum the window gives way; its panel scrolls.
  setMinimumSize(minimo.boundedTo(r.size()));
  resize(r.size());
  // Still without a native window, move() places the frame.
  move(r.left() - marco.left(), r.top() - marco.top());
}

TFormMenuFuerzas::~TFormMenuFuerzas() {
  qApp->removeEventFilter(this);
  // The edits lose the focus as the window's base class destroys them: no handler of this
  // class may run by then.
  for (bd::TEditBD* e : Panel2->Edits()) e->AlTerminarEdicion = nullptr;
  ImagenDoc->removeEventFilter(this);
}

void TFormMenuFuerzas::CreaControles() {
  FCentral = new QWidget;
  FCentral->setObjectName("PanelCentral");
  // Where the screen is smaller than what the controls need (large fonts, a small screen),
  // the window gives way and its panel scrolls, so every control stays in reach.
  auto* desplaza = new QScrollArea(this);
  desplaza->setObjectName("DesplazaPanelCentral");
  desplaza->setFrameShape(QFrame::NoFrame);
  desplaza->setWidgetResizable(true);
  desplaza->setWidget(FCentral);
  setCentralWidget(desplaza);

  BordeImagen = Marco("BordeImagen", FCentral);
  ImagenDoc = new TPaintBoxCarta(FCentral);
  ImagenDoc->setObjectName("ImagenDoc");
  ImagenDoc->setMouseTracking(true);
  ImagenDoc->installEventFilter(this);
  EtqInfoGrafico = tk::Etiqueta("EtqInfoGrafico", FCentral);
  // A picture narrower than the hint's line shows it on two.
  EtqInfoGrafico->setWordWrap(true);
  ImgOjo = tk::Etiqueta("ImgOjo", FCentral);
  ImgOjo->setPixmap(QPixmap::fromImage(GlyphBoton(tGlyphBoton::Ojo)));
  ImgOjo->setFixedSize(kMedidas.LadoOjo, kMedidas.LadoOjo);

  PopupImagen = new QMenu(this);
  PopupImagen->setObjectName("PopupImagen");
  MenuCopiar = PopupImagen->addAction(QString());
  MenuCopiar->setObjectName("MenuCopiar");

  BordeControles = Marco("BordeControles", FCentral);
  PanelControles = new TPanelPasos(FCentral);

  FColumna = new QWidget(FCentral);
  FColumna->setObjectName("ColumnaDerecha");
  FColumna->setFixedWidth(kMedidas.AnchoColumna);

  Panel2 = new TPanelDatosCarta(FColumna);

  PanelFuerzas = new QGroupBox(FColumna);
  PanelFuerzas->setObjectName("PanelFuerzas");
  OpcVerbosidad = new bd::TRadioGroup(PanelFuerzas);
  OpcVerbosidad->setObjectName("OpcVerbosidad");
  OpcVerbosidad->FijaItems({"", "", ""});
  OpcVerbosidad->FijaColumns(3);
  BotonInformeFuerzasPlanetarias =
      BotonConGlyph("BotonInformeFuerzasPlanetarias", PanelFuerzas, GlyphBoton(tGlyphBoton::Documento));
  BotonTablaFuerzas = BotonConGlyph("BotonTablaFuerzas", PanelFuerzas, GlyphBoton(tGlyphBoton::HojaCalculo));
  BotonConfigUsu = BotonConGlyph("BotonConfigUsu", PanelFuerzas, GlyphBoton(tGlyphBoton::Propiedades));
  auto* fuerzas = new QVBoxLayout(PanelFuerzas);
  fuerzas->setContentsMargins(8, 6, 8, 8);
  fuerzas->addWidget(OpcVerbosidad);
  auto* botonesFuerzas = new QHBoxLayout;
  botonesFuerzas->addWidget(BotonInformeFuerzasPlanetarias);
  botonesFuerzas->addWidget(BotonTablaFuerzas);
  botonesFuerzas->addWidget(BotonConfigUsu);
  fuerzas->addLayout(botonesFuerzas);

  PanelCartaNatal = new QGroupBox(FColumna);
  PanelCartaNatal->setObjectName("PanelCartaNatal");
  BotonInformeCartaNatal = BotonConGlyph("BotonInformeCartaNatal", PanelCartaNatal, GlyphBoton(tGlyphBoton::Documento));
  auto* natal = new QHBoxLayout(PanelCartaNatal);
  natal->setContentsMargins(8, 6, 8, 8);
  natal->addWidget(BotonInformeCartaNatal);
  PanelCartaNatal1 = new QGroupBox(FColumna);
  PanelCartaNatal1->setObjectName("PanelCartaNatal1");
  BotonInformeRevolucionSolar =
      BotonConGlyph("BotonInformeRevolucionSolar", PanelCartaNatal1, GlyphBoton(tGlyphBoton::Documento));
  auto* revolucion = new QHBoxLayout(PanelCartaNatal1);
  revolucion->setContentsMargins(8, 6, 8, 8);
  revolucion->addWidget(BotonInformeRevolucionSolar);
  // Nothing shows the solar-return panel.
  PanelCartaNatal1->hide();

  BotonExpandirAstrosMostrar = BotonConGlyph("BotonExpandirAstrosMostrar", FColumna, GlyphBoton(tGlyphBoton::Abajo));
  BotonExpandirAspectosMostrar =
      BotonConGlyph("BotonExpandirAspectosMostrar", FColumna, GlyphBoton(tGlyphBoton::Abajo));
  BotonES = BotonConGlyph("BotonES", FColumna, BanderaIdioma("es"));
  BotonCA = BotonConGlyph("BotonCA", FColumna, BanderaIdioma("ca"));
  BotonFR = BotonConGlyph("BotonFR", FColumna, BanderaIdioma("fr"));
  BotonEN = BotonConGlyph("BotonEN", FColumna, BanderaIdioma("en"));

  auto* columna = new QVBoxLayout(FColumna);
  columna->setContentsMargins(0, 0, 0, 0);
  columna->setSpacing(6);
  columna->addWidget(Panel2);
  columna->addWidget(PanelFuerzas);
  auto* informes = new QHBoxLayout;
  informes->addWidget(PanelCartaNatal, 1);
  informes->addWidget(PanelCartaNatal1, 1);
  columna->addLayout(informes);
  auto* expandir = new QHBoxLayout;
  expandir->addWidget(BotonExpandirAstrosMostrar);
  expandir->addWidget(BotonExpandirAspectosMostrar);
  columna->addLayout(expandir);
  columna->addStretch(1);
  auto* idiomas = new QHBoxLayout;
  idiomas->addStretch(1);
  for (tk::TBotonQuz* b : {BotonES, BotonCA, BotonFR, BotonEN}) {
    b->setFixedSize(kMedidas.AnchoBandera, kMedidas.AltoBandera);
    idiomas->addWidget(b);
  }
  columna->addLayout(idiomas);

  // The choice lists float over the picture, hidden until their button opens them.
  GrupoAstrosMostrar =
      new TListaMarcas("GrupoAstrosMostrar", "ItemAstro", kNumAstrosMostrar, kColumnasAstros, FCentral);
  GrupoAspectosMostrar =
      new TListaMarcas("GrupoAspectosMostrar", "ItemAspecto", kNumAspectosMostrar, kColumnasAspectos, FCentral);

  // The hover box, over everything and transparent to the mouse.
  MemoHint = new TCajaHint(FCentral);

  TimerRepintar = new QTimer(this);
  TimerRepintar->setObjectName("TimerRepintar");
  TimerRepintar->setSingleShot(true);
  TimerRepintar->setInterval(kIntervaloRepintarMs);
  TimerPlay = new QTimer(this);
  TimerPlay->setObjectName("TimerPlay");
  TimerPlay->setInterval(kIntervaloPlayMs);
  TimerCierreAstrosEtc = new QTimer(this);
  TimerCierreAstrosEtc->setObjectName("TimerCierreAstrosEtc");
  TimerCierreAstrosEtc->setSingleShot(true);
  TimerNuevaVersion = new QTimer(this);
  TimerNuevaVersion->setObjectName("TimerNuevaVersion");
  TimerNuevaVersion->setInterval(kIntervaloNuevaVersionMs);
}

void TFormMenuFuerzas::CreaDisposicion() {
  const TMedidasVentana& m = kMedidas;
  // The picture takes what the column, the hint line and the animation panel leave.
  ImagenDoc->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  ImagenDoc->setMinimumSize(1, 1);
  auto* hint = new QHBoxLayout;
  hint->setSpacing(m.TrasOjo);
  hint->addWidget(ImgOjo, 0, Qt::AlignVCenter);
  hint->addWidget(EtqInfoGrafico, 1);
  EtqInfoGrafico->setMinimumHeight(m.AltoMinHint);

  auto* izquierda = new QVBoxLayout;
  izquierda->setSpacing(0);
  izquierda->addLayout(EnMarco(BordeImagen, ImagenDoc), 1);
  izquierda->addSpacing(m.SobreHint);
  izquierda->addLayout(hint);
  izquierda->addSpacing(m.SobrePanel);
  izquierda->addLayout(EnMarco(BordeControles, PanelControles));
  auto* ventana = new QHBoxLayout(FCentral);
  ventana->setContentsMargins(m.Margen, m.Margen, m.Margen, m.Margen);
  ventana->setSpacing(m.Separacion);
  ventana->addLayout(izquierda, 1);
  ventana->addWidget(FColumna);
}

void TFormMenuFuerzas::Conecta() {
  connect(TimerRepintar, &QTimer::timeout, this, [this] { TimerRepintarTimer(); });
  connect(TimerPlay, &QTimer::timeout, this, [this] { TimerPlayTimer(); });
  connect(TimerCierreAstrosEtc, &QTimer::timeout, this, [this] { TimerCierreAstrosEtcTimer(); });
  connect(TimerNuevaVersion, &QTimer::timeout, this, [this] { TimerNuevaVersionTimer(); });
  connect(Panel2->BotonPoblacion, &QPushButton::clicked, this, [this] { BotonPoblacionClick(); });
  connect(Panel2->BotonCargaCarta, &QPushButton::clicked, this, [this] { BotonCargaCartaClick(); });
  connect(Panel2->BotonGuardaCarta, &QPushButton::clicked, this, [this] { BotonGuardaCartaClick(); });
  connect(BotonConfigUsu, &QPushButton::clicked, this, [this] { BotonConfigUsuClick(); });
  connect(BotonTablaFuerzas, &QPushButton::clicked, this, [this] { BotonTablaFuerzasClick(); });
  connect(BotonInformeFuerzasPlanetarias, &QPushButton::clicked, this,
          [this] { BotonInformeFuerzasPlanetariasClick(); });
  connect(BotonInformeCartaNatal, &QPushButton::clicked, this, [this] { BotonInformeCartaNatalClick(); });
  connect(BotonInformeRevolucionSolar, &QPushButton::clicked, this, [this] { BotonInformeRevolucionSolarClick(); });
  connect(PanelControles->BotonInfoProg, &QPushButton::clicked, this, [this] { BotonInfoProgClick(); });
  connect(MenuCopiar, &QAction::triggered, this, [this] { MenuCopiarClick(); });
  // Clicks and arrow keys alike; the settings' own choice at creation is not written back.
  connect(OpcVerbosidad->Grupo(), &QButtonGroup::idToggled, this, [this](int, bool marcado) {
    if (marcado && FCreada) OpcVerbosidadClick();
  });
  Panel2->TxtFechaOficial->AlTerminarEdicion = [this](bd::TEditBD*) { TxtFechaHoraOficialEditingDone(); };
  Panel2->TxtHoraOficial->AlTerminarEdicion = [this](bd::TEditBD*) { TxtFechaHoraOficialEditingDone(); };
  for (bd::TEditBD* e :
       {Panel2->TxtPais, Panel2->TxtPoblacion, Panel2->TxtFechaUTC, Panel2->TxtHoraUTC, Panel2->TxtOffset})
    e->AlTerminarEdicion = [this](bd::TEditBD*) { RepintaCarta(); };
  Panel2->TxtNomCarta->AlTerminarEdicion = [this](bd::TEditBD*) { TxtNomCartaEditingDone(); };
  connect(Panel2->BotonAhora, &QPushButton::clicked, this, [this] { BotonAhoraClick(); });
  connect(PanelControles->BotonAtrasUno, &QPushButton::clicked, this, [this] { BotonAtrasUnoClick(); });
  connect(PanelControles->BotonDelanteUno, &QPushButton::clicked, this, [this] { BotonDelanteUnoClick(); });
  connect(PanelControles->BotonHaciaAtras, &QPushButton::clicked, this, [this] { BotonHaciaAtrasClick(); });
  connect(PanelControles->BotonHaciaDelante, &QPushButton::clicked, this, [this] { BotonHaciaDelanteClick(); });
  connect(BotonExpandirAstrosMostrar, &QPushButton::clicked, this, [this] { BotonExpandirAstrosMostrarClick(); });
  connect(BotonExpandirAspectosMostrar, &QPushButton::clicked, this, [this] { BotonExpandirAspectosMostrarClick(); });
  for (QCheckBox* c : GrupoAstrosMostrar->Items())
    connect(c, &QCheckBox::clicked, this, [this] { GrupoAstrosMostrarClick(); });
  for (QCheckBox* c : GrupoAspectosMostrar->Items())
    connect(c, &QCheckBox::clicked, this, [this] { GrupoAspectosMostrarClick(); });
  connect(Panel2->BotonIrACasa, &QPushButton::clicked, this, [this] { BotonIrACasaClick(); });
  for (tk::TBotonQuz* b : {BotonES, BotonCA, BotonFR, BotonEN})
    connect(b, &QPushButton::clicked, this, [this, b] { BotonIdiomaClick(b); });
  // Every modal window that closes asks for a fresh wheel (see eventFilter).
  qApp->installEventFilter(this);
}

void TFormMenuFuerzas::TraduceTextos() {
  setWindowTitle(tk::Q(tk::NombrePrograma()));
  MuestraInfoGrafico();
  MenuCopiar->setText(QCoreApplication::translate("TFormMenuFuerzas", "&Copiar"));
  PanelControles->BotonAtrasUno->setToolTip(QCoreApplication::translate("TFormMenuFuerzas", "Retroceder 1"));
  PanelControles->BotonDelanteUno->setToolTip(QCoreApplication::translate("TFormMenuFuerzas", "Avanzar 1"));
  PanelControles->BotonHaciaAtras->setToolTip(QCoreApplication::translate("TFormMenuFuerzas", "Atrás / Pausa"));
  PanelControles->BotonHaciaDelante->setToolTip(QCoreApplication::translate("TFormMenuFuerzas", "Adelante / Pausa"));
  Panel2->TraduceTextos();
  PanelFuerzas->setTitle(QCoreApplication::translate("TFormMenuFuerzas", "Fuerzas Planetarias"));
  OpcVerbosidad->setTitle(QCoreApplication::translate("TFormMenuFuerzas", "Extensión del informe"));
  BotonInformeFuerzasPlanetarias->setText(QCoreApplication::translate("TFormMenuFuerzas", "Informe"));
  BotonTablaFuerzas->setText(QCoreApplication::translate("TFormMenuFuerzas", "Tabla"));
  BotonConfigUsu->setText(QCoreApplication::translate("TFormMenuFuerzas", "Config."));
  PanelCartaNatal->setTitle(QCoreApplication::translate("TFormMenuFuerzas", "Carta Natal"));
  BotonInformeCartaNatal->setText(QCoreApplication::translate("TFormMenuFuerzas", "Informe"));
  PanelCartaNatal1->setTitle(QCoreApplication::translate("TFormMenuFuerzas", "Revolución Solar"));
  BotonInformeRevolucionSolar->setText(QCoreApplication::translate("TFormMenuFuerzas", "Informe"));
  BotonExpandirAstrosMostrar->setText(QCoreApplication::translate("TFormMenuFuerzas", "Astros"));
  BotonExpandirAspectosMostrar->setText(QCoreApplication::translate("TFormMenuFuerzas", "Aspectos"));
  GrupoAstrosMostrar->setTitle(QCoreApplication::translate("TFormMenuFuerzas", "Astros en la carta astral"));
  GrupoAspectosMostrar->setTitle(QCoreApplication::translate("TFormMenuFuerzas", "Aspectos en la carta astral"));
  BotonES->setToolTip(QCoreApplication::translate("TFormMenuFuerzas", "Español / Castellano"));
  BotonCA->setToolTip(QCoreApplication::translate("TFormMenuFuerzas", "Català"));
  BotonFR->setToolTip(QCoreApplication::translate("TFormMenuFuerzas", "Français"));
  BotonEN->setToolTip(QCoreApplication::translate("TFormMenuFuerzas", "English"));
  PanelControles->BotonInfoProg->setToolTip(QCoreApplication::translate("TFormMenuFuerzas", "Información"));

  PanelControles->ActualizaEtiquetas();
  OpcVerbosidad->Boton(0)->setText(tk::Q(tk::Traduce("sbreve", "Breve")));
  OpcVerbosidad->Boton(1)->setText(tk::Q(tk::Traduce("smedia", "Media")));
  OpcVerbosidad->Boton(2)->setText(tk::Q(tk::Traduce("smayor", "Mayor")));
  for (int i = 0; i < kNumAspectosMostrar; ++i)
    GrupoAspectosMostrar->Items()[i]->setText(tk::Q(astro::NombreAspecto(astro::taConjuncion + i)));
  for (int i = 0; i < kNumAstrosMostrar; ++i)
    GrupoAstrosMostrar->Items()[i]->setText(tk::Q(astro::NombreAstro(kAstrosMostrar[i])));
  // The wheel's own texts follow the language too.
  if (CartaDibujada) ReiniciaRepintado();
  if (FCreada) {
    FCentral->layout()->activate();
    ColocaListas();
  }
}

void TFormMenuFuerzas::CargaOpcionesMenu() {
  astro::CargaConfig();
  std::string idioma = astro::LeeConfigStr("Idioma", "");
  if (idioma.empty()) idioma = tk::IdiomaSistemaCorto();
  tk::AplicaIdioma(idioma);
  // Empty while no catalogue was ever applied: the next start tries the system language again.
  astro::GuardaConfig("Idioma", tk::IdiomaActual());
  TraduceTextos();
  OpcVerbosidad->FijaItemIndex(astro::LeeConfigInt("VerbosidadFuerzas", 2));
  for (int i = 0; i < kNumAstrosMostrar; ++i)
    GrupoAstrosMostrar->Items()[i]->setChecked(
        astro::LeeConfigBool("Mostrar" + astro::NomConfigAstro(kAstrosMostrar[i])));
  for (int i = 0; i < kNumAspectosMostrar; ++i)
    GrupoAspectosMostrar->Items()[i]->setChecked(
        astro::LeeConfigBool("Mostrar" + astro::NomConfigAspecto(astro::taConjuncion + i)));
}

void TFormMenuFuerzas::RepintaCarta() {
  CajasImagen.clear();
  const astro::TCartaAstral calculada = DibujaCartaEnPaintBox(*ImagenDoc, CartaActual, 1.0, tk::clBtnFace, CajasImagen);
  CartaDibujada = true;
  ++FVecesRepintada;
  const bool porfirio = calculada.Calculos[astro::CNatal].SistemaCasas == astro::TSistemaCasas::Porfirio;
  if (porfirio != FCasasPorfirio) {
    FCasasPorfirio = porfirio;
    MuestraInfoGrafico();
  }
}

void TFormMenuFuerzas::MuestraInfoGrafico() {
  const QString texto = FCasasPorfirio
                            ? QCoreApplication::translate(
                                  "TFormMenuFuerzas",
                                  "Casas Porfirio: en esta latitud las casas Placidus no están definidas a esta hora.")
                            : QCoreApplication::translate(
                                  "TFormMenuFuerzas",
                                  "Lleva el ratón a los símbolos para más info. Botón derecho para copiar el gráfico.");
  if (EtqInfoGrafico->text() == texto) return;
  EtqInfoGrafico->setText(texto);
  // The warning and the hint may wrap to a different number of lines.
  if (std::max(EtqInfoGrafico->heightForWidth(EtqInfoGrafico->width()), kMedidas.AltoMinHint) !=
      EtqInfoGrafico->height())
    FCentral->layout()->activate();
}

std::vector<int> TFormMenuFuerzas::AstrosMarcados() const {
  std::vector<int> r;
  for (int i = 0; i < kNumAstrosMostrar; ++i)
    if (GrupoAstrosMostrar->Items()[i]->isChecked()) r.push_back(kAstrosMostrar[i]);
  return r;
}

std::vector<int> TFormMenuFuerzas::AspectosMarcados() const {
  std::vector<int> r;
  for (int i = 0; i < kNumAspectosMostrar; ++i)
    if (GrupoAspectosMostrar->Items()[i]->isChecked()) r.push_back(astro::taConjuncion + i);
  return r;
}

void TFormMenuFuerzas::FijaRequisitosPantalla() {
  ::FijaRequisitosPantalla(CartaActual.Requisitos, AstrosMarcados(), AspectosMarcados(), LeeAjustesRequisitos());
}

void TFormMenuFuerzas::FijaRequisitosFuerzas() {
  ::FijaRequisitosFuerzas(CartaActual.Requisitos, LeeAjustesRequisitos());
}

void TFormMenuFuerzas::AplicaFechaHoraOficial() {
  const double fecha = Panel2->TxtFechaOficial->ValorFecha(std::trunc(tk::AhoraLocal()));
  const double hora = Panel2->TxtHoraOficial->ValorHora(0);
  const double momento = tk::CombinaFechaHora(fecha, hora);
  THoraYLugar nuevo = CartaActual.Datos.HoraYLugar[astro::CNatal];
  if (std::fabs(tk::DiferenciaDias(momento, nuevo.FechaHoraOficial)) < 0.5 / 86400.0) return;
  astro::AsignaFechaHoraOficial(nuevo, momento);
  TomaHoraYLugar(nuevo);
}

void TFormMenuFuerzas::AvanzaMomento() {
  THoraYLugar nuevo = CartaActual.Datos.HoraYLugar[astro::CNatal];
  astro::AsignaFechaHoraUTC(nuevo, tk::SumaDias(nuevo.FechaHoraUTC, SentidoPlay * PanelControles->DiasPaso()));
  TomaHoraYLugar(nuevo);
}

void TFormMenuFuerzas::TomaHoraYLugar(THoraYLugar nuevo) {
  const astro::TAjusteCalendario ajuste = astro::AjustaAlCalendario(nuevo);
  if (ajuste != astro::TAjusteCalendario::Imposible) CartaActual.Datos.HoraYLugar[astro::CNatal] = nuevo;
  MuestraFechasHoras();
  if (ajuste == astro::TAjusteCalendario::Dentro) return;
  // Stopped before the box opens: its modal loop would let the timer step again.
  TimerPlay->stop();
  tk::MsgAtencion(this,
                  ajuste == astro::TAjusteCalendario::Limitado ? astro::TextoMomentoLimitado()
                                                               : astro::TextoMomentoFueraCalendario(),
                  tk::NombrePrograma());
}

void TFormMenuFuerzas::MuestraDatosCarta() {
  Panel2->TxtNomCarta->setText(tk::Q(CartaActual.Datos.Nombre));
  MuestraFechasHoras();
  MuestraNombresLugar();
}

void TFormMenuFuerzas::MuestraFechasHoras() { Panel2->MuestraFechasHoras(CartaActual.Datos.HoraYLugar[astro::CNatal]); }

void TFormMenuFuerzas::MuestraNombresLugar() {
  Panel2->MuestraNombresLugar(CartaActual.Datos.HoraYLugar[astro::CNatal]);
}

bool TFormMenuFuerzas::VaAPoblacionInicio() {
  const std::string pais = astro::LeeConfigStr("PaisAlInicio", "");
  const std::string nombre = astro::LeeConfigStr("PoblacionAlInicio", "");
  int32_t id = astro::LeeConfigInt("IDPoblacionAlInicio", -1);
  if (pais.empty()) return false;
  if (id < 0) {
    if (nombre.empty()) return false;
    tk::tListaEnteros ids;
    astro::BuscaIDPoblaciones(ids, pais, nombre, true);
    if (ids.Count() == 0) return false;
    id = ids.GetItem(0);
  }
  // A start place the tables no longer hold counts as unresolved: the user's country follows.
  if (!astro::ExistePoblacion(pais, id)) return false;
  THoraYLugar& H = CartaActual.Datos.HoraYLugar[astro::CNatal];
  astro::AsignaIDPais(H, pais);
  astro::AsignaIDPoblacion(H, id);
  astro::AsignaFechaHoraUTC(H, tk::AhoraUTC());
  MuestraDatosCarta();
  RepintaCarta();
  return true;
}

void TFormMenuFuerzas::VaAPaisUsuario() {
  THoraYLugar& H = CartaActual.Datos.HoraYLugar[astro::CNatal];
  const std::string pais = tk::PaisUsuario();
  astro::AsignaIDPais(H, pais);
  // Without the country no population of an earlier one may stay, and a capital its missing
  // population table cannot place is no place (AvisaFaltaTablasInicio says why).
  const int32_t capital = !pais.empty() && astro::ExistePais(pais) ? astro::IDCapitalPais(pais) : -1;
  astro::AsignaIDPoblacion(H, capital >= 0 && astro::ExistePoblacion(pais, capital) ? capital : -1);
  // Now at the place, whatever zone the computer keeps.
  astro::AsignaFechaHoraUTC(H, tk::AhoraUTC());
  MuestraDatosCarta();
  RepintaCarta();
}

void TFormMenuFuerzas::AvisaFaltaTablasInicio() {
  std::vector<std::string> avisados;
  for (const std::string& pais :
       {astro::LeeConfigStr("PaisAlInicio", ""), CartaActual.Datos.HoraYLugar[astro::CNatal].IDPais}) {
    if (pais.empty() || std::find(avisados.begin(), avisados.end(), pais) != avisados.end()) continue;
    // The file is looked for, not loaded: the chart's own country keeps its table in memory.
    const std::string ruta = astro::RutaTablaPoblaciones(pais);
    if (ruta.empty() || !astro::ExistePais(pais) || bd::ExisteFicheroBD(ruta)) continue;
    avisados.push_back(pais);
    MsgFaltaTablaPoblaciones(this, pais);
  }
}

void TFormMenuFuerzas::BorraImagenCarta() {
  // The empty box paints the window's colour; its paint sees no picture and asks for one.
  ImagenDoc->PonImagen(QImage());
}

void TFormMenuFuerzas::ReiniciaCierreGrupos() { TimerCierreAstrosEtc->start(kCierreGruposMs); }

void TFormMenuFuerzas::ReiniciaRepintado() { TimerRepintar->start(kIntervaloRepintarMs); }

void TFormMenuFuerzas::ColocaListas() {
  for (TListaMarcas* lista : {GrupoAstrosMostrar, GrupoAspectosMostrar}) lista->ColocaEnEsquina(ImagenDoc->geometry());
  MemoHint->raise();
}

void TFormMenuFuerzas::TimerRepintarTimer() {
  TimerRepintar->stop();
  if (CartaDibujada) RepintaCarta();
}

void TFormMenuFuerzas::TimerPlayTimer() {
  AvanzaMomento();
  RepintaCarta();
}

void TFormMenuFuerzas::TimerCierreAstrosEtcTimer() {
  TimerCierreAstrosEtc->stop();
  GrupoAstrosMostrar->hide();
  GrupoAspectosMostrar->hide();
}

void TFormMenuFuerzas::ImagenDocMouseMove(const QPoint& p) {
  MemoHint->hide();
  std::string texto;
  for (const informes::TCajaInfo& caja : CajasImagen) {
    if (!informes::PuntoEnCajaInfo(caja, tk::TCoord{p.x(), p.y()})) continue;
    if (!texto.empty()) texto += "\r\n";
    texto += caja.TextoCaja;
  }
  FTextoHint = texto;
  if (!texto.empty()) MemoHint->MuestraSobre(texto, ImagenDoc->pos() + p);
}

void TFormMenuFuerzas::ImagenDocClick() {
  GrupoAstrosMostrar->hide();
  GrupoAspectosMostrar->hide();
}

void TFormMenuFuerzas::ImagenDocMouseDownDerecho(const QPoint& p) { PopupImagen->popup(ImagenDoc->mapToGlobal(p)); }

void TFormMenuFuerzas::MenuCopiarClick() {
  {
    // The copied picture has no corner texts; the screen wheel keeps its own.
    astro::TRequisitosCarta& R = CartaActual.Requisitos;
    const TEsperaInforme espera([&R, esquinas = R.InfoEsquinas] { R.InfoEsquinas = esquinas; });
    R.InfoEsquinas = false;
    QGuiApplication::clipboard()->setImage(informes::CartaABitmap(CartaActual, kLadoImagenCopiada, 0xFFFFFF));
  }
  tk::MsgInfo(this, tk::Traduce("simagencopiada", "Imagen copiada al portapapeles"), tk::Traduce("scopiado", "Copiado"),
              3);
}

void TFormMenuFuerzas::OpcVerbosidadClick() {
  const int indice = OpcVerbosidad->ItemIndex();
  if (indice >= 0) astro::GuardaConfig("VerbosidadFuerzas", std::to_string(indice));
}

void TFormMenuFuerzas::TxtFechaHoraOficialEditingDone() {
  AplicaFechaHoraOficial();
  RepintaCarta();
}

void TFormMenuFuerzas::TxtNomCartaEditingDone() { CartaActual.Datos.Nombre = Texto(Panel2->TxtNomCarta->text()); }

void TFormMenuFuerzas::BotonAhoraClick() {
  astro::AsignaFechaHoraUTC(CartaActual.Datos.HoraYLugar[astro::CNatal], tk::AhoraUTC());
  MuestraFechasHoras();
  RepintaCarta();
}

void TFormMenuFuerzas::BotonAtrasUnoClick() {
  TimerPlay->stop();
  SentidoPlay = -1;
  AvanzaMomento();
  RepintaCarta();
}

void TFormMenuFuerzas::BotonDelanteUnoClick() {
  TimerPlay->stop();
  SentidoPlay = 1;
  AvanzaMomento();
  RepintaCarta();
}

void TFormMenuFuerzas::BotonHaciaAtrasClick() {
  if (SentidoPlay == 1) {
    SentidoPlay = -1;
    TimerPlay->start(kIntervaloPlayMs);
  } else if (TimerPlay->isActive()) {
    TimerPlay->stop();
  } else {
    TimerPlay->start(kIntervaloPlayMs);
  }
}

void TFormMenuFuerzas::BotonHaciaDelanteClick() {
  if (SentidoPlay == -1) {
    SentidoPlay = 1;
    TimerPlay->start(kIntervaloPlayMs);
  } else if (TimerPlay->isActive()) {
    TimerPlay->stop();
  } else {
    TimerPlay->start(kIntervaloPlayMs);
  }
}

void TFormMenuFuerzas::AlternaGrupo(TListaMarcas* abrir, TListaMarcas* cerrar) {
  abrir->setVisible(!abrir->isVisible());
  cerrar->hide();
  if (abrir->isVisible()) abrir->raise();
  ReiniciaCierreGrupos();
}

void TFormMenuFuerzas::BotonExpandirAstrosMostrarClick() { AlternaGrupo(GrupoAstrosMostrar, GrupoAspectosMostrar); }

void TFormMenuFuerzas::BotonExpandirAspectosMostrarClick() { AlternaGrupo(GrupoAspectosMostrar, GrupoAstrosMostrar); }

void TFormMenuFuerzas::GrupoAstrosMostrarClick() {
  std::string bloque;
  for (int i = 0; i < kNumAstrosMostrar; ++i)
    bloque += "Mostrar" + astro::NomConfigAstro(kAstrosMostrar[i]) + "=" +
              (GrupoAstrosMostrar->Items()[i]->isChecked() ? "1" : "0") + "\n";
  astro::GuardaBloqueConfig(bloque);
  FijaRequisitosPantalla();
  BorraImagenCarta();
  ReiniciaCierreGrupos();
}

void TFormMenuFuerzas::GrupoAspectosMostrarClick() {
  std::string bloque;
  for (int i = 0; i < kNumAspectosMostrar; ++i)
    bloque += "Mostrar" + astro::NomConfigAspecto(astro::taConjuncion + i) + "=" +
              (GrupoAspectosMostrar->Items()[i]->isChecked() ? "1" : "0") + "\n";
  astro::GuardaBloqueConfig(bloque);
  FijaRequisitosPantalla();
  BorraImagenCarta();
  ReiniciaCierreGrupos();
}

void TFormMenuFuerzas::BotonIrACasaClick() {
  if (!VaAPoblacionInicio()) VaAPaisUsuario();
  AvisaFaltaTablasInicio();
}

void TFormMenuFuerzas::BotonIdiomaClick(const QObject* boton) {
  if (!boton) return;
  const std::string nombre = Texto(boton->objectName());
  if (nombre.size() < 2) return;
  astro::CambiaIdioma(nombre.substr(nombre.size() - 2));
  MuestraNombresLugar();
}

int TFormMenuFuerzas::Ejecuta(QDialog& dialogo) { return EjecutaDialogo ? EjecutaDialogo(dialogo) : dialogo.exec(); }

void TFormMenuFuerzas::Muestra(doc::tDoc& d, const std::string& titulo) {
  if (MuestraDocumento) {
    MuestraDocumento(d, titulo);
  } else {
    doc::ShowPreview(d, titulo);
  }
}

void TFormMenuFuerzas::BotonPoblacionClick() {
  THoraYLugar& H = CartaActual.Datos.HoraYLugar[astro::CNatal];
  if (!FFormPoblacion) FFormPoblacion = new TFormPoblacion(this);
  FFormPoblacion->PreparaPoblacion(H.IDPais, H.IDPoblacion);
  Ejecuta(*FFormPoblacion);
  if (!FFormPoblacion->Aceptado()) return;
  THoraYLugar nuevo = H;
  astro::AsignaIDPais(nuevo, FFormPoblacion->PaisResultado());
  astro::AsignaIDPoblacion(nuevo, FFormPoblacion->IDPoblacionResultado());
  TomaHoraYLugar(nuevo);
  MuestraDatosCarta();
  RepintaCarta();
}

void TFormMenuFuerzas::BotonCargaCartaClick() {
  // The file as it is now: another program may have added or taken out charts since.
  astro::ReleeTablaCartas();
  if (astro::TablaCartas().NumRegistros() == 0) {
    tk::MsgInfo(this,
                QCoreApplication::translate("TFormMenuFuerzas", "Todavía no hay ninguna carta guardada").toStdString(),
                QCoreApplication::translate("TFormMenuFuerzas", "Info").toStdString());
    return;
  }
  if (!FFormListaCartas) FFormListaCartas = new TFormListaCartas(this);
  FFormListaCartas->RecargaLista();
  Ejecuta(*FFormListaCartas);
  if (!FFormListaCartas->Aceptada || FFormListaCartas->CartaElegida < 0) return;
  // A row that cannot be read leaves the chart shown as it was.
  astro::TDatosCarta leida;
  if (!astro::LeeCarta(FFormListaCartas->CartaElegida, leida)) return;
  CartaActual.Datos = std::move(leida);
  MuestraDatosCarta();
  RepintaCarta();
}

void TFormMenuFuerzas::BotonGuardaCartaClick() {
  // The name being typed counts.
  TxtNomCartaEditingDone();
  if (!FFormEditarCarta) FFormEditarCarta = new TFormEditarCarta(this);
  // Loading in save mode captions the editor "Guardar carta".
  FFormEditarCarta->CargaDatosCarta(CartaActual.Datos, TFormEditarCarta::kModoGuardar);
  Ejecuta(*FFormEditarCarta);
  FFormEditarCarta->LeeDatosCarta(CartaActual.Datos);
  MuestraDatosCarta();
  RepintaCarta();
}

void TFormMenuFuerzas::BotonConfigUsuClick() {
  if (!FFormConfig) FFormConfig = new TFormConfig(this);
  Ejecuta(*FFormConfig);
  FijaRequisitosPantalla();
}

void TFormMenuFuerzas::BotonTablaFuerzasClick() {
  FijaRequisitosFuerzas();
  try {
    if (!FFormTablaFuerzas) FFormTablaFuerzas = new TFormTablaFuerzas(this);
    FFormTablaFuerzas->AsignaCarta(CartaActual);
    Ejecuta(*FFormTablaFuerzas);
  } catch (...) {
    FijaRequisitosPantalla();
    throw;
  }
  FijaRequisitosPantalla();
}

void TFormMenuFuerzas::BotonInformeFuerzasPlanetariasClick() {
  const TEsperaInforme espera([this] { FijaRequisitosPantalla(); });
  FijaRequisitosImagenFuerzas(CartaActual.Requisitos, AstrosMarcados(), AspectosMarcados(), LeeAjustesRequisitos());
  QImage imagen = DibujaImagenInforme ? DibujaImagenInforme(CartaActual, kLadoImagenInformeFuerzas, 0xFFFFFF)
                                      : informes::CartaABitmap(CartaActual, kLadoImagenInformeFuerzas, 0xFFFFFF);
  FijaRequisitosFuerzas();
  MuestraInformeFuerzas(imagen);
  imagen = QImage();
}

void TFormMenuFuerzas::MuestraInformeFuerzas(const QImage& imagen) {
  const int verbosidad = static_cast<int>(informes::VerbosidadInforme(OpcVerbosidad->ItemIndex()));
  if (GeneraFuerzas) {
    GeneraFuerzas(CartaActual, verbosidad, imagen);
    return;
  }
  GeneraInformeFuerzas(CartaActual, verbosidad, imagen,
                       [this](doc::tDoc& d, const std::string& titulo) { Muestra(d, titulo); });
}

void TFormMenuFuerzas::GeneraInformeNatal() {
  informes::GeneraInformeCartaNatal(CartaActual,
                                    [this](doc::tDoc& d, const std::string& titulo) { Muestra(d, titulo); });
}

void TFormMenuFuerzas::BotonInformeCartaNatalClick() {
  const TEsperaInforme espera([this] { FijaRequisitosPantalla(); });
  FijaRequisitosPantalla();
  CartaActual.Requisitos.InfoEsquinas = false;
  GeneraInformeNatal();
}

void TFormMenuFuerzas::BotonInformeRevolucionSolarClick() {
  const TEsperaInforme espera([this] { FijaRequisitosPantalla(); });
  FijaRequisitosPantalla();
  astro::TRequisitosCarta& R = CartaActual.Requisitos;
  R.InfoEsquinas = false;
  R.RevolucionSolar = true;
  R.AnyoRevolucion = std::stoi(tk::FechaATextoAMD(tk::AhoraLocal(), "-").substr(0, 4));
  THoraYLugar& RS = CartaActual.Datos.HoraYLugar[astro::CRevol];
  astro::AsignaIDPais(RS, kPaisRevolucionSolar);
  astro::AsignaIDPoblacion(RS, kPoblacionRevolucionSolar);
  GeneraInformeNatal();
}

void TFormMenuFuerzas::BotonInfoProgClick() {
  if (!FFormCreditsDonar) FFormCreditsDonar = new TFormCreditsDonar(this);
  Ejecuta(*FFormCreditsDonar);
}

void TFormMenuFuerzas::TimerNuevaVersionTimer() { AtiendeNuevaVersion(); }

void TFormMenuFuerzas::AtiendeNuevaVersion() {
  const tEstadoNuevaVersion estado = LeeEstadoNuevaVersion();
  if (!estado.Terminada) return;
  // Stopped before the window opens: its modal loop would let the timer tick again.
  TimerNuevaVersion->stop();
  if (!estado.Disponible) return;
  if (!FFormNuevaVersion) FFormNuevaVersion = new TFormNuevaVersion(this);
  Ejecuta(*FFormNuevaVersion);
}

void TFormMenuFuerzas::PintadoImagenDoc() {
  // Only a picture of another size than the box on its screen (or none) needs drawing again;
  // restarting on every paint would draw, paint and draw again every 100 ms.
  if (!ImagenDoc->ImagenAlDia()) {
    ReiniciaRepintado();
  } else if (!FArrancada) {
    FArrancada = true;
    // Once this paint has reached the screen: told, then what the start left for after it.
    if (AlPintarCarta) QTimer::singleShot(0, this, [aviso = std::move(AlPintarCarta)] { aviso(); });
    AlPintarCarta = nullptr;
    QTimer::singleShot(0, this, [this] { TerminaArranque(); });
  }
}

void TFormMenuFuerzas::TerminaArranque() {
  // The window manager has framed the window by its first paint: the frame it drew, not the
  // estimate, has to fit the work area.
  tk::EncajaFormEnAreaTrabajo(this);
  // The place picker ready on the chart's place before it is first asked for.
  if (!FFormPoblacion) {
    const THoraYLugar& H = CartaActual.Datos.HoraYLugar[astro::CNatal];
    FFormPoblacion = new TFormPoblacion(this);
    FFormPoblacion->PreparaPoblacion(H.IDPais, H.IDPoblacion);
  }
  // The about window is made when it is first shown: here on the first run, else from its
  // button.
  if (FPrimeraEjecucion) {
    if (!FFormCreditsDonar) FFormCreditsDonar = new TFormCreditsDonar(this);
    Ejecuta(*FFormCreditsDonar);
  }
  // Once the about window is closed, so a newer version is told over the main window alone;
  // the poll runs from the show.
  CompruebaNuevaVersion();
  if (AlTerminarArranque) {
    const std::function<void()> aviso = std::move(AlTerminarArranque);
    AlTerminarArranque = nullptr;
    aviso();
  }
}

bool TFormMenuFuerzas::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == ImagenDoc) {
    switch (evento->type()) {
      case QEvent::Paint: PintadoImagenDoc(); break;
      case QEvent::MouseMove: ImagenDocMouseMove(static_cast<QMouseEvent*>(evento)->position().toPoint()); break;
      case QEvent::MouseButtonPress: {
        auto* raton = static_cast<QMouseEvent*>(evento);
        if (raton->button() == Qt::RightButton) ImagenDocMouseDownDerecho(raton->position().toPoint());
        break;
      }
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) ImagenDocClick();
        break;
      case QEvent::Leave: MemoHint->hide(); break;
      case QEvent::Move:
      case QEvent::Resize: ColocaListas(); break;
      default: break;
    }
  } else if (evento->type() == QEvent::Hide && objeto != this && objeto->isWidgetType()) {
    const auto* w = static_cast<QWidget*>(objeto);
    // A modal window has closed: what it changed shows in a fresh wheel.
    if (w->isWindow() && w->windowModality() != Qt::NonModal && CartaDibujada) ReiniciaRepintado();
  }
  return TFormTraducible<QMainWindow>::eventFilter(objeto, evento);
}

void TFormMenuFuerzas::setVisible(bool visible) {
  // Before the base class makes the native window (see tk::RestauraPosForm).
  if (visible && !isVisible()) tk::RestauraPosForm(this);
  TFormTraducible<QMainWindow>::setVisible(visible);
}

void TFormMenuFuerzas::showEvent(QShowEvent* evento) {
  TFormTraducible<QMainWindow>::showEvent(evento);
  if (!evento->spontaneous() && !FMostrada) {
    FMostrada = true;
    TimerNuevaVersion->start(kIntervaloNuevaVersionMs);
  }
}

void TFormMenuFuerzas::closeEvent(QCloseEvent* evento) {
  TimerPlay->stop();
  TimerNuevaVersion->stop();
  TFormTraducible<QMainWindow>::closeEvent(evento);
  // Other open windows do not keep the program running. exit(), not quit(): quit() would
  // close them first, and their placement is saved as they are.
  if (evento->isAccepted()) QCoreApplication::exit(0);
}
