/*
 * Builds tVariantQuz test values, either through the type's own factory functions or by setting
 * Nulo, Tipo and Doble directly for kinds that have no factory here, and sets the process-wide
 * separators that text formatting reads. Separadores replaces the whole process format, so a test
 * that changes it can hold a RestauraSeparadores for its scope to put back the format it found.
 */
#pragma once
// Short builders of tagged values for the data tests.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "data/core/variant.h"
#include "toolkit/core/process_format.h"

namespace prueba {

// Clears Nulo first, so every value built here counts as present, even a vtqNull; Doble carries
// the number for dates, times, currency and the like.
inline bd::tVariantQuz De(bd::tVarTypeQuz tipo, double doble) {
  bd::tVariantQuz v;
  v.Nulo = false;
  v.Tipo = tipo;
  v.Doble = doble;
  return v;
}
inline bd::tVariantQuz Int(std::int32_t n) { return bd::tVariantQuz::DesdeEntero(n); }
inline bd::tVariantQuz Bool(bool b) { return bd::tVariantQuz::DesdeBool(b); }
inline bd::tVariantQuz Str(std::string s) { return bd::tVariantQuz::DesdeTexto(std::move(s)); }
// Reuses the text factory and only retags the kind, so the string is kept as given.
inline bd::tVariantQuz Memo(std::string s) {
  bd::tVariantQuz v = Str(std::move(s));
  v.Tipo = bd::vtqMemo;
  return v;
}
inline bd::tVariantQuz Real(double x) { return bd::tVariantQuz::DesdeReal(x); }
inline bd::tVariantQuz Curr(double x) { return De(bd::vtqCurr, x); }
inline bd::tVariantQuz FechaHora(double x) { return bd::tVariantQuz::DesdeFechaHora(x); }
inline bd::tVariantQuz Fecha(double x) { return De(bd::vtqDate, x); }
inline bd::tVariantQuz Hora(double x) { return bd::tVariantQuz::DesdeHora(x); }
// A null that keeps its kind.
inline bd::tVariantQuz Nulo(bd::tVarTypeQuz tipo) {
  // Tipo is set before AsignaNulo, which is how the null keeps its kind.
  bd::tVariantQuz v;
  v.Tipo = tipo;
  v.AsignaNulo();
  return v;
}
// A non-null vtqNull.
inline bd::tVariantQuz NuloNoNulo() { return De(bd::vtqNull, 0.0); }
inline bd::tVariantQuz Blob(std::initializer_list<std::uint8_t> bytes) {
  bd::tVariantQuz v = De(bd::vtqBlob, 0.0);
  // Blob owns its bytes through a shared vector. BlobSinDatos leaves that pointer unset, which the
  // tests treat apart from an empty vector: "(blob)" against "(BLOB)" in display text.
  v.Blob = std::make_shared<std::vector<std::uint8_t>>(bytes);
  return v;
}
inline bd::tVariantQuz BlobSinDatos() { return De(bd::vtqBlob, 0.0); }

// Process separators: decimal, thousands, date, time.
inline void Separadores(char decimal, char miles, char fecha = '/', char hora = ':') {
  // Starts from a default-constructed format, so only these four separators are chosen here.
  tk::TFormatoProceso f;
  f.separadorDecimal = decimal;
  f.separadorMiles = miles;
  f.separadorFecha = fecha;
  f.separadorHora = hora;
  tk::FijaFormatoProceso(f);
}

// Puts back the process separators a test found when it ends, however it ends.
class RestauraSeparadores {
 public:
  // Copies the current format when built. Copying is deleted so that each saved format is put back
  // by one destructor only.
  RestauraSeparadores() : antes_(tk::FormatoProceso()) {}
  RestauraSeparadores(const RestauraSeparadores&) = delete;
  RestauraSeparadores& operator=(const RestauraSeparadores&) = delete;
  ~RestauraSeparadores() { tk::FijaFormatoProceso(antes_); }

 private:
  tk::TFormatoProceso antes_;
};

}  // namespace prueba
