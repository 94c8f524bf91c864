#pragma once
// Chart computation: a TCartaAstral's input data and requirements turned into its computed
// results (cusps, every requested point with sign, house and motion, aspects, day or night,
// sect) for the natal chart and, on request, the solar-return chart with its moment.
//
// Every position and cusp comes through the Efemeride seam (EfemerideReal by default), so the
// rules run on hand-made positions. The next-house orb is the requirements' OrbeCasaSiguiente;
// the setting read at each computation is "GradosParticipante" (default 10). Failures raise
// ErrorAstro with the composed, translatable message; nothing is caught here.
//
// A point whose position is not available (a tabulated body outside its years) is left not
// computed, at longitude 0, not retrograde, and takes no part in any aspect.

#include <array>

#include "astro/chart_records.h"
#include "astro/ephemeris.h"
#include "astro/time_scales.h"

namespace astro {

// The step of the retrograde and applying tests, and of the Part of Fortune's motion, days.
inline constexpr double kPasoRetrogrado = 0.0417;
inline constexpr double kPasoFortuna = 0.04;

// The natal results, then the return results when Requisitos.RevolucionSolar is set.
void CalculaCarta(TCartaAstral& carta, const Efemeride& ef = EfemerideReal());
// The results of one kind. For CRevol the natal results must be there already; the return
// moment (MomentoRevolucionSolar of the natal UTC moment and AnyoRevolucion) is stored in the
// CRevol THoraYLugar, whose place the caller sets.
void CalculaCalculos(TCartaAstral& carta, TTipoCarta tipo, const Efemeride& ef = EfemerideReal());
// Rebuilds the aspect list of one kind from the computed points. The first point is always
// natal; in the natal chart each pair once (lower code first), in the return chart every pair
// with a == b included.
void CalculaAspectos(TCartaAstral& carta, TTipoCarta tipo, const Efemeride& ef = EfemerideReal());
void AnyadeAspecto(TCalculosCarta& calculos, int tipo, int astro1, int astro2, double longitud1, double longitud2,
                   bool aplicativo);

// UTC moment of the Sun's return to its natal longitude in the year; raises when the Sun fails.
TFechaHora MomentoRevolucionSolar(TFechaHora natal, int anyo, const Efemeride& ef = EfemerideReal());

// House 1..12 holding the longitude, cusps moved back by the orb when |orb| > 0.01; 0 when none.
int CasaDeLongitud(const std::array<double, 12>& cuspides, double longitud, double orbe);
// The Sun in houses 7..12: (Sun - Ascendant) reduced above 180.
bool EsDiurna(double ascendente, double sol);
// Mixta when the Sun lies strictly within "GradosParticipante" of the horizon.
TSecta SectaCarta(double ascendente, double sol);

// Part of Fortune, degrees [0, 360): by day Asc + Moon - Sun, by night Asc - Moon + Sun.
double ParteFortunaConAsc(const TFechaJuliana& F, double ascendente, const Efemeride& ef = EfemerideReal());
double ParteFortuna(const TFechaJuliana& F, double latitud, double longitud, const Efemeride& ef = EfemerideReal());
// The Part of Fortune 0.04 day later lies behind.
bool FortunaRetrograda(const TFechaJuliana& F, double latitud, double longitud, const Efemeride& ef = EfemerideReal());
// The point 0.0417 day later lies behind; never for 1, 2, 20, 22, 30, 31, 32. Raises for code 24
// and, through LongitudAstro, when a position is not available.
bool EsRetrogrado(const TFechaJuliana& F, int code, const Efemeride& ef = EfemerideReal());

// The ephemeris' answer.
bool PosicionAstro(const TFechaJuliana& F, int code, double& longitud, const Efemeride& ef = EfemerideReal());
// Any point: 16 Ascendant, 17 Midheaven, 24 Part of Fortune (true, or raise), else PosicionAstro.
bool PosicionPunto(const TFechaJuliana& F, int code, double latitud, double longitud, double& resultado,
                   const Efemeride& ef = EfemerideReal());
// The longitude; raises "<name>: Error al calcular la posición -> <moment>" when not available.
double LongitudAstro(const TFechaJuliana& F, int code, const Efemeride& ef = EfemerideReal());
// Cusp 1 and cusp 10; raise "Ascendente: error al calcular." / "Medio Cielo: error al calcular.".
double LongitudAscendente(const TFechaJuliana& F, double latitud, double longitud,
                          const Efemeride& ef = EfemerideReal());
double LongitudMedioCielo(const TFechaJuliana& F, double latitud, double longitud,
                          const Efemeride& ef = EfemerideReal());
// The twelve cusps of a chart and their system.
struct TCasasCarta {
  std::array<double, 12> Cuspides{};
  TSistemaCasas Sistema = TSistemaCasas::Placidus;
};
// The Placidus cusps of the ephemeris, or, where one of them has not settled
// (Efemeride::CasasAsentadas) or they would not follow each other in zodiacal order
// (CuspidesEnOrden), the Porphyry cusps of the same Ascendant and Midheaven. Raises as
// CalculaCasas.
TCasasCarta CalculaCasasCarta(const TFechaJuliana& F, double latitud, double longitud,
                              const Efemeride& ef = EfemerideReal());
// The cusps of CalculaCasasCarta; raises "Casas: Error al calcular la posición -> <moment>".
std::array<double, 12> CalculaCasas(const TFechaJuliana& F, double latitud, double longitud,
                                    const Efemeride& ef = EfemerideReal());
bool CasasPlacidus(const TFechaJuliana& F, double latitud, double longitud, std::array<double, 12>& cuspides,
                   const Efemeride& ef = EfemerideReal());

}  // namespace astro
