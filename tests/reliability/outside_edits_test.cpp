// Saved-charts files that another program touched: saved by a Windows editor with a UTF-8
// signature, cut off mid-line, with lines of garbage appended. What can be read is read, a row
// whose moment cannot be read is never taken for a chart, and nothing of the file is lost or
// rewritten behind the user's back.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "astro/chart_records.h"
#include "astro/moment_place.h"
#include "astro/saved_charts.h"
#include "astro/settings_store.h"
#include "tests/support/program_home.h"
#include "tests/support/test_support.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/program.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCabecera =
    "Nom(*str)\tIDpais(str)\tIDpobl(int)\tNomPobl(str)\tLat(real)\tLon(real)\tFechaUTC(datetime)\tOffset(real)"
    "\tManual(bool)\tClaves(str)\tNotas(str!)";
constexpr const char* kFirma = "\xEF\xBB\xBF";
// Five rows as the program writes them; Madrid is population 3117735 of the place fixture.
const std::vector<std::string> kFilas = {
    "Ana\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2010/02/01 08:30:00\t1\t0\tamigos\t",
    "Bruno\tES\t3117735\tMadrid\t40,4165\t-3,70256\t1985/12/17 20:15:00\t1\t0\t\tnota",
    "Carla\tES\t3117735\tMadrid\t40,4165\t-3,70256\t1999/08/11 10:00:00\t2\t0\t\t",
    "Dario\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2024/03/10 12:00:00\t1\t0\t\t",
    "Elena\tES\t3117735\tMadrid\t40,4165\t-3,70256\t1970/01/01 00:00:00\t1\t0\t\t",
};

std::string Fichero(const std::string& prefijo, const std::vector<std::string>& filas, const char* fin = "\r\n") {
  std::string t = prefijo + kCabecera + fin;
  for (const std::string& f : filas) t += f + fin;
  return t;
}

// The program folder holds the place fixture and the zone rules; the tables' version is the
// program's, so opening the file does not rebuild it.
class CartasTocadas : public ::testing::Test {
 protected:
  void SetUp() override {
    programa_ = prueba::PreparaProgramaConLugares();
    const double ahora = tk::SumaDias(tk::CreaFecha(10, 3, 2024, tk::kSinFecha), 0.5);
    tk::FijaReloj([ahora] { return ahora; }, [ahora] { return ahora; });
    datos_ = astro::CarpetaDatosUsuario();
    astro::GuardaConfig("VersionTablas", tk::VersionPrograma());
    prueba::Mensajes().Limpia();
  }
  void TearDown() override {
    prueba::RecogeProgramaConLugares();
    tk::FijaReloj({});
  }

  fs::path Tabla() const { return datos_ / "chartlist.txt"; }
  // Every name in the data folder but the table, its backups and the settings.
  std::vector<std::string> Apartados() const {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(datos_))
      if (e.path().filename() != "chartlist.txt" && e.path().filename() != "backup") r.push_back(e.path().string());
    return r;
  }
  static astro::TDatosCarta Nueva() {
    astro::TDatosCarta D;
    astro::LimpiaDatosCarta(D);
    D.Nombre = "Nueva";
    astro::THoraYLugar& H = D.HoraYLugar[astro::CNatal];
    astro::AsignaIDPais(H, "ES");
    astro::AsignaIDPoblacion(H, 3117735);
    astro::AsignaFechaHoraUTC(H, tk::SumaDias(tk::CreaFecha(1, 1, 2000, tk::kSinFecha), 0.5));
    return D;
  }

  fs::path programa_;
  fs::path datos_;
};

// A signature before the header: the five charts load, the file stays byte for byte as it was
// (no rename, no rewrite), and the next save writes the file without it.
TEST_F(CartasTocadas, ASignatureIsSkippedAndLeftOutAtTheNextWrite) {
  struct Caso {
    const char* nombre;
    std::string prefijo;
    const char* fin;
  };
  const Caso casos[] = {
      {"signature, CR LF", kFirma, "\r\n"},
      {"signature, LF", kFirma, "\n"},
      {"doubled signature", std::string(kFirma) + kFirma, "\r\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    astro::ReiniciaTablaCartas();
    const std::string contenido = Fichero(c.prefijo, kFilas, c.fin);
    prueba::EscribeFichero(Tabla(), contenido);
    prueba::Mensajes().Limpia();
    ASSERT_EQ(astro::TablaCartas().NumRegistros(), 5);
    EXPECT_TRUE(prueba::Mensajes().mensajes.empty()) << prueba::Mensajes().mensajes[0].texto;
    EXPECT_EQ(prueba::LeeFichero(Tabla()), contenido) << "loading rewrote the file";
    EXPECT_TRUE(Apartados().empty()) << "set aside as damaged: " << Apartados()[0];
    astro::TDatosCarta D;
    ASSERT_TRUE(astro::LeeCarta(astro::BuscaCarta("Ana"), D));
    EXPECT_EQ(D.Nombre, "Ana");
    EXPECT_EQ(astro::TextoFechaUTC(D.HoraYLugar[astro::CNatal]), "01/02/2010");

    ASSERT_TRUE(astro::GrabaCarta(-1, Nueva()));
    const std::string escrito = prueba::LeeFichero(Tabla());
    EXPECT_EQ(escrito.rfind(std::string(kCabecera) + c.fin, 0), 0u) << "the header without the signature";
    EXPECT_EQ(astro::TablaCartas().NumRegistros(), 6);
    EXPECT_GE(astro::BuscaCarta("Elena"), 0);
  }
}

// Rows another program cut short or made up are listed but never loaded as charts, and every
// write (a new chart, a rebuild after an update) keeps their lines as they are.
TEST_F(CartasTocadas, RowsWithoutAMomentAreKeptButNeverLoaded) {
  struct Danyada {
    const char* nombre;
    std::string linea;
  };
  const Danyada danyadas[] = {
      {"cut after the name", "Bea"},
      {"cut inside the moment", "Cris\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2010/02/01 08:3"},
      {"cut at the end of the moment", "Dora\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2010/02/01 08:30:00"},
      {"an empty moment", "Eva\tES\t3117735\tMadrid\t40,4165\t-3,70256\t\t1\t0\t\t"},
      {"garbage", "\x01\x02 basura \xFF\xFE"},
      {"garbage with tabs", "x\ty\tz"},
  };
  std::vector<std::string> filas = {kFilas[0], kFilas[1]};
  for (const Danyada& d : danyadas) filas.push_back(d.linea);
  const std::string contenido = Fichero("", filas);
  prueba::EscribeFichero(Tabla(), contenido);

  ASSERT_EQ(astro::TablaCartas().NumRegistros(), 2 + static_cast<int>(std::size(danyadas)));
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
  EXPECT_EQ(prueba::LeeFichero(Tabla()), contenido);
  for (int fila = 0; fila < 2; ++fila) {
    astro::TDatosCarta D;
    EXPECT_TRUE(astro::CartaLegible(fila)) << fila;
    EXPECT_TRUE(astro::LeeCarta(fila, D)) << fila;
  }
  EXPECT_EQ(astro::TextoFechaUTC([] {
              astro::TDatosCarta D;
              astro::LeeCarta(1, D);
              return D.HoraYLugar[astro::CNatal];
            }()),
            "17/12/1985");
  for (std::size_t i = 0; i < std::size(danyadas); ++i) {
    SCOPED_TRACE(danyadas[i].nombre);
    const int fila = static_cast<int>(i) + 2;
    EXPECT_FALSE(astro::CartaLegible(fila));
    EXPECT_FALSE(astro::FilaCartaVacia(fila));
    astro::TDatosCarta D;
    D.Nombre = "antes";
    EXPECT_FALSE(astro::LeeCarta(fila, D));
    EXPECT_EQ(D.Nombre, "") << "nothing of the row is taken";
  }

  // A new chart: every line of the file stays, byte for byte.
  ASSERT_TRUE(astro::GrabaCarta(-1, Nueva()));
  const std::string trasGuardar = prueba::LeeFichero(Tabla());
  EXPECT_EQ(trasGuardar.substr(0, contenido.size()), contenido);

  // A rebuild after a program update keeps the damaged lines as they are.
  astro::ReiniciaTablaCartas();
  astro::GuardaConfig("VersionTablas", "0.9.0.1");
  astro::TablaCartas();
  const std::string trasReconstruir = prueba::LeeFichero(Tabla());
  for (const Danyada& d : danyadas)
    EXPECT_NE(trasReconstruir.find("\r\n" + d.linea + "\r\n"), std::string::npos)
        << d.nombre << " not kept as it was:\n"
        << trasReconstruir;
  const std::vector<std::string> noCartas = {"Bea", "Cris", "Dora", "Eva", "x"};
  for (int fila = 0; fila < astro::TablaCartas().NumRegistros(); ++fila) {
    astro::TDatosCarta D;
    if (astro::LeeCarta(fila, D)) {
      EXPECT_EQ(std::find(noCartas.begin(), noCartas.end(), D.Nombre), noCartas.end()) << "a chart now: " << D.Nombre;
    }
  }
}

// An empty line is no chart and nothing to list; the file keeps it.
TEST_F(CartasTocadas, AnEmptyLineIsNoChart) {
  const std::string contenido = Fichero("", {kFilas[0], "", kFilas[1]});
  prueba::EscribeFichero(Tabla(), contenido);
  ASSERT_EQ(astro::TablaCartas().NumRegistros(), 3);
  EXPECT_TRUE(astro::FilaCartaVacia(1));
  EXPECT_FALSE(astro::FilaCartaVacia(0));
  ASSERT_TRUE(astro::GrabaCarta(-1, Nueva()));
  EXPECT_EQ(prueba::LeeFichero(Tabla()).substr(0, contenido.size()), contenido);
}

}  // namespace
