#include "astro/tabulated.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "toolkit/core/dates.h"

namespace {

using astro::TSerieTabulada;

// UTC date-time of a civil moment, through the toolkit's linear days (negative before 1900).
double Momento(int anyo, int mes, int dia, int hora = 0, int minuto = 0) {
  return tk::SumaDias(tk::CreaFecha(dia, mes, anyo, tk::kSinFecha), (hora * 60 + minuto) / 1440.0);
}

std::string Texto(int anyo, int mes, int dia, int hora, int minuto) {
  char b[32];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d", anyo, mes, dia, hora, minuto);
  return b;
}

TSerieTabulada Fila(int code, int desde, int hasta, double paso, std::vector<double> valores) {
  TSerieTabulada s;
  s.Astro = code;
  s.AnyoDesde = desde;
  s.AnyoHasta = hasta;
  s.PasoDias = paso;
  s.Valores = std::move(valores);
  return s;
}

// Values 0, 1, 2, ... : the interpolated longitude is the number of steps since 1 January.
std::vector<double> Rampa(size_t n, double pendiente = 1.0) {
  std::vector<double> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = std::fmod(static_cast<double>(i) * pendiente, 360.0);
  return v;
}

struct CasoLongitud {
  const char* que;
  int code;
  int anyo, mes, dia, hora, minuto;
  bool hay;
  double esperado;
};

void CompruebaCasos(const std::vector<CasoLongitud>& casos, double tolerancia) {
  for (const auto& c : casos) {
    double lon = -1;
    const bool hay = astro::LongitudTabulada(Momento(c.anyo, c.mes, c.dia, c.hora, c.minuto), c.code, lon);
    const std::string donde = std::string(c.que) + ": astro " + std::to_string(c.code) + " at " +
                              Texto(c.anyo, c.mes, c.dia, c.hora, c.minuto);
    EXPECT_EQ(hay, c.hay) << donde;
    if (hay && c.hay) {
      EXPECT_NEAR(lon, c.esperado, tolerancia) << donde;
    }
  }
}

// The synthetic rows replace the compiled ones only for the test: the charts of the tests
// that run after it need the real rows back.
class LongitudTabulada : public ::testing::Test {
 protected:
  void TearDown() override { astro::CreaTablasLongitudes(); }
};

TEST_F(LongitudTabulada, FilasSinteticas) {
  std::vector<TSerieTabulada> filas;
  filas.push_back(Fila(2, 2000, 2000, 1, {359.9, 0.3, 10.0, 20.0}));             // forward through 0°
  filas.push_back(Fila(21, 2000, 2000, 1, {0.3, 359.9, 350.0}));                 // backward through 0°
  filas.push_back(Fila(13, 1999, 1999, 0.25, Rampa(1461)));                      // 365 days in quarters
  filas.push_back(Fila(13, 2000, 2001, 0.25, Rampa(2925, 0.1)));                 // the next row of the code
  filas.push_back(Fila(13, 2000, 2000, 0.25, std::vector<double>(1465, 99.0)));  // shadowed: first row wins
  filas.push_back(Fila(14, 1850, 1850, 1, Rampa(366)));
  filas.push_back(Fila(11, 2000, 2000, 1, Rampa(366)));  // one value short of 2001-01-01
  astro::CreaTablasLongitudesDesde(std::move(filas));

  CompruebaCasos(
      {
          {"forward wrap, middle", 2, 2000, 1, 1, 12, 0, true, 0.1},
          {"forward wrap, three quarters", 2, 2000, 1, 1, 18, 0, true, 0.2},
          {"after the wrap", 2, 2000, 1, 2, 12, 0, true, 5.15},
          {"backward wrap, middle", 21, 2000, 1, 1, 12, 0, true, 0.1},
          {"backward wrap, quarter", 21, 2000, 1, 1, 6, 0, true, 0.2},
          {"grid value", 13, 1999, 1, 1, 0, 0, true, 0.0},
          {"grid value", 13, 1999, 7, 2, 6, 0, true, std::fmod(182.25 * 4, 360.0)},
          {"between grid values", 13, 1999, 3, 1, 3, 0, true, 59.125 * 4},
          {"last moment of a row", 13, 1999, 12, 31, 23, 59, true, std::fmod((364 + 1439.0 / 1440) * 4, 360.0)},
          {"first moment of the next row", 13, 2000, 1, 1, 0, 0, true, 0.0},
          {"next row, second year", 13, 2001, 6, 1, 0, 0, true, (366 + 151) * 4 * 0.1},
          {"before every row", 13, 1998, 12, 31, 23, 59, false, 0},
          {"after every row", 13, 2002, 1, 1, 0, 0, false, 0},
          {"code without rows", 25, 2000, 6, 1, 0, 0, false, 0},
          // 1850-06-01 06:00 is a negative date-time: 151.25 days after 1850-01-01 in linear days.
          {"before 1899-12-30", 14, 1850, 6, 1, 6, 0, true, 151.25},
          {"before 1899-12-30, last day", 14, 1850, 12, 31, 18, 0, true, 4.75},
          {"short row, last day", 11, 2000, 12, 31, 12, 0, false, 0},
          {"short row, day before", 11, 2000, 12, 30, 12, 0, true, 4.5},
      },
      1e-9);
}

TEST_F(LongitudTabulada, ValorDeRejillaExacto) {
  astro::CreaTablasLongitudesDesde({Fila(2, 1900, 1900, 0.25, {123.45678, 130.0, 140.0})});
  double lon = 0;
  ASSERT_TRUE(astro::LongitudTabulada(Momento(1900, 1, 1), 2, lon));
  EXPECT_EQ(lon, 123.45678);
}

TEST_F(LongitudTabulada, IndexadaPorFechaHoraUTCNoPorDiaJuliano) {
  astro::CreaTablasLongitudesDesde({Fila(2, 2000, 2000, 1, Rampa(367))});
  astro::TFechaJuliana F;
  F.FechaHora = Momento(2000, 3, 1, 12, 0);  // day 60.5 of 2000
  F.JDUT = 2451544.5;                        // 2000-01-01 0h: must not be used
  F.JDTT = 2451544.5;
  double lon = 0;
  ASSERT_TRUE(astro::LongitudTabulada(F, 2, lon));
  EXPECT_NEAR(lon, 60.5, 1e-9);
}

TEST_F(LongitudTabulada, FueraDeLosAnyosPosibles) {
  astro::CreaTablasLongitudesDesde({Fila(2, 1900, 1900, 1, Rampa(366))});
  double lon = 7;
  for (double valor : {tk::kSinFecha, std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    EXPECT_FALSE(astro::LongitudTabulada(valor, 2, lon)) << valor;
    EXPECT_EQ(lon, 7);
  }
  astro::CreaTablasLongitudesDesde({Fila(2, 1900, 1900, 0, Rampa(366))});
  EXPECT_FALSE(astro::LongitudTabulada(Momento(1900, 6, 1), 2, lon)) << "a row without a step";
}

// The compiled rows, from astro/data/longitudes/ (tools/gen_longitudes.py).
class TablasLongitudesReales : public ::testing::Test {
 protected:
  void SetUp() override { astro::CreaTablasLongitudes(); }
};

TEST_F(TablasLongitudesReales, FilasDelIndice) {
  struct Fila {
    int code, desde, hasta;
    double paso;
    size_t valores;
  };
  // The old layout, except row 14, which needs 18,264 values to reach 2200-01-01.
  const std::array<Fila, 19> filas = {{{26, 1500, 1799, 3, 36527},
                                       {26, 1800, 2099, 2, 54788},
                                       {27, 1500, 2099, 14, 15655},
                                       {25, 1500, 2099, 5, 43831},
                                       {14, 1500, 2099, 5, 43831},
                                       {13, 1000, 2199, 120, 3654},
                                       {28, 1500, 2099, 4, 54788},
                                       {29, 1500, 2099, 7, 31308},
                                       {12, 1500, 2099, 7, 31308},
                                       {15, 1500, 2099, 5, 43831},
                                       {21, 1800, 1899, 2, 18263},
                                       {21, 1900, 2100, 1.5, 48944},
                                       {11, 1000, 1699, 14, 18264},
                                       {11, 1700, 2199, 10, 18264},
                                       {11, 2200, 2799, 14, 15655},
                                       {2, 1800, 1899, 0.5, 73049},
                                       {2, 1900, 2000, 0.25, 147561},
                                       {2, 2001, 2100, 0.25, 146097},
                                       {2, 2101, 2200, 0.5, 73049}}};
  const auto& indice = astro::SeriesTabuladas();
  ASSERT_EQ(indice.size(), filas.size());
  size_t total = 0;
  for (size_t i = 0; i < filas.size(); ++i) {
    const auto& f = filas[i];
    const auto& s = indice[i];
    EXPECT_EQ(s.Astro, f.code) << "row " << i + 1;
    EXPECT_EQ(s.AnyoDesde, f.desde) << "row " << i + 1;
    EXPECT_EQ(s.AnyoHasta, f.hasta) << "row " << i + 1;
    EXPECT_EQ(s.PasoDias, f.paso) << "row " << i + 1;
    EXPECT_EQ(s.Valores.size(), f.valores) << "row " << i + 1;
    for (double v : s.Valores) {
      if (!(v >= 0 && v < 360)) {
        ADD_FAILURE() << "row " << i + 1 << " value " << v;
        break;
      }
    }
    total += s.Valores.size();
  }
  EXPECT_EQ(total, 918667u);
}

TEST_F(TablasLongitudesReales, ValoresDeLaRejilla) {
  struct Caso {
    int fila;
    size_t k;
    double esperado;
  };
  // swetest 2.10.03 (-eswe, apparent) at the TT instant of value k: first, middle and last values.
  const std::array<Caso, 16> casos = {{{6, 3653, 128.8848652},
                                       {11, 0, 34.1873111},
                                       {12, 48943, 329.9310276},
                                       {13, 0, 215.8829400},
                                       {14, 10957, 251.3661389},
                                       {14, 18263, 144.5939647},
                                       {15, 15654, 355.1057684},
                                       {16, 0, 348.4668128},
                                       {17, 0, 272.4162041},
                                       {17, 146096, 217.2932921},
                                       {18, 0, 348.7057325},
                                       {19, 73048, 217.8962855},
                                       {4, 36524, 184.1180967},
                                       {9, 26089, 251.7883530},
                                       {2, 36524, 235.90393},
                                       {3, 0, 128.87443}}};
  const auto& indice = astro::SeriesTabuladas();
  ASSERT_EQ(indice.size(), 19u);
  for (const auto& c : casos) {
    const auto& v = indice[c.fila - 1].Valores;
    ASSERT_LT(c.k, v.size()) << "row " << c.fila;
    // Eros and Nessus (rows 2, 3): an earlier run of the integration with the library's Delta-T.
    const double tol = c.fila <= 3 ? 1e-3 : 1e-5;
    EXPECT_NEAR(v[c.k], c.esperado, tol) << "row " << c.fila << " value " << c.k;
  }
  // Row 17's last value and row 18's first are the same instant, 2001-01-01 00:00.
  EXPECT_NEAR(indice[16].Valores.back(), indice[17].Valores.front(), 1e-5);
}

TEST_F(TablasLongitudesReales, LongitudesEnMomentos) {
  CompruebaCasos(
      {
          // swetest 2.10.03 values; on the grid they are exact to the 5th decimal.
          {"Moon, grid", 2, 2000, 1, 1, 0, 0, true, 217.29329},
          {"Moon, first value of row 17", 2, 1900, 1, 1, 0, 0, true, 272.41620},
          {"Moon, row 18 from its first moment", 2, 2001, 1, 1, 0, 0, true, 348.70573},
      },
      2e-5);
  CompruebaCasos(
      {
          // Off the grid the linear interpolation itself errs: the Moon over 6 hours, Pluto over
          // 10 days and the true node's wobble over 1.5 days by up to ~0.005 deg, Ceres over
          // 5 days by 0.01 deg.
          {"Moon, row 17 to its last minute", 2, 2000, 12, 31, 23, 59, true, 348.6973368},
          {"Pluto, row 14 after 2199-12-31 00:00", 11, 2199, 12, 31, 12, 0, true, 144.7588317},
          {"true node 2000", 21, 2000, 1, 1, 0, 0, true, 123.97966},
          {"Pluto 1850", 11, 1850, 1, 1, 0, 0, true, 26.91417},
          {"Ceres 2000", 25, 2000, 1, 1, 0, 0, true, 184.34259},
          {"true node 1850, row 11", 21, 1850, 1, 1, 0, 0, true, 144.50478},
      },
      0.015);
  CompruebaCasos(
      {
          {"Juno 1499", 14, 1499, 12, 31, 12, 0, false, 0},
          {"Juno 2100", 14, 2100, 1, 1, 0, 0, false, 0},
          {"true node 1750", 21, 1750, 6, 1, 0, 0, false, 0},
          {"Moon 1799", 2, 1799, 12, 31, 23, 59, false, 0},
          {"Moon 2201", 2, 2201, 1, 1, 0, 0, false, 0},
          {"Pluto 2800", 11, 2800, 1, 1, 0, 0, false, 0},
          {"Sun has no table", 1, 2000, 1, 1, 0, 0, false, 0},
      },
      0);
}

}  // namespace
