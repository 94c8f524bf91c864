#include "app/report_wait.h"

#include <utility>

#include "toolkit/core/messages.h"
#include "toolkit/gui/application.h"

TEsperaInforme::TEsperaInforme(std::function<void()> restaura) : FRestaura(std::move(restaura)) {
  tk::CursorEspera();
}

TEsperaInforme::~TEsperaInforme() {
  // The cursor first: a box about a failure is not to show under the wait cursor.
  tk::CursorNormal();
  tk::EntregaProtegida([this] {
    FRestaura();
    return true;
  });
}
