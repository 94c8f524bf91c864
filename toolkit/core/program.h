#pragma once
// Identity of the running program: its name and the folder of its binary.

#include <string>

namespace tk {

// Full path of the running binary.
std::string RutaPrograma();
// Base name of the binary without extension ("Merivant"); "programa" when unknown.
std::string NombrePrograma();
// Folder of the binary, ending in "/".
std::string CarpetaPrograma();

// Tests pretend to be another program in another folder; empty texts restore the real values.
void FijaIdentidadPrograma(const std::string& nombre, const std::string& carpeta);

}  // namespace tk
