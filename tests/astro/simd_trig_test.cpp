#include "astro/fast/simd_trig.h"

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

template <class F>
__attribute__((target("avx512f"))) void Aplica2(F&& f, const double* y, const double* x, double* r) {
  _mm512_storeu_pd(r, f(_mm512_loadu_pd(y), _mm512_loadu_pd(x)));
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
  std::vector<double> xs = {-1.0,
                            1.0,
                            0.0,
                            -0.0,
                            0.5,
                            -0.5,
                            std::nextafter(0.5, 1.0),
                            std::nextafter(-0.5, -1.0),
                            std::nextafter(1.0, 0.0),
                            std::nextafter(-1.0, 0.0),
                            1e-300,
                            -1e-20};
  for (int i = 0; i <= 4000; ++i) xs.push_back(-1.0 + i / 2000.0);
  for (int i = 1; i <= 50; ++i) xs.push_back(1.0 - std::ldexp(1.0, -i));
  while (xs.size() % 8) xs.push_back(0.25);
  for (std::size_t i = 0; i < xs.size(); i += 8) {
    double y[8];
    Aplica(
        [](__m512d v) __attribute__((target("avx512f"))) { return astro::simd::ArcoCoseno8(v); }, &xs[i], y);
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
    Aplica(
        [](__m512d v) __attribute__((target("avx512f"))) { return astro::simd::Seno8(v); }, &xs[i], s);
    Aplica(
        [](__m512d v) __attribute__((target("avx512f"))) {
          __m512d cs, sn;
          astro::simd::CosenoYSeno8(v, cs, sn);
          return cs;
        },
        &xs[i], c);
    Aplica(
        [](__m512d v) __attribute__((target("avx512f"))) {
          __m512d cs, sn;
          astro::simd::CosenoYSeno8(v, cs, sn);
          return sn;
        },
        &xs[i], s2);
    for (int k = 0; k < 8; ++k) {
      ASSERT_NEAR(s[k], std::sin(xs[i + k]), 2.3e-16) << "x " << xs[i + k];
      ASSERT_EQ(s[k], s2[k]) << "x " << xs[i + k];
      ASSERT_NEAR(c[k], std::cos(xs[i + k]), 2.3e-16) << "x " << xs[i + k];
    }
  }
}

// atan2 over every octant, on the diagonals and axes, with signed zeros.
TEST_F(Simd512, ArcoTangente2) {
  std::vector<double> ys, xs;
  for (int i = 0; i < 3000; ++i) {
    const double angulo = -3.2 + i * 0.00213;
    const double r = 0.3 + (i % 11) * 0.37;
    ys.push_back(r * std::sin(angulo) / 0.917);
    xs.push_back(r * std::cos(angulo));
  }
  const double especiales[][2] = {{0.0, 1.0},
                                  {-0.0, 1.0},
                                  {0.0, -1.0},
                                  {-0.0, -1.0},
                                  {0.0, 0.0},
                                  {-0.0, -0.0},
                                  {1.0, 0.0},
                                  {-1.0, 0.0},
                                  {1.0, 1.0},
                                  {-1.0, -1.0},
                                  {1.0, -1.0},
                                  {1e-300, 1.0},
                                  {0.41421356237309503, 1.0},
                                  {0.4142135623730951, 1.0},
                                  {3.0, -1e-20},
                                  {2.0, 2.0}};
  for (const auto& e : especiales) {
    ys.push_back(e[0]);
    xs.push_back(e[1]);
  }
  while (xs.size() % 8) {
    ys.push_back(0.5);
    xs.push_back(0.25);
  }
  for (std::size_t i = 0; i < xs.size(); i += 8) {
    double r[8];
    Aplica2(
        [](__m512d y, __m512d x) __attribute__((target("avx512f"))) { return astro::simd::ArcoTangente2_8(y, x); },
        &ys[i], &xs[i], r);
    for (int k = 0; k < 8; ++k) {
      const double esperado = std::atan2(ys[i + k], xs[i + k]);
      ASSERT_NEAR(r[k], esperado, 5e-16) << "y " << ys[i + k] << " x " << xs[i + k];
      ASSERT_EQ(std::signbit(r[k]), std::signbit(esperado)) << "y " << ys[i + k] << " x " << xs[i + k];
    }
  }
}

#pragma GCC diagnostic pop

}  // namespace

#endif
