#pragma once
// TFormCreditsDonar, "Información": the program's description and version, the credits of its
// data sources and tools with their links, a contact link, donation buttons and the buttons that
// switch the interface language. Made once and kept; shown modally.
//
// The addresses and the author line are installation content held as settings (the keys below);
// their defaults are the project's own.

#include <QDialog>
#include <string>
#include <vector>

#include "toolkit/gui/translator.h"

class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

namespace tk {
class TAppVersionInfo;
class TBotonQuz;
class TWebLink;
}  // namespace tk

inline constexpr const char* kClaveWebPrograma = "WebPrograma";
inline constexpr const char* kWebProgramaDefecto = "https://merivant.org/";
inline constexpr const char* kClaveCorreoContacto = "CorreoContacto";
inline constexpr const char* kCorreoContactoDefecto = "info@merivant.org";
inline constexpr const char* kClaveWebDonaciones = "WebDonaciones";
inline constexpr const char* kWebDonacionesDefecto = "https://merivant.org/donar/";
inline constexpr const char* kClaveAutorPrograma = "AutorPrograma";
inline constexpr const char* kAutorProgramaDefecto = "© 2026 Merivant";

// "Versión", a space and the version without trailing ".0" parts ("Versión 1.4"), in the
// interface language.
std::string TextoVersion(const tk::TAppVersionInfo& version);
// The description: the product name in capitals and three paragraphs, separated by two CR LF.
std::string TextoIntro();
// The contact link: "mailto:" the address, with the product name in capitals as the subject and
// the HTML-escaped "Texto del mensaje." of the interface language as the body, both
// percent-encoded, so the strict URL parse of the desktop opener takes it.
std::string DestinoCorreoContacto(const std::string& direccion);

class TFormCreditsDonar : public tk::TFormTraducible<QDialog> {
 public:
  explicit TFormCreditsDonar(QWidget* padre = nullptr);

  // A language button's action: the language switch with the button name's last two letters.
  void PulsaIdioma(tk::TBotonQuz* boton);
  // A donation button's action: the donation page in the browser.
  void AbreDonaciones();

  QLabel* EtqVersion = nullptr;
  QLabel* EtqDonaciones = nullptr;
  QLabel* PanelCerrarCreditos = nullptr;
  QTabWidget* PageCredits = nullptr;
  QPlainTextEdit* MemoIntro = nullptr;
  tk::TWebLink* WebLinkDescarga = nullptr;
  tk::TWebLink* WebLinkCorreo = nullptr;
  tk::TBotonQuz* ButtonCreditCard = nullptr;
  tk::TBotonQuz* ButtonPaypal = nullptr;
  std::vector<tk::TBotonQuz*> BotonesIdioma;  // ES, CA, FR, EN
  std::vector<tk::TWebLink*> LinksCreditos;   // every credit link, from the top

 protected:
  void TraduceTextos() override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  QLabel* ImgLogo1 = nullptr;
  QLabel* etqCalculoFuerzas = nullptr;
  QLabel* LabelAuthor = nullptr;
  QWidget* TabAbout = nullptr;
  QWidget* TabCredits = nullptr;
  std::vector<QLabel*> FEtiquetasCreditos;
};
