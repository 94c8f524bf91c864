#pragma once
// The earth-orientation table: UT1 - UTC in seconds for each day of the IERS EOP C04 series,
// kept as a vector indexed by day for constant-time lookups.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bd {
class tTablaRAM;
}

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

// "tablas/eopc04.txt" in the program folder.
std::string RutaTablaEOP();
// The text table "eopc04.txt" (columns "Fecha", "Valor"), loaded on the first call and again
// when recargar; null, without any message, when the file is missing or does not load.
bd::tTablaRAM* TablaEOP(bool recargar = false);
// The rows of a loaded table: its "Fecha" and "Valor" cells; empty when a column is missing.
std::vector<TFilaEOP> FilasTablaEOP(const bd::tTablaRAM& tabla);
// A day table from a text-table file; null when the file is missing or does not load. A file
// of the shipped form (the header "Fecha(*date)<TAB>Valor(real)", rows "yyyy/mm/dd<TAB>-0,1234",
// CR LF or LF) is read straight, several times faster; any other goes through the text-table
// layer, with the same rows as a result.
std::shared_ptr<const TTablaEOPDias> CargaTablaEOPDias(const std::string& ruta);
// The same for a file of the shipped form only: null for a file of any other form or a
// missing one. It touches no module state, so any thread may call it.
std::shared_ptr<const TTablaEOPDias> LeeTablaEOPFormaPropia(const std::string& ruta);

// The day table CorreccionEOP reads: on first use, the rows of RutaTablaEOP() as
// CargaTablaEOPDias reads them (TablaEOP() only for a file not of the shipped form); null when
// there is none, and then no moment gets a correction.
std::shared_ptr<const TTablaEOPDias> TablaEOPDias();
// Installs a table for every later lookup (an empty one: no correction anywhere); null
// forgets it, so the next lookup loads TablaEOP() again.
void FijaTablaEOPDias(std::shared_ptr<const TTablaEOPDias> tabla);

}  // namespace astro
