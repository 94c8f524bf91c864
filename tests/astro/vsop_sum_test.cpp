#include "astro/vsop_sum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astro/vsop_series.h"

namespace {

// The fast path against one std::cos at a time, over every compiled series, for block sizes
// that leave 0..7 lanes over and for moments from 1000 to 7000.
TEST(SumaCosenosVSOP, AgreesWithTheOneByOneSum) {
  const char* const series[] = {"X0", "Y0", "Z0", "X1", "Y1", "Z1", "X2", "Y2", "Z2"};
  const double tiempos[] = {-1.0, -0.3, 0.0, 0.1, 0.28, 1.0, 5.0};
  double peor = 0;
  for (int astro = 3; astro <= 10; ++astro) {
    if (astro == 5) continue;
    for (const char* nombre : series) {
      const std::span<const astro::TVSOPTerm> s = astro::SerieVSOPAstro(astro, nombre);
      for (const int n : {0, 1, 3, 7, 8, 9, 15, 17, static_cast<int>(s.size())}) {
        if (n > static_cast<int>(s.size())) continue;
        for (const double t : tiempos) {
          const double rapida = astro::SumaCosenosVSOP(s.data(), n, t);
          const double escalar = astro::SumaCosenosVSOPEscalar(s.data(), n, t);
          peor = std::fmax(peor, std::fabs(rapida - escalar));
          // A few units in the last place of AU-sized terms, far below 1e-9° of any longitude.
          ASSERT_NEAR(rapida, escalar, 2e-14) << "body " << astro << " " << nombre << " terms " << n << " t " << t
                                              << " path " << astro::RutaSumaVSOP();
        }
      }
    }
  }
  RecordProperty("max_abs_difference_au", std::to_string(peor));
}

TEST(SumaCosenosVSOP, ForcedOneByOnePathIsTheReference) {
  const std::span<const astro::TVSOPTerm> s = astro::SerieVSOPAstro(3, "X0");
  astro::FuerzaSumaEscalarVSOP(true);
  EXPECT_STREQ(astro::RutaSumaVSOP(), "escalar");
  EXPECT_EQ(astro::SumaCosenosVSOP(s.data(), static_cast<int>(s.size()), 0.2),
            astro::SumaCosenosVSOPEscalar(s.data(), static_cast<int>(s.size()), 0.2));
  astro::FuerzaSumaEscalarVSOP(false);
  const std::string ruta = astro::RutaSumaVSOP();
  EXPECT_TRUE(ruta == "avx512" || ruta == "avx2" || ruta == "escalar") << ruta;
  EXPECT_EQ(astro::SumaCosenosVSOP(s.data(), -3, 0.2), 0.0);
}

}  // namespace
