#pragma once
// TRadioGroup: a titled group of exclusive radio buttons, one per item text, with an item
// index (-1 when no button is checked), laid out in one or more columns.

#include <QGroupBox>
#include <string>
#include <vector>

class QButtonGroup;
class QRadioButton;
class QGridLayout;

namespace bd {

class TRadioGroup : public QGroupBox {
 public:
  explicit TRadioGroup(QWidget* padre = nullptr);

  // The buttons become these texts; nothing is checked then.
  void FijaItems(const std::vector<std::string>& textos);
  void AnyadeItem(const std::string& texto);
  int NumItems() const;
  // Empty outside the items.
  std::string TextoItem(int indice) const;
  QRadioButton* Boton(int indice) const;

  int ItemIndex() const;
  // Checks that item; any other index leaves every button unchecked.
  void FijaItemIndex(int indice);

  // Items fill each column top to bottom, ceil(items / columns) to a column, columns left
  // to right; 1 after construction, and anything below 1 is 1.
  int Columns() const { return FColumnas; }
  void FijaColumns(int columnas);

  QButtonGroup* Grupo() const { return FGrupo; }

 private:
  void ColocaBotones();

  QButtonGroup* FGrupo;
  QGridLayout* FDisposicion;
  int FColumnas = 1;
};

}  // namespace bd
