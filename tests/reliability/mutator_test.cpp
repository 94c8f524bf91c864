/*
 * Tests the mutation fuzzer's input maker from outside. Each mutation kind is applied to one fixed
 * text under 300 seeds and must keep a rule of its own. The same input seed must give the same
 * data and notes. Growth must stop at the size limit, and an empty input must still get a note for
 * every kind. Small helpers measure results: a strict UTF-8 check, the longest line, the text
 * without line ends and a count of differing bits.
 */
#include "tests/reliability/mutator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using fiabilidad::TipoMutacion;

// Mixes CR LF and LF line ends, tabs, a section line, key=value lines and digit runs, so every
// mutation kind finds something to act on.
const std::string kEntrada =
    "Nom(*str)\tIDpais(str)\tLat(real)\r\nzoe\tES\t40,4168\r\nana\tFR\t48,8534\r\n[OpcUsuario]\nIdioma=FR\n";

// Well-formed UTF-8 by the standard's table (no overlong forms, no surrogates, at most U+10FFFF).
bool Utf8Valido(const std::string& s) {
  // Walks one encoded character per pass. n is the number of continuation bytes after the lead,
  // and [min, max] bounds only the first of them, which is how overlong forms, surrogates and code
  // points past U+10FFFF are refused. For example E0 80 80 fails at its first continuation, since
  // 0x80 is below min 0xA0.
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    unsigned min = 0, max = 0xBF;
    if (c < 0x80)
      n = 0;
    else if (c >= 0xC2 && c <= 0xDF)
      n = 1;
    else if (c == 0xE0)
      n = 2, min = 0xA0;
    else if (c >= 0xE1 && c <= 0xEC)
      n = 2;
    else if (c == 0xED)
      n = 2, max = 0x9F;
    else if (c >= 0xEE && c <= 0xEF)
      n = 2;
    else if (c == 0xF0)
      n = 3, min = 0x90;
    else if (c >= 0xF1 && c <= 0xF3)
      n = 3;
    else if (c == 0xF4)
      n = 3, max = 0x8F;
    else
      return false;
    // The last continuation is at index i + n, so a sequence cut by the end of the text is
    // invalid. For example, a two-byte lead as the last byte has i + n equal to the size.
    if (n > 0 && i + n >= s.size()) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      // Only the first continuation uses the lead's own bounds. min stays 0 for most leads, and
      // then 0x80 applies; later continuations always lie in 80..BF.
      const unsigned lo = k == 1 && min ? min : 0x80;
      const unsigned hi = k == 1 ? max : 0xBF;
      if (d < lo || d > hi) return false;
    }
    i += n + 1;
  }
  return true;
}

// Length of the longest run of bytes between line ends. CR and LF each end a line, so a lone CR
// also breaks a line.
std::size_t LineaMasLarga(const std::string& s) {
  std::size_t mejor = 0, actual = 0;
  for (const char c : s) {
    if (c == '\n' || c == '\r') {
      actual = 0;
    } else {
      mejor = std::max(mejor, ++actual);
    }
  }
  return mejor;
}

std::string SinFines(std::string s) {
  // Erase-remove drops every CR and LF, so two texts compare equal when they differ only in their
  // line ends.
  s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }), s.end());
  return s;
}

// Counts differing bits byte by byte over a's length, so b must be at least as long; the
// VolteaBits rule tests equal sizes first and short-circuits. A bit flipped twice cancels, so the
// count can be lower than the number of flips.
std::size_t BitsDistintos(const std::string& a, const std::string& b) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    n += static_cast<std::size_t>(__builtin_popcount(static_cast<unsigned char>(a[i] ^ b[i])));
  return n;
}

// Each kind gets a rule on (before, after) and is applied under seeds 1 to 300 with a one-seed
// corpus; every call must also leave a note.
TEST(Mutador, EachKindDoesWhatItsNameSays) {
  struct Caso {
    TipoMutacion tipo;
    const char* regla;
    std::function<bool(const std::string& antes, const std::string& despues)> cumple;
  };
  const Caso casos[] = {
      {TipoMutacion::VolteaBits, "same length, 1 to 8 bits flipped (two flips of one bit cancel)",
       [](const std::string& a, const std::string& d) { return d.size() == a.size() && BitsDistintos(a, d) <= 8; }},
      {TipoMutacion::Trunca, "a prefix",
       [](const std::string& a, const std::string& d) {
         // The result must equal the start of the input of its own length, so an empty result
         // passes too.
         return a.compare(0, d.size(), d) == 0 && d.size() <= a.size();
       }},
      {TipoMutacion::LineaLarga, "a line of at least 256 bytes",
       [](const std::string&, const std::string& d) { return LineaMasLarga(d) >= 256; }},
      {TipoMutacion::Utf8Invalido, "no longer UTF-8",
       [](const std::string&, const std::string& d) { return !Utf8Valido(d); }},
      {TipoMutacion::Nulos, "holds a NUL",
       [](const std::string&, const std::string& d) { return d.find('\0') != std::string::npos; }},
      {TipoMutacion::NumeroEnorme, "a digit run replaced: the text changed",
       [](const std::string& a, const std::string& d) { return d != a; }},
      {TipoMutacion::RepiteLinea, "longer, and every line of the input is still there in order",
       [](const std::string& a, const std::string& d) {
         // RepiteLinea must grow the text. Then each LF-separated line of the input must be found
         // at or after the place where the previous one was found, so lines keep their order
         // wherever the repeats were put.
         if (d.size() <= a.size()) return false;
         std::size_t p = 0;
         for (std::size_t i = 0, j; i < a.size(); i = j + 1) {
           j = a.find('\n', i);
           if (j == std::string::npos) j = a.size();
           p = d.find(a.substr(i, j - i), p);
           if (p == std::string::npos) return false;
         }
         return true;
       }},
      {TipoMutacion::Empalma, "at most 4 KB longer",
       [](const std::string& a, const std::string& d) { return d.size() <= a.size() + 4096; }},
      {TipoMutacion::FinesDeLinea, "only CR and LF bytes differ",
       [](const std::string& a, const std::string& d) { return SinFines(a) == SinFines(d); }},
      {TipoMutacion::ByteEspecial, "at most 4 bytes more",
       [](const std::string& a, const std::string& d) { return d.size() >= a.size() && d.size() <= a.size() + 4; }},
      {TipoMutacion::BorraTrozo, "shorter",
       [](const std::string& a, const std::string& d) { return d.size() < a.size(); }},
      {TipoMutacion::Firma, "a UTF-8 signature at the head or after a line end",
       [](const std::string&, const std::string& d) {
         // Visits every occurrence of the signature bytes and accepts one that opens the text or
         // follows a CR or LF.
         for (std::size_t p = d.find("\xEF\xBB\xBF"); p != std::string::npos; p = d.find("\xEF\xBB\xBF", p + 1))
           if (p == 0 || d[p - 1] == '\n' || d[p - 1] == '\r') return true;
         return false;
       }},
  };
  // With a single seed in the corpus, Empalma can only splice pieces of this same input.
  const std::vector<std::string> corpus = {kEntrada};
  for (const Caso& c : casos) {
    SCOPED_TRACE(fiabilidad::NombreMutacion(c.tipo));
    // Each seed gets a fresh Azar and a fresh copy of the input, so a failing seed can be run
    // again alone; the message names the seed and the note.
    for (std::uint64_t semilla = 1; semilla <= 300; ++semilla) {
      fiabilidad::Azar azar(semilla);
      std::string d = kEntrada;
      std::string nota;
      fiabilidad::AplicaMutacion(c.tipo, d, corpus, azar, nota);
      ASSERT_TRUE(c.cumple(kEntrada, d)) << c.regla << "; seed " << semilla << ": " << nota;
      ASSERT_FALSE(nota.empty());
    }
  }
}

// Seeds come from SemillaEntrada for master seed 7 and reader "ini". Two MutaEntrada calls on one
// seed must give equal data and equal notes, with one to five mutations.
TEST(Mutador, TheSameNumberGivesTheSameInput) {
  const std::vector<std::string> corpus = {kEntrada, "otra semilla\n1234\n"};
  for (std::uint64_t n = 0; n < 200; ++n) {
    const std::uint64_t s = fiabilidad::SemillaEntrada(7, "ini", n);
    const fiabilidad::EntradaMutada a = fiabilidad::MutaEntrada(corpus, s);
    const fiabilidad::EntradaMutada b = fiabilidad::MutaEntrada(corpus, s);
    ASSERT_EQ(a.datos, b.datos) << n;
    ASSERT_EQ(a.historial, b.historial) << n;
    ASSERT_GE(a.historial.size(), 1u);
    ASSERT_LE(a.historial.size(), 5u);
  }
  // Readers and master seeds each give their own inputs.
  EXPECT_NE(fiabilidad::SemillaEntrada(7, "ini", 3), fiabilidad::SemillaEntrada(7, "po", 3));
  // Changing only the master seed, or below only the input number, must also change the seed.
  EXPECT_NE(fiabilidad::SemillaEntrada(7, "ini", 3), fiabilidad::SemillaEntrada(8, "ini", 3));
  EXPECT_NE(fiabilidad::SemillaEntrada(7, "ini", 3), fiabilidad::SemillaEntrada(7, "ini", 4));
}

// Alternates LineaLarga and RepiteLinea 400 times on one growing text with one Azar. After every
// step the size must stay within kTamanyoMaximo, the default limit.
TEST(Mutador, GrowthStopsAtTheSizeLimit) {
  const std::vector<std::string> corpus = {kEntrada};
  std::string d = kEntrada;
  fiabilidad::Azar azar(11);
  for (int i = 0; i < 400; ++i) {
    std::string nota;
    fiabilidad::AplicaMutacion(i % 2 ? TipoMutacion::RepiteLinea : TipoMutacion::LineaLarga, d, corpus, azar, nota);
    ASSERT_LE(d.size(), fiabilidad::kTamanyoMaximo) << nota;
  }
}

// The kinds are taken by index from 0 to kNumTiposMutacion - 1, which works because the
// enumerators have no explicit values. Each is applied to an empty text with an empty-seed corpus,
// and only the note is checked, so a kind with nothing to change must still say what it did.
TEST(Mutador, EmptyInputsAreMutatedToo) {
  const std::vector<std::string> corpus = {""};
  for (int k = 0; k < fiabilidad::kNumTiposMutacion; ++k) {
    fiabilidad::Azar azar(5);
    std::string d;
    std::string nota;
    fiabilidad::AplicaMutacion(static_cast<TipoMutacion>(k), d, corpus, azar, nota);
    EXPECT_FALSE(nota.empty()) << fiabilidad::NombreMutacion(static_cast<TipoMutacion>(k));
  }
}

}  // namespace
