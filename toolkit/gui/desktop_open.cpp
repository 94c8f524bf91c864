#include "toolkit/gui/desktop_open.h"

#include <QDesktopServices>
#include <QUrl>

#include "toolkit/core/files.h"

namespace tk {

void RegistraAbridorEscritorio() {
  RegistraAbridorDocumentos([](const std::string& destino) {
    const QString texto = QString::fromStdString(destino);
    // A path opens as a local file; a text with a scheme ("https:", "mailto:", "file:") as a URL.
    QUrl url(texto, QUrl::StrictMode);
    if (texto.startsWith('/') || url.scheme().size() < 2) url = QUrl::fromLocalFile(texto);
    return url.isValid() && QDesktopServices::openUrl(url);
  });
}

}  // namespace tk
