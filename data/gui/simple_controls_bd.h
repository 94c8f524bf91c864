#pragma once
// The small data-aware controls: TNomByIdBD (shows the name of a stored ID), TCheckBoxBD and
// TRadioButtonBD (a Boolean Value), TMemoBD (a text), TRadioGroupBD (one value per item) and
// TCheckGroupBD (a group of check boxes). A change made on any of them is pending
// (CambioPendiente or the modified flag) until it is handed to the linked grid.

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/core/variant.h"
#include "data/gui/radio_group.h"

class QAbstractButton;
class QVBoxLayout;

namespace bd {

class TVinculoGridBD;

// Checks or unchecks the button; a radio button that is the checked one of its group is
// unchecked too, which Qt refuses for exclusive buttons.
void FijaMarcado(QAbstractButton* boton, bool marcado);

// A read-only edit showing the name of IDValor through the first name function that is
// set (empty when none is).
class TNomByIdBD : public QLineEdit {
 public:
  explicit TNomByIdBD(QWidget* padre = nullptr);

  // Raises EQuz, with nothing changed, when FuncNombreEntero is set and the ID is null or
  // not an integer.
  void AsignaValor(const tVariantQuz& id);
  void AsignaTexto(const std::string& id);

  tVariantQuz IDValor;
  std::function<std::string(std::int32_t)> FuncNombreEntero;
  std::function<std::string(const std::string&)> FuncNombreTexto;
  std::function<std::string(const tVariantQuz&)> FuncNombreValor;
  TVinculoGridBD* GridVinculado = nullptr;
};

class TCheckBoxBD : public QCheckBox {
 public:
  explicit TCheckBoxBD(QWidget* padre = nullptr);
  bool Value() const { return isChecked(); }
  void FijaValue(bool valor) { FijaMarcado(this, valor); }

  TVinculoGridBD* GridVinculado = nullptr;
  bool CambioPendiente = false;
};

class TRadioButtonBD : public QRadioButton {
 public:
  explicit TRadioButtonBD(QWidget* padre = nullptr);
  bool Value() const { return isChecked(); }
  void FijaValue(bool valor) { FijaMarcado(this, valor); }

  TVinculoGridBD* GridVinculado = nullptr;
  bool CambioPendiente = false;
};

class TMemoBD : public QPlainTextEdit {
 public:
  explicit TMemoBD(QWidget* padre = nullptr);

  std::string Texto() const;
  void AsignaTexto(const std::string& texto);
  // The linked grid is told the memo is being edited.
  void NotificaEdicion();
  // Editing done (the memo lost the focus): AlTerminarEdicion, then a pending change goes
  // to the grid.
  void EditingDone();

  bool Modificado() const { return FModificado; }

  TVinculoGridBD* GridVinculado = nullptr;
  std::function<void(TMemoBD*)> AlTerminarEdicion;

 protected:
  void keyPressEvent(QKeyEvent* evento) override;
  void keyReleaseEvent(QKeyEvent* evento) override;
  void focusOutEvent(QFocusEvent* evento) override;

 private:
  void TextoCambiado();
  bool FModificado = false;
};

// A radio group whose items stand for values. Nothing is selected after construction.
class TRadioGroupBD : public TRadioGroup {
 public:
  explicit TRadioGroupBD(QWidget* padre = nullptr);

  // The selected item's value; ValorNulo when none is selected or it has no value.
  tVariantQuz Valor() const;
  // ValoresItems[i], or ValorNulo outside it.
  tVariantQuz ValorItem(int indice) const;
  // Selects the first item whose value equals it (none for a null value) and tells the grid.
  void SeleccionaValor(const tVariantQuz& valor);
  // Takes over the selection-changed event: a change tells the grid, then calls the handler
  // that was set before. Assigning AlCambiarSeleccion afterwards replaces this.
  void EnganchaSeleccion();

  tVariantQuz ValorNulo = tVariantQuz::DesdeEntero(-1);
  std::vector<tVariantQuz> ValoresItems;
  // The group's selection-changed event, called whenever ItemIndex changes.
  std::function<void()> AlCambiarSeleccion;
  TVinculoGridBD* GridVinculado = nullptr;
  bool CambioPendiente = false;

 private:
  void IndiceCambiado(bool marcado);
  void NotificaCambio();
  std::function<void()> FSeleccionAnterior;
  bool FSeleccionando = false;
};

// A titled group of independent check boxes, one per item text.
class TCheckGroupBD : public QGroupBox {
 public:
  explicit TCheckGroupBD(QWidget* padre = nullptr);

  void FijaItems(const std::vector<std::string>& textos);
  void AnyadeItem(const std::string& texto);
  int NumItems() const { return static_cast<int>(FCajas.size()); }
  // Empty, false or null outside the items.
  std::string TextoItem(int indice) const;
  bool Checked(int indice) const;
  void FijaChecked(int indice, bool marcado);
  QCheckBox* Caja(int indice) const;

 private:
  std::vector<QCheckBox*> FCajas;
  QVBoxLayout* FDisposicion;
};

}  // namespace bd
