#pragma once
// A shared library opened at run time instead of linked, so a start that never needs it does
// not load it. Opened once with RTLD_NOW | RTLD_LOCAL and never closed: the functions taken
// from it stay valid for the program's life. Error() says, in the system's words, why the
// library or one of its functions could not be had; nothing here throws.

#include <string>

namespace tk {

class TLibreriaEnEjecucion {
 public:
  explicit TLibreriaEnEjecucion(std::string fichero);
  TLibreriaEnEjecucion(const TLibreriaEnEjecucion&) = delete;
  TLibreriaEnEjecucion& operator=(const TLibreriaEnEjecucion&) = delete;

  // Points `funcion` at the library's function `nombre`. False, with "<file>: <name>: <reason>"
  // in Error(), when the library is not open or has no such function.
  template <class F>
  bool Resuelve(const char* nombre, F& funcion) {
    funcion = reinterpret_cast<F>(Simbolo(nombre));
    return funcion != nullptr;
  }
  const std::string& Error() const { return FError; }

 private:
  void* Simbolo(const char* nombre);

  std::string FFichero;
  void* FLibreria = nullptr;
  std::string FError;
};

}  // namespace tk
