#pragma once
// The three save paths the kill test interrupts: the settings file (EscribeIni), the saved
// charts (GrabaCarta and BorraCarta) and a text-table edit (ModificaRegistro). Save number i
// of a path changes the file in a way only i decides, so the checker computes the content
// after any number of saves on its own and tells "old", "new" or damaged.

#include <cstdint>
#include <string>
#include <vector>

namespace fiabilidad {

enum class RutaGuardado { Ini, Cartas, Tabla };
const char* NombreRuta(RutaGuardado r);  // "ini", "charts", "table"
bool RutaPorNombre(const std::string& nombre, RutaGuardado& r);

// The folder's files in the state before the first save (written by hand in the file
// formats, not by the code under test). The environment points into `carpeta`
// (PreparaEntornoSonda).
void PreparaGuardado(RutaGuardado ruta, const std::string& carpeta);
// The file the path rewrites.
std::string FicheroGuardado(RutaGuardado ruta, const std::string& carpeta);

// In a child: opens what the path needs, calls `listo`, then makes saves desde+1, desde+2,
// ... calling `hecho(i)` after each returned; returns only if a save fails (false).
bool BucleGuardado(RutaGuardado ruta, const std::string& carpeta, std::int64_t desde, void (*listo)(),
                   void (*hecho)(std::int64_t));

// Which state the file's content is: the number of saves it reflects, checked against
// `ultimo` (the last save reported done): ultimo or ultimo + 1. -1 with the reason in
// `motivo` when it is neither (damaged, half written, or another state).
std::int64_t EstadoFichero(RutaGuardado ruta, const std::string& carpeta, std::int64_t ultimo, std::string& motivo);

// Checks that do not depend on the state: every backup copy of the saved charts is a whole
// table. Empty when all is well.
std::string CompruebaCopias(RutaGuardado ruta, const std::string& carpeta);

// Our temporary files left in the path's folders ("." + name + ".tmp" + digits).
std::vector<std::string> TemporalesRestantes(RutaGuardado ruta, const std::string& carpeta);

}  // namespace fiabilidad
