// TListBoxBD offscreen: adding, deleting with the selection kept or lost, sorting, filtering,
// the user's selection handed to a linked grid and the window's own row painting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <string>
#include <vector>

#include "data/core/errors.h"
#include "data/gui/grid_link.h"
#include "data/gui/list_box_bd.h"

namespace {

using namespace bd;

// Joins the shown item texts with '|', the form the tests compare against.
std::string Items(const QListWidget& l) {
  std::string r;
  for (int i = 0; i < l.count(); ++i) r += (i ? "|" : "") + l.item(i)->text().toStdString();
  return r;
}

void Llena(TListBoxBD& l, const std::vector<std::string>& nombres) {
  // Item i gets the value i * 10: {"a", "b", "c"} gives 0, 10, 20.
  for (std::size_t i = 0; i < nombres.size(); ++i) l.AnyadeItemInt(nombres[i], static_cast<std::int32_t>(i) * 10);
}

TEST(ListBoxBD, AddsItemsAndReadsValues) {
  TListBoxBD l;
  Llena(l, {"Bilbao", "Ávila", "avila"});
  EXPECT_EQ(Items(l), "Bilbao|Ávila|avila");
  EXPECT_EQ(l.NumItems(), 3);
  EXPECT_EQ(l.ItemIndex(), -1);
  EXPECT_TRUE(l.Valor().Nulo);
  // IndiceValorInt finds 20 at index 2; a value no item has, such as 5, gives -1.
  EXPECT_EQ(l.IndiceValorInt(20), 2);
  EXPECT_EQ(l.IndiceValorInt(5), -1);
  l.SeleccionaValor(tVariantQuz::DesdeEntero(10));
  EXPECT_EQ(l.ItemIndex(), 1);
  EXPECT_EQ(l.Valor().Entero, 10);
  l.AnyadeItem("Cádiz", tVariantQuz::DesdeTexto("CA"));
  EXPECT_EQ(Items(l), "Bilbao|Ávila|avila|Cádiz");
  EXPECT_EQ(l.ItemIndex(), -1) << "adding refreshes the items";
  l.SeleccionaValor(tVariantQuz::DesdeTexto("CA"));
  EXPECT_EQ(l.ItemIndex(), 3);
  l.SeleccionaValor(tVariantQuz::DesdeEntero(99));
  EXPECT_EQ(l.ItemIndex(), -1);

  l.Clear();
  EXPECT_EQ(l.NumItems(), 0);
  // Clear empties both the shown items and the name/value pairs behind them.
  EXPECT_TRUE(l.Lista.Pares.empty());
}

TEST(ListBoxBD, BorraItemKeepsTheSelectionUnlessItIsTheDeletedItem) {
  struct Caso {
    int seleccion, borrado;
    const char* items;
    int seleccionDespues;
  };
  // Deleting the selected item clears the selection; deleting one before it moves it down by one
  // (1 to 0); deleting one after leaves it.
  const Caso casos[] = {
      {1, 1, "a|c|d", -1},
      {1, 0, "b|c|d", 0},
      {1, 3, "a|b|c", 1},
      {-1, 2, "a|b|d", -1},
  };
  for (const Caso& c : casos) {
    TListBoxBD l;
    Llena(l, {"a", "b", "c", "d"});
    l.FijaItemIndex(c.seleccion);
    l.BorraItem(c.borrado);
    EXPECT_EQ(Items(l), c.items) << "selected " << c.seleccion << ", deleted " << c.borrado;
    EXPECT_EQ(l.ItemIndex(), c.seleccionDespues) << "selected " << c.seleccion << ", deleted " << c.borrado;
  }

  TListBoxBD l;
  Llena(l, {"a", "b"});
  // Index 2 is past the end of two items: BorraItem throws EQuz and the list is unchanged.
  EXPECT_THROW(l.BorraItem(2), EQuz);
  EXPECT_EQ(Items(l), "a|b");
  l.DeleteSelected();
  EXPECT_EQ(Items(l), "a|b") << "nothing selected: nothing deleted";
  l.FijaItemIndex(0);
  l.DeleteSelected();
  EXPECT_EQ(Items(l), "b");
  EXPECT_EQ(l.ItemIndex(), -1);
}

TEST(ListBoxBD, ConfiguraOrdenSortsByNameAndClearsTheSelection) {
  TListBoxBD l;
  Llena(l, {"Bilbao", "Ávila", "avila"});
  l.FijaItemIndex(0);
  // Insensitive to accents and case, the two spellings of Avila compare equal, so either order is
  // accepted below.
  l.ConfiguraOrden(2, 1, /*sensibleAcentos=*/false, /*sensibleMayusculas=*/false);
  const std::string items = Items(l);
  EXPECT_TRUE(items == "Ávila|avila|Bilbao" || items == "avila|Ávila|Bilbao") << items;
  EXPECT_EQ(l.ItemIndex(), -1);
  // Values follow their names.
  EXPECT_EQ(l.Lista.Valor(2).Entero, 0);
}

TEST(ListBoxBD, FiltraKeepsTheSelectedValueWhileItIsShown) {
  TListBoxBD l;
  Llena(l, {"San Sebastián", "Bastia", "SEBASTOPOL"});
  l.SeleccionaValor(tVariantQuz::DesdeEntero(20));
  // "sebas" matches regardless of case and wherever it occurs in the name, so Bastia is hidden;
  // value 20 (SEBASTOPOL) stays selected because it is still shown.
  l.Filtra("sebas");
  EXPECT_EQ(Items(l), "San Sebastián|SEBASTOPOL");
  EXPECT_EQ(l.Valor().Entero, 20);
  // Added under the filter: shown only when it passes.
  l.AnyadeItemInt("Bayona", 30);
  l.AnyadeItemInt("Sebastia", 40);
  EXPECT_EQ(Items(l), "San Sebastián|SEBASTOPOL|Sebastia");
  // An empty filter shows every item again in the order added, Bayona included.
  l.Filtra("");
  EXPECT_EQ(Items(l), "San Sebastián|Bastia|SEBASTOPOL|Bayona|Sebastia");
}

struct GridFalso : TVinculoGridBD {
  std::vector<QWidget*> modificados;
  void MarcaModificado(QWidget*) override {}
  void ControlModificado(QWidget* control) override { modificados.push_back(control); }
};

TEST(ListBoxBD, TheUsersSelectionGoesToTheLinkedGrid) {
  QWidget ventana;
  auto* l = new TListBoxBD(&ventana);
  Llena(*l, {"a", "b", "c"});
  GridFalso grid;
  l->GridVinculado = &grid;
  l->CambioPendiente = true;
  ventana.show();
  QApplication::processEvents();
  const QRect fila = l->visualItemRect(l->item(1));
  // A real mouse click on row 1's centre counts as the user's selection and is reported to the
  // grid with the list as the control.
  QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, fila.center());
  EXPECT_EQ(l->ItemIndex(), 1);
  ASSERT_FALSE(grid.modificados.empty());
  EXPECT_EQ(grid.modificados.back(), l);
  EXPECT_FALSE(l->CambioPendiente);
  // Refills emit nothing.
  const std::size_t antes = grid.modificados.size();
  l->Refresca();
  EXPECT_EQ(grid.modificados.size(), antes);
}

TEST(ListBoxBD, TheWindowsPaintingFollowsTheControls) {
  TListBoxBD l;
  Llena(l, {"Wo"});
  QPalette paleta = l.palette();
  paleta.setColor(QPalette::Base, Qt::white);
  l.setPalette(paleta);
  std::vector<int> llamadas;
  QColor fondoVisto;
  // The handler reads the pixel at the row's bottom-right corner to see what was painted before it
  // ran.
  l.AlDibujarItem = [&](QPainter* p, int indice, const QRect& r, bool) {
    llamadas.push_back(indice);
    fondoVisto = static_cast<QImage*>(p->device())->pixelColor(r.bottomRight());
  };
  QImage imagen(40, 16, QImage::Format_RGB32);
  // Magenta is not in the palette, so a white pixel can only come from DrawItem filling the row.
  imagen.fill(Qt::magenta);
  {
    QPainter p(&imagen);
    l.DrawItem(&p, 0, imagen.rect(), false);
  }
  EXPECT_EQ(llamadas, std::vector<int>{0});
  EXPECT_EQ(fondoVisto, QColor(Qt::white)) << "the row was filled before the window's painting";
  QFont f = l.font();
  f.setPointSizeF(9);
  l.setFont(f);
  // AlturaItem follows the font size: 9 points gives 16 pixels and 12 points gives 22.
  EXPECT_EQ(l.AlturaItem(), 16) << "9 points at 96 ppi";
  f.setPointSizeF(12);
  l.setFont(f);
  EXPECT_EQ(l.AlturaItem(), 22) << "12 points: 21.6";
}

}  // namespace
