#pragma once
// The system's reason for a failed file operation, for the boxes that tell the user.

#include <string>

namespace tk {

// The reason an errno value gives, in the interface language ("No queda espacio en el
// dispositivo" for ENOSPC): the program's own translated texts for the errors a file write
// meets, the system's text for any other; empty for 0.
std::string TextoErrorSistema(int error);

}  // namespace tk
