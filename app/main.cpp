#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QScopeGuard>
#include <QScreen>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/form_menu_fuerzas.h"
#include "app/form_poblacion.h"
#include "app/nueva_version.h"
#include "app/program_start.h"
#include "app/start_failure.h"
#include "app/start_preload.h"
#include "data/gui/combo_bd.h"
#include "document/doc.h"
#include "toolkit/core/huge_pages.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/int_list.h"
#include "toolkit/core/language.h"
#include "toolkit/core/program.h"
#include "toolkit/core/version_info.h"
#include "toolkit/gui/application.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/message_box.h"

namespace {

// Set when a report of --export-reports could not be written: the run then ends with code 1.
bool informeNoEscrito = false;

// The report as a PDF file of the folder; its name and page count on stdout. A file that cannot
// be written is told on stdout, with the reason on stderr, instead of in a box nobody answers.
void EscribeInformePdf(doc::tDoc& d, const std::string& carpeta, const char* nombre) {
  tk::tListaEnteros paginas;
  for (int i = 0; i < d.PageCount(); ++i) paginas.Add(i);
  const std::string fichero = carpeta + "/" + nombre;
  bool escrito = false;
  try {
    escrito = d.GenPDF(fichero, /*OpenAfter=*/false, paginas, /*AskOverwrite=*/false, /*ShowProgress=*/false);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  }
  informeNoEscrito = informeNoEscrito || !escrito;
  std::printf("%s: %s, %d pages\n", escrito ? "report" : "cannot write report", fichero.c_str(), d.PageCount());
  std::fflush(stdout);
}

// Clicks the main window's button of that name, as the user would.
void Pulsa(TFormMenuFuerzas* principal, const char* boton) {
  if (auto* b = tk::FindControl<QAbstractButton>(principal, boton)) b->click();
}

void ExportaInformes(TFormMenuFuerzas* principal, const std::string& carpeta) {
  const char* nombre = "fuerzas.pdf";
  principal->MuestraDocumento = [&nombre, carpeta](doc::tDoc& d, const std::string&) {
    EscribeInformePdf(d, carpeta, nombre);
  };
  Pulsa(principal, "BotonInformeFuerzasPlanetarias");
  nombre = "natal.pdf";
  Pulsa(principal, "BotonInformeCartaNatal");
  principal->MuestraDocumento = nullptr;
}

// The "VmHWM:" line of /proc/self/status, without its name ("93884 kB").
std::string PicoMemoria() {
  std::ifstream estado("/proc/self/status");
  std::string linea;
  while (std::getline(estado, linea))
    if (linea.rfind("VmHWM:", 0) == 0) return linea.substr(linea.find_first_not_of(" \t", 6));
  return "unknown";
}

// The place picker as its button opens it, turned to `pais` by its country list, with that
// country's places loaded and the window painted.
void AbreSelectorLugar(TFormMenuFuerzas* principal, const std::string& pais) {
  const auto anterior = TFormMenuFuerzas::EjecutaDialogo;
  TFormMenuFuerzas::EjecutaDialogo = [pais, anterior](QDialog& d) {
    auto* selector = dynamic_cast<TFormPoblacion*>(&d);
    if (!selector) return anterior(d);
    d.show();
    QCoreApplication::processEvents();
    selector->PreparaPoblacion(pais, -1);
    selector->CargaPoblaciones();
    d.repaint();
    QCoreApplication::processEvents();
    std::printf("place picker: %s, %d places listed, VmHWM: %s\n", pais.c_str(), selector->ComboPoblacion->count(),
                PicoMemoria().c_str());
    std::fflush(stdout);
    d.hide();
    return static_cast<int>(QDialog::Rejected);
  };
  Pulsa(principal, "BotonPoblacion");
  TFormMenuFuerzas::EjecutaDialogo = anterior;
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

double MsDesde(std::chrono::steady_clock::time_point inicio) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
}

// Tells the time once the window's first paint has reached the screen, then closes it.
class TAcercaPintada : public QObject {
 public:
  TAcercaPintada(QDialog& ventana, std::chrono::steady_clock::time_point inicio)
      : FVentana(ventana), FInicio(inicio) {}
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (objeto != &FVentana || evento->type() != QEvent::Paint || FVisto) return false;
    FVisto = true;
    QTimer::singleShot(0, &FVentana, [this] {
      std::printf("about window painted: %.1f ms\n", MsDesde(FInicio));
      std::fflush(stdout);
      FVentana.done(QDialog::Rejected);
    });
    return false;
  }

 private:
  QDialog& FVentana;
  std::chrono::steady_clock::time_point FInicio;
  bool FVisto = false;
};

// The about window run for real until its first paint is on screen.
int MuestraAcerca(QDialog& d, std::chrono::steady_clock::time_point inicio) {
  TAcercaPintada vigia(d, inicio);
  d.installEventFilter(&vigia);
  const int r = d.exec();
  d.removeEventFilter(&vigia);
  return r;
}

// The options for timing and looking at the program (TLineaOrdenes): with any of them the modal
// windows are not waited for: each one that would open is named on stdout ("window:
// FormCreditsDonar") and left closed, and the new-version check asks no server. --show-about
// (with --quit-after-first-paint) shows the about window of a first run as the user gets it,
// over the wheel, prints the milliseconds from the start to its first paint on screen ("about
// window painted: 95.2 ms") and closes it.
void PreparaPrueba(const TLineaOrdenes& o, std::chrono::steady_clock::time_point inicio, QWidget* ventana) {
  auto* principal = dynamic_cast<TFormMenuFuerzas*>(ventana);
  if (!principal || !o.AlgunaDePrueba()) return;
  if (o.mostrarAstros) Pulsa(principal, "BotonExpandirAstrosMostrar");
  if (o.salirTrasPintar && !o.pais) {
    principal->AlPintarCarta = [inicio] {
      std::printf("first paint: %.1f ms\n", MsDesde(inicio));
      std::fflush(stdout);
    };
  }
  // Once the start is over: the about window of a first run has been named (or shown).
  principal->AlTerminarArranque = [o, principal] {
    if (o.pais) {
      AbreSelectorLugar(principal, o.pais);
      principal->close();
      return;
    }
    if (o.salirTrasPintar) {
      principal->close();
      return;
    }
    // The button glyphs are rescaled 500 ms after showing.
    QTimer::singleShot(800, principal, [o, principal] {
      if (o.foto) Fotografia(principal, o.foto);
      if (o.informes) ExportaInformes(principal, o.informes);
      principal->close();
    });
  };
}

}  // namespace

int main(int argc, char** argv) {
  // Before the tables and pictures are allocated.
  tk::PaginasGrandesMonticulo();
  const auto inicio = std::chrono::steady_clock::now();
  const TLineaOrdenes prueba = LeeLineaOrdenes(argc, argv);
  switch (prueba.accion) {
    case TLineaOrdenes::TAccion::Error:
      std::fprintf(stderr, "merivant: %s\nTry 'merivant --help' for the options.\n", prueba.error.c_str());
      return 2;
    case TLineaOrdenes::TAccion::Ayuda:
      std::fputs(TextoAyudaLineaOrdenes().c_str(), stdout);
      return 0;
    case TLineaOrdenes::TAccion::Version:
      // All four parts, untrimmed: "Merivant 1.0.0.648".
      std::printf("%s %s\n", tk::NombrePrograma().c_str(), tk::AppVersionString({.recorta = false}).c_str());
      return 0;
    case TLineaOrdenes::TAccion::Arrancar: break;
  }
  if (prueba.momento && !FijaRelojEn(prueba.momento)) {
    std::fprintf(stderr, "--at: not a moment YYYY-MM-DDTHH:MM: %s\n", prueba.momento);
    return 2;
  }
  if (prueba.AlgunaDePrueba() || prueba.salirTrasMostrar) {
    TFormMenuFuerzas::EjecutaDialogo = [acerca = prueba.mostrarAcerca, inicio](QDialog& d) {
      std::printf("window: %s\n", d.objectName().toUtf8().constData());
      std::fflush(stdout);
      if (acerca && d.objectName() == "FormCreditsDonar") return MuestraAcerca(d, inicio);
      return static_cast<int>(QDialog::Rejected);
    };
    // Test runs stay off the network: the new-version check gets no answer, as when offline.
    FijaConsultaFechaWeb([](const std::string&, double&) { return false; });
  }
  std::optional<std::string> fallo;
  std::optional<tk::ErrorCarpetaIni> sinCarpeta;
  std::optional<TPrecargaArranque> precarga;
  try {
    // A second copy ends here, silently and successfully.
    if (!PreparaArranque()) return 0;
  } catch (const tk::ErrorCarpetaIni& e) {
    fallo = e.what();
    sinCarpeta = e;
  } catch (const std::exception& e) {
    fallo = e.what();
  } catch (...) {
    fallo = "Excepción desconocida";
  }
  // No setting names a language for a start without a settings folder: the system's says why.
  if (sinCarpeta && tk::AplicaIdioma(tk::IdiomaSistemaCorto())) fallo = sinCarpeta->Texto();
  if (!fallo) precarga.emplace();
  // On stderr first: without a display the application object cannot be made.
  if (fallo) std::fprintf(stderr, "%s\n", fallo->c_str());
  tk::TAplicacion aplicacion(argc, argv);
  // The first wheel collects the glyph files through it; what is not collected goes before the
  // application object, as every picture does.
  const auto terminaPrecarga = qScopeGuard([&precarga] { precarga.reset(); });
  if (precarga) precarga->Entrega();
  // The menu entry installed as org.merivant.Merivant.desktop: on Wayland its icon and name go
  // with the windows.
  QGuiApplication::setDesktopFileName("org.merivant.Merivant");
  if (fallo) {
    // Started from the desktop, nobody reads stderr: the platform box says why.
    tk::RegistraVentanasMensajes();
    return InformaFalloArranque(*fallo);
  }
  // For the install test: a full start and a normal quit once the main window is shown and the
  // events waiting then are handled; quit closes every window as the user would.
  std::function<void(QWidget*)> alMostrar;
  if (prueba.salirTrasMostrar)
    alMostrar = [](QWidget*) { QTimer::singleShot(0, qApp, &QCoreApplication::quit); };
  try {
    const int codigo = EjecutaVentanaPrincipal([&](QWidget* ventana) {
      if (alMostrar) alMostrar(ventana);
      PreparaPrueba(prueba, inicio, ventana);
    });
    return informeNoEscrito ? 1 : codigo;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    QMessageBox::critical(nullptr, QString::fromStdString(tk::NombrePrograma()), QString::fromUtf8(e.what()));
    return 1;
  } catch (...) {
    std::fprintf(stderr, "Excepción desconocida\n");
    return 1;
  }
}
