#pragma once
// The pictures of the preview window's twelve buttons.

#include <QImage>

namespace doc {

enum class tGlyphPreview {
  Primera,
  Anterior,
  Siguiente,
  Ultima,
  ZoomMas,
  ZoomMenos,
  Ajusta,
  ImprimirActual,
  ImprimirTodo,
  Pdf,
  Texto,
  Word
};

// 16 x 16 (32 x 32 when grande) ARGB pictures: page arrows, printer, text and office
// document from the Tango theme (public domain, resources/glyphs); the magnifiers, the
// printer with one sheet and the PDF sheet drawn here in Tango's palette.
QImage GlyphPreview(tGlyphPreview cual, bool grande = false);

}  // namespace doc
