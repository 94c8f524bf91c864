#include "app/nueva_version.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <utility>

#include "astro/settings_store.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/files.h"
#include "toolkit/core/program.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/net/http_query.h"

namespace {

std::atomic<bool> disponible{false};
std::atomic<bool> terminada{false};

ConsultaFechaWeb consultaFecha;
QPointer<QThread> hilo;

bool ConsultaPorDefecto(const std::string& direccion, double& fechaHora) {
  int estado = 0;
  int codigoError = 0;
  return tk::HttpGetLastModified(direccion, fechaHora, estado, codigoError);
}

// The check on values copied in the main thread: the thread reads no setting.
bool HayNuevaVersionEn(const std::string& direccion, const std::string& rutaPrograma,
                       const ConsultaFechaWeb& consulta) {
  double remota = tk::kSinFecha;
  const bool ok = consulta ? consulta(direccion, remota) : ConsultaPorDefecto(direccion, remota);
  if (!ok) return false;
  const double programa = tk::FechaFichero(rutaPrograma);
  if (programa == tk::kSinFecha) return false;
  return EsVersionMasNueva(programa, remota);
}

}  // namespace

std::string TextoFechaHoy() { return tk::FechaATextoAMD(tk::AhoraLocal(), "-"); }

bool YaComprobadoHoy() {
  return tk::TextosIguales(astro::LeeConfigStr(kClaveUltimaComprobacion, ""), TextoFechaHoy(),
                           tk::kOpcSinCaso | tk::kOpcSinAcentos);
}

void GuardaFechaComprobacion() { astro::GuardaConfig(kClaveUltimaComprobacion, TextoFechaHoy()); }

void FijaConsultaFechaWeb(ConsultaFechaWeb consulta) { consultaFecha = std::move(consulta); }

bool EsVersionMasNueva(double fechaPrograma, double fechaRemota) { return fechaPrograma + 1.0 < fechaRemota; }

bool HayNuevaVersion() {
  return HayNuevaVersionEn(astro::LeeConfigStr(kClaveDireccionSetup, kDireccionSetupDefecto), tk::RutaPrograma(),
                           consultaFecha);
}

void CompruebaNuevaVersion() {
  if (YaComprobadoHoy()) {
    FijaEstadoNuevaVersion(/*disponible=*/false, /*terminada=*/true);
    return;
  }
  // Stored before anything is asked, so a failed check still counts for the day.
  GuardaFechaComprobacion();
  FijaEstadoNuevaVersion(/*disponible=*/false, /*terminada=*/false);

  // Everything the thread needs is copied here: it touches no setting and no window.
  const std::string direccion = astro::LeeConfigStr(kClaveDireccionSetup, kDireccionSetupDefecto);
  const std::string rutaPrograma = tk::RutaPrograma();
  ConsultaFechaWeb consulta = consultaFecha;
  QThread* nuevo = QThread::create([direccion, rutaPrograma, consulta] {
    const bool hay = HayNuevaVersionEn(direccion, rutaPrograma, consulta);
    disponible.store(hay, std::memory_order_release);
    terminada.store(true, std::memory_order_release);
  });
  nuevo->setStackSize(kPilaHiloNuevaVersion);
  QObject::connect(nuevo, &QThread::finished, nuevo, &QObject::deleteLater);
  // A running QThread must never be destroyed, and the application must not go while the
  // request still uses it: at exit the request's wait is ended (QThread::quit ends every event
  // loop of the thread, the query's local one included) and the thread's short end awaited.
  if (QCoreApplication* app = QCoreApplication::instance()) {
    QObject::connect(app, &QCoreApplication::aboutToQuit, nuevo, [nuevo] {
      nuevo->quit();
      nuevo->wait();
    });
  }
  hilo = nuevo;
  nuevo->start();
}

tEstadoNuevaVersion LeeEstadoNuevaVersion() {
  tEstadoNuevaVersion e;
  e.Terminada = terminada.load(std::memory_order_acquire);
  if (e.Terminada) e.Disponible = disponible.load(std::memory_order_acquire);
  return e;
}

void FijaEstadoNuevaVersion(bool disp, bool term) {
  disponible.store(disp, std::memory_order_release);
  terminada.store(term, std::memory_order_release);
}

QThread* HiloNuevaVersion() { return hilo.data(); }
