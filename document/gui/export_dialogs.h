#pragma once
// tDoc's destinations through dialogs: printing through the own print dialog (Print), the PDF
// export with its page-range and save dialogs (ExportPDF, AskPDFFileName). Each dialog is made
// on first use and kept for the run.

#include <QFileDialog>
#include <functional>
#include <string>

class QPrinter;
class QWidget;

namespace doc {

class TFormExportToPDFDialog;
class TFormPrintDialog;
class tDoc;

// The print dialog for the document's pages, then PrintPages on the current printer with the
// chosen pages and copies; the printer's settings are put back afterwards. Printer (optional)
// is selected in the list; FromPage/ToPage <= 0 mean the first/last page; CurrentPage 1-based.
// True when the print service took the job; a job that could not start, or that the service
// did not take (the queue refuses jobs, the service does not answer or refused it), is told in
// an error box with the printer's name.
bool Print(tDoc& d, QWidget* Owner, QPrinter* Printer, int FromPage, int ToPage, int CurrentPage, int Copies);

// The page-range dialog, the save dialog and GenPDF. On return FileName is the written file
// (empty when none) and OpenAfter whether it was opened.
void ExportPDF(tDoc& d, std::string& FileName, bool& OpenAfter, QWidget* Owner, int CurrentPage);

// The save dialog for a PDF: FileName is the chosen file, empty when cancelled. Its folder is
// DefaultName's when that exists, else "Carpetas"/"SavePDF" when that exists, else the local
// data folder, made when missing; the chosen file's folder is written back to
// "Carpetas"/"SavePDF".
void AskPDFFileName(std::string& FileName, const std::string& DefaultName);

// The kept dialogs (made on first call; the save dialog made again after a language switch).
TFormExportToPDFDialog& DialogoRangoPdf();
QFileDialog& DialogoGuardarPdf();
TFormPrintDialog& DialogoImprimir();
// Deletes the kept dialogs (program end, tests).
void LiberaDialogosDoc();

// How the save dialog runs: by default exec(); tests select a file and answer.
using EjecutorDialogo = std::function<bool(QFileDialog&)>;
void FijaEjecutorDialogoPdf(EjecutorDialogo ejecutor);

}  // namespace doc
