// griddemo: a window holding a TGridBD over a small product table (written to a temporary
// folder), sorted by date (newest first) and name, with detail controls, a total and the record-count label,
// written to PNG.
//   griddemo [--lang <code>] <out.png> [--modified]
// --modified changes the current record's name in its detail edit first, so the indicator
// shows the modified-row picture.

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "data/core/ram_table.h"
#include "data/gui/edit_bd.h"
#include "data/gui/grid_bd.h"
#include "data/gui/simple_controls_bd.h"
#include "toolkit/core/language.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/translator.h"
#include "tools/demo_common/language_option.h"

namespace {

// Rows are tab-separated and end in CRLF. Prices use a decimal comma and dates are day/month/year.
// Row 5 leaves its date empty, and the names mix accents and letter case, so the sort order shows
// how these cases fall.
const char* const kProductos =
    "ID(*int)\tNombre\tPrecio(real)\tAlta(date)\tActivo(bool)\r\n"
    "1\tCafé molido\t4,5\t31/12/1999\t1\r\n"
    "2\tagua mineral\t0,8\t01/01/2000\t0\r\n"
    "3\tBollo\t1,25\t15/06/2021\t1\r\n"
    "4\tÁrnica\t7\t02/02/2002\t1\r\n"
    "5\tZumo de naranja\t2,1\t\t0\r\n"
    "6\tmiel\t6,75\t11/11/2011\t1\r\n";

// Keeps handling events, up to 20 ms per pass, until `ms` milliseconds have gone by, so that
// layout, painting and timers run before the picture is taken.
void Espera(int ms) {
  QElapsedTimer espera;
  espera.start();
  while (espera.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Returns 0, or 1 when the PNG cannot be saved. The temporary folder, and the table file inside
// it, are removed when this function returns.
int Muestra(const char* png, bool modificada) {
  QTemporaryDir carpeta;
  const std::string ruta = carpeta.filePath("productos.txt").toStdString();
  // Binary mode keeps the literal's CRLF endings as they are.
  std::ofstream(ruta, std::ios::binary) << kProductos;
  bd::tTablaRAM tabla("productos", ruta, "", bd::bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);

  QWidget ventana;
  ventana.setObjectName("FormProductos");
  auto* rejilla = new QGridLayout(&ventana);
  auto* grid = new bd::TGridBD(&ventana);
  grid->setObjectName("GridProductos");
  rejilla->addWidget(grid, 0, 0, 1, 3);
  auto* nombre = new bd::TEditBD(&ventana);
  nombre->setObjectName("bd_Nombre");
  rejilla->addWidget(nombre, 1, 0);
  auto* precio = new bd::TEditBD(&ventana);
  precio->setObjectName("bd1_Precio");
  rejilla->addWidget(precio, 1, 1);
  auto* activo = new bd::TCheckBoxBD(&ventana);
  activo->setObjectName("bd_Activo");
  activo->setText("Activo");
  rejilla->addWidget(activo, 1, 2);
  auto* total = new QLabel(&ventana);
  total->setObjectName("LblTotal");
  rejilla->addWidget(total, 2, 0);
  auto* cuenta = new QLabel(&ventana);
  cuenta->setObjectName("EtqNumRegs");
  rejilla->addWidget(cuenta, 2, 2, Qt::AlignRight);

  grid->AsignaTabla(-1, &tabla, /*automatico=*/true, /*conNumFila=*/true);
  grid->Resumenes = {{total, tabla.IndiceCampo("Precio"), -1, bd::tTipoResumen::Suma, "#,##0.00 €", ""}};
  // Two sort keys, with the first one winning: column 5 descending, and ties broken by column 3
  // ascending.
  grid->PonOrden(5, bd::tSentidoOrden::Descendente, 3, bd::tSentidoOrden::Ascendente);
  grid->Refresca();
  // The current cell is chosen after sorting, so the --modified edit changes the record that now
  // sits on the third row.
  grid->setCurrentCell(2, 3);
  if (modificada) nombre->setText("Bollo de crema");
  // The window is made as wide as all the columns plus 30 px.
  ventana.resize(grid->horizontalHeader()->length() + 30, 300);
  ventana.show();
  Espera(300);
  QPixmap foto;
  // A screen grab of the frame geometry takes in the window decorations. If it fails, or the
  // platform is offscreen, the widget renders itself instead.
  if (QScreen* pantalla = ventana.screen()) {
    const QRect marco = ventana.frameGeometry();
    foto = pantalla->grabWindow(0, marco.x(), marco.y(), marco.width(), marco.height());
  }
  if (foto.isNull() || QGuiApplication::platformName() == "offscreen") foto = ventana.grab();
  if (!foto.save(QString::fromLocal8Bit(png), "PNG")) {
    std::fprintf(stderr, "griddemo: cannot write %s\n", png);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argcQt, char** argvQt) {
  QApplication app(argcQt, argvQt);
  tk::InstalaTraductor();
  // The language option is read from copies of the arguments, so QApplication, which keeps a
  // reference to argcQt, still sees its own values.
  int argc = argcQt;
  char** argv = argvQt;
  if (!demo::TomaOpcionIdioma("griddemo", argc, argv)) return 1;
  if (argc == 2 || (argc == 3 && std::strcmp(argv[2], "--modified") == 0)) return Muestra(argv[1], argc == 3);
  std::fprintf(stderr, "usage: griddemo [--lang <code>] <out.png> [--modified]\n");
  return 2;
}
