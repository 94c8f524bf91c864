#include "app/form_menu_fuerzas.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QShowEvent>

#include "toolkit/core/program.h"
#include "toolkit/core/version_info.h"
#include "toolkit/gui/window_positions.h"

TFormMenuFuerzas::TFormMenuFuerzas(QWidget* padre) : TFormTraducible<QMainWindow>(padre) {
  setObjectName("FormMenuFuerzas");
  resize(800, 600);
  LabelVersion = new QLabel(this);
  LabelVersion->setObjectName("LabelVersion");
  LabelVersion->setAlignment(Qt::AlignCenter);
  setCentralWidget(LabelVersion);
  TraduceTextos();
}

void TFormMenuFuerzas::TraduceTextos() {
  const QString nombre = QString::fromStdString(tk::NombrePrograma());
  setWindowTitle(nombre);
  LabelVersion->setText(nombre + " " + QString::fromStdString(tk::AppVersionString()));
}

void TFormMenuFuerzas::showEvent(QShowEvent* evento) {
  // Before the window is mapped, so it appears where it was left.
  if (!evento->spontaneous()) tk::RestauraPosForm(this);
  TFormTraducible<QMainWindow>::showEvent(evento);
}

void TFormMenuFuerzas::closeEvent(QCloseEvent* evento) {
  TFormTraducible<QMainWindow>::closeEvent(evento);
  // Other open windows do not keep the program running. exit(), not quit(): quit() would
  // close them first, and their placement is saved as they are.
  if (evento->isAccepted()) QCoreApplication::exit(0);
}
