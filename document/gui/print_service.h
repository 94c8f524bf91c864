#pragma once
// The print service as the Qt printer backend asks it: its queues with their state,
// information and own settings, the choice of a queue for the working QPrinter, and its answer
// to the job handed to it last. The CUPS one asks through
// Qt and libcups; tests give their own.

#include <QPageSize>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPrinter;

namespace doc {

// What the print service answered to a job handed to it.
struct tEnvioTrabajo {
  enum class tMotivo {
    Tomado,       // it took the job: printing it, or keeping it in the queue
    NoAcepta,     // the queue refuses jobs
    SinServicio,  // the service did not answer
    Rechazado,    // refused for another reason, told by `estadoIpp` and in `mensaje`
    NoInstalada,  // the service answers but no longer knows the queue
  };
  tMotivo motivo = tMotivo::Tomado;
  std::string mensaje;  // the service's own words, in the system's language
  int estadoIpp = 0;    // the IPP status of the request (RFC 8011 section 4.1.6)
};

// Whether the print service answers, and whether it lists a queue.
enum class tPresenciaCola { Listada, NoListada, SinRespuesta };

// A queue's state as the print dialog words it, in the order of its state words.
enum class tEstadoCola { Indefinido = 0, Lista = 1, Imprimiendo = 2, Detenida = 3, Desconocido = 4 };

// The sides a job prints on, numbered as the settings record's duplex field holds them.
enum class tDuplex : std::int16_t { UnaCara = 1, BordeLargo = 2, BordeCorto = 3 };

// The sides of a duplex field's value: one-sided for anything but 2 and 3 (-1: no field).
constexpr tDuplex DuplexDeValor(std::int64_t valor) {
  if (valor == static_cast<std::int64_t>(tDuplex::BordeLargo)) return tDuplex::BordeLargo;
  if (valor == static_cast<std::int64_t>(tDuplex::BordeCorto)) return tDuplex::BordeCorto;
  return tDuplex::UnaCara;
}

// A queue's own settings, which a printer starts from when it is chosen.
struct tAjustesCola {
  QPageSize papel;  // invalid when the queue names none
  tDuplex duplex = tDuplex::UnaCara;
};

class tServicioImpresion {
 public:
  virtual ~tServicioImpresion() = default;
  virtual std::vector<std::string> Colas() const = 0;
  // The system's default queue; empty when there is none.
  virtual std::string ColaPorDefecto() const = 0;
  virtual tEstadoCola Estado(const std::string& cola) const = 0;
  // False when the queue cannot be read.
  virtual bool Info(const std::string& cola, std::string& driver, std::string& ubicacion,
                    std::string& comentario) const = 0;
  // Its default paper and sides.
  virtual tAjustesCola AjustesPropios(const std::string& cola) const = 0;
  // Jobs on `p` go to `cola` from now on; false when it cannot be chosen.
  virtual bool Elige(QPrinter& p, const std::string& cola) const = 0;
  // Right after a job on `p` ended: what the service answered to it (taken when the job did
  // not go through the service, as on a PDF file printer).
  virtual tEnvioTrabajo UltimoEnvio(const QPrinter& p) const = 0;
  // Asked afresh.
  virtual tPresenciaCola Presencia(const std::string& cola) const = 0;
};

// CUPS through QPrinterInfo and libcups.
std::unique_ptr<tServicioImpresion> NuevoServicioCups();

// The dialog's state of a CUPS queue from its "printer-state" (3 idle, 4 processing,
// 5 stopped) and "printer-is-accepting-jobs" ("true", "false") attributes as CUPS gives them:
// a stopped queue and one that refuses jobs are stopped; no state is undefined, any other
// unknown.
tEstadoCola EstadoDeCola(std::string_view printerState, std::string_view aceptaTrabajos);

// The answer to a job from the IPP status of its request (RFC 8011 section 4.1.6; libcups gives
// 0x0500 when it cannot reach the scheduler or find the queue) and the service's message.
// Called right after the job, before any other request replaces libcups's last status.
tEnvioTrabajo EnvioDeEstadoIpp(int estadoIpp, const std::string& mensaje);

}  // namespace doc
