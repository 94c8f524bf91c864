/*
 * Binds the settings pages' controls to the stored user options by name: each control's name is a
 * prefix for its kind followed by its settings key, so a key finds its control and a control gives
 * its key. On its first shown event a page fills its controls from the stored options, then
 * colours its score and orb edits by their values. Once ConectaControles has hooked them, the
 * edits store their value when editing ends and the boxes when clicked. Restablecer writes back
 * the default blocks named by words in the page's name and reloads, and closing first finishes the
 * focused edit so its value is kept.
 */
#include "app/paginas_config.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "astro/chart_points.h"
#include "astro/forces.h"
#include "data/gui/edit_bd.h"
#include "data/gui/radio_group.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/qt_strings.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/own_button.h"

namespace {

// ClaveDeControl cuts 9 or 11 characters, these prefixes' lengths, so renaming a prefix means
// changing those counts too.
constexpr std::string_view kPrefijoTxt = "TxtConfig";
constexpr std::string_view kPrefijoOpc = "OpcConfig";
constexpr std::string_view kPrefijoCombo = "ComboConfig";
constexpr std::string_view kPrefijoRadio = "RadioConfig";

std::string Nombre(const QObject* control) { return control->objectName().toStdString(); }

// Both folded (case and accents) before comparing.
bool ContieneSin(std::string_view texto, std::string_view parte) {
  return tk::MayusculasSinAcentos(texto).find(tk::MayusculasSinAcentos(parte)) != std::string::npos;
}

// Case-sensitive prefix test: object names are matched as they are written.
bool Empieza(std::string_view texto, std::string_view prefijo) {
  return texto.size() >= prefijo.size() && texto.compare(0, prefijo.size(), prefijo) == 0;
}

bool EsTipoNumerico(const bd::TEditBD* edit) { return edit->DataType == bd::vtqInt || edit->DataType == bd::vtqReal; }

// A real rounded to even and brought into int range; NaN counts as 0.
int RedondeaAcotado(double x, int minimo, int maximo) {
  // With a range that holds 0, NaN gives 0.
  if (std::isnan(x)) return std::clamp(0, minimo, maximo);
  // Clamping before the cast keeps it within int. In the default rounding mode, nearbyint turns
  // 2.5 into 2 and 3.5 into 4.
  const double r = std::nearbyint(std::clamp(x, static_cast<double>(minimo), static_cast<double>(maximo)));
  return static_cast<int>(r);
}

// Null when the control's form is not a settings page, so callers skip the page's handlers.
TPaginaConfig* PaginaDe(QWidget* control) { return dynamic_cast<TPaginaConfig*>(tk::FormularioPadre(control)); }

// The display format of the pages' edits.
constexpr const char* kFormatoConfig = "0.#";

bool EsTxtNumeroFuerzas(const QWidget* control) { return EsTxtPuntos(control) || EsTxtOrbe(control); }

// A score or orb text typed or stored, read with the range of its edit's kind.
std::optional<double> LeeTextoDeEdit(const bd::TEditBD* edit, std::string_view texto) {
  // Anything that is not a score edit is read as an orb, so callers pass only score or orb edits.
  return EsTxtPuntos(edit) ? astro::LeeTextoPuntos(texto) : astro::LeeTextoOrbe(texto);
}

// What the scoring takes from a score or orb edit's key when it holds `valor`: the number read,
// else the built-in value.
double ValorDeClave(const bd::TEditBD* edit, std::string_view valor) {
  const std::string clave = ClaveDeControl(edit);
  return EsTxtPuntos(edit) ? astro::PuntosDeValorConfig(clave, valor) : astro::OrbeDeValorConfig(clave, valor);
}

// What the scoring takes from a score or orb edit's key now, with the key absent too.
double ValorMotor(const bd::TEditBD* edit) {
  const std::string clave = ClaveDeControl(edit);
  return EsTxtPuntos(edit) ? astro::LeeConfigPuntos(clave) : astro::LeeConfigOrbe(clave);
}

// A number as the pages show and store it: the edit's format with a decimal comma.
std::string TextoDeValor(const bd::TEditBD* edit, double valor) {
  // An edit with no format of its own uses "0.#", at most one decimal.
  const std::string t = tk::FormateaReal(valor, edit->FormatStr.empty() ? kFormatoConfig : edit->FormatStr, false);
  // A negative value that rounds to zero formats as "-0"; it is shown and stored as "0" instead.
  return t == "-0" ? "0" : t;
}

void PonTextoSiDistinto(bd::TEditBD* edit, const std::string& texto) {
  const QString q = tk::Q(texto);
  if (edit->text() != q) edit->setText(q);
}

template <class T>
T* BuscaDeTipo(const QWidget* pagina, std::string_view prefijo, std::string_view clave) {
  // An empty key would otherwise look up a control named by the bare prefix.
  if (!pagina || clave.empty()) return nullptr;
  return dynamic_cast<T*>(tk::FindControl(pagina, std::string(prefijo) + std::string(clave)));
}

}  // namespace

// The whole score, clamped to -6..6, plus 6 is the index: when PuntosEnteros gives 2 the colour is
// kTabla[8], and 6 or more gives kTabla[12].
int ColorPuntos(double valor) {
  // Index 0 is -6; blue-green-red order, as colours are kept.
  static constexpr int kTabla[13] = {0xC8C8FF, 0xD0D0FF, 0xD8D8FF, 0xE0E0FF, 0xE8E8FF, 0xF0F0FF, 0xE4E4E4,
                                     0xF0FFF0, 0xE0FFE0, 0xD0FFD0, 0xC0FFC0, 0xB0FFB0, 0xA0FFA0};
  // The whole number the scoring adds.
  return kTabla[std::clamp(astro::PuntosEnteros(valor), -6, 6) + 6];
}

int ColorOrbe(double orbe) {
  // Orbs far outside any sensible range only change how often the components wrap.
  const int a = RedondeaAcotado(orbe, -1000000, 1000000);
  // n grows as the orb shrinks below 10. Orb 8 gives n = 3, and the colour components 219, 237,
  // 255. Orb 10 or more gives n = 1, and 243, 249, 255. Orb 0 gives n = 11, and 123, 189, 255.
  const int n = std::max(0, 10 - a) + 1;
  // Components are wrapped into 0..255 rather than clamped: orb -20 gives n = 31, 255 - 372 =
  // -117, stored as 139.
  auto modulo = [](int x) { return static_cast<std::uint8_t>(((x % 256) + 256) % 256); };
  return tk::RGBAColor(modulo(255 - 12 * n), modulo(255 - 6 * n), 255);
}

// The edit's active Base colour in the same packed form as ColorPuntos and ColorOrbe.
int ColorFondo(const QWidget* control) {
  const QColor c = control->palette().color(QPalette::Active, QPalette::Base);
  return tk::RGBAColor(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                       static_cast<std::uint8_t>(c.blue()));
}

void PonColorFondo(QWidget* control, int color) { tk::FijaColorFondo(control, color, QPalette::Base); }

// The type must match the prefix: an edit named "TxtConfigPuntosX" gives "PuntosX", but a check
// box with that name gives an empty key. An empty key marks a control that is not a setting;
// ConectaControles and OpcConfigClick skip it.
std::string ClaveDeControl(const QWidget* control) {
  if (!control) return {};
  const std::string nombre = Nombre(control);
  if (dynamic_cast<const bd::TEditBD*>(control) && Empieza(nombre, kPrefijoTxt)) return nombre.substr(9);
  if (dynamic_cast<const QCheckBox*>(control) && Empieza(nombre, kPrefijoOpc)) return nombre.substr(9);
  if (dynamic_cast<const QComboBox*>(control) && Empieza(nombre, kPrefijoCombo)) return nombre.substr(11);
  if (dynamic_cast<const bd::TRadioGroup*>(control) && Empieza(nombre, kPrefijoRadio)) return nombre.substr(11);
  return {};
}

bd::TEditBD* BuscaTxtConfig(const QWidget* pagina, std::string_view clave) {
  return BuscaDeTipo<bd::TEditBD>(pagina, kPrefijoTxt, clave);
}
QComboBox* BuscaComboConfig(const QWidget* pagina, std::string_view clave) {
  return BuscaDeTipo<QComboBox>(pagina, kPrefijoCombo, clave);
}
QCheckBox* BuscaOpcConfig(const QWidget* pagina, std::string_view clave) {
  return BuscaDeTipo<QCheckBox>(pagina, kPrefijoOpc, clave);
}
bd::TRadioGroup* BuscaRadioConfig(const QWidget* pagina, std::string_view clave) {
  return BuscaDeTipo<bd::TRadioGroup>(pagina, kPrefijoRadio, clave);
}

// Tried in this order: edit, combo box, check box, radio group. When a page has controls of
// several kinds for one key, the first kind found wins.
QWidget* BuscaControlDeClave(const QWidget* pagina, std::string_view clave) {
  if (QWidget* c = BuscaTxtConfig(pagina, clave)) return c;
  if (QWidget* c = BuscaComboConfig(pagina, clave)) return c;
  if (QWidget* c = BuscaOpcConfig(pagina, clave)) return c;
  return BuscaRadioConfig(pagina, clave);
}

// These combo boxes store a planet's settings name, which AsignaValorAControl turns into its
// display name through NombrePlanetaDeValor.
bool EsComboPlaneta(const QWidget* control) {
  if (!dynamic_cast<const QComboBox*>(control)) return false;
  const std::string nombre = Nombre(control);
  for (std::string_view p : {"ComboConfigTermino", "ComboConfigDomicilio", "ComboConfigExaltacion",
                             "ComboConfigDecanato", "ComboConfigTriplicidad"})
    if (Empieza(nombre, p)) return true;
  return false;
}

// Case-sensitive, so "TxtConfigpuntos" is not a score edit.
bool EsTxtPuntos(const QWidget* control) {
  return dynamic_cast<const bd::TEditBD*>(control) && Empieza(Nombre(control), "TxtConfigPuntos");
}

bool EsTxtOrbe(const QWidget* control) {
  return dynamic_cast<const bd::TEditBD*>(control) && Empieza(Nombre(control), "TxtConfigOrbe");
}

// False for a null control, a read-only edit, a radio value that is not a plain integer, or an
// unknown control kind; true when the value was applied.
bool AsignaValorAControl(QWidget* control, std::string_view valor) {
  if (!control) return false;
  const QString texto = QString::fromUtf8(valor.data(), static_cast<qsizetype>(valor.size()));
  if (auto* edit = dynamic_cast<bd::TEditBD*>(control)) {
    if (edit->isReadOnly()) return false;
    // A score or orb shows the number the scoring takes, the built-in one for a text it cannot read.
    if (EsTxtNumeroFuerzas(edit))
      PonTextoSiDistinto(edit, TextoDeValor(edit, ValorDeClave(edit, valor)));
    else
      edit->setText(texto);
    return true;
  }
  if (auto* combo = dynamic_cast<QComboBox*>(control)) {
    if (EsComboPlaneta(combo))
      combo->setCurrentText(QString::fromStdString(NombrePlanetaDeValor(valor)));
    else
      combo->setCurrentText(texto);
    const std::string nombre = Nombre(combo);
    // setCurrentText alone does not run the page's combo handler, so house and exaltation combos
    // call it here.
    if (ContieneSin(nombre, "Domicilio") || ContieneSin(nombre, "Exaltacion"))
      if (TPaginaConfig* pagina = PaginaDe(combo)) pagina->ComboConfigChange(combo);
    return true;
  }
  if (auto* caja = dynamic_cast<QCheckBox*>(control)) {
    // A word that is neither true nor false: the built-in value, as the readers take it.
    const auto booleano = [](std::string_view t) -> std::optional<bool> {
      // A word TextoABool can read gives the same result with either default. An unreadable word
      // gives back the default, so the two calls differ and the word counts as no value.
      const bool v = tk::TextoABool(t, false);
      return v == tk::TextoABool(t, true) ? std::optional<bool>(v) : std::nullopt;
    };
    caja->setChecked(astro::LeeValorConfig(ClaveDeControl(caja), valor, booleano).value_or(false));
    // setChecked does not emit clicked: the box's handler runs here.
    if (TPaginaConfig* pagina = PaginaDe(caja)) pagina->OpcConfigClick(caja);
    return true;
  }
  if (auto* radio = dynamic_cast<bd::TRadioGroup*>(control)) {
    // A strict decimal integer, as the index is stored.
    int indice = 0;
    const char* fin = valor.data() + valor.size();
    // Strict: "2" is taken, while "", " 2" and "2a" are refused and the group is left as it was.
    const auto [resto, error] = std::from_chars(valor.data(), fin, indice);
    if (valor.empty() || error != std::errc() || resto != fin) return false;
    radio->FijaItemIndex(indice);
    return true;
  }
  return false;
}

bool FijaValorClave(QWidget* pagina, std::string_view clave, std::string_view valor) {
  return AsignaValorAControl(BuscaControlDeClave(pagina, clave), valor);
}

void GuardaValorClave(std::string_view clave, std::string_view valor) { astro::GuardaConfigSiCambia(clave, valor); }

void GuardaTextoClaves(std::string_view texto) { astro::GuardaBloqueConfig(texto); }

// Two passes. First, each stored option reaches the control of its key. Then each score or orb
// edit whose key has no stored entry (IndiceConfig below 0) shows the scoring's value for an
// absent key.
void CargaValoresPagina(QWidget* pagina) {
  if (!pagina) return;
  // A copy: the handlers store values again, which may touch the cache.
  const std::vector<astro::TAstroConfig> opciones = astro::ListaOpcUsuario();
  for (const astro::TAstroConfig& o : opciones)
    if (QWidget* control = BuscaControlDeClave(pagina, o.Clave)) AsignaValorAControl(control, o.Valor);
  // A score or orb with nothing stored shows the value the scoring takes for an absent key.
  for (QWidget* control : tk::ListaControlesHijos(pagina))
    if (EsTxtNumeroFuerzas(control) && astro::IndiceConfig(ClaveDeControl(control)) < 0) {
      // EsTxtNumeroFuerzas has already matched a bd::TEditBD.
      auto* edit = static_cast<bd::TEditBD*>(control);
      if (!edit->isReadOnly()) PonTextoSiDistinto(edit, TextoDeValor(edit, ValorMotor(edit)));
    }
}

// Only score and orb edits are coloured; every other control keeps its background.
void ColoreaPagina(QWidget* pagina) {
  if (!pagina) return;
  for (QWidget* control : tk::ListaControlesHijos(pagina)) {
    auto* edit = dynamic_cast<bd::TEditBD*>(control);
    if (!edit) continue;
    if (EsTxtPuntos(edit))
      ColoreaTxtPuntos(edit);
    else if (EsTxtOrbe(edit))
      ColoreaTxtOrbe(edit);
  }
}

// Edits whose data type is not a number are left uncoloured; a disabled edit gets
// kColorDeshabilitado.
void ColoreaTxtPuntos(bd::TEditBD* edit) {
  if (!edit || !EsTipoNumerico(edit)) return;
  PonColorFondo(edit, edit->isEnabled() ? ColorPuntos(edit->Valor().ComoReal()) : kColorDeshabilitado);
}

void ColoreaTxtOrbe(bd::TEditBD* edit) {
  if (!edit || !EsTipoNumerico(edit)) return;
  const std::string nombre = Nombre(edit);
  // An edit whose name contains "cazimi", in any case or accents, is coloured as orb 0 whatever it
  // holds.
  PonColorFondo(edit, ColorOrbe(ContieneSin(nombre, "cazimi") ? 0.0 : edit->Valor().ComoReal()));
  std::string clave = ClaveDeControl(edit);
  const std::size_t pos = tk::MayusculasSinAcentos(clave).find("ORBE");
  if (pos == std::string::npos) return;
  // The key's partil box swaps "Orbe" for "Partil": a key "OrbeConjuncion" looks for the check box
  // "OpcConfigPartilConjuncion". Without such a box the edit keeps its enabled state.
  clave.replace(pos, 4, "Partil");
  QCheckBox* partil = BuscaOpcConfig(tk::FormularioPadre(edit), clave);
  if (!partil) return;
  edit->setEnabled(!partil->isChecked());
  // Drawn after the orb colour, so a checked partil box leaves the edit disabled and grey.
  if (partil->isChecked()) PonColorFondo(edit, kColorDeshabilitado);
}

// Words in the page's object name, ignoring case and accents, pick its blocks. A name with several
// words gets all their blocks in table order, and "domicilio" alone gives two. A name with none
// gives an empty list, so a reset only reloads the page.
std::vector<astro::TBloqueConfig> BloquesDePagina(std::string_view nombrePagina) {
  struct Palabra {
    std::string_view palabra;
    std::vector<astro::TBloqueConfig> bloques;
  };
  static const Palabra kPalabras[] = {
      {"decanato", {astro::bcDecanatos}},
      {"domicilio", {astro::bcDomicilios, astro::bcExaltaciones}},
      {"orbes", {astro::bcOrbes}},
      {"otros", {astro::bcInterruptores}},
      {"puntos", {astro::bcPuntos}},
      {"terminos", {astro::bcTerminos}},
      {"triplicidad", {astro::bcTriplicidades}},
  };
  std::vector<astro::TBloqueConfig> r;
  for (const Palabra& p : kPalabras)
    if (ContieneSin(nombrePagina, p.palabra)) r.insert(r.end(), p.bloques.begin(), p.bloques.end());
  return r;
}

bool PreguntaRestablecerPagina(QWidget* pagina, unsigned char tipo) {
  const std::string pregunta =
      QCoreApplication::translate("TPaginaConfig",
                                  "¿Quieres BORRAR todas las configuraciones de esta página y \r\n"
                                  "restablecer las opciones originales?")
          .toStdString();
  const std::string titulo = QCoreApplication::translate("TPaginaConfig", "Confirmar").toStdString();
  return tk::PreguntaSiNo(pagina, pregunta, titulo, tipo);
}

void RestablecePagina(QWidget* pagina) {
  if (!pagina) return;
  // The defaults are written before reloading, so the controls then show the restored values and
  // their colours.
  for (astro::TBloqueConfig b : BloquesDePagina(Nombre(pagina)))
    astro::GuardaBloqueConfig(astro::BloqueConfigPorDefecto(b));
  CargaValoresPagina(pagina);
  ColoreaPagina(pagina);
}

std::string NombrePlanetaDeValor(std::string_view valor) {
  // An empty value and "x" or "X" pass through unchanged; any other value is read as a planet's
  // settings name and shown by its display name.
  if (valor.empty() || valor == "x" || valor == "X") return std::string(valor);
  return astro::NombreAstro(astro::AstroDeNomConfig(valor));
}

TEtiquetaCaja::TEtiquetaCaja(QCheckBox* caja, QWidget* padre) : QLabel(padre), FCaja(caja) {
  setWordWrap(true);
  setBuddy(caja);
}

// A release anywhere over the label clicks its box, which emits clicked, so the page stores the
// box's value as if the box itself were clicked. A disabled box is left alone.
void TEtiquetaCaja::mouseReleaseEvent(QMouseEvent* evento) {
  QLabel::mouseReleaseEvent(evento);
  if (FCaja->isEnabled()) FCaja->click();
}

// The texts of every page's own buttons.
constexpr const char* kTextosBotones[] = {QT_TRANSLATE_NOOP("TPaginaConfig", "Restablecer"),
                                          QT_TRANSLATE_NOOP("TPaginaConfig", "Salir")};

TPaginaConfig::TPaginaConfig(QWidget* padre) : TFormTraducible<QDialog>(padre) {
  // A modal dialog with only a title, a system menu and a close button.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setModal(true);
}

// The edits' callbacks capture this page; they are cleared first so none of them runs against the
// page while it is being destroyed.
TPaginaConfig::~TPaginaConfig() {
  for (QWidget* control : tk::ListaControlesHijos(this))
    if (auto* edit = dynamic_cast<bd::TEditBD*>(control)) edit->AlTerminarEdicion = nullptr;
}

void TPaginaConfig::PonTexto(QWidget* control, const char* contexto, const char* texto) {
  // Only recorded. Each TraduceTextos call translates every recorded text and applies it again.
  FTextos.push_back({control, contexto, texto});
}

void TPaginaConfig::TraduceTextos() {
  for (const TextoDiseno& t : FTextos) {
    // A line break in the page texts is CR LF; a label breaks at LF.
    const QString texto = QCoreApplication::translate(t.contexto, t.texto).replace("\r\n", "\n");
    // The page itself gets the title. Labels, buttons, group boxes and line edits get their text.
    // Any other kind of control is skipped.
    if (t.control == this)
      setWindowTitle(texto);
    else if (auto* etiqueta = dynamic_cast<QLabel*>(t.control))
      etiqueta->setText(texto);
    else if (auto* boton = dynamic_cast<QAbstractButton*>(t.control))
      boton->setText(texto);
    else if (auto* grupo = dynamic_cast<QGroupBox*>(t.control))
      grupo->setTitle(texto);
    else if (auto* edit = dynamic_cast<QLineEdit*>(t.control))
      edit->setText(texto);
  }
}

bd::TEditBD* TPaginaConfig::NuevoTxtConfig(QWidget* padre, const std::string& nombre) {
  // The name must be "TxtConfig" followed by the key for ClaveDeControl to find its key. The edit
  // is hooked later, by ConectaControles.
  auto* edit = new bd::TEditBD(padre);
  edit->setObjectName(QString::fromStdString(nombre));
  edit->setAlignment(Qt::AlignCenter);
  edit->setFixedSize(32, 19);
  edit->setTextMargins(0, 0, 0, 0);
  edit->DataType = bd::vtqReal;
  edit->FormatStr = kFormatoConfig;
  return edit;
}

QWidget* TPaginaConfig::NuevaFilaBotones() {
  auto* fila = new QWidget(this);
  auto* disposicion = new QHBoxLayout(fila);
  disposicion->setContentsMargins(0, 0, 0, 0);
  auto* reset = new tk::TBotonQuz(fila);
  reset->setObjectName("BotonResetConfig");
  PonTexto(reset, "TPaginaConfig", kTextosBotones[0]);
  auto* salir = new tk::TBotonQuz(fila);
  salir->setObjectName("BotonSalir");
  PonTexto(salir, "TPaginaConfig", kTextosBotones[1]);
  for (QPushButton* b : {static_cast<QPushButton*>(reset), static_cast<QPushButton*>(salir)}) {
    // Without auto-default, Enter in an edit presses neither Restablecer nor Salir.
    b->setAutoDefault(false);
    b->setMinimumSize(100, 27);
  }
  disposicion->addStretch(1);
  disposicion->addWidget(reset);
  disposicion->addWidget(salir);
  connect(reset, &QPushButton::clicked, this, [this] { BotonResetConfigClick(); });
  // close() on a QDialog ends in done(), so the focused edit is finished first.
  connect(salir, &QPushButton::clicked, this, [this] { close(); });
  return fila;
}

void TPaginaConfig::OpcConfigClick(QCheckBox* caja) {
  const std::string clave = ClaveDeControl(caja);
  // A control without a key stores nothing.
  if (!clave.empty()) GuardaValorClave(clave, caja->isChecked() ? "1" : "0");
}

void TPaginaConfig::TxtConfigExit(bd::TEditBD* edit) {
  const std::string clave = ClaveDeControl(edit);
  // Non-numeric settings store the text just as typed.
  if (!EsTxtNumeroFuerzas(edit)) {
    if (!clave.empty()) GuardaValorClave(clave, edit->text().toStdString());
    return;
  }
  const double actual = ValorMotor(edit);
  // Read with its kind's range: scores -999..999, orbs 0..30.
  std::optional<double> nuevo = LeeTextoDeEdit(edit, edit->text().toStdString());
  // Shown and stored in the page's format, whose rounding may leave the range.
  if (nuevo) nuevo = LeeTextoDeEdit(edit, TextoDeValor(edit, *nuevo));
  // A refused text gives way to the last good value.
  PonTextoSiDistinto(edit, TextoDeValor(edit, nuevo.value_or(actual)));
  if (EsTxtPuntos(edit))
    ColoreaTxtPuntos(edit);
  else
    ColoreaTxtOrbe(edit);
  // A refused text stores nothing; the user gets the range warning.
  if (!nuevo) {
    AvisaValorRechazado(edit);
    return;
  }
  // An unchanged value writes nothing, so leaving an edit after a failed write does not fail
  // again; a key whose last write failed is written again, since the file still lacks it.
  if (*nuevo != actual || astro::ConfigSinEscribir(clave)) GuardaValorClave(clave, edit->text().toStdString());
}

void TPaginaConfig::AvisaValorRechazado(bd::TEditBD* edit) {
  const QString texto =
      EsTxtPuntos(edit)
          ? QCoreApplication::translate("TPaginaConfig", "La puntuación debe ser un número entre -999 y 999.")
          : QCoreApplication::translate("TPaginaConfig", "El orbe debe ser un número entre 0 y 30.");
  // The range named in the message matches LeeTextoDeEdit's checks for each kind.
  tk::MsgAviso(this, texto.toStdString(),
               QCoreApplication::translate("TPaginaConfig", "Valor no válido").toStdString());
}

void TPaginaConfig::CargaSiPrimeraVez() {
  // Only the first show loads the stored values. Later shows keep what the controls hold, unsaved
  // edits included.
  if (!FPrimeraVez) return;
  CargaValoresPagina(this);
  ColoreaPagina(this);
  FPrimeraVez = false;
}

void TPaginaConfig::BotonResetConfigClick() {
  // Nothing is reset unless the question is answered yes.
  if (PreguntaRestablecerPagina(this, /*tipo=*/3)) RestablecePagina(this);
}

void TPaginaConfig::TerminaEdicion() {
  // The Tab makes the focused edit finish its editing, which stores its value.
  if (QWidget* foco = QApplication::focusWidget(); foco && isAncestorOf(foco)) {
    tk::PulsaTab();
    QCoreApplication::processEvents();
  }
}

// Must run after the page's controls exist. Only controls with a key are hooked: edits through
// AlTerminarEdicion and check boxes through clicked. Combo boxes and radio groups are not hooked
// here.
void TPaginaConfig::ConectaControles() {
  for (QWidget* control : tk::ListaControlesHijos(this)) {
    if (ClaveDeControl(control).empty()) continue;
    if (auto* edit = dynamic_cast<bd::TEditBD*>(control)) {
      edit->AlTerminarEdicion = [this](bd::TEditBD* e) { TxtConfigExit(e); };
    } else if (auto* caja = dynamic_cast<QCheckBox*>(control)) {
      connect(caja, &QCheckBox::clicked, this, [this, caja](bool) { OpcConfigClick(caja); });
    }
  }
}

void TPaginaConfig::showEvent(QShowEvent* evento) {
  // Spontaneous show events, such as a restore from the window system, do not reload.
  if (!evento->spontaneous()) CargaSiPrimeraVez();
  TFormTraducible<QDialog>::showEvent(evento);
}

// Every way of closing the dialog (Salir, the title bar, Escape) ends here.
void TPaginaConfig::done(int resultado) {
  // Without this step, a value typed just before Escape or the title bar's close would never reach
  // the settings.
  TerminaEdicion();
  TFormTraducible<QDialog>::done(resultado);
}
