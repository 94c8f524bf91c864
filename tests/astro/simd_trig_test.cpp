#include "astro/simd_trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#if MERIVANT_SIMD_X86

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// Eight values through one of the eight-lane functions.
template <class F>
__attribute__((target("avx512f"))) void Aplica(F&& f, const double* x, double* y) {
  _mm512_storeu_pd(y, f(_mm512_loadu_pd(x)));
}

class Simd512 : public ::testing::Test {
 protected:
  void SetUp() override {
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx512f")) GTEST_SKIP() << "no AVX-512";
  }
};

// The arc cosine against std::acos at the ends, around the switch at ±1/2 and over the range.
TEST_F(Simd512, ArcoCoseno) {
  std::vector<double> xs = {-1.0, 1.0, 0.0, -0.0, 0.5, -0.5, std::nextafter(0.5, 1.0), std::nextafter(-0.5, -1.0),
                            std::nextafter(1.0, 0.0), std::nextafter(-1.0, 0.0), 1e-300, -1e-20};
  for (int i = 0; i <= 4000; ++i) xs.push_back(-1.0 + i / 2000.0);
  for (int i = 1; i <= 50; ++i) xs.push_back(1.0 - std::ldexp(1.0, -i));
  while (xs.size() % 8) xs.push_back(0.25);
  for (std::size_t i = 0; i < xs.size(); i += 8) {
    double y[8];
    Aplica([](__m512d v) __attribute__((target("avx512f"))) { return astro::simd::ArcoCoseno8(v); }, &xs[i], y);
    for (int k = 0; k < 8; ++k) ASSERT_NEAR(y[k], std::acos(xs[i + k]), 5e-16) << "x " << xs[i + k];
  }
}

// The sine alone, and with the cosine, against std::sin and std::cos.
TEST_F(Simd512, SenoYCoseno) {
  std::vector<double> xs;
  for (int i = -4000; i <= 4000; ++i) xs.push_back(i * 0.00157 + (i % 7) * 1e-3);
  for (int k = -8; k <= 8; ++k) xs.push_back(k * 1.5707963267948966);
  while (xs.size() % 8) xs.push_back(1.0);
  for (std::size_t i = 0; i < xs.size(); i += 8) {
    double s[8], c[8], s2[8];
    Aplica([](__m512d v) __attribute__((target("avx512f"))) { return astro::simd::Seno8(v); }, &xs[i], s);
    Aplica([](__m512d v) __attribute__((target("avx512f"))) {
      __m512d cs, sn;
      astro::simd::CosenoYSeno8(v, cs, sn);
      return cs;
    }, &xs[i], c);
    Aplica([](__m512d v) __attribute__((target("avx512f"))) {
      __m512d cs, sn;
      astro::simd::CosenoYSeno8(v, cs, sn);
      return sn;
    }, &xs[i], s2);
    for (int k = 0; k < 8; ++k) {
      ASSERT_NEAR(s[k], std::sin(xs[i + k]), 2.3e-16) << "x " << xs[i + k];
      ASSERT_EQ(s[k], s2[k]) << "x " << xs[i + k];
      ASSERT_NEAR(c[k], std::cos(xs[i + k]), 2.3e-16) << "x " << xs[i + k];
    }
  }
}

#pragma GCC diagnostic pop

}  // namespace

#endif
