// An exception leaving an event handler: the OK/Abort box through the message seam.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <stdexcept>

#include "tests/support/test_support.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/application.h"

namespace {

// An object whose handler throws, as chart code may do inside a paint or click.
class Falla : public QObject {
 public:
  bool event(QEvent*) override { throw std::runtime_error("Fecha fuera de rango"); }
};

TEST(EntregaProtegida, ExceptionShownWithOkAndAbort) {
  struct Caso {
    const char* que;
    std::deque<int> respuestas;
    int codigoBucle;  // what a running event loop returns
  };
  const Caso casos[] = {
      {"OK goes on", {tk::mrOk}, 0},
      {"closing the box goes on", {}, 0},
      {"Abort ends the loops with code 1", {tk::mrAbort}, 1},
  };
  for (const Caso& c : casos) {
    prueba::Mensajes().Limpia();
    prueba::Mensajes().respuestas = c.respuestas;
    Falla objeto;
    QEvent evento(QEvent::User);
    bool entregado = true;
    QEventLoop bucle;
    QTimer::singleShot(0, &bucle, [&] {
      entregado = tk::EntregaProtegida([&] { return QCoreApplication::instance()->notify(&objeto, &evento); });
      // Still running after OK: end the loop ourselves.
      QTimer::singleShot(0, &bucle, [&] { bucle.exit(0); });
    });
    EXPECT_EQ(bucle.exec(), c.codigoBucle) << c.que;
    EXPECT_FALSE(entregado) << c.que;
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u) << c.que;
    const prueba::MensajeGrabado& m = prueba::Mensajes().mensajes[0];
    EXPECT_EQ(m.texto, "Fecha fuera de rango") << c.que;
    EXPECT_EQ(m.titulo, tk::NombrePrograma()) << c.que;
    ASSERT_EQ(m.botones.size(), 2u) << c.que;
    EXPECT_EQ(m.botones[0].titulo, "OK");
    EXPECT_EQ(m.botones[0].resultado, tk::mrOk);
    EXPECT_EQ(m.botones[1].titulo, "Abort");
    EXPECT_EQ(m.botones[1].resultado, tk::mrAbort);
  }
}

TEST(EntregaProtegida, AnyThrownValueAndNormalDelivery) {
  EXPECT_FALSE(tk::EntregaProtegida([]() -> bool { throw 42; }));
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, "Excepción desconocida");

  prueba::Mensajes().Limpia();
  EXPECT_TRUE(tk::EntregaProtegida([] { return true; }));
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
}

}  // namespace
