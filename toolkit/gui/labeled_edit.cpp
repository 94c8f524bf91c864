/*
 * Builds a one-line edit with a caption label in a zero-margin box layout. The label is the edit's
 * buddy and the widget's focus goes to the edit, so both the caption's mnemonic and focus on the
 * composite reach the edit. FijaLabelPosition switches the box direction, spacing and stretch
 * between the two placements.
 */
#include "toolkit/gui/labeled_edit.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace tk {

TLabeledEdit::TLabeledEdit(QWidget* padre)
    : QWidget(padre),
      FEtiqueta(new QLabel(this)),
      FEdicion(new QLineEdit(this)),
      FDisposicion(new QBoxLayout(QBoxLayout::TopToBottom, this)) {
  FDisposicion->setContentsMargins(0, 0, 0, 0);
  FDisposicion->setSpacing(2);
  FDisposicion->addWidget(FEtiqueta);
  FDisposicion->addWidget(FEdicion);
  FEtiqueta->setBuddy(FEdicion);
  setFocusProxy(FEdicion);
}

std::string TLabeledEdit::Texto() const { return FEdicion->text().toStdString(); }

void TLabeledEdit::AsignaTexto(const std::string& texto) { FEdicion->setText(QString::fromStdString(texto)); }

void TLabeledEdit::FijaLabelPosition(TLabelPosition posicion) {
  FPosicion = posicion;
  const bool izquierda = posicion == TLabelPosition::Left;
  FDisposicion->setDirection(izquierda ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  FDisposicion->setSpacing(izquierda ? 4 : 2);
  FDisposicion->setStretchFactor(FEdicion, izquierda ? 1 : 0);
}

}  // namespace tk
