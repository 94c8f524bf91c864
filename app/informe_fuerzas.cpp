/*
 * Both forms build the report once and hand it to a display function; the short form picks the
 * modal preview, doc::ShowPreview.
 */
#include "app/informe_fuerzas.h"

#include <memory>
#include <utility>

#include "document/doc.h"
#include "document/gui/preview_window.h"
#include "reports/forces_report.h"

void GeneraInformeFuerzas(astro::TCartaAstral carta, int verbosidad, const QImage& imagen) {
  GeneraInformeFuerzas(std::move(carta), verbosidad, imagen, doc::ShowPreview);
}

void GeneraInformeFuerzas(astro::TCartaAstral carta, int verbosidad, const QImage& imagen,
                          const std::function<void(doc::tDoc&, const std::string&)>& muestra) {
  // The report is owned here and freed as soon as muestra returns, so a reference that muestra
  // keeps would dangle.
  const std::unique_ptr<doc::tDoc> d = informes::ConstruyeInformeFuerzas(std::move(carta), verbosidad, imagen);
  muestra(*d, d->Title);
}
