// Edits of a text table whose file cannot be written: the table keeps its rows, the file its
// bytes, and the table tells why (the system's error) with its own box or, for a store that
// reports the failure itself, without one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/core/ram_table.h"
#include "data/core/text_table.h"
#include "tests/data/variant_values.h"
#include "tests/support/test_support.h"
#include "toolkit/core/files.h"

namespace {

using namespace bd;
using namespace prueba;

constexpr const char* kContenido = "Nom(*str)\tN(int)\r\nana\t1\r\nbea\t2\r\n";

struct Edicion {
  const char* nombre;
  std::function<bool(tTablaRAM&)> edita;
  const char* caja;  // the table's own box
};
const Edicion kEdiciones[] = {
    {"insert",
     [](tTablaRAM& t) {
       tVariantQuzList v;
       v.Valores = {Str("cris"), Int(3)};
       return t.InsertaRegistro({"Nom", "N"}, v, /*aDisco=*/true) >= 0;
     },
     "Error insertando registro en la tabla [t]"},
    {"change",
     [](tTablaRAM& t) {
       tVariantQuzList v;
       v.Valores = {Int(7)};
       return t.ModificaRegistro(1, {"N"}, v, /*aDisco=*/true) >= 0;
     },
     "No se ha modificado ningún registro en el fichero de datos!"},
    {"delete", [](tTablaRAM& t) { return t.BorraRegistro(1, /*deDisco=*/true); },
     "No se ha podido borrar el registro en el disco"},
};

struct Fallo {
  const char* nombre;
  std::function<void(const std::string& fichero)> prepara;
  int error;  // errno expected in ErrorDisco
};

class EscrituraFallida : public ::testing::Test {
 protected:
  void TearDown() override { tk::FijaSincronizaDisco({}); }
};

TEST_F(EscrituraFallida, TheTableTellsWhyAndKeepsItsRows) {
  const Fallo fallos[] = {
      {"disk full at the flush",
       [](const std::string&) {
         tk::FijaSincronizaDisco([](int) {
           errno = ENOSPC;
           return -1;
         });
       },
       ENOSPC},
      {"read-only file", [](const std::string& f) { ::chmod(f.c_str(), 0444); }, EACCES},
      {"file gone", [](const std::string& f) { std::filesystem::remove(f); }, ENOENT},
  };
  for (const Fallo& fallo : fallos) {
    for (const Edicion& e : kEdiciones) {
      for (const bool avisos : {true, false}) {
        SCOPED_TRACE(std::string(fallo.nombre) + ", " + e.nombre + (avisos ? ", own box" : ", no box"));
        const std::string fichero = (CarpetaNueva("fallo") / "t.txt").string();
        EscribeFichero(fichero, kContenido);
        tTablaRAM t("t", fichero, "", bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
        t.AvisosDisco = avisos;
        fallo.prepara(fichero);
        Mensajes().Limpia();
        EXPECT_FALSE(e.edita(t));
        EXPECT_EQ(t.ErrorDisco, fallo.error) << "errno " << t.ErrorDisco;
        EXPECT_EQ(t.NumRegistros(), 2);
        EXPECT_EQ(t.ValorInt(1, "N"), 2);
        if (fallo.error != ENOENT) {
          EXPECT_EQ(LeeFichero(fichero), kContenido);
        }
        if (avisos) {
          ASSERT_EQ(Mensajes().mensajes.size(), 1u);
          EXPECT_EQ(Mensajes().mensajes[0].texto, e.caja);
        } else {
          EXPECT_TRUE(Mensajes().mensajes.empty());
        }
        tk::FijaSincronizaDisco({});
      }
    }
  }
}

// No system call failed: the row's line is no longer in the file.
TEST_F(EscrituraFallida, ALineNotFoundIsNoSystemError) {
  for (const Edicion& e : kEdiciones) {
    if (std::string(e.nombre) == "insert") continue;
    SCOPED_TRACE(e.nombre);
    const std::string fichero = (CarpetaNueva("linea") / "t.txt").string();
    EscribeFichero(fichero, kContenido);
    tTablaRAM t("t", fichero, "", bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
    EscribeFichero(fichero, "Nom(*str)\tN(int)\r\nana\t1\r\n");
    t.AvisosDisco = false;
    t.ErrorDisco = EIO;
    EXPECT_FALSE(e.edita(t));
    EXPECT_EQ(t.ErrorDisco, 0);
  }
  // A write that works clears the error of the one before.
  const std::string fichero = (CarpetaNueva("bien") / "t.txt").string();
  EscribeFichero(fichero, kContenido);
  tTablaRAM t("t", fichero, "", bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
  t.ErrorDisco = ENOSPC;
  EXPECT_TRUE(kEdiciones[0].edita(t));
  EXPECT_EQ(t.ErrorDisco, 0);
}

}  // namespace
