#pragma once
// Display formats of the data layer: texts of booleans, date, time and number patterns
// (patterns of tk::FormateaNumero and tk::FormateaFechaHora).

#include <string>

namespace bd {

struct tFormatosFormBD {
  std::string TextoSi = "Sí";
  std::string TextoNo = "No";
  std::string FormatoFecha = "DD/MM/YYYY";
  std::string FormatoHora = "hh:nn:ss";
  bool PuntoDecimal = false;  // false: ',' decimal and '.' thousands
  std::string FormatoEntero = "#,##0";
  std::string FormatoReal = "#,##0.00#####";
  std::string FormatoMoneda = "#,##0.00 €";
  std::string SimboloMoneda = "€";
};

// Formats of the table layer and the grid; constant-initialised, never changed.
extern const tFormatosFormBD FormatosBD;
// Formats of the data-aware controls and the control value operations; the same values.
extern const tFormatosFormBD FormatosControlesBD;

}  // namespace bd
