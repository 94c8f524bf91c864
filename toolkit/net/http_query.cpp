/*
 * Finds a web file's date by sending one request and reading only the response headers.
 * HttpOpenAndSend checks the address and the extra headers, builds a fresh QNetworkAccessManager
 * that uses the system proxy, and sends the request. It then spins a local event loop until the
 * headers or the first body bytes arrive, or the reply ends. PeticionHttp owns the manager and
 * reply until it is closed. HttpHeadHeader falls back from HEAD to a one-byte GET on 405.
 * HttpGetLastModified parses the header and converts it to local time. The only shared state is
 * the atomic time-out.
 */
#include "toolkit/net/http_query.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <climits>
#include <string_view>

#include "merivant_version.h"
#include "toolkit/net/http_date.h"

namespace tk {
namespace {

constexpr int kTiempoEsperaPorDefecto = 30000;
// Atomic, so tests can change the value while other threads read it for their requests.
std::atomic<int> tiempoEspera{kTiempoEsperaPorDefecto};

// The system's proxy configuration (environment, desktop settings), asked for every request
// without touching the application-wide factory.
class ProxySistema final : public QNetworkProxyFactory {
 public:
  // Calls the system lookup on every query, so changes to the environment or desktop settings take
  // effect on the next request.
  QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& consulta) override { return systemProxyForQuery(consulta); }
};

// Redirects (3xx) count as success along with 2xx.
bool EstadoCorrecto(int estado) { return estado >= 200 && estado <= 399; }

// A name may hold printable ASCII except space and colon; an empty name is refused.
bool EsNombreCabecera(const QByteArray& nombre) {
  if (nombre.isEmpty()) return false;
  return std::all_of(nombre.begin(), nombre.end(), [](char c) { return c > ' ' && c < 127 && c != ':'; });
}

// "Name: value" lines ending in CR LF (a bare LF is taken too); false on a line without a valid
// name or with a stray CR, which could smuggle in another header.
bool AnadeCabeceras(QNetworkRequest& pedido, const std::string& cabeceras) {
  // "Range: bytes=0-0\r\n" yields the name "Range" and the value "bytes=0-0" once the value is
  // trimmed. Empty text adds nothing and returns true.
  size_t inicio = 0;
  while (inicio < cabeceras.size()) {
    size_t fin = cabeceras.find('\n', inicio);
    if (fin == std::string::npos) fin = cabeceras.size();
    std::string_view linea(cabeceras.data() + inicio, fin - inicio);
    inicio = fin + 1;
    if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
    if (linea.empty()) continue;
    const size_t dosPuntos = linea.find(':');
    if (dosPuntos == std::string_view::npos || linea.find('\r') != std::string_view::npos) return false;
    const QByteArray nombre = QByteArray(linea.data(), static_cast<qsizetype>(dosPuntos));
    if (!EsNombreCabecera(nombre)) return false;
    const std::string_view valor = linea.substr(dosPuntos + 1);
    pedido.setRawHeader(nombre, QByteArray(valor.data(), static_cast<qsizetype>(valor.size())).trimmed());
  }
  return true;
}

}  // namespace

PeticionHttp::PeticionHttp() = default;

PeticionHttp::~PeticionHttp() { Cierra(); }

// The reply goes before the manager that created it. Both end up null, so a second call does
// nothing.
void PeticionHttp::Cierra() {
  delete respuesta_;
  respuesta_ = nullptr;
  gestor_.reset();
}

int TiempoEsperaHttp() { return tiempoEspera.load(); }

void FijaTiempoEsperaHttp(int milisegundos) {
  // A value of 0 or less stores the default instead.
  tiempoEspera.store(milisegundos > 0 ? milisegundos : kTiempoEsperaPorDefecto);
}

bool HttpOpenAndSend(const std::string& direccion, const std::string& verbo, const std::string& cabecerasExtra,
                     PeticionHttp& peticion, int& estado, int& codigoError) {
  // A reused peticion drops its earlier request before anything else is checked.
  peticion.Cierra();
  estado = 0;
  codigoError = 0;

  const QUrl url(QString::fromStdString(direccion), QUrl::StrictMode);
  const QString esquema = url.scheme();
  if (!url.isValid() || (esquema != QLatin1String("http") && esquema != QLatin1String("https")) ||
      url.host().isEmpty()) {
    codigoError = QNetworkReply::ProtocolUnknownError;
    return false;
  }
  QNetworkRequest pedido(url);
  if (verbo.empty() || !AnadeCabeceras(pedido, cabecerasExtra)) {
    codigoError = QNetworkReply::ProtocolInvalidOperationError;
    return false;
  }
  // Fails before any QObject is created when there is no application object, since the event loop
  // below needs one.
  if (QCoreApplication::instance() == nullptr) {
    codigoError = QNetworkReply::UnknownNetworkError;
    return false;
  }
  pedido.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Merivant/" MERIVANT_VERSION_TEXT));
  // Qt waits forever by default; the platform clients give up after a while.
  const int espera = TiempoEsperaHttp();
  pedido.setTransferTimeout(espera);

  peticion.gestor_ = std::make_unique<QNetworkAccessManager>();
  // The manager takes ownership of the factory and deletes it along with itself.
  peticion.gestor_->setProxyFactory(new ProxySistema);
  const QByteArray metodo = QByteArray::fromStdString(verbo);
  // HEAD and GET use their dedicated calls; any other verb goes out as a custom request.
  QNetworkReply* respuesta = metodo == "HEAD"  ? peticion.gestor_->head(pedido)
                             : metodo == "GET" ? peticion.gestor_->get(pedido)
                                               : peticion.gestor_->sendCustomRequest(pedido, metodo);
  peticion.respuesta_ = respuesta;

  // Only the headers are wanted, so the first body bytes end the wait as well (a server that
  // ignores Range would otherwise send the whole file).
  QEventLoop bucle;
  QObject::connect(respuesta, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
  QObject::connect(respuesta, &QNetworkReply::readyRead, &bucle, &QEventLoop::quit);
  // Backstop for any phase the transfer timer does not watch.
  QTimer limite;
  limite.setSingleShot(true);
  QObject::connect(&limite, &QTimer::timeout, respuesta, &QNetworkReply::abort);
  // Twice the transfer time-out, clamped to INT_MAX: 30000 gives 60000. Aborting makes the reply
  // finish, which also quits the loop.
  limite.start(static_cast<int>(std::min<long long>(2LL * espera, INT_MAX)));
  // Checked before exec, because a reply that has already finished or has data would never emit
  // the signal the loop waits for.
  if (!respuesta->isFinished() && respuesta->bytesAvailable() == 0) bucle.exec(QEventLoop::ExcludeUserInputEvents);

  // The status attribute becomes valid once the response headers have been read.
  const QVariant codigo = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (codigo.isValid()) {
    estado = codigo.toInt();
    return true;
  }
  // A missing status with no recorded error still reports a failure code rather than 0.
  codigoError = respuesta->error() != QNetworkReply::NoError ? respuesta->error() : QNetworkReply::UnknownNetworkError;
  return false;
}

bool HttpQueryHeader(const PeticionHttp& peticion, const std::string& cabecera, std::string& valor) {
  valor.clear();
  const QNetworkReply* respuesta = peticion.Respuesta();
  const QByteArray nombre = QByteArray::fromStdString(cabecera);
  if (respuesta == nullptr || !respuesta->hasRawHeader(nombre)) return false;
  valor = respuesta->rawHeader(nombre).toStdString();
  return true;
}

bool HttpHeadHeader(const std::string& direccion, const std::string& cabecera, std::string& valor, int& estado,
                    int& codigoError) {
  valor.clear();
  estado = 0;
  codigoError = 0;
  {
    PeticionHttp peticion;
    if (HttpOpenAndSend(direccion, "HEAD", "", peticion, estado, codigoError) && EstadoCorrecto(estado))
      return HttpQueryHeader(peticion, cabecera, valor);
  }
  // Only 405 triggers the fallback. A failed connection leaves estado at 0 and returns false here.
  if (estado != 405) return false;
  // Method not allowed: ask for the first byte only.
  PeticionHttp peticion;
  if (HttpOpenAndSend(direccion, "GET", "Range: bytes=0-0\r\n", peticion, estado, codigoError) &&
      EstadoCorrecto(estado))
    return HttpQueryHeader(peticion, cabecera, valor);
  return false;
}

bool HttpGetLastModified(const std::string& direccion, double& fechaHora, int& estado, int& codigoError) {
  fechaHora = 0;
  estado = 0;
  codigoError = 0;
  // Any exception from the request, the parse or the conversion turns into a plain false, with the
  // codes as they were last set.
  try {
    std::string valor;
    double utc = 0;
    if (!HttpHeadHeader(direccion, "Last-Modified", valor, estado, codigoError) || !ParseHttpDate(valor, utc))
      return false;
    fechaHora = UtcToLocalTime(utc);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace tk
