#pragma once
// UTF-8 text handed to Qt: the one conversion of std::string and std::string_view to QString.

#include <QString>
#include <string_view>

namespace tk {

// The UTF-8 bytes as a QString (as QString::fromUtf8: an invalid byte becomes U+FFFD).
inline QString Q(std::string_view texto) {
  return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

}  // namespace tk
