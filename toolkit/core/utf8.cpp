/*
 * Splits UTF-8 text into characters with LongitudCaracter from the header, so counting, indexing,
 * validation and the Windows-1252 conversion all cut a text at the same places. CodigoDe decodes
 * one such character and refuses overlong, surrogate and out-of-range forms. EsValido applies it
 * to every character. Codifica and DesdeWindows1252 go the other way, from code points to bytes.
 */
#include "toolkit/core/utf8.h"

namespace tk::utf8 {

std::size_t Longitud(std::string_view s) {
  std::size_t n = 0;
  // LongitudCaracter is never 0 while i < s.size(), so the loop always advances. A truncated tail
  // counts as one character: "\xE2\x82" gives 1.
  for (std::size_t i = 0; i < s.size(); i += LongitudCaracter(s, i)) ++n;
  return n;
}

std::size_t OffsetDeCaracter(std::string_view s, std::size_t indice) {
  std::size_t i = 0;
  // An index past the last character stops at s.size() rather than running on.
  while (indice > 0 && i < s.size()) {
    i += LongitudCaracter(s, i);
    --indice;
  }
  return i;
}

long CodigoDe(std::string_view c) {
  if (c.empty()) return -1;
  const auto b0 = static_cast<unsigned char>(c[0]);
  const std::size_t n = LongitudPorCabecera(b0);
  // Rejects a character with fewer bytes than its lead byte needs, or with extra bytes after it.
  if (n != c.size()) return -1;
  if (n == 1) return b0 < 0x80 ? b0 : -1;
  // 0x7F >> n keeps the payload bits of the lead byte: for n = 2 the mask is 0x1F, and for n = 4
  // it is 0x07.
  long codigo = b0 & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(c[k]);
    if ((b & 0xC0) != 0x80) return -1;
    codigo = (codigo << 6) | (b & 0x3F);
  }
  // The smallest code point each length may carry; a smaller one is an overlong form. C0 80
  // decodes to 0, which is below 0x80, so it is refused.
  static constexpr long minimos[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codigo < minimos[n] || codigo > 0x10FFFF || (codigo >= 0xD800 && codigo <= 0xDFFF)) return -1;
  return codigo;
}

std::string Codifica(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

bool EsValido(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = LongitudCaracter(s, i);
    // n comes from the same walker, so each character is judged on exactly the bytes the other
    // functions treat as one.
    if (CodigoDe(s.substr(i, n)) < 0) return false;
    i += n;
  }
  return true;
}

char32_t CodigoWindows1252(unsigned char byte) {
  // Bytes 80..9F (Unicode's table CP1252.TXT; 0 where the code page leaves them undefined);
  // the others are Latin-1, their own code points.
  static constexpr char32_t k80a9F[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                          0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  return byte >= 0x80 && byte < 0xA0 ? k80a9F[byte - 0x80] : byte;
}

std::string DesdeWindows1252(std::string_view s) {
  std::string r;
  // Each byte from 80 up becomes at least two bytes, so this is only a first guess at the size.
  r.reserve(s.size() + s.size() / 2);
  for (const char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      r += c;
    } else {
      const char32_t codigo = CodigoWindows1252(b);
      // A byte the table leaves at 0 is encoded as the code point equal to the byte itself.
      r += Codifica(codigo != 0 ? codigo : b);
    }
  }
  return r;
}

}  // namespace tk::utf8
