/*
 * Tests how report text gets its symbol glyphs. Pure tests cover whole-word marking of names in
 * `<<<` `>>>`, word boundaries, image geometry on a line and coloured point values. The
 * `GlifosTest` fixture covers the tests that need glyph files: it copies the shipped symbol folder
 * into a fresh program folder, points the program identity at it and empties the symbol cache,
 * then undoes both afterwards. `Describe` turns run lists into short strings so each case fits in
 * one table row.
 */
#include "reports/text_glyphs.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "astro/chart_points.h"
#include "document/items.h"
#include "reports/symbol_glyphs.h"
#include "tests/support/test_support.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/program.h"

namespace {

namespace fs = std::filesystem;
using informes::MarcaNombresEnTexto;
using informes::TextoConSimbolos;

// A program folder of our own holding a copy of the shipped glyphs.
class GlifosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An unset variable falls back to the current directory, so the copy then expects
    // `resources/simbolos` under it.
    const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
    programa_ = prueba::CarpetaNueva("programa");
    fs::copy(fs::path(fuente ? fuente : ".") / "resources" / "simbolos", programa_ / "simbolos",
             fs::copy_options::recursive);
    tk::FijaIdentidadPrograma("Merivant", programa_.string() + "/");
    // The cache is emptied after the identity changes, so no glyph loaded for an earlier folder
    // carries over.
    informes::ReiniciaCacheSimbolos();
  }
  void TearDown() override {
    // The cache is emptied before the identity is cleared, so later tests start with neither this
    // folder nor its glyphs.
    informes::ReiniciaCacheSimbolos();
    tk::FijaIdentidadPrograma("", "");
  }
  fs::path programa_;
};

// The runs as a readable line: text runs as written, a glyph run as "[G]".
std::string Describe(const doc::tTextMultiFormat& r) {
  std::string s;
  // Each image run becomes `[G]` and each text run its text in braces, e.g. `{Sol}{ }[G]{ en Leo}{
  // }[G]`.
  for (const auto& run : r.Runs) s += run->Kind == doc::tRunKind::Image ? std::string("[G]") : "{" + run->Text + "}";
  return s;
}

TEST(MarcaNombresTest, TablaDeMarcas) {
  struct Fila {
    const char* texto;
    bool soloPrimera;
    const char* esperado;
  };
  // Matching ignores case (`JÚPITER`, `júpiter`) and needs a boundary on both sides: `Solar` and
  // `Sol1` stay unmarked, while `Sol2` is marked because `2` counts as a boundary and `1` does
  // not.
  const std::vector<Fila> filas = {
      {"Nodo Norte Verdadero", false, "<<<Nodo Norte Verdadero>>>"},
      {"Energía Solar", false, "Energía Solar"},
      {"el Sol y el Sol", true, "el <<<Sol>>> y el Sol"},
      {"el Sol y el Sol", false, "el <<<Sol>>> y el <<<Sol>>>"},
      {"el Sol", false, "el <<<Sol>>>"},
      {"JÚPITER, júpiter", false, "<<<JÚPITER>>>, <<<júpiter>>>"},
      {"Venus en Leo.", false, "<<<Venus>>> en <<<Leo>>>."},
      {"Sol1 Sol2", false, "Sol1 <<<Sol>>>2"},
      {"", false, ""},
  };
  for (const auto& f : filas) EXPECT_EQ(MarcaNombresEnTexto(f.texto, f.soloPrimera), f.esperado) << f.texto;
}

TEST(MarcaNombresTest, LimitesDePalabra) {
  for (char32_t c : {U' ', U'.', U',', U'(', U'2', U'9', U'-', U'\''})
    EXPECT_TRUE(informes::EsLimiteDePalabra(c)) << static_cast<unsigned>(c);
  for (char32_t c : {U'a', U'Z', U'0', U'1', U'<', U'>', U'é', U'Ñ'})
    EXPECT_FALSE(informes::EsLimiteDePalabra(c)) << static_cast<unsigned>(c);
}

TEST_F(GlifosTest, RunsDeTextoConSimbolos) {
  const doc::tFontFormat formato;
  struct Fila {
    const char* texto;
    bool soloPrimera;
    bool reemplaza;
    const char* esperado;
  };
  // Without replacement the name stays and a space run plus a glyph follow it; with replacement
  // the glyph takes the name's place. Names with no glyph (`Tierra`, `Ascendente`) stay text,
  // split into their own runs only when replacing.
  const std::vector<Fila> filas = {
      {"Sol en Leo", true, false, "{Sol}{ }[G]{ en Leo}{ }[G]"},
      {"Sol en Leo", true, true, "[G]{ en }{ }[G]"},
      {"Nodo Norte Verdadero.", true, false, "{Nodo Norte Verdadero}{ }[G]{.}"},
      {"Energía Solar", true, false, "{Energía Solar}"},
      {"Sol y Sol", true, false, "{Sol}{ }[G]{ y Sol}"},
      {"el Sol y el Sol", false, false, "{el Sol}{ }[G]{ y el Sol}{ }[G]"},
      {"Tierra y Ascendente", false, false, "{Tierra}{ y Ascendente}"},
      {"Tierra y Ascendente", false, true, "{Tierra}{ y }{Ascendente}"},
  };
  for (const auto& f : filas)
    EXPECT_EQ(Describe(TextoConSimbolos(f.texto, formato, tk::clNone, f.soloPrimera, f.reemplaza)), f.esperado)
        << f.texto;
}

TEST_F(GlifosTest, ColorYFormatoDeLosRuns) {
  doc::tFontFormat formato;
  formato.FontSize = 10;
  // One name without replacement gives three runs: the name, a space and the glyph, which is why
  // index 2 is read below.
  const auto r = TextoConSimbolos("Marte", formato, 0x800000, /*soloPrimera=*/true, /*reemplazaNombres=*/false);
  ASSERT_EQ(r.Count(), 3);
  for (const auto& run : r.Runs) {
    EXPECT_EQ(run->FontFormat.Color, 0x800000);
    EXPECT_EQ(run->FontFormat.FontSize, 10);
  }
  const auto& g = *r.Runs[2];
  EXPECT_TRUE(g.Centred);
  // Square-ish glyph scaled so the geometric mean of its sides is 0.85 x the line height.
  EXPECT_NEAR(std::sqrt(g.Image.Width * g.Image.Height), formato.FontHeight(false) * 0.85, 1e-3);
  // The glyph is tinted in the case colour.
  const QImage img = g.Image.Picture.convertToFormat(QImage::Format_ARGB32);
  bool tinta = false;
  // Both loops stop at the first fully opaque pixel, so only one pixel's colour is checked.
  for (int y = 0; y < img.height() && !tinta; ++y)
    for (int x = 0; x < img.width() && !tinta; ++x)
      if (qAlpha(img.pixel(x, y)) == 255) {
        EXPECT_EQ(img.pixel(x, y) & 0xFFFFFF, 0x000080u);  // 0x800000 is BGR: navy
        tinta = true;
      }
  EXPECT_TRUE(tinta);
}

TEST_F(GlifosTest, RunsAstroYPosicion) {
  const doc::tFontFormat formato;
  // Codes 16 to 19 give plain abbreviations with no glyph run.
  const std::vector<std::pair<int, const char*>> angulos = {{16, "AC"}, {17, "MC"}, {18, "DC"}, {19, "IC"}};
  for (const auto& [code, texto] : angulos)
    EXPECT_EQ(Describe(informes::RunsAstro(code, formato)), "{" + std::string(texto) + "}");
  const auto sol = informes::RunsAstro(astro::ptSol, formato);
  int glifos = 0;
  for (const auto& run : sol.Runs) {
    if (run->Kind == doc::tRunKind::Image)
      ++glifos;
    else
      EXPECT_EQ(run->Text.find("Sol"), std::string::npos);
  }
  EXPECT_EQ(glifos, 1);
  // 42.5° is 12.5° into its sign, so the result is the sign glyph and 12º 30'.
  EXPECT_EQ(Describe(informes::RunsPosicionSigno(42.5, formato)), "[G]{ 12º 30'}");
  // 359.99° gives 29.99°, and 0.99° becomes 59' rather than rounding up to 30º 00'.
  EXPECT_EQ(Describe(informes::RunsPosicionSigno(359.99, formato)), "[G]{ 29º 59'}");
}

TEST(InsertaImagenTest, GeometriaEnLaLinea) {
  // Sizes as shares of the font height F: the picture fits a square of 0.85 F keeping its
  // shape, lowered by half the room it leaves plus a tenth of its height.
  struct Fila {
    int ancho, alto;  // pixels
    float celda;
    double alto_, ancho_, bajada;  // x F
  };
  // The drop equals (0.85 − alto_) / 2 + alto_ / 10; e.g. the 200 x 50 row gives (0.85 − 0.425) /
  // 2 + 0.0425 = 0.255.
  const Fila filas[] = {
      {100, 100, 0, 0.85, 0.85, 0.085},    {200, 50, 0, 0.425, 1.7, 0.255},    {50, 200, 0, 0.85, 0.2125, 0.085},
      {100, 100, 3.0f, 0.85, 0.85, 0.085}, {200, 50, 2.0f, 0.425, 1.7, 0.255},
  };
  for (const Fila& f : filas) {
    SCOPED_TRACE(std::to_string(f.ancho) + "x" + std::to_string(f.alto) + " in " + std::to_string(f.celda));
    doc::tDoc d("t");
    d.NewPage();
    d.SetFont("Arial", 10, 0);
    const float x0 = d.PosX(), y0 = d.PosY();
    const double F = d.FontHeight();
    QImage img(f.ancho, f.alto, QImage::Format_ARGB32);
    img.fill(Qt::black);
    informes::InsertaImagenEnLinea(d, img, f.celda, 0);
    const auto& item = *d.Page().Items.back();
    EXPECT_EQ(item.ItemType, doc::itImage);
    EXPECT_NEAR(item.Width, f.ancho_ * F, 1e-4);
    EXPECT_NEAR(item.Height, f.alto_ * F, 1e-4);
    EXPECT_NEAR(item.Top, y0 + f.bajada * F, 1e-4);
    // Inserting the picture never moves the cursor vertically.
    EXPECT_FLOAT_EQ(d.PosY(), y0);
    if (f.celda > 0) {
      // Centred in the cell; the cursor at the cell's end.
      EXPECT_NEAR(item.Left, x0 + (f.celda - f.ancho_ * F) / 2, 1e-4);
      EXPECT_NEAR(d.PosX(), x0 + f.celda, 1e-4);
    } else {
      // At the cursor, which moves past it and a fifth of its width more.
      EXPECT_NEAR(item.Left, x0, 1e-4);
      EXPECT_NEAR(d.PosX(), x0 + 1.2 * f.ancho_ * F, 1e-4);
    }
  }
}

TEST(EscribePuntosTest, ColorTextoYRestauracion) {
  struct Fila {
    double valor;
    bool corchetes;
    const char* texto;
    int color;
  };
  // Positive values take the first colour and negative ones the second. Zero and 0.005 keep the
  // document's colour 0x123456, even though 0.005 is still printed as written.
  const std::vector<Fila> filas = {
      {5, false, "5", 0x008000},  {-3, false, "-3", 0x0000FF},   {0, false, "0", 0x123456},
      {5, true, "[5]", 0x008000}, {2.5, false, "2.5", 0x008000}, {0.005, false, "0.005", 0x123456},
  };
  for (const auto& f : filas) {
    doc::tDoc d("t");
    d.NewPage();
    auto formato = d.GetFontFormat();
    formato.Color = 0x123456;
    d.SetFontFormat(formato);
    informes::EscribePuntos(d, f.valor, 0x008000, 0x0000FF, false, f.corchetes);
    d.NewLine();
    const doc::tItem* texto = nullptr;
    // Only the last text item on the page is kept for the checks.
    for (const auto& it : d.Page().Items)
      if (it->ItemType == doc::itText) texto = it.get();
    ASSERT_NE(texto, nullptr) << f.texto;
    EXPECT_EQ(texto->Caption, f.texto);
    EXPECT_EQ(texto->Color, f.color) << f.texto;
    // The font colour in use before the call comes back after it.
    EXPECT_EQ(d.GetFontFormat().Color, 0x123456) << f.texto;
  }
}

}  // namespace
