#pragma once

namespace tk {
// Registers the desktop opener behind AbreDocumento/AbreURL: QDesktopServices, with local
// paths turned into file URLs. Never goes through a shell.
void RegistraAbridorEscritorio();
}  // namespace tk
