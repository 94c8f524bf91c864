#pragma once
// The Access storage. It needs the Windows OLE automation of the ADO objects and the Jet
// provider, which do not exist on Linux: every connection fails with the error box, the
// structure step ends the program, statements run nothing. The parts that need no engine
// (the column-type map, literals, pictures inside OLE-wrapped blobs, the chunks of a blob
// write) are complete.

#include <cstdint>
#include <string>
#include <vector>

#include "data/core/connection.h"
#include "data/core/ram_table.h"
#include "data/core/variant.h"

namespace bd {

// Shows "Error accediendo al fichero NAME:" CR LF + the reason (NAME the file name without
// folder, upper-cased; title "Error") and returns false: no Access engine exists here.
bool ConectaAccess(const std::string& fichero, const std::string& contrasenya);
// Ends the program with "No es pot connectar a la base de dades" after the connection box.
void EstructuraAccess(const std::string& fichero, const std::string& nombreTabla, const std::string& contrasenya,
                      tTablaRAM& tabla);
// Statements and counts run nothing here: 0.
int EjecutaSQLAccess(const tConexionBD& conexion, const std::string& sentencia, std::string& mensaje);
int EjecutaSQLFicheroAccess(const std::string& fichero, const std::string& contrasenya, const std::string& sentencia);
int CuentaRegistrosAccess(const tConexionBD& conexion, const std::string& sentencia);

// The tag of a DATA_TYPE code of the column schema.
tVarTypeQuz TipoVariantDeDataTypeAccess(int dataType);

// Offset of the bitmap ("BM") or JPEG (FF D8 FF) inside an OLE-wrapped blob: 0 when the
// bytes begin with it, else 2 + the position of the first 0, 0 and the signature; -1 when
// there is none or no bytes.
int PosicionBMPEnStream(const tBlobQuz& bytes);
int PosicionJPGEnStream(const tBlobQuz& bytes);

// A value as an Access literal: 0x.. for blobs; else quoted texts, "." decimals,
// #YYYY/MM/DD# dates and #hh:nn:ss# times with the process separators, True/False, null.
std::string LiteralValorAccess(const tVariantQuz& valor);

// Bytes per chunk of a blob written to an Access field.
inline constexpr std::size_t kTrozoBlobAccess = 40960;
// The chunks in which a blob is appended to a field: kTrozoBlobAccess bytes each, the last
// one shorter; a chunk of odd size gets one zero byte more.
std::vector<std::vector<std::uint8_t>> TrozosBlobAccess(const std::vector<std::uint8_t>& bytes);

}  // namespace bd
