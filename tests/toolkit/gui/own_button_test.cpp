// The own push button: glyph factor, source choice, size limits and the resampler's pixels.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFont>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <string>

#include "tests/support/timers.h"
#include "toolkit/gui/own_button.h"

namespace {

// Each source picture gets its own solid colour: glyph red, GlyphBig green, GlyphBigger blue.
// ColorUnico of the result then names the picture it was built from.
constexpr QRgb kRojo = 0xFFFF0000;
constexpr QRgb kVerde = 0xFF00FF00;
constexpr QRgb kAzul = 0xFF0000FF;

// A button whose window reports the given pixels per inch.
class BotonPpi : public tk::TBotonQuz {
 public:
  BotonPpi(QWidget* padre, float ppi) : tk::TBotonQuz(padre), ppi_(ppi) {}

 protected:
  // The cases below read their glyph factor from this value instead of the real screen. For
  // example, 144 ppi at 9 pt gives a factor of 1.5.
  float PixelesPorPulgada() const override { return ppi_; }

 private:
  float ppi_;
};

// ARGB32 keeps alpha, so callers can punch transparent pixels into the result later. Every pixel
// starts with the same colour, so ColorUnico returns that colour.
QImage Solida(int ancho, int alto, QRgb color) {
  QImage r(ancho, alto, QImage::Format_ARGB32);
  r.fill(color);
  return r;
}

// Points > 0 set a point size, < 0 a pixel size of -puntos.
void PonFuente(QWidget* w, double puntos) {
  // Start from the widget's current font so that only the size changes. A negative argument such
  // as -20 gives a 20 px pixel-sized font.
  QFont f = w->font();
  if (puntos > 0)
    f.setPointSizeF(puntos);
  else
    f.setPixelSize(static_cast<int>(-puntos));
  w->setFont(f);
}

// The colour every pixel has, or 0 when they differ.
QRgb ColorUnico(const QImage& img) {
  // A null image returns 0, the same value as mixed pixels. Every colour compared against here is
  // non-zero, so a null result fails the check.
  if (img.isNull()) return 0;
  // The first pixel is the reference colour. A 1 x 1 image therefore always returns its own
  // colour.
  const QRgb c = img.pixel(0, 0);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != c) return 0;
  return c;
}

// Sizes are compared as "WxH" strings so that a failure prints both sizes in readable form.
std::string Medida(const QSize& s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

// The exponent is the log2 of the power of two the weight is rounded to. For example, 23 lies in
// 12..23, which maps to 16 = 2^4, so the exponent is 4. Weight 0 is the only case here with -1.
TEST(ExponentePesoGlyph, PowersOfTwoByRange) {
  struct Caso {
    int peso;
    int exponente;
  };
  // Ranges as the resampler defines them: 3..5 -> 4, 6..11 -> 8, ..., 96 and above -> 128.
  const Caso casos[] = {{0, -1}, {1, 0},  {2, 1},  {3, 2},  {5, 2},  {6, 3},  {11, 3}, {12, 4},
                        {23, 4}, {24, 5}, {47, 5}, {48, 6}, {95, 6}, {96, 7}, {128, 7}};
  // The table lists both ends of every range, so an off-by-one at any boundary fails. Examples are
  // 5/6, 11/12 and 95/96.
  for (const Caso& c : casos) {
    EXPECT_EQ(tk::ExponentePesoGlyph(c.peso), c.exponente) << "weight " << c.peso;
  }
}

// Every value below is worked out by hand from the resampling rules: s = 1.5 on a 2 x 2 picture
// gives 3 x 3; column 1 has fx = 0.667, ax = 43, column 2 fx = 1.333, ax = 85 (the same for
// rows); corner weights 43 -> 32, 85 -> 64, (43 x 43) div 128 = 14 -> 16, (43 x 85) div 128 =
// 28 -> 32, (85 x 85) div 128 = 56 -> 64. E.g. the centre: (0x16 + 120x32 + 60x32 + 240x64) div
// 144 = 146.
TEST(EscalaGlyph, BilinearPixelsWithPowerOfTwoWeights) {
  QImage img(2, 2, QImage::Format_ARGB32);
  img.setPixel(0, 0, qRgb(0, 77, 0));
  img.setPixel(1, 0, qRgb(60, 77, 0));
  img.setPixel(0, 1, qRgb(120, 77, 0));
  img.setPixel(1, 1, qRgb(240, 77, 0));
  // Only red varies; green stays 77 and blue 0, so a single channel carries the interpolation. Row
  // 0, column 1 traced: (0 x 32 + 60 x 64) div 96 = 40. Row 2, column 1: (120 x 32 + 240 x 64) div
  // 96 = 200.
  const int esperado[3][3] = {{0, 40, 60}, {80, 146, 180}, {120, 200, 240}};

  // Every input pixel is opaque, so the grey background passed to EscalaGlyph never shows in the
  // result.
  tk::tAreaGlyph area;
  const QImage r = tk::EscalaGlyph(img, 1.5f, 100, 100, qRgb(200, 200, 200), area);
  // ASSERT rather than EXPECT, so the pixel loop never reads outside a result of the wrong size.
  ASSERT_EQ(Medida(r.size()), "3x3");
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      const QRgb p = r.pixel(x, y);
      EXPECT_EQ(qRed(p), esperado[y][x]) << "pixel " << x << "," << y;
      EXPECT_EQ(qGreen(p), 77) << "pixel " << x << "," << y;
      EXPECT_EQ(qBlue(p), 0) << "pixel " << x << "," << y;
      EXPECT_EQ(qAlpha(p), 255) << "pixel " << x << "," << y;
    }
  }
}

TEST(EscalaGlyph, OneColourStaysExact) {
  struct Caso {
    int ancho, alto;
    float s;
    const char* medida;
  };
  const Caso casos[] = {
      {16, 16, 1.5f, "24x24"},     {16, 16, 4.0f / 3.0f, "21x21"}, {13, 7, 2.7f, "35x19"}, {40, 40, 0.3f, "12x12"},
      {256, 256, 1.0f, "256x256"}, {300, 200, 0.5f, "150x100"},  // larger than the work area: reduced first
  };
  // A single colour is a strict check. The power-of-two weights must still divide back to exactly
  // the input value in every channel, at every size.
  const QRgb color = qRgb(37, 150, 201);
  for (const Caso& c : casos) {
    tk::tAreaGlyph area;
    // The background qRgb(1, 2, 3) differs from the test colour, so any bleed of the background
    // into the result fails ColorUnico.
    const QImage r = tk::EscalaGlyph(Solida(c.ancho, c.alto, color), c.s, 1000, 1000, qRgb(1, 2, 3), area);
    EXPECT_EQ(Medida(r.size()), c.medida) << c.ancho << "x" << c.alto << " by " << c.s;
    EXPECT_EQ(ColorUnico(r), color) << c.ancho << "x" << c.alto << " by " << c.s;
  }
}

// Both input pixels carry alpha below 255, while the result is flattened to opaque pixels over the
// given background.
TEST(EscalaGlyph, TransparencyFlattenedOverTheBackground) {
  QImage img(2, 1, QImage::Format_ARGB32);
  img.setPixel(0, 0, qRgba(255, 255, 255, 0));
  img.setPixel(1, 0, qRgba(0, 0, 0, 128));
  tk::tAreaGlyph area;
  const QImage r = tk::EscalaGlyph(img, 1.0f, 100, 100, qRgb(100, 50, 200), area);
  ASSERT_EQ(Medida(r.size()), "2x1");
  // Pixel 0 has alpha 0, so only the background remains. Pixel 1 is black at alpha 128, so for red
  // (100 x 127 + 127) div 255 = 50, and likewise 25 and 100 for green and blue.
  EXPECT_EQ(r.pixel(0, 0), qRgb(100, 50, 200));
  // (0 x 128 + c x 127 + 127) div 255
  EXPECT_EQ(r.pixel(1, 0), qRgb(50, 25, 100));
}

// In every case the factor is (ppi / 96) x (points / 9), with each part dropped when its flag is
// off. For example, 96 ppi at 18 pt gives 2, and 192 ppi at 12 pt with resolution off gives 12/9.
TEST(TBotonQuz, GlyphSizeFollowsResolutionFontAndButton) {
  struct Caso {
    const char* que;
    float ppi;
    double puntos;
    QSize glyph, big, bigger, boton;
    bool porDPI, porFuente;
    QSize esperado;
    QSize icono;  // logical icon size; empty: not checked
    QRgb color;   // the source the result comes from
  };
  // An empty size marks a source that is not set, or an icon size that is not checked.
  const QSize sin;
  // A larger source is taken unscaled when it exactly fits the target. Where the button limits the
  // glyph, the limit in these cases is the side less 4: 20 -> 16 and 12 -> 8.
  const Caso casos[] = {
      {"16 px at 144 ppi, 9 pt: f 1.5", 144, 9, {16, 16}, sin, sin, {100, 40}, true, true, {24, 24}, {16, 16}, kRojo},
      {"12 pt at 96 ppi: f 12/9", 96, 12, {16, 16}, sin, sin, {100, 40}, true, true, {21, 21}, {21, 21}, kRojo},
      {"192 ppi: GlyphBig 32 taken by 1.0",
       192,
       9,
       {16, 16},
       {32, 32},
       sin,
       {100, 40},
       true,
       true,
       {32, 32},
       {16, 16},
       kVerde},
      {"288 ppi: GlyphBigger wins when both fit",
       288,
       9,
       {16, 16},
       {32, 32},
       {48, 48},
       {100, 40},
       true,
       true,
       {48, 48},
       {16, 16},
       kAzul},
      {"144 ppi: GlyphBig wider than the target is not used",
       144,
       9,
       {16, 16},
       {32, 32},
       sin,
       {100, 40},
       true,
       true,
       {24, 24},
       {16, 16},
       kRojo},
      {"button 20 wide, f 2: limited to 16", 96, 18, {16, 16}, sin, sin, {20, 40}, true, true, {16, 16}, sin, kRojo},
      {"button 20 wide, 20x10 at f 2: in proportion",
       96,
       18,
       {20, 10},
       sin,
       sin,
       {20, 40},
       true,
       true,
       {16, 8},
       sin,
       kRojo},
      {"button 12 high, f 2: height limit 8", 96, 18, {16, 16}, sin, sin, {100, 12}, true, true, {8, 8}, sin, kRojo},
      {"20 logical px at 192 ppi are 40 physical",
       192,
       9,
       {16, 16},
       sin,
       sin,
       {20, 40},
       true,
       true,
       {32, 32},
       {16, 16},
       kRojo},
      {"3 px button keeps the picture (no division by zero)",
       144,
       9,
       {16, 16},
       sin,
       sin,
       {3, 3},
       true,
       true,
       {16, 16},
       sin,
       kRojo},
      {"pixel-sized font counts as 9 pt", 96, -20, {16, 16}, sin, sin, {100, 40}, true, true, {16, 16}, sin, kRojo},
      {"resolution off: only the font counts",
       192,
       12,
       {16, 16},
       sin,
       sin,
       {100, 40},
       false,
       true,
       {21, 21},
       sin,
       kRojo},
      {"font off: only the resolution counts",
       144,
       12,
       {16, 16},
       sin,
       sin,
       {100, 40},
       true,
       false,
       {24, 24},
       sin,
       kRojo},
      {"a factor below 0.01 becomes 1", 0.5f, 9, {16, 16}, sin, sin, {100, 40}, true, true, {16, 16}, sin, kRojo},
  };
  for (const Caso& c : casos) {
    // Each case gets a fresh form. The button is parented to it, so both are destroyed at the end
    // of the iteration.
    QWidget form;
    BotonPpi* b = new BotonPpi(&form, c.ppi);
    b->setFixedSize(c.boton);
    PonFuente(b, c.puntos);
    b->setGlyphResizeOnDPI(c.porDPI);
    b->setGlyphResizeOnFontSize(c.porFuente);
    if (!c.big.isEmpty()) b->setGlyphBig(Solida(c.big.width(), c.big.height(), kVerde));
    if (!c.bigger.isEmpty()) b->setGlyphBigger(Solida(c.bigger.width(), c.bigger.height(), kAzul));
    b->setGlyph(Solida(c.glyph.width(), c.glyph.height(), kRojo));
    // Calling the timer handler directly rescales at once instead of after 500 ms. A parent window
    // is enough here; it need not be shown.
    b->AlVencerTemporizador();
    EXPECT_EQ(Medida(b->Glyph().size()), Medida(c.esperado)) << c.que;
    EXPECT_EQ(ColorUnico(b->Glyph()), c.color) << c.que;
    if (!c.icono.isEmpty()) {
      EXPECT_EQ(Medida(b->iconSize()), Medida(c.icono)) << c.que;
    }
  }
}

// The resolution is 192 ppi and the font 12 pt, so any applied factor would change the size.
TEST(TBotonQuz, BothFlagsOffLeaveTheGlyphAlone) {
  QWidget form;
  BotonPpi* b = new BotonPpi(&form, 192);
  PonFuente(b, 12);
  b->setGlyphResizeOnDPI(false);
  b->setGlyphResizeOnFontSize(false);
  QImage glyph = Solida(16, 16, kRojo);
  // One transparent pixel proves the stored glyph is the same picture, not a flattened copy.
  glyph.setPixel(0, 0, qRgba(0, 0, 0, 0));
  b->setGlyph(glyph);
  b->AlVencerTemporizador();
  EXPECT_EQ(b->Glyph(), glyph);
  // FactorAplicado stays 0 when no factor was applied.
  EXPECT_EQ(b->FactorAplicado(), 0.0f);
}

// EscalaGlyph on its own flattens transparency over a background. The button's result, by
// contrast, keeps alpha 0 at the corners.
TEST(TBotonQuz, TransparentPartsStayTransparent) {
  QWidget form;
  BotonPpi* b = new BotonPpi(&form, 144);
  PonFuente(b, 9);
  b->setFixedSize(100, 40);
  QImage glyph(16, 16, QImage::Format_ARGB32);
  glyph.fill(Qt::transparent);
  for (int y = 4; y < 12; ++y)
    for (int x = 4; x < 12; ++x) glyph.setPixel(x, y, kRojo);
  b->setGlyph(glyph);
  b->AlVencerTemporizador();
  const QImage& r = b->Glyph();
  ASSERT_EQ(Medida(r.size()), "24x24");
  EXPECT_EQ(qAlpha(r.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(r.pixel(23, 23)), 0);
  // Centre 12,12 divided by 1.5 maps to source pixel 8,8, which lies inside the red square 4..11.
  EXPECT_EQ(r.pixel(12, 12), kRojo);
}

// The second glyph is scaled from its own 8 x 8 original, not from the earlier 24 x 24 result: 8 x
// 1.5 = 12.
TEST(TBotonQuz, NewGlyphIsRescaledFromItself) {
  QWidget form;
  BotonPpi* b = new BotonPpi(&form, 144);
  PonFuente(b, 9);
  b->setFixedSize(100, 40);
  b->setGlyph(Solida(16, 16, kRojo));
  b->AlVencerTemporizador();
  ASSERT_EQ(Medida(b->Glyph().size()), "24x24");
  b->setGlyph(Solida(8, 8, kVerde));
  // setGlyph replaces GlyphOriginal immediately, before any rescale runs.
  EXPECT_EQ(Medida(b->GlyphOriginal().size()), "8x8");
  b->AlVencerTemporizador();
  EXPECT_EQ(Medida(b->Glyph().size()), "12x12");
  EXPECT_EQ(ColorUnico(b->Glyph()), kVerde);
}

// setGlyph arms a single-shot 500 ms timer. The rescale happens only when that timer fires.
TEST(TBotonQuz, TimerRescalesHalfASecondAfterShowing) {
  QWidget form;
  BotonPpi* b = new BotonPpi(&form, 144);
  PonFuente(b, 9);
  b->setFixedSize(100, 40);
  b->setGlyph(Solida(16, 16, kRojo));
  ASSERT_NE(b->TemporizadorGlyph(), nullptr);
  EXPECT_TRUE(b->TemporizadorGlyph()->isActive());
  EXPECT_TRUE(b->TemporizadorGlyph()->isSingleShot());
  EXPECT_EQ(b->TemporizadorGlyph()->interval(), 500);
  EXPECT_EQ(Medida(b->Glyph().size()), "16x16");  // shown as given until the timer fires

  // Showing the form gives the button a shown window before the timer is fired.
  form.show();
  ASSERT_TRUE(prueba::DisparaTemporizador(b->TemporizadorGlyph()));
  EXPECT_FALSE(b->TemporizadorGlyph()->isActive());
  EXPECT_EQ(Medida(b->Glyph().size()), "24x24");
}

// No parent and never shown, so the handler finds no window.
TEST(TBotonQuz, WaitsWhileOnNoWindow) {
  BotonPpi b(nullptr, 144);
  b.setGlyph(Solida(16, 16, kRojo));
  b.AlVencerTemporizador();
  EXPECT_EQ(Medida(b.Glyph().size()), "16x16");
  // The glyph stays as given and the timer remains active after the handler returns.
  EXPECT_TRUE(b.TemporizadorGlyph()->isActive());
}

}  // namespace
