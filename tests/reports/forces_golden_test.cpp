// The forces report and the forces table as the reader gets them from "export to text",
// compared line by line with reviewed files under tests/fixtures/reports/forces/.

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>

#include "astro/moment_place.h"
#include "astro/settings_store.h"
#include "document/doc.h"
#include "reports/forces_report.h"
#include "reports/forces_table.h"
#include "tests/reports/forces_fixture.h"
#include "tests/support/requirements_settings.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/language.h"
#include "toolkit/core/process_format.h"

namespace {

// The report's text with one "\n" a line, as the exported file holds it.
std::string Texto(doc::tDoc& d) {
  std::string r;
  for (const std::string& l : tk::DivideLineas(d.GetText())) r += l + "\n";
  return r;
}

QImage Cuadrado() {
  QImage i(100, 100, QImage::Format_ARGB32);
  i.fill(Qt::red);
  return i;
}

class FuerzasFijadasTest : public prueba::FuerzasIdiomasTest {
 protected:
  void SetUp() override {
    FuerzasIdiomasTest::SetUp();
    antes_ = tk::FormatoProceso();
    tk::FijaFormatoProceso({',', '.', '/', ':'});
  }
  void TearDown() override {
    tk::FijaFormatoProceso(antes_);
    FuerzasIdiomasTest::TearDown();
  }

  // 1975-01-05 12:00 UTC at Madrid (official 13:00, UTC+1): Mercury in conjunction with Venus,
  // Jupiter sextile the Sun and trine Saturn, Saturn opposite the Sun, Mars square Jupiter; the
  // Moon on Spica, Neptune on the north node; Venus and Mars in the next house by orb.
  static astro::TCartaAstral CartaAspectos() {
    return Carta("Luis Ortega", 5, 1, 1975, 12 * 60, 1, 0);
  }
  // 2002-06-10 12:00 UTC at Madrid (official 14:00, UTC+2): the Sun and Saturn on the north
  // node, Pluto retrograde on the south node.
  static astro::TCartaAstral CartaNodos() { return Carta("Marta Ruiz", 10, 6, 2002, 12 * 60, 1, 1); }

  static astro::TCartaAstral Carta(const char* nombre, int dia, int mes, int anyo, int minutosUTC, int estandar,
                                   int verano) {
    astro::TCartaAstral c;
    c.Datos.Nombre = nombre;
    astro::THoraYLugar& H = c.Datos.HoraYLugar[astro::CNatal];
    astro::AsignaLugarManual(H, true);
    H.FechaHoraUTC = tk::CombinaFechaHora(tk::CreaFecha(dia, mes, anyo, 0), minutosUTC / 1440.0);
    H.OffsetEstandar = estandar;
    H.OffsetVerano = verano;
    H.NomPoblacion = H.NomCortoPoblacion = "Madrid";
    H.Latitud = 40.42;
    H.Longitud = -3.70;
    astro::RecalculaFechaHoraOficial(H);
    // As the main window asks: the planets, the true nodes (the first-run choice), the stars.
    c.Requisitos.NodosVerdaderos = true;
    for (const int code :
         {astro::ptSol, astro::ptLuna, astro::ptMercurio, astro::ptVenus, astro::ptMarte, astro::ptJupiter,
          astro::ptSaturno, astro::ptUrano, astro::ptNeptuno, astro::ptPluton, astro::ptNodoNorteVerdadero,
          astro::ptNodoSurVerdadero, astro::ptSpica, astro::ptRegulus, astro::ptAlgol})
      c.Requisitos.Astros.set(code);
    prueba::FijaRequisitosFuerzas(c.Requisitos);
    return c;
  }

 private:
  tk::TFormatoProceso antes_;
};

TEST_F(FuerzasFijadasTest, InformePorVerbosidad) {
  struct Caso {
    const char* fichero;
    astro::TCartaAstral (*carta)();
    int verbosidad;
  };
  const Caso casos[] = {
      {"reports/forces/aspectos_v0_es.txt", CartaAspectos, 0},
      {"reports/forces/aspectos_v1_es.txt", CartaAspectos, 1},
      {"reports/forces/aspectos_v2_es.txt", CartaAspectos, 2},
      {"reports/forces/nodos_v0_es.txt", CartaNodos, 0},
      {"reports/forces/nodos_v1_es.txt", CartaNodos, 1},
      {"reports/forces/nodos_v2_es.txt", CartaNodos, 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.fichero);
    const auto d = informes::ConstruyeInformeFuerzas(c.carta(), c.verbosidad, Cuadrado());
    EXPECT_TRUE(prueba::IgualQueTextoFijado(c.fichero, Texto(*d)));
  }
}

TEST_F(FuerzasFijadasTest, InformeEnIngles) {
  ASSERT_TRUE(tk::AplicaIdioma("en"));
  const auto d = informes::ConstruyeInformeFuerzas(CartaAspectos(), 1, Cuadrado());
  EXPECT_TRUE(prueba::IgualQueTextoFijado("reports/forces/aspectos_v1_en.txt", Texto(*d)));
}

// The forces-table window's page: seven rows a half without the outer planets, ten with them.
TEST_F(FuerzasFijadasTest, TablaDeLaVentana) {
  struct Caso {
    const char* fichero;
    const char* trans;
  };
  for (const Caso c : {Caso{"reports/forces/tabla_nodos_trans0.txt", "0"},
                       Caso{"reports/forces/tabla_nodos_trans1.txt", "1"}}) {
    SCOPED_TRACE(c.fichero);
    astro::PonConfig("TransOKpuntuar", c.trans);
    const auto d = informes::DocTablaFuerzas(CartaNodos());
    EXPECT_TRUE(prueba::IgualQueTextoFijado(c.fichero, Texto(*d)));
  }
}

}  // namespace
