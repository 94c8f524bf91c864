/*
 * Tests the HTTP helpers against ServidorHttpFalso on loopback. HttpGetLastModified sends HEAD. On
 * 405 it sends a GET limited to "bytes=0-0", follows redirects, and turns Last-Modified into a
 * local day number. The HTTP status and the Qt network error come back separately, and a missing
 * response shows as status 0 with an error. Other tests cover the request time-out, TLS on https,
 * the proxy taken from the environment, checking of extra header lines before sending, and calls
 * from a worker thread.
 */
#include "toolkit/net/http_query.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QEventLoop>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <string>
#include <vector>

#include "tests/toolkit/net/fake_http_server.h"
#include "tests/toolkit/net/local_zone.h"

namespace {

using prueba::RespuestaHttp;
using prueba::ServidorHttpFalso;

// One second as a fraction of a day.
constexpr double kSegundo = 1.0 / 86400;
const std::string kFecha = "Last-Modified: Tue, 15 Nov 1994 08:12:31 GMT\r\n";
// 1994-11-15 09:12:31 in Madrid (CET), days from 1899-12-30 by Python's datetime.
constexpr double kFechaMadrid = 34653 + (9 * 3600 + 12 * 60 + 31) * kSegundo;

// No proxy from the machine may catch the loopback requests; each test may set its own.
class ConsultaHttp : public ::testing::Test {
 protected:
  // Clearing every proxy variable keeps the loopback requests direct; the proxy test sets its own.
  void SetUp() override {
    for (const char* v :
         {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "no_proxy", "NO_PROXY"})
      unsetenv(v);
    // A 5-second limit makes a hung case fail instead of blocking the run.
    tk::FijaTiempoEsperaHttp(5000);
  }
  // 0 puts back the default wait, which the time-out test shows to be 30000 ms.
  void TearDown() override { tk::FijaTiempoEsperaHttp(0); }
};

TEST_F(ConsultaHttp, LastModifiedThroughHeadOrRangedGet) {
  struct Caso {
    const char* que;
    std::vector<std::string> respuestas;
    bool resultado;
    int estado;
    std::vector<std::string> metodos;
  };
  const Caso casos[] = {
      {"HEAD 200 with the date", {RespuestaHttp(200, "OK", kFecha)}, true, 200, {"HEAD"}},
      {"HEAD 405, ranged GET 206",
       {RespuestaHttp(405, "Method Not Allowed", "Allow: GET\r\n"),
        RespuestaHttp(206, "Partial Content", kFecha + "Content-Range: bytes 0-0/5000\r\n", "M")},
       true,
       206,
       {"HEAD", "GET"}},
      {"HEAD 405, GET 404",
       {RespuestaHttp(405, "Method Not Allowed"), RespuestaHttp(404, "Not Found")},
       false,
       404,
       {"HEAD", "GET"}},
      {"HEAD 404", {RespuestaHttp(404, "Not Found", kFecha)}, false, 404, {"HEAD"}},
      {"HEAD 500", {RespuestaHttp(500, "Internal Server Error", kFecha)}, false, 500, {"HEAD"}},
      {"HEAD 302 followed to 200",
       {RespuestaHttp(302, "Found", "Location: /otro\r\n"), RespuestaHttp(200, "OK", kFecha)},
       true,
       200,
       {"HEAD", "HEAD"}},
      {"HEAD 200 without the header", {RespuestaHttp(200, "OK")}, false, 200, {"HEAD"}},
      {"HEAD 200 with a numeric offset",
       {RespuestaHttp(200, "OK", "Last-Modified: Tue, 15 Nov 1994 08:12:31 +0000\r\n")},
       false,
       200,
       {"HEAD"}},
  };
  // Madrid gives kFecha a fixed CET conversion, which is kFechaMadrid.
  prueba::ZonaLocal madrid("Europe/Madrid");
  for (const Caso& c : casos) {
    // A new server per case holds that case's script. Any request beyond it gets an unscripted
    // 500.
    ServidorHttpFalso servidor(c.respuestas);
    ASSERT_TRUE(servidor.Escuchando());
    double fecha = -1;
    int estado = -1, error = -1;
    const bool ok = tk::HttpGetLastModified(servidor.Direccion("/setup/Merivant.exe?v=1"), fecha, estado, error);

    EXPECT_EQ(ok, c.resultado) << c.que;
    EXPECT_EQ(estado, c.estado) << c.que;
    // Error stays 0 even when the result is false: a 404 or a missing header is an HTTP outcome,
    // not a network failure.
    EXPECT_EQ(error, 0) << c.que;
    if (c.resultado) {
      EXPECT_NEAR(fecha, kFechaMadrid, 1e-9) << c.que << ": got " << fecha;
    }
    ASSERT_EQ(servidor.peticiones.size(), c.metodos.size()) << c.que;
    for (size_t i = 0; i < c.metodos.size(); ++i) {
      const prueba::PeticionRecibida& p = servidor.peticiones[i];
      EXPECT_EQ(p.metodo, c.metodos[i]) << c.que << " request " << i;
      // Only the fallback GET carries a Range header, and it asks for the first byte.
      EXPECT_EQ(p.Cabecera("range"), p.metodo == "GET" ? "bytes=0-0" : "") << c.que << " request " << i;
      // Every request, redirects included, identifies itself with the program name and a slash.
      EXPECT_EQ(p.Cabecera("user-agent").rfind("Merivant/", 0), 0u) << c.que << ": " << p.Cabecera("user-agent");
    }
    // The path and query reach the server unchanged.
    EXPECT_EQ(servidor.peticiones[0].ruta, "/setup/Merivant.exe?v=1") << c.que;
  }
}

TEST_F(ConsultaHttp, OtherHeadersByNameIgnoringCase) {
  ServidorHttpFalso servidor({RespuestaHttp(200, "OK", "ETag: \"v-1.2\"\r\n")});
  std::string valor;
  int estado = 0, error = 0;
  // The header name is matched ignoring case. The value is returned raw, quotes included.
  EXPECT_TRUE(tk::HttpHeadHeader(servidor.Direccion("/f"), "etag", valor, estado, error));
  EXPECT_EQ(valor, "\"v-1.2\"");
  EXPECT_EQ(estado, 200);
}

TEST_F(ConsultaHttp, FailuresWithoutAResponseGiveStatusZeroAndAnError) {
  quint16 puertoCerrado = 0;
  {
    QTcpServer s;
    ASSERT_TRUE(s.listen(QHostAddress(QHostAddress::LocalHost), 0));
    puertoCerrado = s.serverPort();
  }
  struct Caso {
    std::string direccion;
    int error;  // 0: any error
  };
  const Caso casos[] = {
      {"http://127.0.0.1:" + std::to_string(puertoCerrado) + "/f", QNetworkReply::ConnectionRefusedError},
      {"", QNetworkReply::ProtocolUnknownError},
      {"127.0.0.1/f", QNetworkReply::ProtocolUnknownError},
      {"ftp://127.0.0.1/f", QNetworkReply::ProtocolUnknownError},
      {"http:///f", QNetworkReply::ProtocolUnknownError},
      {"http://127.0.0.1:99999/f", QNetworkReply::ProtocolUnknownError},
  };
  for (const Caso& c : casos) {
    double fecha = -1;
    // Estado starts at -1 to prove that a failure without a response writes 0.
    int estado = -1, error = 0;
    EXPECT_FALSE(tk::HttpGetLastModified(c.direccion, fecha, estado, error)) << c.direccion;
    EXPECT_EQ(estado, 0) << c.direccion;
    EXPECT_EQ(error, c.error) << c.direccion;
  }
}

// Qt sets no time-out of its own: a server that never answers must not hold the caller forever.
TEST_F(ConsultaHttp, SilentServerTimesOut) {
  // Setting 0 restores the default.
  tk::FijaTiempoEsperaHttp(0);
  EXPECT_EQ(tk::TiempoEsperaHttp(), 30000);
  tk::FijaTiempoEsperaHttp(300);
  // The single empty script entry leaves the request unanswered and the connection open, so only
  // the time-out can end the wait.
  ServidorHttpFalso servidor({""});
  double fecha = -1;
  int estado = -1, error = 0;
  EXPECT_FALSE(tk::HttpGetLastModified(servidor.Direccion("/f"), fecha, estado, error));
  EXPECT_EQ(estado, 0);
  // Ended by the time-out, not by the server.
  EXPECT_TRUE(error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) << error;
  // One recorded request proves the request was sent and the wait ended on the client side.
  EXPECT_EQ(servidor.peticiones.size(), 1u);
}

// An https address starts a TLS handshake; a server that cannot complete it is a failure, never
// a fallback to clear text.
TEST_F(ConsultaHttp, HttpsSpeaksTlsAndNeverIgnoresItsErrors) {
  // The fake server speaks only plain HTTP and closes any connection whose first byte is not an
  // upper-case letter, so no TLS handshake can finish.
  ServidorHttpFalso servidor({RespuestaHttp(200, "OK", kFecha)});
  double fecha = -1;
  int estado = -1, error = 0;
  EXPECT_FALSE(tk::HttpGetLastModified(servidor.Direccion("/f", "https"), fecha, estado, error));
  EXPECT_EQ(estado, 0);
  EXPECT_NE(error, 0);
  ASSERT_FALSE(servidor.primerosBytes.isEmpty());
  // 0x16 is the TLS handshake record type, so the client started TLS rather than sending HTTP.
  EXPECT_EQ(static_cast<unsigned char>(servidor.primerosBytes[0]), 0x16u) << "TLS handshake record expected";
  // No request was parsed: nothing went out in clear text.
  EXPECT_TRUE(servidor.peticiones.empty());
}

TEST_F(ConsultaHttp, UsesTheSystemProxyConfiguration) {
  // The fake server stands as the proxy, so the request reaches it instead of the destination.
  ServidorHttpFalso proxy({RespuestaHttp(200, "OK", kFecha)});
  const std::string direccionProxy = "http://127.0.0.1:" + std::to_string(proxy.Puerto());
  setenv("http_proxy", direccionProxy.c_str(), 1);
  // Never contacted: the proxy answers for it.
  const std::string destino = "http://127.0.0.2:9/setup.exe";
  double fecha = -1;
  int estado = -1, error = 0;
  EXPECT_TRUE(tk::HttpGetLastModified(destino, fecha, estado, error)) << "error " << error;
  ASSERT_EQ(proxy.peticiones.size(), 1u);
  EXPECT_EQ(proxy.peticiones[0].metodo, "HEAD");
  // Through a proxy, the request target is the absolute address, not just the path.
  EXPECT_EQ(proxy.peticiones[0].ruta, destino);
}

// A server that ignores Range starts sending the whole file: the headers are all that is wanted,
// so the wait ends at the first body bytes instead of the end of the transfer.
TEST_F(ConsultaHttp, StopsWaitingOnceTheBodyStarts) {
  // The headers announce 50 MB but only two body bytes follow. With mantieneAbierta, the
  // connection stays open as if more would come.
  ServidorHttpFalso servidor({"HTTP/1.1 200 OK\r\n" + kFecha + "Content-Length: 50000000\r\n\r\nMZ"});
  servidor.mantieneAbierta = true;
  tk::PeticionHttp peticion;
  int estado = -1, error = -1;
  ASSERT_TRUE(tk::HttpOpenAndSend(servidor.Direccion("/f"), "GET", "Range: bytes=0-0\r\n", peticion, estado, error));
  EXPECT_EQ(estado, 200);
  ASSERT_NE(peticion.Respuesta(), nullptr);
  // An unfinished reply proves that HttpOpenAndSend returned once the body began, not when it
  // ended.
  EXPECT_FALSE(peticion.Respuesta()->isFinished());
  std::string valor;
  // The header is read from the still-open request.
  EXPECT_TRUE(tk::HttpQueryHeader(peticion, "Last-Modified", valor));
  EXPECT_EQ(valor, "Tue, 15 Nov 1994 08:12:31 GMT");
}

TEST_F(ConsultaHttp, ExtraHeaderLinesAreSentOrRejected) {
  struct Caso {
    const char* cabeceras;
    bool valido;
    const char* a;
    const char* b;
  };
  // Lines must be "name: value" with no blank in the name and no bare CR. A line ending in a bare
  // LF is accepted. The leading and trailing blanks around "dos" do not reach the server's parsed
  // value.
  const Caso casos[] = {
      {"X-A: 1\r\nX-B:  dos \r\n", true, "1", "dos"},
      {"X-A: 1\n\r\n", true, "1", ""},
      {"sin dos puntos\r\n", false, "", ""},
      {": sin nombre\r\n", false, "", ""},
      {"X A: 1\r\n", false, "", ""},
      {"X-A: 1\rX-B: 2\r\n", false, "", ""},
  };
  for (const Caso& c : casos) {
    ServidorHttpFalso servidor({RespuestaHttp(200, "OK")});
    tk::PeticionHttp peticion;
    int estado = -1, error = -1;
    EXPECT_EQ(tk::HttpOpenAndSend(servidor.Direccion("/f"), "HEAD", c.cabeceras, peticion, estado, error), c.valido)
        << c.cabeceras;
    // The request is closed in every case, before this iteration's server goes away.
    peticion.Cierra();
    if (!c.valido) {
      // A rejected line fails before anything is sent: the server records no request.
      EXPECT_EQ(error, QNetworkReply::ProtocolInvalidOperationError) << c.cabeceras;
      EXPECT_TRUE(servidor.peticiones.empty()) << c.cabeceras;
      continue;
    }
    EXPECT_EQ(estado, 200) << c.cabeceras;
    ASSERT_EQ(servidor.peticiones.size(), 1u) << c.cabeceras;
    EXPECT_EQ(servidor.peticiones[0].Cabecera("x-a"), c.a) << c.cabeceras;
    EXPECT_EQ(servidor.peticiones[0].Cabecera("x-b"), c.b) << c.cabeceras;
  }
}

// The update check calls from its own QThread while the main thread goes on with its events.
TEST_F(ConsultaHttp, WorksFromAWorkerThread) {
  ServidorHttpFalso servidor({RespuestaHttp(200, "OK", kFecha)});
  const std::string direccion = servidor.Direccion("/f");
  std::atomic<bool> ok{false};
  std::atomic<int> estado{0};
  // The lambda captures by reference. The results are atomic because the worker writes them while
  // the main thread waits.
  QThread* hilo = QThread::create([&] {
    double fecha = 0;
    int e = 0, error = 0;
    ok = tk::HttpGetLastModified(direccion, fecha, e, error);
    estado = e;
  });
  // The fake server lives on the main thread, so the main thread must run an event loop for it to
  // answer while the worker waits.
  QEventLoop bucle;
  QObject::connect(hilo, &QThread::finished, &bucle, &QEventLoop::quit);
  // A 10-second guard ends the loop if the worker never finishes.
  QTimer::singleShot(10000, &bucle, &QEventLoop::quit);
  hilo->start();
  bucle.exec();
  // Wait for the thread to end before deleting it.
  ASSERT_TRUE(hilo->wait(10000));
  delete hilo;
  EXPECT_TRUE(ok);
  EXPECT_EQ(estado, 200);
}

}  // namespace
