/*
 * Forwards to the toolkit core's start-up, the only module it starts.
 */
#include "app/module_init.h"

#include "toolkit/core/module_init.h"

void InicializaModulos() { tk::InicializaToolkitCore(); }
