#pragma once
// TRadioGroup: a titled group of exclusive radio buttons, one per item text, with an item
// index (-1 when no button is checked).

#include <QGroupBox>
#include <string>
#include <vector>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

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

  QButtonGroup* Grupo() const { return FGrupo; }

 private:
  QButtonGroup* FGrupo;
  QVBoxLayout* FDisposicion;
};

}  // namespace bd
