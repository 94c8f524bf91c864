// Opens the about window or the new-version window over a private settings file holding the
// first-run defaults, so the real settings are never touched:
//   aboutdemo [--lang <code>] creditos|creditos2|nuevaversion [<out.png>]
//   aboutdemo comprobar <setup-url> <ms> [<time-out-ms>]
// "creditos2" shows the credits page. "comprobar" starts the new-version check against the
// address (a request abandoned after <time-out-ms> without traffic, the program's 30 s when
// not given) and quits the event loop after <ms> milliseconds, finished or not; it prints
// "finished available" as two 0/1 digits (the program's exit with a check still waiting). Without <out.png> the window
// runs until closed; with it, a screenshot is written instead (under xvfb-run with QT_QPA_PLATFORM=xcb the window
// manager's frame is left out).
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/form_credits_donar.h"
#include "app/form_nueva_version.h"
#include "app/module_init.h"
#include "app/nueva_version.h"
#include "astro/settings_store.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/desktop_open.h"
#include "toolkit/gui/message_box.h"
#include "toolkit/gui/translator.h"
#include "toolkit/img/qt_colors.h"
#include "toolkit/net/http_query.h"
#include "tools/demo_common/language_option.h"
#include "tools/demo_common/window_photo.h"

namespace {

int Comprueba(const char* direccion, int ms, int tiempoEspera) {
  QTemporaryDir carpeta;
  tk::FijaTiempoEsperaHttp(tiempoEspera);
  if (!carpeta.isValid() || !tk::RegistraProgramaIni(carpeta.filePath("Merivant.ini").toStdString())) return 1;
  astro::GuardaConfig(kClaveDireccionSetup, direccion);
  CompruebaNuevaVersion();
  QTimer::singleShot(ms, qApp, &QCoreApplication::quit);
  QCoreApplication::exec();
  const tEstadoNuevaVersion e = LeeEstadoNuevaVersion();
  std::printf("%d %d\n", e.Terminada ? 1 : 0, e.Disponible ? 1 : 0);
  return 0;
}

int Uso() {
  std::fprintf(stderr,
               "usage: aboutdemo [--lang <code>] creditos|creditos2|nuevaversion [<out.png>]\n"
               "       aboutdemo comprobar <setup-url> <ms> [<time-out-ms>]\n");
  return 2;
}

}  // namespace

int main(int argcQt, char** argvQt) {
  QApplication app(argcQt, argvQt);
  InicializaModulos();
  tk::InstalaTraductor();
  tk::RegistraResolvedorPaleta();
  tk::RegistraVentanasMensajes();
  tk::RegistraAbridorEscritorio();
  int argc = argcQt;
  char** argv = argvQt;
  tk::FijaIdentidadPrograma("Merivant", tk::CarpetaPrograma());
  if (!demo::TomaOpcionIdioma("aboutdemo", argc, argv)) return 1;
  if ((argc == 4 || argc == 5) && std::string(argv[1]) == "comprobar")
    return Comprueba(argv[2], std::atoi(argv[3]), argc == 5 ? std::atoi(argv[4]) : 0);
  if (argc != 2 && argc != 3) return Uso();
  const std::string modo = argv[1];
  const char* png = argc == 3 ? argv[2] : nullptr;
  if (modo != "creditos" && modo != "creditos2" && modo != "nuevaversion") return Uso();

  QTemporaryDir carpeta;
  if (!carpeta.isValid() || !tk::RegistraProgramaIni(carpeta.filePath("Merivant.ini").toStdString())) {
    std::fprintf(stderr, "aboutdemo: cannot make a private settings file\n");
    return 1;
  }
  astro::GuardaConfigPorDefecto();
  astro::CargaConfig();

  QDialog* ventana = nullptr;
  TFormCreditsDonar creditos;
  TFormNuevaVersion nueva;
  if (modo == "nuevaversion") {
    ventana = &nueva;
  } else {
    ventana = &creditos;
    if (modo == "creditos2") creditos.PageCredits->setCurrentIndex(1);
  }
  if (!png) return ventana->exec(), 0;
  ventana->show();
  return demo::Fotografia("aboutdemo", ventana, png) ? 0 : 1;
}
