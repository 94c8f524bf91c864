/*
 * Tests the UT1 - UTC day table and the lookups built on it. Rows made in memory are installed
 * with FijaTablaEOPDias, then CorreccionEOP, CorreccionEOPDias and CalculaFechaJuliana are checked
 * against them. Other tests let the first lookup load tablas/eopc04.txt from a program folder set
 * with FijaIdentidadPrograma. The installed table and the program identity are shared state set
 * through free functions, so the fixture resets both after each test. A last test checks known
 * values of the shipped table read straight from the source tree.
 */
#include "astro/eop_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "astro/time_scales.h"
#include "data/core/ram_table.h"
#include "tests/support/test_support.h"
#include "toolkit/core/program.h"

namespace {

// Date-time numbers of 2016-12-30, 2016-12-31 and 2017-01-01.
constexpr double k20161230 = 42734;
constexpr double k20161231 = 42735;
constexpr double k20170101 = 42736;

// UT1 - UTC of IERS EOP 14 C04 around the leap second of 2016-12-31.
std::vector<astro::TFilaEOP> FilasSaltoDe2016() {
  // Values are in seconds; the jump of about one second between the 31st and the 1st is the leap
  // second the interpolation cases ramp through.
  return {{k20161230, -0.4069175}, {k20161231, -0.4077492}, {k20170101, 0.5912977}};
}

class TablaEOP : public ::testing::Test {
 protected:
  // Resetting here keeps one test's table or folder from feeding the lookups of the next.
  void TearDown() override {
    tk::FijaIdentidadPrograma("", "");
    astro::FijaTablaEOPDias(nullptr);
  }
  // A program folder whose "tablas" holds the given eopc04.txt (none when empty).
  std::filesystem::path CarpetaConTabla(const std::string& contenido) {
    const std::filesystem::path carpeta = prueba::CarpetaNueva("programa");
    // With empty content no file is written, so the folder has no table at all.
    if (!contenido.empty()) prueba::EscribeFichero(carpeta / "tablas" / "eopc04.txt", contenido);
    tk::FijaIdentidadPrograma("Merivant", carpeta.string() + "/");
    // Cleared after the folder changes so the next lookup loads from the new folder and not from a
    // table held from before.
    astro::FijaTablaEOPDias(nullptr);
    return carpeta;
  }
};

// The text-table form of the shipped file: decimal comma, CR LF.
constexpr const char* kFicheroSalto2016 =
    "Fecha(*date)\tValor(real)\r\n"
    "2016/12/30\t-0,4069175\r\n"
    "2016/12/31\t-0,4077492\r\n"
    "2017/01/01\t0,5912977\r\n";

// The value ramps linearly through the leap second during 2016-12-31; the table's last day
// keeps its value; the day before the first borrows the first row; earlier days get none.
TEST_F(TablaEOP, InterpolaPorLaHoraDelDia) {
  astro::FijaTablaEOPDias(std::make_shared<astro::TTablaEOPDias>(FilasSaltoDe2016()));
  struct Caso {
    const char* momento;
    double utc;
    bool hay;
    double segundos;
  };
  const Caso casos[] = {
      {"2016-12-30 00:00", k20161230, true, -0.4069175},
      {"2016-12-30 06:00", k20161230 + 0.25, true, -0.4069175 + (-0.4077492 + 0.4069175) * 0.25},
      {"2016-12-31 12:00", k20161231 + 0.5, true, (-0.4077492 + 0.5912977) / 2},
      {"2016-12-31 23:59", k20161231 + 1439.0 / 1440, true, -0.4077492 + (0.5912977 + 0.4077492) * 1439.0 / 1440},
      {"2017-01-01 00:00", k20170101, true, 0.5912977},
      {"2017-01-01 18:00, last day", k20170101 + 0.75, true, 0.5912977},
      {"2017-01-02 12:00, after the table", k20170101 + 1.5, false, 0},
      {"2016-12-29 12:00, the day before", k20161230 - 0.5, true, -0.4069175},
      {"2016-12-28 12:00, before the table", k20161230 - 1.5, false, 0},
      {"1961-12-30", 22645, false, 0},
  };
  for (const Caso& c : casos) {
    // Starting at 99 shows that CorreccionEOP writes 0 into s whenever it returns false, since
    // those cases expect 0.
    double s = 99;
    EXPECT_EQ(astro::CorreccionEOP(c.utc, s), c.hay) << c.momento;
    EXPECT_NEAR(s, c.segundos, 1e-9) << c.momento;
    // The same correction in days: at 12:00 on the 31st, 0.09177425 s / 86400 ≈ 1.0622e-6.
    EXPECT_NEAR(astro::CorreccionEOPDias(c.utc), c.segundos / 86400, 1e-14) << c.momento;
  }
}

TEST_F(TablaEOP, UnDiaSinFilaTomaElDelOtroDia) {
  astro::FijaTablaEOPDias(
      std::make_shared<astro::TTablaEOPDias>(std::vector<astro::TFilaEOP>{{k20161230, 0.25}, {k20170101, 0.75}}));
  double s = 0;
  // Noon on the 30th: the next day has no row, so the 30th's value is held instead of ramping
  // toward the 1st.
  EXPECT_TRUE(astro::CorreccionEOP(k20161230 + 0.5, s));
  EXPECT_DOUBLE_EQ(s, 0.25) << "2016-12-31 has no row: the 30th's value stands";
  EXPECT_TRUE(astro::CorreccionEOP(k20161231 + 0.5, s));
  EXPECT_DOUBLE_EQ(s, 0.75) << "the 31st borrows the 1st's value";
}

TEST_F(TablaEOP, FilasDeLaTabla) {
  // Of these six rows only the first 30th and the 1st are kept, which is why Filas is 2.
  const astro::TTablaEOPDias tabla({
      {k20170101, 3},
      {k20161230, 1},
      {k20161230, 2},        // the same day again: the first row counts
      {k20161231 + 0.5, 9},  // a date with a time part can never match a day
      {k20161231, std::nan("")},
      {1e12, 9},
  });
  EXPECT_EQ(tabla.Filas(), 2u);
  struct Caso {
    double dia;
    bool hay;
    double valor;
  };
  const Caso casos[] = {{k20161230, true, 1},
                        {k20161231, false, 0},
                        {k20170101, true, 3},
                        {k20161230 - 1, false, 0},
                        {k20170101 + 1, false, 0}};
  for (const Caso& c : casos) {
    double v = 0;
    // Valor takes a whole day number; every day here is already whole, so the cast loses nothing.
    EXPECT_EQ(tabla.Valor(static_cast<int64_t>(c.dia), v), c.hay) << "day " << c.dia;
    if (c.hay) { EXPECT_EQ(v, c.valor) << "day " << c.dia; }
  }
  EXPECT_TRUE(astro::TTablaEOPDias(std::vector<astro::TFilaEOP>{}).Vacia());
}

TEST_F(TablaEOP, CorrigeElDiaJulianoUT1) {
  // An installed empty table leaves CorreccionEOP false with s set to 0, and JDUT stays the plain
  // UTC Julian day.
  astro::FijaTablaEOPDias(std::make_shared<astro::TTablaEOPDias>());
  const double utc = k20161231 + 0.5;
  double s = 1;
  EXPECT_FALSE(astro::CorreccionEOP(utc, s)) << "no table: no correction";
  EXPECT_EQ(s, 0);
  // 42735.5 + 2415018.5, the Julian day of date-time 0.
  const double jdUTC = 2457754.0;  // 2016-12-31 12:00 UTC
  EXPECT_DOUBLE_EQ(astro::CalculaFechaJuliana(utc).JDUT, jdUTC);

  astro::FijaTablaEOPDias(std::make_shared<astro::TTablaEOPDias>(FilasSaltoDe2016()));
  const astro::TFechaJuliana F = astro::CalculaFechaJuliana(utc);
  // With the leap-second rows, JDUT moves by the interpolated 0.09177425 s.
  EXPECT_NEAR((F.JDUT - jdUTC) * 86400, (-0.4077492 + 0.5912977) / 2, 1e-4)
      << "a double JD resolves about 40 microseconds";
  // Terrestrial time follows the corrected UT, not the UTC day.
  EXPECT_DOUBLE_EQ(F.JDTT, F.JDUT + F.DeltaT);
}

// The first lookup loads "tablas/eopc04.txt" from the program folder.
TEST_F(TablaEOP, CargaElFicheroDeLaCarpetaDelPrograma) {
  const std::filesystem::path carpeta = CarpetaConTabla(kFicheroSalto2016);
  double s = 0;
  // This first lookup is what loads the folder's file.
  EXPECT_TRUE(astro::CorreccionEOP(k20161231 + 0.5, s));
  EXPECT_NEAR(s, (-0.4077492 + 0.5912977) / 2, 1e-12);
  ASSERT_NE(astro::TablaEOP(), nullptr);
  // NumRegistros counts the rows of the text table the file was read into.
  EXPECT_EQ(astro::TablaEOP()->NumRegistros(), 3);
  EXPECT_EQ(astro::RutaTablaEOP(), carpeta.string() + "/tablas/eopc04.txt");

  // A reload reads the file again and the lookups follow it.
  prueba::EscribeFichero(carpeta / "tablas" / "eopc04.txt", "Fecha(*date)\tValor(real)\r\n2016/12/31\t0,5\r\n");
  // Passing true makes TablaEOP read the file again.
  ASSERT_NE(astro::TablaEOP(true), nullptr);
  EXPECT_TRUE(astro::CorreccionEOP(k20161231 + 0.5, s));
  EXPECT_DOUBLE_EQ(s, 0.5);
  // A good load and reload log no messages.
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
}

TEST_F(TablaEOP, SinFicheroNoHayCorreccionNiMensaje) {
  CarpetaConTabla("");
  double s = 1;
  EXPECT_FALSE(astro::CorreccionEOP(k20161231 + 0.5, s));
  EXPECT_EQ(s, 0);
  EXPECT_EQ(astro::TablaEOP(), nullptr);
  // A missing file gives no table rather than an empty one.
  EXPECT_EQ(astro::CargaTablaEOPDias(astro::RutaTablaEOP()), nullptr);
  EXPECT_DOUBLE_EQ(astro::CalculaFechaJuliana(k20161231 + 0.5).JDUT, 2457754.0);
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty()) << prueba::Mensajes().mensajes.front().texto;
}

// Values of the shipped IERS 14 C04 table (tools/gen_eopc04.py).
TEST_F(TablaEOP, TablaDistribuida) {
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  ASSERT_NE(fuente, nullptr);
  const auto tabla = astro::CargaTablaEOPDias(std::string(fuente) + "/resources/tablas/eopc04.txt");
  ASSERT_NE(tabla, nullptr);
  // One row per day, 1962-01-01 to 2022-11-29.
  EXPECT_EQ(tabla->Filas(), 22248u);
  struct Caso {
    const char* fecha;
    double dia;
    double valor;
  };
  const Caso casos[] = {{"1962-01-01", 22647, 0.0326338},
                        {"1972-01-01", 26299, -0.0454859},
                        {"2000-01-01", 36526, 0.3553880},
                        {"2017-01-01", k20170101, 0.5912977}};
  for (const Caso& c : casos) {
    double v = 0;
    EXPECT_TRUE(tabla->Valor(static_cast<int64_t>(c.dia), v)) << c.fecha;
    EXPECT_DOUBLE_EQ(v, c.valor) << c.fecha;
  }
  double v = 0;
  // 22646 is the day before the table's first row, so it has no value.
  EXPECT_FALSE(tabla->Valor(22646, v)) << "1961-12-31";
}

}  // namespace
