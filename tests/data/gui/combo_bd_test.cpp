// TComboBD offscreen: loading from a table, filtering with the value kept, refills that keep
// the typed text and cursor under real key events, the user's change, the row height and
// the painting of a row.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "data/core/ram_table.h"
#include "data/gui/combo_bd.h"
#include "data/gui/grid_link.h"
#include "data/gui/owner_drawn_rows.h"
#include "tests/support/test_support.h"

namespace {

using namespace bd;

// Writes the given text to a new folder and loads it at once as a RAM table of text type, without
// blobs.
std::unique_ptr<tTablaRAM> Tabla(const std::string& contenido) {
  const std::string ruta = (prueba::CarpetaNueva("combo") / "lugares.txt").string();
  prueba::EscribeFichero(ruta, contenido);
  return std::make_unique<tTablaRAM>("t", ruta, "", bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
}

// Tab-separated rows ending in CR LF, with a header that marks ID as the integer key. The rows are
// out of order and mix accents and case, so sorting and matching show their effect.
const char* const kLugares =
    "ID(*int)\tNom\r\n"
    "7\tSan Sebastián\r\n"
    "3\tBastia\r\n"
    "9\tSEBASTOPOL\r\n"
    "1\tÁvila\r\n";

// Joins the item texts with "|", so a single string checks the whole list and its order.
std::string Items(const QComboBox& c) {
  std::string r;
  for (int i = 0; i < c.count(); ++i) r += (i ? "|" : "") + c.itemText(i).toStdString();
  return r;
}

// Counts the refills: every one puts the items into the combo's model again.
struct ContadorRellenos {
  // Total of model resets and row removals since the counter was made.
  int n = 0;
  // Both signals are counted because a refill may either reset the model or remove its rows.
  explicit ContadorRellenos(QComboBox& c) {
    QObject::connect(c.model(), &QAbstractItemModel::modelReset, [this] { ++n; });
    QObject::connect(c.model(), &QAbstractItemModel::rowsRemoved, [this] { ++n; });
  }
};

// Records each control passed to ControlModificado and ignores MarcaModificado.
struct GridFalso : TVinculoGridBD {
  std::vector<QWidget*> modificados;
  void MarcaModificado(QWidget*) override {}
  void ControlModificado(QWidget* control) override { modificados.push_back(control); }
};

// Loaded with 2, the items come out sorted by name with accents ignored: Ávila comes first, and
// SEBASTOPOL follows San Sebastián.
TEST(ComboBD, LoadsFromATableAndReturnsValues) {
  const auto t = Tabla(kLugares);
  TComboBD c;
  c.CargaTabla(t.get(), 2, "", "");
  EXPECT_EQ(Items(c), "Ávila|Bastia|San Sebastián|SEBASTOPOL");
  EXPECT_EQ(c.currentIndex(), -1) << "a refill selects nothing";
  EXPECT_TRUE(c.Valor().Nulo);
  // Value 9 is SEBASTOPOL, at index 3 of the sorted list.
  c.SeleccionaValor(tVariantQuz::DesdeEntero(9));
  EXPECT_EQ(c.currentIndex(), 3);
  EXPECT_EQ(c.Valor().Entero, 9);
  // Matching by name ignores both case and accents: "san sebastian" finds San Sebastián, value 7.
  c.SeleccionaNombre("san sebastian");
  EXPECT_EQ(c.Valor().Entero, 7);
  EXPECT_EQ(c.NombreDeValor(tVariantQuz::DesdeEntero(3)), "Bastia");
  // A value that is not in the list clears the selection instead of keeping the previous one.
  c.SeleccionaValor(tVariantQuz::DesdeEntero(42));
  EXPECT_EQ(c.currentIndex(), -1);

  c.SeleccionaValor(tVariantQuz::DesdeEntero(3));
  // ConfiguraOrden(2, 2, false, false) reverses the loaded order and drops the selection made just
  // before.
  c.ConfiguraOrden(2, 2, /*sensibleAcentos=*/false, /*sensibleMayusculas=*/false);
  EXPECT_EQ(Items(c), "SEBASTOPOL|San Sebastián|Bastia|Ávila");
  EXPECT_EQ(c.currentIndex(), -1) << "sorting loses the selection";

  // Clear empties both the items and the value pairs. The later checks show that the combo keeps
  // 25 visible items and never inserts typed text.
  c.Clear();
  EXPECT_EQ(c.count(), 0);
  EXPECT_TRUE(c.Lista.Pares.empty());
  EXPECT_EQ(c.maxVisibleItems(), 25);
  EXPECT_EQ(c.insertPolicy(), QComboBox::NoInsert);
}

// Filtra keeps the names that contain the text anywhere, ignoring case and accents. It refills
// only when the filter text changes, and keeps the selection only while its item is still shown.
TEST(ComboBD, FiltraRefillsOnceAndKeepsOrDropsTheSelection) {
  const auto t = Tabla(kLugares);
  TComboBD c;
  // Loaded with 0, the items keep the file's order, as the empty filter at the end shows.
  c.CargaTabla(t.get(), 0, "", "");
  c.SeleccionaValor(tVariantQuz::DesdeEntero(9));
  // Counting starts after loading and selecting, so only the refills done by Filtra are counted.
  ContadorRellenos rellenos(c);

  struct Paso {
    const char* filtro;
    int rellenos;  // total so far
    const char* items;
    int seleccion;
  };
  // Trace: "sebas" shows two items, and SEBASTOPOL, selected before, is now index 1. Repeating
  // "sebas" refills nothing. "sebasti" hides SEBASTOPOL, so the selection goes. "" brings back all
  // four in file order with nothing selected.
  const Paso pasos[] = {
      {"sebas", 1, "San Sebastián|SEBASTOPOL", 1},  // SEBASTOPOL still shown: kept
      {"sebas", 1, "San Sebastián|SEBASTOPOL", 1},  // the same text: no refill
      {"sebasti", 2, "San Sebastián", -1},          // SEBASTOPOL hidden: dropped
      {"", 3, "San Sebastián|Bastia|SEBASTOPOL|Ávila", -1},
  };
  for (const Paso& p : pasos) {
    c.Filtra(p.filtro);
    EXPECT_EQ(rellenos.n, p.rellenos) << p.filtro;
    EXPECT_EQ(Items(c), p.items) << p.filtro;
    EXPECT_EQ(c.currentIndex(), p.seleccion) << p.filtro;
  }

  // A filter that matches nothing empties the combo, and the value becomes a null of type vtqNull.
  c.Filtra("zzz");
  EXPECT_EQ(c.count(), 0);
  EXPECT_TRUE(c.Valor().Nulo);
  EXPECT_EQ(c.Valor().Tipo, vtqNull);
}

// The path of the place picker: the user types in an editable combo and every edit filters
// its items at once.
TEST(ComboBD, TypedTextAndCursorSurviveTheRefillsWhileTyping) {
  const auto t = Tabla(kLugares);
  QWidget ventana;
  // The combo is a child of the window, which deletes it.
  auto* c = new TComboBD(&ventana);
  c->setEditable(true);
  c->CargaTabla(t.get(), 0, "", "");
  ASSERT_NE(c->lineEdit(), nullptr);
  EXPECT_EQ(c->completer(), nullptr) << "an inline completer would rewrite the typed text";
  // Every edit by the user filters at once, as the picker does. textEdited is not emitted for
  // setText, so the program's own text changes do not filter.
  QObject::connect(c->lineEdit(), &QLineEdit::textEdited, [c](const QString& s) { c->Filtra(s.toStdString()); });
  ventana.show();
  c->setFocus();
  QApplication::processEvents();

  // Selecting puts the name into the line edit. Ctrl+A then selects all of it, so the first typed
  // key replaces it.
  c->SeleccionaValor(tVariantQuz::DesdeEntero(7));
  ASSERT_EQ(c->lineEdit()->text().toStdString(), "San Sebastián");
  QTest::keyClick(c->lineEdit(), Qt::Key_A, Qt::ControlModifier);

  struct Paso {
    const char* teclas;  // typed; "<" is a Left key
    const char* texto;
    int cursor;
    const char* items;
    int valor;  // -1 when nothing is selected
  };
  // Trace: "sbas" typed over the selection matches nothing, so the items and the kept value 7 are
  // lost. Three Left keys put the caret after "s". "e" gives "sebas" with the caret at 2 and two
  // matches. Three Right keys reach the end, and "t" gives "sebast" with the caret at 6 and both
  // items still matching.
  const Paso pasos[] = {
      {"sbas", "sbas", 4, "", -1},  // nothing matches: the kept value is lost with the items
      {"<<<", "sbas", 1, "", -1},
      {"e", "sebas", 2, "San Sebastián|SEBASTOPOL", -1},
      {">>>t", "sebast", 6, "San Sebastián|SEBASTOPOL", -1},
  };
  for (const Paso& p : pasos) {
    // Each character is sent as its own key event, so every keystroke emits textEdited and causes
    // a refill.
    for (const char* k = p.teclas; *k; ++k) {
      if (*k == '<')
        QTest::keyClick(c->lineEdit(), Qt::Key_Left);
      else if (*k == '>')
        QTest::keyClick(c->lineEdit(), Qt::Key_Right);
      else
        QTest::keyClicks(c->lineEdit(), QString(QChar(*k)));
    }
    EXPECT_EQ(c->lineEdit()->text().toStdString(), p.texto) << p.teclas;
    EXPECT_EQ(c->lineEdit()->cursorPosition(), p.cursor) << p.teclas;
    EXPECT_EQ(Items(*c), p.items) << p.teclas;
    EXPECT_EQ(c->Valor().Nulo ? -1 : c->Valor().Entero, p.valor) << p.teclas;
  }

  // A selection made in between is kept by later refills, and the typed text still wins.
  c->SeleccionaValor(tVariantQuz::DesdeEntero(9));
  // setText emits no textEdited, so no refill happens until "s" is typed.
  c->lineEdit()->setText("seba");
  c->lineEdit()->setCursorPosition(4);
  QTest::keyClicks(c->lineEdit(), "s");
  EXPECT_EQ(c->lineEdit()->text().toStdString(), "sebas");
  EXPECT_EQ(c->lineEdit()->cursorPosition(), 5);
  // The refill for "sebas" still shows SEBASTOPOL, so the selection of 9 survives, while the line
  // edit keeps "sebas" instead of the item's name.
  EXPECT_EQ(c->Valor().Entero, 9);
  EXPECT_EQ(c->currentText().toStdString(), "sebas");

  // Return inserts nothing.
  QTest::keyClick(c->lineEdit(), Qt::Key_Return);
  // With NoInsert, Return adds nothing to the items.
  EXPECT_EQ(Items(*c), "San Sebastián|SEBASTOPOL");
}

// A change made by a key the user presses is left pending. When a grid is linked, the change is
// reported to the grid instead and is no longer pending.
TEST(ComboBD, TheUsersChangeIsPendingOrGoesToTheLinkedGrid) {
  const auto t = Tabla(kLugares);
  QWidget ventana;
  auto* c = new TComboBD(&ventana);
  c->CargaTabla(t.get(), 0, "", "");
  ventana.show();
  c->setFocus();
  QApplication::processEvents();

  c->SeleccionaValor(tVariantQuz::DesdeEntero(7));
  EXPECT_FALSE(c->CambioPendiente) << "a change made by the program";
  // Down moves from San Sebastián to the next item in file order, Bastia, value 3.
  QTest::keyClick(c, Qt::Key_Down);
  EXPECT_EQ(c->Valor().Entero, 3);
  EXPECT_TRUE(c->CambioPendiente);

  GridFalso grid;
  c->GridVinculado = &grid;
  // With a grid linked, the next Down reports the combo to ControlModificado once and clears the
  // pending flag.
  QTest::keyClick(c, Qt::Key_Down);
  EXPECT_EQ(c->Valor().Entero, 9);
  ASSERT_EQ(grid.modificados.size(), 1u);
  EXPECT_EQ(grid.modificados[0], c);
  EXPECT_FALSE(c->CambioPendiente);
}

// AlturaItemBD gives the pixel height of a row from the screen's ppi, the font size in points, a
// factor and the design resolution.
TEST(ComboBD, RowHeightFromFontAndResolution) {
  struct Caso {
    int ppi;
    double puntos, factor;
    int diseno, altura;
  };
  // The expected heights all fit points × 1.8 × factor × ppi ÷ design, rounded half to even. For
  // example 1 × 1.8 × 25 ÷ 2 = 22.5 gives 22. A design resolution of 0 returns -1.
  const Caso casos[] = {
      {96, 9, 1.0, 96, 16},                        // 16.2
      {144, 9, 1.0, 96, 24},                       // 24.3
      {120, 9, 1.0, 96, 20},                       // 20.25
      {96, 10, 1.0, 96, 18}, {96, 9, 0.5, 96, 8},  // 8.1
      {25, 1, 1.0, 2, 22},                         // 22.5: halves to even
      {96, 9, 1.0, 0, -1},                         // no design resolution: unchanged
  };
  for (const Caso& c : casos)
    EXPECT_EQ(AlturaItemBD(c.ppi, c.puntos, c.factor, c.diseno), c.altura)
        << c.ppi << " ppi, " << c.puntos << " pt, factor " << c.factor << ", design " << c.diseno;

  // A new combo assumes 96 ppi for both screen and design, so a 9-point font gives 16, as in the
  // first case.
  TComboBD c;
  EXPECT_EQ(c.PPIPantalla, 96);
  EXPECT_EQ(c.PPIDiseno, 96);
  QFont f = c.font();
  f.setPointSizeF(9);
  c.setFont(f);
  EXPECT_EQ(c.AlturaItem(), 16);
  c.addItem("x");
  QStyleOptionViewItem opcion;
  opcion.initFrom(&c);
  // The item delegate reports the same height, so the drop-down rows match AlturaItem.
  EXPECT_EQ(c.itemDelegate()->sizeHint(opcion, c.model()->index(0, 0)).height(), 16);
}

// Dark pixels (text) and the colour at the bottom-right corner of one drawn row.
struct Dibujo {
  // The x of the first column holding a pixel darker than mid-grey, or -1 when no column does.
  int primeraColumnaOscura = -1;
  QColor fondo;
};

// Paints one row onto a magenta 60 × 16 image, so any pixel left unpainted stays visible, then
// reads back the corner colour and the column where the text starts.
Dibujo DibujaFila(TComboBD& c, int indice, bool seleccionado) {
  QImage imagen(60, 16, QImage::Format_RGB32);
  imagen.fill(Qt::magenta);
  {
    // The painter is scoped so that it ends before the image is read.
    QPainter p(&imagen);
    c.DibujaItem(&p, indice, imagen.rect(), seleccionado);
  }
  Dibujo d;
  d.fondo = imagen.pixelColor(59, 15);
  // Scans column by column from the left and stops at the first column with a dark pixel.
  for (int x = 0; x < imagen.width() && d.primeraColumnaOscura < 0; ++x)
    for (int y = 0; y < imagen.height(); ++y)
      if (qGray(imagen.pixel(x, y)) < 128) {
        d.primeraColumnaOscura = x;
        break;
      }
  return d;
}

// DibujaItem fills the whole row with Base or Highlight and writes the text from the left edge. A
// negative index gets the fill but no text.
TEST(ComboBD, RowsAreFilledThenWrittenAtTheTopLeft) {
  TComboBD c;
  QPalette paleta = c.palette();
  paleta.setColor(QPalette::Base, Qt::white);
  paleta.setColor(QPalette::Text, Qt::black);
  paleta.setColor(QPalette::Highlight, QColor(0, 0, 200));
  paleta.setColor(QPalette::HighlightedText, Qt::white);
  c.setPalette(paleta);
  c.addItem("Wo");

  const Dibujo normal = DibujaFila(c, 0, false);
  EXPECT_EQ(normal.fondo, QColor(Qt::white));
  EXPECT_GE(normal.primeraColumnaOscura, 0);
  EXPECT_LE(normal.primeraColumnaOscura, 1) << "the text starts at the left edge, no margin";

  EXPECT_EQ(DibujaFila(c, 0, true).fondo, QColor(0, 0, 200));
  const Dibujo vacia = DibujaFila(c, -1, false);
  EXPECT_EQ(vacia.fondo, QColor(Qt::white));
  EXPECT_EQ(vacia.primeraColumnaOscura, -1) << "no text for a negative index";
}

}  // namespace
