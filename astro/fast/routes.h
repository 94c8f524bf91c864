#pragma once
// The route state of the fast paths, for their own files; the switches are in fast_paths.h.

namespace astro::fast {

// The unit the series sums take.
enum class TUnidadVSOP { Escalar, AVX2, AVX512 };
TUnidadVSOP UnidadVSOP();
// False on the plain evaluation: EfemerideMemo passes every question on.
bool MemoActivo();

}  // namespace astro::fast
