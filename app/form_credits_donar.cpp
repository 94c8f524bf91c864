/*
 * Builds the "Información" dialog once: a header with logo, title, version and author, two tabs
 * with the description and a scrolling list of credit rows, and a bottom row of language flags and
 * donation buttons. The constructor only creates and lays out the widgets. Every visible text,
 * tooltip and link address is set in TraduceTextos, which runs at the end of construction and
 * again on each language change, so the addresses kept as settings are read anew each time. The
 * credit rows live in two parallel vectors whose order TraduceTextos depends on. Each language
 * button passes itself to PulsaIdioma; both donation buttons call AbreDonaciones.
 */
#include "app/form_credits_donar.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/button_glyphs.h"
#include "astro/settings_store.h"
#include "reports/logo.h"
#include "toolkit/core/files.h"
#include "toolkit/core/program.h"
#include "toolkit/core/qt_strings.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/core/version_info.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/gui/web_link.h"
#include "toolkit/img/hex_images.h"
#include "toolkit/img/qt_colors.h"

namespace {

// A translated window text as UTF-8.
std::string TrS(const QString& texto) { return texto.toStdString(); }

// The program name in capitals. It is both the first line of the description and the subject of
// the contact mail.
std::string ProductoMayusculas() { return tk::Mayusculas(tk::NombrePrograma()); }

constexpr int kCrema = 0xF0FBFF;  // clCream, 0xBBGGRR

// Credit lines under the download and contact lines: label above, link below.
struct tLineaCredito {
  // Etiqueta and Enlace become the object names of the row's label and link. Texto is translated
  // when shown, and Clave is the setting read for the address, with Direccion passed as its
  // default.
  const char* Etiqueta;  // object names
  const char* Enlace;
  const char* Texto;  // Spanish text, the catalogue's key
  const char* Clave;  // setting holding the address
  const char* Direccion;
};
// These rows come after the download and contact rows, so entry i sits at index i + 2 in both
// credit vectors.
constexpr tLineaCredito kCreditos[] = {
    {"etqZonasHorarias", "WebLinkZonasHorarias",
     QT_TRANSLATE_NOOP("TFormCreditsDonar", "Fuente de datos de zonas horarias: IANA Time Zone Database."),
     "WebZonasHorarias", "https://www.iana.org/time-zones"},
    {"etqDatosGeograficos", "WebLinkDatosGeograficos",
     QT_TRANSLATE_NOOP("TFormCreditsDonar", "Fuente de datos geográficos: GeoNames, bajo licencia CC BY 4.0."),
     "WebDatosGeograficos", "https://www.geonames.org"},
    {"etqLibreriaPDF", "WebLinkLibreriaPDF",
     QT_TRANSLATE_NOOP("TFormCreditsDonar", "Los documentos PDF se crean con la biblioteca libharu."), "WebLibreriaPDF",
     "https://github.com/libharu/libharu"},
    {"etqIconos", "WebLinkIconos",
     QT_TRANSLATE_NOOP("TFormCreditsDonar", "Iconos de los botones: Tango Desktop Project, de dominio público."),
     "WebIconos", "http://tango.freedesktop.org"},
    {"etqBanderas", "WebLinkBanderas",
     QT_TRANSLATE_NOOP("TFormCreditsDonar", "Banderas de los idiomas: famfamfam, de dominio público."), "WebBanderas",
     "http://www.famfamfam.com/lab/icons/flags/"},
    {"etqHerramientas", "WebLinkHerramientas",
     QT_TRANSLATE_NOOP("TFormCreditsDonar", "Desarrollado con Qt, CMake y GCC."), "WebHerramientas",
     "https://www.qt.io"},
};

// The close box: white bold "X" on red, lighter under the mouse; a click closes the window.
class TCajaCerrar : public QLabel {
 public:
  explicit TCajaCerrar(QDialog* ventana) : QLabel(ventana), FVentana(ventana) {
    setFixedSize(20, 20);
    setAlignment(Qt::AlignCenter);
    setText("X");
    // autoFillBackground is needed for the palette's Window colour to be painted behind the "X".
    setAutoFillBackground(true);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    PonColor(0x6060FF);
  }

 protected:
  void enterEvent(QEnterEvent* e) override {
    PonColor(0x9090FF);
    QLabel::enterEvent(e);
  }
  void leaveEvent(QEvent* e) override {
    PonColor(0x6060FF);
    QLabel::leaveEvent(e);
  }
  void mousePressEvent(QMouseEvent* e) override {
    // Only the left button closes; the press is still passed on to QLabel.
    if (e->button() == Qt::LeftButton) FVentana->close();
    QLabel::mousePressEvent(e);
  }

 private:
  // Takes a 0xBBGGRR value for the background and keeps the text white; each hover change rebuilds
  // the palette from the current one.
  void PonColor(int color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, tk::toQColor(color));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
  }
  QDialog* FVentana;
};

tk::TWebLink* Enlace(QWidget* padre, const char* nombre) {
  // The object name lets the link be found by name; its address and text are set later in
  // TraduceTextos.
  auto* e = new tk::TWebLink(padre);
  e->setObjectName(nombre);
  return e;
}

void FondoCrema(QWidget* w) {
  // Setting both Base and Window lets text boxes, which paint Base, and plain panels, which paint
  // Window, show the same cream colour.
  tk::FijaColorFondo(w, kCrema, QPalette::Base);
  tk::FijaColorFondo(w, kCrema, QPalette::Window);
  w->setAutoFillBackground(true);
}

}  // namespace

std::string TextoVersion(const tk::TAppVersionInfo& version) {
  return TrS(QCoreApplication::translate("TFormCreditsDonar", "Versión")) + " " + tk::AppVersionString(version);
}

std::string TextoIntro() {
  const std::string salto = "\r\n\r\n";
  return ProductoMayusculas() + salto +
         TrS(QCoreApplication::translate(
             "TFormCreditsDonar",
             "Merivant calcula las fuerzas planetarias siguiendo los principios tradicionales de la astrología "
             "clásica y los criterios de los autores del Renacimiento.")) +
         salto +
         TrS(QCoreApplication::translate(
             "TFormCreditsDonar",
             "Evalúa las dignidades esenciales y accidentales de cada planeta, considerando su posición zodiacal, "
             "aspectos, velocidad y otras condiciones celestes.")) +
         salto +
         TrS(QCoreApplication::translate(
             "TFormCreditsDonar",
             "Su objetivo es ofrecer una medida de la fuerza y la debilidad de los planetas en una carta natal o en "
             "un evento, facilitando la interpretación astrológica."));
}

std::string DestinoCorreoContacto(const std::string& direccion) {
  return tk::EnlaceCorreo(direccion, ProductoMayusculas(),
                          tk::HtmlEscape(TrS(QCoreApplication::translate("TFormCreditsDonar", "Texto del mensaje."))));
}

TFormCreditsDonar::TFormCreditsDonar(QWidget* padre) : TFormTraducible<QDialog>(padre) {
  setObjectName("FormCreditsDonar");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(780, 608);

  ImgLogo1 = tk::Etiqueta("ImgLogo1", this);
  ImgLogo1->setPixmap(QPixmap::fromImage(tk::BGRADesdeHex(informes::kLogoProgramaPequenoHex)));
  ImgLogo1->setFixedSize(193, 48);
  etqCalculoFuerzas = tk::Etiqueta("etqCalculoFuerzas", this);
  QFont negrita = etqCalculoFuerzas->font();
  negrita.setBold(true);
  etqCalculoFuerzas->setFont(negrita);
  EtqVersion = tk::Etiqueta("EtqVersion", this);
  EtqVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LabelAuthor = tk::Etiqueta("LabelAuthor", this);
  LabelAuthor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* Shape1 = new QFrame(this);
  Shape1->setObjectName("Shape1");
  Shape1->setFrameShape(QFrame::HLine);
  Shape1->setFrameShadow(QFrame::Sunken);

  PageCredits = new QTabWidget(this);
  PageCredits->setObjectName("PageCredits");
  // Tabs and panels made without a parent are reparented when they are added to the tab widget or
  // the scroll area.
  TabAbout = new QWidget;
  TabAbout->setObjectName("TabAbout");
  MemoIntro = new QPlainTextEdit(TabAbout);
  MemoIntro->setObjectName("MemoIntro");
  MemoIntro->setReadOnly(true);
  MemoIntro->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  FondoCrema(MemoIntro);
  auto* capaAbout = new QVBoxLayout(TabAbout);
  capaAbout->addWidget(MemoIntro);
  PageCredits->addTab(TabAbout, QString());

  TabCredits = new QWidget;
  TabCredits->setObjectName("TabCredits");
  auto* desplaza = new QScrollArea(TabCredits);
  desplaza->setWidgetResizable(true);
  desplaza->setFrameShape(QFrame::NoFrame);
  auto* PanelCredits = new QWidget;
  PanelCredits->setObjectName("PanelCredits");
  FondoCrema(PanelCredits);
  auto* lineas = new QVBoxLayout(PanelCredits);
  // Adds one credit row, label above link with a 6-pixel gap, and appends both to their vectors
  // together. So index 0 is the download row, 1 is the contact row and 2 onward are the kCreditos
  // entries.
  auto linea = [&](const char* etiqueta, const char* enlace) {
    QLabel* e = tk::Etiqueta(etiqueta, PanelCredits);
    e->setWordWrap(true);
    tk::TWebLink* w = Enlace(PanelCredits, enlace);
    lineas->addWidget(e);
    lineas->addWidget(w, 0, Qt::AlignLeft);  // only the link's own text is the link
    lineas->addSpacing(6);
    FEtiquetasCreditos.push_back(e);
    LinksCreditos.push_back(w);
    return w;
  };
  WebLinkDescarga = linea("etqDescarga", "WebLinkDescarga");
  WebLinkCorreo = linea("etqSugerencias", "WebLinkCorreo");
  for (const tLineaCredito& c : kCreditos) linea(c.Etiqueta, c.Enlace);
  lineas->addStretch();
  desplaza->setWidget(PanelCredits);
  auto* capaCredits = new QVBoxLayout(TabCredits);
  capaCredits->addWidget(desplaza);
  PageCredits->addTab(TabCredits, QString());

  auto* PanelDonaciones = new QWidget(this);
  PanelDonaciones->setObjectName("PanelDonaciones");
  auto* capaDonaciones = new QHBoxLayout(PanelDonaciones);
  capaDonaciones->setContentsMargins(0, 0, 0, 0);
  // The order matches kHints in TraduceTextos, and the code in each object name is what
  // PulsaIdioma reads back.
  for (const char* codigo : {"ES", "CA", "FR", "EN"}) {
    auto* b = new tk::TBotonQuz(PanelDonaciones);
    b->setObjectName(QString("Boton") + codigo);
    b->setGlyph(BanderaIdioma(tk::Minusculas(codigo).c_str()));
    b->setFixedSize(34, 26);
    // Enter closes the window; only Space or a click presses a flag.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, b] { PulsaIdioma(b); });
    capaDonaciones->addWidget(b);
    BotonesIdioma.push_back(b);
  }
  capaDonaciones->addStretch();
  EtqDonaciones = tk::Etiqueta("EtqDonaciones", PanelDonaciones);
  capaDonaciones->addWidget(EtqDonaciones);
  // EtqDonaciones ends 10 pixels to the left of ButtonCreditCard in every language.
  capaDonaciones->addSpacing(10 - capaDonaciones->spacing());
  ButtonCreditCard = new tk::TBotonQuz(PanelDonaciones);
  ButtonCreditCard->setObjectName("ButtonCreditCard");
  ButtonCreditCard->setGlyph(GlyphBoton(tGlyphBoton::Ficha, true));
  ButtonPaypal = new tk::TBotonQuz(PanelDonaciones);
  ButtonPaypal->setObjectName("ButtonPaypal");
  ButtonPaypal->setGlyph(GlyphBoton(tGlyphBoton::Monedas, true));
  for (tk::TBotonQuz* b : {ButtonCreditCard, ButtonPaypal}) {
    b->setFixedSize(48, 40);
    // Off so that Enter reaches keyPressEvent and closes the dialog instead of pressing a focused
    // donation button.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this] { AbreDonaciones(); });
    capaDonaciones->addWidget(b);
  }

  PanelCerrarCreditos = new TCajaCerrar(this);
  PanelCerrarCreditos->setObjectName("PanelCerrarCreditos");
  // 780 - 24 places the 20-pixel box 4 pixels in from the right edge of the window's initial
  // 780-pixel width.
  PanelCerrarCreditos->move(780 - 24, 4);
  PanelCerrarCreditos->hide();  // hidden for good: nothing in the window shows it

  auto* derecha = new QVBoxLayout;
  derecha->addWidget(EtqVersion);
  derecha->addWidget(LabelAuthor);
  auto* izquierda = new QVBoxLayout;
  izquierda->addWidget(ImgLogo1);
  izquierda->addWidget(etqCalculoFuerzas);
  auto* cabecera = new QHBoxLayout;
  cabecera->addLayout(izquierda);
  cabecera->addStretch();
  cabecera->addLayout(derecha);
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(cabecera);
  todo->addWidget(Shape1);
  todo->addWidget(PageCredits, 1);
  todo->addWidget(PanelDonaciones);

  // This must follow the creation of every widget it writes to, including the credit rows it
  // reaches by index.
  TraduceTextos();
  PageCredits->setCurrentIndex(0);
  // The window opens with the focus on its text, which changes nothing.
  MemoIntro->setFocus();
}

void TFormCreditsDonar::keyPressEvent(QKeyEvent* evento) {
  // Enter dismisses the window as Escape does; QDialog would press a default button.
  const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
  // Masking out KeypadModifier lets the keypad Enter count. Enter with Shift, Ctrl or Alt goes on
  // to QDialog.
  if (enter && (evento->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    accept();
    return;
  }
  TFormTraducible<QDialog>::keyPressEvent(evento);
}

void TFormCreditsDonar::TraduceTextos() {
  setWindowTitle(QCoreApplication::translate("TFormCreditsDonar", "Información"));
  etqCalculoFuerzas->setText(QCoreApplication::translate("TFormCreditsDonar", "cálculo de fuerzas planetarias"));
  // The author line and all addresses are read from settings here, not in the constructor, so a
  // changed setting shows on the next translation pass.
  LabelAuthor->setText(tk::Q(astro::LeeConfigStr(kClaveAutorPrograma, kAutorProgramaDefecto)));
  EtqVersion->setText(tk::Q(TextoVersion(tk::TAppVersionInfo())));
  // TextoIntro separates paragraphs with two CR LF pairs; once the CRs are removed, each pair
  // leaves one blank line.
  QString intro = tk::Q(TextoIntro());
  intro.remove(QChar('\r'));  // the memo breaks lines at LF alone
  MemoIntro->setPlainText(intro);

  FEtiquetasCreditos[0]->setText(
      QCoreApplication::translate("TFormCreditsDonar", "Puede descargar la última versión del programa en:"));
  FEtiquetasCreditos[1]->setText(
      QCoreApplication::translate("TFormCreditsDonar", "Puede enviar sugerencias y comentarios a:"));
  WebLinkDescarga->SetWebLink(astro::LeeConfigStr(kClaveWebPrograma, kWebProgramaDefecto), /*mostrar=*/true);
  const std::string correo = astro::LeeConfigStr(kClaveCorreoContacto, kCorreoContactoDefecto);
  // The link target carries the subject and the body, and the setText that follows makes the shown
  // text the bare address.
  WebLinkCorreo->SetMailLink(DestinoCorreoContacto(correo), /*mostrar=*/false);
  WebLinkCorreo->setText(tk::Q(correo));
  // i + 2 skips the download and contact rows, which the constructor added first.
  for (std::size_t i = 0; i < std::size(kCreditos); ++i) {
    const tLineaCredito& c = kCreditos[i];
    FEtiquetasCreditos[i + 2]->setText(QCoreApplication::translate("TFormCreditsDonar", c.Texto));
    LinksCreditos[i + 2]->SetWebLink(astro::LeeConfigStr(c.Clave, c.Direccion), /*mostrar=*/true);
  }

  PageCredits->setTabText(
      0, QCoreApplication::translate("TFormCreditsDonar", "Acerca de") + " " + tk::Q(tk::NombrePrograma()));
  PageCredits->setTabText(1, QCoreApplication::translate("TFormCreditsDonar", "Créditos"));
  EtqDonaciones->setText(QCoreApplication::translate("TFormCreditsDonar", "DONACIONES:"));
  ButtonCreditCard->setToolTip(QCoreApplication::translate("TFormCreditsDonar", "Donar con tarjeta"));
  ButtonPaypal->setToolTip(QCoreApplication::translate("TFormCreditsDonar", "Donar con PayPal"));
  // One tooltip per flag, in the button order ES, CA, FR, EN; the loop indexes this table by
  // button.
  static const char* const kHints[] = {
      QT_TRANSLATE_NOOP("TFormCreditsDonar", "Español / Castellano"), QT_TRANSLATE_NOOP("TFormCreditsDonar", "Català"),
      QT_TRANSLATE_NOOP("TFormCreditsDonar", "Français"), QT_TRANSLATE_NOOP("TFormCreditsDonar", "English")};
  for (std::size_t i = 0; i < BotonesIdioma.size(); ++i)
    BotonesIdioma[i]->setToolTip(QCoreApplication::translate("TFormCreditsDonar", kHints[i]));
}

void TFormCreditsDonar::PulsaIdioma(tk::TBotonQuz* boton) {
  // For example, "BotonFR" gives "FR"; a name shorter than two characters does nothing.
  const std::string nombre = boton->objectName().toStdString();
  if (nombre.size() < 2) return;
  astro::CambiaIdioma(nombre.substr(nombre.size() - 2));
}

void TFormCreditsDonar::AbreDonaciones() {
  // The donation address is read from its setting on each click.
  tk::AbreURL(astro::LeeConfigStr(kClaveWebDonaciones, kWebDonacionesDefecto));
}
