#pragma once
// The domicile page "Domicilio y Exaltación": two domicile and two exaltation rulers per
// sign, with the detriment and fall that follow from them in the opposite sign.

#include "app/paginas_config.h"

class TFormConfigDomicilio : public TPaginaConfig {
 public:
  static constexpr int kAnchoDiseno = 699;
  static constexpr int kAltoDiseno = 370;

  explicit TFormConfigDomicilio(QWidget* padre = nullptr);

  // "Restablecer", asked with the warning icon.
  void BotonResetConfigClick() override;
  // A domicile or exaltation chosen (or put in by the engine): stored, then its detriment or
  // fall shown.
  void ComboConfigChange(QComboBox* combo) override;
  void ComboConfigDomicilioExaltacionChange(QComboBox* combo);
  // The combo's text into the detriment (domicile) or fall (exaltation) cell of the same slot
  // in the opposite sign.
  void MuestraDetrimentoCaida(QComboBox* combo);
  // The items of a slot 1 ("x", Sol .. Saturno) or slot 2 ("x", Urano, Neptuno, Plutón) combo in
  // the current language, then its detriment or fall again.
  void RellenaComboDignidad(QComboBox* combo, int hueco);

 protected:
  void TraduceTextos() override;
};
