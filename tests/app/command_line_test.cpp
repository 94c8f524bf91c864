/*
 * Feeds argument lists to LeeLineaOrdenes and checks the action it picks, the error text it gives
 * and which fields the option values land in. Lee adds a program name in front so each case lists
 * only the real arguments. NombreAccion turns an action into a word so that a mismatch prints
 * readably. One table covers help and version, the program's own options, and the toolkit's
 * options with a separate value or '=', plus the errors for unknown options, bare arguments and
 * missing values.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TAccion = TLineaOrdenes::TAccion;

// The vector is taken by value, so inserting the program name changes only this copy; argc is the
// size after the insert.
TLineaOrdenes Lee(std::vector<const char*> argumentos) {
  argumentos.insert(argumentos.begin(), "Merivant");
  return LeeLineaOrdenes(static_cast<int>(argumentos.size()), argumentos.data());
}

// Returns "?" for a value outside the four actions.
const char* NombreAccion(TAccion a) {
  switch (a) {
    case TAccion::Arrancar: return "start";
    case TAccion::Ayuda: return "help";
    case TAccion::Version: return "version";
    case TAccion::Error: return "error";
  }
  return "?";
}

// Qt's options as its documentation lists them (QGuiApplication, QApplication), with one dash
// or two; ours as the manual page lists them.
TEST(LineaOrdenes, HelpVersionOursAndQtsAreTakenAnythingElseIsNamed) {
  struct Caso {
    std::vector<const char*> argumentos;
    TAccion accion;
    const char* error;
  };
  // Help wins over version in either order, but an unknown option still gives an error even after
  // help, and the first bad argument is the one named. "-style=fusion" is taken while
  // "-platform=xcb" is not, and "-qmljsdebugger" is accepted only with its '=' value.
  const Caso casos[] = {
      {{}, TAccion::Arrancar, ""},
      {{"--help"}, TAccion::Ayuda, ""},
      {{"-h"}, TAccion::Ayuda, ""},
      {{"--version"}, TAccion::Version, ""},
      {{"-v"}, TAccion::Version, ""},
      {{"--version", "--help"}, TAccion::Ayuda, ""},
      {{"--quit-after-show"}, TAccion::Arrancar, ""},
      {{"--at", "1984-07-09T21:05", "--screenshot", "a.png", "--show-bodies"}, TAccion::Arrancar, ""},
      {{"--export-reports", "dir", "--open-place-picker", "US", "--quit-after-first-paint", "--show-about"},
       TAccion::Arrancar, ""},
      {{"-platform", "offscreen", "--version"}, TAccion::Version, ""},
      {{"--platform", "xcb"}, TAccion::Arrancar, ""},
      {{"-style", "fusion", "-style=fusion", "--stylesheet=s.qss", "-stylesheet", "s.qss"}, TAccion::Arrancar, ""},
      {{"-display", ":0", "-qwindowgeometry", "800x600+0+0", "-qwindowtitle", "T", "-qwindowicon", "i.png"},
       TAccion::Arrancar, ""},
      {{"-platformtheme", "gtk3", "-platformpluginpath", "/p", "-plugin", "evdevtouch", "-session", "s"},
       TAccion::Arrancar, ""},
      {{"-reverse", "-widgetcount", "-qmljsdebugger=port:1234", "-geometry", "100x100"}, TAccion::Arrancar, ""},
      // A value is taken as it comes, even when it starts with a dash.
      {{"--screenshot", "--show-bodies"}, TAccion::Arrancar, ""},
      {{"--frobnicate"}, TAccion::Error, "unknown option '--frobnicate'"},
      {{"-x", "--help"}, TAccion::Error, "unknown option '-x'"},
      {{"--help", "--verbose"}, TAccion::Error, "unknown option '--verbose'"},
      {{"--versión"}, TAccion::Error, "unknown option '--versión'"},
      {{"-platform=xcb"}, TAccion::Error, "unknown option '-platform=xcb'"},
      {{"-qmljsdebugger"}, TAccion::Error, "unknown option '-qmljsdebugger'"},
      {{"-"}, TAccion::Error, "unexpected argument '-'"},
      {{"chart.txt"}, TAccion::Error, "unexpected argument 'chart.txt'"},
      {{"--at"}, TAccion::Error, "option '--at' needs a value"},
      {{"--screenshot"}, TAccion::Error, "option '--screenshot' needs a value"},
      {{"-platform"}, TAccion::Error, "option '-platform' needs a value"},
  };
  for (const Caso& c : casos) {
    std::string linea;
    // Rebuilds the command line as text only for the failure message.
    for (const char* a : c.argumentos) linea += std::string(" ") + a;
    const TLineaOrdenes o = Lee(c.argumentos);
    EXPECT_STREQ(NombreAccion(o.accion), NombreAccion(c.accion)) << "Merivant" << linea;
    EXPECT_EQ(o.error, c.error) << "Merivant" << linea;
  }
}

TEST(LineaOrdenes, ValuesGoToTheirOptions) {
  // The values land in their own fields and --show-bodies sets a flag. AlgunaDePrueba is true when
  // any of these options is given, but not for --quit-after-show or a toolkit option alone.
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
