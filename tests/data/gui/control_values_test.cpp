// Control value operations over the Qt control kinds: reading, showing and emptiness per
// kind, the data-aware kinds first, and the validity checks with their colours.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "data/gui/combo_bd.h"
#include "data/gui/control_values.h"
#include "data/gui/list_box_bd.h"
#include "data/gui/radio_group.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/process_format.h"
#include "toolkit/gui/labeled_edit.h"

namespace {

using namespace bd;

// Short builders for text and integer variants, used in the tables below.
tVariantQuz Str(const char* s) { return tVariantQuz::DesdeTexto(s); }
tVariantQuz Int(int n) { return tVariantQuz::DesdeEntero(n); }

// Prints the type name and canonical text, or "null", so one string checks both the type and the
// value.
std::string Mostrar(const tVariantQuz& v) {
  if (v.Nulo) return "null";
  return NombreTipoVariant(v.Tipo) + ":" + TextoCanonico(v);
}

// The items include "Sí" for the case that shows a boolean. No item is current, so the value
// starts null.
QComboBox* Combo(QWidget* padre, bool editable) {
  auto* c = new QComboBox(padre);
  c->setEditable(editable);
  c->addItems({"uno", "dos", "Sí"});
  c->setCurrentIndex(-1);
  return c;
}

// "x " has a trailing space, for the case showing that matching is exact, byte for byte.
QListWidget* Lista(QWidget* padre) {
  auto* l = new QListWidget(padre);
  l->addItems({"uno", "dos", "x "});
  return l;
}

// A radio group with two options, none of them checked.
TRadioGroup* Grupo(QWidget* padre) {
  auto* g = new TRadioGroup(padre);
  g->FijaItems({"Norte", "Sur"});
  return g;
}

// Adds pairs of name and integer value; Refresca then puts them into the combo's items.
TComboBD* ComboBD(QWidget* padre) {
  auto* c = new TComboBD(padre);
  c->Lista.Anyade("uno", Int(1));
  c->Lista.Anyade("dos", Int(2));
  c->Refresca();
  return c;
}

TListBoxBD* ListaBD(QWidget* padre) {
  auto* l = new TListBoxBD(padre);
  l->AnyadeItemInt("uno", 1);
  l->AnyadeItemInt("dos", 2);
  return l;
}

// Each control kind is read, checked for emptiness, assigned a value and read again. The table
// records what ValorControl, ControlVacio and AsignaValorControl give for each kind.
TEST(ValoresControl, ReadShowAndEmptinessPerKind) {
  using Fabrica = std::function<QWidget*(QWidget*)>;
  struct Caso {
    const char* clase;
    // Builds the control as a child of the given window, which owns it.
    Fabrica crea;
    const char* vacioAntes;  // ValorControl of the new control
    bool controlVacio;
    tVariantQuz asignado;
    bool asignaOk;
    const char* despues;  // ValorControl after AsignaValorControl
    bool vacioDespues;
  };
  // Text kinds read an empty string, not null, when empty. Choosing kinds read null while nothing
  // is selected. A value that is not an item leaves a plain combo null and empty, while an
  // editable combo is null but not empty. Check boxes and radio buttons read false when new and
  // are never empty. True in a combo selects "Sí", and the text "sí" checks a radio button. The
  // grid and the plain widget refuse the value.
  const Caso casos[] = {
      {"edit", [](QWidget* p) { return new QLineEdit(p); }, "string:", true, Int(1234), true, "string:1234", false},
      {"labelled edit", [](QWidget* p) { return new tk::TLabeledEdit(p); }, "string:", true,
       tVariantQuz::DesdeReal(2.5), true, "string:2,5", false},
      {"memo", [](QWidget* p) { return new QPlainTextEdit(p); }, "string:", true, Str("a\nb"), true, "string:a\nb",
       false},
      {"combo box", [](QWidget* p) { return Combo(p, false); }, "null", true, Str("dos"), true, "string:dos", false},
      {"combo box, bool shown as Sí", [](QWidget* p) { return Combo(p, false); }, "null", true,
       tVariantQuz::DesdeBool(true), true, "string:Sí", false},
      {"combo box, not an item", [](QWidget* p) { return Combo(p, false); }, "null", true, Str("tres"), true, "null",
       true},
      {"editable combo box, not an item", [](QWidget* p) { return Combo(p, true); }, "null", true, Str("tres"), true,
       "null", false},
      {"list box", [](QWidget* p) { return Lista(p); }, "null", true, Str("dos"), true, "string:dos", false},
      {"list box, byte for byte", [](QWidget* p) { return Lista(p); }, "null", true, Str("x"), true, "null", true},
      {"label", [](QWidget* p) { return new QLabel(p); }, "string:", true, Str("Hola"), true, "string:Hola", false},
      {"check box", [](QWidget* p) { return new QCheckBox(p); }, "boolean:False", false, tVariantQuz::DesdeBool(true),
       true, "boolean:True", false},
      {"radio button", [](QWidget* p) { return new QRadioButton(p); }, "boolean:False", false, Str("sí"), true,
       "boolean:True", false},
      {"radio group, ignoring case", [](QWidget* p) { return Grupo(p); }, "null", true, Str("sur"), true, "string:Sur",
       false},
      {"radio group, absent", [](QWidget* p) { return Grupo(p); }, "null", true, Str("Este"), true, "null", true},
      {"TComboBD by value", [](QWidget* p) { return ComboBD(p); }, "null", true, Int(2), true, "integer:2", false},
      {"TListBoxBD by value", [](QWidget* p) { return ListaBD(p); }, "null", true, Int(1), true, "integer:1", false},
      {"string grid", [](QWidget* p) { return new QTableWidget(2, 2, p); }, "string:", true, Str("z"), false,
       "string:", true},
      {"other", [](QWidget* p) { return new QWidget(p); }, "null", true, Str("z"), false, "null", true},
  };
  // Each case gets its own window, so controls from earlier cases cannot interfere.
  for (const Caso& c : casos) {
    QWidget ventana;
    QWidget* control = c.crea(&ventana);
    EXPECT_EQ(Mostrar(ValorControl(control)), c.vacioAntes) << c.clase;
    EXPECT_EQ(ControlVacio(control), c.controlVacio) << c.clase;
    EXPECT_EQ(AsignaValorControl(control, c.asignado, ""), c.asignaOk) << c.clase;
    EXPECT_EQ(Mostrar(ValorControl(control)), c.despues) << c.clase;
    EXPECT_EQ(ControlVacio(control), c.vacioDespues) << c.clase;
  }
}

// AsignaValorControl on a line edit turns each value into text, with or without a format.
TEST(ValoresControl, TextsOfValuesWithAndWithoutFormat) {
  // Resetting the process format first makes the separators match the expected texts: a comma for
  // decimals and a point for thousands.
  tk::FijaFormatoProceso(tk::TFormatoProceso{});
  const double dia = tk::CreaFecha(12, 3, 2024, tk::kSinFecha);
  // 0.75 of a day is 18:00.
  const double conHora = dia + 0.75;
  struct Caso {
    tVariantQuz valor;
    const char* formato;
    const char* texto;
  };
  tVariantQuz fecha = tVariantQuz::DesdeFechaHora(dia);
  // A boolean shows "Sí" with no format and "NO" with one. A date with no time part shows only the
  // date. A missing date and a null both show an empty text.
  const Caso casos[] = {
      {tVariantQuz::DesdeReal(1234.5), "", "1234,5"},
      {tVariantQuz::DesdeReal(1234.5), "#,##0.00", "1.234,50"},
      {tVariantQuz::DesdeBool(true), "", "Sí"},
      {tVariantQuz::DesdeBool(false), "x", "NO"},
      {fecha, "", "12/03/2024"},
      {tVariantQuz::DesdeFechaHora(conHora), "", "12/03/2024 18:00:00"},
      // One format for a date-time is its whole pattern, written once.
      {tVariantQuz::DesdeFechaHora(conHora), "DD/MM/YYYY hh:nn", "12/03/2024 18:00"},
      {tVariantQuz::DesdeFechaHora(conHora), "DD/MM/YYYY", "12/03/2024"},
      {tVariantQuz::DesdeFechaHora(tk::kSinFecha), "DD/MM/YYYY", ""},
      {VariantNulo, "0", ""},
  };
  for (const Caso& c : casos) {
    QLineEdit e;
    AsignaValorControl(&e, c.valor, c.formato);
    EXPECT_EQ(e.text().toStdString(), c.texto) << Mostrar(c.valor) << " with '" << c.formato << "'";
  }
}

// Packs the palette's text colour as red | green << 8 | blue << 16, the layout the colour
// constants in these tests use.
int ColorTexto(const QWidget& w) {
  const QColor c = w.palette().color(QPalette::Text);
  return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// Each Valida function reads the edit's text as its type. A valid text is rewritten in canonical
// form, and the edit is coloured with the valid or invalid colour passed in.
TEST(ValoresControl, ValidityChecksParseReshowAndColour) {
  tk::FijaFormatoProceso(tk::TFormatoProceso{});
  using Valida = bool (*)(QWidget*, std::string_view, int, int);
  struct Caso {
    const char* tipo;
    // A pointer with the signature all the Valida functions share, so one table covers them.
    Valida valida;
    const char* texto;
    const char* formato;
    bool valido;
    const char* despues;
  };
  // An empty text is valid for integers, dates and times, and an invalid text is left as typed. A
  // real with no format shows two decimals, while "0.#" keeps one. Currency adds " €" and accepts
  // its own shown form back. A date-time without a time stays a bare date, and 31/02/2024 is
  // rejected.
  const Caso casos[] = {
      {"int", &ValidaControlEntero, "1.234", "", true, "1.234"},
      {"int", &ValidaControlEntero, "1234", "0", true, "1234"},
      {"int", &ValidaControlEntero, "12a", "", false, "12a"},
      {"int", &ValidaControlEntero, "", "", true, ""},
      {"real", &ValidaControlReal, "3,5", "", true, "3,50"},
      {"real", &ValidaControlReal, "3,5", "0.#", true, "3,5"},
      {"real", &ValidaControlReal, "3,5x", "", false, "3,5x"},
      {"currency", &ValidaControlMoneda, "12,5", "", true, "12,50 €"},
      {"currency, as it was shown", &ValidaControlMoneda, "12,50 €", "", true, "12,50 €"},
      {"date", &ValidaControlFecha, "", "", true, ""},
      {"date", &ValidaControlFecha, "31/02/2024", "", false, "31/02/2024"},
      {"date", &ValidaControlFecha, "1/3/2024", "", true, "01/03/2024"},
      {"date-time", &ValidaControlFechaHora, "12/03/2024 18:30", "", true, "12/03/2024 18:30:00"},
      {"date-time", &ValidaControlFechaHora, "12/03/2024", "", true, "12/03/2024"},
      {"time", &ValidaControlHora, "", "", true, ""},
      {"time", &ValidaControlHora, "18:30", "", true, "18:30:00"},
      {"time", &ValidaControlHora, "hora", "", false, "hora"},
  };
  // In this packing 0x0000FF is pure red and 0x008000 is green.
  const int verde = 0x008000;
  const int rojo = 0x0000FF;
  for (const Caso& c : casos) {
    QLineEdit e;
    e.setText(QString::fromStdString(c.texto));
    EXPECT_EQ(c.valida(&e, c.formato, verde, rojo), c.valido) << c.tipo << " '" << c.texto << "'";
    EXPECT_EQ(e.text().toStdString(), c.despues) << c.tipo << " '" << c.texto << "'";
    EXPECT_EQ(ColorTexto(e), c.valido ? verde : rojo) << c.tipo << " '" << c.texto << "'";
  }

  // The value found comes back; a labelled edit colours its edit.
  tk::TLabeledEdit etiquetada;
  // The Comprueba form also hands back the parsed value. On a labelled edit, the colour goes to
  // its inner edit.
  etiquetada.AsignaTexto("7");
  tVariantQuz v;
  EXPECT_TRUE(CompruebaControlEntero(&etiquetada, "", verde, rojo, v));
  EXPECT_EQ(Mostrar(v), "integer:7");
  EXPECT_EQ(ColorTexto(*etiquetada.Edit()), verde);

  // A list of IDs shows integers without thousands separators.
  QWidget ventana;
  TListBoxBD* l = ListaBD(&ventana);
  // The value 1000 must come through the check as 1000, which it could not do if it were read back
  // from a "1.000" text.
  l->AnyadeItemInt("mil", 1000);
  l->SeleccionaValor(Int(1000));
  // On a data-aware list, the check leaves the selected value at 1000.
  EXPECT_TRUE(CompruebaControlEntero(l, "", verde, rojo, v));
  EXPECT_EQ(l->Valor().Entero, 1000);
}

// The text checks cut to a maximum length without splitting a character. Since "ñ" takes two
// bytes, a limit of 2 keeps "a" and a limit of 3 keeps "añ".
TEST(ValoresControl, TextCheckCutsWholeCharacters) {
  QLineEdit e;
  e.setText("añb");
  tVariantQuz v;
  EXPECT_TRUE(CompruebaControlTexto(&e, 2, v));
  EXPECT_EQ(e.text().toStdString(), "a");
  EXPECT_EQ(Mostrar(v), "string:a");
  e.setText("añb");
  EXPECT_TRUE(ValidaControlTexto(&e, 3));
  EXPECT_EQ(e.text().toStdString(), "añ");
}

// AsignaValorControlBD selects by value on data-aware controls and clears the selection for a
// value not in the list. It reports success while leaving a plain line edit untouched.
TEST(ValoresControl, DataAwareAssignSelectsByValue) {
  QWidget ventana;
  TComboBD* c = ComboBD(&ventana);
  TListBoxBD* l = ListaBD(&ventana);
  QLineEdit* e = new QLineEdit("queda", &ventana);
  EXPECT_TRUE(AsignaValorControlBD(c, Int(2)));
  EXPECT_EQ(c->currentIndex(), 1);
  EXPECT_TRUE(AsignaValorControlBD(l, Int(1)));
  EXPECT_EQ(l->ItemIndex(), 0);
  EXPECT_TRUE(AsignaValorControlBD(l, Int(9)));
  EXPECT_EQ(l->ItemIndex(), -1);
  EXPECT_TRUE(AsignaValorControlBD(e, Int(5)));
  EXPECT_EQ(e->text().toStdString(), "queda") << "a plain control is left alone";
}

}  // namespace
