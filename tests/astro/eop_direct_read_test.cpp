// The earth-orientation table read straight when it has the shipped form: the same days and
// values as the text-table layer reads from it, and every other form still read by that layer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "astro/eop_table.h"
#include "data/core/ram_table.h"
#include "tests/support/test_support.h"

namespace {

// Date-time numbers of 1962-01-01 and 2016-12-31.
constexpr std::int64_t k19620101 = 22647;
constexpr std::int64_t k20161231 = 42735;

// The days as the text-table layer reads the file.
std::shared_ptr<const astro::TTablaEOPDias> PorLaTablaDeTexto(const std::string& ruta) {
  const bd::tTablaRAM tabla("eopc04", ruta, "", bd::bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
  return std::make_shared<astro::TTablaEOPDias>(astro::FilasTablaEOP(tabla));
}

// Every day from 1950 to 2050 has the same value, or none, in both.
::testing::AssertionResult MismosDias(const astro::TTablaEOPDias& a, const astro::TTablaEOPDias& b) {
  if (a.Filas() != b.Filas())
    return ::testing::AssertionFailure() << a.Filas() << " rows against " << b.Filas();
  for (std::int64_t dia = 18264; dia <= 54789; ++dia) {
    double va = 0, vb = 0;
    const bool ha = a.Valor(dia, va), hb = b.Valor(dia, vb);
    if (ha != hb || (ha && std::memcmp(&va, &vb, sizeof va) != 0))
      return ::testing::AssertionFailure() << "day " << dia << ": " << (ha ? std::to_string(va) : "none") << " against "
                                           << (hb ? std::to_string(vb) : "none");
  }
  return ::testing::AssertionSuccess();
}

TEST(TablaEOPDirecta, TheShippedTableGivesEveryDayTheTextTableLayerGives) {
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  ASSERT_NE(fuente, nullptr);
  const std::string ruta = std::string(fuente) + "/resources/tablas/eopc04.txt";
  const auto directa = astro::CargaTablaEOPDias(ruta);
  ASSERT_NE(directa, nullptr);
  EXPECT_EQ(directa->Filas(), 22248u) << "one row per day, 1962-01-01 to 2022-11-29";
  EXPECT_TRUE(MismosDias(*directa, *PorLaTablaDeTexto(ruta)));
  double v = 0;
  ASSERT_TRUE(directa->Valor(k19620101, v));
  EXPECT_DOUBLE_EQ(v, 0.0326338);
}

// Small files of the shipped form, with the values written in them, and of other forms, which
// give whatever the text-table layer makes of them.
TEST(TablaEOPDirecta, OtherFormsAreReadAsTheTextTableLayerReadsThem) {
  struct Caso {
    const char* nombre;
    const char* contenido;
    int filas;     // -1: another form, only compared with the text-table layer
    double valor;  // of 2016-12-31
  };
  const char* const cabecera = "Fecha(*date)\tValor(real)";
  const Caso casos[] = {
      {"shipped form, CR LF", "\r\n2016/12/30\t-0,4069175\r\n2016/12/31\t-0,4077492\r\n", 2, -0.4077492},
      {"shipped form, LF", "\n2016/12/31\t0,5912977\n", 1, 0.5912977},
      {"no decimals", "\r\n2016/12/31\t-1\r\n", 1, -1.0},
      {"header only", "\r\n", 0, 0},
      {"no last line end", "\r\n2016/12/30\t0,25\r\n2016/12/31\t0,5", -1, 0},
      {"a blank line", "\r\n2016/12/30\t0,25\r\n\r\n2016/12/31\t0,5\r\n", -1, 0},
      {"a third column", "\tNota(str)\r\n2016/12/31\t0,5\tx\r\n", -1, 0},
      {"a decimal point", "\r\n2016/12/31\t0.5\r\n", -1, 0},
      {"an impossible date", "\r\n2016/02/30\t0,25\r\n2016/12/31\t0,5\r\n", -1, 0},
      {"a cell not a number", "\r\n2016/12/30\tx\r\n2016/12/31\t0,5\r\n", -1, 0},
      {"a day first", "\r\n31/12/2016\t0,5\r\n", -1, 0},
      {"a year that could be a day", "\r\n0017/01/07\t0,5\r\n2016/12/31\t0,5\r\n", -1, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const std::filesystem::path ruta = prueba::CarpetaNueva("eop") / "eopc04.txt";
    prueba::EscribeFichero(ruta, std::string(cabecera) + c.contenido);
    const auto directa = astro::CargaTablaEOPDias(ruta.string());
    ASSERT_NE(directa, nullptr);
    EXPECT_TRUE(MismosDias(*directa, *PorLaTablaDeTexto(ruta.string())));
    if (c.filas < 0) continue;
    EXPECT_EQ(directa->Filas(), static_cast<std::size_t>(c.filas));
    double v = 0;
    EXPECT_EQ(directa->Valor(k20161231, v), c.filas > 0);
    if (c.filas > 0) {
      EXPECT_DOUBLE_EQ(v, c.valor);
    }
  }
}

// The read of the shipped form alone, for a thread of its own: the same days as the module's
// read; nothing for another form or a missing file, which the module reads in its own way.
TEST(TablaEOPDirecta, OnlyTheShippedFormIsReadApartFromTheModule) {
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  ASSERT_NE(fuente, nullptr);
  const std::string enviada = std::string(fuente) + "/resources/tablas/eopc04.txt";
  const auto aparte = astro::LeeTablaEOPFormaPropia(enviada);
  ASSERT_NE(aparte, nullptr);
  EXPECT_TRUE(MismosDias(*aparte, *astro::CargaTablaEOPDias(enviada)));

  const std::filesystem::path carpeta = prueba::CarpetaNueva("eop");
  const std::filesystem::path propia = carpeta / "propia.txt", otra = carpeta / "otra.txt";
  prueba::EscribeFichero(propia, "Fecha(*date)\tValor(real)\n2016/12/31\t0,5912977\n");
  prueba::EscribeFichero(otra, "Fecha(*date)\tValor(real)\r\n2016/12/31\t0.5\r\n");
  const auto leida = astro::LeeTablaEOPFormaPropia(propia.string());
  ASSERT_NE(leida, nullptr);
  double v = 0;
  ASSERT_TRUE(leida->Valor(k20161231, v));
  EXPECT_DOUBLE_EQ(v, 0.5912977);
  EXPECT_EQ(astro::LeeTablaEOPFormaPropia(otra.string()), nullptr);
  EXPECT_NE(astro::CargaTablaEOPDias(otra.string()), nullptr) << "the module still reads it";
  EXPECT_EQ(astro::LeeTablaEOPFormaPropia((carpeta / "none.txt").string()), nullptr);
}

}  // namespace
