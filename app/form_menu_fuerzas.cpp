#include "app/form_menu_fuerzas.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <string>

#include "app/button_glyphs.h"
#include "app/chart_paint_box.h"
#include "app/form_config.h"
#include "app/form_credits_donar.h"
#include "app/form_editar_carta.h"
#include "app/form_lista_cartas.h"
#include "app/form_nueva_version.h"
#include "app/form_poblacion.h"
#include "app/form_tabla_fuerzas.h"
#include "app/informe_fuerzas.h"
#include "app/nueva_version.h"
#include "astro/forces.h"
#include "astro/places.h"
#include "astro/saved_charts.h"
#include "astro/settings_store.h"
#include "data/core/ram_table.h"
#include "data/gui/edit_bd.h"
#include "data/gui/radio_group.h"
#include "document/doc.h"
#include "document/gui/preview_window.h"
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
#include "toolkit/core/text_utils.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/gui/window_positions.h"
#include "toolkit/img/qt_colors.h"

namespace {

using astro::THoraYLugar;

// Margins of the layout, design pixels: around the picture and the right-hand column.
constexpr int kMargen = 9;
constexpr int kAnchoColumna = 304;
constexpr int kAltoPanelControles = 58;
// The animation panel is never narrower than its buttons and two usable sliders.
constexpr int kAnchoMinPanel = 360;
constexpr int kLadoBotonPaso = 30;

std::string Texto(const QString& s) { return s.toStdString(); }

// Lower case of a UTF-8 text (the unit names carry accents).
std::string Minusculas(const char* texto) { return Texto(QString::fromUtf8(texto).toLower()); }

void FondoEdit(QWidget* w, int color) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, tk::toQColor(color));
  w->setPalette(p);
}

tk::TBotonQuz* Boton(const char* nombre, QWidget* padre, const QImage& glyph = {}) {
  auto* b = new tk::TBotonQuz(padre);
  b->setObjectName(nombre);
  if (!glyph.isNull()) b->setGlyph(glyph);
  b->setAutoDefault(false);
  b->setFocusPolicy(Qt::TabFocus);
  return b;
}

QLabel* Etiqueta(const char* nombre, QWidget* padre) {
  auto* e = new QLabel(padre);
  e->setObjectName(nombre);
  return e;
}

bd::TEditBD* Edit(const char* nombre, bd::tVarTypeQuz tipo, QWidget* padre) {
  auto* e = new bd::TEditBD(padre);
  e->setObjectName(nombre);
  e->DataType = tipo;
  return e;
}

// A read-only box the tab key passes by.
bd::TEditBD* EditFijo(const char* nombre, bd::tVarTypeQuz tipo, QWidget* padre, bool conBorde) {
  bd::TEditBD* e = Edit(nombre, tipo, padre);
  e->setReadOnly(true);
  e->setFrame(conBorde);
  e->setFocusPolicy(Qt::ClickFocus);
  return e;
}

// The wait cursor while a report is built, put back however the building ends; so are the
// screen wheel's requirements, which the report changed.
class TEsperaInforme {
 public:
  explicit TEsperaInforme(TFormMenuFuerzas& ventana) : FVentana(ventana) { tk::CursorEspera(); }
  ~TEsperaInforme() {
    // Nothing may leave a destructor that may run while an exception is on its way.
    try {
      FVentana.FijaRequisitosPantalla();
    } catch (...) {
    }
    tk::CursorNormal();
  }
  TEsperaInforme(const TEsperaInforme&) = delete;
  TEsperaInforme& operator=(const TEsperaInforme&) = delete;

 private:
  TFormMenuFuerzas& FVentana;
};

QFrame* Marco(const char* nombre, QWidget* padre) {
  auto* f = new QFrame(padre);
  f->setObjectName(nombre);
  f->setFrameShape(QFrame::Box);
  f->setLineWidth(1);
  f->setAttribute(Qt::WA_TransparentForMouseEvents);
  return f;
}

}  // namespace

std::string TextoEtiquetaPaso(int unidad, int n) {
  unidad = std::clamp(unidad, 0, static_cast<int>(DuracionPeriodos.size()) - 1);
  const char* nombre = n == 1 ? NombresPeriodoSingular[unidad] : NombresPeriodoPlural[unidad];
  return tk::Traduce("spaso", "Paso") + ": " + std::to_string(n) + " " + Minusculas(nombre);
}

TMedidaTexto MideTextoMemo(const QLabel* memo, const std::string& texto) {
  const QFontMetrics fm(memo->font());
  TMedidaTexto m;
  int lineas = 0;
  for (const std::string& linea : tk::DivideTexto(texto, "\r\n", /*recortar=*/false, /*saltaVacios=*/false)) {
    m.Ancho = std::max(m.Ancho, fm.horizontalAdvance(tk::Q(linea)));
    ++lineas;
  }
  m.Alto = lineas * (fm.size(Qt::TextSingleLine, QString::fromUtf8("Âq")).height() + 1);
  return m;
}

TFormMenuFuerzas::TFormMenuFuerzas(QWidget* padre) : TFormTraducible<QMainWindow>(padre) {
  setObjectName("FormMenuFuerzas");
  CreaControles();
  Conecta();
  setMinimumSize(kAnchoMinMenuFuerzas, kAltoMinMenuFuerzas);
  resize(kAnchoMenuFuerzas, kAltoMenuFuerzas);
  // Centred on the screen until a saved placement says otherwise.
  if (const QScreen* pantalla = screen()) {
    const QRect area = pantalla->availableGeometry();
    move(area.left() + (area.width() - kAnchoMenuFuerzas) / 2, area.top() + (area.height() - kAltoMenuFuerzas) / 2);
  }
  // The design size is laid out now, so the first wheel is drawn at the size it is shown.
  FCentral->resize(kAnchoMenuFuerzas, kAltoMenuFuerzas);
  ColocaControles();

  // The window's creation, in this order. Nothing is read ahead of it: the settings file,
  // the catalogue and the place tables are opened here when first needed.
  FPrimeraEjecucion = astro::CreaConfigInicial();
  CargaOpcionesMenu();
  InicializaBarrasPeriodo();
  const int fondoFijo = tk::AclaraColor(tk::clBtnFace, 7);
  for (QWidget* w :
       {static_cast<QWidget*>(TxtPais), static_cast<QWidget*>(TxtPoblacion), static_cast<QWidget*>(TxtOffset),
        static_cast<QWidget*>(TxtFechaUTC), static_cast<QWidget*>(TxtHoraUTC)})
    FondoEdit(w, fondoFijo);
  CartaActual.Datos.Nombre = tk::Traduce("scartaastral", "Carta Astral");
  astro::LimpiaHoraYLugar(CartaActual.Datos.HoraYLugar[astro::CNatal]);
  // Our own addition: the screen requirements are set once before the first drawing too, so
  // the wheel drawn next already shows the chosen bodies and aspects. The cached picture
  // would otherwise keep an empty wheel until something asked for another.
  FijaRequisitosPantalla();
  if (!VaAPoblacionInicio()) VaAPaisUsuario();
  FijaRequisitosPantalla();
  FCreada = true;
  // The place picker is ready on the chart's place before it is first asked for.
  const THoraYLugar& H = CartaActual.Datos.HoraYLugar[astro::CNatal];
  FFormPoblacion = new TFormPoblacion(this);
  FFormPoblacion->PreparaPoblacion(H.IDPais, H.IDPoblacion);
  FFormCreditsDonar = new TFormCreditsDonar(this);
  if (FPrimeraEjecucion) Ejecuta(*FFormCreditsDonar);
  CompruebaNuevaVersion();
}

TFormMenuFuerzas::~TFormMenuFuerzas() {
  qApp->removeEventFilter(this);
  // The edits lose the focus as the window's base class destroys them: no handler of this
  // class may run by then.
  for (bd::TEditBD* e :
       {TxtNomCarta, TxtPais, TxtPoblacion, TxtFechaOficial, TxtHoraOficial, TxtFechaUTC, TxtHoraUTC, TxtOffset})
    e->AlTerminarEdicion = nullptr;
  ImagenDoc->removeEventFilter(this);
  FCentral->removeEventFilter(this);
}

void TFormMenuFuerzas::CreaControles() {
  FCentral = new QWidget(this);
  FCentral->setObjectName("PanelCentral");
  setCentralWidget(FCentral);
  FCentral->installEventFilter(this);

  BordeImagen = Marco("BordeImagen", FCentral);
  ImagenDoc = new TPaintBoxCarta(FCentral);
  ImagenDoc->setObjectName("ImagenDoc");
  ImagenDoc->setMouseTracking(true);
  ImagenDoc->installEventFilter(this);
  EtqInfoGrafico = Etiqueta("EtqInfoGrafico", FCentral);
  // A picture narrower than the hint's line shows it on two.
  EtqInfoGrafico->setWordWrap(true);
  ImgOjo = Etiqueta("ImgOjo", FCentral);
  ImgOjo->setPixmap(QPixmap::fromImage(GlyphBoton(tGlyphBoton::Ojo)));
  ImgOjo->setFixedSize(16, 16);

  PopupImagen = new QMenu(this);
  PopupImagen->setObjectName("PopupImagen");
  MenuCopiar = PopupImagen->addAction(QString());
  MenuCopiar->setObjectName("MenuCopiar");

  BordeControles = Marco("BordeControles", FCentral);
  PanelControles = new QFrame(FCentral);
  PanelControles->setObjectName("PanelControles");
  PanelControles->setFrameShape(QFrame::NoFrame);
  BotonAtrasUno = Boton("BotonAtrasUno", PanelControles, GlyphBoton(tGlyphBoton::Anterior));
  BotonHaciaAtras = Boton("BotonHaciaAtras", PanelControles, GlyphBoton(tGlyphBoton::Retroceder));
  BotonHaciaDelante = Boton("BotonHaciaDelante", PanelControles, GlyphBoton(tGlyphBoton::Avanzar));
  BotonDelanteUno = Boton("BotonDelanteUno", PanelControles, GlyphBoton(tGlyphBoton::Siguiente));
  BarraPeriodos = new QSlider(Qt::Horizontal, PanelControles);
  BarraPeriodos->setObjectName("BarraPeriodos");
  BarraPeriodos->setTickPosition(QSlider::TicksBelow);
  BarraNumPeriodos = new QSlider(Qt::Horizontal, PanelControles);
  BarraNumPeriodos->setObjectName("BarraNumPeriodos");
  BarraNumPeriodos->setTickPosition(QSlider::TicksBelow);
  EtqPeriodo = Etiqueta("EtqPeriodo", PanelControles);
  EtqNumPeriodos = Etiqueta("EtqNumPeriodos", PanelControles);
  BotonInfoProg = Boton("BotonInfoProg", PanelControles, GlyphBoton(tGlyphBoton::Informacion));

  FColumna = new QWidget(FCentral);
  FColumna->setObjectName("ColumnaDerecha");

  Panel2 = new QGroupBox(FColumna);
  Panel2->setObjectName("Panel2");
  EtqNomCarta = Etiqueta("EtqNomCarta", Panel2);
  TxtNomCarta = Edit("TxtNomCarta", bd::vtqStr, Panel2);
  BotonPoblacion = Boton("BotonPoblacion", Panel2, GlyphBoton(tGlyphBoton::Buscar));
  BotonIrACasa = Boton("BotonIrACasa", Panel2, GlyphBoton(tGlyphBoton::Inicio));
  TxtPais = EditFijo("TxtPais", bd::vtqStr, Panel2, false);
  TxtPoblacion = EditFijo("TxtPoblacion", bd::vtqStr, Panel2, false);
  EtqFechaOficial = Etiqueta("EtqFechaOficial", Panel2);
  EtqHoraOficial = Etiqueta("EtqHoraOficial", Panel2);
  TxtFechaOficial = Edit("TxtFechaOficial", bd::vtqDate, Panel2);
  TxtHoraOficial = Edit("TxtHoraOficial", bd::vtqTime, Panel2);
  TxtFechaOficial->setAlignment(Qt::AlignCenter);
  TxtHoraOficial->setAlignment(Qt::AlignCenter);
  BotonAhora = Boton("BotonAhora", Panel2, GlyphBoton(tGlyphBoton::Cita));
  EtqFechaUTC = Etiqueta("EtqFechaUTC", Panel2);
  EtqHoraUTC = Etiqueta("EtqHoraUTC", Panel2);
  EtqOffset = Etiqueta("EtqOffset", Panel2);
  TxtFechaUTC = EditFijo("TxtFechaUTC", bd::vtqDate, Panel2, true);
  TxtHoraUTC = EditFijo("TxtHoraUTC", bd::vtqTime, Panel2, true);
  TxtOffset = EditFijo("TxtOffset", bd::vtqReal, Panel2, true);
  TxtOffset->FormatStr = "0.#";
  for (bd::TEditBD* e : {TxtFechaUTC, TxtHoraUTC, TxtOffset}) e->setAlignment(Qt::AlignCenter);
  BotonCargaCarta = Boton("BotonCargaCarta", Panel2, GlyphBoton(tGlyphBoton::Abrir));
  BotonGuardaCarta = Boton("BotonGuardaCarta", Panel2, GlyphBoton(tGlyphBoton::Guardar));

  auto* datos = new QGridLayout(Panel2);
  datos->setContentsMargins(8, 6, 8, 8);
  datos->setVerticalSpacing(3);
  datos->addWidget(EtqNomCarta, 0, 0, 1, 3);
  datos->addWidget(TxtNomCarta, 1, 0, 1, 3);
  auto* lugar = new QHBoxLayout;
  lugar->addWidget(BotonPoblacion, 1);
  lugar->addWidget(BotonIrACasa);
  datos->addLayout(lugar, 2, 0, 1, 3);
  datos->addWidget(TxtPais, 3, 0, 1, 3);
  datos->addWidget(TxtPoblacion, 4, 0, 1, 3);
  datos->addWidget(EtqFechaOficial, 5, 0);
  datos->addWidget(EtqHoraOficial, 5, 1);
  datos->addWidget(TxtFechaOficial, 6, 0);
  datos->addWidget(TxtHoraOficial, 6, 1);
  datos->addWidget(BotonAhora, 6, 2);
  datos->addWidget(EtqFechaUTC, 7, 0);
  datos->addWidget(EtqHoraUTC, 7, 1);
  datos->addWidget(EtqOffset, 7, 2);
  datos->addWidget(TxtFechaUTC, 8, 0);
  datos->addWidget(TxtHoraUTC, 8, 1);
  datos->addWidget(TxtOffset, 8, 2);
  auto* cartas = new QHBoxLayout;
  cartas->addWidget(BotonCargaCarta);
  cartas->addWidget(BotonGuardaCarta);
  datos->addLayout(cartas, 9, 0, 1, 3);
  datos->setColumnStretch(0, 4);
  datos->setColumnStretch(1, 4);
  datos->setColumnStretch(2, 3);

  PanelFuerzas = new QGroupBox(FColumna);
  PanelFuerzas->setObjectName("PanelFuerzas");
  OpcVerbosidad = new bd::TRadioGroup(PanelFuerzas);
  OpcVerbosidad->setObjectName("OpcVerbosidad");
  OpcVerbosidad->FijaItems({"", "", ""});
  OpcVerbosidad->FijaColumns(3);
  BotonInformeFuerzasPlanetarias =
      Boton("BotonInformeFuerzasPlanetarias", PanelFuerzas, GlyphBoton(tGlyphBoton::Documento));
  BotonTablaFuerzas = Boton("BotonTablaFuerzas", PanelFuerzas, GlyphBoton(tGlyphBoton::HojaCalculo));
  BotonConfigUsu = Boton("BotonConfigUsu", PanelFuerzas, GlyphBoton(tGlyphBoton::Propiedades));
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
  BotonInformeCartaNatal = Boton("BotonInformeCartaNatal", PanelCartaNatal, GlyphBoton(tGlyphBoton::Documento));
  auto* natal = new QHBoxLayout(PanelCartaNatal);
  natal->setContentsMargins(8, 6, 8, 8);
  natal->addWidget(BotonInformeCartaNatal);
  PanelCartaNatal1 = new QGroupBox(FColumna);
  PanelCartaNatal1->setObjectName("PanelCartaNatal1");
  BotonInformeRevolucionSolar =
      Boton("BotonInformeRevolucionSolar", PanelCartaNatal1, GlyphBoton(tGlyphBoton::Documento));
  auto* revolucion = new QHBoxLayout(PanelCartaNatal1);
  revolucion->setContentsMargins(8, 6, 8, 8);
  revolucion->addWidget(BotonInformeRevolucionSolar);
  // Nothing shows the solar-return panel.
  PanelCartaNatal1->hide();

  BotonExpandirAstrosMostrar = Boton("BotonExpandirAstrosMostrar", FColumna, GlyphBoton(tGlyphBoton::Abajo));
  BotonExpandirAspectosMostrar = Boton("BotonExpandirAspectosMostrar", FColumna, GlyphBoton(tGlyphBoton::Abajo));
  BotonES = Boton("BotonES", FColumna, BanderaIdioma("es"));
  BotonCA = Boton("BotonCA", FColumna, BanderaIdioma("ca"));
  BotonFR = Boton("BotonFR", FColumna, BanderaIdioma("fr"));
  BotonEN = Boton("BotonEN", FColumna, BanderaIdioma("en"));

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
    b->setFixedSize(34, 26);
    idiomas->addWidget(b);
  }
  columna->addLayout(idiomas);

  // The choice lists float over the picture, hidden until their button opens them.
  GrupoAstrosMostrar = new QGroupBox(FCentral);
  GrupoAstrosMostrar->setObjectName("GrupoAstrosMostrar");
  GrupoAstrosMostrar->setAutoFillBackground(true);
  FRejillaAstros = new QGridLayout(GrupoAstrosMostrar);
  for (int i = 0; i < kNumAstrosMostrar; ++i) {
    ItemsAstros[i] = new QCheckBox(GrupoAstrosMostrar);
    ItemsAstros[i]->setObjectName(QString("ItemAstro%1").arg(i));
  }
  ColocaItemsAstros(kColumnasAstrosMostrar);
  GrupoAstrosMostrar->hide();
  GrupoAspectosMostrar = new QGroupBox(FCentral);
  GrupoAspectosMostrar->setObjectName("GrupoAspectosMostrar");
  GrupoAspectosMostrar->setAutoFillBackground(true);
  auto* aspectos = new QGridLayout(GrupoAspectosMostrar);
  for (int i = 0; i < kNumAspectosMostrar; ++i) {
    ItemsAspectos[i] = new QCheckBox(GrupoAspectosMostrar);
    ItemsAspectos[i]->setObjectName(QString("ItemAspecto%1").arg(i));
    aspectos->addWidget(ItemsAspectos[i], i / 2, i % 2);
  }
  GrupoAspectosMostrar->hide();

  // The hover box, over everything and transparent to the mouse.
  MemoHint = Etiqueta("MemoHint", FCentral);
  MemoHint->setAutoFillBackground(true);
  QPalette paleta = MemoHint->palette();
  paleta.setColor(QPalette::Window, tk::toQColor(kColorMemoHint));
  paleta.setColor(QPalette::WindowText, Qt::black);
  MemoHint->setPalette(paleta);
  MemoHint->setFrameShape(QFrame::Box);
  MemoHint->setLineWidth(1);
  MemoHint->setContentsMargins(5, 2, 5, 2);
  MemoHint->setIndent(0);
  MemoHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  MemoHint->setAttribute(Qt::WA_TransparentForMouseEvents);
  MemoHint->hide();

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

void TFormMenuFuerzas::Conecta() {
  connect(TimerRepintar, &QTimer::timeout, this, [this] { TimerRepintarTimer(); });
  connect(TimerPlay, &QTimer::timeout, this, [this] { TimerPlayTimer(); });
  connect(TimerCierreAstrosEtc, &QTimer::timeout, this, [this] { TimerCierreAstrosEtcTimer(); });
  connect(TimerNuevaVersion, &QTimer::timeout, this, [this] { TimerNuevaVersionTimer(); });
  connect(BotonPoblacion, &QPushButton::clicked, this, [this] { BotonPoblacionClick(); });
  connect(BotonCargaCarta, &QPushButton::clicked, this, [this] { BotonCargaCartaClick(); });
  connect(BotonGuardaCarta, &QPushButton::clicked, this, [this] { BotonGuardaCartaClick(); });
  connect(BotonConfigUsu, &QPushButton::clicked, this, [this] { BotonConfigUsuClick(); });
  connect(BotonTablaFuerzas, &QPushButton::clicked, this, [this] { BotonTablaFuerzasClick(); });
  connect(BotonInformeFuerzasPlanetarias, &QPushButton::clicked, this,
          [this] { BotonInformeFuerzasPlanetariasClick(); });
  connect(BotonInformeCartaNatal, &QPushButton::clicked, this, [this] { BotonInformeCartaNatalClick(); });
  connect(BotonInformeRevolucionSolar, &QPushButton::clicked, this, [this] { BotonInformeRevolucionSolarClick(); });
  connect(BotonInfoProg, &QPushButton::clicked, this, [this] { BotonInfoProgClick(); });
  connect(MenuCopiar, &QAction::triggered, this, [this] { MenuCopiarClick(); });
  // Clicks and arrow keys alike; the settings' own choice at creation is not written back.
  connect(OpcVerbosidad->Grupo(), &QButtonGroup::idToggled, this, [this](int, bool marcado) {
    if (marcado && FCreada) OpcVerbosidadClick();
  });
  TxtFechaOficial->AlTerminarEdicion = [this](bd::TEditBD*) { TxtFechaHoraOficialEditingDone(); };
  TxtHoraOficial->AlTerminarEdicion = [this](bd::TEditBD*) { TxtFechaHoraOficialEditingDone(); };
  for (bd::TEditBD* e : {TxtPais, TxtPoblacion, TxtFechaUTC, TxtHoraUTC, TxtOffset})
    e->AlTerminarEdicion = [this](bd::TEditBD*) { RepintaCarta(); };
  TxtNomCarta->AlTerminarEdicion = [this](bd::TEditBD*) { TxtNomCartaEditingDone(); };
  connect(BotonAhora, &QPushButton::clicked, this, [this] { BotonAhoraClick(); });
  connect(BarraPeriodos, &QSlider::valueChanged, this, [this] { ActualizaEtiquetaPaso(); });
  connect(BarraNumPeriodos, &QSlider::valueChanged, this, [this] { ActualizaEtiquetaPaso(); });
  connect(BotonAtrasUno, &QPushButton::clicked, this, [this] { BotonAtrasUnoClick(); });
  connect(BotonDelanteUno, &QPushButton::clicked, this, [this] { BotonDelanteUnoClick(); });
  connect(BotonHaciaAtras, &QPushButton::clicked, this, [this] { BotonHaciaAtrasClick(); });
  connect(BotonHaciaDelante, &QPushButton::clicked, this, [this] { BotonHaciaDelanteClick(); });
  connect(BotonExpandirAstrosMostrar, &QPushButton::clicked, this, [this] { BotonExpandirAstrosMostrarClick(); });
  connect(BotonExpandirAspectosMostrar, &QPushButton::clicked, this, [this] { BotonExpandirAspectosMostrarClick(); });
  for (QCheckBox* c : ItemsAstros) connect(c, &QCheckBox::clicked, this, [this] { GrupoAstrosMostrarClick(); });
  for (QCheckBox* c : ItemsAspectos) connect(c, &QCheckBox::clicked, this, [this] { GrupoAspectosMostrarClick(); });
  connect(BotonIrACasa, &QPushButton::clicked, this, [this] { BotonIrACasaClick(); });
  for (tk::TBotonQuz* b : {BotonES, BotonCA, BotonFR, BotonEN})
    connect(b, &QPushButton::clicked, this, [this, b] { BotonIdiomaClick(b); });
  // Every modal window that closes asks for a fresh wheel (see eventFilter).
  qApp->installEventFilter(this);
}

void TFormMenuFuerzas::TraduceTextos() {
  setWindowTitle(tk::Q(tk::NombrePrograma()));
  MuestraInfoGrafico();
  MenuCopiar->setText(QCoreApplication::translate("TFormMenuFuerzas", "&Copiar"));
  BotonAtrasUno->setToolTip(QCoreApplication::translate("TFormMenuFuerzas", "Retroceder 1"));
  BotonDelanteUno->setToolTip(QCoreApplication::translate("TFormMenuFuerzas", "Avanzar 1"));
  BotonHaciaAtras->setToolTip(QCoreApplication::translate("TFormMenuFuerzas", "Atrás / Pausa"));
  BotonHaciaDelante->setToolTip(QCoreApplication::translate("TFormMenuFuerzas", "Adelante / Pausa"));
  EtqNomCarta->setText(QCoreApplication::translate("TFormMenuFuerzas", "Nombre de la carta"));
  BotonPoblacion->setText(QCoreApplication::translate("TFormMenuFuerzas", "Buscar población ..."));
  BotonIrACasa->setText(QCoreApplication::translate("TFormMenuFuerzas", "Casa"));
  BotonIrACasa->setToolTip(QCoreApplication::translate("TFormMenuFuerzas", "Ir a la población de inicio"));
  EtqFechaOficial->setText(QCoreApplication::translate("TFormMenuFuerzas", "Fecha oficial"));
  EtqHoraOficial->setText(QCoreApplication::translate("TFormMenuFuerzas", "Hora oficial"));
  BotonAhora->setText(QCoreApplication::translate("TFormMenuFuerzas", "Ahora"));
  BotonAhora->setToolTip(QCoreApplication::translate("TFormMenuFuerzas", "Hora actual"));
  EtqFechaUTC->setText(QCoreApplication::translate("TFormMenuFuerzas", "Fecha UTC"));
  EtqHoraUTC->setText(QCoreApplication::translate("TFormMenuFuerzas", "Hora UTC"));
  EtqOffset->setText(QCoreApplication::translate("TFormMenuFuerzas", "Offset"));
  BotonCargaCarta->setText(QCoreApplication::translate("TFormMenuFuerzas", "Cartas ..."));
  BotonGuardaCarta->setText(QCoreApplication::translate("TFormMenuFuerzas", "Guardar ..."));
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
  BotonInfoProg->setToolTip(QCoreApplication::translate("TFormMenuFuerzas", "Información"));

  ActualizaEtiquetaPaso();
  OpcVerbosidad->Boton(0)->setText(tk::Q(tk::Traduce("sbreve", "Breve")));
  OpcVerbosidad->Boton(1)->setText(tk::Q(tk::Traduce("smedia", "Media")));
  OpcVerbosidad->Boton(2)->setText(tk::Q(tk::Traduce("smayor", "Mayor")));
  for (int i = 0; i < kNumAspectosMostrar; ++i) ItemsAspectos[i]->setText(tk::Q(astro::NombreAspecto(i + 1)));
  for (int i = 0; i < kNumAstrosMostrar; ++i) ItemsAstros[i]->setText(tk::Q(astro::NombreAstro(kAstrosMostrar[i])));
  // The wheel's own texts follow the language too.
  if (CartaDibujada) ReiniciaRepintado();
  if (FCreada) ColocaControles();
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
    ItemsAstros[i]->setChecked(astro::LeeConfigBool("Mostrar" + astro::NomConfigAstro(kAstrosMostrar[i])));
  for (int i = 0; i < kNumAspectosMostrar; ++i)
    ItemsAspectos[i]->setChecked(astro::LeeConfigBool("Mostrar" + astro::NomConfigAspecto(i + 1)));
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
  const QString texto =
      FCasasPorfirio ? QCoreApplication::translate(
                           "TFormMenuFuerzas",
                           "Casas Porfirio: en esta latitud las casas Placidus no están definidas a esta hora.")
                     : QCoreApplication::translate(
                           "TFormMenuFuerzas",
                           "Lleva el ratón a los símbolos para más info. Botón derecho para copiar el gráfico.");
  if (EtqInfoGrafico->text() == texto) return;
  EtqInfoGrafico->setText(texto);
  // The warning and the hint may wrap to a different number of lines.
  if (std::max(EtqInfoGrafico->heightForWidth(EtqInfoGrafico->width()), 16) != EtqInfoGrafico->height())
    ColocaControles();
}

astro::TConjuntoAstros TFormMenuFuerzas::AstrosMostrados() const {
  astro::TConjuntoAstros r;
  const bool verdaderos = astro::LeeConfigBool("NodosVerdaderos");
  for (const QCheckBox* c : ItemsAstros) {
    if (!c->isChecked()) continue;
    int code = astro::AstroDeNombre(Texto(c->text()));
    if (verdaderos && code == astro::ptNodoNorte) code = astro::ptNodoNorteVerdadero;
    if (verdaderos && code == astro::ptNodoSur) code = astro::ptNodoSurVerdadero;
    if (code > 0 && code <= astro::kUltimoAstro) r.set(code);
  }
  return r;
}

void TFormMenuFuerzas::FijaRequisitosPantalla() {
  astro::TRequisitosCarta& R = CartaActual.Requisitos;
  R.OrbeCasaSiguiente = astro::LeeConfigOrbe("OrbeCasaSiguiente");
  R.Astros = AstrosMostrados();
  astro::BorraAspectosMostrar(R);
  astro::TAspectosMostrar A;
  for (const QCheckBox* c : ItemsAspectos) {
    if (!c->isChecked()) continue;
    const int tipo = astro::AspectoDeNombre(Texto(c->text()));
    if (tipo >= 1 && tipo <= 7) A.Aspectos.set(tipo);
  }
  for (int code = astro::ptSol; code <= astro::ptPluton; ++code)
    if (R.Astros.test(code)) A.AstrosA.set(code);
  A.AstrosB = R.Astros;
  A.AstrosB.set(astro::ptAscendente);
  A.AstrosB.set(astro::ptMedioCielo);
  A.Orbe = 5.0;
  A.Partil = false;
  astro::AnyadeAspectosMostrar(R, A);
  R.InfoEsquinas = true;
  R.RevolucionSolar = false;
}

void TFormMenuFuerzas::FijaRequisitosFuerzas() {
  FijaRequisitosPantalla();
  astro::TRequisitosCarta& R = CartaActual.Requisitos;
  R.NodosVerdaderos = astro::LeeConfigBool("NodosVerdaderos");
  const int norte = R.NodosVerdaderos ? astro::ptNodoNorteVerdadero : astro::ptNodoNorte;
  const int sur = R.NodosVerdaderos ? astro::ptNodoSurVerdadero : astro::ptNodoSur;
  R.Astros.reset();
  for (int code : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 30, 31, 32}) R.Astros.set(code);
  R.Astros.set(norte);
  R.Astros.set(sur);
  if (!astro::LeeConfigBool("TransOKpuntuar"))
    for (int code : {astro::ptUrano, astro::ptNeptuno, astro::ptPluton}) R.Astros.reset(code);
  R.OrbeCasaSiguiente = astro::LeeConfigOrbe("OrbeCasaSiguiente");
  astro::BorraAspectosMostrar(R);
  struct Requisito {
    int tipo;
    int b1, b2;
    const char* clave;
  };
  const Requisito requisitos[] = {
      {1, astro::ptVenus, astro::ptJupiter, "ConjJupiterVenus"},
      {5, astro::ptVenus, astro::ptJupiter, "TrigonoJupiterVenus"},
      {3, astro::ptVenus, astro::ptJupiter, "SextilJupiterVenus"},
      {1, astro::ptMarte, astro::ptSaturno, "ConjMarteSaturno"},
      {7, astro::ptMarte, astro::ptSaturno, "OposMarteSaturno"},
      {4, astro::ptMarte, astro::ptSaturno, "CuadraMarteSaturno"},
      {1, astro::ptRegulus, 0, "ConjRegulus"},
      {1, astro::ptSpica, 0, "ConjSpica"},
      {1, astro::ptAlgol, 0, "ConjAlgol"},
      {1, norte, 0, "ConjNodoNorte"},
      {1, sur, 0, "ConjNodoSur"},
  };
  for (const Requisito& q : requisitos) {
    astro::TAspectosMostrar A;
    A.Aspectos.set(q.tipo);
    for (int code = astro::ptSol; code <= astro::ptPluton; ++code)
      if (code != astro::ptTierra) A.AstrosA.set(code);
    A.AstrosB.set(q.b1);
    if (q.b2) A.AstrosB.set(q.b2);
    A.Orbe = astro::LeeConfigOrbe(std::string("Orbe") + q.clave, 1.0);
    A.Partil = astro::LeeConfigBool(std::string("Partil") + q.clave);
    astro::AnyadeAspectosMostrar(R, A);
  }
  R.InfoEsquinas = false;
  R.RevolucionSolar = false;
}

void TFormMenuFuerzas::AplicaFechaHoraOficial() {
  const double fecha = TxtFechaOficial->ValorFecha(std::trunc(tk::AhoraLocal()));
  const double hora = TxtHoraOficial->ValorHora(0);
  const double momento = tk::CombinaFechaHora(fecha, hora);
  THoraYLugar nuevo = CartaActual.Datos.HoraYLugar[astro::CNatal];
  if (std::fabs(tk::DiferenciaDias(momento, nuevo.FechaHoraOficial)) < 0.5 / 86400.0) return;
  astro::AsignaFechaHoraOficial(nuevo, momento);
  TomaHoraYLugar(nuevo);
}

double TFormMenuFuerzas::SumaPeriodos(double momento) const {
  const int unidad = std::clamp(BarraPeriodos->value(), 0, static_cast<int>(DuracionPeriodos.size()) - 1);
  return tk::SumaDias(momento, SentidoPlay * BarraNumPeriodos->value() * DuracionPeriodos[unidad]);
}

void TFormMenuFuerzas::AvanzaMomento() {
  THoraYLugar nuevo = CartaActual.Datos.HoraYLugar[astro::CNatal];
  astro::AsignaFechaHoraUTC(nuevo, SumaPeriodos(nuevo.FechaHoraUTC));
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
  TxtNomCarta->setText(tk::Q(CartaActual.Datos.Nombre));
  MuestraFechasHoras();
  MuestraNombresLugar();
}

void TFormMenuFuerzas::MuestraFechasHoras() {
  const THoraYLugar& H = CartaActual.Datos.HoraYLugar[astro::CNatal];
  TxtFechaUTC->setText(tk::Q(astro::TextoFechaUTC(H)));
  TxtHoraUTC->setText(tk::Q(astro::TextoHoraUTC(H)));
  TxtFechaOficial->setText(tk::Q(astro::TextoFechaOficial(H)));
  TxtHoraOficial->setText(tk::Q(astro::TextoHoraOficial(H)));
  TxtOffset->setText(tk::Q(astro::TextoOffset(H, false, false)));
}

void TFormMenuFuerzas::MuestraNombresLugar() {
  const THoraYLugar& H = CartaActual.Datos.HoraYLugar[astro::CNatal];
  if (!H.IDPais.empty() && astro::ExistePais(H.IDPais)) {
    TxtPais->setText(tk::Q(astro::NombrePais(H.IDPais)));
    TxtPoblacion->setText(tk::Q(astro::NombreCortoPoblacion(H.IDPais, H.IDPoblacion)));
  } else {
    TxtPais->setText(tk::Q(tk::Traduce("spaisdesconocido", "País desconocido")));
    TxtPoblacion->setText(tk::Q(tk::Traduce("spoblaciondesconocida", "Población desconocida")));
  }
  TxtPais->setCursorPosition(0);
  TxtPoblacion->setCursorPosition(0);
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
  // Without the country no population of an earlier one may stay.
  astro::AsignaIDPoblacion(H, !pais.empty() && astro::ExistePais(pais) ? astro::IDCapitalPais(pais) : -1);
  // Now at the place, whatever zone the computer keeps.
  astro::AsignaFechaHoraUTC(H, tk::AhoraUTC());
  MuestraDatosCarta();
  RepintaCarta();
}

void TFormMenuFuerzas::ActualizaEtiquetaPaso() {
  const int unidad = std::clamp(BarraPeriodos->value(), 0, static_cast<int>(DuracionPeriodos.size()) - 1);
  EtqPeriodo->setText(QString::fromUtf8(NombresPeriodoPlural[unidad]));
  EtqNumPeriodos->setText(tk::Q(TextoEtiquetaPaso(unidad, BarraNumPeriodos->value())));
}

void TFormMenuFuerzas::InicializaBarrasPeriodo() {
  BarraPeriodos->setRange(0, static_cast<int>(DuracionPeriodos.size()) - 1);
  BarraPeriodos->setValue(0);
  BarraPeriodos->setSingleStep(1);
  BarraPeriodos->setPageStep(1);
  BarraNumPeriodos->setRange(1, 24);
  BarraNumPeriodos->setValue(1);
  BarraNumPeriodos->setSingleStep(1);
  BarraNumPeriodos->setPageStep(1);
  ActualizaEtiquetaPaso();
}

void TFormMenuFuerzas::BorraImagenCarta() {
  // The empty box paints the window's colour; its paint sees no picture and asks for one.
  ImagenDoc->PonImagen(QImage());
  ColocaControles();
}

void TFormMenuFuerzas::ReiniciaCierreGrupos() { TimerCierreAstrosEtc->start(kCierreGruposMs); }

void TFormMenuFuerzas::ReiniciaRepintado() { TimerRepintar->start(kIntervaloRepintarMs); }

void TFormMenuFuerzas::ColocaControles() {
  if (isMinimized() || !FCentral) return;
  const int ancho = FCentral->width();
  const int alto = FCentral->height();
  const int xColumna = ancho - kMargen - kAnchoColumna;
  ColocaColumnaDerecha(ancho, alto);

  const int anchoImagen = std::max(xColumna - kMargen - 2 * kMargen + 4, 1);
  const int anchoEtiqueta = std::max(anchoImagen + 2 - ImgOjo->width() - 4, 1);
  const int altoEtiqueta = std::max(EtqInfoGrafico->heightForWidth(anchoEtiqueta), 16);
  // From the bottom up: the controls frame, 4 px, the label, 3 px, the picture frame.
  const int altoImagen =
      std::max(alto - kMargen - (kAltoPanelControles + 2) - 4 - altoEtiqueta - 3 - 1 - kMargen - 1, 1);
  const QRect imagen(kMargen + 1, kMargen + 1, anchoImagen, altoImagen);
  if (ImagenDoc->geometry() != imagen) ImagenDoc->setGeometry(imagen);
  const QRect borde = imagen.adjusted(-1, -1, 1, 1);
  BordeImagen->setGeometry(borde);
  const int yEtiqueta = borde.bottom() + 1 + 3;
  ImgOjo->move(borde.left(), yEtiqueta + (altoEtiqueta - ImgOjo->height()) / 2);
  EtqInfoGrafico->setGeometry(borde.left() + ImgOjo->width() + 4, yEtiqueta, anchoEtiqueta, altoEtiqueta);
  const int yControles = yEtiqueta + altoEtiqueta + 4;
  const int anchoControles = std::max(kAnchoMinPanel + 2, borde.width());
  BordeControles->setGeometry(borde.left(), yControles, anchoControles, kAltoPanelControles + 2);
  PanelControles->setGeometry(borde.left() + 1, yControles + 1, anchoControles - 2, kAltoPanelControles);
  ColocaPanelControles();

  // The choice lists open at the picture's top right corner, inside its frame: the body list
  // takes fewer columns when five would be wider than the picture.
  int columnas = kColumnasAstrosMostrar;
  while (columnas > 1 && AnchoGrupoAstros(columnas) > imagen.width()) --columnas;
  ColocaItemsAstros(columnas);
  for (QGroupBox* g : {GrupoAstrosMostrar, GrupoAspectosMostrar}) {
    const QSize s = g->sizeHint();
    const int w = std::min(s.width(), imagen.width());
    g->setGeometry(imagen.right() + 1 - w, imagen.top(), w, std::min(s.height(), imagen.height()));
    g->raise();
  }
  MemoHint->raise();
}

int TFormMenuFuerzas::AnchoGrupoAstros(int columnas) const {
  // The items' own widths column by column; the group's frame and title margins are what its
  // size hint adds to the columns it holds now.
  auto anchoColumnas = [this](int n) {
    const int espacio = std::max(FRejillaAstros->horizontalSpacing(), 0);
    int total = (n - 1) * espacio;
    for (int c = 0; c < n; ++c) {
      int ancho = 0;
      for (int i = c; i < kNumAstrosMostrar; i += n) ancho = std::max(ancho, ItemsAstros[i]->sizeHint().width());
      total += ancho;
    }
    return total;
  };
  const int marco = GrupoAstrosMostrar->sizeHint().width() - anchoColumnas(FColumnasAstros);
  return anchoColumnas(columnas) + std::max(marco, 0);
}

void TFormMenuFuerzas::ColocaItemsAstros(int columnas) {
  if (columnas == FColumnasAstros) return;
  for (QCheckBox* c : ItemsAstros) FRejillaAstros->removeWidget(c);
  for (int i = 0; i < kNumAstrosMostrar; ++i) FRejillaAstros->addWidget(ItemsAstros[i], i / columnas, i % columnas);
  FColumnasAstros = columnas;
  FRejillaAstros->activate();
}

void TFormMenuFuerzas::ColocaColumnaDerecha(int ancho, int alto) {
  FColumna->setGeometry(ancho - kMargen - kAnchoColumna, kMargen, kAnchoColumna, std::max(alto - 2 * kMargen, 1));
}

void TFormMenuFuerzas::ColocaPanelControles() {
  const int anchoPanel = PanelControles->width();
  const int yBoton = (kAltoPanelControles - kLadoBotonPaso) / 2;
  int x = 6;
  for (tk::TBotonQuz* b : {BotonAtrasUno, BotonHaciaAtras, BotonHaciaDelante, BotonDelanteUno}) {
    b->setGeometry(x, yBoton, kLadoBotonPaso, kLadoBotonPaso);
    x += kLadoBotonPaso + 2;
  }
  const int izquierdaBarra = x + 8;
  const int anchoInfo = kLadoBotonPaso;
  const int b = std::max(anchoPanel - izquierdaBarra - anchoInfo - 16, 2);
  const int altoEtq = EtqPeriodo->sizeHint().height();
  const int yBarra = 4 + altoEtq + 2;
  BarraPeriodos->setGeometry(izquierdaBarra, yBarra, 2 * b / 5, kAltoPanelControles - yBarra - 4);
  EtqPeriodo->setGeometry(izquierdaBarra, 4, 2 * b / 5, altoEtq);
  const int xNum = izquierdaBarra + 2 * b / 5 + 8;
  BarraNumPeriodos->setGeometry(xNum, yBarra, 3 * b / 5, kAltoPanelControles - yBarra - 4);
  EtqNumPeriodos->setGeometry(xNum, 4, 3 * b / 5, altoEtq);
  BotonInfoProg->setGeometry(anchoPanel - anchoInfo - 6, yBoton, anchoInfo, kLadoBotonPaso);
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
  if (texto.empty()) return;
  MemoHint->setText(tk::Q(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  const TMedidaTexto m = MideTextoMemo(MemoHint, texto);
  const QScreen* pantalla = screen();
  const double factor = (pantalla ? pantalla->logicalDotsPerInch() : 96.0) / 96.0;
  const int ancho = static_cast<int>(std::lround((m.Ancho + 12) * factor));
  const int alto = static_cast<int>(std::lround((m.Alto + 6) * factor));
  const QPoint origen = ImagenDoc->pos();
  MemoHint->setGeometry(origen.x() + p.x() - ancho / 2, origen.y() + p.y() - alto - 4, ancho, alto);
  MemoHint->raise();
  MemoHint->show();
}

void TFormMenuFuerzas::ImagenDocClick() {
  GrupoAstrosMostrar->hide();
  GrupoAspectosMostrar->hide();
}

void TFormMenuFuerzas::ImagenDocMouseDownDerecho(const QPoint& p) { PopupImagen->popup(ImagenDoc->mapToGlobal(p)); }

void TFormMenuFuerzas::MenuCopiarClick() {
  tk::CursorEspera();
  astro::TRequisitosCarta& R = CartaActual.Requisitos;
  const bool esquinas = R.InfoEsquinas;
  R.InfoEsquinas = false;
  QImage imagen;
  try {
    imagen = informes::CartaABitmap(CartaActual, kLadoImagenCopiada, 0xFFFFFF);
  } catch (...) {
    R.InfoEsquinas = esquinas;
    tk::CursorNormal();
    throw;
  }
  R.InfoEsquinas = esquinas;
  QGuiApplication::clipboard()->setImage(imagen);
  tk::CursorNormal();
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

void TFormMenuFuerzas::TxtNomCartaEditingDone() { CartaActual.Datos.Nombre = Texto(TxtNomCarta->text()); }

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

void TFormMenuFuerzas::AlternaGrupo(QGroupBox* abrir, QGroupBox* cerrar) {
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
    bloque +=
        "Mostrar" + astro::NomConfigAstro(kAstrosMostrar[i]) + "=" + (ItemsAstros[i]->isChecked() ? "1" : "0") + "\n";
  astro::GuardaBloqueConfig(bloque);
  FijaRequisitosPantalla();
  BorraImagenCarta();
  ReiniciaCierreGrupos();
}

void TFormMenuFuerzas::GrupoAspectosMostrarClick() {
  std::string bloque;
  for (int i = 0; i < kNumAspectosMostrar; ++i)
    bloque += "Mostrar" + astro::NomConfigAspecto(i + 1) + "=" + (ItemsAspectos[i]->isChecked() ? "1" : "0") + "\n";
  astro::GuardaBloqueConfig(bloque);
  FijaRequisitosPantalla();
  BorraImagenCarta();
  ReiniciaCierreGrupos();
}

void TFormMenuFuerzas::BotonIrACasaClick() {
  if (!VaAPoblacionInicio()) VaAPaisUsuario();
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
  astro::LeeCarta(FFormListaCartas->CartaElegida, CartaActual.Datos);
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
  const TEsperaInforme espera(*this);
  FijaRequisitosPantalla();
  astro::TRequisitosCarta& R = CartaActual.Requisitos;
  R.InfoEsquinas = false;
  for (int code : kAstrosImagenFuerzas) R.Astros.set(code);
  QImage imagen = DibujaImagenInforme ? DibujaImagenInforme(CartaActual, kLadoImagenInformeFuerzas, 0xFFFFFF)
                                      : informes::CartaABitmap(CartaActual, kLadoImagenInformeFuerzas, 0xFFFFFF);
  FijaRequisitosFuerzas();
  MuestraInformeFuerzas(imagen);
  imagen = QImage();
}

void TFormMenuFuerzas::MuestraInformeFuerzas(const QImage& imagen) {
  const int verbosidad = std::clamp(OpcVerbosidad->ItemIndex(), 0, 2);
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
  const TEsperaInforme espera(*this);
  FijaRequisitosPantalla();
  CartaActual.Requisitos.InfoEsquinas = false;
  GeneraInformeNatal();
}

void TFormMenuFuerzas::BotonInformeRevolucionSolarClick() {
  const TEsperaInforme espera(*this);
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
  // Only a picture of another size than the box (or none) needs drawing again; restarting on
  // every paint would draw, paint and draw again every 100 ms.
  if (ImagenDoc->Imagen().size() != ImagenDoc->size()) {
    ReiniciaRepintado();
  } else if (AlPintarCarta) {
    // Told once, after this paint has reached the screen.
    QTimer::singleShot(0, this, [aviso = std::move(AlPintarCarta)] { aviso(); });
    AlPintarCarta = nullptr;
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
      default: break;
    }
  } else if (objeto == FCentral && evento->type() == QEvent::Resize) {
    ColocaControles();
  } else if (evento->type() == QEvent::Hide && objeto != this && objeto->isWidgetType()) {
    const auto* w = static_cast<QWidget*>(objeto);
    // A modal window has closed: what it changed shows in a fresh wheel.
    if (w->isWindow() && w->windowModality() != Qt::NonModal && CartaDibujada) ReiniciaRepintado();
  }
  return TFormTraducible<QMainWindow>::eventFilter(objeto, evento);
}

void TFormMenuFuerzas::showEvent(QShowEvent* evento) {
  // Before the window is mapped, so it appears where it was left.
  if (!evento->spontaneous()) tk::RestauraPosForm(this);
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
