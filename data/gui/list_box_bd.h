#pragma once
// TListBoxBD: a list box over the shown pairs of its own TListaNomID; item i is the list's
// shown index i. Rows are drawn by the control with a fixed height from the font and the
// resolution; the order is the list's, never the platform's.

#include <QListWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/core/name_list.h"
#include "data/core/variant.h"

class QPainter;
class QRect;

namespace bd {

class TVinculoGridBD;

// The list's selected row: its current row when that item is selected, else -1.
int FilaSeleccionada(const QListWidget* lista);

class TListBoxBD : public QListWidget {
 public:
  // The window's own item painting, called after the control's.
  using TDibujoItem = std::function<void(QPainter*, int indice, const QRect&, bool seleccionado)>;

  explicit TListBoxBD(QWidget* padre = nullptr);
  ~TListBoxBD() override;

  // Appends the pair and refreshes (the selection is lost).
  void AnyadeItem(std::string nombre, const tVariantQuz& valor);
  void AnyadeItemInt(std::string nombre, std::int32_t valor);
  std::int32_t NumItems() const;
  void Refresca();
  // Items cleared and refilled from the refiltered list; a non-null value is selected again
  // (nothing selected otherwise); no signal is emitted.
  void RellenaItems(const tVariantQuz& valor);

  // The selected item, -1 when none.
  int ItemIndex() const;
  void FijaItemIndex(int indice);

  // The selected pair's value; the list's ValorNulo when nothing is selected.
  tVariantQuz Valor() const;
  void SeleccionaValor(const tVariantQuz& valor);
  std::int32_t IndiceValorInt(std::int32_t valor) const;
  // Removes the pair of item `indice` keeping the selected value; raises the list's EQuz
  // for an index outside the items.
  void BorraItem(std::int32_t indice);
  // BorraItem of the selected item; nothing when none is selected.
  void DeleteSelected();
  // When the text differs from the list's filter: filters and refills, keeping the value.
  void Filtra(std::string_view texto);
  // The list's ConfiguraOrden, then Refresca (the selection is lost).
  void ConfiguraOrden(std::int32_t modo, std::int32_t sentido, bool sensibleAcentos, bool sensibleMayusculas);
  // The items and the list emptied.
  void Clear();
  // After the selection changed: handed to a linked grid.
  void DoSelectionChange();

  void AjustaAlturaItem(double factor);
  int AlturaItem() const { return FAlturaItem; }
  // Fills the row and writes the item's text at its top-left, marks the current row while the
  // list has the focus, then AlDibujarItem.
  void DrawItem(QPainter* lienzo, int indice, const QRect& rect, bool seleccionado);

  TListaNomID Lista;
  TVinculoGridBD* GridVinculado = nullptr;
  bool CambioPendiente = false;
  std::int32_t PPIPantalla = 96;
  std::int32_t PPIDiseno = 96;
  TDibujoItem AlDibujarItem;

 protected:
  void changeEvent(QEvent* evento) override;

 private:
  int FAlturaItem = 16;
};

}  // namespace bd
