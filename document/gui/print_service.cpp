#include "document/gui/print_service.h"

#include <cups/cups.h>

#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>
#include <QStringList>

namespace doc {
namespace {

// The job options of Qt's CUPS print engine, name and value in turn: its PPK_CupsOptions
// (qcups_p.h), which Qt's page setup sets for the pages per sheet.
const auto kOpcionesCups = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// A CUPS destination by its Qt name ("queue" or "queue/instance"); null when the service does
// not know it.
class tDestinoCups {
 public:
  explicit tDestinoCups(const std::string& cola) {
    const std::size_t barra = cola.find('/');
    const std::string nombre = cola.substr(0, barra);
    const std::string instancia = barra == std::string::npos ? std::string() : cola.substr(barra + 1);
    d_ = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nombre.c_str(), instancia.empty() ? nullptr : instancia.c_str());
  }
  ~tDestinoCups() {
    if (d_) cupsFreeDests(1, d_);
  }
  tDestinoCups(const tDestinoCups&) = delete;
  tDestinoCups& operator=(const tDestinoCups&) = delete;
  explicit operator bool() const { return d_ != nullptr; }
  std::string_view Opcion(const char* nombre) const {
    const char* v = d_ ? cupsGetOption(nombre, d_->num_options, d_->options) : nullptr;
    return v ? std::string_view(v) : std::string_view();
  }

 private:
  cups_dest_t* d_ = nullptr;
};

class tServicioCups final : public tServicioImpresion {
 public:
  std::vector<std::string> Colas() const override {
    std::vector<std::string> r;
    for (const QString& n : QPrinterInfo::availablePrinterNames()) r.push_back(n.toStdString());
    return r;
  }

  std::string ColaPorDefecto() const override { return QPrinterInfo::defaultPrinterName().toStdString(); }

  tEstadoCola Estado(const std::string& cola) const override {
    const tDestinoCups destino(cola);
    if (!destino) return tEstadoCola::Indefinido;
    return EstadoDeCola(destino.Opcion("printer-state"), destino.Opcion("printer-is-accepting-jobs"));
  }

  bool Info(const std::string& cola, std::string& driver, std::string& ubicacion,
            std::string& comentario) const override {
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(cola));
    if (info.isNull()) return false;
    driver = info.makeAndModel().toStdString();
    ubicacion = info.location().toStdString();
    comentario = info.description().toStdString();
    return true;
  }

  tAjustesCola AjustesPropios(const std::string& cola) const override {
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(cola));
    tAjustesCola a;
    if (info.isNull()) return a;
    a.papel = info.defaultPageSize();
    switch (info.defaultDuplexMode()) {
      case QPrinter::DuplexAuto:  // two-sided as the pages stand: portrait, the long edge
      case QPrinter::DuplexLongSide: a.duplex = tDuplex::BordeLargo; break;
      case QPrinter::DuplexShortSide: a.duplex = tDuplex::BordeCorto; break;
      default: a.duplex = tDuplex::UnaCara; break;
    }
    return a;
  }

  bool Elige(QPrinter& p, const std::string& cola) const override {
    const QString nombre = QString::fromStdString(cola);
    p.setPrinterName(nombre);
    if (p.printerName() != nombre) return false;
    // Qt starts a queue from its paper and sides but not from the options of its destination
    // (the service's defaults with lpoptions's), which lp honours: its pages per sheet and
    // their order go with the job, as Qt's own page setup would give them.
    if (p.outputFormat() == QPrinter::NativeFormat) {
      const tDestinoCups destino(cola);
      QStringList opciones;
      for (const char* opcion : {"number-up", "number-up-layout"}) {
        const std::string_view valor = destino.Opcion(opcion);
        if (!valor.empty()) opciones << opcion << QString::fromUtf8(valor.data(), static_cast<qsizetype>(valor.size()));
      }
      p.printEngine()->setProperty(kOpcionesCups, opciones);
    }
    return true;
  }

  tEnvioTrabajo UltimoEnvio(const QPrinter& p) const override {
    if (p.outputFormat() != QPrinter::NativeFormat) return {};
    // Qt hands the finished job to CUPS (cupsPrintFile) as the painter ends it and does not look
    // at the answer; it stays libcups's last status in this thread until its next request.
    const char* mensaje = cupsLastErrorString();
    return EnvioDeEstadoIpp(cupsLastError(), mensaje ? mensaje : "");
  }

  tPresenciaCola Presencia(const std::string& cola) const override {
    // cupsGetNamedDest says "not found" whether or not the scheduler answers; the list of
    // destinations fails when it does not.
    cups_dest_t* destinos = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinos);
    const ipp_status_t estado = cupsLastError();
    const std::size_t barra = cola.find('/');
    const std::string nombre = cola.substr(0, barra);
    const std::string instancia = barra == std::string::npos ? std::string() : cola.substr(barra + 1);
    const bool listada =
        cupsGetDest(nombre.c_str(), instancia.empty() ? nullptr : instancia.c_str(), n, destinos) != nullptr;
    cupsFreeDests(n, destinos);
    if (listada) return tPresenciaCola::Listada;
    // successful-ok and its variants, or client-error-not-found when it lists nothing.
    const bool responde = estado <= 0x00FF || estado == IPP_STATUS_ERROR_NOT_FOUND;
    return responde ? tPresenciaCola::NoListada : tPresenciaCola::SinRespuesta;
  }
};

}  // namespace

std::unique_ptr<tServicioImpresion> NuevoServicioCups() { return std::make_unique<tServicioCups>(); }

tEstadoCola EstadoDeCola(std::string_view printerState, std::string_view aceptaTrabajos) {
  if (printerState.empty()) return tEstadoCola::Indefinido;
  // A queue that refuses jobs prints nothing, whatever its printer is doing.
  if (printerState == "5" || aceptaTrabajos == "false") return tEstadoCola::Detenida;
  if (printerState == "3") return tEstadoCola::Lista;
  if (printerState == "4") return tEstadoCola::Imprimiendo;
  return tEstadoCola::Desconocido;
}

tEnvioTrabajo EnvioDeEstadoIpp(int estadoIpp, const std::string& mensaje) {
  using M = tEnvioTrabajo::tMotivo;
  // successful-ok and its variants: 0x0000 ... 0x00FF.
  if (estadoIpp >= 0 && estadoIpp <= 0x00FF) return {M::Tomado, {}, estadoIpp};
  if (estadoIpp == 0x0506) return {M::NoAcepta, mensaje, estadoIpp};  // server-error-not-accepting-jobs
  // server-error-internal-error, server-error-service-unavailable
  if (estadoIpp == 0x0500 || estadoIpp == 0x0502) return {M::SinServicio, mensaje, estadoIpp};
  // client-error-not-found, client-error-gone: the queue
  if (estadoIpp == 0x0406 || estadoIpp == 0x0407) return {M::NoInstalada, mensaje, estadoIpp};
  return {M::Rechazado, mensaje, estadoIpp};
}

}  // namespace doc
