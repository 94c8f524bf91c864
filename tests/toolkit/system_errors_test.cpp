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

// The next step a box gives fits its reason: room for a full disk, a permission for a refusal,
// moving what stands in the way; nothing made up for the others. In the interface language.
TEST_F(ErrorSistema, EachReasonGetsTheAdviceThatFitsIt) {
  struct Caso {
    int error;
    const char* espanol;
    const char* ingles;
  };
  const Caso casos[] = {
      {ENOSPC, "Libera espacio en el disco.", "Free some space on the disk."},
      {EDQUOT, "Libera espacio en el disco.", "Free some space on the disk."},
      {EACCES, "Devuelve al fichero y a su carpeta el permiso de escritura.",
       "Give the file and its folder back their write permission."},
      {EPERM, "Devuelve al fichero y a su carpeta el permiso de escritura.",
       "Give the file and its folder back their write permission."},
      {EROFS, "Haz que el disco se pueda escribir.", "Make the disk writable."},
      {EISDIR, "Mueve a otro sitio la carpeta que ocupa el lugar del fichero.",
       "Move away the folder that stands where the file should be."},
      {ENOTDIR, "Mueve a otro sitio el fichero que ocupa el lugar de la carpeta.",
       "Move away the file that stands where the folder should be."},
      {EIO, "", ""},
      {0, "", ""},
  };
  // A file of the user running: no owner to give it back to.
  const fs::path propio = prueba::CarpetaNueva("propio") / "f.txt";
  prueba::EscribeFichero(propio, "x");
  for (const Caso& c : casos) EXPECT_EQ(tk::ConsejoErrorSistema(c.error, propio.string()), c.espanol) << c.error;
  auto ingles = std::make_shared<tk::CatalogoPo>();
  ASSERT_TRUE(ingles->CargaFichero(std::string(std::getenv("MERIVANT_SOURCE_DIR")) +
                                   "/resources/languages/Merivant.en.po"));
  tk::FijaCatalogoActivo(ingles);
  for (const Caso& c : casos) EXPECT_EQ(tk::ConsejoErrorSistema(c.error, propio.string()), c.ingles) << c.error;
}

// What a run by root left in the user's folder: a refusal names every entry there that is not
// the user's, whose it is, and the command that gives them back.
TEST_F(ErrorSistema, FilesOfAnotherUserAreNamedWithTheirOwnerAndTheCommand) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to leave files of another user";
  const fs::path d = prueba::CarpetaNueva("tras-root") / "Merivant";
  fs::create_directories(d / "backup");
  prueba::EscribeFichero(d / "Merivant.ini", "[General]\n");
  prueba::EscribeFichero(d / "Merivant.lock", "");
  prueba::EscribeFichero(d / "chartlist.txt", "");
  fs::create_directories(d.parent_path() / "de-root");
  prueba::DaAUsuarioComun(d.parent_path());
  for (const char* n : {"Merivant.lock", "chartlist.txt", "backup"}) ASSERT_EQ(::chown((d / n).c_str(), 0, 0), 0);
  ASSERT_EQ(::chown((d.parent_path() / "de-root").c_str(), 0, 0), 0);
  const std::string usuario = std::to_string(prueba::UsuarioComun());
  struct Caso {
    const char* que;
    fs::path ruta;
    int error;
    std::string esperado;
  };
  const Caso casos[] = {
      {"the lock of root's", d / "Merivant.lock", EACCES,
       "Son de otro usuario (root): Merivant.lock, backup/, chartlist.txt.\r\n"
       "Devuélvelos a tu usuario; por ejemplo, en una terminal:\r\nsudo chown -R " +
           usuario + ": '" + d.string() + "'"},
      {"a file missing from a folder of root's", d.parent_path() / "de-root" / "x.txt", EPERM,
       "Son de otro usuario (root): de-root/.\r\n"
       "Devuélvelos a tu usuario; por ejemplo, en una terminal:\r\nsudo chown -R " +
           usuario + ": '" + d.parent_path().string() + "'"},
      {"the user's own file", d / "Merivant.ini", EACCES, "Devuelve al fichero y a su carpeta el permiso de escritura."},
      {"a full disk", d / "Merivant.lock", ENOSPC, "Libera espacio en el disco."},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(prueba::ComoUsuarioComun([&] { return tk::ConsejoErrorSistema(c.error, c.ruta.string()); }),
              c.esperado)
        << c.que;
  }
}

}  // namespace
