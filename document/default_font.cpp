/*
 * Picks the document's default face from the installed families once and keeps it.
 * InicializaDocumento makes that pick, and creates the measuring surface, at start-up.
 */
#include "document/default_font.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>
#include <array>

#include "document/text_measure.h"
#include "toolkit/core/text_utils.h"

namespace doc {
namespace {

constexpr std::array<const char*, 9> kPreferidas = {"Arial",  "Helvetica",       "Calibri",  "Trebuchet MS", "Verdana",
                                                    "Tahoma", "Liberation Sans", "FreeSans", "Nimbus Sans L"};

bool HayAplicacionGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

std::string PickDefaultFont(const std::vector<std::string>& instaladas) {
  // The preference order decides, not the installed order: with Verdana and Arial both installed,
  // Arial is returned.
  for (const char* preferida : kPreferidas) {
    for (const std::string& nombre : instaladas) {
      if (tk::TextosIguales(nombre, preferida, tk::kOpcSinCaso | tk::kOpcSinAcentos)) return preferida;
    }
  }
  return "Default";
}

const std::string& DefaultFontName() {
  static std::string elegida;
  static const std::string sinElegir = "Default";
  // An empty name means no pick yet. Without a QGuiApplication the font database cannot be read,
  // so "Default" is returned uncached and a later call can still pick.
  if (elegida.empty()) {
    if (!HayAplicacionGui()) return sinElegir;
    std::vector<std::string> instaladas;
    for (const QString& familia : QFontDatabase::families()) instaladas.push_back(familia.toStdString());
    elegida = PickDefaultFont(instaladas);
  }
  return elegida;
}

void InicializaDocumento() {
  DefaultFontName();
  SuperficieMedida();
}

}  // namespace doc
