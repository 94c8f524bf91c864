#include "astro/fast/routes.h"

#include "astro/fast/fast_paths.h"
#include "astro/fast/simd_trig.h"

namespace astro::fast {

namespace {

TUnidadVSOP MejorUnidadVSOP() {
#if MERIVANT_SIMD_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return TUnidadVSOP::AVX512;
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return TUnidadVSOP::AVX2;
#endif
  return TUnidadVSOP::Escalar;
}

TRutaCasas MejorRutaCasas() {
  return MejorUnidadVSOP() == TUnidadVSOP::AVX512 ? TRutaCasas::AVX512 : TRutaCasas::Escalar;
}

TUnidadVSOP& Unidad() {
  static TUnidadVSOP unidad = MejorUnidadVSOP();
  return unidad;
}

TRutaCasas& Casas() {
  static TRutaCasas ruta = MejorRutaCasas();
  return ruta;
}

bool& Memo() {
  static bool activo = true;
  return activo;
}

}  // namespace

TUnidadVSOP UnidadVSOP() { return Unidad(); }

bool MemoActivo() { return Memo(); }

void FuerzaEvaluacionPlana(bool plana) {
  Unidad() = plana ? TUnidadVSOP::Escalar : MejorUnidadVSOP();
  Casas() = plana ? TRutaCasas::Directa : MejorRutaCasas();
  Memo() = !plana;
}

const char* RutaSumaVSOP() {
  switch (Unidad()) {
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
  Unidad() = pedida;
  return true;
}

TRutaCasas RutaCasas() { return Casas(); }

bool EligeRutaCasas(TRutaCasas ruta) {
  if (ruta == TRutaCasas::AVX512 && MejorRutaCasas() != TRutaCasas::AVX512) return false;
  Casas() = ruta;
  return true;
}

}  // namespace astro::fast
