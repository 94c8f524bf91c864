#include "toolkit/gui/translator.h"

#include <QApplication>
#include <QPointer>
#include <memory>
#include <string>

#include "toolkit/core/language.h"
#include "toolkit/core/po_catalog.h"

namespace tk {
namespace {

QPointer<TTraductorPo> traductor;
int avisoIdioma = 0;

void ReetiquetaVentanas(const std::string&) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  // The application passes the event on to every top-level window as a posted event.
  QEvent cambio(QEvent::LanguageChange);
  QCoreApplication::sendEvent(app, &cambio);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

}  // namespace

QString TTraductorPo::translate(const char* context, const char* sourceText, const char*, int) const {
  if (!sourceText || !*sourceText) return {};
  const std::shared_ptr<const CatalogoPo> catalogo = CatalogoActivo();
  if (!catalogo) return {};
  const std::string* t = catalogo->Busca(context ? context : "", sourceText);
  return t ? QString::fromStdString(*t) : QString();
}

void InstalaTraductor() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || traductor) return;
  traductor = new TTraductorPo(app);
  QCoreApplication::installTranslator(traductor);
  avisoIdioma = RegistraAvisoCambioIdioma(ReetiquetaVentanas);
}

void QuitaTraductor() {
  if (avisoIdioma) QuitaAvisoCambioIdioma(avisoIdioma);
  avisoIdioma = 0;
  if (!traductor) return;
  QCoreApplication::removeTranslator(traductor);
  delete traductor;
}

}  // namespace tk
