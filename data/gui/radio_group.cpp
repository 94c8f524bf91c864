/*
 * A group box whose QButtonGroup gives each radio button an ID equal to its position, and whose
 * grid layout places the buttons in columns. The group's checked ID is the item index.
 * ColocaBotones places every button again after any change to the items or the column count.
 */
#include "data/gui/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <algorithm>

namespace bd {

TRadioGroup::TRadioGroup(QWidget* padre)
    : QGroupBox(padre), FGrupo(new QButtonGroup(this)), FDisposicion(new QGridLayout(this)) {
  FGrupo->setExclusive(true);
}

void TRadioGroup::FijaItems(const std::vector<std::string>& textos) {
  // Each button leaves the group before it is deleted, so NumItems drops back to 0 and new IDs
  // restart at 0.
  for (QAbstractButton* boton : FGrupo->buttons()) {
    FGrupo->removeButton(boton);
    delete boton;
  }
  for (const std::string& texto : textos) AnyadeItem(texto);
}

void TRadioGroup::AnyadeItem(const std::string& texto) {
  auto* boton = new QRadioButton(QString::fromStdString(texto), this);
  // The ID is the count before adding, so IDs run 0..n-1 in order and Boton(i) is item i.
  FGrupo->addButton(boton, NumItems());
  ColocaBotones();
}

void TRadioGroup::FijaColumns(int columnas) {
  FColumnas = std::max(columnas, 1);
  ColocaBotones();
}

void TRadioGroup::ColocaBotones() {
  const int n = NumItems();
  // For 5 items in 2 columns this gives 3 a column: items 0-2 go in column 0 and items 3-4 in
  // column 1. A column height of at least 1 keeps the division defined.
  const int porColumna = std::max((n + FColumnas - 1) / FColumnas, 1);
  for (int i = 0; i < n; ++i) {
    QRadioButton* boton = Boton(i);
    // A widget already in the layout is removed first, so it is placed once, at its new cell.
    FDisposicion->removeWidget(boton);
    FDisposicion->addWidget(boton, i % porColumna, i / porColumna);
  }
  // Columns share the width alike; a column past the last one takes none.
  for (int c = 0; c < std::max(FDisposicion->columnCount(), FColumnas); ++c)
    FDisposicion->setColumnStretch(c, c < FColumnas ? 1 : 0);
}

int TRadioGroup::NumItems() const { return static_cast<int>(FGrupo->buttons().size()); }

QRadioButton* TRadioGroup::Boton(int indice) const { return static_cast<QRadioButton*>(FGrupo->button(indice)); }

std::string TRadioGroup::TextoItem(int indice) const {
  const QRadioButton* boton = Boton(indice);
  return boton ? boton->text().toStdString() : std::string();
}

// checkedId is -1 when no button is checked.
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
