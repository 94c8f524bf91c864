// Test main for libraries on QtGui without widgets (images, fonts, painting).
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "tests/support/test_support.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  prueba::PreparaEntorno();
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
