#pragma once
// The main window. For now a placeholder that shows the program's name and version; it
// restores its placement when shown, and closing it ends the event loop, as the program's
// main window does.

#include <QMainWindow>

#include "toolkit/gui/translator.h"

class QLabel;

class TFormMenuFuerzas : public tk::TFormTraducible<QMainWindow> {
 public:
  explicit TFormMenuFuerzas(QWidget* padre = nullptr);

 protected:
  void TraduceTextos() override;
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;

 private:
  QLabel* LabelVersion = nullptr;
};
