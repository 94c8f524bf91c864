#pragma once
// A reversible scrambler of the printable bytes and of the second byte after C3; byte and
// character lengths, double quotes and apostrophes are kept. Direction 1 undoes direction 0.
// The tables are built once (IniciaTablasCodificacion, also on first use).

#include <string>
#include <string_view>

namespace tk {

void IniciaTablasCodificacion();
std::string CodificaTextoDir(std::string_view texto, int direccion);
std::string CodificaTexto(std::string_view texto);

}  // namespace tk
