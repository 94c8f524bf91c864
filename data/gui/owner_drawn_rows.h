#pragma once
// Item rows of fixed height that the data-aware combo and list box draw themselves: the row
// is filled, then the text is written at its top-left corner with no margin.

#include <QStyledItemDelegate>
#include <functional>

class QPainter;
class QRect;
class QString;
class QWidget;

namespace bd {

// Item height in pixels: ppiPantalla × puntos × factor × 1.8 / ppiDiseno to the nearest
// (halves to even), 16 for 9 points at 96/96; -1 when ppiDiseno is 0 (height unchanged).
int AlturaItemBD(int ppiPantalla, double puntos, double factor, int ppiDiseno);

// The screen and design pixels per inch of a control: its form's logical resolution and
// 96, or 96 and 96 when it has no form.
void PPIControlBD(const QWidget* control, int& ppiPantalla, int& ppiDiseno);

// The control's font size in points (a pixel-sized font converted at ppiPantalla).
double PuntosFuenteBD(const QWidget* control, int ppiPantalla);

// Fills the rectangle with the control's base colour, or the highlight when selected, and
// for an index of 0 or more writes the text with its top-left at the rectangle's.
void DibujaItemBD(QPainter* lienzo, const QWidget* control, int indice, const QRect& rect, const QString& texto,
                  bool seleccionado);

// The focus mark of a row: a dotted frame just inside its rectangle in the row's text colour
// (the highlighted text's when selected), so it shows on either fill.
void DibujaFocoItemBD(QPainter* lienzo, const QWidget* control, const QRect& rect, bool seleccionado);

// Hands every row's painting and height to the owning control.
class TDelegadoItemsBD : public QStyledItemDelegate {
 public:
  using TDibujo = std::function<void(QPainter*, int indice, const QRect&, bool seleccionado)>;
  TDelegadoItemsBD(TDibujo dibuja, std::function<int()> altura, QObject* padre);

  void paint(QPainter* lienzo, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;
  QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;

 private:
  TDibujo FDibuja;
  std::function<int()> FAltura;
};

}  // namespace bd
