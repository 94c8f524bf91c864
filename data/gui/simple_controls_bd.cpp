/*
 * Data-aware controls that hand their edits to a linked TVinculoGridBD. Check boxes, radio buttons
 * and the radio group report through CambioMarca, which leaves CambioPendiente set when no grid is
 * linked. The memo collects edits in FModificado while it has the focus and hands them over when
 * editing ends; a change made without the focus goes over at once. The radio group maps its
 * checked item to ValoresItems and wraps AlCambiarSeleccion, so each selection change also reaches
 * the grid.
 */
#include "data/gui/simple_controls_bd.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "data/gui/grid_link.h"

namespace bd {

namespace {

// A change of a check state: pending until a linked grid takes it.
void CambioMarca(QWidget* control, TVinculoGridBD* grid, bool& pendiente) {
  // The flag is set before the grid is called, so it stays set when no grid is linked or
  // ControlModificado throws.
  pendiente = true;
  if (grid) {
    grid->ControlModificado(control);
    pendiente = false;
  }
}

}  // namespace

void FijaMarcado(QAbstractButton* boton, bool marcado) {
  // Nothing happens when the state already matches, so no toggled signal fires.
  if (!boton || boton->isChecked() == marcado) return;
  QButtonGroup* grupo = boton->group();
  // A group's exclusive setting wins over the button's own auto-exclusivity. Checking a button, or
  // unchecking a non-exclusive one, is done directly.
  const bool exclusivo = grupo ? grupo->exclusive() : boton->autoExclusive();
  if (marcado || !exclusivo) {
    boton->setChecked(marcado);
    return;
  }
  // An exclusive button lets go only while it is not exclusive.
  if (grupo)
    grupo->setExclusive(false);
  else
    boton->setAutoExclusive(false);
  boton->setChecked(false);
  if (grupo)
    grupo->setExclusive(true);
  else
    boton->setAutoExclusive(true);
}

TNomByIdBD::TNomByIdBD(QWidget* padre) : QLineEdit(padre) { setReadOnly(true); }

// The name is found before either field changes, so a failing conversion or name function leaves
// IDValor and the text as they were. Only the first function that is set is used: integer, then
// text, then value.
void TNomByIdBD::AsignaValor(const tVariantQuz& id) {
  std::string nombre;
  if (FuncNombreEntero)
    nombre = FuncNombreEntero(id.AEntero());
  else if (FuncNombreTexto)
    nombre = FuncNombreTexto(TextoVariant(id));
  else if (FuncNombreValor)
    nombre = FuncNombreValor(id);
  IDValor = id;
  setText(QString::fromStdString(nombre));
}

void TNomByIdBD::AsignaTexto(const std::string& id) { AsignaValor(tVariantQuz::DesdeTexto(id)); }

TCheckBoxBD::TCheckBoxBD(QWidget* padre) : QCheckBox(padre) {
  // Every toggle, on or off, counts as a change.
  connect(this, &QAbstractButton::toggled, this, [this](bool) { CambioMarca(this, GridVinculado, CambioPendiente); });
}

TRadioButtonBD::TRadioButtonBD(QWidget* padre) : QRadioButton(padre) {
  connect(this, &QAbstractButton::toggled, this, [this](bool) { CambioMarca(this, GridVinculado, CambioPendiente); });
}

TMemoBD::TMemoBD(QWidget* padre) : QPlainTextEdit(padre) {
  // textChanged also fires for AsignaTexto; TextoCambiado tells the two cases apart by the focus.
  connect(this, &QPlainTextEdit::textChanged, this, [this] { TextoCambiado(); });
}

std::string TMemoBD::Texto() const { return toPlainText().toStdString(); }

void TMemoBD::AsignaTexto(const std::string& texto) { setPlainText(QString::fromStdString(texto)); }

void TMemoBD::NotificaEdicion() {
  if (GridVinculado) GridVinculado->MarcaModificado(this);
}

// AlTerminarEdicion runs even when nothing changed. The flag is cleared only after the grid has
// taken the change.
void TMemoBD::EditingDone() {
  if (AlTerminarEdicion) AlTerminarEdicion(this);
  if (!FModificado) return;
  if (GridVinculado) GridVinculado->ControlModificado(this);
  FModificado = false;
}

void TMemoBD::keyPressEvent(QKeyEvent* evento) {
  // The base handler runs first, so the typed text is already in the memo, and FModificado is set,
  // when the grid hears of it.
  QPlainTextEdit::keyPressEvent(evento);
  if (!isReadOnly()) NotificaEdicion();
}

void TMemoBD::keyReleaseEvent(QKeyEvent* evento) {
  QPlainTextEdit::keyReleaseEvent(evento);
  // A key release notifies only after an actual change, unlike a key press.
  if (!isReadOnly() && FModificado) NotificaEdicion();
}

void TMemoBD::focusOutEvent(QFocusEvent* evento) {
  QPlainTextEdit::focusOutEvent(evento);
  // A focus lost to a popup, such as the context menu, does not end the edit.
  if (evento->reason() != Qt::PopupFocusReason) EditingDone();
}

void TMemoBD::TextoCambiado() {
  FModificado = true;
  // While the memo has the focus, the change waits for EditingDone. Without the focus, as with
  // AsignaTexto called from code, the grid gets the change at once.
  if (hasFocus()) return;
  if (GridVinculado) GridVinculado->ControlModificado(this);
  FModificado = false;
}

TRadioGroupBD::TRadioGroupBD(QWidget* padre) : TRadioGroup(padre) {
  // idToggled fires for each button that changes, whether checked or unchecked, and IndiceCambiado
  // filters these. EnganchaSeleccion wraps whatever AlCambiarSeleccion holds at this point.
  connect(Grupo(), &QButtonGroup::idToggled, this, [this](int, bool marcado) { IndiceCambiado(marcado); });
  EnganchaSeleccion();
}

tVariantQuz TRadioGroupBD::Valor() const {
  const int i = ItemIndex();
  return i < 0 ? ValorNulo : ValorItem(i);
}

tVariantQuz TRadioGroupBD::ValorItem(int indice) const {
  if (indice < 0 || indice >= static_cast<int>(ValoresItems.size())) return ValorNulo;
  return ValoresItems[static_cast<std::size_t>(indice)];
}

void TRadioGroupBD::SeleccionaValor(const tVariantQuz& valor) {
  int elegido = -1;
  if (!valor.Nulo) {
    // Only items that have both a button and a value are searched, and the first equal one wins.
    const int n = std::min(NumItems(), static_cast<int>(ValoresItems.size()));
    for (int i = 0; i < n && elegido < 0; ++i)
      if (ValoresItems[static_cast<std::size_t>(i)].Igual(valor)) elegido = i;
  }
  // Straight to the new item: one selection change, not a clear and a select; the grid is
  // told once, here.
  FSeleccionando = true;
  // While FSeleccionando is set, the wrapper skips its grid call but still runs the earlier
  // handler.
  FijaItemIndex(elegido);
  FSeleccionando = false;
  NotificaCambio();
}

void TRadioGroupBD::EnganchaSeleccion() {
  // The handler in place now is kept and is called after the grid is told.
  FSeleccionAnterior = AlCambiarSeleccion;
  AlCambiarSeleccion = [this] {
    if (!FSeleccionando) NotificaCambio();
    if (FSeleccionAnterior) FSeleccionAnterior();
  };
}

// For example, FijaItemIndex(-1) unchecking item 1 leaves no button checked, so that uncheck
// counts as a change.
void TRadioGroupBD::IndiceCambiado(bool marcado) {
  // A switch from one item to another checks the new button before it unchecks the old
  // one: only the check is a change, and an uncheck is one when it leaves none checked.
  if (!marcado)
    for (const QAbstractButton* boton : Grupo()->buttons())
      if (boton->isChecked()) return;
  if (AlCambiarSeleccion) AlCambiarSeleccion();
}

void TRadioGroupBD::NotificaCambio() { CambioMarca(this, GridVinculado, CambioPendiente); }

TCheckGroupBD::TCheckGroupBD(QWidget* padre) : QGroupBox(padre), FDisposicion(new QVBoxLayout(this)) {}

void TCheckGroupBD::FijaItems(const std::vector<std::string>& textos) {
  // Deleting a box also takes it out of the layout. Indexes restart at 0 with the new texts.
  for (QCheckBox* caja : FCajas) delete caja;
  FCajas.clear();
  for (const std::string& texto : textos) AnyadeItem(texto);
}

void TCheckGroupBD::AnyadeItem(const std::string& texto) {
  auto* caja = new QCheckBox(QString::fromStdString(texto), this);
  FCajas.push_back(caja);
  FDisposicion->addWidget(caja);
}

QCheckBox* TCheckGroupBD::Caja(int indice) const {
  // Outside 0..NumItems()-1 there is no box, so the accessors below give empty, false or nothing.
  return indice >= 0 && indice < NumItems() ? FCajas[static_cast<std::size_t>(indice)] : nullptr;
}

std::string TCheckGroupBD::TextoItem(int indice) const {
  const QCheckBox* caja = Caja(indice);
  return caja ? caja->text().toStdString() : std::string();
}

bool TCheckGroupBD::Checked(int indice) const {
  const QCheckBox* caja = Caja(indice);
  return caja && caja->isChecked();
}

void TCheckGroupBD::FijaChecked(int indice, bool marcado) {
  if (QCheckBox* caja = Caja(indice)) caja->setChecked(marcado);
}

}  // namespace bd
