#include "data/gui/combo_bd.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringList>
#include <QStringListModel>
#include <optional>

#include "data/gui/grid_link.h"
#include "data/gui/owner_drawn_rows.h"

namespace bd {

namespace {
constexpr int kLineasDesplegadas = 25;
}

TComboBD::TComboBD(QWidget* padre) : QComboBox(padre) {
  // Names only: a refill is one reset of a string list, not one item object per row (a
  // country's 21,000 places are refilled at each keystroke of the picker's search).
  setModel(new QStringListModel(this));
  setMaxVisibleItems(kLineasDesplegadas);
  setInsertPolicy(QComboBox::NoInsert);
  setItemDelegate(new TDelegadoItemsBD([this](QPainter* lienzo, int indice, const QRect& rect,
                                              bool seleccionado) { DibujaItem(lienzo, indice, rect, seleccionado); },
                                       [this] { return FAlturaItem; }, this));
  PPIControlBD(this, PPIPantalla, PPIDiseno);
  AjustaAlturaItem(1.0);
  // activated comes from the user only (mouse or keyboard), like the change event.
  connect(this, &QComboBox::activated, this, [this](int) { Change(); });
}

TComboBD::~TComboBD() = default;

void TComboBD::CargaTabla(const tTablaRAM* tabla, std::int32_t modoOrden, std::string_view campoID,
                          std::string_view campoNombre) {
  Lista.Carga(tabla, modoOrden, nullptr, "", VariantNulo, false, campoID, campoNombre);
  Refresca();
}

void TComboBD::Refresca() { RellenaItems(VariantNulo); }

void TComboBD::RellenaItems(const tVariantQuz& valor) {
  // clear() and setCurrentIndex(-1) empty the edit of an editable combo, and selecting an
  // item writes its name there: the typed text and cursor are put back afterwards.
  QLineEdit* edicion = lineEdit();
  std::optional<QSignalBlocker> bloqueoEdicion;
  QString texto;
  int cursor = 0;
  if (edicion) {
    QuitaCompletador();
    texto = edicion->text();
    cursor = edicion->cursorPosition();
    bloqueoEdicion.emplace(edicion);
  }
  const QSignalBlocker bloqueo(this);

  Lista.Refiltra();
  QStringList nombres;
  nombres.reserve(Lista.NumItems());
  for (std::int32_t i = 0; i < Lista.NumItems(); ++i) nombres.append(QString::fromStdString(Lista.Nombre(i)));
  if (auto* nombresModelo = qobject_cast<QStringListModel*>(model())) {
    nombresModelo->setStringList(nombres);
  } else {
    QComboBox::clear();
    addItems(nombres);
  }
  // Filling an empty combo selects the first item.
  setCurrentIndex(valor.Nulo ? -1 : Lista.IndiceValor(valor));

  if (edicion) {
    edicion->setText(texto);
    edicion->setCursorPosition(cursor);
  }
}

tVariantQuz TComboBD::Valor() const { return Lista.Valor(currentIndex()); }

void TComboBD::SeleccionaValor(const tVariantQuz& valor) { setCurrentIndex(Lista.IndiceValor(valor)); }

void TComboBD::SeleccionaNombre(std::string_view nombre) { setCurrentIndex(Lista.IndiceNombre(nombre)); }

std::string TComboBD::NombreDeValor(const tVariantQuz& valor) const { return Lista.NombreDeValor(valor); }

void TComboBD::Filtra(std::string_view texto) {
  if (texto == Lista.Filtro) return;
  const tVariantQuz valor = Valor();
  Lista.Filtra(texto);
  RellenaItems(valor);
}

void TComboBD::ConfiguraOrden(std::int32_t modo, std::int32_t sentido, bool sensibleAcentos, bool sensibleMayusculas) {
  Lista.ConfiguraOrden(modo, sentido, sensibleAcentos, sensibleMayusculas);
  Refresca();
}

void TComboBD::Clear() {
  QComboBox::clear();
  Lista.Limpia();
}

void TComboBD::Change() {
  CambioPendiente = true;
  if (GridVinculado) {
    GridVinculado->ControlModificado(this);
    CambioPendiente = false;
  }
}

void TComboBD::setEditable(bool editable) {
  const bool nuevaEdicion = editable && !isEditable();
  QComboBox::setEditable(editable);
  QLineEdit* edicion = lineEdit();
  if (!edicion) return;
  QuitaCompletador();
  if (nuevaEdicion) connect(edicion, &QLineEdit::textEdited, this, [this](const QString&) { Change(); });
}

void TComboBD::QuitaCompletador() {
  // Qt gives every new line edit of a combo an inline completer, which would rewrite what
  // the user types.
  if (completer()) setCompleter(nullptr);
}

void TComboBD::AjustaAlturaItem(double factor) {
  const int altura = AlturaItemBD(PPIPantalla, PuntosFuenteBD(this, PPIPantalla), factor, PPIDiseno);
  if (altura < 0) return;
  FAlturaItem = altura;
  if (view()) view()->doItemsLayout();
}

void TComboBD::DibujaItem(QPainter* lienzo, int indice, const QRect& rect, bool seleccionado) {
  DibujaItemBD(lienzo, this, indice, rect, indice >= 0 ? itemText(indice) : QString(), seleccionado);
}

void TComboBD::changeEvent(QEvent* evento) {
  QComboBox::changeEvent(evento);
  if (evento->type() == QEvent::FontChange) AjustaAlturaItem(1.0);
}

}  // namespace bd
