// The settings pages' engine: keys of controls, tints, loading, storing and restoring, on
// small test pages and on the real scores and orbs pages.
#include "app/paginas_config.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/form_config.h"
#include "app/form_config_orbes_otros.h"
#include "app/form_config_puntos.h"
#include "astro/forces.h"
#include "astro/settings_store.h"
#include "data/gui/edit_bd.h"
#include "data/gui/radio_group.h"
#include "tests/support/test_support.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/program.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/gui/controls.h"

namespace fs = std::filesystem;

namespace {

// A page with one control of each kind, and the handler calls it receives.
class PaginaPrueba : public TPaginaConfig {
 public:
  explicit PaginaPrueba(const char* nombre = "FormConfigPrueba") {
    setObjectName(nombre);
    auto nuevo = [this](QWidget* w, const char* n) {
      w->setParent(this);
      w->setObjectName(n);
      return w;
    };
    txt = static_cast<bd::TEditBD*>(nuevo(new bd::TEditBD, "TxtConfigPuntosDirecto"));
    txt->DataType = bd::vtqReal;
    opc = static_cast<QCheckBox*>(nuevo(new QCheckBox, "OpcConfigNodosVerdaderos"));
    combo = static_cast<QComboBox*>(nuevo(new QComboBox, "ComboConfigDomicilioAries"));
    combo->setEditable(true);
    radio = static_cast<bd::TRadioGroup*>(nuevo(new bd::TRadioGroup, "RadioConfigModo"));
    radio->FijaItems({"a", "b", "c"});
    // Right names, wrong kinds.
    nuevo(new QLineEdit, "TxtConfigOtro");
    nuevo(new QLabel, "OpcConfigEtiqueta");
    nuevo(new QLineEdit, "ComboConfigTexto");
    nuevo(new QCheckBox, "RadioConfigCaja");
    nuevo(new QCheckBox, "Opcconfigminusculas");
    ConectaControles();
  }
  void OpcConfigClick(QCheckBox* caja) override {
    clics.push_back(caja->objectName().toStdString());
    TPaginaConfig::OpcConfigClick(caja);
  }
  void ComboConfigChange(QComboBox* c) override { cambios.push_back(c->objectName().toStdString()); }

  bd::TEditBD* txt;
  QCheckBox* opc;
  QComboBox* combo;
  bd::TRadioGroup* radio;
  std::vector<std::string> clics;
  std::vector<std::string> cambios;

 protected:
  void TraduceTextos() override {}
};

class PaginasConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    carpeta_ = prueba::CarpetaNueva("programa");
    prueba::EscribeFichero(carpeta_ / "languages" / "Merivant.es.po",
                           "msgid \"\"\nmsgstr \"Language: es\\nContent-Type: text/plain; charset=UTF-8\\n\"\n");
    tk::FijaIdentidadPrograma("Merivant", carpeta_.string());
    tk::ReiniciaRutaIni();
    tk::ReiniciaIdioma();
    astro::ReiniciaConfig();
  }
  void TearDown() override {
    astro::ReiniciaConfig();
    tk::ReiniciaIdioma();
    tk::ReiniciaRutaIni();
    tk::FijaIdentidadPrograma("", "");
  }

  // The "OpcUsuario" section of the settings file.
  std::map<std::string, std::string> Fichero() const {
    std::vector<std::string> claves, valores;
    std::map<std::string, std::string> r;
    if (!tk::LeeSeccionIni("OpcUsuario", claves, valores, (carpeta_ / "Merivant.ini").string())) return r;
    for (std::size_t i = 0; i < claves.size(); ++i) r[claves[i]] = valores[i];
    return r;
  }

  // The defaults of the first run, in the cache only.
  static void CacheConDefectos() {
    for (const std::string& linea : tk::DivideLineas(astro::BloquesPorDefecto())) {
      const auto igual = linea.find('=');
      if (igual != std::string::npos) astro::PonConfig(linea.substr(0, igual), linea.substr(igual + 1));
    }
  }

  // Keys of a default block, folded.
  static std::set<std::string> ClavesBloque(astro::TBloqueConfig b) {
    std::set<std::string> r;
    for (const std::string& linea : tk::DivideLineas(astro::BloqueConfigPorDefecto(b)))
      if (auto igual = linea.find('='); igual != std::string::npos)
        r.insert(tk::MayusculasSinAcentos(linea.substr(0, igual)));
    return r;
  }

  fs::path carpeta_;
};

TEST_F(PaginasConfig, KeysAndLookupsFollowPrefixAndKind) {
  PaginaPrueba p;
  struct Caso {
    const char* nombre;
    const char* clave;  // ClaveDeControl; "" none
  };
  const Caso casos[] = {
      {"TxtConfigPuntosDirecto", "PuntosDirecto"},
      {"OpcConfigNodosVerdaderos", "NodosVerdaderos"},
      {"ComboConfigDomicilioAries", "DomicilioAries"},
      {"RadioConfigModo", "Modo"},
      {"TxtConfigOtro", ""},        // a plain line edit, not a TEditBD
      {"OpcConfigEtiqueta", ""},    // a label
      {"ComboConfigTexto", ""},     // an edit
      {"RadioConfigCaja", ""},      // a check box
      {"Opcconfigminusculas", ""},  // the prefix is matched as written
  };
  for (const Caso& c : casos) {
    auto* w = tk::FindControl<QWidget>(&p, c.nombre);
    ASSERT_NE(w, nullptr) << c.nombre;
    EXPECT_EQ(ClaveDeControl(w), c.clave) << c.nombre;
  }
  EXPECT_EQ(ClaveDeControl(&p), "");

  // Lookups: name ignoring case, right kind only, nothing for an empty key.
  EXPECT_EQ(BuscaTxtConfig(&p, "puntosdirecto"), p.txt);
  EXPECT_EQ(BuscaOpcConfig(&p, "NODOSVERDADEROS"), p.opc);
  EXPECT_EQ(BuscaComboConfig(&p, "DomicilioAries"), p.combo);
  EXPECT_EQ(BuscaRadioConfig(&p, "modo"), p.radio);
  EXPECT_EQ(BuscaTxtConfig(&p, "Otro"), nullptr);
  EXPECT_EQ(BuscaOpcConfig(&p, "Etiqueta"), nullptr);
  EXPECT_EQ(BuscaComboConfig(&p, "Texto"), nullptr);
  EXPECT_EQ(BuscaRadioConfig(&p, "Caja"), nullptr);
  EXPECT_EQ(BuscaOpcConfig(&p, "PuntosDirecto"), nullptr) << "an edit is not a box";
  EXPECT_EQ(BuscaTxtConfig(&p, ""), nullptr);
  EXPECT_EQ(BuscaControlDeClave(&p, ""), nullptr);
  EXPECT_EQ(BuscaControlDeClave(&p, "Modo"), p.radio);
  EXPECT_EQ(BuscaControlDeClave(&p, "nodosverdaderos"), p.opc);
  EXPECT_EQ(BuscaControlDeClave(&p, "NoExiste"), nullptr);
  EXPECT_TRUE(EsComboPlaneta(p.combo));
}

TEST_F(PaginasConfig, ValuesGoIntoControlsAndRunTheirHandlers) {
  PaginaPrueba p;
  EXPECT_TRUE(FijaValorClave(&p, "PuntosDirecto", "3,5"));
  EXPECT_EQ(p.txt->text().toStdString(), "3,5");
  p.txt->setReadOnly(true);
  EXPECT_FALSE(FijaValorClave(&p, "PuntosDirecto", "9")) << "a read-only edit is left alone";
  EXPECT_EQ(p.txt->text().toStdString(), "3,5");

  // setChecked emits no click: the engine runs the handler, which stores the value.
  EXPECT_TRUE(FijaValorClave(&p, "NodosVerdaderos", "1"));
  EXPECT_TRUE(p.opc->isChecked());
  EXPECT_EQ(p.clics, std::vector<std::string>{"OpcConfigNodosVerdaderos"});
  EXPECT_EQ(Fichero()["NodosVerdaderos"], "1");
  EXPECT_TRUE(FijaValorClave(&p, "NodosVerdaderos", "tonterías"));
  EXPECT_TRUE(p.opc->isChecked()) << "not a Boolean text: the key's first-run default, 1";

  EXPECT_TRUE(FijaValorClave(&p, "Modo", "2"));
  EXPECT_EQ(p.radio->ItemIndex(), 2);
  for (const char* malo : {"1,5", "x", "", "2 "}) {
    EXPECT_FALSE(FijaValorClave(&p, "Modo", malo)) << malo;
    EXPECT_EQ(p.radio->ItemIndex(), 2) << malo;
  }

  // A planet combo shows the display name; a Domicilio combo's change handler runs.
  EXPECT_TRUE(FijaValorClave(&p, "DomicilioAries", "Jupiter"));
  EXPECT_EQ(p.combo->currentText().toStdString(), "Júpiter");
  EXPECT_EQ(p.cambios, std::vector<std::string>{"ComboConfigDomicilioAries"});
  EXPECT_TRUE(FijaValorClave(&p, "DomicilioAries", "x"));
  EXPECT_EQ(p.combo->currentText().toStdString(), "x");
}

TEST_F(PaginasConfig, PlanetNamesOfStoredValues) {
  struct Caso {
    const char* valor;
    const char* esperado;
  };
  const Caso casos[] = {{"", ""}, {"x", "x"}, {"X", "X"}, {"Sol", "Sol"}, {"jupiter", "Júpiter"}, {"Marte", "Marte"}};
  for (const Caso& c : casos) EXPECT_EQ(NombrePlanetaDeValor(c.valor), c.esperado) << c.valor;
}

TEST_F(PaginasConfig, ScoreTintTable) {
  // The tint of each score, in 0xBBGGRR.
  struct Caso {
    double valor;
    int color;
  };
  const Caso casos[] = {
      {-6, 0xC8C8FF}, {-5, 0xD0D0FF}, {-4, 0xD8D8FF}, {-3, 0xE0E0FF},   {-2, 0xE8E8FF},  {-1, 0xF0F0FF},
      {0, 0xE4E4E4},  {1, 0xF0FFF0},  {2, 0xE0FFE0},  {3, 0xD0FFD0},    {4, 0xC0FFC0},   {5, 0xB0FFB0},
      {6, 0xA0FFA0},  {7, 0xA0FFA0},  {-9, 0xC8C8FF}, {-2.4, 0xE8E8FF}, {2.5, 0xE0FFE0}, {1e300, 0xA0FFA0},
  };
  for (const Caso& c : casos) EXPECT_EQ(ColorPuntos(c.valor), c.color) << c.valor;

  PaginaPrueba p;
  p.txt->setText("-2,4");
  ColoreaTxtPuntos(p.txt);
  EXPECT_EQ(ColorFondo(p.txt), 0xE8E8FF);
  p.txt->setEnabled(false);
  ColoreaTxtPuntos(p.txt);
  EXPECT_EQ(ColorFondo(p.txt), 0x808080) << "disabled";
  p.txt->setEnabled(true);
  p.txt->DataType = bd::vtqStr;
  p.txt->setText("5");
  ColoreaTxtPuntos(p.txt);
  EXPECT_EQ(ColorFondo(p.txt), 0x808080) << "a text edit is not tinted: it keeps its colour";
}

TEST_F(PaginasConfig, OrbTintTable) {
  // red 255 - 12n, green 255 - 6n, blue 255, n = max(0, 10 - a) + 1, components mod 256.
  struct Caso {
    double orbe;
    int rojo, verde;
  };
  const Caso casos[] = {
      {0, 123, 189},    // n 11: an orb of 0
      {10, 243, 249},   // n 1
      {25, 243, 249},   // above 10 as 10
      {5, 183, 219},    // n 6
      {4.5, 171, 213},  // rounds to even, 4: n 7
      {-1, 111, 183},   // n 12
      {-20, 139, 69},   // n 31: 255 - 372 and 255 - 186 wrap modulo 256
  };
  for (const Caso& c : casos) EXPECT_EQ(ColorOrbe(c.orbe), c.rojo | (c.verde << 8) | (255 << 16)) << c.orbe;
}

TEST_F(PaginasConfig, OrbsPagePartilAndCazimi) {
  CacheConDefectos();
  TFormConfigOrbesOtros p;
  p.CargaSiPrimeraVez();
  bd::TEditBD* regulus = BuscaTxtConfig(&p, "OrbeConjRegulus");
  QCheckBox* partil = BuscaOpcConfig(&p, "PartilConjRegulus");
  ASSERT_TRUE(regulus && partil);
  EXPECT_EQ(regulus->text().toStdString(), "5");
  EXPECT_EQ(ColorFondo(regulus), 183 | (219 << 8) | (255 << 16)) << "orb 5: n = 6";
  EXPECT_TRUE(regulus->isEnabled());

  partil->click();
  EXPECT_FALSE(regulus->isEnabled());
  EXPECT_EQ(ColorFondo(regulus), 0x808080);
  EXPECT_EQ(Fichero()["PartilConjRegulus"], "1");
  partil->click();
  EXPECT_TRUE(regulus->isEnabled());
  EXPECT_EQ(ColorFondo(regulus), 183 | (219 << 8) | (255 << 16));
  EXPECT_EQ(Fichero()["PartilConjRegulus"], "0");

  bd::TEditBD* cazimi = BuscaTxtConfig(&p, "OrbeCazimiMinutos");
  ASSERT_NE(cazimi, nullptr);
  for (const char* v : {"17", "0", "100", "-3"}) {
    cazimi->setText(v);
    ColoreaTxtOrbe(cazimi);
    EXPECT_EQ(ColorFondo(cazimi), 123 | (189 << 8) | (255 << 16)) << "cazimi " << v << " always bluest";
  }
  // An orb without a partil box keeps its enabled state.
  bd::TEditBD* combusto = BuscaTxtConfig(&p, "OrbeCombusto");
  ColoreaTxtOrbe(combusto);
  EXPECT_TRUE(combusto->isEnabled());
}

TEST_F(PaginasConfig, EditingDoneTintsAndStores) {
  CacheConDefectos();
  TFormConfigPuntos p;
  p.CargaSiPrimeraVez();
  bd::TEditBD* e = BuscaTxtConfig(&p, "PuntosCasa12");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(ColorFondo(e), 0xD0D0FF) << "default -5";
  e->setText("3");
  e->EditingDone();
  EXPECT_EQ(ColorFondo(e), 0xD0FFD0);
  EXPECT_EQ(Fichero()["PuntosCasa12"], "3");
  EXPECT_EQ(astro::LeeConfigStr("PuntosCasa12", ""), "3");
}

TEST_F(PaginasConfig, FirstShowLoadsOnce) {
  CacheConDefectos();
  TFormConfigPuntos p;
  bd::TEditBD* directo = BuscaTxtConfig(&p, "PuntosDirecto");
  ASSERT_NE(directo, nullptr);
  EXPECT_TRUE(p.PrimeraVez());
  EXPECT_EQ(directo->text().toStdString(), "");
  p.show();
  EXPECT_FALSE(p.PrimeraVez());
  EXPECT_EQ(directo->text().toStdString(), "4");
  EXPECT_EQ(ColorFondo(directo), 0xC0FFC0);
  p.close();
  astro::PonConfig("PuntosDirecto", "-1");
  p.show();
  EXPECT_EQ(directo->text().toStdString(), "4") << "a later show keeps what the controls hold";
  p.close();
}

TEST_F(PaginasConfig, RestoreWritesThePageBlocks) {
  using astro::TBloqueConfig;
  struct Caso {
    const char* pagina;
    std::vector<TBloqueConfig> bloques;
  };
  const Caso casos[] = {
      {"FormConfigPuntos", {astro::bcPuntos}},
      {"FormConfigOrbesOtros", {astro::bcOrbes, astro::bcInterruptores}},
      {"FormConfigTerminos", {astro::bcTerminos}},
      {"FormConfigDomicilio", {astro::bcDomicilios, astro::bcExaltaciones}},
      {"FormConfigTriplicidadDecanatos", {astro::bcDecanatos, astro::bcTriplicidades}},
      {"FORMCONFIGTÉRMINOS", {astro::bcTerminos}},
      {"FormConfig", {}},
  };
  for (const Caso& c : casos) EXPECT_EQ(BloquesDePagina(c.pagina), c.bloques) << c.pagina;

  // On the orbs page: both blocks go to the file, and the page shows them again.
  CacheConDefectos();
  TFormConfigOrbesOtros p;
  p.CargaSiPrimeraVez();
  BuscaTxtConfig(&p, "OrbeConjAlgol")->setText("9");
  BuscaTxtConfig(&p, "OrbeConjAlgol")->EditingDone();
  BuscaOpcConfig(&p, "NodosVerdaderos")->click();
  BuscaOpcConfig(&p, "PartilConjSpica")->click();
  ASSERT_EQ(Fichero()["OrbeConjAlgol"], "9");
  ASSERT_EQ(Fichero()["NodosVerdaderos"], "0");

  prueba::Mensajes().respuestas = {tk::mrNo};
  p.BotonResetConfigClick();
  EXPECT_EQ(Fichero()["OrbeConjAlgol"], "9") << "answered no";
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto,
            "¿Quieres BORRAR todas las configuraciones de esta página y \r\nrestablecer las opciones originales?");
  EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Confirmar");

  prueba::Mensajes().respuestas = {tk::mrYes};
  p.BotonResetConfigClick();
  auto f = Fichero();
  EXPECT_EQ(f["OrbeConjAlgol"], "5");
  EXPECT_EQ(f["PartilConjSpica"], "0");
  EXPECT_EQ(f["NodosVerdaderos"], "1");
  EXPECT_EQ(f.count("PuntosDirecto"), 0u) << "the points block is not this page's";
  EXPECT_EQ(f.size(), ClavesBloque(astro::bcOrbes).size() + ClavesBloque(astro::bcInterruptores).size());
  EXPECT_EQ(BuscaTxtConfig(&p, "OrbeConjAlgol")->text().toStdString(), "5");
  EXPECT_TRUE(BuscaOpcConfig(&p, "NodosVerdaderos")->isChecked());
  EXPECT_FALSE(BuscaOpcConfig(&p, "PartilConjSpica")->isChecked());
  EXPECT_TRUE(BuscaTxtConfig(&p, "OrbeConjSpica")->isEnabled());
}

TEST_F(PaginasConfig, DependentControls) {
  CacheConDefectos();
  TFormConfigOrbesOtros o;
  o.CargaSiPrimeraVez();
  const char* otras[] = {"TransOKdomicilio", "TransOKexaltacion", "TransOKaspectosPlanetas", "TransOKconjEstrellas",
                         "TransOKconjNodos"};
  BuscaOpcConfig(&o, "TransOKconjNodos")->click();  // unchecked before the switch goes off
  BuscaOpcConfig(&o, "TransOKpuntuar")->click();
  for (const char* k : otras) {
    QCheckBox* c = BuscaOpcConfig(&o, k);
    EXPECT_FALSE(c->isEnabled()) << k;
    EXPECT_EQ(c->isChecked(), std::string(k) != "TransOKconjNodos") << k << " keeps its state";
  }
  EXPECT_TRUE(BuscaOpcConfig(&o, "TransOKpuntuar")->isEnabled());
  BuscaOpcConfig(&o, "TransOKpuntuar")->click();
  for (const char* k : otras) EXPECT_TRUE(BuscaOpcConfig(&o, k)->isEnabled()) << k;
  // Mercury, Venus and Mars are always affected; Jupiter and Saturn can be chosen.
  for (const char* k : {"AfectadoSolMercurio", "AfectadoSolVenus", "AfectadoSolMarte"})
    EXPECT_FALSE(BuscaOpcConfig(&o, k)->isEnabled()) << k;
  for (const char* k : {"AfectadoSolJupiter", "AfectadoSolSaturno"})
    EXPECT_TRUE(BuscaOpcConfig(&o, k)->isEnabled()) << k;

  TFormConfigPuntos p;
  p.CargaSiPrimeraVez();
  bd::TEditBD* fuerte = BuscaTxtConfig(&p, "PuntosPlanetaFuerte");
  auto* etiqueta = tk::FindControl<QWidget>(&p, "etqPuntosFuerte");
  ASSERT_TRUE(fuerte && etiqueta);
  EXPECT_FALSE(fuerte->isEnabled()) << "RecepcionFuerte is 0 by default";
  EXPECT_FALSE(etiqueta->isEnabled());
  EXPECT_EQ(ColorFondo(fuerte), 0x808080);
  BuscaOpcConfig(&p, "RecepcionFuerte")->click();
  EXPECT_TRUE(fuerte->isEnabled());
  EXPECT_TRUE(etiqueta->isEnabled());
  EXPECT_EQ(ColorFondo(fuerte), 0xB0FFB0) << "score 5";
  EXPECT_EQ(Fichero()["RecepcionFuerte"], "1");
}

TEST_F(PaginasConfig, EveryKeyOfThePagesHasOneControl) {
  TFormConfigPuntos puntos;
  TFormConfigOrbesOtros orbes;
  // Folded key -> control name, over both pages.
  std::map<std::string, std::string> controles;
  int edits = 0, cajas = 0;
  for (QWidget* pagina : {static_cast<QWidget*>(&puntos), static_cast<QWidget*>(&orbes)}) {
    for (QWidget* w : tk::ListaControlesHijos(pagina)) {
      const std::string nombre = w->objectName().toStdString();
      if (nombre.rfind("TxtConfig", 0) != 0 && nombre.rfind("OpcConfig", 0) != 0) continue;
      const std::string clave = ClaveDeControl(w);
      ASSERT_FALSE(clave.empty()) << nombre << " is not of its prefix's kind";
      EXPECT_TRUE(controles.emplace(tk::MayusculasSinAcentos(clave), nombre).second) << nombre << " twice";
      if (auto* e = dynamic_cast<bd::TEditBD*>(w)) {
        ++edits;
        EXPECT_EQ(e->DataType, bd::vtqReal) << nombre;
        EXPECT_EQ(e->FormatStr, "0.#") << nombre;
        EXPECT_EQ(e->alignment(), Qt::AlignCenter) << nombre;
        EXPECT_EQ(e->minimumSize(), QSize(32, 19)) << nombre;
        EXPECT_EQ(e->maximumSize(), QSize(32, 19)) << nombre;
      } else {
        ++cajas;
      }
    }
  }
  EXPECT_EQ(edits, 49 + 17);
  EXPECT_EQ(cajas, 1 + 24);
  std::set<std::string> claves;
  for (auto b : {astro::bcPuntos, astro::bcOrbes, astro::bcInterruptores})
    for (const std::string& k : ClavesBloque(b)) claves.insert(k);
  EXPECT_EQ(claves.size(), 50u + 28u + 13u) << "points, orbs and partils, switches";
  for (const std::string& k : claves) EXPECT_EQ(controles.count(k), 1u) << k << " has no control";
  for (const auto& [k, nombre] : controles) EXPECT_EQ(claves.count(k), 1u) << nombre << " edits no default key";
  EXPECT_EQ(controles.count("GRADOSPARTICIPANTE"), 0u) << "no page edits it";
}

TEST_F(PaginasConfig, MenuMakesPagesBehindTheProgressWindowAndKeepsThem) {
  TFormConfig menu;
  EXPECT_EQ(menu.windowTitle().toStdString(), "Configuración");
  EXPECT_EQ(menu.size(), QSize(406, 219));
  for (const char* b : {"BotonPuntuaciones", "BotonOrbesOtros", "BotonTerminos", "BotonDecanatoTriplicidad",
                        "BotonDomicilioExaltacion", "BotonSalir"})
    EXPECT_NE(tk::FindControl<QWidget>(&menu, b), nullptr) << b;
  EXPECT_EQ(menu.PaginaPuntos(), nullptr);
  TFormConfigPuntos* p = menu.PreparaPaginaPuntos();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(menu.PreparaPaginaPuntos(), p) << "kept";
  const auto& llamadas = prueba::Progreso().llamadas;
  ASSERT_GE(llamadas.size(), 2u);
  EXPECT_EQ(llamadas[0].operacion, "muestra");
  EXPECT_EQ(llamadas[0].nombre, "XX");
  EXPECT_EQ(llamadas[0].texto1, "Cargando datos ...");
  EXPECT_EQ(llamadas[1].operacion, "cierra");
  EXPECT_EQ(p->windowTitle().toStdString(), "Puntuación");
  EXPECT_EQ(p->size(), QSize(754, 449));
  TFormConfigOrbesOtros* o = menu.PreparaPaginaOrbesOtros();
  EXPECT_EQ(o->windowTitle().toStdString(), "Orbes y otros");
  EXPECT_EQ(o->size(), QSize(762, 439));
}

}  // namespace

namespace {

// Destroying a page whose edit has the focus: the edit finishes its editing as it goes, and
// the page's handler must not run on the half-destroyed page: nothing typed is stored or refused.
TEST_F(PaginasConfig, DestroyedWithAFocusedEditStoresAndAsksNothing) {
  CacheConDefectos();
  for (const char* tecleado : {"7", "abc"}) {
    SCOPED_TRACE(tecleado);
    prueba::Mensajes().Limpia();
    auto* p = new TFormConfigPuntos;
    p->show();
    p->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p));
    bd::TEditBD* e = BuscaTxtConfig(p, "PuntosDirecto");
    ASSERT_NE(e, nullptr);
    e->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(e->hasFocus());
    e->setText(tecleado);
    delete p;
    EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
    EXPECT_EQ(astro::LeeConfigStr("PuntosDirecto", ""), "4");
    EXPECT_EQ(Fichero().count("PuntosDirecto"), 0u);
  }
}

}  // namespace

namespace {

class PaginasConfigVentanas : public PaginasConfig {};

// Closing a page finishes the focused edit's editing, so what was typed is stored.
TEST_F(PaginasConfigVentanas, CloseStoresTheFocusedEdit) {
  CacheConDefectos();
  TFormConfigPuntos p;
  p.show();
  p.activateWindow();
  QCoreApplication::processEvents();
  bd::TEditBD* e = BuscaTxtConfig(&p, "PuntosLento");
  e->setFocus();
  QCoreApplication::processEvents();
  ASSERT_TRUE(e->hasFocus());
  e->setText("-3");
  p.close();
  EXPECT_EQ(Fichero()["PuntosLento"], "-3");
  EXPECT_EQ(ColorFondo(e), 0xE0E0FF);
}

// The orbs page stands in the middle of the screen; the scores page over its owner.
TEST_F(PaginasConfigVentanas, Placement) {
  CacheConDefectos();
  QWidget dueno;
  // Above the screen's centre, so that both placements can be told apart and the pages fit.
  const QRect area = dueno.screen()->availableGeometry();
  dueno.setGeometry(area.center().x() - 200, area.center().y() - 150, 400, 200);
  dueno.show();
  QCoreApplication::processEvents();
  TFormConfigOrbesOtros orbes(&dueno);
  orbes.show();
  QCoreApplication::processEvents();
  const QPoint pantalla = orbes.screen()->availableGeometry().center();
  EXPECT_LE((orbes.frameGeometry().center() - pantalla).manhattanLength(), 2)
      << "centre " << orbes.frameGeometry().center().x() << "," << orbes.frameGeometry().center().y();
  orbes.close();
  TFormConfigPuntos puntos(&dueno);
  puntos.show();
  QCoreApplication::processEvents();
  EXPECT_LE((puntos.frameGeometry().center() - dueno.frameGeometry().center()).manhattanLength(), 2);
  puntos.close();
}

}  // namespace

namespace {

// The boxes as the real ones behave, recorded by prueba::Mensajes(): a modal box takes the
// keyboard focus from the control that holds it, which finishes its editing; a box opened by
// that shows over the first and takes nothing more.
class CajasQueTomanElFoco final : public tk::ManejadorMensajes {
 public:
  CajasQueTomanElFoco() { tk::RegistraManejadorMensajes(this); }
  ~CajasQueTomanElFoco() override { tk::RegistraManejadorMensajes(&prueba::Mensajes()); }

  void MsgConIcono(QObject* dueno, const std::string& texto, const std::string& titulo, int segundos,
                   tk::TipoIcono icono, bool monoespacio, bool modal) override {
    prueba::Mensajes().MsgConIcono(dueno, texto, titulo, segundos, icono, monoespacio, modal);
    TomaElFoco();
  }
  int MsgBotones(QObject* dueno, const std::string& texto, const std::string& titulo, unsigned char tipo,
                 const std::vector<tk::BotonMsg>& botones) override {
    const int r = prueba::Mensajes().MsgBotones(dueno, texto, titulo, tipo, botones);
    TomaElFoco();
    return r;
  }
  void ErrorFatal(const std::string& texto, const std::string& titulo) override {
    prueba::Mensajes().ErrorFatal(texto, titulo);
  }

 private:
  void TomaElFoco() {
    if (abiertas_ > 0) return;
    ++abiertas_;
    if (QWidget* foco = QApplication::focusWidget()) {
      QFocusEvent sale(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
      QCoreApplication::sendEvent(foco, &sale);
    }
    --abiertas_;
  }
  int abiertas_ = 0;
};

// A page on screen with the keyboard in one of its edits.
void EnfocaEdit(QWidget* pagina, bd::TEditBD* edit) {
  pagina->show();
  pagina->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(pagina));
  edit->setFocus();
  QCoreApplication::processEvents();
  ASSERT_TRUE(edit->hasFocus());
}

// Types over the edit's whole text with real keys, then presses Tab.
void EscribeYTab(bd::TEditBD* edit, const std::string& texto) {
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, QString::fromStdString(texto));
  QTest::keyClick(edit, Qt::Key_Tab);
}

// The settings file and the cache hold the first-run defaults; the file can be made read-only.
class PaginasConfigTeclado : public PaginasConfig {
 protected:
  void SetUp() override {
    PaginasConfig::SetUp();
    astro::GuardaConfigPorDefecto();
    ASSERT_EQ(Fichero()["PuntosDetrimento"], "-5");
    prueba::Mensajes().Limpia();
  }
  // The box of a failed write of the settings file, for the system's `motivo`.
  // `consejo`: what the box says to do about that reason.
  std::string TextoErrorGuardando(const std::string& motivo, const std::string& consejo) const {
    return "Error guardando configuraciones\r\n" + (carpeta_ / "Merivant.ini").string() + "\r\n" + motivo +
           "\r\n\r\nEl cambio se usa mientras el programa siga abierto.\r\n" + consejo +
           "\r\nDespués, vuelve a hacer el cambio.";
  }
  void SoloLectura() {
    fs::permissions(carpeta_ / "Merivant.ini", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  // The points or orb the scoring uses now.
  static int PuntosMotor(int caso) {
    astro::CargaOpcionesFuerzas();
    return astro::OpcionesFuerzas().PuntosCasos[static_cast<std::size_t>(caso)];
  }
  static double OrbeCombustoMotor() {
    astro::CargaOpcionesFuerzas();
    return astro::OpcionesFuerzas().OrbeCombusto;
  }
  void TearDown() override {
    astro::ReiniciaOpcionesFuerzas();
    PaginasConfig::TearDown();
  }
};

// With the settings file read-only, one failed write shows one box: the box takes the focus
// from the next edit, which has nothing new to store. Opening a page stores nothing either.
TEST_F(PaginasConfigTeclado, OneFailedWriteShowsOneBox) {
  SoloLectura();
  CajasQueTomanElFoco cajas;
  {
    TFormConfigOrbesOtros orbes;
    orbes.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(prueba::Mensajes().mensajes.empty()) << "loading the page re-stores what the settings hold";
    orbes.close();
  }
  prueba::Mensajes().Limpia();
  TFormConfigPuntos p;
  bd::TEditBD* domicilio = BuscaTxtConfig(&p, "PuntosDomicilio");
  bd::TEditBD* exaltacion = BuscaTxtConfig(&p, "PuntosExaltacion");
  ASSERT_TRUE(domicilio && exaltacion);
  EnfocaEdit(&p, domicilio);
  EscribeYTab(domicilio, "7");
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, TextoErrorGuardando("Permiso denegado", "Devuelve al fichero y a su carpeta el permiso de escritura."));
  EXPECT_EQ(domicilio->text().toStdString(), "7") << "the edit keeps what was typed";
  EXPECT_EQ(exaltacion->text().toStdString(), "4");
  EXPECT_EQ(Fichero()["PuntosDomicilio"], "5") << "the file could not change";
  p.close();
  EXPECT_EQ(prueba::Mensajes().mensajes.size(), 1u) << "closing stores nothing more";
}

// A text that is no number or lies outside the range is refused where it is typed: one box,
// and the edit, the settings and the scoring keep the last good value.
TEST_F(PaginasConfigTeclado, RefusedTextsKeepTheLastGoodValue) {
  const char* const puntosMalos[] = {"abc",  "",      "nan",        "1e400", "99999999999999999999",
                                     "1000", "-1000", "2147483647", "3,5,1", "999,96"};
  const char* const orbesMalos[] = {"abc", "", "31", "-1", "30,06", "1e3", "inf"};
  CajasQueTomanElFoco cajas;
  TFormConfigPuntos puntos;
  bd::TEditBD* detrimento = BuscaTxtConfig(&puntos, "PuntosDetrimento");
  ASSERT_NE(detrimento, nullptr);
  EnfocaEdit(&puntos, detrimento);
  for (const char* malo : puntosMalos) {
    SCOPED_TRACE(std::string("score \"") + malo + "\"");
    prueba::Mensajes().Limpia();
    detrimento->setFocus();
    EscribeYTab(detrimento, malo);
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
    EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, "La puntuación debe ser un número entre -999 y 999.");
    EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Valor no válido");
    EXPECT_EQ(detrimento->text().toStdString(), "-5");
    EXPECT_EQ(ColorFondo(detrimento), 0xD0D0FF) << "tinted as -5";
    EXPECT_EQ(Fichero()["PuntosDetrimento"], "-5");
    EXPECT_EQ(astro::LeeConfigStr("PuntosDetrimento", ""), "-5");
    EXPECT_EQ(PuntosMotor(astro::cfDetrimento), -5);
  }
  puntos.close();

  TFormConfigOrbesOtros orbes;
  bd::TEditBD* combusto = BuscaTxtConfig(&orbes, "OrbeCombusto");
  ASSERT_NE(combusto, nullptr);
  EnfocaEdit(&orbes, combusto);
  for (const char* malo : orbesMalos) {
    SCOPED_TRACE(std::string("orb \"") + malo + "\"");
    prueba::Mensajes().Limpia();
    combusto->setFocus();
    EscribeYTab(combusto, malo);
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
    EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, "El orbe debe ser un número entre 0 y 30.");
    EXPECT_EQ(combusto->text().toStdString(), "8,5");
    EXPECT_EQ(Fichero()["OrbeCombusto"], "8,5");
    EXPECT_EQ(OrbeCombustoMotor(), 8.5);
  }
  orbes.close();
}

// A good score or orb is stored with a decimal comma as the page shows it (one decimal), and
// the scoring adds a fractional score as the whole number of its tint (halves to even).
TEST_F(PaginasConfigTeclado, GoodTextsAreStoredAsShownAndScoredAsTinted) {
  struct Caso {
    const char* tecleado;
    bool pegado;  // put in as a paste, not typed (typing turns "." into ",")
    const char* mostrado;
    int motor;
    int tinte;
  };
  const Caso casos[] = {
      {"3,5", false, "3,5", 4, 0xC0FFC0},   {"3.5", false, "3,5", 4, 0xC0FFC0},
      {"2.5", true, "2,5", 2, 0xE0FFE0},    {"-2,4", false, "-2,4", -2, 0xE8E8FF},
      {" 7 ", false, "7", 7, 0xA0FFA0},     {"1,26", false, "1,3", 1, 0xF0FFF0},
      {"999", false, "999", 999, 0xA0FFA0}, {"-999", false, "-999", -999, 0xC8C8FF},
      {"0", false, "0", 0, 0xE4E4E4},
  };
  CajasQueTomanElFoco cajas;
  TFormConfigPuntos puntos;
  bd::TEditBD* caida = BuscaTxtConfig(&puntos, "PuntosCaida");
  ASSERT_NE(caida, nullptr);
  EnfocaEdit(&puntos, caida);
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string("score \"") + c.tecleado + "\"");
    caida->setFocus();
    if (c.pegado) {
      caida->selectAll();
      caida->insert(QString::fromUtf8(c.tecleado));
      QTest::keyClick(caida, Qt::Key_Tab);
    } else {
      EscribeYTab(caida, c.tecleado);
    }
    EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
    EXPECT_EQ(caida->text().toStdString(), c.mostrado);
    EXPECT_EQ(Fichero()["PuntosCaida"], c.mostrado);
    EXPECT_EQ(PuntosMotor(astro::cfCaida), c.motor);
    EXPECT_EQ(ColorFondo(caida), c.tinte);
  }
  puntos.close();

  struct CasoOrbe {
    const char* tecleado;
    bool pegado;
    const char* mostrado;
    double motor;
  };
  const CasoOrbe orbes[] = {
      {"8.75", true, "8,8", 8.8},
      {"30", false, "30", 30},
      {"0", false, "0", 0},
      {"12,5", false, "12,5", 12.5},
  };
  TFormConfigOrbesOtros pagina;
  bd::TEditBD* combusto = BuscaTxtConfig(&pagina, "OrbeCombusto");
  ASSERT_NE(combusto, nullptr);
  EnfocaEdit(&pagina, combusto);
  for (const CasoOrbe& c : orbes) {
    SCOPED_TRACE(std::string("orb \"") + c.tecleado + "\"");
    combusto->setFocus();
    if (c.pegado) {
      combusto->selectAll();
      combusto->insert(QString::fromUtf8(c.tecleado));
      QTest::keyClick(combusto, Qt::Key_Tab);
    } else {
      EscribeYTab(combusto, c.tecleado);
    }
    EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
    EXPECT_EQ(combusto->text().toStdString(), c.mostrado);
    EXPECT_EQ(Fichero()["OrbeCombusto"], c.mostrado);
    EXPECT_DOUBLE_EQ(OrbeCombustoMotor(), c.motor);
  }
  pagina.close();
}

// Stored texts the scoring cannot read (a hand-edited or older file) show on the page as the
// value the scoring uses instead: the key's first-run default (the built-in points of the case,
// the first-run orb).
TEST_F(PaginasConfigTeclado, ThePageShowsWhatTheScoringUses) {
  struct Caso {
    const char* clave;
    const char* guardado;  // nullptr: no such key
    const char* mostrado;
  };
  const Caso casos[] = {
      {"PuntosExaltacion", "abc", "4"}, {"PuntosDomicilio", "3.5", "3,5"}, {"PuntosCaida", "2147483647", "-4"},
      {"PuntosPeregrino", "", "-5"},    {"PuntosDecanato", nullptr, "1"},  {"PuntosTriplicidad", "1e400", "3"},
      {"PuntosCasa1", "nan", "5"},      {"OrbeCombusto", "40", "8,5"},     {"OrbeBajoElSol", "8.5", "8,5"},
      {"OrbeConjAlgol", "abc", "5"},
  };
  // The first-run defaults without "PuntosDecanato", then the cases' texts.
  astro::ReiniciaConfig();
  for (const std::string& linea : tk::DivideLineas(astro::BloquesPorDefecto())) {
    const auto igual = linea.find('=');
    if (igual != std::string::npos && linea.substr(0, igual) != "PuntosDecanato")
      astro::PonConfig(linea.substr(0, igual), linea.substr(igual + 1));
  }
  ASSERT_LT(astro::IndiceConfig("PuntosDecanato"), 0);
  for (const Caso& c : casos)
    if (c.guardado) astro::PonConfig(c.clave, c.guardado);
  TFormConfigPuntos puntos;
  TFormConfigOrbesOtros orbes;
  puntos.CargaSiPrimeraVez();
  orbes.CargaSiPrimeraVez();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.clave);
    bd::TEditBD* e = BuscaTxtConfig(&puntos, c.clave);
    if (!e) e = BuscaTxtConfig(&orbes, c.clave);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text().toStdString(), c.mostrado);
  }
  // The scoring takes the same numbers (scores as whole numbers, 3,5 as 4).
  astro::CargaOpcionesFuerzas();
  const astro::TOpcionesFuerzas& o = astro::OpcionesFuerzas();
  EXPECT_EQ(o.PuntosCasos[astro::cfExaltacion], 4);
  EXPECT_EQ(o.PuntosCasos[astro::cfDomicilio], 4);
  EXPECT_EQ(o.PuntosCasos[astro::cfCaida], -4);
  EXPECT_EQ(o.PuntosCasos[astro::cfPeregrino], -5);
  EXPECT_EQ(o.PuntosCasos[astro::cfDecanato], 1);
  EXPECT_EQ(o.PuntosCasos[astro::cfTriplicidad], 3);
  EXPECT_EQ(o.PuntosCasos[astro::cfCasa1], 5);
  EXPECT_EQ(o.OrbeCombusto, 8.5);
  EXPECT_EQ(o.OrbeBajoElSol, 8.5);
  EXPECT_EQ(o.OrbeConjAlgol, 5.0);
}

// A score whose write failed (a folder stood where the settings file goes) is written when the
// same value is typed again once the file is back, and the next start shows it.
TEST_F(PaginasConfigTeclado, AFailedWriteIsWrittenWhenTheSameValueIsTypedAgain) {
  const fs::path ini = carpeta_ / "Merivant.ini", aparte = carpeta_ / "aparte.ini";
  fs::rename(ini, aparte);
  fs::create_directories(ini);
  CajasQueTomanElFoco cajas;
  {
    TFormConfigPuntos p;
    bd::TEditBD* domicilio = BuscaTxtConfig(&p, "PuntosDomicilio");
    ASSERT_NE(domicilio, nullptr);
    EnfocaEdit(&p, domicilio);
    EscribeYTab(domicilio, "3");
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
    EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, TextoErrorGuardando("Es una carpeta", "Mueve a otro sitio la carpeta que ocupa el lugar del fichero."));

    fs::remove(ini);
    fs::rename(aparte, ini);
    domicilio->setFocus();
    QCoreApplication::processEvents();
    EscribeYTab(domicilio, "3");
    EXPECT_EQ(prueba::Mensajes().mensajes.size(), 1u) << "the retry works without a box";
    EXPECT_EQ(Fichero()["PuntosDomicilio"], "3");
    p.close();
  }
  astro::ReiniciaConfig();
  ASSERT_TRUE(astro::CargaConfig());
  TFormConfigPuntos otra;
  otra.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(BuscaTxtConfig(&otra, "PuntosDomicilio")->text().toStdString(), "3");
  otra.close();
}

// A stored value that cannot be read shows what the scoring takes from it: the key's first-run
// default; an absent score or orb the scoring's value for an absent key.
TEST_F(PaginasConfig, AnUnreadableStoredValueShowsItsFirstRunDefault) {
  astro::PonConfig("OrbeConjJupiterVenus", "abc");
  astro::PonConfig("OrbeCombusto", "");
  astro::PonConfig("NodosVerdaderos", "abc");
  astro::PonConfig("PartilConjJupiterVenus", "quizá");
  astro::PonConfig("PuntosPlanetaFuerte", "abc");
  struct Caso {
    const char* clave;
    const char* mostrado;  // an edit's text, or "1"/"0" for a box
  };
  const Caso orbes[] = {
      {"OrbeConjJupiterVenus", "5"}, {"OrbeCombusto", "8,5"},         {"OrbeConjNodoSur", "0"},
      {"NodosVerdaderos", "1"},      {"PartilConjJupiterVenus", "0"},
  };
  TFormConfigOrbesOtros o;
  o.show();
  QCoreApplication::processEvents();
  for (const Caso& c : orbes) {
    if (QCheckBox* caja = BuscaOpcConfig(&o, c.clave))
      EXPECT_EQ(caja->isChecked() ? "1" : "0", std::string(c.mostrado)) << c.clave;
    else if (bd::TEditBD* edit = BuscaTxtConfig(&o, c.clave))
      EXPECT_EQ(edit->text().toStdString(), c.mostrado) << c.clave;
    else
      ADD_FAILURE() << "no control for " << c.clave;
  }
  o.close();
  TFormConfigPuntos p;
  p.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(BuscaTxtConfig(&p, "PuntosPlanetaFuerte")->text().toStdString(), "5");
  p.close();
}

}  // namespace
