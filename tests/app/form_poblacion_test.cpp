// The place picker offscreen over the fixture tables of tests/fixtures/places_picker: the
// delayed searches and the on-demand load, the pending population, the information labels,
// the two missing tables, accepting, storing the start place and the map address.
#include "app/form_poblacion.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "astro/places.h"
#include "astro/settings_store.h"
#include "data/gui/combo_bd.h"
#include "data/gui/edit_bd.h"
#include "tests/support/test_support.h"
#include "tests/support/timers.h"
#include "toolkit/core/files.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/process_format.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/gui/translator.h"

namespace fs = std::filesystem;

namespace {

// GeoNames ids of the fixture rows.
constexpr int kMadrid = 3117735;
constexpr int kTenerife = 2511174;
constexpr int kSalamancaCyL = 3111108;
constexpr int kSalamancaMadrid = 6544491;
constexpr int kSanJose = 3621841;
constexpr int kSanJoseCostaRica = 3621849;
constexpr int kParis = 2988507;
constexpr int kSaintJohns = 3576022;  // first row of AG.txt
constexpr int kBridgetown = 3374036;  // first row of BB.txt

const char* const kReinstalar = "Podría ser necesario reinstalar el programa para solucionarlo.";

std::string Texto(const QString& s) { return s.toStdString(); }

// Brings about a condition the window's timers lead to: its running timers are fired one at a
// time, the shortest interval first (the country search 100 ms, the population search 200 ms,
// the load 350 ms), as the event loop would deliver them, until the condition holds; false when
// no timer is left running first.
bool DisparaHasta(const TFormPoblacion& f, const std::function<bool()>& condicion) {
  for (int disparos = 0; disparos < 20 && !condicion(); ++disparos) {
    QTimer* siguiente = nullptr;
    for (QTimer* t : {f.TimerBuscaPais, f.TimerBuscaPoblacion, f.TimerCargarPoblaciones})
      if (t->isActive() && (!siguiente || t->interval() < siguiente->interval())) siguiente = t;
    if (!siguiente || !prueba::DisparaTemporizador(siguiente)) return false;
  }
  return condicion();
}

class SelectorLugares : public ::testing::Test {
 protected:
  void SetUp() override {
    carpeta_ = prueba::CarpetaNueva("programa");
    fs::copy(prueba::RutaFixture("places_picker/tablas"), carpeta_ / "tablas", fs::copy_options::recursive);
    fs::create_directories(carpeta_ / "languages");
    for (const char* idioma : {"es", "en"}) {
      const std::string nombre = std::string("Merivant.") + idioma + ".po";
      fs::copy_file(fs::path(prueba::RutaFixture("..")) / ".." / "resources" / "languages" / nombre,
                    carpeta_ / "languages" / nombre);
    }
    tk::FijaIdentidadPrograma("Merivant", carpeta_.string() + "/");
    tk::ReiniciaRutaIni();
    tk::ReiniciaIdioma();
    astro::ReiniciaConfig();
    astro::ReiniciaTablasLugares();
    ASSERT_TRUE(tk::AplicaIdioma("es"));
    tk::FijaFormatoProceso({',', '.', '/', ':'});
    tk::RegistraAbridorDocumentos([this](const std::string& destino) {
      abiertos_.push_back(destino);
      return true;
    });
  }
  void TearDown() override {
    tk::RegistraAbridorDocumentos(nullptr);
    tk::QuitaTraductor();
    astro::ReiniciaTablasLugares();
    astro::ReiniciaConfig();
    tk::ReiniciaIdioma();
    tk::ReiniciaRutaIni();
    tk::FijaFormatoProceso({});
    tk::FijaIdentidadPrograma("", "");
  }

  // Prepared and its populations loaded (the load timer run at once).
  void Prepara(TFormPoblacion& f, const std::string& pais, int id) {
    f.PreparaPoblacion(pais, id);
    f.CargaPoblaciones();
  }
  // The population search typed into the box and run at once.
  static void BuscaPoblacion(TFormPoblacion& f, const char* texto) {
    f.TxtBuscaPoblacion->setText(QString::fromUtf8(texto));
    f.BuscaPoblacion();
  }
  static bool ParteVisible(const TFormPoblacion& f) {
    return f.ComboPoblacion->isVisibleTo(&f) && f.TxtBuscaPoblacion->isVisibleTo(&f) &&
           f.GrupoPoblacion->isVisibleTo(&f);
  }
  static std::string Info(const TFormPoblacion& f) {
    return Texto(f.EtqInfoCoords->text()) + "|" + Texto(f.EtqInfoTimeZone->text()) + "|" +
           Texto(f.EtqInfoTipoRegistro->text()) + "|" + Texto(f.EtqInfoHabitantes->text());
  }
  std::string Ini() const { return prueba::LeeFichero(carpeta_ / "Merivant.ini"); }

  fs::path carpeta_;
  std::vector<std::string> abiertos_;
};

TEST_F(SelectorLugares, BuildsItsControlsWithTheirNames) {
  TFormPoblacion f;
  f.show();
  EXPECT_EQ(Texto(f.windowTitle()), "País / Población");
  for (const char* nombre : {"EtqBuscaPais",
                             "TxtBuscaPais",
                             "EtqPais",
                             "ComboPaises",
                             "PanelPoblacion",
                             "EtqBuscaPoblacion",
                             "TxtBuscaPoblacion",
                             "EtqPob",
                             "ComboPoblacion",
                             "EtqNumRegistros",
                             "GrupoPoblacion",
                             "EtqInfoCoords1",
                             "EtqInfoCoords",
                             "EtqInfoTimeZone1",
                             "EtqInfoTimeZone",
                             "EtqInfoTipoRegistro1",
                             "EtqInfoTipoRegistro",
                             "EtqInfoHabitantes1",
                             "EtqInfoHabitantes",
                             "BotonGuardarInicio",
                             "BotonOK",
                             "BotonMapa",
                             "TimerBuscaPais",
                             "TimerBuscaPoblacion",
                             "TimerCargarPoblaciones"})
    EXPECT_NE(tk::FindControl(&f, nombre), nullptr) << nombre;
  EXPECT_EQ(Texto(f.BotonGuardarInicio->text()), "Usar al inicio");
  EXPECT_EQ(Texto(f.BotonGuardarInicio->toolTip()), "Usar esta población al inicio del programa");
  EXPECT_EQ(Texto(f.BotonMapa->text()), "Mapa ...");
  EXPECT_EQ(Texto(f.BotonMapa->toolTip()), "Abre la ubicación en Google Maps");
  EXPECT_EQ(Texto(f.BotonOK->text()), "Confirmar");
  EXPECT_EQ(Texto(tk::FindControl<QLabel>(&f, "EtqInfoCoords1")->text()), "Lat./lon.:");
  EXPECT_EQ(Texto(tk::FindControl<QLabel>(&f, "EtqInfoHabitantes1")->text()), "Hab.:");
  EXPECT_EQ(f.ComboPaises->maxVisibleItems(), 25);
  EXPECT_EQ(f.ComboPoblacion->maxVisibleItems(), 25);
  EXPECT_EQ(f.TxtBuscaPais->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
  EXPECT_EQ(f.TxtBuscaPoblacion->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
  EXPECT_EQ(f.EtqNumRegistros->alignment() & Qt::AlignRight, Qt::AlignRight);
  f.close();
}

// The first showing of a window never prepared uses the start country of the settings, "ES"
// when there is none.
TEST_F(SelectorLugares, FirstShowingOpensOnTheStartCountry) {
  struct Caso {
    const char* ajuste;  // "PaisAlInicio"; null: not set
    const char* pais;
    int primera;
  };
  const Caso casos[] = {{nullptr, "ES", kMadrid}, {"", "ES", kMadrid}, {"FR", "FR", kParis}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ajuste ? c.ajuste : "(unset)");
    astro::ReiniciaConfig();
    if (c.ajuste) astro::PonConfig("PaisAlInicio", c.ajuste);
    TFormPoblacion f;
    f.show();
    QApplication::setActiveWindow(&f);
    EXPECT_EQ(f.PaisSeleccionado(), c.pais);
    ASSERT_TRUE(DisparaHasta(f, [&] { return f.PaisCargadoLista() == c.pais; }));
    EXPECT_EQ(f.PoblacionSeleccionada(), c.primera);
    EXPECT_TRUE(ParteVisible(f));
    f.close();
  }
}

// Typing in the country search selects, 100 ms later, the first country in name order whose
// name contains the text ignoring case and accents; its populations come 350 ms after that.
TEST_F(SelectorLugares, CountrySearchSelectsAndLoadsLater) {
  struct Caso {
    const char* tecleado;
    const char* pais;  // "": no country listed
    int primera;
  };
  const Caso casos[] = {
      {"bar", "AG", kSaintJohns},  // "Antigua y Barbuda" before "Barbados"
      {"BÁR", "AG", kSaintJohns},
      {"bados", "BB", kBridgetown},
      {"zzz", "", -1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tecleado);
    TFormPoblacion f;
    f.show();
    Prepara(f, "ES", -1);
    const int cargas = f.CargasPoblaciones();
    f.TxtBuscaPais->clear();
    QTest::keyClicks(f.TxtBuscaPais, QString::fromUtf8(c.tecleado));
    EXPECT_TRUE(f.TimerBuscaPais->isActive());
    EXPECT_EQ(f.TimerBuscaPais->interval(), 100);
    EXPECT_EQ(f.PaisSeleccionado(), "ES") << "nothing happens before the timer";
    ASSERT_TRUE(prueba::DisparaTemporizador(f.TimerBuscaPais));
    EXPECT_FALSE(f.TimerBuscaPais->isActive());
    EXPECT_EQ(f.PaisSeleccionado(), c.pais);
    EXPECT_EQ(f.PaisCargadoLista(), "ES") << "the load waits";
    EXPECT_FALSE(ParteVisible(f));
    EXPECT_TRUE(f.TimerCargarPoblaciones->isActive());
    EXPECT_EQ(f.TimerCargarPoblaciones->interval(), 350);
    if (*c.pais) {
      EXPECT_EQ(f.PoblacionSeleccionada(), -1) << "the listed places belong to another country";
      ASSERT_TRUE(prueba::DisparaTemporizador(f.TimerCargarPoblaciones));
      EXPECT_EQ(f.PaisCargadoLista(), c.pais);
      EXPECT_EQ(f.CargasPoblaciones(), cargas + 1);
      EXPECT_EQ(f.PoblacionSeleccionada(), c.primera);
      EXPECT_EQ(Texto(f.TxtBuscaPoblacion->text()), "");
      EXPECT_TRUE(ParteVisible(f));
    } else {
      EXPECT_EQ(f.ComboPaises->count(), 0);
      ASSERT_TRUE(prueba::DisparaTemporizador(f.TimerCargarPoblaciones));
      EXPECT_EQ(f.PaisCargadoLista(), "ES") << "no country, no load";
      EXPECT_EQ(f.CargasPoblaciones(), cargas);
    }
    EXPECT_FALSE(f.TimerCargarPoblaciones->isActive());
    f.close();
  }
}

// Blanks around a search, as a pasted name brings, do not count: the searches find what their
// text without them finds (the fixture holds one "Saint John’s" in AG and one Tenerife in ES).
TEST_F(SelectorLugares, BlanksAroundASearchDoNotCount) {
  struct Caso {
    const char* pais;  // the country prepared
    const char* buscaPais;
    const char* buscaPoblacion;
    const char* paisElegido;
    int poblacion;
    const char* numero;
  };
  const Caso casos[] = {
      {"AG", "", "Saint John   ", "AG", kSaintJohns, "1 lugar"},
      {"ES", "", "  tenerife", "ES", kTenerife, "1 lugar"},
      {"ES", "", "\tSanta Cruz de Tenerife \t ", "ES", kTenerife, "1 lugar"},
      {"ES", "   barbados  ", "", "BB", kBridgetown, "1 lugar"},
      {"ES", " antigua", "saint john ", "AG", kSaintJohns, "1 lugar"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string("[") + c.buscaPais + "] [" + c.buscaPoblacion + "]");
    TFormPoblacion f;
    f.show();
    Prepara(f, c.pais, -1);
    if (*c.buscaPais) {
      f.TxtBuscaPais->setText(QString::fromUtf8(c.buscaPais));
      ASSERT_TRUE(DisparaHasta(f, [&] { return f.PaisCargadoLista() == c.paisElegido; }));
    }
    if (*c.buscaPoblacion) BuscaPoblacion(f, c.buscaPoblacion);
    EXPECT_EQ(f.PaisSeleccionado(), c.paisElegido);
    EXPECT_EQ(f.PoblacionSeleccionada(), c.poblacion);
    if (*c.buscaPoblacion) {
      EXPECT_EQ(Texto(f.EtqNumRegistros->text()), c.numero);
    }
    f.close();
  }
}

// Choosing another country and back before its load does not read the first one again.
TEST_F(SelectorLugares, ReselectingTheLoadedCountryDoesNotReload) {
  TFormPoblacion f;
  f.show();
  Prepara(f, "ES", kTenerife);
  ASSERT_EQ(f.CargasPoblaciones(), 1);
  // The whole country list (preparing puts the country's name into the search box).
  f.TxtBuscaPais->clear();
  f.BuscaPais();
  ASSERT_GT(f.ComboPaises->count(), 1);
  f.ComboPaises->setFocus();
  const int espana = f.ComboPaises->currentIndex();
  // Down and up again with the keyboard: two choices by the user.
  QTest::keyClick(f.ComboPaises, Qt::Key_Down);
  EXPECT_NE(f.PaisSeleccionado(), "ES");
  EXPECT_FALSE(ParteVisible(f));
  QTest::keyClick(f.ComboPaises, Qt::Key_Up);
  EXPECT_EQ(f.ComboPaises->currentIndex(), espana);
  EXPECT_TRUE(ParteVisible(f));
  ASSERT_TRUE(DisparaHasta(f, [&] { return !f.TimerCargarPoblaciones->isActive(); }));
  EXPECT_EQ(f.CargasPoblaciones(), 1);
  EXPECT_EQ(f.PoblacionSeleccionada(), kTenerife) << "the selection stays";

  // Another country really loaded, then back: now it is read again.
  QTest::keyClick(f.ComboPaises, Qt::Key_Down);
  ASSERT_TRUE(DisparaHasta(f, [&] { return f.PaisCargadoLista() != "ES"; }));
  EXPECT_EQ(f.CargasPoblaciones(), 2);
  QTest::keyClick(f.ComboPaises, Qt::Key_Up);
  ASSERT_TRUE(DisparaHasta(f, [&] { return f.PaisCargadoLista() == "ES"; }));
  EXPECT_EQ(f.CargasPoblaciones(), 3);
  EXPECT_EQ(f.PoblacionSeleccionada(), kMadrid) << "a choice by the user has no pending population";
  f.close();
}

// PreparaPoblacion(code, id): once loaded the id is selected and the search box shows its
// short name, which filters the list 200 ms later with the selection kept.
TEST_F(SelectorLugares, PreparedPopulationIsSelectedOnceLoaded) {
  struct Caso {
    const char* pais;
    int id;
    const char* nombrePais;  // the country search box
    const char* caja;   // the population search box
    int seleccion;      // after the load
    const char* lista;  // EtqNumRegistros after the search
    const char* grupo;  // GrupoPoblacion's title
  };
  const Caso casos[] = {
      {"ES", kSalamancaMadrid, "España", "Salamanca", kSalamancaMadrid, "2 lugares", "Salamanca (Madrid)"},
      {"ES", kSalamancaCyL, "España", "Salamanca", kSalamancaCyL, "2 lugares", "Salamanca (Castille and León)"},
      // "Salamanca (Madrid)" contains Madrid too.
      {"ES", kMadrid, "España", "Madrid", kMadrid, "2 lugares", "Madrid"},
      {"ES", kTenerife, "España", "Santa Cruz de Tenerife", kTenerife, "1 lugar", "Santa Cruz de Tenerife"},
      {"CR", kSanJoseCostaRica, "Costa Rica", "San José", kSanJoseCostaRica, "2 lugares", "San José (Costa Rica)"},
      {"CR", kSanJose, "Costa Rica", "San José", kSanJose, "2 lugares", "San José"},
      {"ES", -1, "España", "", kMadrid, "7 lugares", "Madrid"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.pais) + " " + std::to_string(c.id));
    TFormPoblacion f;
    f.show();
    f.PreparaPoblacion(c.pais, c.id);
    EXPECT_EQ(f.PaisSeleccionado(), c.pais);
    EXPECT_EQ(f.IDPendiente(), c.id);
    EXPECT_EQ(Texto(f.TxtBuscaPais->text()), c.nombrePais);
    ASSERT_TRUE(DisparaHasta(f, [&] { return f.PaisCargadoLista() == c.pais; }));
    EXPECT_EQ(f.PoblacionSeleccionada(), c.seleccion);
    EXPECT_EQ(Texto(f.TxtBuscaPoblacion->text()), c.caja);
    EXPECT_EQ(f.IDPendiente(), -1);
    ASSERT_TRUE(DisparaHasta(f, [&] { return !f.TimerBuscaPoblacion->isActive() && !f.TimerBuscaPais->isActive(); }));
    EXPECT_EQ(f.PoblacionSeleccionada(), c.seleccion) << "the search keeps the selection";
    EXPECT_EQ(Texto(f.EtqNumRegistros->text()), c.lista);
    EXPECT_EQ(Texto(f.GrupoPoblacion->title()), c.grupo);
    f.close();
  }
}

// Preparing again on the loaded country selects the new population without reading the table.
// A place hidden by the last search is found too, and the search box gets the focus when it
// is shown.
TEST_F(SelectorLugares, PreparingAgainOnTheLoadedCountryOnlySelects) {
  TFormPoblacion f;
  f.show();
  Prepara(f, "ES", kTenerife);
  f.Acepta();  // runs the search "Santa Cruz de Tenerife"
  ASSERT_TRUE(f.Aceptado());
  ASSERT_EQ(Texto(f.EtqNumRegistros->text()), "1 lugar");
  Prepara(f, "ES", kSalamancaMadrid);
  EXPECT_FALSE(f.Aceptado()) << "preparing resets the result";
  EXPECT_EQ(f.CargasPoblaciones(), 1);
  EXPECT_EQ(f.PoblacionSeleccionada(), kSalamancaMadrid);
  EXPECT_EQ(Texto(f.TxtBuscaPoblacion->text()), "Salamanca");
  EXPECT_EQ(Texto(f.GrupoPoblacion->title()), "Salamanca (Madrid)");
  f.show();
  EXPECT_EQ(f.focusWidget(), f.TxtBuscaPoblacion);
  ASSERT_TRUE(DisparaHasta(f, [&] { return !f.TimerBuscaPoblacion->isActive(); }));
  EXPECT_EQ(Texto(f.EtqNumRegistros->text()), "2 lugares");
  EXPECT_EQ(f.PoblacionSeleccionada(), kSalamancaMadrid) << "not the first Salamanca";
  f.close();
}

// The count label and the information of the selected place; expected texts from the fixture
// rows (ES.txt, CR.txt, BS.txt) and the feature classes' Spanish descriptions.
TEST_F(SelectorLugares, InformationLabels) {
  struct Caso {
    const char* nombre;
    const char* pais;
    int id;
    const char* busqueda;
    char decimal;
    const char* numero;
    const char* info;   // coordinates|zone|class|inhabitants
    const char* grupo;  // its title
    bool activo;
  };
  const Caso casos[] = {
      {"capital", "ES", kMadrid, "Madrid", ',', "2 lugares", "40,4165    -3,7026|Europe/Madrid|Capital|3.255.944",
       "Madrid", true},
      {"point as the decimal separator", "ES", kMadrid, "Madrid", '.', "2 lugares",
       "40.4165    -3.7026|Europe/Madrid|Capital|3.255.944", "Madrid", true},
      {"one place", "ES", kTenerife, "Tenerife", ',', "1 lugar",
       "28,4682    -16,2546|Atlantic/Canary|Sede o capital de 1er orden|204.856", "Santa Cruz de Tenerife", true},
      {"two names", "CR", kSanJoseCostaRica, "San José", ',', "2 lugares",
       "9,9333    -84,0833|America/Costa_Rica|Capital|335.007", "San José (Costa Rica)", true},
      {"nothing found", "ES", kMadrid, "xyz", ',', "0 lugares", "|||", "Población", false},
      {"twenty-five", "BS", -1, "", ',', "25 lugares", "25,0582    -77,3431|America/Nassau|Capital|227.940", "Nassau",
       true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    tk::FijaFormatoProceso({c.decimal, c.decimal == ',' ? '.' : ',', '/', ':'});
    TFormPoblacion f;
    f.show();
    Prepara(f, c.pais, c.id);
    BuscaPoblacion(f, c.busqueda);
    EXPECT_EQ(Texto(f.EtqNumRegistros->text()), c.numero);
    EXPECT_EQ(Info(f), c.info);
    EXPECT_EQ(Texto(f.GrupoPoblacion->title()), c.grupo);
    EXPECT_EQ(f.GrupoPoblacion->isEnabled(), c.activo);
    f.close();
  }
}

TEST_F(SelectorLugares, CountLabelFollowsTheLanguage) {
  tk::InstalaTraductor();
  ASSERT_TRUE(tk::AplicaIdioma("en"));
  TFormPoblacion f;
  f.show();
  EXPECT_EQ(Texto(f.windowTitle()), "Country / Place");
  Prepara(f, "BS", -1);
  EXPECT_EQ(Texto(f.TxtBuscaPais->text()), "Bahamas");
  EXPECT_EQ(Texto(f.EtqNumRegistros->text()), "25 places");
  BuscaPoblacion(f, "Nassau");
  EXPECT_EQ(Texto(f.EtqNumRegistros->text()), "1 place");
  BuscaPoblacion(f, "xyz");
  EXPECT_EQ(Texto(f.GrupoPoblacion->title()), "Place");
  Prepara(f, "ES", -1);
  EXPECT_EQ(Texto(f.TxtBuscaPais->text()), "Spain") << "country names in the interface language";
  f.close();
}

// A country without a population file: the box names it, the population part stays hidden
// and the loaded country and its list stay as they were.
TEST_F(SelectorLugares, MissingPopulationTable) {
  TFormPoblacion f;
  f.show();
  Prepara(f, "ES", kTenerife);
  prueba::Mensajes().Limpia();
  f.TxtBuscaPais->setText("andorra");
  ASSERT_TRUE(DisparaHasta(f, [&] { return !prueba::Mensajes().mensajes.empty(); }));
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  const prueba::MensajeGrabado& m = prueba::Mensajes().mensajes[0];
  EXPECT_EQ(m.texto, std::string("Andorra: No se encuentra la tabla de poblaciones.\n") + kReinstalar);
  EXPECT_EQ(m.titulo, "Error");
  EXPECT_EQ(m.tipo, "error");
  EXPECT_EQ(f.PaisSeleccionado(), "AD");
  EXPECT_EQ(f.PaisCargadoLista(), "ES");
  EXPECT_EQ(f.CargasPoblaciones(), 1);
  EXPECT_FALSE(ParteVisible(f));
  EXPECT_EQ(f.PoblacionSeleccionada(), -1);
  EXPECT_EQ(prueba::Mensajes().cursoresEspera, 0) << "the wait cursor is back";
  f.Acepta();
  EXPECT_FALSE(f.Aceptado());

  // Back to Spain: its places are still there, selection included, without a new read.
  f.TxtBuscaPais->setText("españa");
  ASSERT_TRUE(DisparaHasta(f, [&] { return !f.TimerBuscaPais->isActive() && !f.TimerCargarPoblaciones->isActive(); }));
  EXPECT_TRUE(ParteVisible(f));
  EXPECT_EQ(f.CargasPoblaciones(), 1);
  EXPECT_EQ(f.PoblacionSeleccionada(), kTenerife);
  EXPECT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  f.close();
}

// Without the countries table: one box, an empty country list, a window that still works.
TEST_F(SelectorLugares, MissingCountriesTable) {
  fs::remove(carpeta_ / "tablas" / "paises.txt");
  prueba::Mensajes().Limpia();
  TFormPoblacion f;
  Prepara(f, "ES", kMadrid);
  f.show();
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u) << "shown after preparing: not prepared again";
  const prueba::MensajeGrabado& m = prueba::Mensajes().mensajes[0];
  EXPECT_EQ(m.texto, std::string("No se encuentra la tabla de países.\n") + kReinstalar);
  EXPECT_EQ(m.titulo, "Error");
  EXPECT_EQ(m.tipo, "error");
  EXPECT_EQ(f.ComboPaises->count(), 0);
  EXPECT_EQ(f.PaisSeleccionado(), "");
  EXPECT_EQ(Texto(f.TxtBuscaPais->text()), "");
  EXPECT_FALSE(ParteVisible(f));
  EXPECT_EQ(Texto(f.EtqNumRegistros->text()), "0 lugares");
  f.Acepta();
  EXPECT_FALSE(f.Aceptado());
  EXPECT_EQ(f.IDPoblacionResultado(), -1);
}

TEST_F(SelectorLugares, AcceptReturnsTheChosenPlace) {
  {
    SCOPED_TRACE("never prepared, nothing selected");
    TFormPoblacion f;
    f.Acepta();
    EXPECT_FALSE(f.Aceptado());
    EXPECT_EQ(f.PaisResultado(), "");
    EXPECT_EQ(f.IDPoblacionResultado(), -1);
  }
  {
    SCOPED_TRACE("a place");
    TFormPoblacion f;
    f.show();
    Prepara(f, "CR", kSanJose);
    f.BotonOK->click();
    EXPECT_TRUE(f.Aceptado());
    EXPECT_EQ(f.PaisResultado(), "CR");
    EXPECT_EQ(f.IDPoblacionResultado(), kSanJose);
    EXPECT_FALSE(f.isVisible()) << "the window closes";
  }
  {
    SCOPED_TRACE("a search typed but not run yet");
    TFormPoblacion f;
    f.show();
    Prepara(f, "ES", kMadrid);
    f.TxtBuscaPoblacion->clear();
    QTest::keyClicks(f.TxtBuscaPoblacion, "tenerife");
    ASSERT_TRUE(f.TimerBuscaPoblacion->isActive());
    EXPECT_EQ(f.TimerBuscaPoblacion->interval(), 200);
    f.Acepta();
    EXPECT_TRUE(f.Aceptado());
    EXPECT_EQ(f.IDPoblacionResultado(), kTenerife);
  }
  {
    SCOPED_TRACE("a search typed that finds nothing");
    TFormPoblacion f;
    f.show();
    Prepara(f, "ES", kMadrid);
    QTest::keyClicks(f.TxtBuscaPoblacion, "x");  // "Madridx"
    f.Acepta();
    EXPECT_FALSE(f.Aceptado());
  }
  {
    SCOPED_TRACE("another country chosen, its places not loaded yet");
    TFormPoblacion f;
    f.show();
    Prepara(f, "ES", kMadrid);
    f.ComboPaises->SeleccionaValor(bd::tVariantQuz::DesdeTexto("FR"));
    f.Acepta();
    EXPECT_FALSE(f.Aceptado()) << "Madrid is not a place of France";
  }
}

// "Usar al inicio" answered yes writes exactly two keys; the stored name goes stale.
TEST_F(SelectorLugares, StartPlaceWritesOnlyCountryAndId) {
  ASSERT_TRUE(tk::EscribeIni("OpcUsuario", "PoblacionAlInicio", "Paris"));
  ASSERT_TRUE(tk::EscribeIni("OpcUsuario", "PaisAlInicio", "FR"));
  ASSERT_TRUE(astro::CargaConfig());
  const std::string antes = Ini();
  TFormPoblacion f;
  f.show();
  Prepara(f, "ES", kSalamancaMadrid);

  prueba::Mensajes().Limpia();
  prueba::Mensajes().respuestas = {tk::mrNo};
  f.BotonGuardarInicio->click();
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  const prueba::MensajeGrabado& pregunta = prueba::Mensajes().mensajes[0];
  EXPECT_EQ(pregunta.texto, "¿Quieres usar Salamanca (Madrid) como población a abrir al inicio del programa?");
  EXPECT_EQ(pregunta.titulo, "Confirmar");
  ASSERT_EQ(pregunta.botones.size(), 2u);
  EXPECT_EQ(pregunta.botones[0].resultado, tk::mrYes);
  EXPECT_EQ(Ini(), antes) << "answered no";

  prueba::Mensajes().respuestas = {tk::mrYes};
  f.BotonGuardarInicio->click();
  std::vector<std::string> claves, valores;
  ASSERT_TRUE(tk::LeeSeccionIni("OpcUsuario", claves, valores));
  std::vector<std::string> pares;
  for (std::size_t i = 0; i < claves.size(); ++i) pares.push_back(claves[i] + "=" + valores[i]);
  EXPECT_EQ(pares,
            (std::vector<std::string>{"PoblacionAlInicio=Paris", "PaisAlInicio=ES", "IDPoblacionAlInicio=6544491"}));
  EXPECT_EQ(astro::LeeConfigStr("PaisAlInicio", ""), "ES");
  EXPECT_EQ(astro::LeeConfigInt("IDPoblacionAlInicio", -1), kSalamancaMadrid);

  // Nothing selected: no question, nothing written.
  const std::string despues = Ini();
  BuscaPoblacion(f, "xyz");
  prueba::Mensajes().Limpia();
  f.BotonGuardarInicio->click();
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
  EXPECT_EQ(Ini(), despues);
  f.close();
}

// The map address: degrees with the ordinal sign "º", minutes and seconds (carried at 60),
// then the decimal coordinates with a point; percent-encoded for the desktop opener.
TEST_F(SelectorLugares, MapOpensTheEncodedAddress) {
  struct Caso {
    const char* pais;
    int id;
    const char* direccion;  // setting "DireccionMapa"; null: unset
    const char* url;
  };
  const Caso casos[] = {
      // 40.4165 = 40º 24' 59.4"; -3.70256 = 3º 42' 9.2" W.
      {"ES", kMadrid, nullptr,
       "https://www.google.com/maps/place/40%C2%BA24'59.4%22N+3%C2%BA42'9.2%22W/@40.4165,-3.7026,10z"},
      // 9.93333 = 9º 55' 59.988" -> 9º 56' 0.0"; -84.08333 = 84º 4' 59.988" -> 84º 5' 0.0" W.
      {"CR", kSanJoseCostaRica, nullptr,
       "https://www.google.com/maps/place/9%C2%BA56'0.0%22N+84%C2%BA5'0.0%22W/@9.9333,-84.0833,10z"},
      {"FR", kParis, "https://maps.example.org/lugar/",
       "https://maps.example.org/lugar/48%C2%BA51'12.3%22N+2%C2%BA20'55.7%22E/@48.8534,2.3488,10z"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.url);
    astro::ReiniciaConfig();
    if (c.direccion) astro::PonConfig("DireccionMapa", c.direccion);
    abiertos_.clear();
    TFormPoblacion f;
    f.show();
    Prepara(f, c.pais, c.id);
    f.BotonMapa->click();
    ASSERT_EQ(abiertos_.size(), 1u);
    EXPECT_EQ(abiertos_[0], c.url);
    EXPECT_TRUE(QUrl(QString::fromStdString(abiertos_[0]), QUrl::StrictMode).isValid())
        << "the desktop opener reads it strictly";
    f.close();
  }
  {
    SCOPED_TRACE("nothing selected");
    abiertos_.clear();
    TFormPoblacion f;
    f.show();
    Prepara(f, "ES", kMadrid);
    BuscaPoblacion(f, "xyz");
    f.BotonMapa->click();
    EXPECT_TRUE(abiertos_.empty());
  }
}

TEST(TextoMapaPoblacion, UnencodedText) {
  // 0 counts as south and west.
  EXPECT_EQ(TextoMapaPoblacion("M/", 0, 0), "M/0º0'0.0\"S+0º0'0.0\"W/@0.0000,0.0000,10z");
  EXPECT_EQ(TextoMapaPoblacion("M/", -33.5, 151.25), "M/33º30'0.0\"S+151º15'0.0\"E/@-33.5000,151.2500,10z");
}

}  // namespace
