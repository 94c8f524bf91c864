/*
 * Builds the page as two grids side by side: signs against their three decans, and elements
 * against day, night and participating triplicity rulers. Each cell is a combo of bodies named
 * from its sign and decan number or its element and type. A user's choice is stored under the
 * combo's settings key. TraduceTextos fills the sign and element headers with their localized
 * names and refills every combo with ten bodies plus X. Reset asks first, then restores the page.
 */
#include "app/form_config_triplicidad_decanatos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <string>

#include "app/paginas_dignidad.h"
#include "astro/chart_points.h"
#include "data/gui/edit_bd.h"
#include "toolkit/gui/controls.h"

namespace {

// Translation context for PonTexto; it matches the one given to QT_TRANSLATE_NOOP.
constexpr const char* kContexto = "TFormConfigTriplicidadDecanatos";
constexpr const char* kTitulo = QT_TRANSLATE_NOOP("TFormConfigTriplicidadDecanatos", "Triplicidades y decanatos");
constexpr const char* kSigno = QT_TRANSLATE_NOOP("TFormConfigTriplicidadDecanatos", "Signo");
constexpr const char* kDecanatos = QT_TRANSLATE_NOOP("TFormConfigTriplicidadDecanatos", "Decanatos");
constexpr const char* kElemento = QT_TRANSLATE_NOOP("TFormConfigTriplicidadDecanatos", "Elemento");
constexpr const char* kTriplicidades = QT_TRANSLATE_NOOP("TFormConfigTriplicidadDecanatos", "Triplicidades");
// Pairs of header object name and translatable text for the three ruler columns.
constexpr const char* kRegentes[3][2] = {
    {"TxtDia", QT_TRANSLATE_NOOP("TFormConfigTriplicidadDecanatos", "Día")},
    {"TxtNoche", QT_TRANSLATE_NOOP("TFormConfigTriplicidadDecanatos", "Noche")},
    {"TxtPartic", QT_TRANSLATE_NOOP("TFormConfigTriplicidadDecanatos", "Partic.")},
};
// The decans' degrees are the same in every language.
constexpr const char* kGrados[3][2] = {{"Txt09", "0-9"}, {"Txt1019", "10-19"}, {"Txt2029", "20-29"}};
// Suffixes of the triplicity combo names. The constructor and TraduceTextos both build names from
// them, so the two stay in step.
constexpr const char* kTiposTriplicidad[3] = {"Dia", "Noche", "Participante"};

constexpr int kAltoFila = 19;

}  // namespace

TFormConfigTriplicidadDecanatos::TFormConfigTriplicidadDecanatos(QWidget* padre) : TPaginaConfig(padre) {
  setObjectName("FormConfigTriplicidadDecanatos");
  PonTexto(this, kContexto, kTitulo);

  // A null text leaves the header for the caller, as the degree headers set plain text.
  auto cabecera = [this](const QString& nombre, const char* texto) {
    bd::TEditBD* c = NuevaCabecera(this, nombre);
    c->setFixedHeight(kAltoFila);
    if (texto) PonTexto(c, kContexto, texto);
    return c;
  };
  auto combo = [this](const std::string& nombre, int color) {
    QComboBox* c = NuevoComboAstros(this, QString::fromStdString(nombre), color, /*letraPequena=*/true);
    c->setMinimumWidth(74);
    c->setFixedHeight(kAltoFila);
    c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // activated fires only on a user's choice, not on the refills in TraduceTextos.
    connect(c, &QComboBox::activated, this, [this, c](int) { ComboConfigTripDecaChange(c); });
    return c;
  };

  // Signs and their decans.
  auto* decanatos = new QGridLayout;
  decanatos->setHorizontalSpacing(1);
  decanatos->setVerticalSpacing(1);
  // The header spans both header rows; its height covers two rows plus the 1 px spacing between
  // them.
  decanatos->addWidget(cabecera("TxtSigno", kSigno), 0, 0, 2, 1);
  decanatos->itemAtPosition(0, 0)->widget()->setFixedHeight(2 * kAltoFila + 1);
  decanatos->addWidget(cabecera("TxtDecanatos", kDecanatos), 0, 1, 1, 3);
  for (int d = 0; d < 3; ++d) {
    bd::TEditBD* c = cabecera(kGrados[d][0], nullptr);
    // Plain setText: the degrees are not translated.
    c->setText(kGrados[d][1]);
    decanatos->addWidget(c, 1, 1 + d);
  }
  for (int s = 0; s < 12; ++s) {
    const std::string signo = astro::NomConfigSigno(s);
    const int color = ColorFilaSigno(s);
    bd::TEditBD* cabeza =
        NuevaCelda(this, QString::fromStdString("Txt" + signo), color, Qt::AlignLeft | Qt::AlignVCenter);
    cabeza->setFixedHeight(kAltoFila);
    cabeza->setFixedWidth(78);
    // Rows 0-1 hold headers, so sign s goes in row s+2 with decans 1-3 in columns 1-3.
    decanatos->addWidget(cabeza, s + 2, 0);
    for (int n = 1; n <= 3; ++n)
      decanatos->addWidget(combo("ComboConfigDecanato" + signo + std::to_string(n), color), s + 2, n);
  }
  for (int c = 1; c <= 3; ++c) decanatos->setColumnStretch(c, 1);

  // Elements and their triplicity rulers.
  auto* triplicidades = new QGridLayout;
  triplicidades->setHorizontalSpacing(1);
  triplicidades->setVerticalSpacing(1);
  triplicidades->addWidget(cabecera("TxtElemento", kElemento), 0, 0, 2, 1);
  // Same two-row header height as the signs grid.
  triplicidades->itemAtPosition(0, 0)->widget()->setFixedHeight(2 * kAltoFila + 1);
  triplicidades->addWidget(cabecera("TxtTriplicidades", kTriplicidades), 0, 1, 1, 3);
  for (int t = 0; t < 3; ++t) triplicidades->addWidget(cabecera(kRegentes[t][0], kRegentes[t][1]), 1, 1 + t);
  for (int e = 0; e < 4; ++e) {
    const std::string elemento = astro::NomConfigElemento(e);
    bd::TEditBD* celda = NuevaCelda(this, QString::fromStdString("Txt" + elemento), kColoresElemento[e],
                                    Qt::AlignLeft | Qt::AlignVCenter);
    celda->setFixedHeight(kAltoFila);
    celda->setFixedWidth(64);
    triplicidades->addWidget(celda, e + 2, 0);
    for (int t = 0; t < 3; ++t)
      triplicidades->addWidget(combo("ComboConfigTriplicidad" + elemento + kTiposTriplicidad[t], kColoresElemento[e]),
                               e + 2, 1 + t);
  }
  for (int c = 1; c <= 3; ++c) triplicidades->setColumnStretch(c, 1);

  // The buttons under the elements, at the foot of the signs.
  auto* derecha = new QVBoxLayout;
  derecha->addLayout(triplicidades);
  derecha->addStretch(1);
  derecha->addWidget(NuevaFilaBotones());

  auto* principal = new QHBoxLayout(this);
  principal->setContentsMargins(8, 6, 8, 6);
  principal->setSpacing(10);
  // The signs take four parts of the width and the elements three.
  principal->addLayout(decanatos, 4);
  principal->addLayout(derecha, 3);

  ConectaControles();
  TraduceTextos();
  resize(kAnchoDiseno, kAltoDiseno);
}

void TFormConfigTriplicidadDecanatos::BotonResetConfigClick() {
  // Unlike the terms page, there is no cascade to rerun after restoring.
  if (PreguntaRestablecerPagina(this, /*tipo=*/0)) RestablecePagina(this);
}

void TFormConfigTriplicidadDecanatos::ComboConfigTripDecaChange(QComboBox* combo) {
  // Nothing chosen: a stored value outside the list, which is kept rather than cleared.
  if (combo->currentIndex() < 0) return;
  const std::string clave = ClaveDeControl(combo);
  // An empty key stores nothing.
  if (!clave.empty()) GuardaValorClave(clave, combo->currentText().toStdString());
}

void TFormConfigTriplicidadDecanatos::RellenaComboAstros(std::string_view nombre) {
  // Ten bodies, with the X entry included (conX).
  RellenaItemsAstros(tk::FindControl<QComboBox>(this, nombre),
                     {astro::ptSol, astro::ptLuna, astro::ptMercurio, astro::ptVenus, astro::ptMarte, astro::ptJupiter,
                      astro::ptSaturno, astro::ptUrano, astro::ptNeptuno, astro::ptPluton},
                     /*conX=*/true);
}

void TFormConfigTriplicidadDecanatos::TraduceTextos() {
  TPaginaConfig::TraduceTextos();
  for (int s = 0; s < 12; ++s)
    if (auto* cabeza = BuscaEdit(this, "Txt" + astro::NomConfigSigno(s)))
      cabeza->setText(QString::fromStdString(astro::NombreSigno(s)));
  for (int e = 0; e < 4; ++e)
    if (auto* celda = BuscaEdit(this, "Txt" + astro::NomConfigElemento(e)))
      celda->setText(QString::fromStdString(astro::NombreElemento(e)));
  // Combos are refilled after the headers, in the same name pattern the constructor used.
  for (int s = 0; s < 12; ++s)
    for (int n = 1; n <= 3; ++n)
      RellenaComboAstros("ComboConfigDecanato" + astro::NomConfigSigno(s) + std::to_string(n));
  for (int e = 0; e < 4; ++e)
    for (const char* tipo : kTiposTriplicidad)
      RellenaComboAstros("ComboConfigTriplicidad" + astro::NomConfigElemento(e) + tipo);
}
