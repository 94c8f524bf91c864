#include <QCoreApplication>
#include <cstdio>

#include "app/module_init.h"
#include "toolkit/core/program.h"
#include "toolkit/core/version_info.h"

int main(int argc, char** argv) {
  QCoreApplication aplicacion(argc, argv);
  InicializaModulos();
  // All four parts, untrimmed: "Merivant 1.0.0.0".
  std::printf("%s %s\n", tk::NombrePrograma().c_str(), tk::AppVersionString(true, true, true, true, false).c_str());
  return 0;
}
