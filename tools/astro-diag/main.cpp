// astro-diag: the engine's answers on the command line, for comparison with independent
// ephemerides and zone databases. Exit codes: 0 ok, 1 computation error, 2 usage error.

#include <iostream>
#include <string>
#include <vector>

#include "tools/astro-diag/diag_commands.h"
#include "tools/astro-diag/diag_common.h"

int main(int argc, char** argv) {
  const std::vector<diag::TComando>& comandos = diag::Comandos();
  auto uso = [&comandos]() {
    std::cerr << "usage:\n";
    for (const diag::TComando& c : comandos) std::cerr << c.uso;
  };
  if (argc < 2) {
    uso();
    return diag::kSalidaUso;
  }
  const std::string nombre = argv[1];
  for (const diag::TComando& c : comandos) {
    if (nombre != c.nombre) continue;
    try {
      return c.ejecuta(std::vector<std::string>(argv + 2, argv + argc));
    } catch (const diag::ErrorUso& e) {
      std::cerr << "astro-diag " << nombre << ": " << e.what() << "\n";
      uso();
      return diag::kSalidaUso;
    } catch (const std::exception& e) {
      std::cerr << "astro-diag " << nombre << ": " << e.what() << "\n";
      return diag::kSalidaError;
    }
  }
  std::cerr << "astro-diag: unknown command " << nombre << "\n";
  uso();
  return diag::kSalidaUso;
}
