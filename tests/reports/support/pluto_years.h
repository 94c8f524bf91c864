#pragma once
// Pluto's longitude tables run from 1000 to 2799: in 3000 and in 900 the engine has no position
// for it, in 1984 it has.

namespace prueba {

struct AnyoPluton {
  const char* que;
  int anyo;
  bool colocado;  // Pluto has a position that year
};

inline constexpr AnyoPluton kAnyosPluton[] = {
    {"year 3000", 3000, false}, {"year 900", 900, false}, {"year 1984", 1984, true}};

}  // namespace prueba
