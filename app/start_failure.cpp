/*
 * Reports a failed start in an error box and returns its exit code.
 */
#include "app/start_failure.h"

#include "toolkit/core/messages.h"
#include "toolkit/core/program.h"

int InformaFalloArranque(const std::string& motivo) {
  tk::MsgError(motivo, tk::NombrePrograma());
  return tk::kCodigoErrorFatal;
}
