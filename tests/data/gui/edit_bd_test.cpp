// TEditBD offscreen: typed reads per kind, showing values, the character filters under real
// key events, formatting and validity when editing is done (Return, Enter, leaving the
// edit) and what the linked grid is told.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <string>
#include <vector>

#include "data/core/errors.h"
#include "data/gui/control_values.h"
#include "data/gui/edit_bd.h"
#include "data/gui/grid_link.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/process_format.h"

namespace {

using namespace bd;

// 2024-03-12 as a date-time serial (days since 1899-12-30).
constexpr double k12Mar2024 = 45363.0;

// Prints the type name and canonical text, or "null", so one string checks both the type and the
// value.
std::string Mostrar(const tVariantQuz& v) {
  if (v.Nulo) return "null";
  return NombreTipoVariant(v.Tipo) + ":" + TextoCanonico(v);
}

std::string Texto(const QLineEdit& e) { return e.text().toStdString(); }

// Packs the text colour as red | green << 8 | blue << 16, to compare with the int colours the edit
// is given.
int ColorTexto(const QWidget& w) {
  const QColor c = w.palette().color(QPalette::Text);
  return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// marcas counts MarcaModificado calls and cambios counts ControlModificado calls.
struct GridFalso : TVinculoGridBD {
  int marcas = 0;
  int cambios = 0;
  void MarcaModificado(QWidget*) override { ++marcas; }
  void ControlModificado(QWidget*) override { ++cambios; }
};

// Types the text one character at a time as the keyboard would: a press and a release each.
// QTest's own keyClicks knows ASCII only.
void Teclea(QWidget* w, const std::string& texto) {
  const QString q = QString::fromStdString(texto);
  for (int i = 0; i < q.size(); ++i) {
    // A character outside the BMP takes two UTF-16 units. Both are sent as one key, so the
    // surrogate pair is never split.
    const int n = q.at(i).isHighSurrogate() && i + 1 < q.size() ? 2 : 1;
    const QString caracter = q.mid(i, n);
    i += n - 1;
    // ASCII goes through keyClick, which maps it to its key. Any other character is sent as text
    // with Qt::Key_unknown.
    if (caracter.at(0).unicode() < 0x80)
      QTest::keyClick(w, caracter.at(0).toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, caracter, Qt::NoModifier);
  }
}

// A shown window with the edit focused, so typed keys reach it, and a second control to
// leave it for.
struct Ventana {
  // The edit and the other line edit are children of the window, which deletes them.
  QWidget ventana;
  TEditBD* edit = new TEditBD(&ventana);
  // Moved below the edit so both are shown; it gives the focus somewhere to go.
  QLineEdit* otro = new QLineEdit(&ventana);
  Ventana() {
    otro->move(0, 40);
    ventana.show();
    ventana.activateWindow();
    // Key events reach the edit only in an active window, so waiting here makes a failed
    // activation show up at once.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
    edit->setFocus();
    QApplication::processEvents();
  }
};

class EditBD : public ::testing::Test {
 protected:
  // Each test starts from the default process format, because one test changes it and TEditBD
  // formats through it.
  void SetUp() override { tk::FijaFormatoProceso(tk::TFormatoProceso{}); }
};

// Valor reads the text according to DataType, and ValorControl on a TEditBD must give the same
// result.
TEST_F(EditBD, TypedReadsAndValuePerKind) {
  struct Caso {
    tVarTypeQuz tipo;
    const char* texto;
    const char* valor;
  };
  // An integer uses "." as the thousands separator. A real cuts its number out of the surrounding
  // text. Currency drops " €", and a date edit drops the time. A bool edit reads its text as a
  // string, and vtqNull reads null.
  const Caso casos[] = {
      {vtqInt, "1.500", "integer:1500"},  // '.' separates thousands
      {vtqInt, "12a", "integer:0"},       // no extraction: an unparsable text reads 0
      {vtqInt, "", "integer:0"},
      {vtqReal, "3,5", "real:3.5"},
      {vtqReal, "unos 3,5 m", "real:3.5"},  // the number is cut out of the text
      {vtqReal, "", "real:0"},
      {vtqCurr, "12,50 €", "real:12.5"},
      {vtqDateTime, "12/03/2024 18:30", "datetime:2024-03-12 18:30:00"},
      {vtqDateTime, "ayer", "datetime:"},  // -999999: the missing date
      {vtqDate, "12/03/2024 18:30", "datetime:2024-03-12"},
      {vtqTime, "18:30", "time:18:30:00"},
      {vtqTime, "", "time:00:00:00"},
      {vtqStr, " a ", "string: a "},
      {vtqBool, "Sí", "string:Sí"},
      {vtqMemo, "x", "string:x"},
      {vtqNull, "x", "null"},
  };
  for (const Caso& c : casos) {
    TEditBD e;
    e.DataType = c.tipo;
    e.setText(QString::fromStdString(c.texto));
    EXPECT_EQ(Mostrar(e.Valor()), c.valor) << NombreTipoVariant(c.tipo) << " '" << c.texto << "'";
    EXPECT_EQ(Mostrar(ValorControl(&e)), c.valor) << "ValorControl reads the edit's own value";
  }

  // DataType is left unset here, and the typed readers still parse the text. 18:30 is 18.5 ÷ 24 of
  // a day, which is 0.7708333.
  TEditBD e;
  e.setText("12/03/2024 18:30");
  EXPECT_EQ(e.ValorFecha(-1), k12Mar2024);
  EXPECT_NEAR(e.ValorFechaHora(-1), k12Mar2024 + 18.5 / 24, 1e-9);
  e.setText("18:30");
  EXPECT_NEAR(e.ValorHora(-1), 0.7708333, 1e-7);
  // When the text does not parse, each typed reader returns the default passed in.
  e.setText("nada");
  EXPECT_EQ(e.ValorInt(7), 7);
  EXPECT_EQ(e.ValorReal(-2.5), -2.5);
  EXPECT_EQ(e.ValorCurr(-2.5), -2.5);
  EXPECT_EQ(e.ValorFecha(tk::kSinFecha), tk::kSinFecha);
  EXPECT_EQ(e.ValorHora(-1), -1);
}

// AsignaValor writes the value in the edit's own kind and format and leaves the edit unmodified.
TEST_F(EditBD, AsignaValorShowsTheValueInTheEditsKind) {
  struct Caso {
    tVarTypeQuz tipo;
    const char* formato;
    tVariantQuz valor;
    const char* texto;
  };
  // A missing date typed as a date, to show that it also shows empty.
  tVariantQuz sinFecha = tVariantQuz::DesdeFechaHora(tk::kSinFecha);
  sinFecha.Tipo = vtqDate;
  // Reals and integers get thousands separators, and an integer in a real edit gets two decimals.
  // The format "0" is not applied here, so 1234 shows "1.234". True in a text edit shows "SÍ" in
  // upper case. A text that is not a number shows as it is in a currency edit.
  const Caso casos[] = {
      {vtqStr, "", VariantNulo, ""},
      {vtqDate, "", sinFecha, ""},
      {vtqDateTime, "", tVariantQuz::DesdeFechaHora(tk::kSinFecha), ""},
      {vtqReal, "", tVariantQuz::DesdeReal(1234.5), "1.234,50"},
      {vtqReal, "0.0", tVariantQuz::DesdeReal(3.5), "3,5"},
      {vtqReal, "", tVariantQuz::DesdeEntero(2), "2,00"},
      {vtqCurr, "", tVariantQuz::DesdeReal(12.5), "12,50 €"},
      {vtqCurr, "", tVariantQuz::DesdeTexto("doce"), "doce"},  // not a number: its display text
      {vtqInt, "0", tVariantQuz::DesdeEntero(1234), "1.234"},  // the format serves editing done only
      {vtqDate, "", tVariantQuz::DesdeFechaHora(k12Mar2024), "12/03/2024"},
      {vtqStr, "", tVariantQuz::DesdeBool(true), "SÍ"},
      {vtqStr, "", tVariantQuz::DesdeTexto("hola"), "hola"},
  };
  for (const Caso& c : casos) {
    TEditBD e;
    e.DataType = c.tipo;
    e.FormatStr = c.formato;
    // "antes" shows that each case replaces the whole text, even with an empty one.
    e.setText("antes");
    e.AsignaValor(c.valor);
    EXPECT_EQ(Texto(e), c.texto) << Mostrar(c.valor) << " in a " << NombreTipoVariant(c.tipo) << " edit";
    EXPECT_FALSE(e.Modificado());
  }

  TEditBD real;
  real.DataType = vtqReal;
  real.setText("antes");
  // In a real edit, a text that is not a number raises EQuz, unlike the currency case above.
  EXPECT_THROW(real.AsignaValor(tVariantQuz::DesdeTexto("abc")), EQuz);
}

// A real edit with a format shows and reads back the decimal comma whatever the process
// separators say: a "." locale made 3.5 show "3.5" and read back as 35.
TEST_F(EditBD, RealEditKeepsTheDecimalCommaUnderAPointLocale) {
  // A point for decimals and a comma for thousands, the reverse of the default.
  tk::TFormatoProceso punto;
  punto.separadorDecimal = '.';
  punto.separadorMiles = ',';
  tk::FijaFormatoProceso(punto);
  struct Caso {
    const char* formato;
    const char* texto;
  };
  // Each format is checked when the value is shown, when it is read back, and after AplicaFormato
  // rewrites the text.
  for (const Caso& c : {Caso{"0.0", "3,5"}, Caso{"", "3,50"}, Caso{"#,##0.00", "3,50"}}) {
    TEditBD e;
    e.DataType = vtqReal;
    e.FormatStr = c.formato;
    e.AsignaValor(tVariantQuz::DesdeReal(3.5));
    EXPECT_EQ(Texto(e), c.texto) << "'" << c.formato << "'";
    EXPECT_EQ(e.ValorReal(0), 3.5) << "'" << c.formato << "'";
    e.AplicaFormato();
    EXPECT_EQ(e.ValorReal(0), 3.5) << "after editing done with '" << c.formato << "'";
  }
}

// Real key events are typed into a focused edit. The cases cover the point turning into a comma in
// number edits, folded accents and non-English characters, and allow or ban lists dropping keys,
// each with the caret position that results.
TEST_F(EditBD, TypingRewritesThePointAndFiltersAroundTheCaret) {
  struct Caso {
    const char* nombre;
    tVarTypeQuz tipo;
    tCharReplaceMode reemplazo;
    tCharFilterMode filtro;
    const char* lista;
    const char* antes;  // text before typing
    int caret;          // characters before the caret
    const char* teclas;
    const char* despues;
    int caretDespues;
    // Differs from caretDespues only when a character before the caret takes two UTF-16 units.
    int cursorQt;  // the same position in UTF-16 units
  };
  // For the case outside the BMP, the caret sits after a character of two UTF-16 units. "é" folds
  // to "e", leaving the caret at 2 characters or 3 units. A key outside an allow list changes
  // nothing. An allow mode with an empty list, or a list with no mode, filters nothing. "€"
  // becomes "?". Folding comes before filtering, so "á" passes the list "ace".
  const Caso casos[] = {
      {"real point", vtqReal, rmNone, fmNone, "", "", 0, "3.5", "3,5", 3, 3},
      {"currency point", vtqCurr, rmNone, fmNone, "", "", 0, "1.2", "1,2", 3, 3},
      {"text point", vtqStr, rmNone, fmNone, "", "", 0, "1.2", "1.2", 3, 3},
      {"accent at the end", vtqStr, rmNoAccents, fmNone, "", "caf", 3, "é", "cafe", 4, 4},
      {"accent in the middle", vtqStr, rmNoAccents, fmNone, "", "cfe", 1, "á", "cafe", 2, 2},
      {"after a character outside the BMP", vtqStr, rmNoAccents, fmNone, "", "😀ab", 1, "é", "😀eab", 2, 3},
      {"English characters", vtqStr, rmEnglishChars, fmNone, "", "", 0, "ñ€", "n?", 2, 2},
      {"allow digits", vtqStr, rmNone, fmAllow, "0123456789", "", 0, "1a2b3", "123", 3, 3},
      {"allow digits mid-text", vtqStr, rmNone, fmAllow, "0123456789", "1234", 2, "x", "1234", 2, 2},
      {"ban", vtqStr, rmNone, fmBan, "xyz", "", 0, "axbyc", "abc", 3, 3},
      {"allow with no list", vtqStr, rmNone, fmAllow, "", "", 0, "ab", "ab", 2, 2},
      {"list without a mode", vtqStr, rmNone, fmNone, "ab", "", 0, "abc", "abc", 3, 3},
      {"fold, then filter", vtqStr, rmNoAccents, fmAllow, "ace", "", 0, "cáfé", "cae", 3, 3},
  };
  for (const Caso& c : casos) {
    // Each case builds its own shown window, so focus and text start fresh.
    Ventana v;
    TEditBD& e = *v.edit;
    e.DataType = c.tipo;
    e.CharReplaceMode = c.reemplazo;
    e.CharFilterMode = c.filtro;
    e.CharFilterList = c.lista;
    e.setText(QString::fromStdString(c.antes));
    // The caret is set in characters, not UTF-16 units.
    e.FijaCaretPos(c.caret);
    Teclea(&e, c.teclas);
    EXPECT_EQ(Texto(e), c.despues) << c.nombre;
    EXPECT_EQ(e.CaretPos(), c.caretDespues) << c.nombre;
    EXPECT_EQ(e.cursorPosition(), c.cursorQt) << c.nombre;
  }
}

// AplicaFormato trims the text, rewrites it in the kind's canonical form and colours it:
// ColorValido when it is valid, 255 (red in this packing) when it is not.
TEST_F(EditBD, EditingDoneTrimsFormatsAndColours) {
  struct Caso {
    tVarTypeQuz tipo;
    const char* formato;
    const char* texto;
    const char* despues;
    bool valido;  // the valid colour; false: the invalid one
  };
  // An empty or unparsable real becomes 0,00 and an unparsable integer becomes 0, and both count
  // as valid. The integer format "0" drops the thousands separator and the spaces. An impossible
  // date stays as typed and is invalid. An empty date or date-time stays empty, and a date drops
  // its time.
  const Caso casos[] = {
      {vtqReal, "0.#", "3,5", "3,5", true},
      {vtqReal, "", "3,5", "3,50", true},
      {vtqReal, "", "", "0,00", true},
      {vtqReal, "", "x", "0,00", true},
      {vtqInt, "", "12a", "0", true},
      {vtqInt, "", "1.500", "1.500", true},
      {vtqInt, "0", " 1.500 ", "1500", true},
      {vtqCurr, "", "12,5", "12,50 €", true},
      {vtqDate, "", "31/02/2024", "31/02/2024", false},
      {vtqDate, "", "", "", true},
      {vtqDate, "", "1/3/2024 10:00", "01/03/2024", true},
      {vtqDateTime, "", "12/03/2024 18:30", "12/03/2024 18:30:00", true},
      {vtqDateTime, "", "", "", true},
      {vtqTime, "", "18:30", "18:30:00", true},
      {vtqTime, "hh:nn", "", "00:00", true},  // a time edit never reads null: midnight
      {vtqStr, "", "  x  ", "x", true},
  };
  const int verde = tk::clGreen;
  for (const Caso& c : casos) {
    TEditBD e;
    e.DataType = c.tipo;
    e.FormatStr = c.formato;
    e.ColorValido = verde;
    e.setText(QString::fromStdString(c.texto));
    e.AplicaFormato();
    const std::string caso = NombreTipoVariant(c.tipo) + " '" + c.texto + "' '" + c.formato + "'";
    EXPECT_EQ(Texto(e), c.despues) << caso;
    // Text edits are not coloured, so only the other kinds are checked.
    if (c.tipo != vtqStr) {
      EXPECT_EQ(ColorTexto(e), c.valido ? verde : 255) << caso;
    }
  }

  struct Recorte {
    tCharTrimMode modo;
    const char* despues;
  };
  // CharTrimMode decides which side EditingDone trims.
  for (const Recorte& r :
       {Recorte{tmNone, "  x  "}, Recorte{tmLeft, "x  "}, Recorte{tmRight, "  x"}, Recorte{tmBoth, "x"}}) {
    TEditBD e;
    e.CharTrimMode = r.modo;
    e.setText("  x  ");
    e.EditingDone();
    EXPECT_EQ(Texto(e), r.despues) << "trim mode " << r.modo;
  }
  // The tab and \x01 at the two ends are trimmed like spaces.
  TEditBD tab;
  tab.setText("\tx\x01");
  tab.AplicaFormato();
  EXPECT_EQ(Texto(tab), "x") << "control characters are blanks too";

  // A read-only edit keeps its text through EditingDone.
  TEditBD soloLectura;
  soloLectura.DataType = vtqInt;
  soloLectura.setReadOnly(true);
  soloLectura.setText(" 12a ");
  soloLectura.EditingDone();
  EXPECT_EQ(Texto(soloLectura), " 12a ") << "a read-only edit is not formatted";
}

// Return, keypad Enter and the focus leaving all end the editing. The text is then formatted, and
// AlTerminarEdicion sees it before formatting.
TEST_F(EditBD, ReturnEnterAndLeavingTheEditEndTheEditing) {
  Ventana v;
  TEditBD& e = *v.edit;
  e.DataType = vtqInt;
  std::vector<std::string> vistos;
  e.AlTerminarEdicion = [&](TEditBD* edit) { vistos.push_back(Texto(*edit)); };

  // "12a" becomes 0 on Return. Typing "5" after it gives "05", which Enter turns into 5.
  Teclea(&e, "12a");
  QTest::keyClick(&e, Qt::Key_Return);
  EXPECT_EQ(Texto(e), "0");
  Teclea(&e, "5");
  QTest::keyClick(&e, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(Texto(e), "5");
  // Leaving the edit counts even without a change since the last editing done.
  e.setText("1500");
  // Moving the focus to the other control ends the editing; processEvents delivers the focus
  // change before the check.
  v.otro->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(Texto(e), "1.500");
  EXPECT_EQ(vistos, (std::vector<std::string>{"12a", "05", "1500"})) << "the handler sees the text as typed";
}

// Return in a dialog formats the edit before the dialog's default button acts on the key.
TEST_F(EditBD, ReturnStillReachesTheDialogsDefaultButton) {
  QDialog dialogo;
  auto* e = new TEditBD(&dialogo);
  e->DataType = vtqReal;
  auto* aceptar = new QPushButton("OK", &dialogo);
  aceptar->move(0, 40);
  aceptar->setDefault(true);
  std::string alPulsar;
  QObject::connect(aceptar, &QPushButton::clicked, [&] { alPulsar = Texto(*e); });
  dialogo.show();
  dialogo.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
  e->setFocus();
  // In a real edit "2.5" is typed as "2,5", and Return formats it to "2,50".
  Teclea(e, "2.5");
  QTest::keyClick(e, Qt::Key_Return);
  EXPECT_EQ(alPulsar, "2,50") << "formatted before the default button runs";
}

// The grid is marked on every key release that changes the text and is told of the change once,
// when editing is done. A change made by the program while the edit has no focus is told at once.
TEST_F(EditBD, TheLinkedGridHearsOfEditsAndChanges) {
  Ventana v;
  TEditBD& e = *v.edit;
  GridFalso grid;
  e.GridVinculado = &grid;

  // Typed: marked at each key release, handed over when editing is done.
  Teclea(&e, "ab");
  EXPECT_EQ(grid.marcas, 2);
  EXPECT_EQ(grid.cambios, 0);
  EXPECT_TRUE(e.Modificado());
  QTest::keyClick(&e, Qt::Key_Return);
  EXPECT_EQ(grid.cambios, 1);
  // Handing the change over clears Modificado, so the next EditingDone has nothing to report.
  EXPECT_FALSE(e.Modificado());
  // Nothing typed since: editing done again hands nothing over.
  e.EditingDone();
  EXPECT_EQ(grid.cambios, 1);

  // A key that changes nothing filters nothing.
  QTest::keyClick(&e, Qt::Key_Left);
  // Left changes no text, so the count of marks stays at 2.
  EXPECT_EQ(grid.marcas, 2);

  // Set by the program without the focus: handed over at once.
  v.otro->setFocus();
  QApplication::processEvents();
  // Reset so that the counts below cover only changes made by the program.
  grid.cambios = 0;
  e.setText("xyz");
  EXPECT_EQ(grid.cambios, 1);
  EXPECT_FALSE(e.Modificado());
  e.AsignaValor(tVariantQuz::DesdeTexto("uvw"));
  // AsignaValor reports once in all, not once for its own text change and then again.
  EXPECT_EQ(grid.cambios, 2) << "AsignaValor hands the value over once";
}

}  // namespace
