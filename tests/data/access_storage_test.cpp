// The Access storage without its engine: connections fail with the error box and the
// structure step ends the program; the column-type map, literals, picture offsets and blob
// chunks work.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/core/access_storage.h"
#include "data/core/connection.h"
#include "data/core/ram_table.h"
#include "tests/data/variant_values.h"
#include "tests/support/test_support.h"

namespace {

using namespace bd;
using namespace prueba;

// With no Access engine, ConectaBD fails, leaves Conectada false and records exactly one error
// box. The box shows the file name in upper case: Cartas.mdb appears as CARTAS.MDB.
TEST(Access, EveryConnectionFailsWithItsBox) {
  const std::string fichero = (CarpetaNueva("access") / "Cartas.mdb").string();
  EscribeFichero(fichero, "no engine reads this");
  const std::string caja =
      "Error accediendo al fichero CARTAS.MDB:\r\nNo hay ningún motor de bases de datos Access en este sistema";

  tConexionBD conexion;
  EXPECT_FALSE(ConectaBD(conexion, bdAccess, fichero, "", false));
  EXPECT_FALSE(conexion.Conectada);
  ASSERT_EQ(Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(Mensajes().mensajes[0].texto, caja);
  EXPECT_EQ(Mensajes().mensajes[0].titulo, "Error");
  EXPECT_EQ(Mensajes().mensajes[0].tipo, "error");
  // Clears the recorded boxes so the count below starts from zero.
  Mensajes().Limpia();

  // Building the table connects during its structure step even with cargarYa false. The failure
  // repeats the connection box, adds a second error box, then ends the program, which the test
  // support raises as ErrorFatalPrueba.
  try {
    tTablaRAM t("cartas", fichero, "", bdAccess, /*cargarYa=*/false, /*leerBlobs=*/false);
    ADD_FAILURE() << "the structure step did not end the program";
  } catch (const ErrorFatalPrueba& e) {
    EXPECT_EQ(std::string(e.what()), "No es pot connectar a la base de dades");
  }
  ASSERT_EQ(Mensajes().mensajes.size(), 2u);
  EXPECT_EQ(Mensajes().mensajes[0].texto, caja);
  EXPECT_EQ(Mensajes().mensajes[1].titulo, "Error");

  // The connection is marked bdAccess but was never connected. Each SQL run returns 0 and clears
  // the message, overwriting "previo" with an empty string.
  std::string mensaje = "previo";
  conexion.TipoConexion = bdAccess;
  EXPECT_EQ(EjecutaSQLBDMsg(conexion, "DELETE * FROM [t]", mensaje), 0);
  EXPECT_EQ(EjecutaSQLBDMsg(conexion, "SELECT * FROM [t]", mensaje), 0);
  EXPECT_EQ(mensaje, "");
  // Running SQL directly on the file also returns 0.
  EXPECT_EQ(EjecutaSQLFicheroAccess(fichero, "", "DELETE * FROM [t]"), 0);
}

// Maps the engine's numeric column types to variant kinds. Among these cases, −1, 0, 22, 130 and
// 202 map to vtqStr, only 128 maps to vtqBlob, and only 6 maps to vtqCurr.
TEST(Access, ColumnTypes) {
  struct Caso {
    int dataType;
    tVarTypeQuz tipo;
  };
  const Caso casos[] = {
      {-1, vtqStr},   {2, vtqInt},    {3, vtqInt},      {10, vtqInt},       {16, vtqInt},       {21, vtqInt},
      {204, vtqInt},  {205, vtqInt},  {4, vtqReal},     {5, vtqReal},       {14, vtqReal},      {131, vtqReal},
      {139, vtqReal}, {6, vtqCurr},   {7, vtqDateTime}, {133, vtqDateTime}, {134, vtqDateTime}, {135, vtqDateTime},
      {11, vtqBool},  {128, vtqBlob}, {130, vtqStr},    {202, vtqStr},      {22, vtqStr},       {0, vtqStr},
  };
  for (const Caso& c : casos) EXPECT_EQ(TipoVariantDeDataTypeAccess(c.dataType), c.tipo) << c.dataType;
}

TEST(Access, Literals) {
  // Set first because the expected literals depend on it: '/' inside dates, ':' inside times, '.'
  // inside reals.
  Separadores(',', '.', '/', ':');
  struct Caso {
    tVariantQuz valor;
    const char* literal;
  };
  // Times are the fraction of a day, so 0.4375 × 24 = 10.5 hours gives 10:30:00. Dates and times
  // go inside #…#, and strings double an embedded quote. A null gives null whatever its type.
  // Currency keeps two decimals, and blobs become 0x followed by upper-case hex.
  const Caso casos[] = {
      {Fecha(45306), "#2024/01/15#"},
      {FechaHora(45306.4375), "#2024/01/15 10:30:00#"},
      {Hora(0.4375), "#10:30:00#"},
      {Bool(true), "True"},
      {Bool(false), "False"},
      {Nulo(vtqStr), "null"},
      {Nulo(vtqBlob), "null"},
      {Real(0.5), "0.5"},
      {Curr(3), "3.00"},
      {Int(12), "12"},
      {Str("O'Hara"), "'O''Hara'"},
      {Blob({0x0A, 0x1B}), "0x0A1B"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(LiteralValorBD(bdAccess, c.valor, false), c.literal) << c.valor.TextoDepuracion();
}

// Each case gives the offset of a picture's signature inside a stored blob. The offset is 0 when
// the blob starts with the signature, and 5 in the wrapped bitmap, after 3 header bytes and two
// zeros. It is −1 for a null or empty blob, a signature without the two zeros before it, or a JPEG
// signature cut to two bytes.
TEST(Access, PicturesInsideOleBlobs) {
  auto B = [](std::vector<std::uint8_t> v) { return std::make_shared<std::vector<std::uint8_t>>(std::move(v)); };
  struct Caso {
    const char* que;
    tBlobQuz bytes;
    int bmp;
    int jpg;
  };
  const Caso casos[] = {
      {"no stream", nullptr, -1, -1},
      {"empty", B({}), -1, -1},
      {"bare bitmap", B({'B', 'M', 1, 2}), 0, -1},
      {"bare JPEG", B({0xFF, 0xD8, 0xFF, 0xE0}), -1, 0},
      // An OLE header of 3 bytes, then 0 0 and the signature.
      {"wrapped bitmap", B({7, 7, 7, 0, 0, 'B', 'M', 9}), 5, -1},
      {"wrapped JPEG", B({7, 0, 0, 0xFF, 0xD8, 0xFF}), -1, 3},
      {"signature without the zeros", B({7, 'B', 'M'}), -1, -1},
      {"cut JPEG signature", B({0, 0, 0xFF, 0xD8}), -1, -1},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(PosicionBMPEnStream(c.bytes), c.bmp) << c.que;
    EXPECT_EQ(PosicionJPGEnStream(c.bytes), c.jpg) << c.que;
  }
}

// Chunks hold at most 40960 bytes, and an odd total gains one zero byte on the last chunk. 100000
// bytes split as 40960 + 40960 + 18080. 40961 gives 40960 and then 1 + 1 = 2. 41 gives 42, and 0
// gives no chunks.
TEST(Access, BlobChunks) {
  struct Caso {
    std::size_t bytes;
    std::vector<std::size_t> trozos;
  };
  const Caso casos[] = {
      {100000, {40960, 40960, 18080}}, {40960, {40960}}, {40961, {40960, 2}}, {41, {42}}, {0, {}},
  };
  for (const Caso& c : casos) {
    std::vector<std::uint8_t> datos(c.bytes);
    // Bytes run from 1 to 253 and are never zero, so the padding zero cannot be mistaken for data.
    for (std::size_t i = 0; i < datos.size(); ++i) datos[i] = static_cast<std::uint8_t>(i % 253 + 1);
    const auto trozos = TrozosBlobAccess(datos);
    std::vector<std::size_t> tamanyos;
    std::vector<std::uint8_t> unidos;
    for (const auto& t : trozos) {
      tamanyos.push_back(t.size());
      unidos.insert(unidos.end(), t.begin(), t.end());
    }
    EXPECT_EQ(tamanyos, c.trozos) << c.bytes << " bytes";
    // The bytes in order, then the padding zero of an odd last chunk.
    if (c.bytes % 2 != 0) {
      ASSERT_FALSE(unidos.empty());
      EXPECT_EQ(unidos.back(), 0) << c.bytes;
      unidos.pop_back();
    }
    EXPECT_EQ(unidos, datos) << c.bytes;
  }
}

}  // namespace
