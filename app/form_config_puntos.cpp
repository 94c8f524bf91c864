/*
 * Builds the scores page from constant tables of scored cases. Each table becomes a group box of
 * rows, each row a label and an edit named from the case's suffix, with the label as the edit's
 * buddy. The "Recepción mutua" group also gets a check box with a wrapping label, placed under its
 * three rows. Essentials and reception stack in a left column, with positives and negatives beside
 * them, and the houses in a 3-by-4 grid underneath. OpcConfigClick lets the strong-reception box
 * enable or grey the strong-planet score and its label.
 */
#include "app/form_config_puntos.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <string_view>

#include "data/gui/edit_bd.h"
#include "toolkit/gui/controls.h"

namespace {

// A scored case: the edit is "TxtConfigPuntos" + caso, its label "etqPuntos" + caso.
struct Caso {
  // Suffix that names the controls, so each case's edit and label can be found by name.
  const char* caso;
  // Source text only: QT_TRANSLATE_NOOP marks it for extraction, and PonTexto shows it later under
  // the "TFormConfigPuntos" context.
  const char* texto;
};

constexpr Caso kEsenciales[] = {
    {"Domicilio", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Domicilio")},
    {"Exaltacion", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Exaltación")},
    {"Triplicidad", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Triplicidad")},
    {"Termino", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Término")},
    {"Decanato", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Decanato")},
    {"Detrimento", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Detrimento")},
    {"Caida", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Caída")},
    {"Peregrino", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Peregrino")},
};
// Three rows, so the grid built by grupo fills rows 0-2 and the check box row can take row 3. The
// PlanetaFuerte edit is the one OpcConfigClick enables or greys.
constexpr Caso kRecepcion[] = {
    {"RMDomicilio", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Por domicilio")},
    {"RMExaltacion", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Por exaltación")},
    {"PlanetaFuerte", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Planeta fuerte")},
};
constexpr Caso kPositivas[] = {
    {"Directo", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Directo")},
    {"Rapido", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Rápido")},
    {"OrientalOk", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Marte, Júpiter o Saturno oriental")},
    {"OccidentalOk", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Mercurio o Venus occidental")},
    {"LunaCreciente", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Luna creciente")},
    {"LibreDelSol", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Libre del Sol")},
    {"Cazimi", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Cazimi")},
    {"ConjJupiterVenus", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Conjunción a Júpiter o Venus")},
    {"TrigonoJupiterVenus", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Trígono a Júpiter o Venus")},
    {"SextilJupiterVenus", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Sextil a Júpiter o Venus")},
    {"ConjNodoNorte", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Conjunción al Nodo Norte")},
    {"ConjRegulus", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Conjunción a Régulus")},
    {"ConjSpica", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Conjunción a Spica")},
};
constexpr Caso kNegativas[] = {
    {"Retrogrado", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Retrógrado")},
    {"Lento", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Lento")},
    {"OrientalMalo", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Mercurio o Venus oriental")},
    {"OccidentalMalo", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Marte, Júpiter o Saturno occidental")},
    {"LunaMenguante", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Luna menguante")},
    {"Combusto", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Combusto")},
    {"BajoSol", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Bajo los rayos del Sol")},
    {"ConjMarteSaturno", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Conjunción a Marte o Saturno")},
    {"OposMarteSaturno", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Oposición a Marte o Saturno")},
    {"CuadraMarteSaturno", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Cuadratura a Marte o Saturno")},
    {"ConjNodoSur", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Conjunción al Nodo Sur")},
    {"SitiadoMarteSaturno", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Sitiado por Marte y Saturno")},
    {"ConjAlgol", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Conjunción a Algol")},
};
// Exactly twelve entries; the house loop below indexes 0..11 with a hard-coded bound.
constexpr Caso kCasas[] = {
    {"Casa1", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Casa 1 (Ascendente)")},
    {"Casa2", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Casa 2 (sucedente)")},
    {"Casa3", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Casa 3 (cadente)")},
    {"Casa4", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Casa 4 (Fondo del Cielo)")},
    {"Casa5", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Casa 5 (sucedente)")},
    {"Casa6", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Casa 6 (cadente)")},
    {"Casa7", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Casa 7 (Descendente)")},
    {"Casa8", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Casa 8 (sucedente)")},
    {"Casa9", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Casa 9 (cadente)")},
    {"Casa10", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Casa 10 (Medio Cielo)")},
    {"Casa11", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Casa 11 (sucedente)")},
    {"Casa12", QT_TRANSLATE_NOOP("TFormConfigPuntos", "Casa 12 (cadente)")},
};

constexpr const char* kTitulo = QT_TRANSLATE_NOOP("TFormConfigPuntos", "Puntuación");
// Read by position: 0 essentials, 1 reception, 2 positives, 3 negatives, 4 houses.
constexpr const char* kGrupos[] = {
    QT_TRANSLATE_NOOP("TFormConfigPuntos", "Dignidades esenciales y opuestos"),
    QT_TRANSLATE_NOOP("TFormConfigPuntos", "Recepción mutua"),
    QT_TRANSLATE_NOOP("TFormConfigPuntos", "Dignidades accidentales positivas"),
    QT_TRANSLATE_NOOP("TFormConfigPuntos", "Dignidades accidentales negativas"),
    QT_TRANSLATE_NOOP("TFormConfigPuntos", "Puntuación por casas"),
};
constexpr const char* kRecepcionFuerte =
    QT_TRANSLATE_NOOP("TFormConfigPuntos", "Sólo si un planeta está fuerte da puntos al otro.");

}  // namespace

TFormConfigPuntos::TFormConfigPuntos(QWidget* padre) : TPaginaConfig(padre) {
  setObjectName("FormConfigPuntos");
  PonTexto(this, "TFormConfigPuntos", kTitulo);

  // One group of label-and-edit rows.
  auto grupo = [this](const char* nombre, const char* titulo, auto& casos) {
    // casos binds any of the Caso arrays by reference, so the range-for knows its length. Labels
    // go in column 0, edits in column 1, and fila counts the rows.
    auto* g = new QGroupBox(this);
    g->setObjectName(nombre);
    PonTexto(g, "TFormConfigPuntos", titulo);
    auto* rejilla = new QGridLayout(g);
    rejilla->setContentsMargins(8, 4, 8, 6);
    rejilla->setHorizontalSpacing(6);
    rejilla->setVerticalSpacing(1);
    int fila = 0;
    for (const Caso& c : casos) {
      auto* etiqueta = new QLabel(g);
      // The strong-planet label is etqPuntosFuerte, not etqPuntosPlanetaFuerte.
      etiqueta->setObjectName(std::string_view(c.caso) == "PlanetaFuerte" ? QString("etqPuntosFuerte")
                                                                          : QString("etqPuntos") + c.caso);
      PonTexto(etiqueta, "TFormConfigPuntos", c.texto);
      // The label's buddy lets its mnemonic move focus to this edit.
      auto* edit = NuevoTxtConfig(g, std::string("TxtConfigPuntos") + c.caso);
      etiqueta->setBuddy(edit);
      rejilla->addWidget(etiqueta, fila, 0);
      rejilla->addWidget(edit, fila, 1);
      ++fila;
    }
    // The label column takes the spare width, so the edits keep their size.
    rejilla->setColumnStretch(0, 1);
    // A stretch on the row past the last one keeps the rows packed at the top. For reception it
    // lands on row 3, which is moved below.
    rejilla->setRowStretch(fila, 1);
    return g;
  };

  QGroupBox* esenciales = grupo("GrupoEsenciales", kGrupos[0], kEsenciales);
  QGroupBox* recepcion = grupo("GrupoRecepcion", kGrupos[1], kRecepcion);
  // Parented to the reception group so it sits inside its box.
  auto* fuerte = new QCheckBox(recepcion);
  fuerte->setObjectName("OpcConfigRecepcionFuerte");
  // The box's text is long: it wraps in a label beside the box, which a click also toggles.
  auto* textoFuerte = new TEtiquetaCaja(fuerte, recepcion);
  textoFuerte->setObjectName("etqRecepcionFuerte");
  PonTexto(textoFuerte, "TFormConfigPuntos", kRecepcionFuerte);
  auto* filaFuerte = new QHBoxLayout;
  // Top-aligned so the box stays level with the first line of the wrapped text.
  filaFuerte->addWidget(fuerte, 0, Qt::AlignTop);
  filaFuerte->addWidget(textoFuerte, 1);
  // The cast relies on grupo having given the group a QGridLayout.
  auto* rejillaRecepcion = static_cast<QGridLayout*>(recepcion->layout());
  // Row 3 got stretch 1 from grupo. It now holds the box row, spanning both columns, so the
  // stretch moves to row 4.
  rejillaRecepcion->setRowStretch(3, 0);
  rejillaRecepcion->addLayout(filaFuerte, 3, 0, 1, 2);
  rejillaRecepcion->setRowStretch(4, 1);

  auto* izquierda = new QVBoxLayout;
  izquierda->addWidget(esenciales);
  // Reception takes the left column's spare height, since it has the trailing stretch row.
  izquierda->addWidget(recepcion, 1);

  auto* columnas = new QHBoxLayout;
  columnas->addLayout(izquierda);
  // Positives and negatives each form their own column beside the left one.
  columnas->addWidget(grupo("GrupoPositivas", kGrupos[2], kPositivas));
  columnas->addWidget(grupo("GrupoNegativas", kGrupos[3], kNegativas));

  // The houses under the three columns, in three rows of four.
  auto* casas = new QGroupBox(this);
  casas->setObjectName("GrupoCasas");
  PonTexto(casas, "TFormConfigPuntos", kGrupos[4]);
  auto* rejillaCasas = new QGridLayout(casas);
  rejillaCasas->setContentsMargins(8, 4, 8, 6);
  rejillaCasas->setHorizontalSpacing(6);
  rejillaCasas->setVerticalSpacing(1);
  // Each house uses three grid columns: label, edit and a gap.
  for (int i = 0; i < 12; ++i) {
    const Caso& c = kCasas[i];
    auto* etiqueta = new QLabel(casas);
    etiqueta->setObjectName(QString("etqPuntos") + c.caso);
    PonTexto(etiqueta, "TFormConfigPuntos", c.texto);
    auto* edit = NuevoTxtConfig(casas, std::string("TxtConfigPuntos") + c.caso);
    etiqueta->setBuddy(edit);
    // Column by column: houses 1-3 in the first, 4-6 in the second, ...
    const int fila = i % 3, columna = i / 3;
    rejillaCasas->addWidget(etiqueta, fila, 3 * columna);
    rejillaCasas->addWidget(edit, fila, 3 * columna + 1);
    // Gap columns 2, 5 and 8 get 10 px; the fourth block, columna 3, has no trailing gap.
    if (columna < 3) rejillaCasas->setColumnMinimumWidth(3 * columna + 2, 10);
    rejillaCasas->setColumnStretch(3 * columna, 1);
  }

  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(8, 6, 8, 6);
  principal->setSpacing(4);
  // Only the columns take extra height; the houses and buttons keep their natural height.
  principal->addLayout(columnas, 1);
  principal->addWidget(casas);
  principal->addWidget(NuevaFilaBotones());

  // Called only after every named control exists.
  ConectaControles();
  TraduceTextos();
  resize(kAnchoDiseno, kAltoDiseno);
}

// The base call handles the box first; after that, only the strong-reception box has more to do.
void TFormConfigPuntos::OpcConfigClick(QCheckBox* caja) {
  TPaginaConfig::OpcConfigClick(caja);
  // Compared case-insensitively; any other box returns here.
  if (caja->objectName().compare("OpcConfigRecepcionFuerte", Qt::CaseInsensitive) != 0) return;
  bd::TEditBD* edit = BuscaTxtConfig(this, "PuntosPlanetaFuerte");
  if (!edit) return;
  // The strong-planet score is editable only while the box is checked.
  edit->setEnabled(caja->isChecked());
  // Called after the enabled state changes.
  ColoreaTxtPuntos(edit);
  // The label uses the special name set in grupo and follows the edit's enabled state.
  if (QWidget* etiqueta = tk::FindControl<QWidget>(this, "etqPuntosFuerte")) etiqueta->setEnabled(edit->isEnabled());
}
