#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "app/program_start.h"
#include "app/start_failure.h"
#include "toolkit/core/huge_pages.h"
#include "toolkit/core/program.h"
#include "toolkit/core/version_info.h"
#include "toolkit/gui/application.h"
#include "toolkit/gui/message_box.h"

namespace {

bool TieneOpcion(int argc, char** argv, const char* opcion) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], opcion) == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything is allocated: it may start the process again.
  tk::ArrancaConPaginasGrandes(argv);
  if (TieneOpcion(argc, argv, "--version")) {
    // All four parts, untrimmed: "Merivant 1.0.0.0".
    std::printf("%s %s\n", tk::NombrePrograma().c_str(), tk::AppVersionString(true, true, true, true, false).c_str());
    return 0;
  }
  std::optional<std::string> fallo;
  try {
    // A second copy ends here, silently and successfully.
    if (!PreparaArranque()) return 0;
  } catch (const std::exception& e) {
    fallo = e.what();
  } catch (...) {
    fallo = "Excepción desconocida";
  }
  // On stderr first: without a display the application object cannot be made.
  if (fallo) std::fprintf(stderr, "%s\n", fallo->c_str());
  tk::TAplicacion aplicacion(argc, argv);
  // The menu entry installed as merivant.desktop: on Wayland its icon and name go with the windows.
  QGuiApplication::setDesktopFileName("merivant");
  if (fallo) {
    // Started from the desktop, nobody reads stderr: the platform box says why.
    tk::RegistraVentanasMensajes();
    return InformaFalloArranque(*fallo);
  }
  // For the install test: a full start and a normal quit once the main window is shown and the
  // events waiting then are handled; quit closes every window as the user would.
  std::function<void(QWidget*)> alMostrar;
  if (TieneOpcion(argc, argv, "--quit-after-show"))
    alMostrar = [](QWidget*) { QTimer::singleShot(0, qApp, &QCoreApplication::quit); };
  try {
    return EjecutaVentanaPrincipal(alMostrar);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    QMessageBox::critical(nullptr, QString::fromStdString(tk::NombrePrograma()), QString::fromUtf8(e.what()));
    return 1;
  } catch (...) {
    std::fprintf(stderr, "Excepción desconocida\n");
    return 1;
  }
}
