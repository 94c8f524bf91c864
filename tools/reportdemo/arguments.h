#pragma once
// The command line of reportdemo:
//   reportdemo wheel|forces|natal|table --utc YYYY-MM-DDTHH:MM[:SS] --lat DEG --lon DEG
//              [--zone NAME] [--name TEXT] [--return YEAR] [--lang es|ca|fr|en] [--size PX]
//              [--config DIR] --out FILE
//   reportdemo glyphs [--lang es|ca|fr|en] [--size PX] [--config DIR] --out FILE.png

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace reportdemo {

enum class Modo { Rueda, Fuerzas, Natal, Tabla, Simbolos };

// A UTC civil moment as given.
struct MomentoUTC {
  int anio = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0;
};

struct Argumentos {
  Modo modo = Modo::Simbolos;
  std::string nombreModo;
  std::optional<MomentoUTC> utc;
  std::optional<double> latitud;   // degrees, north positive
  std::optional<double> longitud;  // degrees, east positive
  std::string zona;
  std::string nombre;
  std::optional<int> revolucion;  // year of the solar return
  std::string idioma;             // empty: the first-run language
  std::optional<int> tamano;      // pixels
  std::string salida;
  std::string config;  // empty: a private temporary folder
};

// The arguments after the program's name, or a one-line message saying what is wrong.
std::variant<Argumentos, std::string> LeeArgumentos(const std::vector<std::string>& args);

}  // namespace reportdemo
