/*
 * Implements the UTF-8 text helpers declared in text_utils.h on top of the utf8.h character
 * walker. Most functions walk the input one whole character at a time and append to a result
 * string. Positions are 1-based character counts that OffsetPosicion turns into byte offsets. Case
 * mapping goes through QChar for each code point, and accent folding goes through the C3 vowel
 * table VocalBase and the FormaAscii table. The locale comparisons share one mutex-guarded pair of
 * QCollators that FijaLocaleComparacion can reset, and ComparaTextos and BuscaTexto choose among
 * these paths from the option bits.
 */
#include "toolkit/core/text_utils.h"

#include <QChar>
#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <mutex>

#include "toolkit/core/utf8.h"

namespace tk {

namespace {

using Caracteres = std::vector<std::string_view>;

// The parts are views into s, so the vector must not outlive the text it was split from.
Caracteres PartesCaracteres(std::string_view s) {
  Caracteres v;
  utf8::ParaCadaCaracter(s, [&](std::string_view c) { v.push_back(c); });
  return v;
}

// Compares whole characters byte for byte, so a multi-byte character matches only the identical
// sequence and never one of its bytes.
bool Contiene(const Caracteres& conjunto, std::string_view c) {
  return std::find(conjunto.begin(), conjunto.end(), c) != conjunto.end();
}

// Byte offset of the 1-based character position, s.size() when past the end.
std::size_t OffsetPosicion(std::string_view s, int posicion) {
  // posicion - 1 is the number of characters to skip: for position 3 in "año" it skips "a" and "ñ"
  // and gives offset 3. Callers keep posicion at 1 or more: PosicionTexto clamps it and CaracterEn
  // checks it.
  return utf8::OffsetDeCaracter(s, static_cast<std::size_t>(posicion - 1));
}

// The character at the 1-based position; empty when out of range.
std::string_view CaracterEn(std::string_view s, int posicion) {
  // Positions past the end give an offset of s.size(), where substr yields an empty view.
  if (posicion < 1) return {};
  const std::size_t i = OffsetPosicion(s, posicion);
  return s.substr(i, utf8::LongitudCaracter(s, i));
}

// Read as unsigned so that the bytes of multi-byte characters compare as 0x80..0xFF rather than as
// negative values.
unsigned char Byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// One character mapped; an invalid byte is kept as it is.
template <class Mapeo>
std::string MapeaCaracter(std::string_view c, Mapeo mapeo) {
  const long codigo = utf8::CodigoDe(c);
  return codigo < 0 ? std::string(c) : utf8::Codifica(mapeo(static_cast<char32_t>(codigo)));
}

template <class Mapeo>
std::string MapeaCodigos(std::string_view texto, Mapeo mapeo) {
  std::string r;
  // Reserving the input size fits mappings that keep each character's byte length; a mapping that
  // lengthens a character just lets the string grow.
  r.reserve(texto.size());
  utf8::ParaCadaCaracter(texto, [&](std::string_view c) { r += MapeaCaracter(c, mapeo); });
  return r;
}

char32_t AMayuscula(char32_t c) { return QChar::toUpper(c); }
char32_t AMinuscula(char32_t c) { return QChar::toLower(c); }

// Base letter of the accented vowels of C3 80..BF (the always-folded set); 0 for others.
char VocalBase(unsigned char segundo) {
  // Indexed by the second byte minus 0x80: C3 A9 reads entry 41, which is 'e'. The zero entries
  // are the C3 characters that are not accented vowels, and callers send those to FormaAscii or
  // keep them.
  static constexpr char kVocales[64] = {// C3 80..8F: À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
                                        'A', 'A', 'A', 'A', 'A', 'A', 0, 0, 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',
                                        // C3 90..9F: Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
                                        0, 0, 'O', 'O', 'O', 'O', 'O', 0, 0, 'U', 'U', 'U', 'U', 'Y', 0, 0,
                                        // C3 A0..AF: à á â ã ä å æ ç è é ê ë ì í î ï
                                        'a', 'a', 'a', 'a', 'a', 'a', 0, 0, 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
                                        // C3 B0..BF: ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
                                        0, 0, 'o', 'o', 'o', 'o', 'o', 0, 0, 'u', 'u', 'u', 'u', 'y', 0, 'y'};
  // A second byte outside 80..BF is not a continuation byte, so it gets 0 instead of an index
  // outside the table.
  return segundo >= 0x80 && segundo <= 0xBF ? kVocales[segundo - 0x80] : 0;
}

// ASCII forms of the other Latin-1 characters (C2 A0..BF, C3 80..BF); nullptr when unlisted.
const char* FormaAscii(unsigned char primero, unsigned char segundo) {
  static constexpr const char* kC2[32] = {" ", "!", "c", "L", "o", "Y", "|",   "S",   nullptr, "c", "a",
                                          "<", "-", "-", "R", "-", "o", "+-",  "2",   "3",     "'", "u",
                                          "p", ".", ",", "1", "0", ">", "1/4", "1/2", "3/4",   "?"};
  if (primero == 0xC2) return segundo >= 0xA0 && segundo <= 0xBF ? kC2[segundo - 0xA0] : nullptr;
  if (primero != 0xC3) return nullptr;
  switch (segundo) {
    case 0x86: return "AE";
    case 0x87: return "C";
    case 0x90: return "D";
    case 0x91: return "N";
    case 0x97: return "x";
    case 0x98: return "O";
    case 0x9E: return "B";
    case 0x9F: return "S";
    case 0xA6: return "ae";
    case 0xA7: return "c";
    case 0xB0: return "d";
    case 0xB1: return "n";
    case 0xB7: return "/";
    case 0xB8: return "o";
    case 0xBE: return "b";
    default: return nullptr;
  }
}

std::string RecortaSi(std::string_view s, bool recortar) { return recortar ? Recorta(s) : std::string(s); }

// Trimming happens before the emptiness check, so when both flags are set an item made only of
// blanks is dropped.
void AnyadeItem(std::vector<std::string>& lista, std::string_view item, bool recortar, bool saltaVacios) {
  std::string s = RecortaSi(item, recortar);
  if (s.empty() && saltaVacios) return;
  lista.push_back(std::move(s));
}

// Reduces QCollator::compare, whose magnitude is not fixed, to -1, 0 or 1.
int Signo(int v) { return (v > 0) - (v < 0); }

// QCollator is not safe to share between threads, and it initialises lazily on first use.
struct Colador {
  // Both ComparaConColador and FijaLocaleComparacion lock it, so a locale change never interleaves
  // with a comparison.
  std::mutex mutex;
  QLocale locale = QLocale::system();
  QCollator conCaso{locale};
  QCollator sinCaso{locale};
  // Only sinCaso needs setting here; conCaso keeps QCollator's case-sensitive default.
  Colador() { sinCaso.setCaseSensitivity(Qt::CaseInsensitive); }
};

Colador& ColadorComparacion() {
  // A function-local static is built once, on the first call and thread-safely, so the system
  // locale is read at the first comparison rather than at load time.
  static Colador colador;
  return colador;
}

// Both texts are converted before the lock is taken, so only the compare call runs under the
// mutex.
int ComparaConColador(std::string_view a, std::string_view b, bool sinCaso) {
  const QString qa = QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()));
  const QString qb = QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()));
  Colador& c = ColadorComparacion();
  std::lock_guard<std::mutex> bloqueo(c.mutex);
  return Signo((sinCaso ? c.sinCaso : c.conCaso).compare(qa, qb));
}

}  // namespace

// Length, position and parts.

int LongitudTexto(std::string_view texto) { return static_cast<int>(utf8::Longitud(texto)); }

// Scans from the byte offset of inicio, advancing one whole character per step and counting
// positions. For example, "o" in "año" checks offsets 0, 1 and 3 and returns 3.
int PosicionTexto(std::string_view sub, std::string_view texto, int inicio) {
  if (sub.empty() || texto.empty()) return 0;
  int posicion = std::max(inicio, 1);
  std::size_t i = OffsetPosicion(texto, posicion);
  // Only matches that start on a character boundary count.
  while (i < texto.size()) {
    // A tail shorter than sub cannot match, so compare is skipped for it.
    if (texto.size() - i >= sub.size() && texto.compare(i, sub.size(), sub) == 0) return posicion;
    i += utf8::LongitudCaracter(texto, i);
    ++posicion;
  }
  return 0;
}

// Walks every character forward and overwrites ultima on each match, so the last match wins: "/"
// in "a/b/c" gives 4.
int UltimaPosicion(std::string_view caracter, std::string_view texto) {
  if (caracter.empty()) return 0;
  int ultima = 0;
  int posicion = 1;
  for (std::size_t i = 0; i < texto.size(); i += utf8::LongitudCaracter(texto, i), ++posicion) {
    if (texto.size() - i >= caracter.size() && texto.compare(i, caracter.size(), caracter) == 0) {
      ultima = posicion;
    }
  }
  return ultima;
}

std::string Izquierda(std::string_view texto, int n) {
  if (n <= 0) return {};
  // When n is past the end the offset is the text size, so the whole text comes back.
  return std::string(texto.substr(0, utf8::OffsetDeCaracter(texto, static_cast<std::size_t>(n))));
}

std::string IzquierdaUTF8(std::string_view texto, int n) { return Izquierda(texto, n); }

// Turns a count from the end into a count from the start: "canción" has 7 characters, so n = 3
// skips 4 and returns "ión".
std::string Derecha(std::string_view texto, int n) {
  if (n <= 0) return {};
  const int longitud = LongitudTexto(texto);
  if (n >= longitud) return std::string(texto);
  return std::string(texto.substr(utf8::OffsetDeCaracter(texto, static_cast<std::size_t>(longitud - n))));
}

std::string DerechaUTF8(std::string_view texto, int n) { return Derecha(texto, n); }

std::string QuitaIzquierda(std::string_view texto, int n) {
  if (n <= 0) return std::string(texto);
  // When n is at or past the length the offset is the text size, so the result is empty.
  return std::string(texto.substr(utf8::OffsetDeCaracter(texto, static_cast<std::size_t>(n))));
}

std::string QuitaDerecha(std::string_view texto, int n) {
  if (n <= 0) return std::string(texto);
  const int longitud = LongitudTexto(texto);
  if (n >= longitud) return {};
  // Keeps longitud - n characters from the left; n at or beyond the length has already given an
  // empty text.
  return Izquierda(texto, longitud - n);
}

std::string RecortaBytes(std::string_view texto, int n) {
  // A text already within n bytes is returned whole, without the walk.
  if (n <= 0 || texto.size() <= static_cast<std::size_t>(n)) return std::string(texto);
  const auto limite = static_cast<std::size_t>(n);
  std::size_t i = 0;
  // Adds whole characters while the next one still ends within n bytes, so a character is never
  // split: "año" with n = 2 gives "a", because "ñ" would end at byte 3.
  while (i < texto.size()) {
    const std::size_t siguiente = i + utf8::LongitudCaracter(texto, i);
    if (siguiente > limite) break;
    i = siguiente;
  }
  return std::string(texto.substr(0, i));
}

// The cast keeps the bytes 128..255 of multi-byte characters from counting as blanks, which they
// would as negative signed chars.
bool EsBlanco(char c) { return static_cast<unsigned char>(c) <= 32; }

// Works on bytes; multi-byte characters are never trimmed because all their bytes are 128 or more.
std::string Recorta(std::string_view texto) {
  std::size_t inicio = 0;
  std::size_t fin = texto.size();
  while (inicio < fin && EsBlanco(texto[inicio])) ++inicio;
  while (fin > inicio && EsBlanco(texto[fin - 1])) --fin;
  return std::string(texto.substr(inicio, fin - inicio));
}

// Case.

std::string Mayusculas(std::string_view texto) { return MapeaCodigos(texto, AMayuscula); }
std::string MayusculasUTF8(std::string_view texto) { return Mayusculas(texto); }
std::string Minusculas(std::string_view texto) { return MapeaCodigos(texto, AMinuscula); }
std::string MinusculasUTF8(std::string_view texto) { return Minusculas(texto); }

// Maps one character at a time and compares it at offset j of mayusculas, so a difference stops
// the walk without building the whole upper-cased text. The final check rejects extra trailing
// bytes in mayusculas.
bool EsMayusculasDe(std::string_view texto, std::string_view mayusculas) {
  std::size_t j = 0;
  for (std::size_t i = 0; i < texto.size();) {
    const std::size_t n = utf8::LongitudCaracter(texto, i);
    const std::string mapeado = MapeaCaracter(texto.substr(i, n), AMayuscula);
    if (mayusculas.compare(j, mapeado.size(), mapeado) != 0) return false;
    i += n;
    j += mapeado.size();
  }
  return j == mayusculas.size();
}

std::string Capitaliza(std::string_view texto, bool minusculasResto) {
  // The first character is cut by its byte length, so a two-byte initial such as "á" is
  // upper-cased whole.
  const std::size_t n = utf8::LongitudCaracter(texto, 0);
  std::string r = Mayusculas(texto.substr(0, n));
  const std::string_view resto = texto.substr(n);
  if (minusculasResto) {
    r += Minusculas(resto);
  } else {
    r.append(resto);
  }
  return r;
}

std::string CapitalizaMinusculas(std::string_view texto) { return Capitaliza(texto, true); }

// Upper-casing comes first, so "é" becomes "É" and VocalBase then folds it to "E".
std::string MayusculasSinAcentos(std::string_view texto) { return QuitaAcentos(Mayusculas(texto)); }

// Accents and character filters.

std::string QuitaAcentosUTF8(std::string_view texto, bool todo) {
  std::string r;
  r.reserve(texto.size());
  utf8::ParaCadaCaracter(texto, [&](std::string_view c) {
    // One-byte characters, and a lead byte cut off at the end, are copied.
    if (c.size() == 1) {
      r += c[0];
      return;
    }
    const unsigned char b0 = Byte(c, 0);
    // Only a complete two-byte character goes through the tables; LongitudPorCabecera confirms
    // that the lead byte announces two bytes.
    if (c.size() == 2 && utf8::LongitudPorCabecera(b0) == 2) {
      const unsigned char b1 = Byte(c, 1);
      if (b0 == 0xC3) {
        if (const char base = VocalBase(b1)) {
          r += base;
          return;
        }
      }
      if (!todo) {
        r.append(c);
      } else if (const char* ascii = FormaAscii(b0, b1)) {
        r += ascii;
      } else {
        r += '?';
      }
      return;
    }
    if (todo) {
      r += '?';
    } else {
      r.append(c);
    }
  });
  return r;
}

std::string QuitaAcentos(std::string_view texto) { return QuitaAcentosUTF8(texto, false); }
std::string QuitaAcentosTodo(std::string_view texto) { return QuitaAcentosUTF8(texto, true); }

std::string QuitaCedillaEnye(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  utf8::ParaCadaCaracter(texto, [&](std::string_view c) {
    // Whole characters are compared, and only these four letters change; accented vowels are
    // copied as they are.
    if (c == "Ç")
      r += 'C';
    else if (c == "ç")
      r += 'c';
    else if (c == "Ñ")
      r += 'N';
    else if (c == "ñ")
      r += 'n';
    else
      r.append(c);
  });
  return r;
}

std::string SustituirCaracteres(std::string_view texto, std::string_view de, std::string_view a) {
  // The sets are counted in characters, not bytes, so "áé" and "ae" are a valid pair even though
  // their byte lengths differ.
  const Caracteres origen = PartesCaracteres(de);
  const Caracteres destino = PartesCaracteres(a);
  // The sizes are checked before any output is built, so a mismatch throws without a partial
  // result.
  if (origen.size() != destino.size()) {
    throw ErrorSustitucion("SustituirCaracteres: las cadenas de sustitución no tienen la misma longitud");
  }
  std::string r;
  r.reserve(texto.size());
  utf8::ParaCadaCaracter(texto, [&](std::string_view c) {
    // When a character occurs twice in de, find picks the first occurrence, so the partner of that
    // first occurrence wins.
    const auto it = std::find(origen.begin(), origen.end(), c);
    r.append(it == origen.end() ? c : destino[static_cast<std::size_t>(it - origen.begin())]);
  });
  return r;
}

std::string FiltraCaracteres(std::string_view texto, std::string_view conjunto) {
  // Each character of texto costs a linear search of the set.
  const Caracteres permitidos = PartesCaracteres(conjunto);
  std::string r;
  utf8::ParaCadaCaracter(texto, [&](std::string_view c) {
    if (Contiene(permitidos, c)) r.append(c);
  });
  return r;
}

std::string QuitaCaracteres(std::string_view texto, std::string_view conjunto) {
  const Caracteres quitados = PartesCaracteres(conjunto);
  std::string r;
  r.reserve(texto.size());
  utf8::ParaCadaCaracter(texto, [&](std::string_view c) {
    if (!Contiene(quitados, c)) r.append(c);
  });
  return r;
}

std::string SoloDigitos(std::string_view texto, bool conMenos) {
  std::string r;
  // Working on bytes is enough here, since the bytes of multi-byte UTF-8 characters are all 128 or
  // more and never match.
  for (const char c : texto) {
    if ((c >= '0' && c <= '9') || (conMenos && c == '-')) r += c;
  }
  return r;
}

std::string SoloLetras(std::string_view texto, bool plegadas) {
  // Folding keeps the character count, so the k-th characters of both texts pair up.
  const std::string plegado = QuitaAcentos(texto);
  std::string r;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < texto.size() && j < plegado.size()) {
    const std::size_t ni = utf8::LongitudCaracter(texto, i);
    const std::size_t nj = utf8::LongitudCaracter(plegado, j);
    const std::string_view cp = std::string_view(plegado).substr(j, nj);
    // The test runs on the character that is already folded, so "é" counts as a letter through
    // "e"; without plegadas the original "é" is kept.
    if (EsLetra(cp, false)) r.append(plegadas ? cp : texto.substr(i, ni));
    i += ni;
    j += nj;
  }
  return r;
}

bool EsLetra(std::string_view caracter, bool plegar) {
  const std::string c = plegar ? QuitaAcentos(caracter) : std::string(caracter);
  // A one-byte text is a letter only in the ASCII ranges. Any other text matches only the four
  // listed letters, so a text of several characters is false.
  if (c.size() == 1) return (c[0] >= 'A' && c[0] <= 'Z') || (c[0] >= 'a' && c[0] <= 'z');
  return c == "Ñ" || c == "Ç" || c == "ñ" || c == "ç";
}

std::string NombreFicheroValido(std::string_view texto) {
  const std::string plegado = QuitaAcentos(QuitaAcentosTodo(texto));
  std::string r;
  r.reserve(plegado.size());
  utf8::ParaCadaCaracter(plegado, [&](std::string_view c) {
    // Only the first byte is tested. Any byte of 128 or more, and the "?" left by folding, fall
    // outside the allowed set and become one "_": "Niño:1" gives "Nino_1".
    const char b = c[0];
    const bool valido = b == ' ' || b == '!' || b == '\'' || b == '(' || b == ')' || b == '+' || b == '-' ||
                        (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || b == '_' || (b >= 'a' && b <= 'z');
    if (valido) {
      r.append(c);
    } else {
      r += '_';
    }
  });
  return r;
}

// Comparison and search.

int ComparaCadenas(std::string_view a, std::string_view b) { return ComparaConColador(a, b, false); }

int ComparaCadenasSinCaso(std::string_view a, std::string_view b) { return ComparaConColador(a, b, true); }

// The locale is set on the existing collators under the mutex, so other threads see either the old
// locale or the new one. Each collator's case sensitivity is set again, as in the constructor.
void FijaLocaleComparacion(const std::string& bcp47) {
  const QLocale locale = bcp47.empty() ? QLocale::system() : QLocale(QString::fromStdString(bcp47));
  Colador& c = ColadorComparacion();
  std::lock_guard<std::mutex> bloqueo(c.mutex);
  c.locale = locale;
  c.conCaso.setLocale(locale);
  c.sinCaso.setLocale(locale);
  c.conCaso.setCaseSensitivity(Qt::CaseSensitive);
  c.sinCaso.setCaseSensitivity(Qt::CaseInsensitive);
}

namespace {

// The primary key orders characters by base letter; the secondary key breaks ties between a base
// letter and its marked form.
struct Claves {
  int primaria;
  int secundaria;
};

// Upper-cases ASCII letters only; every other value passes through.
int Mayuscula(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// Keys of a character of one or two bytes.
Claves ClavesDe(std::string_view c, bool sinCaso) {
  // Worked keys: "N" gives {78, 78} and "Ñ" gives {78, 50065}, so "N" < "Ñ" < "O" (79). Without
  // sinCaso, "ñ" gives {110, 50097}; with sinCaso it gets the same keys as "Ñ". An accented vowel
  // gets exactly the keys of its base vowel.
  const unsigned char b0 = Byte(c, 0);
  if (c.size() == 1) {
    const int k = sinCaso ? Mayuscula(b0) : b0;
    return {k, k};
  }
  const unsigned char b1 = Byte(c, 1);
  if (b0 == 0xC3) {
    if (const char base = VocalBase(b1)) {
      const int k = sinCaso ? Mayuscula(base) : base;
      return {k, k};
    }
    // Ç Ð Ñ Ø Þ and their lower-case forms, 0x20 apart in both bytes.
    static constexpr struct {
      unsigned char segundo;
      char base;
    } kConSecundaria[] = {{0x87, 'C'}, {0x90, 'D'}, {0x91, 'N'}, {0x98, 'O'}, {0x9E, 'B'}};
    for (const auto& letra : kConSecundaria) {
      const bool mayuscula = b1 == letra.segundo;
      const bool minuscula = b1 == letra.segundo + 0x20;
      if (!mayuscula && !minuscula) continue;
      const bool comoMayuscula = mayuscula || sinCaso;
      const int primaria = comoMayuscula ? letra.base : letra.base - 'A' + 'a';
      const int segundo = comoMayuscula ? letra.segundo : letra.segundo + 0x20;
      return {primaria, 0xC3 * 256 + segundo};
    }
  }
  // Any other two-byte character keys on both bytes as one number, which is above every ASCII key
  // and every folded-letter key.
  const int k = b0 * 256 + b1;
  return {k, k};
}

}  // namespace

int ComparaColacionUTF8(std::string_view a, std::string_view b, bool sinCaso) {
  std::size_t i = 0;
  std::size_t j = 0;
  for (;;) {
    // A text that ends first sorts first, so a prefix comes before any longer text that starts
    // with it.
    if (i >= a.size()) return j >= b.size() ? 0 : -1;
    if (j >= b.size()) return 1;
    // Two ASCII characters: the keys ClavesDe gives them, without the walk.
    if (Byte(a, i) < 0x80 && Byte(b, j) < 0x80) {
      const int ka = sinCaso ? Mayuscula(Byte(a, i)) : Byte(a, i);
      const int kb = sinCaso ? Mayuscula(Byte(b, j)) : Byte(b, j);
      if (ka != kb) return ka - kb;
      ++i;
      ++j;
      continue;
    }
    const std::size_t na = utf8::LongitudCaracter(a, i);
    const std::size_t nb = utf8::LongitudCaracter(b, j);
    const std::string_view ca = a.substr(i, na);
    const std::string_view cb = b.substr(j, nb);
    i += na;
    j += nb;
    // Characters of three or four bytes are ordered by byte length and then by raw bytes, which
    // for valid UTF-8 follows code point order.
    if (na >= 3 || nb >= 3) {
      if (na != nb) return static_cast<int>(na) - static_cast<int>(nb);
      for (std::size_t k = 0; k < na; ++k) {
        const int d = Byte(ca, k) - Byte(cb, k);
        if (d != 0) return d;
      }
      continue;
    }
    const Claves ka = ClavesDe(ca, sinCaso);
    const Claves kb = ClavesDe(cb, sinCaso);
    // Ties are settled at the first character where they occur, not after the whole text, so "Nz"
    // sorts before "Ña".
    if (ka.primaria != kb.primaria) return ka.primaria - kb.primaria;
    if (ka.secundaria != kb.secundaria) return ka.secundaria - kb.secundaria;
  }
}

int ComparaColacion(std::string_view a, std::string_view b) { return ComparaColacionUTF8(a, b, false); }

int ComparaColacionSinCaso(std::string_view a, std::string_view b) { return ComparaColacionUTF8(a, b, true); }

int ComparaTextos(std::string_view a, std::string_view b, int opciones) {
  // kOpcPalabraCompleta is ignored here. Accent-blind comparison alone uses the case-sensitive own
  // collation; all other paths use the locale collators.
  const bool sinCaso = (opciones & kOpcSinCaso) != 0;
  const bool sinAcentos = (opciones & kOpcSinAcentos) != 0;
  if (sinCaso && sinAcentos) return ComparaColacionSinCaso(a, b);
  if (sinCaso) return ComparaCadenasSinCaso(a, b);
  if (sinAcentos) return ComparaColacion(a, b);
  return ComparaCadenas(a, b);
}

bool TextosIguales(std::string_view a, std::string_view b, int opciones) { return ComparaTextos(a, b, opciones) == 0; }

bool TextoEnLista(std::string_view texto, const std::vector<std::string>& lista, int opciones) {
  return std::any_of(lista.begin(), lista.end(),
                     [&](const std::string& e) { return TextosIguales(texto, e, opciones); });
}

bool EmpiezaPor(std::string_view texto, std::string_view prefijo, int opciones) {
  // Cuts texto to the character count of prefijo and compares with the same options. With both
  // option bits, "Ábaco" starts with "ab", because "Áb" and "ab" get equal keys.
  return TextosIguales(Izquierda(texto, LongitudTexto(prefijo)), prefijo, opciones);
}

namespace {

// Both texts are folded the same way, and folding keeps the character count, so a position found
// in the folded text is also a position in the original.
std::string NormalizaBusqueda(std::string_view s, int opciones) {
  const bool sinCaso = (opciones & kOpcSinCaso) != 0;
  const bool sinAcentos = (opciones & kOpcSinAcentos) != 0;
  if (sinCaso && sinAcentos) return MayusculasSinAcentos(s);
  if (sinCaso) return Mayusculas(s);
  if (sinAcentos) return QuitaAcentos(s);
  return std::string(s);
}

}  // namespace

int BuscaTexto(std::string_view sub, std::string_view texto, int opciones, int inicio) {
  const std::string s = NormalizaBusqueda(sub, opciones);
  const std::string t = NormalizaBusqueda(texto, opciones);
  int p = PosicionTexto(s, t, inicio);
  if ((opciones & kOpcPalabraCompleta) == 0) return p;
  const int longitudSub = LongitudTexto(s);
  const int longitudTexto = LongitudTexto(t);
  // Each candidate needs a separator or the text edge on both sides; a failed candidate resumes
  // one character later. For example, "ana" in "banana ana" tries positions 2 and 4 and returns 8.
  while (p > 0) {
    const bool inicioPalabra = p == 1 || EsSeparadorPalabra(CaracterEn(t, p - 1));
    const int despues = p + longitudSub;
    // A match that ends at the last character counts as ending a word.
    const bool finPalabra = despues > longitudTexto || EsSeparadorPalabra(CaracterEn(t, despues));
    if (inicioPalabra && finPalabra) return p;
    p = PosicionTexto(s, t, p + 1);
  }
  return 0;
}

bool ContieneTexto(std::string_view sub, std::string_view texto, int opciones) {
  return BuscaTexto(sub, texto, opciones, 1) > 0;
}

bool EsSeparadorPalabra(std::string_view caracter) {
  if (caracter.size() == 1) {
    const unsigned char c = Byte(caracter, 0);
    // A lone byte of 128 or more is a broken character, not a separator.
    if (c >= 128) return false;
    return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
  }
  // Only complete two-byte characters count; accented letters are not separators, so they stay
  // inside words.
  if (caracter.size() != 2 || utf8::LongitudCaracter(caracter, 0) != 2) return false;
  return Byte(caracter, 0) == 0xC2 || caracter == "×" || caracter == "÷";
}

// Splitting and joining.

std::vector<std::string> DivideTexto(std::string_view texto, std::string_view separador, bool recortar,
                                     bool saltaVacios) {
  std::vector<std::string> lista;
  // An empty separator would match at every offset, so the whole text becomes the one item.
  if (separador.empty()) {
    AnyadeItem(lista, texto, recortar, saltaVacios);
    return lista;
  }
  std::string_view resto = texto;
  // Using do-while lets an empty text still yield one item, subject to saltaVacios. A separator at
  // the very end empties resto and ends the loop with no empty last item: "a,b," gives "a" and
  // "b".
  do {
    const std::size_t p = resto.find(separador);
    if (p == std::string_view::npos) {
      AnyadeItem(lista, resto, recortar, saltaVacios);
      resto = {};
    } else {
      AnyadeItem(lista, resto.substr(0, p), recortar, saltaVacios);
      resto.remove_prefix(p + separador.size());
    }
  } while (!resto.empty());
  return lista;
}

std::vector<std::string> DivideTextoPorCaracteres(std::string_view texto, std::string_view separadores, bool recortar,
                                                  bool saltaVacios) {
  const Caracteres conjunto = PartesCaracteres(separadores);
  std::vector<std::string> lista;
  std::string actual;
  utf8::ParaCadaCaracter(texto, [&](std::string_view c) {
    if (Contiene(conjunto, c)) {
      AnyadeItem(lista, actual, recortar, saltaVacios);
      actual.clear();
    } else {
      actual.append(c);
    }
  });
  // A trailing separator adds no last item even when saltaVacios is false, whereas "a;;b" keeps
  // its empty middle item.
  if (!actual.empty()) AnyadeItem(lista, actual, recortar, saltaVacios);
  return lista;
}

std::vector<std::string> DivideLineas(std::string_view texto) {
  std::string sinCR;
  sinCR.reserve(texto.size());
  // Every CR is removed, not only those before an LF.
  for (const char c : texto) {
    if (c != '\r') sinCR += c;
  }
  return DivideTexto(sinCR, "\n", /*recortar=*/false, /*saltaVacios=*/false);
}

std::string UneTextos(const std::vector<std::string>& textos, std::string_view separador, bool ordenados,
                      bool saltaVacios, bool recortar) {
  std::vector<std::string> elementos;
  elementos.reserve(textos.size());
  for (const std::string& t : textos) AnyadeItem(elementos, t, recortar, saltaVacios);
  if (ordenados) {
    // stable_sort and unique use the same case-insensitive comparison, so among texts that differ
    // only in case the first in input order is kept.
    std::stable_sort(elementos.begin(), elementos.end(),
                     [](const std::string& a, const std::string& b) { return ComparaCadenasSinCaso(a, b) < 0; });
    elementos.erase(
        std::unique(elementos.begin(), elementos.end(),
                    [](const std::string& a, const std::string& b) { return ComparaCadenasSinCaso(a, b) == 0; }),
        elementos.end());
  }
  std::string r;
  for (const std::string& e : elementos) {
    if (!r.empty()) r.append(separador);
    r += e;
  }
  return r;
}

// Booleans as texts.

std::string BoolATexto(bool valor, std::string_view siCierto, std::string_view siFalso) {
  return std::string(valor ? siCierto : siFalso);
}

std::string TextoSegun(bool valor, std::string_view siCierto, std::string_view siFalso) {
  return BoolATexto(valor, siCierto, siFalso);
}

bool TextoABool(std::string_view texto, bool defecto) {
  // Written folded already, so only the text is folded: this runs on every boolean cell of a
  // table as it loads.
  static constexpr std::string_view kCierto[] = {"1", "-1",  "S", "SI",   "CIERTO", "CERT", "C",
                                                 "Y", "YES", "T", "TRUE", "OUI",    "VRAI", "V"};
  static constexpr std::string_view kFalso[] = {"", "0", "N", "NO", "FALSO", "F", "FALSE", "FALS", "NON", "FAUX"};
  // The common cells need no folding at all.
  if (texto == "0" || texto.empty()) return false;
  if (texto == "1") return true;
  // Folding turns "sí" into "SI", which is found in kCierto.
  const std::string clave = MayusculasSinAcentos(texto);
  const auto esta = [&](const auto& lista) {
    return std::find(std::begin(lista), std::end(lista), std::string_view(clave)) != std::end(lista);
  };
  if (esta(kCierto)) return true;
  if (esta(kFalso)) return false;
  return defecto;
}

bool TextoEnListas(std::string_view texto, const std::vector<std::string>& listaCierto,
                   const std::vector<std::string>& listaFalso, bool defecto) {
  // listaCierto is searched first, so a word found in both lists gives true; each element is
  // folded again on every call.
  const std::string clave = MayusculasSinAcentos(texto);
  const auto esta = [&](const std::vector<std::string>& lista) {
    // Elements are folded like the text, so an accented word such as "Sí" can match.
    return std::any_of(lista.begin(), lista.end(),
                       [&](const std::string& e) { return clave == MayusculasSinAcentos(e); });
  };
  if (esta(listaCierto)) return true;
  if (esta(listaFalso)) return false;
  return defecto;
}

}  // namespace tk
