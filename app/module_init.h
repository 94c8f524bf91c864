#pragma once

// Runs every module's start-up in dependency order; called once from main.
// Only prepares memory: no file is read here.
void InicializaModulos();
