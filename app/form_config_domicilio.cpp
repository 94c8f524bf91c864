/*
 * Builds the domicile and exaltation page as a grid of 12 sign rows under a header row, and keeps
 * its derived cells in step. Each row holds the sign's name, two domicile and two exaltation
 * combos, and two detriment and two fall cells. A chosen value is stored under the combo's key and
 * copied into the cell of the same slot in the opposite sign. That link rests only on the object
 * names built here: "ComboConfig" or "TxtCalc", then the word, the sign's config name and the slot
 * digit, which MuestraDetrimentoCaida takes apart again.
 */
#include "app/form_config_domicilio.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <string>

#include "app/paginas_dignidad.h"
#include "astro/chart_points.h"
#include "data/gui/edit_bd.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/gui/controls.h"

namespace {

constexpr const char* kContexto = "TFormConfigDomicilio";
constexpr const char* kTitulo = QT_TRANSLATE_NOOP("TFormConfigDomicilio", "Domicilio y Exaltación");
constexpr const char* kCabeceras[5][2] = {
    {"TxtSigno", QT_TRANSLATE_NOOP("TFormConfigDomicilio", "Signo")},
    {"TxtDomicilio", QT_TRANSLATE_NOOP("TFormConfigDomicilio", "Domicilio")},
    {"TxtExaltacion", QT_TRANSLATE_NOOP("TFormConfigDomicilio", "Exaltación")},
    {"TxtCalcDetrimento", QT_TRANSLATE_NOOP("TFormConfigDomicilio", "Detrimento *")},
    {"TxtCalcCaida", QT_TRANSLATE_NOOP("TFormConfigDomicilio", "Caída *")},
};
constexpr const char* kNota =
    QT_TRANSLATE_NOOP("TFormConfigDomicilio",
                      "* Se considera que el detrimento y la caída se producen, respectivamente, en el signo "
                      "opuesto al domicilio y a la exaltación.");

constexpr int kAltoFila = 19;

std::string Nombre(const QObject* o) { return o->objectName().toStdString(); }

// The position of a word in a name, ignoring case; npos when absent.
std::size_t BuscaSinCaso(const std::string& nombre, std::string_view palabra) {
  return tk::MayusculasSinAcentos(nombre).find(tk::MayusculasSinAcentos(palabra));
}

}  // namespace

TFormConfigDomicilio::TFormConfigDomicilio(QWidget* padre) : TPaginaConfig(padre) {
  setObjectName("FormConfigDomicilio");
  PonTexto(this, kContexto, kTitulo);

  auto* rejilla = new QGridLayout;
  rejilla->setHorizontalSpacing(1);
  rejilla->setVerticalSpacing(2);
  // Header c sits in column 1 + 3 (c - 1), that is 1, 4, 7 or 10, and spans the two slot columns
  // below it; the sign header takes column 0 alone.
  for (int c = 0; c < 5; ++c) {
    bd::TEditBD* cabecera = NuevaCabecera(this, kCabeceras[c][0]);
    cabecera->setFixedHeight(kAltoFila + 2);
    PonTexto(cabecera, kContexto, kCabeceras[c][1]);
    if (c == 0)
      rejilla->addWidget(cabecera, 0, 0);
    else
      rejilla->addWidget(cabecera, 0, 1 + 3 * (c - 1), 1, 2);
  }
  for (int s = 0; s < 12; ++s) {
    const std::string signo = astro::NomConfigSigno(s);
    const int color = ColorFilaSigno(s);
    // Row 0 holds the headers, so sign s fills row s + 1.
    const int fila = s + 1;
    bd::TEditBD* cabeza =
        NuevaCelda(this, QString::fromStdString("Txt" + signo), color, Qt::AlignLeft | Qt::AlignVCenter);
    cabeza->setFixedHeight(kAltoFila);
    cabeza->setFixedWidth(78);
    rejilla->addWidget(cabeza, fila, 0);
    // The column walk puts domicile in 1 and 2, exaltation in 4 and 5, detriment in 7 and 8, and
    // fall in 10 and 11; each ++columna after a pair leaves 3, 6 and 9 as gaps.
    int columna = 1;
    for (const char* palabra : {"Domicilio", "Exaltacion"}) {
      for (int j = 1; j <= 2; ++j) {
        QComboBox* combo = NuevoComboAstros(
            this, QString::fromStdString("ComboConfig" + std::string(palabra) + signo + std::to_string(j)), color,
            true);
        combo->setFixedHeight(kAltoFila);
        combo->setMinimumWidth(j == 1 ? 80 : 72);
        combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // activated comes only from the user's choice; fills made in code reach the cells through
        // RellenaComboDignidad instead.
        connect(combo, &QComboBox::activated, this,
                [this, combo](int) { ComboConfigDomicilioExaltacionChange(combo); });
        rejilla->addWidget(combo, fila, columna++);
      }
      ++columna;
    }
    for (const char* palabra : {"Detrimento", "Caida"}) {
      for (int j = 1; j <= 2; ++j) {
        bd::TEditBD* celda =
            NuevaCelda(this, QString::fromStdString("TxtCalc" + std::string(palabra) + signo + std::to_string(j)),
                       color, Qt::AlignCenter);
        celda->setFixedHeight(kAltoFila);
        celda->setMinimumWidth(56);
        // With Ignored width, the cells' text does not widen their columns, which take their share
        // from the stretch factors below.
        celda->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        rejilla->addWidget(celda, fila, columna++);
      }
      ++columna;
    }
  }
  // Room between the column pairs; the pairs share what is left.
  for (int c : {3, 6, 9}) rejilla->setColumnMinimumWidth(c, 4);
  // Extra width goes 4 parts to each combo column and 3 parts to each cell column.
  for (int c : {1, 2, 4, 5}) rejilla->setColumnStretch(c, 4);
  for (int c : {7, 8, 10, 11}) rejilla->setColumnStretch(c, 3);

  auto* nota = new QLabel(this);
  nota->setObjectName("etqInfoDetrimentoYCaida");
  nota->setWordWrap(true);
  PonTexto(nota, kContexto, kNota);

  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(8, 8, 8, 8);
  principal->setSpacing(6);
  principal->addLayout(rejilla);
  principal->addWidget(nota);
  principal->addStretch(1);
  principal->addWidget(NuevaFilaBotones());

  ConectaControles();
  TraduceTextos();
  resize(kAnchoDiseno, kAltoDiseno);
}

void TFormConfigDomicilio::BotonResetConfigClick() {
  // The page is restored only when the question is answered yes.
  if (PreguntaRestablecerPagina(this, /*tipo=*/0)) RestablecePagina(this);
}

void TFormConfigDomicilio::ComboConfigChange(QComboBox* combo) { ComboConfigDomicilioExaltacionChange(combo); }

void TFormConfigDomicilio::ComboConfigDomicilioExaltacionChange(QComboBox* combo) {
  // Nothing chosen: a stored value outside the list, which is kept rather than cleared.
  if (combo->currentIndex() >= 0) {
    // A combo without a key stores nothing, but its cell is still updated below.
    const std::string clave = ClaveDeControl(combo);
    if (!clave.empty()) GuardaValorClave(clave, combo->currentText().toStdString());
  }
  MuestraDetrimentoCaida(combo);
}

// Derives the target cell from the combo's name. For "ComboConfigExaltacion" + sign + "2", the
// word is Exaltacion and the pair is Caida. The erase removes the 11 characters of "ComboConfig"
// plus the 10 of the word. The last character left is the slot "2", the rest is the sign, and the
// text goes to "TxtCalcCaida" + opposite sign + "2". Domicilio is tested first. A sign name that
// SignoDeNomConfig does not know leaves no sign in the name looked up.
void TFormConfigDomicilio::MuestraDetrimentoCaida(QComboBox* combo) {
  if (!combo) return;
  const std::string nombre = Nombre(combo);
  std::string palabra, pareja;
  if (BuscaSinCaso(nombre, "Domicilio") != std::string::npos) {
    palabra = "Domicilio";
    pareja = "Detrimento";
  } else if (BuscaSinCaso(nombre, "Exaltacion") != std::string::npos) {
    palabra = "Exaltacion";
    pareja = "Caida";
  } else {
    return;
  }
  std::string resto = nombre;
  if (const std::size_t pos = BuscaSinCaso(resto, "ComboConfig" + palabra); pos != std::string::npos)
    resto.erase(pos, 11 + palabra.size());
  if (resto.empty()) return;
  const char n = resto.back();
  resto.pop_back();
  int signo = 0;
  const std::string opuesto =
      astro::SignoDeNomConfig(resto, signo) ? astro::NomConfigSigno(astro::SignoOpuesto(signo)) : std::string();
  if (auto* celda = BuscaEdit(this, "TxtCalc" + pareja + opuesto + n)) celda->setText(combo->currentText());
}

void TFormConfigDomicilio::RellenaComboDignidad(QComboBox* combo, int hueco) {
  if (!combo) return;
  // Slot 1 lists the seven classical bodies and slot 2 the three outer ones; any hueco other than
  // 1 gets the slot 2 list.
  if (hueco == 1)
    RellenaItemsAstros(combo,
                       {astro::ptSol, astro::ptLuna, astro::ptMercurio, astro::ptVenus, astro::ptMarte,
                        astro::ptJupiter, astro::ptSaturno},
                       /*conX=*/true);
  else
    RellenaItemsAstros(combo, {astro::ptUrano, astro::ptNeptuno, astro::ptPluton}, /*conX=*/true);
  // The cell is copied again from the refilled combo.
  MuestraDetrimentoCaida(combo);
}

void TFormConfigDomicilio::TraduceTextos() {
  TPaginaConfig::TraduceTextos();
  // Sign cells are found again by name and given the sign's name in the current language.
  for (int s = 0; s < 12; ++s)
    if (auto* cabeza = BuscaEdit(this, "Txt" + astro::NomConfigSigno(s)))
      cabeza->setText(QString::fromStdString(astro::NombreSigno(s)));
  // All 48 combos (12 signs, two slots, two words) are refilled, and each refill rewrites its
  // detriment or fall cell.
  for (int s = 0; s < 12; ++s)
    for (int j = 1; j <= 2; ++j)
      for (const char* palabra : {"Domicilio", "Exaltacion"})
        RellenaComboDignidad(tk::FindControl<QComboBox>(this, "ComboConfig" + std::string(palabra) +
                                                                  astro::NomConfigSigno(s) + std::to_string(j)),
                             j);
}
