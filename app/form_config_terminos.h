#pragma once
// The terms page "Términos": the five terms of every sign, each its start, end and ruler, with
// the ends kept increasing, and the Doroteo and Ptolomeo tables as presets.

#include <string>
#include <string_view>

#include "app/paginas_config.h"

class QComboBox;

class TFormConfigTerminos : public TPaginaConfig {
 public:
  static constexpr int kAnchoDiseno = 730;
  static constexpr int kAltoDiseno = 335;

  explicit TFormConfigTerminos(QWidget* padre = nullptr);

  // The presets as "Key=Value" lines, body names canonical: Doroteo's is the first-run terms
  // block.
  static std::string TablaDoroteo();
  static std::string TablaPtolomeo();

  // The first show fills the page, then evens out every sign's limits.
  void CargaSiPrimeraVez() override;
  // "Restablecer": as every page, but asked with the warning icon, and the limits follow.
  void BotonResetConfigClick() override;
  // The two preset buttons.
  void BotonDoroteoClick();
  void BotonPtolomeoClick();
  // Asks the question with "Los valores actuales se perderán."; on yes the table goes into the
  // page and the settings. On no nothing changes.
  void CargaTablaTerminos(const std::string& pregunta, const std::string& tabla);

  // The edit of term n's start (or end) of a sign's base name ("TxtConfigTerminoAries"):
  // "TxtFijo..." for starts and for term 5's end; null when the page has none.
  bd::TEditBD* EditTermino(std::string_view base, int n, bool inicio) const;
  // The digit before "fin" or "ini"; -1 when it is not a digit.
  static int NumeroTermino(std::string_view nombre);
  // The cascade that keeps a sign's limits increasing after the end of term n (1..4)
  // changed: that end is limited to n .. 32 - n, the next start follows it, a later end
  // pushed down by it and an earlier end pushed up follow in turn. When guardar is set, every
  // end it touches is stored.
  void AjustaFinTermino(std::string_view base, int n, bool guardar);
  // The cascade over every editable end, in control order, storing nothing.
  void AjustaTodosTerminos();

  // A term end's editing done.
  void TxtTerminoEditingDone(bd::TEditBD* edit);
  // A term ruler chosen: stored when the combo's text names a body.
  void ComboConfigTerminoSignoPlanetaNChange(QComboBox* combo);

 protected:
  void TxtConfigExit(bd::TEditBD* edit) override;
  void TraduceTextos() override;
};
