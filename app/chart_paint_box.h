#pragma once
// The paint box that shows the chart wheel: it keeps the last picture drawn on it and copies
// it to the screen on every paint event.

#include <QImage>
#include <QWidget>

#include "astro/chart_records.h"
#include "astro/ephemeris.h"
#include "reports/chart_wheel.h"

class QPaintEvent;

class TPaintBoxCarta : public QWidget {
 public:
  explicit TPaintBoxCarta(QWidget* parent = nullptr);

  // The picture shown from (0, 0); a null image shows the background alone. Repaints.
  void PonImagen(QImage imagen);
  const QImage& Imagen() const { return FImagen; }
  // The colour (0xBBGGRR) of a pixel of the box as shown: the picture's where it covers the
  // pixel opaquely, else the background colour.
  int ColorPixel(int x, int y) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage FImagen;
};

// Draws the wheel of `carta` at the box's size on the box; with colorFondo clNone the
// background is the box's pixel (1, 1). `cajas` gets the hover boxes, in the box's pixels.
// Returns the computed chart drawn.
astro::TCartaAstral DibujaCartaEnPaintBox(TPaintBoxCarta& box, astro::TCartaAstral carta, double zoom, int colorFondo,
                                          informes::TInfosImagen& cajas,
                                          const astro::Efemeride& ef = astro::EfemerideReal());
