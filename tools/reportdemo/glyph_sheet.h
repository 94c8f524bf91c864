#pragma once
// The contact sheet of the glyph pictures: every shipped glyph, large and at 16 px, with the
// names it stands for under it.

#include <QImage>
#include <string>

namespace reportdemo {

// The 30 body pictures (codes 21 and 23 shown with 20 and 22), the 12 signs and the fallback,
// each drawn `tamano` px large in black and at 16 px in black and in its wheel colour, on white.
QImage HojaSimbolos(int tamano);

// Writes the sheet as PNG through a temporary file; an error text when it cannot.
std::string EscribeHojaSimbolos(const std::string& ruta, int tamano);

}  // namespace reportdemo
