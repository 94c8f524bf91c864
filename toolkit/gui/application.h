#pragma once
// The program's QApplication: an exception that leaves an event handler is shown in a box
// with "OK" (go on) and "Abort" (end the program) instead of ending the process.

#include <QApplication>
#include <functional>
#include <string>

namespace tk {

class TAplicacion : public QApplication {
 public:
  TAplicacion(int& argc, char** argv);
  bool notify(QObject* receptor, QEvent* evento) override;
};

// Exit code of the event loop after "Abort".
inline constexpr int kCodigoAbortar = 1;

// Runs one event delivery; an exception escaping it is shown by PreguntaAbortarPorExcepcion
// and gives false, and "Abort" ends every running event loop with kCodigoAbortar.
bool EntregaProtegida(const std::function<bool()>& entrega);

// The box of an escaped exception (through the message seam, titled with the program name):
// true when "Abort" was chosen.
bool PreguntaAbortarPorExcepcion(const std::string& texto);

}  // namespace tk
