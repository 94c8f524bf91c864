#include "tests/astro/support/fake_ephemeris.h"

#include <string>

#include "astro/angles.h"
#include "astro/astro_error.h"
#include "toolkit/core/dates.h"

namespace astro_test {

double J2000() {
  static const double j2000 = tk::CreaFecha(1, 1, 2000, 0) + 0.5;
  return j2000;
}

void TEfemerideFalsa::Pon(int code, double lon, double velocidad, double epoca) {
  astros[static_cast<std::size_t>(code)] = {true, lon, velocidad, epoca};
}

bool TEfemerideFalsa::Posicion(const astro::TFechaJuliana& F, int code, double& lon) const {
  if (!astro::PosicionCalculable(code)) throw astro::ErrorAstro("refused code " + std::to_string(code));
  const Movimiento& m = astros[static_cast<std::size_t>(code)];
  if (!m.hay || tk::DiferenciaDias(F.FechaHora, m.desde) < 0) return false;
  lon = astro::ReduceGrados(m.lon + m.velocidad * tk::DiferenciaDias(F.FechaHora, m.epoca));
  return true;
}

bool TEfemerideFalsa::Casas(const astro::TFechaJuliana& F, double, double, std::array<double, 12>& c) const {
  c = {};
  if (!casasOk) return false;
  const double giro = velocidadCasas * tk::DiferenciaDias(F.FechaHora, J2000());
  for (std::size_t i = 0; i < 12; ++i) c[i] = astro::ReduceGrados(casas[i] + giro);
  return true;
}

}  // namespace astro_test
