#pragma once
// The data-aware grid as the controls linked to it see it. TGridBD (grid_bd.h) links the
// controls named after its table's fields; an unlinked control's GridVinculado stays null
// and the calls are skipped.

class QWidget;

namespace bd {

class TVinculoGridBD {
 public:
  virtual ~TVinculoGridBD() = default;
  // A control is being edited: its field is flagged modified.
  virtual void MarcaModificado(QWidget* control) = 0;
  // A control changed: its value goes to its field.
  virtual void ControlModificado(QWidget* control) = 0;
};

}  // namespace bd
