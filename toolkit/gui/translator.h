#pragma once
// Qt's side of the interface language: a translator over the catalogue in force, and the
// re-labelling of every existing window when AplicaIdioma applies another catalogue.
//
// A window that sets its texts from code derives from TFormTraducible<QWidget, QDialog, ...>,
// sets them in TraduceTextos() with QCoreApplication::translate(<its class name>, "<Spanish
// text>") and calls TraduceTextos() once at the end of its constructor.

#include <QEvent>
#include <QTranslator>
#include <string>

namespace tk {

// Looks up the texts of Qt's own dialogs (file dialog, message box, line edit menu...) in Qt's
// catalogue for the interface language, then (context, Spanish source text) in the catalogue
// in force (CatalogoActivo); an empty answer, so the source text, when neither translates it.
class TTraductorPo : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                    int n = -1) const override;
  // Never empty: it follows whatever catalogue is in force.
  bool isEmpty() const override { return false; }
  // Loads Qt's catalogue "qtbase_<first two letters>" for a language from Qt's translations
  // folder; false, leaving Qt's English texts, when there is none (English has only plurals).
  bool CargaTraduccionesQt(const std::string& idioma);
  // The language last asked of CargaTraduccionesQt.
  const std::string& IdiomaQt() const { return idiomaQt_; }

 private:
  QTranslator qt_;  // not installed itself: asked from translate()
  std::string idiomaQt_;
};

// Installs the translator in the application and listens to language changes: Qt's own texts
// follow the language the interface shows (IdiomaMostrado, the built-in captions' while no
// catalogue was applied), and after each successful AplicaIdioma every existing window receives
// QEvent::LanguageChange before AplicaIdioma returns. Needs a QApplication; a second call does
// nothing.
void InstalaTraductor();
// Removes both (tests).
void QuitaTraductor();

// While it lives, Qt's own texts come from Qt's catalogue for `idioma` ("es", "ca", "fr" or
// "en"), whatever the interface shows: a dialog of Qt's made meanwhile speaks that language.
// No window is told; nothing changes without the installed translator.
class TTextosQtEnIdioma {
 public:
  explicit TTextosQtEnIdioma(const std::string& idioma);
  ~TTextosQtEnIdioma();
  TTextosQtEnIdioma(const TTextosQtEnIdioma&) = delete;
  TTextosQtEnIdioma& operator=(const TTextosQtEnIdioma&) = delete;

 private:
  std::string anterior_;
  bool cambiado_ = false;
};

template <class Base>
class TFormTraducible : public Base {
 public:
  using Base::Base;

 protected:
  // Sets every text the window shows from code.
  virtual void TraduceTextos() = 0;

  void changeEvent(QEvent* evento) override {
    if (evento->type() == QEvent::LanguageChange) TraduceTextos();
    Base::changeEvent(evento);
  }
};

}  // namespace tk
