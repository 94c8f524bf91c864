#pragma once
// What a start's first wheel reads from files (its glyph pictures decoded), and the font
// configuration its first text waits for, made on a thread of its own while the application
// object is made. Main starts it once PreparaArranque has succeeded; once the application
// object exists, Entrega waits for the thread to end, hands the earth-orientation table over
// and leaves the glyphs to be collected by the first wheel. The thread is gone before any
// window is made, so nothing the windows start (a forked helper of the accessibility bus, say)
// runs beside it. It reads and decodes files, nothing else: it makes no QObject, shows no
// message and touches no module's state. A file it could not read is left to its module, which
// reads it when first asked and reports as it always does.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "reports/symbol_glyphs.h"

namespace astro {
class TTablaEOPDias;
}

class TPrecargaArranque {
 public:
  // Starts the thread; the files' paths are taken here, on the calling thread.
  TPrecargaArranque();
  // Waits for the thread, and forgets the glyphs when nothing collected them.
  ~TPrecargaArranque();
  TPrecargaArranque(const TPrecargaArranque&) = delete;
  TPrecargaArranque& operator=(const TPrecargaArranque&) = delete;

  // Once the application object exists (main thread, before any window is made and anything
  // computes a chart or draws a glyph): waits for the thread, installs the earth-orientation
  // table as its module would have read it, and hands the glyphs over to be collected on
  // their first use. A second call does nothing.
  void Entrega();

 private:
  void Trabaja();
  void Espera();

  std::string FRutaEOP;
  std::string FCarpetaSimbolos;
  std::shared_ptr<const astro::TTablaEOPDias> FEOP;
  informes::TSimbolosLeidos FSimbolos;
  bool FEntregada = false;
  // Set by Espera: the glyphs not decoded by then are left to their first use.
  std::atomic<bool> FBasta = false;
  std::thread FHilo;
};
