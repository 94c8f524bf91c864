#pragma once
// Progress seam: named progress windows asked for by core code. The window layer
// registers the real windows; the default does nothing.

#include <string>

namespace tk {

class ManejadorProgreso {
 public:
  virtual ~ManejadorProgreso() = default;
  virtual void MuestraProgreso(const std::string& nombre, const std::string& titulo, const std::string& texto1,
                               const std::string& texto2, bool pausa, bool cancelar, bool barra, int posicion,
                               int minimo, int maximo) {}
  virtual void ActualizaProgreso(const std::string& nombre, int posicion, const std::string& texto1,
                                 const std::string& texto2) {}
  virtual void CierraProgreso(const std::string& nombre) {}
};

// Installs a handler (not owned); null restores the silent default.
void RegistraManejadorProgreso(ManejadorProgreso* manejador);
ManejadorProgreso& ManejadorProgresoActual();

void MuestraProgreso(const std::string& nombre, const std::string& titulo, const std::string& texto1,
                     const std::string& texto2, bool pausa, bool cancelar, bool barra, int posicion, int minimo,
                     int maximo);
void ActualizaProgreso(const std::string& nombre, int posicion, const std::string& texto1 = "",
                       const std::string& texto2 = "");
void CierraProgreso(const std::string& nombre);

}  // namespace tk
