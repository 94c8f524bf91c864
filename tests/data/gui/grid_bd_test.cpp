// TGridBD offscreen: binding a text table, linking detail controls by name, row changes,
// editing through controls and cells, saving to the file, sort keys and title clicks,
// summaries, the record-count label and the cell colours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/core/ram_table.h"
#include "data/gui/combo_bd.h"
#include "data/gui/edit_bd.h"
#include "data/gui/grid_bd.h"
#include "data/gui/simple_controls_bd.h"
#include "tests/support/test_support.h"

namespace {

using namespace bd;

// Columns in file order: ID 1, Nombre 2, Precio 3, Alta 4, Activo 5; the hidden one is 6.
const char* const kProductos =
    "ID(*int)\tNombre\tPrecio(real)\tAlta(date)\tActivo(bool)\r\n"
    "1\tCafé\t1,5\t31/12/1999\t1\r\n"
    "2\tagua\t10\t01/01/2000\t0\r\n"
    "3\tBollo\t9\t\t1\r\n";

// Test fixture that writes a text table into a fresh folder, loads it into a tTablaRAM and builds
// a window whose layout holds a TGridBD. The members are destroyed in reverse order, so the window
// and the grid it owns go before the table they point to. Any pending save from the grid's
// destruction therefore still finds the table.
struct Ventana {
  std::filesystem::path ruta;
  // The fixture owns the table; the grid only receives a pointer to it through AsignaTabla.
  std::unique_ptr<tTablaRAM> tabla;
  std::unique_ptr<QWidget> ventana;
  // The window owns this widget through its Qt parent, so the fixture keeps it as a plain pointer.
  TGridBD* grid = nullptr;

  // The default content is the product table. Tests pass their own text to get other field
  // layouts, or a header with no records.
  explicit Ventana(const std::string& contenido = kProductos) {
    ruta = prueba::CarpetaNueva("grid") / "productos.txt";
    prueba::EscribeFichero(ruta, contenido);
    // The table loads from disk at once (cargarYa), so the grid can bind to it immediately.
    tabla = std::make_unique<tTablaRAM>("t", ruta.string(), "", bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
    ventana = std::make_unique<QWidget>();
    // This object name is the one the save-failure message quotes: "Error guardando los cambios en
    // FormProductos".
    ventana->setObjectName("FormProductos");
    auto* disposicion = new QVBoxLayout(ventana.get());
    // Parented to the window and placed first in the layout. Controls added later become its
    // siblings, and the grid can then find them by object name.
    grid = new TGridBD(ventana.get());
    grid->setObjectName("GridProductos");
    disposicion->addWidget(grid);
  }
  template <class T>
  T* Anyade(const char* nombre) {
    auto* c = new T(ventana.get());
    c->setObjectName(nombre);
    ventana->layout()->addWidget(c);
    return c;
  }
  // Binds with automatic columns (-1, true), then Refresca fills the rows. conNumFila adds the "#"
  // column at position 1, which shifts every field one column right.
  void Enlaza(bool conNumFila = false) {
    grid->AsignaTabla(-1, tabla.get(), true, conNumFila);
    grid->Refresca();
  }
  // The texts of a column from top to bottom, joined by "|".
  std::string Columna(int c) const {
    std::string r;
    // Reads every row of the grid as shown, not the table. After a sort or a filter the order and
    // count follow the grid; for example, Nombre reads "Café|agua|Bollo" on load.
    for (int f = 0; f < grid->rowCount(); ++f) r += (f ? "|" : "") + grid->TextoCelda(f, c);
    return r;
  }
  std::string Linea(int n) const {
    const std::string texto = prueba::LeeFichero(ruta);
    std::size_t inicio = 0;
    // Each pass jumps past the next "\r\n" pair; the +2 skips both characters.
    for (int i = 0; i < n; ++i) inicio = texto.find("\r\n", inicio) + 2;
    // The length runs up to the next CRLF, so the line comes back without its terminator.
    return texto.substr(inicio, texto.find("\r\n", inicio) - inicio);
  }
};

// Matching ignores case on both sides, including non-ASCII letters: "bd_Año" links to "AÑO". Names
// with extra characters before the prefix, a non-digit between the prefix and "_", a doubled "_",
// or text after the field name do not link.
TEST(GridBD, LinkNamesFollowTheDbPrefixRule) {
  struct Caso {
    const char* control;
    const char* campo;
    bool vinculado;
  };
  // The rule: prefix db/bd, an optional whole number, "_", the field name ending the name.
  const Caso casos[] = {
      {"DB_Nombre", "nombre", true},
      {"bd2_nombre", "nombre", true},
      {"bd_precio", "Precio", true},
      {"bd007_Precio", "precio", true},
      {"dbx_nombre", "nombre", false},
      {"bdx_precio", "Precio", false},
      {"precio_bd", "Precio", false},
      {"bd_nombrex", "nombre", false},
      {"xbd_nombre", "nombre", false},
      {"bd-1_nombre", "nombre", false},
      {"bd_", "", false},
      {"bdnombre", "nombre", false},
      {"bd__nombre", "nombre", false},
      {"bd_Año", "AÑO", true},
  };
  // The control name and field go into the failure message, so a failing case can be told apart in
  // the loop.
  for (const Caso& c : casos)
    EXPECT_EQ(NombreVinculadoACampo(c.control, c.campo), c.vinculado) << c.control << " / " << c.campo;
}

TEST(GridBD, BindsATableWithAutomaticColumnsAndLinksControls) {
  Ventana v;
  // "DB_Nombre" and "bd2_nombre" both link to Nombre, which shows that one field can drive two
  // controls. "dbx_nombre" and "precio_bd" break the rule and stay unlinked.
  auto* nombre = v.Anyade<TEditBD>("DB_Nombre");
  auto* nombre2 = v.Anyade<TEditBD>("bd2_nombre");
  auto* noEnlazado = v.Anyade<TEditBD>("dbx_nombre");
  auto* alReves = v.Anyade<TEditBD>("precio_bd");
  auto* precio = v.Anyade<TEditBD>("bd_precio");
  auto* activo = v.Anyade<TCheckBoxBD>("bd_activo");
  // Linking happens while the table is bound, so every control above already exists when this
  // runs.
  v.Enlaza();

  EXPECT_EQ(nombre->GridVinculado, v.grid);
  EXPECT_EQ(nombre2->GridVinculado, v.grid);
  EXPECT_EQ(noEnlazado->GridVinculado, nullptr);
  EXPECT_EQ(alReves->GridVinculado, nullptr);
  EXPECT_EQ(precio->GridVinculado, v.grid);
  // The edit had no type of its own; binding copied the real type of Precio into it.
  EXPECT_EQ(precio->DataType, vtqReal) << "a linked edit takes its field's type";
  EXPECT_EQ(activo->GridVinculado, v.grid);

  ASSERT_EQ(v.grid->rowCount(), 3);
  // The indicator column is 0 and the five fields take columns 1 to 5, so the hidden row-index
  // column comes next at 6. Column 7 is hidden as well.
  EXPECT_EQ(v.grid->ColumnaOculta(), 6);
  EXPECT_TRUE(v.grid->isColumnHidden(6));
  EXPECT_TRUE(v.grid->isColumnHidden(7));
  // The indicator column, which holds the row pictures, is 12 pixels wide.
  EXPECT_EQ(v.grid->columnWidth(0), 12);
  EXPECT_EQ(v.Columna(6), "0|1|2") << "the hidden column holds the table row indexes";
  EXPECT_EQ(v.Columna(1), "1|2|3");
  EXPECT_EQ(v.Columna(2), "Café|agua|Bollo");
  // The file holds 1,5, 10 and 9, and all three show with two decimals and a decimal comma.
  EXPECT_EQ(v.Columna(3), "1,50|10,00|9,00") << "FormatosBD real format #,##0.00#####";
  // Bollo has no Alta date, and its cell stays empty instead of showing a default date.
  EXPECT_EQ(v.Columna(4), "31/12/1999|01/01/2000|");
  EXPECT_EQ(v.Columna(5), "1|0|1") << "Boolean cells keep the column's true and false texts";
  // Besides its text, the Boolean cell carries a check state taken from the value: 1 gives
  // Checked, 0 gives Unchecked.
  EXPECT_EQ(v.grid->item(0, 5)->checkState(), Qt::Checked);
  EXPECT_EQ(v.grid->item(1, 5)->checkState(), Qt::Unchecked);
  EXPECT_TRUE(v.grid->item(0, 5)->flags() & Qt::ItemIsUserCheckable);
  EXPECT_EQ(v.grid->horizontalHeaderItem(2)->text().toStdString(), "Nombre");
  // Automatic widths: 70 by default, 40 for Booleans, 240 for a text without a size.
  EXPECT_EQ(v.grid->columnWidth(1), 70);
  EXPECT_EQ(v.grid->columnWidth(2), 240);
  EXPECT_EQ(v.grid->columnWidth(5), 40);
  // The date column is not held to the 70 default; it grows to fit a whole date in the grid's
  // font.
  EXPECT_GE(v.grid->columnWidth(4), 70);
  EXPECT_GT(v.grid->columnWidth(4), v.grid->fontMetrics().horizontalAdvance("31/12/1999"))
      << "a date column shows whole dates";
  EXPECT_EQ(v.grid->horizontalHeaderItem(0)->text().toStdString(), "") << "the indicator column has no title";

  // The first row is current, its record in the detail controls.
  EXPECT_EQ(v.grid->FilaActual(), 0);
  // Binding made row 0 current and loaded Café into both linked Nombre edits.
  EXPECT_EQ(nombre->text().toStdString(), "Café");
  EXPECT_EQ(nombre2->text().toStdString(), "Café");
  EXPECT_TRUE(activo->isChecked());
  // The controls are enabled because the grid has a current row; the no-rows test shows the
  // opposite case.
  EXPECT_TRUE(nombre->isEnabled());
  EXPECT_EQ(v.grid->verticalHeader()->defaultSectionSize(), 18) << "2 × round(96 × 9 / 96)";
}

TEST(GridBD, TextColumnWidthsComeFromTheFieldSize) {
  struct Caso {
    int tamanyo;
    int ancho;
    bool izquierda;
  };
  // size × 10 clamped to 40..240 (240 when 0); left-aligned from 7 characters on.
  const Caso casos[] = {{0, 240, true}, {3, 40, false}, {6, 60, false}, {7, 70, true}, {30, 240, true}};
  for (const Caso& c : casos) {
    Ventana v;
    // Tamanyo is changed before binding, because the automatic columns read the field size when
    // they are built.
    v.tabla->Campos[v.tabla->IndiceCampo("Nombre")].Tamanyo = c.tamanyo;
    v.Enlaza();
    // Worked values: 3 gives 30, raised to 40; 6 gives 60; 30 gives 300, capped at 240; 0 counts
    // as unsized and gives 240.
    EXPECT_EQ(v.grid->columnWidth(2), c.ancho) << "size " << c.tamanyo;
    // Column 2 is Nombre. A size of 6 stays centred or right-aligned, while 7 is the first to
    // align left.
    EXPECT_EQ(bool(v.grid->InfoColumnas[2].Alineacion & Qt::AlignLeft), c.izquierda) << "size " << c.tamanyo;
  }
}

TEST(GridBD, RowNumberColumnAndRowFilter) {
  Ventana v;
  // With conNumFila, column 1 becomes "#", so Nombre moves to column 3.
  v.grid->AsignaTabla(-1, v.tabla.get(), /*automatico=*/true, /*conNumFila=*/true);
  // The filter gets table row indexes; refusing row 1 hides agua.
  v.grid->FiltroFilas = [](std::int32_t fila) { return fila != 1; };
  v.grid->Refresca();
  EXPECT_EQ(v.grid->horizontalHeaderItem(1)->text().toStdString(), "#");
  EXPECT_EQ(v.grid->InfoColumnas[1].Campo, kCampoNumFila);
  // The number shown is the table row index, not the display position: after the filter the rows
  // read 0 and 2, not 0 and 1.
  EXPECT_EQ(v.Columna(1), "0|2");
  EXPECT_EQ(v.Columna(3), "Café|Bollo");
  // FilasMostradas counts only the rows the filter let through.
  EXPECT_EQ(v.grid->FilasMostradas.Count(), 2);
  // The row-number column takes no edits.
  EXPECT_FALSE(v.grid->InfoColumnas[1].Editable);
}

TEST(GridBD, RecordCountLabelSpeaksItsLanguage) {
  struct Caso {
    const char* etiqueta;
    const char* texto;
  };
  // The suffix after EtqNumRegs picks the language; no suffix and "_sp" both give Spanish.
  const Caso casos[] = {{"EtqNumRegs", "3 registros"},
                        {"EtqNumRegs_sp", "3 registros"},
                        {"EtqNumRegs_ca", "3 registres"},
                        {"EtqNumRegs_en", "3 records"},
                        {"EtqNumRegs_fr", "3 enregistrements"}};
  for (const Caso& c : casos) {
    Ventana v;
    auto* etiqueta = v.Anyade<QLabel>(c.etiqueta);
    v.Enlaza();
    EXPECT_EQ(etiqueta->text().toStdString(), c.texto) << c.etiqueta;
  }
  // The plain label wins over the others.
  Ventana v;
  auto* ingles = v.Anyade<QLabel>("EtqNumRegs_en");
  // The plain label is found in lower case, so the name match ignores case. Because it is present,
  // the English label is left blank.
  auto* plana = v.Anyade<QLabel>("etqnumregs");
  v.Enlaza();
  EXPECT_EQ(plana->text().toStdString(), "3 registros");
  EXPECT_EQ(ingles->text().toStdString(), "");
}

TEST(GridBD, RowChangesLoadTheRecordAndSaveTheRowLeft) {
  Ventana v;
  auto* nombre = v.Anyade<TEditBD>("bd_nombre");
  std::vector<std::string> eventos;
  v.Enlaza();
  // The callbacks are set after Enlaza, so the first entry into row 0 made during binding is not
  // recorded.
  v.grid->AlSalirFila = [&](int f) { eventos.push_back("sale " + std::to_string(f)); };
  v.grid->AlEntrarFila = [&](int f) { eventos.push_back("entra " + std::to_string(f)); };
  // Receives the new and the old key as text; both are "1" here because the key was not edited.
  v.grid->AlGuardarRegistro = [&](const std::string& nueva, const std::string& vieja) {
    eventos.push_back("guarda " + nueva + "/" + vieja);
  };

  nombre->setText("Té");
  EXPECT_TRUE(v.grid->HayModificados());
  // The edit reached the grid cell at once, but the table still holds the old value until the row
  // is saved.
  EXPECT_EQ(v.grid->TextoCelda(0, 2), "Té") << "the cell follows the detail control";
  EXPECT_EQ(v.tabla->ValorStr(0, "Nombre"), "Café") << "nothing saved yet";

  // Moving to another row saves the row being left, before the new row loads.
  v.grid->setCurrentCell(2, 2);
  EXPECT_EQ(v.Linea(1), "1\tTé\t1,5\t31/12/1999\t1") << "leaving the row saved it";
  EXPECT_FALSE(v.grid->HayModificados());
  EXPECT_EQ(nombre->text().toStdString(), "Bollo");
  EXPECT_EQ(v.grid->FilaActual(), 2);
  // ClaveActual now holds the key of the new current record: Bollo's ID 3.
  EXPECT_EQ(v.grid->ClaveActual.Valores.at(0).Entero, 3);
  // The order is save, then leave, then enter. A handler on AlSalirFila therefore sees the row
  // already written.
  const std::vector<std::string> esperados = {"guarda 1/1", "sale 0", "entra 2"};
  EXPECT_EQ(eventos, esperados);
}

TEST(GridBD, SavingWritesTheFileLineAndAFailedSaveKeepsTheFlags) {
  Ventana v;
  auto* precio = v.Anyade<TEditBD>("bd_precio");
  v.Enlaza();
  precio->setText("2,75");
  ASSERT_TRUE(v.grid->HayModificados());
  // GuardaCambios writes without a row change. Reals go out as "2,75", in the file's own format.
  v.grid->GuardaCambios();
  EXPECT_EQ(v.Linea(1), "1\tCafé\t2,75\t31/12/1999\t1");
  EXPECT_FALSE(v.grid->HayModificados());
  // No message box was recorded during a save that succeeded.
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());

  // The file is gone: the save fails, says so and keeps the change pending.
  precio->setText("3");
  // With the file removed the write fails, and the edit of 3 stays pending.
  std::filesystem::remove(v.ruta);
  v.grid->GuardaCambios();
  // The table's own box first, then the grid's.
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 2u);
  const prueba::MensajeGrabado& m = prueba::Mensajes().mensajes[1];
  EXPECT_EQ(m.texto, "Error guardando los cambios en FormProductos");
  EXPECT_EQ(m.titulo, "Error");
  EXPECT_EQ(m.tipo, "error");
  // A failed save leaves the modified flag set, so a later save retries the same change.
  EXPECT_TRUE(v.grid->HayModificados());
  EXPECT_EQ(v.tabla->ValorRealIdx(0, v.tabla->IndiceCampo("Precio")), 2.75) << "the table kept its cell";

  // Back on disk, the pending change goes out with the next save.
  prueba::EscribeFichero(v.ruta, kProductos);
  v.grid->GuardaCambios();
  EXPECT_EQ(v.Linea(1), "1\tCafé\t3\t31/12/1999\t1");
  EXPECT_FALSE(v.grid->HayModificados());
}

TEST(GridBD, ClosingTheWindowSavesPendingChanges) {
  Ventana v;
  auto* nombre = v.Anyade<TEditBD>("bd_nombre");
  v.Enlaza();
  v.ventana->show();
  nombre->setText("Leche");
  // Closing the window that holds the grid writes the pending Leche edit to the file.
  v.ventana->close();
  EXPECT_EQ(v.Linea(1), "1\tLeche\t1,5\t31/12/1999\t1");
}

TEST(GridBD, DestroyingTheGridSavesPendingChanges) {
  Ventana v;
  auto* nombre = v.Anyade<TEditBD>("bd_nombre");
  v.Enlaza();
  nombre->setText("Zumo");
  // Qt removes a deleted child from its parent, so the window does not delete the grid again. The
  // table is still alive here for the save the destructor makes.
  delete v.grid;
  EXPECT_EQ(v.Linea(1), "1\tZumo\t1,5\t31/12/1999\t1");
}

TEST(GridBD, EditedCellsAreParsedIntoTheirField) {
  struct Caso {
    int columna;
    const char* texto;
    const char* celda;  // shown after the edit
    const char* linea;  // file line after saving
  };
  // Cell texts read with FormatosBD (decimal comma) and number extraction; the line is
  // written by the text-table writer (reals 0.##########, dates YYYY/MM/DD).
  const Caso casos[] = {
      {2, "Té verde", "Té verde", "1\tTé verde\t1,5\t31/12/1999\t1"},
      {3, "1.234,5", "1.234,50", "1\tCafé\t1234,5\t31/12/1999\t1"},
      {3, "unos 7,25 €", "7,25", "1\tCafé\t7,25\t31/12/1999\t1"},
      {4, "15/03/2021", "15/03/2021", "1\tCafé\t1,5\t2021/03/15\t1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    Ventana v;
    v.Enlaza();
    // Acts as the end of an in-place edit of row 0, the current row after binding. The text is
    // parsed into the column's field and the cell shows it formatted again.
    v.grid->TerminaEdicionCelda(0, c.columna, c.texto);
    EXPECT_EQ(v.grid->TextoCelda(0, c.columna), c.celda);
    EXPECT_TRUE(v.grid->HayModificados());
    v.grid->GuardaCambios();
    EXPECT_EQ(v.Linea(1), c.linea);
  }
  // A number that does not read changes nothing and the cell shows the value again.
  Ventana v;
  v.Enlaza();
  // "mucho" holds no number, so Precio keeps 1.5 and the cell goes back to "1,50".
  v.grid->TerminaEdicionCelda(0, 3, "mucho");
  EXPECT_EQ(v.grid->TextoCelda(0, 3), "1,50");
  EXPECT_FALSE(v.grid->HayModificados());
  // Only the current row takes edits.
  v.grid->TerminaEdicionCelda(1, 2, "otro");
  EXPECT_EQ(v.grid->TextoCelda(1, 2), "agua");
  EXPECT_FALSE(v.grid->HayModificados());
}

TEST(GridBD, EditingACellWithTheKeyboard) {
  Ventana v;
  auto* nombre = v.Anyade<TEditBD>("bd_nombre");
  v.Enlaza();
  v.ventana->show();
  // The window must be active and the grid focused so that the editor opened by edit() takes
  // keyboard focus.
  QApplication::setActiveWindow(v.ventana.get());
  v.grid->setFocus();
  v.grid->setCurrentCell(0, 2);
  v.grid->edit(v.grid->model()->index(0, 2));
  // The text column opens a plain QLineEdit, which becomes the focus widget.
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text().toStdString(), "Café");
  editor->selectAll();
  QTest::keyClicks(editor, "Mate");
  QTest::keyClick(editor, Qt::Key_Return);
  // Qt commits and closes the editor through queued events, so they have to be processed before
  // the cell is read.
  QCoreApplication::processEvents();  // the view commits and closes the editor queued
  EXPECT_EQ(v.grid->TextoCelda(0, 2), "Mate");
  EXPECT_EQ(nombre->text().toStdString(), "Mate") << "the linked control follows the cell";
  // Moving to row 1 saves row 0, which writes Mate to the first record.
  v.grid->setCurrentCell(1, 2);
  EXPECT_EQ(v.Linea(1), "1\tMate\t1,5\t31/12/1999\t1");
}

TEST(GridBD, ToggledCheckBoxesStoreTheirBoolean) {
  Ventana v;
  auto* activo = v.Anyade<TCheckBoxBD>("bd_activo");
  v.Enlaza();
  // Changing the check state alone sets the cell text to the false text "0", unchecks the linked
  // box and marks the row modified.
  v.grid->item(0, 5)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(v.grid->TextoCelda(0, 5), "0");
  EXPECT_FALSE(activo->isChecked());
  EXPECT_TRUE(v.grid->HayModificados());
  v.grid->GuardaCambios();
  EXPECT_EQ(v.Linea(1), "1\tCafé\t1,5\t31/12/1999\t0");

  // A Boolean column with a format shows its texts instead of a check box.
  Ventana w;
  // Manual columns: the only column defined is Activo at 1, with the format "Sí\nNo". The part
  // before the newline is the true text and the part after it the false text.
  w.grid->AsignaTabla(5, w.tabla.get(), /*automatico=*/false, /*conNumFila=*/false);
  w.grid->DefineColumna(1, w.tabla->IndiceCampo("Activo"), tTipoEditorGrid::Edicion, "Sí\nNo");
  w.grid->Refresca();
  EXPECT_FALSE(w.grid->InfoColumnas[1].Casilla);
  // Values 1, 0, 1 show as Sí, No, Sí, because a formatted Boolean column is not a check box.
  EXPECT_EQ(w.Columna(1), "Sí|No|Sí");
  // Typing the false text stores the value 0, and the file line ends in 0.
  w.grid->TerminaEdicionCelda(0, 1, "No");
  w.grid->GuardaCambios();
  EXPECT_EQ(w.Linea(1), "1\tCafé\t1,5\t31/12/1999\t0");
}

TEST(GridBD, FailuresRaiseTheirMessages) {
  Ventana v;
  v.Enlaza();
  try {
    // Column 0 is the indicator column. PonTitulo rejects it and throws EQuz with the message that
    // columns start at 1.
    v.grid->PonTitulo(0, "x", false);
    ADD_FAILURE() << "no exception";
  } catch (const EQuz& e) {
    EXPECT_STREQ(e.what(), "Error en índice de columna. Normalmente deberán comenzar en 1, no en 0.");
  }

  // A null Nombre in record 1 makes loading that record into the controls throw, and the message
  // names the field.
  v.tabla->Registros[1].Celdas[v.tabla->IndiceCampo("Nombre")].AsignaNulo();
  try {
    v.grid->CargaControles(1, nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const EQuz& e) {
    EXPECT_STREQ(e.what(), "variant nulo cargando campo <Nombre>");
  }

  // In read-only mode an explicit save throws instead of writing. The flag is cleared again
  // afterwards so the next case can run.
  v.grid->SoloLectura = true;
  try {
    v.grid->GuardaCambios();
    ADD_FAILURE() << "no exception";
  } catch (const EQuz& e) {
    EXPECT_STREQ(e.what(), "Intento de guardar cambios en tabla de solo lectura");
  }
  v.grid->SoloLectura = false;

  // Without key fields, changing row cannot name the record it leaves or enters, so moving to row
  // 2 throws.
  v.tabla->CamposClave.clear();
  try {
    v.grid->setCurrentCell(2, 1);
    ADD_FAILURE() << "no exception";
  } catch (const EQuz& e) {
    EXPECT_STREQ(e.what(), "GridBD: no hay campo clave");
  }
}

TEST(GridBD, SortKeysDropTheEmptyOnes) {
  struct Caso {
    const char* nombre;
    tClavesOrden entrada;
    tClavesOrden esperado;
  };
  // A default tClaveOrden fills the slots freed when empty keys are dropped.
  const tClaveOrden vacia{};
  // A key is dropped when its direction is Ninguno or its column is -1 or 0. The keys left move
  // forward in order, and the empty slots go to the end of the four.
  const Caso casos[] = {
      {"(2,none),(4,asc) keeps only 4",
       {{{2, tSentidoOrden::Ninguno},
         {4, tSentidoOrden::Ascendente},
         {-1, tSentidoOrden::Ninguno},
         {-1, tSentidoOrden::Ninguno}}},
       {{{4, tSentidoOrden::Ascendente}, vacia, vacia, vacia}}},
      {"two empty keys in a row are both dropped",
       {{{1, tSentidoOrden::Ninguno},
         {2, tSentidoOrden::Ninguno},
         {3, tSentidoOrden::Descendente},
         {5, tSentidoOrden::Ascendente}}},
       {{{3, tSentidoOrden::Descendente}, {5, tSentidoOrden::Ascendente}, vacia, vacia}}},
      {"a key without a column",
       {{{-1, tSentidoOrden::Ascendente},
         {2, tSentidoOrden::Ascendente},
         {0, tSentidoOrden::Descendente},
         {4, tSentidoOrden::Descendente}}},
       {{{2, tSentidoOrden::Ascendente}, {4, tSentidoOrden::Descendente}, vacia, vacia}}},
  };
  for (const Caso& c : casos) EXPECT_EQ(CompactaClaves(c.entrada), c.esperado) << c.nombre;
}

TEST(GridBD, TitleClicksMoveTheKeys) {
  const tClaveOrden vacia{};
  // Clicking column 5 while 3 is first moves 5 to the front and gives it the direction of the
  // former first key (ascending). The rest keep their order.
  tClavesOrden claves{{{3, tSentidoOrden::Ascendente}, {5, tSentidoOrden::Descendente}, vacia, vacia}};
  claves = ClavesTrasClic(claves, 5);
  EXPECT_EQ(claves, (tClavesOrden{{{5, tSentidoOrden::Ascendente}, {3, tSentidoOrden::Ascendente}, vacia, vacia}}));
  // A click on the column that is already first only flips its direction, here to descending; the
  // next click flips it back to ascending.
  claves = ClavesTrasClic(claves, 5);
  EXPECT_EQ(claves, (tClavesOrden{{{5, tSentidoOrden::Descendente}, {3, tSentidoOrden::Ascendente}, vacia, vacia}}));
  claves = ClavesTrasClic(claves, 5);
  EXPECT_EQ(claves[0], (tClaveOrden{5, tSentidoOrden::Ascendente}));
  // At most four keys remain.
  claves = {{{1, tSentidoOrden::Ascendente},
             {2, tSentidoOrden::Ascendente},
             {3, tSentidoOrden::Ascendente},
             {4, tSentidoOrden::Ascendente}}};
  // Four keys are full. A new column enters first and the last key, 4, falls off.
  EXPECT_EQ(ClavesTrasClic(claves, 6), (tClavesOrden{{{6, tSentidoOrden::Ascendente},
                                                      {1, tSentidoOrden::Ascendente},
                                                      {2, tSentidoOrden::Ascendente},
                                                      {3, tSentidoOrden::Ascendente}}}));
  // A column that is already a key moves to the front, and the others close the gap in order.
  EXPECT_EQ(ClavesTrasClic(claves, 3), (tClavesOrden{{{3, tSentidoOrden::Ascendente},
                                                      {1, tSentidoOrden::Ascendente},
                                                      {2, tSentidoOrden::Ascendente},
                                                      {4, tSentidoOrden::Ascendente}}}));

  // The first click on a grid without keys sorts ascending, so the next one can toggle.
  EXPECT_EQ(ClavesTrasClic(tClavesOrden{}, 2), (tClavesOrden{{{2, tSentidoOrden::Ascendente}, vacia, vacia, vacia}}));

  // The arrow shows the direction and the subscript shows the slot number, from 1 to 4.
  EXPECT_EQ(TituloConOrden("Nombre", {{{2, tSentidoOrden::Ascendente}, vacia, vacia, vacia}}, 2), "↑₁ Nombre");
  EXPECT_EQ(
      TituloConOrden("Precio", {{{2, tSentidoOrden::Ascendente}, {3, tSentidoOrden::Descendente}, vacia, vacia}}, 3),
      "↓₂ Precio");
  // The number is the slot, not a count of keys: column 4 sits in the fourth slot behind two empty
  // ones and shows ₄.
  EXPECT_EQ(TituloConOrden("Alta", {{{2, tSentidoOrden::Ascendente}, vacia, vacia, {4, tSentidoOrden::Ascendente}}}, 4),
            "↑₄ Alta");
  // A column that is not among the keys keeps its bare title.
  EXPECT_EQ(TituloConOrden("Alta", {{{2, tSentidoOrden::Ascendente}, vacia, vacia, vacia}}, 4), "Alta");
}

TEST(GridBD, SortsRowsByKindAndByHeaderClicks) {
  Ventana v;
  auto* nombre = v.Anyade<TEditBD>("bd_nombre");
  v.Enlaza();
  v.ventana->show();
  // agua is row 1 before sorting, so the test can see the current record follow its row.
  v.grid->setCurrentCell(1, 2);  // agua
  v.grid->PonOrden(2, tSentidoOrden::Ascendente);
  // Sorting puts agua, Bollo and Café in that order even though "a" is lower case and "é" has an
  // accent.
  EXPECT_EQ(v.Columna(2), "agua|Bollo|Café") << "texts ignoring case and accents";
  EXPECT_EQ(v.grid->horizontalHeaderItem(2)->text().toStdString(), "↑₁ Nombre");
  EXPECT_EQ(v.grid->FilaActual(), 0) << "the current record moved with its row";
  EXPECT_EQ(nombre->text().toStdString(), "agua");
  // The hidden column now reads 1, 2, 0: the table row indexes follow their rows.
  EXPECT_EQ(v.Columna(6), "1|2|0");

  v.grid->PonOrden(3, tSentidoOrden::Ascendente);
  // As text, "10,00" would sort before "9,00"; by value the order is 1.5, 9, 10.
  EXPECT_EQ(v.Columna(3), "1,50|9,00|10,00") << "reals by value, not by text";
  v.grid->PonOrden(4, tSentidoOrden::Descendente);
  // Descending dates put the empty date last, since an empty date sorts below every date.
  EXPECT_EQ(v.Columna(4), "01/01/2000|31/12/1999|") << "dates by year, month, day";
  v.grid->PonOrden(1, tSentidoOrden::Descendente);
  // After these calls ID is the first key, which is why the header click below shows ID in slot 2
  // with a descending arrow.
  EXPECT_EQ(v.Columna(1), "3|2|1");

  // A real click on the title of column 2, then a second one.
  QHeaderView* cabecera = v.grid->horizontalHeader();
  // A point in the middle of section 2, so the click lands on Nombre's title in the header
  // viewport.
  const QPoint centro(cabecera->sectionViewportPosition(2) + cabecera->sectionSize(2) / 2, cabecera->height() / 2);
  QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {}, centro);
  // The first key was ID descending. Nombre takes its place and its direction, and ID moves to
  // slot 2.
  EXPECT_EQ(v.grid->ClavesOrden[0], (tClaveOrden{2, tSentidoOrden::Descendente}))
      << "takes over the first key's direction";
  EXPECT_EQ(v.grid->ClavesOrden[1], (tClaveOrden{1, tSentidoOrden::Descendente}));
  EXPECT_EQ(v.Columna(2), "Café|Bollo|agua");
  EXPECT_EQ(cabecera->model()->headerData(1, Qt::Horizontal).toString().toStdString(), "↓₂ ID");
  // A second click on the same column flips Nombre to ascending.
  QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {}, centro);
  EXPECT_EQ(v.Columna(2), "agua|Bollo|Café");
  EXPECT_EQ(v.grid->horizontalHeaderItem(2)->text().toStdString(), "↑₁ Nombre");

  // Keys stay over a reload.
  v.grid->Refresca();
  EXPECT_EQ(v.Columna(2), "agua|Bollo|Café");
}

TEST(GridBD, ComparaFechasTextoOrdersByYearMonthDay) {
  struct Caso {
    const char* a;
    const char* b;
    int signo;
  };
  // An empty text sorts before any date. Dates compare by year, then month, then day, so 15/02
  // comes before 14/03. A time breaks ties, and a date without a time comes first.
  const Caso casos[] = {
      {"31/12/1999", "01/01/2000", -1},
      {"01/01/2000", "31/12/1999", 1},
      {"", "01/01/2000", -1},
      {"01/01/2000", "", 1},
      {"", "", 0},
      {"1/1/2000", "31/12/99", 0},
      {"15/02/2020", "14/03/2020", -1},
      {"15/03/2020", "14/03/2020", 1},
      {"14/03/2020", "14/03/2020", 0},
      {"14/03/2020 10:00", "14/03/2020 09:00", 1},
      {"14/03/2020", "14/03/2020 09:00", -1},
  };
  for (const Caso& c : casos) {
    const int r = ComparaFechasTexto(c.a, c.b);
    // Only the sign of the result is checked: (r > 0) - (r < 0) turns any value into -1, 0 or 1.
    EXPECT_EQ((r > 0) - (r < 0), c.signo) << "'" << c.a << "' vs '" << c.b << "'";
  }
}

TEST(GridBD, HighlightColourMovesAwayFromTheLuma) {
  struct Caso {
    int color;
    int esperado;
  };
  // 0xBBGGRR; Y = 0.3 R + 0.59 G + 0.11 B to the nearest.
  const Caso casos[] = {
      {0xFFFFFF, 0xDCDCDC},  // Y 255: -35
      {0x000000, 0x232323},  // Y 0: +35
      {0x7F7F7F, 0xA2A2A2},  // Y 127: +35
      {0x808080, 0x5D5D5D},  // Y 128: -35
      {0x0000FF, 0x2323FF},  // pure red, Y 76: red clamped at 255
      {0xFFFF00, 0xDCDC00},  // cyan, Y 179: red clamped at 0
      {0xF0FBFF, 0xCDD8DC},  // the cream alternate colour, Y 251
  };
  for (const Caso& c : casos) EXPECT_EQ(ColorResaltado(c.color), c.esperado) << std::hex << c.color;
}

TEST(GridBD, CellColoursAlternateAndHighlightEditableCells) {
  Ventana v;
  v.Enlaza();
  // The table is bound again with the row-number column, so Nombre moves to column 2 and column 1
  // holds the non-editable row numbers.
  v.grid->AsignaTabla(-1, v.tabla.get(), /*automatico=*/true, /*conNumFila=*/true);
  v.grid->Refresca();
  v.grid->setCurrentCell(0, 2);
  int fuente = 0, fondo = 0;
  // Row 1, the second data row, takes the cream alternate colour, and row 2 the grid background.
  v.grid->ColoresCelda(1, 2, fuente, fondo);
  EXPECT_EQ(fondo, 0xF0FBFF) << "second data row";
  v.grid->ColoresCelda(2, 2, fuente, fondo);
  EXPECT_EQ(fondo, v.grid->ColorFondoGrid());
  int resaltado = 0;
  // In the current row 0 the row-number cell is not editable, so its background is the plain one.
  // That background is kept as the base for the highlight check.
  v.grid->ColoresCelda(0, 1, fuente, resaltado);  // row number: not editable
  v.grid->ColoresCelda(0, 2, fuente, fondo);
  // An editable cell in the current row gets ColorResaltado of the base colour.
  EXPECT_EQ(fondo, ColorResaltado(resaltado));
  // The event hook can set both colours. It changes them only for row 2, column 3 and returns true
  // in every case.
  v.grid->ColoresCeldaEvento = [](int fila, std::int32_t columna, int& f, int& c) {
    if (fila == 2 && columna == 3) {
      f = 0x0000FF;
      c = 0x00FFFF;
    }
    return true;
  };
  v.grid->ColoresCelda(2, 3, fuente, fondo);
  EXPECT_EQ(fuente, 0x0000FF);
  EXPECT_EQ(fondo, 0x00FFFF);
  v.grid->SoloLectura = true;
  v.grid->ColoresCelda(0, 2, fuente, fondo);
  // Once the grid is read-only the editable cell in the current row keeps its base colour.
  EXPECT_EQ(fondo, resaltado) << "no highlight in a read-only grid";
}

TEST(GridBD, SummariesFollowTheRowsAndTheEdits) {
  Ventana v;
  auto* cuenta = v.Anyade<QLabel>("LblCuenta");
  auto* suma = v.Anyade<QLabel>("LblSuma");
  auto* media = v.Anyade<QLabel>("LblMediaID");
  auto* maximo = v.Anyade<QLabel>("LblMax");
  auto* minimo = v.Anyade<QLabel>("LblMin");
  auto* precio = v.Anyade<TEditBD>("bd_precio");
  // Binding without Refresca lets the summaries be set first. The next Refresca then fills their
  // labels.
  v.grid->AsignaTabla(-1, v.tabla.get(), /*automatico=*/true, /*conNumFila=*/false);
  const std::int32_t cPrecio = v.tabla->IndiceCampo("Precio");
  const std::int32_t cID = v.tabla->IndiceCampo("ID");
  // Each entry holds the label, the first field, the second field (-1 when none), the kind, the
  // format, and the format used when the count is 1.
  v.grid->Resumenes = {{cuenta, -1, -1, tTipoResumen::Cuenta, "#0 filas", "#0 fila"},
                       {suma, cPrecio, -1, tTipoResumen::Suma, "0.00", ""},
                       {media, cID, -1, tTipoResumen::Media, "0", ""},
                       {maximo, cPrecio, -1, tTipoResumen::Maximo, "0.00", ""},
                       {minimo, cPrecio, -1, tTipoResumen::Minimo, "0.00", ""}};
  v.grid->Refresca();
  EXPECT_EQ(cuenta->text().toStdString(), "3 filas");
  // The real format writes 20.5 with a decimal comma, as "20,50".
  EXPECT_EQ(suma->text().toStdString(), "20,50");  // 1.5 + 10 + 9
  EXPECT_EQ(media->text().toStdString(), "2");     // (1 + 2 + 3) / 3
  EXPECT_EQ(maximo->text().toStdString(), "10,00");
  EXPECT_EQ(minimo->text().toStdString(), "1,50");

  // An edit of the current row counts before it is saved.
  precio->setText("20");
  EXPECT_EQ(suma->text().toStdString(), "39,00");
  EXPECT_EQ(maximo->text().toStdString(), "20,00");

  // Only table row 2 passes the filter. The count of one picks the second format, "#0 fila".
  v.grid->FiltroFilas = [](std::int32_t f) { return f == 2; };
  v.grid->Refresca();
  EXPECT_EQ(cuenta->text().toStdString(), "1 fila") << "a count of one uses the second format";
}

TEST(GridBD, SummaryValues) {
  // X is empty in the second record; the average below counts it as 0.
  Ventana v("ID(*int)\tN(int)\tX(real)\r\n1\t1\t1\r\n2\t2\t\r\n3\t2\t4\r\n4\t4\t-2\r\n");
  v.Enlaza();
  const std::int32_t cN = v.tabla->IndiceCampo("N");
  const std::int32_t cX = v.tabla->IndiceCampo("X");
  const std::int32_t cID = v.tabla->IndiceCampo("ID");
  // Calls CalculaResumen directly with no label; c2 is used only by the two-field kinds.
  auto resumen = [&](tTipoResumen tipo, std::int32_t c1, std::int32_t c2 = -1) {
    return v.grid->CalculaResumen({nullptr, c1, c2, tipo, "", ""});
  };
  // N: 1 2 2 4, sum 9, average 2.25 -> 2; ID: 1..4, average 2.5 -> 2 (ties to even).
  EXPECT_EQ(resumen(tTipoResumen::Cuenta, -1).Entero, 4);
  EXPECT_EQ(resumen(tTipoResumen::Suma, cN).Entero, 9);
  // The average of an integer field stays an integer (vtqInt), rounded to the nearest.
  EXPECT_EQ(resumen(tTipoResumen::Media, cN).Tipo, vtqInt);
  EXPECT_EQ(resumen(tTipoResumen::Media, cN).Entero, 2);
  EXPECT_EQ(resumen(tTipoResumen::Media, cID).Entero, 2);
  EXPECT_DOUBLE_EQ(resumen(tTipoResumen::Media, cX).Doble, 0.75);  // (1 + 0 + 4 - 2) / 4
  EXPECT_EQ(resumen(tTipoResumen::Media, cX).Tipo, vtqReal);
  // SumaDos adds the two fields' sums: N gives 9 and ID gives 1 + 2 + 3 + 4 = 10, so 19.
  // Diferencia takes 9 - 10 = -1.
  EXPECT_EQ(resumen(tTipoResumen::SumaDos, cN, cID).ComoEntero(), 19);
  EXPECT_EQ(resumen(tTipoResumen::Diferencia, cN, cID).ComoEntero(), -1);

  // Nulls (the current row, whose record is in the cache, is the last): a null first value
  // gives way to any other, later nulls are skipped.
  v.grid->setCurrentCell(3, 1);
  v.tabla->Registros[0].Celdas[cX].AsignaNulo();
  v.tabla->Registros[2].Celdas[cX].AsignaNulo();
  // Rows 0 and 2 are null, row 1 is the empty cell read as 0, and row 3 is -2. That gives a
  // maximum of 0 and a minimum of -2.
  EXPECT_DOUBLE_EQ(resumen(tTipoResumen::Maximo, cX).Doble, 0.0);
  EXPECT_DOUBLE_EQ(resumen(tTipoResumen::Minimo, cX).Doble, -2.0);
  v.tabla->Registros[1].Celdas[cX].AsignaNulo();
  // With row 1 also null, -2 is the only value left, so it is both the maximum and the minimum.
  EXPECT_DOUBLE_EQ(resumen(tTipoResumen::Maximo, cX).Doble, -2.0);
  EXPECT_DOUBLE_EQ(resumen(tTipoResumen::Minimo, cX).Doble, -2.0);
  EXPECT_DOUBLE_EQ(resumen(tTipoResumen::Suma, cX).Doble, -2.0) << "nulls add 0";

  // With every row filtered out, even a sum over the real field X comes back as a vtqInt 0.
  v.grid->FiltroFilas = [](std::int32_t) { return false; };
  v.grid->Refresca();
  EXPECT_EQ(resumen(tTipoResumen::Suma, cN).Tipo, vtqInt);
  EXPECT_EQ(resumen(tTipoResumen::Suma, cN).Entero, 0);
  EXPECT_EQ(resumen(tTipoResumen::Suma, cX).Entero, 0) << "a vtqInt 0 without rows";
}

// N and X both hold 1, 2, 4, 4: an average of 2.75, where rounding and truncation part.
// An integer field's average is the nearest integer (3); a real one keeps 2.75 and its
// format rounds half away from zero at the last placeholder.
TEST(GridBD, AverageTextInEachFormat) {
  struct Caso {
    const char* campo;
    const char* formato;
    const char* texto;
  };
  const Caso casos[] = {
      {"N", "", "3"},       {"N", "0", "3"},         {"N", "0.00", "3,00"},    {"N", "#,##0", "3"},
      {"X", "", "2,75"},    {"X", "0", "3"},         {"X", "0.0", "2,8"},      {"X", "0.00", "2,75"},
      {"X", "0.000", "2,750"}, {"X", "#.#", "2,8"}, {"X", "#,##0.00 €", "2,75 €"},
  };
  // N and X hold the same values, 1, 2, 4, 4, so the same average of 2.75 is tested once as an
  // integer field and once as a real field.
  Ventana v("ID(*int)\tN(int)\tX(real)\r\n1\t1\t1\r\n2\t2\t2\r\n3\t4\t4\r\n4\t4\t4\r\n");
  std::vector<QLabel*> etiquetas;
  v.grid->AsignaTabla(-1, v.tabla.get(), /*automatico=*/true, /*conNumFila=*/false);
  for (const Caso& c : casos) {
    // Every label gets the same name. Each one reaches its summary by pointer, pushed in the same
    // order as the cases, so etiquetas[i] belongs to casos[i].
    etiquetas.push_back(v.Anyade<QLabel>("LblMedia"));
    v.grid->Resumenes.push_back(
        {etiquetas.back(), v.tabla->IndiceCampo(c.campo), -1, tTipoResumen::Media, c.formato, ""});
  }
  v.grid->Refresca();
  for (std::size_t i = 0; i < std::size(casos); ++i)
    EXPECT_EQ(etiquetas[i]->text().toStdString(), casos[i].texto)
        << "average of " << casos[i].campo << ", format '" << casos[i].formato << "'";
}

// Fijo(int) 1, 2, 4, 4 sums 11; Extra(real) 0.5, 1.25, 2, 3 sums 6.75. The summaries over both
// fields follow an edit of the second one, from a linked control or from its cell.
TEST(GridBD, TwoFieldSummariesFollowAnEditOfTheSecondField) {
  // Fijo sums 11 and Extra sums 6.75, so SumaDos is 11 + 6.75 = 17.75 and Diferencia is 11 - 6.75
  // = 4.25.
  Ventana v("ID(*int)\tFijo(int)\tExtra(real)\r\n1\t1\t0,5\r\n2\t2\t1,25\r\n3\t4\t2\r\n4\t4\t3\r\n");
  auto* sumaDos = v.Anyade<QLabel>("LblSumaDos");
  auto* diferencia = v.Anyade<QLabel>("LblDiferencia");
  auto* extra = v.Anyade<TEditBD>("bd_extra");
  v.grid->AsignaTabla(-1, v.tabla.get(), /*automatico=*/true, /*conNumFila=*/false);
  const std::int32_t cFijo = v.tabla->IndiceCampo("Fijo");
  const std::int32_t cExtra = v.tabla->IndiceCampo("Extra");
  v.grid->Resumenes = {{sumaDos, cFijo, cExtra, tTipoResumen::SumaDos, "0.00", ""},
                       {diferencia, cFijo, cExtra, tTipoResumen::Diferencia, "0.00", ""}};
  v.grid->Refresca();
  EXPECT_EQ(sumaDos->text().toStdString(), "17,75");
  EXPECT_EQ(diferencia->text().toStdString(), "4,25");

  // The edit of the first row counts at once: Extra becomes 10.5 + 1.25 + 2 + 3 = 16.75, so
  // SumaDos is 27.75 and Diferencia is 11 - 16.75 = -5.75.
  extra->setText("10,5");  // first row: Extra sums 16.75
  EXPECT_EQ(sumaDos->text().toStdString(), "27,75");
  EXPECT_EQ(diferencia->text().toStdString(), "-5,75");

  // Moving to row 1 saves the first row's 10,5. Row 1 must be current for the cell edit below to
  // be taken.
  v.grid->setCurrentCell(1, 1);
  const int columnaExtra = 3;  // ID 1, Fijo 2, Extra 3
  // Extra becomes 10.5 + 0 + 2 + 3 = 15.5, so SumaDos is 26.5 and Diferencia is -4.5.
  v.grid->TerminaEdicionCelda(1, columnaExtra, "0");  // second row: Extra sums 15.5
  EXPECT_EQ(sumaDos->text().toStdString(), "26,50");
  EXPECT_EQ(diferencia->text().toStdString(), "-4,50");
}

// Rows added to or deleted from the table count once the grid reloads.
TEST(GridBD, SummariesAfterAddingAndDeletingRows) {
  // N holds 1, 2, 4: a sum of 7, an average of 2.33 shown as 2, a maximum of 4 and a minimum of 1.
  Ventana v("ID(*int)\tN(int)\r\n1\t1\r\n2\t2\r\n3\t4\r\n");
  auto* cuenta = v.Anyade<QLabel>("LblCuenta");
  auto* suma = v.Anyade<QLabel>("LblSuma");
  auto* media = v.Anyade<QLabel>("LblMedia");
  auto* maximo = v.Anyade<QLabel>("LblMax");
  auto* minimo = v.Anyade<QLabel>("LblMin");
  v.grid->AsignaTabla(-1, v.tabla.get(), /*automatico=*/true, /*conNumFila=*/false);
  const std::int32_t cN = v.tabla->IndiceCampo("N");
  v.grid->Resumenes = {{cuenta, -1, -1, tTipoResumen::Cuenta, "0", ""},
                       {suma, cN, -1, tTipoResumen::Suma, "0", ""},
                       {media, cN, -1, tTipoResumen::Media, "0", ""},
                       {maximo, cN, -1, tTipoResumen::Maximo, "0", ""},
                       {minimo, cN, -1, tTipoResumen::Minimo, "0", ""}};
  v.grid->Refresca();
  auto textos = [&] {
    std::string r;
    // Joins the five label texts with spaces, in the order count, sum, average, maximum, minimum.
    for (QLabel* l : {cuenta, suma, media, maximo, minimo}) r += (r.empty() ? "" : " ") + l->text().toStdString();
    return r;
  };
  EXPECT_EQ(textos(), "3 7 2 4 1");  // 7 / 3 = 2.33

  tVariantQuzList nueva;
  // The values go to the fields in the order named: ID 4 and N 4. A result of 0 or more means the
  // row was added.
  nueva.Anyade(tVariantQuz::DesdeEntero(4));
  nueva.Anyade(tVariantQuz::DesdeEntero(4));
  ASSERT_GE(v.tabla->InsertaRegistro({"ID", "N"}, nueva, /*aDisco=*/true), 0);
  // Changes to the table reach the grid and the summaries only through Refresca.
  v.grid->Refresca();
  EXPECT_EQ(textos(), "4 11 3 4 1") << "1 2 4 4: 2.75 to the nearest";

  // Deleting record 0 removes N 1, which leaves 2, 4, 4: a sum of 10, an average of 3.33 shown as
  // 3, and a minimum of 2.
  ASSERT_TRUE(v.tabla->BorraRegistro(0, /*deDisco=*/true));
  v.grid->Refresca();
  EXPECT_EQ(textos(), "3 10 3 4 2") << "2 4 4: 3.33";
  ASSERT_TRUE(v.tabla->BorraRegistro(0, /*deDisco=*/true));
  ASSERT_TRUE(v.tabla->BorraRegistro(0, /*deDisco=*/true));
  ASSERT_TRUE(v.tabla->BorraRegistro(0, /*deDisco=*/true));
  // Three more deletions leave no rows at all.
  v.grid->Refresca();
  EXPECT_EQ(cuenta->text().toStdString(), "0");
  EXPECT_EQ(suma->text().toStdString(), "0");
  EXPECT_EQ(media->text().toStdString(), "0");
  // Count, sum and average fall back to 0 when there are no rows, but the extremes have no value
  // and their labels stay blank.
  EXPECT_EQ(maximo->text().toStdString(), "") << "no row, no maximum";
  EXPECT_EQ(minimo->text().toStdString(), "");
}

TEST(GridBD, NoRowsClearsAndDisablesTheControls) {
  Ventana v("ID(*int)\tNombre\r\n");
  auto* nombre = v.Anyade<TEditBD>("bd_nombre");
  auto* etiqueta = v.Anyade<QLabel>("EtqNumRegs_en");
  // The text is set before binding, so the test can see that binding an empty table clears it.
  nombre->setText("resto");
  v.Enlaza();
  EXPECT_EQ(v.grid->rowCount(), 0);
  // With no rows there is no current row, and FilaActual returns -1.
  EXPECT_EQ(v.grid->FilaActual(), -1);
  EXPECT_EQ(nombre->text().toStdString(), "");
  EXPECT_FALSE(nombre->isEnabled());
  // Even with no rows the label is written, in English here because of the "_en" suffix.
  EXPECT_EQ(etiqueta->text().toStdString(), "0 records");
  v.grid->GuardaCambios();  // nothing to save, no box
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
}

TEST(GridBD, ASaveThatFindsItsLineMovedReloadsTheTable) {
  Ventana v;
  auto* nombre = v.Anyade<TEditBD>("bd_nombre");
  v.Enlaza();
  v.grid->setCurrentCell(2, 2);  // Bollo, row 2
  // Another program put a line before it.
  prueba::EscribeFichero(v.ruta, std::string(kProductos) + "");
  std::string texto = kProductos;
  texto.insert(texto.find("3\tBollo"), "9\tPan\t1\t\t0\r\n");
  prueba::EscribeFichero(v.ruta, texto);
  nombre->setText("Bollos");
  v.grid->GuardaCambios();
  EXPECT_EQ(v.Linea(4), "3\tBollos\t9\t\t1");
  EXPECT_EQ(v.grid->rowCount(), 4) << "reloaded from the file";
  EXPECT_EQ(v.Columna(2), "Café|agua|Pan|Bollos");
  EXPECT_EQ(v.grid->FilaActual(), 3) << "the same record is current again";
  EXPECT_EQ(nombre->text().toStdString(), "Bollos");
}

}  // namespace

namespace {

using namespace bd;

TEST(GridBD, IntegerCellsEditThroughTheirOwnTEditBD) {
  Ventana v;
  std::vector<std::string> claves;
  v.Enlaza();
  v.grid->AlGuardarRegistro = [&](const std::string& nueva, const std::string& vieja) {
    claves.push_back(nueva + "/" + vieja);
  };
  // The integer ID column gets a hidden TEditBD as its own editor, with the integer type. The text
  // and Boolean columns have none.
  auto* editor = dynamic_cast<TEditBD*>(v.grid->InfoColumnas[1].Editor);
  ASSERT_NE(editor, nullptr) << "an integer column gets a hidden TEditBD";
  EXPECT_EQ(editor->DataType, vtqInt);
  EXPECT_EQ(v.grid->InfoColumnas[2].Editor, nullptr) << "a text column keeps the plain editor";
  EXPECT_EQ(v.grid->InfoColumnas[5].Editor, nullptr) << "a Boolean column is a check box";

  v.ventana->show();
  QApplication::setActiveWindow(v.ventana.get());
  v.grid->setFocus();
  v.grid->setCurrentCell(0, 1);
  v.grid->edit(v.grid->model()->index(0, 1));
  // Opening the editor on the ID cell shows that TEditBD and gives it focus, instead of a new line
  // edit.
  ASSERT_EQ(QApplication::focusWidget(), editor);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->text().toStdString(), "1");
  editor->selectAll();
  QTest::keyClicks(editor, "7");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  // After Return the editor is hidden but not destroyed, so the same pointer is still valid for
  // the checks below.
  EXPECT_FALSE(editor->isVisible()) << "the own editor is hidden, not destroyed";
  EXPECT_EQ(v.grid->TextoCelda(0, 1), "7");
  v.grid->GuardaCambios();
  // The key itself changed. The save finds the old record by ID 1 and writes the line with ID 7.
  EXPECT_EQ(v.Linea(1), "7\tCafé\t1,5\t31/12/1999\t1") << "the key changed in its line";
  // The save hook gets the new key first and the old one second: "7/1".
  EXPECT_EQ(claves, std::vector<std::string>{"7/1"});
  // A reload finds the record again by its new key.
  v.grid->PonOrden(1, tSentidoOrden::Ascendente);
  v.grid->Refresca();
  EXPECT_EQ(v.Columna(1), "2|3|7");
  EXPECT_EQ(v.grid->FilaActual(), 2);
  EXPECT_EQ(v.grid->ClaveActual.Valores.at(0).Entero, 7);
}

TEST(GridBD, ComboColumnsShowNamesAndStoreValues) {
  // The estados table maps IDs to names for the combo.
  const std::filesystem::path rutaEstados = prueba::CarpetaNueva("estados") / "estados.txt";
  prueba::EscribeFichero(rutaEstados, "ID(*int)\tNombre\r\n1\tuno\r\n2\tdos\r\n3\ttres\r\n9\tnueve\r\n");
  // estados is declared before the fixture, so it outlives the grid and the combo that point to
  // it.
  tTablaRAM estados("e", rutaEstados.string(), "", bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
  Ventana v;
  // Manual columns: the two DefineColumna calls make Nombre column 1 and ID column 2, so the
  // hidden column is 3.
  v.grid->AsignaTabla(2, v.tabla.get(), /*automatico=*/false, /*conNumFila=*/false);
  v.grid->DefineColumna(1, v.tabla->IndiceCampo("Nombre"), tTipoEditorGrid::Edicion, "");
  v.grid->DefineColumna(2, v.tabla->IndiceCampo("ID"), tTipoEditorGrid::Lista, "");
  auto* combo = dynamic_cast<TComboBD*>(v.grid->InfoColumnas[2].Editor);
  ASSERT_NE(combo, nullptr);
  // The combo stores values from the ID field of estados and shows the names from its Nombre
  // field.
  combo->CargaTabla(&estados, 0, "ID", "Nombre");
  v.grid->PonTitulo(1, "Nombre", false);
  v.grid->PonTitulo(2, "Estado", false);
  v.grid->Refresca();
  // The cells in the ID column show the combo's name for each stored value: 1, 2 and 3 become uno,
  // dos and tres.
  EXPECT_EQ(v.Columna(2), "uno|dos|tres") << "the combo's names of the values";
  EXPECT_EQ(v.grid->ColumnaOculta(), 3);

  v.ventana->show();
  QApplication::setActiveWindow(v.ventana.get());
  v.grid->setCurrentCell(0, 2);
  const QRect celda = v.grid->visualItemRect(v.grid->item(0, 2));
  // Clicking inside the current cell of the combo column opens the combo over it.
  QTest::mouseClick(v.grid->viewport(), Qt::LeftButton, {}, celda.center());
  ASSERT_TRUE(combo->isVisible()) << "a click in the current column opens the combo";
  EXPECT_EQ(combo->currentText().toStdString(), "uno");
  combo->setCurrentIndex(combo->findText("nueve"));
  // setCurrentIndex alone does not emit activated, so the signal is sent by hand as if the user
  // had picked the item.
  emit combo->activated(combo->currentIndex());
  QCoreApplication::processEvents();
  // Picking nueve shows its name in the cell and stores its value 9, which the save writes into
  // the ID place of the line.
  EXPECT_EQ(v.grid->TextoCelda(0, 2), "nueve");
  EXPECT_TRUE(v.grid->HayModificados());
  v.grid->GuardaCambios();
  EXPECT_EQ(v.Linea(1), "9\tCafé\t1,5\t31/12/1999\t1");
}

TEST(GridBD, IndicatorClickSavesAndPasteIsSwallowed) {
  Ventana v;
  auto* nombre = v.Anyade<TEditBD>("bd_nombre");
  v.Enlaza();
  v.ventana->show();
  nombre->setText("Cacao");
  const QRect indicador = v.grid->visualRect(v.grid->model()->index(0, 0));
  // Clicking column 0, the indicator, in the current row saves that row without leaving it.
  QTest::mouseClick(v.grid->viewport(), Qt::LeftButton, {}, indicador.center());
  EXPECT_EQ(v.Linea(1), "1\tCacao\t1,5\t31/12/1999\t1") << "a click on the current row's indicator saves it";
  EXPECT_FALSE(v.grid->HayModificados());

  // Ctrl+V outside an editor is swallowed: the window never sees it.
  struct Contador : QObject {
    int pegados = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste)) ++pegados;
      return false;
    }
  } contador;
  v.ventana->installEventFilter(&contador);
  QApplication::clipboard()->setText("Pegado");
  QApplication::setActiveWindow(v.ventana.get());
  v.grid->setFocus();
  v.grid->setCurrentCell(0, 2);
  // Ctrl+V is pressed on the grid itself, with no editor open.
  QTest::keyClick(v.grid, Qt::Key_V, Qt::ControlModifier);
  // The grid consumed the key, so the filter on the window counted nothing.
  EXPECT_EQ(contador.pegados, 0);
  v.ventana->removeEventFilter(&contador);
  // The clipboard text did not reach the cell; Cacao, saved above, is still shown.
  EXPECT_EQ(v.grid->TextoCelda(0, 2), "Cacao");
}

TEST(GridBD, DateAndTimeColumnsShowTheirKind) {
  Ventana v(
      "ID(*int)\tMomento(datetime)\tHora(time)\tImporte(curr)\r\n"
      "1\t31/12/1999 23:59:00\t10:30:00\t1234,5\r\n");
  v.Enlaza();
  EXPECT_EQ(v.grid->TextoCelda(0, 2), "31/12/1999 23:59:00");
  EXPECT_EQ(v.grid->TextoCelda(0, 3), "10:30:00");
  // The currency value 1234,5 shows with a thousands dot, two decimals and the euro sign.
  EXPECT_EQ(v.grid->TextoCelda(0, 4), "1.234,50 €") << "FormatosBD currency format";
}

TEST(GridBD, IndicatorPicturesDecode) {
  // The modified-row picture is 9 by 11 and the current-row picture is 6 by 11.
  EXPECT_EQ(ImagenFilaModificada().size(), QSize(9, 11));
  EXPECT_EQ(ImagenFilaActual().size(), QSize(6, 11));
  EXPECT_TRUE(ImagenFilaActual().hasAlphaChannel());
  // The current-row picture has an alpha channel: the top-right pixel is fully transparent and the
  // middle-left pixel is opaque.
  EXPECT_EQ(qAlpha(ImagenFilaActual().pixel(5, 0)), 0) << "transparent around the triangle";
  EXPECT_EQ(qAlpha(ImagenFilaActual().pixel(0, 5)), 255);
}

TEST(GridBD, VerticalTitlesKeepTheirFlag) {
  Ventana v;
  v.Enlaza();
  // The title is marked vertical before the sort rewrites the header text.
  v.grid->PonTitulo(3, "Precio", /*vertical=*/true);
  v.grid->PonOrden(3, tSentidoOrden::Ascendente);
  // Adding the sort arrow and slot number keeps the vertical flag.
  EXPECT_TRUE(v.grid->InfoColumnas[3].TituloVertical);
  EXPECT_EQ(v.grid->horizontalHeaderItem(3)->text().toStdString(), "↑₁ Precio");
  v.grid->show();
  // Grabbing the header makes it paint with the vertical title; the check only needs a non-null
  // image.
  const QImage foto = v.grid->horizontalHeader()->grab().toImage();
  EXPECT_FALSE(foto.isNull());
}

TEST(GridBD, ReadOnlyGridsNeitherEditNorSave) {
  Ventana v;
  auto* nombre = v.Anyade<TEditBD>("bd_nombre");
  v.Enlaza();
  v.grid->SoloLectura = true;
  // SoloLectura is set before Refresca, so the items are rebuilt without the editable and
  // checkable flags.
  v.grid->Refresca();
  EXPECT_FALSE(v.grid->item(0, 2)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(v.grid->item(0, 5)->flags() & Qt::ItemIsUserCheckable);
  // The linked control still takes the text, but in a read-only grid leaving the row does not
  // write it to the file.
  nombre->setText("Cacao");
  // The control loads agua from the row entered, which replaces the edit that was not saved.
  v.grid->setCurrentCell(1, 2);  // leaving the row does not save
  EXPECT_EQ(v.Linea(1), "1\tCafé\t1,5\t31/12/1999\t1");
  EXPECT_EQ(nombre->text().toStdString(), "agua");
}

}  // namespace
