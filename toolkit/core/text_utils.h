#pragma once
// Text helpers on UTF-8 std::string: lengths, positions and parts counted in characters
// (code points, walked by utf8.h), case mapping, accent folding, character filters,
// comparison and search with option bits, an own accent-blind collation, splitting and
// joining and texts for booleans.
// Positions start at 1 and 0 means "not found". Out-of-range counts and positions give an
// empty text, 0 or false; only SustituirCaracteres throws.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

// Comparison option bits.
inline constexpr int kOpcSinCaso = 1;          // ignore case
inline constexpr int kOpcSinAcentos = 2;       // ignore accents
inline constexpr int kOpcPalabraCompleta = 8;  // whole word (search only)

// Raised by SustituirCaracteres when its two character sets differ in length.
class ErrorSustitucion : public std::runtime_error {
 public:
  explicit ErrorSustitucion(const std::string& mensaje) : std::runtime_error(mensaje) {}
};

// Length, position and parts, all in characters.
int LongitudTexto(std::string_view texto);
// First position of sub in texto at or after inicio; 0 when absent (or sub is empty).
int PosicionTexto(std::string_view sub, std::string_view texto, int inicio = 1);
// Last position of the one-character text caracter in texto; 0 when absent.
int UltimaPosicion(std::string_view caracter, std::string_view texto);
std::string Izquierda(std::string_view texto, int n);
std::string IzquierdaUTF8(std::string_view texto, int n);
std::string Derecha(std::string_view texto, int n);
std::string DerechaUTF8(std::string_view texto, int n);
std::string QuitaIzquierda(std::string_view texto, int n);
std::string QuitaDerecha(std::string_view texto, int n);
// The longest run of whole leading characters of at most n bytes; unchanged when n <= 0.
std::string RecortaBytes(std::string_view texto, int n);

// Blanks are the bytes 0 to 32; Recorta removes them at both ends.
bool EsBlanco(char c);
std::string Recorta(std::string_view texto);

// Simple per-code-point case mapping: the character count never changes, "ß" stays "ß",
// invalid bytes are copied.
std::string Mayusculas(std::string_view texto);
std::string MayusculasUTF8(std::string_view texto);
std::string Minusculas(std::string_view texto);
std::string MinusculasUTF8(std::string_view texto);
// Mayusculas(texto) == mayusculas, stopping at the first character that differs.
bool EsMayusculasDe(std::string_view texto, std::string_view mayusculas);
// First character upper-cased; the rest lower-cased when minusculasResto, else unchanged.
std::string Capitaliza(std::string_view texto, bool minusculasResto = false);
std::string CapitalizaMinusculas(std::string_view texto);
// QuitaAcentos(Mayusculas(texto)): the key for matching that ignores case and accents.
std::string MayusculasSinAcentos(std::string_view texto);

// Accent folding of the two-byte Latin-1 letters. With todo, also the Latin-1 signs and
// letters, and every other non-ASCII character becomes "?".
std::string QuitaAcentosUTF8(std::string_view texto, bool todo);
std::string QuitaAcentos(std::string_view texto);
std::string QuitaAcentosTodo(std::string_view texto);
// "Ç" "ç" "Ñ" "ñ" -> "C" "c" "N" "n".
std::string QuitaCedillaEnye(std::string_view texto);
// Each character of texto found at position k of de becomes the k-th character of a.
// Throws ErrorSustitucion when de and a differ in character count.
std::string SustituirCaracteres(std::string_view texto, std::string_view de, std::string_view a);
// Only the characters of texto that occur in conjunto, in order.
std::string FiltraCaracteres(std::string_view texto, std::string_view conjunto);
// texto without any character of conjunto.
std::string QuitaCaracteres(std::string_view texto, std::string_view conjunto);
// Only the bytes "0".."9" (and "-" when conMenos).
std::string SoloDigitos(std::string_view texto, bool conMenos);
// Only the letters (EsLetra of the folded character); the folded letter when plegadas.
std::string SoloLetras(std::string_view texto, bool plegadas);
// A one-character text that is "A"-"Z", "a"-"z", "Ñ", "Ç", "ñ" or "ç" (after QuitaAcentos
// when plegar).
bool EsLetra(std::string_view caracter, bool plegar);
// A text usable as a file name: folded, and every character outside
// space ! ' ( ) + - 0-9 A-Z _ a-z replaced by one "_".
std::string NombreFicheroValido(std::string_view texto);

// Locale-aware comparison (QCollator) giving -1, 0 or 1; case-sensitive or not.
int ComparaCadenas(std::string_view a, std::string_view b);
int ComparaCadenasSinCaso(std::string_view a, std::string_view b);
// Locale of ComparaCadenas, ComparaCadenasSinCaso and the sorted UneTextos, as a BCP 47
// name ("es-ES"); an empty name goes back to the system locale, which is the default.
void FijaLocaleComparacion(const std::string& bcp47);

// Own collation: accents on vowels never count, "Ç"/"Ñ" right after "C"/"N", characters of
// three or four bytes after all others. The sign of the result orders a against b.
int ComparaColacionUTF8(std::string_view a, std::string_view b, bool sinCaso);
int ComparaColacion(std::string_view a, std::string_view b);
int ComparaColacionSinCaso(std::string_view a, std::string_view b);

// Comparison with option bits 1 and 2 (see kOpc...).
int ComparaTextos(std::string_view a, std::string_view b, int opciones);
bool TextosIguales(std::string_view a, std::string_view b, int opciones);
bool TextoEnLista(std::string_view texto, const std::vector<std::string>& lista, int opciones);
bool EmpiezaPor(std::string_view texto, std::string_view prefijo, int opciones);
// Position of sub in texto at or after inicio with option bits 1, 2 and 8; 0 when absent.
int BuscaTexto(std::string_view sub, std::string_view texto, int opciones, int inicio = 1);
bool ContieneTexto(std::string_view sub, std::string_view texto, int opciones);
// ASCII other than letters and digits, U+0080..U+00BF, "×" and "÷".
bool EsSeparadorPalabra(std::string_view caracter);

// Splitting and joining. Trimming is Recorta.
std::vector<std::string> DivideTexto(std::string_view texto, std::string_view separador, bool recortar,
                                     bool saltaVacios);
std::vector<std::string> DivideTextoPorCaracteres(std::string_view texto, std::string_view separadores, bool recortar,
                                                  bool saltaVacios);
// CRs removed, split at LF; a final LF gives no empty last line.
std::vector<std::string> DivideLineas(std::string_view texto);
// Sorted: case-insensitive locale order with duplicates (ignoring case) dropped.
std::string UneTextos(const std::vector<std::string>& textos, std::string_view separador, bool ordenados,
                      bool saltaVacios, bool recortar);

// Booleans as texts.
std::string BoolATexto(bool valor, std::string_view siCierto, std::string_view siFalso);
std::string TextoSegun(bool valor, std::string_view siCierto, std::string_view siFalso);
// True for "1" "-1" "S" "SI" "CIERTO" ..., false for "" "0" "N" "NO" ..., else defecto;
// case and accents ignored, blanks not trimmed.
bool TextoABool(std::string_view texto, bool defecto);
// MayusculasSinAcentos(texto) equal to an element of listaCierto (folded the same way): true;
// of listaFalso: false; else defecto.
bool TextoEnListas(std::string_view texto, const std::vector<std::string>& listaCierto,
                   const std::vector<std::string>& listaFalso, bool defecto);

}  // namespace tk
