#pragma once
// The commands of astro-diag. A command takes the arguments after its name and returns the
// exit code; it throws diag::ErrorUso for a usage error.

#include <string>
#include <vector>

namespace diag {

struct TComando {
  const char* nombre;
  int (*ejecuta)(const std::vector<std::string>& args);
  const char* uso;  // its usage lines, each ending in "\n"
};

const std::vector<TComando>& Comandos();

int ComandoTz(const std::vector<std::string>& args);
int ComandoJd(const std::vector<std::string>& args);
int ComandoDeltat(const std::vector<std::string>& args);
int ComandoChart(const std::vector<std::string>& args);
int ComandoForces(const std::vector<std::string>& args);

}  // namespace diag
