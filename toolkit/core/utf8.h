#pragma once
// The one UTF-8 walker of the program. A character's byte length follows from its lead
// byte and is clamped to the bytes left, so a truncated character at the end of a text
// is one short character and never a read past the end. Invalid bytes are characters
// of their own and are copied through unchanged.

#include <cstddef>
#include <string>
#include <string_view>

namespace tk::utf8 {

// 00-BF and F8-FF: 1; C0-DF: 2; E0-EF: 3; F0-F7: 4.
constexpr std::size_t LongitudPorCabecera(unsigned char b) {
  if (b < 0xC0 || b >= 0xF8) return 1;
  if (b < 0xE0) return 2;
  if (b < 0xF0) return 3;
  return 4;
}

// Byte length of the character starting at `pos` (0 at or past the end).
constexpr std::size_t LongitudCaracter(std::string_view s, std::size_t pos) {
  if (pos >= s.size()) return 0;
  const std::size_t n = LongitudPorCabecera(static_cast<unsigned char>(s[pos]));
  const std::size_t quedan = s.size() - pos;
  return n < quedan ? n : quedan;
}

// Number of characters.
std::size_t Longitud(std::string_view s);

// Byte offset of the character with 0-based index `indice`; s.size() when past the end.
std::size_t OffsetDeCaracter(std::string_view s, std::size_t indice);

// The code point of a well-formed character, or -1 for an invalid or truncated one.
long CodigoDe(std::string_view caracter);

// UTF-8 form of a code point (valid code points only).
std::string Codifica(char32_t codigo);

// Whether every character of the text is well formed (CodigoDe gives a code point).
bool EsValido(std::string_view s);

// The code point of a Windows-1252 byte; 0 for the five bytes the code page leaves undefined
// (81 8D 8F 90 9D).
char32_t CodigoWindows1252(unsigned char byte);

// The bytes read as Windows-1252 (the code page of spreadsheet exports and older Windows
// editors), in UTF-8. The five bytes the code page leaves undefined (81 8D 8F 90 9D) become
// the control characters of the same number, so no byte is lost.
std::string DesdeWindows1252(std::string_view s);

// Calls f(std::string_view caracter) for every character in order.
template <class F>
void ParaCadaCaracter(std::string_view s, F&& f) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = LongitudCaracter(s, i);
    f(s.substr(i, n));
    i += n;
  }
}

}  // namespace tk::utf8
