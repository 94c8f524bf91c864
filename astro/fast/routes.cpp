/*
 * Holds the process-wide choice of route for the fast paths in the estado variables. The processor
 * is probed through MejorUnidadVSOP, and MejorRutaCasas follows from it. FuerzaEvaluacionPlana
 * sets all three switches at once. The Elige functions change one route at a time and refuse any
 * unit the processor lacks.
 */
#include "astro/fast/routes.h"
#include "astro/fast/chart_memo.h"
#include "astro/fast/simd_trig.h"

namespace astro::fast {

TUnidadVSOP MejorUnidadVSOP() {
#if MERIVANT_SIMD_X86
  // Runs before the feature tests because estado's static initialisers call this function,
  // possibly before the CPU-model data is set up.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return TUnidadVSOP::AVX512;
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return TUnidadVSOP::AVX2;
#endif
  return TUnidadVSOP::Escalar;
}

TRutaCasas MejorRutaCasas() {
  // The eight-cusp pass needs avx512f, so an AVX2-only processor gets Escalar.
  return MejorUnidadVSOP() == TUnidadVSOP::AVX512 ? TRutaCasas::AVX512 : TRutaCasas::Escalar;
}

void FuerzaEvaluacionPlana(bool plana) {
  estado::unidadVSOP = plana ? TUnidadVSOP::Escalar : MejorUnidadVSOP();
  estado::casas = plana ? TRutaCasas::Directa : MejorRutaCasas();
  estado::memo = !plana;
}

const char* RutaSumaVSOP() {
  switch (estado::unidadVSOP) {
    case TUnidadVSOP::AVX512: return "avx512";
    case TUnidadVSOP::AVX2: return "avx2";
    case TUnidadVSOP::Escalar: break;
  }
  return "escalar";
}

bool EligeRutaVSOP(std::string_view ruta) {
  TUnidadVSOP pedida;
  if (ruta == "avx512")
    pedida = TUnidadVSOP::AVX512;
  else if (ruta == "avx2")
    pedida = TUnidadVSOP::AVX2;
  else if (ruta == "escalar")
    pedida = TUnidadVSOP::Escalar;
  else
    return false;
  // A processor with AVX-512 also has AVX2 and FMA.
  if (static_cast<int>(pedida) > static_cast<int>(MejorUnidadVSOP())) return false;
  // The check above relies on the enum order Escalar < AVX2 < AVX512.
  estado::unidadVSOP = pedida;
  return true;
}

TRutaCasas RutaCasas() { return estado::casas; }

bool MemoCartaActivo() { return estado::memo; }

bool EligeRutaCasas(TRutaCasas ruta) {
  // Directa and Escalar are always accepted.
  if (ruta == TRutaCasas::AVX512 && MejorRutaCasas() != TRutaCasas::AVX512) return false;
  estado::casas = ruta;
  return true;
}

}  // namespace astro::fast
