#pragma once
// Angle reduction shared by the engine.

#include <cmath>

namespace astro {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDosPi = 2.0 * kPi;
inline constexpr double kGradARad = kPi / 180.0;
inline constexpr double kRadAGrad = 180.0 / kPi;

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
