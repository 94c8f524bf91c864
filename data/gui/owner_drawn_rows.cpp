/*
 * Helpers for rows a control paints itself. AlturaItemBD turns a resolution and a font size in
 * points into a row height; PPIControlBD and PuntosFuenteBD supply those inputs. DibujaItemBD and
 * DibujaFocoItemBD paint one row. TDelegadoItemsBD passes Qt's paint and size requests to the two
 * callbacks the owning control gives it.
 */
#include "data/gui/owner_drawn_rows.h"

#include <QPainter>
#include <QPen>
#include <QWidget>
#include <cmath>
#include <utility>

#include "toolkit/gui/controls.h"

namespace bd {

namespace {
constexpr int kPPIDefecto = 96;
}

int AlturaItemBD(int ppiPantalla, double puntos, double factor, int ppiDiseno) {
  // A design resolution of 0 would divide by zero; -1 tells the caller to keep its height.
  if (ppiDiseno == 0) return -1;
  // For 9 points and factor 1 at 96/96: 96 × 9 × 1.8 / 96 = 16.2, so 16. At 144 screen pixels per
  // inch it is 24.3, so 24.
  return static_cast<int>(std::nearbyint(ppiPantalla * puntos * (factor * 1.8) / ppiDiseno));
}

void PPIControlBD(const QWidget* control, int& ppiPantalla, int& ppiDiseno) {
  const QWidget* form = control ? tk::FormularioPadre(control) : nullptr;
  // With no control, or no form found, the screen value falls back to 96.
  ppiPantalla = form ? form->logicalDpiY() : kPPIDefecto;
  ppiDiseno = kPPIDefecto;
}

double PuntosFuenteBD(const QWidget* control, int ppiPantalla) {
  const QFont fuente = control->font();
  // A font set in pixels has no point size (pointSizeF is -1), so its pixels are converted: 12
  // pixels at 96 give 9 points. A resolution of 0 or less gives 0.
  if (fuente.pointSizeF() > 0) return fuente.pointSizeF();
  return ppiPantalla > 0 ? fuente.pixelSize() * 72.0 / ppiPantalla : 0.0;
}

void DibujaItemBD(QPainter* lienzo, const QWidget* control, int indice, const QRect& rect, const QString& texto,
                  bool seleccionado) {
  const QPalette& paleta = control->palette();
  lienzo->save();
  // The fill comes first so the text is drawn over the highlight. Save and restore leave the
  // caller's painter as it was.
  lienzo->fillRect(rect, seleccionado ? paleta.brush(QPalette::Highlight) : paleta.brush(QPalette::Base));
  // A negative index (no valid item) gets only the fill.
  if (indice >= 0) {
    lienzo->setFont(control->font());
    lienzo->setPen(paleta.color(seleccionado ? QPalette::HighlightedText : QPalette::Text));
    lienzo->drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texto);
  }
  lienzo->restore();
}

void DibujaFocoItemBD(QPainter* lienzo, const QWidget* control, const QRect& rect, bool seleccionado) {
  lienzo->save();
  // Without antialiasing the 1-pixel dotted frame stays sharp. Shrinking the rectangle by one
  // keeps its right and bottom edges inside the row.
  lienzo->setRenderHint(QPainter::Antialiasing, false);
  lienzo->setPen(
      QPen(control->palette().color(seleccionado ? QPalette::HighlightedText : QPalette::Text), 1, Qt::DotLine));
  lienzo->setBrush(Qt::NoBrush);
  lienzo->drawRect(rect.adjusted(0, 0, -1, -1));
  lienzo->restore();
}

TDelegadoItemsBD::TDelegadoItemsBD(TDibujo dibuja, std::function<int()> altura, QObject* padre)
    : QStyledItemDelegate(padre), FDibuja(std::move(dibuja)), FAltura(std::move(altura)) {}

void TDelegadoItemsBD::paint(QPainter* lienzo, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const {
  // An invalid index is passed as -1, so the callback only fills the row.
  FDibuja(lienzo, indice.isValid() ? indice.row() : -1, opcion.rect, (opcion.state & QStyle::State_Selected) != 0);
}

QSize TDelegadoItemsBD::sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const {
  const QString texto = indice.data(Qt::DisplayRole).toString();
  // Every row takes the callback's height, so all rows are the same height. The width is the
  // text's advance in the view's font.
  return {opcion.fontMetrics.horizontalAdvance(texto), FAltura()};
}

}  // namespace bd
