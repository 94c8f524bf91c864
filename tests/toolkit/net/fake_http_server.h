#pragma once
// A scripted HTTP server on 127.0.0.1 for the web query tests. It records every request and
// answers each with the next scripted response; it runs on the thread's event loop, so the
// query's own local loop serves it.

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <cctype>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace prueba {

struct PeticionRecibida {
  std::string metodo;
  std::string ruta;
  std::map<std::string, std::string> cabeceras;  // names in lower case

  std::string Cabecera(const std::string& nombre) const {
    const auto it = cabeceras.find(nombre);
    return it == cabeceras.end() ? std::string() : it->second;
  }
};

// A full response; HEAD answers send no body even when one is given.
inline std::string RespuestaHttp(int estado, const std::string& razon, const std::string& cabeceras = "",
                                 const std::string& cuerpo = "") {
  return "HTTP/1.1 " + std::to_string(estado) + " " + razon + "\r\n" + cabeceras +
         "Content-Length: " + std::to_string(cuerpo.size()) + "\r\nConnection: close\r\n\r\n" + cuerpo;
}

class ServidorHttpFalso {
 public:
  // An empty response leaves that request unanswered and its connection open.
  explicit ServidorHttpFalso(std::vector<std::string> respuestas) : respuestas_(respuestas.begin(), respuestas.end()) {
    servidor_.listen(QHostAddress(QHostAddress::LocalHost), 0);
    QObject::connect(&servidor_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = servidor_.nextPendingConnection()) {
        ++conexiones;
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { Lee(s); });
      }
    });
  }

  bool Escuchando() const { return servidor_.isListening(); }
  quint16 Puerto() const { return servidor_.serverPort(); }
  std::string Direccion(const std::string& ruta, const std::string& esquema = "http") const {
    return esquema + "://127.0.0.1:" + std::to_string(Puerto()) + ruta;
  }

  std::vector<PeticionRecibida> peticiones;
  int conexiones = 0;
  bool mantieneAbierta = false;  // after answering, keep the connection open as if more body followed
  QByteArray primerosBytes;      // what the first connection sent first

 private:
  void Lee(QTcpSocket* s) {
    QByteArray& b = buffers_[s];
    b += s->readAll();
    if (primerosBytes.isEmpty()) primerosBytes = b.left(16);
    if (!b.isEmpty() && !std::isupper(static_cast<unsigned char>(b[0]))) {  // not HTTP (a TLS hello)
      s->close();
      return;
    }
    qsizetype fin;
    while ((fin = b.indexOf("\r\n\r\n")) >= 0) {
      Registra(b.left(fin).toStdString());
      b.remove(0, fin + 4);
      std::string respuesta = "HTTP/1.1 500 Unscripted\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      if (!respuestas_.empty()) {
        respuesta = respuestas_.front();
        respuestas_.pop_front();
      }
      if (respuesta.empty()) continue;
      if (peticiones.back().metodo == "HEAD") {
        const auto finCabeceras = respuesta.find("\r\n\r\n");
        if (finCabeceras != std::string::npos) respuesta.resize(finCabeceras + 4);
      }
      s->write(respuesta.data(), static_cast<qint64>(respuesta.size()));
      if (!mantieneAbierta) s->disconnectFromHost();
    }
  }

  void Registra(const std::string& cabeza) {
    PeticionRecibida p;
    size_t inicio = 0;
    bool primera = true;
    while (inicio <= cabeza.size()) {
      size_t fin = cabeza.find("\r\n", inicio);
      if (fin == std::string::npos) fin = cabeza.size();
      const std::string linea = cabeza.substr(inicio, fin - inicio);
      inicio = fin + 2;
      if (primera) {
        const size_t a = linea.find(' '), z = linea.rfind(' ');
        p.metodo = linea.substr(0, a);
        if (a != std::string::npos && z > a) p.ruta = linea.substr(a + 1, z - a - 1);
        primera = false;
      } else if (const size_t dp = linea.find(':'); dp != std::string::npos) {
        std::string nombre = linea.substr(0, dp);
        for (char& c : nombre) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const size_t v = linea.find_first_not_of(' ', dp + 1);
        p.cabeceras[nombre] = v == std::string::npos ? "" : linea.substr(v);
      }
    }
    peticiones.push_back(std::move(p));
  }

  QTcpServer servidor_;
  std::deque<std::string> respuestas_;
  std::map<QTcpSocket*, QByteArray> buffers_;
};

}  // namespace prueba
