// The about window and the new-version window offscreen: the version text, the description,
// the contact and credit links, the donation and language buttons, the hidden close box, the
// layout in the four languages.
#include "app/form_credits_donar.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <filesystem>
#include <string>
#include <vector>

#include "app/form_nueva_version.h"
#include "astro/settings_store.h"
#include "tests/support/test_support.h"
#include "toolkit/core/files.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/program.h"
#include "toolkit/core/version_info.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/gui/translator.h"
#include "toolkit/gui/web_link.h"
#include "toolkit/img/qt_colors.h"

namespace fs = std::filesystem;

namespace {

// Converts a Qt string to UTF-8 so each expectation can compare it with a UTF-8 literal and print
// it readably when it fails.
std::string Texto(const QString& s) { return s.toStdString(); }

// Another window that re-labels itself: stands for the main window on a language change.
class VentanaSonda : public tk::TFormTraducible<QWidget> {
 public:
  // Calls its own TraduceTextos once while being built, so veces is already 1 before any language
  // button is pressed; the test reads it first and only expects it to grow.
  VentanaSonda() { TraduceTextos(); }
  // Counts every relabel call this window receives, including the one made by its own constructor.
  int veces = 0;

 protected:
  // Does no relabelling, only counts, so the test can see whether a language change reached
  // windows other than the one whose button was pressed.
  void TraduceTextos() override { ++veces; }
};

// Gives each test a fresh program folder with the four language catalogues and its own ini file.
// Each test starts in Spanish, and every destination a link or button would open is captured
// instead of being opened.
class Creditos : public ::testing::Test {
 protected:
  // The order matters: the catalogues are copied and the program identity is set before the
  // translator is installed and Spanish is applied, because the language files are looked for
  // under the program folder given to FijaIdentidadPrograma.
  void SetUp() override {
    carpeta_ = prueba::CarpetaNueva("programa");
    fs::create_directories(carpeta_ / "languages");
    for (const char* idioma : {"es", "ca", "fr", "en"}) {
      const std::string nombre = std::string("Merivant.") + idioma + ".po";
      // The catalogues come from the source tree's resources, reached from the fixture folder, so
      // the tests use the same texts as the program.
      fs::copy_file(fs::path(prueba::RutaFixture("..")) / ".." / "resources" / "languages" / nombre,
                    carpeta_ / "languages" / nombre);
    }
    // The folder is passed with a trailing slash, so later paths are built by appending file names
    // to it.
    tk::FijaIdentidadPrograma("Merivant", carpeta_.string() + "/");
    tk::ReiniciaRutaIni();
    // The settings written by the window, such as the chosen language under "Idioma", go to this
    // ini file inside the test folder.
    ASSERT_TRUE(tk::RegistraProgramaIni((carpeta_ / "Merivant.ini").string()));
    tk::ReiniciaIdioma();
    astro::ReiniciaConfig();
    tk::InstalaTraductor();
    // Windows built after this point are in Spanish unless a test applies another language before
    // building them.
    ASSERT_TRUE(tk::AplicaIdioma("es"));
    // Replaces the desktop opener. Each link or button that opens something adds its destination
    // to abiertos_ and reports success, so no browser or mail program is started.
    tk::RegistraAbridorDocumentos([this](const std::string& destino) {
      abiertos_.push_back(destino);
      return true;
    });
  }
  // The opener lambda captures this fixture, so it is unregistered first, before the fixture is
  // destroyed. The rest is reset so the next test starts without a translator, settings or
  // language.
  void TearDown() override {
    tk::RegistraAbridorDocumentos(nullptr);
    tk::QuitaTraductor();
    astro::ReiniciaConfig();
    tk::ReiniciaIdioma();
    tk::ReiniciaRutaIni();
    tk::FijaIdentidadPrograma("", "");
  }

  fs::path carpeta_;
  // Destinations handed to the opener, in the order they were opened.
  std::vector<std::string> abiertos_;
};

TEST_F(Creditos, VersionTextDropsTrailingZeroParts) {
  struct Caso {
    int a, b, c, d;
    const char* es;
    const char* en;
  } casos[] = {
      {2, 0, 0, 0, "Versión 2", "Version 2"},
      {1, 4, 0, 0, "Versión 1.4", "Version 1.4"},
      {1, 4, 2, 1, "Versión 1.4.2.1", "Version 1.4.2.1"},
      {1, 0, 2, 0, "Versión 1.0.2", "Version 1.0.2"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.es);
    ASSERT_TRUE(tk::AplicaIdioma("es"));
    EXPECT_EQ(TextoVersion(tk::TAppVersionInfo(c.a, c.b, c.c, c.d)), c.es);
    ASSERT_TRUE(tk::AplicaIdioma("en"));
    EXPECT_EQ(TextoVersion(tk::TAppVersionInfo(c.a, c.b, c.c, c.d)), c.en);
  }
  ASSERT_TRUE(tk::AplicaIdioma("es"));
  // Built in Spanish, so its version label must read "Versión ...".
  TFormCreditsDonar f;
  // The version the program itself prints, "Merivant 1.0.0.648", is the one the window shows.
  QProcess programa;
  // Runs the program built next to the test executable with --version, allowing up to 60 seconds
  // for it to finish.
  programa.start(QCoreApplication::applicationDirPath() + "/Merivant", {"--version"});
  ASSERT_TRUE(programa.waitForFinished(60000));
  const QRegularExpressionMatch m =
      QRegularExpression("^Merivant (\\d+(\\.\\d+)*?)(\\.0)*\n$").match(QString::fromUtf8(programa.readAllStandardOutput()));
  ASSERT_TRUE(m.hasMatch());
  EXPECT_EQ(Texto(f.EtqVersion->text()), "Versión " + Texto(m.captured(1)));
  EXPECT_TRUE(f.EtqVersion->alignment() & Qt::AlignRight);
}

TEST_F(Creditos, DescriptionIsTheNameInCapitalsAndThreeParagraphs) {
  const std::string esperado =
      "MERIVANT\r\n\r\n"
      "Merivant calcula las fuerzas planetarias siguiendo los principios tradicionales de la astrología clásica y "
      "los criterios de los autores del Renacimiento.\r\n\r\n"
      "Evalúa las dignidades esenciales y accidentales de cada planeta, considerando su posición zodiacal, aspectos, "
      "velocidad y otras condiciones celestes.\r\n\r\n"
      "Su objetivo es ofrecer una medida de la fuerza y la debilidad de los planetas en una carta natal o en un "
      "evento, facilitando la interpretación astrológica.";
  // The expected text separates the name in capitals and the three paragraphs with CRLF blank
  // lines.
  EXPECT_EQ(TextoIntro(), esperado);
  TFormCreditsDonar f;
  EXPECT_TRUE(f.MemoIntro->isReadOnly());
  // In the memo, each CRLF reads back as a single "\n", so the first ten characters are the name
  // followed by one empty line.
  EXPECT_EQ(Texto(f.MemoIntro->toPlainText()).substr(0, 10), "MERIVANT\n\n");
}

// Clicking the contact link, or "Abrir" in its menu, hands the opener a mail URL that the
// desktop's strict parse takes, with the product as the subject and the translated body.
TEST_F(Creditos, ContactLinkOpensAMailWithTheTranslatedBody) {
  // The contact address is read from the settings when the window is built, so it is stored before
  // any window in the loop is created.
  astro::PonConfig(kClaveCorreoContacto, "buzon@ejemplo.org");
  struct Caso {
    const char* idioma;
    const char* cuerpo;  // the catalogues' "Texto del mensaje."
  } casos[] = {
      {"es", "Texto del mensaje."},
      {"ca", "Text del missatge."},
      {"fr", "Texte du message."},
      {"en", "Message text."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.idioma);
    ASSERT_TRUE(tk::AplicaIdioma(c.idioma));
    // Built after the language is applied, so the mail body it prepares is that catalogue's text.
    TFormCreditsDonar f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.PageCredits->setCurrentIndex(1);  // the credits page
    EXPECT_EQ(Texto(f.WebLinkCorreo->text()), "buzon@ejemplo.org") << "caption is the bare address";
    // Only the two opens from this case are kept, so the count below checks this language alone.
    abiertos_.clear();
    // A plain click and the context menu's open action are two separate routes, and each must
    // reach the opener once.
    QTest::mouseClick(f.WebLinkCorreo, Qt::LeftButton);
    f.WebLinkCorreo->AccionAbrir()->trigger();
    ASSERT_EQ(abiertos_.size(), 2u) << "the click and the menu";
    for (const std::string& destino : abiertos_) {
      // A strict parse rejects raw spaces and other unencoded characters, so the body has to be
      // percent-encoded in the destination.
      const QUrl url(QString::fromStdString(destino), QUrl::StrictMode);
      ASSERT_TRUE(url.isValid()) << destino << ": " << Texto(url.errorString());
      EXPECT_EQ(Texto(url.scheme()), "mailto") << destino;
      EXPECT_EQ(Texto(url.path()), "buzon@ejemplo.org") << destino;
      const QUrlQuery consulta(url);
      // FullyDecoded turns %20 back into spaces, so the values compare with the plain subject and
      // the catalogue text.
      EXPECT_EQ(Texto(consulta.queryItemValue("subject", QUrl::FullyDecoded)), "MERIVANT") << destino;
      EXPECT_EQ(Texto(consulta.queryItemValue("body", QUrl::FullyDecoded)), c.cuerpo) << destino;
    }
  }
}

TEST_F(Creditos, CreditLinksShowTheirAddressesAndOpenThem) {
  astro::PonConfig(kClaveWebPrograma, "descargas.ejemplo.org/merivant");
  TFormCreditsDonar f;
  struct Caso {
    const char* etiqueta;
    const char* enlace;
    const char* texto;
    const char* destino;
  } casos[] = {
      {"etqDescarga", "WebLinkDescarga",
       "Puede descargar la última versión del programa en:", "https://descargas.ejemplo.org/merivant"},
      {"etqSugerencias", "WebLinkCorreo", "Puede enviar sugerencias y comentarios a:",
       "mailto:info@merivant.org?subject=MERIVANT&body=Texto%20del%20mensaje."},
      {"etqZonasHorarias", "WebLinkZonasHorarias", "Fuente de datos de zonas horarias: IANA Time Zone Database.",
       "https://www.iana.org/time-zones"},
      {"etqDatosGeograficos", "WebLinkDatosGeograficos",
       "Fuente de datos geográficos: GeoNames, bajo licencia CC BY 4.0.", "https://www.geonames.org"},
      {"etqLibreriaPDF", "WebLinkLibreriaPDF", "Los documentos PDF se crean con la biblioteca libharu.",
       "https://github.com/libharu/libharu"},
  };
  // The window may hold more credit links than the five checked here. The first five must be
  // these, in order from the top.
  ASSERT_GE(f.LinksCreditos.size(), std::size(casos));
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const Caso& c = casos[i];
    SCOPED_TRACE(c.enlace);
    // Labels and links are looked up by object name, so renaming a control breaks this test.
    auto* e = qobject_cast<QLabel*>(tk::FindControl(&f, c.etiqueta));
    auto* w = dynamic_cast<tk::TWebLink*>(tk::FindControl(&f, c.enlace));
    ASSERT_NE(e, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w, f.LinksCreditos[i]) << "order from the top";
    EXPECT_EQ(Texto(e->text()), c.texto);
    EXPECT_EQ(w->Link(), c.destino);
  }
  EXPECT_EQ(Texto(f.WebLinkDescarga->text()), "descargas.ejemplo.org/merivant");
  // Opening goes through the registered opener, which records exactly one destination.
  EXPECT_TRUE(f.WebLinkDescarga->AbreLink(false));
  ASSERT_EQ(abiertos_.size(), 1u);
  EXPECT_EQ(abiertos_[0], "https://descargas.ejemplo.org/merivant");
}

TEST_F(Creditos, DonationButtonsOpenTheDonationPage) {
  // Both donation buttons open the single page stored under this setting.
  astro::PonConfig(kClaveWebDonaciones, "https://ejemplo.org/donar");
  TFormCreditsDonar f;
  EXPECT_EQ(Texto(f.ButtonCreditCard->toolTip()), "Donar con tarjeta");
  EXPECT_EQ(Texto(f.ButtonPaypal->toolTip()), "Donar con PayPal");
  // A null original glyph would mean the button's image was not loaded.
  EXPECT_FALSE(f.ButtonCreditCard->GlyphOriginal().isNull());
  EXPECT_FALSE(f.ButtonPaypal->GlyphOriginal().isNull());
  QTest::mouseClick(f.ButtonCreditCard, Qt::LeftButton);
  QTest::mouseClick(f.ButtonPaypal, Qt::LeftButton);
  // One click per button gives the same page twice.
  EXPECT_EQ(abiertos_, (std::vector<std::string>{"https://ejemplo.org/donar", "https://ejemplo.org/donar"}));
}

// As on a first run in English: the window over the main one, a key from the keyboard (through
// the window system, to whatever has the focus). Enter and Escape close it; the language and
// its setting stay as they were, and the focus starts on nothing that changes a setting.
TEST_F(Creditos, EnterAndEscapeCloseTheWindowAndKeepTheLanguage) {
  struct Caso {
    const char* nombre;
    Qt::Key tecla;
    Qt::KeyboardModifiers modificadores;
  };
  const Caso casos[] = {
      {"Enter of the main keys", Qt::Key_Return, Qt::NoModifier},
      {"Enter of the keypad", Qt::Key_Enter, Qt::KeypadModifier},
      {"Escape", Qt::Key_Escape, Qt::NoModifier},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Both the interface language and the stored setting are put back to English each round, so a
    // close that changed either would show in the last two checks.
    ASSERT_TRUE(tk::AplicaIdioma("en"));
    astro::GuardaConfig("Idioma", "EN");
    TFormCreditsDonar f;
    f.show();
    f.activateWindow();
    // The window must be active so that the key reaches the widget holding the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    // If a button held the focus, Enter could press it, and a language button would switch the
    // language instead of the window closing.
    EXPECT_EQ(qobject_cast<QAbstractButton*>(foco), nullptr) << "focus on " << Texto(foco->objectName());
    // Sent to the window handle rather than to the widget, so the key is delivered through the
    // window system to whatever has the focus.
    QTest::keyClick(f.windowHandle(), c.tecla, c.modificadores);
    EXPECT_FALSE(f.isVisible()) << "closed";
    // The title is still the English one, so closing applied no other language.
    EXPECT_EQ(Texto(f.windowTitle()), "Information");
    EXPECT_EQ(astro::LeeConfigStr("Idioma", ""), "EN");
  }
}

// Three windows exist at once. A single click on one window's English button must relabel all of
// them and store the choice.
TEST_F(Creditos, EnglishButtonRelabelsThisAndTheOtherWindows) {
  TFormCreditsDonar f;
  TFormNuevaVersion nueva;
  VentanaSonda otra;
  // Already 1 from the constructor's own relabel.
  const int antes = otra.veces;
  EXPECT_EQ(Texto(f.windowTitle()), "Información");
  EXPECT_EQ(Texto(f.PageCredits->tabText(0)), "Acerca de Merivant");
  EXPECT_EQ(Texto(f.PageCredits->tabText(1)), "Créditos");
  struct Caso {
    const char* boton;
    const char* pista;
  } botones[] = {
      {"BotonES", "Español / Castellano"}, {"BotonCA", "Català"}, {"BotonFR", "Français"}, {"BotonEN", "English"}};
  for (const Caso& b : botones) {
    auto* boton = dynamic_cast<tk::TBotonQuz*>(tk::FindControl(&f, b.boton));
    ASSERT_NE(boton, nullptr) << b.boton;
    EXPECT_EQ(Texto(boton->toolTip()), b.pista);
    EXPECT_FALSE(boton->GlyphOriginal().isNull()) << "flag";
  }
  const std::string version = Texto(f.EtqVersion->text());
  // The Spanish prefix is removed below, so the English label can be checked for the same digits.
  ASSERT_TRUE(version.starts_with("Versión ")) << version;
  QTest::mouseClick(dynamic_cast<tk::TBotonQuz*>(tk::FindControl(&f, "BotonEN")), Qt::LeftButton);
  EXPECT_EQ(Texto(f.windowTitle()), "Information");
  EXPECT_EQ(Texto(f.PageCredits->tabText(0)), "About Merivant");
  EXPECT_EQ(Texto(f.PageCredits->tabText(1)), "Credits");
  EXPECT_EQ(Texto(f.EtqVersion->text()), "Version " + version.substr(std::string("Versión ").size()));
  EXPECT_EQ(Texto(f.EtqDonaciones->text()), "DONATIONS:");
  // The mail link is rebuilt with the English body, encoded the same way as the Spanish one.
  EXPECT_EQ(f.WebLinkCorreo->Link(), "mailto:info@merivant.org?subject=MERIVANT&body=Message%20text.");
  EXPECT_EQ(Texto(nueva.windowTitle()), "New version");
  EXPECT_GT(otra.veces, antes) << "the other windows were relabelled";
  // The language button stores its code in capitals. The French click that follows overwrites it
  // with "FR".
  EXPECT_EQ(astro::LeeConfigStr("Idioma", ""), "EN");
  QTest::mouseClick(dynamic_cast<tk::TBotonQuz*>(tk::FindControl(&f, "BotonFR")), Qt::LeftButton);
  EXPECT_EQ(Texto(f.PageCredits->tabText(1)), "Crédits");
  EXPECT_EQ(astro::LeeConfigStr("Idioma", ""), "FR");
}

TEST_F(Creditos, LayoutFitsInEveryLanguage) {
  // The layout is checked on a fresh window in each language, because longer translations could
  // push or cut controls.
  for (const char* idioma : {"es", "ca", "fr", "en"}) {
    SCOPED_TRACE(idioma);
    ASSERT_TRUE(tk::AplicaIdioma(idioma));
    TFormCreditsDonar f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.size(), QSize(780, 608));
    EXPECT_EQ(f.PageCredits->currentIndex(), 0) << "first page shown";
    // EtqDonaciones ends 10 pixels before ButtonCreditCard.
    const int finEtiqueta = f.EtqDonaciones->geometry().right() + 1;
    EXPECT_EQ(f.ButtonCreditCard->geometry().left() - finEtiqueta, 10);
    // Not narrower than its size hint, so the longest translation is not cut.
    EXPECT_GE(f.EtqDonaciones->width(), f.EtqDonaciones->sizeHint().width()) << "not clipped";
    // The donation label starts to the right of the English flag button, so the two never overlap.
    EXPECT_GT(f.EtqDonaciones->geometry().left(),
              dynamic_cast<QWidget*>(tk::FindControl(&f, "BotonEN"))->geometry().right());
    for (QLabel* l : f.findChildren<QLabel*>()) {
      // Hidden, wrapped and empty labels are skipped: a wrapped label can be narrower than its
      // one-line size hint without losing text.
      if (!l->isVisibleTo(&f) || l->wordWrap() || l->text().isEmpty()) continue;
      EXPECT_GE(l->width(), l->sizeHint().width()) << Texto(l->objectName()) << " clipped";
    }
  }
}

TEST_F(Creditos, CloseBoxIsHiddenAndWouldCloseTheWindow) {
  TFormCreditsDonar f;
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  QLabel* caja = f.PanelCerrarCreditos;
  ASSERT_EQ(caja, tk::FindControl(&f, "PanelCerrarCreditos"));
  // Still hidden after show(): the window never shows it itself.
  EXPECT_FALSE(caja->isVisible()) << "hidden, and nothing shows it";
  EXPECT_EQ(caja->size(), QSize(20, 20));
  EXPECT_EQ(caja->palette().color(QPalette::Window), QColor(255, 96, 96));
  EXPECT_EQ(caja->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_TRUE(caja->font().bold());
  // Shown by hand only so its hover and click handling can be exercised.
  caja->show();
  // The local, scene and global positions all lie inside the 20x20 box. Entering lightens the
  // background and leaving restores the original colour.
  QEnterEvent entra(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(caja, &entra);
  EXPECT_EQ(caja->palette().color(QPalette::Window), QColor(255, 144, 144));
  QEvent sale(QEvent::Leave);
  QCoreApplication::sendEvent(caja, &sale);
  EXPECT_EQ(caja->palette().color(QPalette::Window), QColor(255, 96, 96));
  // A click on the box closes the whole window, not just the box.
  QTest::mouseClick(caja, Qt::LeftButton);
  EXPECT_FALSE(f.isVisible());
}

TEST_F(Creditos, NewVersionWindowLinksTheDownloadPage) {
  astro::PonConfig("WebDescarga", "ejemplo.org/bajar");
  TFormNuevaVersion f;
  EXPECT_EQ(Texto(f.windowTitle()), "Nueva versión");
  auto* existe = qobject_cast<QLabel*>(tk::FindControl(&f, "etqExisteNuevaVersion"));
  auto* pulsa = qobject_cast<QLabel*>(tk::FindControl(&f, "etqPulsaParaDescargar"));
  ASSERT_NE(existe, nullptr);
  ASSERT_NE(pulsa, nullptr);
  EXPECT_EQ(Texto(existe->text()), "Existe una nueva versión del programa.");
  EXPECT_EQ(Texto(pulsa->text()), "Para ir a la web y descargarla, pulse el enlace siguiente:");
  EXPECT_EQ(f.WebLinkMerivant->Link(), "https://ejemplo.org/bajar");
  EXPECT_EQ(Texto(f.WebLinkMerivant->text()), "ejemplo.org/bajar");
  EXPECT_EQ(f.WebLinkMerivant->FontColor(), 0xFF0000) << "blue";
  EXPECT_EQ(f.WebLinkMerivant->FontColorHover(), 0x0000FF) << "red";
  EXPECT_EQ(Texto(f.BotonCancelar->text()), "Cerrar");
  // These controls are only checked to exist by name.
  for (const char* nombre : {"ImgLogo1", "etqCalculoFuerzas", "Shape1", "ImgWeb"})
    EXPECT_NE(tk::FindControl(&f, nombre), nullptr) << nombre;
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  // The close button hides the window.
  QTest::mouseClick(f.BotonCancelar, Qt::LeftButton);
  EXPECT_FALSE(f.isVisible());
}

}  // namespace
