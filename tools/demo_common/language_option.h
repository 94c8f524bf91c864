// The demos' leading "--lang <code>": applies that catalogue and drops the two arguments, so
// argv[1] is the first option after them. False, with a line on stderr, when the catalogue is
// missing.
#pragma once

#include <cstdio>
#include <cstring>

#include "toolkit/core/language.h"
#include "toolkit/core/program.h"

namespace demo {

inline bool TomaOpcionIdioma(const char* herramienta, int& argc, char**& argv) {
  if (argc < 3 || std::strcmp(argv[1], "--lang") != 0) return true;
  tk::FijaIdentidadPrograma("Merivant", tk::CarpetaPrograma());
  if (!tk::AplicaIdioma(argv[2])) {
    std::fprintf(stderr, "%s: no catalogue for %s in %s\n", herramienta, argv[2], tk::CarpetaIdiomas().c_str());
    return false;
  }
  argv += 2;
  argc -= 2;
  return true;
}

}  // namespace demo
