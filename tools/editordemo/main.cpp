// The chart editor, or its offset dialog, on its own over the tables beside the executable:
//   editordemo [--lang es|ca|fr|en] editor|offset [--manual] [--out FILE.png]
// The editor holds a sample chart at Madrid in save mode; --manual gives it a manual offset.
// Without --out the window is shown modally; with it, it is photographed and the program ends.
// Settings and the saved-charts table live in a private temporary folder, never the user's.
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/form_editar_carta.h"
#include "app/form_gestion_offset_manual.h"
#include "app/module_init.h"
#include "astro/chart_records.h"
#include "astro/moment_place.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/process_format.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/message_box.h"
#include "toolkit/gui/translator.h"
#include "toolkit/img/qt_colors.h"
#include "tools/demo_common/private_home.h"

namespace {

void Espera(int ms) {
  QElapsedTimer reloj;
  reloj.start();
  while (reloj.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

int Uso() {
  std::fprintf(stderr, "usage: editordemo [--lang es|ca|fr|en] editor|offset [--manual] [--out FILE.png]\n");
  return 2;
}

bool Fotografia(QWidget& w, const std::string& salida) {
  Espera(800);  // the button glyphs are rescaled 500 ms after showing
  QPixmap foto;
  if (QScreen* pantalla = w.screen(); pantalla && QGuiApplication::platformName() != "offscreen") {
    const QRect marco = w.frameGeometry();
    foto = pantalla->grabWindow(0, marco.x(), marco.y(), marco.width(), marco.height());
  }
  if (foto.isNull()) foto = w.grab();
  return foto.save(QString::fromStdString(salida), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  std::string idioma = "es", modo, salida;
  bool manual = false;
  for (int i = 1; i < argc; ++i) {
    const bool hayValor = i + 1 < argc;
    if (std::strcmp(argv[i], "--lang") == 0 && hayValor)
      idioma = argv[++i];
    else if (std::strcmp(argv[i], "--out") == 0 && hayValor)
      salida = argv[++i];
    else if (std::strcmp(argv[i], "--manual") == 0)
      manual = true;
    else if (modo.empty() && (std::strcmp(argv[i], "editor") == 0 || std::strcmp(argv[i], "offset") == 0))
      modo = argv[i];
    else
      return Uso();
  }
  if (modo.empty()) return Uso();

  // The saved-charts table is kept in the user's data folder: point it at a private one.
  QTemporaryDir carpeta;
  if (!demo::ApuntaCasaPrivada("editordemo", carpeta)) return 1;
  QApplication app(argc, argv);
  if (!demo::IniciaProgramaPrivado("editordemo", carpeta, idioma)) return 1;

  if (modo == "offset") {
    TFormGestionOffsetManual dialogo;
    dialogo.FijaModoOffset(manual);
    if (salida.empty()) {
      dialogo.exec();
      std::printf("%s\n", dialogo.OffsetManual() ? "manual" : "automatic");
      return 0;
    }
    dialogo.show();
    if (!Fotografia(dialogo, salida)) {
      std::fprintf(stderr, "editordemo: cannot write %s\n", salida.c_str());
      return 1;
    }
    return 0;
  }

  astro::TDatosCarta datos;
  astro::LimpiaDatosCarta(datos);
  datos.Nombre = "Carta de ejemplo";
  datos.Notas = "Hora del registro civil.";
  astro::SeparaClaves(datos, "familia, amigos");
  astro::THoraYLugar& H = datos.HoraYLugar[astro::CNatal];
  astro::AsignaIDPais(H, "ES");
  astro::AsignaIDPoblacion(H, 3117735);  // Madrid
  astro::AsignaFechaHoraOficial(H, tk::CombinaFechaHora(tk::CreaFecha(21, 6, 1985, tk::kSinFecha), 14.5 / 24));
  if (manual) {
    astro::AsignaOffsetManual(H, true);
    astro::AsignaOffsetVerano(H, 0);
    astro::AsignaOffsetEstandar(H, 2.5);
  }
  TFormEditarCarta editor;
  editor.CargaDatosCarta(datos, TFormEditarCarta::kModoGuardar);
  if (salida.empty()) {
    editor.exec();
    std::printf("%s\n", editor.Guardada() ? "saved" : "not saved");
    return 0;
  }
  editor.show();
  if (!Fotografia(editor, salida)) {
    std::fprintf(stderr, "editordemo: cannot write %s\n", salida.c_str());
    return 1;
  }
  return 0;
}
