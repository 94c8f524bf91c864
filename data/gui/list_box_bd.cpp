/*
 * A single-selection list whose rows mirror the names in Lista, which holds name and value pairs
 * along with their filter and sort settings. Every full refill goes through RellenaItems: it
 * refilters Lista, rebuilds the rows with signals blocked, and selects again the row of a value
 * captured beforehand. Only a user's selection change reaches the linked grid, through
 * DoSelectionChange. Rows are painted by DrawItem through the delegate, at a height computed from
 * the font and the PPI values.
 */
#include "data/gui/list_box_bd.h"

#include <QEvent>
#include <QSignalBlocker>
#include <QStringList>
#include <utility>

#include "data/gui/grid_link.h"
#include "data/gui/owner_drawn_rows.h"

namespace bd {

TListBoxBD::TListBoxBD(QWidget* padre) : QListWidget(padre) {
  // Sorting stays off because the row order must match Lista's indexes, which Valor and
  // IndiceValor rely on.
  setSortingEnabled(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  setItemDelegate(new TDelegadoItemsBD([this](QPainter* lienzo, int indice, const QRect& rect,
                                              bool seleccionado) { DrawItem(lienzo, indice, rect, seleccionado); },
                                       [this] { return FAlturaItem; }, this));
  PPIControlBD(this, PPIPantalla, PPIDiseno);
  AjustaAlturaItem(1.0);
  connect(this, &QListWidget::itemSelectionChanged, this, [this] { DoSelectionChange(); });
}

TListBoxBD::~TListBoxBD() = default;

void TListBoxBD::AnyadeItem(std::string nombre, const tVariantQuz& valor) {
  setSortingEnabled(false);
  // While the items mirror the list, the new pair only adds its own item: a whole refill per
  // pair would make filling a long list quadratic.
  const bool alDia = count() == Lista.NumItems();
  Lista.Anyade(std::move(nombre), valor);
  if (!alDia) {
    Refresca();
    return;
  }
  const QSignalBlocker bloqueo(this);
  // A row is appended only when Lista actually grew past the shown rows.
  if (count() < Lista.NumItems()) addItem(QString::fromStdString(Lista.Nombre(Lista.NumItems() - 1)));
  // With signals blocked, clearing the selection does not notify the grid.
  FijaItemIndex(-1);
}

void TListBoxBD::AnyadeItemInt(std::string nombre, std::int32_t valor) {
  AnyadeItem(std::move(nombre), tVariantQuz::DesdeEntero(valor));
}

std::int32_t TListBoxBD::NumItems() const { return count(); }

void TListBoxBD::Refresca() { RellenaItems(VariantNulo); }

void TListBoxBD::RellenaItems(const tVariantQuz& valor) {
  const QSignalBlocker bloqueo(this);
  QListWidget::clear();
  Lista.Refiltra();
  QStringList nombres;
  nombres.reserve(Lista.NumItems());
  for (std::int32_t i = 0; i < Lista.NumItems(); ++i) nombres.append(QString::fromStdString(Lista.Nombre(i)));
  addItems(nombres);
  // A null value, or one not found in the list, leaves no row selected, because FijaItemIndex
  // clears the selection for any index outside 0..count-1.
  FijaItemIndex(valor.Nulo ? -1 : Lista.IndiceValor(valor));
}

int FilaSeleccionada(const QListWidget* lista) {
  const int fila = lista->currentRow();
  const QListWidgetItem* elemento = fila >= 0 ? lista->item(fila) : nullptr;
  // A current row that is not selected counts as -1, so the keyboard focus row alone never gives a
  // value.
  return elemento && elemento->isSelected() ? fila : -1;
}

int TListBoxBD::ItemIndex() const { return FilaSeleccionada(this); }

void TListBoxBD::FijaItemIndex(int indice) {
  if (indice >= 0 && indice < count()) {
    setCurrentRow(indice, QItemSelectionModel::ClearAndSelect);
  } else {
    clearSelection();
    setCurrentRow(-1);
  }
}

tVariantQuz TListBoxBD::Valor() const { return Lista.Valor(ItemIndex()); }

void TListBoxBD::SeleccionaValor(const tVariantQuz& valor) { FijaItemIndex(Lista.IndiceValor(valor)); }

std::int32_t TListBoxBD::IndiceValorInt(std::int32_t valor) const {
  return Lista.IndiceValor(tVariantQuz::DesdeEntero(valor));
}

void TListBoxBD::BorraItem(std::int32_t indice) {
  // The value is taken before the deletion so that the refill can select it again by value and not
  // by its old index.
  const tVariantQuz valor = Valor();
  Lista.Borra(indice);
  RellenaItems(valor);
}

void TListBoxBD::DeleteSelected() {
  const int indice = ItemIndex();
  if (indice >= 0) BorraItem(indice);
}

void TListBoxBD::Filtra(std::string_view texto) {
  // The same filter text returns early and skips a refill.
  if (texto == Lista.Filtro) return;
  const tVariantQuz valor = Valor();
  Lista.Filtra(texto);
  RellenaItems(valor);
}

void TListBoxBD::ConfiguraOrden(std::int32_t modo, std::int32_t sentido, bool sensibleAcentos,
                                bool sensibleMayusculas) {
  Lista.ConfiguraOrden(modo, sentido, sensibleAcentos, sensibleMayusculas);
  Refresca();
}

void TListBoxBD::Clear() {
  QListWidget::clear();
  Lista.Limpia();
}

void TListBoxBD::DoSelectionChange() {
  if (GridVinculado) {
    GridVinculado->ControlModificado(this);
    // The pending flag is reset only when a grid is linked to take the change.
    CambioPendiente = false;
  }
}

void TListBoxBD::AjustaAlturaItem(double factor) {
  const int altura = AlturaItemBD(PPIPantalla, PuntosFuenteBD(this, PPIPantalla), factor, PPIDiseno);
  // A negative height from AlturaItemBD leaves the current height in place.
  if (altura < 0) return;
  FAlturaItem = altura;
  // Lays the rows out again, since the delegate reads FAlturaItem for every row.
  doItemsLayout();
}

void TListBoxBD::DrawItem(QPainter* lienzo, int indice, const QRect& rect, bool seleccionado) {
  const QListWidgetItem* fila = indice >= 0 ? item(indice) : nullptr;
  DibujaItemBD(lienzo, this, indice, rect, fila ? fila->text() : QString(), seleccionado);
  // The row the keys act on, selected or not, while the list has the focus.
  if (fila && indice == currentRow() && hasFocus()) DibujaFocoItemBD(lienzo, this, rect, seleccionado);
  // The handler runs after the default painting, so it can draw over it.
  if (AlDibujarItem) AlDibujarItem(lienzo, indice, rect, seleccionado);
}

void TListBoxBD::changeEvent(QEvent* evento) {
  QListWidget::changeEvent(evento);
  // A new font changes the points that the row height is computed from.
  if (evento->type() == QEvent::FontChange) AjustaAlturaItem(1.0);
}

}  // namespace bd
