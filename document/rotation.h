#pragma once
// Turning a point about a centre on a page, for the items' boxes and every output.

#include <cmath>

#include "toolkit/core/angle_constants.h"

namespace doc {

struct tPuntoGirado {
  double X = 0;
  double Y = 0;
};

// The point (cx + dx, cy + dy) turned `grados` anticlockwise about (cx, cy) on a page whose
// y grows downwards.
inline tPuntoGirado GiraPunto(double cx, double cy, double dx, double dy, double grados) {
  // grados * pi / 180, not grados * kGradARad: the two can differ in the last bit.
  const double a = grados * tk::kPi / 180.0;
  return {cx + dx * std::cos(a) + dy * std::sin(a), cy - dx * std::sin(a) + dy * std::cos(a)};
}

}  // namespace doc
