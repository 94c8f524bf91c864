/*
 * Checks how body and sign glyph pictures are found, loaded, cropped, tinted and cached. The
 * fixture points the program identity at a fresh folder holding an empty "simbolos", and it resets
 * the glyph cache before and after each test so no test sees another's glyphs. Small synthetic
 * PNGs whose ink size differs from file to file let a picture's size show which file it came from.
 * Requests made before CreaCacheSimbolos read the files, while requests made after it answer from
 * what was read at build time. Other tests cover building the cache on another thread, a cache
 * collected lazily by the first request, and the scaling of a glyph to a size.
 */
#include "reports/symbol_glyphs.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QRect>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "astro/chart_points.h"
#include "tests/support/test_support.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/program.h"

namespace {

namespace fs = std::filesystem;
using informes::CargaSimboloAstro;
using informes::CargaSimboloSigno;
using informes::SimboloAstro;
using informes::SimboloSigno;

// The 43 shipped file names, written out here rather than built from the canonical names.
const std::vector<std::string> kFicherosEnviados = {
    "p_Sol.png",        "p_Luna.png",        "p_Mercurio.png",    "p_Venus.png",          "p_Tierra.png",
    "p_Marte.png",      "p_Jupiter.png",     "p_Saturno.png",     "p_Urano.png",          "p_Neptuno.png",
    "p_Pluton.png",     "p_Quiron.png",      "p_Lilith.png",      "p_Juno.png",           "p_Vesta.png",
    "p_Ascendente.png", "p_Medio Cielo.png", "p_Descendente.png", "p_Fondo de Cielo.png", "p_Nodo Norte.png",
    "p_Nodo Sur.png",   "p_Fortuna.png",     "p_Ceres.png",       "p_Eros.png",           "p_Nessus.png",
    "p_Pallas.png",     "p_Pholus.png",      "p_Spica.png",       "p_Regulus.png",        "p_Algol.png",
    "z_Aries.png",      "z_Tauro.png",       "z_Geminis.png",     "z_Cancer.png",         "z_Leo.png",
    "z_Virgo.png",      "z_Libra.png",       "z_Escorpio.png",    "z_Sagitario.png",      "z_Capricornio.png",
    "z_Acuario.png",    "z_Piscis.png",      "desconocido.png",
};

// Falls back to the working directory when the variable is unset, so the shipped-file tests depend
// on where they are run from.
fs::path CarpetaFuente() {
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  return fs::path(fuente ? fuente : ".");
}

// The smallest rectangle holding every pixel with alpha > 0 (null for a blank picture).
QRect CajaVisible(const QImage& original) {
  // Converting first makes qAlpha meaningful whatever format the picture was decoded in.
  const QImage img = original.convertToFormat(QImage::Format_ARGB32);
  // A default QRect is null, and uniting it with a 1 × 1 rect gives that rect, so the box grows
  // pixel by pixel and stays null if nothing is visible.
  QRect caja;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(img.pixel(x, y)) != 0) caja |= QRect(x, y, 1, 1);
  return caja;
}

// A picture of `lienzo` with black pixels inside `tinta`, alpha falling from 255 to 40 along
// each row so that colouring must keep it; the rest fully transparent.
QImage Glifo(QSize lienzo, QRect tinta) {
  QImage img(lienzo, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  for (int y = tinta.top(); y <= tinta.bottom(); ++y)
    for (int x = tinta.left(); x <= tinta.right(); ++x) {
      // For a 5-pixel-wide block the columns get 255, 202, 148, 94 and 40. A width of 1 takes 255
      // directly, which avoids dividing by zero.
      const int alfa = tinta.width() > 1 ? 255 - (x - tinta.left()) * 215 / (tinta.width() - 1) : 255;
      img.setPixel(x, y, qRgba(0, 0, 0, alfa));
    }
  return img;
}

// A program folder of our own with an empty "simbolos" beside it; the glyph cache starts
// empty and the real identity comes back afterwards.
class SimbolosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The identity set below makes CarpetaSimbolos resolve to programa_/simbolos/, as the first
    // test checks.
    programa_ = prueba::CarpetaNueva("programa");
    simbolos_ = programa_ / "simbolos";
    fs::create_directories(simbolos_);
    tk::FijaIdentidadPrograma("Merivant", programa_.string() + "/");
    informes::ReiniciaCacheSimbolos();
  }
  void TearDown() override {
    // The cache is reset while the test folder is still the identity, so no glyph read from it
    // survives into the next test.
    informes::ReiniciaCacheSimbolos();
    tk::FijaIdentidadPrograma("", "");
  }

  // Writes simbolos/<nombre>: a `tinta`-sized black block at (3, 2) on a canvas 6 px wider
  // and 5 px taller, so each file is told apart by its size once cropped.
  void Pon(const std::string& nombre, QSize tinta) {
    // A {7, 3} block gives a 13 × 8 canvas. The cropped glyph is 7 × 3, while the loader's
    // uncropped picture stays 13 × 8.
    const QImage img = Glifo(tinta + QSize(6, 5), QRect(QPoint(3, 2), tinta));
    ASSERT_TRUE(img.save(QString::fromStdString((simbolos_ / nombre).string()), "PNG")) << nombre;
  }
  // The shipped set is copied from the source tree, file names with blanks included, so a test can
  // then delete or replace single files.
  void CopiaEnviados() {
    for (const auto& nombre : kFicherosEnviados)
      fs::copy_file(CarpetaFuente() / "resources" / "simbolos" / nombre, simbolos_ / nombre);
  }

  fs::path programa_;
  fs::path simbolos_;
};

TEST_F(SimbolosTest, FileNamesFollowTheCanonicalNamesWithTheirBlanks) {
  const std::string carpeta = programa_.string() + "/simbolos/";
  // The folder is returned with a trailing slash, and the file functions below simply append the
  // name to it.
  EXPECT_EQ(informes::CarpetaSimbolos(), carpeta);
  EXPECT_EQ(informes::FicheroSimboloDesconocido(), carpeta + "desconocido.png");

  struct Caso {
    int code;
    const char* fichero;
  };
  // Canonical names: the settings keys' body names, without accents, blanks kept.
  const Caso astros[] = {
      {1, "p_Sol.png"},         {7, "p_Jupiter.png"},      {11, "p_Pluton.png"},         {12, "p_Quiron.png"},
      {16, "p_Ascendente.png"}, {17, "p_Medio Cielo.png"}, {19, "p_Fondo de Cielo.png"}, {20, "p_Nodo Norte.png"},
      {21, "p_Nodo Norte.png"}, {22, "p_Nodo Sur.png"},    {23, "p_Nodo Sur.png"},       {32, "p_Algol.png"},
      {0, "desconocido.png"},   {33, "desconocido.png"},   {-1, "desconocido.png"},
  };
  // Codes 20 and 21 share one file, as do 22 and 23. Codes 0, 33 and -1 fall outside the table and
  // map to the fallback name.
  for (const Caso& c : astros)
    EXPECT_EQ(informes::FicheroSimboloAstro(c.code), carpeta + c.fichero) << "code " << c.code;

  const Caso signos[] = {
      {0, "z_Aries.png"},   {2, "z_Geminis.png"},    {3, "z_Cancer.png"},     {7, "z_Escorpio.png"},
      {11, "z_Piscis.png"}, {12, "desconocido.png"}, {-1, "desconocido.png"},
  };
  // Signs are numbered 0 to 11, so 12 and -1 both give the fallback file.
  for (const Caso& c : signos)
    EXPECT_EQ(informes::FicheroSimboloSigno(c.code), carpeta + c.fichero) << "sign " << c.code;
}

TEST_F(SimbolosTest, CodesOutsideTheTableAndBothNodeCodesLoadTheirShapes) {
  // Three different ink sizes, so each result's size tells which file was used.
  Pon("desconocido.png", {9, 9});
  Pon("p_Nodo Norte.png", {7, 3});
  Pon("p_Nodo Sur.png", {3, 7});
  struct Caso {
    int code;
    bool signo;
    QSize esperado;
  };
  const Caso casos[] = {
      {20, false, {7, 3}}, {21, false, {7, 3}}, {22, false, {3, 7}}, {23, false, {3, 7}},
      {0, false, {9, 9}},  {33, false, {9, 9}}, {12, true, {9, 9}},  {-1, true, {9, 9}},
  };
  // The cached copies are cropped, so their size equals the ink size written by Pon.
  for (const Caso& c : casos) {
    const QImage img =
        c.signo ? SimboloSigno(c.code, tk::clNone, tk::clNone) : SimboloAstro(c.code, tk::clNone, tk::clNone);
    EXPECT_EQ(img.size(), c.esperado) << (c.signo ? "sign " : "code ") << c.code;
  }
  // The loader keeps the file's margins; only the glyph copies are cropped.
  EXPECT_EQ(CargaSimboloAstro(21, tk::clNone, tk::clNone).size(), QSize(13, 8));
}

// Reads the source tree's resources directly, with no fixture or cache involved.
TEST(SimbolosEnviados, EveryFileIsABlackPngWithAlphaUnderItsExactName) {
  const fs::path carpeta = CarpetaFuente() / "resources" / "simbolos";
  std::set<std::string> enCarpeta;
  for (const auto& e : fs::directory_iterator(carpeta))
    if (e.path().extension() == ".png") enCarpeta.insert(e.path().filename().string());
  // Comparing the sets catches both missing files and extra PNGs in the folder.
  EXPECT_EQ(enCarpeta, std::set<std::string>(kFicherosEnviados.begin(), kFicherosEnviados.end()));
  ASSERT_EQ(kFicherosEnviados.size(), 43u);

  for (const auto& nombre : kFicherosEnviados) {
    SCOPED_TRACE(nombre);
    const QString ruta = QString::fromStdString((carpeta / nombre).string());
    QImageReader lector(ruta);
    EXPECT_EQ(lector.format(), "png");
    const QImage img = lector.read();
    ASSERT_FALSE(img.isNull());
    EXPECT_TRUE(img.hasAlphaChannel());
    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    int visibles = 0, noNegros = 0;
    for (int y = 0; y < argb.height(); ++y)
      for (int x = 0; x < argb.width(); ++x) {
        const QRgb p = argb.pixel(x, y);
        if (qAlpha(p) == 0) continue;
        ++visibles;
        // A visible pixel counts as wrong if any colour channel is non-zero, whatever its alpha.
        if (qRed(p) || qGreen(p) || qBlue(p)) ++noNegros;
      }
    EXPECT_GT(visibles, 0);
    EXPECT_EQ(noNegros, 0);
  }
}

// The build copies the set beside the executables; tinted like the wheel, the glyphs come out
// in exactly the body's and the sign's colours.
TEST(SimbolosEnviados, BesideTheProgramTheyTintToExactlyTheWheelColours) {
  // Reset first so the cache is rebuilt from the folder of the current program identity, not kept
  // from an earlier test.
  informes::ReiniciaCacheSimbolos();
  informes::CreaCacheSimbolos();
  auto compruebaTinte = [](const QImage& img, int color) {
    ASSERT_FALSE(img.isNull());
    const tk::ColorRGB c = tk::ColorARGB(color);
    int malos = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QRgb p = img.pixel(x, y);
        // Pixels with alpha below 11 are skipped, so only pixels of at least that alpha must carry
        // exactly the body's or sign's colour.
        if (qAlpha(p) >= 11 && (qRed(p) != c.r || qGreen(p) != c.g || qBlue(p) != c.b)) ++malos;
      }
    EXPECT_EQ(malos, 0);
  };
  for (int code = 1; code <= 32; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    compruebaTinte(SimboloAstro(code, astro::ColorAstro(code), tk::clNone), astro::ColorAstro(code));
  }
  for (int signo = 0; signo < 12; ++signo) {
    SCOPED_TRACE("sign " + std::to_string(signo));
    compruebaTinte(SimboloSigno(signo, astro::ColorSigno(signo), tk::clNone), astro::ColorSigno(signo));
  }
  // QImage equality compares pixels, so both codes of a node pair give the same picture, and the
  // two pairs differ from each other.
  EXPECT_EQ(SimboloAstro(20, tk::clNone, tk::clNone), SimboloAstro(21, tk::clNone, tk::clNone));
  EXPECT_EQ(SimboloAstro(22, tk::clNone, tk::clNone), SimboloAstro(23, tk::clNone, tk::clNone));
  EXPECT_NE(SimboloAstro(20, tk::clNone, tk::clNone), SimboloAstro(22, tk::clNone, tk::clNone));
  informes::ReiniciaCacheSimbolos();
}

TEST_F(SimbolosTest, AMissingFileShowsTheFallbackAndNoFallbackLeavesTheSlotEmpty) {
  CopiaEnviados();
  // The fallback's visible box has the size that any glyph falling back to it takes once cropped.
  const QRect cajaFallback = CajaVisible(QImage(QString::fromStdString((simbolos_ / "desconocido.png").string())));
  ASSERT_FALSE(cajaFallback.isNull());

  fs::remove(simbolos_ / "p_Marte.png");
  fs::remove(simbolos_ / "z_Leo.png");
  // With its own file gone, Mars gets the cropped fallback, pixel for pixel the same as the
  // out-of-table code 0.
  EXPECT_EQ(SimboloAstro(astro::ptMarte, tk::clNone, tk::clNone).size(), cajaFallback.size());
  EXPECT_EQ(SimboloSigno(4, tk::clNone, tk::clNone).size(), cajaFallback.size());
  EXPECT_EQ(SimboloAstro(astro::ptMarte, tk::clNone, tk::clNone), SimboloAstro(0, tk::clNone, tk::clNone));

  fs::remove(simbolos_ / "desconocido.png");
  // With the fallback gone too, the loader and the copies return a null image instead of failing.
  EXPECT_TRUE(CargaSimboloAstro(astro::ptMarte, 0x0000FF, tk::clNone).isNull());
  EXPECT_TRUE(SimboloAstro(astro::ptMarte, tk::clNone, tk::clNone).isNull());
  EXPECT_TRUE(SimboloSigno(4, tk::clNone, tk::clNone).isNull());

  EXPECT_NO_THROW(informes::CreaCacheSimbolos());
  // A missing glyph stays null in the built cache even when a colour is asked for, while glyphs
  // whose files exist still load.
  EXPECT_TRUE(SimboloAstro(astro::ptMarte, 0x0000FF, tk::clNone).isNull());
  EXPECT_TRUE(SimboloSigno(4, 0x0000FF, tk::clNone).isNull());
  EXPECT_FALSE(SimboloAstro(astro::ptVenus, tk::clNone, tk::clNone).isNull());
  EXPECT_FALSE(SimboloSigno(5, tk::clNone, tk::clNone).isNull());
  // None of these failures leaves anything in the test support's message list.
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
}

TEST_F(SimbolosTest, UnreadableOrBlankFilesNeitherRaiseNorLoseTheGlyph) {
  Pon("desconocido.png", {9, 9});
  prueba::EscribeFichero(simbolos_ / "p_Sol.png", "not a picture");
  QImage blanco(20, 10, QImage::Format_ARGB32);
  blanco.fill(Qt::transparent);
  ASSERT_TRUE(blanco.save(QString::fromStdString((simbolos_ / "p_Luna.png").string()), "PNG"));

  // A file that does not decode is treated as missing.
  EXPECT_EQ(SimboloAstro(astro::ptSol, tk::clNone, tk::clNone).size(), QSize(9, 9));
  // A blank picture cannot be cropped and is kept whole.
  QImage luna;
  EXPECT_NO_THROW(luna = SimboloAstro(astro::ptLuna, tk::clNone, tk::clNone));
  // The all-transparent Moon picture keeps its full 20 × 10 before the cache is built and after.
  EXPECT_EQ(luna.size(), QSize(20, 10));
  EXPECT_NO_THROW(informes::CreaCacheSimbolos());
  EXPECT_EQ(SimboloAstro(astro::ptLuna, tk::clNone, tk::clNone).size(), QSize(20, 10));
}

TEST_F(SimbolosTest, CropRemovesTransparentMargins) {
  // Only row 3, columns 2 to 5 visible on a 10 x 10 picture: 4 x 1 once cropped.
  ASSERT_TRUE(Glifo({10, 10}, QRect(2, 3, 4, 1)).save(QString::fromStdString((simbolos_ / "p_Sol.png").string())));
  EXPECT_EQ(SimboloAstro(astro::ptSol, tk::clNone, tk::clNone).size(), QSize(4, 1));
  EXPECT_EQ(CargaSimboloAstro(astro::ptSol, tk::clNone, tk::clNone).size(), QSize(10, 10));
  informes::CreaCacheSimbolos();
  EXPECT_EQ(SimboloAstro(astro::ptSol, tk::clNone, tk::clNone).size(), QSize(4, 1));
}

// Colouring adds the colour to black, keeps alpha, and touches the background only when asked.
TEST_F(SimbolosTest, ColouredCopiesLeaveTheCachedGlyphUntinted) {
  // A 5 × 4 ink block at (3, 2) on a 12 × 9 canvas, so the untinted glyph is exactly that crop of
  // the original.
  const QRect tinta(3, 2, 5, 4);
  const QImage original = Glifo({12, 9}, tinta);
  ASSERT_TRUE(original.save(QString::fromStdString((simbolos_ / "p_Sol.png").string())));
  Pon("z_Aries.png", {4, 4});
  const QImage esperadoSinTinte = original.copy(tinta);

  // The same checks run twice, first reading files on each request and then with the built cache,
  // and must agree.
  for (bool conCache : {false, true}) {
    SCOPED_TRACE(conCache ? "cache built" : "cache not built");
    if (conCache) informes::CreaCacheSimbolos();
    // Colours are 0xBBGGRR, so 0x0000FF comes out as red 255. Each tinted pixel keeps the alpha of
    // the untinted one.
    const QImage rojo = SimboloAstro(astro::ptSol, 0x0000FF, tk::clNone);
    ASSERT_EQ(rojo.size(), tinta.size());
    for (int y = 0; y < rojo.height(); ++y)
      for (int x = 0; x < rojo.width(); ++x) {
        const QRgb p = rojo.pixel(x, y);
        EXPECT_EQ(p, qRgba(255, 0, 0, qAlpha(esperadoSinTinte.pixel(x, y)))) << x << "," << y;
      }
    const QImage sinTinte = SimboloAstro(astro::ptSol, tk::clNone, tk::clNone);
    EXPECT_EQ(sinTinte.convertToFormat(QImage::Format_ARGB32), esperadoSinTinte);

    const QImage verde = SimboloSigno(0, 0x00FF00, tk::clNone);
    ASSERT_EQ(verde.size(), QSize(4, 4));
    // Column 0 of the ramp has alpha 255, so the green Aries pixel is fully opaque.
    EXPECT_EQ(verde.pixel(0, 0), qRgba(0, 255, 0, 255));
    EXPECT_EQ(SimboloSigno(0, tk::clNone, tk::clNone).pixel(0, 0), qRgba(0, 0, 0, 255));
  }
  // The loader's picture keeps the margins: a background colour fills them, alpha kept.
  const QImage cargado = CargaSimboloSigno(0, 0x00FF00, 0xFF0000);
  // The Aries canvas is the 4 × 4 block plus 6 and 5, so 10 × 9. Its transparent corner takes the
  // background 0xFF0000 (blue) with alpha 0, and (3, 2) is the first ink pixel, now green.
  ASSERT_EQ(cargado.size(), QSize(10, 9));
  EXPECT_EQ(cargado.pixel(0, 0), qRgba(0, 0, 255, 0));
  EXPECT_EQ(cargado.pixel(3, 2), qRgba(0, 255, 0, 255));
}

// Recoloured glyphs are kept per colour pair: a caller that paints over its picture must not
// change what the next caller gets, and each colour keeps its own picture.
TEST_F(SimbolosTest, ARecolouredGlyphChangedByOneCallerStaysWholeForTheNext) {
  Pon("p_Sol.png", {5, 4});
  Pon("z_Aries.png", {4, 4});
  informes::CreaCacheSimbolos();
  struct Caso {
    const char* que;
    std::function<QImage(int)> pide;
  };
  const Caso casos[] = {
      {"body", [](int color) { return SimboloAstro(astro::ptSol, color, tk::clNone); }},
      {"sign", [](int color) { return SimboloSigno(0, color, tk::clNone); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    QImage primero = c.pide(0x0000FF);
    ASSERT_FALSE(primero.isNull());
    EXPECT_EQ(primero.pixel(0, 0), qRgba(255, 0, 0, 255));
    primero.fill(Qt::yellow);
    const QImage segundo = c.pide(0x0000FF);
    EXPECT_EQ(segundo.pixel(0, 0), qRgba(255, 0, 0, 255)) << "red again after the first caller's change";
    // Each colour, including none, gives its own picture, and asking for red again afterwards
    // still gives red.
    EXPECT_EQ(c.pide(0xFF0000).pixel(0, 0), qRgba(0, 0, 255, 255)) << "blue";
    EXPECT_EQ(c.pide(tk::clNone).pixel(0, 0), qRgba(0, 0, 0, 255)) << "untinted";
    EXPECT_EQ(c.pide(0x0000FF).pixel(0, 0), qRgba(255, 0, 0, 255)) << "red after the others";
  }
}

TEST_F(SimbolosTest, TheBuiltCacheReadsNoFileAgain) {
  Pon("p_Sol.png", {5, 5});
  Pon("desconocido.png", {9, 9});
  // Nothing is built until CreaCacheSimbolos is called.
  EXPECT_FALSE(informes::CacheSimbolosCreada());
  informes::CreaCacheSimbolos();
  EXPECT_TRUE(informes::CacheSimbolosCreada());
  // After the build a smaller file, and then no folder at all, still give the 5 × 5 glyph read at
  // build time. The Moon, which never had a file, keeps the 9 × 9 fallback.
  Pon("p_Sol.png", {2, 2});
  EXPECT_EQ(SimboloAstro(astro::ptSol, tk::clNone, tk::clNone).size(), QSize(5, 5));
  fs::remove_all(simbolos_);
  EXPECT_EQ(SimboloAstro(astro::ptSol, tk::clNone, tk::clNone).size(), QSize(5, 5));
  EXPECT_EQ(SimboloAstro(astro::ptLuna, tk::clNone, tk::clNone).size(), QSize(9, 9));
  // Slot 0 is never filled, and codes outside the slots have none.
  for (int code : {0, 33, -5}) EXPECT_TRUE(SimboloAstro(code, tk::clNone, tk::clNone).isNull()) << code;
  for (int signo : {-1, 12}) EXPECT_TRUE(SimboloSigno(signo, tk::clNone, tk::clNone).isNull()) << signo;
  // A second build with the folder gone still gives 5 × 5, so an already built cache is not
  // replaced by a new read.
  informes::CreaCacheSimbolos();
  EXPECT_EQ(SimboloAstro(astro::ptSol, tk::clNone, tk::clNone).size(), QSize(5, 5));
}

// Glyphs read on another thread, then installed, are what the cache built here gives; no file
// is read again.
TEST_F(SimbolosTest, GlyphsReadOnAnotherThreadAreTheCacheBuiltHere) {
  CopiaEnviados();
  // Without its file, Mars takes the fallback both here and on the thread.
  fs::remove(simbolos_ / "p_Marte.png");
  // A picture of another kind under a glyph's name: the thread leaves it to the readers here.
  ASSERT_TRUE(Glifo({9, 7}, {2, 1, 5, 4}).save(QString::fromStdString((simbolos_ / "p_Luna.png").string()), "BMP"));
  // Three colour and background pairs, each giving 33 body codes plus 12 signs, so 45 pictures a
  // pair and 135 in all.
  const std::vector<std::pair<int, int>> colores = {
      {tk::clNone, tk::clNone}, {0x0000FF, tk::clNone}, {0x00FF00, 0xFF0000}};
  informes::CreaCacheSimbolos();
  std::vector<QImage> aqui;
  for (const auto& [color, fondo] : colores) {
    for (int code = 0; code <= 32; ++code) aqui.push_back(SimboloAstro(code, color, fondo));
    for (int signo = 0; signo < 12; ++signo) aqui.push_back(SimboloSigno(signo, color, fondo));
  }
  // In the first pair the index equals the body code, so this entry is the untinted Moon read from
  // the BMP.
  ASSERT_FALSE(aqui[astro::ptLuna].isNull()) << "the BMP is read here";
  for (bool decodificados : {false, true}) {
    SCOPED_TRACE(decodificados ? "read and decoded there" : "read there");
    informes::ReiniciaCacheSimbolos();
    informes::TSimbolosLeidos leidos;
    std::thread hilo([&] {
      leidos = informes::LeeSimbolos(simbolos_.string() + "/");
      // The stop flag is false, so decoding is not cut short.
      const std::atomic<bool> basta = false;
      if (decodificados) informes::DecodificaSimbolos(leidos, basta);
    });
    hilo.join();
    // Reading and decoding on the thread install nothing; only InstalaCacheSimbolos does.
    EXPECT_FALSE(informes::CacheSimbolosCreada());
    informes::InstalaCacheSimbolos(std::move(leidos));
    ASSERT_TRUE(informes::CacheSimbolosCreada());
    const fs::path aparte = programa_ / "aparte";
    // The folder is moved away so that any file read would fail, which shows the installed cache
    // answers alone. It is moved back for the next pass.
    fs::rename(simbolos_, aparte);
    std::size_t i = 0;
    for (const auto& [color, fondo] : colores) {
      for (int code = 0; code <= 32; ++code, ++i) EXPECT_EQ(SimboloAstro(code, color, fondo), aqui[i]) << code;
      for (int signo = 0; signo < 12; ++signo, ++i) EXPECT_EQ(SimboloSigno(signo, color, fondo), aqui[i]) << signo;
    }
    fs::rename(aparte, simbolos_);
  }
}

// A cache on its way is collected by the first request, once; a cache made already is kept,
// and forgetting one on its way leaves the cache to be built as before.
TEST_F(SimbolosTest, ACacheOnItsWayIsCollectedByTheFirstRequest) {
  Pon("p_Sol.png", {5, 5});
  Pon("desconocido.png", {9, 9});
  informes::TSimbolosLeidos leidos = informes::LeeSimbolos(simbolos_.string() + "/");
  // The file changes after it was read, so 5 × 5 versus 2 × 2 tells which data the cache holds.
  Pon("p_Sol.png", {2, 2});
  int recogidas = 0;
  informes::CacheSimbolosEnCamino([&] {
    ++recogidas;
    return std::move(leidos);
  });
  EXPECT_EQ(recogidas, 0);
  EXPECT_EQ(SimboloAstro(astro::ptSol, tk::clNone, tk::clNone).size(), QSize(5, 5)) << "as read, not as now";
  EXPECT_TRUE(informes::CacheSimbolosCreada());
  EXPECT_EQ(SimboloAstro(astro::ptLuna, tk::clNone, tk::clNone).size(), QSize(9, 9));
  EXPECT_EQ(recogidas, 1);

  // Made already: what comes later changes nothing.
  informes::InstalaCacheSimbolos(informes::LeeSimbolos(simbolos_.string() + "/"));
  informes::CacheSimbolosEnCamino([&] {
    ++recogidas;
    return informes::LeeSimbolos(simbolos_.string() + "/");
  });
  EXPECT_EQ(SimboloAstro(astro::ptSol, tk::clNone, tk::clNone).size(), QSize(5, 5));
  EXPECT_EQ(recogidas, 2);

  informes::ReiniciaCacheSimbolos();
  informes::CacheSimbolosEnCamino([&] {
    ++recogidas;
    return informes::TSimbolosLeidos{};
  });
  // Passing nullptr forgets the pending provider, which never runs because the count stays 2.
  // Requests then read the current 2 × 2 file, and so does the next build.
  informes::CacheSimbolosEnCamino(nullptr);
  EXPECT_FALSE(informes::CacheSimbolosCreada());
  EXPECT_EQ(SimboloAstro(astro::ptSol, tk::clNone, tk::clNone).size(), QSize(2, 2));
  informes::CreaCacheSimbolos();
  EXPECT_EQ(SimboloAstro(astro::ptSol, tk::clNone, tk::clNone).size(), QSize(2, 2));
  EXPECT_EQ(recogidas, 2);
}

TEST(EscalaSimbolo, SidesKeepTheProportionsAndTheirGeometricMeanIsTheSize) {
  struct Caso {
    int w, h;
    // ancho × alto equals tamano², and ancho / alto equals w / h.
    double tamano, ancho, alto;  // ancho = tamano * sqrt(w/h), alto = tamano * sqrt(h/w)
  };
  const Caso casos[] = {
      {100, 50, 1.0, 1.41421356237, 0.70710678119},
      {50, 100, 1.0, 0.70710678119, 1.41421356237},
      {64, 64, 0.5, 0.5, 0.5},
      {3, 1, 2.0, 3.46410161514, 1.15470053838},
      {1, 4, 0.8, 0.4, 1.6},
      {37, 91, 0.45, 0.28694105, 0.70571987},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " at " + std::to_string(c.tamano));
    QImage img(c.w, c.h, QImage::Format_ARGB32);
    const informes::TamanoSimbolo t = informes::EscalaSimbolo(img, c.tamano);
    EXPECT_NEAR(t.ancho, c.ancho, 1e-7);
    EXPECT_NEAR(t.alto, c.alto, 1e-7);
    EXPECT_NEAR(std::sqrt(t.ancho * t.alto), c.tamano, 1e-12);
    EXPECT_NEAR(t.ancho / t.alto, double(c.w) / c.h, 1e-12);
  }
  // A null picture scales to zero on both sides.
  const informes::TamanoSimbolo nulo = informes::EscalaSimbolo(QImage(), 1.0);
  EXPECT_EQ(nulo.ancho, 0.0);
  EXPECT_EQ(nulo.alto, 0.0);
}

}  // namespace
