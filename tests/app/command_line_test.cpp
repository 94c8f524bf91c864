#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Accion = TLineaOrdenes::Accion;

TLineaOrdenes Lee(std::vector<const char*> argumentos) {
  argumentos.insert(argumentos.begin(), "Merivant");
  return LeeLineaOrdenes(static_cast<int>(argumentos.size()), argumentos.data());
}

const char* NombreAccion(Accion a) {
  switch (a) {
    case Accion::Arrancar: return "start";
    case Accion::Ayuda: return "help";
    case Accion::Version: return "version";
    case Accion::Error: return "error";
  }
  return "?";
}

// Qt's options as its documentation lists them (QGuiApplication, QApplication), with one dash
// or two; ours as the manual page lists them.
TEST(LineaOrdenes, HelpVersionOursAndQtsAreTakenAnythingElseIsNamed) {
  struct Caso {
    std::vector<const char*> argumentos;
    Accion accion;
    const char* error;
  };
  const Caso casos[] = {
      {{}, Accion::Arrancar, ""},
      {{"--help"}, Accion::Ayuda, ""},
      {{"-h"}, Accion::Ayuda, ""},
      {{"--version"}, Accion::Version, ""},
      {{"-v"}, Accion::Version, ""},
      {{"--version", "--help"}, Accion::Ayuda, ""},
      {{"--quit-after-show"}, Accion::Arrancar, ""},
      {{"--at", "1984-07-09T21:05", "--screenshot", "a.png", "--show-bodies"}, Accion::Arrancar, ""},
      {{"--export-reports", "dir", "--open-place-picker", "US", "--quit-after-first-paint", "--show-about"},
       Accion::Arrancar, ""},
      {{"-platform", "offscreen", "--version"}, Accion::Version, ""},
      {{"--platform", "xcb"}, Accion::Arrancar, ""},
      {{"-style", "fusion", "-style=fusion", "--stylesheet=s.qss", "-stylesheet", "s.qss"}, Accion::Arrancar, ""},
      {{"-display", ":0", "-qwindowgeometry", "800x600+0+0", "-qwindowtitle", "T", "-qwindowicon", "i.png"},
       Accion::Arrancar, ""},
      {{"-platformtheme", "gtk3", "-platformpluginpath", "/p", "-plugin", "evdevtouch", "-session", "s"},
       Accion::Arrancar, ""},
      {{"-reverse", "-widgetcount", "-qmljsdebugger=port:1234", "-geometry", "100x100"}, Accion::Arrancar, ""},
      // A value is taken as it comes, even when it starts with a dash.
      {{"--screenshot", "--show-bodies"}, Accion::Arrancar, ""},
      {{"--frobnicate"}, Accion::Error, "unknown option '--frobnicate'"},
      {{"-x", "--help"}, Accion::Error, "unknown option '-x'"},
      {{"--help", "--verbose"}, Accion::Error, "unknown option '--verbose'"},
      {{"--versión"}, Accion::Error, "unknown option '--versión'"},
      {{"-platform=xcb"}, Accion::Error, "unknown option '-platform=xcb'"},
      {{"-qmljsdebugger"}, Accion::Error, "unknown option '-qmljsdebugger'"},
      {{"-"}, Accion::Error, "unexpected argument '-'"},
      {{"chart.txt"}, Accion::Error, "unexpected argument 'chart.txt'"},
      {{"--at"}, Accion::Error, "option '--at' needs a value"},
      {{"--screenshot"}, Accion::Error, "option '--screenshot' needs a value"},
      {{"-platform"}, Accion::Error, "option '-platform' needs a value"},
  };
  for (const Caso& c : casos) {
    std::string linea;
    for (const char* a : c.argumentos) linea += std::string(" ") + a;
    const TLineaOrdenes o = Lee(c.argumentos);
    EXPECT_STREQ(NombreAccion(o.accion), NombreAccion(c.accion)) << "Merivant" << linea;
    EXPECT_EQ(o.error, c.error) << "Merivant" << linea;
  }
}

TEST(LineaOrdenes, ValuesGoToTheirOptions) {
  const TLineaOrdenes o = Lee({"-platform", "offscreen", "--at", "2000-01-01T00:00", "--screenshot", "s.png",
                               "--export-reports", "out", "--open-place-picker", "FR", "--show-bodies"});
  EXPECT_STREQ(o.momento, "2000-01-01T00:00");
  EXPECT_STREQ(o.foto, "s.png");
  EXPECT_STREQ(o.informes, "out");
  EXPECT_STREQ(o.pais, "FR");
  EXPECT_TRUE(o.mostrarAstros);
  EXPECT_FALSE(o.salirTrasMostrar);
  EXPECT_TRUE(o.AlgunaDePrueba());
  EXPECT_FALSE(Lee({"--quit-after-show", "-style", "fusion"}).AlgunaDePrueba());
}

}  // namespace
