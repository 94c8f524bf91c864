// The preview window offscreen: its controls and hints, keys, wheel, dragging, the page label,
// printing and exporting from it, the empty document, closing and the text exports it deletes.
#include "document/gui/preview_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/doc.h"
#include "document/gui/export_dialogs.h"
#include "document/gui/pdf_range_dialog.h"
#include "document/gui/print_dialog.h"
#include "document/gui/printer_backend.h"
#include "tests/document/gui/page_documents.h"
#include "tests/support/test_support.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/files.h"
#include "toolkit/core/language.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/labeled_edit.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/img/qt_colors.h"

namespace {

namespace fs = std::filesystem;
using doc::TFormDocQuzPreview;

// 2026-12-15 20:39:40 local time plus milliseconds.
double Momento(int milisegundos) {
  // Adds the time of day as a fraction of a day to the value from CreaFecha. For 617 ms that is
  // (72000 + 2340 + 40 + 0.617) / 86400 = 74380.617 / 86400, which the export test expects to
  // become the stamp ending in 203940617.
  return tk::CreaFecha(15, 12, 2026, 0) + (20 * 3600 + 39 * 60 + 40 + milisegundos / 1000.0) / 86400.0;
}

// One printer that never prints (the dialog is answered before anything is printed).
class BackendNulo final : public doc::PrinterBackend {
 public:
  // A single printer at index 0, which CurrentPrinter always reports. SetCurrentPrinter ignores
  // its argument, so that index stays the only one.
  std::vector<std::string> Printers() const override { return {"Nula"}; }
  int CurrentPrinter() const override { return 0; }
  void SetCurrentPrinter(int) override {}
  doc::tEstadoCola State(int) const override { return doc::tEstadoCola::Lista; }
  bool Info(std::string&, std::string&, std::string&) const override { return true; }
  bool ReadRecord(doc::PrinterSettingsRecord&) const override { return true; }
  bool WriteRecord(const doc::PrinterSettingsRecord&) override { return true; }
  bool PropertiesDialog(doc::PrinterSettingsRecord&) override { return false; }
};

// Each test gets a fresh 12-page document and a new window showing it. A document opener is
// registered that only records the paths it is given, so text exports can be checked through
// abiertos without opening anything.
class VentanaPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    // Spanish texts are set before the window is built, so its tooltips start in Spanish;
    // ControlsSizeAndHints relies on this.
    tk::PonTextosIdioma("ES");
    tk::RegistraAbridorDocumentos([this](const std::string& f) {
      abiertos.push_back(f);
      return true;
    });
    d = prueba::DocumentoDePaginas(12);
    // The QPointer becomes null once the window is destroyed, which lets tests see a deferred
    // release happen.
    w = new TFormDocQuzPreview;
    w->SetPreviewDoc(d.get());
  }
  void TearDown() override {
    // If the window was already released, data() is null and the delete does nothing.
    delete w.data();
    // Global state (dialogs, printer backend, opener and clock) is reset so no test sees what an
    // earlier one set.
    doc::LiberaDialogosDoc();
    doc::FijaBackendImpresora(nullptr);
    tk::RegistraAbridorDocumentos(nullptr);
    tk::FijaReloj({});
  }
  // Shown, active and painted once, so the strip is ready.
  void Muestra() {
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // A resize still waiting on its timer would lay the strip out again in the middle of a test.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !w->TimerResize->isActive(); }, 5000));
    w->repaint();
    ASSERT_TRUE(w->Util().Ready());
  }
  // Closes through Esc and lets the deferred release run.
  void Libera() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  std::unique_ptr<doc::tDoc> d;
  QPointer<TFormDocQuzPreview> w;
  std::vector<std::string> abiertos;
};

TEST_F(VentanaPreview, ControlsSizeAndHints) {
  const char* const nombres[] = {
      "PaintBoxDoc",      "ScrollBarDoc",   "EtqPag",        "BotonPrimera",     "BotonPujar",
      "BotonBaixar",      "BotonUltima",    "BotonZoomIn",   "BotonZoomOut",     "BotonZoomCentrar",
      "BotonPrintActual", "BotonPrintTodo", "BotonPrintPDF", "BotonExportarTxt", "BotonExportarWord",
      "TimerResize"};
  // FindControl looks each control up by its object name.
  for (const char* n : nombres) EXPECT_NE(tk::FindControl(w, n), nullptr) << n;
  for (tk::TBotonQuz* b : w->findChildren<tk::TBotonQuz*>())
    EXPECT_FALSE(b->GlyphOriginal().isNull()) << b->objectName().toStdString() << " has a picture";
  // Twelve buttons: the eleven Boton names above plus BotonExportarWord.
  EXPECT_EQ(w->findChildren<tk::TBotonQuz*>().size(), 12);

  const QRect area = w->screen()->availableGeometry();
  // The initial size is 65% of the available screen width and 80% of its height, truncated to
  // whole pixels.
  EXPECT_EQ(w->size(), QSize(static_cast<int>(0.65 * area.width()), static_cast<int>(0.8 * area.height())));
  EXPECT_EQ(w->minimumSize(), QSize(430, 430));
  EXPECT_EQ(w->TimerResize->interval(), 300);
  EXPECT_TRUE(w->BotonExportarWord->isHidden());

  struct Hint {
    tk::TBotonQuz* boton;
    const char* es;
    const char* en;
  };
  const Hint hints[] = {
      {w->BotonPrimera, "Primera página", "First page"},
      {w->BotonUltima, "Última página", "Last page"},
      {w->BotonZoomIn, "Aumentar zoom", "Zoom in"},
      {w->BotonZoomCentrar, "Ajusta", "Ajusta"},
      {w->BotonPrintActual, "Imprimir página actual", "Print current page"},
      {w->BotonPrintPDF, "Exportar como PDF", "Export to PDF"},
      {w->BotonExportarTxt, "Exportar como fichero de texto", "Export to text file"},
      {w->BotonExportarWord, "Exportar como fichero de Word", "Export to Word file"},
  };
  // Read right after construction, so these are the Spanish texts. BotonZoomCentrar reads "Ajusta"
  // in both languages.
  for (const Hint& h : hints) EXPECT_EQ(h.boton->toolTip().toStdString(), h.es) << "created";
  // Set again when shown.
  tk::PonTextosIdioma("EN");
  Muestra();
  for (const Hint& h : hints) EXPECT_EQ(h.boton->toolTip().toStdString(), h.en) << "shown";
}

TEST_F(VentanaPreview, ThePageLabelFollowsNavigation) {
  Muestra();
  // The label is the 1-based current page over the page count.
  EXPECT_EQ(w->EtqPag->text().toStdString(), "1/12");
  w->GoToPage(2);
  EXPECT_EQ(w->EtqPag->text().toStdString(), "3/12");
  EXPECT_EQ(w->ScrollBarDoc->value(), w->Util().ScrollPosition());
  w->BotonUltima->click();
  EXPECT_EQ(w->EtqPag->text().toStdString(), "12/12");
  w->BotonBaixar->click();
  // Going down from the last page leaves it current.
  EXPECT_EQ(w->EtqPag->text().toStdString(), "12/12");
  w->BotonPujar->click();
  EXPECT_EQ(w->EtqPag->text().toStdString(), "11/12");
  w->BotonPrimera->click();
  EXPECT_EQ(w->EtqPag->text().toStdString(), "1/12");
  // The user moving the scroll bar.
  w->ScrollBarDoc->setValue(w->Util().Medidas()[4].Centre - w->PaintBoxDoc->height() / 2);
  EXPECT_EQ(w->Util().CurrentPage(), 4);
  EXPECT_EQ(w->EtqPag->text().toStdString(), "5/12");
}

TEST_F(VentanaPreview, EscAndThePageKeysReachTheWindowWhileTheScrollBarHasTheFocus) {
  Muestra();
  w->ScrollBarDoc->setFocus();
  ASSERT_TRUE(w->ScrollBarDoc->hasFocus());
  // The keys go to the focused scroll bar, yet the window handles them: two Page Downs from page 0
  // reach page 2.
  QTest::keyClick(w->ScrollBarDoc, Qt::Key_PageDown);
  QTest::keyClick(w->ScrollBarDoc, Qt::Key_PageDown);
  EXPECT_EQ(w->Util().CurrentPage(), 2);
  EXPECT_EQ(w->EtqPag->text().toStdString(), "3/12");
  QTest::keyClick(w->ScrollBarDoc, Qt::Key_PageUp);
  EXPECT_EQ(w->Util().CurrentPage(), 1);
  QTest::keyClick(w->ScrollBarDoc, Qt::Key_Escape);
  // The window may already be deleted or only hidden at this point; both count as closed.
  EXPECT_TRUE(w.isNull() || !w->isVisible());
  Libera();
  EXPECT_TRUE(w.isNull()) << "released after closing";
}

TEST_F(VentanaPreview, TheWheelScrollsTwoSmallStepsPerNotchAndZoomsWithControl) {
  Muestra();
  w->GoToPage(5);
  struct Caso {
    QWidget* destino;
    int delta;
    Qt::KeyboardModifiers teclas;
    int filas;   // times the small step the position moves
    float zoom;  // afterwards
  };
  const Caso casos[] = {
      {w->PaintBoxDoc, 120, Qt::NoModifier, -2, 1.0f},      {w->PaintBoxDoc, -120, Qt::NoModifier, 2, 1.0f},
      {w->ScrollBarDoc, -120, Qt::NoModifier, 2, 1.0f},     {w->PaintBoxDoc, 120, Qt::ControlModifier, 0, 1.25f},
      {w->PaintBoxDoc, 240, Qt::ControlModifier, 0, 1.55f}, {w->ScrollBarDoc, -30, Qt::ControlModifier, 0, 1.25f},
  };
  for (const Caso& c : casos) {
    // Cases that expect zoom 1 reset it. The others keep the zoom left by the previous case, so
    // the Control cases chain 1 → 1.25 → 1.55 → 1.25.
    w->Util().SetZoom(c.zoom == 1.0f ? 1.0f : w->Util().Zoom(), false);
    w->repaint();
    const int antes = w->ScrollBarDoc->value();
    const int paso = w->ScrollBarDoc->singleStep();
    const float zoomAntes = w->Util().Zoom();
    // Positive delta is a wheel turn away from the user. At (50, 50) in the box, a notch of 120
    // moves the position back by two small steps.
    QWheelEvent rueda(QPointF(50, 50), w->PaintBoxDoc->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, c.delta),
                      Qt::NoButton, c.teclas, Qt::NoScrollPhase, false);
    QApplication::sendEvent(c.destino, &rueda);
    const std::string que = c.destino->objectName().toStdString() + " delta " + std::to_string(c.delta);
    if (c.teclas == Qt::NoModifier) {
      // Example: a delta of -120 moves the scroll bar forward by 2 × singleStep.
      EXPECT_EQ(w->ScrollBarDoc->value() - antes, c.filas * paso) << que;
      EXPECT_EQ(w->Util().ScrollPosition(), w->ScrollBarDoc->value()) << que;
    }
    EXPECT_FLOAT_EQ(w->Util().Zoom(), c.zoom) << que << " from " << zoomAntes;
  }
}

TEST_F(VentanaPreview, DraggingPansTheStripWithTheSizeAllCursor) {
  Muestra();
  w->GoToPage(3);
  const int antes = w->Util().ScrollPosition();
  QTest::mousePress(w->PaintBoxDoc, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  // Pressing shows the size-all cursor; releasing restores the open hand.
  EXPECT_EQ(w->PaintBoxDoc->cursor().shape(), Qt::SizeAllCursor);
  QTest::mouseMove(w->PaintBoxDoc, QPoint(100, 50));
  // Up by 50 at zoom 1: f = 1.2, so 60 rows further down the strip.
  EXPECT_EQ(w->Util().ScrollPosition() - antes, 60);
  // The release is 30 to the right of the last move, so the horizontal offset becomes 30 × 1.2 =
  // 36.
  QTest::mouseRelease(w->PaintBoxDoc, Qt::LeftButton, Qt::NoModifier, QPoint(130, 50));
  EXPECT_EQ(w->Util().HorizontalOffset(), 36);
  EXPECT_EQ(w->PaintBoxDoc->cursor().shape(), Qt::OpenHandCursor);
  EXPECT_EQ(w->ScrollBarDoc->value(), w->Util().ScrollPosition());
  // Fit: zoom 1, the current page centred, no horizontal offset.
  w->ZoomBySteps(2);
  w->BotonZoomCentrar->click();
  EXPECT_FLOAT_EQ(w->Util().Zoom(), 1.0f);
  EXPECT_EQ(w->Util().HorizontalOffset(), 0);
  w->repaint();
  EXPECT_EQ(w->Util().CurrentPage(), 3);
}

TEST_F(VentanaPreview, TheResizeTimerPlacesThePaintBoxAndTheScrollBar) {
  Muestra();
  // The window may be maximized, and resize would then have no effect.
  w->setWindowState(Qt::WindowNoState);
  w->resize(700, 500);
  EXPECT_TRUE(w->TimerResize->isActive());
  // The timer slot is called directly instead of waiting out its 300 ms.
  w->AlVencerTimerResize();
  EXPECT_FALSE(w->TimerResize->isActive());
  const QRect caja = w->PaintBoxDoc->geometry();
  const QRect barra = w->ScrollBarDoc->geometry();
  // The box leaves room for the scroll bar plus 16 pixels, 8 of them between box and bar; the
  // bottom margin is 8.
  EXPECT_EQ(caja.width(), w->width() - caja.left() - barra.width() - 16);
  EXPECT_EQ(caja.height(), w->height() - caja.top() - 8);
  EXPECT_EQ(barra.left(), caja.right() + 1 + 8);
  EXPECT_EQ(barra.top(), caja.top());
  EXPECT_EQ(barra.height(), caja.height());
  EXPECT_TRUE(w->Util().LayoutValid());
  // The same rule as the layout test: page 0 is min(box height, 1024) − 8 high at zoom 1.
  EXPECT_EQ(w->Util().Medidas()[0].Height, std::min(caja.height(), 1024) - 8);
}

// The names in a folder (another test of the process may have left files in the temporary one).
std::vector<std::string> Nombres(const std::string& carpeta) {
  // The result is sorted, so a before/after comparison does not depend on directory order.
  std::vector<std::string> r;
  for (const auto& e : fs::directory_iterator(carpeta)) r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

TEST_F(VentanaPreview, AnEmptyDocumentShowsOnlyTheBackgroundAndItsButtonsDoNothing) {
  doc::tDoc vacio;
  w->SetPreviewDoc(&vacio);
  // The temporary folder is recorded before any button is clicked, to prove the Txt button writes
  // nothing.
  const std::vector<std::string> temporalesAntes = Nombres(tk::CarpetaTempUsuario());
  Muestra();
  EXPECT_EQ(w->EtqPag->text().toStdString(), "0/0");
  for (tk::TBotonQuz* b :
       {w->BotonPrimera, w->BotonPujar, w->BotonBaixar, w->BotonUltima, w->BotonZoomIn, w->BotonZoomOut,
        w->BotonZoomCentrar, w->BotonPrintActual, w->BotonPrintTodo, w->BotonPrintPDF, w->BotonExportarTxt})
    b->click();
  // One wheel notch is sent without the zoom flag and then one with it; neither may change
  // position or zoom on an empty document.
  w->AlRueda(120, false);
  w->AlRueda(120, true);
  EXPECT_FLOAT_EQ(w->Util().Zoom(), 1.0f);
  EXPECT_EQ(w->Util().ScrollPosition(), 0);
  EXPECT_TRUE(abiertos.empty());
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
  EXPECT_EQ(Nombres(tk::CarpetaTempUsuario()), temporalesAntes) << "no text export written";

  // Every pixel of the box must equal the button-face colour, first with a document that has no
  // pages and then with no document at all.
  const QColor fondo = tk::toQColor(tk::clBtnFace);
  for (doc::tDoc* documento : {&vacio, static_cast<doc::tDoc*>(nullptr)}) {
    w->SetPreviewDoc(documento);
    const QImage dibujo = w->PaintBoxDoc->grab().toImage();
    ASSERT_FALSE(dibujo.isNull());
    int distintos = 0;
    for (int y = 0; y < dibujo.height(); ++y)
      for (int x = 0; x < dibujo.width(); ++x) distintos += dibujo.pixelColor(x, y).rgb() != fondo.rgb();
    EXPECT_EQ(distintos, 0) << (documento ? "no page" : "no document");
  }
}

TEST_F(VentanaPreview, TheWordButtonHidesItselfWhenClicked) {
  w->BotonExportarWord->show();
  // The button is shown first so that the click, not its initial state, is what hides it.
  w->BotonExportarWord->click();
  EXPECT_TRUE(w->BotonExportarWord->isHidden());
}

TEST_F(VentanaPreview, PrintingAndPdfStartOnTheCurrentPage) {
  BackendNulo backend;
  doc::FijaBackendImpresora(&backend);
  Muestra();
  w->GoToPage(2);
  doc::TFormPrintDialog& f = doc::DialogoImprimir();
  std::string paginas;
  // lee copies the first- and last-page fields and rejects the dialog. It is posted with
  // singleShot(0), so it runs inside the dialog's modal loop, which click() starts.
  auto lee = [&] {
    paginas = f.TxtPaginaInicial->Edit()->text().toStdString() + ".." + f.TxtPaginaFinal->Edit()->text().toStdString();
    f.reject();
  };
  QTimer::singleShot(0, &f, lee);
  w->BotonPrintActual->click();
  // Page index 2 is shown in the dialog as page 3, from 3 to 3.
  EXPECT_EQ(paginas, "3..3");
  QTimer::singleShot(0, &f, lee);
  w->BotonPrintTodo->click();
  EXPECT_EQ(paginas, "1..12");

  doc::TFormExportToPDFDialog& rango = doc::DialogoRangoPdf();
  int actual = 0;
  QTimer::singleShot(0, &rango, [&] {
    // CurrentPage gives the 1-based page the PDF range starts from.
    actual = rango.CurrentPage();
    rango.reject();
  });
  w->BotonPrintPDF->click();
  EXPECT_EQ(actual, 3);
}

TEST_F(VentanaPreview, TextExportsGetTimeStampedNamesAndClosingDeletesTodaysOnes) {
  const std::string tmp = tk::CarpetaTempUsuario();
  int ms = 500;
  // The clock lambda reads ms by reference, so changing ms changes the next stamp.
  tk::FijaReloj([&ms] { return Momento(ms); });
  const std::string primero = w->ExportaTexto();
  ms = 617;
  w->BotonExportarTxt->click();
  // The name is the local time to the millisecond, 17 digits, followed by .txt.
  const std::string segundo = tmp + "20261215203940617.txt";
  EXPECT_EQ(primero, tmp + "20261215203940500.txt");
  EXPECT_TRUE(fs::exists(primero));
  EXPECT_TRUE(fs::exists(segundo));
  // Both exports went to the opener, in the order they were made.
  EXPECT_EQ(abiertos, (std::vector<std::string>{primero, segundo}));

  // Files that stay: yesterday's, a 16-digit name, letters instead of digits, another folder's
  // file behind a link with a matching name, and (as root) another user's export.
  const std::vector<std::string> quedan = {"20261214203940500.txt", "2026121520394050.txt", "20261215abcdefghi.txt",
                                           "20261215203940500.TXT"};
  // Each of these differs from an export name in one way: the day, the digit count, non-digits, or
  // an upper-case extension.
  for (const std::string& n : quedan) prueba::EscribeFichero(tmp + n, "x");
  const fs::path ajeno = prueba::CarpetaNueva("ajeno") / "importante.txt";
  prueba::EscribeFichero(ajeno, "no borrar");
  const std::string enlace = tmp + "20261215000000001.txt";
  // A link with a name shaped like today's export, pointing to a file in another folder; closing
  // may remove the link but must not touch the target.
  fs::create_symlink(ajeno, enlace);
  const std::string otroUsuario = tmp + "20261215000000002.txt";
  prueba::EscribeFichero(otroUsuario, "x");
  // chown to uid 65534 only succeeds with privilege. The test therefore checks both possible
  // outcomes below.
  const bool cambiado = ::chown(otroUsuario.c_str(), 65534, 65534) == 0;

  // Closing deletes today's 17-digit .txt files in the temporary folder.
  w->close();
  EXPECT_FALSE(fs::exists(primero));
  EXPECT_FALSE(fs::exists(segundo));
  for (const std::string& n : quedan) EXPECT_TRUE(fs::exists(tmp + n)) << n;
  EXPECT_TRUE(fs::is_symlink(enlace));
  EXPECT_EQ(prueba::LeeFichero(ajeno), "no borrar");
  if (cambiado) {
    EXPECT_TRUE(fs::exists(otroUsuario)) << "another user's file";
  } else {
    // Without chown the file is our own and has a matching name, so it is deleted like the
    // exports.
    EXPECT_FALSE(fs::exists(otroUsuario)) << "our own file";
  }
  Libera();
  EXPECT_TRUE(w.isNull());
}

TEST(Preview, TheModalPreviewWaitsForItsWindowAndDestroysIt) {
  auto d = prueba::DocumentoDePaginas(3);
  QPointer<TFormDocQuzPreview> vista;
  std::string titulo, etiqueta;
  // Runs inside ShowPreview's modal loop. It finds the preview among the top-level windows,
  // records its title and page label, and closes it.
  QTimer::singleShot(0, [&] {
    for (QWidget* v : QApplication::topLevelWidgets()) {
      if (auto* p = dynamic_cast<TFormDocQuzPreview*>(v)) vista = p;
    }
    ASSERT_FALSE(vista.isNull());
    titulo = vista->windowTitle().toStdString();
    etiqueta = vista->EtqPag->text().toStdString();
    EXPECT_TRUE(vista->isModal());
    vista->close();
  });
  doc::ShowPreview(*d, "Informe de fuerzas");
  EXPECT_EQ(titulo, "Informe de fuerzas");
  EXPECT_EQ(etiqueta, "1/3");
  // The window is already gone when ShowPreview returns, without deferred deletes having to run.
  EXPECT_TRUE(vista.isNull()) << "destroyed by its creator";
}

TEST(Preview, AModelessPreviewReleasesItselfWhenClosed) {
  auto d = prueba::DocumentoDePaginas(2);
  // The third argument false yields a visible, non-modal window that is returned to the caller.
  QPointer<TFormDocQuzPreview> vista = doc::Preview(*d, "Carta", false);
  ASSERT_FALSE(vista.isNull());
  EXPECT_TRUE(vista->isVisible());
  EXPECT_FALSE(vista->isModal());
  vista->close();
  // The window deletes itself on close through deleteLater, which only takes effect once posted
  // deletes are processed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(vista.isNull());
}

}  // namespace
