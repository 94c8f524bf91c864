#pragma once
// The paint box that shows the chart wheel: it keeps the last picture drawn on it and copies
// it to the screen on every paint event. Pictures are drawn at the screen's own pixels (the
// box's size times the screen's device-pixel ratio), so they stay sharp on a scaled screen.

#include <QImage>
#include <QWidget>

#include "astro/chart_records.h"
#include "astro/ephemeris.h"
#include "reports/chart_wheel.h"

class QPaintEvent;

class TPaintBoxCarta : public QWidget {
 public:
  explicit TPaintBoxCarta(QWidget* parent = nullptr);

  // The picture shown from (0, 0), at its own device-pixel ratio; a null image shows the
  // background alone. Repaints.
  void PonImagen(QImage imagen);
  // A picture drawn at TamanoPixeles, shown one picture pixel per screen pixel.
  void PonImagenPantalla(QImage imagen);
  const QImage& Imagen() const { return FImagen; }
  // The box's size in the screen's pixels: its size times the device-pixel ratio, rounded up.
  QSize TamanoPixeles() const;
  // The picture shown was drawn for the box's present size on its present screen.
  bool ImagenAlDia() const;
  // The colour (0xBBGGRR) of a pixel of the box (in the box's pixels) as shown: the picture's
  // where it covers the pixel opaquely, else the background colour.
  int ColorPixel(int x, int y) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage FImagen;
};

// Draws the wheel of `carta` on the box at the screen's pixels (TamanoPixeles); with colorFondo
// clNone the background is the box's pixel (1, 1). `cajas` gets the hover boxes, in the box's
// own (logical) pixels, as the mouse reports them. Returns the computed chart drawn.
astro::TCartaAstral DibujaCartaEnPaintBox(TPaintBoxCarta& box, astro::TCartaAstral carta, double zoom, int colorFondo,
                                          informes::TInfosImagen& cajas,
                                          const astro::Efemeride& ef = astro::EfemerideReal());
