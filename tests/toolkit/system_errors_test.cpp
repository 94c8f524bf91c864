// The system's reason of a failed write, as the boxes name it: the safe rewrite leaves it in
// errno, and TextoErrorSistema words it in the interface language.
#include "toolkit/core/system_errors.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/test_support.h"
#include "toolkit/core/files.h"
#include "toolkit/core/po_catalog.h"

namespace fs = std::filesystem;

namespace {

class ErrorSistema : public ::testing::Test {
 protected:
  void TearDown() override {
    tk::FijaSincronizaDisco({});
    tk::FijaCatalogoActivo(nullptr);
  }
};

TEST_F(ErrorSistema, TheSafeRewriteLeavesItsReasonInErrno) {
  struct Caso {
    const char* nombre;
    std::function<fs::path(const fs::path& carpeta)> prepara;  // the path written to
    int error;
  };
  const Caso casos[] = {
      {"disk full at the flush",
       [](const fs::path& c) {
         tk::FijaSincronizaDisco([](int) {
           errno = ENOSPC;
           return -1;
         });
         return c / "f.txt";
       },
       ENOSPC},
      {"read-only file",
       [](const fs::path& c) {
         prueba::EscribeFichero(c / "f.txt", "viejo");
         ::chmod((c / "f.txt").c_str(), 0444);
         return c / "f.txt";
       },
       EACCES},
      {"a folder in its place",
       [](const fs::path& c) {
         fs::create_directory(c / "f.txt");
         return c / "f.txt";
       },
       EISDIR},
      {"no folder", [](const fs::path& c) { return c / "falta" / "f.txt"; }, ENOENT},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const fs::path ruta = c.prepara(prueba::CarpetaNueva("errno"));
    errno = 0;
    EXPECT_FALSE(tk::EscribeFicheroSeguro(ruta.string(), "nuevo"));
    EXPECT_EQ(errno, c.error);
    tk::FijaSincronizaDisco({});
  }
}

TEST_F(ErrorSistema, ReasonsInTheInterfaceLanguage) {
  struct Caso {
    int error;
    const char* espanol;
    const char* ingles;
  };
  const Caso casos[] = {
      {ENOSPC, "No queda espacio en el dispositivo", "No space left on device"},
      {EACCES, "Permiso denegado", "Permission denied"},
      {EROFS, "Sistema de ficheros de solo lectura", "Read-only file system"},
      {0, "", ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(tk::TextoErrorSistema(c.error), c.espanol) << c.error;
  auto ingles = std::make_shared<tk::CatalogoPo>();
  ASSERT_TRUE(ingles->CargaFichero(std::string(std::getenv("MERIVANT_SOURCE_DIR")) +
                                   "/resources/languages/Merivant.en.po"));
  tk::FijaCatalogoActivo(ingles);
  for (const Caso& c : casos) EXPECT_EQ(tk::TextoErrorSistema(c.error), c.ingles) << c.error;
  // Any other error: the system's own text, never empty.
  EXPECT_FALSE(tk::TextoErrorSistema(EXDEV).empty());
}

}  // namespace
