#pragma once
// The measures the wheel's drawing and its glyph layout share: the page, the radii of one
// drawing and where each body's glyph lies. Lengths in cm on the wheel page, angles in
// degrees.

#include <array>
#include <cstdint>

#include "astro/chart_records.h"

namespace informes {

// Page of the wheel, cm.
inline constexpr double kLadoPaginaRueda = 19.0;
inline constexpr double kMargenPaginaRueda = 1.0;
// Nominal glyph size, cm at zoom 1.
inline constexpr double kTamanoSimbolo = 0.5;

// One glyph position of a drawing, indexed by astro code; centre and size in cm.
struct TPosSimbolo {
  bool Colocado = false;
  int32_t Astro = 0;
  double X = 0, Y = 0;
  double Ancho = 0, Alto = 0;
  // The glyph with its degree label, cm from (X, Y): left and top negative.
  double CajaIzq = 0, CajaArriba = 0, CajaDer = 0, CajaAbajo = 0;
  // Laid away from its body's angle: a line joins it to its exact degree.
  bool Desplazado = false;
  // Laid out with the others of a crowded band: that line follows the band's edge from the
  // degree to angle AnguloCodo (degrees) at radius RadioCodo (cm), then runs straight to the box.
  bool ConCodo = false;
  double AnguloCodo = 0, RadioCodo = 0;
  // The glyph and its degree label are drawn at this share of their size (Ancho, Alto and the
  // box above are already that size): below 1 in a house too crowded for them at full size.
  double Escala = 1;
};
using TPosicionesSimbolos = std::array<TPosSimbolo, astro::kUltimoAstro + 1>;

// Geometry of one drawing, cm: the page centre, the radii and the zoom.
struct TGeometriaRueda {
  double CX = kLadoPaginaRueda / 2, CY = kLadoPaginaRueda / 2;
  double Zoom = 1.0;
  double RE = 0, RA = 0, RC = 0, RX = 0;  // RX: outer edge of the solar-return band
  bool Revolucion = false;
  double D = 0;  // solar-return Ascendant - natal Ascendant, degrees, not reduced
};
// The radii for a zoom: RE 8.6 z, RA 6.6 z, RC 3.6 z, RX 8.6 z; RE, RA, RC divided by 1.3 with
// a solar return.
TGeometriaRueda GeometriaRueda(double zoom, bool revolucion);

}  // namespace informes
