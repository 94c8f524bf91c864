#pragma once
// TFormNuevaVersion, "Nueva versión": tells that a newer setup file has been published, with a
// link to the download page (setting WebDescarga).

#include <QDialog>

#include "toolkit/gui/translator.h"

class QLabel;

namespace tk {
class TBotonQuz;
class TWebLink;
}  // namespace tk

class TFormNuevaVersion : public tk::TFormTraducible<QDialog> {
 public:
  explicit TFormNuevaVersion(QWidget* padre = nullptr);

  tk::TWebLink* WebLinkMerivant = nullptr;
  tk::TBotonQuz* BotonCancelar = nullptr;

 protected:
  void TraduceTextos() override;

 private:
  QLabel* ImgLogo1 = nullptr;
  QLabel* etqCalculoFuerzas = nullptr;
  QLabel* etqExisteNuevaVersion = nullptr;
  QLabel* etqPulsaParaDescargar = nullptr;
  QLabel* ImgWeb = nullptr;
};
