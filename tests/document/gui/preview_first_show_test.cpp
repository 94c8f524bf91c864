// The preview's first page as it is shown: laid out for the maximized window at once, with no
// re-layout left waiting on the resize timer; the user's own resizes of the normal window still
// wait for it. The timer is never let run: the tests look at whether it is pending and fire it
// by hand.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>

#include "document/doc.h"
#include "document/gui/preview_window.h"
#include "tests/document/gui/page_documents.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/language.h"
#include "toolkit/img/qt_colors.h"

namespace {

using doc::TFormDocQuzPreview;

// Where the paint box and its scroll bar belong in a window of that size: 8 px margins, the
// 38 px button row above, the bar 8 px right of the box, 16 px for the bar's gap and margin.
struct Sitio {
  QRect caja, barra;
};
Sitio SitioPara(QSize ventana, int anchoBarra) {
  const int arriba = 38 + 4;
  const int ancho = ventana.width() - 8 - anchoBarra - 16;
  const int alto = ventana.height() - arriba - 8;
  return {QRect(8, arriba, ancho, alto), QRect(8 + ancho + 8, arriba, anchoBarra, alto)};
}

// The rows of a column of the picture that are not the background.
int FilasDePagina(const QImage& dibujo, int x) {
  const QRgb fondo = tk::toQColor(tk::clBtnFace).rgb();
  int filas = 0;
  for (int y = 0; y < dibujo.height(); ++y) filas += dibujo.pixel(x, y) != fondo;
  return filas;
}

class PrimeraVista : public ::testing::Test {
 protected:
  void SetUp() override {
    tk::PonTextosIdioma("ES");
    d = prueba::DocumentoDePaginas(6);
    w = new TFormDocQuzPreview;
    w->SetPreviewDoc(d.get());
  }
  void TearDown() override { delete w.data(); }

  // Shows the window and hands the event loop what the window system sent (the maximize
  // included), without waiting for anything.
  void Muestra() {
    w->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }

  std::unique_ptr<doc::tDoc> d;
  QPointer<TFormDocQuzPreview> w;
};

TEST_F(PrimeraVista, TheFirstPageIsLaidOutForTheMaximizedWindowAtOnce) {
  Muestra();
  ASSERT_TRUE(w->isMaximized());
  ASSERT_EQ(w->frameGeometry(), w->screen()->availableGeometry()) << "maximized over the whole screen";
  // The first paint of the window makes the strip ready; nothing else is let run.
  w->repaint();

  EXPECT_FALSE(w->TimerResize->isActive()) << "no re-layout is left waiting";
  const Sitio sitio = SitioPara(w->size(), w->ScrollBarDoc->width());
  EXPECT_EQ(w->PaintBoxDoc->geometry(), sitio.caja);
  EXPECT_EQ(w->ScrollBarDoc->geometry(), sitio.barra);
  ASSERT_TRUE(w->Util().Ready());
  ASSERT_EQ(w->Util().Medidas().size(), 6u);
  // A4 is narrower than the view: page 0 takes the view's height less 8 (capped at 1016).
  const int alto = std::min(sitio.caja.height(), 1024) - 8;
  EXPECT_EQ(w->Util().Medidas()[0].Height, alto);
  EXPECT_EQ(w->EtqPag->text().toStdString(), "1/6");
  EXPECT_EQ(w->ScrollBarDoc->maximum(), w->Util().ScrollMax());

  // What is painted now: page 0 centred in the box at that height (its frame adds two rows).
  const QImage ahora = w->PaintBoxDoc->grab().toImage();
  ASSERT_EQ(ahora.size(), sitio.caja.size());
  const int centro = ahora.width() / 2;
  EXPECT_GE(FilasDePagina(ahora, centro), alto) << "page 0 at its full height in the middle of the box";
  EXPECT_LE(FilasDePagina(ahora, centro), alto + 2);
}

TEST_F(PrimeraVista, MaximizingByTheProgramLaysOutAtOnceAndTheUsersResizesWaitForTheTimer) {
  Muestra();
  w->repaint();
  ASSERT_TRUE(w->Util().Ready());
  w->setWindowState(Qt::WindowNoState);
  QCoreApplication::processEvents();
  if (w->TimerResize->isActive()) w->AlVencerTimerResize();

  struct Caso {
    const char* nombre;
    QSize tamano;
  };
  // Both wider than A4, so page 0 takes the view's height less 8.
  const Caso casos[] = {{"smaller", QSize(700, 500)}, {"larger", QSize(760, 640)}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QRect antes = w->PaintBoxDoc->geometry();
    const int altoAntes = w->Util().Medidas()[0].Height;
    w->resize(c.tamano);
    QCoreApplication::processEvents();
    // The user's resize: nothing moves until the timer fires.
    EXPECT_TRUE(w->TimerResize->isActive());
    EXPECT_EQ(w->PaintBoxDoc->geometry(), antes);
    EXPECT_EQ(w->Util().Medidas()[0].Height, altoAntes);
    w->AlVencerTimerResize();
    EXPECT_FALSE(w->TimerResize->isActive());
    const Sitio sitio = SitioPara(c.tamano, w->ScrollBarDoc->width());
    EXPECT_EQ(w->PaintBoxDoc->geometry(), sitio.caja);
    EXPECT_EQ(w->Util().Medidas()[0].Height, sitio.caja.height() - 8);
  }

  // The program maximizing it again: laid out for the new size with nothing pending.
  w->setWindowState(Qt::WindowMaximized);
  QCoreApplication::processEvents();
  EXPECT_FALSE(w->TimerResize->isActive());
  const Sitio sitio = SitioPara(w->size(), w->ScrollBarDoc->width());
  EXPECT_EQ(w->PaintBoxDoc->geometry(), sitio.caja);
  EXPECT_EQ(w->Util().Medidas()[0].Height, std::min(sitio.caja.height(), 1024) - 8);
}

TEST(PrimeraVistaModal, TheModalPreviewShowsItsFirstPageLaidOutWithNothingPending) {
  auto d = prueba::DocumentoDePaginas(3);
  bool pendiente = true;
  QRect caja, esperada;
  int alto = 0;
  QTimer::singleShot(0, [&] {
    TFormDocQuzPreview* vista = nullptr;
    for (QWidget* v : QApplication::topLevelWidgets())
      if (auto* p = dynamic_cast<TFormDocQuzPreview*>(v)) vista = p;
    ASSERT_NE(vista, nullptr);
    // The window's first paint.
    vista->grab();
    pendiente = vista->TimerResize->isActive();
    caja = vista->PaintBoxDoc->geometry();
    esperada = SitioPara(vista->size(), vista->ScrollBarDoc->width()).caja;
    alto = vista->Util().Medidas().empty() ? 0 : vista->Util().Medidas()[0].Height;
    vista->close();
  });
  doc::ShowPreview(*d, "Informe");
  EXPECT_FALSE(pendiente);
  EXPECT_EQ(caja, esperada);
  EXPECT_EQ(alto, std::min(esperada.height(), 1024) - 8);
}

}  // namespace
