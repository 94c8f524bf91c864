/*
 * Tests the astro settings store, which keeps user options in a sorted in-memory cache and mirrors
 * them in the [OpcUsuario] section of <folder>/Merivant.ini. The fixture gives each test a new
 * program folder with language catalogues. It points the program identity there and clears the ini
 * path, language and cache, so every test starts with nothing loaded. Tests call the store's
 * public functions: first-run creation, saving, loading, typed reads and language switching. They
 * then check three things: the cache through ListaOpcUsuario, the file through Fichero, and any
 * message boxes recorded by the test support.
 */
#include "astro/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/program.h"
#include "toolkit/core/text_utils.h"

namespace fs = std::filesystem;

namespace {

// A program folder with an English catalogue that names Mars and the Sun; the settings file
// is <folder>/Merivant.ini.
class Configuracion : public ::testing::Test {
 protected:
  // The catalogues are written before the identity is set. The English one maps the context-tagged
  // names Marte and Sol, and the Spanish one holds only a header. The three resets that follow
  // drop any ini path, language or cached option left over from the previous test.
  void SetUp() override {
    carpeta_ = prueba::CarpetaNueva("programa");
    prueba::EscribeFichero(carpeta_ / "languages" / "Merivant.en.po",
                           "msgid \"\"\nmsgstr \"Language: en\\nContent-Type: text/plain; charset=UTF-8\\n\"\n\n"
                           "msgctxt \"smarte\"\nmsgid \"Marte\"\nmsgstr \"Mars\"\n\n"
                           "msgctxt \"ssol\"\nmsgid \"Sol\"\nmsgstr \"Sun\"\n");
    prueba::EscribeFichero(carpeta_ / "languages" / "Merivant.es.po",
                           "msgid \"\"\nmsgstr \"Language: es\\nContent-Type: text/plain; charset=UTF-8\\n\"\n");
    tk::FijaIdentidadPrograma("Merivant", carpeta_.string());
    tk::ReiniciaRutaIni();
    tk::ReiniciaIdioma();
    astro::ReiniciaConfig();
  }
  // Undoes SetUp in reverse order and clears the identity last with empty strings, so a later test
  // cannot reach this folder.
  void TearDown() override {
    astro::ReiniciaConfig();
    tk::ReiniciaIdioma();
    tk::ReiniciaRutaIni();
    tk::FijaIdentidadPrograma("", "");
  }

  fs::path Ini() const { return carpeta_ / "Merivant.ini"; }

  // Reads the section from disk, not from the cache, and pairs keys with values by index. A key
  // written twice collapses into one map entry, so comparing the map's size with the count of
  // written lines exposes duplicates. A failed read is reported, and the map comes back empty.
  std::map<std::string, std::string> Fichero() const {
    std::vector<std::string> claves, valores;
    EXPECT_TRUE(tk::LeeSeccionIni("OpcUsuario", claves, valores, Ini().string()));
    std::map<std::string, std::string> r;
    for (std::size_t i = 0; i < claves.size(); ++i) r[claves[i]] = valores[i];
    return r;
  }

  fs::path carpeta_;
};

// CreaConfigInicial treats a missing file, or one with fewer than 10 physical lines, as a first
// run. LF, CR LF and lone CR all end a line, blank lines count, and an unended last line still
// counts. So 9 LF lines give true, but 10 give false.
TEST_F(Configuracion, FirstRunDependsOnThePhysicalLineCount) {
  struct Caso {
    const char* nombre;
    const char* contenido;  // null: no file
    bool primeraVez;
  };
  const Caso casos[] = {
      {"no file", nullptr, true},
      {"empty", "", true},
      {"9 LF lines", "[General]\nPrograma=Merivant\n[forms]\na=1\nb=2\nc=3\nd=4\ne=5\nf=6\n", true},
      {"10 LF lines", "[General]\nPrograma=Merivant\n[forms]\na=1\nb=2\nc=3\nd=4\ne=5\nf=6\ng=7\n", false},
      {"10 lines, the last unended", "[General]\nPrograma=Merivant\n[x]\na\nb\nc\nd\ne\nf\ng", false},
      {"9 CR LF lines", "[A]\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n", true},
      {"10 lines ended by lone CRs", "[A]\r1\r2\r3\r4\r5\r6\r7\r8\r9\r", false},
      {"10 lines, blank ones count", "[A]\n\n\n\n\n\n\n\n\n\n", false},
  };
  for (const Caso& c : casos) {
    // Each case starts from an empty cache and a removed file, so the defaults written by one case
    // cannot make the next case a second run.
    astro::ReiniciaConfig();
    fs::remove(Ini());
    if (c.contenido) prueba::EscribeFichero(Ini(), c.contenido);
    EXPECT_EQ(astro::CreaConfigInicial(), c.primeraVez) << c.nombre;
    // 329 is the total line count of all default blocks, checked in DefaultBlocks. When it is not
    // a first run, neither the file nor the cache receives anything.
    const std::size_t escritas = c.primeraVez ? 329 : 0;
    EXPECT_EQ(Fichero().size(), escritas) << c.nombre;
    EXPECT_EQ(astro::ListaOpcUsuario().size(), escritas) << c.nombre;
  }
  // No case, including the empty and missing files, shows a message box.
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
}

// On a first run, the existing text stays byte for byte at the start of the file, and the defaults
// follow the last line of [OpcUsuario]. Idioma=fr plus the 329 defaults gives 330 keys, so the
// defaults never include Idioma.
TEST_F(Configuracion, FirstRunKeepsWhatTheFileHeld) {
  prueba::EscribeFichero(Ini(), "; mine\n[General]\nPrograma=Merivant\n[OpcUsuario]\nIdioma=fr\n");
  ASSERT_TRUE(astro::CreaConfigInicial());
  const std::string texto = prueba::LeeFichero(Ini());
  EXPECT_EQ(texto.rfind("; mine\n[General]\nPrograma=Merivant\n[OpcUsuario]\nIdioma=fr\nDecanatoAries1=Marte\n", 0), 0u)
      << texto.substr(0, 200);
  EXPECT_EQ(Fichero().size(), 330u);
}

// Each block has a fixed line count: 36+24+24+7+27+28+13+50+108+12 = 329. BloquesPorDefecto must
// equal the blocks joined in exactly this order.
TEST_F(Configuracion, DefaultBlocks) {
  struct Bloque {
    astro::TBloqueConfig bloque;
    int lineas;
  };
  const Bloque bloques[] = {
      {astro::bcDecanatos, 36},      {astro::bcDomicilios, 24},    {astro::bcExaltaciones, 24},
      {astro::bcMostrarAspectos, 7}, {astro::bcMostrarAstros, 27}, {astro::bcOrbes, 28},
      {astro::bcInterruptores, 13},  {astro::bcPuntos, 50},        {astro::bcTerminos, 108},
      {astro::bcTriplicidades, 12},
  };
  std::string juntos;
  for (const Bloque& b : bloques) {
    const std::string t = astro::BloqueConfigPorDefecto(b.bloque);
    EXPECT_EQ(static_cast<int>(tk::DivideLineas(t).size()), b.lineas) << "block " << b.bloque;
    juntos += t;
  }
  EXPECT_EQ(astro::BloquesPorDefecto(), juntos);
  EXPECT_EQ(tk::DivideLineas(juntos).size(), 329u);

  // Rows of the published default tables; values stored canonical.
  ASSERT_TRUE(astro::CreaConfigInicial());
  const std::map<std::string, std::string> f = Fichero();
  // 329 distinct keys from 329 lines means no default key repeats across blocks.
  EXPECT_EQ(f.size(), 329u) << "a key written twice";
  struct Valor {
    const char* clave;
    const char* valor;
  };
  // Reals are stored with a decimal comma ("8,5"), and keys may contain spaces ("MostrarNodo N").
  // Body names appear in their canonical Spanish form without accents.
  const Valor valores[] = {
      {"DecanatoAries1", "Marte"},
      {"DecanatoLibra2", "Saturno"},
      {"DecanatoPiscis3", "Marte"},
      {"DomicilioEscorpio2", "Pluton"},
      {"DomicilioAcuario2", "Urano"},
      {"DomicilioGeminis2", "x"},
      {"ExaltacionLeo1", "x"},
      {"ExaltacionLeo2", "Neptuno"},
      {"ExaltacionCancer1", "Jupiter"},
      {"ExaltacionCapricornio2", "Pluton"},
      {"MostrarConjuncion", "1"},
      {"MostrarQuincuncio", "0"},
      {"MostrarSemiSextil", "0"},
      {"MostrarNodo N", "1"},
      {"MostrarNodo S", "1"},
      {"MostrarNodo Sur", "1"},
      {"MostrarFortuna", "0"},
      {"MostrarVesta", "0"},
      {"OrbeCasaSiguiente", "5"},
      {"OrbeCombusto", "8,5"},
      {"OrbeCazimiMinutos", "17"},
      {"OrbeConjNodoSur", "2"},
      {"PartilTrigonoJupiterVenus", "0"},
      {"NoCombustoYOrientalidad", "0"},
      {"NodosVerdaderos", "1"},
      {"AfectadoSolMercurio", "1"},
      {"TransOKpuntuar", "1"},
      {"PuntosPlanetaFuerte", "5"},
      {"RecepcionFuerte", "0"},
      {"PuntosCasa12", "-5"},
      {"PuntosConjRegulus", "6"},
      {"PuntosCuadraMarteSaturno", "-3"},
      {"PuntosRMExaltacion", "4"},
      {"TerminoAries1fin", "5"},
      {"TerminoPiscis1fin", "11"},
      {"TerminoVirgo2fin", "16"},
      {"TerminoLeoPlaneta3", "Saturno"},
      {"TerminoAriesPlaneta1", "Jupiter"},
      {"TerminoPiscisPlaneta5", "Saturno"},
      {"TriplicidadFuegoDia", "Sol"},
      {"TriplicidadAguaNoche", "Marte"},
      {"TriplicidadAireParticipante", "Jupiter"},
  };
  for (const Valor& v : valores) {
    const auto it = f.find(v.clave);
    ASSERT_NE(it, f.end()) << v.clave;
    EXPECT_EQ(it->second, v.valor) << v.clave;
  }
  // These options have no default line, so a first run leaves them out of the file.
  for (const char* sinDefecto :
       {"PuntosRenace", "PuntosRMTriplicidad", "PuntosRMTermino", "PuntosRMDecanato", "GradosParticipante"})
    EXPECT_EQ(f.count(sinDefecto), 0u) << sinDefecto;
}

// Keys match regardless of case and accents, so "Día" and "DIA" are one option. A later save
// replaces both the value and the stored spelling of the key.
TEST_F(Configuracion, OneEntryPerOptionKeepingTheLastSpelling) {
  astro::GuardaConfig("MostrarSol", "1");
  astro::GuardaConfig("mostrarsol", "0");
  astro::GuardaConfig("Día", "x");
  astro::GuardaConfig("DIA", "y");
  ASSERT_EQ(astro::ListaOpcUsuario().size(), 2u);
  EXPECT_EQ(astro::ListaOpcUsuario()[astro::IndiceConfig("MOSTRARSOL")].Clave, "mostrarsol");
  EXPECT_EQ(astro::LeeConfigStr("MostrarSol", "?"), "0");
  EXPECT_EQ(astro::LeeConfigStr("día", "?"), "y");
  EXPECT_EQ(astro::ListaOpcUsuario()[astro::IndiceConfig("dia")].Clave, "DIA");
}

// PonConfig keeps the cache sorted, ignoring case and accents, and a repeated key takes the later
// spelling: "zeta" then "Zeta" leaves "Zeta". "Ábaco" sorts as "abaco", ahead of "ALFA".
TEST_F(Configuracion, CacheStaysSortedAndSearchable) {
  const char* claves[] = {"Orbe", "zeta", "Ábaco", "beta", "ALFA", "Zeta", "medio", "Beta"};
  for (const char* k : claves) astro::PonConfig(k, k);
  const std::vector<std::string> esperado = {"Ábaco", "ALFA", "Beta", "medio", "Orbe", "Zeta"};
  std::vector<std::string> got;
  for (const astro::TAstroConfig& c : astro::ListaOpcUsuario()) got.push_back(c.Clave);
  EXPECT_EQ(got, esperado);
  struct Caso {
    const char* clave;
    int pos;
    int indice;
  };
  // BuscaPosConfig returns the insertion position even for an absent key, while IndiceConfig
  // returns -1 when the key is absent. For example, "n" falls between "medio" (3) and "Orbe",
  // giving 4, and "zz" gives 6, one past the end.
  const Caso casos[] = {
      {"alfa", 1, 1}, {"ABACO", 0, 0}, {"AAA", 0, -1}, {"zz", 6, -1}, {"n", 4, -1}, {"orbe", 4, 4},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(astro::BuscaPosConfig(c.clave), c.pos) << c.clave;
    EXPECT_EQ(astro::IndiceConfig(c.clave), c.indice) << c.clave;
  }
  astro::ReiniciaConfig();
  EXPECT_EQ(astro::BuscaPosConfig("x"), 0);
  // PonConfig returns the entry's index, which is 0 in an empty cache, and stores the third text
  // in Aux.
  EXPECT_EQ(astro::PonConfig("k", "v", "aux"), 0);
  astro::PonConfig("K", "w");
  EXPECT_EQ(astro::ListaOpcUsuario()[0].Aux, "aux");  // only a non-empty third text replaces it
}

// LeeConfigInt accepts only whole integer text, allowing a leading space. LeeConfigReal reads a
// decimal comma and dot thousands separators, so "8.5" becomes 85. Any text that fails to parse
// gives the default.
TEST_F(Configuracion, TypedReads) {
  struct Caso {
    const char* valor;  // null: key absent
    int entero;         // LeeConfigInt(k, -7)
    double real;        // LeeConfigReal(k, -1.5)
    bool logico;
  };
  // LeeConfigBool is true for "1" and for yes-words in several languages, regardless of case and
  // accents. Absent, empty and any other text give false.
  const Caso casos[] = {
      {nullptr, -7, -1.5, false},
      {"", -7, -1.5, false},
      {"8,5", -7, 8.5, false},
      {"8.5", -7, 85, false},  // "." separates thousands
      {"1.234,5", -7, 1234.5, false},
      {"abc", -7, -1.5, false},
      {"12", 12, 12, false},
      {" 12", 12, 12, false},
      {"-3", -3, -3, false},
      {"12abc", -7, -1.5, false},
      {"1", 1, 1, true},
      {"SI", -7, -1.5, true},
      {"Sí", -7, -1.5, true},
      {"TRUE", -7, -1.5, true},
      {"oui", -7, -1.5, true},
      {"0", 0, 0, false},
      {"quizá", -7, -1.5, false},
  };
  for (const Caso& c : casos) {
    // The reset is needed so the absent case really has no key left over from the case before it.
    astro::ReiniciaConfig();
    if (c.valor) astro::PonConfig("Opcion", c.valor);
    const std::string v = c.valor ? c.valor : "(absent)";
    EXPECT_EQ(astro::LeeConfigInt("opcion", -7), c.entero) << v;
    EXPECT_DOUBLE_EQ(astro::LeeConfigReal("OPCION", -1.5), c.real) << v;
    EXPECT_EQ(astro::LeeConfigBool("Opción"), c.logico) << v;
    EXPECT_EQ(astro::LeeConfigStr("Opcion", "def"), c.valor ? c.valor : "def") << v;
  }
}

// With English active, a value naming a body in any displayed form is stored under the body's
// canonical name. That covers the translated name in any case and the form with an article. Keys
// holding free text, such as places, the language, the table version and the check date, keep the
// value exactly as given.
TEST_F(Configuracion, BodyNamesAreStoredCanonicalExceptInFreeTextKeys) {
  ASSERT_TRUE(tk::AplicaIdioma("en"));
  struct Caso {
    const char* clave;
    const char* valor;
    const char* guardado;
  };
  const Caso casos[] = {
      {"DomicilioAries1", "Mars", "Marte"},  // the English display name
      {"DomicilioAries1", "MARS", "Marte"},
      {"DomicilioAries2", "Marte", "Marte"},  // canonical already (no English name matches it)
      {"ExaltacionAries1", "el Sol", "Sol"},  // the article form, untranslated here
      {"ExaltacionAries1", "Sun", "Sol"},
      {"DomicilioAries2", "x", "x"},
      {"PuntosCasa1", "5", "5"},
      {"PoblacionAlInicio", "Mars", "Mars"},  // a place may bear a body's name
      {"paisalinicio", "Sun", "Sun"},
      {"IDPoblacionAlInicio", "Mars", "Mars"},
      {"Idioma", "Sun", "Sun"},
      {"VersionTablas", "Sun", "Sun"},
      {"UltimaFechaComprobacionVersion", "Mars", "Mars"},
  };
  for (const Caso& c : casos) {
    astro::GuardaConfig(c.clave, c.valor);
    EXPECT_EQ(astro::LeeConfigStr(c.clave, "?"), c.guardado) << c.clave << "=" << c.valor;
    // The canonical form reaches the file as well as the cache.
    EXPECT_EQ(Fichero()[c.clave], c.guardado) << c.clave << "=" << c.valor;
  }
  tk::ReiniciaIdioma();
  // With no language applied, "Júpiter" is stored as "Jupiter": the canonical form drops the
  // accent.
  astro::GuardaConfig("DomicilioAries1", "Júpiter");
  EXPECT_EQ(astro::LeeConfigStr("DomicilioAries1", "?"), "Jupiter");
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
}

// GuardaBloqueConfig splits the text on LF or CR LF and skips blank lines and lines without '='.
// It splits each line at its first '=', so "B=x=y" keeps "x=y". Later lines win: A ends as 2,
// replacing the 0 already in the file. Values go through the same canonical rule as single saves.
TEST_F(Configuracion, BlockWritesEveryLineWithTheSameRules) {
  prueba::EscribeFichero(Ini(), "[OpcUsuario]\nA=0\n");
  astro::GuardaBloqueConfig("A=1\r\nsin igual\nB=x=y\n\nDomicilioAries1=Júpiter\nA=2\n");
  const std::map<std::string, std::string> esperado = {{"A", "2"}, {"B", "x=y"}, {"DomicilioAries1", "Jupiter"}};
  EXPECT_EQ(Fichero(), esperado);
  EXPECT_EQ(astro::ListaOpcUsuario().size(), 3u);
  EXPECT_EQ(astro::LeeConfigStr("b", ""), "x=y");
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
}

// The box names the file and the system's reason, then what becomes of the change.
TEST_F(Configuracion, WriteFailureShowsTheBoxAndKeepsTheCache) {
  // This closing text follows the file path and the system's reason in every write-failure box.
  const std::string kAviso =
      "\r\n\r\nEl cambio se usa mientras el programa siga abierto.\r\nDevuelve al fichero y a su carpeta el "
      "permiso de escritura.\r\nDespués, vuelve a hacer el cambio.";
  prueba::EscribeFichero(Ini(), "[OpcUsuario]\nOrbeCasaSiguiente=5\n");
  // Making the file read-only causes each of the three write paths below to fail.
  fs::permissions(Ini(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  struct Caso {
    const char* nombre;
    void (*escribe)();
    int cajas;
  };
  const Caso casos[] = {
      {"one key", [] { astro::GuardaConfig("OrbeCasaSiguiente", "3"); }, 1},
      {"a block", [] { astro::GuardaBloqueConfig("OrbeCasaSiguiente=3\nOtra=1\n"); }, 1},
      {"the defaults", [] { astro::GuardaConfigPorDefecto(); }, 1},
  };
  // Each path must show exactly one box, titled "Error" and of type "error". The cache still holds
  // a value while the file keeps 5, so the change lives only in memory.
  for (const Caso& c : casos) {
    prueba::Mensajes().Limpia();
    astro::ReiniciaConfig();
    c.escribe();
    ASSERT_EQ(static_cast<int>(prueba::Mensajes().mensajes.size()), c.cajas) << c.nombre;
    EXPECT_EQ(prueba::Mensajes().mensajes[0].texto,
              "Error guardando configuraciones\r\n" + Ini().string() + "\r\nPermiso denegado" + kAviso)
        << c.nombre;
    EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Error") << c.nombre;
    EXPECT_EQ(prueba::Mensajes().mensajes[0].tipo, "error") << c.nombre;
    EXPECT_NE(astro::LeeConfigStr("OrbeCasaSiguiente", "?"), "?") << c.nombre;
    EXPECT_EQ(Fichero()["OrbeCasaSiguiente"], "5") << c.nombre;
  }
  // Once writing is allowed again, a key in brackets cannot be stored in the file. The box then
  // shows only its heading, with no path or reason. The other lines are still written, and the
  // cache keeps the bracketed key.
  fs::permissions(Ini(), fs::perms::owner_write, fs::perm_options::add);
  prueba::Mensajes().Limpia();
  astro::GuardaBloqueConfig("Bien=1\n[Mal]=2\nTambien=3\n");  // a key the file cannot hold
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, "Error guardando configuraciones") << "the file is writable";
  EXPECT_EQ(Fichero()["Bien"], "1");
  EXPECT_EQ(Fichero()["Tambien"], "3");
  EXPECT_EQ(astro::LeeConfigStr("[Mal]", "?"), "2");
}

// Loading reads only sections named OpcUsuario, matched regardless of case, including a second,
// later one. When a key repeats, the first line wins, so Idioma is "fr" rather than "de". Keys
// from [General] and [Otra] are ignored, and entries already in the cache (Previa) survive the
// load.
TEST_F(Configuracion, LoadReadsTheSection) {
  prueba::EscribeFichero(Ini(),
                         "[General]\nIdioma=no\n[OpcUsuario]\nIdioma=fr\nOrbeCombusto=8,5\n"
                         "idioma=de\n[Otra]\nX=1\n[opcusuario]\nTardia=1\n");
  astro::PonConfig("Previa", "1");
  ASSERT_TRUE(astro::CargaConfig());
  EXPECT_EQ(astro::LeeConfigStr("Idioma", ""), "fr");  // the line the file layer reads and rewrites
  EXPECT_DOUBLE_EQ(astro::LeeConfigReal("OrbeCombusto", 0), 8.5);
  EXPECT_TRUE(astro::LeeConfigBool("Tardia"));
  EXPECT_EQ(astro::LeeConfigStr("X", "-"), "-");
  EXPECT_TRUE(astro::LeeConfigBool("Previa"));
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
}

// A folder at the file's path makes loading fail. CargaConfig returns false, shows one box and
// leaves the cache untouched.
TEST_F(Configuracion, LoadFailureShowsTheBoxAndKeepsTheCache) {
  fs::create_directories(Ini());  // a folder where the file should be cannot be read
  astro::PonConfig("Previa", "1");
  EXPECT_FALSE(astro::CargaConfig());
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, "Error cargando la configuración de usuario");
  EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Error");
  EXPECT_EQ(astro::ListaOpcUsuario().size(), 1u);
  // The path exists, so its line count is never taken as a first run.
  EXPECT_FALSE(astro::CreaConfigInicial());  // unreadable is not a first run
}

// With no file, loading succeeds and adds nothing. The first save creates the file.
TEST_F(Configuracion, MissingFileLoadsNothing) {
  EXPECT_FALSE(astro::ExisteFicheroConfig());
  EXPECT_TRUE(astro::CargaConfig());
  EXPECT_TRUE(astro::ListaOpcUsuario().empty());
  astro::GuardaConfig("A", "1");
  EXPECT_TRUE(astro::ExisteFicheroConfig());
}

// CambiaIdioma stores the code as given, in both cache and file. Listeners run in registration
// order only when the language actually changes, comparing codes regardless of case and accents. A
// matching code ("en" after "EN") changes nothing, not even the stored spelling. A code without a
// catalogue is stored, but no listener is told.
TEST_F(Configuracion, LanguageSwitch) {
  std::vector<std::string> oido;
  const int a = tk::RegistraAvisoCambioIdioma([&](const std::string& i) { oido.push_back("main " + i); });
  const int b = tk::RegistraAvisoCambioIdioma([&](const std::string& i) { oido.push_back("about " + i); });
  struct Paso {
    const char* codigo;
    const char* idioma;  // stored "Idioma" afterwards ("" absent)
    const char* oido;    // listeners told, in order
  };
  const Paso pasos[] = {
      {"EN", "EN", "main EN|about EN|"},
      {"en", "EN", ""},                   // the same language in another case
      {"És", "És", "main És|about És|"},  // accents ignored when choosing; stored as given
      {"ES", "És", ""},
      {"de", "de", ""},  // no catalogue: nothing re-labelled, the code still stored
  };
  for (const Paso& p : pasos) {
    oido.clear();
    astro::CambiaIdioma(p.codigo);
    std::string got;
    for (const std::string& o : oido) got += o + "|";
    EXPECT_EQ(got, p.oido) << p.codigo;
    EXPECT_EQ(astro::LeeConfigStr("Idioma", ""), p.idioma) << p.codigo;
    EXPECT_EQ(Fichero()["Idioma"], p.idioma) << p.codigo;
  }
  // Removing both listeners keeps later language switches from calling closures that capture this
  // test's local vector.
  tk::QuitaAvisoCambioIdioma(a);
  tk::QuitaAvisoCambioIdioma(b);
}

// The folder is XDG_CONFIG_HOME followed by a fixed vendor folder and the program name, ending in
// '/'. CarpetaDatosUsuario must also leave it existing on disk.
TEST_F(Configuracion, UserDataFolder) {
  const std::string carpeta = astro::CarpetaDatosUsuario();
  EXPECT_EQ(carpeta, std::string(getenv("XDG_CONFIG_HOME")) + "/QuzSoft/Merivant/");
  EXPECT_TRUE(fs::is_directory(carpeta));
}

}  // namespace
