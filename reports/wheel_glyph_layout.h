#pragma once
// Where the body glyphs of a wheel go: each at its body's angle, sized and measured with its
// degree label; when they crowd, first one pass over every pair, moving two that crowd each
// other apart; where glyphs still overlap, spread along their band, on inner tracks of the same
// band when the room along it runs short, each as near its own angle as the room allows.
// Lengths in cm on the wheel page, angles in degrees (see wheel_geometry.h).

#include <vector>

#include "astro/chart.h"
#include "astro/chart_records.h"
#include "document/doc.h"
#include "document/items.h"
#include "reports/wheel_geometry.h"

namespace informes {

// Degrees within the sign of a longitude, as a glyph's label shows them; a value at 30 within
// rounding noise counts as 0.
double GradosEnSigno(double longitud);

// The radius factor of a glyph at stored AnguloRueda A: 0.9 when A < 35 or A > 325, 0.915
// when A < 55 or A > 305, else 0.93.
double FactorRadioSimbolo(double anguloRueda);
// The glyph of `code` placed at radius factor f of `radio` along its stored AnguloRueda A,
// sized from the cached glyph at 0.5 z cm.
void PosicionaSimboloAstro(TPosicionesSimbolos& pos, const TGeometriaRueda& g, int code,
                           const astro::TCalculosCarta& calculos, double radio);

// Moves glyphs a and b apart (or b towards the centre) when they crowd each other; nothing
// for the Ascendant and the Midheaven.
void SeparaSimbolos(TPosicionesSimbolos& pos, const astro::TCalculosCarta& calculos, int a, int b);
// The single pass over every ordered pair of placed glyphs.
void SeparaTodosSimbolos(TPosicionesSimbolos& pos, const astro::TCalculosCarta& calculos);

// A straight line drawn across the ring (a cusp, an axis, a side of an axis' arrowhead), with
// half its pen's width.
struct TLineaBanda {
  doc::tPointF A, B;
  double Semigrosor = 0;
};

// The ring a set of glyphs is drawn in: no glyph box (with its degree label) may cross either
// circle, touch an obstacle (the house numbers lying in the ring) or come within a line's half
// width of a line drawn across it; and each glyph stays in the sector of its body's house.
struct TBandaSimbolos {
  double Interior = 0, Exterior = 0;
  // The circle on which a body's exact degree lies (where the degree ticks start).
  double RadioGrado = 0;
  std::vector<doc::tCajaCm> Obstaculos;
  std::vector<TLineaBanda> Lineas;
  // The drawing angles of the ring's twelve cusps, cusp 1 first (degrees): house k runs from
  // cusp k on to cusp k + 1. Empty: no houses hold the glyphs.
  std::vector<double> Cuspides;
};

// Where the twelve house numbers of a ring go: each written centred at its house's mid angle
// (`cajas`, cusp 1's number first, with the ring's cusps in banda.Cuspides) stays there when
// its box is clear of the band's lines and of the numbers before it; else it moves to the
// nearest place that is, along the ring and away from the circle it lies by (towards the
// ring's middle), in its own house where that has room, after the number before it. Returns
// the shift of each box, cm.
std::vector<doc::tPointF> ColocaNumerosCasa(const std::vector<doc::tCajaCm>& cajas, const TGeometriaRueda& g,
                                            const TBandaSimbolos& banda);

// True when every drawn glyph (all but the Ascendant and the Midheaven) lies inside the band,
// clear of the obstacles, of the lines and of every other drawn glyph, in the sector of its
// body's house.
bool SimbolosSinSolapes(const TPosicionesSimbolos& pos, const TGeometriaRueda& g, const astro::TCalculosCarta& calculos,
                        const TBandaSimbolos& banda);

// Lays the drawn glyphs out again from their bodies' angles: crowded ones are spread along
// the band (the least total shift that keeps them apart, in the order of their bodies), each
// within the sector of its body's house, clear of the cusps; a group that would move further
// than twice a glyph's room, or that its house cannot hold on one track, goes over two or more
// tracks further in, as many as the band holds at that angle, in the order whose lines to the
// degrees pass clear of the other glyphs. Where a house cannot hold its glyphs even so, the
// one nearest a cusp goes over it into the next house. A lane along the degree circle stays
// free for those lines. A glyph alone stays where PosicionaSimboloAstro put it (at `radio` times its radius
// factor), moved in only as far as the band's circles, the lane, an obstacle or an axis'
// arrowhead ask, and along the band only as far as keeps it off its house's cusps.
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

// The glyph positions of one chart in its band `banda` at `radio`: the bodies asked for in the
// chart's requirements (every computed one when `todos`) and the Ascendant and the Midheaven,
// each at its angle, sized and measured with its degree label in `d`'s fonts; the single
// separating pass where it leaves every glyph clear of the others, of the circles, of the
// house numbers and of the lines drawn across the band, in its house; else spread out.
void ColocaSimbolos(doc::tDoc& d, TPosicionesSimbolos& pos, const TGeometriaRueda& g, const astro::TCartaAstral& carta,
                    const astro::TCalculosCarta& calculos, double radio, bool todos, const TBandaSimbolos& banda);

}  // namespace informes
