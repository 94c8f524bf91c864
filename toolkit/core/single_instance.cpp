#include "toolkit/core/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "toolkit/core/files.h"
#include "toolkit/core/text_utils.h"

namespace tk {
namespace {

// Never closed: the lock lasts as long as the process.
std::vector<int> descriptoresBloqueo;

bool EsCarpeta(const char* ruta) {
  struct stat st {};
  return ruta && *ruta && ::stat(ruta, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string RutaBloqueoInstancia(const std::string& nombre) {
  const std::string seguro = NombreFicheroValido(nombre);
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (EsCarpeta(runtime)) {
    std::string carpeta = runtime;
    if (carpeta.back() != '/') carpeta += '/';
    return carpeta + seguro + ".lock";
  }
  return CarpetaTemporal() + seguro + "-" + std::to_string(::getuid()) + ".lock";
}

bool InstanciaUnica(const std::string& nombre) {
  if (nombre.empty()) return true;
  // O_CLOEXEC: a viewer started from here must not inherit the lock and outlive us with it.
  const int fd = ::open(RutaBloqueoInstancia(nombre).c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  // No lock file at all is no sign of another copy: start anyway.
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    descriptoresBloqueo.push_back(fd);
    return true;
  }
  const int error = errno;
  ::close(fd);
  return error != EWOULDBLOCK;
}

}  // namespace tk
