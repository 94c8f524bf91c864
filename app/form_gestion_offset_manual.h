#pragma once
// TFormGestionOffsetManual: the small modal dialog that switches a chart between the offset
// computed from the place's zone rules and one typed by hand. The caller sets the current mode
// with FijaModoOffset, shows it and reads OffsetManual(); Escape or the close button leave the
// mode as it was set.

#include <QDialog>

#include "toolkit/gui/translator.h"

class QLabel;

namespace tk {
class TBotonQuz;
}

class TFormGestionOffsetManual : public tk::TFormTraducible<QDialog> {
 public:
  explicit TFormGestionOffsetManual(QWidget* padre = nullptr);

  // Stores the mode and sets the caption that names it.
  void FijaModoOffset(bool manual);
  bool OffsetManual() const { return FOffsetManual; }

  QLabel* EtqInfo;
  tk::TBotonQuz* BotonOffsetManual;
  tk::TBotonQuz* BotonOffsetAutomatico;

 protected:
  void TraduceTextos() override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  bool FOffsetManual = false;
};
