// Test main for window code: a QApplication on the offscreen platform with the Fusion style,
// so sizes and palettes do not depend on the desktop the tests run on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>

#include "tests/support/test_support.h"

// Sanitizer settings live in the binary so they hold however the test is started.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:abort_on_error=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  prueba::PreparaEntorno();
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  return RUN_ALL_TESTS();
}
