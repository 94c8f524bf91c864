#pragma once
// Built-in historic time rules of Spain (with the 1937-38 areas of the civil war decided by
// dated boundary polygons) and Argentina, used instead of the IANA rules for the zones
// "Europe/Madrid", "Atlantic/Canary" and every zone whose name contains "Argentina".
// Offsets and savings are in hours. The local forms take a wall-clock moment; the UTC forms
// take an instant and use the same windows turned into UTC once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "astro/time_scales.h"
#include "toolkit/core/polygons.h"

namespace astro {

// Local wall-clock moment. Always true.
bool OffsetsEspanya(TFechaHora momento, double lat, double lon, double& estandar, double& ahorro);
bool OffsetsArgentina(TFechaHora momento, const std::string& zona, double& estandar, double& ahorro);
// UTC instant. Always true.
bool OffsetsEspanyaUTC(TFechaHora utc, double lat, double lon, double& estandar, double& ahorro);
bool OffsetsArgentinaUTC(TFechaHora utc, const std::string& zona, double& estandar, double& ahorro);

// Spain at a local moment: 0 before 16/03/1940 23:00 and 1 after; the Canaries one hour less
// from 01/03/1922.
double SpainStdOffset(TFechaHora momento, double lat, double lon);
// 0, 1 or 2.
double SpainDstHours(TFechaHora momento, double lat, double lon);
// Inside the area that kept the Republic's clock in 1937-38.
bool SpainCivilWarZone(TFechaHora momento, double lat, double lon);
// European summer time from 1981 at a mainland wall-clock moment: last Sunday of March 02:00
// to last Sunday of October 03:00 (of September up to 1995), i.e. 01:00 UTC both ways.
bool SpainEuDstActive(TFechaHora momento);
bool IsCanaryIslands(double lat, double lon);
// The date of the last Sunday of the month.
TFechaHora LastSundayOfMonth(int mes, int anyo);

// from <= moment < to, both "dd/mm/yyyy hh:nn" texts.
bool DateTimeWindow(TFechaHora momento, std::string_view desde, std::string_view hasta);
// from <= moment <= to, both dd?mm?yyyy texts at 00:00 (a later moment of the "to" day is out).
bool DateInWindow(TFechaHora momento, std::string_view desde, std::string_view hasta);

// Each point A + (B - A) (t - tA) / (tB - tA). Polygons of different sizes: an error box and A.
tk::TMatrizCoordsF InterpolaZonas(const tk::TMatrizCoordsF& a, const tk::TMatrizCoordsF& b, TFechaHora tA,
                                  TFechaHora tB, TFechaHora t);

// In seconds, for the zone engine: offsets at a UTC instant, and the instants in
// [desde, hasta] at which they may change (a superset).
void OffsetsEspanyaSeg(int64_t utc, double lat, double lon, int32_t& estandar, int32_t& ahorro);
void OffsetsArgentinaSeg(int64_t utc, std::string_view zona, int32_t& estandar, int32_t& ahorro);
void CandidatosEspanya(int64_t desde, int64_t hasta, double lat, double lon, std::vector<int64_t>& instantes);
void CandidatosArgentina(int64_t desde, int64_t hasta, std::string_view zona, std::vector<int64_t>& instantes);

}  // namespace astro
