#pragma once

#include <stdexcept>
#include <string>

#include "toolkit/core/system_errors.h"

namespace doc {

// Raised by the document engine with its Spanish message.
class ErrorDoc : public std::runtime_error {
 public:
  explicit ErrorDoc(const std::string& mensaje) : std::runtime_error(mensaje) {}
};

// A file the engine could not write, with the system's reason (`error`: errno) when there is one.
inline ErrorDoc ErrorDocEscritura(const std::string& fichero, int error) {
  const std::string motivo = tk::TextoErrorSistema(error);
  return ErrorDoc("No se puede escribir el fichero " + fichero + (motivo.empty() ? "" : ": " + motivo));
}

}  // namespace doc
