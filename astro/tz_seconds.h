#pragma once
// Moments inside the zone engine: whole seconds since 1970-01-01 on the clock of the
// date-time they come from (UTC, wall or standard time), taken through linear days so they
// are continuous across 1899-12-30.

#include <cmath>
#include <cstdint>

#include "astro/time_scales.h"
#include "toolkit/core/civil_days.h"
#include "toolkit/core/dates.h"

namespace astro {

inline constexpr int64_t kSegundosDia = 86400;
inline constexpr int64_t kSegundosHora = 3600;

// Seconds of a date-time: rounded to the millisecond (as the date texts are), then down to
// the second, so 12:00:00 stays 12:00:00 whatever the rounding of the double. A value that is
// not a finite date-time of years 1..9999 is clamped to that range (NaN gives 1970-01-01).
inline int64_t SegundosDeFechaHora(TFechaHora fechaHora) {
  constexpr double kMinDias = -693593.0;  // 0001-01-01
  constexpr double kMaxDias = 2958466.0;  // 10000-01-01
  if (std::isnan(fechaHora)) return 0;
  double dias = tk::DateTimeToLinearDays(fechaHora);
  if (!(dias > kMinDias)) dias = kMinDias;
  if (!(dias < kMaxDias)) dias = kMaxDias;
  const auto ms = static_cast<int64_t>(std::nearbyint(dias * 86400000.0));
  const int64_t seg = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  return seg + tk::kDia0DesdeUnix * kSegundosDia;
}

inline TFechaHora FechaHoraDeSegundos(int64_t segundos) {
  const int64_t desdeDia0 = segundos - tk::kDia0DesdeUnix * kSegundosDia;
  return tk::LinearDaysToDateTime(static_cast<double>(desdeDia0) / 86400.0);
}

// Floor division for negative moments.
inline int64_t DiaDeSegundos(int64_t segundos) {
  return segundos >= 0 ? segundos / kSegundosDia : -((-segundos + kSegundosDia - 1) / kSegundosDia);
}

inline int AnyoDeSegundos(int64_t segundos) {
  return static_cast<int>(tk::CivilDesdeDias(DiaDeSegundos(segundos)).anyo);
}

// Seconds of a civil date at a time of day given in seconds (which may pass 24:00).
inline int64_t SegundosCivil(int64_t anyo, unsigned mes, unsigned dia, int64_t segundosDelDia = 0) {
  return tk::DiasDesdeCivil(anyo, mes, dia) * kSegundosDia + segundosDelDia;
}

// 1 Monday .. 7 Sunday of a day count since 1970-01-01 (a Thursday).
inline int DiaSemanaDeDias(int64_t dias) {
  const int64_t r = ((dias % 7) + 7) % 7;
  return static_cast<int>((r + 3) % 7) + 1;
}

}  // namespace astro
