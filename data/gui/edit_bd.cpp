/*
 * A line edit bound to a typed database value: the typed reads parse its text as DataType, and
 * AsignaValor writes a value back as formatted text. Key releases run AplicaFiltros, which folds
 * accents and filters characters on each side of the caret. Return, Enter and losing the focus run
 * EditingDone, which calls the window's handler and then AplicaFormato to trim and validate.
 * Changes reach a linked TVinculoGridBD through NotificaCambio. Two flags guard that path:
 * FModificado marks text changed since the last notice, and FAsignando keeps the text-changed
 * handler quiet while AsignaValor sets the text itself.
 */
#include "data/gui/edit_bd.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <cmath>
#include <string_view>

#include "data/core/db_formats.h"
#include "data/gui/control_values.h"
#include "data/gui/grid_link.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/gui/controls.h"

namespace bd {

namespace {

// toStdString yields UTF-8, so every byte-level helper below sees UTF-8 text.
std::string Texto(const QString& s) { return s.toStdString(); }

// UTF-16 units of the first `caracteres` code points of s.
int UnidadesDeCaracteres(const QString& s, int caracteres) {
  // A high surrogate with a unit after it counts as one character over two units. For s = "a😀b"
  // (units a, high, low, b) and caracteres 2 this gives 1 + 2 = 3. A count past the end stops at
  // s.size().
  int unidades = 0;
  for (int c = 0; c < caracteres && unidades < s.size(); ++c)
    unidades += (s.at(unidades).isHighSurrogate() && unidades + 1 < s.size()) ? 2 : 1;
  return unidades;
}

// Code points in the first `unidades` UTF-16 units of s.
int CaracteresDeUnidades(const QString& s, int unidades) {
  // A low surrogate that follows a high one is not counted again. With the same "a😀b" and unidades
  // 3, the units a and high are counted and low is skipped, giving 2. A cut inside the pair,
  // unidades 2, already counts the pair, so it also gives 2.
  int caracteres = 0;
  for (int u = 0; u < unidades && u < s.size(); ++u)
    if (!s.at(u).isLowSurrogate() || u == 0 || !s.at(u - 1).isHighSurrogate()) ++caracteres;
  return caracteres;
}

// Trims byte by byte with tk::EsBlanco, from the front only, for tmLeft.
std::string RecortaIzquierda(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && tk::EsBlanco(s[i])) ++i;
  return std::string(s.substr(i));
}

// Same as RecortaIzquierda, but from the back only, for tmRight.
std::string RecortaDerecha(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && tk::EsBlanco(s[n - 1])) --n;
  return std::string(s.substr(0, n));
}

// Both kinds get the '.' to ',' key mapping in keyPressEvent.
bool EsReal(tVarTypeQuz tipo) { return tipo == vtqReal || tipo == vtqCurr; }

}  // namespace

TEditBD::TEditBD(QWidget* padre) : QLineEdit(padre), ColorValido(tk::clDefault) {
  // textChanged fires for setText as well as for typing, so every change passes through
  // TextoCambiado and sets FModificado.
  connect(this, &QLineEdit::textChanged, this, [this](const QString&) { TextoCambiado(); });
}

// Each number and time kind falls back to zero. A vtqDate read keeps only whole days through
// ValorFecha, so a date-time text loses its time here.
tVariantQuz TEditBD::Valor() const {
  switch (DataType) {
    case vtqInt: return tVariantQuz::DesdeEntero(ValorInt(0));
    case vtqReal: return tVariantQuz::DesdeReal(ValorReal(0.0));
    case vtqCurr: return tVariantQuz::DesdeReal(ValorCurr(0.0));
    case vtqDateTime: return tVariantQuz::DesdeFechaHora(ValorFechaHora(tk::kSinFecha));
    case vtqDate: return tVariantQuz::DesdeFechaHora(ValorFecha(tk::kSinFecha));
    case vtqTime: return tVariantQuz::DesdeHora(ValorHora(0.0));
    case vtqNull: return VariantNulo;
    default: return tVariantQuz::DesdeTexto(Texto(text()));
  }
}

std::int32_t TEditBD::ValorInt(std::int32_t defecto) const {
  int n = 0;
  return tk::LeeEntero(Texto(text()), /*puntoEsDecimal=*/false, /*extraer=*/false, n) ? n : defecto;
}

double TEditBD::ValorReal(double defecto) const {
  double x = 0.0;
  return tk::LeeReal(Texto(text()), /*puntoEsDecimal=*/false, /*extraer=*/true, x) ? x : defecto;
}

// Currency is read exactly like a real number; only AsignaValor formats the two kinds differently.
double TEditBD::ValorCurr(double defecto) const { return ValorReal(defecto); }

double TEditBD::ValorFechaHora(double defecto) const {
  double x = 0.0;
  return tk::LeeFechaHora(Texto(text()), x) ? x : defecto;
}

double TEditBD::ValorFecha(double defecto) const {
  double x = 0.0;
  // A parsed 45000.75 gives 45000.
  return tk::LeeFechaHora(Texto(text()), x) ? std::trunc(x) : defecto;
}

double TEditBD::ValorHora(double defecto) const {
  double x = 0.0;
  // A parsed 45000.75 gives 0.75, the fraction after std::trunc.
  return tk::LeeHora(Texto(text()), x) ? x - std::trunc(x) : defecto;
}

void TEditBD::AsignaValor(const tVariantQuz& valor) {
  const tFormatosFormBD& f = FormatosControlesBD;
  std::string texto;
  // A date or date-time holding tk::kSinFecha is shown as an empty text, the same as a null value.
  const bool sinFecha = (valor.Tipo == vtqDateTime || valor.Tipo == vtqDate) && valor.Doble == tk::kSinFecha;
  if (!valor.Nulo && !sinFecha) {
    // Always the decimal comma that the typed reads expect, whatever the locale.
    if (DataType == vtqCurr && valor.EsNumerico())
      texto = tk::FormateaReal(valor.ComoReal(), f.FormatoMoneda, false);
    else if (DataType == vtqReal)
      texto = tk::FormateaReal(valor.ComoReal(), FormatStr.empty() ? f.FormatoReal : FormatStr, false);
    else
      texto = TextoVariant(valor);
  }
  // The change goes to the grid once, below, not also from the text-changed handler.
  FAsignando = true;
  setText(QString::fromStdString(texto));
  FAsignando = false;
  // NotificaCambio below clears the flag, so no change stays pending after an assignment.
  FModificado = true;
  NotificaCambio();
  // The text came from a value and not from typing, so it is coloured valid until AplicaFormato
  // checks it again.
  tk::PonColorTexto(this, ColorValido);
}

void TEditBD::AplicaFiltros() {
  // The grid is marked before the early return, so a key release with a pending change flags the
  // field even when no filter is set.
  if (GridVinculado) GridVinculado->MarcaModificado(this);
  const bool reemplaza = CharReplaceMode != rmNone;
  const bool filtra = CharFilterMode != fmNone && !CharFilterList.empty();
  if (!reemplaza && !filtra) return;

  const std::string actual = Texto(text());
  const int caret = CaretPos();
  // Folding runs before filtering, so the filter list is compared with the already folded
  // characters.
  auto aplica = [this](std::string parte) {
    if (CharReplaceMode == rmNoAccents)
      parte = tk::QuitaAcentos(parte);
    else if (CharReplaceMode == rmEnglishChars)
      parte = tk::QuitaAcentosTodo(parte);
    if (!CharFilterList.empty()) {
      if (CharFilterMode == fmAllow)
        parte = tk::FiltraCaracteres(parte, CharFilterList);
      else if (CharFilterMode == fmBan)
        parte = tk::QuitaCaracteres(parte, CharFilterList);
    }
    return parte;
  };
  // Each side is processed on its own so the caret can be placed after the processed left part.
  // For "aXb" with the caret after X (2) and X banned: antes "a", despues "b", and the caret ends
  // at 1.
  const std::string antes = aplica(tk::Izquierda(actual, caret));
  const std::string despues = aplica(tk::QuitaIzquierda(actual, caret));
  const std::string nuevo = antes + despues;
  // An unchanged text keeps its undo history and selection.
  if (nuevo == actual) return;
  // setText emits textChanged again, and FModificado is already set.
  setText(QString::fromStdString(nuevo));
  FijaCaretPos(tk::LongitudTexto(antes));
}

void TEditBD::AplicaFormato() {
  const std::string actual = Texto(text());
  std::string recortado;
  switch (CharTrimMode) {
    case tmLeft: recortado = RecortaIzquierda(actual); break;
    case tmRight: recortado = RecortaDerecha(actual); break;
    case tmBoth: recortado = tk::Recorta(actual); break;
    default: recortado = actual;
  }
  // Trimming comes first so the validators below see the trimmed text; setText runs only when
  // trimming changed something.
  if (recortado != actual) setText(QString::fromStdString(recortado));

  // Each validator colours the text with ColorValido or ColorInvalido. Text kinds are neither
  // checked nor recoloured.
  switch (DataType) {
    case vtqInt: ValidaControlEntero(this, FormatStr, ColorValido, ColorInvalido); break;
    case vtqReal: ValidaControlReal(this, FormatStr, ColorValido, ColorInvalido); break;
    case vtqCurr: ValidaControlMoneda(this, FormatStr, ColorValido, ColorInvalido); break;
    case vtqDateTime: ValidaControlFechaHora(this, FormatStr, ColorValido, ColorInvalido); break;
    case vtqDate: ValidaControlFecha(this, FormatStr, ColorValido, ColorInvalido); break;
    case vtqTime: ValidaControlHora(this, FormatStr, ColorValido, ColorInvalido); break;
    default: break;
  }
  // Only a change not yet sent goes to the grid, so repeated editing-done events without typing
  // send nothing.
  if (FModificado) NotificaCambio();
}

void TEditBD::EditingDone() {
  if (AlTerminarEdicion) AlTerminarEdicion(this);
  // A read-only edit keeps its text exactly as it was shown.
  if (!isReadOnly()) AplicaFormato();
}

int TEditBD::CaretPos() const { return CaracteresDeUnidades(text(), cursorPosition()); }

// Converts back to UTF-16 units so the cursor never lands between the two halves of a surrogate
// pair.
void TEditBD::FijaCaretPos(int caracteres) { setCursorPosition(UnidadesDeCaracteres(text(), caracteres)); }

void TEditBD::keyPressEvent(QKeyEvent* evento) {
  if (EsReal(DataType) && evento->text() == QStringLiteral(".")) {
    // The copy carries Key_Comma and the text ",", so QLineEdit inserts a comma; its acceptance is
    // passed back to the original event.
    QKeyEvent coma(evento->type(), Qt::Key_Comma, evento->modifiers(), QStringLiteral(","), evento->isAutoRepeat(),
                   evento->count());
    QLineEdit::keyPressEvent(&coma);
    evento->setAccepted(coma.isAccepted());
  } else {
    QLineEdit::keyPressEvent(evento);
  }
  // Return and Enter are left ignored by the edit, so a dialog's default button still
  // gets them after the text is formatted.
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) EditingDone();
}

void TEditBD::keyReleaseEvent(QKeyEvent* evento) {
  QLineEdit::keyReleaseEvent(evento);
  // Runs after the release so the typed character is already in the text; keys that changed
  // nothing, such as arrows, leave FModificado clear and skip filtering.
  if (FModificado) AplicaFiltros();
}

void TEditBD::focusOutEvent(QFocusEvent* evento) {
  QLineEdit::focusOutEvent(evento);
  // The edit's own context menu takes the focus for a moment; the user has not left.
  if (evento->reason() != Qt::PopupFocusReason) EditingDone();
}

void TEditBD::TextoCambiado() {
  FModificado = true;
  // While the edit has focus, typed changes wait for EditingDone, whose AplicaFormato sends them.
  // A change made while it has no focus is sent at once.
  if (!FAsignando && !hasFocus()) NotificaCambio();
}

void TEditBD::NotificaCambio() {
  if (GridVinculado) GridVinculado->ControlModificado(this);
  FModificado = false;
}

}  // namespace bd
