#pragma once
// The daily new-version check. At most once per calendar day, at start-up, a background thread
// asks the web server for the date of the published setup file; the main window polls two flags
// once a second and shows TFormNuevaVersion when that file is more than a day newer than the
// running program's file.
//
// Threads: CompruebaNuevaVersion, the poller and the settings run in the main thread; the check
// thread only compares the dates and stores the two flags (available first, finished second,
// with release order; the reader loads finished with acquire before it looks at available).

#include <functional>
#include <string>

class QThread;

// Settings holding the setup file's address (asked with HEAD) and the download page's, with
// their values when unset.
inline constexpr const char* kClaveDireccionSetup = "DireccionSetup";
inline constexpr const char* kDireccionSetupDefecto = "https://merivant.org/descargas/MerivantSetup.exe";
inline constexpr const char* kClaveWebDescarga = "WebDescarga";
inline constexpr const char* kWebDescargaDefecto = "https://merivant.org/descargas/";
// The setting of the last check's date.
inline constexpr const char* kClaveUltimaComprobacion = "UltimaFechaComprobacionVersion";
// Stack of the check thread.
inline constexpr unsigned kPilaHiloNuevaVersion = 0x400000;

// Today (tk::AhoraLocal) as "yyyy-mm-dd".
std::string TextoFechaHoy();
// Whether the setting equals TextoFechaHoy ignoring case and accents.
bool YaComprobadoHoy();
// Stores TextoFechaHoy in the setting.
void GuardaFechaComprobacion();

// The web file date query: true with the file's local date-time, false on any failure.
// tk::HttpGetLastModified by default; tests set a fake one, an empty function restores it.
using ConsultaFechaWeb = std::function<bool(const std::string& direccion, double& fechaHora)>;
void FijaConsultaFechaWeb(ConsultaFechaWeb consulta);

// Whether a remote date makes a new version: program + 1 day < remote (local day numbers).
bool EsVersionMasNueva(double fechaPrograma, double fechaRemota);
// The check itself: the setup file's date against the running program file's. False on failure.
// Reads the settings, so main thread only: the check thread runs the same comparison on the
// address and program path copied before it starts.
bool HayNuevaVersion();

// Returns at once. Already checked today: (available, finished) = (false, true) and no thread.
// Otherwise today's date is stored first, both flags cleared and the check thread started; it
// deletes itself when done, and at application exit its request is ended first.
void CompruebaNuevaVersion();

// The flags as the main window reads them: available is only looked at once finished is seen.
struct tEstadoNuevaVersion {
  bool Terminada = false;
  bool Disponible = false;
};
tEstadoNuevaVersion LeeEstadoNuevaVersion();
// Tests: the flags as given (available stored first).
void FijaEstadoNuevaVersion(bool disponible, bool terminada);
// The running check thread; null when none (tests).
QThread* HiloNuevaVersion();
