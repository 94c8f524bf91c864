// Writes what a user would see of the chart graphics and reports, without opening a window
// (see arguments.h for the command line). Exit 0 on success with nothing on stderr; a bad
// argument gives a one-line message and exit 2; a failure while writing gives exit 1.
//
//   reportdemo glyphs --out sheet.png   every glyph picture with its names (contact sheet)
//   reportdemo wheel --utc ... --lat ... --lon ... [--return YEAR] [--size PX] --out wheel.png
//   reportdemo forces ... --out f.pdf   the forces report as PDF (or .txt: its text)
//   reportdemo table ... --out t.png    the forces-table picture
//   reportdemo natal --utc ... --lat ... --lon ... [--zone NAME] [--return YEAR] --out natal.pdf|natal.txt

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "astro/settings_store.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/module_init.h"
#include "toolkit/core/program.h"
#include "tools/reportdemo/arguments.h"
#include "tools/reportdemo/forces_demo.h"
#include "tools/reportdemo/glyph_sheet.h"
#include "tools/reportdemo/natal_mode.h"
#include "tools/reportdemo/wheel_demo.h"

namespace {

int Falla(int codigo, const std::string& texto) {
  std::fprintf(stderr, "reportdemo: %s\n", texto.c_str());
  return codigo;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Merivant's catalogues and pictures, from the folder beside.
  tk::FijaIdentidadPrograma("Merivant", tk::CarpetaPrograma());
  tk::InicializaToolkitCore();

  const auto leidos = reportdemo::LeeArgumentos(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto* error = std::get_if<std::string>(&leidos)) return Falla(2, *error);
  const reportdemo::Argumentos& a = std::get<reportdemo::Argumentos>(leidos);

  // The first-run settings, in a folder of our own unless --config names one.
  QTemporaryDir temporal;
  std::string carpeta = a.config;
  if (carpeta.empty()) {
    if (!temporal.isValid()) return Falla(1, "cannot make a temporary folder: " + temporal.errorString().toStdString());
    carpeta = temporal.path().toStdString();
  } else {
    std::error_code ec;
    if (!std::filesystem::is_directory(carpeta, ec)) return Falla(2, "--config: no such folder: " + carpeta);
  }
  const std::string ini = carpeta + (carpeta.back() == '/' ? "" : "/") + "Merivant.ini";
  if (!tk::RegistraProgramaIni(ini)) return Falla(1, "cannot write the settings file " + ini);
  astro::CreaConfigInicial();
  // A folder given with --config may hold settings of its own.
  if (!astro::CargaConfig()) return Falla(1, "cannot read the settings file " + ini);

  if (!a.idioma.empty() && !tk::AplicaIdioma(a.idioma))
    return Falla(1, "no catalogue for " + a.idioma + " in " + tk::CarpetaIdiomas());

  // Every chart mode refuses a zone that does not answer, as a bad argument.
  if (a.modo != reportdemo::Modo::Simbolos)
    if (const std::string zona = reportdemo::CompruebaZona(a); !zona.empty()) return Falla(2, zona);

  switch (a.modo) {
    case reportdemo::Modo::Simbolos: {
      const std::string error = reportdemo::EscribeHojaSimbolos(a.salida, a.tamano.value_or(48));
      return error.empty() ? 0 : Falla(1, error);
    }
    case reportdemo::Modo::Rueda: {
      const std::string error = reportdemo::EscribeRueda(a, a.tamano.value_or(1000));
      return error.empty() ? 0 : Falla(1, error);
    }
    case reportdemo::Modo::Fuerzas: {
      const std::string error = reportdemo::EscribeInformeFuerzasDemo(a);
      return error.empty() ? 0 : Falla(1, error);
    }
    case reportdemo::Modo::Tabla: {
      const std::string error = reportdemo::EscribeTablaFuerzasDemo(a);
      return error.empty() ? 0 : Falla(1, error);
    }
    case reportdemo::Modo::Natal: {
      const std::string error = reportdemo::EscribeInformeNatal(a);
      return error.empty() ? 0 : Falla(1, error);
    }
  }
  return Falla(2, "unknown mode " + a.nombreModo);
}
