#include <QCoreApplication>
#include <cstdio>

#include "app/module_init.h"
#include "merivant_version.h"
#include "toolkit/core/program.h"

int main(int argc, char** argv) {
  QCoreApplication aplicacion(argc, argv);
  InicializaModulos();
  std::printf("%s %s\n", tk::NombrePrograma().c_str(), MERIVANT_VERSION_TEXT);
  return 0;
}
