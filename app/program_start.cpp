#include "app/program_start.h"

#include <QApplication>
#include <QDateTime>
#include <QTimeZone>
#include <chrono>

#include "app/form_menu_fuerzas.h"
#include "app/module_init.h"
#include "astro/saved_charts.h"
#include "astro/settings_store.h"
#include "document/default_font.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/files.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/progress.h"
#include "toolkit/core/single_instance.h"
#include "toolkit/core/system_errors.h"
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
  // The lock lives in the settings folder: a folder that cannot be made is told as itself.
  tk::CarpetaAppData("", true);
  const tk::TBloqueoInstancia instancia = tk::BloqueaInstancia("Merivant");
  if (instancia.estado == tk::TEstadoInstancia::OtraEnMarcha) return false;
  // Starting blind could let two copies overwrite each other's settings.
  if (instancia.estado == tk::TEstadoInstancia::SinBloqueo) {
    // In the language the settings name (read, never written), else the system's, as the main
    // window would choose.
    std::string idioma = tk::LeeIni("OpcUsuario", "Idioma", "", tk::RutaIniUsuario("", false));
    if (idioma.empty()) idioma = tk::IdiomaSistemaCorto();
    tk::AplicaIdioma(idioma);
    std::string texto = tk::Traduce("serrorbloqueoinstancia",
                                    "No se puede comprobar si el programa ya está en marcha; no se inicia para no "
                                    "perder la configuración:") +
                        "\r\n" +
                        (instancia.error ? instancia.fichero + ": " + tk::TextoErrorSistema(instancia.error) + "."
                                         : instancia.motivo);
    if (const std::string consejo = tk::ConsejoErrorSistema(instancia.error, instancia.fichero); !consejo.empty())
      texto += "\r\n\r\n" + consejo + "\r\n" + tk::Traduce("sdespuesabreprograma", "Después, vuelve a abrir el programa.");
    throw ErrorArranque(texto);
  }
  // Older than this, a temporary file of ours belongs to a copy that ended before its rename.
  const auto inicio = std::chrono::system_clock::now();
  // When the per-user file cannot be stamped, the run reads it without writing, or keeps its
  // settings in memory; the main window tells once it is shown.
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
  astro::AvisaConfigSinGuardar();
  if (alMostrar) alMostrar(&principal);
  const int codigo = QApplication::exec();
  // Hidden windows too: every one that still exists.
  tk::GuardaPosTodosForms();
  return codigo;
}

bool FijaRelojEn(const std::string& texto) {
  QDateTime utc = QDateTime::fromString(QString::fromStdString(texto), Qt::ISODate);
  if (!utc.isValid()) return false;
  utc.setTimeZone(QTimeZone::utc());
  // Through the date functions: days before 1899-12-30 count back while their time of day
  // counts forward.
  const QDate d = utc.date();
  const QTime t = utc.time();
  const double fecha = tk::CreaFecha(d.day(), d.month(), d.year(), tk::kSinFecha);
  if (fecha == tk::kSinFecha) return false;
  const double dias = tk::CombinaFechaHora(fecha, (t.hour() * 3600.0 + t.minute() * 60.0 + t.second()) / 86400.0);
  const double local = tk::SumaDias(dias, utc.toLocalTime().offsetFromUtc() / 86400.0);
  tk::FijaReloj([local] { return local; }, [dias] { return dias; });
  return true;
}
