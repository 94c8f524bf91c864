/*
 * Lists the saved charts in a modal dialog where the user can load, delete or edit one, with
 * filters by keyword and by name. The first programmatic showing reads the file again and fills
 * the five keyword combos, the list and the info memo. Each list item carries its table row as its
 * integer value. UltimaCarta (the table row) and UltimoIndice (the list position) record the
 * selection, so every refill can select the same chart again. Before deleting or editing, the code
 * looks up the chart again in the file as it is now. A caller reads Aceptada and CartaElegida
 * after an accepted run.
 */
#include "app/form_lista_cartas.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/button_glyphs.h"
#include "app/form_editar_carta.h"
#include "astro/chart_records.h"
#include "astro/moment_place.h"
#include "astro/saved_charts.h"
#include "data/gui/list_box_bd.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/qt_strings.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/gui/window_positions.h"

namespace {

std::string Texto(const QString& s) { return s.toStdString(); }

// setAutoDefault(false) stops a focused button from becoming the dialog's default, so Enter is
// left to the list's event filter.
tk::TBotonQuz* Boton(const char* nombre, tGlyphBoton glyph, QWidget* padre) {
  auto* b = new tk::TBotonQuz(padre);
  b->setObjectName(nombre);
  b->setGlyph(GlyphBoton(glyph));
  b->setAutoDefault(false);
  return b;
}

// The application's button face lightened, as the memo's background.
QColor FondoMemo() {
  const QColor cara = QApplication::palette().color(QPalette::Button);
  const int claro = tk::AclaraColor(tk::RGBAColor(static_cast<uint8_t>(cara.red()), static_cast<uint8_t>(cara.green()),
                                                  static_cast<uint8_t>(cara.blue())),
                                    kAclaradoMemoCarta);
  // The lightened colour is unpacked with red read from the low byte, green from the next byte and
  // blue from the third.
  return QColor(claro & 0xFF, (claro >> 8) & 0xFF, (claro >> 16) & 0xFF);
}

// The memo holds the lines with the widget's own line breaks.
QString TextoMemo(int fila) { return tk::Q(TextoInfoCarta(fila)).replace("\r\n", "\n"); }

}  // namespace

namespace {

// The same sentence is used for the memo of a damaged row and for the error box shown when loading
// one.
std::string TextoFilaDanyada() {
  return QCoreApplication::translate("TFormListaCartas",
                                     "Esta fila del fichero de cartas guardadas está dañada: su fecha y hora no se "
                                     "pueden leer.")
      .toStdString();
}

}  // namespace

// Joins five lines with CR LF: name, place, official date and time with its offset, keywords and
// notes. When LeeCarta fails, it returns only the raw "Nom" field (empty if absent) and the
// damaged-row sentence, so the memo still identifies the row.
std::string TextoInfoCarta(int fila) {
  astro::TDatosCarta D;
  if (!astro::LeeCarta(fila, D)) {
    const bd::tTablaRAM& tabla = astro::TablaCartas(false);
    return tabla.ValorStrDefIdx(fila, tabla.IndiceCampo("Nom", true), "") + "\r\n" + TextoFilaDanyada();
  }
  const astro::THoraYLugar& H = D.HoraYLugar[astro::CNatal];
  const std::string claves = QCoreApplication::translate("TFormListaCartas", "Claves").toStdString();
  const std::string notas = QCoreApplication::translate("TFormListaCartas", "Notas").toStdString();
  return D.Nombre + "\r\n" + astro::TextoLugar(H) + "\r\n" + astro::TextoFechaHoraOficial(H, /*conOffset=*/true) +
         "\r\n" + claves + ": " + astro::UneClaves(D) + "\r\n" + notas + ": " + D.Notas;
}

TFormListaCartas::TFormListaCartas(QWidget* padre) : TFormTraducible(padre) {
  setObjectName("FormListaCartas");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setModal(true);
  QFont letra = font();
  letra.setPixelSize(12);
  setFont(letra);
  // Runs the editor modally by default; tests put a different runner in EjecutaDialogo.
  EjecutaDialogo = [](QDialog& d) { return d.exec(); };

  etqSeleccionaCarta = new QLabel(this);
  etqSeleccionaCarta->setObjectName("etqSeleccionaCarta");
  ListaCartas = new bd::TListBoxBD(this);
  ListaCartas->setObjectName("ListaCartas");
  // With a fixed width the list can grow only downwards, and the right column takes any extra
  // width.
  ListaCartas->setFixedWidth(200);

  MemoInfoCarta = new QPlainTextEdit(this);
  MemoInfoCarta->setObjectName("MemoInfoCarta");
  MemoInfoCarta->setReadOnly(true);
  MemoInfoCarta->setTabChangesFocus(true);

  GroupBoxFiltroClave = new QGroupBox(this);
  GroupBoxFiltroClave->setObjectName("GroupBoxFiltroClave");
  auto* claves = new QGridLayout(GroupBoxFiltroClave);
  claves->setVerticalSpacing(3);
  // Names are numbered 1 to 5. BotonBorraClaveClick finds a combo from the digits in its button's
  // name, so the two arrays must stay paired.
  static const char* const kNombresCombo[5] = {"ComboClave1", "ComboClave2", "ComboClave3", "ComboClave4",
                                               "ComboClave5"};
  static const char* const kNombresBorra[5] = {"BotonBorraClave1", "BotonBorraClave2", "BotonBorraClave3",
                                               "BotonBorraClave4", "BotonBorraClave5"};
  for (int i = 0; i < 5; ++i) {
    ComboClave[i] = new QComboBox(GroupBoxFiltroClave);
    ComboClave[i]->setObjectName(kNombresCombo[i]);
    ComboClave[i]->setEditable(true);
    // Typed text still filters, but it is never added to the combo's items.
    ComboClave[i]->setInsertPolicy(QComboBox::NoInsert);
    BotonBorraClave[i] = Boton(kNombresBorra[i], tGlyphBoton::Limpiar, GroupBoxFiltroClave);
    claves->addWidget(ComboClave[i], i, 0);
    claves->addWidget(BotonBorraClave[i], i, 1);
  }
  claves->setColumnStretch(0, 1);

  GroupBoxFiltroNombre = new QGroupBox(this);
  GroupBoxFiltroNombre->setObjectName("GroupBoxFiltroNombre");
  TxtFiltroNombre = new QLineEdit(GroupBoxFiltroNombre);
  TxtFiltroNombre->setObjectName("TxtFiltroNombre");
  auto* nombre = new QVBoxLayout(GroupBoxFiltroNombre);
  nombre->addWidget(TxtFiltroNombre);

  BotonBorrarCarta = Boton("BotonBorrarCarta", tGlyphBoton::Borrar, this);
  BotonModificaCarta = Boton("BotonModificaCarta", tGlyphBoton::Propiedades, this);
  BotonCargaCarta = Boton("BotonCargaCarta", tGlyphBoton::Abrir, this);

  TimerBuscar = new QTimer(this);
  TimerBuscar->setObjectName("TimerBuscar");

  // Left: the list, growing downwards only; right: the filters above the memo, which takes
  // what is left; the buttons under the list.
  auto* derecha = new QVBoxLayout;
  derecha->addWidget(GroupBoxFiltroClave);
  derecha->addWidget(GroupBoxFiltroNombre);
  derecha->addWidget(MemoInfoCarta, 1);

  auto* rejilla = new QGridLayout;
  rejilla->addWidget(etqSeleccionaCarta, 0, 0);
  rejilla->addWidget(ListaCartas, 1, 0);
  rejilla->addLayout(derecha, 0, 1, 2, 1);
  rejilla->setRowStretch(1, 1);
  rejilla->setColumnStretch(1, 1);

  auto* pie = new QHBoxLayout;
  pie->addWidget(BotonBorrarCarta);
  pie->addWidget(BotonModificaCarta);
  pie->addWidget(BotonCargaCarta);
  pie->addStretch(1);

  auto* todo = new QVBoxLayout(this);
  todo->addLayout(rejilla, 1);
  todo->addLayout(pie);

  // The user's changes of the selection; the refills change it with the signals blocked.
  connect(ListaCartas, &QListWidget::itemSelectionChanged, this, [this] { ListaCartasClick(); });
  // A double click loads the chart, just as the Cargar button and Enter do.
  connect(ListaCartas, &QListWidget::itemDoubleClicked, this, [this] { ListaCartasDblClick(); });
  connect(BotonCargaCarta, &QPushButton::clicked, this, [this] { BotonCargaCartaClick(); });
  connect(BotonBorrarCarta, &QPushButton::clicked, this, [this] { BotonBorrarCartaClick(); });
  connect(BotonModificaCarta, &QPushButton::clicked, this, [this] { BotonModificaCartaClick(); });
  for (QComboBox* combo : ComboClave)
    connect(combo, &QComboBox::currentTextChanged, this, [this] { ComboClaveChange(); });
  for (tk::TBotonQuz* b : BotonBorraClave)
    connect(b, &QPushButton::clicked, this, [this, b] { BotonBorraClaveClick(b); });
  connect(TxtFiltroNombre, &QLineEdit::textChanged, this, [this] { TxtFiltroNombreChange(); });
  connect(TimerBuscar, &QTimer::timeout, this, [this] { TimerBuscarTimer(); });
  // The filter sees the list's key presses first, so Down and Enter get the handling in
  // eventFilter.
  ListaCartas->installEventFilter(this);

  QPalette paleta = MemoInfoCarta->palette();
  paleta.setColor(QPalette::Base, FondoMemo());
  MemoInfoCarta->setPalette(paleta);

  resize(482, 494);
  // The list is still empty here, so the memo is not filled until the first showing reloads.
  TraduceTextos();
  // The creation interval until the first change of the name: one tick after creation.
  TimerBuscar->start(kRetardoFiltroInicialMs);
}

TFormListaCartas::~TFormListaCartas() = default;

void TFormListaCartas::TraduceTextos() {
  setWindowTitle(QCoreApplication::translate("TFormListaCartas", "Cartas guardadas"));
  etqSeleccionaCarta->setText(QCoreApplication::translate("TFormListaCartas", "Selecciona una carta"));
  GroupBoxFiltroClave->setTitle(QCoreApplication::translate("TFormListaCartas", "Filtro por palabras clave"));
  GroupBoxFiltroNombre->setTitle(QCoreApplication::translate("TFormListaCartas", "Filtro por nombre"));
  BotonBorrarCarta->setText(QCoreApplication::translate("TFormListaCartas", "Eliminar"));
  BotonModificaCarta->setText(QCoreApplication::translate("TFormListaCartas", "Modificar"));
  BotonCargaCarta->setText(QCoreApplication::translate("TFormListaCartas", "Cargar"));
  // The memo's labels and the place's country follow the language.
  const int fila = IndiceCartaSeleccionada();
  if (fila >= 0) MemoInfoCarta->setPlainText(TextoMemo(fila));
}

void TFormListaCartas::setVisible(bool visible) {
  // Before the base class makes the native window (see tk::RestauraPosForm).
  if (visible && !isVisible()) tk::RestauraPosForm(this);
  TFormTraducible::setVisible(visible);
}

void TFormListaCartas::showEvent(QShowEvent* evento) {
  // Spontaneous show events come from the window system. Only the first programmatic show reads
  // the file and fills the list.
  if (!evento->spontaneous()) {
    if (!FMostrada) {
      FMostrada = true;
      RecargaLista();
    }
  }
  TFormTraducible::showEvent(evento);
}

bool TFormListaCartas::eventFilter(QObject* objeto, QEvent* evento) {
  // Only key presses on the list are intercepted; every other event goes to the base class.
  if (objeto != ListaCartas || evento->type() != QEvent::KeyPress) return TFormTraducible::eventFilter(objeto, evento);
  const auto* tecla = static_cast<const QKeyEvent*>(evento);
  // With any modifier other than the keypad one, the list handles the key itself, so Shift+Down
  // keeps its usual meaning.
  if ((tecla->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  switch (tecla->key()) {
    case Qt::Key_Down:
      // The list's current row is its first from the focus on, before anything is selected:
      // moving down from it would pass over the first chart.
      if (ListaCartas->ItemIndex() >= 0 || ListaCartas->NumItems() == 0) return false;
      // Selects the first chart and consumes the key, so the list does not move on to the second
      // one.
      ListaCartas->FijaItemIndex(0);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // With nothing selected, Enter is left to the list and the dialog.
      if (ListaCartas->ItemIndex() < 0) return false;
      EligeCarta();
      return true;
    default: return false;
  }
}

void TFormListaCartas::done(int resultado) {
  // The position is saved on every close, accepted or not, before the base class hides the window.
  tk::GuardaPosForm(this);
  TFormTraducible::done(resultado);
}

void TFormListaCartas::RecargaLista() {
  // Each reload clears the accepted flag and any refill guard left set.
  Aceptada = false;
  Rellenando = false;
  // The file as it is now: another program may have changed it since it was read.
  astro::ReleeTablaCartas();
  // The combos are emptied before the list is filled, so that no keyword chosen before
  // narrows a list whose combos no longer show it.
  LlenaCombosClave();
  // The list is filled after the combos, while every condition is still blank.
  LlenaLista();
  MuestraInfoCarta();
}

void TFormListaCartas::LlenaLista() {
  // Blocking the list's signals keeps the refill from running MuestraInfoCarta, which would
  // overwrite UltimaCarta and UltimoIndice in the middle of the fill.
  const QSignalBlocker bloqueo(ListaCartas);
  // Emptying the list forgets its name filter: the one applied is put back at the end.
  const std::string filtroNombre = ListaCartas->Lista.Filtro;
  ListaCartas->Clear();
  std::vector<std::string> condiciones;
  // Each condition is trimmed. The blank first item, or an empty edit, becomes an empty condition,
  // which restricts nothing.
  for (const QComboBox* combo : ComboClave) condiciones.push_back(tk::Recorta(Texto(combo->currentText())));
  const bd::tTablaRAM& tabla = astro::TablaCartas(false);
  const int campoNom = tabla.IndiceCampo("Nom", true);
  const int campoClaves = tabla.IndiceCampo("Claves", true);
  for (int fila = 0; fila < tabla.NumRegistros(); ++fila) {
    // A row's keywords are split at commas, trimmed, and empty pieces are dropped.
    const std::vector<std::string> claves =
        tk::DivideTexto(tabla.ValorStrDefIdx(fila, campoClaves, ""), ",", /*recortar=*/true, /*saltaVacios=*/true);
    bool pasa = true;
    for (const std::string& condicion : condiciones) {
      // Every non-empty condition must be found among the row's keywords, so the combos combine.
      // For example, conditions "A" and "B" pass a row with "A, B, C" and reject a row with only
      // "A".
      if (!condicion.empty() && !tk::TextoEnLista(condicion, claves, tk::kOpcSinCaso)) {
        pasa = false;
        break;
      }
    }
    // Empty rows never appear in the list.
    if (!pasa || astro::FilaCartaVacia(fila)) continue;
    std::string nombre = tabla.ValorStrDefIdx(fila, campoNom, "");
    // An unreadable row stays in the list with a translated suffix so it can be seen and deleted,
    // but AvisaCartaDanyada refuses to load it.
    if (!astro::CartaLegible(fila)) {
      nombre += ' ';
      nombre += QCoreApplication::translate("TFormListaCartas", "(dañada)").toStdString();
    }
    // The item's value is the table row, which IndiceCartaSeleccionada reads back.
    ListaCartas->AnyadeItemInt(nombre, fila);
  }
  // The order is set only after every item is added, and then the name filter saved above is
  // applied again.
  ListaCartas->ConfiguraOrden(/*modo=*/2, /*sentido=*/1, /*sensibleAcentos=*/false, /*sensibleMayusculas=*/false);
  ListaCartas->Filtra(filtroNombre);
}

void TFormListaCartas::FiltraLista() {
  // Rellenando makes a filter request that arrives during a refill do nothing.
  if (Rellenando) return;
  Rellenando = true;
  LlenaLista();
  Rellenando = false;
  // Clearing the list dropped its selection, so it is restored after each refill.
  RestauraSeleccion();
}

void TFormListaCartas::RestauraSeleccion() {
  {
    const QSignalBlocker bloqueo(ListaCartas);
    // The first choice is the item whose value is the last chart's table row.
    ListaCartas->FijaItemIndex(ListaCartas->IndiceValorInt(UltimaCarta));
    if (ListaCartas->ItemIndex() < 0 && UltimoIndice >= 0)
      ListaCartas->FijaItemIndex(std::min(UltimoIndice, ListaCartas->NumItems() - 1));
    // The last choice is the first item, when there is one.
    if (ListaCartas->ItemIndex() < 0 && ListaCartas->NumItems() > 0) ListaCartas->FijaItemIndex(0);
  }
  // Runs after the blocker ends, so the memo and the last-selection fields are updated once.
  MuestraInfoCarta();
}

void TFormListaCartas::MuestraInfoCarta() {
  // Stores both the list position and the table row for the next RestauraSeleccion.
  UltimoIndice = ListaCartas->ItemIndex();
  UltimaCarta = IndiceCartaSeleccionada();
  if (UltimaCarta >= 0)
    MemoInfoCarta->setPlainText(TextoMemo(UltimaCarta));
  else
    MemoInfoCarta->clear();
}

int TFormListaCartas::IndiceCartaSeleccionada() const {
  if (ListaCartas->ItemIndex() < 0) return -1;
  // The item's value as an integer, or -1 when it is not one.
  return ListaCartas->Valor().ComoEnteroDef(-1);
}

void TFormListaCartas::LlenaCombosClave() {
  // One list of keywords from all the charts, so all five combos get the same items.
  const std::vector<std::string> claves = astro::ListaClavesCartas();
  for (QComboBox* combo : ComboClave) LlenaComboClave(combo, claves);
}

void TFormListaCartas::LlenaComboClave(QComboBox* combo, const std::vector<std::string>& claves) {
  const QSignalBlocker bloqueo(combo);
  combo->clear();
  // The blank first item lets the user clear a combo's condition; BotonBorraClaveClick selects it.
  combo->addItem(" ");
  for (const std::string& clave : claves) combo->addItem(tk::Q(clave));
  // The combo starts with no current item and empty text. Its signals are blocked, so no filtering
  // runs.
  combo->setCurrentIndex(-1);
  combo->setEditText(QString());
}

bool TFormListaCartas::AvisaCartaDanyada(int fila) {
  // Returns true only after warning about an unreadable row; a readable row returns false with no
  // message.
  if (astro::CartaLegible(fila)) return false;
  const bd::tTablaRAM& tabla = astro::TablaCartas(false);
  tk::MsgError(this,
               QCoreApplication::translate("TFormListaCartas", "Esta carta no se puede cargar:").toStdString() +
                   "\r\n" + tabla.ValorStrDefIdx(fila, tabla.IndiceCampo("Nom", true), "") + "\r\n\r\n" +
                   TextoFilaDanyada() + "\r\n" +
                   QCoreApplication::translate("TFormListaCartas",
                                               "La fila se conserva tal como está en el fichero, que puedes corregir "
                                               "con un editor de textos:")
                       .toStdString() +
                   "\r\n" + tabla.Fichero(),
               QCoreApplication::translate("TFormListaCartas", "Error").toStdString());
  return true;
}

void TFormListaCartas::EligeCarta() {
  if (ListaCartas->ItemIndex() < 0) return;
  if (AvisaCartaDanyada(IndiceCartaSeleccionada())) return;
  // CartaElegida and Aceptada are set before accept(), so the caller can read them as soon as the
  // modal run ends.
  CartaElegida = IndiceCartaSeleccionada();
  Aceptada = true;
  accept();
}

void TFormListaCartas::ListaCartasClick() { MuestraInfoCarta(); }

void TFormListaCartas::ListaCartasDblClick() { EligeCarta(); }

void TFormListaCartas::BotonCargaCartaClick() { EligeCarta(); }

void TFormListaCartas::BotonBorrarCartaClick() {
  const int indice = ListaCartas->ItemIndex();
  if (indice < 0) return;
  const std::string pregunta =
      QCoreApplication::translate("TFormListaCartas", "¿Quieres eliminar la carta?").toStdString() + "\r\n" +
      ListaCartas->Lista.Nombre(indice);
  const std::string titulo = QCoreApplication::translate("TFormListaCartas", "Eliminar carta").toStdString();
  if (tk::PreguntaSiNo(this, pregunta, titulo, /*tipo=*/0)) {
    // The chart is looked up again after the question, since the file may have changed while the
    // box was open. A result of -1 means the user has already been told.
    const int fila = ReencuentraSeleccionada(titulo);
    if (fila >= 0 && !astro::BorraCarta(fila)) {
      // One box: with the file and the system's reason when the file could not be written.
      std::string texto =
          QCoreApplication::translate("TFormListaCartas", "Ha ocurrido un error eliminando la carta").toStdString();
      // The system's reason is added only when it is not empty, so there is always a single error
      // box.
      if (!astro::MotivoErrorCartas().empty()) texto += ".\r\n\r\n" + astro::MotivoErrorCartas();
      tk::MsgError(this, texto, QCoreApplication::translate("TFormListaCartas", "Error").toStdString());
    }
  }
  // The list is refilled whether the chart was deleted, kept or failed to delete. If its row is
  // gone, the selection falls back to the same position.
  LlenaLista();
  RestauraSeleccion();
}

int TFormListaCartas::ReencuentraSeleccionada(const std::string& titulo) {
  const int indice = ListaCartas->ItemIndex();
  const std::string nombre = indice < 0 ? std::string() : ListaCartas->Lista.Nombre(indice);
  // Gives the row where the file now holds the selected chart, or -1 when it is no longer there.
  const int fila = astro::ReencuentraCarta(IndiceCartaSeleccionada());
  // The rows may have moved: the chart is selected again where the file holds it now.
  UltimaCarta = fila;
  if (fila < 0)
    tk::MsgAtencion(this,
                    astro::TextoCartaDesaparecida(nombre) + "\r\n\r\n" +
                        QCoreApplication::translate("TFormListaCartas",
                                                    "La lista muestra ahora el fichero tal como está.")
                            .toStdString(),
                    titulo);
  return fila;
}

void TFormListaCartas::BotonModificaCartaClick() {
  if (IndiceCartaSeleccionada() < 0) return;
  // The chart as the file holds it now, and the list as the file is.
  const int fila = ReencuentraSeleccionada(tk::Traduce("smodificarcarta", "Modificar carta"));
  // The list is refilled before the checks below, so a chart that has vanished still leaves an
  // up-to-date list.
  LlenaLista();
  RestauraSeleccion();
  // A missing or damaged chart is never opened in the editor.
  if (fila < 0 || AvisaCartaDanyada(fila)) return;
  // The editor is made on first use as a child of this dialog and reused afterwards.
  if (!FFormEditarCarta) FFormEditarCarta = new TFormEditarCarta(this);
  astro::TDatosCarta D;
  astro::LeeCarta(fila, D);
  // Loading in modify mode captions the editor "Modificar carta".
  FFormEditarCarta->CargaDatosCarta(D, TFormEditarCarta::kModoModificar, fila);
  // Whether the editor saved or was cancelled, the list below is refilled from the table.
  EjecutaDialogo(*FFormEditarCarta);
  LlenaLista();
  RestauraSeleccion();
}

void TFormListaCartas::ComboClaveChange() { FiltraLista(); }

void TFormListaCartas::BotonBorraClaveClick(const QObject* boton) {
  if (!boton) return;
  // For example, "BotonBorraClave3" gives "3", which names "ComboClave3".
  const std::string digitos = tk::SoloDigitos(Texto(boton->objectName()), false);
  auto* combo = tk::FindControl<QComboBox>(this, "ComboClave" + digitos);
  if (combo && combo->count() > 0) {
    const QSignalBlocker bloqueo(combo);
    // Index 0 is the blank item. Signals are blocked so that FiltraLista below runs only once.
    combo->setCurrentIndex(0);
  }
  FiltraLista();
}

void TFormListaCartas::TxtFiltroNombreChange() {
  TimerBuscar->stop();
  // Restarting on each change delays the name filter until typing pauses for
  // kRetardoFiltroNombreMs.
  TimerBuscar->start(kRetardoFiltroNombreMs);
}

void TFormListaCartas::TimerBuscarTimer() {
  // Stopping the repeating timer makes each start produce a single filter pass.
  TimerBuscar->stop();
  // Blanks around the name, as a pasted one often has, do not count.
  ListaCartas->Filtra(tk::Recorta(Texto(TxtFiltroNombre->text())));
}
