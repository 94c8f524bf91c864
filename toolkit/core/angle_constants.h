#pragma once
// Pi and the factors between degrees and radians, for the engine, the reports and the
// document engine alike.

namespace tk {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDosPi = 2.0 * kPi;
// Degrees to radians, and back.
inline constexpr double kGradARad = kPi / 180.0;
inline constexpr double kRadAGrad = 180.0 / kPi;

}  // namespace tk
