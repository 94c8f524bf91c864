#pragma once
// The document engine's default font: the first of a fixed list of faces that the system
// has installed, the face of new settings and items and the renderer's base font.

#include <string>
#include <vector>

namespace doc {

// The first of "Arial", "Helvetica", "Calibri", "Trebuchet MS", "Verdana", "Tahoma",
// "Liberation Sans", "FreeSans", "Nimbus Sans L" found in `instaladas` (compared ignoring
// case and accents), as the list spells it; "Default" when none is there.
std::string PickDefaultFont(const std::vector<std::string>& instaladas);

// The pick over QFontDatabase::families(), made once a QGuiApplication exists and kept;
// "Default" before that.
const std::string& DefaultFontName();

// Start-up of the document engine: picks the default font and creates the measuring surface.
void InicializaDocumento();

}  // namespace doc
