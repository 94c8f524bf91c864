// The message window and the real handler of the message seam: set-up, countdown, buttons and
// glyphs, the layout on the offscreen monitor, the platform box before the main window, the
// modal answers, the fatal error's exit code and the wait cursor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/test_support.h"
#include "toolkit/core/language.h"
#include "toolkit/core/messages.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/message_box.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/img/hex_images.h"

namespace {

using tk::TFormMsgAlUsuario;

// A null label gives a null QImage instead of a dereference, so a control name that FindControl
// does not find compares as an empty image and the expectation fails cleanly.
QImage Imagen(const QLabel* l) { return l ? l->pixmap().toImage() : QImage(); }

// Looks up a QLabel child of the window by object name; the tests compare the icon and glyphs the
// window shows against these labels' pixmaps rather than against image data of their own.
QImage Fuente(const TFormMsgAlUsuario& v, const char* nombre) { return Imagen(tk::FindControl<QLabel>(&v, nombre)); }

// Runs `accion` on the first modal window of type T that opens (looked for every 10 ms). After
// 5 s any modal window is closed, so a failing test cannot hang.
template <class T>
void AlAbrirseModal(std::function<void(T*)> accion) {
  // Parented to the application, so the timer outlives this function; each branch that stops it
  // also calls deleteLater, so it is freed once it has acted or given up.
  auto* t = new QTimer(QCoreApplication::instance());
  // The count is shared through a pointer because the lambda is not mutable: a captured int would
  // be const, and this way every tick increments the same value.
  auto vueltas = std::make_shared<int>(0);
  // Using the timer as the context object ties the connection's life to the timer's.
  QObject::connect(t, &QTimer::timeout, t, [t, vueltas, accion] {
    // The timer only fires while some event loop runs, so this check happens inside the modal
    // box's own exec, which the code under test has started and is blocked in.
    QWidget* modal = QApplication::activeModalWidget();
    if (T* w = dynamic_cast<T*>(modal)) {
      // Stopping before the action runs keeps it to one call, even if the action itself spins an
      // event loop.
      t->stop();
      t->deleteLater();
      accion(w);
    } else if (++*vueltas > 500) {
      t->stop();
      t->deleteLater();
      // Closing the box lets the blocked call return, so the test's expectations fail instead of
      // hanging; with no modal window the timer just stops.
      if (modal) modal->close();
    }
  });
  t->start(10);
}

// An earlier test of the same process may have ended the event loops (the "Abort" of an
// exception box), after which every new loop, a modal box's too, returns at once until the
// application's own loop runs again: run it for one turn.
void ReanudaBucles() {
  // A probe loop whose only work is a zero-delay exit(0).
  QEventLoop prueba;
  QTimer::singleShot(0, &prueba, [&] { prueba.exit(0); });
  // exec returns the code given to exit, so 0 means the probe really ran to its single-shot and
  // loops work; any other value means it returned without running, and the application loop must
  // turn once.
  if (prueba.exec() == 0) return;
  // The exit is queued before exec, so the application loop returns after its first pass instead
  // of blocking the test.
  QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

// The real boxes for one test; the recorder comes back afterwards.
class VentanasMensajes : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loops must work before any box opens, because the modal boxes below block in exec; the
    // Spanish texts follow because expected captions such as "Aceptar" and "Confirmar" are
    // Spanish; then the real handler replaces the recorder.
    ReanudaBucles();
    tk::PonTextosIdioma("ES");
    tk::RegistraManejadorMensajes(&manejador);
  }
  void TearDown() override {
    // The recorder goes back before the fixture, and with it manejador, is destroyed, so the seam
    // never points at a dead handler.
    tk::RegistraManejadorMensajes(&prueba::Mensajes());
    // Tests register local widgets as the main window; clearing it makes each test start without
    // one, which is the case that picks the platform box.
    tk::FijaVentanaPrincipal(nullptr);
  }
  // Registered by address in SetUp, so it must live as long as the fixture.
  tk::TManejadorMensajesVentanas manejador;
};

// A window built without IniciaMensaje: the design size and title, the icon at (16,24), and the
// memo read-only and frameless at (64,32); the four hidden 112 x 26 buttons sit at x = 32 +
// 120(n-1), so 8 px apart, each also found under the object name "boton" plus its number.
TEST(TFormMsgAlUsuario, DesignLayout) {
  TFormMsgAlUsuario v;
  EXPECT_EQ(v.size(), QSize(553, 130));
  EXPECT_EQ(v.windowTitle(), "Info");
  EXPECT_EQ(v.IconoInformativo()->geometry(), QRect(16, 24, 32, 32));
  EXPECT_EQ(v.TxtInfo()->pos(), QPoint(64, 32));
  EXPECT_TRUE(v.TxtInfo()->isReadOnly());
  EXPECT_EQ(v.TxtInfo()->frameShape(), QFrame::NoFrame);
  const QPoint posiciones[] = {{32, 96}, {152, 96}, {272, 96}, {392, 96}};
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(v.Boton(n)->geometry(), QRect(posiciones[n - 1], QSize(112, 26))) << "Boton" << n;
    EXPECT_TRUE(v.Boton(n)->isHidden()) << "Boton" << n;
    EXPECT_EQ(v.Boton(n)->font().pixelSize(), 12);
    EXPECT_EQ(tk::FindControl(&v, "boton" + std::to_string(n)), v.Boton(n));
  }
  // Inactive until a message with a countdown starts it; the interval is one second per step of
  // the count.
  EXPECT_FALSE(v.TimerAutoCierre()->isActive());
  EXPECT_EQ(v.TimerAutoCierre()->interval(), 1000);
  // The source labels: four 32 x 32 box icons and seven 16 x 16 button glyphs.
  for (const char* nombre : {"ImgInfo", "ImgError", "ImgExcl", "ImgPreg"})
    EXPECT_EQ(Fuente(v, nombre).size(), QSize(32, 32)) << nombre;
  for (const char* nombre :
       {"IcoAceptar", "IcoCancelar", "IcoReintentar", "IcoIgnorar", "IcoGuardar", "IcoNoGuardar", "IcoError"})
    EXPECT_EQ(Fuente(v, nombre).size(), QSize(16, 16)) << nombre;
}

TEST(TFormMsgAlUsuario, CountdownShowsSecondsThenCloses) {
  tk::PonTextosIdioma("ES");
  TFormMsgAlUsuario v;
  // Arguments read as title, text, seconds of countdown (3), a flag, the icon and the scale factor
  // 1.
  v.IniciaMensaje("Info", "Imagen copiada al portapapeles", 3, false, tk::TipoIcono::Informacion, 1);
  v.show();
  EXPECT_TRUE(v.TimerAutoCierre()->isActive());
  EXPECT_EQ(v.TimerAutoCierre()->interval(), 1000);
  const char* esperados[] = {"Aceptar (3)", "Aceptar (2)", "Aceptar (1)"};
  for (const char* e : esperados) {
    EXPECT_EQ(v.Boton(1)->text().toStdString(), e);
    EXPECT_TRUE(v.isVisible()) << "still open at " << e;
    // Calling the slot directly stands in for one tick of the 1000 ms timer, so the test needs no
    // waiting: 3, 2 and 1 are shown, and the third call closes the window.
    v.TimerAutoCierreTimer();
  }
  EXPECT_FALSE(v.isVisible()) << "closed after three seconds";
  EXPECT_FALSE(v.TimerAutoCierre()->isActive());

  TFormMsgAlUsuario sinCuenta;
  // With 0 seconds there is no suffix and no running timer, and the first button answers mrOk.
  sinCuenta.IniciaMensaje("Error", "Fallo", 0, false, tk::TipoIcono::Error, 1);
  EXPECT_EQ(sinCuenta.Boton(1)->text(), "Aceptar");
  EXPECT_FALSE(sinCuenta.TimerAutoCierre()->isActive());
  EXPECT_EQ(sinCuenta.ResultadoBoton(1), tk::mrOk);
}

TEST(TFormMsgAlUsuario, IconByFlagAndByKind) {
  struct PorFlag {
    tk::TipoIcono icono;
    const char* fuente;
  };
  // Plain boxes pick the icon from the TipoIcono value, one source label each.
  const PorFlag flags[] = {{tk::TipoIcono::Informacion, "ImgInfo"},
                           {tk::TipoIcono::Error, "ImgError"},
                           {tk::TipoIcono::Aviso, "ImgExcl"},
                           {tk::TipoIcono::Pregunta, "ImgPreg"}};
  for (const PorFlag& c : flags) {
    TFormMsgAlUsuario v;
    v.IniciaMensaje("t", "x", 0, false, c.icono, 1);
    EXPECT_EQ(Imagen(v.IconoInformativo()), Fuente(v, c.fuente)) << "plain box, expected " << c.fuente;
  }
  struct PorTipo {
    unsigned char tipo;
    const char* fuente;
  };
  // Button boxes pick it from a kind byte: 0 warning, 1 error, 2 information, 3 question; 200
  // shows that a value past 3 also gets the question icon.
  const PorTipo tipos[] = {{0, "ImgExcl"}, {1, "ImgError"}, {2, "ImgInfo"}, {3, "ImgPreg"}, {200, "ImgPreg"}};
  for (const PorTipo& c : tipos) {
    TFormMsgAlUsuario v;
    v.IniciaBotones("t", "x", c.tipo, {{tk::mrOk, "A"}}, 1);
    EXPECT_EQ(Imagen(v.IconoInformativo()), Fuente(v, c.fuente)) << "kind " << int(c.tipo) << ", expected " << c.fuente;
  }
}

// Pairs fill the buttons in order, caption and result; with six pairs only the first four show,
// and "Modificar" answers 6.
TEST(TFormMsgAlUsuario, ButtonsFromPairs) {
  const std::vector<tk::BotonMsg> seis = {{1, "Nueva"},      {6, "Modificar"}, {2, "Cancelar"},
                                          {4, "Reintentar"}, {5, "Ignorar"},   {7, "No"}};
  TFormMsgAlUsuario v;
  v.IniciaBotones("Confirmar", "¿Guardar la carta?", 3, seis, 1);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_FALSE(v.Boton(n)->isHidden()) << "Boton" << n;
    EXPECT_EQ(v.Boton(n)->text().toStdString(), seis[n - 1].titulo);
    EXPECT_EQ(v.ResultadoBoton(n), seis[n - 1].resultado);
  }
  EXPECT_EQ(tk::FindControl(&v, "Boton5"), nullptr) << "only four buttons exist";

  // With one pair the other three buttons stay hidden, and the title and text come straight from
  // the arguments.
  TFormMsgAlUsuario uno;
  uno.IniciaBotones("Confirmar", "x", 3, {{1, "Nueva"}}, 1);
  EXPECT_FALSE(uno.Boton(1)->isHidden());
  for (int n = 2; n <= 4; ++n) EXPECT_TRUE(uno.Boton(n)->isHidden()) << "Boton" << n;
  EXPECT_EQ(uno.windowTitle(), "Confirmar");
  EXPECT_EQ(uno.TxtInfo()->toPlainText(), "x");
}

TEST(TFormMsgAlUsuario, GlyphByResultThenByCaption) {
  tk::PonTextosIdioma("ES");
  struct Caso {
    int resultado;
    const char* caption;
    const char* fuente;  // null: no glyph
  };
  // By result, 1, 6, 8 and 10 give the accept glyph; 2, 3, 7, 9 and 11 the cancel glyph; 4 retry;
  // 5 ignore; 0 and 12 none. The captions "Guardar" and "No guardar", with or without the
  // ampersand, give the save and don't-save glyphs over results 0, 1, 7 and 2, so they win over
  // the result; other captions leave the result's choice.
  const Caso casos[] = {
      {1, "OK", "IcoAceptar"},
      {6, "&Sí", "IcoAceptar"},
      {8, "Todo", "IcoAceptar"},
      {10, "Sí a todo", "IcoAceptar"},
      {2, "x", "IcoCancelar"},
      {3, "Abort", "IcoCancelar"},
      {7, "&No", "IcoCancelar"},
      {9, "No a todo", "IcoCancelar"},
      {11, "Cerrar", "IcoCancelar"},
      {4, "Otra vez", "IcoReintentar"},
      {5, "Seguir", "IcoIgnorar"},
      {0, "Nada", nullptr},
      {12, "Doce", nullptr},
      {0, "&Guardar", "IcoGuardar"},
      {1, "Guardar", "IcoGuardar"},
      {7, "No guardar", "IcoNoGuardar"},
      {2, "&No guardar", "IcoNoGuardar"},
      {0, "guardar", nullptr},  // captions are compared exactly
  };
  for (const Caso& c : casos) {
    TFormMsgAlUsuario v;
    v.IniciaBotones("t", "x", 3, {{c.resultado, c.caption}}, 1);
    const QImage glyph = v.Boton(1)->Glyph();
    if (!c.fuente) {
      EXPECT_TRUE(glyph.isNull()) << c.resultado << " '" << c.caption << "' expected no glyph";
      EXPECT_TRUE(v.Boton(1)->GlyphBig().isNull());
      continue;
    }
    // The expected image goes through ImagenARGB32 first, so equality requires the glyph to hold
    // exactly that conversion of the source.
    EXPECT_EQ(glyph, tk::ImagenARGB32(Fuente(v, c.fuente)))
        << c.resultado << " '" << c.caption << "' expected " << c.fuente;
    EXPECT_EQ(v.Boton(1)->GlyphBig().size(), QSize(32, 32)) << "the larger drawing for high resolutions";
  }
}

// Each design coordinate and size is multiplied by the factor and rounded; the button font is
// round(12 x f), which gives 12, 24 and 19 (from 19.2) for 1, 2 and 1.6.
TEST(TFormMsgAlUsuario, ScaledByFactor) {
  struct Caso {
    double f;
    QRect icono;
  };
  // round(16 x 1.6) = 26, round(24 x 1.6) = 38, round(32 x 1.6) = 51.
  const Caso casos[] = {{1.0, {16, 24, 32, 32}}, {2.0, {32, 48, 64, 64}}, {1.6, {26, 38, 51, 51}}};
  for (const Caso& c : casos) {
    TFormMsgAlUsuario v;
    v.IniciaBotones("t", "x", 3, {{1, "A"}}, c.f);
    EXPECT_EQ(v.IconoInformativo()->geometry(), c.icono) << "factor " << c.f;
    EXPECT_EQ(v.Boton(1)->font().pixelSize(), static_cast<int>(std::nearbyint(12 * c.f))) << "factor " << c.f;
  }
}

TEST(TFormMsgAlUsuario, LayoutOnTheMonitor) {
  // The primary monitor's geometry, whatever size the offscreen platform reports; expected
  // positions are derived from it rather than fixed.
  const QRect mon = QGuiApplication::primaryScreen()->geometry();
  QStringList altas;
  for (int i = 0; i < 80; ++i) altas << QStringLiteral("línea %1").arg(i);
  const std::string alta = altas.join('\n').toStdString();
  const std::string ancha = QStringLiteral("palabra ").repeated(200).toStdString();
  // The icon's top edge in the design, not its size.
  const int icono = 24;

  {
    TFormMsgAlUsuario v;
    // The leading blanks and the trailing CR LF are removed, so the text holds one line and is
    // laid out as such.
    v.IniciaMensaje("Info", "  Una sola línea\r\n", 0, false, tk::TipoIcono::Informacion, 1);
    v.show();
    const QPlainTextEdit* m = v.TxtInfo();
    EXPECT_EQ(m->y(), icono + (32 - m->height()) / 2) << "one line is centred on the icon";
    EXPECT_EQ(m->toPlainText(), "Una sola línea") << "blanks and line ends trimmed";
    // Buttons sit 10 px above the bottom edge, and a single button is centred across the width;
    // with no owner the window is centred on the monitor's geometry.
    EXPECT_EQ(v.Boton(1)->y(), v.height() - 26 - 10);
    EXPECT_EQ(v.Boton(1)->x(), (v.width() - v.Boton(1)->width()) / 2);
    EXPECT_EQ(v.pos(), QPoint(mon.x() + (mon.width() - v.width()) / 2, mon.y() + (mon.height() - v.height()) / 2));
  }
  {
    TFormMsgAlUsuario v;
    v.IniciaMensaje("Info", "Primera\nSegunda", 0, false, tk::TipoIcono::Informacion, 1);
    v.show();
    EXPECT_EQ(v.TxtInfo()->y(), icono) << "two lines start at the icon's top";
  }
  {
    TFormMsgAlUsuario v;
    // 200 words, 1600 characters, are held to the monitor width less 140 (MaxMemoMsg), and the
    // window stays within 10 px of the monitor's width.
    v.IniciaMensaje("Info", ancha, 0, false, tk::TipoIcono::Informacion, 1);
    v.show();
    EXPECT_EQ(v.TxtInfo()->width(), mon.width() - 140) << "a wide text keeps the memo at the monitor less 140";
    EXPECT_LE(v.width(), mon.width() - 10);
    EXPECT_EQ(v.TxtInfo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  }
  {
    TFormMsgAlUsuario v;
    v.IniciaMensaje("Info", alta, 0, false, tk::TipoIcono::Informacion, 1);
    v.show();
    // The offscreen monitor reports no taskbar: 42 px. The client stops at the monitor less
    // 2 x 42, and the memo 24 + 24 + 26 above that.
    const int cliente = mon.height() - 2 * 42;
    EXPECT_EQ(v.height(), cliente);
    EXPECT_EQ(v.TxtInfo()->height(), cliente - 24 - 24 - 26);
    EXPECT_LE(v.TxtInfo()->height(), mon.height() - 120);
    EXPECT_EQ(v.TxtInfo()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded) << "a tall text scrolls";
  }
}

TEST(TFormMsgAlUsuario, CentredOnTheOwner) {
  QWidget dueno;
  dueno.setGeometry(100, 80, 500, 400);
  dueno.show();
  // Owned by dueno, the window is centred on the owner's geometry instead of the monitor; the
  // second button follows the first after an 8 px gap.
  TFormMsgAlUsuario v(&dueno);
  v.IniciaBotones("Confirmar", "¿Seguro?", 3, {{6, "&Sí"}, {7, "&No"}}, 1);
  v.show();
  EXPECT_EQ(v.pos(),
            QPoint(dueno.x() + (dueno.width() - v.width()) / 2, dueno.y() + (dueno.height() - v.height()) / 2));
  EXPECT_EQ(v.Boton(2)->x(), v.Boton(1)->x() + v.Boton(1)->width() + 8);
}

TEST(AjustaAnchoControl, WidthFromContentWithinLimits) {
  QWidget padre;
  tk::TBotonQuz boton(&padre);
  // The button starts at the design size; only its width may change.
  boton.resize(112, 26);
  struct Caso {
    QString caption;
    int minimo, maximo;
    int esperado;  // -1: the natural width
  };
  // A minimum of 60 lifts "A" to 60, a long caption is cut to the maximum of 300, and a minimum of
  // 0 switches both limits off, leaving a width past the text's advance.
  const Caso casos[] = {
      {"A", 60, 300, 60},  // narrower than the style's 80 px button minimum
      {QString("Muy largo ").repeated(20), 60, 300, 300},
      {QString("Muy largo ").repeated(20), 0, 300, -1},
  };
  for (const Caso& c : casos) {
    boton.setText(c.caption);
    tk::AjustaAnchoControl(&boton, c.minimo, c.maximo);
    if (c.esperado >= 0) {
      EXPECT_EQ(boton.width(), c.esperado) << c.caption.left(12).toStdString() << " " << c.minimo << ".." << c.maximo;
    } else {
      EXPECT_GT(boton.width(), boton.fontMetrics().horizontalAdvance(c.caption)) << "a minimum of 0 sets no limit";
    }
    EXPECT_EQ(boton.height(), 26) << "the height is kept";
  }
}

// A top-level widget owns itself; with neither an active nor a main window a child control gets no
// owner; once a main window is registered, both a control and nullptr fall back to it.
TEST(FormularioDueno, OwnerChoice) {
  QWidget principal;
  QWidget otra;
  auto* control = new QWidget(&otra);
  EXPECT_EQ(tk::FormularioDueno(&otra), &otra) << "a window is its own owner";
  // EscalaFormulario gives 1 both for no window and for an unscaled one.
  EXPECT_EQ(tk::EscalaFormulario(nullptr), 1.0f);
  EXPECT_EQ(tk::EscalaFormulario(&otra), 1.0f);
  ASSERT_EQ(QApplication::activeWindow(), nullptr) << "offscreen windows are not activated here";
  EXPECT_EQ(tk::FormularioDueno(control), nullptr) << "a control, no active or main window";
  EXPECT_EQ(tk::FormularioDueno(nullptr), nullptr);
  tk::FijaVentanaPrincipal(&principal);
  EXPECT_EQ(tk::FormularioDueno(control), &principal);
  EXPECT_EQ(tk::FormularioDueno(nullptr), &principal);
  {
    // VentanaPrincipal then reports nullptr because the registered widget was destroyed, so no
    // later box gets a dead owner.
    QWidget efimera;
    tk::FijaVentanaPrincipal(&efimera);
  }
  EXPECT_EQ(tk::VentanaPrincipal(), nullptr) << "a destroyed main window is forgotten";
}

// No main window is set, since TearDown clears it, so each plain box goes to QMessageBox. The
// watcher must be armed before the call, because the call blocks in the box's exec until accept
// ends it. MsgAviso and MsgAtencion both use the warning icon, and the title is the one passed in.
TEST_F(VentanasMensajes, PlainBoxBeforeTheMainWindowIsThePlatformBox) {
  struct Caso {
    void (*caja)(const std::string&, const std::string&, int, bool, bool);
    QMessageBox::Icon icono;
    const char* titulo;
  };
  const Caso casos[] = {{tk::MsgError, QMessageBox::Critical, "Error"},
                        {tk::MsgInfo, QMessageBox::Information, "Info"},
                        {tk::MsgAviso, QMessageBox::Warning, "Aviso"},
                        {tk::MsgAtencion, QMessageBox::Warning, "Atención"}};
  for (const Caso& c : casos) {
    QString texto, titulo;
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    AlAbrirseModal<QMessageBox>([&](QMessageBox* caja) {
      texto = caja->text();
      titulo = caja->windowTitle();
      icono = caja->icon();
      caja->accept();
    });
    // Arguments: text, title, 0 seconds, monospace off, modal on.
    c.caja("No se encontró la tabla", c.titulo, 0, /*monoespacio=*/false, /*modal=*/true);
    EXPECT_EQ(texto, "No se encontró la tabla") << c.titulo;
    EXPECT_EQ(titulo.toStdString(), c.titulo);
    EXPECT_EQ(icono, c.icono) << c.titulo;
  }
}

TEST_F(VentanasMensajes, PlainBoxWithMainWindowIsTheOwnWindow) {
  QWidget principal;
  // With a main window set, the same error message uses the own window: default title "Error", one
  // "Aceptar" button and the error icon; clicking that button ends its exec.
  tk::FijaVentanaPrincipal(&principal);
  QString titulo, boton;
  QImage icono, esperado;
  AlAbrirseModal<TFormMsgAlUsuario>([&](TFormMsgAlUsuario* v) {
    titulo = v->windowTitle();
    boton = v->Boton(1)->text();
    icono = Imagen(v->IconoInformativo());
    esperado = Fuente(*v, "ImgError");
    v->Boton(1)->click();
  });
  tk::MsgError("No se encontró la tabla");
  EXPECT_EQ(titulo, "Error");
  EXPECT_EQ(boton, "Aceptar");
  EXPECT_EQ(icono, esperado);
}

TEST_F(VentanasMensajes, NonModalBoxStaysOnTopAndDeletesItself) {
  QWidget principal;
  tk::FijaVentanaPrincipal(&principal);
  // Non-modal, the call returns at once with the window shown, so the window is found among the
  // visible top-level widgets.
  tk::MsgInfo("Imagen copiada al portapapeles", "Info", 3, /*monoespacio=*/false, /*modal=*/false);
  TFormMsgAlUsuario* v = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = dynamic_cast<TFormMsgAlUsuario*>(w); m && m->isVisible()) v = m;
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(v->testAttribute(Qt::WA_DeleteOnClose));
  EXPECT_EQ(v->Boton(1)->text(), "Aceptar (3)");
  QPointer<TFormMsgAlUsuario> vivo = v;
  // Three ticks end the 3 s countdown; with WA_DeleteOnClose the close queues the window's
  // deletion, and delivering deferred deletes carries it out, which nulls the QPointer.
  for (int i = 0; i < 3; ++i) v->TimerAutoCierreTimer();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(vivo.isNull()) << "closed and deleted after the countdown";
}

// MsgBotones returns the result paired with the clicked button; closing the window and reject both
// answer mrCancel, although no pair carries it. The second pair's 6 is expected as tk::mrYes.
TEST_F(VentanasMensajes, AnswersOfTheButtonBox) {
  struct Caso {
    const char* que;
    std::function<void(TFormMsgAlUsuario*)> accion;
    int resultado;
  };
  const std::vector<tk::BotonMsg> pares = {{1, "Nueva"}, {6, "Modificar"}, {2, "Cancelar"}};
  const Caso casos[] = {
      {"the close button answers Cancel", [](TFormMsgAlUsuario* v) { v->close(); }, tk::mrCancel},
      {"Escape answers Cancel", [](TFormMsgAlUsuario* v) { v->reject(); }, tk::mrCancel},
      {"the second button", [](TFormMsgAlUsuario* v) { v->Boton(2)->click(); }, tk::mrYes},
      {"the first button", [](TFormMsgAlUsuario* v) { v->Boton(1)->click(); }, 1},
  };
  for (const Caso& c : casos) {
    AlAbrirseModal<TFormMsgAlUsuario>(c.accion);
    // No owner is passed; kind 3 gives the question icon.
    EXPECT_EQ(tk::MsgBotones(nullptr, "¿Crear una carta nueva?", "Confirmar", 3, pares), c.resultado) << c.que;
  }
}

// PreguntaSiNo with the text only: the title "Confirmar" and the buttons "&Sí" and "&No"; Yes
// gives true, while No and closing the window give false.
TEST_F(VentanasMensajes, YesNoQuestion) {
  struct Caso {
    const char* que;
    std::function<void(TFormMsgAlUsuario*)> accion;
    bool respuesta;
  };
  const Caso casos[] = {
      {"Yes", [](TFormMsgAlUsuario* v) { v->Boton(1)->click(); }, true},
      {"No", [](TFormMsgAlUsuario* v) { v->Boton(2)->click(); }, false},
      {"closed", [](TFormMsgAlUsuario* v) { v->close(); }, false},
  };
  for (const Caso& c : casos) {
    QString titulo, si, no;
    AlAbrirseModal<TFormMsgAlUsuario>([&](TFormMsgAlUsuario* v) {
      titulo = v->windowTitle();
      si = v->Boton(1)->text();
      no = v->Boton(2)->text();
      c.accion(v);
    });
    EXPECT_EQ(tk::PreguntaSiNo("¿Borrar la carta?"), c.respuesta) << c.que;
    EXPECT_EQ(titulo, "Confirmar") << "an empty title";
    EXPECT_EQ(si, "&Sí");
    EXPECT_EQ(no, "&No");
  }
}

TEST_F(VentanasMensajes, WaitCursorIsOneStateNotAStack) {
  // Starting from no override, CursorEspera sets the wait cursor as an override and returns the
  // shape before it, the arrow.
  EXPECT_EQ(tk::CursorEspera(), Qt::ArrowCursor);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // A second call returns the wait shape as the previous one and adds no second override, since a
  // single CursorNormal removes it; a further CursorNormal with none set does nothing.
  EXPECT_EQ(tk::CursorEspera(true), Qt::WaitCursor) << "the previous cursor";
  tk::CursorNormal();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "one CursorNormal undoes both waits";
  tk::CursorNormal();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ErrorFatalDeathTest, PlatformBoxThenExitCodeOne) {
  // The threadsafe style re-runs the test binary to reach this statement in the child instead of
  // forking the current process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The handler here is local and not registered: ErrorFatal is called on it directly, must show
  // the critical platform box, and then must end the child with kCodigoErrorFatal.
  EXPECT_EXIT(
      {
        tk::TManejadorMensajesVentanas manejador;
        AlAbrirseModal<QMessageBox>([](QMessageBox* caja) {
          // A box other than the expected one ends the child with another code.
          if (caja->text() != "No existe la tabla [paises]" || caja->windowTitle() != "Error" ||
              caja->icon() != QMessageBox::Critical)
            std::_Exit(3);
          // Accepting lets ErrorFatal go on to its exit; on a wrong box std::_Exit(3) ends the
          // child at once without running destructors, so the code differs from the expected one.
          caja->accept();
        });
        manejador.ErrorFatal("No existe la tabla [paises]", "Error");
      },
      ::testing::ExitedWithCode(tk::kCodigoErrorFatal), "");
  // Pins the code's value to 1.
  EXPECT_EQ(tk::kCodigoErrorFatal, 1);
}

}  // namespace
