/*
 * Rescales a push button's glyph to the window's device pixel ratio and the button's font size.
 * The glyph is first composed over the button face. It is then copied into a bordered work area as
 * separate colour planes and resampled bilinearly, each of the four corner weights rounded to a
 * power of two. setGlyph and showEvent only restart a 500 ms single-shot timer. When the timer
 * fires, UpdateGlyph computes the factor, picks the base, GlyphBig or GlyphBigger picture,
 * resamples it within the button's physical size and installs it as an icon carrying the device
 * pixel ratio. Pixels that still have the face colour are made transparent again when the base
 * glyph had transparency.
 */
#include "toolkit/gui/own_button.h"

#include <QIcon>
#include <QPixmap>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "toolkit/core/colors.h"
#include "toolkit/img/hex_images.h"
#include "toolkit/img/qt_colors.h"

namespace tk {
namespace {

int Cercano(float v) { return static_cast<int>(std::nearbyint(v)); }

// Rows are kLadoAreaGlyph wide, two more than the largest picture, so the border column never runs
// into the next row.
std::size_t Celda(int x, int y) { return static_cast<std::size_t>(y) * kLadoAreaGlyph + static_cast<std::size_t>(x); }

// True as soon as any pixel is less than fully opaque; an image without an alpha channel is never
// scanned.
bool TieneTransparencia(const QImage& imagen) {
  if (!imagen.hasAlphaChannel()) return false;
  const QImage img = ImagenARGB32(imagen);
  for (int y = 0; y < img.height(); ++y) {
    const QRgb* fila = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      if (qAlpha(fila[x]) < 255) return true;
    }
  }
  return false;
}

QRgb CaraBoton() { return toQColor(clBtnFace).rgb(); }

}  // namespace

// Rounds a weight to a power of two so that corners are added with shifts. For example, 32 gives 5
// (32 = 2^5), and 40 also gives 5 since it lies in 24..47.
int ExponentePesoGlyph(int peso) {
  if (peso <= 0) return -1;
  if (peso == 1) return 0;
  if (peso == 2) return 1;
  if (peso <= 5) return 2;
  if (peso <= 11) return 3;
  if (peso <= 23) return 4;
  if (peso <= 47) return 5;
  if (peso <= 95) return 6;
  return 7;
}

float FactorGlyph(float factorBase, bool porDPI, float ppi, bool porFuente, float puntosFuente) {
  float f = factorBase;
  // For example, at 144 ppi with a 12-point font: 1 x 144 / 96 = 1.5, then 1.5 x 12 / 9 = 2.0.
  if (porDPI) f = ppi * f / 96.0f;
  if (porFuente) {
    const float puntos = puntosFuente <= 0 ? 9.0f : puntosFuente;
    if (puntos != 9.0f) f = puntos * f / 9.0f;
  }
  // Written with a negation so that a NaN factor also falls back to 1.
  if (!(f >= 0.01f)) f = 1.0f;
  return f;
}

tMedidaGlyph MedidaGlyphEscalado(int ancho, int alto, float s, int anchoBoton, int altoBoton) {
  tMedidaGlyph m;
  // Empty pictures and a zero, negative or NaN scale give Ancho = Alto = 0, which callers take as
  // "cannot resample".
  if (ancho <= 0 || alto <= 0 || !(s > 0)) return m;
  const float w = static_cast<float>(ancho);
  const float h = static_cast<float>(alto);
  m.Escala = s;
  m.Ancho = Cercano(w * m.Escala);
  // The width is limited first and the factor follows it. The height limit can lower the factor
  // again, and the width is then recomputed from it. For example, 16 x 16 at s = 2 on a 30 x 30
  // button: 32 > 26, so Ancho = 26, Escala = 1.625, and Alto = round(16 x 1.625) = 26, within 26.
  const int limiteAncho = std::min(anchoBoton - 4, kLadoMaxGlyph);
  if (m.Ancho > limiteAncho) {
    m.Ancho = limiteAncho;
    m.Escala = static_cast<float>(m.Ancho) / w;
  }
  m.Alto = Cercano(h * m.Escala);
  const int limiteAlto = std::min(altoBoton - 4, kLadoMaxGlyph);
  if (m.Alto > limiteAlto) {
    m.Alto = limiteAlto;
    m.Escala = static_cast<float>(m.Alto) / h;
    m.Ancho = Cercano(w * m.Escala);
  }
  return m;
}

QImage GlyphSobreFondo(const QImage& imagen, QRgb fondo) {
  QImage r = ImagenARGB32(imagen);
  if (r.isNull()) return r;
  r.detach();
  const int fr = qRed(fondo), fg = qGreen(fondo), fb = qBlue(fondo);
  // Straight-alpha blending, rounded: c = 255, f = 0, a = 128 gives (32640 + 127) / 255 = 128.
  auto mezcla = [](int c, int f, int a) { return (c * a + f * (255 - a) + 127) / 255; };
  for (int y = 0; y < r.height(); ++y) {
    QRgb* fila = reinterpret_cast<QRgb*>(r.scanLine(y));
    for (int x = 0; x < r.width(); ++x) {
      const QRgb p = fila[x];
      const int a = qAlpha(p);
      // Every output pixel is opaque, so transparency exists only as pixels equal to the
      // background.
      fila[x] = qRgba(mezcla(qRed(p), fr, a), mezcla(qGreen(p), fg, a), mezcla(qBlue(p), fb, a), 255);
    }
  }
  return r;
}

void LoadPixels(const QImage& imagen, tAreaGlyph& area) {
  const QImage img = ImagenARGB32(imagen);
  area.Ancho = std::min(img.width(), kLadoMaxGlyph);
  area.Alto = std::min(img.height(), kLadoMaxGlyph);
  if (area.Ancho <= 0 || area.Alto <= 0) {
    area.Ancho = area.Alto = 0;
    return;
  }
  // Running one past the last row and column fills the border with copies of the last pixels. This
  // lets the resampler read x0 + 1 and y0 + 1 even when x0 is the last column.
  for (int y = 0; y <= area.Alto; ++y) {
    const QRgb* fila = reinterpret_cast<const QRgb*>(img.constScanLine(std::min(y, area.Alto - 1)));
    for (int x = 0; x <= area.Ancho; ++x) {
      const QRgb p = fila[std::min(x, area.Ancho - 1)];
      area.Colores[Celda(x, y)] = static_cast<uint32_t>(
          RGBAColor(static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)), static_cast<uint8_t>(qBlue(p))));
    }
  }
  for (int y = 0; y <= area.Alto; ++y) {
    for (int x = 0; x <= area.Ancho; ++x) {
      const std::size_t i = Celda(x, y);
      const uint32_t c = area.Colores[i];
      // Colores holds 0xBBGGRR, so red is the low byte and blue the third.
      area.Rojo[i] = static_cast<uint8_t>(c & 0xFF);
      area.Verde[i] = static_cast<uint8_t>((c >> 8) & 0xFF);
      area.Azul[i] = static_cast<uint8_t>((c >> 16) & 0xFF);
    }
  }
}

QImage EscalaGlyph(const QImage& imagen, float s, int anchoBoton, int altoBoton, QRgb fondo, tAreaGlyph& area) {
  // Composing over the background first makes the source opaque, so the planes carry no alpha.
  QImage origen = GlyphSobreFondo(imagen, fondo);
  if (origen.isNull() || origen.width() <= 0 || origen.height() <= 0) return origen;
  const tMedidaGlyph m = MedidaGlyphEscalado(origen.width(), origen.height(), s, anchoBoton, altoBoton);
  // A button narrower or lower than 5 px leaves no room: the picture stays as it is.
  if (m.Ancho < 1 || m.Alto < 1) return origen;

  float escala = m.Escala;
  if (origen.width() > kLadoMaxGlyph || origen.height() > kLadoMaxGlyph) {
    // The work area holds 256 x 256: a larger source is reduced first, the factor with it.
    const int anchoAntes = origen.width();
    origen = ImagenARGB32(origen.scaled(kLadoMaxGlyph, kLadoMaxGlyph, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The factor is corrected by the width ratio so that the output size stays as
    // MedidaGlyphEscalado computed it.
    escala = escala * static_cast<float>(anchoAntes) / static_cast<float>(origen.width());
  }
  LoadPixels(origen, area);

  std::array<int, kLadoMaxGlyph> x0s{}, axs{}, y0s{}, ays{};
  // For each output pixel, p0 is the source cell to its left (or above) and w is that cell's share
  // in 1/128. For example, at scale 2, output 1 gives f = 0.5, c0 = 0 and a = 64, half and half;
  // output 0 gives a = 128, the cell alone.
  auto pesos = [escala](int n, int limite, std::array<int, kLadoMaxGlyph>& p0, std::array<int, kLadoMaxGlyph>& w) {
    for (int i = 0; i < n; ++i) {
      const float f = static_cast<float>(i) / escala;
      const int c0 = static_cast<int>(std::trunc(f));
      const int c1 = c0 + 1;
      const int a = Cercano((static_cast<float>(c1) - f) * 128.0f);
      // Rounding may carry the last column past the picture: hold it on the last one.
      p0[static_cast<std::size_t>(i)] = std::clamp(c0, 0, limite - 1);
      w[static_cast<std::size_t>(i)] = std::clamp(a, 0, 128);
    }
  };
  pesos(m.Ancho, area.Ancho, x0s, axs);
  pesos(m.Alto, area.Alto, y0s, ays);

  QImage r = NuevaImagenARGB32(m.Ancho, m.Alto);
  for (int y = 0; y < m.Alto; ++y) {
    const int y0 = y0s[static_cast<std::size_t>(y)];
    const int ay = ays[static_cast<std::size_t>(y)];
    QRgb* fila = reinterpret_cast<QRgb*>(r.scanLine(y));
    for (int x = 0; x < m.Ancho; ++x) {
      const int x0 = x0s[static_cast<std::size_t>(x)];
      const int ax = axs[static_cast<std::size_t>(x)];
      // The corner weights are ordered to match celda: (x0,y0), (x0,y0+1), (x0+1,y0), (x0+1,y0+1),
      // each in 1/128 of the whole.
      const int peso[4] = {(ax * ay) / 128, (ax * (128 - ay)) / 128, ((128 - ax) * ay) / 128,
                           ((128 - ax) * (128 - ay)) / 128};
      const std::size_t celda[4] = {Celda(x0, y0), Celda(x0, y0 + 1), Celda(x0 + 1, y0), Celda(x0 + 1, y0 + 1)};
      int rojo = 0, verde = 0, azul = 0, total = 0;
      // A zero weight is skipped. The sum is divided by the sum of the powers actually used, so
      // the rounding of the weights cannot brighten or darken the pixel. With four weights of 32,
      // each corner counts 2^5 and total = 128.
      for (int k = 0; k < 4; ++k) {
        const int e = ExponentePesoGlyph(peso[k]);
        if (e < 0) continue;
        rojo += area.Rojo[celda[k]] << e;
        verde += area.Verde[celda[k]] << e;
        azul += area.Azul[celda[k]] << e;
        total += 1 << e;
      }
      fila[x] = qRgba(rojo / total, verde / total, azul / total, 255);
    }
  }
  return r;
}

TBotonQuz::TBotonQuz(QWidget* parent) : QPushButton(parent) {
  FTemporizador = new QTimer(this);
  FTemporizador->setSingleShot(true);
  FTemporizador->setInterval(kRetardoGlyphMs);
  // The timer is a child of the button, so it goes with it. Its timeout is the only caller of
  // AlVencerTemporizador.
  QObject::connect(FTemporizador, &QTimer::timeout, this, [this] { AlVencerTemporizador(); });
}

TBotonQuz::~TBotonQuz() = default;

void TBotonQuz::setGlyph(const QImage& glyph) {
  // The glyph appears at once at ratio 1, unscaled, until the timer fires.
  FGlyph = ImagenARGB32(glyph);
  MuestraGlyph(FGlyph, false, 0, 1.0f);
  // Clearing the old base first means a null glyph leaves no base behind, because
  // SaveOriginalGlyph does nothing for it.
  FGlyphOriginal = QImage();
  SaveOriginalGlyph();
  RestartGlyphTimer();
}

void TBotonQuz::SaveOriginalGlyph() {
  if (FGlyph.isNull() || FGlyph.width() <= 0 || FGlyph.height() <= 0) return;
  // The face colour is recorded together with the composition. MuestraGlyph later treats exactly
  // this colour as transparent.
  FColorTransparente = CaraBoton();
  FOriginalTransparente = TieneTransparencia(FGlyph);
  FGlyphOriginal = GlyphSobreFondo(FGlyph, FColorTransparente);
}

void TBotonQuz::UpdateGlyph() {
  if (FGlyph.isNull() || FGlyph.width() <= 0 || FGlyph.height() <= 0) return;
  // With factor 1 and both resize options off, there is nothing to rescale and the shown glyph
  // stays.
  if (FFactorBase == 1.0f && !FGlyphResizeOnDPI && !FGlyphResizeOnFontSize) return;
  if (!EnVentana()) return;

  const float ppi = PixelesPorPulgada();
  const float puntos = static_cast<float>(font().pointSizeF());
  const float f = FactorGlyph(FFactorBase, FGlyphResizeOnDPI, ppi, FGlyphResizeOnFontSize, puntos);
  // The factor is recorded even when no base glyph exists to apply it to.
  FFactorAplicado = f;
  if (FGlyphOriginal.isNull()) return;

  const float anchoBase = static_cast<float>(FGlyphOriginal.width());
  const int anchoDestino = Cercano(anchoBase * f);
  const QImage* origen = &FGlyphOriginal;
  // The largest prepared picture whose width the target reaches is used, GlyphBigger over
  // GlyphBig. For example, base 16 at f = 2 targets 32: a 32-wide GlyphBig is chosen and s = 16 x
  // 2 / 32 = 1.
  if (!FGlyphBig.isNull() && anchoDestino >= FGlyphBig.width()) origen = &FGlyphBig;
  if (!FGlyphBigger.isNull() && anchoDestino >= FGlyphBigger.width()) origen = &FGlyphBigger;
  // The base glyph's transparency was computed when it was saved; the larger pictures are checked
  // now.
  const bool transparente = origen == &FGlyphOriginal ? FOriginalTransparente : TieneTransparencia(*origen);

  const float s = anchoBase * f / static_cast<float>(origen->width());
  QImage copia = *origen;
  ScaleGlyph(copia, s);
  MuestraGlyph(copia, transparente, FColorTransparente, ppi / 96.0f);
}

void TBotonQuz::ScaleGlyph(QImage& bitmap, float s) {
  const float ratio = PixelesPorPulgada() / 96.0f;
  // The button's logical size times the device pixel ratio gives the physical room the glyph must
  // fit, less 4 each way.
  const int ancho = Cercano(static_cast<float>(width()) * ratio);
  const int alto = Cercano(static_cast<float>(height()) * ratio);
  bitmap = EscalaGlyph(bitmap, s, ancho, alto, CaraBoton(), Area());
}

void TBotonQuz::LoadPixels(const QImage& bitmap) { tk::LoadPixels(bitmap, Area()); }

void TBotonQuz::RestartGlyphTimer() {
  FTemporizador->stop();
  FTemporizador->start(kRetardoGlyphMs);
}

void TBotonQuz::AlVencerTemporizador() {
  // A top-level button that is not visible is not shown on any window yet, so the timer is retried
  // rather than scaling against an unknown resolution.
  if (!EnVentana()) {
    RestartGlyphTimer();
    return;
  }
  FTemporizador->stop();
  if (FGlyphOriginal.isNull()) SaveOriginalGlyph();
  UpdateGlyph();
}

float TBotonQuz::PixelesPorPulgada() const { return 96.0f * static_cast<float>(devicePixelRatioF()); }

void TBotonQuz::showEvent(QShowEvent* evento) {
  QPushButton::showEvent(evento);
  if (FGlyphOriginal.isNull()) SaveOriginalGlyph();
  RestartGlyphTimer();
}

// A button inside another window counts as placed; a button that is its own window counts only
// while visible.
bool TBotonQuz::EnVentana() const { return window() != this || isVisible(); }

tAreaGlyph& TBotonQuz::Area() {
  // The work area holds 258 x 258 cells of 7 bytes, about 466 KB, so it is kept on the heap and
  // only once it is needed.
  if (!FArea) FArea = std::make_unique<tAreaGlyph>();
  return *FArea;
}

void TBotonQuz::MuestraGlyph(const QImage& glyph, bool transparente, QRgb colorTransparente, float ratio) {
  FGlyph = ImagenARGB32(glyph);
  if (transparente) {
    FGlyph.detach();
    const QRgb clave = colorTransparente & RGB_MASK;
    for (int y = 0; y < FGlyph.height(); ++y) {
      QRgb* fila = reinterpret_cast<QRgb*>(FGlyph.scanLine(y));
      for (int x = 0; x < FGlyph.width(); ++x) {
        // Clearing the alpha byte makes pixels that are exactly the face colour fully transparent.
        if ((fila[x] & RGB_MASK) == clave) fila[x] &= RGB_MASK;
      }
    }
  }
  if (FGlyph.isNull()) {
    setIcon(QIcon());
    return;
  }
  if (!(ratio > 0)) ratio = 1.0f;
  QPixmap mapa = QPixmap::fromImage(FGlyph);
  mapa.setDevicePixelRatio(ratio);
  setIcon(QIcon(mapa));
  // The logical icon size is the physical size divided by the ratio, never below 1 x 1.
  setIconSize(QSize(std::max(1, Cercano(static_cast<float>(FGlyph.width()) / ratio)),
                    std::max(1, Cercano(static_cast<float>(FGlyph.height()) / ratio))));
}

}  // namespace tk
