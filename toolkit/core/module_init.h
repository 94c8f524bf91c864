#pragma once

namespace tk {
// Start-up of the core toolkit: process separators from the system locale.
void InicializaToolkitCore();
}  // namespace tk
