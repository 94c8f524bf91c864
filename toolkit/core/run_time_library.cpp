/*
 * Wraps dlopen and dlsym, keeping the text of the last failure in FError.
 */
#include "toolkit/core/run_time_library.h"

#include <dlfcn.h>

#include <utility>

namespace tk {
namespace {

std::string TextoDe(const char* p) { return p ? std::string(p) : std::string(); }

}  // namespace

TLibreriaEnEjecucion::TLibreriaEnEjecucion(std::string fichero) : FFichero(std::move(fichero)) {
  ::dlerror();
  // dlerror was cleared just before, so on failure it reports this call's message rather than a
  // stale one.
  FLibreria = ::dlopen(FFichero.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!FLibreria) FError = TextoDe(::dlerror());
}

void* TLibreriaEnEjecucion::Simbolo(const char* nombre) {
  if (!FLibreria) return nullptr;
  ::dlerror();
  // The same clearing applies here, since dlsym alone cannot tell a failure from an earlier error.
  void* simbolo = ::dlsym(FLibreria, nombre);
  if (!simbolo) FError = FFichero + ": " + nombre + ": " + TextoDe(::dlerror());
  return simbolo;
}

}  // namespace tk
