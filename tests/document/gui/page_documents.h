#pragma once
// Small documents for the preview's tests.

#include <memory>
#include <string>

#include "document/doc.h"

namespace prueba {

// A4 pages (21 x 29.7 cm) with one line each: "Página 1", "Página 2", ...
inline std::unique_ptr<doc::tDoc> DocumentoDePaginas(int paginas) {
  auto d = std::make_unique<doc::tDoc>("Informe");
  for (int i = 0; i < paginas; ++i) {
    if (i > 0) d->NewPage();
    d->CheckPage();
    d->WriteTextAt("Página " + std::to_string(i + 1), 2, 3);
  }
  return d;
}

}  // namespace prueba
