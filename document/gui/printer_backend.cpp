#include "document/gui/printer_backend.h"

#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "document/gui/qt_printer.h"

namespace doc {
namespace {

PrinterBackend*& Instalado() {
  static PrinterBackend* b = nullptr;
  return b;
}

// The field of a flag: a 16-bit signed, 16-bit unsigned or 32-bit slot.
struct Campo {
  std::int16_t* s16 = nullptr;
  std::uint16_t* u16 = nullptr;
  std::uint32_t* u32 = nullptr;
};

Campo CampoDe(PrinterSettingsRecord& r, std::uint32_t flag) {
  switch (flag) {
    case DM_ORIENTATION: return {&r.dmOrientation};
    case DM_PAPERSIZE: return {&r.dmPaperSize};
    case DM_PAPERLENGTH: return {&r.dmPaperLength};
    case DM_PAPERWIDTH: return {&r.dmPaperWidth};
    case DM_SCALE: return {&r.dmScale};
    case DM_COPIES: return {&r.dmCopies};
    case DM_DEFAULTSOURCE: return {&r.dmDefaultSource};
    case DM_PRINTQUALITY: return {&r.dmPrintQuality};
    case DM_COLOR: return {&r.dmColor};
    case DM_DUPLEX: return {&r.dmDuplex};
    case DM_YRESOLUTION: return {&r.dmYResolution};
    case DM_TTOPTION: return {&r.dmTTOption};
    case DM_COLLATE: return {&r.dmCollate};
    case DM_LOGPIXELS: return {nullptr, &r.dmLogPixels};
    case DM_ICMMETHOD: return {nullptr, nullptr, &r.dmICMMethod};
    case DM_ICMINTENT: return {nullptr, nullptr, &r.dmICMIntent};
    case DM_MEDIATYPE: return {nullptr, nullptr, &r.dmMediaType};
    case DM_DITHERTYPE: return {nullptr, nullptr, &r.dmDitherType};
    default: return {};
  }
}

std::int64_t Valor(const Campo& c) {
  if (c.s16) return *c.s16;
  if (c.u16) return *c.u16;
  if (c.u32) return *c.u32;
  return -1;
}

std::int16_t Decimas(double mm) { return static_cast<std::int16_t>(std::nearbyint(mm * 10)); }

// Qt's page setup offers more than a job carries: the orientation (pages print portrait, a
// landscape page turned on it), the margins (a page is drawn at its own place on the paper,
// whatever the printable area) and the pages per sheet with their order (a queue's own are
// used). Only the paper is left to choose. The controls are found by the names Qt gives them.
void DejaSoloElPapel(QPageSetupDialog& dialogo) {
  for (const char* control : {"portrait", "topMargin"}) {
    if (auto* w = dialogo.findChild<QWidget*>(control); w && w->parentWidget() != &dialogo) w->parentWidget()->hide();
  }
  if (auto* w = dialogo.findChild<QWidget*>("pagesPerSheetButtonGroup")) w->hide();
}

QPrinter::DuplexMode ModoDuplexQt(tDuplex duplex) {
  switch (duplex) {
    case tDuplex::BordeLargo: return QPrinter::DuplexLongSide;
    case tDuplex::BordeCorto: return QPrinter::DuplexShortSide;
    case tDuplex::UnaCara: break;
  }
  return QPrinter::DuplexNone;
}

// The sides a printer is set to print on; one-sided for Qt's "as the pages stand" too.
tDuplex DuplexDeModoQt(QPrinter::DuplexMode modo) {
  switch (modo) {
    case QPrinter::DuplexLongSide: return tDuplex::BordeLargo;
    case QPrinter::DuplexShortSide: return tDuplex::BordeCorto;
    default: return tDuplex::UnaCara;
  }
}

}  // namespace

std::int64_t GetDevModeField(const PrinterSettingsRecord& record, std::uint32_t flag) {
  if ((record.dmFields & flag) == 0) return -1;
  return Valor(CampoDe(const_cast<PrinterSettingsRecord&>(record), flag));
}

std::int64_t SetDevModeField(PrinterSettingsRecord& record, std::uint32_t flag, std::int64_t value) {
  if ((record.dmFields & flag) == 0) return -1;
  const Campo c = CampoDe(record, flag);
  const std::int64_t viejo = Valor(c);
  if (c.s16) *c.s16 = static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
  if (c.u16) *c.u16 = static_cast<std::uint16_t>(value & 0xFFFF);
  if (c.u32) *c.u32 = static_cast<std::uint32_t>(value & 0xFFFFFFFF);
  return viejo;
}

void FijaBackendImpresora(PrinterBackend* backend) { Instalado() = backend; }

PrinterBackend& BackendImpresora() {
  if (Instalado()) return *Instalado();
  // Made on first use and kept: its QPrinter must not be destroyed after the application.
  static QtPrinterBackend* qt = new QtPrinterBackend;
  return *qt;
}

std::int64_t GetPrinterSetting(std::uint32_t flag) {
  PrinterSettingsRecord r;
  if (!BackendImpresora().ReadRecord(r)) return -1;
  return GetDevModeField(r, flag);
}

bool CopyPrinterDevMode(std::unique_ptr<PrinterSettingsRecord>& record, std::size_t& size) {
  record.reset();
  size = 0;
  auto r = std::make_unique<PrinterSettingsRecord>();
  if (!BackendImpresora().ReadRecord(*r)) return false;
  record = std::move(r);
  size = sizeof(PrinterSettingsRecord);
  return true;
}

bool GetPrinterDevMode(std::unique_ptr<PrinterSettingsRecord>& record) {
  std::size_t size = 0;
  return CopyPrinterDevMode(record, size);
}

bool SetPrinterDevMode(const PrinterSettingsRecord& record) {
  PrinterSettingsRecord actual;
  if (!BackendImpresora().ReadRecord(actual)) return false;
  BackendImpresora().WriteRecord(record);  // whether the printer took it is not looked at
  return true;
}

bool PrinterPropertiesDialog(std::unique_ptr<PrinterSettingsRecord>& record, bool store) {
  record.reset();
  auto r = std::make_unique<PrinterSettingsRecord>();
  if (!BackendImpresora().ReadRecord(*r) || !BackendImpresora().PropertiesDialog(*r)) return false;
  if (store) BackendImpresora().WriteRecord(*r);
  record = std::move(r);
  return true;
}

bool GetPrinterInfo(std::string& driver, std::string& location, std::string& comment) {
  driver.clear();
  location.clear();
  comment.clear();
  return BackendImpresora().Info(driver, location, comment);
}

std::string OneLineText(const std::string& text) {
  std::string r;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    // A line break: CR LF, CR, or the LF alone that CUPS puts between a comment's lines.
    if (c == '\r' || c == '\n') {
      r += "; ";
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (u >= 32) {
      r += c;
    }
  }
  return r;
}

PrinterSettingsRecord LeeRegistroQt(const QPrinter& p) {
  PrinterSettingsRecord r;
  r.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_PRINTQUALITY | DM_COLOR |
               DM_DUPLEX | DM_YRESOLUTION | DM_COLLATE;
  r.dmOrientation = p.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
  const QPageSize papel = p.pageLayout().pageSize();
  r.dmPaperSize = static_cast<std::int16_t>(papel.windowsId());
  const QSizeF mm = papel.size(QPageSize::Millimeter);
  r.dmPaperWidth = Decimas(mm.width());
  r.dmPaperLength = Decimas(mm.height());
  r.dmCopies = static_cast<std::int16_t>(p.copyCount());
  r.dmPrintQuality = static_cast<std::int16_t>(p.resolution());
  r.dmYResolution = static_cast<std::int16_t>(p.resolution());
  r.dmColor = p.colorMode() == QPrinter::Color ? 2 : 1;
  r.dmDuplex = static_cast<std::int16_t>(DuplexDeModoQt(p.duplex()));
  r.dmCollate = p.collateCopies() ? 1 : 0;
  return r;
}

void AplicaRegistroQt(QPrinter& p, const PrinterSettingsRecord& r) {
  if (r.dmFields & DM_ORIENTATION)
    p.setPageOrientation(r.dmOrientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (r.dmFields & DM_PAPERSIZE) {
    const QPageSize papel(QPageSize::id(r.dmPaperSize));
    if (papel.isValid() && papel.id() != QPageSize::Custom) p.setPageSize(papel);
  }
  if (r.dmFields & DM_COPIES) p.setCopyCount(std::max<int>(1, r.dmCopies));
  if (r.dmFields & DM_COLOR) p.setColorMode(r.dmColor == 2 ? QPrinter::Color : QPrinter::GrayScale);
  if (r.dmFields & DM_DUPLEX) p.setDuplex(ModoDuplexQt(DuplexDeValor(r.dmDuplex)));
  if (r.dmFields & DM_COLLATE) p.setCollateCopies(r.dmCollate != 0);
}

QtPrinterBackend::QtPrinterBackend()
    : QtPrinterBackend(NuevoServicioCups(), std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

QtPrinterBackend::QtPrinterBackend(std::unique_ptr<tServicioImpresion> servicio, std::unique_ptr<QPrinter> impresora)
    : servicio_(std::move(servicio)), p_(std::move(impresora)) {
  const std::string defecto = servicio_->ColaPorDefecto();
  if (!defecto.empty()) EligeCola(defecto);
  FijaImpresoraActual(p_.get());
}

void QtPrinterBackend::EligeCola(const std::string& cola) {
  if (!servicio_->Elige(*p_, cola)) return;
  actual_ = cola;
  // Its own paper and sides, as the properties dialog then shows them: the working printer
  // would otherwise keep those of the queue chosen before. A queue that names no paper (a raw
  // one) gets the program's, the A4 of its pages and of its PDF export.
  const tAjustesCola propios = servicio_->AjustesPropios(cola);
  p_->setPageSize(propios.papel.isValid() ? propios.papel : QPageSize(QPageSize::A4));
  p_->setPageOrientation(QPageLayout::Portrait);
  p_->setDuplex(ModoDuplexQt(propios.duplex));
}

QtPrinterBackend::~QtPrinterBackend() {
  if (ImpresoraActual() == p_.get()) FijaImpresoraActual(nullptr);
}

std::vector<std::string> QtPrinterBackend::Printers() const { return servicio_->Colas(); }

int QtPrinterBackend::CurrentPrinter() const {
  if (actual_.empty()) return -1;
  const std::vector<std::string> lista = Printers();
  const auto it = std::find(lista.begin(), lista.end(), actual_);
  return it == lista.end() ? -1 : static_cast<int>(it - lista.begin());
}

int QtPrinterBackend::DefaultPrinter() const {
  const std::string defecto = servicio_->ColaPorDefecto();
  if (defecto.empty()) return -1;
  const std::vector<std::string> lista = Printers();
  const auto it = std::find(lista.begin(), lista.end(), defecto);
  return it == lista.end() ? -1 : static_cast<int>(it - lista.begin());
}

void QtPrinterBackend::SetCurrentPrinter(int index) {
  const std::vector<std::string> lista = Printers();
  if (index >= 0 && index < static_cast<int>(lista.size())) EligeCola(lista[static_cast<std::size_t>(index)]);
  FijaImpresoraActual(p_.get());
}

tEstadoCola QtPrinterBackend::State(int index) const {
  const std::vector<std::string> lista = Printers();
  if (index < 0 || index >= static_cast<int>(lista.size())) return tEstadoCola::Indefinido;
  return servicio_->Estado(lista[static_cast<std::size_t>(index)]);
}

bool QtPrinterBackend::Info(std::string& driver, std::string& location, std::string& comment) const {
  return !actual_.empty() && servicio_->Info(actual_, driver, location, comment);
}

bool QtPrinterBackend::ReadRecord(PrinterSettingsRecord& record) const {
  if (!Instalada() || !p_->isValid()) return false;
  record = LeeRegistroQt(*p_);
  return true;
}

bool QtPrinterBackend::WriteRecord(const PrinterSettingsRecord& record) {
  if (!Instalada() || !p_->isValid()) return false;
  AplicaRegistroQt(*p_, record);
  return true;
}

bool QtPrinterBackend::PropertiesDialog(PrinterSettingsRecord& record) {
  // Without a queue the working printer is Qt's stand-in, which no settings dialog can serve.
  if (!Instalada() || !p_->isValid()) return false;
  QPrinter copia(QPrinter::HighResolution);
  servicio_->Elige(copia, actual_);
  AplicaRegistroQt(copia, record);
  QPageSetupDialog dialogo(&copia);
  DejaSoloElPapel(dialogo);
  dialogo.exec();  // confirmed or cancelled, the resulting settings come back
  record = LeeRegistroQt(copia);
  return true;
}

tEnvioTrabajo QtPrinterBackend::TrabajoTerminado() const {
  // The job ran on the program's current printer, which is the working one unless a caller
  // printed on a printer of its own.
  const QPrinter* usada = ImpresoraActual();
  const bool propia = !usada || usada == p_.get();
  tEnvioTrabajo envio = servicio_->UltimoEnvio(propia ? *p_ : *usada);
  // libcups answers a job on a queue removed since it was chosen as it answers one the service
  // did not take (0x0500), and Qt hands no job to a queue it cannot find, leaving an earlier
  // request's status: the service, asked now, tells a queue that is gone from one that is down.
  using M = tEnvioTrabajo::tMotivo;
  const std::string cola = propia ? actual_ : usada->printerName().toStdString();
  if ((envio.motivo == M::Tomado || envio.motivo == M::SinServicio) && !cola.empty()) {
    switch (servicio_->Presencia(cola)) {
      case tPresenciaCola::Listada: break;
      case tPresenciaCola::NoListada: envio.motivo = M::NoInstalada; break;
      case tPresenciaCola::SinRespuesta: envio.motivo = M::SinServicio; break;
    }
  }
  return envio;
}

}  // namespace doc
