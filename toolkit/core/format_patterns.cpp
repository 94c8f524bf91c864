/*
 * Formats numbers and date-times by pattern. FormateaNumero splits the pattern into sections,
 * picks one by the value's sign, and parses it into a PatronNumero. Redondea then turns |x| into
 * integer and fraction digit strings, and Compone places those digits into the section's elements.
 * When the rounded value is zero, the zero section (or the first) is parsed and rounded again.
 * FormateaFechaHora splits the value with DesglosaFechaHora and scans the pattern token by token.
 * The two-argument overloads only add the separators from FormatoProceso.
 */
#include "toolkit/core/format_patterns.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "toolkit/core/dates.h"
#include "toolkit/core/process_format.h"

namespace tk {
namespace {

// The sections of a number pattern, split at ";" outside quotes (at most three).
std::vector<std::string_view> Secciones(std::string_view patron) {
  // A ";" inside quotes does not split, and an unclosed quote runs to the end.
  std::vector<std::string_view> secciones;
  std::size_t inicio = 0;
  char comilla = 0;
  for (std::size_t i = 0; i < patron.size(); ++i) {
    const char c = patron[i];
    if (comilla) {
      if (c == comilla) comilla = 0;
    } else if (c == '\'' || c == '"') {
      comilla = c;
    } else if (c == ';') {
      secciones.push_back(patron.substr(inicio, i - inicio));
      inicio = i + 1;
      // Text after the third ";" is dropped: "a;b;c;d" gives "a", "b", "c".
      if (secciones.size() == 3) return secciones;
    }
  }
  secciones.push_back(patron.substr(inicio));
  return secciones;
}

struct Elemento {
  enum Tipo { kLiteral, kDigitoEntero, kPunto, kDigitoFraccion } tipo;
  std::string_view texto;  // the literal text
};

struct PatronNumero {
  std::vector<Elemento> elementos;
  int digitosEnteros = 0;  // placeholders before the point
  int minimoEnteros = 0;   // from the first "0" of the integer part to the point
  int maximoFraccion = 0;
  int minimoFraccion = 0;  // up to the last "0" of the fraction
  bool miles = false;
  bool conPunto = false;
};

PatronNumero AnalizaSeccion(std::string_view s) {
  PatronNumero p;
  int primerCero = -1;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\'' || c == '"') {
      const std::size_t fin = s.find(c, i + 1);
      const std::size_t hasta = fin == std::string_view::npos ? s.size() : fin;
      p.elementos.push_back({Elemento::kLiteral, s.substr(i + 1, hasta - i - 1)});
      // The loop's ++i steps past the closing quote.
      i = hasta;
    } else if (c == '0' || c == '#') {
      if (p.conPunto) {
        ++p.maximoFraccion;
        // minimoFraccion is the position of the last "0": "0.#0#" gives maximo 3, minimo 2.
        if (c == '0') p.minimoFraccion = p.maximoFraccion;
        p.elementos.push_back({Elemento::kDigitoFraccion, {}});
      } else {
        if (c == '0' && primerCero < 0) primerCero = p.digitosEnteros;
        ++p.digitosEnteros;
        p.elementos.push_back({Elemento::kDigitoEntero, {}});
      }
    } else if (c == '.') {
      if (!p.conPunto) {
        p.conPunto = true;
        p.elementos.push_back({Elemento::kPunto, {}});
      }
    } else if (c == ',') {
      // A "," after the point is neither grouping nor copied as a literal.
      if (!p.conPunto) p.miles = true;
    } else {
      p.elementos.push_back({Elemento::kLiteral, s.substr(i, 1)});
    }
  }
  // Commas are not placeholders: "#,##0" has 4 placeholders with the first "0" at index 3, so
  // minimoEnteros is 1.
  if (primerCero >= 0) p.minimoEnteros = p.digitosEnteros - primerCero;
  return p;
}

struct Decimal {
  std::string entero;    // without leading zeros; empty for 0
  std::string fraccion;  // exactly the asked number of digits
  bool cero = true;
};

// |x| with `decimales` fraction digits: the 15 significant digits of its shortest decimal
// form, rounded half away from zero.
Decimal Redondea(double x, int decimales) {
  char buf[64];
  // Fourteen digits after the point give 15 significant digits: 2.675 becomes
  // "2.67500000000000e+00", so digitos is "267500000000000" and the exponent is 0.
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
  const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  const std::size_t e = s.find('e');
  std::string digitos;
  digitos += s[0];
  digitos.append(s.substr(2, e - 2));
  int exponente = 0;
  std::string_view textoExp = s.substr(e + 1);
  const bool expNegativo = textoExp.front() == '-';
  textoExp.remove_prefix(1);
  std::from_chars(textoExp.data(), textoExp.data() + textoExp.size(), exponente);
  if (expNegativo) exponente = -exponente;

  int antesDelPunto = exponente + 1;  // digits of `digitos` before the point (may be <= 0)
  const int quedan = antesDelPunto + decimales;
  if (quedan < static_cast<int>(digitos.size())) {
    // quedan is how many digits are kept. For 2.675 with 2 decimals it is 3, and digit '5' rounds
    // "267" up to "268". A negative quedan never rounds up.
    const bool sube = quedan >= 0 && digitos[static_cast<std::size_t>(quedan)] >= '5';
    digitos.resize(quedan > 0 ? static_cast<std::size_t>(quedan) : 0);
    if (sube) {
      int i = static_cast<int>(digitos.size()) - 1;
      while (i >= 0 && digitos[static_cast<std::size_t>(i)] == '9') digitos[static_cast<std::size_t>(i--)] = '0';
      if (i >= 0) {
        ++digitos[static_cast<std::size_t>(i)];
      } else {
        // This also covers quedan 0: 0.005 with 2 decimals keeps no digits, rounds up to "1" at
        // position -1, and reads as fraction "01".
        digitos.insert(digitos.begin(), '1');
        ++antesDelPunto;
      }
    }
  }

  Decimal d;
  // Positions outside digitos read as '0'. This supplies trailing integer zeros for large values
  // and leading fraction zeros for small ones.
  const auto digito = [&](int posicion) {
    return posicion >= 0 && posicion < static_cast<int>(digitos.size()) ? digitos[static_cast<std::size_t>(posicion)]
                                                                        : '0';
  };
  for (int i = 0; i < antesDelPunto; ++i) {
    const char c = digito(i);
    // Leading zeros are skipped, so a value below 1 leaves entero empty.
    if (d.entero.empty() && c == '0') continue;
    d.entero += c;
  }
  for (int j = 0; j < decimales; ++j) d.fraccion += digito(antesDelPunto + j);
  d.cero = d.entero.empty() && d.fraccion.find_first_not_of('0') == std::string::npos;
  return d;
}

std::string Compone(const PatronNumero& p, const Decimal& d, char decimal, char miles) {
  std::string entero = d.entero;
  if (static_cast<int>(entero.size()) < p.minimoEnteros)
    entero.insert(0, static_cast<std::size_t>(p.minimoEnteros) - entero.size(), '0');
  std::string fraccion = d.fraccion;
  while (static_cast<int>(fraccion.size()) > p.minimoFraccion && fraccion.back() == '0') fraccion.pop_back();

  std::string out;
  const int n = static_cast<int>(entero.size());
  const auto ponDigitos = [&](int desde, int hasta) {
    for (int i = desde; i < hasta; ++i) {
      out += entero[static_cast<std::size_t>(i)];
      const int resto = n - 1 - i;
      // A separator follows each digit whose remaining count is a positive multiple of 3:
      // "1234567" gives "1,234,567".
      if (p.miles && resto > 0 && resto % 3 == 0) out += miles;
    }
  };
  int indiceEntero = 0;
  int indiceFraccion = 0;
  for (const Elemento& e : p.elementos) {
    switch (e.tipo) {
      case Elemento::kLiteral: out.append(e.texto); break;
      case Elemento::kDigitoEntero: {
        // Placeholders align to the right of the digits. A negative propio means this placeholder
        // has no digit.
        const int propio = n - p.digitosEnteros + indiceEntero;  // this placeholder's digit
        // The first placeholder also prints every excess digit: "#0" with "1234" prints "123",
        // then "4". "###" with "5" prints nothing until the third placeholder.
        if (indiceEntero == 0)
          ponDigitos(0, propio + 1 > 0 ? propio + 1 : 0);
        else if (propio >= 0)
          ponDigitos(propio, propio + 1);
        ++indiceEntero;
        break;
      }
      case Elemento::kPunto:
        // A pattern with no integer placeholders, such as ".00", prints the integer digits at the
        // point.
        if (p.digitosEnteros == 0) ponDigitos(0, n);
        if (!fraccion.empty()) out += decimal;
        break;
      case Elemento::kDigitoFraccion:
        // Placeholders past the trimmed fraction print nothing.
        if (indiceFraccion < static_cast<int>(fraccion.size()))
          out += fraccion[static_cast<std::size_t>(indiceFraccion)];
        ++indiceFraccion;
        break;
    }
  }
  return out;
}

void Numero(std::string& out, int valor, int ancho) {
  std::string s = std::to_string(valor);
  // Zero-pads to ancho; a longer number is left as it is.
  if (static_cast<int>(s.size()) < ancho) s.insert(0, static_cast<std::size_t>(ancho) - s.size(), '0');
  out += s;
}

// Up to 15 significant digits, exponent form for very large or small values.
std::string FormaGeneral(double x, char decimal) {
  char buf[64];
  // Precision 15 means significant digits; the exponent letter is upper-cased below.
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
  std::string s(buf, r.ptr);
  for (char& c : s) {
    if (c == '.') c = decimal;
    if (c == 'e') c = 'E';
  }
  return s;
}

char Minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string FormateaNumero(double x, std::string_view patron, char decimal, char miles) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  if (patron.empty()) return FormaGeneral(x, decimal);
  const std::vector<std::string_view> secciones = Secciones(patron);
  const bool negativo = x < 0;
  // The negative section is used only when present and non-empty. It then formats |x| with no
  // added sign.
  std::size_t indice = negativo && secciones.size() >= 2 && !secciones[1].empty() ? 1 : 0;
  PatronNumero p = AnalizaSeccion(secciones[indice]);
  Decimal d = Redondea(x, p.maximoFraccion);
  // If the value rounds to zero, the zero section takes over, else the first. d is then zero, so
  // no "-" is added: -0.004 with "0.00;(0.00)" gives "0.00".
  if (d.cero) {
    indice = secciones.size() >= 3 && !secciones[2].empty() ? 2 : 0;
    p = AnalizaSeccion(secciones[indice]);
    d = Redondea(0.0, p.maximoFraccion);
  }
  std::string out = Compone(p, d, decimal, miles);
  // The sign is added only when the first section serves a negative value.
  if (negativo && indice == 0 && !d.cero) out.insert(out.begin(), '-');
  return out;
}

std::string FormateaFechaHora(double fechaHora, std::string_view patron, char separadorFecha, char separadorHora) {
  const TFechaHoraDesglosada f = DesglosaFechaHora(fechaHora);
  // The no-value marker and out-of-range values give an empty text.
  if (!f.valida) return {};
  std::string out;
  bool trasHora = false;  // the last token was an hour: "m" means minutes
  for (std::size_t i = 0; i < patron.size();) {
    const char c = patron[i];
    if (c == '\'' || c == '"') {
      const std::size_t fin = patron.find(c, i + 1);
      const std::size_t hasta = fin == std::string_view::npos ? patron.size() : fin;
      out.append(patron.substr(i + 1, hasta - i - 1));
      // i is set past the closing quote; an unclosed quote ends the scan.
      i = hasta + 1;
      continue;
    }
    const char letra = Minuscula(c);
    if (letra != 'y' && letra != 'm' && letra != 'd' && letra != 'h' && letra != 'n' && letra != 's' && letra != 'z') {
      if (c == '/')
        out += separadorFecha;
      else if (c == ':')
        out += separadorHora;
      else
        out += c;
      ++i;
      continue;
    }
    std::size_t cuenta = 1;
    while (i + cuenta < patron.size() && Minuscula(patron[i + cuenta]) == letra) ++cuenta;
    i += cuenta;
    // Any run of two or more pads to two digits.
    const int ancho = cuenta >= 2 ? 2 : 1;
    switch (letra) {
      case 'y':
        // Three or more "y" give the four-digit year, so "yyy" acts like "yyyy".
        if (cuenta <= 2)
          Numero(out, f.anyo % 100, 2);
        else
          Numero(out, f.anyo, 4);
        break;
      case 'm': Numero(out, trasHora ? f.minuto : f.mes, ancho); break;
      case 'd': Numero(out, f.dia, ancho); break;
      case 'h': Numero(out, f.hora, ancho); break;
      case 'n': Numero(out, f.minuto, ancho); break;
      case 's': Numero(out, f.segundo, ancho); break;
      // "z" and "zz" are unpadded; three or more pad to 3.
      case 'z': Numero(out, f.milisegundo, cuenta >= 3 ? 3 : 1); break;
    }
    // Only letter tokens reset trasHora. Separators and quoted text keep it, so in "hh:mm" the
    // "mm" is minutes.
    trasHora = letra == 'h';
  }
  return out;
}

std::string FormateaNumero(double x, std::string_view patron) {
  // The separators are read from FormatoProceso on each call.
  const TFormatoProceso& formato = FormatoProceso();
  return FormateaNumero(x, patron, formato.separadorDecimal, formato.separadorMiles);
}

std::string FormateaFechaHora(double fechaHora, std::string_view patron) {
  const TFormatoProceso& formato = FormatoProceso();
  return FormateaFechaHora(fechaHora, patron, formato.separadorFecha, formato.separadorHora);
}

}  // namespace tk
