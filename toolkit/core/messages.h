#pragma once
// Message seam: core code reports to the user through these functions; the window
// layer registers the real boxes at start-up, tests register a recorder.

#include <string>
#include <vector>

class QObject;

namespace tk {

// Platform icon flag of a plain box.
enum class TipoIcono { Informacion, Error, Aviso, Pregunta };

// Modal results of the toolkit's buttons.
enum ResultadoModal : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
  mrNoToAll = 9,
  mrYesToAll = 10,
  mrClose = 11
};

struct BotonMsg {
  int resultado;
  std::string titulo;
};

class ManejadorMensajes {
 public:
  virtual ~ManejadorMensajes() = default;
  // A plain box; `dueno` is the owner window or null.
  virtual void MsgConIcono(QObject* dueno, const std::string& texto, const std::string& titulo, int segundos,
                           TipoIcono icono, bool monoespacio, bool modal) = 0;
  // A box with up to four caller-chosen buttons; returns the pressed button's modal result,
  // mrCancel when closed without a button. `tipo` is the icon kind byte (0 warning, 1 error,
  // 2 information, other question).
  virtual int MsgBotones(QObject* dueno, const std::string& texto, const std::string& titulo, unsigned char tipo,
                         const std::vector<BotonMsg>& botones) = 0;
  // Shows the text and ends the program. A test handler may throw instead.
  virtual void ErrorFatal(const std::string& texto, const std::string& titulo) = 0;
  // Returns the previous cursor as an opaque number.
  virtual int CursorEspera(bool procesarEventos) { return 0; }
  virtual void CursorNormal() {}
};

// Installs a handler (not owned); null restores the default, which writes to stderr.
void RegistraManejadorMensajes(ManejadorMensajes* manejador);
ManejadorMensajes& ManejadorMensajesActual();

void MsgInfo(const std::string& texto, const std::string& titulo = "Info", int segundos = 0, bool monoespacio = false,
             bool modal = true);
void MsgError(const std::string& texto, const std::string& titulo = "Error", int segundos = 0, bool monoespacio = false,
              bool modal = true);
void MsgAviso(const std::string& texto, const std::string& titulo = "Aviso", int segundos = 0, bool monoespacio = false,
              bool modal = true);
void MsgAtencion(const std::string& texto, const std::string& titulo = "Atención", int segundos = 0,
                 bool monoespacio = false, bool modal = true);
void MsgInfo(QObject* dueno, const std::string& texto, const std::string& titulo = "Info", int segundos = 0,
             bool monoespacio = false, bool modal = true);
void MsgError(QObject* dueno, const std::string& texto, const std::string& titulo = "Error", int segundos = 0,
              bool monoespacio = false, bool modal = true);
void MsgAviso(QObject* dueno, const std::string& texto, const std::string& titulo = "Aviso", int segundos = 0,
              bool monoespacio = false, bool modal = true);
void MsgAtencion(QObject* dueno, const std::string& texto, const std::string& titulo = "Atención", int segundos = 0,
                 bool monoespacio = false, bool modal = true);
void MsgConIcono(QObject* dueno, const std::string& texto, const std::string& titulo, int segundos, TipoIcono icono,
                 bool monoespacio, bool modal);

// Yes/no question: true when answered Yes. An empty title becomes the confirmation title.
bool PreguntaSiNo(const std::string& texto, const std::string& titulo = "", unsigned char tipo = 3);
bool PreguntaSiNo(QObject* dueno, const std::string& texto, const std::string& titulo = "", unsigned char tipo = 3);
// Up to four buttons are used, in order.
int MsgBotones(QObject* dueno, const std::string& texto, const std::string& titulo, unsigned char tipo,
               const std::vector<BotonMsg>& botones);

// Exit code of the process after a fatal error.
inline constexpr int kCodigoErrorFatal = 1;
[[noreturn]] void ErrorFatal(const std::string& texto, const std::string& titulo = "Error");

int CursorEspera(bool procesarEventos = false);
void CursorNormal();

// Captions of the yes/no question; the language module replaces the Spanish defaults.
struct CaptionsPregunta {
  std::string si = "&Sí";
  std::string no = "&No";
  std::string confirmar = "Confirmar";
};
void FijaCaptionsPregunta(const CaptionsPregunta& captions);

}  // namespace tk
