#pragma once
// The exception the engine raises; the message is the composed Spanish text for the user.

#include <stdexcept>
#include <string>

namespace astro {

class ErrorAstro : public std::runtime_error {
 public:
  explicit ErrorAstro(const std::string& mensaje) : std::runtime_error(mensaje) {}
};

}  // namespace astro
