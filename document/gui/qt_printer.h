#pragma once
// The QPrinter side of printing: the renderer's printer over a QPrinter, the current printer
// and tDoc.PrintPages on a QPrinter.

#include <string>

#include "document/renderer.h"

class QPrinter;

namespace doc {

class tDoc;

// Paper and printable area in device pixels; the job's title, portrait orientation and
// copies set on the QPrinter; the painter opened on it starts the job. No device for a PDF
// printer without an output file (no printer installed), so no job starts on it.
class tImpresoraQt final : public tImpresoraDoc {
 public:
  explicit tImpresoraQt(QPrinter& p) : p_(p) {}
  QRect PaperRect() const override;
  QRect PageRect() const override;
  void Abort() override;
  QPaintDevice* Device() override;
  void SetJob(const std::string& title, int copies) override;
  bool NewPage() override;

 private:
  QPrinter& p_;
};

// The printer PrintPages uses when it is given none (not owned; null until one is set).
void FijaImpresoraActual(QPrinter* impresora);
QPrinter* ImpresoraActual();

// tDoc.PrintPages on `impresora`, which becomes the current printer (null: the current one).
// False when nothing was printed: no printer, nothing to print, or a job that could not start.
bool PrintPages(tDoc& d, QPrinter* impresora, int First, int Last, int Copies);

}  // namespace doc
