#pragma once
// The route state of the fast paths, for their own files; the switches are in fast_paths.h.

#include "astro/fast/fast_paths.h"

namespace astro::fast {

// The unit the series sums take.
enum class TUnidadVSOP { Escalar, AVX2, AVX512 };
// What the processor has.
TUnidadVSOP MejorUnidadVSOP();
TRutaCasas MejorRutaCasas();

// The routes in force, read on every sum and every chart. Read by another static initialiser
// before their own initialisation, they are zero: the plain routes.
namespace estado {
inline TUnidadVSOP unidadVSOP = MejorUnidadVSOP();
inline TRutaCasas casas = MejorRutaCasas();
inline bool memo = true;  // false: TEfemerideMemo passes every question on
}  // namespace estado

}  // namespace astro::fast
