#include "app/program_start.h"

#include <QApplication>

#include "app/form_menu_fuerzas.h"
#include "app/module_init.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/single_instance.h"
#include "document/default_font.h"
#include "toolkit/gui/desktop_open.h"
#include "toolkit/gui/translator.h"
#include "toolkit/gui/window_positions.h"
#include "toolkit/img/qt_colors.h"

bool PreparaArranque() {
  InicializaModulos();
  if (!tk::InstanciaUnica("Merivant")) return false;
  // When the per-user file cannot be stamped, the file beside the executable is used.
  tk::IniciaIni("");
  return true;
}

int EjecutaVentanaPrincipal(const std::function<void(QWidget*)>& alMostrar) {
  // Start-up that needs the application object: palette colours, the desktop opener and
  // the document engine's measuring surface.
  tk::RegistraResolvedorPaleta();
  tk::RegistraAbridorEscritorio();
  doc::InicializaDocumento();
  tk::InstalaTraductor();
  QCoreApplication::processEvents();
  TFormMenuFuerzas principal;
  principal.show();
  if (alMostrar) alMostrar(&principal);
  const int codigo = QApplication::exec();
  // Hidden windows too: every one that still exists.
  tk::GuardaPosTodosForms();
  return codigo;
}
