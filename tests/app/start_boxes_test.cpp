// The real message boxes and progress windows are in force while the main window runs, plain
// boxes use the own window once it exists, and the earlier handlers come back at the end.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <QDialog>

#include "app/form_menu_fuerzas.h"
#include "app/nueva_version.h"
#include "app/program_start.h"
#include "tests/support/test_support.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/program.h"
#include "toolkit/core/progress.h"
#include "toolkit/gui/message_box.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/gui/progress_window.h"

namespace {

TEST(ArranqueCajas, HandlersFollowTheMainWindow) {
  ASSERT_EQ(tk::VentanaPrincipal(), nullptr);
  // The settings of the test's own home, not a file beside the test program.
  ASSERT_TRUE(tk::IniciaIni(""));
  bool mensajesReales = false;
  bool progresoReal = false;
  QWidget* principalVista = nullptr;
  QWidget* duenoVisto = nullptr;
  // The first run's about window is left closed; the version check asks nobody.
  TFormMenuFuerzas::EjecutaDialogo = [](QDialog&) { return 0; };
  FijaConsultaFechaWeb([](const std::string&, double&) { return false; });
  const int codigo = EjecutaVentanaPrincipal([&](QWidget* principal) {
    mensajesReales = dynamic_cast<tk::TManejadorMensajesVentanas*>(&tk::ManejadorMensajesActual()) != nullptr;
    progresoReal = dynamic_cast<tk::TManejadorProgresoVentanas*>(&tk::ManejadorProgresoActual()) != nullptr;
    principalVista = tk::VentanaPrincipal();
    QTimer::singleShot(0, principal, [&, principal] {
      // A plain box now opens the own window over the main window; any other modal window
      // is closed after 5 s so that the test cannot hang.
      auto* espera = new QTimer(principal);
      int vueltas = 0;
      QObject::connect(espera, &QTimer::timeout, espera, [&, espera]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* v = dynamic_cast<tk::TFormMsgAlUsuario*>(modal)) {
          espera->stop();
          duenoVisto = v->parentWidget();
          v->Boton(1)->click();
        } else if (modal && ++vueltas > 500) {
          espera->stop();
          modal->close();
        }
      });
      espera->start(10);
      tk::MsgInfo("Carta guardada");
      principal->close();
    });
  });
  TFormMenuFuerzas::EjecutaDialogo = nullptr;
  FijaConsultaFechaWeb({});
  // The quit the last window posts once the loop has already ended would end the next
  // test's first modal loop at once.
  QCoreApplication::removePostedEvents(nullptr, QEvent::Quit);
  EXPECT_EQ(codigo, 0);
  EXPECT_TRUE(mensajesReales);
  EXPECT_TRUE(progresoReal);
  EXPECT_NE(principalVista, nullptr);
  EXPECT_EQ(duenoVisto, principalVista) << "the box is owned by the main window";
  EXPECT_EQ(&tk::ManejadorMensajesActual(), &prueba::Mensajes()) << "the recorder is back";
  EXPECT_EQ(&tk::ManejadorProgresoActual(), &prueba::Progreso());
  EXPECT_EQ(tk::VentanaPrincipal(), nullptr) << "the main window is gone";
  tk::ReiniciaRutaIni();
  EXPECT_FALSE(std::filesystem::exists(tk::CarpetaPrograma() + tk::NombrePrograma() + ".ini"))
      << "nothing written beside the program";
}

}  // namespace
