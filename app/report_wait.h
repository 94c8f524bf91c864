#pragma once
// The wait cursor while a report or a picture is built, put back however the building ends;
// so is what the building changed (the screen wheel's requirements).

#include <functional>

class TEsperaInforme {
 public:
  // Shows the wait cursor; `restaura` runs when the scope ends.
  explicit TEsperaInforme(std::function<void()> restaura);
  // Puts the cursor back, then runs `restaura`. Nothing leaves it: a failure of `restaura` is
  // shown as one escaping an event handler is (tk::EntregaProtegida), with "OK" and "Abort".
  ~TEsperaInforme();
  TEsperaInforme(const TEsperaInforme&) = delete;
  TEsperaInforme& operator=(const TEsperaInforme&) = delete;

 private:
  std::function<void()> FRestaura;
};
