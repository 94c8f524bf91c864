#pragma once
// One running copy of the program: an exclusive lock on a file named after the program,
// beside the settings file, held until the process ends. Every copy that shares the settings
// shares the lock, whatever its runtime folder.

#include <string>

namespace tk {

enum class TEstadoInstancia {
  Unica,         // the lock is ours until the process ends
  OtraEnMarcha,  // another process holds it
  SinBloqueo     // no lock could be taken; `motivo` says why
};
struct TBloqueoInstancia {
  TEstadoInstancia estado = TEstadoInstancia::SinBloqueo;
  std::string motivo;
  // SinBloqueo from the system: the file refused and the errno (0 for a folder error).
  std::string fichero;
  int error = 0;
};

// Locks RutaBloqueoInstancia(nombre), creating the settings folder when missing; when that
// folder takes no new file and holds no lock file yet (a read-only home), a file of the
// runtime folder ($XDG_RUNTIME_DIR, else the temporary folder) named after the lock and the
// settings folder ("Merivant-<16 hex digits>.lock") stands in for it. SinBloqueo
// when the folder or the file cannot be had or the system refuses the lock: the reason is
// the folder error, or the path and the system's text (TextoErrorSistema). Run by root, the
// lock file takes the owner of the folder it is in (HeredaPropietario). The descriptor stays open, and is not
// inherited by programs started from here, until the process ends, when the system drops
// the lock. An empty name is Unica with no lock.
TBloqueoInstancia BloqueaInstancia(const std::string& nombre);

// True only when BloqueaInstancia gives Unica: a copy that cannot tell whether another runs
// counts as a second copy.
bool InstanciaUnica(const std::string& nombre);

// CarpetaAppData("", false) + NombreFicheroValido(nombre) + ".lock": beside the settings
// file IniciaIni stamps. Empty when there is no settings folder.
std::string RutaBloqueoInstancia(const std::string& nombre);

}  // namespace tk
