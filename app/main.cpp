#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <exception>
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

bool PideVersion(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--version") == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything is allocated: it may start the process again.
  tk::ArrancaConPaginasGrandes(argv);
  if (PideVersion(argc, argv)) {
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
  if (fallo) {
    // Started from the desktop, nobody reads stderr: the platform box says why.
    tk::RegistraVentanasMensajes();
    return InformaFalloArranque(*fallo);
  }
  try {
    return EjecutaVentanaPrincipal();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    QMessageBox::critical(nullptr, QString::fromStdString(tk::NombrePrograma()), QString::fromUtf8(e.what()));
    return 1;
  } catch (...) {
    std::fprintf(stderr, "Excepción desconocida\n");
    return 1;
  }
}
