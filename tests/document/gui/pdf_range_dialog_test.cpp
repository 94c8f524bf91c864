/*
 * Tests the PDF range dialog on its own, without the file dialog. Each test builds the dialog,
 * sets the page range and an option, and reads back the edit's text and the 0-based page indexes
 * in Resultado. The helpers turn that list into text such as "[0,2,4]", so a failing case prints
 * both lists whole. Modal runs are closed by a single-shot timer set before ExecuteExportDialog.
 */
#include "document/gui/pdf_range_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/gui/controls.h"

namespace {

// Copies the dialog's result list through Count and GetItem, in order.
std::vector<int> Indices(const tk::tListaEnteros& l) {
  std::vector<int> r;
  for (int i = 0; i < l.Count(); ++i) r.push_back(l.GetItem(i));
  return r;
}

// Brackets a comma-joined list: {0,2} gives "[0,2]", an empty list gives "[]".
std::string Texto(const std::vector<int>& v) {
  std::string r;
  for (int x : v) r += (r.empty() ? "" : ",") + std::to_string(x);
  return "[" + r + "]";
}

TEST(DialogoRangoPdf, ParsePageListReadsListsAndRanges) {
  // Expected indexes worked out by hand from the page-list rules (ranges in order, clamped).
  struct Caso {
    std::string texto;
    int paginas;
    std::string limpio;
    std::vector<int> indices;
  };
  // Worked cases: with 12 pages, "-2" means pages 1 to 2 (indexes 0,1) and "9-" means 9 to 12
  // (8..11). "7-5" runs downwards. "0" and "99" are clamped to the first and last page. Letters
  // are removed from the edit, and an empty item adds nothing.
  const Caso casos[] = {
      {"1,3,5-7,-2,9-", 12, "1,3,5-7,-2,9-", {0, 2, 4, 5, 6, 0, 1, 8, 9, 10, 11}},
      {"7-5", 12, "7-5", {6, 5, 4}},
      {"0", 10, "0", {0}},
      {"99", 10, "99", {9}},
      {"a1b,,2", 10, "1,,2", {0, 1}},
      {"-", 10, "-", {}},
      {"5-", 10, "5-", {4, 5, 6, 7, 8, 9}},
      {"", 10, "", {}},
      {"2-4-9", 10, "2-4-9", {1, 2, 3}},  // a third number is ignored
      {"x y", 10, "", {}},
  };
  for (const Caso& c : casos) {
    doc::TFormExportToPDFDialog d;
    // Pages 1 to `paginas`, with page 1 current.
    d.SetupPageRange(1, c.paginas, 1);
    // With the page-list option checked, ParsePageList reads the typed text.
    d.OpcPaginas->setChecked(true);
    d.TxtListaPaginas->setText(QString::fromStdString(c.texto));
    EXPECT_TRUE(d.ParsePageList()) << c.texto;
    EXPECT_EQ(d.TxtListaPaginas->text().toStdString(), c.limpio) << c.texto;
    EXPECT_EQ(Texto(Indices(d.Resultado())), Texto(c.indices)) << "text \"" << c.texto << "\"";
  }
}

TEST(DialogoRangoPdf, ANumberBeyond32BitsRaises) {
  doc::TFormExportToPDFDialog d;
  d.SetupPageRange(1, 10, 1);
  // 2147483648 is one past the largest 32-bit number, so it raises even though any number above 10
  // would be clamped.
  for (const char* texto : {"99999999999", "2147483648", "1-99999999999"}) {
    d.TxtListaPaginas->setText(texto);
    EXPECT_THROW(d.ParsePageList(), std::out_of_range) << texto;
  }
  d.TxtListaPaginas->setText("2147483647");
  EXPECT_NO_THROW(d.ParsePageList()) << "the largest 32-bit number is clamped";
  EXPECT_EQ(Texto(Indices(d.Resultado())), "[9]");
}

TEST(DialogoRangoPdf, OptionsFillTheEditAndTheResult) {
  doc::TFormExportToPDFDialog d;
  EXPECT_TRUE(d.OpcTodo->isChecked());
  EXPECT_TRUE(d.OpcAbrirPDF->isChecked());
  d.SetupPageRange(1, 10, 4);
  // The whole-range option fills the edit with "first-last".
  EXPECT_EQ(d.TxtListaPaginas->text().toStdString(), "1-10");
  d.AceptaOK();
  EXPECT_EQ(Texto(Indices(d.Resultado())), Texto({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  d.OpcActual->setChecked(true);
  EXPECT_EQ(d.TxtListaPaginas->text().toStdString(), "4");
  d.AceptaOK();
  EXPECT_EQ(Texto(Indices(d.Resultado())), "[3]");

  // Current page 7 is beyond the last page 3, so it becomes 3.
  d.SetupPageRange(1, 3, 7);
  EXPECT_EQ(d.CurrentPage(), 3) << "the current page is limited to the range";
  EXPECT_EQ(d.TxtListaPaginas->text().toStdString(), "3");
}

TEST(DialogoRangoPdf, TypingSelectsPagesAndASecondSetupKeepsTheChoices) {
  doc::TFormExportToPDFDialog d;
  d.SetupPageRange(1, 12, 2);
  d.OpcAbrirPDF->setChecked(false);
  // Text set from code never changes the option.
  EXPECT_TRUE(d.OpcTodo->isChecked());
  // Only while the window is visible does setting the edit switch to the page-list option.
  d.show();
  d.TxtListaPaginas->setText("3,5");
  EXPECT_TRUE(d.OpcPaginas->isChecked()) << "typing in the visible window";
  EXPECT_EQ(d.TxtListaPaginas->text().toStdString(), "3,5");
  d.hide();

  // A second setup keeps the options and the typed list. Checking the whole-range option then
  // rewrites the edit for the new range, "1-5".
  d.SetupPageRange(1, 5, 1);
  EXPECT_TRUE(d.OpcPaginas->isChecked());
  EXPECT_FALSE(d.OpcAbrirPDF->isChecked());
  EXPECT_EQ(d.TxtListaPaginas->text().toStdString(), "3,5") << "a typed list stays";
  d.OpcTodo->setChecked(true);
  EXPECT_EQ(d.TxtListaPaginas->text().toStdString(), "1-5");
}

TEST(DialogoRangoPdf, OpensWithItsNamedControlsAndClosesWithOK) {
  doc::TFormExportToPDFDialog d;
  EXPECT_EQ(d.windowTitle().toStdString(), "Exportar como PDF");
  EXPECT_EQ(d.size(), QSize(464, 159));
  for (const char* nombre : {"GrupoIntervalo", "OpcTodo", "OpcActual", "OpcPaginas", "TxtListaPaginas", "OpcAbrirPDF",
                             "BotonOK", "BotonCancelar"})
    EXPECT_NE(tk::FindControl(&d, nombre), nullptr) << nombre;
  d.SetupPageRange(1, 2, 1);
  QTimer::singleShot(0, &d, [&d] { d.AceptaOK(); });
  // Returns true when the dialog is accepted, false when it is rejected.
  EXPECT_TRUE(d.ExecuteExportDialog(0));
  EXPECT_EQ(Texto(Indices(d.Resultado())), "[0,1]");
  QTimer::singleShot(0, &d, [&d] { d.reject(); });
  EXPECT_FALSE(d.ExecuteExportDialog(0));
}

}  // namespace
