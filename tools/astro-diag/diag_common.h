#pragma once
// Shared pieces of the astro-diag commands: argument lists, moment texts and the key/value
// (or JSON) output. Usage errors are reported by throwing ErrorUso, which main turns into
// exit code 2.

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "astro/time_scales.h"

namespace diag {

inline constexpr int kSalidaOk = 0;
inline constexpr int kSalidaError = 1;  // computation error, message on stderr
inline constexpr int kSalidaUso = 2;    // usage error

struct ErrorUso : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "--name value" options and bare "--flag"s. `conValor` lists the options that take a value,
// `banderas` the flags; anything else is a usage error. An option given twice keeps every
// value, in order.
class TArgumentos {
 public:
  TArgumentos(const std::vector<std::string>& args, const std::vector<std::string>& conValor,
              const std::vector<std::string>& banderas);
  bool Tiene(const std::string& nombre) const;
  // The last value; ErrorUso when missing.
  const std::string& Valor(const std::string& nombre) const;
  std::vector<std::string> Valores(const std::string& nombre) const;
  double Real(const std::string& nombre) const;
  int Entero(const std::string& nombre) const;

 private:
  std::multimap<std::string, std::string> valores_;
};

// "YYYY-MM-DDThh:mm[:ss[.fff]]", proleptic Gregorian, years 1..9999; with `conJD` also
// "jd:<Julian day>". ErrorUso when it does not read.
astro::TFechaHora LeeMomento(const std::string& texto, bool conJD);
// "YYYY-MM-DDThh:mm:ss", with ".fff" when the milliseconds are not 0.
std::string TextoMomento(astro::TFechaHora fechaHora);
std::string TextoMomentoSegundos(int64_t segundosUnix);

// Shortest text that reads back to the same double, C locale.
std::string TextoReal(double x);
// Fixed decimals, C locale.
std::string TextoReal(double x, int decimales);

// Keys and values in order; printed as "key value" lines or one JSON object.
class TSalida {
 public:
  void Texto(const std::string& clave, const std::string& valor);
  void Numero(const std::string& clave, const std::string& valor);
  void Escribe(bool json) const;

 private:
  struct TPar {
    std::string clave;
    std::string valor;
    bool numero;
  };
  std::vector<TPar> pares_;
};

}  // namespace diag
