#pragma once
// The date of a web file from its "Last-Modified" header, asked with one HEAD request (or a GET
// for the first byte when the server refuses HEAD).
//
// Threads: every call builds its own QNetworkAccessManager in the calling thread and waits for the
// answer in a local QEventLoop, so the caller must be a QThread (the main thread, or one made with
// QThread::create) while a QCoreApplication exists. Calls keep no state between them; several
// threads may call at once. Nothing is shown or logged: failures come back as false with the codes.
//
// Codes: `estado` is the HTTP status of the last response (0 when none came); `codigoError` is the
// QNetworkReply::NetworkError of the step that failed (0 when a response came).

#include <memory>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;

namespace tk {

// One request in flight: its manager and its reply. Closing (or destroying) deletes the reply
// first, which drops its connection, then the manager.
class PeticionHttp {
 public:
  PeticionHttp();
  ~PeticionHttp();
  PeticionHttp(const PeticionHttp&) = delete;
  PeticionHttp& operator=(const PeticionHttp&) = delete;

  void Cierra();
  QNetworkReply* Respuesta() const { return respuesta_; }

 private:
  friend bool HttpOpenAndSend(const std::string&, const std::string&, const std::string&, PeticionHttp&, int&, int&);
  std::unique_ptr<QNetworkAccessManager> gestor_;
  QNetworkReply* respuesta_ = nullptr;
};

// "Last-Modified" of the file at `direccion` (http or https) as a local date-time. True when the
// header came with a status 200..399 and parsed.
bool HttpGetLastModified(const std::string& direccion, double& fechaHora, int& estado, int& codigoError);

// Value of one response header. Sends HEAD; when the server answers 405, sends a GET with
// "Range: bytes=0-0". True when a status 200..399 came with the header.
bool HttpHeadHeader(const std::string& direccion, const std::string& cabecera, std::string& valor, int& estado,
                    int& codigoError);

// Sends `verbo` to `direccion` with `cabecerasExtra` ("Name: value" lines, each ending in CR LF) and
// waits until the response headers are in. True when a response came (any status); false when the
// address is not http(s), a header line is malformed, or no response came (no connection, TLS
// failure, time-out). `peticion` holds whatever was opened, to be closed by it.
bool HttpOpenAndSend(const std::string& direccion, const std::string& verbo, const std::string& cabecerasExtra,
                     PeticionHttp& peticion, int& estado, int& codigoError);

// Value of a response header (name ignoring case); false when the response lacks it.
bool HttpQueryHeader(const PeticionHttp& peticion, const std::string& cabecera, std::string& valor);

// Milliseconds a request may go without traffic before it is abandoned (30000 by default).
int TiempoEsperaHttp();
// Tests shorten it; 0 or less restores the default.
void FijaTiempoEsperaHttp(int milisegundos);

}  // namespace tk
