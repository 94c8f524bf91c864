/*
 * Tests the reportdemo command-line tool in two layers. LeeArgumentos is called directly and
 * returns either a parsed Argumentos or an error string. The built binary is then run as a child
 * process through Ejecuta, and its exit code, standard error and written files are checked. A run
 * that works exits 0 with empty standard error. Argument and zone errors exit 2 with a single
 * line, and an output that cannot be written exits 1. Each tool test writes into a new folder from
 * prueba::CarpetaNueva, so the file counts in that folder are exact.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "tests/support/test_support.h"
#include "toolkit/core/program.h"
#include "tools/reportdemo/arguments.h"

namespace {

using reportdemo::Argumentos;
using reportdemo::LeeArgumentos;
using reportdemo::Modo;

// The three options every chart mode requires. Cases append them with Con so that the "needs
// --utc/--lat/--lon" checks pass and the error under test is the one reported.
const std::vector<std::string> kCarta = {"--utc", "2000-01-01T12:00", "--lat", "40.4", "--lon", "-3.7"};

// `a` is taken by value, so the caller's vector is untouched; `b` is appended after it, and the
// combined copy is returned.
std::vector<std::string> Con(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each case must fail with exactly its message. The "dir.png/sheet" case shows the extension is
// judged on the end of the whole path: a folder named like a picture does not count. The --size
// cases reject both values below 16 and values with a unit suffix.
TEST(ReportdemoArgumentos, BadArgumentsSayWhatIsWrong) {
  struct Caso {
    std::vector<std::string> args;
    std::string mensaje;
  };
  const std::vector<Caso> casos = {
      {{"pie", "--out", "a.png"}, "unknown mode: pie (wheel, forces, natal, table or glyphs)"},
      {{"glyphs", "--out"}, "--out needs a value"},
      {{"glyphs", "--colour", "red", "--out", "a.png"}, "unknown option: --colour"},
      {{"glyphs", "--out", "a.png", "--out", "b.png"}, "--out is given twice"},
      {{"glyphs"}, "glyphs needs --out"},
      {{"glyphs", "--out", "a.pdf"}, "--out: glyphs writes a .png file: a.pdf"},
      {{"glyphs", "--out", "dir.png/sheet"}, "--out: glyphs writes a .png file: dir.png/sheet"},
      {{"glyphs", "--utc", "2000-01-01T12:00", "--out", "a.png"}, "--utc is not used by glyphs"},
      {{"glyphs", "--lang", "de", "--out", "a.png"}, "--lang: not es, ca, fr or en: de"},
      {{"glyphs", "--size", "15", "--out", "a.png"}, "--size: not a size in pixels from 16 to 4096: 15"},
      {{"glyphs", "--size", "48px", "--out", "a.png"}, "--size: not a size in pixels from 16 to 4096: 48px"},
      {{"wheel", "--out", "a.png"}, "wheel needs --utc"},
      {{"wheel", "--utc", "2000-01-01T12:00", "--out", "a.png"}, "wheel needs --lat"},
      {{"wheel", "--utc", "2000-01-01T12:00", "--lat", "1", "--out", "a.png"}, "wheel needs --lon"},
      {Con({"forces", "--out", "a.png"}, kCarta), "--out: forces writes a .pdf or .txt file: a.png"},
      {Con({"table", "--out", "a.txt"}, kCarta), "--out: table writes a .png file: a.txt"},
      {Con({"natal"}, kCarta), "natal needs --out"},
  };
  for (const Caso& c : casos) {
    // Joins the arguments with a trailing space, so a failing case names its command line.
    std::string linea;
    for (const auto& a : c.args) linea += a + " ";
    SCOPED_TRACE(linea);
    const auto r = LeeArgumentos(c.args);
    // ASSERT rather than EXPECT: if parsing unexpectedly succeeds, the std::get below would throw
    // bad_variant_access.
    ASSERT_TRUE(std::holds_alternative<std::string>(r));
    EXPECT_EQ(std::get<std::string>(r), c.mensaje);
  }
  // With no arguments the result is the usage text. rfind at position 0 checks only that the text
  // starts with this prefix.
  EXPECT_EQ(std::get<std::string>(LeeArgumentos({})).rfind("usage: reportdemo wheel|forces|natal|table|glyphs", 0), 0u);
}

// --utc needs the form YYYY-MM-DDTHH:MM with optional :SS and a real calendar date. 1900 is not a
// leap year (divisible by 100 but not by 400), while 2024 is. A space, a one-digit month or a
// trailing Z is refused. --lat allows -90..90 and --lon -180..180, as plain decimals with at most
// one sign; a comma, an exponent or nan is refused. --return takes a positive whole year.
TEST(ReportdemoArgumentos, MomentsAndCoordinatesAreCheckedValueByValue) {
  struct Caso {
    std::string opcion, valor;
    bool valido;
  };
  const Caso casos[] = {
      {"--utc", "2000-01-01T12:00", true},
      {"--utc", "2000-01-01T12:00:59", true},
      {"--utc", "2024-02-29T00:00", true},
      {"--utc", "1900-02-29T00:00", false},
      {"--utc", "2023-02-29T00:00", false},
      {"--utc", "2000-13-01T00:00", false},
      {"--utc", "2000-04-31T00:00", false},
      {"--utc", "2000-01-01T24:00", false},
      {"--utc", "2000-01-01T12:60", false},
      {"--utc", "2000-01-01T12:00:60", false},
      {"--utc", "2000-01-01 12:00", false},
      {"--utc", "2000-1-01T12:00", false},
      {"--utc", "2000-01-01T12:00Z", false},
      {"--lat", "-90", true},
      {"--lat", "90.0", true},
      {"--lat", "90.01", false},
      {"--lat", "40,4", false},
      {"--lat", "1e1", false},
      {"--lat", "nan", false},
      {"--lat", "+-3", false},
      {"--lon", "-180", true},
      {"--lon", "+179.99", true},
      {"--lon", "180.5", false},
      {"--lon", "", false},
      {"--return", "2024", true},
      {"--return", "0", false},
      {"--return", "2024.5", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.opcion + " " + c.valor);
    std::vector<std::string> args = {"wheel", "--out", "a.png"};
    // Every coordinate option except the one under test gets a valid value, so the case's own
    // value alone decides whether parsing succeeds.
    for (const auto& o : {"--utc", "--lat", "--lon"})
      if (c.opcion != o) args = Con(args, {o, o == std::string("--utc") ? "2000-01-01T12:00" : "1"});
    // The option under test goes last, after the filled-in ones.
    args = Con(args, {c.opcion, c.valor});
    // Only success versus failure is checked here; the messages are covered by the first test.
    EXPECT_EQ(std::holds_alternative<Argumentos>(LeeArgumentos(args)), c.valido);
  }
}

// A natal line with every option set. The uppercase ".PDF" output name is accepted, and the
// seconds in the moment are kept.
TEST(ReportdemoArgumentos, AWholeLineKeepsEveryValue) {
  const auto r = LeeArgumentos({"natal",   "--utc",     "1984-07-09T23:05:07",
                                "--lat",   "41.3879",   "--lon",
                                "2.16992", "--zone",    "Europe/Madrid",
                                "--name",  "Anna Puig", "--return",
                                "2025",    "--lang",    "ca",
                                "--size",  "1200",      "--config",
                                "/tmp/x",  "--out",     "Informe.PDF"});
  ASSERT_TRUE(std::holds_alternative<Argumentos>(r));
  const Argumentos& a = std::get<Argumentos>(r);
  EXPECT_EQ(a.modo, Modo::Natal);
  // ASSERT because a.utc is dereferenced in the checks that follow.
  ASSERT_TRUE(a.utc);
  EXPECT_EQ(a.utc->anio, 1984);
  EXPECT_EQ(a.utc->mes, 7);
  EXPECT_EQ(a.utc->dia, 9);
  EXPECT_EQ(a.utc->hora, 23);
  EXPECT_EQ(a.utc->minuto, 5);
  EXPECT_EQ(a.utc->segundo, 7);
  EXPECT_DOUBLE_EQ(*a.latitud, 41.3879);
  EXPECT_DOUBLE_EQ(*a.longitud, 2.16992);
  EXPECT_EQ(a.zona, "Europe/Madrid");
  EXPECT_EQ(a.nombre, "Anna Puig");
  EXPECT_EQ(a.revolucion, 2025);
  EXPECT_EQ(a.idioma, "ca");
  EXPECT_EQ(a.tamano, 1200);
  EXPECT_EQ(a.config, "/tmp/x");
  EXPECT_EQ(a.salida, "Informe.PDF");
}

// The outcome of one run of the tool: its exit code, standard output and standard error.
struct Resultado {
  int codigo;
  std::string salida, errores;
};

// `locale`, when given, is the tool's LC_ALL: the system locale it reads its separators from.
Resultado Ejecuta(const QStringList& args, const QString& locale = {}) {
  QProcess p;
  // Only when a locale is given is the environment replaced; otherwise the child inherits this
  // process's environment unchanged.
  if (!locale.isEmpty()) {
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert("LC_ALL", locale);
    p.setProcessEnvironment(entorno);
  }
  // The program folder is concatenated directly with the binary name, so that folder's path must
  // end in a separator.
  p.start(QString::fromStdString(tk::CarpetaPrograma() + "reportdemo"), args);
  // Waits up to 60 s. A timeout fails the expectation, but the result is still read and returned.
  EXPECT_TRUE(p.waitForFinished(60000));
  // Standard output and standard error are read separately, after the process has finished.
  return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

// Glyphs mode with --lang fr writes the sheet with no message on standard error.
TEST(ReportdemoHerramienta, GlyphsWritesTheContactSheetSilently) {
  const std::filesystem::path carpeta = prueba::CarpetaNueva("hoja");
  const QString salida = QString::fromStdString((carpeta / "hoja.png").string());
  const Resultado r = Ejecuta({"glyphs", "--lang", "fr", "--out", salida});
  EXPECT_EQ(r.codigo, 0);
  EXPECT_EQ(r.errores, "");
  const QImage hoja(salida);
  ASSERT_FALSE(hoja.isNull());
  // 43 cells, 8 to a row: 6 rows, the last with 3.
  EXPECT_GT(hoja.width(), 8 * 48);
  EXPECT_GT(hoja.height(), 6 * 48);
  // Only the sheet is left in the folder: the temporary file was renamed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpeta), std::filesystem::directory_iterator()), 1);
}

TEST(ReportdemoHerramienta, BadArgumentsExitWithTwoAndOneLine) {
  // A new folder guarantees that the "nada" subfolder does not exist, so the "no such folder"
  // message is certain.
  const std::string carpeta = prueba::CarpetaNueva("args").string();
  struct Caso {
    QStringList args;
    std::string error;
  };
  const Caso casos[] = {
      {{"glyphs", "--size", "8", "--out", "x.png"}, "reportdemo: --size: not a size in pixels from 16 to 4096: 8\n"},
      {{"glyphs", "--config", QString::fromStdString(carpeta + "/nada"), "--out", "x.png"},
       "reportdemo: --config: no such folder: " + carpeta + "/nada\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Resultado r = Ejecuta(c.args);
    EXPECT_EQ(r.codigo, 2);
    EXPECT_EQ(r.errores, c.error);
  }
}

// The wheel at --size pixels (1000 by default), natal and with a solar-return ring, written
// silently; the return ring puts ink in the outer band the natal wheel leaves to the signs.
TEST(ReportdemoHerramienta, WheelWritesTheChartPicture) {
  const std::filesystem::path carpeta = prueba::CarpetaNueva("rueda");
  const QStringList carta = {"--utc", "1990-06-15T10:30", "--lat", "40.4", "--lon", "-3.7"};
  const QString natal = QString::fromStdString((carpeta / "natal.png").string());
  const QString revolucion = QString::fromStdString((carpeta / "revolucion.png").string());
  const QString pequena = QString::fromStdString((carpeta / "pequena.png").string());
  // Three runs: the default size, a solar-return ring for 2024, and --size 300.
  for (const QStringList& args : {QStringList{"wheel"} + carta + QStringList{"--out", natal},
                                  QStringList{"wheel"} + carta + QStringList{"--return", "2024", "--out", revolucion},
                                  QStringList{"wheel"} + carta + QStringList{"--size", "300", "--out", pequena}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const Resultado r = Ejecuta(args);
    EXPECT_EQ(r.codigo, 0);
    EXPECT_EQ(r.errores, "");
  }
  const QImage n(natal), rv(revolucion), p(pequena);
  ASSERT_FALSE(n.isNull());
  ASSERT_FALSE(rv.isNull());
  // Without --size the picture is 1000 by 1000; --size sets both sides.
  EXPECT_EQ(n.size(), QSize(1000, 1000));
  EXPECT_EQ(rv.size(), QSize(1000, 1000));
  EXPECT_EQ(p.size(), QSize(300, 300));
  // Centre white (the aspect disc), corner white (the background).
  EXPECT_EQ(n.pixel(500, 500), qRgb(255, 255, 255));
  EXPECT_EQ(n.pixel(3, 3), qRgb(255, 255, 255));
  // The return ring must change at least one pixel of the natal picture.
  EXPECT_NE(n, rv);
  // Exactly three files remain, one per run, so no temporary files are left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpeta), std::filesystem::directory_iterator()), 3);
}

TEST(ReportdemoHerramienta, ForcesWritesTheReportAsPdfOrText) {
  const std::filesystem::path carpeta = prueba::CarpetaNueva("fuerzas");
  const QStringList carta = {"--utc",   "1984-07-09T21:05", "--lat",         "40.4168", "--lon",
                             "-3.7038", "--zone",           "Europe/Madrid", "--name",  "Ana García"};
  const QString txt = QString::fromStdString((carpeta / "fuerzas.txt").string());
  Resultado r = Ejecuta(QStringList{"forces"} + carta + QStringList{"--out", txt});
  EXPECT_EQ(r.codigo, 0);
  EXPECT_EQ(r.errores, "");
  const std::string texto = prueba::LeeFichero(txt.toStdString());
  // 21:05 UTC in Madrid's summer time is 23:05 local, written with "(UTC+2)" beside a separate UTC
  // line. Headings are in Spanish, as no --lang is given.
  for (const char* t : {"Ana García\n", "09/07/1984 23:05:00 (UTC+2)\n", "09/07/1984 21:05:00 UTC\n",
                        "Astro\tFuerza\tPosición\tCasa", "FUERZAS PLANETARIAS\n", "PLANETAS PERSONALES\n"})
    EXPECT_NE(texto.find(t), std::string::npos) << t;

  const QString pdf = QString::fromStdString((carpeta / "fuerzas.pdf").string());
  // The PDF run switches to English; its content is checked only by the "%PDF-" header.
  r = Ejecuta(QStringList{"forces", "--lang", "en"} + carta + QStringList{"--out", pdf});
  EXPECT_EQ(r.codigo, 0);
  EXPECT_EQ(r.errores, "");
  EXPECT_EQ(prueba::LeeFichero(pdf.toStdString()).rfind("%PDF-", 0), 0u);
}

TEST(ReportdemoHerramienta, ForcesReadsTheSettingsOfAGivenConfigFolder) {
  const std::filesystem::path carpeta = prueba::CarpetaNueva("ajustes");
  const QStringList carta = {"--utc", "1984-07-09T21:05", "--lat", "40.4168", "--lon", "-3.7038"};
  const QString config = QString::fromStdString(carpeta.string());
  const QString txt = QString::fromStdString((carpeta / "f.txt").string());
  // A first run writes the defaults (verbosity 2, outer planets scored) ...
  ASSERT_EQ(Ejecuta(QStringList{"forces", "--config", config} + carta + QStringList{"--out", txt}).codigo, 0);
  EXPECT_NE(prueba::LeeFichero(txt.toStdString()).find("PLANETAS TRANSPERSONALES"), std::string::npos);
  // ... a later one reads what the folder's settings say.
  std::string ini = prueba::LeeFichero(carpeta / "Merivant.ini");
  // Finds the outer-planet scoring key written by the first run.
  const std::size_t p = ini.find("TransOKpuntuar=1");
  ASSERT_NE(p, std::string::npos);
  // 16 is the length of "TransOKpuntuar=1". It is replaced by the key switched off, plus a second
  // line setting VerbosidadFuerzas to 0.
  ini.replace(p, 16, "TransOKpuntuar=0\nVerbosidadFuerzas=0");
  prueba::EscribeFichero(carpeta / "Merivant.ini", ini);
  const Resultado r = Ejecuta(QStringList{"forces", "--config", config} + carta + QStringList{"--out", txt});
  EXPECT_EQ(r.codigo, 0);
  EXPECT_EQ(r.errores, "");
  const std::string texto = prueba::LeeFichero(txt.toStdString());
  // At verbosity 0 the group headings vanish. With outer planets unscored, Uranus no longer has a
  // line of its own, while Mars still does.
  EXPECT_EQ(texto.find("PLANETAS PERSONALES"), std::string::npos);
  EXPECT_EQ(texto.find("\nUrano\n"), std::string::npos);
  EXPECT_NE(texto.find("\nMarte\n"), std::string::npos);
}

TEST(ReportdemoHerramienta, TableWritesThePictureAt215To1) {
  const std::filesystem::path carpeta = prueba::CarpetaNueva("tabla");
  const QString png = QString::fromStdString((carpeta / "tabla.png").string());
  const Resultado r =
      Ejecuta({"table", "--utc", "1984-07-09T21:05", "--lat", "40.4", "--lon", "-3.7", "--size", "860", "--out", png});
  EXPECT_EQ(r.codigo, 0);
  EXPECT_EQ(r.errores, "");
  const QImage imagen(png);
  // 860 / 2.15 = 400.
  EXPECT_EQ(imagen.size(), QSize(860, 400));
}

TEST(ReportdemoHerramienta, AnUnwritableOutputFailsWithOne) {
  const std::string carpeta = prueba::CarpetaNueva("nodir").string();
  // The subfolder "missing" does not exist, so writing must fail with exit code 1.
  const Resultado r = Ejecuta({"glyphs", "--out", QString::fromStdString(carpeta + "/missing/sheet.png")});
  EXPECT_EQ(r.codigo, 1);
  // Only the start of the message is fixed; any text after the path is allowed.
  EXPECT_EQ(r.errores.rfind("reportdemo: cannot write " + carpeta + "/missing/sheet.png", 0), 0u) << r.errores;
  const Resultado w = Ejecuta({"wheel", "--utc", "2000-01-01T12:00", "--lat", "40.4", "--lon", "-3.7", "--out",
                               QString::fromStdString(carpeta + "/missing/wheel.png")});
  EXPECT_EQ(w.codigo, 1);
  // Wheel mode reports the same failure in the same form as glyphs mode.
  EXPECT_EQ(w.errores.rfind("reportdemo: cannot write " + carpeta + "/missing/wheel.png", 0), 0u) << w.errores;
}

TEST(ReportdemoHerramienta, AGivenConfigFolderGetsTheFirstRunSettings) {
  const std::filesystem::path carpeta = prueba::CarpetaNueva("config");
  // The config folder starts empty, so this run is the first one and writes the initial settings
  // file.
  const Resultado r = Ejecuta({"glyphs", "--config", QString::fromStdString(carpeta.string()), "--out",
                               QString::fromStdString((carpeta / "h.png").string())});
  EXPECT_EQ(r.codigo, 0);
  EXPECT_EQ(r.errores, "");
  const std::string ini = prueba::LeeFichero(carpeta / "Merivant.ini");
  EXPECT_NE(ini.find("[OpcUsuario]"), std::string::npos);
  EXPECT_NE(ini.find("Programa=Merivant"), std::string::npos);
}

TEST(ReportdemoHerramienta, NatalWritesTheReportAsTextOrPdf) {
  const std::filesystem::path carpeta = prueba::CarpetaNueva("natal");
  const QStringList carta = {"--utc",   "1984-07-09T23:05", "--lat",         "41.3879", "--lon",
                             "2.16992", "--zone",           "Europe/Madrid", "--name",  "Anna Puig"};
  const auto Ruta = [&](const char* nombre) { return QString::fromStdString((carpeta / nombre).string()); };

  // Catalan output: the local date moves to 10/07 while the UTC line keeps 09/07.
  Resultado r = Ejecuta(QStringList{"natal", "--lang", "ca"} + carta + QStringList{"--out", Ruta("natal.txt")});
  EXPECT_EQ(r.codigo, 0);
  EXPECT_EQ(r.errores, "");
  const std::string natal = prueba::LeeFichero(carpeta / "natal.txt");
  // 23:05 UTC is 01:05 of the next day in Madrid's summer time.
  for (const char* linea :
       {"Anna Puig\n", "Madrid\n", "10/07/1984 01:05:00 (UTC+2)\n", "09/07/1984 23:05:00 UTC\n",
        "Tropical/geocèntric\n", "Elements:\n", "Modalitats:\n", "Cases (Placidus)\tPlanetes\tAspectes\n", "C1 (AC)\t"})
    EXPECT_NE(natal.find(linea), std::string::npos) << linea << "\n" << natal;

  // The solar return changes only the wheel: the same text.
  r = Ejecuta(QStringList{"natal", "--lang", "ca"} + carta + QStringList{"--return", "2025", "--out", Ruta("rs.txt")});
  EXPECT_EQ(r.codigo, 0);
  EXPECT_EQ(r.errores, "");
  // The text with a solar return must equal the natal text byte for byte.
  EXPECT_EQ(prueba::LeeFichero(carpeta / "rs.txt"), natal);

  // No --lang is given, and the uppercase ".PDF" extension still selects PDF.
  r = Ejecuta(QStringList{"natal"} + carta + QStringList{"--return", "2025", "--out", Ruta("rs.PDF")});
  EXPECT_EQ(r.codigo, 0);
  EXPECT_EQ(r.errores, "");
  EXPECT_EQ(prueba::LeeFichero(carpeta / "rs.PDF").rfind("%PDF-", 0), 0u);
}

// The left column of the natal report and the speeds of the forces report, as the tool writes
// them under a Spanish and a British system locale. London kept local mean time, -0:01:15, in
// 1700; Kolkata is at +5:30.
TEST(ReportdemoHerramienta, ReportsWriteOffsetsAndSpeedsWithTheSystemSeparator) {
  const std::filesystem::path carpeta = prueba::CarpetaNueva("separadores");
  const QString txt = QString::fromStdString((carpeta / "informe.txt").string());
  struct Caso {
    const char* locale;
    const char* londres;
    const char* kolkata;
    const char* velocidad;
  };
  // Offsets are written as decimal hours with the locale's separator. London's -0:01:15 is -0.0208
  // h, shown as -0,02 or -0.02, and the local time is 12:00 - 0:01:15 = 11:58:45. Kolkata's +5:30
  // is 5.5.
  const Caso casos[] = {
      {"es_ES.UTF-8", "\n01/01/1700 11:58:45 (UTC-0,02)\n", "\n15/06/1990 12:00:00 (UTC+5,5)\n",
       "Velocidad media: 0,9856º/día"},
      {"en_GB.UTF-8", "\n01/01/1700 11:58:45 (UTC-0.02)\n", "\n15/06/1990 12:00:00 (UTC+5.5)\n",
       "Velocidad media: 0.9856º/día"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.locale);
    Resultado r = Ejecuta({"natal", "--utc", "1700-01-01T12:00", "--lat", "51.5074", "--lon", "-0.1278", "--zone",
                           "Europe/London", "--out", txt},
                          c.locale);
    EXPECT_EQ(r.codigo, 0);
    EXPECT_EQ(r.errores, "");
    std::string texto = prueba::LeeFichero(txt.toStdString());
    EXPECT_NE(texto.find(c.londres), std::string::npos) << texto;
    // The UTC line has no separator, so it is the same under every locale.
    EXPECT_NE(texto.find("\n01/01/1700 12:00:00 UTC\n"), std::string::npos) << texto;

    // 06:30 UTC plus 5:30 gives 12:00 local in Kolkata.
    r = Ejecuta({"natal", "--utc", "1990-06-15T06:30", "--lat", "22.5726", "--lon", "88.3639", "--zone", "Asia/Kolkata",
                 "--out", txt},
                c.locale);
    EXPECT_EQ(r.codigo, 0);
    texto = prueba::LeeFichero(txt.toStdString());
    EXPECT_NE(texto.find(c.kolkata), std::string::npos) << texto;

    // The Sun is slow on 1984-07-09 (its mean motion is 0.985647º a day): its speed line shows.
    r = Ejecuta({"forces", "--utc", "1984-07-09T21:05", "--lat", "40.4168", "--lon", "-3.7038", "--zone",
                 "Europe/Madrid", "--out", txt},
                c.locale);
    EXPECT_EQ(r.codigo, 0);
    texto = prueba::LeeFichero(txt.toStdString());
    EXPECT_NE(texto.find(c.velocidad), std::string::npos) << texto;
  }
}

// Under the C and POSIX locales, whose decimal separator is a point, both reports write points:
// the offset, the shares of the natal report and the forces report's speed.
TEST(ReportdemoHerramienta, ReportsWritePointsUnderTheCLocale) {
  const std::filesystem::path carpeta = prueba::CarpetaNueva("separadores_c");
  const QString txt = QString::fromStdString((carpeta / "informe.txt").string());
  // Three locale names whose decimal separator is a point.
  for (const char* locale : {"C", "POSIX", "C.UTF-8"}) {
    SCOPED_TRACE(locale);
    Resultado r = Ejecuta({"natal", "--utc", "1700-01-01T12:00", "--lat", "51.5074", "--lon", "-0.1278", "--zone",
                           "Europe/London", "--out", txt},
                          locale);
    EXPECT_EQ(r.codigo, 0);
    EXPECT_EQ(r.errores, "");
    std::string texto = prueba::LeeFichero(txt.toStdString());
    EXPECT_NE(texto.find("\n01/01/1700 11:58:45 (UTC-0.02)\n"), std::string::npos) << texto;
    // The seven shares, each with two decimals after a point.
    const std::regex cuota("\t[0-9]{1,3}\\.[0-9]{2}%\n");
    EXPECT_EQ(std::distance(std::sregex_iterator(texto.begin(), texto.end(), cuota), std::sregex_iterator()), 7)
        << texto;
    // Nor any other number (the aspects' orbs) with a comma.
    EXPECT_FALSE(std::regex_search(texto, std::regex("[0-9],[0-9]"))) << texto;

    r = Ejecuta({"forces", "--utc", "1984-07-09T21:05", "--lat", "40.4168", "--lon", "-3.7038", "--zone",
                 "Europe/Madrid", "--out", txt},
                locale);
    EXPECT_EQ(r.codigo, 0);
    texto = prueba::LeeFichero(txt.toStdString());
    EXPECT_NE(texto.find("Velocidad media: 0.9856º/día"), std::string::npos) << texto;
    // A whole-hour offset is written without decimals, so no separator appears.
    EXPECT_NE(texto.find("(UTC+2)"), std::string::npos) << texto;
  }
}

// Every chart mode refuses a zone that does not answer, before writing anything.
TEST(ReportdemoHerramienta, ChartModesRefuseAnUnknownZone) {
  for (const char* modo : {"forces", "table", "wheel"}) {
    SCOPED_TRACE(modo);
    const std::string carpeta = prueba::CarpetaNueva(std::string("zona-") + modo).string();
    // Forces mode needs .pdf or .txt and the other modes need .png. Each output name therefore
    // passes the argument checks, and only the zone can fail.
    const QString salida = QString::fromStdString(carpeta + (std::string(modo) == "forces" ? "/f.pdf" : "/f.png"));
    const Resultado r = Ejecuta({modo, "--utc", "2000-01-01T12:00", "--lat", "40.4", "--lon", "-3.7", "--zone",
                                 "Europe/Atlantis", "--out", salida});
    EXPECT_EQ(r.codigo, 2);
    EXPECT_EQ(r.errores.rfind("reportdemo: --zone: ", 0), 0u) << r.errores;
    // Exactly one newline: the zone error is a single line.
    EXPECT_EQ(std::count(r.errores.begin(), r.errores.end(), '\n'), 1) << r.errores;
    // The zone is checked before any output file is created.
    EXPECT_FALSE(std::filesystem::exists(salida.toStdString()));
  }
}

// A moment before 1899-12-30 keeps its day: 20 May 1700 at noon is written so, not as the 21st
// (Madrid's built-in rules give 0 before 1940).
TEST(ReportdemoHerramienta, MomentsBeforeDayZeroKeepTheirDay) {
  const std::filesystem::path carpeta = prueba::CarpetaNueva("antes");
  const QStringList carta = {"--utc", "1700-05-20T12:00", "--lat", "40.4", "--lon", "-3.7", "--zone", "Europe/Madrid"};
  for (const char* modo : {"natal", "forces"}) {
    SCOPED_TRACE(modo);
    const QString salida = QString::fromStdString((carpeta / (std::string(modo) + ".txt")).string());
    const Resultado r = Ejecuta(QStringList{modo} + carta + QStringList{"--out", salida});
    EXPECT_EQ(r.codigo, 0);
    EXPECT_EQ(r.errores, "");
    const std::string texto = prueba::LeeFichero(salida.toStdString());
    // With an offset of 0 the local and UTC lines show the same moment, both on the 20th.
    for (const char* linea : {"20/05/1700 12:00:00 (UTC0)\n", "20/05/1700 12:00:00 UTC\n"})
      EXPECT_NE(texto.find(linea), std::string::npos) << linea << "\n" << texto;
  }
}

TEST(ReportdemoHerramienta, NatalRefusesAnUnknownZone) {
  const std::string carpeta = prueba::CarpetaNueva("zona").string();
  const Resultado r = Ejecuta({"natal", "--utc", "2000-01-01T12:00", "--lat", "40.4", "--lon", "-3.7", "--zone",
                               "Europe/Atlantis", "--out", QString::fromStdString(carpeta + "/n.pdf")});
  EXPECT_EQ(r.codigo, 2);
  EXPECT_EQ(r.errores.rfind("reportdemo: --zone: ", 0), 0u) << r.errores;
  EXPECT_EQ(std::count(r.errores.begin(), r.errores.end(), '\n'), 1) << r.errores;
  EXPECT_FALSE(std::filesystem::exists(carpeta + "/n.pdf"));
}

}  // namespace
