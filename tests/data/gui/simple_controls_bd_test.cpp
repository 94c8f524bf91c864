// The small data-aware controls offscreen: the control value operations over each
// data-aware kind, the radio group's values and its selection event, the check and radio
// buttons' pending change, the name-by-ID edit and the memo's grid notifications.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "data/core/errors.h"
#include "data/gui/control_values.h"
#include "data/gui/edit_bd.h"
#include "data/gui/grid_link.h"
#include "data/gui/image_bd.h"
#include "data/gui/radio_group.h"
#include "data/gui/simple_controls_bd.h"
#include "toolkit/core/process_format.h"

namespace {

using namespace bd;

// Small helpers build variants, print them as kind and text, and create configured controls under
// a parent widget declared on the stack, so Qt parenting deletes each control when that parent
// goes out of scope. Table-driven tests run the generic ValorControl, ControlVacio,
// AsignaValorControl and AsignaValorControlBD calls over each control kind and compare the printed
// results. GridFalso records the grid-link notifications a control sends, in order. The radio
// group, check, radio and memo tests use it to check that a change reaches a linked grid once, or
// else stays pending. Expected texts such as '2,5' depend on the formatting in force, which
// several tests reset first.
tVariantQuz Str(const char* s) { return tVariantQuz::DesdeTexto(s); }
tVariantQuz Int(int n) { return tVariantQuz::DesdeEntero(n); }

// A null prints as just 'null' with no kind, so typed and untyped nulls look alike. Any other
// value prints as kind name, a colon and canonical text, e.g. Int(20) gives 'integer:20'.
std::string Mostrar(const tVariantQuz& v) {
  if (v.Nulo) return "null";
  return NombreTipoVariant(v.Tipo) + ":" + TextoCanonico(v);
}

// Records each notification as a word in arrival order, 'marca' for MarcaModificado and 'cambio'
// for ControlModificado, so a test can compare the whole sequence at once.
struct GridFalso : TVinculoGridBD {
  std::vector<std::string> llamadas;
  void MarcaModificado(QWidget*) override { llamadas.push_back("marca"); }
  void ControlModificado(QWidget*) override { llamadas.push_back("cambio"); }
};

// Norte 10, Sur 20; Este has no value.
TRadioGroupBD* Grupo(QWidget* padre) {
  // The group starts with no selection (ItemIndex -1), as RadioGroupValuesAndSelection checks.
  auto* g = new TRadioGroupBD(padre);
  g->FijaItems({"Norte", "Sur", "Este"});
  // Only two values for three items, so selecting the third item gives no value and the group
  // reads integer:-1.
  g->ValoresItems = {Int(10), Int(20)};
  return g;
}

TNomByIdBD* Nombre(QWidget* padre) {
  auto* n = new TNomByIdBD(padre);
  // Maps 'es' to a name and anything else to '?' plus the ID, so a shown text reveals whether the
  // function ran. The value tests read back the ID, not this text.
  n->FuncNombreTexto = [](const std::string& id) { return id == "es" ? "España" : "?" + id; };
  return n;
}

TEditBD* Edit(QWidget* padre, tVarTypeQuz tipo) {
  auto* e = new TEditBD(padre);
  // DataType decides how the edit shows and reads its value: with vtqInt an empty edit reads
  // integer:0, and with vtqReal the value 2 is shown as '2,00'.
  e->DataType = tipo;
  return e;
}

// Checked, with a sibling: Qt refuses to uncheck the checked one of auto-exclusive radios.
template <class T = TRadioButtonBD>
T* RadioMarcado(QWidget* padre) {
  new QRadioButton(padre);
  // T defaults to the data-aware radio. The plain QRadioButton case uses the same helper to show
  // that AsignaValorControl also handles a radio that is not data-aware.
  auto* r = new T(padre);
  r->setChecked(true);
  return r;
}

// Each case builds one control, then checks its value and emptiness before and after one
// AsignaValorControl call. TImageBD and TCheckGroupBD are kinds that ValorControl reads as null
// and that AsignaValorControl refuses with false.
TEST(ControlesSimplesBD, ControlValuesOverTheDataAwareKinds) {
  // Resets the process format so the expected texts, such as '2,5' and the date, do not depend on
  // what an earlier test set.
  tk::FijaFormatoProceso(tk::TFormatoProceso{});
  using Fabrica = std::function<QWidget*(QWidget*)>;
  struct Caso {
    const char* clase;
    Fabrica crea;
    const char* antes;  // ValorControl of the new control
    // What ControlVacio says. It can be true while ValorControl is not null, as with the int edit
    // reading integer:0.
    bool vacioAntes;
    tVariantQuz asignado;
    // False marks a kind AsignaValorControl does not handle, whose value then stays as it was.
    bool asignaOk;
    const char* despues;  // ValorControl after AsignaValorControl
    bool vacioDespues;
  };
  // A check box is never empty, even unchecked. A radio group with no selection or an unknown
  // value reads integer:-1 and is empty, and it matches by value only, never by item text. The
  // memo shows the real 2.5 as '2,5' here but as '2,50' through AsignaValorControlBD in the next
  // test.
  const Caso casos[] = {
      {"TEditBD int", [](QWidget* p) { return Edit(p, vtqInt); }, "integer:0", true, Int(1234), true, "integer:1234",
       false},
      {"TEditBD date", [](QWidget* p) { return Edit(p, vtqDate); }, "datetime:", true,
       tVariantQuz::DesdeFechaHora(45363.0), true, "datetime:2024-03-12", false},
      {"TNomByIdBD", [](QWidget* p) { return Nombre(p); }, "null", true, Str("es"), true, "string:es", false},
      {"TMemoBD", [](QWidget* p) { return new TMemoBD(p); }, "string:", true, tVariantQuz::DesdeReal(2.5), true,
       "string:2,5", false},
      {"TCheckBoxBD", [](QWidget* p) { return new TCheckBoxBD(p); }, "boolean:False", false, Str("S"), true,
       "boolean:True", false},
      {"TRadioButtonBD unchecked by 'No'", [](QWidget* p) { return RadioMarcado(p); }, "boolean:True", false, Str("No"),
       true, "boolean:False", false},
      {"plain radio button unchecked too", [](QWidget* p) { return RadioMarcado<QRadioButton>(p); }, "boolean:True",
       false, tVariantQuz::DesdeBool(false), true, "boolean:False", false},
      {"TRadioGroupBD by value", [](QWidget* p) { return Grupo(p); }, "integer:-1", true, Int(20), true, "integer:20",
       false},
      {"TRadioGroupBD, no such value", [](QWidget* p) { return Grupo(p); }, "integer:-1", true, Int(30), true,
       "integer:-1", true},
      {"TRadioGroupBD, not by text", [](QWidget* p) { return Grupo(p); }, "integer:-1", true, Str("Sur"), true,
       "integer:-1", true},
      {"TImageBD", [](QWidget* p) { return new TImageBD(p); }, "null", true, Str("x"), false, "null", true},
      {"TCheckGroupBD", [](QWidget* p) { return new TCheckGroupBD(p); }, "null", true, Str("x"), false, "null", true},
  };
  // A fresh parent per case, so no control from an earlier case affects this one, and each is
  // deleted at the end of its iteration.
  for (const Caso& c : casos) {
    QWidget ventana;
    QWidget* control = c.crea(&ventana);
    EXPECT_EQ(Mostrar(ValorControl(control)), c.antes) << c.clase;
    EXPECT_EQ(ControlVacio(control), c.vacioAntes) << c.clase;
    EXPECT_EQ(AsignaValorControl(control, c.asignado, ""), c.asignaOk) << c.clase;
    EXPECT_EQ(Mostrar(ValorControl(control)), c.despues) << c.clase;
    EXPECT_EQ(ControlVacio(control), c.vacioDespues) << c.clase;
  }
}

// AsignaValorControlBD applies each kind's own conversion. A check box is checked by Int(1) and by
// the text 'NO', and unchecked by a null. A control it does not know, like a plain QLineEdit,
// keeps its text while the call still returns true.
TEST(ControlesSimplesBD, AsignaValorControlBDByEachControlsOwnRules) {
  tk::FijaFormatoProceso(tk::TFormatoProceso{});
  struct Caso {
    const char* clase;
    std::function<QWidget*(QWidget*)> crea;
    tVariantQuz valor;
    bool resultado;
    const char* despues;  // ValorControl afterwards
  };
  // TNomByIdBD reads back its ID (integer:7), not the name its function made. TImageBD returns
  // false and stays null.
  const Caso casos[] = {
      {"TNomByIdBD keeps the ID", [](QWidget* p) { return Nombre(p); }, Int(7), true, "integer:7"},
      {"TCheckBoxBD", [](QWidget* p) { return new TCheckBoxBD(p); }, Int(1), true, "boolean:True"},
      {"TCheckBoxBD, any text but '0'", [](QWidget* p) { return new TCheckBoxBD(p); }, Str("NO"), true, "boolean:True"},
      {"TCheckBoxBD, null cell", [](QWidget* p) { return new TCheckBoxBD(p); }, VariantNulo, true, "boolean:False"},
      {"TRadioButtonBD off", [](QWidget* p) { return RadioMarcado(p); }, tVariantQuz::DesdeBool(false), true,
       "boolean:False"},
      {"TRadioGroupBD", [](QWidget* p) { return Grupo(p); }, Int(10), true, "integer:10"},
      {"TEditBD formats as its kind", [](QWidget* p) { return Edit(p, vtqReal); }, Int(2), true, "real:2"},
      {"TMemoBD shows the display text", [](QWidget* p) { return new TMemoBD(p); }, tVariantQuz::DesdeReal(2.5), true,
       "string:2,50"},
      {"TImageBD is left to the caller", [](QWidget* p) { return new TImageBD(p); }, Str("x"), false, "null"},
      {"plain edit left alone", [](QWidget* p) { return new QLineEdit("queda", p); }, Int(5), true, "string:queda"},
  };
  for (const Caso& c : casos) {
    QWidget ventana;
    QWidget* control = c.crea(&ventana);
    EXPECT_EQ(AsignaValorControlBD(control, c.valor), c.resultado) << c.clase;
    EXPECT_EQ(Mostrar(ValorControl(control)), c.despues) << c.clase;
  }
  // ValorControl reads this edit as real:2, while its own text shows the value with two decimals
  // and a comma: '2,00'.
  QWidget ventana;
  TEditBD* real = Edit(&ventana, vtqReal);
  real->AsignaValor(Int(2));
  EXPECT_EQ(real->text().toStdString(), "2,00");
}

// SeleccionaValor goes by value and compares numerically, so the real 10.0 selects the item whose
// value is the integer 10. A null, an unknown value or -1 clears the selection to index -1.
TEST(ControlesSimplesBD, RadioGroupValuesAndSelection) {
  QWidget ventana;
  auto* vacio = new TRadioGroupBD(&ventana);
  vacio->FijaItems({"a", "b"});
  EXPECT_EQ(vacio->ItemIndex(), -1) << "nothing selected after construction";
  EXPECT_EQ(Mostrar(vacio->Valor()), "integer:-1");
  // Choosing item 1 of a group without ValoresItems still reads -1, the same as no selection, so
  // Valor alone cannot tell the two apart.
  vacio->FijaItemIndex(1);
  EXPECT_EQ(Mostrar(vacio->Valor()), "integer:-1") << "an item without a value";

  TRadioGroupBD* g = Grupo(&ventana);
  struct Paso {
    tVariantQuz valor;
    int indice;
    const char* leido;
  };
  const Paso pasos[] = {
      {Int(20), 1, "integer:20"},      {tVariantQuz::DesdeReal(10.0), 0, "integer:10"},  // equal as numbers
      {VariantNulo, -1, "integer:-1"}, {Int(99), -1, "integer:-1"},
      {Int(-1), -1, "integer:-1"},  // the null value is no item's value
  };
  // Each step starts from the previous selection, so a step that selects nothing must also clear
  // the earlier one, as the null step after 10 does.
  for (const Paso& p : pasos) {
    g->SeleccionaValor(p.valor);
    EXPECT_EQ(g->ItemIndex(), p.indice) << Mostrar(p.valor);
    EXPECT_EQ(Mostrar(g->Valor()), p.leido) << Mostrar(p.valor);
  }
  // Index 2 (the item without a value) and index -1 both fall back to integer:-1, the value that
  // also means no selection.
  EXPECT_EQ(Mostrar(g->ValorItem(2)), "integer:-1");
  EXPECT_EQ(Mostrar(g->ValorItem(-1)), "integer:-1");
  EXPECT_EQ(Mostrar(g->ValorItem(1)), "integer:20");
}

// Compares real button geometry pairwise without fixing pixel sizes. Items in the same row share a
// top, items in the same column share a left, and earlier rows and columns lie strictly above and
// to the left.
TEST(ControlesSimplesBD, RadioGroupColumnsFillTopToBottomThenLeftToRight) {
  struct Caso {
    int items, columnas;
    std::vector<std::pair<int, int>> sitios;  // (row, column) of each item
  };
  // Each column holds ceil(items / columns) items, the last one fewer.
  const Caso casos[] = {
      {3, 1, {{0, 0}, {1, 0}, {2, 0}}},
      {3, 3, {{0, 0}, {0, 1}, {0, 2}}},
      {5, 2, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
      {4, 3, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {2, 0, {{0, 0}, {1, 0}}},  // fewer than one column is one
  };
  // For 5 items in 2 columns, ceil(5/2) = 3, so items 0 to 2 fill column 0 and items 3 and 4 fill
  // column 1. For 4 in 3 columns, 2 per column leaves the third column empty.
  for (const Caso& c : casos) {
    const std::string que = std::to_string(c.items) + " items in " + std::to_string(c.columnas) + " columns";
    QWidget ventana;
    auto* g = new TRadioGroup(&ventana);
    g->FijaColumns(c.columnas);
    for (int i = 0; i < c.items; ++i) g->AnyadeItem("Opción " + std::to_string(i));
    // Shown and events processed so the layout has set the buttons' geometry before it is
    // compared.
    ventana.show();
    QApplication::processEvents();
    for (int i = 0; i < c.items; ++i)
      for (int j = 0; j < c.items; ++j) {
        const QRect a = g->Boton(i)->geometry(), b = g->Boton(j)->geometry();
        // sitios is indexed by item number, so each case must list exactly as many pairs as it has
        // items.
        const auto [fa, ca] = c.sitios[static_cast<std::size_t>(i)];
        const auto [fb, cb] = c.sitios[static_cast<std::size_t>(j)];
        EXPECT_EQ(a.top() == b.top(), fa == fb) << que << ": rows of " << i << " and " << j;
        EXPECT_EQ(a.left() == b.left(), ca == cb) << que << ": columns of " << i << " and " << j;
        if (ca < cb) { EXPECT_LT(a.right(), b.left()) << que << ": " << i << " left of " << j; }
        if (fa < fb) { EXPECT_LT(a.bottom(), b.top()) << que << ": " << i << " above " << j; }
      }
  }
  // A group with no parent that is never shown: Columns starts at 1, and FijaItems after
  // FijaColumns keeps the column count.
  TRadioGroup g;
  EXPECT_EQ(g.Columns(), 1);
  g.FijaColumns(3);
  g.FijaItems({"a", "b", "c"});
  EXPECT_EQ(g.Columns(), 3) << "new items keep the columns";
  g.FijaItemIndex(2);
  EXPECT_EQ(g.ItemIndex(), 2);
}

// With no grid linked, a selection stays pending in CambioPendiente. Once a grid is linked, each
// change reaches it as one 'cambio' and the flag clears. EnganchaSeleccion wraps the handler
// already in AlCambiarSeleccion so it runs after the grid is told. A handler assigned later
// replaces that wrapper, and the grid is no longer told.
TEST(ControlesSimplesBD, RadioGroupTellsTheGridThenTheEarlierHandler) {
  QWidget ventana;
  TRadioGroupBD* g = Grupo(&ventana);
  g->SeleccionaValor(Int(20));
  EXPECT_TRUE(g->CambioPendiente) << "no grid to take it";

  GridFalso grid;
  g->GridVinculado = &grid;
  // Selecting 10 after 20 is a real change, so the grid gets it at once and nothing stays pending.
  g->SeleccionaValor(Int(10));
  EXPECT_FALSE(g->CambioPendiente);
  EXPECT_EQ(grid.llamadas, (std::vector<std::string>{"cambio"})) << "one change, told once";

  // A handler in place before the hook is called after the grid is told.
  std::vector<std::string> orden;
  g->AlCambiarSeleccion = [&] { orden.push_back("ventana"); };
  g->EnganchaSeleccion();
  grid.llamadas.clear();
  // A user click on item 1, value 20, rather than SeleccionaValor; the grid and the earlier
  // handler both hear of it.
  g->Boton(1)->click();
  EXPECT_EQ(grid.llamadas, (std::vector<std::string>{"cambio"}));
  EXPECT_EQ(orden, (std::vector<std::string>{"ventana"}));
  EXPECT_EQ(Mostrar(g->Valor()), "integer:20");

  // One assigned afterwards replaces the hook.
  grid.llamadas.clear();
  orden.clear();
  g->AlCambiarSeleccion = [&] { orden.push_back("nueva"); };
  // Switching from item 1 to item 0 unchecks one button and checks another, yet the new handler
  // fires once.
  g->Boton(0)->click();
  EXPECT_TRUE(grid.llamadas.empty());
  EXPECT_EQ(orden, (std::vector<std::string>{"nueva"})) << "switching items is one change";
}

// The check box and the radio button run one scenario through the Caso accessors. FijaValue with
// no grid leaves the change pending. After a grid is linked, FijaValue(false) and a user click
// each reach the grid as 'cambio' and leave nothing pending.
TEST(ControlesSimplesBD, CheckAndRadioChangesArePendingUntilAGridTakesThem) {
  QWidget ventana;
  auto* marca = new TCheckBoxBD(&ventana);
  auto* radio = new TRadioButtonBD(&ventana);
  new QRadioButton(&ventana);
  struct Caso {
    const char* clase;
    QAbstractButton* boton;
    std::function<bool()> value;
    std::function<void(bool)> fija;
    // Pointers into each control's own fields, so the loop can read the pending flag and link or
    // unlink the grid for either class.
    bool* pendiente;
    TVinculoGridBD** grid;
  };
  const Caso casos[] = {
      {"TCheckBoxBD", marca, [&] { return marca->Value(); }, [&](bool b) { marca->FijaValue(b); },
       &marca->CambioPendiente, &marca->GridVinculado},
      {"TRadioButtonBD", radio, [&] { return radio->Value(); }, [&](bool b) { radio->FijaValue(b); },
       &radio->CambioPendiente, &radio->GridVinculado},
  };
  for (const Caso& c : casos) {
    c.fija(true);
    EXPECT_TRUE(c.value()) << c.clase;
    EXPECT_TRUE(*c.pendiente) << c.clase;
    // The fake grid lives only for this iteration, which is why the link is reset to nullptr at
    // the end of the loop, before the grid is destroyed.
    GridFalso grid;
    *c.grid = &grid;
    // Going from true to false is a change, and reaches the grid as the first 'cambio'.
    c.fija(false);
    EXPECT_FALSE(c.value()) << c.clase;
    EXPECT_FALSE(*c.pendiente) << c.clase;
    // click() toggles from false back to true, which is the second 'cambio'.
    c.boton->click();
    EXPECT_TRUE(c.value()) << c.clase << ": the user's click";
    EXPECT_EQ(grid.llamadas, (std::vector<std::string>{"cambio", "cambio"})) << c.clase;
    *c.grid = nullptr;
  }
}

// TNomByIdBD is read-only, keeps its ID in IDValor and shows a name made by a name function. When
// several functions are set, the integer one wins over the text one, and the text one over the
// value one, as each later step shows.
TEST(ControlesSimplesBD, NameByIdUsesTheFirstFunctionSet) {
  QWidget ventana;
  auto* n = new TNomByIdBD(&ventana);
  EXPECT_TRUE(n->isReadOnly());
  EXPECT_TRUE(n->IDValor.Nulo);

  // With no function the ID is still stored; only the shown text stays empty.
  n->AsignaValor(Int(3));
  EXPECT_EQ(n->text().toStdString(), "") << "no function: no name";
  EXPECT_EQ(Mostrar(n->IDValor), "integer:3");

  n->FuncNombreValor = [](const tVariantQuz& v) { return "valor " + TextoCanonico(v); };
  n->AsignaValor(Int(4));
  EXPECT_EQ(n->text().toStdString(), "valor 4");
  n->FuncNombreTexto = [](const std::string& t) { return "texto " + t; };
  // The text function receives the ID's display text, so 1234 arrives as '1.234' with the
  // thousands dot of the format in force.
  n->AsignaValor(Int(1234));
  EXPECT_EQ(n->text().toStdString(), "texto 1.234") << "the display text of the ID";
  n->FuncNombreEntero = [](std::int32_t i) { return "entero " + std::to_string(i); };
  // AsignaTexto stores the ID as a string, yet the integer function receives 12, so the text is
  // converted before the call.
  n->AsignaTexto("12");
  EXPECT_EQ(n->text().toStdString(), "entero 12");
  EXPECT_EQ(Mostrar(n->IDValor), "string:12");

  // An ID the integer function cannot take raises and changes nothing.
  EXPECT_THROW(n->AsignaValor(VariantNulo), EQuz);
  // 'doce' is no integer, just as the null before it is not.
  EXPECT_THROW(n->AsignaTexto("doce"), EQuz);
  // Both failures left the earlier text and ID, so the conversion fails before anything is stored.
  EXPECT_EQ(n->text().toStdString(), "entero 12");
  EXPECT_EQ(Mostrar(n->IDValor), "string:12");
}

// The memo marks the grid while the user types and hands the change over as 'cambio' once focus
// leaves, which also clears Modificado. Text set by code while the memo lacks focus is handed over
// at once, and a read-only memo sends nothing. A real active window is needed for focus and key
// events to arrive.
TEST(ControlesSimplesBD, MemoMarksWhileTypingAndHandsOverWhenLeft) {
  QWidget ventana;
  auto* memo = new TMemoBD(&ventana);
  auto* otro = new QLineEdit(&ventana);
  // The line edit only serves as somewhere to move the focus to.
  otro->move(0, 120);
  GridFalso grid;
  memo->GridVinculado = &grid;
  ventana.show();
  ventana.activateWindow();
  // ASSERT rather than EXPECT: without an active window, focus and key events are not delivered
  // and every later check would be meaningless.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
  memo->setFocus();
  QApplication::processEvents();

  // keyClick sends a press and a release, and each one marks the grid, hence two 'marca'.
  QTest::keyClick(memo, 'a');
  EXPECT_EQ(grid.llamadas, (std::vector<std::string>{"marca", "marca"})) << "at the press and the release";
  EXPECT_TRUE(memo->Modificado());
  // Moving the focus away hands the change over, so the last notification becomes 'cambio'.
  otro->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(grid.llamadas.back(), "cambio");
  EXPECT_FALSE(memo->Modificado());
  EXPECT_EQ(memo->Texto(), "a");

  grid.llamadas.clear();
  memo->AsignaTexto("línea 1\nlínea 2");
  EXPECT_EQ(grid.llamadas, (std::vector<std::string>{"cambio"})) << "set without the focus: at once";
  EXPECT_EQ(memo->Texto(), "línea 1\nlínea 2");

  grid.llamadas.clear();
  // A read-only memo with the focus is not being edited, so a key press must not mark the grid.
  memo->setReadOnly(true);
  memo->setFocus();
  QApplication::processEvents();
  QTest::keyClick(memo, 'b');
  EXPECT_TRUE(grid.llamadas.empty()) << "a read-only memo is not being edited";
}

// Out-of-range indexes are tolerated without raising: FijaChecked(5) is ignored and does not grow
// the item count, Checked(5) reads false and TextoItem(-1) reads empty.
TEST(ControlesSimplesBD, CheckGroupItems) {
  TCheckGroupBD g;
  g.FijaItems({"uno", "dos"});
  g.FijaChecked(1, true);
  g.FijaChecked(5, true);
  EXPECT_EQ(g.NumItems(), 2);
  EXPECT_FALSE(g.Checked(0));
  EXPECT_TRUE(g.Checked(1));
  EXPECT_FALSE(g.Checked(5));
  EXPECT_EQ(g.TextoItem(1), "dos");
  EXPECT_EQ(g.TextoItem(-1), "");
}

}  // namespace
