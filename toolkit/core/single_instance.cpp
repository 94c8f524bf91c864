#include "toolkit/core/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "toolkit/core/files.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/system_errors.h"
#include "toolkit/core/text_utils.h"

namespace tk {
namespace {

// Never closed: the lock lasts as long as the process.
std::vector<int> descriptoresBloqueo;

TBloqueoInstancia SinBloqueo(const std::string& ruta, int error) {
  return {TEstadoInstancia::SinBloqueo, ruta + ": " + TextoErrorSistema(error), ruta, error};
}

// Where the lock goes when the settings folder takes no new file (a read-only home): the runtime
// folder, under a name made from the settings folder, so every copy of those settings still
// meets the same lock. FNV-1a, fixed so that every build names it alike.
std::string RutaBloqueoSustituta(const std::string& ruta) {
  std::uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : RutaFichero(ruta)) h = (h ^ c) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  const std::string carpeta = runtime && runtime[0] == '/' && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)
                                  ? std::string(runtime) + "/"
                                  : CarpetaTemporal();
  const std::string nombre = NombreFichero(ruta);
  return carpeta + nombre.substr(0, nombre.size() - 5) + "-" + hex + ".lock";
}

}  // namespace

std::string RutaBloqueoInstancia(const std::string& nombre) {
  try {
    return CarpetaAppData("", false) + NombreFicheroValido(nombre) + ".lock";
  } catch (const ErrorCarpetaIni&) {
    return {};
  }
}

TBloqueoInstancia BloqueaInstancia(const std::string& nombre) {
  if (nombre.empty()) return {TEstadoInstancia::Unica, {}, {}, 0};
  std::string ruta;
  try {
    ruta = CarpetaAppData("", true) + NombreFicheroValido(nombre) + ".lock";
  } catch (const ErrorCarpetaIni& e) {
    return {TEstadoInstancia::SinBloqueo, e.what(), {}, 0};
  }
  // O_CLOEXEC: a viewer started from here must not inherit the lock and outlive us with it.
  int fd = ::open(ruta.c_str(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOCTTY, 0600);
  // A lock file left by an earlier run in a folder now read-only still serves: flock needs
  // no write access. Without one, the lock goes to the runtime folder.
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT) {
      ruta = RutaBloqueoSustituta(ruta);
      fd = ::open(ruta.c_str(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOCTTY, 0600);
    }
  }
  if (fd < 0) return SinBloqueo(ruta, errno);
  // A lock file an earlier run by root left in the user's folder goes back to the user too.
  HeredaPropietario(fd, RutaFichero(ruta));
  int resultado;
  do resultado = ::flock(fd, LOCK_EX | LOCK_NB);
  while (resultado != 0 && errno == EINTR);
  if (resultado == 0) {
    descriptoresBloqueo.push_back(fd);
    return {TEstadoInstancia::Unica, {}, {}, 0};
  }
  const int error = errno;
  ::close(fd);
  if (error == EWOULDBLOCK) return {TEstadoInstancia::OtraEnMarcha, {}, {}, 0};
  return SinBloqueo(ruta, error);
}

bool InstanciaUnica(const std::string& nombre) { return BloqueaInstancia(nombre).estado == TEstadoInstancia::Unica; }

}  // namespace tk
