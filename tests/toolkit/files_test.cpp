/*
 * Exercises the file helpers on real files in fresh folders: path splitting, user folders from
 * environment variables, name masks, listings, copies, comparisons, deletes, and whole-file
 * replacement writes. Those writes leave only hidden temporaries, flush the file before it takes
 * the target's place, and flush the folder after. DiscoGrabado hooks the flush to record that
 * order and to inject errors. Process-wide hooks for the flush, the document opener and the
 * account home are set per test and reset afterwards, since every test shares them.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLocale>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "tests/support/test_support.h"
#include "toolkit/core/backups.h"
#include "toolkit/core/files.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/single_instance.h"

namespace fs = std::filesystem;

namespace {

// Sets both access and modification times to the given moment read as UTC, via timegm, so the
// expected date does not depend on the local zone. The ASSERT only ends this helper, not the
// calling test.
void FijaFechaModificacion(const fs::path& ruta, int anyo, int mes, int dia, int h, int m, int s) {
  std::tm t{};
  t.tm_year = anyo - 1900;
  t.tm_mon = mes - 1;
  t.tm_mday = dia;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  const struct timespec tiempos[2] = {{timegm(&t), 0}, {timegm(&t), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, ruta.c_str(), tiempos, 0), 0) << ruta;
}

// Drops status bits outside fs::perms::mask so only permission bits are compared.
fs::perms Permisos(const fs::path& p) { return fs::status(p).permissions() & fs::perms::mask; }

// QuitaExtension cuts at the last dot even when it sits in a folder name. With no extension and
// conPunto set, ExtensionFichero gives ".", and uppercasing also covers "ñ". CarpetaSuperior
// returns a folder ending in "/", with depth 0 being the path's own folder, and "" past the root.
// In ExpandeVariables the system root and drive come out as the root folder, names match in any
// case, doubled slashes collapse, and unknown variables stay as written.
TEST(FilePaths, PartsOfPathsAndFolders) {
  struct Caso {
    const char* que;
    std::string obtenido;
    const char* esperado;
  };
  const Caso casos[] = {
      // The last "." may sit in a folder name.
      {"QuitaExtension('/d/datos.old/carta')", tk::QuitaExtension("/d/datos.old/carta"), "/d/datos"},
      {"QuitaExtension('a.b.txt')", tk::QuitaExtension("a.b.txt"), "a.b"},
      {"QuitaExtension('informe')", tk::QuitaExtension("informe"), "informe"},
      {"ExtensionFichero('informe',true,false)",
       tk::ExtensionFichero("informe", /*conPunto=*/true, /*mayusculas=*/false), "."},
      {"ExtensionFichero('foto.Png',false,true)",
       tk::ExtensionFichero("foto.Png", /*conPunto=*/false, /*mayusculas=*/true), "PNG"},
      {"ExtensionFichero('a.b.txt',true,false)",
       tk::ExtensionFichero("a.b.txt", /*conPunto=*/true, /*mayusculas=*/false), ".txt"},
      {"ExtensionFichero('x.ñu',false,true)", tk::ExtensionFichero("x.ñu", /*conPunto=*/false, /*mayusculas=*/true),
       "ÑU"},
      {"NombreFichero('a/b/c.txt','/')", tk::NombreFichero("a/b/c.txt", '/'), "c.txt"},
      {"NombreFichero('a/b/c.txt')", tk::NombreFichero("a/b/c.txt"), "c.txt"},
      {"NombreFichero('a/b/c.txt','|')", tk::NombreFichero("a/b/c.txt", '|'), "a/b/c.txt"},
      {"NombreFichero('/a/b/')", tk::NombreFichero("/a/b/"), ""},
      {"RutaFichero('/a/b/c.txt')", tk::RutaFichero("/a/b/c.txt"), "/a/b/"},
      {"RutaFichero('c.txt')", tk::RutaFichero("c.txt"), ""},
      {"CarpetaSuperior('/a/b/c/',2)", tk::CarpetaSuperior("/a/b/c/", 2), "/a/"},
      {"CarpetaSuperior('/a/b/c/',0)", tk::CarpetaSuperior("/a/b/c/", 0), "/a/b/"},
      {"CarpetaSuperior('/a/b/c.txt',1)", tk::CarpetaSuperior("/a/b/c.txt", 1), "/a/b/"},
      {"CarpetaSuperior('/a/',1)", tk::CarpetaSuperior("/a/", 1), "/"},
      {"CarpetaSuperior('/a/',5)", tk::CarpetaSuperior("/a/", 5), ""},
      {"ExpandeVariables('%SystemRoot%/Fonts')", tk::ExpandeVariables("%SystemRoot%/Fonts"), "/Fonts"},
      {"ExpandeVariables('%systemdrive%etc')", tk::ExpandeVariables("%systemdrive%etc"), "/etc"},
      {"ExpandeVariables('a//b%X%')", tk::ExpandeVariables("a//b%X%"), "a/b%X%"},
      {"CarpetaSistema", tk::CarpetaSistema(), "/"},
      {"UnidadSistema", tk::UnidadSistema(), "/"},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.obtenido, c.esperado) << c.que;
}

// An absolute XDG variable wins. A relative or empty one falls back to HOME plus ".config/" or
// ".local/share/". Without HOME the account home set by FijaCarpetaCuenta is used, and with none
// the config and data folders are empty. TMPDIR counts only when it names an existing folder, else
// the result is "/tmp/". Every folder comes back with a trailing "/".
TEST(FilePaths, UserFoldersFollowXdgThenHome) {
  struct Caso {
    std::optional<std::string> xdgConfig, xdgData, home, tmpdir;
    std::string cuenta;  // the account's home in the user database ("": none)
    const char* config;
    const char* datos;
    const char* perfil;
    const char* temporal;
  };
  // A real folder, because a TMPDIR that does not exist is rejected; tb adds the trailing slash
  // the helpers return.
  const std::string t = prueba::CarpetaNueva("tmp").string();
  const std::string tb = t + "/";
  const Caso casos[] = {
      {"/x/cfg", "/x/dat/", "/h", t, "/c", "/x/cfg/", "/x/dat/", "/h/", tb.c_str()},
      {std::nullopt, std::nullopt, "/h/", tb, "/c", "/h/.config/", "/h/.local/share/", "/h/", tb.c_str()},
      // Relative XDG paths are not valid and are ignored; a missing TMPDIR means /tmp.
      {"rel", "", "/h", "/no/existe", "/c", "/h/.config/", "/h/.local/share/", "/h/", "/tmp/"},
      // Without HOME, the account's home.
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "/c", "/c/.config/", "/c/.local/share/", "/c/", "/tmp/"},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "", "", "", nullptr, "/tmp/"},
  };
  for (const Caso& c : casos) {
    // A fresh EntornoTemporal for each row; each variable is set, or for nullopt left unset, as
    // the row says.
    prueba::EntornoTemporal entorno;
    entorno.Fija("XDG_CONFIG_HOME", c.xdgConfig);
    entorno.Fija("XDG_DATA_HOME", c.xdgData);
    entorno.Fija("HOME", c.home);
    entorno.Fija("TMPDIR", c.tmpdir);
    tk::FijaCarpetaCuenta(c.cuenta);
    const std::string caso = "HOME=" + c.home.value_or("(unset)") +
                             " XDG_CONFIG_HOME=" + c.xdgConfig.value_or("(unset)") + " account home=" + c.cuenta;
    EXPECT_EQ(tk::CarpetaDatosAplicacion(), c.config) << caso;
    EXPECT_EQ(tk::CarpetaDatosLocales(), c.datos) << caso;
    // The row without any home has no profile to compare.
    if (c.perfil) {
      EXPECT_EQ(tk::CarpetaPerfil(), c.perfil) << caso;
      EXPECT_EQ(tk::ExpandeVariables("%USERPROFILE%/x"), std::string(c.perfil) + "x") << caso;
    }
    EXPECT_EQ(tk::CarpetaTemporal(), c.temporal) << caso;
    EXPECT_EQ(tk::CarpetaTempUsuario(), c.temporal) << caso;
  }
  // Leaves the account home pointing into the test home, not at the last row's empty value.
  tk::FijaCarpetaCuenta((prueba::CarpetaHogar() / "cuenta").string());
}

// Only "*" and "?" are wildcards, so brackets match literally. "?" takes one UTF-8 character, and
// ASCII letters alone ignore case. "*" may match nothing and is retried further on, so "abcbc"
// fits "a*bc" after the first "bc" fails. "*.*" also matches a name with no dot.
TEST(FileMasks, OnlyStarAndQuestionMarkAreWildcards) {
  struct Caso {
    const char* nombre;
    const char* mascara;
    bool esperado;
  };
  const Caso casos[] = {
      {"[chartlist] 2025_03_14 153045.txt", "[chartlist] ????_??_?? ??????.txt", true},
      // A glob would read "[chartlist]" as one character of that set and match these.
      {"c 2025_03_14 153045.txt", "[chartlist] ????_??_?? ??????.txt", false},
      {"l 2025_03_14 153045.txt", "[chartlist] ????_??_?? ??????.txt", false},
      {"[chartlist] 2025_03_14 1530.txt", "[chartlist] ????_??_?? ??????.txt", false},
      {"2025_03_14 [chartlist] 153045.txt", "????_??_?? [chartlist] ??????.txt", true},
      {"Merivant.ES.PO", "*.po", true},
      {"Merivant.es.pot", "*.po", false},
      {"año.txt", "a?o.txt", true},  // "?" is one character, not one byte
      {"ÑU.txt", "ñu.txt", false},   // case is ignored for ASCII letters only
      {"ab", "a?b", false},
      {"", "*", true},
      {"README", "*.*", true},
      {"abcbc", "a*bc", true},
      {"abcbd", "a*bc", false},
      {"a.b.c", "*.c", true},
      {"abc", "abc*", true},
      {"abc", "ab", false},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(tk::CoincideMascara(c.nombre, c.mascara), c.esperado) << "'" << c.nombre << "' ~ '" << c.mascara << "'";
}

// Only regular files whose names fit the mask are listed, with its extension compared ignoring
// case, and sorted ignoring case. The Ruta form adds the folder in front, and a missing folder
// gives an empty list.
TEST(FileListing, RegularFilesSortedIgnoringCase) {
  const fs::path d = prueba::CarpetaNueva("lista");
  for (const char* n : {"b.txt", "A.txt", "c.TXT", "d.dat"}) prueba::EscribeFichero(d / n, "x");
  fs::create_directories(d / "e.txt");  // a folder is never listed
  const std::string mascara = d.string() + "/*.txt";

  EXPECT_EQ(tk::ListaFicheros(mascara), (std::vector<std::string>{"A.txt", "b.txt", "c.TXT"}));
  const std::string carpeta = d.string() + "/";
  EXPECT_EQ(tk::ListaFicherosRuta(mascara),
            (std::vector<std::string>{carpeta + "A.txt", carpeta + "b.txt", carpeta + "c.TXT"}));
  EXPECT_TRUE(tk::ListaFicheros(d.string() + "/no-existe/*.txt").empty());
}

class CopiaFichero : public ::testing::Test {
 protected:
  // Each test starts with three plain files, a read-only ro.txt and a link to a.txt.
  void SetUp() override {
    d = prueba::CarpetaNueva("copia");
    prueba::EscribeFichero(d / "a.txt", "uno");
    prueba::EscribeFichero(d / "b.txt", "dos");
    prueba::EscribeFichero(d / "c.txt", "tres");
    prueba::EscribeFichero(d / "ro.txt", "cuatro");
    fs::permissions(d / "ro.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink(d / "a.txt", d / "enlace.txt");
  }
  // Full path of a file in the test folder.
  std::string R(const std::string& nombre) const { return (d / nombre).string(); }
  fs::path d;
};

// CopiaFichero refuses when the target is the source itself, reached through "./" or a link, and
// when the target is read-only; the target is then left as it was. It creates missing folders, and
// treats names differing only in case as different files.
TEST_F(CopiaFichero, RefusalsAndCopies) {
  struct Caso {
    const char* que;
    std::string origen;
    std::string destino;
    bool noSobrescribir;
    bool esperado;
    const char* contenidoDestino;  // nullptr: no file there afterwards
  };
  const Caso casos[] = {
      {"refuses to overwrite", R("a.txt"), R("b.txt"), true, false, "dos"},
      {"overwrites", R("a.txt"), R("c.txt"), false, true, "uno"},
      {"missing source", R("nada.txt"), R("n.txt"), false, false, nullptr},
      {"same file through ./", R("a.txt"), d.string() + "/./a.txt", false, false, "uno"},
      {"same file through a link", R("a.txt"), R("enlace.txt"), false, false, "uno"},
      {"other letter case is another file", R("a.txt"), R("A.txt"), true, true, "uno"},
      {"read-only target", R("a.txt"), R("ro.txt"), false, false, "cuatro"},
      {"missing folders are created", R("a.txt"), R("x/y/z.txt"), true, true, "uno"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(tk::CopiaFichero(c.origen, c.destino, c.noSobrescribir), c.esperado) << c.que;
    if (c.contenidoDestino)
      EXPECT_EQ(prueba::LeeFichero(c.destino), c.contenidoDestino) << c.que;
    else
      EXPECT_FALSE(fs::exists(c.destino)) << c.que;
    // The source must come through every case unchanged.
    EXPECT_EQ(prueba::LeeFichero(d / "a.txt"), "uno") << c.que;
  }
  // No temporary file is left behind.
  for (const auto& e : fs::directory_iterator(d)) EXPECT_NE(e.path().filename().string().rfind(".", 0), 0u) << e.path();
}

// The copy keeps the source's modification time and permission bits. 10:20:30 is 37230 seconds,
// added as a fraction of a day.
TEST_F(CopiaFichero, CopyKeepsDateAndPermissions) {
  fs::permissions(d / "a.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  FijaFechaModificacion(d / "a.txt", 2020, 5, 17, 10, 20, 30);
  ASSERT_TRUE(tk::CopiaFichero(R("a.txt"), R("copia.txt"), true));
  // 2020-05-17 is day 43968 after 1899-12-30 (Python datetime); TZ=UTC.
  EXPECT_DOUBLE_EQ(tk::FechaFichero(R("copia.txt")), 43968 + 37230.0 / 86400);
  EXPECT_EQ(Permisos(d / "copia.txt"), Permisos(d / "a.txt"));
}

// A missing path and a folder both give the no-date value.
TEST(FileDates, MissingFileHasNoDate) {
  EXPECT_EQ(tk::FechaFichero("/no/existe.txt"), -999999.0);
  EXPECT_EQ(tk::FechaFichero(prueba::CarpetaNueva("fecha").string()), -999999.0);  // a folder
}

// Equal names count as equal without opening either file. Otherwise sizes and contents are
// compared in 2048-byte blocks, so the change in the last byte of the third block is found. A
// missing file or a folder is unequal, and the responsive mode must agree with the plain one.
TEST(FileCompare, SameNameTrueElseBytesCompared) {
  const fs::path d = prueba::CarpetaNueva("iguales");
  const std::string largo(5000, 'q');  // three blocks of 2048
  std::string cambiadoAlFinal = largo;
  cambiadoAlFinal.back() = 'r';
  prueba::EscribeFichero(d / "a", largo);
  prueba::EscribeFichero(d / "b", largo);
  prueba::EscribeFichero(d / "c", cambiadoAlFinal);
  prueba::EscribeFichero(d / "corto", "qqq");
  const auto R = [&](const char* n) { return (d / n).string(); };
  struct Caso {
    std::string a, b;
    bool esperado;
  };
  const Caso casos[] = {
      {"/no/existe", "/no/existe", true},  // equal names: never opened
      {R("a"), R("b"), true},
      {R("a"), R("c"), false},
      {R("a"), R("corto"), false},
      {R("a"), "/no/existe", false},
      {R("a"), d.string(), false},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(tk::FicherosIguales(c.a, c.b, false), c.esperado) << c.a << " vs " << c.b;
    EXPECT_EQ(tk::FicherosIguales(c.a, c.b, true), c.esperado) << c.a << " vs " << c.b << " (responsive)";
  }
}

// True means no file is left, so an already missing file also succeeds. A folder is refused and
// left in place.
TEST(FileDelete, TrueWhenNoFileIsLeft) {
  const fs::path d = prueba::CarpetaNueva("borra");
  prueba::EscribeFichero(d / "a.txt", "x");
  fs::create_directories(d / "sub");
  EXPECT_TRUE(tk::BorraFichero((d / "a.txt").string()));
  EXPECT_FALSE(fs::exists(d / "a.txt"));
  EXPECT_TRUE(tk::BorraFichero((d / "a.txt").string()));  // already gone
  EXPECT_FALSE(tk::BorraFichero((d / "sub").string()));
  EXPECT_TRUE(fs::is_directory(d / "sub"));
}

// Writing through a link replaces the target's content while the link stays a link, and the mode
// is kept. A read-only target refuses the write unchanged, and a missing folder fails. The count
// of 2 proves no temporary was left.
TEST(SafeWrite, ReplacesWholeFileKeepingModeAndLinks) {
  const fs::path d = prueba::CarpetaNueva("seguro");
  prueba::EscribeFichero(d / "real.ini", "viejo");
  fs::permissions(d / "real.ini", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("real.ini", d / "enlace.ini");

  ASSERT_TRUE(tk::EscribeFicheroSeguro((d / "enlace.ini").string(), "nuevo"));
  EXPECT_TRUE(fs::is_symlink(d / "enlace.ini"));
  EXPECT_EQ(prueba::LeeFichero(d / "real.ini"), "nuevo");
  EXPECT_EQ(Permisos(d / "real.ini"), fs::perms::owner_read | fs::perms::owner_write);

  fs::permissions(d / "real.ini", fs::perms::owner_read);
  EXPECT_FALSE(tk::EscribeFicheroSeguro((d / "real.ini").string(), "otro"));
  EXPECT_EQ(prueba::LeeFichero(d / "real.ini"), "nuevo");

  EXPECT_FALSE(tk::EscribeFicheroSeguro((d / "no-existe" / "x.ini").string(), "x"));
  EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), 2);  // no temporary left
}

// The writers of user files: each replaces a file holding "viejo" by one holding "nuevo".
struct Escritor {
  const char* que;
  // The settings writer needs an INI body with the key already present, so it has something to
  // replace.
  std::string viejo;  // what the target holds before
  std::function<bool(const fs::path& destino)> escribe;
};

std::vector<Escritor> Escritores() {
  return {
      {"safe write", "viejo", [](const fs::path& d) { return tk::EscribeFicheroSeguro(d.string(), "nuevo"); }},
      {"copy", "viejo",
       [](const fs::path& d) {
         prueba::EscribeFichero(d.parent_path() / "origen", "nuevo");
         return tk::CopiaFichero((d.parent_path() / "origen").string(), d.string(), false);
       }},
      {"settings key", "[A]\r\nk=viejo\r\n",
       [](const fs::path& d) { return tk::EscribeIni("A", "k", "nuevo", d.string()); }},
  };
}

// Every flush the writers ask for, with what the descriptor was and what the target held at
// that moment; the flush of one kind can be made to fail with an errno.
class DiscoGrabado {
 public:
  // One flush: whether it hit a folder, the inode and size behind the descriptor, and the target's
  // content at that moment.
  struct Llamada {
    bool carpeta;
    ino_t inodo;
    off_t tamano;
    std::string destinoEntonces;
  };
  explicit DiscoGrabado(fs::path destino) : destino_(std::move(destino)) {
    // Each call is recorded before any injected failure, so failed flushes are counted too. A
    // nonzero errorFalso fails only flushes of the chosen kind; all others reach the real fsync.
    tk::FijaSincronizaDisco([this](int fd) {
      struct stat st {};
      EXPECT_EQ(::fstat(fd, &st), 0);
      const bool carpeta = S_ISDIR(st.st_mode);
      llamadas.push_back({carpeta, st.st_ino, st.st_size, prueba::LeeFichero(destino_)});
      if (fallaCarpeta == carpeta && errorFalso != 0) {
        errno = errorFalso;
        return -1;
      }
      return ::fsync(fd);
    });
  }
  // An empty hook restores the default flush for other tests.
  ~DiscoGrabado() { tk::FijaSincronizaDisco({}); }
  // Copying is deleted because the hook captures this.
  DiscoGrabado(const DiscoGrabado&) = delete;
  DiscoGrabado& operator=(const DiscoGrabado&) = delete;

  std::vector<Llamada> llamadas;
  bool fallaCarpeta = false;
  int errorFalso = 0;

 private:
  fs::path destino_;
};

// 0 when stat fails.
ino_t Inodo(const fs::path& ruta) {
  struct stat st {};
  return ::stat(ruta.c_str(), &st) == 0 ? st.st_ino : 0;
}

bool Contiene(const std::string& texto, const char* parte) { return texto.find(parte) != std::string::npos; }

// Names starting with "."; leftover temporaries show up here.
std::vector<std::string> Ocultos(const fs::path& carpeta) {
  std::vector<std::string> r;
  for (const auto& e : fs::directory_iterator(carpeta))
    if (e.path().filename().string().front() == '.') r.push_back(e.path().filename().string());
  return r;
}

// Each writer must flush exactly twice. The file comes first, while the target still holds the old
// text, and its inode and full size are those that end up at the target. The folder comes after
// the rename, once the target holds the new text.
TEST(SafeWrite, FlushesTheFileBeforeTheRenameAndTheFolderAfterIt) {
  for (const Escritor& e : Escritores()) {
    const fs::path d = prueba::CarpetaNueva("flush");
    const fs::path destino = d / "Merivant.ini";
    prueba::EscribeFichero(destino, e.viejo);
    DiscoGrabado disco(destino);
    ASSERT_TRUE(e.escribe(destino)) << e.que;
    ASSERT_EQ(disco.llamadas.size(), 2u) << e.que;
    const DiscoGrabado::Llamada& fichero = disco.llamadas[0];
    const DiscoGrabado::Llamada& carpeta = disco.llamadas[1];
    EXPECT_FALSE(fichero.carpeta) << e.que << ": the file first";
    EXPECT_TRUE(Contiene(fichero.destinoEntonces, "viejo")) << e.que << ": flushed before the rename";
    EXPECT_EQ(fichero.inodo, Inodo(destino)) << e.que << ": the file flushed is the one renamed into place";
    EXPECT_EQ(static_cast<std::uintmax_t>(fichero.tamano), fs::file_size(destino)) << e.que << ": written whole";
    EXPECT_TRUE(carpeta.carpeta) << e.que << ": then the folder";
    EXPECT_EQ(carpeta.inodo, Inodo(d)) << e.que << ": the target's own folder";
    EXPECT_TRUE(Contiene(carpeta.destinoEntonces, "nuevo")) << e.que << ": flushed after the rename";
  }
}

// A failed file flush fails the write and leaves the old content. A folder flush failing with EIO
// fails the write even though the new content is already in place. EINVAL and ENOTSUP on a folder
// flush count as success. No case may leave a hidden temporary.
TEST(SafeWrite, AFailedFlushIsAFailedWrite) {
  struct Caso {
    const char* que;
    bool carpeta;  // the folder's flush fails, else the file's
    int error;
    bool esperado;
    const char* queda;  // what the target holds afterwards
  };
  const Caso casos[] = {
      {"file: input/output error", false, EIO, false, "viejo"},
      {"file: disk full at the flush", false, ENOSPC, false, "viejo"},
      {"folder: input/output error, after the rename", true, EIO, false, "nuevo"},
      {"folder: the file system cannot flush folders", true, EINVAL, true, "nuevo"},
      {"folder: flushing folders not supported", true, ENOTSUP, true, "nuevo"},
  };
  for (const Escritor& e : Escritores())
    for (const Caso& c : casos) {
      const std::string que = std::string(e.que) + ", " + c.que;
      const fs::path d = prueba::CarpetaNueva("flush");
      const fs::path destino = d / "Merivant.ini";
      prueba::EscribeFichero(destino, e.viejo);
      DiscoGrabado disco(destino);
      disco.fallaCarpeta = c.carpeta;
      disco.errorFalso = c.error;
      EXPECT_EQ(e.escribe(destino), c.esperado) << que;
      EXPECT_TRUE(Contiene(prueba::LeeFichero(destino), c.queda)) << que << ": " << prueba::LeeFichero(destino);
      EXPECT_TRUE(Ocultos(d).empty()) << que << ": no temporary file is left";
    }
}

// What a killed write leaves beside the file it was replacing: "." + name + ".tmp" + digits.
// Only those, regular, of this user and last written before the start go; a write of a
// copy still running (written after the start) and everything else stay.
TEST(StaleTemporaries, OnlyOurOwnOldTemporariesGo) {
  const fs::path d = prueba::CarpetaNueva("temporales");
  // 2026-01-01 00:00 UTC: the start of the copy that tidies up.
  const std::chrono::system_clock::time_point inicio{std::chrono::seconds(1767225600)};
  enum class Tipo { Fichero, Enlace, Carpeta, Ajeno };
  struct Caso {
    const char* nombre;
    Tipo tipo;
    bool antiguo;  // last written an hour before the start, else ten seconds after it
    bool borrado;
  };
  const Caso casos[] = {
      {".Merivant.ini.tmp123456", Tipo::Fichero, true, true},
      {".chartlist.txt.tmp7", Tipo::Fichero, true, true},
      {".[chartlist] 2024_03_10 120001.txt.tmp2147483646", Tipo::Fichero, true, true},
      {".Merivant.ini.tmp999", Tipo::Fichero, false, false},  // a write going on now
      {".Merivant.ini.tmp", Tipo::Fichero, true, false},
      {".Merivant.ini.tmp12a", Tipo::Fichero, true, false},
      {"Merivant.ini.tmp12", Tipo::Fichero, true, false},
      {".tmp12", Tipo::Fichero, true, false},
      {".Merivant.ini", Tipo::Fichero, true, false},
      {"Merivant.ini", Tipo::Fichero, true, false},
      {".enlace.txt.tmp5", Tipo::Enlace, true, false},
      {".carpeta.txt.tmp6", Tipo::Carpeta, true, false},
      {".ajeno.txt.tmp8", Tipo::Ajeno, true, false},
  };
  // Without root the foreign-owner row cannot be built.
  const bool root = ::geteuid() == 0;
  prueba::EscribeFichero(d / "destino.txt", "x");
  for (const Caso& c : casos) {
    const fs::path ruta = d / c.nombre;
    switch (c.tipo) {
      case Tipo::Fichero:
      case Tipo::Ajeno: prueba::EscribeFichero(ruta, "parcial"); break;
      case Tipo::Enlace: fs::create_symlink("destino.txt", ruta); break;
      case Tipo::Carpeta: fs::create_directory(ruta); break;
    }
    // Only root can give a file to another user.
    if (c.tipo == Tipo::Ajeno && root) {
      // An id other than the test user's, so the file counts as someone else's.
      ASSERT_EQ(::lchown(ruta.c_str(), 4242, 4242), 0);
    }
    // An hour older than the start, or ten seconds newer.
    const auto momento = c.antiguo ? inicio - std::chrono::hours(1) : inicio + std::chrono::seconds(10);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(momento.time_since_epoch()).count();
    // Splits nanoseconds into the seconds and nanoseconds that utimensat takes.
    const struct timespec tiempos[2] = {{ns / 1000000000, ns % 1000000000}, {ns / 1000000000, ns % 1000000000}};
    // AT_SYMLINK_NOFOLLOW dates the link itself and leaves destino.txt alone.
    ASSERT_EQ(::utimensat(AT_FDCWD, ruta.c_str(), tiempos, AT_SYMLINK_NOFOLLOW), 0) << c.nombre;
  }

  // The three rows marked borrado.
  EXPECT_EQ(tk::BorraTemporalesAbandonados(d.string() + "/", inicio), 3);
  for (const Caso& c : casos) {
    // Without root that file is the user's own, so its outcome is not checked.
    if (c.tipo == Tipo::Ajeno && !root) continue;
    EXPECT_EQ(fs::exists(fs::symlink_status(d / c.nombre)), !c.borrado) << c.nombre;
  }
  // Removing the link must not touch its target.
  EXPECT_EQ(prueba::LeeFichero(d / "destino.txt"), "x");
  // A missing folder removes nothing and reports 0.
  EXPECT_EQ(tk::BorraTemporalesAbandonados((d / "no-existe").string() + "/", inicio), 0);
}

// Both calls go through one registered opener, which receives the path or address unchanged. The 3
// passed to AbreDocumento does not reach it.
TEST(DocumentOpener, FalseUntilTheWindowLayerRegistersOne) {
  EXPECT_FALSE(tk::AbreDocumento("/tmp/x.pdf", 3));
  EXPECT_FALSE(tk::AbreURL("https://example.org"));
  std::vector<std::string> abiertos;
  tk::RegistraAbridorDocumentos([&](const std::string& s) {
    abiertos.push_back(s);
    return true;
  });
  EXPECT_TRUE(tk::AbreDocumento("/tmp/x.pdf", 3));
  EXPECT_TRUE(tk::AbreURL("https://example.org"));
  tk::RegistraAbridorDocumentos({});
  EXPECT_EQ(abiertos, (std::vector<std::string>{"/tmp/x.pdf", "https://example.org"}));
}

// Without a program that opens links or documents (no xdg-open, no browser) a warning box says
// so and holds the address or the path, whose text the box lets the user select and copy.
TEST(DocumentOpener, WhatNothingOpensIsShownInABoxToCopy) {
  const std::string enlace =
      "No se ha podido abrir el enlace: ningún programa del sistema lo abre. Puede copiar la dirección:\r\n\r\n";
  const std::string documento =
      "No se ha podido abrir el documento: ningún programa del sistema lo abre. Está en:\r\n\r\n";
  struct Caso {
    const char* nombre;
    bool hayAbridor, abre, url;
    std::string destino, texto, titulo;  // texto empty: no box
  };
  const Caso casos[] = {
      {"a web link, the opener fails", true, false, true, "https://merivant.org/donar",
       enlace + "https://merivant.org/donar", "Abrir enlace"},
      {"a mail link, no opener", false, false, true, "mailto:info@merivant.org", enlace + "mailto:info@merivant.org",
       "Abrir enlace"},
      {"an exported PDF, the opener fails", true, false, false, "/home/ana/Informes/Fuerzas Ana.pdf",
       documento + "/home/ana/Informes/Fuerzas Ana.pdf", "Abrir documento"},
      {"a web link that opens", true, true, true, "https://merivant.org/", "", ""},
      {"a document that opens", true, true, false, "/tmp/x.txt", "", ""},
  };
  for (const Caso& c : casos) {
    // When the opener is missing or reports failure, the call returns false and shows one warning
    // box with the address or path after the fixed text. Success shows no box.
    SCOPED_TRACE(c.nombre);
    prueba::Mensajes().Limpia();
    if (c.hayAbridor) {
      tk::RegistraAbridorDocumentos([&c](const std::string&) { return c.abre; });
    } else {
      tk::RegistraAbridorDocumentos({});
    }
    EXPECT_EQ(c.url ? tk::AbreURL(c.destino) : tk::AbreDocumento(c.destino, 3), c.abre);
    // The opener captures c by reference, so it is cleared before the checks and before the next
    // row.
    tk::RegistraAbridorDocumentos({});
    if (c.texto.empty()) {
      EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
      continue;
    }
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
    const prueba::MensajeGrabado& m = prueba::Mensajes().mensajes[0];
    EXPECT_EQ(m.texto, c.texto);
    EXPECT_EQ(m.titulo, c.titulo);
    EXPECT_EQ(m.tipo, "aviso");
  }
}

// LC_ALL wins, then LC_MESSAGES, then LANG, and an empty value passes to the next; a "C" value in
// LC_ALL still wins over LANG. Encoding and "@" modifiers are ignored. A bare language takes Qt's
// default country for it, and a region code such as 419 gives no country. C, POSIX and unreadable
// names give empty results.
TEST(SystemLocale, LanguageAndCountryFromTheEnvironment) {
  struct Caso {
    std::optional<std::string> lcAll, lcMessages, lang;
    const char* idioma;
    const char* pais;
    const char* idiomaNativo;
    const char* paisNativo;
  };
  // Names as CLDR gives them through QLocale.
  const Caso casos[] = {
      {"es_ES.UTF-8", std::nullopt, std::nullopt, "Spanish", "ES", "español de España", "España"},
      {"ca_ES.UTF-8@valencia", std::nullopt, std::nullopt, "Catalan", "ES", "català", "Espanya"},
      {"fr_CA", std::nullopt, std::nullopt, "French", "CA", "français canadien", "Canada"},
      {"en", std::nullopt, std::nullopt, "English", "US", "American English", "United States"},
      // A pair Qt has no data for keeps the country the user named.
      {"de_AR.UTF-8", std::nullopt, std::nullopt, "German", "AR", nullptr, nullptr},
      {"", "fr_FR", "es_ES", "French", "FR", nullptr, nullptr},
      {std::nullopt, std::nullopt, "es_MX.UTF-8", "Spanish", "MX", nullptr, nullptr},
      {"es_419.UTF-8", std::nullopt, std::nullopt, "Spanish", "", nullptr, nullptr},  // a region, no country
      {"C.UTF-8", std::nullopt, "es_ES", "", "", "", ""},
      {"POSIX", std::nullopt, std::nullopt, "", "", "", ""},
      {"español", std::nullopt, std::nullopt, "", "", "", ""},
      {std::nullopt, std::nullopt, std::nullopt, "", "", "", ""},
  };
  for (const Caso& c : casos) {
    prueba::EntornoTemporal entorno;
    entorno.Fija("LC_ALL", c.lcAll);
    entorno.Fija("LC_MESSAGES", c.lcMessages);
    entorno.Fija("LANG", c.lang);
    const std::string caso = "LC_ALL=" + c.lcAll.value_or("(unset)") + " LANG=" + c.lang.value_or("(unset)");
    EXPECT_EQ(tk::IdiomaSistema(), c.idioma) << caso;
    EXPECT_EQ(tk::PaisUsuario(), c.pais) << caso;
    EXPECT_EQ(tk::InfoLocale(tk::TInfoLocale::CodigoPais), c.pais) << caso;
    if (c.idiomaNativo) {
      EXPECT_EQ(tk::InfoLocale(tk::TInfoLocale::IdiomaNativo), c.idiomaNativo) << caso;
      EXPECT_EQ(tk::InfoLocale(tk::TInfoLocale::PaisNativo), c.paisNativo) << caso;
    }
  }
}

// Compared with the first 18 bytes of Qt's English name for the territory.
TEST(SystemLocale, TextsAreCutTo18Characters) {
  prueba::EntornoTemporal entorno;
  entorno.Fija("LC_ALL", "en_UM.UTF-8");
  const std::string completo = QLocale::territoryToString(QLocale::UnitedStatesOutlyingIslands).toStdString();
  ASSERT_GT(completo.size(), 18u);
  EXPECT_EQ(tk::InfoLocale(tk::TInfoLocale::PaisIngles), completo.substr(0, 18));
}

}  // namespace

namespace {

// A link whose target is missing (a disk not mounted, a sync folder not ready) names where the
// file goes: a write makes the target when its folder is there and fails when it is not; the
// link itself stays a link either way.
TEST(SafeWrite, ALinkToAMissingFileIsFollowedNeverReplaced) {
  // Run with both writers. The safe write never creates folders, so the not-mounted row fails for
  // it, while the copy creates them and succeeds.
  struct Caso {
    const char* que;
    const char* destino;  // the link's target, from its folder
    const char* creado;   // where the content lands; null: the write fails
  };
  const Caso casos[] = {
      {"a missing file of an existing folder", "real.txt", "real.txt"},
      {"a link to such a link", "enlace2.txt", "real.txt"},
      {"a file of a folder not mounted", "montaje/real.txt", nullptr},
  };
  struct Escritura {
    const char* que;
    std::function<bool(const fs::path& enlace)> escribe;
    bool creaCarpetas;  // makes the folders its target lacks
  };
  const Escritura escrituras[] = {
      {"safe write", [](const fs::path& e) { return tk::EscribeFicheroSeguro(e.string(), "nuevo"); }, false},
      {"copy",
       [](const fs::path& e) {
         prueba::EscribeFichero(e.parent_path().parent_path() / "origen.txt", "nuevo");
         return tk::CopiaFichero((e.parent_path().parent_path() / "origen.txt").string(), e.string(), false);
       },
       true},
  };
  for (const Escritura& w : escrituras) {
    for (Caso c : casos) {
      // For the copy, the missing folder is created, so the content lands where the link points.
      if (!c.creado && w.creaCarpetas) c.creado = c.destino;
      SCOPED_TRACE(std::string(w.que) + ", " + c.que);
      // The extra "datos" level keeps the copy's source outside the folder whose entries are
      // counted.
      const fs::path d = prueba::CarpetaNueva("enlace") / "datos";
      fs::create_directories(d);
      // enlace2.txt points to real.txt, so the second row follows a chain of two links.
      fs::create_symlink("real.txt", d / "enlace2.txt");
      fs::create_symlink(c.destino, d / "enlace.txt");
      EXPECT_EQ(w.escribe(d / "enlace.txt"), c.creado != nullptr);
      EXPECT_TRUE(fs::is_symlink(d / "enlace.txt")) << "the link was replaced";
      EXPECT_EQ(fs::read_symlink(d / "enlace.txt"), c.destino);
      if (c.creado) {
        EXPECT_EQ(prueba::LeeFichero(d / c.creado), "nuevo");
      } else {
        EXPECT_FALSE(fs::exists(d / "montaje"));
      }
      // The link and enlace2.txt are always there. The third entry is real.txt, or the montaje
      // folder made by the copy.
      EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), c.creado ? 3 : 2)
          << "a temporary file or a copy of the link was left";
    }
  }
}

// Run by root with HOME in a user's home (su without "-", sudo -E): every file and folder the
// writers make there is the user's, as is a file root had left there and rewrites.
TEST(RootRun, WhatItMakesInAnotherUsersFolderIsThatUsers) {
  // Only root can create files owned by someone else, which is what this checks.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  const fs::path d = prueba::CarpetaNueva("hogar-ajeno");
  prueba::EscribeFichero(d / "viejo-de-root.txt", "viejo");
  // After this the folder belongs to the ordinary user the last check expects. The old file is
  // then given back to root, so the rewrite case starts from a root-owned file.
  prueba::DaAUsuarioComun(d);
  ASSERT_EQ(::chown((d / "viejo-de-root.txt").c_str(), 0, 0), 0);
  prueba::EntornoTemporal entorno;
  // Points the settings folder into d, so the settings-folder case writes there.
  entorno.Fija("XDG_CONFIG_HOME", d.string());
  struct Caso {
    const char* que;
    std::function<bool()> hace;
  };
  const Caso casos[] = {
      {"safe write of a new file", [&] { return tk::EscribeFicheroSeguro((d / "nuevo.txt").string(), "x"); }},
      {"safe rewrite of root's file", [&] { return tk::EscribeFicheroSeguro((d / "viejo-de-root.txt").string(), "y"); }},
      {"copy into new folders",
       [&] { return tk::CopiaFichero((d / "nuevo.txt").string(), (d / "a" / "b" / "copia.txt").string(), false); }},
      {"folders", [&] { return tk::CreaCarpetas((d / "c" / "d").string()) == 0; }},
      {"a settings key in a new file", [&] { return tk::EscribeIni("A", "k", "v", (d / "nuevo.ini").string()); }},
      {"the settings folder", [&] { return !tk::CarpetaAppData("Merivant", true).empty(); }},
      {"the single-instance lock",
       [&] { return tk::BloqueaInstancia("PruebaRoot").estado == tk::TEstadoInstancia::Unica; }},
      {"a dated backup in a new folder",
       [&] {
         return !tk::CopiaSeguridad("nuevo.txt", d.string(), (d / "backup").string(), 10, ' ', false, true, false)
                     .empty();
       }},
  };
  for (const Caso& c : casos) EXPECT_TRUE(c.hace()) << c.que;
  std::string ajenos;
  // lstat, so each link is judged by its own owner.
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(d)) {
    struct stat st {};
    ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
    // Gathers every entry not owned by that user with its uid:gid, so a failure names them all.
    if (st.st_uid != prueba::kUsuarioComun || st.st_gid != prueba::kUsuarioComun)
      ajenos += fs::relative(e.path(), d).string() + " (" + std::to_string(st.st_uid) + ":" +
                std::to_string(st.st_gid) + ")\n";
  }
  EXPECT_EQ(ajenos, "") << "not the user's";
}

}  // namespace
