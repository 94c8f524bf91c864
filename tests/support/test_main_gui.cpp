// Test main for window code: a QApplication on the offscreen platform with the Fusion style,
// so sizes and palettes do not depend on the desktop the tests run on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>

#include "tests/support/test_support.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  prueba::PreparaEntorno();
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  return RUN_ALL_TESTS();
}
