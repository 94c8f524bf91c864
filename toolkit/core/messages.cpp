/*
 * Routes every message box, question, fatal error and cursor call through one current handler.
 * Until the window layer or a test registers its own handler, a console handler prints to stderr.
 * The Msg* variants all end in MsgConIcono with a fixed icon, and the owner-less overloads pass a
 * null owner. PreguntaSiNo builds a two-button MsgBotones call from the captions the language
 * module sets through FijaCaptionsPregunta. ErrorFatal ends the process itself if the handler
 * returns.
 */
#include "toolkit/core/messages.h"

#include <cstdio>
#include <cstdlib>

namespace tk {
namespace {

// Tag printed in front of each console line; the final return only covers a value outside the four
// enumerators.
const char* NombreIcono(TipoIcono icono) {
  switch (icono) {
    case TipoIcono::Informacion: return "info";
    case TipoIcono::Error: return "error";
    case TipoIcono::Aviso: return "aviso";
    case TipoIcono::Pregunta: return "pregunta";
  }
  return "";
}

// Without a window layer every box goes to stderr; questions get no answer.
class ManejadorConsola final : public ManejadorMensajes {
 public:
  // The console ignores the owner, the seconds, the monospace flag and the modal flag; only the
  // icon, title and text are printed.
  void MsgConIcono(QObject*, const std::string& texto, const std::string& titulo, int, TipoIcono icono, bool,
                   bool) override {
    std::fprintf(stderr, "[%s] %s: %s\n", NombreIcono(icono), titulo.c_str(), texto.c_str());
  }
  int MsgBotones(QObject*, const std::string& texto, const std::string& titulo, unsigned char,
                 const std::vector<BotonMsg>&) override {
    std::fprintf(stderr, "[pregunta] %s: %s\n", titulo.c_str(), texto.c_str());
    // mrNone matches no button, so PreguntaSiNo reads an unanswered console question as No.
    return mrNone;
  }
  void ErrorFatal(const std::string& texto, const std::string& titulo) override {
    std::fprintf(stderr, "%s\r\n%s\n", titulo.c_str(), texto.c_str());
    // _Exit runs no atexit handlers or static destructors, and whether it flushes open streams is
    // up to the implementation, so stderr is flushed by hand first.
    std::fflush(stderr);
    std::_Exit(kCodigoErrorFatal);
  }
};

// Static storage lets the default handler exist before any registration; manejadorActual never
// becomes null because registering null points it back here.
ManejadorConsola manejadorConsola;
ManejadorMensajes* manejadorActual = &manejadorConsola;
// Starts with the struct's Spanish defaults until FijaCaptionsPregunta replaces them.
CaptionsPregunta captionsPregunta;

}  // namespace

void RegistraManejadorMensajes(ManejadorMensajes* manejador) {
  manejadorActual = manejador ? manejador : &manejadorConsola;
}

ManejadorMensajes& ManejadorMensajesActual() { return *manejadorActual; }

void MsgConIcono(QObject* dueno, const std::string& texto, const std::string& titulo, int segundos, TipoIcono icono,
                 bool monoespacio, bool modal) {
  manejadorActual->MsgConIcono(dueno, texto, titulo, segundos, icono, monoespacio, modal);
}

void MsgInfo(QObject* dueno, const std::string& texto, const std::string& titulo, int segundos, bool monoespacio,
             bool modal) {
  MsgConIcono(dueno, texto, titulo, segundos, TipoIcono::Informacion, monoespacio, modal);
}
void MsgError(QObject* dueno, const std::string& texto, const std::string& titulo, int segundos, bool monoespacio,
              bool modal) {
  MsgConIcono(dueno, texto, titulo, segundos, TipoIcono::Error, monoespacio, modal);
}
void MsgAviso(QObject* dueno, const std::string& texto, const std::string& titulo, int segundos, bool monoespacio,
              bool modal) {
  MsgConIcono(dueno, texto, titulo, segundos, TipoIcono::Aviso, monoespacio, modal);
}
void MsgAtencion(QObject* dueno, const std::string& texto, const std::string& titulo, int segundos, bool monoespacio,
                 bool modal) {
  // Same as MsgAviso; only its default title, "Atención", differs.
  MsgAviso(dueno, texto, titulo, segundos, monoespacio, modal);
}

void MsgInfo(const std::string& texto, const std::string& titulo, int segundos, bool monoespacio, bool modal) {
  MsgInfo(nullptr, texto, titulo, segundos, monoespacio, modal);
}
void MsgError(const std::string& texto, const std::string& titulo, int segundos, bool monoespacio, bool modal) {
  MsgError(nullptr, texto, titulo, segundos, monoespacio, modal);
}
void MsgAviso(const std::string& texto, const std::string& titulo, int segundos, bool monoespacio, bool modal) {
  MsgAviso(nullptr, texto, titulo, segundos, monoespacio, modal);
}
void MsgAtencion(const std::string& texto, const std::string& titulo, int segundos, bool monoespacio, bool modal) {
  MsgAtencion(nullptr, texto, titulo, segundos, monoespacio, modal);
}

int MsgBotones(QObject* dueno, const std::string& texto, const std::string& titulo, unsigned char tipo,
               const std::vector<BotonMsg>& botones) {
  return manejadorActual->MsgBotones(dueno, texto, titulo, tipo, botones);
}

bool PreguntaSiNo(QObject* dueno, const std::string& texto, const std::string& titulo, unsigned char tipo) {
  // An empty title takes the confirmation caption. Both choices outlive the call, so a reference
  // is enough.
  const std::string& t = titulo.empty() ? captionsPregunta.confirmar : titulo;
  // Yes is the first button. Any other result counts as No, including mrCancel for a box closed
  // without a button.
  return MsgBotones(dueno, texto, t, tipo, {{mrYes, captionsPregunta.si}, {mrNo, captionsPregunta.no}}) == mrYes;
}

bool PreguntaSiNo(const std::string& texto, const std::string& titulo, unsigned char tipo) {
  return PreguntaSiNo(nullptr, texto, titulo, tipo);
}

void ErrorFatal(const std::string& texto, const std::string& titulo) {
  manejadorActual->ErrorFatal(texto, titulo);
  // A handler that returns still must not let the caller go on.
  std::_Exit(kCodigoErrorFatal);
}

// With a handler that does not override these, the base class returns 0 and does nothing.
int CursorEspera(bool procesarEventos) { return manejadorActual->CursorEspera(procesarEventos); }
void CursorNormal() { manejadorActual->CursorNormal(); }

// Replaces all three captions at once.
void FijaCaptionsPregunta(const CaptionsPregunta& captions) { captionsPregunta = captions; }

}  // namespace tk
