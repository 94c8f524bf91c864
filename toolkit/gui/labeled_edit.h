#pragma once
// TLabeledEdit: a one-line edit with its caption label above it or on its left.

#include <QWidget>
#include <string>

class QBoxLayout;
class QLabel;
class QLineEdit;

namespace tk {

enum class TLabelPosition { Above, Left };

class TLabeledEdit : public QWidget {
 public:
  explicit TLabeledEdit(QWidget* padre = nullptr);

  QLabel* EditLabel() const { return FEtiqueta; }
  QLineEdit* Edit() const { return FEdicion; }
  std::string Texto() const;
  void AsignaTexto(const std::string& texto);

  // Above by default; on the left the label sits on the edit's line and the edit takes the
  // width left over.
  TLabelPosition LabelPosition() const { return FPosicion; }
  void FijaLabelPosition(TLabelPosition posicion);

 private:
  QLabel* FEtiqueta;
  QLineEdit* FEdicion;
  QBoxLayout* FDisposicion;
  TLabelPosition FPosicion = TLabelPosition::Above;
};

}  // namespace tk
