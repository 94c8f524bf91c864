/*
 * Implements tVariantQuz, a tagged value whose Tipo picks which of Entero, Doble, Texto or Blob
 * holds its content, along with its conversions, comparisons, sum and difference, text formatting
 * and a list that can keep values sorted. Each conversion target has one Core routine that reports
 * failure by its return value; the strict getters turn a failure into EQuz through
 * ErrorConversion, and the Def getters return their default instead. Ordering goes through Igual
 * and Menor, and the operators, ComparaVariants and the sorted insert of tVariantQuzList::Anyade
 * all build on those two. Text output goes through FormateaVariant, with TextoVariant giving
 * display text and TextoCanonico the text used for ordering, sum and difference.
 */
#include "data/core/variant.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "toolkit/core/dates.h"
#include "toolkit/core/format_patterns.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/process_format.h"
#include "toolkit/core/text_utils.h"

namespace bd {

// constinit makes this constant ready before any dynamic initializer that might return it; default
// members give Nulo true and vtqNull.
constinit const tVariantQuz VariantNulo{};

namespace {

constexpr int kSinCasoNiAcentos = tk::kOpcSinCaso | tk::kOpcSinAcentos;

bool EsTexto(tVarTypeQuz t) { return t == vtqStr || t == vtqMemo; }
bool EsBoolOEntero(tVarTypeQuz t) { return t == vtqBool || t == vtqInt; }
// vtqReal .. vtqTime: the kinds held in Doble.
bool EsDoble(tVarTypeQuz t) { return t >= vtqReal && t <= vtqTime; }
bool EsReal(tVarTypeQuz t) { return t == vtqReal || t == vtqCurr; }
// Relies on the enum order vtqDateTime 7, vtqDate 8, vtqTime 9; EsDoble relies on vtqReal 5
// through 9 as well, so a kind inserted between them changes both tests.
bool EsFecha(tVarTypeQuz t) { return t >= vtqDateTime && t <= vtqTime; }
bool EsNumero(tVarTypeQuz t) { return EsBoolOEntero(t) || EsDoble(t); }

// [[noreturn]] lets a caller place this on a failure path with nothing after it, as ComoFecha does
// for an unreadable text.
[[noreturn]] void ErrorConversion(const tVariantQuz& v, const char* destino) {
  throw EQuz(std::string("El variant no se puede convertir en ") + destino + "\r\n" + v.TextoDepuracion());
}

// Nearest integer, halves to even; false for NaN and values beyond 32 bits.
bool EnteroCercano(double x, std::int32_t& n) {
  // std::nearbyint follows the current rounding mode; under the default mode 2.5 gives 2 and 3.5
  // gives 4.
  const double r = std::nearbyint(x);
  // Written as a negated range test so that NaN, which fails every comparison, is rejected along
  // with values outside 32 bits.
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return false;
  n = static_cast<std::int32_t>(r);
  return true;
}

// The platform's float conversion under the process separators: blanks trimmed, a sign,
// digits with the decimal separator and an exponent; no thousands separators.
bool LeeRealLocal(std::string_view texto, double& valor) {
  const tk::TFormatoProceso& f = tk::FormatoProceso();
  std::string s = tk::Recorta(texto);
  // With '.' for thousands and ',' for decimals, "1.234,5" is rejected here rather than read with
  // a misplaced separator.
  if (f.separadorMiles != f.separadorDecimal && s.find(f.separadorMiles) != std::string::npos) return false;
  // tk::LeeRealC only takes '.', so a local decimal separator is swapped in: with ',' the text
  // "1,5" becomes "1.5", and a text holding '.' is rejected.
  if (f.separadorDecimal != '.') {
    if (s.find('.') != std::string::npos) return false;
    const std::size_t p = s.find(f.separadorDecimal);
    if (p != std::string::npos) s[p] = '.';
  }
  return tk::LeeRealC(s, valor);
}

// Plain 32-bit integer conversion of a text; TextoAEnteroDef only tells failure by its
// default, so two defaults are tried.
bool LeeEnteroPlano(std::string_view texto, std::int32_t& n) {
  const int a = tk::TextoAEnteroDef(texto, 0);
  // "0" yields 0 under both defaults and is accepted, while "abc" yields 0 and then 1, which marks
  // it unparseable.
  if (a == 0 && tk::TextoAEnteroDef(texto, 1) == 1) return false;
  n = a;
  return true;
}

bool ComoEnteroCore(const tVariantQuz& v, std::int32_t& n) {
  if (v.Nulo) return false;
  if (EsBoolOEntero(v.Tipo)) {
    n = v.Entero;
    return true;
  }
  if (EsTexto(v.Tipo)) {
    int x = 0;
    if (!tk::LeeEntero(v.Texto, /*puntoEsDecimal=*/false, /*extraer=*/true, x)) return false;
    n = x;
    return true;
  }
  // A Doble kind rounds rather than truncates: 2.7 gives 3, and a date-time 45000.5 gives 45000 by
  // rounding half to even.
  if (EsDoble(v.Tipo)) return EnteroCercano(v.Doble, n);
  return false;
}

bool ComoRealCore(const tVariantQuz& v, double& x) {
  if (v.Nulo) return false;
  if (EsBoolOEntero(v.Tipo)) {
    x = v.Entero;
    return true;
  }
  // Texts go through the process separators, unlike AsignaDesdeTexto, which takes the decimal
  // choice as a parameter.
  if (EsTexto(v.Tipo)) return LeeRealLocal(v.Texto, x);
  if (EsDoble(v.Tipo)) {
    x = v.Doble;
    return true;
  }
  return false;
}

bool ComoBoolCore(const tVariantQuz& v, bool& b) {
  if (v.Nulo) return false;
  if (EsBoolOEntero(v.Tipo)) {
    b = v.Entero != 0;
    return true;
  }
  if (EsTexto(v.Tipo)) {
    // An empty text and "0" are false; after upper-casing, "NO", "FALSE" and "FALSO" are false
    // too; any other text, such as "2" or "x", is true.
    if (v.Texto.empty() || v.Texto == "0") {
      b = false;
    } else {
      const std::string m = tk::Mayusculas(v.Texto);
      b = !(m == "NO" || m == "FALSE" || m == "FALSO");
    }
    return true;
  }
  if (EsDoble(v.Tipo)) {
    // Values within 0.0001 of zero count as false, so 0.00005 gives false and 0.001 gives true.
    b = std::fabs(v.Doble) > 0.0001;
    return true;
  }
  return false;
}

// Integers, texts and the kinds held in Doble have a date, a date-time and a time.
bool ConvertibleEnFecha(const tVariantQuz& v) {
  // vtqBool is excluded, so ComoFechaHora, ComoFecha and ComoHora raise EQuz for a boolean even
  // though ComoReal accepts it.
  return !v.Nulo && (v.Tipo == vtqInt || EsTexto(v.Tipo) || EsDoble(v.Tipo));
}

// Sort key of a number kind: linear days for the date kinds, whose raw numbers run
// backwards within a day before 1899-12-30.
double ClaveNumerica(const tVariantQuz& v) {
  const double x = v.ComoReal();
  // Before 1899-12-30, -1.25 (six in the morning of the day before) is numerically smaller than
  // -1.0 (midnight of that day) although later, so date kinds are mapped to linear days before
  // comparing.
  return EsFecha(v.Tipo) ? tk::DateTimeToLinearDays(x) : x;
}

std::string Entrecomilla(const std::string& s) {
  std::string r = "'";
  for (const char c : s) {
    r += c;
    // A quote is doubled, so O'Neil becomes 'O''Neil'.
    if (c == '\'') r += '\'';
  }
  return r + "'";
}

void FormateaFecha(double x, std::string& texto, std::string_view formatoFecha, std::string_view formatoHora,
                   std::string_view textoNulo) {
  // The missing-date marker shows as the caller's null text, not as a formatted date.
  if (x == tk::kSinFecha) {
    texto = textoNulo;
    return;
  }
  // The absolute fraction: before 1899-12-30 the fraction is negative.
  if (std::fabs(x - std::trunc(x)) < 1e-10) {
    texto = tk::FormateaFechaHora(x, formatoFecha);
    return;
  }
  // Only a value with a fraction gets the time part: 45000.0 uses formatoFecha alone, 45000.5 uses
  // formatoFecha, a space and formatoHora.
  std::string patron(formatoFecha);
  patron += ' ';
  patron += formatoHora;
  texto = tk::FormateaFechaHora(x, patron);
  // Date and time formats each enclosed in '#' make one enclosed date-time.
  const std::size_t p = texto.find("# #");
  // The later '#' is erased first so that p still points at the earlier one: "#01/02/2024#
  // #10:00#" becomes "#01/02/2024 10:00#".
  if (p != std::string::npos) {
    texto.erase(p + 2, 1);
    texto.erase(p, 1);
  }
}

tVariantQuz Opera(const tVariantQuz& izq, const tVariantQuz& der, bool suma) {
  // A blob on either side, or nulls on both, give the untyped VariantNulo.
  if ((izq.Nulo && der.Nulo) || izq.Tipo == vtqBlob || der.Tipo == vtqBlob) return VariantNulo;
  tVariantQuz a = izq;
  tVariantQuz b = der;
  // One null side becomes an empty value of the other side's kind, so null + 5 gives 5 and null +
  // "x" gives "x"; Tipo is set before VaciaContenido so an empty date gets kSinFecha.
  if (a.Nulo) {
    a.Tipo = b.Tipo;
    a.VaciaContenido();
    a.Nulo = false;
  } else if (b.Nulo) {
    b.Tipo = a.Tipo;
    b.VaciaContenido();
    b.Nulo = false;
  }
  tVariantQuz r;
  // Text wins over every other kind: integer 1 plus text "a" gives memo "1a", and the numbers are
  // written by TextoCanonico.
  if (EsTexto(a.Tipo) || EsTexto(b.Tipo)) {
    const std::string ta = TextoCanonico(a);
    const std::string tb = TextoCanonico(b);
    r.Nulo = false;
    r.Tipo = vtqMemo;
    if (suma) {
      r.Texto = ta + tb;
    } else if (tb.empty()) {
      r.Texto = ta;
    } else {
      // Difference of texts removes every non-overlapping occurrence of tb, scanning left to
      // right: "abcab" minus "ab" gives "c", and "aaa" minus "aa" gives "a".
      for (std::size_t i = 0; i < ta.size();) {
        if (ta.compare(i, tb.size(), tb) == 0) {
          i += tb.size();
        } else {
          r.Texto += ta[i];
          ++i;
        }
      }
    }
  } else if (EsDoble(a.Tipo) || EsDoble(b.Tipo)) {
    // A Doble kind on either side makes the result vtqReal, even for dates: date-time 45000.5 plus
    // integer 1 gives real 45001.5.
    const double x = a.ComoReal();
    const double y = b.ComoReal();
    r.AsignaReal(suma ? x + y : x - y);
  } else if (EsBoolOEntero(a.Tipo) || EsBoolOEntero(b.Tipo)) {
    // Two's complement wrap-around without signed overflow.
    const auto x = static_cast<std::uint32_t>(a.ComoEntero());
    const auto y = static_cast<std::uint32_t>(b.ComoEntero());
    // 2147483647 + 1 wraps to -2147483648 through the unsigned arithmetic.
    r.AsignaEntero(static_cast<std::int32_t>(suma ? x + y : x - y));
  } else {
    // Reached when neither side is text, Doble or integer-like, such as two non-null values tagged
    // vtqNull; the result is a null of the left side's kind.
    r.Tipo = a.Tipo;
    r.AsignaNulo();
  }
  return r;
}

}  // namespace

void tVariantQuz::AsignaEntero(std::int32_t n) {
  Nulo = false;
  Tipo = vtqInt;
  Entero = n;
}

void tVariantQuz::AsignaTexto(std::string s) {
  Nulo = false;
  Tipo = vtqStr;
  Texto = std::move(s);
}

void tVariantQuz::AsignaBool(bool b) {
  Nulo = false;
  Tipo = vtqBool;
  Entero = b ? 1 : 0;
}

void tVariantQuz::AsignaFechaHora(double x) {
  Nulo = false;
  Tipo = vtqDateTime;
  Doble = x;
}

void tVariantQuz::AsignaHora(double x) {
  Nulo = false;
  Tipo = vtqTime;
  Doble = x;
}

void tVariantQuz::AsignaReal(double x) {
  Nulo = false;
  Tipo = vtqReal;
  Doble = x;
}

tVariantQuz tVariantQuz::DesdeEntero(std::int32_t n) {
  tVariantQuz v;
  v.AsignaEntero(n);
  return v;
}

tVariantQuz tVariantQuz::DesdeTexto(std::string s) {
  tVariantQuz v;
  v.AsignaTexto(std::move(s));
  return v;
}

tVariantQuz tVariantQuz::DesdeBool(bool b) {
  tVariantQuz v;
  v.AsignaBool(b);
  return v;
}

tVariantQuz tVariantQuz::DesdeFechaHora(double x) {
  tVariantQuz v;
  v.AsignaFechaHora(x);
  return v;
}

tVariantQuz tVariantQuz::DesdeHora(double x) {
  tVariantQuz v;
  v.AsignaHora(x);
  return v;
}

tVariantQuz tVariantQuz::DesdeReal(double x) {
  tVariantQuz v;
  v.AsignaReal(x);
  return v;
}

void tVariantQuz::AsignaNulo() {
  Nulo = true;
  VaciaContenido();
}

void tVariantQuz::VaciaContenido() {
  Texto.clear();
  Entero = 0;
  // Reads Tipo, so a caller that changes the kind must set Tipo first; vtqTime empties to 0.0, not
  // kSinFecha.
  Doble = (Tipo == vtqDateTime || Tipo == vtqDate) ? tk::kSinFecha : 0.0;
  Blob.reset();
}

std::int32_t tVariantQuz::ComoEntero() const {
  std::int32_t n = 0;
  if (!ComoEnteroCore(*this, n)) ErrorConversion(*this, "entero");
  return n;
}

std::int32_t tVariantQuz::ComoEnteroDef(std::int32_t defecto) const {
  std::int32_t n = 0;
  return ComoEnteroCore(*this, n) ? n : defecto;
}

double tVariantQuz::ComoReal() const {
  double x = 0;
  if (!ComoRealCore(*this, x)) ErrorConversion(*this, "número real");
  return x;
}

double tVariantQuz::ComoRealDef(double defecto) const {
  double x = 0;
  return ComoRealCore(*this, x) ? x : defecto;
}

bool tVariantQuz::ComoBool() const {
  bool b = false;
  if (!ComoBoolCore(*this, b)) ErrorConversion(*this, "boolean");
  return b;
}

bool tVariantQuz::ComoBoolDef(bool defecto) const {
  bool b = false;
  return ComoBoolCore(*this, b) ? b : defecto;
}

double tVariantQuz::ComoFechaHora() const {
  if (!ConvertibleEnFecha(*this)) ErrorConversion(*this, "fecha y hora");
  // An integer is a whole day count, so 45000 is midnight of that day.
  if (Tipo == vtqInt) return Entero;
  if (EsTexto(Tipo)) return tk::TextoAFechaHora(Texto);
  return Doble;
}

double tVariantQuz::ComoFecha() const {
  if (!ConvertibleEnFecha(*this)) ErrorConversion(*this, "fecha");
  if (Tipo == vtqInt) return Entero;
  if (EsTexto(Tipo)) {
    double f = 0;
    // Tries tk::LeeFecha and then tk::LeeFechaISO; if neither reads the text, ErrorConversion
    // raises.
    if (tk::LeeFecha(Texto, f) || tk::LeeFechaISO(Texto, f)) return f;
    ErrorConversion(*this, "fecha");
  }
  // Truncation goes toward zero: -1.25 gives -1.
  return std::trunc(Doble);
}

double tVariantQuz::ComoHora() const {
  if (!ConvertibleEnFecha(*this)) ErrorConversion(*this, "hora");
  // An integer carries no time of day.
  if (Tipo == vtqInt) return 0.0;
  if (EsTexto(Tipo)) return tk::TextoAHora(Texto, 0.0, 0.0);
  // The sign is kept: 45000.25 gives 0.25 and -1.25 gives -0.25.
  return Doble - std::trunc(Doble);
}

std::int32_t tVariantQuz::AEntero() const {
  std::int32_t n = 0;
  // && binds tighter than ?:, so only a non-null text takes the plain parser; every other case
  // uses the same path as ComoEntero.
  const bool ok = !Nulo && EsTexto(Tipo) ? LeeEnteroPlano(Texto, n) : ComoEnteroCore(*this, n);
  if (!ok) ErrorConversion(*this, "entero");
  return n;
}

bool tVariantQuz::ABool() const {
  // Unlike ComoBool, a text such as "NO" or "false" is true here.
  if (!Nulo && EsTexto(Tipo)) return !Texto.empty() && Texto != "0";
  return ComoBool();
}

bool tVariantQuz::EsNumerico() const { return EsNumero(Tipo); }

void tVariantQuz::CambiaTipo(tVarTypeQuz nuevoTipo) {
  // A null only changes its tag, since there is no content to convert.
  if (Tipo == nuevoTipo) return;
  if (Nulo) {
    Tipo = nuevoTipo;
    return;
  }
  switch (nuevoTipo) {
    // The old content fields are kept; only Nulo and the tag change.
    case vtqNull: Nulo = true; break;
    // Each conversion reads the old kind's fields before Tipo is overwritten at the end; a throw
    // leaves both Tipo and the target field untouched.
    case vtqBool: Entero = ComoBool() ? 1 : 0; break;
    case vtqInt: Entero = ComoEntero(); break;
    case vtqStr:
    case vtqMemo: Texto = TextoVariant(*this); break;
    case vtqReal:
    case vtqCurr: Doble = ComoReal(); break;
    // Texts parse with the date and time parsers; other kinds take their number through ComoReal,
    // so integer 45000 becomes that day at midnight.
    case vtqDateTime: Doble = EsTexto(Tipo) ? tk::TextoAFechaHora(Texto) : ComoReal(); break;
    case vtqDate: Doble = EsTexto(Tipo) ? tk::TextoAFecha(Texto, tk::kSinFecha) : ComoReal(); break;
    case vtqTime: Doble = EsTexto(Tipo) ? tk::TextoAHora(Texto, 0.0, 0.0) : ComoReal(); break;
    case vtqBlob: {
      // A 32-bit little-endian byte count, then the display text's bytes.
      const std::string t = TextoVariant(*this);
      auto bytes = std::make_shared<std::vector<std::uint8_t>>();
      const auto n = static_cast<std::uint32_t>(t.size());
      bytes->resize(4 + t.size());
      // The count is written low byte first: a 3-byte text gives 03 00 00 00 followed by its three
      // bytes.
      for (std::size_t i = 0; i < 4; ++i) (*bytes)[i] = static_cast<std::uint8_t>(n >> (8 * i));
      std::copy(t.begin(), t.end(), bytes->begin() + 4);
      Blob = std::move(bytes);
      break;
    }
  }
  // Set last, because the conversions above dispatch on the old kind.
  Tipo = nuevoTipo;
}

void tVariantQuz::AsignaDesdeTexto(std::string_view texto, int maxBytes, std::string_view simboloMoneda,
                                   bool puntoDecimal, bool extraeNumero) {
  // Booleans and short texts never become null from text; other kinds do for an empty text or
  // "null" in any case or accent.
  if (Tipo == vtqBool || Tipo == vtqStr)
    Nulo = false;
  else
    Nulo = texto.empty() || tk::TextosIguales(texto, "null", kSinCasoNiAcentos);
  // An empty date or time is the no-value date or midnight, not null.
  if (texto.empty() && EsFecha(Tipo)) {
    // Set explicitly because the empty text made Nulo true just above.
    Nulo = false;
    Doble = Tipo == vtqTime ? 0.0 : tk::kSinFecha;
    return;
  }
  if (Nulo) return;
  switch (Tipo) {
    case vtqBool: {
      bool falso = false;
      for (const char* palabra : {"false", "falso", "no", "0"})
        falso = falso || tk::TextosIguales(texto, palabra, kSinCasoNiAcentos);
      // Any text matching none of the four words is true, including "x" and, since it matches
      // none, the empty text.
      Entero = falso ? 0 : 1;
      break;
    }
    case vtqInt: {
      std::string t(texto);
      // Only ASCII letters are upper-cased, so "si" maps to 1 while an accented form is left for
      // tk::LeeEntero.
      for (char& c : t)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      std::string_view numero = t;
      if (t == "TRUE" || t == "SI") numero = "1";
      if (t == "FALSE" || t == "NO") numero = "0";
      int n = 0;
      if (tk::LeeEntero(numero, puntoDecimal, extraeNumero, n))
        Entero = n;
      else
        Nulo = true;
      break;
    }
    case vtqStr:
    // Texts are cut to maxBytes by tk::RecortaBytes.
    case vtqMemo: Texto = tk::RecortaBytes(texto, maxBytes); break;
    case vtqReal: {
      double x = 0;
      if (tk::LeeReal(texto, puntoDecimal, extraeNumero, x))
        Doble = x;
      else
        Nulo = true;
      break;
    }
    case vtqCurr: {
      double x = 0;
      if (tk::LeeMoneda(texto, simboloMoneda, puntoDecimal, x))
        Doble = x;
      else
        Nulo = true;
      break;
    }
    // A date or time text that does not parse gives kSinFecha rather than null, unlike the number
    // kinds above.
    case vtqDateTime: Doble = tk::TextoAFechaHoraDef(texto, tk::kSinFecha); break;
    case vtqDate: Doble = tk::TextoAFechaDef(texto, tk::kSinFecha); break;
    case vtqTime: Doble = tk::TextoAHoraDef(texto, tk::kSinFecha); break;
    case vtqNull:
    case vtqBlob: break;
  }
}

std::string tVariantQuz::TextoDepuracion() const {
  char real[32];
  // std::to_chars writes the shortest text that reads back as the same double; 32 chars covers any
  // double.
  const auto r = std::to_chars(real, real + sizeof real, Doble);
  std::string texto = "[";
  texto += NombreTipoVariant(Tipo);
  texto += Nulo ? " nulo]" : "]";
  texto += "; int = ";
  texto += std::to_string(Entero);
  texto += "; real = ";
  texto.append(real, r.ptr);
  texto += "; str = ";
  texto += Texto;
  return texto;
}

bool tVariantQuz::Igual(const tVariantQuz& otro) const {
  // A null equals only another null, whatever the kinds.
  if (Nulo || otro.Nulo) return Nulo && otro.Nulo;
  const tVarTypeQuz a = Tipo;
  const tVarTypeQuz b = otro.Tipo;
  // Pairs in one group compare by the left kind's rule below; text with text, real with currency,
  // date kinds together, boolean with integer.
  const bool mismoGrupo = a == b || (EsTexto(a) && EsTexto(b)) || (EsReal(a) && EsReal(b)) ||
                          (EsFecha(a) && EsFecha(b)) || (EsBoolOEntero(a) && EsBoolOEntero(b));
  if (!mismoGrupo) {
    // Other pairs: numbers compare by value, anything else differs.
    return EsNumero(a) && EsNumero(b) && ComoReal() == otro.ComoReal();
  }
  switch (a) {
    case vtqBool: return (Entero != 0) == (otro.Entero != 0);
    case vtqInt: return Entero == otro.Entero;
    case vtqStr:
    case vtqMemo: return Texto == otro.Texto;
    case vtqReal: return Doble == otro.Doble;
    // Currency amounts closer than 0.0001 count as equal.
    case vtqCurr: return std::fabs(Doble - otro.Doble) < 0.0001;
    case vtqDateTime:
    case vtqDate:
    // 1e-7 of a day is about 8.6 milliseconds, so date-times closer than that are equal.
    case vtqTime: return std::fabs(Doble - otro.Doble) < 1e-7;
    // Compares the shared pointers, so two blobs are equal only when they hold the very same
    // bytes, as copies do.
    case vtqBlob: return Blob == otro.Blob;
    default: return false;
  }
}

bool tVariantQuz::Distinto(const tVariantQuz& otro) const { return !Igual(otro); }

bool tVariantQuz::Menor(const tVariantQuz& otro) const {
  // Nulls sort first; two nulls are not less than each other.
  if (otro.Nulo) return false;
  if (Nulo) return true;
  // The canonical text of a text is the text itself.
  if (EsTexto(Tipo) && EsTexto(otro.Tipo)) return Texto < otro.Texto;
  const bool numIzq = EsNumero(Tipo);
  const bool numDer = EsNumero(otro.Tipo);
  // Numbers of any kind compare by ClaveNumerica, so dates order correctly before 1899-12-30.
  if (numIzq && numDer) return ClaveNumerica(*this) < ClaveNumerica(otro);
  double x = 0;
  // A number against a text that reads as a number compares numerically: integer 10 against "9" is
  // not less; a text such as "abc" falls through to text order.
  if (numIzq && LeeRealLocal(TextoCanonico(otro), x)) return ClaveNumerica(*this) < x;
  if (numDer && LeeRealLocal(TextoCanonico(*this), x)) return x < ClaveNumerica(otro);
  // Remaining pairs compare their canonical texts byte by byte, so integer 10 sorts before
  // integer-like text "9" only when the text does not parse.
  return TextoCanonico(*this) < TextoCanonico(otro);
}

bool tVariantQuz::Mayor(const tVariantQuz& otro) const { return otro.Menor(*this); }
// Defined by negation, so two values where neither is less than the other count as both <= and >=.
bool tVariantQuz::MenorOIgual(const tVariantQuz& otro) const { return !Mayor(otro); }
bool tVariantQuz::MayorOIgual(const tVariantQuz& otro) const { return !Menor(otro); }

tVariantQuz tVariantQuz::Suma(const tVariantQuz& otro) const { return Opera(*this, otro, true); }
tVariantQuz tVariantQuz::Resta(const tVariantQuz& otro) const { return Opera(*this, otro, false); }

std::string NombreTipoVariant(tVarTypeQuz tipo) {
  switch (tipo) {
    case vtqBool: return "boolean";
    case vtqInt: return "integer";
    case vtqStr: return "string";
    case vtqMemo: return "memo";
    case vtqReal: return "real";
    case vtqCurr: return "currency";
    case vtqDateTime: return "datetime";
    case vtqDate: return "date";
    case vtqTime: return "time";
    case vtqBlob: return "blob";
    default: return "?";
  }
}

tVariantQuz TextoAVariant(std::string_view texto, tVarTypeQuz tipo) {
  tVariantQuz v;
  switch (tipo) {
    // Each kind is built through a setter, so the result is non-null even when the text does not
    // parse; the parse defaults fill in the value.
    case vtqBool: v.AsignaBool(tk::TextoABool(texto, false)); break;
    case vtqInt: v.AsignaEntero(tk::TextoAEntero(texto, 0, /*puntoEsDecimal=*/false, /*extraer=*/false)); break;
    case vtqStr:
    case vtqMemo: v.AsignaTexto(std::string(texto)); break;
    case vtqReal:
    // Currency is stored as vtqReal here.
    case vtqCurr: v.AsignaReal(tk::TextoARealAuto(texto, 0.0, false)); break;
    case vtqDateTime: v.AsignaFechaHora(tk::TextoAFechaHoraDef(texto, tk::kSinFecha)); break;
    case vtqDate: {
      double f = 0;
      if (!tk::LeeFecha(texto, f) && !tk::LeeFechaAMD(texto, f)) f = tk::kSinFecha;
      // The date and time branches both use AsignaFechaHora, so their result is tagged
      // vtqDateTime; a date text tries LeeFecha then LeeFechaAMD before falling back to kSinFecha.
      v.AsignaFechaHora(f);
      break;
    }
    case vtqTime: {
      double h = 0;
      // An unreadable time becomes 0.0, midnight.
      if (!tk::LeeHora(texto, h)) h = 0.0;
      v.AsignaFechaHora(h);
      break;
    }
    // vtqNull and vtqBlob keep the default Nulo true with the requested tag.
    default: v.Tipo = tipo; break;
  }
  return v;
}

void FormateaVariant(const tVariantQuz& valor, std::string& texto, bool entrecomillaTextos, bool puntoDecimal,
                     std::string_view formatoFecha, std::string_view formatoHora, std::string_view formatoEntero,
                     std::string_view formatoReal, std::string_view formatoMoneda, std::string_view textoSi,
                     std::string_view textoNo, std::string_view textoNulo) {
  if (valor.Nulo) {
    texto = textoNulo;
    return;
  }
  switch (valor.Tipo) {
    // A boolean tests Entero against zero, so any non-zero Entero shows as textoSi.
    case vtqBool: texto = valor.Entero != 0 ? textoSi : textoNo; break;
    case vtqInt: texto = tk::FormateaRealSep(valor.Entero, formatoEntero, puntoDecimal); break;
    case vtqReal: texto = tk::FormateaRealSep(valor.Doble, formatoReal, puntoDecimal); break;
    case vtqCurr: texto = tk::FormateaRealSep(valor.Doble, formatoMoneda, puntoDecimal); break;
    case vtqStr:
    case vtqMemo: texto = entrecomillaTextos ? Entrecomilla(valor.Texto) : valor.Texto; break;
    case vtqDateTime:
    case vtqDate: FormateaFecha(valor.Doble, texto, formatoFecha, formatoHora, textoNulo); break;
    case vtqTime: texto = tk::FormateaFechaHora(valor.Doble, formatoHora); break;
    // Upper case when bytes are attached, lower case when the blob pointer is empty.
    case vtqBlob: texto = valor.Blob ? "(BLOB)" : "(blob)"; break;
    // A non-null value tagged vtqNull shows as the null text.
    default: texto = textoNulo; break;
  }
}

void VariantATexto(const tVariantQuz& valor, std::string& texto, bool entrecomillaTextos, bool puntoDecimal,
                   std::string_view formatoFecha, std::string_view formatoHora, std::string_view formatoEntero,
                   std::string_view formatoReal, std::string_view formatoMoneda, std::string_view textoSi,
                   std::string_view textoNo, std::string_view textoNulo) {
  FormateaVariant(valor, texto, entrecomillaTextos, puntoDecimal, formatoFecha, formatoHora, formatoEntero, formatoReal,
                  formatoMoneda, textoSi, textoNo, textoNulo);
}

std::string TextoVariant(const tVariantQuz& valor) {
  std::string t;
  // puntoDecimal false selects ',' for decimals and '.' for thousands.
  FormateaVariant(valor, t, /*entrecomillaTextos=*/false, /*puntoDecimal=*/false, "DD/MM/YYYY", "hh:nn:ss", "#,##0",
                  "#,##0.00", "#,##0.00 €", "SÍ", "NO", "");
  return t;
}

std::string TextoCanonico(const tVariantQuz& valor) {
  std::string t;
  // Fixed formats keep this text stable across process settings so that ordering, sum and
  // difference do not depend on the locale.
  FormateaVariant(valor, t, /*entrecomillaTextos=*/false, /*puntoDecimal=*/true, "YYYY-MM-DD", "hh:nn:ss", "0",
                  "0.##########", "0.00", "True", "False", "");
  return t;
}

std::string CadenaHEX(const tVariantQuz& valor) {
  // Null is checked before the kind, so a null of any kind gives "" rather than raising.
  if (valor.Nulo) return "";
  if (valor.Tipo != vtqBlob) throw EQuz("CadenaHEX: el variant no es de tipo blob");
  if (!valor.Blob) return "";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string r;
  r.reserve(valor.Blob->size() * 2);
  for (const std::uint8_t b : *valor.Blob) {
    // High nibble first: byte 0xA5 gives "A5".
    r += kHex[b >> 4];
    r += kHex[b & 0x0F];
  }
  return r;
}

tVarTypeQuz TipoVariantDeVarType(int codigo) {
  switch (codigo) {
    case 2:
    case 3:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return vtqInt;
    case 4:
    case 5:
    case 14: return vtqReal;
    case 6: return vtqCurr;
    case 7: return vtqDate;
    case 11: return vtqBool;
    // Codes not listed become vtqStr, except the range 0x2000 to 0x2064, which becomes vtqBlob.
    default: return codigo >= 0x2000 && codigo <= 0x2064 ? vtqBlob : vtqStr;
  }
}

tVarTypeQuz TipoVariantDeFieldType(int ordinal) {
  switch (ordinal) {
    case 2:
    case 3:
    case 4:
    case 14: return vtqInt;
    case 5: return vtqBool;
    case 6:
    case 7:
    case 8: return vtqReal;
    case 9:
    case 11: return vtqDate;
    case 10: return vtqTime;
    case 12:
    case 13:
    case 15: return vtqBlob;
    // Ordinals not listed become vtqStr, except 17 to 39, which become vtqBlob.
    default: return ordinal >= 17 && ordinal <= 39 ? vtqBlob : vtqStr;
  }
}

int ComparaVariants(const tVariantQuz& a, const tVariantQuz& b) {
  // Igual is asked first so that values within its tolerances give 0 even when Menor would order
  // them.
  if (a.Igual(b)) return 0;
  return a.Menor(b) ? -1 : 1;
}

int ComparaVariantsSinCaso(const tVariantQuz& a, const tVariantQuz& b, bool sinCaso) {
  // Only vtqStr pairs take the collation; vtqMemo values always go through ComparaVariants.
  if (sinCaso && a.Tipo == vtqStr && b.Tipo == vtqStr) return tk::ComparaColacionSinCaso(a.Texto, b.Texto);
  return ComparaVariants(a, b);
}

int ComparaVariantsOpciones(const tVariantQuz& a, const tVariantQuz& b, bool ignoraCaso, bool ignoraAcentos) {
  if ((ignoraCaso || ignoraAcentos) && a.Tipo == vtqStr && b.Tipo == vtqStr) {
    // Both options together use the case- and accent-blind collation; case alone uses a case-blind
    // comparison; accents alone use the plain collation.
    if (ignoraCaso && ignoraAcentos) return tk::ComparaColacionSinCaso(a.Texto, b.Texto);
    if (ignoraCaso) return tk::ComparaCadenasSinCaso(a.Texto, b.Texto);
    return tk::ComparaColacion(a.Texto, b.Texto);
  }
  return ComparaVariants(a, b);
}

int ComparaTextosVariantSinCaso(const tVariantQuz& a, const tVariantQuz& b) {
  // Reads Texto whatever the kinds, so non-text values compare by their possibly empty Texto
  // field.
  return tk::ComparaColacionSinCaso(a.Texto, b.Texto);
}

std::int32_t tVariantQuzList::Cuenta() const { return static_cast<std::int32_t>(Valores.size()); }

tVariantQuz tVariantQuzList::Valor(std::int32_t indice) const {
  // Checked against the int32 count before indexing, so a negative index is rejected and never
  // reaches size_t.
  if (indice < 0 || indice >= Cuenta())
    throw std::out_of_range("tVariantQuzList.Valor: índice fuera de rango (" + std::to_string(indice) + ")");
  return Valores[static_cast<std::size_t>(indice)];
}

std::int32_t tVariantQuzList::Anyade(const tVariantQuz& valor) {
  const std::int32_t n = Cuenta();
  std::int32_t lugar = n;
  // An unsorted list, or an empty one, appends at the end.
  if (Ordenada && n > 0) {
    std::int32_t bajo = 0;
    std::int32_t alto = n - 1;
    std::int32_t medio = 0;
    int c = 0;
    while (bajo <= alto) {
      medio = bajo + (alto - bajo) / 2;
      // Case and accent options apply only when both values are vtqStr, through
      // ComparaVariantsOpciones.
      c = ComparaVariantsOpciones(Valores[static_cast<std::size_t>(medio)], valor, !SensibleMayusculas,
                                  !SensibleAcentos);
      // On an equal value medio stays on it, so the new value is placed before that equal one.
      if (c == 0) break;
      if (c < 0)
        bajo = medio + 1;
      else
        alto = medio - 1;
    }
    // After a miss, c is the last comparison: inserting 4 into [1,3,5] compares 3 (less), then 5
    // (greater), ending with medio 2 and c positive, so it goes at index 2.
    lugar = c < 0 ? medio + 1 : medio;
  }
  Valores.insert(Valores.begin() + lugar, valor);
  return lugar;
}

std::int32_t tVariantQuzList::AnyadeEntero(std::int32_t n) { return Anyade(tVariantQuz::DesdeEntero(n)); }
std::int32_t tVariantQuzList::AnyadeTexto(std::string s) { return Anyade(tVariantQuz::DesdeTexto(std::move(s))); }
std::int32_t tVariantQuzList::AnyadeReal(double x) { return Anyade(tVariantQuz::DesdeReal(x)); }
std::int32_t tVariantQuzList::AnyadeFechaHora(double x) { return Anyade(tVariantQuz::DesdeFechaHora(x)); }
std::int32_t tVariantQuzList::AnyadeBool(bool b) { return Anyade(tVariantQuz::DesdeBool(b)); }

}  // namespace bd
