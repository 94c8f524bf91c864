#pragma once
// The earth-orientation table: UT1 - UTC in seconds for each day of the IERS EOP C04 series,
// kept as a vector indexed by day for constant-time lookups.

#include <cstdint>
#include <memory>
#include <vector>

namespace astro {

// One row of the table: the day as a date-time without time part, UT1 - UTC in seconds.
struct TFilaEOP {
  double Fecha = 0;
  double Valor = 0;
};

class TTablaEOPDias {
 public:
  TTablaEOPDias() = default;
  // Rows in any order. A row whose date has a time part, or lies outside years 1..9999, can
  // never match a day and is left out; of two rows of the same day the first counts.
  explicit TTablaEOPDias(const std::vector<TFilaEOP>& filas);

  bool Vacia() const { return filas_ == 0; }
  std::size_t Filas() const { return filas_; }
  // The value of a day (a whole date-time number); false when the table has no row for it.
  bool Valor(int64_t dia, double& segundos) const;

 private:
  int64_t primerDia_ = 0;
  std::vector<double> valores_;  // NaN where the table has no row
  std::size_t filas_ = 0;
};

// The table CorreccionEOP reads. Null until one is installed (or, once the file loader is in
// place, until the first use loads "tablas/eopc04.txt"); a missing file gives no table and
// therefore no correction, without any message.
std::shared_ptr<const TTablaEOPDias> TablaEOPDias();
// Installs a table for every later lookup; null forgets it.
void FijaTablaEOPDias(std::shared_ptr<const TTablaEOPDias> tabla);

}  // namespace astro
