/*
 * Tests the PDF export and print dialogs by driving them from the event loop. A single-shot timer
 * set before each modal call presses the dialog's buttons once the dialog is running. The file
 * dialog is replaced by a runner that records the folder it opened in and selects the name held in
 * `elegido`. Each test gets a fresh settings file, and documents to open after export are only
 * collected. A backend that keeps its settings in a PDF QPrinter stands in for the print service,
 * so tests can count settings writes and check what is put back.
 */
#include "document/gui/export_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/gui/radio_group.h"
#include "document/doc.h"
#include "document/gui/pdf_range_dialog.h"
#include "document/gui/print_dialog.h"
#include "document/gui/printer_backend.h"
#include "document/gui/qt_printer.h"
#include "tests/support/qt_messages.h"
#include "tests/support/test_support.h"
#include "toolkit/core/files.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/gui/labeled_edit.h"

namespace {

namespace fs = std::filesystem;
using prueba::AvisosQt;

// Forward slashes and a trailing slash, the form in which the tests compare folders and write the
// "SavePDF" setting: "/tmp/x" becomes "/tmp/x/".
std::string Carpeta(const fs::path& p) { return p.generic_string() + "/"; }

// NewPage runs before every page but the first, so Documento(3) calls NewPage twice and CheckPage
// three times.
std::unique_ptr<doc::tDoc> Documento(int paginas) {
  auto d = std::make_unique<doc::tDoc>("Informe");
  for (int i = 0; i < paginas; ++i) {
    if (i > 0) d->NewPage();
    d->CheckPage();
  }
  return d;
}

class DialogosExportacion : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new folder per test, so no setting written by an earlier test is read by AskPDFFileName
    // here.
    ini = prueba::CarpetaNueva("ini") / "Merivant.ini";
    ASSERT_TRUE(tk::RegistraProgramaIni(ini.generic_string()));
    // Stands in for running the file dialog: stores the folder it was set to open in, in the same
    // form as Carpeta. It then cancels (returns false) when `elegido` is empty, or selects that
    // file and accepts.
    doc::FijaEjecutorDialogoPdf([this](QFileDialog& f) {
      carpetaVista = QDir::fromNativeSeparators(f.directory().absolutePath()).toStdString() + "/";
      if (elegido.empty()) return false;
      f.selectFile(QString::fromStdString(elegido));
      return true;
    });
    // Records each file the program asks to open and reports success without opening it.
    tk::RegistraAbridorDocumentos([this](const std::string& f) {
      abiertos.push_back(f);
      return true;
    });
  }
  // Resets every hook that SetUp and ImpresoraPdf install, so the next test starts without them.
  void TearDown() override {
    doc::FijaEjecutorDialogoPdf({});
    doc::LiberaDialogosDoc();
    doc::FijaBackendImpresora(nullptr);
    doc::FijaImpresoraActual(nullptr);
    tk::RegistraAbridorDocumentos(nullptr);
    tk::ReiniciaRutaIni();
  }
  // `elegido` is the file the dialog selects (empty means cancel), `carpetaVista` the folder it
  // last opened in, and `abiertos` the files handed to the opener.
  fs::path ini;
  std::string elegido, carpetaVista;
  std::vector<std::string> abiertos;
};

TEST_F(DialogosExportacion, AskPDFFileNameStartsInTheLastFolderAndRemembersTheNewOne) {
  const fs::path guardada = prueba::CarpetaNueva("guardada");
  const fs::path otra = prueba::CarpetaNueva("otra");
  ASSERT_TRUE(tk::EscribeIni("Carpetas", "SavePDF", Carpeta(guardada)));

  std::string nombre = "x";
  elegido = "";  // cancelled
  // `nombre` held "x": cancelling empties it, so the caller sees an empty name for a cancel.
  doc::AskPDFFileName(nombre, "");
  EXPECT_EQ(nombre, "");
  EXPECT_EQ(carpetaVista, Carpeta(guardada)) << "the folder of \"SavePDF\"";

  elegido = (otra / "informe.pdf").generic_string();
  doc::AskPDFFileName(nombre, "");
  EXPECT_EQ(nombre, elegido);
  EXPECT_EQ(tk::LeeIni("Carpetas", "SavePDF", "", ini.generic_string()), Carpeta(otra))
      << "written to the settings file";

  // A default name in an existing folder wins; in a missing one the setting is used.
  elegido = "";
  // The default name's folder exists, so the dialog opens there rather than in the saved folder.
  doc::AskPDFFileName(nombre, (guardada / "a.pdf").generic_string());
  EXPECT_EQ(carpetaVista, Carpeta(guardada));
  // The "no" folder is missing, so the saved setting is used, which the previous selection changed
  // to `otra`.
  doc::AskPDFFileName(nombre, (guardada / "no" / "a.pdf").generic_string());
  EXPECT_EQ(carpetaVista, Carpeta(otra));

  ASSERT_TRUE(tk::EscribeIni("Carpetas", "SavePDF", ""));
  doc::AskPDFFileName(nombre, "");
  EXPECT_EQ(carpetaVista, tk::CarpetaDatosLocales()) << "no setting: the local data folder";
}

TEST_F(DialogosExportacion, AskPDFFileNameOpensInAnExistingFolderMakingTheDefaultOne) {
  // XDG_DATA_HOME points at a path not made yet, so the local data folder the dialog falls back to
  // does not exist until the dialog needs it.
  prueba::EntornoTemporal entorno;
  const fs::path datos = prueba::CarpetaNueva("datos") / "local" / "share";  // not there yet
  entorno.Fija("XDG_DATA_HOME", datos.generic_string());
  const fs::path quitada = prueba::CarpetaNueva("quitada");
  ASSERT_TRUE(tk::EscribeIni("Carpetas", "SavePDF", Carpeta(quitada)));
  // The setting still names this folder after it is removed.
  fs::remove_all(quitada);

  std::string nombre;
  doc::AskPDFFileName(nombre, "");
  EXPECT_EQ(carpetaVista, Carpeta(datos)) << "the saved folder is gone: the local data folder";
  EXPECT_TRUE(fs::is_directory(datos)) << "made for the dialog";
  EXPECT_FALSE(fs::exists(quitada)) << "a folder the user removed is not made again";

  // With the data folder removed again and no setting, it has to be made a second time.
  fs::remove_all(datos);
  ASSERT_TRUE(tk::EscribeIni("Carpetas", "SavePDF", ""));
  doc::AskPDFFileName(nombre, "");
  EXPECT_EQ(carpetaVista, Carpeta(datos)) << "no saved folder";
  EXPECT_TRUE(fs::is_directory(datos));
}

TEST_F(DialogosExportacion, ExportPDFWritesTheChosenPagesAndOpensTheFile) {
  auto d = Documento(3);
  const fs::path carpeta = prueba::CarpetaNueva("pdf");
  elegido = (carpeta / "salida.pdf").generic_string();
  // The dialog is fetched before ExportPDF so the timer can target it. The timer runs once
  // ExportPDF shows it modally, picks the current page and accepts.
  doc::TFormExportToPDFDialog& rango = doc::DialogoRangoPdf();
  QTimer::singleShot(0, &rango, [&rango] {
    rango.OpcActual->setChecked(true);
    rango.AceptaOK();
  });
  std::string fichero;
  bool abierto = false;
  // The current page is 2, so the result holds the 0-based index 1.
  doc::ExportPDF(*d, fichero, abierto, nullptr, 2);
  EXPECT_EQ(fichero, elegido);
  EXPECT_TRUE(abierto);
  EXPECT_TRUE(fs::exists(carpeta / "salida.pdf"));
  EXPECT_EQ(abiertos, std::vector<std::string>{elegido});
  ASSERT_EQ(rango.Resultado().Count(), 1);
  EXPECT_EQ(rango.Resultado().GetItem(0), 1) << "the current page 2";

  // Cancelling the file dialog writes nothing and opens nothing.
  elegido.clear();
  // The range dialog is accepted here; only the file dialog cancels, since `elegido` is empty.
  QTimer::singleShot(0, &rango, [&rango] { rango.AceptaOK(); });
  // `fichero` and `abierto` still hold the first run's values, so the checks show that a cancel
  // resets them.
  doc::ExportPDF(*d, fichero, abierto, nullptr, 1);
  EXPECT_EQ(fichero, "");
  EXPECT_FALSE(abierto);
  // Cancelling the range dialog too.
  QTimer::singleShot(0, &rango, [&rango] { rango.reject(); });
  doc::ExportPDF(*d, fichero, abierto, nullptr, 1);
  EXPECT_EQ(fichero, "");
  EXPECT_FALSE(abierto);
}

// One printer whose settings a PDF QPrinter carries.
class BackendPdf final : public doc::PrinterBackend {
 public:
  explicit BackendPdf(QPrinter& p) : p_(p) {}
  // Returns `lista`, which a test clears to make the service stop listing the printer.
  std::vector<std::string> Printers() const override { return lista; }
  int CurrentPrinter() const override { return 0; }
  void SetCurrentPrinter(int) override {}
  doc::tEstadoCola State(int) const override { return doc::tEstadoCola::Lista; }
  bool Info(std::string&, std::string&, std::string&) const override { return true; }
  // Settings are read from and written to the QPrinter itself. `escrituras` counts the writes, so
  // a test can see both the dialog's choice and the saved settings applied.
  bool ReadRecord(doc::PrinterSettingsRecord& r) const override {
    r = doc::LeeRegistroQt(p_);
    return true;
  }
  bool WriteRecord(const doc::PrinterSettingsRecord& r) override {
    doc::AplicaRegistroQt(p_, r);
    ++escrituras;
    return true;
  }
  bool PropertiesDialog(doc::PrinterSettingsRecord&) override { return false; }
  int escrituras = 0;
  std::vector<std::string> lista{"PDF"};  // what the print service lists

 private:
  QPrinter& p_;
};

// A PDF printer behind that backend, installed as the program's printer; without a file it is
// what Qt gives when no printer is installed.
struct ImpresoraPdf {
  // Without a file name, the PDF printer has nowhere to write, so printing cannot start.
  explicit ImpresoraPdf(const fs::path& pdf = {}) {
    impresora.setOutputFormat(QPrinter::PdfFormat);
    if (!pdf.empty()) impresora.setOutputFileName(QString::fromStdString(pdf.generic_string()));
    doc::FijaBackendImpresora(&backend);
    doc::FijaImpresoraActual(&impresora);
  }
  // Declared before `backend`, so the printer is built first and the backend's reference is to a
  // constructed QPrinter.
  QPrinter impresora{QPrinter::ScreenResolution};
  BackendPdf backend{impresora};
};

TEST_F(DialogosExportacion, PrintShowsTheDialogThenPrintsTheChosenPages) {
  const fs::path pdf = prueba::CarpetaNueva("impreso") / "papel.pdf";
  ImpresoraPdf pdfs(pdf);
  QPrinter& impresora = pdfs.impresora;
  BackendPdf& backend = pdfs.backend;
  auto d = Documento(10);

  doc::TFormPrintDialog& f = doc::DialogoImprimir();
  std::string paginas;
  // Runs inside the modal dialog: records the page range it shows, checks its title and page
  // option, chooses duplex item 1, then presses OK.
  QTimer::singleShot(0, &f, [&] {
    paginas = f.TxtPaginaInicial->Edit()->text().toStdString() + ".." + f.TxtPaginaFinal->Edit()->text().toStdString();
    EXPECT_EQ(f.windowTitle().toStdString(), tk::Captions().imprimir);
    EXPECT_TRUE(f.OpcPaginas->isChecked());
    f.OpcDuplex->FijaItemIndex(1);
    f.AlPulsarOK();
  });
  EXPECT_TRUE(doc::Print(*d, nullptr, nullptr, 3, 3, 3, 1));  // the preview's print-current on page 3
  EXPECT_EQ(paginas, "3..3");
  EXPECT_TRUE(fs::exists(pdf));
  EXPECT_EQ(backend.escrituras, 2) << "the choice applied, then the saved settings put back";
  // The dialog chose duplex item 1, yet the printer is back to no duplex after the job.
  EXPECT_EQ(impresora.duplex(), QPrinter::DuplexNone) << "restored after printing";

  fs::remove(pdf);
  // A rejected dialog makes Print return false and writes no file.
  QTimer::singleShot(0, &f, [&f] { f.reject(); });
  EXPECT_FALSE(doc::Print(*d, nullptr, nullptr, 1, 10, 1, 1));
  EXPECT_FALSE(fs::exists(pdf)) << "cancelled: nothing printed";
}

TEST_F(DialogosExportacion, PrintingThatCannotStartSaysSoAndPutsThePrinterSettingsBack) {
  ImpresoraPdf sinFichero;  // what Qt gives when no printer is installed
  QPrinter& impresora = sinFichero.impresora;
  BackendPdf& backend = sinFichero.backend;
  auto d = Documento(4);
  tk::PonTextosIdioma("ES");  // the print caption titles the box
  // Collects Qt's warnings so the loop below can check that none reports a change made while the
  // printer was active.
  const AvisosQt avisos;

  doc::TFormPrintDialog& f = doc::DialogoImprimir();
  QTimer::singleShot(0, &f, [&f] {
    // Three copies are chosen; after the failed start the printer's own count of 1 is back.
    f.SpinCopias->setValue(3);
    f.AlPulsarOK();
  });
  EXPECT_FALSE(doc::Print(*d, nullptr, nullptr, 1, 4, 1, 1));
  EXPECT_EQ(backend.escrituras, 2) << "the choice applied, then the saved settings put back";
  EXPECT_EQ(impresora.copyCount(), 1) << "the printer's own copies are back";
  for (const std::string& aviso : AvisosQt::Lista())
    EXPECT_EQ(aviso.find("while printer is active"), std::string::npos) << aviso;
  impresora.setCopyCount(2);
  EXPECT_EQ(impresora.copyCount(), 2) << "the printer still takes settings";

  // Exactly one message box, with the reason and the printer's name separated by "\r\n".
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  const prueba::MensajeGrabado& m = prueba::Mensajes().mensajes[0];
  EXPECT_EQ(m.texto, "No se ha podido empezar a imprimir.\r\nImpresora: PDF");
  EXPECT_EQ(m.titulo, "Imprimir");
  EXPECT_EQ(m.tipo, "error");
}

// Qt hands a finished job to the print service without a word when the service has stopped
// answering; the printer it no longer lists tells the job was lost.
TEST_F(DialogosExportacion, PrintingWhileTheServiceStopsAnsweringSaysTheJobWasNotSent) {
  ImpresoraPdf pdfs(prueba::CarpetaNueva("sin-servicio") / "papel.pdf");
  BackendPdf& backend = pdfs.backend;
  auto d = Documento(2);
  tk::PonTextosIdioma("ES");

  doc::TFormPrintDialog& f = doc::DialogoImprimir();
  QTimer::singleShot(0, &f, [&] {
    f.AlPulsarOK();
    backend.lista.clear();  // the service stops between OK and the end of the job
  });
  EXPECT_FALSE(doc::Print(*d, nullptr, nullptr, 1, 2, 1, 1));
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  const prueba::MensajeGrabado& m = prueba::Mensajes().mensajes[0];
  EXPECT_EQ(
      m.texto,
      "El servicio de impresión no responde: el trabajo no se ha podido enviar a la impresora.\r\nImpresora: PDF");
  EXPECT_EQ(m.titulo, "Imprimir");
  EXPECT_EQ(m.tipo, "error");

  // While the service answers, a printed job says nothing.
  prueba::Mensajes().Limpia();
  // The service lists the printer again, so the job counts as sent.
  backend.lista = {"PDF"};
  QTimer::singleShot(0, &f, [&f] { f.AlPulsarOK(); });
  EXPECT_TRUE(doc::Print(*d, nullptr, nullptr, 1, 2, 1, 1));
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
}

}  // namespace
