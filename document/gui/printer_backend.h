#pragma once
// The printer as the print dialog sees it: the installed printers with the current one, each
// one's state and information, and its settings as our own value record over the QPrinter
// properties (there is no DEVMODE on Linux). The Qt backend goes through QPrinterInfo/QPrinter;
// tests install a fake one.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/gui/print_service.h"

class QPrinter;

namespace doc {

// Flags of the fields a settings record carries (the DEVMODE values).
inline constexpr std::uint32_t DM_ORIENTATION = 0x00000001;
inline constexpr std::uint32_t DM_PAPERSIZE = 0x00000002;
inline constexpr std::uint32_t DM_PAPERLENGTH = 0x00000004;
inline constexpr std::uint32_t DM_PAPERWIDTH = 0x00000008;
inline constexpr std::uint32_t DM_SCALE = 0x00000010;
inline constexpr std::uint32_t DM_COPIES = 0x00000100;
inline constexpr std::uint32_t DM_DEFAULTSOURCE = 0x00000200;
inline constexpr std::uint32_t DM_PRINTQUALITY = 0x00000400;
inline constexpr std::uint32_t DM_COLOR = 0x00000800;
inline constexpr std::uint32_t DM_DUPLEX = 0x00001000;
inline constexpr std::uint32_t DM_YRESOLUTION = 0x00002000;
inline constexpr std::uint32_t DM_TTOPTION = 0x00004000;
inline constexpr std::uint32_t DM_COLLATE = 0x00008000;
inline constexpr std::uint32_t DM_LOGPIXELS = 0x00020000;
inline constexpr std::uint32_t DM_ICMMETHOD = 0x00800000;
inline constexpr std::uint32_t DM_ICMINTENT = 0x01000000;
inline constexpr std::uint32_t DM_MEDIATYPE = 0x02000000;
inline constexpr std::uint32_t DM_DITHERTYPE = 0x04000000;

// A printer's settings: dmFields says which fields hold a value.
struct PrinterSettingsRecord {
  std::uint32_t dmFields = 0;
  std::int16_t dmOrientation = 0;  // 1 portrait, 2 landscape
  std::int16_t dmPaperSize = 0;    // paper code
  std::int16_t dmPaperLength = 0;  // tenths of a millimetre
  std::int16_t dmPaperWidth = 0;
  std::int16_t dmScale = 0;
  std::int16_t dmCopies = 0;
  std::int16_t dmDefaultSource = 0;
  std::int16_t dmPrintQuality = 0;  // dots per inch
  std::int16_t dmColor = 0;         // 1 monochrome, 2 colour
  std::int16_t dmDuplex = 0;        // a tDuplex: 1 one-sided, 2 long edge, 3 short edge
  std::int16_t dmYResolution = 0;
  std::int16_t dmTTOption = 0;
  std::int16_t dmCollate = 0;
  std::uint16_t dmLogPixels = 0;
  std::uint32_t dmICMMethod = 0;
  std::uint32_t dmICMIntent = 0;
  std::uint32_t dmMediaType = 0;
  std::uint32_t dmDitherType = 0;

  friend bool operator==(const PrinterSettingsRecord&, const PrinterSettingsRecord&) = default;
};

// The field of a flag; -1 when the flag is not in dmFields or names no field.
std::int64_t GetDevModeField(const PrinterSettingsRecord& record, std::uint32_t flag);
// Sets the field of a flag in dmFields (16-bit fields keep the low 16 bits) and returns the old
// value; -1 and no change otherwise. The flag is never added to dmFields.
std::int64_t SetDevModeField(PrinterSettingsRecord& record, std::uint32_t flag, std::int64_t value);

class PrinterBackend {
 public:
  virtual ~PrinterBackend() = default;
  virtual std::vector<std::string> Printers() const = 0;
  // Index in Printers of the current printer; -1 when none, or when it is not installed (it
  // was chosen while the print service was down, or has been removed since).
  virtual int CurrentPrinter() const = 0;
  // Index in Printers of the system's default printer; -1 when there is none.
  virtual int DefaultPrinter() const { return -1; }
  // The printer becomes current with its own settings (its default paper and sides, portrait).
  virtual void SetCurrentPrinter(int index) = 0;
  // Undefined for an index outside Printers.
  virtual tEstadoCola State(int index) const = 0;
  // Of the current printer; false when it cannot be opened.
  virtual bool Info(std::string& driver, std::string& location, std::string& comment) const = 0;
  // Of the current printer; false when it cannot be opened (none is installed).
  virtual bool ReadRecord(PrinterSettingsRecord& record) const = 0;
  // Applies the record to the current printer; false when it cannot be opened.
  virtual bool WriteRecord(const PrinterSettingsRecord& record) = 0;
  // The settings dialog of the current printer on `record` (in and out); false when it
  // cannot be shown.
  virtual bool PropertiesDialog(PrinterSettingsRecord& record) = 0;
  // Right after a job on the current printer ended: what the print service answered to it.
  virtual tEnvioTrabajo TrabajoTerminado() const { return {}; }
};

// The backend the functions below act on; null restores the Qt one (made on first use).
void FijaBackendImpresora(PrinterBackend* backend);
PrinterBackend& BackendImpresora();

// On the current printer of the backend.
std::int64_t GetPrinterSetting(std::uint32_t flag);
bool CopyPrinterDevMode(std::unique_ptr<PrinterSettingsRecord>& record, std::size_t& size);
bool GetPrinterDevMode(std::unique_ptr<PrinterSettingsRecord>& record);
bool SetPrinterDevMode(const PrinterSettingsRecord& record);
// Not stored in the printer unless `store`.
bool PrinterPropertiesDialog(std::unique_ptr<PrinterSettingsRecord>& record, bool store);
bool GetPrinterInfo(std::string& driver, std::string& location, std::string& comment);

// Characters 0 ... 31 removed, each line break (CR LF, CR or LF) becoming "; ".
std::string OneLineText(const std::string& text);

// The print service and one working QPrinter, which is the current printer of PrintPages.
class QtPrinterBackend final : public PrinterBackend {
 public:
  // Over CUPS, with a printer of high resolution on the system's default queue.
  QtPrinterBackend();
  // Over `servicio` with `impresora` as the working printer (tests: a PDF printer).
  QtPrinterBackend(std::unique_ptr<tServicioImpresion> servicio, std::unique_ptr<QPrinter> impresora);
  ~QtPrinterBackend() override;
  std::vector<std::string> Printers() const override;
  int CurrentPrinter() const override;
  int DefaultPrinter() const override;
  void SetCurrentPrinter(int index) override;
  tEstadoCola State(int index) const override;
  bool Info(std::string& driver, std::string& location, std::string& comment) const override;
  bool ReadRecord(PrinterSettingsRecord& record) const override;
  bool WriteRecord(const PrinterSettingsRecord& record) override;
  bool PropertiesDialog(PrinterSettingsRecord& record) override;
  tEnvioTrabajo TrabajoTerminado() const override;
  QPrinter& Printer() { return *p_; }

 private:
  bool Instalada() const { return CurrentPrinter() >= 0; }
  // `cola` becomes the queue jobs go to, from its own settings.
  void EligeCola(const std::string& cola);
  std::unique_ptr<tServicioImpresion> servicio_;
  std::unique_ptr<QPrinter> p_;
  std::string actual_;  // the queue jobs go to; empty before one is chosen
};

// The record of a QPrinter's properties and their application (tests use a PDF printer).
PrinterSettingsRecord LeeRegistroQt(const QPrinter& p);
void AplicaRegistroQt(QPrinter& p, const PrinterSettingsRecord& r);

}  // namespace doc
