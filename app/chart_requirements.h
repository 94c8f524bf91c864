#pragma once
// Which bodies and aspects a chart is computed with. The screen wheel takes the bodies and
// aspect types ticked in the main window's choice lists; the forces scoring takes the bodies
// it scores and the aspects its cases look for, with their orbs from the settings. Plain
// data in and out: the window hands in what is ticked, tests hand in tables.

#include <array>
#include <span>

#include "astro/chart_points.h"
#include "astro/chart_records.h"
#include "astro/forces.h"

// The body items of the main window's choice list, in their order.
inline constexpr std::array<int, 25> kAstrosMostrar = {
    astro::ptSol,       astro::ptLuna,    astro::ptMercurio, astro::ptVenus,   astro::ptMarte,
    astro::ptJupiter,   astro::ptSaturno, astro::ptUrano,    astro::ptNeptuno, astro::ptPluton,
    astro::ptNodoNorte, astro::ptNodoSur, astro::ptAlgol,    astro::ptCeres,   astro::ptEros,
    astro::ptFortuna,   astro::ptJuno,    astro::ptLilith,   astro::ptNessus,  astro::ptPallas,
    astro::ptPholus,    astro::ptQuiron,  astro::ptRegulus,  astro::ptSpica,   astro::ptVesta};
inline constexpr int kNumAstrosMostrar = static_cast<int>(kAstrosMostrar.size());
// Its aspect items: the types taConjuncion .. taOposicion, in that order.
inline constexpr int kNumAspectosMostrar = astro::kUltimoAspecto;

// The bodies the forces score besides the nodes; the forces report's wheel shows them all,
// besides the screen's. Uranus, Neptune and Pluto are scored only with "TransOKpuntuar".
inline constexpr std::array<int, 13> kAstrosPuntuados = {
    astro::ptSol,     astro::ptLuna,    astro::ptMercurio, astro::ptVenus,   astro::ptMarte,
    astro::ptJupiter, astro::ptSaturno, astro::ptUrano,    astro::ptNeptuno, astro::ptPluton,
    astro::ptSpica,   astro::ptRegulus, astro::ptAlgol};

// An aspect a forces case looks for: the planets making it with one or two bodies. The nodes
// stand for the true ones when the settings ask for them; the orb and the partile switch are
// "Orbe" and "Partil" followed by the case's name.
struct TAspectoPuntuado {
  astro::TCasoFuerza Caso;
  astro::TTipoAspecto Tipo;
  std::array<int, 2> Astros;  // 0: none
};
inline constexpr std::array<TAspectoPuntuado, 11> kAspectosPuntuados = {{
    {astro::cfConjJupiterVenus, astro::taConjuncion, {astro::ptVenus, astro::ptJupiter}},
    {astro::cfTrigonoJupiterVenus, astro::taTrigono, {astro::ptVenus, astro::ptJupiter}},
    {astro::cfSextilJupiterVenus, astro::taSextil, {astro::ptVenus, astro::ptJupiter}},
    {astro::cfConjMarteSaturno, astro::taConjuncion, {astro::ptMarte, astro::ptSaturno}},
    {astro::cfOposMarteSaturno, astro::taOposicion, {astro::ptMarte, astro::ptSaturno}},
    {astro::cfCuadraMarteSaturno, astro::taCuadratura, {astro::ptMarte, astro::ptSaturno}},
    {astro::cfConjRegulus, astro::taConjuncion, {astro::ptRegulus, 0}},
    {astro::cfConjSpica, astro::taConjuncion, {astro::ptSpica, 0}},
    {astro::cfConjAlgol, astro::taConjuncion, {astro::ptAlgol, 0}},
    {astro::cfConjNodoNorte, astro::taConjuncion, {astro::ptNodoNorte, 0}},
    {astro::cfConjNodoSur, astro::taConjuncion, {astro::ptNodoSur, 0}},
}};

// What the requirements take from the settings. The engine and the reports read these
// decisions from the requirements, never from the settings themselves.
struct TAjustesRequisitos {
  bool NodosVerdaderos = false;        // "NodosVerdaderos"
  bool PuntuaTranspersonales = false;  // "TransOKpuntuar"
  double OrbeCasaSiguiente = 0;        // "OrbeCasaSiguiente", degrees
  // Orb (1º when unset) and partile switch of each of kAspectosPuntuados, in its order.
  std::array<double, kAspectosPuntuados.size()> OrbesAspectos{};
  std::array<bool, kAspectosPuntuados.size()> PartilAspectos{};
};
TAjustesRequisitos LeeAjustesRequisitos();

// The screen wheel's bodies: the ticked codes, the true nodes for the mean ones when the
// settings ask for them; codes outside 1..32 are left out.
astro::TConjuntoAstros AstrosMostrados(std::span<const int> astrosMarcados, const TAjustesRequisitos& ajustes);

// What every chart takes from the settings whatever it shows: the next-house orb. The other
// builders start from it; a tool that computes a chart of its own choice takes it from here.
void FijaRequisitosCarta(astro::TRequisitosCarta& R, const TAjustesRequisitos& ajustes);
// The screen wheel: the ticked bodies, and the ticked aspect types (others left out) within
// 5º from the ticked planets to the ticked bodies and the two angles, with corner texts. The
// return's year and the nodes' copy are left as they are.
void FijaRequisitosPantalla(astro::TRequisitosCarta& R, std::span<const int> astrosMarcados,
                            std::span<const int> aspectosMarcados, const TAjustesRequisitos& ajustes);
// The forces scoring: the scored bodies and the nodes it takes, whether the outer planets are
// scored (which the forces report's rows and groups follow too), the next-house orb, and
// kAspectosPuntuados from every planet, without corner texts. The return's year is left as it is.
// The scoring takes the bodies as given, so every caller that scores builds them here.
void FijaRequisitosFuerzas(astro::TRequisitosCarta& R, const TAjustesRequisitos& ajustes);
// The same over a set of bodies of the caller's choice instead of kAstrosPuntuados and the
// nodes (a tool's --bodies, a test's points): Uranus, Neptune and Pluto are put in when the
// outer planets are scored and taken out when not, the other bodies are kept as given.
void FijaRequisitosFuerzas(astro::TRequisitosCarta& R, const TAjustesRequisitos& ajustes,
                           const astro::TConjuntoAstros& astros);
// The forces report's wheel: the screen's requirements with every scored body added, and no
// corner texts.
void FijaRequisitosImagenFuerzas(astro::TRequisitosCarta& R, std::span<const int> astrosMarcados,
                                 std::span<const int> aspectosMarcados, const TAjustesRequisitos& ajustes);
