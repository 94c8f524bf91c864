#pragma once
// The orbs page "Orbes y otros": the orbs of the forces method with their partil boxes, the
// Sun's nearness, the next house cusp, the transpersonal planets and the nodes.

#include "app/paginas_config.h"

class TFormConfigOrbesOtros : public TPaginaConfig {
 public:
  static constexpr int kAnchoDiseno = 762;
  static constexpr int kAltoDiseno = 439;

  explicit TFormConfigOrbesOtros(QWidget* padre = nullptr);

  // Stores the box; "TransOKpuntuar" enables the other transpersonal boxes, a "Partil" box
  // enables or greys its orb.
  void OpcConfigClick(QCheckBox* caja) override;

 protected:
  void showEvent(QShowEvent* evento) override;
};
