/*
 * Builds the terms page as a grid with a header row and one row per sign. Each of the five terms
 * takes a start cell, an end cell and a ruler combo. Starts and term 5's end are fixed "TxtFijo"
 * cells, while the ends of terms 1-4 are editable "TxtConfig" edits, and every name encodes the
 * sign and the term digit. EditTermino, NumeroTermino and BaseDeNombre rebuild sibling names from
 * an edit's name, so AjustaFinTermino can push neighbouring limits and keep a sign's terms
 * contiguous and increasing. The preset buttons and reset load values, then run that cascade over
 * every editable end.
 */
#include "app/form_config_terminos.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/paginas_dignidad.h"
#include "astro/chart_points.h"
#include "astro/settings_store.h"
#include "data/gui/edit_bd.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/own_button.h"

namespace {

// Translation context for PonTexto; it matches the context given to QT_TRANSLATE_NOOP.
constexpr const char* kContexto = "TFormConfigTerminos";
constexpr const char* kTitulo = QT_TRANSLATE_NOOP("TFormConfigTerminos", "Términos");
constexpr const char* kSigno = QT_TRANSLATE_NOOP("TFormConfigTerminos", "Signo");
constexpr const char* kTerminos[5] = {
    QT_TRANSLATE_NOOP("TFormConfigTerminos", "1er término"), QT_TRANSLATE_NOOP("TFormConfigTerminos", "2º término"),
    QT_TRANSLATE_NOOP("TFormConfigTerminos", "3er término"), QT_TRANSLATE_NOOP("TFormConfigTerminos", "4º término"),
    QT_TRANSLATE_NOOP("TFormConfigTerminos", "5º término")};
constexpr const char* kDoroteo = QT_TRANSLATE_NOOP("TFormConfigTerminos", "Tabla de Doroteo");
constexpr const char* kPtolomeo = QT_TRANSLATE_NOOP("TFormConfigTerminos", "Tabla de Ptolomeo");

// The term rulers, in the combos' order.
constexpr std::initializer_list<int> kRegentes = {astro::ptMercurio, astro::ptVenus, astro::ptMarte, astro::ptJupiter,
                                                  astro::ptSaturno};

// Row height shared by every cell and combo, so all rows line up.
constexpr int kAltoFila = 19;

std::string Nombre(const QObject* o) { return o->objectName().toStdString(); }

// "TxtConfigTerminoAries1fin" -> "TxtConfigTerminoAries".
std::string BaseDeNombre(std::string_view nombre) {
  // Drops the term digit and "fin"/"ini" (four characters). A name shorter than four gives an
  // empty base.
  return std::string(nombre.substr(0, nombre.size() >= 4 ? nombre.size() - 4 : 0));
}

void QuitaPrimera(std::string& texto, std::string_view parte) {
  // Erases only the first match and leaves the text unchanged when there is none.
  if (const std::size_t pos = texto.find(parte); pos != std::string::npos) texto.erase(pos, parte.size());
}

void PonEntero(bd::TEditBD* edit, int valor) { edit->setText(QString::number(valor)); }

}  // namespace

TFormConfigTerminos::TFormConfigTerminos(QWidget* padre) : TPaginaConfig(padre) {
  setObjectName("FormConfigTerminos");
  PonTexto(this, kContexto, kTitulo);

  // Column 0 holds the sign, and term n uses columns 1+4(n-1) to 3+4(n-1); columns 4, 8, 12 and 16
  // are gaps. For example, term 2 uses 5, 6 and 7.
  auto* rejilla = new QGridLayout;
  rejilla->setHorizontalSpacing(1);
  rejilla->setVerticalSpacing(2);
  auto etiqueta = [this](const QString& nombre, const char* texto) {
    auto* e = new QLabel(this);
    e->setObjectName(nombre);
    e->setAlignment(Qt::AlignCenter);
    PonTexto(e, kContexto, texto);
    return e;
  };
  rejilla->addWidget(etiqueta("etqSignoTermino", kSigno), 0, 0);
  for (int n = 1; n <= 5; ++n)
    rejilla->addWidget(etiqueta(QString("etqTermino%1").arg(n), kTerminos[n - 1]), 0, 1 + 4 * (n - 1), 1, 3);

  auto limite = [this](const std::string& nombre, int color, bool fijo) {
    // Fixed cells come from NuevaCelda, editable ends are plain TEditBD styled to match, and both
    // hold integers in a 22 px wide cell.
    auto* e = fijo ? NuevaCelda(this, QString::fromStdString(nombre), color, Qt::AlignCenter) : new bd::TEditBD(this);
    if (!fijo) {
      e->setObjectName(QString::fromStdString(nombre));
      e->setAlignment(Qt::AlignCenter);
      e->setTextMargins(0, 0, 0, 0);
      PonColorCelda(e, color);
    }
    e->DataType = bd::vtqInt;
    e->FormatStr = "0.#";
    e->setFixedSize(22, kAltoFila);
    return e;
  };
  for (int s = 0; s < 12; ++s) {
    const std::string signo = astro::NomConfigSigno(s);
    const int color = ColorFilaSigno(s);
    // Row 0 holds the headers, so sign s goes in row s+1.
    const int fila = s + 1;
    bd::TEditBD* cabeza =
        NuevaCelda(this, QString::fromStdString("Txt" + signo), color, Qt::AlignLeft | Qt::AlignVCenter);
    cabeza->setFixedHeight(kAltoFila);
    cabeza->setFixedWidth(78);
    rejilla->addWidget(cabeza, fila, 0);
    for (int n = 1; n <= 5; ++n) {
      const std::string num = std::to_string(n);
      const int columna = 1 + 4 * (n - 1);
      rejilla->addWidget(limite("TxtFijoTermino" + signo + num + "ini", kColorFijo, true), fila, columna);
      // Only the ends of terms 1-4 are editable; term 5's end is a fixed cell.
      rejilla->addWidget(n < 5 ? limite("TxtConfigTermino" + signo + num + "fin", color, false)
                               : limite("TxtFijoTermino" + signo + "5fin", kColorFijo, true),
                         fila, columna + 1);
      QComboBox* combo =
          NuevoComboAstros(this, QString::fromStdString("ComboConfigTermino" + signo + "Planeta" + num), color, true);
      combo->setFixedHeight(kAltoFila);
      combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      // activated fires only on a user's choice, so refilling the items in TraduceTextos stores
      // nothing.
      connect(combo, &QComboBox::activated, this, [this, combo](int) { ComboConfigTerminoSignoPlanetaNChange(combo); });
      rejilla->addWidget(combo, fila, columna + 2);
    }
  }
  // A little room between the terms.
  for (int n = 1; n < 5; ++n) rejilla->setColumnMinimumWidth(4 * n, 3);
  // Only the combo columns (3, 7, 11, 15, 19) take the spare width.
  for (int n = 0; n < 5; ++n) rejilla->setColumnStretch(3 + 4 * n, 1);

  QWidget* botones = NuevaFilaBotones();
  auto* filaBotones = static_cast<QHBoxLayout*>(botones->layout());
  // The presets go in at positions 0 and 1, ahead of the row's existing buttons.
  auto preset = [&](const char* nombre, const char* texto, int posicion) {
    auto* b = new tk::TBotonQuz(botones);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    b->setMinimumSize(120, 27);
    PonTexto(b, kContexto, texto);
    filaBotones->insertWidget(posicion, b);
    return b;
  };
  tk::TBotonQuz* doroteo = preset("BotonDoroteo", kDoroteo, 0);
  tk::TBotonQuz* ptolomeo = preset("BotonPtolomeo", kPtolomeo, 1);
  connect(doroteo, &QPushButton::clicked, this, [this] { BotonDoroteoClick(); });
  connect(ptolomeo, &QPushButton::clicked, this, [this] { BotonPtolomeoClick(); });

  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(8, 8, 8, 8);
  principal->setSpacing(6);
  principal->addLayout(rejilla);
  // The stretch keeps the buttons at the bottom when the page is taller than the grid.
  principal->addStretch(1);
  principal->addWidget(botones);

  ConectaControles();
  TraduceTextos();
  resize(kAnchoDiseno, kAltoDiseno);
}

std::string TFormConfigTerminos::TablaDoroteo() { return astro::BloqueConfigPorDefecto(astro::bcTerminos); }

std::string TFormConfigTerminos::TablaPtolomeo() { return astro::TablaTerminos(astro::ttPtolomeo); }

void TFormConfigTerminos::CargaSiPrimeraVez() {
  // Read before the base load so the cascade runs only when this call did the first fill.
  const bool primera = PrimeraVez();
  TPaginaConfig::CargaSiPrimeraVez();
  if (primera) AjustaTodosTerminos();
}

void TFormConfigTerminos::BotonResetConfigClick() {
  if (!PreguntaRestablecerPagina(this, /*tipo=*/0)) return;
  RestablecePagina(this);
  // The restored values then pass through the cascade, storing nothing.
  AjustaTodosTerminos();
}

void TFormConfigTerminos::BotonDoroteoClick() {
  CargaTablaTerminos(tk::Traduce("scargartabladoroteo", "¿Quieres cargar la tabla de Doroteo?"), TablaDoroteo());
}

void TFormConfigTerminos::BotonPtolomeoClick() {
  CargaTablaTerminos(tk::Traduce("scargartablaptolomeo", "¿Quieres cargar la tabla de Ptolomeo?"), TablaPtolomeo());
}

void TFormConfigTerminos::CargaTablaTerminos(const std::string& pregunta, const std::string& tabla) {
  const std::string texto =
      pregunta + "\n" + tk::Traduce("svaloresactualesperderan", "Los valores actuales se perderán.");
  const std::string titulo = QCoreApplication::translate("TPaginaConfig", "Confirmar").toStdString();
  // On "no" the page and the settings stay as they are.
  if (!tk::PreguntaSiNo(this, texto, titulo, /*tipo=*/3)) return;
  // Each line splits at its first '=', so a value may itself contain '='; lines without '=' are
  // skipped.
  for (const std::string& linea : tk::DivideLineas(tabla)) {
    const std::size_t igual = linea.find('=');
    if (igual != std::string::npos) FijaValorClave(this, linea.substr(0, igual), linea.substr(igual + 1));
  }
  // Evens out the loaded limits on the page, then stores the table text as given.
  AjustaTodosTerminos();
  GuardaTextoClaves(tabla);
}

// Example with base "TxtConfigTerminoAries": (3, end) gives "TxtConfigTerminoAries3fin", (2,
// start) gives "TxtFijoTerminoAries2ini" and (5, end) gives "TxtFijoTerminoAries5fin". The 9 is
// the length of "TxtConfig".
bd::TEditBD* TFormConfigTerminos::EditTermino(std::string_view base, int n, bool inicio) const {
  std::string nombre(base);
  if (n > 4 || inicio)
    if (const std::size_t pos = nombre.find("TxtConfig"); pos != std::string::npos) nombre.replace(pos, 9, "TxtFijo");
  nombre += std::to_string(n) + (inicio ? "ini" : "fin");
  return BuscaEdit(this, nombre);
}

// Example: "TxtConfigTerminoAries3fin" gives 3.
int TFormConfigTerminos::NumeroTermino(std::string_view nombre) {
  if (nombre.size() < 4) return -1;
  const char c = nombre[nombre.size() - 4];
  return c >= '0' && c <= '9' ? c - '0' : -1;
}

// Example: term 2's end is set to 15 while term 3 ends at 12. Term 3 then starts at 16, its end is
// pushed to 16, and the cascade carries on from term 3. If instead term 2's end drops to 5 below
// its start of 8, the start becomes 5, term 1's end becomes 4, and the cascade runs at term 1.
void TFormConfigTerminos::AjustaFinTermino(std::string_view base, int n, bool guardar) {
  // Term 5's end is fixed at 29; the cascade never reaches it.
  if (n < 1 || n > 4) return;
  bd::TEditBD* fin = EditTermino(base, n, false);
  if (!fin) return;
  // n..32-n means term 1's end lies in 1..31 and term 4's in 4..28.
  const int v = tk::LimitaEntero(fin->ValorInt(0), n, 32 - n);
  PonEntero(fin, v);
  if (guardar) {
    const std::string clave = ClaveDeControl(fin);
    // Stored only when the edit maps to a settings key.
    if (!clave.empty()) GuardaValorClave(clave, fin->text().toStdString());
  }
  // The next start is always this end plus one, so no gap or overlap remains.
  if (bd::TEditBD* inicioSiguiente = EditTermino(base, n + 1, true)) PonEntero(inicioSiguiente, v + 1);
  // A later end moves only when it falls below its new start. The recursion stops once it reaches
  // term 5, which the guard rejects.
  if (bd::TEditBD* finSiguiente = EditTermino(base, n + 1, false); finSiguiente && finSiguiente->ValorInt(0) < v + 1) {
    PonEntero(finSiguiente, v + 1);
    AjustaFinTermino(base, n + 1, guardar);
  }
  bd::TEditBD* inicio = EditTermino(base, n, true);
  // Term 1 has no earlier end, so at n = 1 only its start is changed.
  if (inicio && v < inicio->ValorInt(0)) {
    PonEntero(inicio, v);
    if (n > 1)
      if (bd::TEditBD* finAnterior = EditTermino(base, n - 1, false)) {
        PonEntero(finAnterior, v - 1);
        AjustaFinTermino(base, n - 1, guardar);
      }
  }
}

void TFormConfigTerminos::AjustaTodosTerminos() {
  // Fixed cells start with "TxtFijo" and are skipped. Names without a term digit give -1, which
  // AjustaFinTermino ignores.
  for (QWidget* control : tk::ListaControlesHijos(this)) {
    auto* edit = dynamic_cast<bd::TEditBD*>(control);
    if (!edit) continue;
    const std::string nombre = Nombre(edit);
    if (nombre.rfind("TxtConfig", 0) == 0) AjustaFinTermino(BaseDeNombre(nombre), NumeroTermino(nombre), false);
  }
}

void TFormConfigTerminos::TxtTerminoEditingDone(bd::TEditBD* edit) {
  const std::string nombre = Nombre(edit);
  const int n = NumeroTermino(nombre);
  // Storing is on here, unlike for presets and reset.
  if (n >= 1 && n <= 4) AjustaFinTermino(BaseDeNombre(nombre), n, true);
}

// Leaving an edit runs the same stored cascade.
void TFormConfigTerminos::TxtConfigExit(bd::TEditBD* edit) { TxtTerminoEditingDone(edit); }

// Example: "ComboConfigTerminoAriesPlaneta3" becomes "Aries3", then digit '3' and sign "Aries". A
// name whose last character is not a digit, or whose rest is no sign, stores nothing.
void TFormConfigTerminos::ComboConfigTerminoSignoPlanetaNChange(QComboBox* combo) {
  std::string resto = Nombre(combo);
  QuitaPrimera(resto, "ComboConfigTermino");
  QuitaPrimera(resto, "Planeta");
  if (resto.empty()) return;
  const char n = resto.back();
  resto.pop_back();
  int signo = 0;
  if (n < '0' || n > '9' || !astro::SignoDeNomConfig(resto, signo)) return;
  const std::string texto = combo->currentText().toStdString();
  // Text that names no body is not stored.
  if (astro::AstroDeNombre(texto) == 0) return;
  const std::string clave = ClaveDeControl(combo);
  if (!clave.empty()) GuardaValorClave(clave, texto);
}

void TFormConfigTerminos::TraduceTextos() {
  TPaginaConfig::TraduceTextos();
  // After the base translation, sign names follow the language. The outer limits are set to 0 and
  // 29, and each combo is refilled with the five rulers and no X entry.
  for (int s = 0; s < 12; ++s) {
    const std::string signo = astro::NomConfigSigno(s);
    if (auto* cabeza = BuscaEdit(this, "Txt" + signo)) cabeza->setText(QString::fromStdString(astro::NombreSigno(s)));
    if (auto* e = BuscaEdit(this, "TxtFijoTermino" + signo + "1ini")) e->setText("0");
    if (auto* e = BuscaEdit(this, "TxtFijoTermino" + signo + "5fin")) e->setText("29");
    for (int n = 1; n <= 5; ++n)
      RellenaItemsAstros(tk::FindControl<QComboBox>(this, "ComboConfigTermino" + signo + "Planeta" + std::to_string(n)),
                         kRegentes, /*conX=*/false);
  }
}
