// Test main for libraries without windows.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "tests/support/test_support.h"

// Sanitizer settings live in the binary so they hold however the test is started.
extern "C" const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  prueba::PreparaEntorno();
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
