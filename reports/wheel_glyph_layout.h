#pragma once
// Where the body glyphs of a wheel go when they crowd: spread along their band, on inner
// tracks of the same band when the room along it runs short, each as near its own angle as
// the room allows. Lengths in cm on the wheel page, angles in degrees (see chart_wheel.h).

#include <vector>

#include "astro/chart_records.h"
#include "document/items.h"
#include "reports/chart_wheel.h"

namespace informes {

// The ring a set of glyphs is drawn in: no glyph box (with its degree label) may cross either
// circle or touch an obstacle (the house numbers lying in the ring).
struct TBandaSimbolos {
  double Interior = 0, Exterior = 0;
  // The circle on which a body's exact degree lies (where the degree ticks start).
  double RadioGrado = 0;
  std::vector<doc::tCajaCm> Obstaculos;
};

// True when every drawn glyph (all but the Ascendant and the Midheaven) lies inside the band,
// clear of the obstacles and of every other drawn glyph.
bool SimbolosSinSolapes(const TPosicionesSimbolos& pos, const TGeometriaRueda& g, const TBandaSimbolos& banda);

// Lays the drawn glyphs out again from their bodies' angles: crowded ones are spread along
// the band (the least total shift that keeps them apart, in the order of their bodies), and a
// group that would move further than twice a glyph's room goes over two or more tracks further
// in, as many as the band holds at that angle, in the order whose lines to the degrees pass
// clear of the other glyphs. A lane along the degree circle stays free for those lines. A
// glyph alone stays where PosicionaSimboloAstro put it (at `radio` times its radius factor),
// moved in only as far as the band's circles, the lane or an obstacle ask.
void DistribuyeSimbolos(TPosicionesSimbolos& pos, const TGeometriaRueda& g, const astro::TCalculosCarta& calculos,
                        const TBandaSimbolos& banda, double radio);

// The line that joins a glyph laid away from its body's angle to its exact degree: from the
// point at drawing angle `anguloRueda` on circle `radioGrado` to just short of the glyph's box,
// straight or, for a glyph with ConCodo, first along the band's edge (see TPosSimbolo).
struct TLineaGrado {
  std::vector<doc::tPointF> Puntos;
};
TLineaGrado LineaAlGrado(const TPosSimbolo& p, const TGeometriaRueda& g, double anguloRueda, double radioGrado);

// Marks each drawn glyph whose centre lies more than a degree from its body's angle: the
// drawing joins it to its exact degree with a line.
void MarcaDesplazados(TPosicionesSimbolos& pos, const TGeometriaRueda& g, const astro::TCalculosCarta& calculos);

}  // namespace informes
