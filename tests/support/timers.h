#pragma once
// Timers driven by the tests: a time-out delivered at once instead of after its interval.

#include <gtest/gtest.h>

#include <QMetaObject>
#include <QTimer>

namespace prueba {

// A running timer's time-out, delivered now; fails, delivering nothing, when the timer is not
// running. A repeating timer keeps running unless its own slots stop it.
inline ::testing::AssertionResult DisparaTemporizador(QTimer* temporizador) {
  if (!temporizador) return ::testing::AssertionFailure() << "no timer";
  if (!temporizador->isActive())
    return ::testing::AssertionFailure() << temporizador->objectName().toStdString() << " is not running";
  // As QTimer does: a single-shot timer has stopped by the time its time-out is delivered.
  if (temporizador->isSingleShot()) temporizador->stop();
  if (!QMetaObject::invokeMethod(temporizador, "timeout", Qt::DirectConnection))
    return ::testing::AssertionFailure() << "timeout() could not be invoked";
  return ::testing::AssertionSuccess();
}

}  // namespace prueba
