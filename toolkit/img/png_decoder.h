#pragma once
// Our own PNG pictures decoded by libpng, the library Qt's PNG reader uses.

#include <QImage>
#include <QString>
#include <string_view>

namespace tk {

// PNG bytes, or the PNG file at `ruta` (a resource path too, main thread), decoded by libpng
// itself into the pixels Qt's PNG reader gives: no image plugin is loaded or asked to guess,
// and the bytes are decoded on any thread, before the application object exists too (no
// QObject is made). Format_ARGB32 at 96 dpi; null when the bytes are not a whole PNG, or its
// picture would take more than 256 MB.
QImage DecodificaPng(std::string_view bytes);
QImage LeePng(const QString& ruta);

}  // namespace tk
