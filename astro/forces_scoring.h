#pragma once
// Scoring of the planetary forces: the bodies of a chart placed at the natal moment and one day
// earlier, the case rules of each scored body in a fixed order, then the mutual receptions.
// Every position and cusp comes through the Efemeride seam; the options are reloaded from the
// settings (CargaOpcionesFuerzas) at every CalculaFuerzas and read from OpcionesFuerzas() by
// the helpers below.
//
// Only placed bodies take part: a body the ephemeris cannot give at both moments gets no cases,
// is not looked at by another body's aspects or besieging nor by the receptions, and a node or
// star case needs that point placed.

#include "astro/chart_records.h"
#include "astro/ephemeris.h"
#include "astro/forces.h"

namespace astro {

// Scores the chart's natal moment and place into `out` (emptied first). The set scored is the
// chart's Astros as given: whether Urano, Neptuno and Plutón are in it is the requirements'
// decision (FijaRequisitosFuerzas), not the scoring's. A body's house with the orb takes
// Requisitos.OrbeCasaSiguiente.
// Cases go to codes 1..4 and 6..11. ErrorAstro of the houses, the retrograde test and the real
// motion passes to the caller.
void CalculaFuerzas(TFuerzasPlanetas& out, TCartaAstral carta, const Efemeride& ef = EfemerideReal());

// The case rules of one body, in order; its list and total are reset first. Nothing for a body
// not placed.
void PuntuaAstro(TFuerzasPlanetas& f, int code, const Efemeride& ef = EfemerideReal());
// Appends a case with its current points and adds them to the total; before an essential case
// other than 39 the body's peregrine case is removed.
void AnyadeCasoDignidad(TFuerzasPlanetas& f, int code, int caso, int param1 = 0, int param2 = 0, int param3 = 0,
                        int param4 = 0, int param5 = 2);
// Removes the first case 39 of the body, with its points, keeping the order of the others.
void QuitaPeregrino(TFuerzasPlanetas& f, int code);
// True when "RecepcionFuerte" is off; else when the points of the body's cases other than
// 20..24 reach "PuntosPlanetaFuerte".
bool EsAstroFuerte(const TFuerzasPlanetas& f, int code);

// Aspect of the type between two placed bodies: |distance - exact angle| <= orb; with partil,
// <= 1 and the same whole degree within their signs.
bool AspectoEnOrbe(const TFuerzasPlanetas& f, int a, int b, int tipo, double orbe, bool partil);
// Conjunction with a node or a star: the distance strictly below the orb; partil as above.
bool ConjuncionPuntoEnOrbe(const TFuerzasPlanetas& f, int a, int punto, double orbe, bool partil);
// The nearest placed bodies ahead and behind (among 1..4, 6..11) are Mars and Saturn.
bool EstaSitiado(const TFuerzasPlanetas& f, int code);

// (natal longitude - longitude 1/48 day earlier, signed -180..180) x 48, degrees a day. The
// earlier longitude comes from LongitudAstro, whose failure raises.
double VelocidadReal(const TFuerzasPlanetas& f, int code, const Efemeride& ef = EfemerideReal());

}  // namespace astro
