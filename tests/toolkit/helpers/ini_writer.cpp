// A second program writing the settings file, for the lock tests: after one byte (or the end)
// on stdin, so that several copies start together, writes <n> keys "<prefix><i>" = "<i>" into
// section "Prueba" of <file> through EscribeIni. Exit code 0 when every write reported success.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "toolkit/core/ini_file.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string ruta = argv[1], prefijo = argv[2];
  const int n = std::atoi(argv[3]);
  char senyal = 0;
  (void)!::read(STDIN_FILENO, &senyal, 1);
  int fallos = 0;
  for (int i = 0; i < n; ++i)
    if (!tk::EscribeIni("Prueba", prefijo + std::to_string(i), std::to_string(i), ruta)) ++fallos;
  return fallos == 0 ? 0 : 1;
}
