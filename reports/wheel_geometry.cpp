/*
 * Fills one drawing's geometry from its zoom: every radius scales linearly with it, the page
 * centre stays at its default.
 */
#include "reports/wheel_geometry.h"

namespace informes {

TGeometriaRueda GeometriaRueda(double zoom, bool revolucion) {
  TGeometriaRueda g;
  g.Zoom = zoom;
  g.Revolucion = revolucion;
  g.RE = 8.6 * zoom;
  g.RA = 6.6 * zoom;
  g.RC = 3.6 * zoom;
  g.RX = 8.6 * zoom;
  // RX keeps the full 8.6 z, so with a solar return RE (e.g. 8.6 / 1.3 ≈ 6.62 cm at zoom 1) lies
  // inside it.
  if (revolucion) {
    g.RE /= 1.3;
    g.RA /= 1.3;
    g.RC /= 1.3;
  }
  return g;
}

}  // namespace informes
