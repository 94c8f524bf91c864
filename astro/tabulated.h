#pragma once
// Tabulated apparent geocentric longitudes of date (Luna, the true node, Plutón, Lilith and the
// asteroids and centaurs), compiled in from astro/data/longitudes/ (tools/gen_longitudes.py), and
// their linear interpolation. The tables are indexed by UTC civil time, not by Julian day.

#include <cstdint>
#include <vector>

#include "astro/time_scales.h"

namespace astro {

// One row of the index. Value k is the longitude at 1 January 00:00 UTC of AnyoDesde plus
// k × PasoDias days.
struct TSerieTabulada {
  int32_t Astro = 0;
  int32_t AnyoDesde = 0;
  int32_t AnyoHasta = 0;  // inclusive
  double PasoDias = 0.0;
  std::vector<double> Valores;  // degrees, [0, 360)
};

// Builds the index from the embedded rows, in lookup order. A row whose embedded file is missing
// or does not hold the manifest's count is left out and reported through MsgError.
void CreaTablasLongitudes();
// Replaces the index with the given rows (tests).
void CreaTablasLongitudesDesde(std::vector<TSerieTabulada> series);
// The index; built on first use when CreaTablasLongitudes has not run.
const std::vector<TSerieTabulada>& SeriesTabuladas();

// The longitude (degrees, [0, 360)) of a point at a UTC date-time (days since 1899-12-30), from
// the first row of its code that covers the moment's calendar year. False when no row covers it,
// or when the row's values stop before the moment.
bool LongitudTabulada(double fechaHoraUTC, int astro, double& lon);
// The same at F.FechaHora; the Julian days of F are not used.
bool LongitudTabulada(const TFechaJuliana& F, int astro, double& lon);

}  // namespace astro
