#include "document/gui/export_dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QPrinter>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/doc.h"
#include "document/gui/pdf_range_dialog.h"
#include "document/gui/print_dialog.h"
#include "document/gui/printer_backend.h"
#include "document/gui/qt_printer.h"
#include "toolkit/core/files.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/messages.h"
#include "toolkit/gui/monitors.h"

namespace doc {
namespace {

struct Dialogos {
  TFormExportToPDFDialog* rango = nullptr;
  QFileDialog* guardar = nullptr;
  std::string idiomaGuardar;  // the language the save dialog was made in
  TFormPrintDialog* imprimir = nullptr;
  EjecutorDialogo ejecutor;
};

Dialogos& Kept() {
  static Dialogos d;
  return d;
}

int MonitorDe(const QWidget* owner) { return owner ? tk::MonitorDeVentana(owner) : 0; }

// The reason of a refused job in the interface's language, by the IPP status of its request
// (RFC 8011 section 4.1.6, RFC 8011 13.1.5, CUPS's ipp.h): the service's own message comes in
// the system's. Statuses that name no reason of their own are not here.
struct tRazonRechazo {
  int estadoIpp;
  const char* razon;
};
const tRazonRechazo kRazonesRechazo[] = {
    {0x0401, QT_TRANSLATE_NOOP("TFormPrintDialog", "El servicio de impresión no permite este trabajo.")},
    {0x0402, QT_TRANSLATE_NOOP("TFormPrintDialog", "La impresora pide identificarse antes de imprimir.")},
    {0x0403, QT_TRANSLATE_NOOP("TFormPrintDialog", "No tiene permiso para imprimir en esta impresora.")},
    {0x0408, QT_TRANSLATE_NOOP("TFormPrintDialog", "El trabajo es demasiado grande para la impresora.")},
    {0x040A, QT_TRANSLATE_NOOP("TFormPrintDialog", "La impresora no admite el formato del documento.")},
    {0x040B, QT_TRANSLATE_NOOP("TFormPrintDialog", "La impresora no admite las opciones del trabajo.")},
    {0x040E, QT_TRANSLATE_NOOP("TFormPrintDialog", "Las opciones del trabajo no son compatibles entre sí.")},
    {0x0411, QT_TRANSLATE_NOOP("TFormPrintDialog", "La impresora no ha podido leer el documento.")},
    {0x0504, QT_TRANSLATE_NOOP("TFormPrintDialog", "La impresora tiene una avería.")},
    {0x0507, QT_TRANSLATE_NOOP("TFormPrintDialog", "La impresora está ocupada: pruebe otra vez más tarde.")},
    {0x0508, QT_TRANSLATE_NOOP("TFormPrintDialog", "El trabajo se ha cancelado.")},
    {0x050A, QT_TRANSLATE_NOOP("TFormPrintDialog", "La impresora está desactivada.")},
    {0x050B,
     QT_TRANSLATE_NOOP("TFormPrintDialog", "La impresora tiene demasiados trabajos: pruebe otra vez más tarde.")},
};

// The reason told for a refused job: ours when its status names one, else the service's words.
std::string RazonRechazo(const tEnvioTrabajo& envio) {
  for (const tRazonRechazo& r : kRazonesRechazo)
    if (r.estadoIpp == envio.estadoIpp) return QCoreApplication::translate("TFormPrintDialog", r.razon).toStdString();
  return envio.mensaje;
}

bool CarpetaExiste(const std::string& carpeta) {
  std::error_code ec;
  return !carpeta.empty() && std::filesystem::is_directory(std::filesystem::u8path(carpeta), ec);
}

}  // namespace

TFormExportToPDFDialog& DialogoRangoPdf() {
  if (!Kept().rango) Kept().rango = new TFormExportToPDFDialog;
  return *Kept().rango;
}

QFileDialog& DialogoGuardarPdf() {
  // Qt's file dialog keeps texts it read once (its side bar's "Computer", the types of the files
  // it listed): after a language switch it is made again, so every text is the new language's.
  if (Kept().guardar && Kept().idiomaGuardar != tk::IdiomaMostrado()) {
    delete Kept().guardar;
    Kept().guardar = nullptr;
  }
  if (!Kept().guardar) {
    Kept().idiomaGuardar = tk::IdiomaMostrado();
    auto* f = new QFileDialog;
    f->setAcceptMode(QFileDialog::AcceptSave);
    f->setFileMode(QFileDialog::AnyFile);
    f->setViewMode(QFileDialog::Detail);
    f->setSizeGripEnabled(true);
    f->setNameFilter("PDFs (*.pdf)");
    f->setDefaultSuffix("pdf");
    Kept().guardar = f;
  }
  return *Kept().guardar;
}

TFormPrintDialog& DialogoImprimir() {
  if (!Kept().imprimir) Kept().imprimir = new TFormPrintDialog;
  return *Kept().imprimir;
}

void LiberaDialogosDoc() {
  delete Kept().rango;
  delete Kept().guardar;
  delete Kept().imprimir;
  Kept().rango = nullptr;
  Kept().guardar = nullptr;
  Kept().imprimir = nullptr;
}

void FijaEjecutorDialogoPdf(EjecutorDialogo ejecutor) { Kept().ejecutor = std::move(ejecutor); }

void AskPDFFileName(std::string& FileName, const std::string& DefaultName) {
  QFileDialog& f = DialogoGuardarPdf();
  std::string carpeta = tk::RutaFichero(DefaultName);
  if (!CarpetaExiste(carpeta)) carpeta = tk::LeeIni("Carpetas", "SavePDF", "");
  // A folder that is gone (a removed drive, a deleted folder) is not made again: the dialog
  // would otherwise open in the working folder. The default one is made when missing.
  if (!CarpetaExiste(carpeta)) {
    carpeta = tk::CarpetaDatosLocales();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::u8path(carpeta), ec);
  }
  f.setDirectory(QString::fromStdString(carpeta));
  f.selectFile(QString::fromStdString(DefaultName.empty() ? std::string() : tk::NombreFichero(DefaultName)));
  f.selectNameFilter("PDFs (*.pdf)");
  const bool ok = Kept().ejecutor ? Kept().ejecutor(f) : f.exec() == QDialog::Accepted;
  const QStringList elegidos = f.selectedFiles();
  if (!ok || elegidos.isEmpty() || elegidos.front().isEmpty()) {
    FileName.clear();
    return;
  }
  FileName = QDir::fromNativeSeparators(elegidos.front()).toStdString();
  tk::EscribeIni("Carpetas", "SavePDF", tk::RutaFichero(FileName));
}

bool Print(tDoc& d, QWidget* Owner, QPrinter* Printer, int FromPage, int ToPage, int CurrentPage, int Copies) {
  d.FlushRuns();
  TFormPrintDialog& f = DialogoImprimir();
  f.ImpresoraPedida = Printer ? Printer->printerName().toStdString() : std::string();
  f.Title = tk::Captions().imprimir;
  f.Copies = Copies;
  f.MinPage = 1;
  f.MaxPage = d.PageCount();
  f.FromPage = FromPage > 0 ? FromPage : 1;
  f.ToPage = ToPage > 0 ? ToPage : d.PageCount();
  f.CurrentPage = CurrentPage;
  f.PrintRange = 2;
  if (!f.ExecutePrintDialog(MonitorDe(Owner))) return false;
  int desde = f.FromPage, hasta = f.ToPage;
  if (f.PrintRange == 0) {
    desde = 1;
    hasta = d.PageCount();
  }
  bool impreso = false;
  tEnvioTrabajo envio;
  try {
    impreso = PrintPages(d, nullptr, desde - 1, hasta - 1, f.Copies);
    // Asked before anything else speaks to the print service, which would replace its answer.
    if (impreso) envio = BackendImpresora().TrabajoTerminado();
  } catch (...) {
    f.RestorePrinterSettings();
    throw;
  }
  f.RestorePrinterSettings();
  const std::string impresora = f.PrintersCombo->currentText().toStdString();
  using M = tEnvioTrabajo::tMotivo;
  // A backend that cannot tell: a printer the service no longer lists means it stopped
  // answering and the job is lost.
  if (impreso && envio.motivo == M::Tomado && !impresora.empty()) {
    const std::vector<std::string> lista = BackendImpresora().Printers();
    if (std::find(lista.begin(), lista.end(), impresora) == lista.end()) envio.motivo = M::SinServicio;
  }
  std::string texto;
  if (!impreso) {
    if (d.PageCount() > 0)
      texto = QCoreApplication::translate("TFormPrintDialog", "No se ha podido empezar a imprimir.").toStdString();
  } else if (envio.motivo == M::NoAcepta) {
    texto =
        QCoreApplication::translate("TFormPrintDialog", "La impresora no acepta trabajos: el trabajo no se ha impreso.")
            .toStdString();
  } else if (envio.motivo == M::SinServicio) {
    texto = QCoreApplication::translate("TFormPrintDialog",
                                        "El servicio de impresión no responde: el trabajo no se ha podido "
                                        "enviar a la impresora.")
                .toStdString();
  } else if (envio.motivo == M::NoInstalada) {
    texto = QCoreApplication::translate("TFormPrintDialog",
                                        "La impresora ya no está instalada: el trabajo no se ha impreso.")
                .toStdString();
  } else if (envio.motivo == M::Rechazado) {
    texto =
        QCoreApplication::translate("TFormPrintDialog", "La impresora no ha aceptado el trabajo, que no se ha impreso.")
            .toStdString();
    const std::string razon = RazonRechazo(envio);
    if (!razon.empty()) texto += "\r\n" + razon;
  }
  if (texto.empty()) return impreso;
  if (!impresora.empty())
    texto += "\r\n" + QCoreApplication::translate("TFormPrintDialog", "Impresora:").toStdString() + " " + impresora;
  tk::MsgError(Owner, texto, f.Title);
  return false;
}

void ExportPDF(tDoc& d, std::string& FileName, bool& OpenAfter, QWidget* Owner, int CurrentPage) {
  FileName.clear();
  OpenAfter = false;
  TFormExportToPDFDialog& rango = DialogoRangoPdf();
  rango.SetupPageRange(1, d.PageCount(), CurrentPage);
  bool escrito = false;
  if (rango.ExecuteExportDialog(MonitorDe(Owner))) {
    OpenAfter = rango.AbrirPDF();
    std::string nombre;
    AskPDFFileName(nombre, "");
    if (!nombre.empty() &&
        d.GenPDF(nombre, OpenAfter, rango.Resultado(), /*AskOverwrite=*/false, /*ShowProgress=*/true)) {
      FileName = nombre;
      escrito = true;
    }
  }
  if (!escrito) OpenAfter = false;
}

}  // namespace doc
