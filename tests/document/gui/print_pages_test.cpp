/*
 * Tests PrintPages, which prints a range of a document's pages through a QPrinter. The printer
 * writes Qt's PDF output, and the tests read it back with the poppler tools. Documento builds
 * pages that each carry a findable marker. The tests check several things: how the range is
 * limited to the document, that a landscape page is turned onto portrait paper, and that the
 * printer becomes the current printer (ImpresoraActual). They also check that the document's
 * Printer and Canvas are cleared afterwards and that a null printer means the current one.
 * TearDown clears the current printer because each test's QPrinter is a local.
 */
#include "document/gui/qt_printer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/doc.h"
#include "tests/document/poppler_tools.h"
#include "tests/support/test_support.h"
#include "toolkit/core/colors.h"

namespace {

namespace fs = std::filesystem;
using doc::tDoc;
using doc::tItem;
using prueba::Contiene;

// A document of pages of the given sizes (cm), page i holding the marker "Marca<i>".
std::unique_ptr<tDoc> Documento(const std::vector<std::pair<float, float>>& paginas) {
  // The document's name becomes the printer's docName.
  auto d = std::make_unique<tDoc>("Informe");
  for (std::size_t i = 0; i < paginas.size(); ++i) {
    // The first page is started by CheckPage alone; each later page needs NewPage first.
    if (i > 0) d->NewPage();
    d->CheckPage();
    d->SetWidth(paginas[i].first);
    d->SetHeight(paginas[i].second);
    doc::tPage& p = *d->Pages[i];
    tItem& it = p.Item(p.AddItem(doc::itText, 2, 2));
    it.Caption = "Marca" + std::to_string(i);
    it.FontSize = 12;
    // The item's width is measured from the caption at 12 points, so the text fits its box.
    it.Width = static_cast<float>(d->TextWidth(it.Caption, "", 12, true, 0));
    it.Height = 0.6f;
  }
  return d;
}

class ImpresionQt : public ::testing::Test {
 protected:
  void TearDown() override { doc::FijaImpresoraActual(nullptr); }
};

TEST_F(ImpresionQt, PrintPagesPrintsTheRangePortraitWithLandscapePagesTurned) {
  REQUIERE_POPPLER();
  struct Caso {
    int primera, ultima;
    std::vector<std::string> paginas;  // empty: nothing printed
  };
  // -5..99 is limited to pages 0..2. An end before the start gives nothing, and 5..9 starts past
  // page 2, so nothing is printed and no empty file is left behind.
  const Caso casos[] = {
      {0, 2, {"Marca0", "Marca1", "Marca2"}},
      {-5, 99, {"Marca0", "Marca1", "Marca2"}},
      {1, 1, {"Marca1"}},
      {2, -1, {}},  // Last below First: nothing
      {2, 1, {}},
      {5, 9, {}},  // starts past the last page: no empty job
  };
  for (const Caso& c : casos) {
    const std::string caso = "pages " + std::to_string(c.primera) + " to " + std::to_string(c.ultima);
    const fs::path pdf = prueba::CarpetaNueva("impresion") / "papel.pdf";
    // Page 1 is landscape, 29.7 x 21 cm, between two portrait pages.
    auto d = Documento({{21, 29.7f}, {29.7f, 21}, {21, 29.7f}});
    // A mark in the landscape page's top-left corner.
    d->SetCurrentPage(1);
    d->AddRectangle(0, 0, 3, 3, tk::clBlack);
    QPrinter impresora(QPrinter::ScreenResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(prueba::Q(pdf));
    // The printer is set to landscape, yet every printed page comes out as portrait A4.
    impresora.setPageOrientation(QPageLayout::Landscape);
    // The last argument becomes the printer's copy count, checked as 2 below.
    const bool impreso = doc::PrintPages(*d, &impresora, c.primera, c.ultima, 2);
    EXPECT_EQ(impreso, !c.paginas.empty()) << caso;
    // PrintPages keeps the very printer it was given as the current one, which is why TearDown
    // must clear it.
    EXPECT_EQ(doc::ImpresoraActual(), &impresora) << caso;
    EXPECT_EQ(d->Printer, nullptr) << caso;
    EXPECT_EQ(d->Canvas, nullptr) << caso;
    if (c.paginas.empty()) {
      EXPECT_FALSE(fs::exists(pdf)) << caso;
      continue;
    }
    EXPECT_EQ(impresora.docName().toStdString(), "Informe") << caso;
    EXPECT_EQ(impresora.copyCount(), 2) << caso;
    const std::string info = prueba::InfoPdf(pdf);
    EXPECT_TRUE(Contiene(info, "Pages: +" + std::to_string(c.paginas.size()) + "\n")) << caso << ":\n" << info;
    for (std::size_t i = 0; i < c.paginas.size(); ++i) {
      const int n = static_cast<int>(i) + 1;
      // Portrait A4 (Qt's PDF engine writes whole points).
      EXPECT_TRUE(Contiene(info, "Page +" + std::to_string(n) + " size: +595(\\.\\d+)? x 84(2|1\\.\\d+) pts"))
          << caso << " page " << n << ":\n"
          << info;
      EXPECT_NE(prueba::TextoPdf(pdf, n, n).find(c.paginas[i]), std::string::npos) << caso << " page " << n;
      if (c.paginas[i] == "Marca1") {
        // Turned: the page's top-left corner lies at the paper's lower left.
        const QImage vista = prueba::PaginaPdf(pdf, n, 20);
        ASSERT_FALSE(vista.isNull()) << caso;
        EXPECT_LT(qRed(vista.pixel(6, vista.height() - 6)), 100) << caso << ": mark at the lower left";
        EXPECT_GT(qRed(vista.pixel(6, 6)), 200) << caso << ": nothing at the upper left";
      }
    }
  }
}

TEST_F(ImpresionQt, PrintPagesUsesTheCurrentPrinterWhenGivenNone) {
  REQUIERE_POPPLER();
  auto d = Documento({{21, 29.7f}});
  // With no printer given and none current, nothing is printed.
  EXPECT_FALSE(doc::PrintPages(*d, nullptr, 0, 0, 1)) << "no current printer";
  const fs::path carpeta = prueba::CarpetaNueva("actual");
  QPrinter impresora(QPrinter::ScreenResolution);
  impresora.setOutputFormat(QPrinter::PdfFormat);
  doc::FijaImpresoraActual(&impresora);
  // The file name is set after the printer is made current, and it still takes effect because the
  // current printer is the same object.
  impresora.setOutputFileName(prueba::Q(carpeta / "actual.pdf"));
  EXPECT_TRUE(doc::PrintPages(*d, nullptr, 0, 0, 1));
  EXPECT_NE(prueba::TextoPdf(carpeta / "actual.pdf").find("Marca0"), std::string::npos);

  tDoc vacio;
  impresora.setOutputFileName(prueba::Q(carpeta / "vacio.pdf"));
  // A document with no pages prints nothing, and no file is created.
  EXPECT_FALSE(doc::PrintPages(vacio, nullptr, 0, 0, 1)) << "a document without pages";
  EXPECT_FALSE(fs::exists(carpeta / "vacio.pdf"));
}

TEST_F(ImpresionQt, AFailingPrintedPageAbortsTheJobAndIsReported) {
  auto d = Documento({{21, 29.7f}, {21, 29.7f}});
  tItem& roto = d->Pages[0]->Item(d->Pages[0]->AddItem(doc::itImage, 2, 2));
  // An index of 500 makes drawing the item fail. The job is abandoned with one recorded message,
  // PrintPages still returns true, and the document's Printer is cleared.
  roto.ImgCacheNdx = 500;
  QPrinter impresora(QPrinter::ScreenResolution);
  impresora.setOutputFormat(QPrinter::PdfFormat);
  impresora.setOutputFileName(prueba::Q(prueba::CarpetaNueva("aborto") / "papel.pdf"));
  EXPECT_TRUE(doc::PrintPages(*d, &impresora, 0, 1, 1));
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, "Índice fuera de rango (500) en tDoc.DrawItem");
  EXPECT_EQ(d->Printer, nullptr);
}

}  // namespace
