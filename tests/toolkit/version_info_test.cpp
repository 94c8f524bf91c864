/*
 * Checks the version-text builder against a table of numbers, part choices and trim settings. It
 * also checks that a default-constructed version object reports the build's version macros. The
 * table shows two rules: a left-out part adds no separator, and trimming drops trailing zero parts
 * only as whole parts, so 10 keeps its zero and an all-zero version trims to a single "0".
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "merivant_version.h"
#include "toolkit/core/version_info.h"

namespace {

using tk::AppVersionString;
using tk::TAppVersionInfo;

// Each row gives the four numbers, which of major, minor, release and build to include, whether to
// trim, and the expected text.
TEST(AppVersionString, JoinsTheChosenPartsAndTrimsWholeZeroParts) {
  struct Caso {
    std::int32_t v[4];
    bool major, minor, release, build, trim;
    const char* esperado;
  };
  const Caso casos[] = {
      {{1, 4, 0, 0}, true, true, true, true, true, "1.4"},
      {{2, 0, 0, 0}, true, true, true, true, true, "2"},
      {{1, 0, 10, 0}, true, true, true, true, true, "1.0.10"},
      {{1, 10, 0, 0}, true, true, true, true, true, "1.10"},
      {{1, 4, 0, 7}, true, true, true, true, true, "1.4.0.7"},
      {{1, 4, 0, 0}, true, true, true, true, false, "1.4.0.0"},
      // no version data
      {{0, 0, 0, 0}, true, true, true, true, true, "0"},
      {{0, 0, 0, 0}, true, true, true, true, false, "0.0.0.0"},
      // a left-out part leaves no separator
      {{1, 4, 2, 3}, true, true, false, false, false, "1.4"},
      {{1, 4, 2, 3}, false, true, false, true, false, ".4.3"},
      {{1, 4, 2, 3}, true, false, false, true, false, "1.3"},
      {{1, 4, 0, 0}, false, true, true, true, true, ".4"},
      {{1, 4, 2, 3}, false, false, false, false, true, ""},
  };
  for (const Caso& c : casos) {
    const TAppVersionInfo version(c.v[0], c.v[1], c.v[2], c.v[3]);
    // The streamed numbers and flags name the failing row, because a failure inside the loop does
    // not say which case it was.
    EXPECT_EQ(AppVersionString(version, {.conMajor = c.major,
                                         .conMinor = c.minor,
                                         .conRelease = c.release,
                                         .conBuild = c.build,
                                         .recorta = c.trim}),
              c.esperado)
        << c.v[0] << "." << c.v[1] << "." << c.v[2] << "." << c.v[3] << " parts " << c.major << c.minor << c.release
        << c.build << " trim " << c.trim;
  }
}

// The four parts read at run time must equal the generated version macros, and the untrimmed text
// must equal their full text.
TEST(TAppVersionInfo, ReadsTheRunningProgramsVersion) {
  const TAppVersionInfo version;
  EXPECT_EQ(version.Major(), std::to_string(MERIVANT_VERSION_MAJOR));
  EXPECT_EQ(version.Minor(), std::to_string(MERIVANT_VERSION_MINOR));
  EXPECT_EQ(version.Release(), std::to_string(MERIVANT_VERSION_PATCH));
  EXPECT_EQ(version.Build(), std::to_string(MERIVANT_VERSION_TWEAK));
  EXPECT_EQ(AppVersionString({.recorta = false}), MERIVANT_VERSION_TEXT);
}

}  // namespace
