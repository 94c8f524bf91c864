#include "document/gui/qt_printer.h"

#include <QPrinter>
#include <QString>

#include "document/doc.h"

namespace doc {
namespace {

QPrinter*& Actual() {
  static QPrinter* impresora = nullptr;
  return impresora;
}

}  // namespace

QRect tImpresoraQt::PaperRect() const { return p_.paperRect(QPrinter::DevicePixel).toRect(); }
QRect tImpresoraQt::PageRect() const { return p_.pageRect(QPrinter::DevicePixel).toRect(); }
void tImpresoraQt::Abort() { p_.abort(); }
QPaintDevice* tImpresoraQt::Device() {
  // A PDF printer without a file is what Qt makes when no printer is installed: a job on it
  // fails to start and leaves the printer "active" for good, refusing every later setting.
  if (p_.outputFormat() == QPrinter::PdfFormat && p_.outputFileName().isEmpty()) return nullptr;
  return &p_;
}

void tImpresoraQt::SetJob(const std::string& title, int copies) {
  p_.setDocName(QString::fromStdString(title));
  p_.setPageOrientation(QPageLayout::Portrait);
  p_.setCopyCount(copies);
}

bool tImpresoraQt::NewPage() { return p_.newPage(); }

void FijaImpresoraActual(QPrinter* impresora) { Actual() = impresora; }

QPrinter* ImpresoraActual() { return Actual(); }

bool PrintPages(tDoc& d, QPrinter* impresora, int First, int Last, int Copies) {
  if (impresora) FijaImpresoraActual(impresora);
  if (!ImpresoraActual()) {
    d.PrintPages(nullptr, First, Last, Copies);  // the same mode change, nothing printed
    return false;
  }
  tImpresoraQt adaptador(*ImpresoraActual());
  return d.PrintPages(&adaptador, First, Last, Copies);
}

}  // namespace doc
