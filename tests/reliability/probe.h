#pragma once
// What a reader run in a child needs: a private folder set up as the program's home, a
// message recorder that notes ErrorFatal instead of ending the process, and the steps of a
// reader with the failures each step's contract allows.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/messages.h"
#include "toolkit/core/progress.h"

namespace fiabilidad {

// A failure found in the child; its text starts with what the supervisor looks for
// ("uncaught exception", "fatal error", "property").
struct Fallo {
  int codigo;
  std::string texto;
};

// Boxes go to stderr (the first 40); ErrorFatal is noted, then raises so the caller stops.
class MensajesSonda final : public tk::ManejadorMensajes {
 public:
  void MsgConIcono(QObject*, const std::string& texto, const std::string& titulo, int, tk::TipoIcono icono, bool,
                   bool) override;
  int MsgBotones(QObject*, const std::string& texto, const std::string& titulo, unsigned char,
                 const std::vector<tk::BotonMsg>& botones) override;
  void ErrorFatal(const std::string& texto, const std::string& titulo) override;

  int cajas = 0;
  int cajasError = 0;  // error and warning boxes
  bool fatal = false;
  std::string textoFatal;
};

class ProgresoMudo final : public tk::ManejadorProgreso {
 public:
  void MuestraProgreso(const std::string&, const std::string&, const std::string&, const std::string&, bool, bool, bool,
                       int, int, int) override {}
  void ActualizaProgreso(const std::string&, int, const std::string&, const std::string&) override {}
  void CierraProgreso(const std::string&) override {}
};

MensajesSonda& Sonda();

// What a step may do besides returning: raise the data layer's EQuz, or end the program with
// a fatal error whose text starts with one of `fatales`.
struct Contrato {
  bool equz = false;
  std::vector<std::string> fatales;
};

// Runs one step. True when it returned; false when it failed in a way its contract allows
// (noted on stderr). Anything else becomes a Fallo.
bool Paso(const std::string& nombre, const Contrato& contrato, const std::function<void()>& cuerpo);

// A Fallo with kSalidaPropiedad when the condition does not hold; ExigeQue makes the text
// only then (for checks run on every line of an input).
void Exige(bool condicion, const std::string& texto);
template <class F>
void ExigeQue(bool condicion, F&& texto) {
  if (!condicion) Exige(false, texto());
}

// HOME, XDG_* and TMPDIR into `carpeta` (created), the program folder `carpeta/programa/`,
// a fixed clock (2024-03-10 12:00), the C separators and the recorders.
void PreparaEntornoSonda(const std::string& carpeta);

// The source tree: $MERIVANT_SOURCE_DIR, else ".".
std::string RaizFuentes();
// The program folder's "tablas/" as the chart code needs it: the place fixture of the source
// tree and the shipped zone rules.
void PreparaTablasPrograma(const std::string& carpeta);

// Whole files; the write creates the folders.
std::string Lee(const std::string& ruta);
void Escribe(const std::string& ruta, std::string_view datos);

}  // namespace fiabilidad
