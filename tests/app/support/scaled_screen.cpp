/*
 * Lets a test run under a scaled screen, and tests pictures for pixel doubling. EnPantallaEscalada
 * returns true when this process already has the wanted device-pixel ratio. Otherwise it reruns
 * the current test alone in a child process started with QT_SCALE_FACTOR set, and judges the child
 * by its exit and output. The marker variable sets the child apart, so a child whose ratio is
 * still wrong fails instead of starting children of its own. PixelesDoblados checks that each
 * aligned 2 x 2 block holds one colour.
 */
#include "tests/app/support/scaled_screen.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <string>

namespace prueba {

namespace {

// Set in the child, so a platform that does not scale fails instead of starting children.
constexpr const char* kMarcaHijo = "MERIVANT_PRUEBA_PANTALLA_ESCALADA";

}  // namespace

bool EnPantallaEscalada(double escala) {
  if (qGuiApp->devicePixelRatio() == escala) return true;
  if (std::getenv(kMarcaHijo)) {
    ADD_FAILURE() << "QT_SCALE_FACTOR=" << escala << " gives a device-pixel ratio of " << qGuiApp->devicePixelRatio();
    return false;
  }
  const ::testing::TestInfo* prueba = ::testing::UnitTest::GetInstance()->current_test_info();
  // For a test Suite.Name the child gets "--gtest_filter=Suite.Name", so it runs that test alone.
  const QString filtro = QString("--gtest_filter=%1.%2").arg(prueba->test_suite_name(), prueba->name());
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert("QT_SCALE_FACTOR", QString::number(escala));
  entorno.insert(kMarcaHijo, "1");
  QProcess hijo;
  hijo.setProcessEnvironment(entorno);
  hijo.setProcessChannelMode(QProcess::MergedChannels);
  hijo.start(QCoreApplication::applicationFilePath(), {filtro});
  // The child gets two minutes at most. On timeout it is killed and waited for again before its
  // merged output is read.
  const bool terminado = hijo.waitForFinished(120000);
  if (!terminado) hijo.kill();
  hijo.waitForFinished();
  const std::string salida = hijo.readAll().toStdString();
  EXPECT_TRUE(terminado) << "the child at scale " << escala << " did not end";
  EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit) << salida;
  EXPECT_EQ(hijo.exitCode(), 0) << salida;
  // An exit code of 0 would also come from a child that ran no test. The summary line shows that
  // exactly one test ran and passed.
  EXPECT_NE(salida.find("[  PASSED  ] 1 test."), std::string::npos) << salida;
  // Always false in the parent, so the caller stops and does not repeat the test's checks at the
  // wrong scale.
  return false;
}

bool PixelesDoblados(const QImage& imagen) {
  const QImage p = imagen.convertToFormat(QImage::Format_ARGB32);
  // Steps of 2 on both axes, and a trailing odd row or column is never checked. On a 5 x 3 image,
  // only the blocks at x 0 and 2 on row 0 are compared.
  for (int y = 0; y + 1 < p.height(); y += 2)
    for (int x = 0; x + 1 < p.width(); x += 2) {
      const QRgb c = p.pixel(x, y);
      if (p.pixel(x + 1, y) != c || p.pixel(x, y + 1) != c || p.pixel(x + 1, y + 1) != c) return false;
    }
  return true;
}

}  // namespace prueba
