#pragma once
// TFormTablaFuerzas, "Tabla de fuerzas planetarias": the forces table of the chart it was
// given, as a picture filling the window. The window keeps its client area at 2.15 : 1 with
// the area of the size asked for.

#include <QDialog>
#include <QSize>

#include "astro/chart_records.h"
#include "toolkit/gui/translator.h"

class QResizeEvent;
class QShowEvent;
class TPaintBoxCarta;

class TFormTablaFuerzas : public tk::TFormTraducible<QDialog> {
 public:
  explicit TFormTablaFuerzas(QWidget* padre = nullptr);

  // Keeps a copy of the chart and draws its table at the paint box's size in the screen's pixels.
  void AsignaCarta(astro::TCartaAstral carta);

  // The client size the window sets for a client area of w x h: h' = round(sqrt(w h / 2.15)),
  // w' = round(2.15 h').
  static QSize TamanoCliente(QSize cliente);

  TPaintBoxCarta* PaintBox = nullptr;

  // Placed before it is shown: centred on the owner unless a placement was saved.
  void setVisible(bool visible) override;

 protected:
  void TraduceTextos() override;
  void resizeEvent(QResizeEvent* evento) override;
  // Every way of closing (the title bar, Escape, a call) ends here: the placement is saved.
  void done(int resultado) override;

 private:
  astro::TCartaAstral FCarta;
  bool FConCarta = false;
  // Set while the window sets its own size, so that resize is not handled again.
  static bool FRedimensionando;
};
