/*
 * Runs the modal country and population picker. Each keystroke in a search box restarts a
 * single-shot timer, and its timeout filters the matching list. Choosing a country schedules
 * CargaPoblaciones, which reads that country's population table only if it differs from
 * FPaisCargado and then selects the population held in FIDPendiente. FPaisCargado is the state the
 * methods share: the population widgets are shown, and PoblacionSeleccionada returns an id, only
 * while it equals the selected country. The first non-spontaneous showing prepares the window with
 * the "PaisAlInicio" setting, or "ES" when that is empty.
 */
#include "app/form_poblacion.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "astro/places.h"
#include "astro/settings_store.h"
#include "data/core/variant.h"
#include "data/gui/combo_bd.h"
#include "data/gui/edit_bd.h"
#include "document/gui/dialog_glyphs.h"
#include "toolkit/core/files.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/process_format.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/own_button.h"

namespace {

// Debounce delays in ms. Typing restarts the timer, so a search runs only after the user pauses.
// The population table load waits longest, so stepping through several countries reads only the
// last one.
constexpr int kRetardoBuscaPaisMs = 100;
constexpr int kRetardoBuscaPoblacionMs = 200;
constexpr int kRetardoCargaMs = 350;
// Sort modes of the name lists: countries by name, populations in table order (largest first).
constexpr int kOrdenPorNombre = 2;
constexpr int kOrdenTabla = 0;
constexpr const char* kPaisDefecto = "ES";

// The wait cursor for the length of a scope.
struct TCursorEspera {
  TCursorEspera() { tk::CursorEspera(); }
  ~TCursorEspera() { tk::CursorNormal(); }
  // Not copyable, so each object makes exactly one CursorEspera / CursorNormal pair.
  TCursorEspera(const TCursorEspera&) = delete;
  TCursorEspera& operator=(const TCursorEspera&) = delete;
};

// Shared by the two errors raised when a table is missing: countries and populations.
std::string TextoReinstalar() {
  return tk::Traduce("spodrianecesitarreinstalarp", "Podría ser necesario reinstalar el programa para solucionarlo.");
}

bd::TEditBD* CajaBusqueda(const char* nombre, QWidget* padre) {
  auto* c = new bd::TEditBD(padre);
  c->setObjectName(nombre);
  c->setAlignment(Qt::AlignCenter);
  return c;
}

bd::TComboBD* Lista(const char* nombre, QWidget* padre) {
  auto* c = new bd::TComboBD(padre);
  c->setObjectName(nombre);
  c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  c->setMinimumContentsLength(24);
  // Rows of one height: the popup of 21,000 places needs no per-row measuring.
  if (auto* vista = qobject_cast<QListView*>(c->view())) vista->setUniformItemSizes(true);
  return c;
}

// Single shot, so each start() replaces any pending timeout with one new one (QTimer::start
// restarts an active timer).
QTimer* Temporizador(const char* nombre, QObject* padre) {
  auto* t = new QTimer(padre);
  t->setObjectName(nombre);
  t->setSingleShot(true);
  return t;
}

}  // namespace

// Unlike the info labels, the decimal part uses fixed '.' and ',' separators, whatever the process
// format is. For example, latitude 41.3874 and longitude 2.1686 end in "/@41.3874,2.1686,10z".
std::string TextoMapaPoblacion(const std::string& direccion, double latitud, double longitud) {
  // "º" is the ordinal sign (U+00BA), as the map service has always been given.
  return direccion + tk::LatitudATexto(latitud, "", "º", "'", "\"") + "+" +
         tk::LongitudATexto(longitud, "", "º", "'", "\"") + "/@" + tk::FormateaRealSep(latitud, "0.0000", '.', ',') +
         "," + tk::FormateaRealSep(longitud, "0.0000", '.', ',') + ",10z";
}

void MsgFaltaTablaPoblaciones(QWidget* padre, const std::string& pais) {
  tk::MsgError(padre,
               astro::NombrePais(pais) + ": " +
                   tk::Traduce("serrortablapoblacionesp", "No se encuentra la tabla de poblaciones.") + "\n" +
                   TextoReinstalar(),
               "Error");
}

TFormPoblacion::TFormPoblacion(QWidget* padre) : TFormTraducible(padre) {
  setObjectName("FormPoblacion");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);

  EtqBuscaPais = tk::Etiqueta("EtqBuscaPais", this);
  TxtBuscaPais = CajaBusqueda("TxtBuscaPais", this);
  EtqPais = tk::Etiqueta("EtqPais", this);
  ComboPaises = Lista("ComboPaises", this);

  // Everything that belongs to a population sits in this panel. ActualizaPais hides its widgets
  // one by one until the chosen country's places are loaded.
  PanelPoblacion = new QWidget(this);
  PanelPoblacion->setObjectName("PanelPoblacion");
  EtqBuscaPoblacion = tk::Etiqueta("EtqBuscaPoblacion", PanelPoblacion);
  TxtBuscaPoblacion = CajaBusqueda("TxtBuscaPoblacion", PanelPoblacion);
  EtqPob = tk::Etiqueta("EtqPob", PanelPoblacion);
  ComboPoblacion = Lista("ComboPoblacion", PanelPoblacion);
  EtqNumRegistros = tk::Etiqueta("EtqNumRegistros", PanelPoblacion);
  EtqNumRegistros->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  GrupoPoblacion = new QGroupBox(PanelPoblacion);
  GrupoPoblacion->setObjectName("GrupoPoblacion");
  EtqInfoCoords1 = tk::Etiqueta("EtqInfoCoords1", GrupoPoblacion);
  EtqInfoCoords = tk::Etiqueta("EtqInfoCoords", GrupoPoblacion);
  EtqInfoTimeZone1 = tk::Etiqueta("EtqInfoTimeZone1", GrupoPoblacion);
  EtqInfoTimeZone = tk::Etiqueta("EtqInfoTimeZone", GrupoPoblacion);
  EtqInfoTipoRegistro1 = tk::Etiqueta("EtqInfoTipoRegistro1", GrupoPoblacion);
  EtqInfoTipoRegistro = tk::Etiqueta("EtqInfoTipoRegistro", GrupoPoblacion);
  EtqInfoHabitantes1 = tk::Etiqueta("EtqInfoHabitantes1", GrupoPoblacion);
  EtqInfoHabitantes = tk::Etiqueta("EtqInfoHabitantes", GrupoPoblacion);
  // The values can be selected with the mouse, so coordinates or a zone can be copied.
  for (QLabel* valor : {EtqInfoCoords, EtqInfoTimeZone, EtqInfoTipoRegistro, EtqInfoHabitantes})
    valor->setTextInteractionFlags(Qt::TextSelectableByMouse);
  BotonMapa = new tk::TBotonQuz(GrupoPoblacion);
  BotonMapa->setObjectName("BotonMapa");
  BotonGuardarInicio = new tk::TBotonQuz(GrupoPoblacion);
  BotonGuardarInicio->setObjectName("BotonGuardarInicio");

  BotonOK = new tk::TBotonQuz(this);
  BotonOK->setObjectName("BotonOK");
  BotonOK->setGlyph(doc::GlyphDialogo(doc::tGlyphDialogo::Aceptar));
  // Return confirms (after the search still pending); it never clicks the map or start buttons.
  BotonOK->setDefault(true);
  BotonMapa->setAutoDefault(false);
  BotonGuardarInicio->setAutoDefault(false);

  TimerBuscaPais = Temporizador("TimerBuscaPais", this);
  TimerBuscaPoblacion = Temporizador("TimerBuscaPoblacion", this);
  TimerCargarPoblaciones = Temporizador("TimerCargarPoblaciones", this);

  // Labels in the first column, controls in the second: the longest caption of any language
  // sets the column's width.
  auto* pais = new QGridLayout;
  pais->addWidget(EtqBuscaPais, 0, 0);
  pais->addWidget(TxtBuscaPais, 0, 1);
  pais->addWidget(EtqPais, 1, 0);
  pais->addWidget(ComboPaises, 1, 1);
  pais->setColumnStretch(1, 1);

  auto* info = new QGridLayout;
  info->addWidget(EtqInfoCoords1, 0, 0);
  info->addWidget(EtqInfoCoords, 0, 1);
  info->addWidget(EtqInfoTimeZone1, 1, 0);
  info->addWidget(EtqInfoTimeZone, 1, 1);
  info->addWidget(EtqInfoTipoRegistro1, 2, 0);
  info->addWidget(EtqInfoTipoRegistro, 2, 1);
  info->addWidget(EtqInfoHabitantes1, 3, 0);
  info->addWidget(EtqInfoHabitantes, 3, 1);
  info->setColumnStretch(1, 1);
  auto* botonesGrupo = new QHBoxLayout;
  botonesGrupo->addWidget(BotonMapa);
  botonesGrupo->addStretch(1);
  botonesGrupo->addWidget(BotonGuardarInicio);
  auto* grupo = new QVBoxLayout(GrupoPoblacion);
  grupo->addLayout(info);
  grupo->addLayout(botonesGrupo);

  auto* poblacion = new QGridLayout(PanelPoblacion);
  poblacion->setContentsMargins(0, 0, 0, 0);
  poblacion->addWidget(EtqBuscaPoblacion, 0, 0);
  poblacion->addWidget(TxtBuscaPoblacion, 0, 1);
  poblacion->addWidget(EtqPob, 1, 0);
  poblacion->addWidget(ComboPoblacion, 1, 1);
  poblacion->addWidget(EtqNumRegistros, 2, 1);
  poblacion->addWidget(GrupoPoblacion, 3, 0, 1, 2);
  poblacion->setColumnStretch(1, 1);

  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  pie->addWidget(BotonOK);

  auto* todo = new QVBoxLayout(this);
  todo->addLayout(pais);
  todo->addSpacing(6);
  todo->addWidget(PanelPoblacion);
  todo->addStretch(1);
  todo->addLayout(pie);

  // Each change restarts the 100 ms wait. Typing "Chile" quickly therefore runs one search, not
  // five.
  connect(TxtBuscaPais, &QLineEdit::textChanged, this, [this] { TimerBuscaPais->start(kRetardoBuscaPaisMs); });
  connect(TxtBuscaPoblacion, &QLineEdit::textChanged, this,
          [this] { TimerBuscaPoblacion->start(kRetardoBuscaPoblacionMs); });
  connect(TimerBuscaPais, &QTimer::timeout, this, [this] { BuscaPais(); });
  connect(TimerBuscaPoblacion, &QTimer::timeout, this, [this] { BuscaPoblacion(); });
  connect(TimerCargarPoblaciones, &QTimer::timeout, this, [this] { CargaPoblaciones(); });
  // activated: chosen by the user, with the mouse or the keyboard.
  connect(ComboPaises, &QComboBox::activated, this, [this] {
    ActualizaPais();
    // -1 means no population is pending, so the first place in the list is selected after the
    // load.
    ProgramaCargaPoblaciones(-1);
  });
  connect(ComboPoblacion, &QComboBox::activated, this, [this] { MuestraInfoPoblacion(); });
  connect(BotonGuardarInicio, &QPushButton::clicked, this, [this] { GuardaInicio(); });
  connect(BotonMapa, &QPushButton::clicked, this, [this] { AbreMapa(); });
  connect(BotonOK, &QPushButton::clicked, this, [this] { Acepta(); });

  resize(460, 350);
  TraduceTextos();
  MuestraInfoPoblacion();
  // No country is loaded yet, so this hides the population widgets. The country list itself is
  // filled only at the first showing.
  ActualizaPais();
}

TFormPoblacion::~TFormPoblacion() = default;

void TFormPoblacion::TraduceTextos() {
  setWindowTitle(QCoreApplication::translate("TFormPoblacion", "País / Población"));
  EtqBuscaPais->setText(QCoreApplication::translate("TFormPoblacion", "Buscar país"));
  EtqPais->setText(QCoreApplication::translate("TFormPoblacion", "País"));
  EtqBuscaPoblacion->setText(QCoreApplication::translate("TFormPoblacion", "Buscar población"));
  EtqPob->setText(QCoreApplication::translate("TFormPoblacion", "Población"));
  EtqInfoCoords1->setText(QCoreApplication::translate("TFormPoblacion", "Lat./lon.:"));
  EtqInfoTimeZone1->setText(QCoreApplication::translate("TFormPoblacion", "Zona:"));
  EtqInfoTipoRegistro1->setText(QCoreApplication::translate("TFormPoblacion", "Clase:"));
  EtqInfoHabitantes1->setText(QCoreApplication::translate("TFormPoblacion", "Hab.:"));
  BotonGuardarInicio->setText(QCoreApplication::translate("TFormPoblacion", "Usar al inicio"));
  BotonGuardarInicio->setToolTip(
      QCoreApplication::translate("TFormPoblacion", "Usar esta población al inicio del programa"));
  BotonOK->setText(QCoreApplication::translate("TFormPoblacion", "Confirmar"));
  BotonMapa->setText(QCoreApplication::translate("TFormPoblacion", "Mapa ..."));
  BotonMapa->setToolTip(QCoreApplication::translate("TFormPoblacion", "Abre la ubicación en Google Maps"));
  // The captions of both grids share one width, so the boxes line up in every language.
  const QList<QLabel*> titulos{EtqBuscaPais, EtqPais, EtqBuscaPoblacion, EtqPob};
  int ancho = 0;
  for (QLabel* e : titulos) {
    // Cleared first, so the new widest hint decides the width. A language with shorter captions
    // can then narrow the column again.
    e->setMinimumWidth(0);
    ancho = std::max(ancho, e->sizeHint().width());
  }
  for (QLabel* e : titulos) e->setMinimumWidth(ancho);
  // The texts built from code follow the language too.
  MuestraInfoPoblacion();
}

void TFormPoblacion::showEvent(QShowEvent* evento) {
  // Spontaneous show events come from the window system, for example restoring from minimised.
  // Only a show() call prepares the window and moves the focus.
  if (!evento->spontaneous()) {
    // A caller that ran PreparaPoblacion has already set FPreparado, so its country is not
    // replaced by the start setting.
    if (!FPreparado) {
      std::string pais = astro::LeeConfigStr("PaisAlInicio", "");
      if (pais.empty()) pais = kPaisDefecto;
      PreparaPoblacion(pais, -1);
    }
    // The population box stays hidden until its country's places are loaded. In that case the
    // focus is left where it is.
    if (TxtBuscaPoblacion->isVisibleTo(this)) TxtBuscaPoblacion->setFocus();
  }
  TFormTraducible::showEvent(evento);
}

void TFormPoblacion::PonTextoBusqueda(bd::TEditBD* caja, QTimer* temporizador, const std::string& texto) {
  const QString nuevo = QString::fromStdString(texto);
  // The text is set only when it differs, so no extra textChanged is emitted. The explicit start
  // below runs the search in both cases.
  if (caja->text() != nuevo) caja->setText(nuevo);
  temporizador->start(caja == TxtBuscaPais ? kRetardoBuscaPaisMs : kRetardoBuscaPoblacionMs);
}

void TFormPoblacion::PreparaPoblacion(const std::string& pais, std::int32_t idPoblacion) {
  // Set first, so the showEvent that may follow does not overwrite the country asked for here.
  FPreparado = true;
  FAceptado = false;
  FPaisResultado.clear();
  FIDResultado = -1;
  LlenaListaPaises();
  ComboPaises->SeleccionaValor(bd::tVariantQuz::DesdeTexto(pais));
  // A code missing from the list leaves no selection, and the search box is emptied. Otherwise the
  // country's name becomes the filter that BuscaPais applies 100 ms later.
  PonTextoBusqueda(TxtBuscaPais, TimerBuscaPais, ComboPaises->currentIndex() >= 0 ? astro::NombrePais(pais) : "");
  ActualizaPais();
  // The load starts 350 ms later, so FIDPendiente carries idPoblacion until then.
  ProgramaCargaPoblaciones(idPoblacion);
}

void TFormPoblacion::LlenaListaPaises() {
  ComboPaises->Clear();
  // The list is whole again: the next search filters it whatever the last one was.
  FFiltroPais.clear();
  // With no table, the error is shown and the list stays empty. PaisSeleccionado then returns ""
  // and no population table is ever read.
  const bd::tTablaRAM* paises = astro::TablaPaises();
  if (!paises) {
    tk::MsgError(this,
                 tk::Traduce("serrortablapaisesp", "No se encuentra la tabla de países.") + "\n" + TextoReinstalar(),
                 "Error");
    return;
  }
  // Rows are sorted by name, the value is the "ID" field, and the shown text is the field of the
  // current language.
  ComboPaises->CargaTabla(paises, kOrdenPorNombre, "ID", astro::CampoIdiomaPaises());
}

std::string TFormPoblacion::PaisSeleccionado() const {
  const bd::tVariantQuz valor = ComboPaises->Valor();
  return valor.Nulo ? std::string() : bd::TextoVariant(valor);
}

std::int32_t TFormPoblacion::PoblacionSeleccionada() const {
  // Until the chosen country's table is loaded, the list still holds another country's places.
  if (FPaisCargado.empty() || PaisSeleccionado() != FPaisCargado) return -1;
  const bd::tVariantQuz valor = ComboPoblacion->Valor();
  // A value that is not an integer also gives -1.
  return valor.Nulo ? -1 : valor.ComoEnteroDef(-1);
}

void TFormPoblacion::BuscaPais() {
  TimerBuscaPais->stop();
  // Blanks around the text, as a pasted name often has, do not count.
  const std::string texto = tk::Recorta(TxtBuscaPais->text().toStdString());
  // The same trimmed text does nothing. Adding a trailing blank to "Peru", for example, neither
  // refilters nor reschedules a load.
  if (texto == FFiltroPais) return;
  FFiltroPais = texto;
  ComboPaises->Filtra(texto);
  // If the filter removed the selection, the first match is chosen, so a country stays selected
  // while anything matches. With no match the selection is -1 and PaisSeleccionado is empty.
  if (ComboPaises->count() > 0 && ComboPaises->currentIndex() < 0) ComboPaises->setCurrentIndex(0);
  ActualizaPais();
  // FIDPendiente is passed on, so a population asked for by PreparaPoblacion survives the country
  // search that its own name text triggers.
  ProgramaCargaPoblaciones(FIDPendiente);
}

void TFormPoblacion::BuscaPoblacion() {
  TimerBuscaPoblacion->stop();
  const std::string texto = tk::Recorta(TxtBuscaPoblacion->text().toStdString());
  if (texto == FFiltroPoblacion) return;
  FFiltroPoblacion = texto;
  ComboPoblacion->Filtra(texto);
  if (ComboPoblacion->count() > 0 && ComboPoblacion->currentIndex() < 0) ComboPoblacion->setCurrentIndex(0);
  MuestraInfoPoblacion();
}

void TFormPoblacion::ProgramaCargaPoblaciones(std::int32_t idPendiente) {
  // Restarting the timer means that choices made less than 350 ms apart load only the last one.
  TimerCargarPoblaciones->start(kRetardoCargaMs);
  FIDPendiente = idPendiente;
}

void TFormPoblacion::CargaPoblaciones() {
  TimerCargarPoblaciones->stop();
  const std::string pais = PaisSeleccionado();
  // The country is already listed, so there is no table read: only a pending population is
  // selected and the info is refreshed.
  if (pais == FPaisCargado && !pais.empty()) {
    SeleccionaPendiente();
    MuestraInfoPoblacion();
    return;
  }
  // With no country selected, the old places stay in the list. ActualizaPais has already hidden
  // them.
  if (pais.empty()) return;
  // Held in an optional, so the normal cursor returns before the modal error box appears.
  std::optional<TCursorEspera> espera(std::in_place);
  const bd::tTablaRAM* poblaciones = astro::TablaPoblaciones(pais);
  if (!poblaciones) {
    espera.reset();
    // The list keeps the places of the loaded country, which stays the loaded one: choosing
    // it again shows them without a new read. A load ahead of the first showing says nothing:
    // the main window has told of its start country, and every showing prepares again.
    if (isVisible()) MsgFaltaTablaPoblaciones(this, pais);
    return;
  }
  // The filter is dropped with the old rows, so the next search in the box applies to the new
  // country's whole list.
  ComboPoblacion->Clear();
  FFiltroPoblacion.clear();
  ComboPoblacion->CargaTabla(poblaciones, kOrdenTabla, "ID", "Nom");
  // Counts only real reads into the list. A return at the early exit above does not count.
  ++FCargas;
  FPaisCargado = pais;
  // Without a pending id, the first place is selected and the population search box is emptied.
  if (!SeleccionaPendiente() && ComboPoblacion->count() > 0) {
    ComboPoblacion->setCurrentIndex(0);
    PonTextoBusqueda(TxtBuscaPoblacion, TimerBuscaPoblacion, "");
  }
  // The selected country now equals FPaisCargado, so this shows the population widgets and their
  // info.
  ActualizaPais();
}

bool TFormPoblacion::SeleccionaPendiente() {
  // A negative id means nothing is pending. CargaPoblaciones then falls back to the first place.
  if (FIDPendiente < 0) return false;
  // A filter left from an earlier search could hide the place; the search box's new text
  // narrows the list again 200 ms later.
  if (!FFiltroPoblacion.empty()) {
    FFiltroPoblacion.clear();
    ComboPoblacion->Filtra("");
  }
  ComboPoblacion->SeleccionaValor(bd::tVariantQuz::DesdeEntero(FIDPendiente));
  PonTextoBusqueda(TxtBuscaPoblacion, TimerBuscaPoblacion, astro::NombreCortoPoblacion(FPaisCargado, FIDPendiente));
  // Cleared, so a later load of another country does not select this id again.
  FIDPendiente = -1;
  return true;
}

void TFormPoblacion::ActualizaPais() {
  const std::string pais = PaisSeleccionado();
  // True only when the listed places are the selected country's. While a newly chosen country
  // waits its 350 ms, the old places stay hidden.
  const bool visible = !pais.empty() && pais == FPaisCargado;
  QWidget* const parte[] = {EtqPob, ComboPoblacion, GrupoPoblacion, EtqBuscaPoblacion, TxtBuscaPoblacion};
  for (QWidget* w : parte) w->setVisible(visible);
  MuestraInfoPoblacion();
}

void TFormPoblacion::MuestraInfoPoblacion() {
  const int n = ComboPoblacion->count();
  // One place reads "1 lugar". Any other count uses the plural without a thousands separator, for
  // example "0 lugares" or "21000 lugares".
  EtqNumRegistros->setText(n == 1 ? "1 " + QCoreApplication::translate("TFormPoblacion", "Lugar").toLower()
                                  : QString::number(n) + " " +
                                        QCoreApplication::translate("TFormPoblacion", "Lugares").toLower());
  const std::int32_t id = PoblacionSeleccionada();
  // Also reached while another country's places are still listed: the values are emptied and the
  // group is disabled.
  if (id < 0) {
    for (QLabel* valor : {EtqInfoCoords, EtqInfoTimeZone, EtqInfoTipoRegistro, EtqInfoHabitantes}) valor->clear();
    GrupoPoblacion->setEnabled(false);
    GrupoPoblacion->setTitle(QCoreApplication::translate("TFormPoblacion", "Población"));
    return;
  }
  const std::string& pais = FPaisCargado;
  double latitud = 0, longitud = 0;
  astro::CoordenadasPoblacion(pais, id, latitud, longitud);
  const tk::TFormatoProceso& formato = tk::FormatoProceso();
  // These follow the process's decimal and thousands separators, unlike the fixed ones of the map
  // address.
  EtqInfoCoords->setText(QString::fromStdString(
      tk::FormateaRealSep(latitud, "0.0000", formato.separadorDecimal, formato.separadorMiles) + "    " +
      tk::FormateaRealSep(longitud, "0.0000", formato.separadorDecimal, formato.separadorMiles)));
  EtqInfoTimeZone->setText(QString::fromStdString(astro::ZonaHorariaPoblacion(pais, id)));
  EtqInfoTipoRegistro->setText(QString::fromStdString(astro::DescripcionClaseGeo(astro::ClasePoblacion(pais, id))));
  // Fixed separators, with ',' for decimals and '.' for thousands. 3223334 inhabitants show as
  // "3.223.334".
  EtqInfoHabitantes->setText(
      QString::fromStdString(tk::FormateaRealSep(astro::HabitantesPoblacion(pais, id), "#,##0", ',', '.')));
  GrupoPoblacion->setEnabled(true);
  // The group box takes the place's name as shown in the list.
  GrupoPoblacion->setTitle(ComboPoblacion->currentText());
}

void TFormPoblacion::GuardaInicio() {
  const std::int32_t id = PoblacionSeleccionada();
  // Nothing is asked while no population of the selected country is listed and chosen.
  if (id < 0) return;
  const std::string pregunta =
      QCoreApplication::translate("TFormPoblacion", "¿Quieres usar").toStdString() + " " +
      ComboPoblacion->currentText().toStdString() + " " +
      QCoreApplication::translate("TFormPoblacion", "como población a abrir al inicio del programa?").toStdString();
  if (!tk::PreguntaSiNo(this, pregunta, "", 3)) return;
  // Both keys are written only after a yes. showEvent reads "PaisAlInicio" at the first showing.
  astro::GuardaConfig("PaisAlInicio", FPaisCargado);
  astro::GuardaConfig("IDPoblacionAlInicio", std::to_string(id));
}

void TFormPoblacion::AbreMapa() {
  const std::int32_t id = PoblacionSeleccionada();
  if (id < 0) return;
  double latitud = 0, longitud = 0;
  // A place without coordinates opens no map.
  if (!astro::CoordenadasPoblacion(FPaisCargado, id, latitud, longitud)) return;
  const std::string texto =
      TextoMapaPoblacion(astro::LeeConfigStr(kClaveDireccionMapa, kDireccionMapaDefecto), latitud, longitud);
  // The degree text holds "º" and '"', which a URL must carry percent-encoded.
  const QUrl url(QString::fromStdString(texto), QUrl::TolerantMode);
  // toEncoded gives the percent-encoded form that is passed to the browser.
  tk::AbreURL(url.toEncoded().toStdString());
}

void TFormPoblacion::Acepta() {
  // What was typed last counts, even when its search has not run yet.
  if (TimerBuscaPoblacion->isActive()) BuscaPoblacion();
  const std::int32_t id = PoblacionSeleccionada();
  // With no population chosen, even OK ends as Rejected. The result fields then keep the empty
  // values that PreparaPoblacion gave them.
  FAceptado = id >= 0;
  if (FAceptado) {
    FPaisResultado = PaisSeleccionado();
    FIDResultado = id;
  }
  done(FAceptado ? QDialog::Accepted : QDialog::Rejected);
}
