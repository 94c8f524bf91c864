#pragma once
// TListaMarcas: a list of check boxes floating over the main window's wheel, hidden until its
// button opens it. It sits at the picture's top right corner, inside it, with its items in as
// many columns as the picture's width allows, up to its own number.

#include <QGroupBox>
#include <vector>

class QCheckBox;
class QGridLayout;

class TListaMarcas : public QGroupBox {
 public:
  // The items are named `nombreItems` followed by their index.
  TListaMarcas(const char* nombre, const char* nombreItems, int numItems, int columnas, QWidget* padre);

  const std::vector<QCheckBox*>& Items() const { return FItems; }
  // Places the list at the top right corner of `imagen`, in the parent's pixels.
  void ColocaEnEsquina(const QRect& imagen);

 private:
  // The list's width with the items in that many columns, and the items placed so.
  int AnchoConColumnas(int columnas) const;
  void ColocaItems(int columnas);

  std::vector<QCheckBox*> FItems;
  QGridLayout* FRejilla;
  int FColumnasMax;
  int FColumnas = 0;
};
