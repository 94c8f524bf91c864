// Opens the settings menu or one of its pages over a private settings file holding the
// first-run defaults, so the real settings are never touched:
//   configdemo [--lang <code>] [--type <key>=<text>] menu|puntos|orbes|terminos|domicilio|triplicidad
//              [<out.png>]
// Without <out.png> the window runs until closed; with it, a screenshot is written instead
// (under xvfb-run with QT_QPA_PLATFORM=xcb the window manager's frame is left out). --type
// types the text over the page's edit of that key and presses Tab; a box this opens is
// photographed over the page into <out>-box.png and closed before the page's own photo.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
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
#include "app/paginas_config.h"
#include "astro/settings_store.h"
#include "data/gui/edit_bd.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/message_box.h"
#include "toolkit/gui/progress_window.h"
#include "toolkit/gui/translator.h"
#include "toolkit/img/qt_colors.h"
#include "tools/demo_common/language_option.h"
#include "tools/demo_common/window_photo.h"

namespace {

int Uso() {
  std::fprintf(stderr,
               "usage: configdemo [--lang <code>] [--type <key>=<text>] "
               "menu|puntos|orbes|terminos|domicilio|triplicidad [<out.png>]\n");
  return 2;
}

void Pulsa(QWidget* w, int tecla, const QString& texto = {}) {
  QKeyEvent baja(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
  QCoreApplication::sendEvent(w, &baja);
  QKeyEvent sube(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
  QCoreApplication::sendEvent(w, &sube);
}

// The screen's pixels around the window and the box over it.
void FotografiaCaja(QWidget* ventana, QWidget* caja, const std::string& png) {
  const QRect zona = ventana->frameGeometry().united(caja->frameGeometry());
  const QPixmap foto = ventana->screen()->grabWindow(0, zona.x(), zona.y(), zona.width(), zona.height());
  if (!foto.save(QString::fromStdString(png), "PNG"))
    std::fprintf(stderr, "configdemo: cannot write %s\n", png.c_str());
}

// Types the text key by key over the edit's text, then Tab; a box shown meanwhile is
// photographed and closed.
bool Teclea(QWidget* ventana, const std::string& claveTexto, const std::string& pngCaja) {
  const std::size_t igual = claveTexto.find('=');
  bd::TEditBD* edit = igual == std::string::npos ? nullptr : BuscaTxtConfig(ventana, claveTexto.substr(0, igual));
  if (!edit) {
    std::fprintf(stderr, "configdemo: no edit for %s\n", claveTexto.c_str());
    return false;
  }
  demo::Espera(800);
  ventana->activateWindow();
  edit->setFocus();
  demo::Espera(200);
  edit->selectAll();
  Pulsa(edit, Qt::Key_Delete);
  for (const QChar c : QString::fromStdString(claveTexto.substr(igual + 1))) Pulsa(edit, c.toUpper().unicode(), c);
  auto* vigia = new QTimer(ventana);
  QObject::connect(vigia, &QTimer::timeout, ventana, [=] {
    QWidget* caja = QApplication::activeModalWidget();
    if (!caja || caja == ventana) return;
    vigia->stop();
    QTimer::singleShot(800, caja, [=] {
      if (!pngCaja.empty()) FotografiaCaja(ventana, caja, pngCaja);
      caja->close();
    });
  });
  vigia->start(100);
  Pulsa(edit, Qt::Key_Tab);
  demo::Espera(300);
  vigia->stop();
  return true;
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
  std::string teclea;
  if (argc >= 3 && std::strcmp(argv[1], "--type") == 0) {
    teclea = argv[2];
    argv += 2;
    argc -= 2;
  }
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
  if (!teclea.empty()) {
    std::string pngCaja;
    if (png) {
      pngCaja = png;
      const std::size_t punto = pngCaja.rfind(".png");
      pngCaja.insert(punto == std::string::npos ? pngCaja.size() : punto, "-box");
    }
    if (!Teclea(ventana, teclea, pngCaja)) return 1;
    if (!png) return static_cast<QDialog*>(ventana)->exec(), 0;
  }
  return demo::Fotografia("configdemo", ventana, png) ? 0 : 1;
}
