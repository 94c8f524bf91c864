#pragma once
// TLabeledEdit: a one-line edit with its caption label above it.

#include <QWidget>
#include <string>

class QLabel;
class QLineEdit;

namespace tk {

class TLabeledEdit : public QWidget {
 public:
  explicit TLabeledEdit(QWidget* padre = nullptr);

  QLabel* EditLabel() const { return FEtiqueta; }
  QLineEdit* Edit() const { return FEdicion; }
  std::string Texto() const;
  void AsignaTexto(const std::string& texto);

 private:
  QLabel* FEtiqueta;
  QLineEdit* FEdicion;
};

}  // namespace tk
