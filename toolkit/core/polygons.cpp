/*
 * Even-odd point-in-polygon tests. A ray is cast from the point toward growing x, and each polygon
 * edge it crosses flips the answer. The integer version guards its product against overflow; the
 * float one computes directly.
 */
#include "toolkit/core/polygons.h"

namespace tk {

bool PuntoEnPoligono(TCoord punto, const TMatrizCoords& poligono) {
  bool dentro = false;
  const std::size_t n = poligono.size();
  // j trails i, so the first edge examined is the closing one from the last vertex to the first.
  // With n zero, the wrapped j is never used because the loop body never runs.
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const TCoord& a = poligono[i];
    const TCoord& b = poligono[j];
    // Half-open in y: a vertex exactly at the point's height counts for only one of its two edges,
    // and a horizontal edge never counts.
    if ((a.y <= punto.y && punto.y < b.y) || (b.y <= punto.y && punto.y < a.y)) {
      // Differences in 64 bits: two 32-bit coordinates can be 2^32 apart.
      const std::int64_t dx = std::int64_t{b.x} - a.x;
      const std::int64_t dy = std::int64_t{punto.y} - a.y;
      std::int64_t producto = 0;
      // dx and dy can each reach 2^32, so their product can exceed int64. Then it is formed in
      // double instead, which loses only low bits.
      const double numerador = __builtin_mul_overflow(dx, dy, &producto)
                                   ? static_cast<double>(dx) * static_cast<double>(dy)
                                   : static_cast<double>(producto);
      const double cruce = a.x + numerador / static_cast<double>(std::int64_t{b.y} - a.y);
      if (cruce > punto.x) dentro = !dentro;
    }
  }
  return dentro;
}

bool PuntoEnPoligonoF(TCoordF punto, const TMatrizCoordsF& poligono) {
  bool dentro = false;
  const std::size_t n = poligono.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const TCoordF& a = poligono[i];
    const TCoordF& b = poligono[j];
    if ((a.y <= punto.y && punto.y < b.y) || (b.y <= punto.y && punto.y < a.y)) {
      const float cruce = a.x + (b.x - a.x) * (punto.y - a.y) / (b.y - a.y);
      if (cruce > punto.x) dentro = !dentro;
    }
  }
  return dentro;
}

}  // namespace tk
