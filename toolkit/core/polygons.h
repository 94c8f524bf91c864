#pragma once
// Point-in-polygon tests (even-odd rule). Integer polygons serve the chart's hover boxes,
// single-precision ones the historic time-zone areas. The last vertex connects back to the
// first; an empty polygon or a single vertex contains nothing.

#include <cstdint>
#include <vector>

namespace tk {

struct TCoord {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct TCoordF {
  float x = 0.0f;
  float y = 0.0f;
};

using TMatrizCoords = std::vector<TCoord>;
using TMatrizCoordsF = std::vector<TCoordF>;

// True when the point lies inside. A point on a left or bottom edge counts as inside, one
// on a right or top edge as outside. Products in 64-bit integers, the division in double.
bool PuntoEnPoligono(TCoord punto, const TMatrizCoords& poligono);
// The same, computed in single precision throughout.
bool PuntoEnPoligonoF(TCoordF punto, const TMatrizCoordsF& poligono);

}  // namespace tk
