/*
 * Builds the dialog that says a newer version of the program exists. It has a logo header with a
 * bold subtitle, a rule, two messages and a link to the download address, plus a close button. The
 * texts are set only by TraduceTextos, which the constructor calls once every label and the button
 * exist.
 */
#include "app/form_nueva_version.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "app/button_glyphs.h"
#include "app/nueva_version.h"
#include "astro/settings_store.h"
#include "reports/logo.h"
#include "toolkit/core/qt_strings.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/gui/web_link.h"

TFormNuevaVersion::TFormNuevaVersion(QWidget* padre) : TFormTraducible<QDialog>(padre) {
  setObjectName("FormNuevaVersion");
  // Besides the title, only the close button is offered, and the fixed-size hint tells the system
  // the window cannot be resized.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);

  ImgLogo1 = tk::Etiqueta("ImgLogo1", this);
  // The logo is scaled to fit within 193×48 while keeping its aspect ratio, so it is never
  // stretched.
  ImgLogo1->setPixmap(
      QPixmap::fromImage(informes::LogoPrograma().scaled(193, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  etqCalculoFuerzas = tk::Etiqueta("etqCalculoFuerzas", this);
  QFont negrita = etqCalculoFuerzas->font();
  negrita.setBold(true);
  etqCalculoFuerzas->setFont(negrita);
  auto* Shape1 = new QFrame(this);
  Shape1->setObjectName("Shape1");
  Shape1->setFrameShape(QFrame::HLine);
  Shape1->setFrameShadow(QFrame::Sunken);
  etqExisteNuevaVersion = tk::Etiqueta("etqExisteNuevaVersion", this);
  etqPulsaParaDescargar = tk::Etiqueta("etqPulsaParaDescargar", this);
  etqPulsaParaDescargar->setWordWrap(true);
  ImgWeb = tk::Etiqueta("ImgWeb", this);
  ImgWeb->setPixmap(QPixmap::fromImage(GlyphBoton(tGlyphBoton::Web, true)));
  WebLinkMerivant = new tk::TWebLink(this);
  WebLinkMerivant->setObjectName("WebLinkMerivant");
  // The address is read from the settings each time the window is made. If the key is not there,
  // the default address is used.
  WebLinkMerivant->SetWebLink(astro::LeeConfigStr(kClaveWebDescarga, kWebDescargaDefecto), /*mostrar=*/true);
  BotonCancelar = new tk::TBotonQuz(this);
  BotonCancelar->setObjectName("BotonCancelar");
  // Both Cancelar and the title-bar close end the dialog as rejected.
  connect(BotonCancelar, &QPushButton::clicked, this, &QDialog::reject);

  auto* cabecera = new QHBoxLayout;
  cabecera->addWidget(ImgLogo1);
  cabecera->addStretch();
  cabecera->addWidget(etqCalculoFuerzas, 0, Qt::AlignBottom);
  auto* enlace = new QHBoxLayout;
  enlace->addWidget(ImgWeb);
  enlace->addWidget(WebLinkMerivant);
  enlace->addStretch();
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(BotonCancelar);
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(cabecera);
  todo->addWidget(Shape1);
  todo->addSpacing(8);
  todo->addWidget(etqExisteNuevaVersion);
  todo->addSpacing(8);
  todo->addWidget(etqPulsaParaDescargar);
  todo->addLayout(enlace);
  todo->addSpacing(8);
  todo->addLayout(botones);
  // The window takes the layout's size hint and cannot be resized, so longer translated texts
  // change its size.
  todo->setSizeConstraint(QLayout::SetFixedSize);
  TraduceTextos();
}

// All strings use the "TFormNuevaVersion" context, so translations must be filed under that name.
void TFormNuevaVersion::TraduceTextos() {
  setWindowTitle(QCoreApplication::translate("TFormNuevaVersion", "Nueva versión"));
  etqCalculoFuerzas->setText(QCoreApplication::translate("TFormNuevaVersion", "cálculo de fuerzas planetarias"));
  etqExisteNuevaVersion->setText(
      QCoreApplication::translate("TFormNuevaVersion", "Existe una nueva versión del programa."));
  etqPulsaParaDescargar->setText(
      QCoreApplication::translate("TFormNuevaVersion", "Para ir a la web y descargarla, pulse el enlace siguiente:"));
  BotonCancelar->setText(QCoreApplication::translate("TFormNuevaVersion", "Cerrar"));
}
