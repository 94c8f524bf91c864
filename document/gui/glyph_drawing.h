#pragma once
// Button pictures drawn in code, for the few the Tango theme does not have.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <functional>

namespace doc {

// Round-capped, round-joined pen.
QPen PlumaRedonda(const QColor& c, double ancho);

// `lado` pixels a side, drawn in a 16 x 16 frame scaled to it, over `fondo` when given;
// ARGB32 with a transparent background.
QImage DibujaGlyph(int lado, const std::function<void(QPainter&)>& dibujo, const QImage& fondo = QImage());

}  // namespace doc
