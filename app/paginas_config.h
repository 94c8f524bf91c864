#pragma once
// The engine of the settings pages. A page holds no list of its keys: a control edits the
// setting whose key is its name without its prefix ("TxtConfigOrbeCombusto" edits
// "OrbeCombusto"):
//   "TxtConfig"   bd::TEditBD      the edit's text
//   "OpcConfig"   QCheckBox        "1" checked, "0" not
//   "ComboConfig" QComboBox        the text (body names stored canonical by GuardaConfig)
//   "RadioConfig" bd::TRadioGroup  the item index
// The engine fills a page from the settings cache, stores each edit at once, tints score and
// orb edits and restores a page's built-in defaults.

#include <QDialog>
#include <QLabel>
#include <string>
#include <string_view>
#include <vector>

#include "astro/settings_store.h"
#include "toolkit/gui/translator.h"

class QCheckBox;
class QMouseEvent;
class QComboBox;
class QWidget;

namespace bd {
class TEditBD;
class TRadioGroup;
}  // namespace bd

// A wrapped caption beside a check box: a click on it clicks the box.
class TEtiquetaCaja : public QLabel {
 public:
  TEtiquetaCaja(QCheckBox* caja, QWidget* padre);

 protected:
  void mouseReleaseEvent(QMouseEvent* evento) override;

 private:
  QCheckBox* FCaja;
};

// A settings page: the controls' handlers the engine runs after putting a value in, and the
// first-show load. The engine finds the page as the control's window.
class TPaginaConfig : public tk::TFormTraducible<QDialog> {
 public:
  explicit TPaginaConfig(QWidget* padre = nullptr);
  // The edits' handlers are dropped first: a focused edit finishes its editing as the
  // window's children go, when this page is no longer there to handle it.
  ~TPaginaConfig() override;

  // A check box's click: stores its value, then updates what depends on it.
  virtual void OpcConfigClick(QCheckBox* caja);
  // A combo's change (the dignity pages show detriment and fall from it).
  virtual void ComboConfigChange(QComboBox*) {}
  // An edit's editing done: its text stored under its key when it changed. A score or orb is
  // first checked: a text that is no number or lies outside its range is refused with a box and
  // the edit shows the value the scoring keeps; a good one shows and is stored with a decimal
  // comma in the page's format. Then the edit is tinted.
  virtual void TxtConfigExit(bd::TEditBD* edit);

  // Set when the page is made, cleared by its first show.
  bool PrimeraVez() const { return FPrimeraVez; }
  // The first-show step: fills and tints the page once.
  virtual void CargaSiPrimeraVez();

  // "Restablecer": asks, and on yes restores the page's defaults.
  virtual void BotonResetConfigClick();
  // "Salir", and any other close: the focused edit finishes its editing first.
  void TerminaEdicion();

 protected:
  void showEvent(QShowEvent* evento) override;
  void done(int resultado) override;
  // Connects every "TxtConfig" edit's editing done and every "OpcConfig" box's click.
  void ConectaControles();
  // The box telling that a score or orb text was refused, with its range.
  void AvisaValorRechazado(bd::TEditBD* edit);
  // Remembers a Spanish text (caption, label, button, group title, header edit; the window's
  // caption for the page itself) under the page class's context; TraduceTextos sets them all again.
  void PonTexto(QWidget* control, const char* contexto, const char* texto);
  void TraduceTextos() override;
  // A settings edit: centred, 32 x 19, real with the format "0.#".
  bd::TEditBD* NuevoTxtConfig(QWidget* padre, const std::string& nombre);
  // The "Restablecer" (BotonResetConfig) and "Salir" (BotonSalir) buttons, connected.
  QWidget* NuevaFilaBotones();

 private:
  struct TextoDiseno {
    QWidget* control;
    const char* contexto;
    const char* texto;
  };
  std::vector<TextoDiseno> FTextos;
  bool FPrimeraVez = true;
};

// Background colours (0xBBGGRR).
inline constexpr int kColorDeshabilitado = 0x808080;
// The score tint of a value: the whole number the scoring adds (astro::PuntosEnteros), limited
// to -6..6.
int ColorPuntos(double valor);
// The orb tint of an orb: red 255 - 12n, green 255 - 6n (each mod 256), blue 255, with
// n = max(0, 10 - a) + 1, a the orb rounded to even.
int ColorOrbe(double orbe);
// The background colour of a control (its palette's base) and setting it in every state.
int ColorFondo(const QWidget* control);
void PonColorFondo(QWidget* control, int color);

// The key of a control of one of the four prefixes and kinds; empty for any other control.
std::string ClaveDeControl(const QWidget* control);
// The page's control named prefix + key when it exists and is of the prefix's kind; null
// otherwise, and for an empty key.
bd::TEditBD* BuscaTxtConfig(const QWidget* pagina, std::string_view clave);
QComboBox* BuscaComboConfig(const QWidget* pagina, std::string_view clave);
QCheckBox* BuscaOpcConfig(const QWidget* pagina, std::string_view clave);
bd::TRadioGroup* BuscaRadioConfig(const QWidget* pagina, std::string_view clave);
// The first found of the four, in that order.
QWidget* BuscaControlDeClave(const QWidget* pagina, std::string_view clave);

// Combos whose values are body names.
bool EsComboPlaneta(const QWidget* control);
// Score edits ("TxtConfigPuntos...") and orb edits ("TxtConfigOrbe...").
bool EsTxtPuntos(const QWidget* control);
bool EsTxtOrbe(const QWidget* control);

// Puts a stored value into a control and runs its page's handler as a user's change would;
// false when the control is not one of the four kinds, is read-only, or the value does not
// fit (a non-integer for a radio group). A score or orb edit shows the number the scoring takes
// from the value, and a check box the switch the readers take: the built-in one (the key's
// first-run default) when the value cannot be read.
bool AsignaValorAControl(QWidget* control, std::string_view valor);
bool FijaValorClave(QWidget* pagina, std::string_view clave, std::string_view valor);
// astro::GuardaConfigSiCambia: nothing is written when the settings hold that value already
// and its key is not unwritten, so re-storing what a page shows never fails twice on an
// unwritable file, and a key whose write failed is written at its next edit.
void GuardaValorClave(std::string_view clave, std::string_view valor);
// Every "Key=Value" line stored, with one rewrite of the file and at most one error box.
void GuardaTextoClaves(std::string_view texto);
// Every cached option, in cache order, whose key has a control on the page goes into it; then
// every score or orb edit whose key is not cached shows what the scoring takes for it.
void CargaValoresPagina(QWidget* pagina);
// ColoreaTxtPuntos on every score edit and ColoreaTxtOrbe on every orb edit, in control order.
void ColoreaPagina(QWidget* pagina);
// Only for edits of integer or real type: the score tint when enabled, grey when not.
void ColoreaTxtPuntos(bd::TEditBD* edit);
// Only for edits of integer or real type: the orb tint (the cazimi edit always bluest); then,
// when the window has the partil box of the orb, the edit is enabled exactly when the box is
// not checked, and grey when it is.
void ColoreaTxtOrbe(bd::TEditBD* edit);
// The default blocks a page name selects, in writing order.
std::vector<astro::TBloqueConfig> BloquesDePagina(std::string_view nombrePagina);
// The reset question every page asks before RestablecePagina, with the box kind `tipo` of
// tk::PreguntaSiNo (the dignity pages' warning, the others' question); true on yes.
bool PreguntaRestablecerPagina(QWidget* pagina, unsigned char tipo);
// Stores the page's default blocks, then fills and tints it again.
void RestablecePagina(QWidget* pagina);
// The display name of the body of a stored value; empty, "x" and "X" come back as they are.
std::string NombrePlanetaDeValor(std::string_view valor);
