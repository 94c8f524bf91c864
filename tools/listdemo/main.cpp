// The saved-charts list on its own over a private saved-charts table of sample charts (names
// with accents, overlapping keywords) and the tables beside the executable:
//   listdemo [--lang es|ca|fr|en] [--keyword K] [--name TEXT] [--select NAME] [--out FILE.png]
// --keyword chooses K in the first keyword combo, --name types a name filter, --select
// selects a chart. Without --out the window is shown modally and the chosen chart's name (or
// "none") is printed; with it, the window is photographed and the program ends. Settings and
// the table live in a private temporary folder, never the user's.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/form_lista_cartas.h"
#include "app/module_init.h"
#include "astro/chart_records.h"
#include "astro/moment_place.h"
#include "astro/saved_charts.h"
#include "data/gui/list_box_bd.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/process_format.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/message_box.h"
#include "toolkit/gui/translator.h"
#include "toolkit/img/qt_colors.h"
#include "tools/demo_common/private_home.h"
#include "tools/demo_common/window_photo.h"

namespace {

int Uso() {
  std::fprintf(stderr,
               "usage: listdemo [--lang es|ca|fr|en] [--keyword K] [--name TEXT] [--select NAME] [--out FILE.png]\n");
  return 2;
}

struct Muestra {
  const char* nombre;
  const char* pais;
  int poblacion;
  int dia, mes, anyo, hora, minuto;
  const char* claves;
  const char* notas;
};

// Places of the shipped tables.
const Muestra kMuestras[] = {
    {"Ángela Muñoz", "ES", 3117735, 21, 6, 1985, 14, 30, "familia, trabajo", "Hora del registro civil."},
    {"José Ibáñez", "ES", 3128760, 3, 11, 1962, 7, 5, "familia", "Según su madre, al amanecer."},
    {"Émile Durand", "FR", 2988507, 14, 7, 1950, 23, 45, "amigos, música", ""},
    {"ana", "GB", 2643743, 1, 1, 2000, 0, 10, "amigos", "Año nuevo."},
    {"Zoë Tremblay", "CA", 6077243, 29, 2, 1976, 12, 0, "trabajo, música", "Bisiesto."},
    {"Bruno", "BR", 3448439, 30, 9, 1991, 18, 20, "", ""},
};

bool GuardaMuestras() {
  for (const Muestra& m : kMuestras) {
    astro::TDatosCarta D;
    astro::LimpiaDatosCarta(D);
    D.Nombre = m.nombre;
    D.Notas = m.notas;
    astro::SeparaClaves(D, m.claves);
    astro::THoraYLugar& H = D.HoraYLugar[astro::CNatal];
    astro::AsignaIDPais(H, m.pais);
    astro::AsignaIDPoblacion(H, m.poblacion);
    astro::AsignaFechaHoraOficial(
        H, tk::CombinaFechaHora(tk::CreaFecha(m.dia, m.mes, m.anyo, tk::kSinFecha), (m.hora * 60 + m.minuto) / 1440.0));
    if (!astro::GrabaCarta(-1, D)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string idioma = "es", clave, nombre, seleccion, salida;
  for (int i = 1; i < argc; ++i) {
    const bool hayValor = i + 1 < argc;
    if (std::strcmp(argv[i], "--lang") == 0 && hayValor)
      idioma = argv[++i];
    else if (std::strcmp(argv[i], "--keyword") == 0 && hayValor)
      clave = argv[++i];
    else if (std::strcmp(argv[i], "--name") == 0 && hayValor)
      nombre = argv[++i];
    else if (std::strcmp(argv[i], "--select") == 0 && hayValor)
      seleccion = argv[++i];
    else if (std::strcmp(argv[i], "--out") == 0 && hayValor)
      salida = argv[++i];
    else
      return Uso();
  }

  // The saved-charts table is kept in the user's data folder: point it at a private one.
  QTemporaryDir carpeta;
  if (!demo::ApuntaCasaPrivada("listdemo", carpeta)) return 1;
  QApplication app(argc, argv);
  if (!demo::IniciaProgramaPrivado("listdemo", carpeta, idioma)) return 1;
  if (!GuardaMuestras()) {
    std::fprintf(stderr, "listdemo: cannot save the sample charts\n");
    return 1;
  }

  TFormListaCartas lista;
  lista.RecargaLista();
  lista.show();
  if (!clave.empty()) lista.ComboClave[0]->setEditText(QString::fromStdString(clave));
  if (!nombre.empty()) {
    lista.TxtFiltroNombre->setText(QString::fromStdString(nombre));
    lista.TimerBuscarTimer();
  }
  for (int i = 0; i < lista.ListaCartas->count(); ++i)
    if (lista.ListaCartas->item(i)->text().toStdString() == seleccion) lista.ListaCartas->FijaItemIndex(i);

  if (salida.empty()) {
    lista.exec();
    if (lista.Aceptada) {
      astro::TDatosCarta D;
      astro::LeeCarta(lista.CartaElegida, D);
      std::printf("%s\n", D.Nombre.c_str());
    } else {
      std::printf("none\n");
    }
    return 0;
  }
  return demo::Fotografia("listdemo", &lista, salida.c_str()) ? 0 : 1;
}
