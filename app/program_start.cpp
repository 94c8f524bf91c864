#include "app/program_start.h"

#include <QApplication>
#include <chrono>

#include "app/form_menu_fuerzas.h"
#include "app/module_init.h"
#include "astro/saved_charts.h"
#include "document/default_font.h"
#include "toolkit/core/files.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/progress.h"
#include "toolkit/core/single_instance.h"
#include "toolkit/gui/desktop_open.h"
#include "toolkit/gui/message_box.h"
#include "toolkit/gui/progress_window.h"
#include "toolkit/gui/translator.h"
#include "toolkit/gui/window_positions.h"
#include "toolkit/img/qt_colors.h"

namespace {

// Puts back the message and progress handlers that were in force when it was made.
class RestauraManejadores {
 public:
  RestauraManejadores() : mensajes_(&tk::ManejadorMensajesActual()), progreso_(&tk::ManejadorProgresoActual()) {}
  ~RestauraManejadores() {
    tk::RegistraManejadorMensajes(mensajes_);
    tk::RegistraManejadorProgreso(progreso_);
  }
  RestauraManejadores(const RestauraManejadores&) = delete;
  RestauraManejadores& operator=(const RestauraManejadores&) = delete;

 private:
  tk::ManejadorMensajes* mensajes_;
  tk::ManejadorProgreso* progreso_;
};

}  // namespace

bool PreparaArranque() {
  InicializaModulos();
  const tk::TBloqueoInstancia instancia = tk::BloqueaInstancia("Merivant");
  if (instancia.estado == tk::TEstadoInstancia::OtraEnMarcha) return false;
  // Starting blind could let two copies overwrite each other's settings.
  if (instancia.estado == tk::TEstadoInstancia::SinBloqueo)
    throw ErrorArranque(tk::Traduce("serrorbloqueoinstancia",
                                    "No se puede comprobar si el programa ya está en marcha; no se inicia para no "
                                    "perder la configuración:") +
                        "\r\n" + instancia.motivo);
  // Older than this, a temporary file of ours belongs to a copy that ended before its rename.
  const auto inicio = std::chrono::system_clock::now();
  // When the per-user file cannot be stamped, the file beside the executable is used.
  tk::IniciaIni("");
  tk::BorraTemporalesAbandonados(tk::RutaFichero(tk::RutaIni()), inicio);
  astro::BorraTemporalesCartas(inicio);
  return true;
}

int EjecutaVentanaPrincipal(const std::function<void(QWidget*)>& alMostrar) {
  // Start-up that needs the application object: palette colours, the desktop opener and
  // the document engine's measuring surface.
  tk::RegistraResolvedorPaleta();
  tk::RegistraAbridorEscritorio();
  doc::InicializaDocumento();
  tk::InstalaTraductor();
  // The real message boxes and progress windows from here on; plain boxes stay the
  // platform's until the main window exists. The handlers in force before come back at the
  // end, when the application object is about to go.
  RestauraManejadores restaura;
  tk::RegistraVentanasMensajes();
  tk::RegistraVentanasProgreso();
  QCoreApplication::processEvents();
  TFormMenuFuerzas principal;
  tk::FijaVentanaPrincipal(&principal);
  principal.show();
  if (alMostrar) alMostrar(&principal);
  const int codigo = QApplication::exec();
  // Hidden windows too: every one that still exists.
  tk::GuardaPosTodosForms();
  return codigo;
}
