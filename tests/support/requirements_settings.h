#pragma once
// For tests that build a chart's requirements by hand: the decisions the program's callers
// take from the settings into the requirements (app/chart_requirements), as the settings hold
// them now.

#include "app/chart_requirements.h"
#include "astro/chart_records.h"

namespace prueba {

// Whether the outer planets are scored and the next-house orb.
inline void PonDecisionesDeAjustes(astro::TRequisitosCarta& R) {
  const TAjustesRequisitos a = LeeAjustesRequisitos();
  R.PuntuaTranspersonales = a.PuntuaTranspersonales;
  R.OrbeCasaSiguiente = a.OrbeCasaSiguiente;
}

}  // namespace prueba
