#pragma once
// A hand-made ephemeris for the chart and scoring tests: each point moves linearly from its
// epoch and has a position from `desde` on; a point never placed has none; the codes the real
// ephemeris refuses throw as it does. Equal houses from 0° Aries by default, fixed or turning
// at a common speed.

#include <array>

#include "astro/chart_points.h"
#include "astro/ephemeris.h"

namespace astro_test {

// 2000-01-01 12:00 UTC.
double J2000();

class TEfemerideFalsa final : public astro::Efemeride {
 public:
  struct Movimiento {
    bool hay = false;
    double lon = 0;        // at the epoch, degrees
    double velocidad = 0;  // degrees a day
    double epoca = J2000();
    double desde = -1e300;  // first moment with a position
  };
  std::array<Movimiento, astro::kUltimoAstro + 1> astros{};
  std::array<double, 12> casas{0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330};
  double velocidadCasas = 0;  // degrees a day from J2000
  bool casasOk = true;

  void Pon(int code, double lon, double velocidad = 0, double epoca = J2000());

  bool Posicion(const astro::TFechaJuliana& F, int code, double& lon) const override;
  bool Casas(const astro::TFechaJuliana& F, double lat, double lon, std::array<double, 12>& c) const override;
};

}  // namespace astro_test
