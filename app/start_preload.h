#pragma once
// What a start's first wheel reads from files, and the font configuration its first text
// waits for, made on a thread of its own while the application object and the windows are
// made. Main starts it once PreparaArranque has succeeded; once the application object exists,
// Entrega hands the earth-orientation table over and lets the thread decode the chart glyphs
// until the first wheel asks for them. The thread reads files and decodes pictures, nothing
// else: it shows no message and touches no module's state. A file it could not read is left to
// its module, which reads it when first asked and reports as it always does.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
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
  // Stops and waits for the thread, and forgets the glyphs when nothing collected them.
  ~TPrecargaArranque();
  TPrecargaArranque(const TPrecargaArranque&) = delete;
  TPrecargaArranque& operator=(const TPrecargaArranque&) = delete;

  // Once the application object exists (main thread, before anything computes a chart or draws
  // a glyph): waits for the files, installs the earth-orientation table as its module would
  // have read it, and hands the glyph cache over to be collected on its first use, decoded
  // meanwhile. A second call does nothing.
  void Entrega();

 private:
  enum class TOrden { Espera, Decodifica, Termina };
  void Trabaja();
  void Ordena(TOrden orden);
  // Stops the decoding and waits for the thread: the glyphs as they are.
  informes::TSimbolosLeidos Recoge();

  std::string FRutaEOP;
  std::string FCarpetaSimbolos;
  std::shared_ptr<const astro::TTablaEOPDias> FEOP;
  informes::TSimbolosLeidos FSimbolos;
  std::mutex FCerrojo;
  std::condition_variable FAviso;
  bool FLeidos = false;  // the files are read
  TOrden FOrden = TOrden::Espera;
  std::atomic<bool> FParar{false};
  bool FEntregada = false;
  std::thread FHilo;
};
