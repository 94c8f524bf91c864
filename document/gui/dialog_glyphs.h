#pragma once
// The pictures of the OK and Cancel buttons of the document's dialogs.

#include <QImage>

namespace doc {

enum class tGlyphDialogo { Aceptar, Cancelar };

// 16 x 16 (or 32 x 32 when grande) ARGB pictures: Cancel is Tango's process-stop (public
// domain, resources/glyphs), OK a green check mark drawn here.
QImage GlyphDialogo(tGlyphDialogo cual, bool grande = false);

}  // namespace doc
