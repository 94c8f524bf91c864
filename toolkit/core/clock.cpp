/*
 * Gives the current local or UTC time as a day number counted from the day kDia0DesdeUnix marks.
 * Clocks a test installs with FijaReloj are kept in file-level functions and replace the system
 * clock while they are set.
 */
#include "toolkit/core/clock.h"

#include <chrono>
#include <ctime>

#include "toolkit/core/civil_days.h"

namespace tk {
namespace {

double NumeroFechaHora(const std::tm& t, int milisegundos) {
  const int64_t dias =
      DiasDesdeCivil(t.tm_year + 1900, static_cast<unsigned>(t.tm_mon + 1), static_cast<unsigned>(t.tm_mday)) -
      kDia0DesdeUnix;
  const double fraccion = (t.tm_hour * 3600.0 + t.tm_min * 60.0 + t.tm_sec + milisegundos / 1000.0) / 86400.0;
  // Before day zero the fraction is subtracted, so the time is kept as the absolute value of the
  // fraction: day -1 at 06:00 gives -1.25.
  return dias >= 0 ? static_cast<double>(dias) + fraccion : static_cast<double>(dias) - fraccion;
}

double Ahora(bool local) {
  using namespace std::chrono;
  const auto ahora = system_clock::now();
  const std::time_t segundos = system_clock::to_time_t(ahora);
  // For instants before the Unix epoch the count is negative and % gives a negative remainder,
  // which is corrected by the + 1000 below.
  const int ms = static_cast<int>(duration_cast<milliseconds>(ahora.time_since_epoch()).count() % 1000);
  std::tm t{};
  if (local)
    localtime_r(&segundos, &t);
  else
    gmtime_r(&segundos, &t);
  return NumeroFechaHora(t, ms < 0 ? ms + 1000 : ms);
}

std::function<double()> relojLocal;
std::function<double()> relojUTC;

}  // namespace

// An empty function, the default, falls back to the system clock.
double AhoraLocal() { return relojLocal ? relojLocal() : Ahora(true); }
double AhoraUTC() { return relojUTC ? relojUTC() : Ahora(false); }

void FijaReloj(std::function<double()> local, std::function<double()> utc) {
  relojLocal = std::move(local);
  relojUTC = std::move(utc);
}

}  // namespace tk
