// The painted progress bar (limits, texts, painting) and the named progress windows behind the
// progress seam (names ignoring case, set-up, updates, pause and the confirmed cancel).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <climits>
#include <functional>
#include <string>

#include "tests/support/test_support.h"
#include "toolkit/core/language.h"
#include "toolkit/core/progress.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/gui/progress_bar.h"
#include "toolkit/gui/progress_window.h"

namespace {

using tk::TProgressBarQuz;
using Modo = tk::TProgressbarTextMode;

// A default bar runs 0..100 at 50 in percent mode and measures 200 x 20.
TEST(TProgressBarQuz, DefaultsAndLimits) {
  TProgressBarQuz defecto;
  EXPECT_EQ(defecto.Min(), 0);
  EXPECT_EQ(defecto.Max(), 100);
  EXPECT_EQ(defecto.Position(), 50);
  EXPECT_EQ(defecto.TextMode(), Modo::tmPercent);
  EXPECT_EQ(defecto.size(), QSize(200, 20));

  struct Caso {
    const char* que;
    std::function<void(TProgressBarQuz&)> pasos;
    int min, max, pos;
  };
  // In every case Min stays at least 1 below Max and Position stays inside Min..Max. For example,
  // setMin(200) pushes Max to 201 and raises the position to 200. At the int limits the value set
  // is pulled back by one (INT_MAX -> INT_MAX - 1), so the other end still fits.
  const Caso casos[] = {
      {"Max 10 while Min is 10 makes Min 9",
       [](TProgressBarQuz& b) {
         b.setMin(10);
         b.setMax(10);
       },
       9, 10, 10},
      {"Position 150 with Max 100 keeps 100", [](TProgressBarQuz& b) { b.setPosition(150); }, 0, 100, 100},
      {"Position below Min becomes Min", [](TProgressBarQuz& b) { b.setPosition(-5); }, 0, 100, 0},
      {"Min above Max moves Max and the position", [](TProgressBarQuz& b) { b.setMin(200); }, 200, 201, 200},
      {"Max below the position pulls it down", [](TProgressBarQuz& b) { b.setMax(20); }, 0, 20, 20},
      {"Min equal to Max", [](TProgressBarQuz& b) { b.setMin(100); }, 100, 101, 100},
      {"the largest Min leaves room for Max", [](TProgressBarQuz& b) { b.setMin(INT_MAX); }, INT_MAX - 1, INT_MAX,
       INT_MAX - 1},
      {"the smallest Max leaves room for Min", [](TProgressBarQuz& b) { b.setMax(INT_MIN); }, INT_MIN, INT_MIN + 1,
       INT_MIN + 1},
  };
  // Each case starts from a fresh default bar, so every case's steps begin from 0..100 at 50.
  for (const Caso& c : casos) {
    TProgressBarQuz b;
    c.pasos(b);
    EXPECT_EQ(b.Min(), c.min) << c.que;
    EXPECT_EQ(b.Max(), c.max) << c.que;
    EXPECT_EQ(b.Position(), c.pos) << c.que;
  }
}

// The fill is round((pos - min + 1) / (max - min + 1) x 198), and the percentage uses the same
// fraction. For example, 49 in 0..100 gives 50/101 = 49.5%, shown as 50%.
TEST(TProgressBarQuz, TextAndDonePart) {
  struct Caso {
    int min, max, pos;
    Modo modo;
    const char* texto;
    int relleno;  // of the 198 px inside a 200 px bar
  };
  // In the last case max - min + 1 is 4294967296, more than an int holds, yet the bar still fills
  // completely.
  const Caso casos[] = {
      {0, 100, 0, Modo::tmPercent, "1%", 2},  // 1/101 of the bar: round(1.96)
      {0, 100, 100, Modo::tmPercent, "100%", 198},
      {0, 100, 50, Modo::tmValue, "50", 100},  // 51/101 x 198 = 99.98
      {0, 100, 49, Modo::tmValueAndPercent, "49 (50%)", 98},
      {0, 100, 50, Modo::tmNone, "", 100},
      {1, 10, 5, Modo::tmPercent, "50%", 99},
      {INT_MIN, INT_MAX, INT_MAX, Modo::tmPercent, "100%", 198},
  };
  for (const Caso& c : casos) {
    TProgressBarQuz b;
    b.setMin(c.min);
    b.setMax(c.max);
    b.setPosition(c.pos);
    b.setTextMode(c.modo);
    EXPECT_EQ(b.Texto().toStdString(), c.texto) << c.min << ".." << c.max << " at " << c.pos;
    EXPECT_EQ(b.AnchoRelleno(), c.relleno) << c.min << ".." << c.max << " at " << c.pos;
  }
  // In custom mode the text is the caption as given.
  TProgressBarQuz propio;
  propio.setTextMode(Modo::tmCustom);
  propio.setCaption("Página 3");
  EXPECT_EQ(propio.Texto(), "Página 3");
}

TEST(TProgressBarQuz, PaintsFrameAndGradient) {
  TProgressBarQuz b;
  b.setTextMode(Modo::tmNone);
  b.setPosition(49);  // half the bar: 50/101 x 198 = 98 px
  // The image is pre-filled with black, so any pixel the bar fails to paint shows up as black.
  QImage img(b.size(), QImage::Format_RGB32);
  img.fill(Qt::black);
  // The done part runs from x = 1 to x = 98. Pixel 98 is therefore its last column and pixel 150
  // lies in the part not yet done.
  b.render(&img);
  struct Punto {
    int x, y;
    QRgb color;
  };
  const Punto puntos[] = {
      {0, 0, qRgb(192, 192, 192)},
      {199, 19, qRgb(192, 192, 192)},  // border
      {150, 10, qRgb(224, 224, 224)},  // not done yet
      {1, 10, qRgb(96, 208, 96)},      // green at the left end of the done part
  };
  for (const Punto& p : puntos) {
    const QRgb c = img.pixel(p.x, p.y);
    // A tolerance of 3 per channel allows for gradient rounding.
    EXPECT_NEAR(qRed(c), qRed(p.color), 3) << "at " << p.x << "," << p.y;
    EXPECT_NEAR(qGreen(c), qGreen(p.color), 3) << "at " << p.x << "," << p.y;
    EXPECT_NEAR(qBlue(c), qBlue(p.color), 3) << "at " << p.x << "," << p.y;
  }
  // Towards yellow at the done part's right end.
  const QRgb fin = img.pixel(98, 10);
  // Red and green near 255 with blue low is the yellow end of the gradient.
  EXPECT_GT(qRed(fin), 240);
  EXPECT_GT(qGreen(fin), 240);
  EXPECT_LT(qBlue(fin), 110);
}

// The real progress windows for one test; the recorder's seam comes back afterwards.
class VentanasProgreso : public ::testing::Test {
 protected:
  // Spanish texts first, because the expected labels below are Spanish. The real window handler
  // then replaces the test recorder for this test only.
  void SetUp() override {
    tk::PonTextosIdioma("ES");
    tk::RegistraManejadorProgreso(&manejador);
  }
  // Always closes index 0, since later windows move down after each close. Then the deferred
  // deletions are flushed, so closed windows are destroyed before the next test, and the recorder
  // from prueba::Progreso is registered again.
  void TearDown() override {
    while (tk::NumVentanasProgreso() > 0) tk::CierraProgreso(tk::VentanaProgreso(0)->Clave());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    tk::RegistraManejadorProgreso(&prueba::Progreso());
  }
  // Lives in the fixture, so it outlasts every window it creates during the test.
  tk::TManejadorProgresoVentanas manejador;
};

// Built directly, without the named-window functions.
TEST_F(VentanasProgreso, DesignLayout) {
  tk::TFormInfoProgreso v;
  EXPECT_EQ(v.size(), QSize(385, 166));
  EXPECT_EQ(v.windowTitle(), "Progreso");
  EXPECT_FALSE(v.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(v.EtqInfo1()->pos(), QPoint(32, 24));
  EXPECT_EQ(v.EtqInfo2()->pos(), QPoint(32, 48));
  EXPECT_EQ(v.BarraProgresoQuz()->geometry(), QRect(32, 78, 320, 24));
  EXPECT_EQ(v.BarraProgresoQuz()->Min(), 1);
  EXPECT_EQ(v.BotonPausa()->geometry(), QRect(88, 120, 96, 30));
  EXPECT_EQ(v.BotonCancelar()->geometry(), QRect(200, 120, 96, 30));
  // Reanudar starts hidden; it appears only while paused.
  EXPECT_TRUE(v.BotonReanudar()->isHidden());
  EXPECT_EQ(v.BotonCancelar()->text(), "Cancelar");
  EXPECT_EQ(v.BotonPausa()->text(), "Pausa");
  EXPECT_EQ(v.BotonReanudar()->text(), "Reanudar");
  // The name is given in lower case and still finds the bar.
  EXPECT_EQ(tk::FindControl(&v, "barraprogresoquz"), v.BarraProgresoQuz());
}

// The caption here is passed by the caller, while the button labels come from the language texts.
TEST_F(VentanasProgreso, LanguageChangeRelabelsButtonsAndKeepsTheCaption) {
  tk::MuestraProgreso("GenPDF", "Generando PDF", "", "", /*pausa=*/true, /*cancelar=*/true, /*barra=*/true, 0, 0, 12);
  tk::TFormInfoProgreso* v = tk::VentanaProgreso(0);
  tk::PonTextosIdioma("EN");
  QEvent cambio(QEvent::LanguageChange);
  // The language switch alone does not relabel anything; the event is delivered by hand.
  QCoreApplication::sendEvent(v, &cambio);
  EXPECT_EQ(v->BotonCancelar()->text(), "Cancel");
  EXPECT_EQ(v->BotonPausa()->text(), "Pause");
  EXPECT_EQ(v->windowTitle(), "Generando PDF") << "the caller's caption stays";
  // TearDown does not restore the language, so Spanish is set again for the tests that follow.
  tk::PonTextosIdioma("ES");
}

// In MuestraProgreso, the three numbers after the flags are, in the cases shown, the position, a
// value left at 0, and the bar's maximum.
TEST_F(VentanasProgreso, NamesIgnoreCase) {
  tk::MuestraProgreso("GenPDF", "Generando PDF", "Página 1", "de 12", /*pausa=*/false, /*cancelar=*/false,
                      /*barra=*/true, 0, 0, 12);
  ASSERT_EQ(tk::NumVentanasProgreso(), 1);
  tk::TFormInfoProgreso* v = tk::VentanaProgreso(0);
  // The key is stored upper-cased, whatever case the caller used.
  EXPECT_EQ(v->Clave(), "GENPDF");
  EXPECT_TRUE(v->isVisible());
  EXPECT_EQ(v->windowTitle(), "Generando PDF");
  EXPECT_EQ(v->BarraProgresoQuz()->Max(), 12);

  tk::ActualizaProgreso("GENPDF", 5, "Página 5", "");
  EXPECT_EQ(tk::NumVentanasProgreso(), 1) << "'GenPDF' and 'GENPDF' are one window";
  EXPECT_EQ(v->BarraProgresoQuz()->Position(), 5);
  EXPECT_EQ(v->EtqInfo1()->text(), "Página 5");
  // ActualizaProgreso was passed an empty second line, which keeps "de 12".
  EXPECT_EQ(v->EtqInfo2()->text(), "de 12") << "an empty text leaves its line";

  tk::MuestraProgreso("CARTAS", "Actualizando tabla de cartas guardadas", "", "", /*pausa=*/false, /*cancelar=*/false,
                      /*barra=*/true, 0, 0, 40);
  EXPECT_EQ(tk::NumVentanasProgreso(), 2);
  // Windows are indexed in creation order, and the lookup ignores case.
  EXPECT_EQ(tk::IndiceProgreso("cartas"), 1);

  tk::CierraProgreso("genpdf");
  EXPECT_EQ(tk::NumVentanasProgreso(), 1);
  EXPECT_EQ(tk::IndiceProgreso("Cartas"), 0) << "later windows move down one place";
}

TEST_F(VentanasProgreso, UnknownNamesCreateHiddenWindows) {
  // Updating a name that does not exist creates its window without showing it.
  tk::ActualizaProgreso("XX", 3);
  ASSERT_EQ(tk::NumVentanasProgreso(), 1);
  EXPECT_FALSE(tk::VentanaProgreso(0)->isVisible()) << "an update alone shows nothing";
  EXPECT_EQ(tk::VentanaProgreso(0)->Clave(), "XX");
  tk::CierraProgreso("nunca");
  EXPECT_EQ(tk::NumVentanasProgreso(), 1) << "closing an unknown name creates and destroys one";
  // An index past the end returns nullptr.
  EXPECT_EQ(tk::VentanaProgreso(1), nullptr);
}

TEST_F(VentanasProgreso, SetUpWithAndWithoutBar) {
  struct Caso {
    bool pausa, cancelar, barra;
    int top1, top2;
  };
  // Without the bar, both text lines move down 30 px: 24 -> 54 and 48 -> 78.
  const Caso casos[] = {{false, false, true, 24, 48}, {true, true, false, 54, 78}, {false, true, true, 24, 48}};
  for (const Caso& c : casos) {
    // The key "XX" is reused, so the same window is set up again each time and the final count is
    // 1.
    tk::MuestraProgreso("XX", "Cargando", "Cargando datos ...", "", c.pausa, c.cancelar, c.barra, 0, 0, 10);
    const tk::TFormInfoProgreso* v = tk::VentanaProgreso(tk::IndiceProgreso("XX"));
    EXPECT_EQ(v->BotonPausa()->isVisible(), c.pausa);
    EXPECT_EQ(v->BotonCancelar()->isVisible(), c.cancelar);
    EXPECT_EQ(v->BarraProgresoQuz()->isVisible(), c.barra);
    EXPECT_FALSE(v->BotonReanudar()->isVisible());
    // Reanudar sits exactly where Pausa is, so the two swap in place.
    EXPECT_EQ(v->BotonReanudar()->geometry(), v->BotonPausa()->geometry());
    EXPECT_EQ(v->EtqInfo1()->y(), c.top1) << "bar " << c.barra;
    EXPECT_EQ(v->EtqInfo2()->y(), c.top2) << "bar " << c.barra;
    EXPECT_EQ(v->EtqInfo1()->text(), "Cargando datos ...");
  }
  EXPECT_EQ(tk::NumVentanasProgreso(), 1);
}

TEST_F(VentanasProgreso, PauseAndResume) {
  tk::MuestraProgreso("XX", "Cargando", "", "", /*pausa=*/true, /*cancelar=*/true, /*barra=*/true, 0, 0, 10);
  tk::TFormInfoProgreso* v = tk::VentanaProgreso(0);
  // Each click swaps the visible button and flips Pausado.
  v->BotonPausa()->click();
  EXPECT_TRUE(v->Pausado());
  EXPECT_FALSE(v->BotonPausa()->isVisible());
  EXPECT_TRUE(v->BotonReanudar()->isVisible());
  v->BotonReanudar()->click();
  EXPECT_FALSE(v->Pausado());
  EXPECT_TRUE(v->BotonPausa()->isVisible());
  EXPECT_FALSE(v->BotonReanudar()->isVisible());
}

// The position is 4 and the maximum 10. The position is checked later to show that a refused
// cancel changes nothing.
TEST_F(VentanasProgreso, CloseOnlyAfterAConfirmedCancel) {
  tk::MuestraProgreso("XX", "Cargando", "Uno", "Dos", /*pausa=*/true, /*cancelar=*/true, /*barra=*/true, 4, 0, 10);
  tk::TFormInfoProgreso* v = tk::VentanaProgreso(0);
  // Neither close() nor reject() closes the window before a confirmed cancel.
  v->close();
  v->reject();
  EXPECT_TRUE(v->isVisible()) << "the window refuses to close";

  // Pausing first lets the test show that a refused cancel keeps the pause.
  v->BotonPausa()->click();
  // The recorder answers the confirmation from this queue, one answer per question.
  prueba::Mensajes().respuestas = {tk::mrNo};
  v->BotonCancelar()->click();
  EXPECT_TRUE(v->isVisible()) << "a cancel answered No leaves the window open";
  EXPECT_TRUE(v->Pausado()) << "and unchanged";
  EXPECT_FALSE(v->PuedeCerrar());
  EXPECT_EQ(v->BarraProgresoQuz()->Position(), 4);
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, "¿Seguro que quieres cancelar?");
  EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Confirmar");

  // Answering Yes closes the window, clears the pause and sets PuedeCerrar.
  prueba::Mensajes().respuestas = {tk::mrYes};
  v->BotonCancelar()->click();
  EXPECT_FALSE(v->isVisible()) << "a confirmed cancel closes it";
  EXPECT_FALSE(v->Pausado());
  EXPECT_TRUE(v->PuedeCerrar());
  // The window is hidden but still registered under its key.
  EXPECT_EQ(tk::NumVentanasProgreso(), 1) << "the name stays until CierraProgreso";
}

}  // namespace
