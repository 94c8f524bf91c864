#pragma once

namespace tk {
// Start-up of the core toolkit: process separators from the system locale, scrambler tables,
// built-in captions in the system language.
void InicializaToolkitCore();
}  // namespace tk
