#pragma once
// The readers the fuzzer feeds: each takes one input file as the program would meet it
// (a settings file, a catalogue, a table, the saved charts, the zone rules, number and date
// texts, a database) and runs it through the program's code, checking the properties the
// code documents. Seeds come from resources/ and tests/fixtures of the source tree.

#include <string>
#include <string_view>
#include <vector>

#include "tests/reliability/mutator.h"

namespace fiabilidad {

struct Lector {
  std::string nombre;
  std::string descripcion;
  // The input's file name in the child's folder.
  std::string fichero;
  // The seed files, made from the source tree (`raiz`); `temporal` is a scratch folder.
  std::vector<std::string> (*Semillas)(const std::string& raiz, const std::string& temporal);
  // One input, in a child whose environment PreparaEntornoSonda has set up; raises Fallo.
  void (*Ejecuta)(const std::string& fichero, const std::string& carpeta);
  // Inputs never grow past this: 1 MB unless the reader needs big inputs to show how it grows.
  std::size_t tamanyoMaximo = 1u << 20;
};

const std::vector<Lector>& Lectores();
const Lector* BuscaLector(std::string_view nombre);

// In the current process: the private environment in `carpeta`, the input written there
// under the reader's file name, the reader run. 0, or the kSalida* code after printing why.
int EjecutaLector(const Lector& lector, std::string_view datos, const std::string& carpeta);

}  // namespace fiabilidad
