/*
 * Parses the fixed HTTP date format into the program's day-number doubles and converts those from
 * UTC to local time. The parser reads the text left to right through small readers that each
 * consume what they match from the same view. The whole text must be used up. Day numbers are
 * DiasDesdeCivil counts shifted by kDia0DesdeUnix. UtcToLocalTime undoes that shift to reach Unix
 * seconds for localtime_r and applies it again to the local calendar fields.
 */
#include "toolkit/net/http_date.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "toolkit/core/civil_days.h"

namespace tk {
namespace {

constexpr std::array<std::string_view, 7> kDiasSemana = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMeses = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr int64_t kMsPorDia = 86400000;

char MinusculaAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Reads one of the three-letter names, ignoring ASCII case; gives its index.
template <size_t N>
bool LeeNombre(std::string_view& t, const std::array<std::string_view, N>& nombres, int& indice) {
  if (t.size() < 3) return false;
  for (size_t i = 0; i < N; ++i) {
    bool igual = true;
    for (size_t k = 0; k < 3; ++k) igual = igual && MinusculaAscii(t[k]) == MinusculaAscii(nombres[i][k]);
    if (igual) {
      indice = static_cast<int>(i);
      t.remove_prefix(3);
      return true;
    }
  }
  return false;
}

// Reads up to maxCifras digits and stops at the first non-digit. "08:" gives 8 and leaves ":". A
// 4..4 range requires exactly four digits.
bool LeeNumero(std::string_view& t, size_t minCifras, size_t maxCifras, int& valor) {
  size_t n = 0;
  valor = 0;
  while (n < t.size() && n < maxCifras && t[n] >= '0' && t[n] <= '9') valor = valor * 10 + (t[n++] - '0');
  if (n < minCifras) return false;
  t.remove_prefix(n);
  return true;
}

bool LeeLiteral(std::string_view& t, std::string_view literal) {
  if (t.substr(0, literal.size()) != literal) return false;
  t.remove_prefix(literal.size());
  return true;
}

// Before 1899-12-30 the whole part is the (negative) day and the time is the absolute fraction.
double NumeroFechaHora(int64_t dia, int64_t msDelDia) {
  const double fraccion = static_cast<double>(msDelDia) / static_cast<double>(kMsPorDia);
  return dia >= 0 ? static_cast<double>(dia) + fraccion : static_cast<double>(dia) - fraccion;
}

int64_t DiaDeFecha(int anyo, int mes, int dia) {
  return DiasDesdeCivil(anyo, static_cast<unsigned>(mes), static_cast<unsigned>(dia)) - kDia0DesdeUnix;
}

}  // namespace

// The result is zeroed first, so every false return leaves 0.
bool ParseHttpDate(std::string_view texto, double& fechaHora) {
  fechaHora = 0;
  std::string_view t = texto;
  int diaSemana = 0, dia = 0, mes = 0, anyo = 0, hora = 0, minuto = 0, segundo = 0;
  const bool encaja = LeeNombre(t, kDiasSemana, diaSemana) && LeeLiteral(t, ", ") && LeeNumero(t, 1, 2, dia) &&
                      LeeLiteral(t, " ") && LeeNombre(t, kMeses, mes) && LeeLiteral(t, " ") &&
                      LeeNumero(t, 4, 4, anyo) && LeeLiteral(t, " ") && LeeNumero(t, 1, 2, hora) &&
                      LeeLiteral(t, ":") && LeeNumero(t, 1, 2, minuto) && LeeLiteral(t, ":") &&
                      LeeNumero(t, 1, 2, segundo) && LeeLiteral(t, " GMT") && t.empty();
  // The month index is always 0..11 here, because LeeNombre only matches one of the twelve names.
  // Two-digit days up to 99 are left for the round trip below.
  if (!encaja || anyo < 1 || dia < 1 || hora > 23 || minuto > 59 || segundo > 59) return false;
  // Moves the month from the 0-based name index to the 1..12 range that the calendar functions
  // take.
  ++mes;
  // An impossible day (31 Nov, 29 Feb of a common year) does not survive the round trip.
  const FechaCivil comprobada =
      CivilDesdeDias(DiasDesdeCivil(anyo, static_cast<unsigned>(mes), static_cast<unsigned>(dia)));
  if (comprobada.mes != static_cast<unsigned>(mes) || comprobada.dia != static_cast<unsigned>(dia)) return false;
  fechaHora = NumeroFechaHora(DiaDeFecha(anyo, mes, dia), (hora * 3600LL + minuto * 60LL + segundo) * 1000);
  return true;
}

double UtcToLocalTime(double fechaHora) {
  // Beyond about 270,000 years either way the calendar fields of struct tm overflow.
  if (!std::isfinite(fechaHora) || std::fabs(fechaHora) > 1e8) return fechaHora;
  const double entero = std::trunc(fechaHora);
  const int64_t dia = static_cast<int64_t>(entero);
  // The fraction's magnitude is the time of day, under the negative-day convention: -1.25 gives ms
  // 21600000, which is added forward from day -1.
  const int64_t ms = static_cast<int64_t>(std::nearbyint(std::fabs(fechaHora - entero) * kMsPorDia));
  const int64_t msUnix = (dia + kDia0DesdeUnix) * kMsPorDia + ms;
  // Floor division, so a negative msUnix keeps a non-negative remainder. For -1500, segundos is -2
  // and msResto is 500.
  const int64_t segundos = msUnix / 1000 - (msUnix % 1000 < 0 ? 1 : 0);
  const int64_t msResto = msUnix - segundos * 1000;

  const std::time_t instante = static_cast<std::time_t>(segundos);
  std::tm local{};
  // localtime_r reports failure with a null pointer; the input then goes back unchanged.
  if (localtime_r(&instante, &local) == nullptr) return fechaHora;
  // The local calendar fields go back through DiasDesdeCivil, so the zone's offset shows up in the
  // day number.
  const int64_t diaLocal = DiaDeFecha(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  // A leap second (tm_sec 60 under "right/" zones) is folded into the last second of the minute.
  const int64_t segundoDelDia = local.tm_hour * 3600LL + local.tm_min * 60LL + std::min(local.tm_sec, 59);
  return NumeroFechaHora(diaLocal, segundoDelDia * 1000 + msResto);
}

}  // namespace tk
