#include "toolkit/core/system_errors.h"

#include <cerrno>
#include <cstring>

#include "toolkit/core/po_catalog.h"

namespace tk {

std::string TextoErrorSistema(int error) {
  switch (error) {
    case 0: return {};
    case ENOSPC: return Traduce("serrorsinespacio", "No queda espacio en el dispositivo");
    case EDQUOT: return Traduce("serrorcuotadisco", "Se ha superado la cuota de disco");
    case EACCES:
    case EPERM: return Traduce("serrorpermisodenegado", "Permiso denegado");
    case EROFS: return Traduce("serrorsololectura", "Sistema de ficheros de solo lectura");
    case EIO: return Traduce("serrorentradasalida", "Error de entrada/salida");
    case EFBIG: return Traduce("serrorficherogrande", "Fichero demasiado grande");
    case ENOENT: return Traduce("serrornoexistefichero", "No existe el fichero o la carpeta");
    case EISDIR: return Traduce("serroresunacarpeta", "Es una carpeta");
    default: {
      // The system's own text, in the system's language.
      char texto[256] = {};
      return ::strerror_r(error, texto, sizeof texto);
    }
  }
}

}  // namespace tk
