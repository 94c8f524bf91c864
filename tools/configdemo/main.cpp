// Opens the settings menu or one of its pages over a private settings file holding the
// first-run defaults, so the real settings are never touched:
//   configdemo [--lang <code>] menu|puntos|orbes|terminos|domicilio|triplicidad [<out.png>]
// Without <out.png> the window runs until closed; with it, a screenshot is written instead
// (under xvfb-run with QT_QPA_PLATFORM=xcb the window manager's frame is left out).
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/form_config.h"
#include "app/form_config_domicilio.h"
#include "app/form_config_orbes_otros.h"
#include "app/form_config_puntos.h"
#include "app/form_config_terminos.h"
#include "app/form_config_triplicidad_decanatos.h"
#include "app/module_init.h"
#include "astro/settings_store.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/message_box.h"
#include "toolkit/gui/progress_window.h"
#include "toolkit/gui/translator.h"
#include "toolkit/img/qt_colors.h"
#include "tools/demo_common/language_option.h"
#include "tools/demo_common/window_photo.h"

namespace {

int Uso() {
  std::fprintf(stderr,
               "usage: configdemo [--lang <code>] menu|puntos|orbes|terminos|domicilio|triplicidad [<out.png>]\n");
  return 2;
}

}  // namespace

int main(int argcQt, char** argvQt) {
  QApplication app(argcQt, argvQt);
  InicializaModulos();
  tk::InstalaTraductor();
  tk::RegistraResolvedorPaleta();
  tk::RegistraVentanasMensajes();
  tk::RegistraVentanasProgreso();
  int argc = argcQt;
  char** argv = argvQt;
  tk::FijaIdentidadPrograma("Merivant", tk::CarpetaPrograma());
  if (!demo::TomaOpcionIdioma("configdemo", argc, argv)) return 1;
  if (argc != 2 && argc != 3) return Uso();
  const std::string modo = argv[1];
  const char* png = argc == 3 ? argv[2] : nullptr;
  if (modo != "menu" && modo != "puntos" && modo != "orbes" && modo != "terminos" && modo != "domicilio" &&
      modo != "triplicidad")
    return Uso();

  QTemporaryDir carpeta;
  if (!carpeta.isValid() || !tk::RegistraProgramaIni(carpeta.filePath("Merivant.ini").toStdString())) {
    std::fprintf(stderr, "configdemo: cannot make a private settings file\n");
    return 1;
  }
  astro::GuardaConfigPorDefecto();
  astro::CargaConfig();

  TFormConfig menu;
  QWidget* ventana = &menu;
  if (modo == "puntos") ventana = menu.PreparaPaginaPuntos();
  if (modo == "orbes") ventana = menu.PreparaPaginaOrbesOtros();
  if (modo == "terminos") ventana = menu.PreparaPaginaTerminos();
  if (modo == "domicilio") ventana = menu.PreparaPaginaDomicilio();
  if (modo == "triplicidad") ventana = menu.PreparaPaginaTriplicidadDecanatos();
  if (!png) {
    if (modo == "menu") return menu.exec(), 0;
    return static_cast<QDialog*>(ventana)->exec(), 0;
  }
  ventana->show();
  return demo::Fotografia("configdemo", ventana, png) ? 0 : 1;
}
