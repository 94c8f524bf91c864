#pragma once
// One running copy of the program: an exclusive lock on a file named after the program,
// held until the process ends.

#include <string>

namespace tk {

// Locks $XDG_RUNTIME_DIR/<nombre>.lock (without that folder, <temp>/<nombre>-<uid>.lock).
// False only when another process holds the lock. A lock file that cannot be opened does
// not stop the program (true, no lock); an empty name is true with no lock. The descriptor
// stays open, and is not inherited by programs started from here, until the process ends,
// when the system drops the lock.
bool InstanciaUnica(const std::string& nombre);

// The lock file InstanciaUnica uses for the name.
std::string RutaBloqueoInstancia(const std::string& nombre);

}  // namespace tk
