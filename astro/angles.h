#pragma once
// Angle reduction shared by the engine.

#include <cmath>

#include "toolkit/core/angle_constants.h"

namespace astro {

using tk::kDosPi;
using tk::kGradARad;
using tk::kPi;
using tk::kRadAGrad;

// Arcseconds to radians in the two forms the engine's formulas use: x times the factor
// kPi / 648000, or x / 3600 * kGradARad. They can differ in the last bit, so each formula
// keeps the form it has.
inline constexpr double kSegundosArcoARad = kPi / 648000.0;
constexpr double ArcsecToRadians(double x) { return x / 3600.0 * kGradARad; }

// Degrees reduced into [0, 360): x - 360 trunc(x / 360), plus 360 when negative. A tiny
// negative remainder would round to exactly 360 when shifted; it gives 0 instead. A value
// already inside (0, 360) comes back at once (the same value: x - 0).
inline double ReduceGrados(double x) {
  if (x > 0 && x < 360.0) return x;
  double r = x - std::trunc(x / 360.0) * 360.0;
  if (r < 0) r += 360.0;
  return r >= 360.0 ? 0.0 : r;
}

}  // namespace astro
