// Test main for libraries on QtGui without widgets (images, fonts, painting).
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "tests/support/test_support.h"

// Sanitizer settings live in the binary so they hold however the test is started.
extern "C" const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
// OpenSSL, loaded by Qt's TLS backend for the https tests, keeps per-thread and global state
// it frees only at its own exit handlers; whether that has run when the leak check does
// depends on thread timing, so its allocations are not ours to report.
extern "C" const char* __lsan_default_suppressions() { return "leak:libcrypto.so\nleak:libssl.so\n"; }

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  prueba::PreparaEntorno();
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
