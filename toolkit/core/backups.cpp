/*
 * Names dated backup copies, copies a file into a backup folder and prunes old copies.
 * NombreCopiaSeguridad builds both real names and, with a zero time, a '?' mask of the same width.
 * ListaCopias passes that mask to ListaFicherosRuta, so naming and listing must use the same
 * fechaPrimero and conSegundos. CopiaSeguridad lists the copies, copies the file, then calls
 * PodaCopiasSeguridad, which lists again and reads each copy's date back with FechaDeCopia.
 */
#include "toolkit/core/backups.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "toolkit/core/clock.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/files.h"
#include "toolkit/core/format_patterns.h"
#include "toolkit/core/text_utils.h"

namespace tk {
namespace {

// Adds "/" only when it is missing, so "copias" and "copias/" give the same path; an empty folder
// stays empty.
std::string ConBarra(std::string_view carpeta) {
  std::string c(carpeta);
  if (!c.empty() && c.back() != '/') c += '/';
  return c;
}

// Full paths of the existing copies, oldest first: one file's names differ only in their
// fixed-width date and time, so byte order is time order.
std::vector<std::string> ListaCopias(std::string_view fichero, std::string_view carpetaCopias, bool fechaPrimero,
                                     bool conSegundos) {
  std::vector<std::string> copias =
      ListaFicherosRuta(RutaCopiaSeguridad(0, fichero, carpetaCopias, fechaPrimero, conSegundos));
  std::sort(copias.begin(), copias.end());
  return copias;
}

}  // namespace

std::string NombreCopiaSeguridad(double momento, std::string_view fichero, bool fechaPrimero, bool conSegundos) {
  const std::string nombre = NombreFichero(fichero);
  const std::string extension = ExtensionFichero(nombre, /*conPunto=*/false, /*mayusculas=*/false);
  std::string base = "[";
  base += QuitaExtension(nombre);
  base += ']';
  // A time of zero or below gives the mask: one '?' for each character of the real date and time
  // fields, so the mask fits every copy of this file.
  const bool mascara = momento <= 0;
  const std::string fecha = mascara ? "????_??_??" : FormateaFechaHora(momento, "yyyy_mm_dd", '/', ':');
  const std::string hora = mascara ? (conSegundos ? "??????" : "????")
                                   : FormateaFechaHora(momento, conSegundos ? "hhnnss" : "hhnn", '/', ':');
  const std::string cola = " " + hora + (extension.empty() ? std::string() : "." + extension);
  return fechaPrimero ? fecha + " " + base + cola : base + " " + fecha + cola;
}

std::string RutaCopiaSeguridad(double momento, std::string_view fichero, std::string_view carpetaCopias,
                               bool fechaPrimero, bool conSegundos) {
  if (fichero.empty() || carpetaCopias.empty()) return {};
  return ConBarra(carpetaCopias) + NombreCopiaSeguridad(momento, fichero, fechaPrimero, conSegundos);
}

std::string FechaDeCopia(std::string_view nombreCopia) {
  const std::string nombre = NombreFichero(nombreCopia);
  if (!nombre.empty() && nombre.front() == '[') {
    const std::size_t cierre = nombre.find(']');
    if (cierre == std::string::npos) return {};
    // The cut ends two past the ']', skipping it and the following space. For "[datos] yyyy_mm_dd
    // hhnn.db" the prefix "[datos] " is removed and the next ten characters are the date.
    return IzquierdaUTF8(QuitaIzquierda(nombre, LongitudTexto(nombre.substr(0, cierre + 2))), 10);
  }
  // Date-first names begin with the date itself.
  return IzquierdaUTF8(nombre, 10);
}

std::string CopiaSeguridad(std::string_view fichero, std::string_view carpetaFichero, std::string_view carpetaCopias,
                           int copiasAMantener, char letraPeriodo, bool fechaPrimero, bool conSegundos,
                           bool saltaSiIgual) {
  if (fichero.empty() || carpetaFichero.empty() || carpetaCopias.empty()) return {};
  // The time comes from the clock seam, so a test that fixes the clock also fixes the copy's name.
  const double ahora = AhoraLocal();
  std::error_code ec;
  const int errorCarpeta = CreaCarpetas(std::string(carpetaCopias));
  const std::string origen = ConBarra(carpetaFichero) + std::string(fichero);
  const std::string destino = RutaCopiaSeguridad(ahora, fichero, carpetaCopias, fechaPrimero, conSegundos);

  const std::vector<std::string> copias = ListaCopias(fichero, carpetaCopias, fechaPrimero, conSegundos);
  // The list was taken before copying, so back() is the newest earlier copy; returning here skips
  // both the copy and the pruning.
  if (saltaSiIgual && !copias.empty() && FechaFichero(copias.back()) == FechaFichero(origen)) return copias.back();

  // When the folder could not be made, the copy is not attempted and the folder's error is kept;
  // otherwise a failed copy keeps errno as CopiaFichero left it.
  const int error = errorCarpeta ? errorCarpeta : CopiaFichero(origen, destino, true) ? 0 : errno;
  // Pruning runs even after a failed copy, and it lists the folder again so a new copy counts as
  // the newest one.
  PodaCopiasSeguridad(fichero, carpetaFichero, carpetaCopias, copiasAMantener, letraPeriodo, fechaPrimero, conSegundos);
  // Success is judged by the destination existing afterwards. errno is set again only on failure,
  // because pruning may have changed it.
  if (std::filesystem::exists(destino, ec)) return destino;
  errno = error;
  return {};
}

void PodaCopiasSeguridad(std::string_view fichero, std::string_view carpetaFichero, std::string_view carpetaCopias,
                         int copiasAMantener, char letraPeriodo, bool fechaPrimero, bool conSegundos) {
  // A count of zero or below turns pruning off rather than deleting every copy.
  if (fichero.empty() || carpetaFichero.empty() || carpetaCopias.empty() || copiasAMantener <= 0) return;
  const std::vector<std::string> copias = ListaCopias(fichero, carpetaCopias, fechaPrimero, conSegundos);
  const std::size_t n = copias.size();
  std::size_t quedan = n;
  // Yesterday in the same fixed-width "yyyy_mm_dd" form, so comparing the texts compares the
  // dates.
  const std::string ayer = FormateaFechaHora(SumaDias(AhoraLocal(), -1), "yyyy_mm_dd", '/', ':');
  // Lowercased, so 'D' acts like 'd'.
  const char letra = static_cast<char>(std::tolower(static_cast<unsigned char>(letraPeriodo)));
  const std::size_t mantener = static_cast<std::size_t>(copiasAMantener);

  // The loop stops before the last entry, so the newest copy is never deleted; quedan counts the
  // copies still present.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (quedan <= mantener) break;
    const std::string fecha = FechaDeCopia(copias[i]);
    bool borra;
    // Copies dated before yesterday go oldest first; any letter other than 'd' deletes them
    // outright.
    if (fecha < ayer) {
      // With "d" the last copy of each past day stays.
      borra = letra != 'd' || FechaDeCopia(copias[i + 1]) == fecha;
    } else {
      // Recent copies are deleted only while more than `mantener` remain from i on. With mantener
      // 3 and five recent copies, i = 0 and i = 1 are deleted and the loop stops at i = 2.
      if (n - i <= mantener) break;
      borra = true;
    }
    if (borra) {
      BorraFichero(copias[i]);
      --quedan;
    }
  }
}

}  // namespace tk
