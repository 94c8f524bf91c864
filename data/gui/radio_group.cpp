#include "data/gui/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace bd {

TRadioGroup::TRadioGroup(QWidget* padre)
    : QGroupBox(padre), FGrupo(new QButtonGroup(this)), FDisposicion(new QVBoxLayout(this)) {
  FGrupo->setExclusive(true);
}

void TRadioGroup::FijaItems(const std::vector<std::string>& textos) {
  for (QAbstractButton* boton : FGrupo->buttons()) {
    FGrupo->removeButton(boton);
    delete boton;
  }
  for (const std::string& texto : textos) AnyadeItem(texto);
}

void TRadioGroup::AnyadeItem(const std::string& texto) {
  auto* boton = new QRadioButton(QString::fromStdString(texto), this);
  FGrupo->addButton(boton, NumItems());
  FDisposicion->addWidget(boton);
}

int TRadioGroup::NumItems() const { return static_cast<int>(FGrupo->buttons().size()); }

QRadioButton* TRadioGroup::Boton(int indice) const { return static_cast<QRadioButton*>(FGrupo->button(indice)); }

std::string TRadioGroup::TextoItem(int indice) const {
  const QRadioButton* boton = Boton(indice);
  return boton ? boton->text().toStdString() : std::string();
}

int TRadioGroup::ItemIndex() const { return FGrupo->checkedId(); }

void TRadioGroup::FijaItemIndex(int indice) {
  if (QRadioButton* boton = Boton(indice)) {
    boton->setChecked(true);
    return;
  }
  // An exclusive group keeps one button checked; it lets go only while not exclusive.
  if (QAbstractButton* marcado = FGrupo->checkedButton()) {
    FGrupo->setExclusive(false);
    marcado->setChecked(false);
    FGrupo->setExclusive(true);
  }
}

}  // namespace bd
