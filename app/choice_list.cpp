/*
 * A group box of numbered check boxes on a grid, hidden when built. ColocaEnEsquina picks the most
 * columns, up to the maximum, whose width fits the picture's rectangle. It then reflows the items
 * row by row and pins the box to the rectangle's top-right corner, clipped to its size.
 * ColocaItems reflows only when the column count changes.
 */
#include "app/choice_list.h"

#include <QCheckBox>
#include <QGridLayout>
#include <algorithm>

TListaMarcas::TListaMarcas(const char* nombre, const char* nombreItems, int numItems, int columnas, QWidget* padre)
    : QGroupBox(padre), FRejilla(new QGridLayout(this)), FColumnasMax(std::max(columnas, 1)) {
  setObjectName(nombre);
  setAutoFillBackground(true);
  for (int i = 0; i < numItems; ++i) {
    auto* item = new QCheckBox(this);
    item->setObjectName(QString("%1%2").arg(nombreItems).arg(i));
    FItems.push_back(item);
  }
  ColocaItems(FColumnasMax);
  hide();
}

void TListaMarcas::ColocaEnEsquina(const QRect& imagen) {
  int columnas = FColumnasMax;
  while (columnas > 1 && AnchoConColumnas(columnas) > imagen.width()) --columnas;
  ColocaItems(columnas);
  const QSize s = sizeHint();
  const int w = std::min(s.width(), imagen.width());
  // QRect's right() is inclusive, hence the +1 to align the box's right edge with the picture's.
  setGeometry(imagen.right() + 1 - w, imagen.top(), w, std::min(s.height(), imagen.height()));
  raise();
}

int TListaMarcas::AnchoConColumnas(int columnas) const {
  // The items' own widths column by column; the frame and title margins are what the size hint
  // adds to the columns the list holds now.
  const int n = static_cast<int>(FItems.size());
  auto anchoColumnas = [this, n](int c) {
    const int espacio = std::max(FRejilla->horizontalSpacing(), 0);
    int total = (c - 1) * espacio;
    for (int col = 0; col < c; ++col) {
      int ancho = 0;
      for (int i = col; i < n; i += c) ancho = std::max(ancho, FItems[i]->sizeHint().width());
      total += ancho;
    }
    return total;
  };
  const int marco = sizeHint().width() - anchoColumnas(FColumnas);
  return anchoColumnas(columnas) + std::max(marco, 0);
}

void TListaMarcas::ColocaItems(int columnas) {
  if (columnas == FColumnas) return;
  for (QCheckBox* c : FItems) FRejilla->removeWidget(c);
  // Item i goes to row i / c and column i % c, so with 7 items in 3 columns, item 4 lands at row
  // 1, column 1.
  for (int i = 0; i < static_cast<int>(FItems.size()); ++i) FRejilla->addWidget(FItems[i], i / columnas, i % columnas);
  FColumnas = columnas;
  FRejilla->activate();
}
