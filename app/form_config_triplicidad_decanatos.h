#pragma once
// The triplicity and decan page "Triplicidades y decanatos": the ruler of each decan of every
// sign, and the day, night and participating rulers of the four elements.

#include <string_view>

#include "app/paginas_config.h"

class TFormConfigTriplicidadDecanatos : public TPaginaConfig {
 public:
  static constexpr int kAnchoDiseno = 640;
  static constexpr int kAltoDiseno = 304;

  explicit TFormConfigTriplicidadDecanatos(QWidget* padre = nullptr);

  // "Restablecer", asked with the warning icon.
  void BotonResetConfigClick() override;
  // A ruler chosen: stored.
  void ComboConfigTripDecaChange(QComboBox* combo);
  // The items ("x", Sol .. Plutón) of the page's combo of that name in the current language.
  void RellenaComboAstros(std::string_view nombre);

 protected:
  void TraduceTextos() override;
};
