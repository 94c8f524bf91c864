#pragma once
// The exception the data layer raises; the message is UTF-8 Spanish text for the user.

#include <stdexcept>
#include <string>

namespace bd {

class EQuz : public std::runtime_error {
 public:
  explicit EQuz(const std::string& mensaje) : std::runtime_error(mensaje) {}
};

}  // namespace bd
