/*
 * Builds the cells of the dignity-table pages: read-only edits, headers and combos of body names,
 * each painted in its row's element colour. The colour goes into both the base and the button
 * roles, so an edit, an open combo list and a closed combo all show the same tint. The combos'
 * items can be filled again on an already filled combo without losing the chosen item.
 */
#include "app/paginas_dignidad.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFont>
#include <QListView>
#include <QPalette>

#include "astro/chart_points.h"
#include "data/gui/edit_bd.h"
#include "toolkit/core/colors.h"
#include "toolkit/gui/controls.h"

int ColorFilaSigno(int signo) {
  if (signo < 0 || signo > 11) return 0xFFFFFF;
  return kColoresElemento[astro::ElementoSigno(signo)];
}

void PonColorCelda(QWidget* control, int color) {
  tk::FijaColorFondo(control, color, QPalette::Base);
  tk::FijaColorFondo(control, color, QPalette::Button);
}

bd::TEditBD* NuevaCelda(QWidget* padre, const QString& nombre, int color, Qt::Alignment alineacion) {
  auto* celda = new bd::TEditBD(padre);
  celda->setObjectName(nombre);
  celda->setReadOnly(true);
  // Click focus only, so Tab passes the cell by while a click can still select its text.
  celda->setFocusPolicy(Qt::ClickFocus);
  celda->setAlignment(alineacion);
  // Two pixels on each side keep the text off the cell's border.
  celda->setTextMargins(2, 0, 2, 0);
  PonColorCelda(celda, color);
  return celda;
}

bd::TEditBD* NuevaCabecera(QWidget* padre, const QString& nombre) {
  bd::TEditBD* cabecera = NuevaCelda(padre, nombre, kColorCabecera, Qt::AlignCenter);
  // As wide as the columns below it.
  cabecera->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return cabecera;
}

QComboBox* NuevoComboAstros(QWidget* padre, const QString& nombre, int color, bool letraPequena) {
  auto* combo = new QComboBox(padre);
  combo->setObjectName(nombre);
  combo->setEditable(false);
  // The layout shares the row's width among the combos; they need not be as wide as their
  // longest item.
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo->setMinimumContentsLength(1);
  // A floor under the one-character contents length: the layout never squeezes a combo below 48
  // pixels.
  combo->setMinimumWidth(48);
  if (letraPequena) {
    QFont letra = combo->font();
    letra.setPixelSize(11);
    combo->setFont(letra);
    // Items 13 pixels high in the open list.
    auto* lista = new QListView(combo);
    lista->setStyleSheet("QListView::item { height: 13px; }");
    combo->setView(lista);
  }
  PonColorCelda(combo, color);
  // The open list is a widget of its own, so it is painted too; done after setView, the small-font
  // list gets the colour as well.
  if (QAbstractItemView* vista = combo->view()) PonColorCelda(vista, color);
  return combo;
}

void RellenaItemsAstros(QComboBox* combo, std::initializer_list<int> astros, bool conX) {
  if (!combo) return;
  const bool nuevo = combo->count() == 0;
  const int total = static_cast<int>(astros.size()) + (conX ? 1 : 0);
  while (combo->count() < total) combo->addItem(QString());
  int i = 0;
  if (conX) combo->setItemText(i++, "x");
  for (int code : astros) combo->setItemText(i++, QString::fromStdString(astro::NombreAstro(code)));
  // Adding the first item chooses it; until a value is put in, nothing is chosen.
  if (nuevo) combo->setCurrentIndex(-1);
}

bd::TEditBD* BuscaEdit(const QWidget* pagina, std::string_view nombre) {
  return dynamic_cast<bd::TEditBD*>(tk::FindControl(pagina, nombre));
}
