/*
 * Runs core start-up in order: process separators, scrambler tables, then system-language
 * captions.
 */
#include "toolkit/core/module_init.h"

#include "toolkit/core/language.h"
#include "toolkit/core/process_format.h"
#include "toolkit/core/text_scrambler.h"

namespace tk {
void InicializaToolkitCore() {
  IniciaFormatoProceso();
  IniciaTablasCodificacion();
  InicializaIdioma();
}
}  // namespace tk
