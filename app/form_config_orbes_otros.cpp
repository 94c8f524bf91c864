/*
 * Builds the page "Orbes y otros" from constant tables and reacts to two kinds of check box. Five
 * group boxes sit in three columns that share extra width 12 : 8 : 9: orbs, nearness to the Sun,
 * and a right column with the next-house orb, the transpersonal switches and the true nodes. Every
 * control's object name is a fixed prefix plus a table key. OpcConfigClick relies on those names
 * to find the transpersonal boxes and the orb edit paired with a partil box. The page also
 * recentres itself on its screen each time the program shows it.
 */
#include "app/form_config_orbes_otros.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "data/gui/edit_bd.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/gui/controls.h"

namespace {

// One orb row: a label, an edit and, when partil is set, a "Partil" check box in a third column.
struct Orbe {
  const char* caso;  // the edit is "TxtConfigOrbe" + caso, its partil box "OpcConfigPartil" + caso
  const char* texto;
  bool partil;
};

constexpr const char* kContexto = "TFormConfigOrbesOtros";

// 13 rows; the two Moon phases have no partil box.
constexpr Orbe kOrbes[] = {
    {"LunaNueva", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Luna nueva"), false},
    {"LunaLlena", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Luna llena"), false},
    {"ConjJupiterVenus", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Conjunción a Júpiter o Venus"), true},
    {"TrigonoJupiterVenus", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Trígono a Júpiter o Venus"), true},
    {"SextilJupiterVenus", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Sextil a Júpiter o Venus"), true},
    {"ConjMarteSaturno", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Conjunción a Marte o Saturno"), true},
    {"OposMarteSaturno", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Oposición a Marte o Saturno"), true},
    {"CuadraMarteSaturno", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Cuadratura a Marte o Saturno"), true},
    {"ConjRegulus", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Conjunción a Régulus"), true},
    {"ConjSpica", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Conjunción a Spica"), true},
    {"ConjAlgol", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Conjunción a Algol"), true},
    {"ConjNodoNorte", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Conjunción al Nodo Norte"), true},
    {"ConjNodoSur", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Conjunción al Nodo Sur"), true},
};
// The Sun rows are orbs only, with no partil box.
constexpr Orbe kSol[] = {
    {"CazimiMinutos", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Cazimi (minutos)"), false},
    {"Combusto", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Combusto"), false},
    {"BajoElSol", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Bajo los rayos del Sol"), false},
};

struct Caja {
  const char* clave;  // the box is "OpcConfig" + clave
  const char* texto;
};
constexpr Caja kAfectados[] = {
    {"AfectadoSolMercurio", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Mercurio")},
    {"AfectadoSolVenus", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Venus")},
    {"AfectadoSolMarte", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Marte")},
    {"AfectadoSolJupiter", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Júpiter")},
    {"AfectadoSolSaturno", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Saturno")},
};
// The first box is the master switch: OpcConfigClick enables or disables the other five through
// their shared "OpcConfigTrans" prefix.
constexpr Caja kTrans[] = {
    {"TransOKpuntuar", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Incluirlos en la valoración")},
    {"TransOKdomicilio", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Valorar domicilio/exilio")},
    {"TransOKexaltacion", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Valorar exaltación/caída")},
    {"TransOKaspectosPlanetas", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Valorar aspectos con planetas")},
    {"TransOKconjEstrellas", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Conjunción con estrellas fijas")},
    {"TransOKconjNodos", QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Conjunción con los nodos")},
};

constexpr const char* kTitulo = QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Orbes y otros");
constexpr const char* kPartil = QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Partil");
constexpr const char* kGrupoOrbes = QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Orbes");
constexpr const char* kGrupoSol = QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Cercanía al Sol");
constexpr const char* kGrupoCuspide = QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Cerca de la cúspide");
constexpr const char* kGrupoTrans = QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Transpersonales");
constexpr const char* kGrupoNodos = QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Nodos Norte y Sur");
constexpr const char* kNotaLunas = QT_TRANSLATE_NOOP(
    "TFormConfigOrbesOtros", "La Luna nueva o la Luna llena no se consideran crecientes ni menguantes.");
// Its lines are broken by hand with "\r\n", as are those of kNoCombusto and kNotaCuspide.
constexpr const char* kNotaPartil = QT_TRANSLATE_NOOP(
    "TFormConfigOrbesOtros",
    "* Si activa “partil”, ambos astros deberán estar en el mismo grado de sus signos respectivos.\r\n"
    "   Si lo deja desactivado, podrá definir un orbe.");
constexpr const char* kAfectados_ = QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Astros afectados:");
constexpr const char* kNoCombusto = QT_TRANSLATE_NOOP(
    "TFormConfigOrbesOtros", "Un planeta combusto no\r\npuede recibir puntos por\r\noriental u occidental");
constexpr const char* kCasaSiguiente = QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Orbe de casa siguiente");
constexpr const char* kNotaCuspide =
    QT_TRANSLATE_NOOP("TFormConfigOrbesOtros",
                      "Un astro muy cerca de la cúspide\r\nde la casa siguiente, se considera\r\nya en esa casa");
constexpr const char* kTransTexto = QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Urano, Neptuno y Plutón");
constexpr const char* kNodosVerdaderos = QT_TRANSLATE_NOOP("TFormConfigOrbesOtros", "Usar nodos verdaderos");

// The grid shared by the sun and cusp groups, installed on the group box it is given.
QGridLayout* Rejilla(QGroupBox* g) {
  auto* r = new QGridLayout(g);
  r->setContentsMargins(8, 4, 8, 6);
  r->setHorizontalSpacing(6);
  r->setVerticalSpacing(3);
  return r;
}

}  // namespace

TFormConfigOrbesOtros::TFormConfigOrbesOtros(QWidget* padre) : TPaginaConfig(padre) {
  setObjectName("FormConfigOrbesOtros");
  PonTexto(this, kContexto, kTitulo);

  // Each of the three makers creates a child, gives it its object name and sets its text with
  // PonTexto under this page's translation context.
  auto grupo = [this](const char* nombre, const char* titulo) {
    auto* g = new QGroupBox(this);
    g->setObjectName(nombre);
    PonTexto(g, kContexto, titulo);
    return g;
  };
  auto etiqueta = [this](QWidget* padre, const QString& nombre, const char* texto) {
    auto* e = new QLabel(padre);
    e->setObjectName(nombre);
    PonTexto(e, kContexto, texto);
    return e;
  };
  auto caja = [this](QWidget* padre, const QString& nombre, const char* texto) {
    auto* c = new QCheckBox(padre);
    c->setObjectName(nombre);
    PonTexto(c, kContexto, texto);
    return c;
  };
  // Label-and-edit rows from `fila` on.
  auto orbes = [&](QGroupBox* g, QGridLayout* r, int fila, auto& lista) {
    for (const Orbe& o : lista) {
      QLabel* e = etiqueta(g, QString("etqOrbe") + o.caso, o.texto);
      auto* edit = NuevoTxtConfig(g, std::string("TxtConfigOrbe") + o.caso);
      e->setBuddy(edit);
      r->addWidget(e, fila, 0);
      r->addWidget(edit, fila, 1);
      if (o.partil) r->addWidget(caja(g, QString("OpcConfigPartil") + o.caso, kPartil), fila, 2);
      ++fila;
    }
    return fila;
  };

  QGroupBox* gOrbes = grupo("GrupoOrbes", kGrupoOrbes);
  auto* vOrbes = new QVBoxLayout(gOrbes);
  vOrbes->setContentsMargins(8, 4, 8, 6);
  vOrbes->setSpacing(4);
  auto* rOrbes = new QGridLayout;
  rOrbes->setHorizontalSpacing(6);
  rOrbes->setVerticalSpacing(2);
  // The returned row is not needed here, because the notes go into the outer vertical layout below
  // the grid, across the group's whole width.
  orbes(gOrbes, rOrbes, 0, kOrbes);
  rOrbes->setColumnStretch(0, 1);
  vOrbes->addLayout(rOrbes);
  for (QLabel* n : {etiqueta(gOrbes, "etqNotaLunas", kNotaLunas), etiqueta(gOrbes, "etqNotaPartil", kNotaPartil)}) {
    n->setWordWrap(true);
    vOrbes->addWidget(n);
  }
  vOrbes->addStretch(1);
  QGroupBox* gSol = grupo("GrupoCercaniaSol", kGrupoSol);
  QGridLayout* rSol = Rejilla(gSol);
  int fila = orbes(gSol, rSol, 0, kSol);
  // From row 3 on come the label, the five affected bodies in rows 4 to 8, the no-combust row in
  // 9, and the stretch in row 10, which keeps the rows at the top.
  rSol->addWidget(etiqueta(gSol, "etqAstrosAfectados", kAfectados_), fila++, 0, 1, 2);
  for (const Caja& a : kAfectados) {
    QCheckBox* c = caja(gSol, QString("OpcConfig") + a.clave, a.texto);
    // Mercury, Venus and Mars are always affected by the Sun.
    if (std::string_view(a.clave) == "AfectadoSolMercurio" || std::string_view(a.clave) == "AfectadoSolVenus" ||
        std::string_view(a.clave) == "AfectadoSolMarte")
      c->setEnabled(false);
    rSol->addWidget(c, fila++, 0, 1, 2, Qt::AlignLeft);
  }
  // The no-combust option is a box without text, beside a TEtiquetaCaja made with it that carries
  // the three-line caption; the box is aligned to the top so it sits by the first line.
  auto* noCombusto = new QCheckBox(gSol);
  noCombusto->setObjectName("OpcConfigNoCombustoYOrientalidad");
  auto* notaNoCombusto = new TEtiquetaCaja(noCombusto, gSol);
  notaNoCombusto->setWordWrap(false);  // its text breaks its own lines
  notaNoCombusto->setObjectName("etqNoCombustoYOrientalidad");
  PonTexto(notaNoCombusto, kContexto, kNoCombusto);
  auto* filaNoCombusto = new QHBoxLayout;
  filaNoCombusto->addWidget(noCombusto, 0, Qt::AlignTop);
  filaNoCombusto->addWidget(notaNoCombusto, 1);
  rSol->addLayout(filaNoCombusto, fila++, 0, 1, 2);
  rSol->setColumnStretch(0, 1);
  rSol->setRowStretch(fila, 1);

  QGroupBox* gCuspide = grupo("GrupoCuspide", kGrupoCuspide);
  QGridLayout* rCuspide = Rejilla(gCuspide);
  QLabel* eCasa = etiqueta(gCuspide, "etqOrbeCasaSiguiente", kCasaSiguiente);
  auto* casa = NuevoTxtConfig(gCuspide, "TxtConfigOrbeCasaSiguiente");
  eCasa->setBuddy(casa);
  rCuspide->addWidget(eCasa, 0, 0);
  rCuspide->addWidget(casa, 0, 1);
  // Its text breaks its own lines.
  QLabel* notaCuspide = etiqueta(gCuspide, "etqNotaCuspide", kNotaCuspide);
  // The cusp note spans both columns under the orb edit.
  rCuspide->addWidget(notaCuspide, 1, 0, 1, 2);
  rCuspide->setColumnStretch(0, 1);

  QGroupBox* gTrans = grupo("GrupoTranspersonales", kGrupoTrans);
  auto* vTrans = new QVBoxLayout(gTrans);
  vTrans->setContentsMargins(8, 4, 8, 6);
  vTrans->setSpacing(3);
  vTrans->addWidget(etiqueta(gTrans, "etqTranspersonales", kTransTexto));
  // Each box is named "OpcConfig" + key, so all six begin with "OpcConfigTrans", which
  // OpcConfigClick tests.
  for (const Caja& t : kTrans) vTrans->addWidget(caja(gTrans, QString("OpcConfig") + t.clave, t.texto));

  QGroupBox* gNodos = grupo("GrupoNodos", kGrupoNodos);
  auto* vNodos = new QVBoxLayout(gNodos);
  vNodos->setContentsMargins(8, 4, 8, 6);
  vNodos->addWidget(caja(gNodos, "OpcConfigNodosVerdaderos", kNodosVerdaderos));

  auto* derecha = new QVBoxLayout;
  derecha->addWidget(gCuspide);
  derecha->addWidget(gTrans);
  derecha->addWidget(gNodos);
  derecha->addStretch(1);

  // The right column is a layout, not a box, and takes its share of the width with stretch 9
  // beside the two groups.
  auto* columnas = new QHBoxLayout;
  columnas->addWidget(gOrbes, 12);
  columnas->addWidget(gSol, 8);
  columnas->addLayout(derecha, 9);

  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(8, 8, 8, 8);
  principal->addLayout(columnas, 1);
  principal->addWidget(NuevaFilaBotones());

  ConectaControles();
  TraduceTextos();
  resize(kAnchoDiseno, kAltoDiseno);
}

// The base class's handling comes first; the two checks after it only add effects on other
// controls.
void TFormConfigOrbesOtros::OpcConfigClick(QCheckBox* caja) {
  TPaginaConfig::OpcConfigClick(caja);
  const QString nombre = caja->objectName();
  // For the master switch, every other child whose name starts with "OpcConfigTrans", in any case,
  // follows its state: checked enables them and unchecked disables them.
  if (nombre.compare("OpcConfigTransOKpuntuar", Qt::CaseInsensitive) == 0) {
    for (QWidget* control : tk::ListaControlesHijos(this))
      if (control != caja && control->objectName().startsWith("OpcConfigTrans", Qt::CaseInsensitive))
        control->setEnabled(caja->isChecked());
  }
  // "PartilConjRegulus" -> the edit of "OrbeConjRegulus".
  std::string clave = ClaveDeControl(caja);
  // The key's "Partil" is found in its upper-case form and its six characters are replaced by
  // "Orbe", and the paired edit is recoloured. A key without it, such as the master switch's,
  // changes nothing here.
  const std::size_t pos = tk::MayusculasSinAcentos(clave).find("PARTIL");
  if (pos != std::string::npos) {
    clave.replace(pos, 6, "Orbe");
    if (bd::TEditBD* orbe = BuscaTxtConfig(this, clave)) ColoreaTxtOrbe(orbe);
  }
}

// This page stands in the middle of the screen, not over its owner.
void TFormConfigOrbesOtros::showEvent(QShowEvent* evento) {
  // Spontaneous show events come from the window system, such as a restore from minimised. Only a
  // show the program asks for recentres the frame, on the widget's screen or else the primary one.
  if (!evento->spontaneous())
    if (QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen()) {
      QRect marco = frameGeometry();
      // The frame geometry is centred, so the title bar counts, within the screen's area left free
      // of panels.
      marco.moveCenter(pantalla->availableGeometry().center());
      move(marco.topLeft());
    }
  // The base handler runs after the move.
  TPaginaConfig::showEvent(evento);
}
