// The hyperlink label: links and captions, hover colours, click with flash, the menu, and the
// HTML and mail-link encodings.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QEnterEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "tests/support/timers.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/files.h"
#include "toolkit/gui/web_link.h"
#include "toolkit/img/qt_colors.h"

namespace {

// Records what the label asks the desktop to open.
struct AbridorGrabado {
  // Destinations in the order the label asked to open them.
  std::vector<std::string> abiertos;
  AbridorGrabado() {
    // The lambda captures this, so the recorder must outlive every open request made while it is
    // registered.
    tk::RegistraAbridorDocumentos([this](const std::string& destino) {
      abiertos.push_back(destino);
      // Reports success for every destination.
      return true;
    });
  }
  // Unregisters on destruction, so no later test calls a lambda whose recorder is gone.
  ~AbridorGrabado() { tk::RegistraAbridorDocumentos(nullptr); }
};

void Entra(QWidget* w) {
  // All three positions are (5, 5), inside the label.
  QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(w, &e);
}

void Sale(QWidget* w) {
  QEvent e(QEvent::Leave);
  QCoreApplication::sendEvent(w, &e);
}

// Press and release at the same point inside the widget count as a click.
void Pulsa(QWidget* w, QPointF donde) {
  QMouseEvent baja(QEvent::MouseButtonPress, donde, w->mapToGlobal(donde), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(w, &baja);
  // On release the button is no longer held, hence NoButton.
  QMouseEvent sube(QEvent::MouseButtonRelease, donde, w->mapToGlobal(donde), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(w, &sube);
}

// Names the icons as strings, so EXPECT_STREQ prints readable values.
const char* NombreIcono(tk::tIconoLink i) {
  switch (i) {
    case tk::tIconoLink::Web: return "web";
    case tk::tIconoLink::Correo: return "correo";
    case tk::tIconoLink::Fichero: return "fichero";
  }
  // Reached only for a value outside the three listed ones.
  return "?";
}

TEST(TWebLink, LinksCaptionsAndOpenIcon) {
  enum Funcion { Link, Web, Mail };
  struct Caso {
    const char* previo;  // link set before, without caption
    Funcion funcion;
    const char* entrada;
    bool mostrar;
    const char* link;
    const char* titulo;
    tk::tIconoLink icono;
  };
  using tk::tIconoLink;
  const Caso casos[] = {
      {"", Web, "www.quzsoft.com", true, "https://www.quzsoft.com", "www.quzsoft.com", tIconoLink::Web},
      {"", Web, "http://quzsoft.com/descargas", true, "http://quzsoft.com/descargas", "quzsoft.com/descargas",
       tIconoLink::Web},
      {"", Web, "https://a.org", false, "https://a.org", "Texto inicial", tIconoLink::Web},
      // The scheme test is case-sensitive.
      {"", Web, "HTTPS://A.ORG", true, "https://HTTPS://A.ORG", "HTTPS://A.ORG", tIconoLink::Web},
      {"", Mail, "info@quzsoft.com", true, "mailto:info@quzsoft.com", "info@quzsoft.com", tIconoLink::Correo},
      {"", Mail, "mailto:a@b.es?subject=x", true, "mailto:a@b.es?subject=x", "a@b.es?subject=x", tIconoLink::Correo},
      {"", Link, "file:///home/ana/carta.pdf", true, "file:///home/ana/carta.pdf", "home/ana/carta.pdf",
       tIconoLink::Fichero},
      // Only the first of each prefix goes.
      {"", Link, "https://a.org/?u=http://b.org", true, "https://a.org/?u=http://b.org", "a.org/?u=b.org",
       tIconoLink::Web},
      {"mailto:x@y.es", Link, "ftp://x.org", true, "ftp://x.org", "ftp://x.org", tIconoLink::Correo},
      {"", Link, "<b>negrita</b>", true, "<b>negrita</b>", "<b>negrita</b>", tIconoLink::Web},
  };
  for (const Caso& c : casos) {
    tk::TWebLink l;
    l.setText("Texto inicial");
    // previo is set through setLink before the function under test runs.
    if (*c.previo) l.setLink(c.previo);
    switch (c.funcion) {
      case Link: l.SetLink(c.entrada, c.mostrar); break;
      case Web: l.SetWebLink(c.entrada, c.mostrar); break;
      case Mail: l.SetMailLink(c.entrada, c.mostrar); break;
    }
    EXPECT_EQ(l.Link(), c.link) << c.entrada;
    EXPECT_EQ(l.text().toStdString(), c.titulo) << c.entrada;
    EXPECT_STREQ(NombreIcono(l.IconoAbrir()), NombreIcono(c.icono)) << c.entrada;
    // Plain text, so a link such as "<b>negrita</b>" shows literally.
    EXPECT_EQ(l.textFormat(), Qt::PlainText) << c.entrada;
  }
}

// Under the mouse, a label with a link swaps its background and font colour and uses a hand
// cursor. Without a link nothing changes. Leaving restores everything.
TEST(TWebLink, HoverColoursAndCursorOnlyWithALink) {
  struct Caso {
    const char* link;
    bool mano;  // hand cursor and hover colours under the mouse
  };
  const Caso casos[] = {{"https://quzsoft.com", true}, {"", false}};
  for (const Caso& c : casos) {
    QWidget form;
    tk::TWebLink* l = new tk::TWebLink(&form);
    l->setLink(c.link);
    l->setColorHover(0x00FFFF);
    // The background before hovering, which Leave must restore.
    const int fondo = l->Color();
    ASSERT_EQ(l->FontColor(), tk::clBlue);
    ASSERT_EQ(l->FontColorHover(), tk::clRed);

    Entra(l);
    EXPECT_EQ(l->cursor().shape(), c.mano ? Qt::PointingHandCursor : Qt::ArrowCursor) << c.link;
    EXPECT_EQ(l->Color(), c.mano ? 0x00FFFF : fondo) << c.link;
    EXPECT_EQ(l->FontColor(), c.mano ? tk::clRed : tk::clBlue) << c.link;
    // The font colour reaches the palette's WindowText.
    EXPECT_EQ(l->palette().color(QPalette::WindowText), tk::toQColor(l->FontColor())) << c.link;

    Sale(l);
    EXPECT_EQ(l->cursor().shape(), Qt::ArrowCursor) << c.link;
    EXPECT_EQ(l->Color(), fondo) << c.link;
    EXPECT_EQ(l->FontColor(), tk::clBlue) << c.link;
  }
}

TEST(TWebLink, ClickOpensWithAFlash) {
  AbridorGrabado abridor;
  QWidget form;
  tk::TWebLink* l = new tk::TWebLink(&form);
  l->resize(120, 20);
  l->SetWebLink("quzsoft.com", true);
  l->setColor(tk::RGBAColor(10, 20, 30));
  l->setColorHover(tk::RGBAColor(200, 10, 40));
  std::vector<std::string> orden;
  // Records how many opens had happened when the label's own click ran.
  l->setOnClick([&] { orden.push_back("click:" + std::to_string(abridor.abiertos.size())); });

  Entra(l);
  Pulsa(l, QPointF(5, 5));
  ASSERT_EQ(abridor.abiertos, std::vector<std::string>{"https://quzsoft.com"});
  EXPECT_EQ(orden, std::vector<std::string>{"click:0"});  // the label's click comes first
  // The flash colour of (200, 10, 40): red -128, green +64, blue +32.
  EXPECT_EQ(l->Color(), tk::RGBAColor(72, 74, 8));
  // The expected flash colour matches flipping bit 128 of red, bit 64 of green and bit 32 of blue
  // in the hover colour: 200 -> 72, 10 -> 74, 40 -> 8.
  ASSERT_NE(l->TemporizadorDestello(), nullptr);
  EXPECT_TRUE(l->TemporizadorDestello()->isActive());
  EXPECT_EQ(l->TemporizadorDestello()->interval(), 100);

  ASSERT_TRUE(prueba::DisparaTemporizador(l->TemporizadorDestello()));
  EXPECT_FALSE(l->TemporizadorDestello()->isActive());
  // After the flash the colour returns to the one saved on entering, not to the hover colour.
  EXPECT_EQ(l->Color(), tk::RGBAColor(10, 20, 30));  // the colour saved on entering

  // A press released outside the label is no click.
  QMouseEvent baja(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  // Pressed at x = 5, released at x = 300, beyond the 120 px width.
  QCoreApplication::sendEvent(l, &baja);
  QMouseEvent sube(QEvent::MouseButtonRelease, QPointF(300, 5), QPointF(300, 5), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(l, &sube);
  // Still only the open from the first click.
  EXPECT_EQ(abridor.abiertos.size(), 1u);
}

// No Enter event, so the flash starts from the label's own colour.
TEST(TWebLink, FlashWithoutEnteringGoesBackToItsColour) {
  tk::TWebLink l;
  l.setLink("https://quzsoft.com");
  l.setColor(tk::RGBAColor(10, 20, 30));
  l.Destella();
  // The same bit flips as in the click test: 10 -> 138, 20 -> 84, 30 -> 62.
  EXPECT_EQ(l.Color(), tk::RGBAColor(138, 84, 62));
  l.FinDestello();
  EXPECT_EQ(l.Color(), tk::RGBAColor(10, 20, 30));
}

// A click without a link opens nothing and starts no flash.
TEST(TWebLink, NoLinkOpensNothing) {
  AbridorGrabado abridor;
  QWidget form;
  tk::TWebLink* l = new tk::TWebLink(&form);
  l->resize(120, 20);
  const int fondo = l->Color();
  Pulsa(l, QPointF(5, 5));
  EXPECT_FALSE(l->AbreLink(true));
  EXPECT_TRUE(abridor.abiertos.empty());
  // No flash timer exists when nothing has flashed.
  EXPECT_EQ(l->TemporizadorDestello(), nullptr);
  EXPECT_EQ(l->Color(), fondo);
  // Both menu actions are disabled while there is no link.
  EXPECT_FALSE(l->AccionCopiar()->isEnabled());
  EXPECT_FALSE(l->AccionAbrir()->isEnabled());
}

TEST(TWebLink, MenuCopiesAndOpensWithoutFlash) {
  AbridorGrabado abridor;
  tk::TWebLink l;
  l.SetMailLink("info@quzsoft.com", true);
  // The & marks each action's keyboard mnemonic.
  EXPECT_EQ(l.AccionCopiar()->text().toStdString(), "&Copiar");
  EXPECT_EQ(l.AccionAbrir()->text().toStdString(), "&Abrir");
  EXPECT_FALSE(l.AccionCopiar()->icon().isNull());
  EXPECT_FALSE(l.AccionAbrir()->icon().isNull());
  EXPECT_EQ(l.AccionCopiar()->icon().pixmap(16, 16).size(), QSize(16, 16));

  // Copy puts the full link, mailto: included, on the clipboard.
  l.AccionCopiar()->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "mailto:info@quzsoft.com");

  const int fondo = l.Color();
  // Opening from the menu uses the same opener but does not flash, so the colour stays and no
  // timer is created.
  l.AccionAbrir()->trigger();
  EXPECT_EQ(abridor.abiertos, std::vector<std::string>{"mailto:info@quzsoft.com"});
  EXPECT_EQ(l.TemporizadorDestello(), nullptr);
  EXPECT_EQ(l.Color(), fondo);
}

TEST(HtmlEscape, EntitiesInOnePass) {
  struct Caso {
    const char* entrada;
    const char* esperado;
  };
  // The input is scanned once, so "&amp;" becomes "&amp;amp;". Non-ASCII text such as ñ passes
  // through unchanged.
  const Caso casos[] = {
      {"a < b & \"c\"", "a &lt; b &amp; &quot;c&quot;"},
      {"l'Hospitalet", "l&#39;Hospitalet"},
      {"ñ>1", "ñ&gt;1"},
      {"&amp;", "&amp;amp;"},
      {"", ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(tk::HtmlEscape(c.entrada), c.esperado) << c.entrada;
}

TEST(EnlaceCorreo, SubjectAndBodyPercentEncoded) {
  struct Caso {
    const char* direccion;
    const char* asunto;
    const char* cuerpo;
    const char* esperado;  // RFC 3986 percent-encoding of the UTF-8 bytes, by hand
  };
  // Space becomes %20 and + becomes %2B. An empty subject or body leaves out its parameter. An
  // existing mailto: is not doubled. In the address, ? is encoded but @ is kept.
  const Caso casos[] = {
      {"info@quzsoft.com", "Versión 2", "Hola & adiós\r\nLínea=2 + 1?",
       "mailto:info@quzsoft.com?subject=Versi%C3%B3n%202&body=Hola%20%26%20adi%C3%B3s%0D%0AL%C3%ADnea%3D2%20%2B%201%3F"},
      {"mailto:a@b.es", "", "<b>#1</b>", "mailto:a@b.es?body=%3Cb%3E%231%3C%2Fb%3E"},
      {"a@b.es", "x", "", "mailto:a@b.es?subject=x"},
      {"a?b@c.es", "", "", "mailto:a%3Fb@c.es"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(tk::EnlaceCorreo(c.direccion, c.asunto, c.cuerpo), c.esperado) << c.direccion << " / " << c.cuerpo;
  }
}

}  // namespace
