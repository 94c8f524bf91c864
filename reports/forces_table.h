#pragma once
// The forces table as a picture: the report's two-part table of body, points, position and
// house on a 14.2 x 7.1 cm page of its own, rendered to a bitmap for the forces-table window.

#include <QImage>
#include <memory>

#include "astro/chart_records.h"
#include "document/doc.h"

namespace informes {

// The page of the table, cm, and the ratio the window keeps for its picture.
inline constexpr float kAnchoPaginaTabla = 14.2f;
inline constexpr float kAltoPaginaTabla = 7.1f;
inline constexpr double kProporcionTablaFuerzas = 2.15;

// Scores the chart (CalculaFuerzas) and writes the forces table on a one-page document with an
// empty title. Scoring failures pass to the caller.
std::unique_ptr<doc::tDoc> DocTablaFuerzas(astro::TCartaAstral carta);
// A new ancho x alto picture, white, with the table page fitted and centred on it; a null
// image for a width or height below 1.
QImage BitmapTablaFuerzas(astro::TCartaAstral carta, int ancho, int alto);

}  // namespace informes
