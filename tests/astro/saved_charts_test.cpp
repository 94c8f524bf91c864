#include "astro/saved_charts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "astro/astro_error.h"
#include "astro/chart_points.h"
#include "astro/moment_place.h"
#include "astro/places.h"
#include "astro/settings_store.h"
#include "data/core/ram_table.h"
#include "data/core/text_table.h"
#include "tests/support/program_home.h"
#include "tests/support/test_support.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/files.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/process_format.h"
#include "toolkit/core/program.h"
#include "toolkit/core/progress.h"
#include "toolkit/core/text_utils.h"

namespace fs = std::filesystem;

namespace {

using astro::TDatosCarta;
using astro::THoraYLugar;

// Population ids of the place fixture (tests/fixtures/places, GeoNames ids).
constexpr int kMadrid = 3117735;
constexpr int kParis = 2988507;

const std::string kCabecera =
    "Nom(*str)\tIDpais(str)\tIDpobl(int)\tNomPobl(str)\tLat(real)\tLon(real)\tFechaUTC(datetime)\tOffset(real)"
    "\tManual(bool)\tClaves(str)\tNotas(str!)";

// The chart table with one row, one column name of its header replaced.
std::string DanyaColumna(const std::string& columna, const std::string& por) {
  std::string cabecera = kCabecera;
  cabecera.replace(cabecera.find(columna), columna.size(), por);
  return cabecera + "\r\nAna\tES\t3117735\tMadrid\t40.4\t-3.7\t2000/01/01 10:00:00\t1\t0\t\t\r\n";
}

// The chart table with `columnas` more columns after its own and `filas` rows.
std::string AnchaConFilas(int columnas, int filas) {
  std::string texto = kCabecera;
  for (int i = 0; i < columnas; ++i) texto += "\tX" + std::to_string(i);
  texto += "\r\n";
  for (int i = 0; i < filas; ++i)
    texto += "Ana" + std::to_string(i) + "\tES\t3117735\tMadrid\t40.4\t-3.7\t2000/01/01 10:00:00\t1\t0\t\t\r\n";
  return texto;
}

double Momento(int anyo, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0) {
  const double fecha = tk::CreaFecha(dia, mes, anyo, tk::kSinFecha);
  return tk::LinearDaysToDateTime(tk::DateTimeToLinearDays(fecha) + (hora * 3600 + minuto * 60 + segundo) / 86400.0);
}

std::vector<std::string> Lineas(const fs::path& fichero) {
  std::vector<std::string> lineas;
  const std::string texto = prueba::LeeFichero(fichero);
  std::size_t inicio = 0;
  for (std::size_t fin; (fin = texto.find("\r\n", inicio)) != std::string::npos; inicio = fin + 2)
    lineas.push_back(texto.substr(inicio, fin - inicio));
  if (inicio < texto.size()) lineas.push_back(texto.substr(inicio) + "<no CR LF>");
  return lineas;
}

std::string Une(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += x + "\n";
  return s;
}

// A chart at a population of the fixture at a UTC moment.
TDatosCarta Carta(const std::string& nombre, const char* pais, int id, double utc, const std::string& claves = "") {
  TDatosCarta D;
  astro::LimpiaDatosCarta(D);
  D.Nombre = nombre;
  astro::SeparaClaves(D, claves);
  THoraYLugar& H = D.HoraYLugar[astro::CNatal];
  astro::AsignaIDPais(H, pais);
  astro::AsignaIDPoblacion(H, id);
  astro::AsignaFechaHoraUTC(H, utc);
  return D;
}

// The program folder holds the place fixture and the shipped zone rules; the data folder is
// emptied; the clock stands still until a test moves it.
class CartasGuardadas : public ::testing::Test {
 protected:
  void SetUp() override {
    programa_ = prueba::PreparaProgramaConLugares();
    tk::FijaReloj([this] { return ahora_; }, [this] { return ahora_; });
    datos_ = astro::CarpetaDatosUsuario();
  }
  void TearDown() override {
    prueba::RecogeProgramaConLugares();
    tk::FijaReloj({});
  }

  fs::path Tabla() const { return datos_ / "chartlist.txt"; }
  void Copia(const char* fixture, const char* nombre) {
    fs::copy_file(prueba::RutaFixture(std::string("saved_charts/") + fixture), datos_ / nombre);
  }
  // The table as a program of another version left it.
  void VersionAnterior() { astro::GuardaConfig("VersionTablas", "0.9.0.1"); }
  // Backups, oldest first.
  std::vector<std::string> Copias() const {
    std::vector<std::string> r;
    if (!fs::is_directory(datos_ / "backup")) return r;
    for (const auto& e : fs::directory_iterator(datos_ / "backup")) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  }
  std::string UltimaCopia() const { return prueba::LeeFichero(datos_ / "backup" / Copias().back()); }
  void UnSegundo() { ahora_ = tk::SumaDias(ahora_, 1.0 / 86400); }
  std::string VersionEnFichero() const {
    return tk::LeeIni("OpcUsuario", "VersionTablas", "<none>", (programa_ / "Merivant.ini").string());
  }

  fs::path programa_;
  fs::path datos_;
  double ahora_ = Momento(2024, 3, 10, 12, 0, 0);
};

TEST_F(CartasGuardadas, FirstStartWritesTheHeaderAndTheVersion) {
  EXPECT_EQ(astro::TablaCartas().NumRegistros(), 0);
  EXPECT_EQ(prueba::LeeFichero(Tabla()), kCabecera + "\r\n");
  EXPECT_EQ(astro::TablaCartas().NombreTabla, "chartlist");
  EXPECT_EQ(astro::LeeConfigStr("VersionTablas", ""), tk::VersionPrograma());
  EXPECT_EQ(VersionEnFichero(), tk::VersionPrograma());
  EXPECT_TRUE(Copias().empty());
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
}

// Expected rows: places and capitals from the fixture tables, offsets from the IANA rules of
// the zones (Spain on summer time from 1985-03-31; France without it in 1970). "*" is any cell.
TEST_F(CartasGuardadas, MigratesTheOlderFileOnceAndKeepsIt) {
  struct Caso {
    const char* nombre;
    std::vector<const char*> ficheros;  // fixture, name in the data folder
    std::vector<std::string> filas;
  };
  const Caso casos[] = {
      {"both old files: datoscartas.txt; countries sorted; id < 0 -> capital, unknown id -> nearest",
       {"datoscartas.txt", "datoscartas.txt", "cartas.txt", "cartas.txt"},
       {"Felipe\tCR\t3621849\tSan José\t9,93333\t-84,08333\t1850/03/01 18:00:00\t*\t0\t\t",
        "Dario\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2010/02/01 08:00:00\t1\t0\ttrabajo\t",
        "Elena\tES\t2511174\tSanta Cruz de Tenerife\t28,46824\t-16,25462\t2015/06/01 12:00:00\t1\t0"
        "\tu, v, w, x, y, z\t",
        "Carmen\tFR\t2988507\tParis\t48,85341\t2,3488\t1999/08/11 10:00:00\t2\t0\tamigos, eclipse"
        "\tVista desde\\lel Sena"}},
      {"cartas.txt without IDpobl: best name match, no match -> capital",
       {"cartas.txt", "cartas.txt"},
       {"Luis\tES\t2517367\tGandia\t38,96667\t-0,18333\t1985/04/12 06:30:00\t2\t0\t\t",
        "Marta\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2000/01/01 12:00:00\t1\t0\t\t",
        "Pierre\tFR\t2995469\tMarseille\t43,29695\t5,38107\t1970/07/14 12:00:00\t1\t0\t\t"}},
      {"an old file with Manual and Offset keeps manual offsets and a place typed by hand",
       {"datoscartas_manual.txt", "datoscartas.txt"},
       {"Nuria\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2001/05/05 05:05:05\t-0,4225\t1\t\t",
        "Oscar\tES\t-1\tRefugio\t40,4165123\t-3,5\t1962/11/30 20:00:00\t-0,4225\t1\t\t",
        "Pablo\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2001/05/05 05:05:05\t2\t0\t\t"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    SetUp();
    for (std::size_t i = 0; i < c.ficheros.size(); i += 2) Copia(c.ficheros[i], c.ficheros[i + 1]);
    prueba::Progreso().llamadas.clear();

    ASSERT_EQ(astro::TablaCartas().NumRegistros(), static_cast<int>(c.filas.size()));
    const std::vector<std::string> lineas = Lineas(Tabla());
    ASSERT_EQ(lineas.size(), c.filas.size() + 1) << Une(lineas);
    EXPECT_EQ(lineas[0], kCabecera);
    for (std::size_t i = 0; i < c.filas.size(); ++i) {
      const std::vector<std::string> esperadas =
          tk::DivideTexto(c.filas[i], "\t", /*recortar=*/false, /*saltaVacios=*/false);
      const std::vector<std::string> celdas =
          tk::DivideTexto(lineas[i + 1], "\t", /*recortar=*/false, /*saltaVacios=*/false);
      ASSERT_EQ(celdas.size(), esperadas.size()) << lineas[i + 1];
      for (std::size_t k = 0; k < celdas.size(); ++k) {
        if (esperadas[k] == "*") continue;
        EXPECT_EQ(celdas[k], esperadas[k]) << "row " << i << " cell " << k;
      }
    }
    EXPECT_EQ(astro::LeeConfigStr("VersionTablas", ""), tk::VersionPrograma());
    const auto& progreso = prueba::Progreso().llamadas;
    ASSERT_GE(progreso.size(), 2u);
    EXPECT_EQ(progreso.front().operacion, "muestra");
    EXPECT_EQ(progreso.front().nombre, "CARTAS");
    EXPECT_EQ(progreso.back().operacion, "cierra");
    EXPECT_EQ(progreso.size(), c.filas.size() + 2);

    // The old files stay as they were, and a later start migrates nothing again.
    for (std::size_t i = 0; i < c.ficheros.size(); i += 2)
      EXPECT_EQ(prueba::LeeFichero(datos_ / c.ficheros[i + 1]),
                prueba::LeeFichero(prueba::RutaFixture(std::string("saved_charts/") + c.ficheros[i])));
    const std::string migrada = prueba::LeeFichero(Tabla());
    prueba::EscribeFichero(datos_ / c.ficheros[1],
                           kCabecera + "\r\nOtra\tES\t3117735\t\t0\t0\t2000/01/01\t0\t0\t\t\r\n");
    astro::ReiniciaTablaCartas();
    EXPECT_EQ(astro::TablaCartas().NumRegistros(), static_cast<int>(c.filas.size()));
    EXPECT_EQ(prueba::LeeFichero(Tabla()), migrada);
    EXPECT_TRUE(Copias().empty());
  }
}

TEST_F(CartasGuardadas, NamesAreCleanedAndFoundIgnoringCase) {
  struct Caso {
    const char* guardado;
    const char* almacenado;
    const char* buscado;
    bool encontrado;
  };
  const Caso casos[] = {
      {"Ana  María ", "Ana María", "Ana María", true},
      {"Ana  María ", "Ana María", " ana\tmaría", true},
      {"ANA", "ANA", "Ana", true},
      {"ANA", "ANA", "ana\r\n", true},
      {"ANA", "ANA", "Anna", false},
      {"ANA", "ANA", "", false},
      // Case of accented letters is ignored; accents themselves tell names apart.
      {"José", "José", "JOSÉ", true},
      {"José", "José", "josé", true},
      {"José", "José", "Jose", false},
      {"Jose", "Jose", "José", false},
      {"Peña", "Peña", "PEÑA", true},
      {"Peña", "Peña", "Pena", false},
  };
  for (const Caso& c : casos) {
    SetUp();
    ASSERT_TRUE(astro::GrabaCarta(-1, Carta(c.guardado, "ES", kMadrid, Momento(2000, 1, 1)))) << c.guardado;
    const std::vector<std::string> lineas = Lineas(Tabla());
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[1].substr(0, lineas[1].find('\t')), c.almacenado) << c.guardado;
    EXPECT_EQ(astro::BuscaCarta(c.buscado), c.encontrado ? 0 : -1) << c.guardado << " / " << c.buscado;
  }
}

// Names that differ only by accents are two charts, each found, updated and refused on its own.
TEST_F(CartasGuardadas, NamesDifferingByAccentsAreTwoCharts) {
  struct Paso {
    const char* nombre;
    std::function<bool()> accion;
    bool resultado;
  };
  const Paso pasos[] = {
      {"save José", [] { return astro::GrabaCarta(-1, Carta("José", "ES", kMadrid, Momento(2000, 1, 1))); }, true},
      {"save Jose", [] { return astro::GrabaCarta(-1, Carta("Jose", "FR", kParis, Momento(2001, 1, 1))); }, true},
      {"a new JOSÉ clashes with José", [] { return astro::GrabaCarta(-1, Carta("JOSÉ", "ES", kMadrid, 0)); }, false},
      {"a new jose clashes with Jose", [] { return astro::GrabaCarta(-1, Carta("jose", "ES", kMadrid, 0)); }, false},
      {"renaming Jose to josé clashes", [] { return astro::GrabaCarta(1, Carta("josé", "ES", kMadrid, 0)); }, false},
      {"updating Jose", [] { return astro::GrabaCarta(1, Carta("Jose", "ES", kMadrid, Momento(2002, 2, 2))); }, true},
  };
  for (const Paso& p : pasos) {
    UnSegundo();
    EXPECT_EQ(p.accion(), p.resultado) << p.nombre;
  }
  EXPECT_EQ(Une(Lineas(Tabla())),
            Une({kCabecera, "José\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2000/01/01 00:00:00\t1\t0\t\t",
                 "Jose\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2002/02/02 00:00:00\t1\t0\t\t"}));
  EXPECT_EQ(astro::BuscaCarta("josé"), 0);
  EXPECT_EQ(astro::BuscaCarta("JOSE"), 1);
}

TEST_F(CartasGuardadas, EveryChangeIsBackedUpAndAFailedOneIsNot) {
  astro::TablaCartas();
  // No box of the table layer: the windows show one with the reason the store gives.
  const std::string motivo = "No se ha podido escribir el fichero de cartas guardadas:\r\n" + Tabla().string() +
                             "\r\nPermiso denegado.\r\n\r\nEl fichero sigue como estaba.\r\n"
                             "Devuelve al fichero y a su carpeta el permiso de escritura.\r\n"
                             "Después, vuelve a intentarlo.";
  auto soloLectura = [this](const std::function<bool()>& accion) {
    fs::permissions(Tabla(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const bool r = accion();
    fs::permissions(Tabla(), fs::perms::owner_read | fs::perms::owner_write);
    return r;
  };
  struct Paso {
    const char* nombre;
    std::function<bool()> accion;
    bool resultado;
    std::size_t copias;
    const char* motivo;  // MotivoErrorCartas afterwards, or empty
  };
  const Paso pasos[] = {
      {"insert", [] { return astro::GrabaCarta(-1, Carta("Ana", "ES", kMadrid, Momento(2000, 1, 1))); }, true, 1,
       nullptr},
      {"update", [] { return astro::GrabaCarta(0, Carta("Ana", "FR", kParis, Momento(2001, 1, 1))); }, true, 2,
       nullptr},
      {"second insert", [] { return astro::GrabaCarta(-1, Carta("Bea", "ES", kMadrid, Momento(1990, 5, 5))); }, true, 3,
       nullptr},
      {"insert of a name that exists", [] { return astro::GrabaCarta(-1, Carta("ana", "ES", kMadrid, 0)); }, false, 3,
       nullptr},
      {"renaming onto another chart", [] { return astro::GrabaCarta(1, Carta("ANA", "ES", kMadrid, 0)); }, false, 3,
       nullptr},
      {"an empty name", [] { return astro::GrabaCarta(-1, Carta(" \t ", "ES", kMadrid, 0)); }, false, 3, nullptr},
      {"a row past the end", [] { return astro::GrabaCarta(7, Carta("Eva", "ES", kMadrid, 0)); }, false, 3, nullptr},
      {"delete", [] { return astro::BorraCarta(0); }, true, 4, nullptr},
      {"insert into a read-only file",
       [&] { return soloLectura([] { return astro::GrabaCarta(-1, Carta("Carla", "ES", kMadrid, 0)); }); }, false, 4,
       motivo.c_str()},
      {"update in a read-only file",
       [&] { return soloLectura([] { return astro::GrabaCarta(0, Carta("Bea", "FR", kParis, 0)); }); }, false, 4,
       motivo.c_str()},
  };
  for (const Paso& p : pasos) {
    UnSegundo();
    prueba::Mensajes().Limpia();
    const std::string antes = prueba::LeeFichero(Tabla());
    EXPECT_EQ(p.accion(), p.resultado) << p.nombre;
    EXPECT_EQ(Copias().size(), p.copias) << p.nombre;
    if (p.resultado) {
      EXPECT_EQ(UltimaCopia(), prueba::LeeFichero(Tabla())) << p.nombre;
    } else {
      EXPECT_EQ(prueba::LeeFichero(Tabla()), antes) << p.nombre;
    }
    const auto& m = prueba::Mensajes().mensajes;
    EXPECT_TRUE(m.empty()) << p.nombre << ": " << (m.empty() ? "" : m[0].texto);
    EXPECT_EQ(astro::MotivoErrorCartas(), p.motivo ? p.motivo : "") << p.nombre;
  }
  EXPECT_EQ(astro::TablaCartas().NumRegistros(), 1);
  EXPECT_EQ(astro::BuscaCarta("Bea"), 0);
  EXPECT_EQ(Copias().front(), "[chartlist] 2024_03_10 120001.txt");
}

TEST_F(CartasGuardadas, ElevenSavesLeaveTheTenNewestBackups) {
  for (int i = 0; i < 11; ++i) {
    UnSegundo();
    ASSERT_TRUE(astro::GrabaCarta(-1, Carta("Carta " + std::to_string(i), "ES", kMadrid, Momento(2000, 1, 1 + i))));
  }
  const std::vector<std::string> copias = Copias();
  ASSERT_EQ(copias.size(), 10u) << Une(copias);
  EXPECT_EQ(copias.front(), "[chartlist] 2024_03_10 120002.txt");
  EXPECT_EQ(copias.back(), "[chartlist] 2024_03_10 120011.txt");
  EXPECT_EQ(UltimaCopia(), prueba::LeeFichero(Tabla()));

  // A second change within the same second refreshes that second's copy.
  ASSERT_TRUE(astro::GrabaCarta(0, Carta("Carta 0", "FR", kParis, Momento(1999, 1, 1))));
  EXPECT_EQ(Copias().size(), 10u);
  EXPECT_EQ(UltimaCopia(), prueba::LeeFichero(Tabla()));
}

TEST_F(CartasGuardadas, KeywordListIsDistinctIgnoringCase) {
  struct Caso {
    std::vector<const char*> claves;
    std::vector<std::string> lista;
  };
  const Caso casos[] = {
      {{"amigos, trabajo", "Amigos"}, {"amigos", "trabajo"}},
      {{"", " , ,"}, {}},
      {{"zeta", "Beta, alfa", "ALFA,beta"}, {"alfa", "Beta", "zeta"}},
  };
  for (const Caso& c : casos) {
    SetUp();
    std::string filas = kCabecera + "\r\n";
    for (std::size_t i = 0; i < c.claves.size(); ++i)
      filas += "C" + std::to_string(i) + "\tES\t3117735\tMadrid\t0\t0\t2000/01/01\t0\t0\t" + c.claves[i] + "\t\r\n";
    prueba::EscribeFichero(Tabla(), filas);
    astro::GuardaConfig("VersionTablas", tk::VersionPrograma());
    EXPECT_EQ(Une(astro::ListaClavesCartas()), Une(c.lista)) << c.claves[0];
  }
}

// After an update every row keeps its name, keywords and notes; manual offsets and places
// typed by hand stay; other offsets follow the zone (Madrid on summer time in July 2020); an id
// the table lost goes to the nearest place (Gandia, first of two at the same point); a row of
// a country without tables keeps its place.
TEST_F(CartasGuardadas, VersionChangeRebuildsAfterABackupWithoutLosingRows) {
  Copia("chartlist_anterior.txt", "chartlist.txt");
  VersionAnterior();
  const std::string anterior = prueba::LeeFichero(Tabla());

  EXPECT_EQ(astro::TablaCartas().NumRegistros(), 6);
  const std::vector<std::string> esperadas = {
      kCabecera,
      "Karl\tDE\t2950159\tBerlin\t52,52437\t13,41053\t2000/06/01 12:00:00\t2\t0\t\t",
      "Gil\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2020/07/01 10:00:00\t5,5\t1\tamigos\t",
      "Hugo\tES\t-1\tCabaña del monte\t42,123456789\t-1,5\t1990/12/24 23:59:59\t-0,4225\t1\t\tNota con \\t tab",
      "Irene\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2020/07/01 10:00:00\t2\t0\t\t",
      "Jorge\tES\t2517367\tGandia\t38,96667\t-0,18333\t2021/01/10 10:00:00\t1\t0\t\t",
      "Lola\tFR\t2988507\tParis\t48,85341\t2,3488\t1880/05/05 12:00:00\t0,15\t1\t\t",
  };
  EXPECT_EQ(Une(Lineas(Tabla())), Une(esperadas));
  ASSERT_EQ(Copias().size(), 1u);
  EXPECT_EQ(UltimaCopia(), anterior);
  EXPECT_EQ(VersionEnFichero(), tk::VersionPrograma());
  for (const auto& e : fs::directory_iterator(datos_))
    EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path();

  TDatosCarta D;
  astro::LeeCarta(astro::BuscaCarta("Hugo"), D);
  const THoraYLugar& H = D.HoraYLugar[astro::CNatal];
  EXPECT_TRUE(astro::EsLugarManual(H));
  EXPECT_EQ(H.NomPoblacion, "Cabaña del monte");
  EXPECT_DOUBLE_EQ(H.Latitud, 42.123456789);
  EXPECT_DOUBLE_EQ(astro::OffsetTotal(H), -0.4225);
  EXPECT_EQ(D.Notas, "Nota con \t tab");

  // The same version opens without another rebuild.
  UnSegundo();
  astro::ReiniciaTablaCartas();
  astro::TablaCartas();
  EXPECT_EQ(Copias().size(), 1u);
}

// A rebuild rewrites the rows it can read (offsets from the zone, the place from the tables)
// and leaves every row with a cell it cannot read as it was stored: a date that does not exist,
// an offset, a latitude or a flag that does not read.
TEST_F(CartasGuardadas, ARebuildKeepsDamagedRowsAsTheyWere) {
  const std::vector<std::string> danyadas = {
      "Dani\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2020/13/45 10:00:00\t1\t0\t\tNota\\lsegunda",
      "Fede\tES\t-1\tRefugio\t40,5\t-3,5\t2001/05/05 05:05:05\tuna\t1\t\t",
      "Gema\tES\t-1\tRefugio\t40°30'\t-3,5\t2001/05/05 05:05:05\t1\t1\t\t",
      "Hugo\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2021/02/29 08:00:00\t1\t0\tb,  a\t",
      "Ines\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2020/07/01 10:00:00\t2\tquizá\t\t",
  };
  std::string texto = kCabecera + "\r\n" + "Eva\tFR\t2988507\t\t0\t0\t2000/01/01 12:00:00\t0\t0\t\t\r\n" +
                      "Ana\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2020/07/01 10:00:00\t5\t0\tamigos\t\r\n";
  for (const std::string& d : danyadas) texto += d + "\r\n";
  prueba::EscribeFichero(Tabla(), texto);
  VersionAnterior();

  EXPECT_EQ(astro::TablaCartas().NumRegistros(), 7);
  std::vector<std::string> esperadas = {
      kCabecera, "Ana\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2020/07/01 10:00:00\t2\t0\tamigos\t"};
  esperadas.insert(esperadas.end(), danyadas.begin(), danyadas.end());
  esperadas.push_back("Eva\tFR\t2988507\tParis\t48,85341\t2,3488\t2000/01/01 12:00:00\t1\t0\t\t");
  EXPECT_EQ(Une(Lineas(Tabla())), Une(esperadas));
  ASSERT_EQ(Copias().size(), 1u);
  EXPECT_EQ(UltimaCopia(), texto);
  EXPECT_EQ(VersionEnFichero(), tk::VersionPrograma());
}

TEST_F(CartasGuardadas, ATableOfANewerVersionIsNotRewritten) {
  const std::string texto = kCabecera + "\tColor(int)\r\nAna\tES\t3117735\tMadrid\t0\t0\t2000/01/01\t9\t0\t\t\t5\r\n";
  prueba::EscribeFichero(Tabla(), texto);
  VersionAnterior();
  EXPECT_EQ(astro::TablaCartas().NumRegistros(), 1);
  EXPECT_EQ(prueba::LeeFichero(Tabla()), texto);
  EXPECT_EQ(Copias().size(), 1u);
  EXPECT_EQ(astro::LeeConfigStr("VersionTablas", ""), tk::VersionPrograma());
}

// Lat 40.4165123 and a manual offset of -0.4225 h come back exactly through a migration, a
// save and a rebuild, whatever the process decimal separator.
TEST_F(CartasGuardadas, ManualPlaceAndOffsetRoundTripThroughEveryWriter) {
  tk::FijaFormatoProceso({'.', ',', '-', ':'});
  Copia("datoscartas_manual.txt", "datoscartas.txt");
  auto compruebaOscar = [](const char* paso) {
    TDatosCarta D;
    astro::LeeCarta(astro::BuscaCarta("Oscar"), D);
    const THoraYLugar& H = D.HoraYLugar[astro::CNatal];
    EXPECT_TRUE(astro::EsLugarManual(H)) << paso;
    EXPECT_TRUE(astro::EsOffsetManual(H)) << paso;
    EXPECT_EQ(H.IDPoblacion, -1) << paso;
    EXPECT_EQ(H.NomCortoPoblacion, "Refugio") << paso;
    EXPECT_EQ(H.Latitud, 40.4165123) << paso;
    EXPECT_EQ(H.Longitud, -3.5) << paso;
    EXPECT_EQ(H.OffsetEstandar, -0.4225) << paso;
    EXPECT_EQ(H.OffsetVerano, 0) << paso;
    EXPECT_EQ(astro::TextoFechaHoraUTC(H, /*iso=*/true, /*sufijo=*/false), "1962-11-30 20:00:00") << paso;
    return D;
  };
  astro::TablaCartas();
  TDatosCarta D = compruebaOscar("migration");
  UnSegundo();
  D.Notas = "editada";
  ASSERT_TRUE(astro::GrabaCarta(astro::BuscaCarta("Oscar"), D));
  compruebaOscar("save");
  VersionAnterior();
  astro::ReiniciaTablaCartas();
  astro::TablaCartas();
  compruebaOscar("rebuild");
  const std::string linea = Lineas(Tabla())[2];
  EXPECT_EQ(linea, "Oscar\tES\t-1\tRefugio\t40,4165123\t-3,5\t1962/11/30 20:00:00\t-0,4225\t1\t\teditada");
}

// Every build is a new version, so every upgrade rebuilds the table: charts saved by the
// program, manual offsets among them, come back cell for cell, upgrade after upgrade; when the
// place table has moved a population, only the coordinates of the charts at it change.
TEST_F(CartasGuardadas, UpgradesKeepTheSavedChartsAndRewriteOnlyWhatThePlaceTableChanged) {
  struct Guardada {
    const char* nombre;
    const char* pais;
    int id;
    double utc;
    std::optional<std::pair<double, double>> manual = std::nullopt;  // standard and summer offsets set by hand
    bool lugarManual = false;
  };
  constexpr int kGandia = 2517367;
  const Guardada guardadas[] = {
      {"Gil", "ES", kMadrid, Momento(2020, 7, 1, 10), std::pair(5.5, 0.0)},
      // Summer time given by hand where the rules give none.
      {"Mar", "ES", kMadrid, Momento(1975, 1, 15, 8), std::pair(1.0, 1.0)},
      {"Nepal", "ES", kGandia, Momento(1999, 3, 3, 3, 3, 3), std::pair(5.75, 0.0)},
      {"Hugo", "ES", kMadrid, Momento(1990, 12, 24, 23, 59, 59), std::pair(-0.4225, 0.0), true},
      {"Lola", "FR", kParis, Momento(1880, 5, 5, 12), std::pair(-9.5, 0.0)},
      {"Irene", "ES", kGandia, Momento(2021, 1, 10, 10)},
      {"Eva", "FR", kParis, Momento(2000, 1, 1, 12)},
  };
  for (const Guardada& g : guardadas) {
    TDatosCarta D = Carta(g.nombre, g.pais, g.id, g.utc, "amigos, trabajo");
    THoraYLugar& H = D.HoraYLugar[astro::CNatal];
    if (g.manual) {
      astro::AsignaOffsetManual(H, true);
      astro::AsignaOffsetEstandar(H, g.manual->first);
      astro::AsignaOffsetVerano(H, g.manual->second);
    }
    if (g.lugarManual) {
      astro::AsignaLugarManual(H, true);
      astro::AsignaNomPoblacion(H, "Cabaña del monte");
      astro::AsignaLatitud(H, 42.123456789);
      astro::AsignaLongitud(H, -1.5);
      astro::AsignaIDPoblacion(H, -1);
    }
    D.Notas = "línea\r\notra\tcon tab";
    UnSegundo();
    ASSERT_TRUE(astro::GrabaCarta(-1, D)) << g.nombre;
  }
  // Rows come out country by country, as a rebuild groups them.
  const std::vector<std::string> guardado = {
      kCabecera,
      "Gil\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2020/07/01 10:00:00\t5,5\t1\tamigos, trabajo\tlínea\\c\\lotra\\tcon tab",
      "Mar\tES\t3117735\tMadrid\t40,4165\t-3,70256\t1975/01/15 08:00:00\t2\t1\tamigos, trabajo\tlínea\\c\\lotra\\tcon tab",
      "Nepal\tES\t2517367\tGandia\t38,96667\t-0,18333\t1999/03/03 03:03:03\t5,75\t1\tamigos, trabajo"
      "\tlínea\\c\\lotra\\tcon tab",
      "Hugo\tES\t-1\tCabaña del monte\t42,123456789\t-1,5\t1990/12/24 23:59:59\t-0,4225\t1\tamigos, trabajo"
      "\tlínea\\c\\lotra\\tcon tab",
      "Irene\tES\t2517367\tGandia\t38,96667\t-0,18333\t2021/01/10 10:00:00\t1\t0\tamigos, trabajo"
      "\tlínea\\c\\lotra\\tcon tab",
      "Lola\tFR\t2988507\tParis\t48,85341\t2,3488\t1880/05/05 12:00:00\t-9,5\t1\tamigos, trabajo\tlínea\\c\\lotra\\tcon tab",
      "Eva\tFR\t2988507\tParis\t48,85341\t2,3488\t2000/01/01 12:00:00\t1\t0\tamigos, trabajo\tlínea\\c\\lotra\\tcon tab",
  };
  auto ordenadas = [](std::vector<std::string> v) {
    std::sort(v.begin() + 1, v.end());
    return Une(v);
  };
  EXPECT_EQ(ordenadas(Lineas(Tabla())), ordenadas(guardado));

  std::string esperado = Une(guardado);
  for (const char* version : {"0.9.0.1", "1.0.0.0", "1.0.0.649"}) {
    SCOPED_TRACE(version);
    astro::GuardaConfig("VersionTablas", version);
    UnSegundo();
    astro::ReiniciaTablaCartas();
    astro::TablaCartas();
    EXPECT_EQ(Une(Lineas(Tabla())), esperado);
    EXPECT_EQ(VersionEnFichero(), tk::VersionPrograma());
  }

  // The new place table puts Gandia a little further north.
  const fs::path es = programa_ / "tablas" / "pais" / "ES.txt";
  std::string tabla = prueba::LeeFichero(es);
  const std::string gandia = "2517367\tGandia\t38,96667\t-0,18333";
  ASSERT_NE(tabla.find(gandia), std::string::npos);
  tabla.replace(tabla.find(gandia), gandia.size(), "2517367\tGandia\t38,97\t-0,18333");
  prueba::EscribeFichero(es, tabla);
  astro::ReiniciaTablasLugares();
  astro::GuardaConfig("VersionTablas", "1.0.0.650");
  UnSegundo();
  astro::ReiniciaTablaCartas();
  astro::TablaCartas();
  std::vector<std::string> movido = guardado;
  for (const int fila : {3, 5}) movido[fila].replace(movido[fila].find("38,96667"), 8, "38,97");
  EXPECT_EQ(Une(Lineas(Tabla())), Une(movido));
}

TEST_F(CartasGuardadas, RowsReadBackAsTheChartsSaved) {
  TDatosCarta manual = Carta("Manual", "FR", kParis, Momento(1975, 6, 1, 9, 30));
  THoraYLugar& M = manual.HoraYLugar[astro::CNatal];
  astro::AsignaOffsetManual(M, true);
  astro::AsignaOffsetVerano(M, 0);
  astro::AsignaOffsetEstandar(M, 3.75);
  TDatosCarta normal = Carta("Normal", "ES", kMadrid, Momento(2020, 7, 1, 10), "Trabajo, amigos");
  normal.Notas = "dos\r\nlíneas\tcon tab y \\";
  for (TDatosCarta* d : {&manual, &normal}) {
    UnSegundo();
    ASSERT_TRUE(astro::GrabaCarta(-1, *d)) << d->Nombre;
  }
  for (const TDatosCarta* d : {&manual, &normal}) {
    TDatosCarta leido;
    astro::LeeCarta(astro::BuscaCarta(d->Nombre), leido);
    // Only the natal part is stored.
    leido.HoraYLugar[astro::CRevol] = d->HoraYLugar[astro::CRevol];
    EXPECT_TRUE(astro::MismosDatosCarta(*d, leido)) << d->Nombre;
    EXPECT_EQ(leido.Notas, d->Notas) << d->Nombre;
  }
  TDatosCarta leido;
  astro::LeeCarta(astro::BuscaCarta("Normal"), leido);
  EXPECT_DOUBLE_EQ(astro::OffsetTotal(leido.HoraYLugar[astro::CNatal]), 2.0);
  astro::LeeCarta(5, leido);
  EXPECT_TRUE(leido.Nombre.empty());
}

// Every moment of years 1 to 9999 reads back as saved (the cell puts a four-digit year first,
// so years up to 31 are not taken for a day); a moment the file cannot hold is refused and
// nothing is written. Paris: +0:09:21 (LMT) before 1891, +1 in winter (tz database).
TEST_F(CartasGuardadas, MomentsOfTheCalendarReadBackAndOthersAreRefused) {
  struct Caso {
    const char* caso;
    double utc;
    bool guardable;
    const char* utcLeida;  // as the main window shows it
    const char* oficialLeida;
  };
  const double ultimoDia = Momento(9999, 12, 31);
  const Caso casos[] = {
      {"the first second", Momento(1, 1, 1), true, "01/01/0001 00:00:00", "01/01/0001 00:09:21"},
      {"year 5", Momento(5, 3, 1, 10, 30), true, "01/03/0005 10:30:00", "01/03/0005 10:39:21"},
      {"year 31", Momento(31, 12, 25, 23, 0, 59), true, "25/12/0031 23:00:59", "25/12/0031 23:10:20"},
      {"before 1899-12-30", Momento(1700, 5, 20, 12), true, "20/05/1700 12:00:00", "20/05/1700 12:09:21"},
      {"official time at the last second", tk::SumaDias(ultimoDia, (23 * 3600 - 1) / 86400.0), true,
       "31/12/9999 22:59:59", "31/12/9999 23:59:59"},
      {"official time past 9999", tk::SumaDias(ultimoDia, 23.5 / 24), false, "", ""},
      {"a day before year 1", tk::SumaDias(Momento(1, 1, 1), -1), false, "", ""},
  };
  astro::TablaCartas();
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string nombre = "Carta " + std::to_string(++n);
    const TDatosCarta D = Carta(nombre, "FR", kParis, c.utc);
    EXPECT_EQ(astro::MomentoGuardable(D.HoraYLugar[astro::CNatal]), c.guardable);
    UnSegundo();
    const std::string antes = prueba::LeeFichero(Tabla());
    const std::vector<std::string> copias = Copias();
    EXPECT_EQ(astro::GrabaCarta(-1, D), c.guardable);
    if (!c.guardable) {
      EXPECT_EQ(prueba::LeeFichero(Tabla()), antes) << "nothing written";
      EXPECT_EQ(Copias(), copias) << "no backup";
      EXPECT_EQ(astro::BuscaCarta(nombre), -1);
      continue;
    }
    astro::ReiniciaTablaCartas();
    TDatosCarta leido;
    astro::LeeCarta(astro::BuscaCarta(nombre), leido);
    const THoraYLugar& H = leido.HoraYLugar[astro::CNatal];
    EXPECT_EQ(astro::TextoFechaUTC(H) + " " + astro::TextoHoraUTC(H), c.utcLeida);
    EXPECT_EQ(astro::TextoFechaOficial(H) + " " + astro::TextoHoraOficial(H), c.oficialLeida);
  }
}

TEST_F(CartasGuardadas, FieldsInHeaderOrderWithTheirTypes) {
  std::vector<std::string> nombres;
  bd::tVariantQuzList valores;
  astro::FilaCampos(Carta("  Eva   Luna ", "ES", kMadrid, Momento(2000, 1, 1), "b, a"), nombres, valores);
  struct Campo {
    const char* nombre;
    bd::tVarTypeQuz tipo;
  };
  const Campo esperados[] = {{"Nom", bd::vtqStr},           {"IDpais", bd::vtqStr},  {"IDpobl", bd::vtqInt},
                             {"NomPobl", bd::vtqStr},       {"Lat", bd::vtqReal},    {"Lon", bd::vtqReal},
                             {"FechaUTC", bd::vtqDateTime}, {"Offset", bd::vtqReal}, {"Manual", bd::vtqBool},
                             {"Claves", bd::vtqStr},        {"Notas", bd::vtqStr}};
  ASSERT_EQ(nombres.size(), std::size(esperados));
  ASSERT_EQ(valores.Valores.size(), std::size(esperados));
  for (std::size_t i = 0; i < nombres.size(); ++i) {
    EXPECT_EQ(nombres[i], esperados[i].nombre) << i;
    EXPECT_EQ(valores.Valores[i].Tipo, esperados[i].tipo) << nombres[i];
  }
  EXPECT_EQ(valores.Valores[0].Texto, "Eva Luna");
  EXPECT_EQ(valores.Valores[9].Texto, "a, b");
  EXPECT_EQ(astro::FilaCarta(Carta("Eva", "ES", kMadrid, Momento(2000, 1, 1, 12))),
            "Eva\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2000/01/01 12:00:00\t1\t0\t\t");
}

// What a crash leaves: the old table whole beside the temporary file of the write that never
// got renamed.
TEST_F(CartasGuardadas, AnInterruptedWriteLeavesTheOldTableReadable) {
  struct Caso {
    const char* nombre;
    bool versionAnterior;  // the crash happened while rebuilding after an update
  };
  const Caso casos[] = {{"during a save", false}, {"during a rebuild", true}};
  for (const Caso& c : casos) {
    SetUp();
    ASSERT_TRUE(astro::GrabaCarta(-1, Carta("Ana", "ES", kMadrid, Momento(2000, 1, 1))));
    UnSegundo();
    ASSERT_TRUE(astro::GrabaCarta(-1, Carta("Bea", "FR", kParis, Momento(2001, 1, 1))));
    const std::string antes = prueba::LeeFichero(Tabla());
    prueba::EscribeFichero(datos_ / ".chartlist.txt.tmp123456", kCabecera + "\r\nAna\tES\t31");
    if (c.versionAnterior) VersionAnterior();
    astro::ReiniciaTablaCartas();

    EXPECT_EQ(astro::TablaCartas().NumRegistros(), 2) << c.nombre;
    EXPECT_EQ(astro::BuscaCarta("Bea"), 1) << c.nombre;
    EXPECT_EQ(prueba::LeeFichero(Tabla()), antes) << c.nombre;
    UnSegundo();
    EXPECT_TRUE(astro::GrabaCarta(-1, Carta("Carla", "ES", kMadrid, Momento(2002, 1, 1)))) << c.nombre;
    EXPECT_EQ(astro::TablaCartas().NumRegistros(), 3) << c.nombre;
    EXPECT_EQ(UltimaCopia(), prueba::LeeFichero(Tabla())) << c.nombre;
  }
}

TEST_F(CartasGuardadas, AFailedLoadNeverWritesOverTheFile) {
  // A damaged header: the file is set aside as it was, never rewritten.
  const std::string danyado = "Nom\tIDpais\r\nAna\tES\r\n";
  prueba::EscribeFichero(Tabla(), danyado);
  VersionAnterior();
  EXPECT_EQ(astro::TablaCartas().NumRegistros(), 0);
  EXPECT_EQ(prueba::LeeFichero(datos_ / "chartlist.txt.damaged-2024-03-10"), danyado);
  EXPECT_TRUE(Copias().empty()) << "no rebuild of a damaged file";

  // A table that cannot be reloaded keeps its rows, and a save writes nothing.
  SetUp();
  ASSERT_TRUE(astro::GrabaCarta(-1, Carta("Ana", "ES", kMadrid, Momento(2000, 1, 1))));
  const std::string guardada = prueba::LeeFichero(Tabla());
  fs::rename(Tabla(), datos_ / "apartada.txt");
  fs::create_directory(Tabla());
  prueba::Mensajes().Limpia();
  EXPECT_EQ(astro::TablaCartas(true).NumRegistros(), 1);
  ASSERT_FALSE(prueba::Mensajes().mensajes.empty());
  EXPECT_EQ(prueba::Mensajes().mensajes[0].tipo, "error");
  UnSegundo();
  EXPECT_FALSE(astro::GrabaCarta(-1, Carta("Bea", "ES", kMadrid, Momento(2000, 1, 1))));
  EXPECT_TRUE(fs::is_directory(Tabla()));
  EXPECT_EQ(Copias().size(), 1u);
  EXPECT_EQ(prueba::LeeFichero(datos_ / "apartada.txt"), guardada);

  // No file can be made: the caller gets the exception, nothing is created.
  astro::ReiniciaTablaCartas();
  try {
    astro::TablaCartas();
    ADD_FAILURE() << "no exception";
  } catch (const astro::ErrorAstro& e) {
    EXPECT_EQ(e.what(), "No se ha podido crear el fichero de datos de cartas astrales:\r\n" + Tabla().string() +
                            "\r\nEs una carpeta.\r\n\r\nMueve a otro sitio la carpeta que ocupa el lugar del "
                            "fichero.\r\nDespués, vuelve a intentarlo.");
  }
  EXPECT_TRUE(fs::is_directory(Tabla()));
}

// Old files whose header the table layer cannot open, or whose key is not "Nom": the
// migration reports the file and leaves it as it was, and the program goes on with an empty
// list, once.
TEST_F(CartasGuardadas, ADamagedOldFileIsKeptAndTheListStartsEmpty) {
  struct Caso {
    const char* nombre;
    const char* fichero;
    std::string texto;
  };
  const Caso casos[] = {
      {"cartas.txt without a key column", "cartas.txt", "Nom(str)\tIDpais(str)\r\nAna\tES\r\n"},
      {"datoscartas.txt without a key column", "datoscartas.txt",
       "Nom(str)\tIDpais(str)\tIDpobl(int)\r\nAna\tES\t3117735\r\n"},
      {"an empty cartas.txt", "cartas.txt", ""},
      {"a header of blanks", "datoscartas.txt", " \t \r\nAna\tES\r\n"},
      {"the key on another column", "cartas.txt", "Nom(str)\tIDpais(*str)\r\nAna\tES\r\nBea\tES\r\n"},
      {"cartas.txt with a header of thousands of columns", "cartas.txt", AnchaConFilas(5000, 200)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    SetUp();
    const fs::path antiguo = datos_ / c.fichero;
    prueba::EscribeFichero(antiguo, c.texto);
    prueba::Mensajes().Limpia();

    EXPECT_EQ(astro::TablaCartas().NumRegistros(), 0);
    EXPECT_EQ(prueba::LeeFichero(Tabla()), kCabecera + "\r\n");
    EXPECT_EQ(prueba::LeeFichero(antiguo), c.texto);
    EXPECT_EQ(astro::LeeConfigStr("VersionTablas", ""), tk::VersionPrograma());
    const auto& m = prueba::Mensajes().mensajes;
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].tipo, "error");
    EXPECT_NE(m[0].texto.find(antiguo.string()), std::string::npos) << m[0].texto;

    // Told once: the next start finds the empty list and says nothing.
    prueba::Mensajes().Limpia();
    astro::ReiniciaTablaCartas();
    EXPECT_EQ(astro::TablaCartas().NumRegistros(), 0);
    EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
    EXPECT_EQ(prueba::LeeFichero(antiguo), c.texto);

    // Asked directly, the migration says no and leaves both files as they are.
    prueba::Mensajes().Limpia();
    EXPECT_FALSE(astro::ConvierteTablaCartas(antiguo.string()));
    EXPECT_EQ(prueba::LeeFichero(Tabla()), kCabecera + "\r\n");
    EXPECT_EQ(prueba::LeeFichero(antiguo), c.texto);
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
    EXPECT_NE(prueba::Mensajes().mensajes[0].texto.find(antiguo.string()), std::string::npos);
  }
}

// A chartlist.txt the table layer cannot open, or whose key is not "Nom", is renamed aside
// untouched (never over an earlier one), the user is told once naming the kept file, and
// the list starts empty. The clock stands at 2024-03-10.
TEST_F(CartasGuardadas, ADamagedTableIsSetAsideOnceAndTheListStartsEmpty) {
  struct Caso {
    const char* nombre;
    std::string texto;
    bool versionAnterior;   // the rebuild after an update meets it first
    bool apartadoAnterior;  // a file set aside earlier that day is there already
    const char* apartado;   // the name it is kept under
  };
  const Caso casos[] = {
      {"no key column", "Nom\tIDpais\r\nAna\tES\r\n", false, false, "chartlist.txt.damaged-2024-03-10"},
      {"no key column, after an update", "Nom\tIDpais\r\nAna\tES\r\n", true, false, "chartlist.txt.damaged-2024-03-10"},
      {"an empty file", "", false, false, "chartlist.txt.damaged-2024-03-10"},
      {"a header of blanks, after an update", "\t\t\r\nAna\tES\r\n", true, false, "chartlist.txt.damaged-2024-03-10"},
      {"the key on another column", "Nom(str)\tIDpais(*str)\r\nAna\tES\r\n", false, false,
       "chartlist.txt.damaged-2024-03-10"},
      {"a second damaged file the same day", "Nom\tIDpais\r\nBea\tFR\r\n", false, true,
       "chartlist.txt.damaged-2024-03-10-2"},
      {"a column name damaged", DanyaColumna("Lon(real)", "Lxn(real)"), false, false,
       "chartlist.txt.damaged-2024-03-10"},
      {"the key's type damaged", DanyaColumna("Nom(*str)", "Nom(*stv)"), false, false,
       "chartlist.txt.damaged-2024-03-10"},
      {"a column name damaged, after an update", DanyaColumna("NomPobl(str)", "NomP\xc3obl(str)"), true, false,
       "chartlist.txt.damaged-2024-03-10"},
      // Every row would hold a cell per column: thousands of columns and rows, minutes of work.
      {"a header of thousands of columns", AnchaConFilas(5000, 200), false, false, "chartlist.txt.damaged-2024-03-10"},
      {"a header of thousands of columns, after an update", AnchaConFilas(5000, 200), true, false,
       "chartlist.txt.damaged-2024-03-10"},
  };
  const std::string primero = "Nom\r\nprimero\r\n";
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    SetUp();
    prueba::EscribeFichero(Tabla(), c.texto);
    if (c.apartadoAnterior) prueba::EscribeFichero(datos_ / "chartlist.txt.damaged-2024-03-10", primero);
    if (c.versionAnterior) VersionAnterior();
    prueba::Mensajes().Limpia();

    EXPECT_EQ(astro::TablaCartas().NumRegistros(), 0);
    EXPECT_EQ(prueba::LeeFichero(Tabla()), kCabecera + "\r\n");
    EXPECT_EQ(prueba::LeeFichero(datos_ / c.apartado), c.texto);
    if (c.apartadoAnterior) { EXPECT_EQ(prueba::LeeFichero(datos_ / "chartlist.txt.damaged-2024-03-10"), primero); }
    EXPECT_EQ(astro::LeeConfigStr("VersionTablas", ""), tk::VersionPrograma());
    const auto& m = prueba::Mensajes().mensajes;
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].tipo, "error");
    EXPECT_NE(m[0].texto.find((datos_ / c.apartado).string()), std::string::npos) << m[0].texto;

    // The fresh table works, and the next start says nothing.
    UnSegundo();
    EXPECT_TRUE(astro::GrabaCarta(-1, Carta("Carla", "ES", kMadrid, Momento(2002, 1, 1))));
    prueba::Mensajes().Limpia();
    astro::ReiniciaTablaCartas();
    EXPECT_EQ(astro::TablaCartas().NumRegistros(), 1);
    EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
    EXPECT_EQ(prueba::LeeFichero(datos_ / c.apartado), c.texto);
  }
}

// Records the caption and the bar's range of each progress window shown.
class CaptionsProgreso final : public tk::ManejadorProgreso {
 public:
  std::vector<std::string> titulos;
  std::vector<int> maximos;
  void MuestraProgreso(const std::string&, const std::string& titulo, const std::string&, const std::string&, bool,
                       bool, bool, int, int, int maximo) override {
    titulos.push_back(titulo);
    maximos.push_back(maximo);
  }
};

// A damaged header can be hundreds of kilobytes on one line: each start reads and parses it
// once, however many checks look at it (the table layer's parse is the same one), and once
// more only for a file rewritten on the way.
TEST_F(CartasGuardadas, OpeningParsesTheHeaderOnce) {
  std::string ancha = kCabecera;
  for (int i = 0; i < 80; ++i) ancha += "\tExtra" + std::to_string(i) + "(str)";
  std::string danyada = kCabecera;
  for (int i = 0; i < 20000; ++i) danyada += "\tExtra" + std::to_string(i) + "(str)";
  const std::string fila = "Ana\tES\t3117735\tMadrid\t40,4\t-3,7\t2000/01/01 10:00:00\t1\t0\t\t\r\n";
  struct Caso {
    const char* nombre;
    std::string contenido;
    bool anterior;  // left by an earlier version: rebuilt after a backup
    std::uint64_t analisis;
    int filas;
  };
  const Caso casos[] = {
      {"the current table", kCabecera + "\r\n" + fila, false, 1, 1},
      {"a header with 80 more columns", ancha + "\r\n" + fila, false, 1, 1},
      // Too wide to be parsed at all: only the fresh file's header is.
      {"a header of 20,000 more columns, set aside", danyada + "\r\n" + fila, false, 1, 0},
      {"a table of an earlier version", kCabecera + "\r\n" + fila, true, 2, 1},
      {"a damaged header, set aside", DanyaColumna("Lat(real)", "Lat(int)"), false, 2, 0},
  };
  // The first open of the process also parses the chart header written in the code, and the
  // first rebuild the place tables' headers.
  prueba::EscribeFichero(Tabla(), kCabecera + "\r\n" + fila);
  VersionAnterior();
  astro::TablaCartas();
  UnSegundo();
  for (const Caso& c : casos) {
    astro::ReiniciaTablaCartas();
    prueba::EscribeFichero(Tabla(), c.contenido);
    astro::GuardaConfig("VersionTablas", c.anterior ? "0.9.0.1" : tk::VersionPrograma());
    const std::uint64_t antes = bd::CabecerasTextoAnalizadas();
    EXPECT_EQ(astro::TablaCartas().NumRegistros(), c.filas) << c.nombre;
    EXPECT_EQ(bd::CabecerasTextoAnalizadas() - antes, c.analisis) << c.nombre;
    EXPECT_GE(astro::TablaCartas().IndiceCampo("Lat", false), 0) << c.nombre;
    UnSegundo();
  }
}

// A row of the chart table at Madrid with its name and notes.
std::string FilaMadrid(const std::string& nombre, const std::string& notas) {
  return nombre + "\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2020/07/01 10:00:00\t2\t0\t\t" + notas;
}

// "name: notes" of each row of the file.
std::vector<std::string> NombresYNotas(const fs::path& fichero) {
  std::vector<std::string> r;
  const std::vector<std::string> lineas = Lineas(fichero);
  for (std::size_t i = 1; i < lineas.size(); ++i) {
    const std::vector<std::string> celdas = tk::DivideTexto(lineas[i], "\t", false, false);
    r.push_back(celdas.front() + ": " + (celdas.size() > 10 ? celdas[10] : "<cut>"));
  }
  return r;
}

// Two rows of one name (a hand edit, a sync client): deleting or saving a row changes that
// row, whether the other one lies next to it or apart.
TEST_F(CartasGuardadas, OfTwoChartsOfOneNameTheRowGivenIsTheOneChanged) {
  const std::vector<std::string> juntas = {FilaMadrid("Ana", "a"), FilaMadrid("Zeta", "primera"),
                                           FilaMadrid("Zeta", "segunda"), FilaMadrid("Bea", "b")};
  const std::vector<std::string> separadas = {FilaMadrid("Zeta", "primera"), FilaMadrid("Ana", "a"),
                                              FilaMadrid("Zeta", "segunda")};
  struct Caso {
    const char* caso;
    const std::vector<std::string>& filas;
    int fila;
    bool borra;  // else its notes become "cambiada"
    std::vector<std::string> quedan;
  };
  const Caso casos[] = {
      {"adjacent, first deleted", juntas, 1, true, {"Ana: a", "Zeta: segunda", "Bea: b"}},
      {"adjacent, second deleted", juntas, 2, true, {"Ana: a", "Zeta: primera", "Bea: b"}},
      {"adjacent, first saved", juntas, 1, false, {"Ana: a", "Zeta: cambiada", "Zeta: segunda", "Bea: b"}},
      {"adjacent, second saved", juntas, 2, false, {"Ana: a", "Zeta: primera", "Zeta: cambiada", "Bea: b"}},
      {"apart, first deleted", separadas, 0, true, {"Ana: a", "Zeta: segunda"}},
      {"apart, second deleted", separadas, 2, true, {"Zeta: primera", "Ana: a"}},
      {"apart, first saved", separadas, 0, false, {"Zeta: cambiada", "Ana: a", "Zeta: segunda"}},
      {"apart, second saved", separadas, 2, false, {"Zeta: primera", "Ana: a", "Zeta: cambiada"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    SetUp();
    astro::ReiniciaTablaCartas();
    std::string texto = kCabecera + "\r\n";
    for (const std::string& f : c.filas) texto += f + "\r\n";
    prueba::EscribeFichero(Tabla(), texto);
    astro::GuardaConfig("VersionTablas", tk::VersionPrograma());
    ASSERT_EQ(astro::TablaCartas().NumRegistros(), static_cast<int>(c.filas.size()));
    if (c.borra) {
      EXPECT_TRUE(astro::BorraCarta(c.fila));
    } else {
      TDatosCarta D;
      ASSERT_TRUE(astro::LeeCarta(c.fila, D));
      D.Notas = "cambiada";
      EXPECT_TRUE(astro::GrabaCarta(c.fila, D));
    }
    EXPECT_EQ(Une(NombresYNotas(Tabla())), Une(c.quedan));
    EXPECT_EQ(astro::MotivoErrorCartas(), "");
  }
}

// Another program changes the file while the table is open: a save checks the name against
// the file as it is now, a change goes to the row that holds the chart now, and a chart no
// longer in the file is said to be gone, with the file left as that program wrote it.
TEST_F(CartasGuardadas, ChangesGoToTheFileAsItIsNow) {
  const std::string cabecera = kCabecera + "\r\n";
  auto abre = [&](const std::vector<std::string>& filas) {
    astro::ReiniciaTablaCartas();
    std::string texto = cabecera;
    for (const std::string& f : filas) texto += f + "\r\n";
    prueba::EscribeFichero(Tabla(), texto);
    astro::GuardaConfig("VersionTablas", tk::VersionPrograma());
    astro::TablaCartas();
  };
  auto escribeFuera = [&](const std::vector<std::string>& filas) {
    std::string texto = cabecera;
    for (const std::string& f : filas) texto += f + "\r\n";
    prueba::EscribeFichero(Tabla(), texto);
  };
  const std::string desaparecida = "Esta carta ya no está en el fichero de cartas guardadas tal como se leyó: otro "
                                   "programa (una sincronización, un editor de textos) la ha borrado o cambiado.\r\n"
                                   "Bea\r\n" +
                                   Tabla().string();

  // A chart of that name appended outside: a new chart of the name is refused.
  abre({FilaMadrid("Ana", "a")});
  escribeFuera({FilaMadrid("Ana", "a"), FilaMadrid("Zeta", "fuera")});
  EXPECT_FALSE(astro::GrabaCarta(-1, Carta("Zeta", "ES", kMadrid, Momento(2000, 1, 1))));
  EXPECT_EQ(Une(NombresYNotas(Tabla())), Une({"Ana: a", "Zeta: fuera"}));
  EXPECT_EQ(astro::BuscaCarta("Zeta"), 1);

  // A row put above outside: the save and the delete find the chart one row down.
  abre({FilaMadrid("Ana", "a"), FilaMadrid("Bea", "b")});
  escribeFuera({FilaMadrid("Carla", "c"), FilaMadrid("Ana", "a"), FilaMadrid("Bea", "b")});
  TDatosCarta D;
  ASSERT_TRUE(astro::LeeCarta(1, D));
  D.Notas = "cambiada";
  EXPECT_TRUE(astro::GrabaCarta(1, D));
  EXPECT_EQ(Une(NombresYNotas(Tabla())), Une({"Carla: c", "Ana: a", "Bea: cambiada"}));
  std::vector<std::string> conDora = Lineas(Tabla());
  conDora[0] = FilaMadrid("Dora", "d");
  escribeFuera(conDora);
  EXPECT_TRUE(astro::BorraCarta(2));
  EXPECT_EQ(Une(NombresYNotas(Tabla())), Une({"Dora: d", "Carla: c", "Ana: a"}));

  // The chart deleted outside, or changed there: nothing is written and the table holds the
  // file as it is.
  const std::vector<std::vector<std::string>> fuera = {{FilaMadrid("Ana", "a")},
                                                       {FilaMadrid("Ana", "a"), FilaMadrid("Bea", "otra")}};
  for (const std::vector<std::string>& filas : fuera) {
    for (const bool borra : {true, false}) {
      SCOPED_TRACE(std::to_string(filas.size()) + (borra ? " rows, delete" : " rows, save"));
      abre({FilaMadrid("Ana", "a"), FilaMadrid("Bea", "b")});
      escribeFuera(filas);
      const std::string antes = prueba::LeeFichero(Tabla());
      prueba::Mensajes().Limpia();
      EXPECT_FALSE(borra ? astro::BorraCarta(1) : astro::GrabaCarta(1, Carta("Bea", "ES", kMadrid, 0)));
      EXPECT_EQ(astro::MotivoErrorCartas(), desaparecida);
      EXPECT_EQ(prueba::LeeFichero(Tabla()), antes);
      EXPECT_EQ(astro::TablaCartas().NumRegistros(), static_cast<int>(filas.size()));
      EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
    }
  }
}

// A row a spreadsheet or an older editor wrote in Windows-1252 is read by its letters; it
// keeps its bytes while other charts change, and is written in UTF-8 when it is saved itself
// or the table is rebuilt after an update.
TEST_F(CartasGuardadas, ARowInWindows1252IsReadByItsLettersAndRewrittenOnlyWithItsChart) {
  const std::string latina = "Jos\xE9 Ib\xE1\xF1" "ez\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2020/07/01 10:00:00\t2\t0"
                             "\tm\xFAsica\tni\xF1o";
  const std::string texto = kCabecera + "\r\n" + latina + "\r\n" + FilaMadrid("Bea", "b") + "\r\n";
  prueba::EscribeFichero(Tabla(), texto);
  astro::GuardaConfig("VersionTablas", tk::VersionPrograma());
  TDatosCarta D;
  ASSERT_EQ(astro::BuscaCarta("josé ibáñez"), 0);
  ASSERT_TRUE(astro::LeeCarta(0, D));
  EXPECT_EQ(D.Nombre, "José Ibáñez");
  EXPECT_EQ(D.Notas, "niño");
  EXPECT_EQ(astro::UneClaves(D), "música");
  EXPECT_EQ(astro::ListaClavesCartas(), std::vector<std::string>{"música"});

  TDatosCarta B;
  ASSERT_TRUE(astro::LeeCarta(1, B));
  B.Notas = "cambiada";
  ASSERT_TRUE(astro::GrabaCarta(1, B));
  ASSERT_TRUE(astro::GrabaCarta(-1, Carta("Eva", "ES", kMadrid, Momento(2000, 1, 1))));
  ASSERT_TRUE(astro::BorraCarta(2));
  EXPECT_EQ(Lineas(Tabla())[1], latina);

  D.Notas = "niña";
  ASSERT_TRUE(astro::GrabaCarta(0, D));
  EXPECT_EQ(Lineas(Tabla())[1],
            "José Ibáñez\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2020/07/01 10:00:00\t2\t0\tmúsica\tniña");

  prueba::EscribeFichero(Tabla(), texto);
  VersionAnterior();
  astro::ReiniciaTablaCartas();
  astro::TablaCartas();
  EXPECT_EQ(Lineas(Tabla())[1],
            "José Ibáñez\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2020/07/01 10:00:00\t2\t0\tmúsica\tniño");
}

TEST_F(CartasGuardadas, TextsComeFromTheCatalogueInForce) {
  struct Caso {
    const char* idioma;
    const char* noCreado;
    const char* carpetaEnMedio;  // after the file's path, when a folder stands in its place
    const char* actualizando;
    const char* noConvertido;  // the start of the box over an old file that cannot be migrated
    const char* apartado;      // the start of the box over a damaged table set aside
  };
  const Caso casos[] = {
      {"es", "No se ha podido crear el fichero de datos de cartas astrales",
       "\r\nEs una carpeta.\r\n\r\nMueve a otro sitio la carpeta que ocupa el lugar del fichero.\r\nDespués, vuelve "
       "a intentarlo.",
       "Actualizando tabla de cartas guardadas",
       "No se han podido convertir las cartas", "El fichero de cartas guardadas está dañado"},
      {"ca", "No s'ha pogut crear el fitxer de dades de cartes astrals",
       "\r\nÉs una carpeta.\r\n\r\nMou a un altre lloc la carpeta que ocupa el lloc del fitxer.\r\nDesprés, "
       "torna-ho a provar.",
       "Actualitzant la taula de cartes desades",
       "No s'han pogut convertir les cartes", "El fitxer de cartes desades està malmès"},
      {"fr", "Impossible de créer le fichier de données des thèmes astraux",
       "\r\nEst un dossier.\r\n\r\nDéplacez ailleurs le dossier qui occupe la place du fichier.\r\nEnsuite, "
       "réessayez.",
       "Mise à jour de la table des thèmes enregistrés", "Impossible de convertir les thèmes",
       "Le fichier des thèmes enregistrés est endommagé"},
      {"en", "The birth chart data file could not be created",
       "\r\nIs a directory.\r\n\r\nMove away the folder that stands where the file should be.\r\nThen try again.",
       "Updating the table of saved charts",
       "The charts saved by an earlier version could not be converted", "The saved-charts file is damaged"},
  };
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  ASSERT_NE(fuente, nullptr);
  CaptionsProgreso progreso;
  tk::RegistraManejadorProgreso(&progreso);
  for (const Caso& c : casos) {
    SetUp();
    auto catalogo = std::make_shared<tk::CatalogoPo>();
    ASSERT_TRUE(catalogo->CargaFichero(std::string(fuente) + "/resources/languages/Merivant." + c.idioma + ".po"));
    tk::FijaCatalogoActivo(catalogo);
    fs::create_directory(Tabla());
    try {
      astro::TablaCartas();
      ADD_FAILURE() << c.idioma << ": no exception";
    } catch (const astro::ErrorAstro& e) {
      EXPECT_EQ(e.what(), std::string(c.noCreado) + ":\r\n" + Tabla().string() + c.carpetaEnMedio) << c.idioma;
    }
    fs::remove(Tabla());
    Copia("chartlist_anterior.txt", "chartlist.txt");
    VersionAnterior();
    progreso.titulos.clear();
    progreso.maximos.clear();
    astro::TablaCartas();
    EXPECT_EQ(Une(progreso.titulos), Une({c.actualizando})) << c.idioma;
    EXPECT_EQ(progreso.maximos, std::vector<int>{6}) << c.idioma;

    const std::pair<const char*, const char*> danyados[] = {{"cartas.txt", c.noConvertido},
                                                            {"chartlist.txt", c.apartado}};
    for (const auto& [fichero, texto] : danyados) {
      SetUp();
      prueba::EscribeFichero(datos_ / fichero, "Nom\tIDpais\r\n");
      prueba::Mensajes().Limpia();
      astro::TablaCartas();
      ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u) << c.idioma << " " << fichero;
      EXPECT_EQ(prueba::Mensajes().mensajes[0].texto.rfind(texto, 0), 0u)
          << c.idioma << " " << fichero << ": " << prueba::Mensajes().mensajes[0].texto;
    }
  }
  tk::FijaCatalogoActivo(nullptr);
  tk::RegistraManejadorProgreso(&prueba::Progreso());
}

// "chartlist.txt" as a link to a file that is not there (a disk not mounted, a sync folder not
// ready): the link is never replaced and nothing is saved until the file is back; the user
// is told which file is missing.
TEST_F(CartasGuardadas, ALinkToAMissingFileIsNeverReplaced) {
  astro::GuardaConfig("VersionTablas", tk::VersionPrograma());
  const fs::path montaje = prueba::CarpetaNueva("memoria") / "montaje";
  const fs::path destino = montaje / "chartlist.txt";
  fs::create_symlink(destino, Tabla());
  const std::string esperado = "El fichero de cartas guardadas es un enlace a un fichero que no está:\r\n" +
                               Tabla().string() + " -> " + destino.string() +
                               "\r\n\r\nNo se guarda ninguna carta hasta que el fichero vuelva.\r\nConecta el disco "
                               "o la carpeta donde está, o corrige el enlace, y vuelve a intentarlo.";
  auto abre = [] {
    try {
      astro::TablaCartas();
    } catch (const astro::ErrorAstro& e) {
      return std::string(e.what());
    }
    return std::string("opened");
  };
  // The disk not mounted, then its folder there without the file.
  EXPECT_EQ(abre(), esperado);
  fs::create_directories(montaje);
  EXPECT_EQ(abre(), esperado);
  EXPECT_TRUE(fs::is_symlink(Tabla())) << "the link was replaced";
  EXPECT_FALSE(fs::exists(destino)) << "an empty file stands for the missing one";

  prueba::EscribeFichero(destino, kCabecera + "\r\n");
  EXPECT_EQ(abre(), "opened") << "the file is back";
  EXPECT_TRUE(astro::GrabaCarta(-1, Carta("Ana", "ES", kMadrid, Momento(2000, 1, 1))));
  EXPECT_EQ(Lineas(destino).size(), 2u) << "the chart went to the link's file";

  // Gone again while the table is open.
  fs::remove(destino);
  struct Cambio {
    const char* que;
    std::function<bool()> cambia;
  };
  const Cambio cambios[] = {
      {"insert", [] { return astro::GrabaCarta(-1, Carta("Bea", "ES", kMadrid, Momento(1990, 5, 5))); }},
      {"update", [] { return astro::GrabaCarta(0, Carta("Ana", "FR", kParis, Momento(2001, 1, 1))); }},
      {"delete", [] { return astro::BorraCarta(0); }},
  };
  for (const Cambio& c : cambios) {
    EXPECT_FALSE(c.cambia()) << c.que;
    EXPECT_EQ(astro::MotivoErrorCartas(), esperado) << c.que;
    EXPECT_TRUE(fs::is_symlink(Tabla())) << c.que << ": the link was replaced";
    EXPECT_FALSE(fs::exists(destino)) << c.que;
  }
}

// Backups that cannot be made are said once in a run, with their folder, the reason and what
// to do; the charts are saved all the same.
TEST_F(CartasGuardadas, BackupsThatCannotBeMadeAreSaidOnce) {
  const std::string copias = (datos_ / "backup").string() + "/";
  struct Caso {
    const char* que;
    std::function<void()> prepara;
    std::string razonYConsejo;
  };
  const Caso casos[] = {
      {"a file where the folder goes", [&] { prueba::EscribeFichero(datos_ / "backup", "x"); },
       "No es una carpeta.\r\n\r\nLas cartas se siguen guardando, pero sin copia de seguridad.\r\nMueve a otro "
       "sitio el fichero que ocupa el lugar de la carpeta.\r\nDespués, vuelve a intentarlo."},
      {"a full disk under the folder",
       [&] {
         fs::create_directories(datos_ / "backup");
         // Only the copies' flush fails: the chart file itself is written.
         tk::FijaSincronizaDisco([](int fd) {
           std::error_code ec;
           const std::string ruta = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
           if (ruta.find("/backup/") != std::string::npos) {
             errno = ENOSPC;
             return -1;
           }
           return ::fsync(fd);
         });
       },
       "No queda espacio en el dispositivo.\r\n\r\nLas cartas se siguen guardando, pero sin copia de seguridad.\r\n"
       "Libera espacio en el disco.\r\nDespués, vuelve a intentarlo."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    SetUp();
    fs::remove(datos_ / "backup");
    astro::GuardaConfig("VersionTablas", tk::VersionPrograma());
    c.prepara();
    prueba::Mensajes().Limpia();
    EXPECT_TRUE(astro::GrabaCarta(-1, Carta("Ana", "ES", kMadrid, Momento(2000, 1, 1))));
    UnSegundo();
    EXPECT_TRUE(astro::GrabaCarta(-1, Carta("Bea", "ES", kMadrid, Momento(1990, 5, 5))));
    UnSegundo();
    EXPECT_TRUE(astro::BorraCarta(0));
    tk::FijaSincronizaDisco({});
    EXPECT_EQ(Lineas(Tabla()).size(), 2u) << "the charts were not saved";
    const auto& m = prueba::Mensajes().mensajes;
    ASSERT_EQ(m.size(), 1u) << "said once";
    EXPECT_EQ(m[0].tipo, "aviso");
    EXPECT_EQ(m[0].texto, "No se pueden hacer las copias de seguridad de las cartas guardadas en la carpeta:\r\n" +
                              copias + "\r\n" + c.razonYConsejo);
  }
}

// Run by root with the user's home (su without "-", sudo -E): the chart file, the backup folder
// and its copies are the user's, as the folder they are made in is.
TEST_F(CartasGuardadas, ARunByRootLeavesTheChartsToTheOwnerOfTheirFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  prueba::DaAUsuarioComun(datos_);
  ASSERT_TRUE(astro::GrabaCarta(-1, Carta("Ana", "ES", kMadrid, Momento(2000, 1, 1))));
  UnSegundo();
  ASSERT_TRUE(astro::GrabaCarta(0, Carta("Ana", "FR", kParis, Momento(2001, 1, 1))));
  ASSERT_EQ(Copias().size(), 2u);
  std::string ajenos;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(datos_)) {
    struct stat st {};
    ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
    if (st.st_uid != prueba::kUsuarioComun || st.st_gid != prueba::kUsuarioComun)
      ajenos += fs::relative(e.path(), datos_).string() + " (" + std::to_string(st.st_uid) + ")\n";
  }
  EXPECT_EQ(ajenos, "");
}

// A chart file the user cannot read (root's, mode 0600, left by such a run): the box names it,
// the system's reason, whose it is and what to do; nothing is written over it.
TEST_F(CartasGuardadas, AFileTheUserCannotReadNamesItsOwnerAndTheCommand) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to leave a file of root's";
  prueba::EscribeFichero(Tabla(), kCabecera + "\r\n");
  prueba::DaAUsuarioComun(datos_);
  ASSERT_EQ(::chown(Tabla().c_str(), 0, 0), 0);
  fs::permissions(Tabla(), fs::perms::owner_read | fs::perms::owner_write);
  const std::string texto = prueba::ComoUsuarioComun([] {
    try {
      astro::TablaCartas();
    } catch (const astro::ErrorAstro& e) {
      return std::string(e.what());
    }
    return std::string("opened");
  });
  std::string carpeta = datos_.string();
  if (carpeta.back() == '/') carpeta.pop_back();
  EXPECT_EQ(texto, "No se puede leer el fichero de cartas guardadas:\r\n" + Tabla().string() +
                       "\r\nPermiso denegado.\r\n\r\nSon de otro usuario (root): chartlist.txt.\r\nDevuélvelos a tu "
                       "usuario; por ejemplo, en una terminal:\r\nsudo chown -R " +
                       std::to_string(prueba::UsuarioComun()) + ": '" + carpeta +
                       "'\r\nDespués, vuelve a intentarlo.");
  EXPECT_EQ(prueba::LeeFichero(Tabla()), kCabecera + "\r\n");
}

}  // namespace
