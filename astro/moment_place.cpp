#include "astro/moment_place.h"

#include <cmath>

#include "toolkit/core/clock.h"
#include "toolkit/core/dates.h"

namespace astro {

bool EsOffsetManual(const THoraYLugar& H) { return H.MarcaOffsetManual == kMarcaManual; }

bool EsLugarManual(const THoraYLugar& H) { return H.MarcaLugarManual == kMarcaManual; }

bool HoraYLugarValido(const THoraYLugar& H) {
  if (H.IDPais.empty()) return false;
  return EsOffsetManual(H) ? !H.NomPoblacion.empty() : H.IDPoblacion >= 0;
}

// Clearing the tags would recompute the offsets of the old place, but every field they touch
// is reset here, so the record is set directly.
void LimpiaHoraYLugar(THoraYLugar& H) {
  H = THoraYLugar{};
  H.FechaHoraUTC = tk::AhoraLocal();
  H.FechaHoraOficial = H.FechaHoraUTC;
}

bool MismaHoraYLugar(const THoraYLugar& A, const THoraYLugar& B) {
  constexpr double kUnSegundo = 1.0 / 86400.0;
  auto cerca = [](double a, double b) { return std::fabs(a - b) <= 1e-9; };
  return HoraYLugarValido(A) == HoraYLugarValido(B) && A.IDPais == B.IDPais &&
         A.IDPoblacion == B.IDPoblacion &&
         std::fabs(tk::DiferenciaDias(A.FechaHoraUTC, B.FechaHoraUTC)) <= kUnSegundo &&
         std::fabs(tk::DiferenciaDias(A.FechaHoraOficial, B.FechaHoraOficial)) <= kUnSegundo &&
         EsOffsetManual(A) == EsOffsetManual(B) && EsLugarManual(A) == EsLugarManual(B) &&
         A.NomPoblacion == B.NomPoblacion && cerca(A.Latitud, B.Latitud) && cerca(A.Longitud, B.Longitud) &&
         cerca(A.OffsetVerano, B.OffsetVerano) && cerca(A.OffsetEstandar, B.OffsetEstandar);
}

}  // namespace astro
