#pragma once
// The moment and place of a chart: UTC and official local time, the offsets that join them,
// the country and population with their names and coordinates, and the manual tags.
// This file holds the record and its pure operations; the setters that reload the place and
// recompute the offsets from the zone rules join it with the place tables.

#include <cstdint>
#include <string>

#include "astro/time_scales.h"

namespace astro {

// The tag stored in MarcaOffsetManual / MarcaLugarManual.
inline constexpr const char* kMarcaManual = "~MaNuAl~MaNuAl~";

struct THoraYLugar {
  std::string MarcaOffsetManual;
  std::string MarcaLugarManual;
  TFechaHora FechaHoraUTC = 0;
  TFechaHora FechaHoraOficial = 0;
  double OffsetEstandar = 0;  // hours, east positive
  double OffsetVerano = 0;    // hours
  std::string IDPais;         // empty for none
  int32_t IDPoblacion = -1;   // -1 for none
  std::string NomPoblacion;
  std::string NomCortoPoblacion;
  double Latitud = 0;   // degrees, north positive
  double Longitud = 0;  // degrees, east positive
};

bool EsOffsetManual(const THoraYLugar& H);
bool EsLugarManual(const THoraYLugar& H);
// A country, and a population id (a population name when the offsets are manual).
bool HoraYLugarValido(const THoraYLugar& H);
// Both tags cleared, both moments the computer's local now with offsets 0, no place.
void LimpiaHoraYLugar(THoraYLugar& H);
// Same validity, country, population, tags and name; moments within one second; coordinates
// and offsets within 1e-9. The short name is not compared.
bool MismaHoraYLugar(const THoraYLugar& A, const THoraYLugar& B);

}  // namespace astro
