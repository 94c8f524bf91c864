/*
 * Implements the shared astro-diag pieces. TArgumentos sorts "--name" arguments into a multimap
 * that the getters read and convert. LeeMomento parses a fixed-width moment, or a "jd:" Julian
 * day, into the date-time type. TextoReal formats numbers with std::to_chars, so the output does
 * not depend on the locale. TSalida keeps the key/value pairs in the order they are added and
 * writes them either as lines or as one JSON object. Every bad input is reported by throwing
 * ErrorUso.
 */
#include "tools/astro-diag/diag_common.h"

#include <charconv>
#include <cstdio>
#include <iostream>

#include "astro/tz_seconds.h"
#include "toolkit/core/dates.h"

namespace diag {

namespace {

// Reads exactly n ASCII digits starting at pos; no sign or space is allowed. On success it
// advances pos and stores the value; on failure it leaves both pos and valor unchanged. For
// example, "2024" with n = 4 gives 2024.
bool LeeDigitos(const std::string& t, std::size_t& pos, std::size_t n, int& valor) {
  if (pos + n > t.size()) return false;
  int v = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = t[pos + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  pos += n;
  valor = v;
  return true;
}

// Consumes the single expected character, or fails and leaves pos where it was.
bool Separador(const std::string& t, std::size_t& pos, char c) {
  if (pos >= t.size() || t[pos] != c) return false;
  ++pos;
  return true;
}

std::string Json(const std::string& s) {
  std::string r = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') {
      r += '\\';
      r += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      r += buf;
    } else {
      r += c;
    }
  }
  return r + "\"";
}

// The whole of `v` (the value of --nombre) as a T; ErrorUso "<que>: --nombre v" otherwise.
template <class T>
T LeeNumero(const std::string& nombre, const std::string& v, const char* que) {
  T x = 0;
  const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
  // from_chars has to consume the whole text. "12x" fails because parsing stops at 'x'; an empty
  // text, a leading '+' or space, and an out-of-range value also fail.
  if (ec != std::errc() || p != v.data() + v.size()) throw ErrorUso(que + std::string(": --") + nombre + " " + v);
  return x;
}

}  // namespace

// Every argument must start with "--". The flags list is checked first, so a name that appears in
// both lists is treated as a flag. The value of an option is the next argument taken verbatim, so
// "--lat -33.5" works even though the value starts with '-'.
TArgumentos::TArgumentos(const std::vector<std::string>& args, const std::vector<std::string>& conValor,
                         const std::vector<std::string>& banderas) {
  auto en = [](const std::vector<std::string>& lista, const std::string& s) {
    for (const std::string& e : lista) {
      if (e == s) return true;
    }
    return false;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--", 0) != 0) throw ErrorUso("unexpected argument: " + a);
    const std::string nombre = a.substr(2);
    if (en(banderas, nombre)) {
      // A flag is stored with an empty value; giving it twice stores it twice, which does not
      // change what Tiene reports.
      valores_.emplace(nombre, "");
    } else if (en(conValor, nombre)) {
      if (i + 1 >= args.size()) throw ErrorUso("missing value for " + a);
      valores_.emplace(nombre, args[++i]);
    } else {
      throw ErrorUso("unknown option: " + a);
    }
  }
}

bool TArgumentos::Tiene(const std::string& nombre) const { return valores_.count(nombre) > 0; }

// A multimap keeps equal keys in insertion order, so prev(b) is the value given last: "--utc A
// --utc B" yields B.
const std::string& TArgumentos::Valor(const std::string& nombre) const {
  auto [a, b] = valores_.equal_range(nombre);
  if (a == b) throw ErrorUso("missing --" + nombre);
  return std::prev(b)->second;
}

// Every value of a repeated option, in command-line order; the result is empty when the option is
// absent.
std::vector<std::string> TArgumentos::Valores(const std::string& nombre) const {
  std::vector<std::string> r;
  auto [a, b] = valores_.equal_range(nombre);
  for (auto it = a; it != b; ++it) r.push_back(it->second);
  return r;
}

double TArgumentos::Real(const std::string& nombre) const {
  // If the option is missing, Valor throws first. If the text is not a number, the error reads
  // like "not a number: --lat abc".
  return LeeNumero<double>(nombre, Valor(nombre), "not a number");
}

int TArgumentos::Entero(const std::string& nombre) const {
  return LeeNumero<int>(nombre, Valor(nombre), "not an integer");
}

astro::TFechaHora LeeMomento(const std::string& texto, bool conJD) {
  if (conJD && texto.rfind("jd:", 0) == 0) {
    double jd = 0;
    const char* inicio = texto.data() + 3;
    const char* fin = texto.data() + texto.size();
    const auto [p, ec] = std::from_chars(inicio, fin, jd);
    if (ec != std::errc() || p != fin) throw ErrorUso("not a Julian day: " + texto);
    // Day 0 of the date-times, 1899-12-30 00:00, is JD 2415018.5.
    const double t = tk::LinearDaysToDateTime(jd - 2415018.5);
    if (!(tk::DesglosaFechaHora(t).valida)) throw ErrorUso("Julian day outside years 1..9999: " + texto);
    return t;
  }
  const auto invalido = [&texto]() { return ErrorUso("not a moment YYYY-MM-DDThh:mm[:ss[.fff]]: " + texto); };
  std::size_t pos = 0;
  int anyo = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0, ms = 0;
  // The widths are fixed: the year needs four digits and every other field two, so
  // "2024-3-05T10:00" fails. A zone suffix such as "Z" is rejected further on, because anything
  // left over must start with ':'.
  if (!LeeDigitos(texto, pos, 4, anyo) || !Separador(texto, pos, '-') || !LeeDigitos(texto, pos, 2, mes) ||
      !Separador(texto, pos, '-') || !LeeDigitos(texto, pos, 2, dia) || !Separador(texto, pos, 'T') ||
      !LeeDigitos(texto, pos, 2, hora) || !Separador(texto, pos, ':') || !LeeDigitos(texto, pos, 2, minuto)) {
    throw invalido();
  }
  // Seconds may appear only after the minutes, and a fraction only after the seconds.
  if (pos < texto.size()) {
    if (!Separador(texto, pos, ':') || !LeeDigitos(texto, pos, 2, segundo)) throw invalido();
    if (pos < texto.size()) {
      if (!Separador(texto, pos, '.')) throw invalido();
      const std::size_t n = texto.size() - pos;
      // The fraction takes one to three digits. A trailing '.' with nothing after it (n = 0), or
      // four or more digits, is invalid.
      if (n < 1 || n > 3 || !LeeDigitos(texto, pos, n, ms)) throw invalido();
      // The fraction is padded to milliseconds: ".5" becomes 500 and ".05" becomes 50.
      for (std::size_t i = n; i < 3; ++i) ms *= 10;
    }
  }
  const double fecha = tk::CreaFecha(dia, mes, anyo, tk::kSinFecha);
  // kSinFecha is passed to CreaFecha as the value to return for an impossible date and is tested
  // right after, which catches a date like Feb 30. An hour of 24 and a second of 60 are rejected.
  if (fecha == tk::kSinFecha || hora > 23 || minuto > 59 || segundo > 59) throw invalido();
  // For example, 12:30:15.250 is 45015.25 s, which is added as 45015.25/86400 of a day.
  const double segundos = hora * 3600.0 + minuto * 60.0 + segundo + ms / 1000.0;
  return tk::LinearDaysToDateTime(tk::DateTimeToLinearDays(fecha) + segundos / 86400.0);
}

// Milliseconds are printed only when they are non-zero, so a moment read without a fraction prints
// back in the same form.
std::string TextoMomento(astro::TFechaHora fechaHora) {
  const tk::TFechaHoraDesglosada d = tk::DesglosaFechaHora(fechaHora);
  char buf[40];
  if (d.milisegundo != 0) {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", d.anyo, d.mes, d.dia, d.hora, d.minuto,
                  d.segundo, d.milisegundo);
  } else {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d.anyo, d.mes, d.dia, d.hora, d.minuto, d.segundo);
  }
  return buf;
}

std::string TextoMomentoSegundos(int64_t segundosUnix) {
  return TextoMomento(astro::FechaHoraDeSegundos(segundosUnix));
}

std::string TextoReal(double x) {
  // -0.0 compares equal to 0, so assigning the literal turns a negative zero into a positive one.
  if (x == 0) x = 0;  // no "-0"
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

// The same negative-zero rule, then the value is rounded to the given number of decimals:
// TextoReal(1.5, 2) gives "1.50".
std::string TextoReal(double x, int decimales) {
  if (x == 0) x = 0;
  char buf[128];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimales);
  return std::string(buf, r.ptr);
}

// Texto values are quoted and escaped in JSON; Numero values are written raw there, so the caller
// must pass text that is already a valid JSON number.
void TSalida::Texto(const std::string& clave, const std::string& valor) { pares_.push_back({clave, valor, false}); }

void TSalida::Numero(const std::string& clave, const std::string& valor) { pares_.push_back({clave, valor, true}); }

// Duplicate keys are written as they are in both modes; TSalida does not merge or reject them.
void TSalida::Escribe(bool json) const {
  if (!json) {
    for (const TPar& p : pares_) std::cout << p.clave << ' ' << p.valor << '\n';
    return;
  }
  std::cout << '{';
  for (std::size_t i = 0; i < pares_.size(); ++i) {
    if (i > 0) std::cout << ',';
    // Keys are always escaped; a value is escaped only when it was added through Texto.
    std::cout << Json(pares_[i].clave) << ':' << (pares_[i].numero ? pares_[i].valor : Json(pares_[i].valor));
  }
  std::cout << "}\n";
}

}  // namespace diag
