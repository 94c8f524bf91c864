/*
 * Routes every Qt event delivery through EntregaProtegida. It catches any exception escaping a
 * handler and asks, through the message seam, whether to go on or to end the event loops.
 */
#include "toolkit/gui/application.h"

#include <exception>

#include "toolkit/core/messages.h"
#include "toolkit/core/program.h"

namespace tk {

TAplicacion::TAplicacion(int& argc, char** argv) : QApplication(argc, argv) {}

bool TAplicacion::notify(QObject* receptor, QEvent* evento) {
  return EntregaProtegida([&] { return QApplication::notify(receptor, evento); });
}

bool EntregaProtegida(const std::function<bool()>& entrega) {
  std::string texto;
  try {
    return entrega();
  } catch (const std::exception& e) {
    texto = e.what();
  } catch (...) {
    texto = "Excepción desconocida";
  }
  // Outside the catch: the box runs its own event loop.
  if (PreguntaAbortarPorExcepcion(texto)) QCoreApplication::exit(kCodigoAbortar);
  // false tells Qt the event was not handled.
  return false;
}

bool PreguntaAbortarPorExcepcion(const std::string& texto) {
  // Icon kind 1: error.
  return MsgBotones(nullptr, texto, NombrePrograma(), 1, {{mrOk, "OK"}, {mrAbort, "Abort"}}) == mrAbort;
}

}  // namespace tk
