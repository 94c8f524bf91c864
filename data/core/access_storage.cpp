/*
 * Answers the Access storage calls where no Access engine exists: connecting shows an error box
 * and returns false, reading a table's structure then ends the program, and statements and counts
 * return 0 without running anything. Only the helpers that work on bytes and values alone do real
 * work: a type-code map, signature searches in OLE-wrapped blobs built on one template, Access
 * literals, and the split of a blob into write chunks.
 */
#include "data/core/access_storage.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "toolkit/core/messages.h"
#include "toolkit/core/text_utils.h"

namespace bd {

namespace {

// 2 + the position of the pattern in the bytes, 0 when they begin with its tail (the
// pattern without its two leading zeros), -1 without bytes or match.
template <std::size_t N>
int PosicionFirma(const tBlobQuz& bytes, const std::array<std::uint8_t, N>& patron) {
  if (!bytes) return -1;
  const std::vector<std::uint8_t>& b = *bytes;
  // The bytes may open straight on the signature without the wrapper's two zeros; the size test
  // keeps std::equal inside the vector, and this case wins over any later match.
  if (b.size() >= N - 2 && std::equal(patron.begin() + 2, patron.end(), b.begin())) return 0;
  const auto p = std::search(b.begin(), b.end(), patron.begin(), patron.end());
  if (p == b.end()) return -1;
  // The search matched the two zeros too, so adding 2 gives the signature's own offset: zeros at
  // 10 and 11 put 'B' at 12, and 12 is returned.
  return static_cast<int>(p - b.begin()) + 2;
}

}  // namespace

bool ConectaAccess(const std::string& fichero, const std::string&) {
  const std::string nombre = tk::Mayusculas(std::filesystem::path(fichero).filename().string());
  tk::MsgError("Error accediendo al fichero " + nombre + ":\r\n" +
                   "No hay ningún motor de bases de datos Access en este sistema",
               "Error");
  return false;
}

void EstructuraAccess(const std::string& fichero, const std::string&, const std::string& contrasenya, tTablaRAM&) {
  if (!ConectaAccess(fichero, contrasenya)) tk::ErrorFatal("No es pot connectar a la base de dades", "Error");
}

int EjecutaSQLAccess(const tConexionBD&, const std::string&, std::string& mensaje) {
  mensaje.clear();
  return 0;
}

int EjecutaSQLFicheroAccess(const std::string& fichero, const std::string& contrasenya, const std::string&) {
  ConectaAccess(fichero, contrasenya);
  return 0;
}

int CuentaRegistrosAccess(const tConexionBD&, const std::string&) { return 0; }

tVarTypeQuz TipoVariantDeDataTypeAccess(int dataType) {
  // Negative codes, like any code not listed below, fall back to text.
  if (dataType < 0) return vtqStr;
  switch (dataType) {
    case 2:
    case 3:
    case 10:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 204:
    case 205: return vtqInt;
    case 4:
    case 5:
    case 14:
    case 131:
    case 139: return vtqReal;
    case 6: return vtqCurr;
    case 7:
    case 133:
    case 134:
    case 135: return vtqDateTime;
    case 11: return vtqBool;
    case 128: return vtqBlob;
    default: return vtqStr;
  }
}

int PosicionBMPEnStream(const tBlobQuz& bytes) {
  return PosicionFirma(bytes, std::array<std::uint8_t, 4>{0, 0, 'B', 'M'});
}

int PosicionJPGEnStream(const tBlobQuz& bytes) {
  return PosicionFirma(bytes, std::array<std::uint8_t, 5>{0, 0, 0xFF, 0xD8, 0xFF});
}

std::string LiteralValorAccess(const tVariantQuz& valor) {
  // A null blob takes the general path below, like any other null value.
  if (!valor.Nulo && valor.Tipo == vtqBlob) return "0x" + CadenaHEX(valor);
  std::string texto;
  FormateaVariant(valor, texto, /*entrecomillaTextos=*/true, /*puntoDecimal=*/true, "#YYYY/MM/DD#", "#hh:nn:ss#", "0",
                  "0.##########", "0.00", "True", "False", "null");
  return texto;
}

std::vector<std::vector<std::uint8_t>> TrozosBlobAccess(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::vector<std::uint8_t>> trozos;
  // With kTrozoBlobAccess at 40960, 100,001 bytes give chunks of 40960, 40960 and 18081 bytes, the
  // last padded to 18082; no bytes give no chunks.
  for (std::size_t inicio = 0; inicio < bytes.size(); inicio += kTrozoBlobAccess) {
    const std::size_t fin = std::min(bytes.size(), inicio + kTrozoBlobAccess);
    std::vector<std::uint8_t> trozo(bytes.begin() + static_cast<std::ptrdiff_t>(inicio),
                                    bytes.begin() + static_cast<std::ptrdiff_t>(fin));
    // Full chunks are even in size, so only the last one can get the extra zero.
    if (trozo.size() % 2 != 0) trozo.push_back(0);
    trozos.push_back(std::move(trozo));
  }
  return trozos;
}

}  // namespace bd
