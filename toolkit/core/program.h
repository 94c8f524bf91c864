#pragma once
// Identity of the running program: its name and the folder of its binary.

#include <string>

namespace tk {

// Full path of the running binary: the application's file path, else /proc/self/exe, else
// argv[0]; empty when none is known.
std::string RutaPrograma();
// Base name of the binary without extension ("Merivant"); "programa" when unknown.
std::string NombrePrograma();
// Folder of the binary, ending in "/".
std::string CarpetaPrograma();

// The program's version numbers joined by "." in the order major, minor, release, build,
// each only when asked ("1.4.0.12" with all four); no trailing ".0" is removed.
std::string VersionPrograma(bool conMajor = true, bool conMinor = true, bool conRelease = true, bool conBuild = true);

// Tests pretend to be another program in another folder; empty texts restore the real values.
void FijaIdentidadPrograma(const std::string& nombre, const std::string& carpeta);

}  // namespace tk
