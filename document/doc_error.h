#pragma once

#include <stdexcept>
#include <string>

namespace doc {

// Raised by the document engine with its Spanish message.
class ErrorDoc : public std::runtime_error {
 public:
  explicit ErrorDoc(const std::string& mensaje) : std::runtime_error(mensaje) {}
};

}  // namespace doc
