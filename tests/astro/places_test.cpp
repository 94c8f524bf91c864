/*
 * Tests the place lookups: the countries table, each country's table of populations, name search,
 * the nearest population and the descriptions of GeoNames classes. The `Lugares` fixture copies
 * the fixture tables into a fresh program folder. Before and after each test it also resets the
 * cached place tables, the language and the active catalogue, so every lookup starts from cold
 * tables read from that folder. Tests without the fixture set and clear the program identity
 * themselves, because the table paths are built from it.
 */
#include "astro/places.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "astro/astro_error.h"
#include "data/core/ram_table.h"
#include "tests/support/test_support.h"
#include "toolkit/core/language.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/program.h"

namespace {

// Row ids of the fixture tables (tests/fixtures/places, GeoNames ids).
constexpr int kMadrid = 3117735;
constexpr int kTenerife = 2511174;
constexpr int kSalamancaCyL = 3111108;
// Two populations called Salamanca in the ES fixture; the name search tells them apart only by the
// words in brackets, as in "Salamanca (Madrid)".
constexpr int kSalamancaMadrid = 6544491;
constexpr int kGandia = 2517367;
constexpr int kBezana = 3109935;
constexpr int kBenirredra = 2521052;
// Both San José ids are rows of the CR table; kSanJose also serves as an id that the ES table does
// not hold.
constexpr int kSanJose = 3621841;
constexpr int kSanJoseCostaRica = 3621849;

// Joins the ids with commas and no trailing comma: {1,5} gives "1,5", and an empty list gives "".
std::string Lista(const tk::tListaEnteros& l) {
  std::string s;
  for (int i = 0; i < l.Count(); ++i) s += (i ? "," : "") + std::to_string(l.GetItem(i));
  return s;
}

class Lugares : public ::testing::Test {
 protected:
  // The tables are copied before the identity is set and the caches are reset, so the first lookup
  // of the test reads this folder and not one left by an earlier test.
  void SetUp() override {
    carpeta_ = prueba::CarpetaNueva("programa");
    std::filesystem::copy(prueba::RutaFixture("places/tablas"), carpeta_ / "tablas",
                          std::filesystem::copy_options::recursive);
    // The folder keeps its trailing "/": the table paths are appended straight to it, as "/prog/"
    // + "tablas/pais/ES.txt" shows in RutaTablaPoblaciones below.
    tk::FijaIdentidadPrograma("Merivant", carpeta_.string() + "/");
    // Also restarts the load counter, which CadaPaisDistintoRecargaLaTabla and
    // IDDePaisQueNoEsDeDosLetrasNoAbreNada expect to start from zero.
    astro::ReiniciaTablasLugares();
    tk::ReiniciaIdioma();
    tk::FijaCatalogoActivo(nullptr);
  }
  // Clears every global the fixture set, so the plain TEST cases that follow see no program
  // folder, no language and no catalogue.
  void TearDown() override {
    astro::ReiniciaTablasLugares();
    tk::ReiniciaIdioma();
    tk::FijaCatalogoActivo(nullptr);
    tk::FijaIdentidadPrograma("", "");
  }
  std::filesystem::path carpeta_;
};

// Maps a language code to a column of the countries table (EN, CA, ES, FR). Only the first two
// letters, upper-cased, count, and "SP" is taken as ES. Any pair without a column, such as DE, one
// letter or nothing, falls back to EN.
TEST(CampoIdiomaPaises, DosPrimerasLetrasEnMayusculas) {
  struct Caso {
    const char* idioma;
    const char* campo;
  };
  // "SP", the first two letters of "Spanish", is a Spanish system's code.
  const Caso casos[] = {{"ES", "ES"},    {"es", "ES"}, {"SP", "ES"}, {"sp", "ES"}, {"Spani", "ES"}, {"DE", "EN"},
                        {"ca-ES", "CA"}, {"Ca", "CA"}, {"fr", "FR"}, {"", "EN"},   {"e", "EN"}};
  for (const Caso& c : casos) {
    EXPECT_EQ(astro::CampoIdiomaPaisesDe(c.idioma), c.campo) << "idioma \"" << c.idioma << "\"";
  }
}

// Only exactly two ASCII letters yield a path, upper-cased; anything else yields "". No value can
// then lead outside "tablas/pais/".
TEST(RutaTablaPoblaciones, SoloDosLetrasAbrenFichero) {
  tk::FijaIdentidadPrograma("Merivant", "/prog/");
  struct Caso {
    const char* pais;
    const char* ruta;
  };
  const Caso casos[] = {
      {"es", "/prog/tablas/pais/ES.txt"},
      {"XK", "/prog/tablas/pais/XK.txt"},
      {"../x", ""},
      {"../../etc/passwd", ""},
      {"E/", ""},
      {"ESP", ""},
      {"E", ""},
      {"", ""},
      {"É", ""},  // two bytes, not two letters
  };
  for (const Caso& c : casos) EXPECT_EQ(astro::RutaTablaPoblaciones(c.pais), c.ruta) << c.pais;
  EXPECT_EQ(astro::RutaTablaPaises(), "/prog/tablas/paises.txt");
  tk::FijaIdentidadPrograma("", "");
}

// The index is the row position in the fixture countries table (CR, ES, FR). Names come from the
// EN column because SetUp applied no language.
TEST_F(Lugares, PaisesPorID) {
  struct Caso {
    const char* pais;
    int indice;
    const char* nombre;  // English: no language applied
    int capital;
  };
  const Caso casos[] = {
      {"CR", 0, "Costa Rica", kSanJoseCostaRica},
      {"ES", 1, "Spain", kMadrid},
      {"es", 1, "Spain", kMadrid},
      {"FR", 2, "France", 2988507},
      {"XX", -1, "", -1},
      {"", -1, "", -1},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(astro::IndicePais(c.pais), c.indice) << c.pais;
    EXPECT_EQ(astro::ExistePais(c.pais), c.indice >= 0) << c.pais;
    EXPECT_EQ(astro::NombrePais(c.pais), c.nombre) << c.pais;
    EXPECT_EQ(astro::IDCapitalPais(c.pais), c.capital) << c.pais;
  }
  // Unknown and empty ids fail quietly: no message box is recorded.
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
}

// The name column follows the catalogue applied.
TEST_F(Lugares, NombrePaisEnElIdiomaDeLaInterfaz) {
  // Real catalogues come from the source tree given by this variable. They are copied into the
  // program's "languages" folder, which is where AplicaIdioma looks for them.
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  ASSERT_NE(fuente, nullptr);
  std::filesystem::create_directories(carpeta_ / "languages");
  for (const char* idioma : {"ca", "fr", "es"}) {
    const std::string po = std::string("Merivant.") + idioma + ".po";
    std::filesystem::copy_file(std::filesystem::path(fuente) / "resources" / "languages" / po,
                               carpeta_ / "languages" / po);
  }
  struct Caso {
    const char* idioma;
    const char* espanya;
  };
  const Caso casos[] = {{"ca", "Espanya"}, {"fr", "Espagne"}, {"es", "España"}};
  for (const Caso& c : casos) {
    ASSERT_TRUE(tk::AplicaIdioma(c.idioma)) << c.idioma;
    // The column used follows the language just applied, so each case checks both the column and
    // the name read from it.
    EXPECT_EQ(astro::CampoIdiomaPaises(), astro::CampoIdiomaPaisesDe(c.idioma)) << c.idioma;
    EXPECT_EQ(astro::NombrePais("ES"), c.espanya) << c.idioma;
  }
}

// The start of the program on each system: the captions follow the system language, then the
// catalogue named after its first five letters is applied. No catalogue is called "Spani": a
// Spanish system keeps the program's own Spanish texts, and its country names are Spanish too.
// Another system without a catalogue keeps the English names.
TEST_F(Lugares, NombrePaisEnElIdiomaDelSistema) {
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  ASSERT_NE(fuente, nullptr);
  std::filesystem::create_directories(carpeta_ / "languages");
  for (const char* idioma : {"ca", "en", "es", "fr"}) {
    const std::string po = std::string("Merivant.") + idioma + ".po";
    std::filesystem::copy_file(std::filesystem::path(fuente) / "resources" / "languages" / po,
                               carpeta_ / "languages" / po);
  }
  struct Caso {
    const char* locale;
    bool catalogo;  // a catalogue matches the system language
    const char* espanya;
    const char* francia;
  };
  const Caso casos[] = {
      {"es_ES.UTF-8", false, "España", "Francia"}, {"ca_ES.UTF-8", true, "Espanya", "França"},
      {"fr_FR.UTF-8", true, "Espagne", "France"},  {"en_GB.UTF-8", true, "Spain", "France"},
      {"de_DE.UTF-8", false, "Spain", "France"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.locale);
    prueba::EntornoTemporal entorno;
    entorno.Fija("LC_ALL", c.locale);
    // The language state is reset before it is read again, so each locale starts fresh instead of
    // inheriting the catalogue of the previous case.
    tk::ReiniciaIdioma();
    tk::InicializaIdioma();
    // AplicaIdioma reports whether a catalogue matched. For es and de none did, so the texts stay
    // as they were.
    EXPECT_EQ(tk::AplicaIdioma(tk::IdiomaSistemaCorto()), c.catalogo);
    EXPECT_EQ(astro::NombrePais("ES"), c.espanya);
    EXPECT_EQ(astro::NombrePais("FR"), c.francia);
  }
}

// The index is the row in the country's table. The short name is the name cut before its bracket.
// A missing id, an id of another country, an empty country or one unknown to the countries table
// each give -1, empty texts and zero numbers.
TEST_F(Lugares, PoblacionesPorID) {
  struct Caso {
    const char* pais;
    int id;
    int indice;
    const char* nombre;
    const char* corto;
    const char* zona;
    double lat, lon;
    const char* clase;
    int habitantes;
  };
  const Caso casos[] = {
      {"ES", kMadrid, 0, "Madrid", "Madrid", "Europe/Madrid", 40.4165, -3.70256, "PPLC", 3255944},
      {"ES", kTenerife, 1, "Santa Cruz de Tenerife", "Santa Cruz de Tenerife", "Atlantic/Canary", 28.46824, -16.25462,
       "PPLA", 204856},
      {"ES", kSalamancaMadrid, 3, "Salamanca (Madrid)", "Salamanca", "Europe/Madrid", 40.42972, -3.67975, "PPLX",
       147707},
      {"es", kBenirredra, 6, "Benirredrà", "Benirredrà", "Europe/Madrid", 38.96667, -0.18333, "PPLA3", 1460},
      {"CR", kSanJoseCostaRica, 1, "San José (Costa Rica)", "San José", "America/Costa_Rica", 9.93333, -84.08333,
       "PPLC", 335007},
      {"ES", 1, -1, "", "", "", 0, 0, "", 0},         // no such id
      {"ES", kSanJose, -1, "", "", "", 0, 0, "", 0},  // an id of another country
      {"", kMadrid, -1, "", "", "", 0, 0, "", 0},     // no country
      {"XX", kMadrid, -1, "", "", "", 0, 0, "", 0},   // not in the countries table
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.pais) + " " + std::to_string(c.id));
    EXPECT_EQ(astro::IndicePoblacion(c.pais, c.id), c.indice);
    EXPECT_EQ(astro::ExistePoblacion(c.pais, c.id), c.indice >= 0);
    EXPECT_EQ(astro::NombrePoblacion(c.pais, c.id), c.nombre);
    EXPECT_EQ(astro::NombreCortoPoblacion(c.pais, c.id), c.corto);
    EXPECT_EQ(astro::ZonaHorariaPoblacion(c.pais, c.id), c.zona);
    EXPECT_DOUBLE_EQ(astro::LatitudPoblacion(c.pais, c.id), c.lat);
    EXPECT_DOUBLE_EQ(astro::LongitudPoblacion(c.pais, c.id), c.lon);
    // Seeded with 99 so that the coordinates written on success can be told from untouched ones.
    double lat = 99, lon = 99;
    EXPECT_EQ(astro::CoordenadasPoblacion(c.pais, c.id, lat, lon), c.indice >= 0);
    if (c.indice >= 0) {
      EXPECT_DOUBLE_EQ(lat, c.lat);
      EXPECT_DOUBLE_EQ(lon, c.lon);
      EXPECT_EQ(astro::NombrePoblacionFila(c.pais, c.indice), c.nombre);
      EXPECT_EQ(astro::NombreCortoPoblacionFila(c.pais, c.indice), c.corto);
    }
    EXPECT_EQ(astro::ClasePoblacion(c.pais, c.id), c.clase);
    EXPECT_EQ(astro::HabitantesPoblacion(c.pais, c.id), c.habitantes);
  }
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
}

TEST_F(Lugares, FilasFueraDeLaTabla) {
  // The ES fixture has rows 0 to 6: -1 and 7 lie just outside it, and 100 lies far beyond.
  for (int fila : {-1, 7, 100}) {
    double lat = 99, lon = 99;
    EXPECT_FALSE(astro::CoordenadasFila("ES", fila, lat, lon)) << fila;
    // A failed lookup leaves the output variables as they were.
    EXPECT_EQ(lat, 99) << fila;
    EXPECT_EQ(astro::NombrePoblacionFila("ES", fila), "") << fila;
    EXPECT_EQ(astro::NombreCortoPoblacionFila("ES", fila), "") << fila;
  }
  double lat = 0, lon = 0;
  EXPECT_TRUE(astro::CoordenadasFila("ES", 6, lat, lon));
  EXPECT_DOUBLE_EQ(lat, 38.96667);
}

// The name is trimmed and cut at the first "(", and a comma does not cut it. A name that starts
// with a bracket leaves "".
TEST(NombreCortoPoblacion, CortaAntesDelParentesis) {
  struct Caso {
    const char* nombre;
    const char* corto;
  };
  const Caso casos[] = {
      {"Santiago (Chile)", "Santiago"},
      {"  Getafe  ", "Getafe"},
      {"A (b) (c)", "A"},
      {"(Madrid)", ""},
      {"Sant Joan, d'Alacant", "Sant Joan, d'Alacant"},
      {"", ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(astro::CortaNombrePoblacion(c.nombre), c.corto) << c.nombre;
}

// Without the countries table, the first lookup posts one error box and returns -1. Later lookups
// fail silently, and the file is looked for again on each call rather than being remembered as
// missing.
TEST_F(Lugares, SinTablaDePaisesUnAvisoYMenosUno) {
  std::filesystem::remove(carpeta_ / "tablas" / "paises.txt");
  EXPECT_EQ(astro::TablaPaises(), nullptr);
  EXPECT_EQ(astro::IndicePais("ES"), -1);
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  const prueba::MensajeGrabado& m = prueba::Mensajes().mensajes[0];
  EXPECT_EQ(m.texto,
            "No se encuentra la tabla de países.\n"
            "Podría ser necesario reinstalar el programa para solucionarlo.");
  EXPECT_EQ(m.titulo, "Error");
  EXPECT_EQ(m.tipo, "error");
  // Every later lookup fails the same way, without a second box.
  EXPECT_EQ(astro::NombrePais("ES"), "");
  EXPECT_EQ(astro::TablaPoblaciones("ES"), nullptr);
  EXPECT_EQ(astro::NombrePoblacion("ES", kMadrid), "");
  EXPECT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  // The file is looked for again at the next call.
  std::filesystem::copy_file(prueba::RutaFixture("places/tablas/paises.txt"), carpeta_ / "tablas" / "paises.txt");
  EXPECT_EQ(astro::IndicePais("ES"), 1);
}

// An empty country with no table loaded throws. The other lookups turn the same empty country into
// -1 instead of an exception.
TEST_F(Lugares, SinPaisNiTablaCargadaLanzaLaExcepcion) {
  try {
    astro::TablaPoblaciones("");
    FAIL() << "no exception";
  } catch (const astro::ErrorAstro& e) {
    EXPECT_STREQ(e.what(), "TablaPoblaciones: no se ha especificado el país.");
  }
  // Lookups with an empty country give nothing instead.
  EXPECT_EQ(astro::IndicePoblacion("", kMadrid), -1);
  EXPECT_EQ(astro::PoblacionMasCercana("", 40, -3, -1), -1);
}

// The loaded country is kept as it was asked for, so "es" and then "ES" read the file twice.
TEST_F(Lugares, CadaPaisDistintoRecargaLaTabla) {
  struct Paso {
    const char* pais;
    bool recargar;
    bool hayTabla;
    int cargas;
    const char* cargado;
  };
  // Trace: "es" loads (1); "es" again reuses it; "ES" differs by case, so it loads again (2). ""
  // reuses the loaded table; "" with recargar reloads it (3); "CR" loads (4). "XX" gives no table
  // and releases CR while PaisCargado still names it, so the next "" loads CR again (5).
  const Paso pasos[] = {
      {"es", false, true, 1, "es"},  {"es", false, true, 1, "es"}, {"ES", false, true, 2, "ES"},
      {"", false, true, 2, "ES"},    {"", true, true, 3, "ES"},    {"CR", false, true, 4, "CR"},
      {"XX", false, false, 4, "CR"},  // not a country: the table in memory is let go
      {"", false, true, 5, "CR"},
  };
  for (const Paso& p : pasos) {
    SCOPED_TRACE(std::string("pais \"") + p.pais + "\" recargar " + std::to_string(p.recargar));
    const bd::tTablaRAM* t = astro::TablaPoblaciones(p.pais, p.recargar);
    EXPECT_EQ(t != nullptr, p.hayTabla);
    EXPECT_EQ(astro::CargasTablaPoblaciones(), p.cargas);
    EXPECT_EQ(astro::PaisCargado(), p.cargado);
  }
  const bd::tTablaRAM* cr = astro::TablaPoblaciones("CR");
  ASSERT_NE(cr, nullptr);
  // The CR fixture holds two rows, the two San José ids.
  EXPECT_EQ(cr->NumRegistros(), 2);
}

// A country id from a saved chart or a setting never reaches outside "tablas/pais/", even when
// the countries table lists it.
TEST_F(Lugares, IDDePaisQueNoEsDeDosLetrasNoAbreNada) {
  // The table lists "../X", and a copy of ES.txt sits at "tablas/X.txt", where
  // "tablas/pais/../X.txt" would lead. A load through that id would show as a table and a load
  // count above zero.
  prueba::EscribeFichero(carpeta_ / "tablas" / "paises.txt",
                         "ID(*str)\tIDcapital(int)\tEN\tCA\tES\tFR\r\n"
                         "../X\t1\tx\tx\tx\tx\r\n"
                         "ES\t3117735\tSpain\tEspanya\tEspaña\tEspagne\r\n");
  std::filesystem::copy_file(carpeta_ / "tablas" / "pais" / "ES.txt", carpeta_ / "tablas" / "X.txt");
  ASSERT_EQ(astro::IndicePais("../X"), 0);
  for (const char* pais : {"../X", "../x", "../../tablas/X"}) {
    EXPECT_EQ(astro::TablaPoblaciones(pais), nullptr) << pais;
    EXPECT_EQ(astro::NombrePoblacion(pais, kMadrid), "") << pais;
    EXPECT_EQ(astro::PoblacionMasCercana(pais, 40.4165, -3.70256, -1), -1) << pais;
  }
  EXPECT_EQ(astro::CargasTablaPoblaciones(), 0);
  EXPECT_EQ(astro::NombrePoblacion("ES", kMadrid), "Madrid");
}

// The main part is the text before the first "(" or ",", trimmed, upper-cased and with accents
// folded. The words are those inside the first bracket, read to the end when it never closes.
// "Sant Joan (Alacant), X" gives "SANT JOAN" and {"ALACANT"}.
TEST_F(Lugares, PartesDelNombreBuscado) {
  struct Caso {
    const char* texto;
    const char* principal;
    std::vector<std::string> palabras;
  };
  const Caso casos[] = {
      {"san jose (costa rica)", "SAN JOSE", {"COSTA", "RICA"}},
      {"San José (Costa  Rica ) extra", "SAN JOSE", {"COSTA", "RICA"}},
      {"Madrid, España", "MADRID", {}},
      {"Sant Joan (Alacant), X", "SANT JOAN", {"ALACANT"}},
      {"Ávila (Castilla y León", "AVILA", {"CASTILLA", "Y", "LEON"}},  // no closing bracket
      {"  Getafe  ", "GETAFE", {}},
      {"", "", {}},
  };
  for (const Caso& c : casos) {
    const astro::TPartesNombre p = astro::PartesNombreBusqueda(c.texto);
    EXPECT_EQ(p.Principal, c.principal) << c.texto;
    EXPECT_EQ(p.Palabras, c.palabras) << c.texto;
  }
}

// With mejor set, at most one id is returned; otherwise every matching id is returned in table
// order.
TEST_F(Lugares, BuscaPoblacionesPorNombre) {
  struct Caso {
    const char* pais;
    const char* texto;
    bool mejor;
    const char* ids;  // in table order
  };
  const Caso casos[] = {
      {"ES", "salamanca", false, "3111108,6544491"},
      {"ES", "salamanca", true, "3111108"},           // equal scores: the first row
      {"ES", "SALAMANCA (madrid)", true, "6544491"},  // one bracket word in common
      {"ES", "salamanca (madrid)", false, "3111108,6544491"},
      {"ES", "santa cruz", false, "2511174,3109935"},
      {"ES", "santa cruz", true, "3109935"},      // 20 bytes are nearer 10 than 22 are
      {"ES", "benirredra", false, "2521052"},     // accents folded
      {"ES", "Madrid, España", true, "3117735"},  // cut at the comma
      {"ES", "ndi", false, "2517367"},            // anywhere in the name
      {"ES", "madrid", false, "3117735"},         // bracket words are not searched
      {"ES", "", false, ""},                      // an empty text matches nothing
      {"ES", "xyz", true, ""},
      {"CR", "san jose (costa rica)", true, "3621849"},
      {"CR", "san jose (costa rica)", false, "3621841,3621849"},
      {"CR", "san jose", true, "3621841"},
      {"XX", "madrid", false, ""},
      {"", "madrid", false, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.pais) + " \"" + c.texto + "\" mejor " + std::to_string(c.mejor));
    tk::tListaEnteros ids;
    // The 99 put in beforehand must be gone afterwards: the search replaces the list instead of
    // appending to it.
    ids.Add(99);
    astro::BuscaIDPoblaciones(ids, c.pais, c.texto, c.mejor);
    EXPECT_EQ(Lista(ids), c.ids);
  }
  tk::tListaEnteros filas;
  // The same search returns row indices instead of ids: 1 is Tenerife and 5 is Bezana.
  astro::BuscaPoblaciones(filas, "ES", "santa cruz", false);
  EXPECT_EQ(Lista(filas), "1,5");
  // The best match for a name, or -1 when nothing matches.
  EXPECT_EQ(astro::IDPoblacionPorNombre("CR", "San José (Costa Rica)"), kSanJoseCostaRica);
  EXPECT_EQ(astro::IDPoblacionPorNombre("ES", "Zaragoza"), -1);
}

// Squared plain degrees (no cos φ, no wrap), below 3000, the first row on ties.
TEST_F(Lugares, PoblacionMasCercana) {
  struct Caso {
    const char* que;
    double lat, lon;
    int excluido;
    int id;
  };
  // excluido removes one id from the candidates, so the next nearest is found. Tenerife's distance
  // is 54.77 squared = 2999.75, inside the 3000 limit, while 54.78 squared = 3000.85 is outside
  // it. A longitude of 356.3 differs from Madrid's by about 360 degrees because nothing wraps.
  const Caso casos[] = {
      {"at Madrid", 40.4165, -3.70256, -1, kMadrid},
      {"at Madrid, Madrid excluded", 40.4165, -3.70256, kMadrid, kSalamancaMadrid},
      {"Gandia and Benirredrà share the point: the first row", 38.96667, -0.18333, -1, kGandia},
      {"the same, Gandia excluded", 38.96667, -0.18333, kGandia, kBenirredra},
      {"54.77 degrees west of Tenerife: 2999.75", 28.46824, -16.25462 - 54.77, -1, kTenerife},
      {"54.78 degrees west of Tenerife: 3000.85", 28.46824, -16.25462 - 54.78, -1, -1},
      {"north of Bezana", 50, -3.9, -1, kBezana},
      {"across the antimeridian is far", 40.4, 356.3, -1, -1},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(astro::PoblacionMasCercana("ES", c.lat, c.lon, c.excluido), c.id) << c.que;
  }
}

// Classes are trimmed and upper-cased. PPLA to PPLA5 each have a numbered text; PPLA6, unknown
// codes and "" fall to the generic text. With no catalogue the Spanish texts are given.
TEST(DescripcionClaseGeo, CodigosGeoNames) {
  tk::FijaCatalogoActivo(nullptr);
  struct Caso {
    const char* clase;
    const char* texto;
  };
  const Caso casos[] = {
      {" pplc ", "Capital"},
      {"PPL", "Población"},
      {"PPLA", "Sede o capital de 1er orden"},
      {"PPLA2", "Sede o capital de 2.º orden"},
      {"ppla5", "Sede o capital de 5.º orden"},
      {"PPLCH", "Capital histórica"},
      {"PPLH", "Población histórica (ya no existe)"},
      {"PPLL", "Pequeño grupo de viviendas/edificios"},
      {"PPLW", "Población destruida (desastre/guerra)"},
      {"PPLX", "Barrio o sección de una población"},
      {"STLMT", "Asentamiento israelí"},
      {"PCLS", "Estado semi-independiente"},
      {"XYZ", "Otros tipos de lugares"},
      {"PPLA6", "Otros tipos de lugares"},
      {"", "Otros tipos de lugares"},
  };
  for (const Caso& c : casos) EXPECT_EQ(astro::DescripcionClaseGeo(c.clase), c.texto) << c.clase;
}

TEST(DescripcionClaseGeo, CatalogosEntreganLosTextos) {
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  ASSERT_NE(fuente, nullptr);
  struct Caso {
    const char* idioma;
    const char* pplc;
    const char* otros;
    const char* sinPais;
  };
  const Caso casos[] = {
      {"en", "Capital", "Other kinds of places", "The countries table cannot be found."},
      {"fr", "Capitale", "Autres types de lieux", "La table des pays est introuvable."},
      {"ca", "Capital", "Altres tipus de llocs", "No es troba la taula de països."},
  };
  for (const Caso& c : casos) {
    auto catalogo = std::make_shared<tk::CatalogoPo>();
    // Each catalogue is loaded straight from the source tree and made active, with no program
    // folder involved.
    ASSERT_TRUE(catalogo->CargaFichero(std::string(fuente) + "/resources/languages/Merivant." + c.idioma + ".po"));
    tk::FijaCatalogoActivo(catalogo);
    EXPECT_EQ(astro::DescripcionClaseGeo("PPLC"), c.pplc) << c.idioma;
    EXPECT_EQ(astro::DescripcionClaseGeo("?"), c.otros) << c.idioma;
    // Traduce takes a key and the Spanish text used when the active catalogue lacks that key.
    EXPECT_EQ(tk::Traduce("serrortablapaisesp", "No se encuentra la tabla de países."), c.sinPais) << c.idioma;
  }
  // Later tests expect the Spanish texts that no catalogue gives.
  tk::FijaCatalogoActivo(nullptr);
}

// The shipped tables load and answer for their best-known rows.
TEST(TablasDistribuidas, EspanyaYCostaRica) {
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  ASSERT_NE(fuente, nullptr);
  tk::FijaIdentidadPrograma("Merivant", std::string(fuente) + "/resources/");
  astro::ReiniciaTablasLugares();
  ASSERT_NE(astro::TablaPaises(), nullptr);
  EXPECT_EQ(astro::TablaPaises()->NumRegistros(), 246);
  EXPECT_EQ(astro::IDCapitalPais("ES"), kMadrid);
  EXPECT_EQ(astro::NombrePais("CI"), "Cote d'Ivoire");
  EXPECT_EQ(astro::ZonaHorariaPoblacion("ES", kMadrid), "Europe/Madrid");
  EXPECT_EQ(astro::IDPoblacionPorNombre("ES", "Madrid"), kMadrid);
  EXPECT_EQ(astro::PoblacionMasCercana("ES", 40.4165, -3.70256, -1), kMadrid);
  EXPECT_EQ(astro::NombrePoblacion("CR", kSanJoseCostaRica), "San José (San José)");
  EXPECT_EQ(astro::IDPoblacionPorNombre("CR", "san jose (san jose)"), kSanJoseCostaRica);
  // Drops the shipped tables from the cache so no later test reads them in place of its fixture.
  astro::ReiniciaTablasLugares();
  tk::FijaIdentidadPrograma("", "");
}

}  // namespace
