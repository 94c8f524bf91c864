/*
 * Forwards each progress call to the handler currently registered. It falls back to a do-nothing
 * handler, so callers never check for null.
 */
#include "toolkit/core/progress.h"

namespace tk {
namespace {
ManejadorProgreso silencioso;
// Points at a handler not owned here. Whoever registers one must keep it alive until another
// handler or null replaces it.
ManejadorProgreso* actual = &silencioso;
}  // namespace

void RegistraManejadorProgreso(ManejadorProgreso* manejador) { actual = manejador ? manejador : &silencioso; }

ManejadorProgreso& ManejadorProgresoActual() { return *actual; }

void MuestraProgreso(const std::string& nombre, const std::string& titulo, const std::string& texto1,
                     const std::string& texto2, bool pausa, bool cancelar, bool barra, int posicion, int minimo,
                     int maximo) {
  actual->MuestraProgreso(nombre, titulo, texto1, texto2, pausa, cancelar, barra, posicion, minimo, maximo);
}

void ActualizaProgreso(const std::string& nombre, int posicion, const std::string& texto1, const std::string& texto2) {
  actual->ActualizaProgreso(nombre, posicion, texto1, texto2);
}

void CierraProgreso(const std::string& nombre) { actual->CierraProgreso(nombre); }

}  // namespace tk
