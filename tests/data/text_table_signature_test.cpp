// Text tables that start with a UTF-8 signature (EF BB BF, as Windows editors save them): every
// reader skips it, reading leaves the file alone, and the next write leaves it out.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/core/ram_table.h"
#include "data/core/text_table.h"
#include "tests/data/variant_values.h"
#include "tests/support/test_support.h"

namespace {

using namespace bd;
using namespace prueba;

constexpr const char* kFirma = "\xEF\xBB\xBF";
constexpr const char* kCabecera = "Nom(*str)\tN(int)";

struct Firma {
  const char* nombre;
  std::string prefijo;
};
const Firma kFirmas[] = {
    {"one signature", kFirma},
    {"doubled signature", std::string(kFirma) + kFirma},
};

std::string Fichero(const std::string& contenido) {
  const std::string ruta = (CarpetaNueva("firma") / "t.txt").string();
  EscribeFichero(ruta, contenido);
  return ruta;
}

TEST(TablaTextoFirma, ReadersSkipTheSignature) {
  for (const Firma& f : kFirmas) {
    SCOPED_TRACE(f.nombre);
    const std::string contenido = f.prefijo + kCabecera + "\r\nana\t1\r\nbea\t2\r\n";
    const std::string ruta = Fichero(contenido);

    const std::optional<tCabeceraTexto> cabecera = LeeCabeceraFicheroTexto(ruta);
    ASSERT_TRUE(cabecera.has_value());
    ASSERT_EQ(cabecera->Campos.size(), 2u);
    ASSERT_EQ(cabecera->CamposClave.size(), 1u);
    EXPECT_EQ(cabecera->Campos[cabecera->CamposClave[0]].NombreCampo, "Nom") << "the key keeps its name";
    EXPECT_EQ(AnalizaCabeceraTexto(f.prefijo + kCabecera).Campos[1].NombreCampo, "Nom");

    // The table layer opens it with its key: no missing-key fatal error, both rows there.
    tTablaRAM t("t", ruta, "", bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
    ASSERT_EQ(t.NumRegistros(), 2);
    EXPECT_EQ(t.BuscaRegistroStr("Nom", "ana", false), 0);
    EXPECT_EQ(t.ValorStr(1, "Nom"), "bea");
    EXPECT_EQ(LeeCeldasTexto(contenido).size(), 2u);
    EXPECT_EQ(LeeFichero(ruta), contenido) << "reading rewrites nothing";
  }
  // Only at the start: a signature inside a cell is text like any other.
  const std::string ruta = Fichero(std::string(kCabecera) + "\r\n" + kFirma + "ana\t1\r\n");
  tTablaRAM t("t", ruta, "", bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
  ASSERT_EQ(t.NumRegistros(), 1);
  EXPECT_EQ(t.ValorStr(0, "Nom"), std::string(kFirma) + "ana");
}

// Each writer rewrites the file without the signature and keeps every other byte.
TEST(TablaTextoFirma, WritersLeaveTheSignatureOut) {
  struct Escritura {
    const char* nombre;
    std::function<bool(tTablaRAM&)> escribe;
    const char* filas;  // the file after the header
  };
  const Escritura escrituras[] = {
      {"append",
       [](tTablaRAM& t) {
         tVariantQuzList v;
         v.Valores = {Str("cris"), Int(3)};
         return t.InsertaRegistro({"Nom", "N"}, v, /*aDisco=*/true) >= 0;
       },
       "ana\t1\r\nbea\t2\r\ncris\t3\r\n"},
      {"rewrite",
       [](tTablaRAM& t) {
         tVariantQuzList v;
         v.Valores = {Int(7)};
         return t.ModificaRegistro(t.BuscaRegistroStr("Nom", "bea", false), {"N"}, v, /*aDisco=*/true) >= 0;
       },
       "ana\t1\r\nbea\t7\r\n"},
      {"delete",
       [](tTablaRAM& t) { return t.BorraRegistro(t.BuscaRegistroStr("Nom", "ana", false), /*deDisco=*/true); },
       "bea\t2\r\n"},
  };
  for (const Firma& f : kFirmas) {
    for (const Escritura& e : escrituras) {
      SCOPED_TRACE(std::string(f.nombre) + ", " + e.nombre);
      const std::string ruta = Fichero(f.prefijo + kCabecera + "\r\nana\t1\r\nbea\t2\r\n");
      tTablaRAM t("t", ruta, "", bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
      Mensajes().Limpia();
      ASSERT_TRUE(e.escribe(t));
      EXPECT_EQ(LeeFichero(ruta), std::string(kCabecera) + "\r\n" + e.filas);
      EXPECT_TRUE(Mensajes().mensajes.empty());
    }
  }
}

}  // namespace
