#include "toolkit/core/system_errors.h"

#include <cerrno>
#include <cstring>

#include "toolkit/core/po_catalog.h"

namespace tk {

std::string TextoErrorSistema(int error) {
  switch (error) {
    case 0: return {};
    case EACCES: return Traduce("serrorsistemapermiso", "Permiso denegado");
    case EPERM: return Traduce("serrorsistemanopermitida", "Operación no permitida");
    case EROFS: return Traduce("serrorsistemasololectura", "Sistema de ficheros de solo lectura");
    case EISDIR: return Traduce("serrorsistemaescarpeta", "Es una carpeta");
    case ENOTDIR: return Traduce("serrorsistemanoescarpeta", "No es una carpeta");
    case ENOENT: return Traduce("serrorsistemanoexiste", "No existe el fichero o la carpeta");
    case EEXIST: return Traduce("serrorsistemayaexiste", "El fichero ya existe");
    case ENOSPC: return Traduce("serrorsistemasinespacio", "No queda espacio en el dispositivo");
    case EDQUOT: return Traduce("serrorsistemacuota", "Se ha superado la cuota de disco");
    case EFBIG: return Traduce("serrorsistemagrande", "Fichero demasiado grande");
    case ENAMETOOLONG: return Traduce("serrorsistemanombrelargo", "Nombre de fichero demasiado largo");
    case ELOOP: return Traduce("serrorsistemaenlaces", "Demasiados niveles de enlaces simbólicos");
    case EIO: return Traduce("serrorsistemaentradasalida", "Error de entrada/salida");
    default: return std::strerror(error);
  }
}

}  // namespace tk
