#pragma once
// For tests that pick a chart's points by hand: the forces requirements the program's builder
// (app/chart_requirements) makes of them under the settings as they are now.

#include "app/chart_requirements.h"
#include "astro/chart_records.h"

namespace prueba {

// The points the test put in R.Astros, with Uranus, Neptune and Pluto as "TransOKpuntuar" says,
// and every other decision of the forces taken from the settings.
inline void FijaRequisitosFuerzas(astro::TRequisitosCarta& R) {
  const astro::TConjuntoAstros astros = R.Astros;
  ::FijaRequisitosFuerzas(R, LeeAjustesRequisitos(), astros);
}

}  // namespace prueba
