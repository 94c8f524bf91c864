#pragma once
// TEditBD: a one-line edit holding a value of a tVarTypeQuz. While the user types, a '.'
// becomes ',' in number edits and the text is folded and filtered around the caret; when
// editing is done (Return, Enter or leaving the edit) the text is trimmed, checked for its
// kind, shown again in its format and coloured valid or invalid.

#include <QLineEdit>
#include <cstdint>
#include <functional>
#include <string>

#include "data/core/variant.h"

namespace bd {

class TVinculoGridBD;

// Keep only (fmAllow) or remove (fmBan) the characters of CharFilterList.
enum tCharFilterMode : std::int32_t { fmNone = 0, fmAllow = 1, fmBan = 2 };
// Blanks and control characters trimmed when editing is done.
enum tCharTrimMode : std::int32_t { tmNone = 0, tmLeft = 1, tmRight = 2, tmBoth = 3 };
// Accent folding while typing: QuitaAcentos or QuitaAcentosTodo.
enum tCharReplaceMode : std::int32_t { rmNone = 0, rmNoAccents = 1, rmEnglishChars = 2 };

class TEditBD : public QLineEdit {
 public:
  explicit TEditBD(QWidget* padre = nullptr);

  // The text read as DataType: numbers and times never null (an unparsable text reads 0),
  // dates -999999.0 when they do not parse, text kinds as a vtqStr, vtqNull null.
  tVariantQuz Valor() const;
  // Typed reads; the default when the text does not parse.
  std::int32_t ValorInt(std::int32_t defecto) const;
  double ValorReal(double defecto) const;
  double ValorCurr(double defecto) const;
  double ValorFechaHora(double defecto) const;
  double ValorFecha(double defecto) const;  // whole days
  double ValorHora(double defecto) const;   // the time of day only

  // Shows the value (empty for null and for a missing date), tells the linked grid and
  // colours the text valid. A vtqReal edit raises EQuz for a value that is not a number.
  void AsignaValor(const tVariantQuz& valor);
  // The typing step: the grid is told, then the text is folded and filtered on both sides
  // of the caret, which stays after what the user typed.
  void AplicaFiltros();
  // The editing-done step: trim, validity check by DataType, grid told of a change.
  void AplicaFormato();
  // Editing done: AlTerminarEdicion first (it sees the text as typed), then AplicaFormato
  // unless read-only.
  void EditingDone();

  // Caret position in characters (code points), not UTF-16 units.
  int CaretPos() const;
  void FijaCaretPos(int caracteres);

  // Set by any change of the text, cleared once the change went to the grid.
  bool Modificado() const { return FModificado; }
  void FijaModificado(bool modificado) { FModificado = modificado; }

  tVarTypeQuz DataType = vtqStr;
  std::string CharFilterList;
  tCharFilterMode CharFilterMode = fmNone;
  tCharTrimMode CharTrimMode = tmBoth;
  tCharReplaceMode CharReplaceMode = rmNone;
  // Number or date-time pattern; empty: the kind's default from FormatosControlesBD.
  std::string FormatStr;
  TVinculoGridBD* GridVinculado = nullptr;
  // Text colours (0xBBGGRR); valid is the font colour the edit was made with.
  int ColorValido;
  int ColorInvalido = 255;
  // The window's own editing-done handler.
  std::function<void(TEditBD*)> AlTerminarEdicion;

 protected:
  void keyPressEvent(QKeyEvent* evento) override;
  void keyReleaseEvent(QKeyEvent* evento) override;
  void focusOutEvent(QFocusEvent* evento) override;

 private:
  void TextoCambiado();
  // The change goes to the linked grid and the flag is cleared.
  void NotificaCambio();

  bool FModificado = false;
  bool FAsignando = false;
};

}  // namespace bd
