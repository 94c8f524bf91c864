#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <exception>

#include "app/program_start.h"
#include "toolkit/core/program.h"
#include "toolkit/core/version_info.h"
#include "toolkit/gui/application.h"

namespace {

bool PideVersion(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--version") == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (PideVersion(argc, argv)) {
    // All four parts, untrimmed: "Merivant 1.0.0.0".
    std::printf("%s %s\n", tk::NombrePrograma().c_str(), tk::AppVersionString(true, true, true, true, false).c_str());
    return 0;
  }
  try {
    // A second copy ends here, silently and successfully.
    if (!PreparaArranque()) return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (...) {
    std::fprintf(stderr, "Excepción desconocida\n");
    return 1;
  }
  tk::TAplicacion aplicacion(argc, argv);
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
