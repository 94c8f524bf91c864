/*
 * Tests ParseHttpDate and UtcToLocalTime. ParseHttpDate accepts only "Day, D Mon YYYY HH:MM:SS
 * GMT", with names in any case and a day of one or two digits, and checks that the calendar date
 * and clock are real. It writes the result as a day number from 1899-12-30 with the time as a
 * fraction. UtcToLocalTime shifts such a number by the offset the process time zone had on that
 * date.
 */
#include "toolkit/net/http_date.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/toolkit/net/local_zone.h"

namespace {

// One second as a fraction of a day, for building expected day numbers.
constexpr double kSegundo = 1.0 / 86400;

// Day numbers counted from 1899-12-30 with Python's datetime.date subtraction.
TEST(ParseHttpDate, ReadsTheFixedGmtFormatOnly) {
  struct Caso {
    const char* texto;
    bool valido;
    double esperado;
  };
  // Worked example: 1899-12-29 is day -1, and noon adds 0.5 away from zero, giving -1.5 rather
  // than -0.5.
  const Caso casos[] = {
      {"Tue, 15 Nov 1994 08:12:31 GMT", true, 34653 + (8 * 3600 + 12 * 60 + 31) * kSegundo},  // RFC 2616 14.29
      {"Sun, 06 Nov 1994 08:49:37 GMT", true, 34644 + (8 * 3600 + 49 * 60 + 37) * kSegundo},  // RFC 7231 7.1.1.1
      {"Thu, 29 Feb 2024 23:59:59 GMT", true, 45351 + 86399 * kSegundo},
      {"Sat, 1 Jan 2000 00:00:00 GMT", true, 36526},
      {"tue, 15 NOV 1994 08:12:31 GMT", true, 34653 + (8 * 3600 + 12 * 60 + 31) * kSegundo},
      // Before 1899-12-30 the time is the absolute value of the fraction.
      {"Fri, 29 Dec 1899 12:00:00 GMT", true, -1.5},
      {"Tue, 15 Nov 1994 08:12:31 +0000", false, 0},
      {"Tue, 15 Nov 1994 08:12:31", false, 0},
      {"Tue, 15 Nov 1994 08:12:31 GMT+1", false, 0},
      {"Tuesday, 15-Nov-94 08:12:31 GMT", false, 0},
      {"Tue Nov 15 08:12:31 1994", false, 0},
      {"Tue, 15 Nov 94 08:12:31 GMT", false, 0},
      {"Xyz, 15 Nov 1994 08:12:31 GMT", false, 0},
      {"Tue, 15 Noe 1994 08:12:31 GMT", false, 0},
      {"Tue, 00 Nov 1994 08:12:31 GMT", false, 0},
      {"Thu, 31 Nov 1994 08:12:31 GMT", false, 0},
      {"Wed, 29 Feb 2023 08:12:31 GMT", false, 0},
      {"Tue, 15 Nov 1994 24:00:00 GMT", false, 0},
      {"Tue, 15 Nov 1994 08:60:00 GMT", false, 0},
      {"Tue, 15 Nov 1994 08:12:60 GMT", false, 0},
      {"Tue, 15 Nov 0000 08:12:31 GMT", false, 0},
      {"", false, 0},
      {"Tue", false, 0},
  };
  for (const Caso& c : casos) {
    // The output starts at 123, and every rejected case expects 0, so a failed parse writes 0
    // instead of leaving the output alone.
    double got = 123;
    const bool ok = tk::ParseHttpDate(c.texto, got);
    EXPECT_EQ(ok, c.valido) << '"' << c.texto << '"';
    EXPECT_NEAR(got, c.esperado, 1e-9) << '"' << c.texto << "\" expected " << c.esperado << " got " << got;
  }
}

// Expected local times from Python zoneinfo (tzdata 2026f): Madrid was on local mean time -0:14:44
// until 1901, then CET/CEST.
TEST(UtcToLocalTime, FollowsTheRulesOfTheDate) {
  struct Caso {
    const char* zona;
    const char* que;
    double utc;
    double esperado;
  };
  // Worked example: noon UTC on day -18095 minus the 0:14:44 offset is 11:45:16 local on the same
  // day. Written in the negative convention, that is -18095 minus the fraction. At 00:05 UTC on
  // 1899-12-30, the same offset gives 23:50:16 on 1899-12-29, which is -1 minus that time.
  const Caso casos[] = {
      {"Europe/Madrid", "1994-11-15 08:12:31 CET", 34653 + (8 * 3600 + 12 * 60 + 31) * kSegundo,
       34653 + (9 * 3600 + 12 * 60 + 31) * kSegundo},
      {"Europe/Madrid", "2023-07-01 12:00:00.250 CEST", 45108 + (12 * 3600 + 0.25) * kSegundo,
       45108 + (14 * 3600 + 0.25) * kSegundo},
      {"Europe/Madrid", "1850-06-15 12:00 LMT", -18095.5, -18095 - (11 * 3600 + 45 * 60 + 16) * kSegundo},
      {"Europe/Madrid", "1899-12-30 00:05 back into 1899-12-29", 300 * kSegundo,
       -1 - (23 * 3600 + 50 * 60 + 16) * kSegundo},
      {"UTC", "1994-11-15 08:12:31 unchanged", 34653 + (8 * 3600 + 12 * 60 + 31) * kSegundo,
       34653 + (8 * 3600 + 12 * 60 + 31) * kSegundo},
  };
  for (const Caso& c : casos) {
    // TZ is set for this iteration only. The object restores the previous zone at the end of the
    // loop body.
    prueba::ZonaLocal zona(c.zona);
    const double got = tk::UtcToLocalTime(c.utc);
    EXPECT_NEAR(got, c.esperado, 1e-9) << c.zona << ' ' << c.que << ": expected " << c.esperado << " got " << got;
  }
}

}  // namespace
