/*
 * Turns errno values into translated texts and advice, all through Traduce so they follow the
 * catalogue in force. For permission errors, the advice first looks at which entries beside the
 * path belong to another user and suggests a chown command that gives them back. Otherwise it
 * falls back to one fixed sentence per error.
 */
#include "toolkit/core/system_errors.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "toolkit/core/files.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/text_utils.h"

namespace fs = std::filesystem;

namespace tk {
namespace {

// The account's name, or its number when the user database has none.
std::string NombreUsuario(uid_t uid) {
  // getpwuid_r writes the account's strings into this buffer. When the buffer is too small or the
  // user is unknown, the numeric id is returned instead.
  std::array<char, 4096> memoria{};
  struct passwd pw {};
  struct passwd* resultado = nullptr;
  if (::getpwuid_r(uid, &pw, memoria.data(), memoria.size(), &resultado) == 0 && resultado && resultado->pw_name)
    return resultado->pw_name;
  return std::to_string(uid);
}

// A path as one shell word.
std::string EntreComillas(const std::string& ruta) {
  std::string r = "'";
  // Each quote closes the quoted text, adds an escaped quote and reopens it, so a'b becomes
  // 'a'\''b'.
  for (const char c : ruta) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

// Strips trailing slashes but keeps a lone root: "/home/u//" becomes "/home/u", and "/" stays "/".
std::string SinBarraFinal(std::string ruta) {
  while (ruta.size() > 1 && ruta.back() == '/') ruta.pop_back();
  return ruta;
}

// Which entries of the folder that holds `ruta` (or holds its folder, when `ruta` is missing)
// belong to another user, and whose: the advice that gives them back; empty when none does.
std::string ConsejoPropietario(const std::string& ruta) {
  const uid_t propio = ::geteuid();
  // Root meets no owner's refusal.
  if (propio == 0 || ruta.empty()) return {};
  std::string objeto = SinBarraFinal(ruta);
  struct stat st {};
  // A missing path falls back to its folder, so a file not yet created is judged by the folder
  // meant to hold it.
  if (::lstat(objeto.c_str(), &st) != 0) objeto = SinBarraFinal(RutaFichero(objeto));
  // There is no advice when even that folder is missing or already belongs to the current user.
  if (objeto.empty() || ::lstat(objeto.c_str(), &st) != 0 || st.st_uid == propio) return {};
  const std::string carpeta = SinBarraFinal(RutaFichero(objeto));
  std::vector<std::string> ajenos;
  std::vector<std::string> duenos;
  auto anota = [&](const std::string& nombre, const struct stat& e) {
    ajenos.push_back(nombre + (S_ISDIR(e.st_mode) ? "/" : ""));
    const std::string dueno = NombreUsuario(e.st_uid);
    if (std::find(duenos.begin(), duenos.end(), dueno) == duenos.end()) duenos.push_back(dueno);
  };
  std::error_code ec;
  // The error code ends the walk at the first failure instead of throwing, leaving whatever was
  // already gathered.
  for (fs::directory_iterator it(carpeta.empty() ? "/" : carpeta, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    struct stat e {};
    // lstat does not follow links, so a link is judged by its own owner, which is the owner chown
    // -R would change.
    if (::lstat(it->path().c_str(), &e) == 0 && e.st_uid != propio) anota(it->path().filename().string(), e);
  }
  // An unreadable folder lists nothing: the entry met is named all the same.
  if (ajenos.empty()) anota(NombreFichero(objeto), st);
  std::sort(ajenos.begin(), ajenos.end());
  constexpr std::size_t kNombrados = 8;
  // Only the first eight names in sorted order are listed, and any more are summed up as ", ...".
  std::string lista = UneTextos(std::vector<std::string>(ajenos.begin(), ajenos.begin() + std::min(ajenos.size(), kNombrados)),
                                ", ", /*ordenados=*/false, /*saltaVacios=*/true, /*recortar=*/false);
  if (ajenos.size() > kNombrados) lista += ", ...";
  // The colon after the user name makes chown also set the group to that user's login group.
  return Traduce("sficherosdeotrousuario", "Son de otro usuario") + " (" +
         UneTextos(duenos, ", ", /*ordenados=*/false, /*saltaVacios=*/true, /*recortar=*/false) + "): " + lista +
         ".\r\n" + Traduce("sdevuelvelosatuusuario", "Devuélvelos a tu usuario; por ejemplo, en una terminal:") +
         "\r\n" + "sudo chown -R " + NombreUsuario(propio) + ": " + EntreComillas(carpeta.empty() ? "/" : carpeta);
}

}  // namespace

std::string TextoErrorSistema(int error) {
  switch (error) {
    // Zero means no error and gives an empty text.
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
    // Codes without a translated text use the C library's own message.
    default: return std::strerror(error);
  }
}

std::string ConsejoErrorSistema(int error, const std::string& ruta) {
  // An owner-based advice, when one is found, takes the place of the generic permission advice
  // below.
  if (error == EACCES || error == EPERM)
    if (std::string r = ConsejoPropietario(ruta); !r.empty()) return r;
  switch (error) {
    case ENOSPC:
    case EDQUOT: return Traduce("sconsejoliberaespacio", "Libera espacio en el disco.");
    case EACCES:
    case EPERM:
      return Traduce("sconsejopermisoescritura", "Devuelve al fichero y a su carpeta el permiso de escritura.");
    case EROFS: return Traduce("sconsejodiscoescribible", "Haz que el disco se pueda escribir.");
    case EISDIR:
      return Traduce("sconsejomuevecarpeta", "Mueve a otro sitio la carpeta que ocupa el lugar del fichero.");
    case ENOTDIR:
      return Traduce("sconsejomuevefichero", "Mueve a otro sitio el fichero que ocupa el lugar de la carpeta.");
    // Other codes have no advice and give an empty text.
    default: return {};
  }
}

}  // namespace tk
