#pragma once
// The scores page "Puntuación": one edit per scored case of the forces method, and whether
// mutual reception scores only when one planet is strong.

#include "app/paginas_config.h"

class TFormConfigPuntos : public TPaginaConfig {
 public:
  static constexpr int kAnchoDiseno = 754;
  static constexpr int kAltoDiseno = 449;

  explicit TFormConfigPuntos(QWidget* padre = nullptr);

  // Stores the box; "RecepcionFuerte" also enables the strong-planet score and its label.
  void OpcConfigClick(QCheckBox* caja) override;
};
