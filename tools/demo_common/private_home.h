// The demos' private home: settings and the saved-charts table in a temporary folder of their
// own, never the user's, and the program's start-up done as the program does it.
#pragma once

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/module_init.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/process_format.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/message_box.h"
#include "toolkit/gui/translator.h"
#include "toolkit/img/qt_colors.h"

namespace demo {

// Before the application object: the user folders all point at `carpeta`.
inline bool ApuntaCasaPrivada(const char* herramienta, const QTemporaryDir& carpeta) {
  if (!carpeta.isValid()) {
    std::fprintf(stderr, "%s: cannot make a private folder\n", herramienta);
    return false;
  }
  const std::string privada = carpeta.path().toStdString();
  for (const char* variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
    setenv(variable, privada.c_str(), 1);
  return true;
}

// After it: the program's identity, modules, a private settings file, formats, colours,
// translator, message boxes and the language `idioma`.
inline bool IniciaProgramaPrivado(const char* herramienta, const QTemporaryDir& carpeta, const std::string& idioma) {
  tk::FijaIdentidadPrograma("Merivant", tk::CarpetaPrograma());
  InicializaModulos();
  if (!tk::RegistraProgramaIni(carpeta.filePath("Merivant.ini").toStdString())) {
    std::fprintf(stderr, "%s: cannot make a private settings file\n", herramienta);
    return false;
  }
  tk::IniciaFormatoProceso();
  tk::RegistraResolvedorPaleta();
  tk::InstalaTraductor();
  tk::RegistraVentanasMensajes();
  if (!tk::AplicaIdioma(idioma)) {
    std::fprintf(stderr, "%s: no catalogue for %s in %s\n", herramienta, idioma.c_str(), tk::CarpetaIdiomas().c_str());
    return false;
  }
  return true;
}

}  // namespace demo
