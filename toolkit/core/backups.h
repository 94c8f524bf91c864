#pragma once
// Dated backup copies of a data file, named "[name] yyyy_mm_dd hhnn[ss].ext" (or with the
// date first) in a backup folder, pruned to a number of copies after each copy.

#include <string>
#include <string_view>

namespace tk {

// "[" + name without folder and extension + "] " + date + " " + time + ".ext"; with
// fechaPrimero "date [name] time.ext". Date "yyyy_mm_dd", time "hhnn" or "hhnnss" of the
// local date-time `momento`; for momento <= 0 the date is "????_??_??" and the time "????"
// or "??????", a mask matching every copy of the file. A name without extension gets none.
std::string NombreCopiaSeguridad(double momento, std::string_view fichero, bool fechaPrimero, bool conSegundos);
// carpetaCopias (with "/") + NombreCopiaSeguridad; empty when the file name or folder is empty.
std::string RutaCopiaSeguridad(double momento, std::string_view fichero, std::string_view carpetaCopias,
                               bool fechaPrimero, bool conSegundos);
// The "yyyy_mm_dd" of a copy name (its folder ignored): for "[..." the ten characters from
// two after the first "]" (empty without "]"), else the first ten.
std::string FechaDeCopia(std::string_view nombreCopia);

// Copies carpetaFichero + fichero into carpetaCopias (created when missing) under the name
// for now (clock seam), never over an existing copy, then prunes. With saltaSiIgual, when the
// newest copy has the source's last-write date, nothing is copied or pruned and that copy's
// path is returned. Returns the copy's path when it exists afterwards, else empty (also when
// a name or folder is empty) with the reason in errno. A folder made for the copies takes the
// owner of the folder it is made in (CreaCarpetas).
std::string CopiaSeguridad(std::string_view fichero, std::string_view carpetaFichero, std::string_view carpetaCopias,
                           int copiasAMantener, char letraPeriodo, bool fechaPrimero, bool conSegundos,
                           bool saltaSiIgual);
// Deletes the oldest copies down to copiasAMantener; the newest is never deleted. Copies
// dated before yesterday go first; with letter "d" only the last copy of each such day is
// kept while more remain than asked.
void PodaCopiasSeguridad(std::string_view fichero, std::string_view carpetaFichero, std::string_view carpetaCopias,
                         int copiasAMantener, char letraPeriodo, bool fechaPrimero, bool conSegundos);

}  // namespace tk
