#pragma once

namespace tk {
// Start-up of the core toolkit: process separators from the system locale, scrambler tables.
void InicializaToolkitCore();
}  // namespace tk
