#pragma once
// Tabulated apparent geocentric longitudes of date (Luna, the true node, Plutón, Lilith and the
// asteroids and centaurs), compiled in from astro/data/longitudes/ (tools/gen_longitudes.py), and
// their linear interpolation. The tables are indexed by UTC civil time, not by Julian day.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "astro/time_scales.h"

namespace astro {

// The values of a row, degrees: read in place from the embedded little-endian 32-bit
// hundred-thousandths of a degree (nothing is copied or converted ahead of a lookup), or
// held as given.
class TValoresTabulados {
 public:
  TValoresTabulados() = default;
  // Held values (rows built by hand).
  TValoresTabulados(std::vector<double> valores);
  // `cuenta` values at `datos`, which must stay valid as long as the row is used.
  static TValoresTabulados EnSitio(const unsigned char* datos, std::size_t cuenta);

  std::size_t size() const { return crudos_ ? cuenta_ : propios_.size(); }
  bool empty() const { return size() == 0; }
  // Value i < size().
  double operator[](std::size_t i) const;
  double front() const { return (*this)[0]; }
  double back() const { return (*this)[size() - 1]; }

  class const_iterator {
   public:
    const_iterator(const TValoresTabulados* v, std::size_t i) : v_(v), i_(i) {}
    double operator*() const { return (*v_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

   private:
    const TValoresTabulados* v_;
    std::size_t i_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

 private:
  std::vector<double> propios_;
  const unsigned char* crudos_ = nullptr;
  std::size_t cuenta_ = 0;
};

// One row of the index. Value k is the longitude at 1 January 00:00 UTC of AnyoDesde plus
// k × PasoDias days.
struct TSerieTabulada {
  int32_t Astro = 0;
  int32_t AnyoDesde = 0;
  int32_t AnyoHasta = 0;  // inclusive
  double PasoDias = 0.0;
  TValoresTabulados Valores;  // degrees, [0, 360)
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
bool LongitudTabulada(double fechaHoraUTC, int code, double& lon);
// The same at F.FechaHora; the Julian days of F are not used.
bool LongitudTabulada(const TFechaJuliana& F, int code, double& lon);

}  // namespace astro
