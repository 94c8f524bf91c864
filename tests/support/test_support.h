#pragma once
// Helpers shared by every test executable: the isolated home, the message and progress
// recorders, fixture files and the text of an expected exception.

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/core/messages.h"
#include "toolkit/core/progress.h"

namespace prueba {

// The per-process folder that HOME, XDG_* and TMPDIR point into.
std::filesystem::path CarpetaHogar();
// A fresh, empty folder under the home for one test.
std::filesystem::path CarpetaNueva(const std::string& nombre = "t");

void EscribeFichero(const std::filesystem::path& ruta, const std::string& contenido);
std::string LeeFichero(const std::filesystem::path& ruta);
// tests/fixtures/<nombre> in the source tree.
std::filesystem::path RutaFixture(const std::string& nombre);
// Compares a text with the golden file tests/fixtures/<nombre>, line by line; a failure lists
// every differing line ("-" expected, "+" got) with its number. With MERIVANT_REWRITE_GOLDEN=1
// the file is written instead and the check fails, so a rewritten file is read before it is kept.
::testing::AssertionResult IgualQueTextoFijado(const std::string& nombre, const std::string& texto);
// A fresh program folder whose tablas/ holds the place fixture and the shipped zone rules.
std::filesystem::path CarpetaProgramaConLugares();

// Sets environment variables for one test and puts the old values back when it goes.
class EntornoTemporal {
 public:
  EntornoTemporal() = default;
  EntornoTemporal(const EntornoTemporal&) = delete;
  EntornoTemporal& operator=(const EntornoTemporal&) = delete;
  ~EntornoTemporal();
  // No value: the variable is unset.
  void Fija(const char* nombre, std::optional<std::string> valor);

 private:
  std::map<std::string, std::optional<std::string>> antes_;
};

// Permissions do not hold for root (a folder of mode 0555 still takes new files), so a case that
// needs them runs in a child process as an ordinary user: kUsuarioComun (uid and gid) when this
// process is root, else this process's own user.
inline constexpr unsigned kUsuarioComun = 4242;
unsigned UsuarioComun();
// Gives the folder or file and everything under it to UsuarioComun (nothing to change unless
// root), and lets every user through the folders above it up to the test home's parent.
void DaAUsuarioComun(const std::filesystem::path& ruta);
// Runs `cuerpo` in a forked child as UsuarioComun and returns the text it returned; a text
// starting with "child: " when the child could not become that user, threw or did not end.
std::string ComoUsuarioComun(const std::function<std::string()>& cuerpo);

// Thrown by the recorder's ErrorFatal instead of ending the process.
struct ErrorFatalPrueba : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct MensajeGrabado {
  std::string texto;
  std::string titulo;
  std::string tipo;  // "info", "error", "aviso", "pregunta", "botones", "fatal"
  std::vector<tk::BotonMsg> botones;
  int icono = -1;  // the icon kind byte of MsgBotones and PreguntaSiNo; -1 for the others
};

class GrabadorMensajes final : public tk::ManejadorMensajes {
 public:
  std::vector<MensajeGrabado> mensajes;
  // Answers of MsgBotones/PreguntaSiNo in order; mrCancel once they run out.
  std::deque<int> respuestas;
  int cursoresEspera = 0;

  void MsgConIcono(QObject*, const std::string& texto, const std::string& titulo, int, tk::TipoIcono icono, bool,
                   bool) override;
  int MsgBotones(QObject*, const std::string& texto, const std::string& titulo, unsigned char tipo,
                 const std::vector<tk::BotonMsg>& botones) override;
  void ErrorFatal(const std::string& texto, const std::string& titulo) override;
  int CursorEspera(bool) override;
  void CursorNormal() override;
  void Limpia();
};

struct LlamadaProgreso {
  std::string operacion;  // "muestra", "actualiza", "cierra"
  std::string nombre;
  int posicion = 0;
  std::string texto1;
  std::string texto2;
};

class GrabadorProgreso final : public tk::ManejadorProgreso {
 public:
  std::vector<LlamadaProgreso> llamadas;
  void MuestraProgreso(const std::string& nombre, const std::string& titulo, const std::string& texto1,
                       const std::string& texto2, bool, bool, bool, int posicion, int, int) override;
  void ActualizaProgreso(const std::string& nombre, int posicion, const std::string& texto1,
                         const std::string& texto2) override;
  void CierraProgreso(const std::string& nombre) override;
};

// The text of the exception of type E that a call raises, or "" when it raises none; an exception
// of another type passes through and fails the test.
template <class E, class F>
std::string Error(F&& llamada) {
  try {
    std::forward<F>(llamada)();
  } catch (const E& e) {
    return e.what();
  }
  return "";
}

// The recorders registered by the test main, cleared before every test.
GrabadorMensajes& Mensajes();
GrabadorProgreso& Progreso();

// Called by the test mains before anything else runs.
void PreparaEntorno();

}  // namespace prueba
