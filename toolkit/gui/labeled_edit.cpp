#include "toolkit/gui/labeled_edit.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tk {

TLabeledEdit::TLabeledEdit(QWidget* padre) : QWidget(padre), FEtiqueta(new QLabel(this)), FEdicion(new QLineEdit(this)) {
  auto* disposicion = new QVBoxLayout(this);
  disposicion->setContentsMargins(0, 0, 0, 0);
  disposicion->setSpacing(2);
  disposicion->addWidget(FEtiqueta);
  disposicion->addWidget(FEdicion);
  FEtiqueta->setBuddy(FEdicion);
  setFocusProxy(FEdicion);
}

std::string TLabeledEdit::Texto() const { return FEdicion->text().toStdString(); }

void TLabeledEdit::AsignaTexto(const std::string& texto) { FEdicion->setText(QString::fromStdString(texto)); }

}  // namespace tk
