#include "toolkit/gui/translator.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <memory>
#include <string>

#include "toolkit/core/language.h"
#include "toolkit/core/po_catalog.h"

namespace tk {
namespace {

QPointer<TTraductorPo> traductor;
int avisoIdioma = 0;

void ReetiquetaVentanas(const std::string& idioma) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  // Loaded into the installed translator without reinstalling it, so the windows hear of the
  // change once, below.
  if (traductor) traductor->CargaTraduccionesQt(idioma);
  // The application passes the event on to every top-level window as a posted event.
  QEvent cambio(QEvent::LanguageChange);
  QCoreApplication::sendEvent(app, &cambio);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

}  // namespace

QString TTraductorPo::translate(const char* context, const char* sourceText, const char* disambiguation, int n) const {
  if (!sourceText || !*sourceText) return {};
  // Qt's catalogue knows only Qt's own classes as contexts, never one of our windows.
  const QString deQt = qt_.translate(context, sourceText, disambiguation, n);
  if (!deQt.isEmpty()) return deQt;
  const std::shared_ptr<const CatalogoPo> catalogo = CatalogoActivo();
  if (!catalogo) return {};
  const std::string* t = catalogo->Busca(context ? context : "", sourceText);
  return t ? QString::fromStdString(*t) : QString();
}

bool TTraductorPo::CargaTraduccionesQt(const std::string& idioma) {
  idiomaQt_ = idioma;
  const QString dos = QString::fromStdString(idioma).left(2).toLower();
  // A failed load leaves the translator empty: Qt's English source texts.
  return !dos.isEmpty() && qt_.load("qtbase_" + dos, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void InstalaTraductor() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || traductor) return;
  traductor = new TTraductorPo(app);
  // Built-in Spanish captions without a catalogue are still Spanish: Qt's dialogs too.
  traductor->CargaTraduccionesQt(IdiomaMostrado());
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

TTextosQtEnIdioma::TTextosQtEnIdioma(const std::string& idioma) {
  if (!traductor) return;
  anterior_ = traductor->IdiomaQt();
  traductor->CargaTraduccionesQt(idioma);
  cambiado_ = true;
}

TTextosQtEnIdioma::~TTextosQtEnIdioma() {
  if (cambiado_ && traductor) traductor->CargaTraduccionesQt(anterior_);
}

}  // namespace tk
