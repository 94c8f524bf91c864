#include "astro/fast/fast_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "astro/vsop_series.h"

namespace {

// The fast path against one std::cos at a time, over every compiled series, for block sizes
// that leave 0..7 lanes over and for moments from 1000 to 7000.
TEST(SumaCosenosVSOP, AgreesWithTheOneByOneSum) {
  const char* const series[] = {"X0", "Y0", "Z0", "X1", "Y1", "Z1", "X2", "Y2", "Z2"};
  const double tiempos[] = {-1.0, -0.3, 0.0, 0.1, 0.28, 1.0, 5.0};
  double peor = 0;
  for (int code = 3; code <= 10; ++code) {
    if (code == 5) continue;
    for (const char* nombre : series) {
      const std::span<const astro::TVSOPTerm> s = astro::SerieVSOPAstro(code, nombre);
      for (const int n : {0, 1, 3, 7, 8, 9, 15, 17, static_cast<int>(s.size())}) {
        if (n > static_cast<int>(s.size())) continue;
        for (const double t : tiempos) {
          const double rapida = astro::fast::SumaCosenosVSOP(s.data(), n, t);
          const double escalar = astro::SumaCosenosVSOPEscalar(s.data(), n, t);
          peor = std::fmax(peor, std::fabs(rapida - escalar));
          // A few units in the last place of AU-sized terms, far below 1e-9° of any longitude.
          ASSERT_NEAR(rapida, escalar, 2e-14) << "body " << code << " " << nombre << " terms " << n << " t " << t
                                              << " path " << astro::fast::RutaSumaVSOP();
        }
      }
    }
  }
  RecordProperty("max_abs_difference_au", std::to_string(peor));
}

TEST(SumaCosenosVSOP, ForcedOneByOnePathIsTheReference) {
  const std::span<const astro::TVSOPTerm> s = astro::SerieVSOPAstro(3, "X0");
  astro::fast::FuerzaEvaluacionPlana(true);
  EXPECT_STREQ(astro::fast::RutaSumaVSOP(), "escalar");
  EXPECT_EQ(astro::fast::SumaCosenosVSOP(s.data(), static_cast<int>(s.size()), 0.2),
            astro::SumaCosenosVSOPEscalar(s.data(), static_cast<int>(s.size()), 0.2));
  astro::fast::FuerzaEvaluacionPlana(false);
  const std::string ruta = astro::fast::RutaSumaVSOP();
  EXPECT_TRUE(ruta == "avx512" || ruta == "avx2" || ruta == "escalar") << ruta;
  EXPECT_EQ(astro::fast::SumaCosenosVSOP(s.data(), -3, 0.2), 0.0);
}

// Each vector unit the processor has, restored to the best one afterwards.
class CadaRuta : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!astro::fast::EligeRutaVSOP(GetParam())) GTEST_SKIP() << GetParam() << " not available";
  }
  void TearDown() override { astro::fast::FuerzaEvaluacionPlana(false); }
};

// One term A = 1, B = x, C = 0 is cos x: the vector cosine against std::cos near the multiples
// of π/2 (where the quadrant changes), at the largest arguments of years 1..9999 and beyond.
TEST_P(CadaRuta, CosenoDeUnTermino) {
  std::vector<double> xs = {
      0.0, -0.0, 1e-300,    0.5, -0.5, 0.7853981633974483, 2.356194490192345, 3.141592653589793, -3.141592653589793,
      1e3, -1e3, 12345.678, 3e6, -3e6, 9.87654321e8};
  for (int k = -40; k <= 40; ++k)
    for (const double d : {-1e-9, -1e-15, 0.0, 1e-15, 1e-9}) xs.push_back(k * 1.5707963267948966 + d);
  for (int k = 1; k <= 2000; ++k) xs.push_back(std::ldexp(std::sin(k * 12.9898) * 43758.5453, k % 12));
  for (const double x : xs) {
    const astro::TVSOPTerm t{1.0, x, 0.0};
    ASSERT_NEAR(astro::fast::SumaCosenosVSOP(&t, 1, 0.0), std::cos(x), 2.3e-16) << "x " << x << " path " << GetParam();
  }
}

// Every series at moments of years 1..9999, short blocks included.
TEST_P(CadaRuta, SeriesFrenteALaSumaUnoAUno) {
  const double tiempos[] = {-2.0, -0.3, 0.0, 0.028, 3.0, 7.99};
  for (int code = 3; code <= 10; ++code) {
    if (code == 5) continue;
    for (const char* nombre : {"X0", "Y1", "Z2"}) {
      const std::span<const astro::TVSOPTerm> s = astro::SerieVSOPAstro(code, nombre);
      for (const int n : {1, 5, 12, static_cast<int>(s.size())}) {
        if (n > static_cast<int>(s.size())) continue;
        for (const double t : tiempos)
          ASSERT_NEAR(astro::fast::SumaCosenosVSOP(s.data(), n, t), astro::SumaCosenosVSOPEscalar(s.data(), n, t),
                      2e-14)
              << "body " << code << " " << nombre << " terms " << n << " t " << t << " path " << GetParam();
      }
    }
  }
}

// Several moments in one pass: the first of each pass bit for bit as alone, the others (one
// retrograde step away, a day away, or far apart) as the one-by-one sums.
TEST_P(CadaRuta, VariosMomentosComoUnoAUno) {
  const double paso = 0.0417 / 365250.0;  // the retrograde step in millennia
  const double t[] = {0.1, 0.1 + paso, -0.5, 2.0, 7.0, 7.0 - paso, 0.1 - 1 / 365250.0, -1.0, 0.1 + 2 * paso};
  for (int code = 3; code <= 10; ++code) {
    if (code == 5) continue;
    for (const char* nombre : {"X0", "Y1", "Z2"}) {
      const std::span<const astro::TVSOPTerm> s = astro::SerieVSOPAstro(code, nombre);
      for (const int n : {0, 3, 9, static_cast<int>(s.size())}) {
        if (n > static_cast<int>(s.size())) continue;
        for (int m = 1; m <= 9; ++m) {
          double sumas[9];
          astro::fast::SumaCosenosVSOPMomentos(s.data(), n, t, m, sumas);
          for (int k = 0; k < m; ++k) {
            const std::string caso = std::string("body ") + std::to_string(code) + " " + nombre + " terms " +
                                     std::to_string(n) + " moments " + std::to_string(m) + " moment " +
                                     std::to_string(k) + " path " + GetParam();
            if (k % astro::fast::kMaxMomentosVSOP == 0) {
              EXPECT_EQ(sumas[k], astro::fast::SumaCosenosVSOP(s.data(), n, t[k])) << caso;
            }
            ASSERT_NEAR(sumas[k], astro::SumaCosenosVSOPEscalar(s.data(), n, t[k]), 2e-14) << caso;
          }
        }
      }
    }
  }
}

// Near moments through the shifted cosine, one term at a time, at the quadrant changes and at
// the largest arguments: as close to std::cos as the cosine itself.
TEST_P(CadaRuta, CosenoDesplazadoDeUnTermino) {
  const double desplazamientos[] = {0.0, 1e-9, -1e-9, 0.0328, -0.0328, 0.0599, -0.0599};
  for (int k = -20; k <= 20; ++k) {
    for (const double x0 : {k * 1.5707963267948966, k * 1.5707963267948966 + 0.3, k * 12345.678, k * 1.5e5 + 0.1}) {
      for (const double d : desplazamientos) {
        // C = 1, so each moment's argument is B + t.
        const astro::TVSOPTerm term{1.0, x0, 1.0};
        const double t[2] = {0.0, d};
        double sumas[2];
        astro::fast::SumaCosenosVSOPMomentos(&term, 1, t, 2, sumas);
        ASSERT_NEAR(sumas[1], std::cos(x0 + d), 3e-16) << "x0 " << x0 << " d " << d << " path " << GetParam();
      }
    }
  }
}

// Terms held as three columns give the packed terms' sums bit for bit, short blocks included.
TEST_P(CadaRuta, ColumnasComoTerminos) {
  const double t[] = {0.1, 0.1 + 0.0417 / 365250.0, -3.0, 0.1 - 0.04 / 365250.0, 6.5};
  for (int code = 3; code <= 10; ++code) {
    if (code == 5) continue;
    for (const char* nombre : {"X0", "Z1", "Y2"}) {
      const std::span<const astro::TVSOPTerm> s = astro::SerieVSOPAstro(code, nombre);
      std::vector<double> A, B, C;
      for (const astro::TVSOPTerm& x : s) {
        A.push_back(x.A);
        B.push_back(x.B);
        C.push_back(x.C);
      }
      for (const int n : {0, 1, 6, 13, static_cast<int>(s.size())}) {
        if (n > static_cast<int>(s.size())) continue;
        for (int m = 1; m <= 5; ++m) {
          double empaquetadas[5], columnas[5];
          astro::fast::SumaCosenosVSOPMomentos(s.data(), n, t, m, empaquetadas);
          astro::fast::SumaCosenosVSOPColumnas(A.data(), B.data(), C.data(), n, t, m, columnas);
          for (int k = 0; k < m; ++k)
            ASSERT_EQ(columnas[k], empaquetadas[k]) << "body " << code << " " << nombre << " terms " << n << " moment "
                                                    << k << " of " << m << " path " << GetParam();
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rutas, CadaRuta, ::testing::Values("avx512", "avx2", "escalar"));

TEST(SumaCosenosVSOP, RutaDesconocida) {
  const std::string antes = astro::fast::RutaSumaVSOP();
  EXPECT_FALSE(astro::fast::EligeRutaVSOP("neon"));
  EXPECT_EQ(astro::fast::RutaSumaVSOP(), antes);
}

}  // namespace
