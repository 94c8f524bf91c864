/*
 * Turns the settings and the main window's ticked items into astro::TRequisitosCarta.
 * LeeAjustesRequisitos reads the settings once into a TAjustesRequisitos, and every builder takes
 * that struct rather than the settings. FijaRequisitosCarta sets the part common to all charts.
 * FijaRequisitosPantalla and both FijaRequisitosFuerzas overloads start from it, clear the aspect
 * list and add their own aspect groups. FijaRequisitosImagenFuerzas runs the screen builder and
 * then adds every scored body.
 */
#include "app/chart_requirements.h"

#include <string>

#include "astro/settings_store.h"

namespace {

int NodoSegunAjustes(int code, const TAjustesRequisitos& ajustes) {
  // When true nodes are asked for, only the two mean-node codes are swapped; every other code,
  // including the true nodes themselves, passes through unchanged.
  if (!ajustes.NodosVerdaderos) return code;
  if (code == astro::ptNodoNorte) return astro::ptNodoNorteVerdadero;
  if (code == astro::ptNodoSur) return astro::ptNodoSurVerdadero;
  return code;
}

}  // namespace

TAjustesRequisitos LeeAjustesRequisitos() {
  TAjustesRequisitos a;
  a.NodosVerdaderos = astro::LeeConfigBool("NodosVerdaderos");
  a.PuntuaTranspersonales = astro::LeeConfigBool("TransOKpuntuar");
  a.OrbeCasaSiguiente = astro::LeeConfigOrbe("OrbeCasaSiguiente");
  // Index i follows kAspectosPuntuados, so both arrays line up with the table. A case whose config
  // name is X reads "OrbeX", defaulting to 1.0, and "PartilX".
  for (std::size_t i = 0; i < kAspectosPuntuados.size(); ++i) {
    const std::string nombre = astro::NomConfigCaso(kAspectosPuntuados[i].Caso);
    a.OrbesAspectos[i] = astro::LeeConfigOrbe("Orbe" + nombre, 1.0);
    a.PartilAspectos[i] = astro::LeeConfigBool("Partil" + nombre);
  }
  return a;
}

astro::TConjuntoAstros AstrosMostrados(std::span<const int> astrosMarcados, const TAjustesRequisitos& ajustes) {
  astro::TConjuntoAstros r;
  for (int code : astrosMarcados) {
    code = NodoSegunAjustes(code, ajustes);
    // Codes at or below ptNulo, or above kUltimoAstro after the node swap, are dropped, so a stray
    // entry never sets an out-of-range bit.
    if (code > astro::ptNulo && code <= astro::kUltimoAstro) r.set(code);
  }
  return r;
}

void FijaRequisitosCarta(astro::TRequisitosCarta& R, const TAjustesRequisitos& ajustes) {
  R.OrbeCasaSiguiente = ajustes.OrbeCasaSiguiente;
}

void FijaRequisitosPantalla(astro::TRequisitosCarta& R, std::span<const int> astrosMarcados,
                            std::span<const int> aspectosMarcados, const TAjustesRequisitos& ajustes) {
  FijaRequisitosCarta(R, ajustes);
  R.Astros = AstrosMostrados(astrosMarcados, ajustes);
  // The list is cleared first so that reusing R never piles up groups.
  astro::BorraAspectosMostrar(R);
  astro::TAspectosMostrar A;
  for (const int tipo : aspectosMarcados)
    if (tipo >= astro::taConjuncion && tipo <= astro::kUltimoAspecto) A.Aspectos.set(tipo);
  // One side takes only the shown Sun..Pluto codes; the other takes every shown body plus the
  // Ascendant and Midheaven. The orb is a fixed 5, not read from the settings.
  for (int code = astro::ptSol; code <= astro::ptPluton; ++code)
    if (R.Astros.test(code)) A.AstrosA.set(code);
  A.AstrosB = R.Astros;
  A.AstrosB.set(astro::ptAscendente);
  A.AstrosB.set(astro::ptMedioCielo);
  A.Orbe = 5.0;
  A.Partil = false;
  astro::AnyadeAspectosMostrar(R, A);
  R.InfoEsquinas = true;
  R.RevolucionSolar = false;
}

void FijaRequisitosFuerzas(astro::TRequisitosCarta& R, const TAjustesRequisitos& ajustes) {
  astro::TConjuntoAstros astros;
  for (const int code : kAstrosPuntuados) astros.set(code);
  astros.set(NodoSegunAjustes(astro::ptNodoNorte, ajustes));
  astros.set(NodoSegunAjustes(astro::ptNodoSur, ajustes));
  FijaRequisitosFuerzas(R, ajustes, astros);
}

void FijaRequisitosFuerzas(astro::TRequisitosCarta& R, const TAjustesRequisitos& ajustes,
                           const astro::TConjuntoAstros& astros) {
  FijaRequisitosCarta(R, ajustes);
  R.NodosVerdaderos = ajustes.NodosVerdaderos;
  R.Astros = astros;
  // set(code, flag) forces each outer planet on or off, whatever the given set held.
  for (const int code : {astro::ptUrano, astro::ptNeptuno, astro::ptPluton})
    R.Astros.set(code, ajustes.PuntuaTranspersonales);
  R.PuntuaTranspersonales = ajustes.PuntuaTranspersonales;
  astro::BorraAspectosMostrar(R);
  // Each scored aspect gets its own group, so it carries its own orb and partile switch. One side
  // is Sun..Pluto without Earth; the other is the case's one or two bodies, with zero entries
  // skipped.
  for (std::size_t i = 0; i < kAspectosPuntuados.size(); ++i) {
    const TAspectoPuntuado& q = kAspectosPuntuados[i];
    astro::TAspectosMostrar A;
    A.Aspectos.set(q.Tipo);
    for (int code = astro::ptSol; code <= astro::ptPluton; ++code)
      if (code != astro::ptTierra) A.AstrosA.set(code);
    for (const int code : q.Astros)
      if (code != astro::ptNulo) A.AstrosB.set(NodoSegunAjustes(code, ajustes));
    A.Orbe = ajustes.OrbesAspectos[i];
    A.Partil = ajustes.PartilAspectos[i];
    astro::AnyadeAspectosMostrar(R, A);
  }
  R.InfoEsquinas = false;
  R.RevolucionSolar = false;
}

void FijaRequisitosImagenFuerzas(astro::TRequisitosCarta& R, std::span<const int> astrosMarcados,
                                 std::span<const int> aspectosMarcados, const TAjustesRequisitos& ajustes) {
  FijaRequisitosPantalla(R, astrosMarcados, aspectosMarcados, ajustes);
  R.InfoEsquinas = false;
  // The bodies are added after the screen builder has copied its aspect sides, so the scored
  // bodies appear on the wheel without gaining aspect lines.
  for (const int code : kAstrosPuntuados) R.Astros.set(code);
}
