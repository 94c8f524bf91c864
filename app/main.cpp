#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "app/form_menu_fuerzas.h"
#include "app/program_start.h"
#include "app/start_failure.h"
#include "toolkit/core/huge_pages.h"
#include "toolkit/core/program.h"
#include "toolkit/core/version_info.h"
#include "toolkit/gui/application.h"
#include "toolkit/gui/message_box.h"

namespace {

bool TieneOpcion(int argc, char** argv, const char* opcion) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], opcion) == 0) return true;
  return false;
}

// Options for timing and looking at the program: --quit-after-first-paint prints the
// milliseconds from the start to the first wheel on screen and ends; --screenshot FILE saves
// the window (with --show-bodies, the body list opened) once the wheel is shown and ends.
struct TOpcionesPrueba {
  bool salirTrasPintar = false;
  const char* foto = nullptr;
  bool mostrarAstros = false;
};

TOpcionesPrueba LeeOpcionesPrueba(int argc, char** argv) {
  TOpcionesPrueba o;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quit-after-first-paint") == 0) o.salirTrasPintar = true;
    if (std::strcmp(argv[i], "--show-bodies") == 0) o.mostrarAstros = true;
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) o.foto = argv[++i];
  }
  return o;
}

void Fotografia(QWidget* w, const char* png) {
  QPixmap foto;
  if (QScreen* pantalla = w->screen(); pantalla && QGuiApplication::platformName() != "offscreen") {
    const QRect marco = w->frameGeometry();
    foto = pantalla->grabWindow(0, marco.x(), marco.y(), marco.width(), marco.height());
  }
  if (foto.isNull()) foto = w->grab();
  if (!foto.save(QString::fromLocal8Bit(png), "PNG")) std::fprintf(stderr, "cannot write %s\n", png);
}

void PreparaPrueba(const TOpcionesPrueba& o, std::chrono::steady_clock::time_point inicio, QWidget* ventana) {
  auto* principal = dynamic_cast<TFormMenuFuerzas*>(ventana);
  if (!principal || (!o.salirTrasPintar && !o.foto)) return;
  if (o.mostrarAstros) principal->BotonExpandirAstrosMostrarClick();
  principal->AlPintarCarta = [o, inicio, principal] {
    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    if (o.salirTrasPintar) {
      std::printf("first paint: %.1f ms\n", ms);
      std::fflush(stdout);
      principal->close();
      return;
    }
    // The button glyphs are rescaled 500 ms after showing.
    QTimer::singleShot(800, principal, [o, principal] {
      Fotografia(principal, o.foto);
      principal->close();
    });
  };
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything is allocated: it may start the process again.
  tk::ArrancaConPaginasGrandes(argv);
  const auto inicio = std::chrono::steady_clock::now();
  const TOpcionesPrueba prueba = LeeOpcionesPrueba(argc, argv);
  if (TieneOpcion(argc, argv, "--version")) {
    // All four parts, untrimmed: "Merivant 1.0.0.0".
    std::printf("%s %s\n", tk::NombrePrograma().c_str(), tk::AppVersionString(true, true, true, true, false).c_str());
    return 0;
  }
  std::optional<std::string> fallo;
  try {
    // A second copy ends here, silently and successfully.
    if (!PreparaArranque()) return 0;
  } catch (const std::exception& e) {
    fallo = e.what();
  } catch (...) {
    fallo = "Excepción desconocida";
  }
  // On stderr first: without a display the application object cannot be made.
  if (fallo) std::fprintf(stderr, "%s\n", fallo->c_str());
  tk::TAplicacion aplicacion(argc, argv);
  // The menu entry installed as merivant.desktop: on Wayland its icon and name go with the windows.
  QGuiApplication::setDesktopFileName("merivant");
  if (fallo) {
    // Started from the desktop, nobody reads stderr: the platform box says why.
    tk::RegistraVentanasMensajes();
    return InformaFalloArranque(*fallo);
  }
  // For the install test: a full start and a normal quit once the main window is shown and the
  // events waiting then are handled; quit closes every window as the user would.
  std::function<void(QWidget*)> alMostrar;
  if (TieneOpcion(argc, argv, "--quit-after-show"))
    alMostrar = [](QWidget*) { QTimer::singleShot(0, qApp, &QCoreApplication::quit); };
  try {
    return EjecutaVentanaPrincipal([&](QWidget* ventana) {
      if (alMostrar) alMostrar(ventana);
      PreparaPrueba(prueba, inicio, ventana);
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    QMessageBox::critical(nullptr, QString::fromStdString(tk::NombrePrograma()), QString::fromUtf8(e.what()));
    return 1;
  } catch (...) {
    std::fprintf(stderr, "Excepción desconocida\n");
    return 1;
  }
}
