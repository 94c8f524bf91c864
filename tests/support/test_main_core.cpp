// Test main for libraries without windows.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "tests/support/test_support.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  prueba::PreparaEntorno();
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
