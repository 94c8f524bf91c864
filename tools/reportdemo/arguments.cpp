/*
 * Turns the words after the program name into an Argumentos or a one-line message. The mode comes
 * from the first word, and the rest are option/value pairs. Each value is checked by LeeMomento,
 * LeeReal or LeeEntero and then against a range. After the loop the chart fields and an output
 * name that matches the mode are required. The first problem found is returned.
 */
#include "tools/reportdemo/arguments.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

namespace reportdemo {
namespace {

const char* const kUso =
    "usage: reportdemo wheel|forces|natal|table|glyphs [--utc YYYY-MM-DDTHH:MM[:SS] --lat DEG --lon DEG] "
    "[--zone NAME] [--name TEXT] [--return YEAR] [--lang es|ca|fr|en] [--size PX] [--config DIR] --out FILE";

const std::map<std::string, Modo> kModos = {
    {"wheel", Modo::Rueda}, {"forces", Modo::Fuerzas},  {"natal", Modo::Natal},
    {"table", Modo::Tabla}, {"glyphs", Modo::Simbolos},
};

const std::set<std::string> kOpciones = {"--utc",    "--lat",  "--lon",  "--zone", "--name",
                                         "--return", "--lang", "--size", "--out",  "--config"};
// Only the chart modes use these.
const std::set<std::string> kOpcionesCarta = {"--utc", "--lat", "--lon", "--zone", "--name", "--return"};

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool EsBisiesto(int a) { return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0; }

// m must be 1..12, since it indexes the table directly.
int DiasMes(int a, int m) {
  static const int dias[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && EsBisiesto(a) ? 29 : dias[m - 1];
}

// Exactly `n` digits at `pos`.
std::optional<int> Digitos(const std::string& t, size_t pos, size_t n) {
  // Too few characters counts as no digits; the callers read at most four, so v stays under 10000.
  if (pos + n > t.size()) return std::nullopt;
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return std::nullopt;
    v = v * 10 + (t[i] - '0');
  }
  return v;
}

std::optional<MomentoUTC> LeeMomento(const std::string& t) {
  // 16 characters is YYYY-MM-DDTHH:MM and 19 adds :SS; the fields sit at fixed places, so
  // "2024-3-05T10:00" fails on its length.
  if (t.size() != 16 && t.size() != 19) return std::nullopt;
  if (t[4] != '-' || t[7] != '-' || (t[10] != 'T' && t[10] != 't') || t[13] != ':') return std::nullopt;
  if (t.size() == 19 && t[16] != ':') return std::nullopt;
  const auto a = Digitos(t, 0, 4), m = Digitos(t, 5, 2), d = Digitos(t, 8, 2), h = Digitos(t, 11, 2),
             mi = Digitos(t, 14, 2);
  const auto s = t.size() == 19 ? Digitos(t, 17, 2) : std::optional<int>(0);
  if (!a || !m || !d || !h || !mi || !s) return std::nullopt;
  // The short-circuit checks the month before DiasMes indexes its table. 2023-02-29T10:00 fails
  // here because DiasMes(2023, 2) is 28; hour 24 and second 60 fail too.
  if (*a < 1 || *m < 1 || *m > 12 || *d < 1 || *d > DiasMes(*a, *m) || *h > 23 || *mi > 59 || *s > 59)
    return std::nullopt;
  return MomentoUTC{*a, *m, *d, *h, *mi, *s};
}

std::optional<double> LeeReal(const std::string& t) {
  double v = 0;
  const char* fin = t.data() + t.size();
  // from_chars takes no leading '+', so one is skipped; "+-5" is then refused, since from_chars
  // would otherwise read the '-'.
  const char* inicio = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
  if (inicio != t.data() && inicio != fin && *inicio == '-') return std::nullopt;
  // The fixed format reads no exponent, so "1e2" stops at 'e' and fails the end check below, as
  // "45N" or an empty text do.
  const auto r = std::from_chars(inicio, fin, v, std::chars_format::fixed);
  if (t.empty() || r.ec != std::errc() || r.ptr != fin || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> LeeEntero(const std::string& t) {
  int v = 0;
  const char* fin = t.data() + t.size();
  // Decimal with an optional '-' only: "+5" and "12.0" are refused, and numbers beyond int give
  // result_out_of_range.
  const auto r = std::from_chars(t.data(), fin, v);
  if (t.empty() || r.ec != std::errc() || r.ptr != fin) return std::nullopt;
  return v;
}

std::string Minusculas(std::string t) {
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
  return t;
}

std::string Extension(const std::string& ruta) {
  const size_t barra = ruta.find_last_of('/');
  const size_t punto = ruta.find_last_of('.');
  // Only a dot after the last '/' counts: "out/Chart.PNG" gives ".png", and "out.d/chart" gives
  // nothing.
  if (punto == std::string::npos || (barra != std::string::npos && punto < barra)) return {};
  return Minusculas(ruta.substr(punto));
}

}  // namespace

std::variant<Argumentos, std::string> LeeArgumentos(const std::vector<std::string>& args) {
  if (args.empty()) return std::string(kUso);
  const auto modo = kModos.find(args[0]);
  if (modo == kModos.end()) return "unknown mode: " + args[0] + " (wheel, forces, natal, table or glyphs)";
  Argumentos a;
  a.modo = modo->second;
  a.nombreModo = modo->first;

  std::set<std::string> vistas;
  // Words after the mode go in pairs, and a value is never taken for an option, so "--name --out"
  // names the chart "--out".
  for (size_t i = 1; i < args.size(); i += 2) {
    const std::string& op = args[i];
    if (!kOpciones.count(op)) return "unknown option: " + op;
    if (i + 1 >= args.size()) return op + " needs a value";
    // insert reports false for an option already read.
    if (!vistas.insert(op).second) return op + " is given twice";
    if (a.modo == Modo::Simbolos && kOpcionesCarta.count(op)) return op + " is not used by glyphs";
    const std::string& v = args[i + 1];
    if (op == "--utc") {
      a.utc = LeeMomento(v);
      if (!a.utc) return "--utc: not a valid moment YYYY-MM-DDTHH:MM[:SS]: " + v;
    } else if (op == "--lat") {
      a.latitud = LeeReal(v);
      // Both bounds are allowed: -90 and 90 pass, 90.5 does not.
      if (!a.latitud || std::fabs(*a.latitud) > 90) return "--lat: not a latitude in degrees from -90 to 90: " + v;
    } else if (op == "--lon") {
      a.longitud = LeeReal(v);
      if (!a.longitud || std::fabs(*a.longitud) > 180)
        return "--lon: not a longitude in degrees from -180 to 180: " + v;
    } else if (op == "--zone") {
      if (v.empty()) return "--zone: empty zone name";
      a.zona = v;
    } else if (op == "--name") {
      a.nombre = v;
    } else if (op == "--return") {
      a.revolucion = LeeEntero(v);
      if (!a.revolucion || *a.revolucion < 1 || *a.revolucion > 9999)
        return "--return: not a year from 1 to 9999: " + v;
    } else if (op == "--lang") {
      if (v != "es" && v != "ca" && v != "fr" && v != "en") return "--lang: not es, ca, fr or en: " + v;
      a.idioma = v;
    } else if (op == "--size") {
      a.tamano = LeeEntero(v);
      if (!a.tamano || *a.tamano < 16 || *a.tamano > 4096) return "--size: not a size in pixels from 16 to 4096: " + v;
    } else if (op == "--out") {
      if (v.empty()) return "--out: empty file name";
      a.salida = v;
    } else if (op == "--config") {
      if (v.empty()) return "--config: empty folder name";
      a.config = v;
    }
  }

  // Chart modes need a moment and a place; glyphs needs neither.
  if (a.modo != Modo::Simbolos) {
    if (!a.utc) return a.nombreModo + " needs --utc";
    if (!a.latitud) return a.nombreModo + " needs --lat";
    if (!a.longitud) return a.nombreModo + " needs --lon";
  }
  if (a.salida.empty()) return a.nombreModo + " needs --out";
  const std::string ext = Extension(a.salida);
  // forces and natal write .pdf or .txt, and the other modes write .png. The extension is
  // lower-cased, so "A.PDF" passes.
  const bool documento = a.modo == Modo::Fuerzas || a.modo == Modo::Natal;
  if (documento && ext != ".pdf" && ext != ".txt")
    return "--out: " + a.nombreModo + " writes a .pdf or .txt file: " + a.salida;
  if (!documento && ext != ".png") return "--out: " + a.nombreModo + " writes a .png file: " + a.salida;
  return a;
}

}  // namespace reportdemo
