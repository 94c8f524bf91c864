#pragma once
// The push button whose glyph follows the screen resolution and the button's font size: the
// glyph is resampled 500 ms after the button is shown or given a new glyph, from the base
// glyph or from a larger version of it, by bilinear weights rounded to powers of two.
//
// Sizes are physical pixels: the rescaled glyph becomes a pixmap with the window's device
// pixel ratio, so its logical size is the base size times the font factor.

#include <QImage>
#include <QPushButton>
#include <QRgb>
#include <array>
#include <cstdint>
#include <memory>

class QShowEvent;
class QTimer;

namespace tk {

// No resampled glyph is wider or higher than this.
inline constexpr int kLadoMaxGlyph = 256;
// The work area holds one border column and row more on each side.
inline constexpr int kLadoAreaGlyph = kLadoMaxGlyph + 2;
// Delay between showing the button (or a new glyph) and rescaling it.
inline constexpr int kRetardoGlyphMs = 500;

// Resampling work area: the loaded picture as 0xBBGGRR colours and as red, green and blue
// planes, rows of kLadoAreaGlyph. The column after the last and the row after the last repeat
// the last ones.
struct tAreaGlyph {
  static constexpr std::size_t kCeldas = static_cast<std::size_t>(kLadoAreaGlyph) * kLadoAreaGlyph;
  std::array<uint32_t, kCeldas> Colores{};
  std::array<uint8_t, kCeldas> Rojo{};
  std::array<uint8_t, kCeldas> Verde{};
  std::array<uint8_t, kCeldas> Azul{};
  int Ancho = 0;  // pixels loaded, at most kLadoMaxGlyph
  int Alto = 0;
};

// Exponent of the power of two that stands for a corner weight: 1 -> 0, 2 -> 1, 3..5 -> 2,
// 6..11 -> 3, 12..23 -> 4, 24..47 -> 5, 48..95 -> 6, 96 and above -> 7; -1 for 0 (skipped).
int ExponentePesoGlyph(int peso);

// The glyph factor: base, times ppi / 96 when porDPI, times points / 9 when porFuente (points
// <= 0, a pixel-sized font, count as 9); a factor below 0.01 becomes 1. Single precision.
float FactorGlyph(float factorBase, bool porDPI, float ppi, bool porFuente, float puntosFuente);

// Output size of an ancho x alto picture resampled by s on a button of the given size
// (physical pixels): at most the button less 4 and 256 each way, in proportion. Escala is the
// factor after the limits. Ancho or Alto below 1 means the picture cannot be resampled.
struct tMedidaGlyph {
  int Ancho = 0;
  int Alto = 0;
  float Escala = 0;
};
tMedidaGlyph MedidaGlyphEscalado(int ancho, int alto, float s, int anchoBoton, int altoBoton);

// The picture composed over an opaque background (straight alpha), Format_ARGB32 at 96 dpi.
QImage GlyphSobreFondo(const QImage& imagen, QRgb fondo);

// Loads an opaque picture (at most 256 x 256 of it) into the work area with its border.
void LoadPixels(const QImage& imagen, tAreaGlyph& area);

// The picture composed over `fondo` and resampled by s within the button's size (physical
// pixels). A picture larger than 256 is first reduced to fit. An empty picture, s <= 0 or a
// button too small for any pixel (less than 5 px) gives the composed picture unresampled.
QImage EscalaGlyph(const QImage& imagen, float s, int anchoBoton, int altoBoton, QRgb fondo, tAreaGlyph& area);

class TBotonQuz : public QPushButton {
 public:
  explicit TBotonQuz(QWidget* parent = nullptr);
  ~TBotonQuz() override;

  // The glyph as given: shown at once, saved as the base glyph and rescaled 500 ms later.
  void setGlyph(const QImage& glyph);
  // The glyph shown now (physical pixels; the rescaled one once the timer has fired).
  const QImage& Glyph() const { return FGlyph; }
  // The base glyph every rescaling starts from; null before a glyph is given.
  const QImage& GlyphOriginal() const { return FGlyphOriginal; }

  const QImage& GlyphBig() const { return FGlyphBig; }
  void setGlyphBig(const QImage& glyph) { FGlyphBig = glyph; }
  const QImage& GlyphBigger() const { return FGlyphBigger; }
  void setGlyphBigger(const QImage& glyph) { FGlyphBigger = glyph; }
  bool GlyphResizeOnDPI() const { return FGlyphResizeOnDPI; }
  void setGlyphResizeOnDPI(bool valor) { FGlyphResizeOnDPI = valor; }
  bool GlyphResizeOnFontSize() const { return FGlyphResizeOnFontSize; }
  void setGlyphResizeOnFontSize(bool valor) { FGlyphResizeOnFontSize = valor; }

  // The factor of the last rescaling; 0 before any.
  float FactorAplicado() const { return FFactorAplicado; }
  QTimer* TemporizadorGlyph() const { return FTemporizador; }

  // The glyph composed over the button face becomes the base glyph; nothing without a glyph.
  void SaveOriginalGlyph();
  // Rescales the base glyph (or GlyphBig/GlyphBigger when large enough) by the factor of
  // the window's resolution and the button's font, and shows it.
  void UpdateGlyph();
  // Replaces the picture by its resampling by s within this button.
  void ScaleGlyph(QImage& bitmap, float s);
  void LoadPixels(const QImage& bitmap);
  // Stops the timer and starts it again with 500 ms.
  void RestartGlyphTimer();
  // The timer's handler: waits 500 ms more while the button is on no window, else rescales.
  void AlVencerTemporizador();

 protected:
  // Pixels per inch of the button's window: 96 x its device pixel ratio.
  virtual float PixelesPorPulgada() const;
  void showEvent(QShowEvent* evento) override;

 private:
  bool EnVentana() const;
  tAreaGlyph& Area();
  void MuestraGlyph(const QImage& glyph, bool transparente, QRgb colorTransparente, float ratio);

  bool FGlyphResizeOnDPI = true;
  bool FGlyphResizeOnFontSize = true;
  const float FFactorBase = 1.0f;
  QImage FGlyph;
  QImage FGlyphOriginal;
  // The base glyph's transparency: pixels of the button face it was composed over.
  bool FOriginalTransparente = false;
  QRgb FColorTransparente = 0;
  QImage FGlyphBig;
  QImage FGlyphBigger;
  QTimer* FTemporizador = nullptr;
  float FFactorAplicado = 0;
  std::unique_ptr<tAreaGlyph> FArea;  // allocated at the first rescaling, then reused
};

}  // namespace tk
