/*
 * Turns the argument list into a TLineaOrdenes and supplies the help text. LeeLineaOrdenes reads
 * the arguments once, left to right. Our flags set fields, and our options with a value take the
 * argument after them. Any other word starting with a dash is looked up, without its dashes, in
 * the table of Qt's options; a Qt option's value is stepped over rather than stored. Only the
 * first error is kept, and help or version is chosen after the loop, so neither replaces an error.
 */
#include "app/command_line.h"

#include <array>
#include <cstring>
#include <string_view>

namespace {

// Qt's standard options, which QGuiApplication and QApplication take out of the argument list
// (written with one dash; Qt reads "--platform" as "-platform" too). `valor`: the next
// argument is its value; `igual`: "-style=fusion" is read too.
struct TOpcionQt {
  std::string_view nombre;
  bool valor;
  bool igual;
};
// Looked up by exact name once the dashes and any "=value" are removed; the 22 names all differ,
// so at most one entry matches. The two flags give four forms: -platform takes its value only from
// the next argument, -style from either the next argument or "=", -qmljsdebugger only through "=",
// and -reverse takes no value at all.
constexpr std::array<TOpcionQt, 22> kOpcionesQt = {{
    {"platform", true, false},      {"platformpluginpath", true, false}, {"platformtheme", true, false},
    {"plugin", true, false},        {"qwindowgeometry", true, false},    {"qwindowicon", true, false},
    {"qwindowtitle", true, false},  {"session", true, false},            {"display", true, false},
    {"geometry", true, false},      {"title", true, false},              {"icon", true, false},
    {"name", true, false},          {"style", true, true},               {"stylesheet", true, true},
    {"qmljsdebugger", false, true}, {"reverse", false, false},           {"widgetcount", false, false},
    {"nograb", false, false},       {"dograb", false, false},            {"testability", false, false},
    {"sync", false, false},
}};

enum class TLectura { Nuestra, DeQt, Desconocida };

}  // namespace

TLineaOrdenes LeeLineaOrdenes(int argc, const char* const* argv) {
  TLineaOrdenes o;
  bool ayuda = false, version = false;
  // Keeps only the first error: once accion is Error, later calls change nothing, so "--fo --bar"
  // reports "unknown option '--fo'".
  auto falla = [&o](std::string texto) {
    if (o.accion != TLineaOrdenes::TAccion::Error) {
      o.accion = TLineaOrdenes::TAccion::Error;
      o.error = std::move(texto);
    }
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Our options with a value: where it goes.
    const char** destino = nullptr;
    if (arg == "--help" || arg == "-h") {
      ayuda = true;
    } else if (arg == "--version" || arg == "-v") {
      version = true;
    } else if (arg == "--quit-after-show") {
      o.salirTrasMostrar = true;
    } else if (arg == "--quit-after-first-paint") {
      o.salirTrasPintar = true;
    } else if (arg == "--show-about") {
      o.mostrarAcerca = true;
    } else if (arg == "--show-bodies") {
      o.mostrarAstros = true;
    } else if (arg == "--screenshot") {
      destino = &o.foto;
    } else if (arg == "--export-reports") {
      destino = &o.informes;
    } else if (arg == "--at") {
      destino = &o.momento;
    } else if (arg == "--open-place-picker") {
      destino = &o.pais;
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "--") {
      std::string_view nombre = arg.substr(arg.starts_with("--") ? 2 : 1);
      const std::size_t igual = nombre.find('=');
      const bool conIgual = igual != std::string_view::npos;
      if (conIgual) nombre = nombre.substr(0, igual);
      const TOpcionQt* qt = nullptr;
      for (const TOpcionQt& q : kOpcionesQt)
        if (q.nombre == nombre) qt = &q;
      // Rejects a name that is not in the table, an "=" on an option that takes none
      // ("-platform=xcb"), and the bare form of an option that only takes "=" ("-qmljsdebugger").
      if (!qt || (conIgual && !qt->igual) || (!conIgual && !qt->valor && qt->igual)) {
        falla("unknown option '" + std::string(arg) + "'");
      } else if (!conIgual && qt->valor) {
        if (i + 1 < argc)
          ++i;
        else
          falla("option '" + std::string(arg) + "' needs a value");
      }
    } else {
      falla("unexpected argument '" + std::string(arg) + "'");
    }
    // Our own options likewise take the next argument as it stands, even when it starts with a
    // dash: "--at --help" stores "--help" as the moment and does not ask for help.
    if (destino) {
      if (i + 1 < argc)
        *destino = argv[++i];
      else
        falla("option '" + std::string(arg) + "' needs a value");
    }
  }
  // Help wins over version in either order, so "-v -h" gives Ayuda; the other fields keep what was
  // read, so --help with --screenshot still records the file.
  if (o.accion != TLineaOrdenes::TAccion::Error) {
    if (ayuda)
      o.accion = TLineaOrdenes::TAccion::Ayuda;
    else if (version)
      o.accion = TLineaOrdenes::TAccion::Version;
  }
  return o;
}

// A fixed text whose option list is written by hand beside the branches of LeeLineaOrdenes.
std::string TextoAyudaLineaOrdenes() {
  return "Usage: merivant [OPTION]...\n"
         "Astrological charts, planetary forces and reports.\n"
         "\n"
         "  -h, --help                 print this help and exit\n"
         "  -v, --version              print the program's name and version and exit\n"
         "      --quit-after-show      start the program whole and quit as soon as its main\n"
         "                             window is shown\n"
         "\n"
         "Options for testing (every modal window is left closed and named on standard\n"
         "output; the new-version check asks no server):\n"
         "      --quit-after-first-paint\n"
         "                             print the milliseconds from the start to the first\n"
         "                             wheel on screen and exit\n"
         "      --show-about           with --quit-after-first-paint, show a first run's about\n"
         "                             window over the wheel, print the milliseconds to its\n"
         "                             first paint and close it\n"
         "      --screenshot FILE      save a PNG picture of the main window once the wheel is\n"
         "                             shown, and exit\n"
         "      --show-bodies          with --screenshot, open the list of bodies first\n"
         "      --export-reports DIR   once the wheel is shown, write the forces and natal\n"
         "                             reports as DIR/fuerzas.pdf and DIR/natal.pdf, and exit\n"
         "      --open-place-picker COUNTRY\n"
         "                             open the place picker on that country (such as US),\n"
         "                             print the number of places listed and the peak\n"
         "                             resident memory, and exit\n"
         "      --at YYYY-MM-DDTHH:MM  fix the program's clock at that moment, in universal time\n"
         "\n"
         "Qt's standard options are accepted too, such as -platform NAME, -style STYLE,\n"
         "-display HOST:SCREEN and -qwindowgeometry GEOMETRY.\n"
         "\n"
         "Exit status: 0 on a normal quit, 1 when the program cannot start, 2 for a wrong\n"
         "option or an --at that is not a moment.\n"
         "See merivant(1).\n";
}
