// The place picker on its own, over the tables beside the executable:
//   pickerdemo [--lang es|ca|fr|en] [--country CC] [--id N] [--search TEXT] [--out FILE.png]
// Without --out the window is shown modally and the choice printed; with it the window is
// photographed once its populations are loaded (and the population search has run) and the
// program ends. Settings live in a private temporary folder, never the user's.
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/form_poblacion.h"
#include "app/module_init.h"
#include "data/gui/edit_bd.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/process_format.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/desktop_open.h"
#include "toolkit/gui/message_box.h"
#include "toolkit/gui/translator.h"
#include "toolkit/img/qt_colors.h"

namespace {

void Espera(int ms) {
  QElapsedTimer reloj;
  reloj.start();
  while (reloj.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

int Uso() {
  std::fprintf(stderr,
               "usage: pickerdemo [--lang es|ca|fr|en] [--country CC] [--id N] [--search TEXT] [--out FILE.png]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string idioma, pais = "ES", busqueda, salida;
  int id = -1;
  for (int i = 1; i < argc; ++i) {
    const bool hayValor = i + 1 < argc;
    if (std::strcmp(argv[i], "--lang") == 0 && hayValor)
      idioma = argv[++i];
    else if (std::strcmp(argv[i], "--country") == 0 && hayValor)
      pais = argv[++i];
    else if (std::strcmp(argv[i], "--id") == 0 && hayValor)
      id = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--search") == 0 && hayValor)
      busqueda = argv[++i];
    else if (std::strcmp(argv[i], "--out") == 0 && hayValor)
      salida = argv[++i];
    else
      return Uso();
  }
  QApplication app(argc, argv);
  // The program's catalogues are named after Merivant, not after this tool.
  tk::FijaIdentidadPrograma("Merivant", tk::CarpetaPrograma());
  InicializaModulos();
  QTemporaryDir carpeta;
  if (!carpeta.isValid() || !tk::RegistraProgramaIni(carpeta.filePath("Merivant.ini").toStdString())) {
    std::fprintf(stderr, "pickerdemo: cannot make a private settings file\n");
    return 1;
  }
  tk::IniciaFormatoProceso();
  tk::RegistraResolvedorPaleta();
  tk::RegistraAbridorEscritorio();
  tk::InstalaTraductor();
  tk::RegistraVentanasMensajes();
  if (!tk::AplicaIdioma(idioma.empty() ? "es" : idioma)) {
    std::fprintf(stderr, "pickerdemo: no catalogue for %s in %s\n", idioma.c_str(), tk::CarpetaIdiomas().c_str());
    return 1;
  }

  TFormPoblacion ventana;
  ventana.PreparaPoblacion(pais, id);
  if (salida.empty()) {
    if (!busqueda.empty())
      QTimer::singleShot(600, &ventana, [&] { ventana.TxtBuscaPoblacion->setText(QString::fromStdString(busqueda)); });
    ventana.exec();
    if (ventana.Aceptado()) std::printf("%s %d\n", ventana.PaisResultado().c_str(), ventana.IDPoblacionResultado());
    return 0;
  }
  ventana.show();
  QElapsedTimer reloj;
  reloj.start();
  while (ventana.PaisCargadoLista() != pais && reloj.elapsed() < 5000) Espera(50);
  if (!busqueda.empty()) ventana.TxtBuscaPoblacion->setText(QString::fromStdString(busqueda));
  // The searches (100 and 200 ms) and the button glyphs (500 ms) settle.
  Espera(800);
  QPixmap foto;
  if (QScreen* pantalla = ventana.screen(); pantalla && QGuiApplication::platformName() != "offscreen") {
    const QRect marco = ventana.frameGeometry();
    foto = pantalla->grabWindow(0, marco.x(), marco.y(), marco.width(), marco.height());
  }
  if (foto.isNull()) foto = ventana.grab();
  if (!foto.save(QString::fromStdString(salida), "PNG")) {
    std::fprintf(stderr, "pickerdemo: cannot write %s\n", salida.c_str());
    return 1;
  }
  return 0;
}
