#pragma once
// The chart the wheel tests draw: Ascendant 0° Aries with equal houses (the fake ephemeris'
// default), six bodies at fixed longitudes and one aspect requirement, so every position,
// box and aspect of the wheel can be worked out by hand.
//
//   Sol 15 (drawing angle 195), Luna 102 (282), Mercurio 40 (220), Venus 265 (445),
//   Marte 268 (448), Saturno 216 (396, retrograde); natal aspects in list order:
//   Sol-Luna square 87°, Luna-Mercurio sextile 62°, Mercurio-Saturno opposition 176°,
//   Venus-Marte conjunction 3°.

#include <initializer_list>

#include "astro/chart_records.h"
#include "tests/astro/support/fake_ephemeris.h"

namespace prueba {

// The fake ephemeris of the fixture (the Sun moving a degree a day less a little, the rest
// still, Saturn slowly backwards).
astro_test::TEfemerideFalsa EfemerideRueda();
// The fixture chart (natal moment J2000), not computed: the bodies asked for, conjunction,
// sextile, square, trine and opposition within 5° between any two of them; corner texts as asked.
astro::TCartaAstral CartaRueda(std::initializer_list<int> astros = {astro::ptSol, astro::ptLuna, astro::ptMercurio,
                                                                    astro::ptVenus, astro::ptMarte, astro::ptSaturno},
                               bool infoEsquinas = false);

}  // namespace prueba
