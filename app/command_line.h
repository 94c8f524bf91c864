#pragma once
// The program's command line: its own options, and Qt's standard ones, which are left for the
// application object to read.

#include <string>

// What the options ask for. The texts point into the argument list.
struct TLineaOrdenes {
  enum class TAccion { Arrancar, Ayuda, Version, Error };
  TAccion accion = TAccion::Arrancar;
  // For Error: what is wrong, naming the argument ("unknown option '--fo'").
  std::string error;
  bool salirTrasMostrar = false;  // --quit-after-show
  // Options for timing and looking at the program (see TextoAyudaLineaOrdenes).
  bool salirTrasPintar = false;
  bool mostrarAcerca = false;
  bool mostrarAstros = false;
  const char* foto = nullptr;
  const char* informes = nullptr;
  const char* momento = nullptr;
  const char* pais = nullptr;
  bool AlgunaDePrueba() const { return salirTrasPintar || foto || informes || pais; }
};

// Reads every argument after the program's name. An argument that is neither one of ours nor
// one of Qt's standard options (-platform, -style, -display, -qwindowgeometry, ... with one
// dash or two), an option without its value, or a bare word gives Error; otherwise --help (-h)
// gives Ayuda, then --version (-v) Version.
TLineaOrdenes LeeLineaOrdenes(int argc, const char* const* argv);

// What --help prints: how to call the program and its options, as the manual page lists them.
std::string TextoAyudaLineaOrdenes();
