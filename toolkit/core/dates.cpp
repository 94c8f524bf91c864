/*
 * Date-time arithmetic, parsing and formatting over the clock seam's day numbers. Before day zero
 * the time is stored as the absolute fraction, so arithmetic first converts to a linear day count,
 * works there and converts back. Parsing normalises the text, splits it at the digits before the
 * first colon into a date part and a time part, and reads groups of digits; a missing month or
 * year is taken from today through AhoraLocal. Every reader goes through AnalizaFechaHora with
 * different demands. Formatting splits a value with DesglosaFechaHora, which accepts years 1 to
 * 9999 only, and writes the chosen fields with leading zeros.
 */
#include "toolkit/core/dates.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

#include "toolkit/core/civil_days.h"
#include "toolkit/core/clock.h"

namespace tk {
namespace {

// Milliseconds per day; DesglosaFechaHora rounds values to whole milliseconds with it.
constexpr int64_t kMsPorDia = 86400000;
// 0001-01-01 and 9999-12-31 as day numbers.
constexpr int64_t kPrimerDia = DiasDesdeCivil(1, 1, 1) - kDia0DesdeUnix;
constexpr int64_t kUltimoDia = DiasDesdeCivil(9999, 12, 31) - kDia0DesdeUnix;

bool EsBisiesto(int anyo) { return (anyo % 4 == 0 && anyo % 100 != 0) || anyo % 400 == 0; }

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// Groups of digits, each ended by one non-digit character; at most `maximo`.
std::vector<std::string_view> Grupos(std::string_view s, std::size_t maximo) {
  std::vector<std::string_view> grupos;
  std::size_t i = 0;
  while (grupos.size() < maximo && i < s.size()) {
    std::size_t j = i;
    while (j < s.size() && EsDigito(s[j])) ++j;
    grupos.push_back(s.substr(i, j - i));
    i = j + 1;
  }
  return grupos;
}

// The value of a group of digits; false for an empty group or one beyond 32 bits.
bool ValorGrupo(std::string_view grupo, int& valor) {
  if (grupo.empty()) return false;
  int64_t v = 0;
  for (const char c : grupo) {
    v = v * 10 + (c - '0');
    // Checking after each digit stops before a long run of digits can overflow the int64_t.
    if (v > std::numeric_limits<int32_t>::max()) return false;
  }
  valor = static_cast<int>(v);
  return true;
}

// Hours, then minutes and seconds ("0" when their group is empty), as a fraction of a day.
bool AnalizaHora(std::string_view texto, double& hora) {
  const std::vector<std::string_view> g = Grupos(texto, 3);
  int h = 0;
  int m = 0;
  int s = 0;
  if (g.empty() || !ValorGrupo(g[0], h)) return false;
  // An empty group counts as zero, so "12:" reads as 12:00:00.
  if (g.size() > 1 && !g[1].empty() && !ValorGrupo(g[1], m)) return false;
  if (g.size() > 2 && !g[2].empty() && !ValorGrupo(g[2], s)) return false;
  if (h > 23 || m > 59 || s > 59) return false;
  hora = (h * 3600.0 + m * 60.0 + s) / 86400.0;
  return true;
}

bool AnalizaFecha(std::string_view texto, bool diaPrimero, double& fecha) {
  std::vector<std::string_view> g = Grupos(texto, 3);
  // Padding to three groups lets the code index missing groups as empty views.
  g.resize(3);
  // Year-first text becomes day-first once the first and third groups are swapped, so the code
  // below handles one order only.
  if (!diaPrimero) std::swap(g[0], g[2]);
  int g1 = 0;
  int g3 = 0;
  // A first group that cannot be a day (over 31), with a third that can, is read the other way
  // round: with day-first reading, groups 100, 2 and 5 become day 5 of month 2 of year 100.
  if (!g[0].empty() && !g[2].empty() && ValorGrupo(g[0], g1) && ValorGrupo(g[2], g3) && g1 > 31 && g3 < 32)
    std::swap(g[0], g[2]);

  const TFechaHoraDesglosada hoy = DesglosaFechaHora(AhoraLocal());
  int dia = 0;
  int mes = hoy.mes;
  int anyo = hoy.anyo;
  if (!ValorGrupo(g[0], dia)) return false;
  if (!g[1].empty() && !ValorGrupo(g[1], mes)) return false;
  if (!g[2].empty()) {
    if (!ValorGrupo(g[2], anyo)) return false;
    // A year of one or two digits is placed in the 100 years starting 80 years before this year.
    // It goes into desde's century, or the next one when that would fall before desde: with desde
    // ending in 50, 49 lands one century after desde's century and 50 stays in it.
    if (g[2].size() <= 2) {
      const int desde = hoy.anyo - 80;
      anyo += desde - desde % 100;
      if (anyo < desde) anyo += 100;
    }
  }
  // CreaFecha refuses impossible dates, such as day 31 of a 30-day month, and then the parse
  // fails.
  const double f = CreaFecha(dia, mes, anyo, kSinFecha);
  if (f == kSinFecha) return false;
  fecha = f;
  return true;
}

// Demands on AnalizaFechaHora: the day-first order, whether the date is required, whether the time
// is required, and whether at least one of the two is required.
struct Exigencias {
  bool diaPrimero;
  bool fecha;
  bool hora;
  bool una;
};

bool AnalizaFechaHora(std::string_view texto, Exigencias exige, double& resultado) {
  resultado = kSinFecha;
  const std::string t = NormalizaFechaHora(texto);
  const std::string_view s = t;
  std::string_view parteFecha = s;
  std::string_view parteHora;
  // The time begins at the digits just before the first colon: "5 3 10:30" gives the date part "5
  // 3 " and the time part "10:30".
  const std::size_t dosPuntos = s.find(':');
  if (dosPuntos != std::string_view::npos) {
    std::size_t inicio = dosPuntos;
    while (inicio > 0 && EsDigito(s[inicio - 1])) --inicio;
    parteFecha = s.substr(0, inicio);
    parteHora = s.substr(inicio);
  }
  double fecha = 0;
  double hora = 0;
  const bool hayFecha = AnalizaFecha(parteFecha, exige.diaPrimero, fecha);
  const bool hayHora = !parteHora.empty() && AnalizaHora(parteHora, hora);
  // With no date, no time and none of the demands set, the call still succeeds and leaves
  // resultado at kSinFecha; TextoAFechaHora relies on that.
  if ((!hayFecha && exige.fecha) || (!hayHora && exige.hora) || (!hayFecha && !hayHora && exige.una)) return false;
  if (hayFecha && hayHora)
    resultado = CombinaFechaHora(fecha, hora);
  else if (hayFecha)
    resultado = fecha;
  else if (hayHora)
    resultado = hora;
  return true;
}

bool LeeSoloFecha(std::string_view texto, bool diaPrimero, double& fecha) {
  if (!AnalizaFechaHora(texto, {diaPrimero, true, false, true}, fecha)) return false;
  // trunc drops the time. Before day zero it moves toward zero, which keeps the whole part that
  // holds the date.
  fecha = std::trunc(fecha);
  return true;
}

}  // namespace

// -1.25 gives entero -1 and fraccion -0.25, and so -1 + 0.25 = -0.75, a quarter day into day -1. A
// fraction within kToleranciaDias of 0 or -1 snaps to the whole day.
double DateTimeToLinearDays(double fechaHora) {
  if (!(fechaHora < 0)) return fechaHora;
  const double entero = std::trunc(fechaHora);
  const double fraccion = fechaHora - entero;
  if (std::fabs(fraccion) < kToleranciaDias) return entero;
  if (std::fabs(fraccion + 1) < kToleranciaDias) return entero - 1;
  return entero + std::fabs(fraccion);
}

// The inverse of the above: -0.75 gives entero -0 and fraccion -0.75, so 0 - 2 + 0.75 = -1.25.
// Adding 0.0 turns a -0 result into +0.
double LinearDaysToDateTime(double dias) {
  if (!(dias < 0)) return dias;
  const double entero = std::trunc(dias);
  const double fraccion = dias - entero;
  if (std::fabs(fraccion) < kToleranciaDias) return entero + 0.0;
  if (std::fabs(fraccion + 1) < kToleranciaDias) return entero - 1;
  return entero - 2 - fraccion;
}

double SumaDias(double fechaHora, double dias) { return LinearDaysToDateTime(DateTimeToLinearDays(fechaHora) + dias); }

double DiferenciaDias(double a, double b) { return DateTimeToLinearDays(a) - DateTimeToLinearDays(b); }

bool EsPosterior(double a, double b) { return DiferenciaDias(a, b) > 0; }

double CombinaFechaHora(double fecha, double hora) {
  // fabs keeps a time taken from a day before day zero positive.
  const double fraccion = std::fabs(hora - std::trunc(hora));
  return LinearDaysToDateTime(DateTimeToLinearDays(std::trunc(fecha)) + fraccion);
}

int DiasDelMes(int mes, int anyo) {
  static constexpr int kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mes < 1 || mes > 12) return 0;
  return mes == 2 && EsBisiesto(anyo) ? 29 : kDias[mes - 1];
}

double CreaFecha(int dia, int mes, int anyo, double defecto) {
  // Years outside 1 to 9999, months outside 1 to 12 and days past the month's end all return
  // defecto.
  if (anyo <= 0 || anyo > 9999 || mes < 1 || mes > 12 || dia < 1 || dia > DiasDelMes(mes, anyo)) return defecto;
  return static_cast<double>(DiasDesdeCivil(anyo, static_cast<unsigned>(mes), static_cast<unsigned>(dia)) -
                             kDia0DesdeUnix);
}

double PrimeroDeAnyo(int anyo) { return CreaFecha(1, 1, anyo, kSinFecha); }

double CambiaAnyo(double fechaHora, int anyo) {
  const double fecha = std::trunc(fechaHora);
  // Values that are not finite or that lie outside years 1 to 9999 are returned unchanged.
  if (!std::isfinite(fecha) || fecha < kPrimerDia || fecha > kUltimoDia) return fechaHora;
  const FechaCivil c = CivilDesdeDias(static_cast<int64_t>(fecha) + kDia0DesdeUnix);
  const double nueva = CreaFecha(static_cast<int>(c.dia), static_cast<int>(c.mes), anyo, kSinFecha);
  // Day 29 of month 2 moved to a non-leap year fails, and the value is returned unchanged.
  if (nueva == kSinFecha) return fechaHora;
  return CombinaFechaHora(nueva, fechaHora);
}

int DiaSemanaISO(double fechaHora) {
  const TFechaHoraDesglosada f = DesglosaFechaHora(fechaHora);
  // An invalid value gives 0; otherwise 1 is Monday and 7 is Sunday. Day 0 gives (0 + 7 + 5) % 7 +
  // 1 = 6, and the + 7 absorbs negative remainders.
  if (!f.valida) return 0;
  // Day 0 was a Saturday.
  return static_cast<int>(((f.dias % 7) + 7 + 5) % 7) + 1;
}

TFechaHoraDesglosada DesglosaFechaHora(double fechaHora) {
  TFechaHoraDesglosada f;
  if (!std::isfinite(fechaHora) || fechaHora <= kSinFecha) return f;
  // Rounding to whole milliseconds before splitting lets a value just under a second carry into
  // the minutes, hours and days, rather than leaving 59.9999 seconds.
  const double ms = std::nearbyint(DateTimeToLinearDays(fechaHora) * static_cast<double>(kMsPorDia));
  if (ms < static_cast<double>(kPrimerDia * kMsPorDia) || ms >= static_cast<double>((kUltimoDia + 1) * kMsPorDia))
    return f;
  const auto total = static_cast<int64_t>(ms);
  int64_t dias = total / kMsPorDia;
  int64_t resto = total % kMsPorDia;
  // Turns truncating division into floor division: -1 ms gives day -1 with remainder 86399999,
  // which is 23:59:59.999.
  if (resto < 0) {
    resto += kMsPorDia;
    --dias;
  }
  const FechaCivil c = CivilDesdeDias(dias + kDia0DesdeUnix);
  f.valida = true;
  f.dias = dias;
  f.anyo = static_cast<int>(c.anyo);
  f.mes = static_cast<int>(c.mes);
  f.dia = static_cast<int>(c.dia);
  f.hora = static_cast<int>(resto / 3600000);
  f.minuto = static_cast<int>(resto / 60000 % 60);
  f.segundo = static_cast<int>(resto / 1000 % 60);
  f.milisegundo = static_cast<int>(resto % 1000);
  return f;
}

namespace {

// One field of a date-time text: which part and how many digits at least (zeros in front).
struct TCampoTexto {
  // A pointer to the field of TFechaHoraDesglosada that this entry writes.
  int TFechaHoraDesglosada::*parte;
  std::size_t cifras;
};

// The fields of the value joined by `separador`; empty for a value DesglosaFechaHora refuses.
std::string CamposATexto(double fechaHora, std::initializer_list<TCampoTexto> campos, std::string_view separador) {
  const TFechaHoraDesglosada f = DesglosaFechaHora(fechaHora);
  if (!f.valida) return {};
  std::string out;
  for (const TCampoTexto& campo : campos) {
    // The separator goes only between fields, never before the first one.
    if (&campo != campos.begin()) out += separador;
    const std::string cifras = std::to_string(f.*campo.parte);
    // Year 5 with width 4 gives "0005"; longer values are not cut.
    if (cifras.size() < campo.cifras) out.append(campo.cifras - cifras.size(), '0');
    out += cifras;
  }
  return out;
}

using F = TFechaHoraDesglosada;

}  // namespace

std::string FechaATexto(double fechaHora, std::string_view separador) {
  return CamposATexto(fechaHora, {{&F::dia, 2}, {&F::mes, 2}, {&F::anyo, 4}}, separador);
}

std::string FechaATextoAMD(double fechaHora, std::string_view separador) {
  return CamposATexto(fechaHora, {{&F::anyo, 4}, {&F::mes, 2}, {&F::dia, 2}}, separador);
}

std::string HoraATexto(double fechaHora, std::string_view separador) {
  return CamposATexto(fechaHora, {{&F::hora, 2}, {&F::minuto, 2}, {&F::segundo, 2}}, separador);
}

std::string HoraMinATexto(double fechaHora, std::string_view separador) {
  return CamposATexto(fechaHora, {{&F::hora, 2}, {&F::minuto, 2}}, separador);
}

// Reads fixed positions "dd?mm?yyyy". The characters at positions 2 and 5 are not checked, and
// anything after the tenth character is ignored.
double TextoAFechaRapido(std::string_view texto) {
  if (texto.size() < 10) return kSinFecha;
  int campos[3] = {0, 0, 0};
  const std::size_t inicio[3] = {0, 3, 6};
  const std::size_t largo[3] = {2, 2, 4};
  for (int k = 0; k < 3; ++k) {
    for (std::size_t i = inicio[k]; i < inicio[k] + largo[k]; ++i) {
      if (!EsDigito(texto[i])) return kSinFecha;
      campos[k] = campos[k] * 10 + (texto[i] - '0');
    }
  }
  return CreaFecha(campos[0], campos[1], campos[2], kSinFecha);
}

// Keeps the digits and turns each run of other characters into one space; a colon replaces a space
// just before it, and spaces at either end are dropped. "12/05/24" gives "12 05 24", and "10 :30"
// gives "10:30".
std::string NormalizaFechaHora(std::string_view texto) {
  std::string out;
  out.reserve(texto.size());
  for (const char c : texto) {
    if (EsDigito(c)) {
      out += c;
    } else if (c == ':') {
      if (!out.empty() && out.back() == ' ')
        out.back() = ':';
      else
        out += ':';
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool LeeFecha(std::string_view texto, double& fecha) { return LeeSoloFecha(texto, true, fecha); }

bool LeeFechaAMD(std::string_view texto, double& fecha) { return LeeSoloFecha(texto, false, fecha); }

bool LeeFechaISO(std::string_view texto, double& fecha) { return LeeSoloFecha(texto, false, fecha); }

double TextoAFecha(std::string_view texto, double defecto) {
  double fecha = 0;
  return LeeFecha(texto, fecha) ? fecha : defecto;
}

double TextoAFechaDef(std::string_view texto, double defecto) { return TextoAFecha(texto, defecto); }

bool LeeFechaHora(std::string_view texto, double& fechaHora) {
  return AnalizaFechaHora(texto, {true, false, false, true}, fechaHora);
}

double TextoAFechaHora(std::string_view texto) {
  double fechaHora = kSinFecha;
  // The result is ignored: text with neither date nor time leaves kSinFecha, and a time alone
  // gives just the fraction.
  AnalizaFechaHora(texto, {true, false, false, false}, fechaHora);
  return fechaHora;
}

double TextoAFechaHoraDef(std::string_view texto, double defecto) {
  double fechaHora = 0;
  return LeeFechaHora(texto, fechaHora) ? fechaHora : defecto;
}

double TextoAHora(std::string_view texto, double defecto, double fechaBase) {
  double hora = 0;
  if (!AnalizaHora(NormalizaFechaHora(texto), hora)) return defecto;
  return CombinaFechaHora(fechaBase, hora);
}

// The time is placed on day zero, so the result is the fraction alone.
double TextoAHoraDef(std::string_view texto, double defecto) { return TextoAHora(texto, defecto, 0); }

bool LeeHora(std::string_view texto, double& hora) {
  // 1.0 cannot be a time of day, since 23:59:59 is below 1, so it marks failure; with fechaBase 0
  // a valid result is the bare fraction.
  const double r = TextoAHora(texto, 1.0, 0);
  hora = r < 1.0 ? r : 0.0;
  return r < 1.0;
}

}  // namespace tk
