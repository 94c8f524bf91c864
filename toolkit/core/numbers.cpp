/*
 * Parses and formats numbers without shared state. Every integer reader ends in Entero32, which
 * checks the 32-bit range digit by digit. Real readers trim the text, optionally cut the number
 * out, drop the thousands separator, turn a decimal comma into a point and finish in LeeRealC over
 * std::from_chars. Formatting defers to FormateaNumero with a chosen separator pair. Angle texts
 * split the value with GradosMinSeg before formatting each part.
 */
#include "toolkit/core/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "toolkit/core/format_patterns.h"
#include "toolkit/core/text_utils.h"

namespace tk {
namespace {

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// Optional sign and decimal digits, nothing else, within 32 bits.
bool Entero32(std::string_view s, int& valor) {
  bool negativo = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negativo = s.front() == '-';
    s.remove_prefix(1);
  }
  // A lone sign or an empty text fails; valor is written only on success.
  if (s.empty()) return false;
  int64_t v = 0;
  // For a negative number the limit is 2147483648, one more than for a positive one, so
  // "-2147483648" fits and "2147483648" fails. The 64-bit accumulator cannot overflow because the
  // loop stops as soon as it passes the limit.
  const int64_t limite =
      negativo ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min()) : std::numeric_limits<int32_t>::max();
  for (const char c : s) {
    // Any blank, separator or other non-digit fails the whole text.
    if (!EsDigito(c)) return false;
    v = v * 10 + (c - '0');
    if (v > limite) return false;
  }
  valor = static_cast<int>(negativo ? -v : v);
  return true;
}

}  // namespace

bool LeeRealC(std::string_view s, double& valor) {
  bool negativo = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negativo = s.front() == '-';
    s.remove_prefix(1);
  }
  // The sign is stripped by hand because from_chars takes no leading '+'. The first-character test
  // rejects "inf", "nan", a second sign and leading blanks before from_chars sees them.
  if (s.empty() || !(EsDigito(s.front()) || s.front() == '.')) return false;
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // The whole text must be consumed, so "1.5abc" fails; an out-of-range magnitude gives a
  // from_chars error.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
  valor = negativo ? -v : v;
  return true;
}

namespace {

std::string SinCaracter(std::string_view s, char quitar) {
  std::string out;
  out.reserve(s.size());
  for (const char c : s)
    if (c != quitar) out += c;
  return out;
}

// The text trimmed, cut out when asked, without thousands separators.
std::string Prepara(std::string_view texto, bool puntoEsDecimal, bool extraer) {
  std::string t = Recorta(texto);
  if (extraer) t = ExtraeNumero(t);
  return SinCaracter(t, puntoEsDecimal ? ',' : '.');
}

std::string TextoAngulo(double x, std::string_view separador, std::string_view signoGrado, std::string_view signoMinuto,
                        std::string_view signoSegundo, const char* positivo, const char* negativo) {
  const TGradosMinSeg g = GradosMinSeg(x);
  std::string out = std::to_string(std::abs(g.grados));
  out.append(signoGrado).append(separador);
  out += std::to_string(g.minutos);
  out.append(signoMinuto).append(separador);
  // Seconds always use "." as the decimal point, whatever the caller's separators.
  out += FormateaNumero(g.segundos, "0.0", '.', ',');
  out.append(signoSegundo);
  // Only x > 0 takes the positive letter, so 0 and negatives take the other. Degrees are printed
  // unsigned because the letter carries the sign.
  out += x > 0 ? positivo : negativo;
  return out;
}

}  // namespace

int MinEntero(int a, int b) { return a < b ? a : b; }
int MenorEntero(int a, int b) { return a < b ? a : b; }
int MaxEntero(int a, int b) { return a > b ? a : b; }
double MinReal(double a, double b) { return a < b ? a : b; }
double MaxReal(double a, double b) { return a > b ? a : b; }
double Min3(double a, double b, double c) { return MinReal(MinReal(a, b), c); }
double Max3(double a, double b, double c) { return MaxReal(MaxReal(a, b), c); }
double Min4(double a, double b, double c, double d) { return MinReal(MinReal(a, b), MinReal(c, d)); }
double Max4(double a, double b, double c, double d) { return MaxReal(MaxReal(a, b), MaxReal(c, d)); }

int LimitaEntero(int x, int minimo, int maximo) { return x < minimo ? minimo : (x > maximo ? maximo : x); }

double LimitaReal(double x, double minimo, double maximo) { return x < minimo ? minimo : (x > maximo ? maximo : x); }

bool EntreReales(double x, double minimo, double maximo) { return minimo <= x && x <= maximo; }

// Each comparison gives 0 or 1, so the result is -1, 0 or 1.
int SignoEntero(int x) { return (x > 0) - (x < 0); }

std::string CerosIzquierda(int64_t n, int ancho) {
  std::string s = std::to_string(n);
  // 42 at width 5 gives "00042"; a text already as long as the width is left as it is.
  if (static_cast<int>(s.size()) < ancho) s.insert(0, static_cast<std::size_t>(ancho) - s.size(), '0');
  return s;
}

std::string EnteroConCeros(int64_t n, int ancho) { return CerosIzquierda(n, ancho); }

std::string DosDigitos(int n) {
  // 7 gives "07"; 12 gives "12".
  std::string texto(n <= 9 ? "0" : "");
  texto += std::to_string(n);
  return texto;
}

int TextoAEnteroDef(std::string_view texto, int defecto) {
  while (!texto.empty() && EsBlanco(texto.front())) texto.remove_prefix(1);
  int v = 0;
  return Entero32(texto, v) ? v : defecto;
}

int DigitosAEntero(std::string_view texto, bool conMenos) {
  int v = 0;
  return Entero32(SoloDigitos(texto, conMenos), v) ? v : 0;
}

bool PuntoEsDecimal(std::string_view texto) {
  const std::size_t punto = texto.rfind('.');
  if (punto == std::string_view::npos) return false;
  // "1.234,5" has its last "." before the last ",", so the result is false; "1,234.5" gives true;
  // "12" gives false.
  const std::size_t coma = texto.rfind(',');
  return coma == std::string_view::npos || punto > coma;
}

std::string ExtraeNumero(std::string_view texto) {
  // The start may be a sign, the end may not: "Total: -12,50 EUR" gives "-12,50". With no match at
  // either end the text is kept from its start or to its end.
  const std::size_t inicio = texto.find_first_of("+,-.0123456789");
  const std::size_t fin = texto.find_last_of(",.0123456789");
  const std::size_t desde = inicio == std::string_view::npos ? 0 : inicio;
  const std::size_t hasta = fin == std::string_view::npos ? texto.size() : fin + 1;
  return std::string(texto.substr(desde, hasta - desde));
}

bool LeeEntero(std::string_view texto, bool puntoEsDecimal, bool extraer, int& valor) {
  // Reset first so every failure leaves 0.
  valor = 0;
  return Entero32(Prepara(texto, puntoEsDecimal, extraer), valor);
}

bool LeeReal(std::string_view texto, bool puntoEsDecimal, bool extraer, double& valor) {
  const std::string t = Prepara(texto, puntoEsDecimal, extraer);
  // Rejected here before conversion, so "1 234" fails instead of being read partly.
  if (t.empty() || t == "," || t == ".") return false;
  for (const char c : t)
    if (EsBlanco(c)) return false;
  // The conversion reads "."; a second decimal separator stays and makes it fail.
  std::string numero = t;
  if (!puntoEsDecimal) {
    const std::size_t coma = numero.find(',');
    // Only the first comma becomes a point: "1,5" is read as "1.5".
    if (coma != std::string::npos) numero[coma] = '.';
  }
  valor = 0;
  return LeeRealC(numero, valor);
}

bool LeeMoneda(std::string_view texto, std::string_view simbolo, bool puntoEsDecimal, double& valor) {
  std::string t = Recorta(texto);
  if (!simbolo.empty()) {
    // The symbol is removed at most once from each end, leading first. Spaces left next to it are
    // trimmed again inside LeeReal, so "12,50 €" reads as 12.5 with "," as decimal.
    if (t.compare(0, simbolo.size(), simbolo) == 0) t.erase(0, simbolo.size());
    if (t.size() >= simbolo.size() && t.compare(t.size() - simbolo.size(), simbolo.size(), simbolo) == 0)
      t.erase(t.size() - simbolo.size());
  }
  if (LeeReal(t, puntoEsDecimal, false, valor)) return true;
  // Unlike LeeReal's early failures, a failed currency read always leaves 0.
  valor = 0;
  return false;
}

int TextoAEntero(std::string_view texto, int defecto, bool puntoEsDecimal, bool extraer) {
  int v = 0;
  return LeeEntero(texto, puntoEsDecimal, extraer, v) ? v : defecto;
}

double TextoAReal(std::string_view texto, double defecto, bool puntoEsDecimal, bool extraer) {
  double v = 0;
  return LeeReal(texto, puntoEsDecimal, extraer, v) ? v : defecto;
}

double TextoARealAuto(std::string_view texto, double defecto, bool extraer) {
  // The separator is guessed from the raw text, before any extraction.
  return TextoAReal(texto, defecto, PuntoEsDecimal(texto), extraer);
}

std::string FormateaRealSep(double x, std::string_view formato, char decimal, char miles) {
  return FormateaNumero(x, formato, decimal, miles);
}

std::string FormateaRealSep(double x, std::string_view formato, bool puntoEsDecimal) {
  return puntoEsDecimal ? FormateaNumero(x, formato, '.', ',') : FormateaNumero(x, formato, ',', '.');
}

std::string FormateaReal(double x, std::string_view formato, bool puntoEsDecimal) {
  return FormateaRealSep(x, formato, puntoEsDecimal);
}

TGradosMinSeg GradosMinSeg(double x) {
  TGradosMinSeg r;
  const double a = std::fabs(x);
  // Magnitudes at or above 2147483647, and NaN, give all zeros so the int casts cannot overflow.
  if (!(a < 2147483647.0)) return r;
  double grados = std::trunc(a);
  const double fraccion = (a - grados) * 60;
  int minutos = static_cast<int>(std::trunc(fraccion));
  // The minute fraction times 600 is in tenths of a second, rounded, then divided by 10. For
  // 10.9999999: 59 minutes, seconds round to 60.0, and the carry gives 11 degrees, 0 minutes, 0.0
  // seconds.
  double segundos = std::nearbyint((fraccion - minutos) * 600) / 10;
  if (segundos >= 60) {
    segundos -= 60;
    if (++minutos == 60) {
      minutos = 0;
      grados += 1;
    }
  }
  // Only grados takes the sign: -0.5 gives 0 degrees and 30 minutes.
  r.grados = static_cast<int>(x < 0 ? -grados : grados);
  r.minutos = minutos;
  r.segundos = segundos;
  return r;
}

std::string LatitudATexto(double x, std::string_view separador, std::string_view signoGrado,
                          std::string_view signoMinuto, std::string_view signoSegundo) {
  return TextoAngulo(x, separador, signoGrado, signoMinuto, signoSegundo, "N", "S");
}

std::string LongitudATexto(double x, std::string_view separador, std::string_view signoGrado,
                           std::string_view signoMinuto, std::string_view signoSegundo) {
  return TextoAngulo(x, separador, signoGrado, signoMinuto, signoSegundo, "E", "W");
}

}  // namespace tk
