// A fatal error without a window layer: title, CR LF and text on stderr, then the process ends
// with a failure code, never 0.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "toolkit/core/messages.h"

namespace {

TEST(ErrorFatalConsolaDeathTest, StderrThenExitCodeOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // The default handler, not the test recorder.
        tk::RegistraManejadorMensajes(nullptr);
        tk::ErrorFatal("La tabla [paises] no tiene clave primaria", "Error");
      },
      ::testing::ExitedWithCode(1), "Error\r\nLa tabla \\[paises\\] no tiene clave primaria");
}

}  // namespace
