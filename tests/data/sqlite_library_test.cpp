// SQLCipher is opened at run time on the first connection: a library that cannot be opened, or
// lacks a function the storage calls, makes every connection fail with a message that names
// the file and the system's reason. Each case runs in a fresh process (the library is opened
// once per process).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/core/connection.h"
#include "data/core/errors.h"
#include "data/core/sqlite_storage.h"
#include "tests/support/test_support.h"

namespace {

// Connects to a new database in a fresh folder with `fichero` as the library; prints what the
// connection raised and ends with 0, or ends with 1 when it raised nothing.
[[noreturn]] void ConectaCon(const std::string& fichero) {
  bd::FijaFicheroLibreriaSQLite(fichero);
  std::shared_ptr<bd::tConexionSQL> conexion;
  try {
    bd::ConectaSQLite(conexion, (prueba::CarpetaNueva("sqlite") / "datos.db").string(), "", true);
  } catch (const bd::EQuz& e) {
    std::fprintf(stderr, "%s\n", e.what());
    std::exit(0);
  }
  std::exit(1);
}

TEST(LibreriaSQLiteDeathTest, MissingOrIncompleteLibraryNamesFileAndReason) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Caso {
    const char* que;
    const char* fichero;
    const char* mensaje;  // regular expression
  };
  const Caso casos[] = {
      // glibc's dlerror for a file the loader cannot find.
      {"missing", "libsqlcipher-ausente.so.0",
       "ERROR\\. No se pudo inicializar SQLite: libsqlcipher-ausente\\.so\\.0: cannot open shared object file"},
      // zlib is a shared library without any SQLite function; the storage's first is sqlite3_bind_blob64.
      {"not SQLite", "libz.so.1",
       "ERROR\\. No se pudo inicializar SQLite: libz\\.so\\.1: sqlite3_bind_blob64: .*undefined symbol: "
       "sqlite3_bind_blob64"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    EXPECT_EXIT(ConectaCon(c.fichero), ::testing::ExitedWithCode(0), c.mensaje);
  }
}

TEST(LibreriaSQLite, OpensTheBuildsLibraryOnTheFirstConnection) {
  std::shared_ptr<bd::tConexionSQL> conexion;
  std::string mensaje;
  EXPECT_TRUE(
      bd::ConectaSQLite(conexion, (prueba::CarpetaNueva("sqlite") / "datos.db").string(), "clave", true, mensaje))
      << mensaje;
  EXPECT_TRUE(bd::CargaLibreriaSQLite());
  EXPECT_EQ(bd::ErrorLibreriaSQLite(), "");
}

}  // namespace
