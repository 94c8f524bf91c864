#pragma once
// TComboBD: a combo box over the shown pairs of its own TListaNomID. The user sees names,
// the program reads and sets values; item i is the list's shown index i. Rows are drawn by
// the control (fixed height from the font and the resolution), 25 lines drop down, items
// come in the list's order. When editable, typing never inserts items or completes, and a
// refill keeps the typed text and cursor, so the text can drive Filtra as the user types.

#include <QComboBox>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/core/name_list.h"
#include "data/core/variant.h"

class QPainter;
class QRect;

namespace bd {

class tTablaRAM;
class TVinculoGridBD;

class TComboBD : public QComboBox {
 public:
  explicit TComboBD(QWidget* padre = nullptr);
  ~TComboBD() override;

  // The list's Carga with no display-name function and no filter, then Refresca. Raises
  // the list's EQuz errors.
  void CargaTabla(const tTablaRAM* tabla, std::int32_t modoOrden, std::string_view campoID,
                  std::string_view campoNombre);
  void Refresca();
  // Items cleared and refilled from the refiltered list; a non-null value is selected again
  // (nothing selected otherwise). The edit text and cursor stay, and no signal is emitted.
  void RellenaItems(const tVariantQuz& valor);

  // The selected pair's value; the list's ValorNulo when nothing is selected.
  tVariantQuz Valor() const;
  // Selects the first shown pair with that value, or nothing.
  void SeleccionaValor(const tVariantQuz& valor);
  // Selects the first shown name equal by collation ignoring case, or nothing.
  void SeleccionaNombre(std::string_view nombre);
  std::string NombreDeValor(const tVariantQuz& valor) const;
  // When the text differs from the list's filter: filters and refills, keeping the value.
  void Filtra(std::string_view texto);
  // The list's ConfiguraOrden, then Refresca (the selection is lost).
  void ConfiguraOrden(std::int32_t modo, std::int32_t sentido, bool sensibleAcentos, bool sensibleMayusculas);
  // The items and the list emptied.
  void Clear();
  // A change by the user: CambioPendiente, handed to a linked grid.
  void Change();

  // Editable or not; an editable one gets no completer.
  void setEditable(bool editable);

  // Item height := nearbyint(PPIPantalla × font points × factor × 1.8 / PPIDiseno).
  void AjustaAlturaItem(double factor);
  int AlturaItem() const { return FAlturaItem; }
  // Fills the row and writes the item's text at its top-left.
  void DibujaItem(QPainter* lienzo, int indice, const QRect& rect, bool seleccionado);

  TListaNomID Lista;
  TVinculoGridBD* GridVinculado = nullptr;
  bool CambioPendiente = false;
  std::int32_t PPIPantalla = 96;
  std::int32_t PPIDiseno = 96;

 protected:
  void changeEvent(QEvent* evento) override;

 private:
  void QuitaCompletador();
  int FAlturaItem = 16;
};

}  // namespace bd
