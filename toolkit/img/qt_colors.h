#pragma once
// Colour values (0xBBGGRR, clNone, clDefault, system colours) as Qt colours.

#include <QColor>
#include <QPalette>

namespace tk {

// clNone is transparent (no pen, no brush), clDefault white, a system colour the palette
// colour of its role; any other value its three low bytes.
QColor toQColor(int color);

// The palette role standing for a system colour (clBtnFace is QPalette::Button).
QPalette::ColorGroup GrupoDeColorSistema(int colorSistema);
QPalette::ColorRole RolDeColorSistema(int colorSistema);

// Registers the resolver that reads system colours from the application palette; the
// window layer calls it at start-up, once a QGuiApplication exists.
void RegistraResolvedorPaleta();

}  // namespace tk
