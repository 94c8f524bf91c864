// The files a start's first wheel reads, made ready on a thread of its own: once handed over,
// the modules give what they would have read themselves, and a file the thread could not read
// is left to its module.
#include "app/start_preload.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSize>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "astro/chart_points.h"
#include "astro/eop_table.h"
#include "reports/symbol_glyphs.h"
#include "tests/support/test_support.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/program.h"

namespace {

namespace fs = std::filesystem;

// Date-time number of 2016-12-31.
constexpr std::int64_t k20161231 = 42735;

double ValorEOP(double siNoHay) {
  const std::shared_ptr<const astro::TTablaEOPDias> tabla = astro::TablaEOPDias();
  double v = siNoHay;
  if (tabla) tabla->Valor(k20161231, v);
  return v;
}

// A program folder of our own with a table and one glyph; the modules start empty and the
// real identity comes back afterwards.
class PrecargaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    programa_ = prueba::CarpetaNueva("programa");
    fs::create_directories(programa_ / "tablas");
    fs::create_directories(programa_ / "simbolos");
    tk::FijaIdentidadPrograma("Merivant", programa_.string() + "/");
    astro::FijaTablaEOPDias(nullptr);
    informes::ReiniciaCacheSimbolos();
  }
  void TearDown() override {
    astro::FijaTablaEOPDias(nullptr);
    informes::ReiniciaCacheSimbolos();
    tk::FijaIdentidadPrograma("", "");
  }

  void PonTabla(const std::string& filas) {
    prueba::EscribeFichero(programa_ / "tablas" / "eopc04.txt", "Fecha(*date)\tValor(real)" + filas);
  }
  void PonSol(QSize lado) {
    QImage img(lado, QImage::Format_ARGB32);
    img.fill(Qt::black);
    ASSERT_TRUE(img.save(QString::fromStdString((programa_ / "simbolos" / "p_Sol.png").string()), "PNG"));
  }

  fs::path programa_;
};

TEST_F(PrecargaTest, HandedOverTheModulesGiveWhatWasReadAtTheStart) {
  PonTabla("\r\n2016/12/31\t-0,4077492\r\n");
  PonSol({5, 4});
  TPrecargaArranque precarga;
  precarga.Entrega();
  // Changed after the start: the modules do not read them again.
  PonTabla("\r\n2016/12/31\t0,25\r\n");
  PonSol({2, 2});
  EXPECT_DOUBLE_EQ(ValorEOP(0), -0.4077492);
  EXPECT_EQ(informes::SimboloAstro(astro::ptSol, tk::clNone, tk::clNone).size(), QSize(5, 4));
  EXPECT_TRUE(informes::CacheSimbolosCreada());
  precarga.Entrega();
  EXPECT_EQ(informes::SimboloAstro(astro::ptSol, tk::clNone, tk::clNone).size(), QSize(5, 4));
}

TEST_F(PrecargaTest, AGlyphFileThatIsNoPngIsStillReadAfterTheStart) {
  PonSol({5, 4});
  // A picture of another kind under the glyph's name, as an image editor may leave it.
  QImage luna(3, 7, QImage::Format_ARGB32);
  luna.fill(Qt::black);
  ASSERT_TRUE(luna.save(QString::fromStdString((programa_ / "simbolos" / "p_Luna.png").string()), "BMP"));
  TPrecargaArranque precarga;
  precarga.Entrega();
  EXPECT_EQ(informes::SimboloAstro(astro::ptLuna, tk::clNone, tk::clNone).size(), QSize(3, 7));
  EXPECT_EQ(informes::SimboloAstro(astro::ptSol, tk::clNone, tk::clNone).size(), QSize(5, 4));
}

TEST_F(PrecargaTest, ATableOfAnotherFormOrNoneIsLeftToItsModule) {
  for (bool hay : {true, false}) {
    SCOPED_TRACE(hay ? "a third column" : "no table");
    astro::FijaTablaEOPDias(nullptr);
    fs::remove(programa_ / "tablas" / "eopc04.txt");
    if (hay) PonTabla("\tNota(str)\r\n2016/12/31\t0,5\tx\r\n");
    TPrecargaArranque precarga;
    precarga.Entrega();
    // Nothing was installed: the module reads the file as it is when first asked.
    PonTabla("\tNota(str)\r\n2016/12/31\t0,125\tx\r\n");
    EXPECT_DOUBLE_EQ(ValorEOP(7), 0.125);
  }
}

TEST_F(PrecargaTest, NotCollectedOrNotHandedOverItLeavesTheCacheToBeBuiltAsBefore) {
  PonSol({5, 4});
  {
    TPrecargaArranque precarga;
    precarga.Entrega();
  }
  { TPrecargaArranque sinEntregar; }
  EXPECT_FALSE(informes::CacheSimbolosCreada());
  PonSol({2, 2});
  informes::CreaCacheSimbolos();
  EXPECT_EQ(informes::SimboloAstro(astro::ptSol, tk::clNone, tk::clNone).size(), QSize(2, 2));
}

}  // namespace
