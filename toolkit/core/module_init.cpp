#include "toolkit/core/module_init.h"

#include "toolkit/core/process_format.h"

namespace tk {
void InicializaToolkitCore() { IniciaFormatoProceso(); }
}  // namespace tk
