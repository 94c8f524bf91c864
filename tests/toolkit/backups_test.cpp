/*
 * Tests the toolkit's backup helpers. They cover how a copy's name is built from a clock time, a
 * file name and the date-first and seconds options, and how a date is read back from such a name.
 * They also check how CopiaSeguridad and PodaCopiasSeguridad make copies and prune a backup
 * folder. The fixture fixes the clock and writes a source chartlist.txt, and each test arranges
 * dated copies before checking the sorted folder listing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "toolkit/core/backups.h"
#include "toolkit/core/clock.h"

namespace fs = std::filesystem;

namespace {

// 2025-03-14 15:30:45 as days since 1899-12-30 (Python datetime: 45730 days, 55845 s).
constexpr double k14Marzo153045 = 45730 + 55845.0 / 86400;

// Each case calls the function while the table is built, then compares. A moment of 0 or -1 gives
// a mask with ? for each digit, the folder of the input name is dropped even when it holds a dot,
// and only the last dot starts the extension. An empty name or folder gives an empty path.
// FechaDeCopia finds the date whether it follows the bracketed name or comes first, and gives ""
// without the closing bracket.
TEST(BackupNames, NamesMasksAndDates) {
  struct Caso {
    const char* que;
    std::string obtenido;
    const char* esperado;
  };
  const Caso casos[] = {
      {"with seconds",
       tk::NombreCopiaSeguridad(k14Marzo153045, "chartlist.txt", /*fechaPrimero=*/false, /*conSegundos=*/true),
       "[chartlist] 2025_03_14 153045.txt"},
      {"without seconds",
       tk::NombreCopiaSeguridad(k14Marzo153045, "chartlist.txt", /*fechaPrimero=*/false, /*conSegundos=*/false),
       "[chartlist] 2025_03_14 1530.txt"},
      {"date first",
       tk::NombreCopiaSeguridad(k14Marzo153045, "chartlist.txt", /*fechaPrimero=*/true, /*conSegundos=*/true),
       "2025_03_14 [chartlist] 153045.txt"},
      {"several dots",
       tk::NombreCopiaSeguridad(k14Marzo153045, "a.b.txt", /*fechaPrimero=*/false, /*conSegundos=*/true),
       "[a.b] 2025_03_14 153045.txt"},
      {"folder dropped",
       tk::NombreCopiaSeguridad(k14Marzo153045, "/d/x.old/chartlist.txt", /*fechaPrimero=*/false, /*conSegundos=*/true),
       "[chartlist] 2025_03_14 153045.txt"},
      {"no extension", tk::NombreCopiaSeguridad(k14Marzo153045, "datos", /*fechaPrimero=*/false, /*conSegundos=*/true),
       "[datos] 2025_03_14 153045"},
      {"mask", tk::NombreCopiaSeguridad(0, "chartlist.txt", /*fechaPrimero=*/false, /*conSegundos=*/true),
       "[chartlist] ????_??_?? ??????.txt"},
      {"mask without seconds",
       tk::NombreCopiaSeguridad(-1, "chartlist.txt", /*fechaPrimero=*/false, /*conSegundos=*/false),
       "[chartlist] ????_??_?? ????.txt"},
      {"mask date first", tk::NombreCopiaSeguridad(0, "chartlist.txt", /*fechaPrimero=*/true, /*conSegundos=*/true),
       "????_??_?? [chartlist] ??????.txt"},
      {"path",
       tk::RutaCopiaSeguridad(k14Marzo153045, "chartlist.txt", "/d/backup", /*fechaPrimero=*/false,
                              /*conSegundos=*/false),
       "/d/backup/[chartlist] 2025_03_14 1530.txt"},
      {"path without name",
       tk::RutaCopiaSeguridad(k14Marzo153045, "", "/d/backup/", /*fechaPrimero=*/false, /*conSegundos=*/false), ""},
      {"path without folder",
       tk::RutaCopiaSeguridad(k14Marzo153045, "chartlist.txt", "", /*fechaPrimero=*/false, /*conSegundos=*/false), ""},
      {"date of a copy", tk::FechaDeCopia("[chartlist] 2025_03_14 153045.txt"), "2025_03_14"},
      {"date of a date-first copy", tk::FechaDeCopia("2025_03_14 [chartlist] 153045.txt"), "2025_03_14"},
      {"date of a full path", tk::FechaDeCopia("/d/backup/[c] 2025_03_14 1530.txt"), "2025_03_14"},
      {"date without ]", tk::FechaDeCopia("[chartlist 2025_03_14 1530.txt"), ""},
  };
  // que names the failing case, since all cases share one EXPECT line.
  for (const Caso& c : casos) EXPECT_EQ(c.obtenido, c.esperado) << c.que;
}

// Fixture: a fresh data folder with chartlist.txt holding "cartas v1", a backup folder path
// beneath it that SetUp does not create, and the clock fixed at k14Marzo153045.
class CopiasSeguridad : public ::testing::Test {
 protected:
  void SetUp() override {
    datos = prueba::CarpetaNueva("datos");
    copias = datos / "backup";
    prueba::EscribeFichero(datos / "chartlist.txt", "cartas v1");
    FijaAhora(k14Marzo153045);
  }
  // Clears the fixed clock so later tests do not inherit it.
  void TearDown() override { tk::FijaReloj({}); }

  static void FijaAhora(double momento) {
    tk::FijaReloj([momento] { return momento; });
  }
  // A copy of chartlist.txt dated yyyy_mm_dd hhnnss.
  void CreaCopia(const char* fecha, int hhnnss) {
    char nombre[64];
    std::snprintf(nombre, sizeof nombre, "[chartlist] %s %06d.txt", fecha, hhnnss);
    prueba::EscribeFichero(copias / nombre, "antigua");
  }
  std::vector<std::string> Nombres() const {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(copias)) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  }
  // Both folders get a trailing slash; by default there is no letter, ten are kept, and a copy is
  // made even when the source is unchanged, named with the date after the bracket and with
  // seconds.
  std::string Copia(char letra = ' ', int mantener = 10, bool saltaSiIgual = false) const {
    return tk::CopiaSeguridad("chartlist.txt", datos.string() + "/", copias.string() + "/", mantener, letra,
                              /*fechaPrimero=*/false, /*conSegundos=*/true, saltaSiIgual);
  }

  fs::path datos, copias;
};

// Eleven old copies (100000 to 100010) plus the new 153045 make twelve; keeping ten drops 100000
// and 100001, and the new copy holds the current source.
TEST_F(CopiasSeguridad, ElevenCopiesAndASaveLeaveTheTenNewest) {
  for (int i = 0; i < 11; ++i) CreaCopia("2025_03_14", 100000 + i);
  const std::string nueva = Copia();
  EXPECT_EQ(nueva, copias.string() + "/[chartlist] 2025_03_14 153045.txt");
  EXPECT_EQ(prueba::LeeFichero(nueva), "cartas v1");
  std::vector<std::string> esperados;
  for (int i = 2; i < 11; ++i)
    esperados.push_back("[chartlist] 2025_03_14 1000" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt");
  esperados.push_back("[chartlist] 2025_03_14 153045.txt");
  EXPECT_EQ(Nombres(), esperados);
}

// Pruning alone, today being 2025-03-14 (yesterday 2025-03-13): copies of past days go first,
// oldest first, until the limit is reached; the period letter "d" spares the last copy of each
// past day.
TEST_F(CopiasSeguridad, PruningKeepsTheNewestUpToTheLimit) {
  struct Caso {
    const char* nombre;
    std::vector<std::string> fechas;  // one copy at 10:00:00 of each
    char letra;
    int mantener;
    // Removing the copies before primeraQueQueda leaves the expected list, so every case expects a
    // suffix of fechas; with letter D all eleven older days stay although the limit is ten.
    std::size_t primeraQueQueda;  // index in fechas
  };
  auto dias = [](int desde, int hasta) {
    std::vector<std::string> r;
    for (int d = desde; d <= hasta; ++d) r.push_back("2025_03_" + std::string(d < 10 ? "0" : "") + std::to_string(d));
    return r;
  };
  std::vector<std::string> mezcla = dias(1, 6);
  // Six older days plus five copies of today make eleven, so the oldest older day goes.
  for (int i = 0; i < 5; ++i) mezcla.push_back("2025_03_14");
  const Caso casos[] = {
      {"eleven copies older than a day, no letter, limit 10", dias(1, 11), ' ', 10, 1},
      {"ten copies older than a day, limit 10", dias(1, 10), ' ', 10, 0},
      {"eleven copies of yesterday and before, limit 10", dias(3, 13), ' ', 10, 1},
      {"six past copies and five of today, limit 10", mezcla, ' ', 10, 1},
      {"eleven past days with letter d: each the last of its day", dias(1, 11), 'D', 10, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Emptied per case; CreaCopia recreates the folder through EscribeFichero.
    fs::remove_all(copias);
    std::vector<std::string> nombres;
    for (std::size_t i = 0; i < c.fechas.size(); ++i) {
      CreaCopia(c.fechas[i].c_str(), 100000 + static_cast<int>(i));
      nombres.push_back("[chartlist] " + c.fechas[i] + " " + std::to_string(100000 + i) + ".txt");
    }
    // Prunes without making a copy, so the limit applies to exactly the copies created above.
    tk::PodaCopiasSeguridad("chartlist.txt", datos.string() + "/", copias.string() + "/", c.mantener, c.letra,
                            /*fechaPrimero=*/false, /*conSegundos=*/true);
    const std::vector<std::string> quedan(nombres.begin() + static_cast<std::ptrdiff_t>(c.primeraQueQueda),
                                          nombres.end());
    EXPECT_EQ(Nombres(), quedan);
  }
}

// Temporary files of copies that never finished are no copies: they neither count towards
// the ten kept nor get pruned as copies.
TEST_F(CopiasSeguridad, UnfinishedCopiesAreNotCounted) {
  // Ten real copies and two dot-prefixed .tmp files; the new copy makes eleven real ones, so only
  // 100000 goes and both temporaries stay.
  for (int i = 0; i < 10; ++i) CreaCopia("2025_03_14", 100000 + i);
  const std::vector<std::string> temporales = {".[chartlist] 2025_03_14 090000.txt.tmp1",
                                               ".[chartlist] 2025_03_14 100011.txt.tmp22"};
  for (const std::string& t : temporales) prueba::EscribeFichero(copias / t, "a medias");
  Copia();
  std::vector<std::string> esperados = temporales;
  for (int i = 1; i < 10; ++i) esperados.push_back("[chartlist] 2025_03_14 10000" + std::to_string(i) + ".txt");
  esperados.push_back("[chartlist] 2025_03_14 153045.txt");
  // A '.' sorts before '[', so the temporaries come first, as in Nombres.
  std::sort(esperados.begin(), esperados.end());
  EXPECT_EQ(Nombres(), esperados);
}

TEST_F(CopiasSeguridad, TwoSavesInOneSecondKeepTheFirstCopy) {
  const std::string primera = Copia();
  prueba::EscribeFichero(datos / "chartlist.txt", "cartas v2");
  // The clock has not moved, so the name is the same: the first copy is returned and not
  // overwritten with "cartas v2".
  EXPECT_EQ(Copia(), primera);
  EXPECT_EQ(prueba::LeeFichero(primera), "cartas v1");
  EXPECT_EQ(Nombres().size(), 1u);
}

TEST_F(CopiasSeguridad, SeveralDotsInTheName) {
  prueba::EscribeFichero(datos / "a.b.txt", "x");
  // Folders without a trailing slash, unlike Copia's, give the same joined path.
  const std::string r = tk::CopiaSeguridad("a.b.txt", datos.string(), copias.string(), 10, ' ', /*fechaPrimero=*/false,
                                           /*conSegundos=*/true, /*saltaSiIgual=*/false);
  EXPECT_EQ(r, copias.string() + "/[a.b] 2025_03_14 153045.txt");
  EXPECT_TRUE(fs::exists(r));
}

TEST_F(CopiasSeguridad, LetterDKeepsTheLastCopyOfEachPastDay) {
  for (int t : {90000, 100000, 110000}) CreaCopia("2025_03_10", t);
  for (int t : {90000, 100000}) CreaCopia("2025_03_11", t);
  for (int t : {90000, 100000}) CreaCopia("2025_03_13", t);  // yesterday
  CreaCopia("2025_03_14", 90000);
  // Letter D with a limit of one: the last copy of each older day (110000 and 100000) survives,
  // while both of yesterday's copies and today's 090000 go, leaving the new copy.
  Copia('D', 1);
  EXPECT_EQ(Nombres(),
            (std::vector<std::string>{"[chartlist] 2025_03_10 110000.txt", "[chartlist] 2025_03_11 100000.txt",
                                      "[chartlist] 2025_03_14 153045.txt"}));
}

TEST_F(CopiasSeguridad, UnchangedSourceReturnsTheNewestCopy) {
  const std::string primera = Copia(' ', 10, true);
  ASSERT_FALSE(primera.empty());
  // One hour later (1/24 of a day), so a new copy would be named 163045.
  FijaAhora(k14Marzo153045 + 1.0 / 24);
  // The source is unchanged, so the earlier copy is returned and none is made.
  EXPECT_EQ(Copia(' ', 10, true), primera);
  EXPECT_EQ(Nombres().size(), 1u);

  // A later change of the source makes a new copy.
  fs::last_write_time(datos / "chartlist.txt", fs::last_write_time(datos / "chartlist.txt") + std::chrono::seconds(5));
  EXPECT_EQ(Copia(' ', 10, true), copias.string() + "/[chartlist] 2025_03_14 163045.txt");
  EXPECT_EQ(Nombres().size(), 2u);
}

TEST_F(CopiasSeguridad, BracketsOfTheMaskAreLiteral) {
  for (int i = 0; i < 11; ++i) CreaCopia("2025_03_14", 100000 + i);
  // The letters c and l are in chartlist, so a glob reading [chartlist] as a character set would
  // match these names; the third has a different bracketed name.
  for (const char* extrano : {"c 2025_03_14 100000.txt", "l 2025_03_01 100000.txt", "[otra] 2025_03_01 100000.txt"})
    prueba::EscribeFichero(copias / extrano, "ajeno");
  // Twelve copies kept to three leave 100009, 100010 and the new one; the three other files stay
  // untouched.
  Copia(' ', 3);
  const std::vector<std::string> n = Nombres();
  EXPECT_EQ(n, (std::vector<std::string>{"[chartlist] 2025_03_14 100009.txt", "[chartlist] 2025_03_14 100010.txt",
                                         "[chartlist] 2025_03_14 153045.txt", "[otra] 2025_03_01 100000.txt",
                                         "c 2025_03_14 100000.txt", "l 2025_03_01 100000.txt"}));
}

TEST_F(CopiasSeguridad, NoCopyGivesAnEmptyPath) {
  // No source file: no copy and an empty result.
  fs::remove(datos / "chartlist.txt");
  EXPECT_EQ(Copia(), "");
  EXPECT_TRUE(Nombres().empty());
  // An empty file name, data folder or backup folder each gives an empty result.
  EXPECT_EQ(tk::CopiaSeguridad("", datos.string(), copias.string(), 10, ' ', /*fechaPrimero=*/false,
                               /*conSegundos=*/true, /*saltaSiIgual=*/false),
            "");
  EXPECT_EQ(tk::CopiaSeguridad("chartlist.txt", "", copias.string(), 10, ' ', /*fechaPrimero=*/false,
                               /*conSegundos=*/true, /*saltaSiIgual=*/false),
            "");
  EXPECT_EQ(tk::CopiaSeguridad("chartlist.txt", datos.string(), "", 10, ' ', /*fechaPrimero=*/false,
                               /*conSegundos=*/true, /*saltaSiIgual=*/false),
            "");
}

}  // namespace
