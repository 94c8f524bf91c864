/*
 * Tests the print dialog TFormPrintDialog against a hand-built printer backend that the fixture
 * installs through FijaBackendImpresora, plus the free helpers SetDevModeField, GetDevModeField
 * and OneLineText. A test fills the dialog's page fields and calls PreparaDialogo (through
 * Prepara), or runs it with ExecutePrintDialog. It then drives the printer combo, the OK handler,
 * the properties handler or reject. It checks the captions, the range fields and the backend's
 * current printer. The backend logs every record written in `escritos`, so tests can see exactly
 * when and where the dialog stores printer settings.
 */
#include "document/gui/print_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <string>
#include <vector>

#include "data/gui/radio_group.h"
#include "document/gui/printer_backend.h"
#include "tests/support/test_support.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/labeled_edit.h"
#include "toolkit/gui/own_button.h"

namespace {

using doc::PrinterSettingsRecord;

// Printers by hand: names, states, information and one record each; records every write.
class BackendFalso final : public doc::PrinterBackend {
 public:
  // One listed printer; with `abre` false, Info and ReadRecord fail while State still answers,
  // which is how a printer that cannot be opened is shown.
  struct Impresora {
    std::string nombre;
    doc::tEstadoCola estado = doc::tEstadoCola::Lista;
    std::string driver, ubicacion, comentario;
    PrinterSettingsRecord registro;
    bool abre = true;
  };
  // List order is the index the dialog works with: Printers returns the names in this order and
  // every other method takes or keeps an index into it.
  std::vector<Impresora> impresoras;
  int actual = 0;  // -1, or an index past the list: a printer that is not installed
  // Returned as is by DefaultPrinter; -1 means there is no default printer.
  int defecto = -1;
  // Only successful writes are logged, so a test counts entries to see whether OK, Cancel or
  // RestorePrinterSettings stored a record, and into which printer.
  std::vector<std::pair<int, PrinterSettingsRecord>> escritos;  // printer, record
  // Copied out by PropertiesDialog unless `propiedadesFalla` is set, in which case the call fails
  // and leaves the record untouched.
  PrinterSettingsRecord respuestaPropiedades;
  bool propiedadesFalla = false;

  std::vector<std::string> Printers() const override {
    std::vector<std::string> r;
    for (const auto& i : impresoras) r.push_back(i.nombre);
    return r;
  }
  // A stale index such as 5 or -1 is reported as -1, so the dialog sees "no printer selected"
  // rather than an index past the list.
  int CurrentPrinter() const override { return Instalada() ? actual : -1; }
  int DefaultPrinter() const override { return defecto; }
  // Stores any index unchecked; the methods that read the current printer test it with Instalada.
  void SetCurrentPrinter(int i) override { actual = i; }
  // Callers must pass a listed index; `abre` is not consulted here.
  doc::tEstadoCola State(int i) const override { return impresoras[static_cast<std::size_t>(i)].estado; }
  bool Instalada() const { return actual >= 0 && actual < static_cast<int>(impresoras.size()); }
  // Leaves the three strings untouched when it fails.
  bool Info(std::string& d, std::string& u, std::string& c) const override {
    if (!Instalada()) return false;
    const Impresora& i = impresoras[static_cast<std::size_t>(actual)];
    if (!i.abre) return false;
    d = i.driver;
    u = i.ubicacion;
    c = i.comentario;
    return true;
  }
  bool ReadRecord(PrinterSettingsRecord& r) const override {
    if (!Instalada()) return false;
    const Impresora& i = impresoras[static_cast<std::size_t>(actual)];
    if (!i.abre) return false;
    r = i.registro;
    return true;
  }
  // Replaces the stored record, so a later ReadRecord on the same printer returns what was
  // written.
  bool WriteRecord(const PrinterSettingsRecord& r) override {
    if (!Instalada()) return false;
    escritos.emplace_back(actual, r);
    impresoras[static_cast<std::size_t>(actual)].registro = r;
    return true;
  }
  // Ignores the incoming record and the current printer: the answer is whatever the test put in
  // `respuestaPropiedades`.
  bool PropertiesDialog(PrinterSettingsRecord& r) override {
    if (propiedadesFalla) return false;
    r = respuestaPropiedades;
    return true;
  }
};

// Only duplex, copies and orientation are flagged in dmFields. For example, Registro(2) gives
// duplex 2, one copy and orientation 1.
PrinterSettingsRecord Registro(int duplex, int copias = 1) {
  PrinterSettingsRecord r;
  r.dmFields = doc::DM_DUPLEX | doc::DM_COPIES | doc::DM_ORIENTATION;
  r.dmDuplex = static_cast<std::int16_t>(duplex);
  r.dmCopies = static_cast<std::int16_t>(copias);
  r.dmOrientation = 1;
  return r;
}

class DialogoImprimir : public ::testing::Test {
 protected:
  void SetUp() override {
    using E = doc::tEstadoCola;
    // Three printers: Laser is ready and has a two-line comment, Tinta is stopped, and Rota
    // reports Printing but cannot be opened.
    b.impresoras = {{"Laser", E::Lista, "HP LaserJet", "Oficina", "a\r\nb", Registro(2)},
                    {"Tinta", E::Detenida, "Canon", "", "", Registro(3)},
                    {"Rota", E::Imprimiendo, "", "", "", Registro(1), false}};
    // TearDown clears this, so the dialog code keeps no pointer to the fixture's backend once the
    // test ends.
    doc::FijaBackendImpresora(&b);
  }
  void TearDown() override { doc::FijaBackendImpresora(nullptr); }
  // Set up as the document's printing does, for `paginas` pages.
  void Prepara(doc::TFormPrintDialog& f, int paginas, int desde = 1, int hasta = -1) {
    f.Title = "Imprimir";
    f.MinPage = 1;
    f.MaxPage = paginas;
    f.FromPage = desde;
    f.ToPage = hasta > 0 ? hasta : paginas;
    // 2 chooses the pages option, as the OK and range tests confirm.
    f.PrintRange = 2;
    f.PreparaDialogo();
  }
  BackendFalso b;
};

// "SP" gives the same captions as "ES", while "GE" and an empty code both get the English ones.
TEST(CaptionsImprimir, FollowTheSystemLanguageCode) {
  struct Caso {
    std::string codigo, titulo, grupo, estado, desde, duplex0, ok;
  };
  const Caso casos[] = {
      {"ES", "Imprimir", "Impresora", "Estado:", "de:", "Inactivo", "OK"},
      {"SP", "Imprimir", "Impresora", "Estado:", "de:", "Inactivo", "OK"},
      {"CA", "Imprimir", "Impressora", "Estat:", "de:", "Inactiu", "D'acord"},
      {"FR", "Imprimer", "Imprimante", "État:", "dès:", "Désactivé", "D'accord"},
      {"GE", "Print", "Printer", "State:", "from:", "one sided", "OK"},
      {"", "Print", "Printer", "State:", "from:", "one sided", "OK"},
  };
  for (const Caso& c : casos) {
    doc::TFormPrintDialog f(nullptr, c.codigo);
    EXPECT_EQ(f.windowTitle().toStdString(), c.titulo) << c.codigo;
    EXPECT_EQ(f.GrupoImpresora->title().toStdString(), c.grupo) << c.codigo;
    EXPECT_EQ(f.EtqNomInfo->text().toStdString(), c.estado) << c.codigo;
    EXPECT_EQ(f.TxtPaginaInicial->EditLabel()->text().toStdString(), c.desde) << c.codigo;
    EXPECT_EQ(f.OpcDuplex->TextoItem(0), c.duplex0) << c.codigo;
    EXPECT_EQ(f.BotonOK->text().toStdString(), c.ok) << c.codigo;
  }
}

// The Title set by Prepara replaces the language's window title, but the group captions stay in
// the language given to the constructor.
TEST_F(DialogoImprimir, TheRunTitleIsTheCallersAndTheLabelsStayInTheSystemLanguage) {
  doc::TFormPrintDialog f(nullptr, "EN");
  Prepara(f, 10);
  EXPECT_EQ(f.windowTitle().toStdString(), "Imprimir");
  EXPECT_EQ(f.GrupoIntervalo->title().toStdString(), "Print range");
}

TEST_F(DialogoImprimir, StateWordsInformationAndDuplexOfTheSelectedPrinter) {
  doc::TFormPrintDialog f(nullptr, "EN");
  using E = doc::tEstadoCola;
  const std::pair<E, std::string> estados[] = {{E::Indefinido, "Undefined status"},
                                               {E::Lista, "Ready"},
                                               {E::Imprimiendo, "Printing"},
                                               {E::Detenida, "Stopped"},
                                               {E::Desconocido, "Unknown status"}};
  for (const auto& [estado, palabra] : estados)
    EXPECT_EQ(f.PalabraEstado(estado), palabra) << static_cast<int>(estado);
  // The state words follow the constructor's language too.
  doc::TFormPrintDialog es(nullptr, "ES");
  EXPECT_EQ(es.PalabraEstado(E::Desconocido), "Desconocido");

  // The backend's current printer is 0, so Laser is shown. Duplex 2 maps to item 1 because the
  // item index is the duplex value minus one.
  Prepara(f, 10);
  EXPECT_EQ(f.PrintersCombo->count(), 3);
  EXPECT_EQ(f.EtqInfo->text().toStdString(), "Ready");
  EXPECT_EQ(f.EtqInfo1->text().toStdString(), "HP LaserJet");
  // "a\r\nb" counts as a single line break, not two.
  EXPECT_EQ(f.EtqInfo3->text().toStdString(), "a; b") << "two comment lines joined";
  EXPECT_EQ(f.OpcDuplex->ItemIndex(), 1) << "duplex 2 is item 1";
  EXPECT_EQ(f.Duplex, doc::tDuplex::BordeLargo);

  // Picking a combo entry calls SetCurrentPrinter on the backend and re-reads state, information
  // and record.
  f.PrintersCombo->setCurrentIndex(1);
  EXPECT_EQ(b.actual, 1) << "the selected printer becomes the current one";
  EXPECT_EQ(f.EtqInfo->text().toStdString(), "Stopped");
  EXPECT_EQ(f.OpcDuplex->ItemIndex(), 2) << "duplex 3 is item 2";

  // State still answers for Rota, but Info and ReadRecord fail. The information is then cleared
  // and the duplex falls back to item 0 (one side).
  f.PrintersCombo->setCurrentIndex(2);  // cannot be opened
  EXPECT_EQ(f.EtqInfo->text().toStdString(), "Printing");
  EXPECT_EQ(f.EtqInfo1->text().toStdString(), "");
  EXPECT_EQ(f.OpcDuplex->ItemIndex(), 0);
  EXPECT_EQ(f.Duplex, doc::tDuplex::UnaCara);
}

// A comment of two lines as CUPS gives it (lpadmin -D with a line feed) shows on one line and
// the dialog keeps its width: the label ends in an ellipsis, its hint holds the whole text.
TEST_F(DialogoImprimir, ATwoLineCommentShowsOnOneLineWithoutWideningTheDialog) {
  const std::string largo =
      "Impresora del despacho del fondo, junto a la ventana que da al patio interior\n"
      "Solo papel reciclado de 80 gramos: cargar la bandeja 2 por detrás";
  const std::string visto =
      "Impresora del despacho del fondo, junto a la ventana que da al patio interior; "
      "Solo papel reciclado de 80 gramos: cargar la bandeja 2 por detrás";
  b.impresoras = {{"Laser", doc::tEstadoCola::Lista, "HP LaserJet", "Oficina", "", Registro(1)},
                  {"Despacho", doc::tEstadoCola::Lista, "HP LaserJet", "Oficina", largo, Registro(1)}};
  doc::TFormPrintDialog f(nullptr, "ES");
  Prepara(f, 2);
  // Showing the dialog and processing events gives it a real laid-out width to compare against.
  f.show();
  QApplication::processEvents();
  const int ancho = f.width();
  f.PrintersCombo->setCurrentIndex(1);
  QApplication::processEvents();
  // Forces the layout to apply any size change from the new label text before anything is
  // measured.
  f.layout()->activate();
  EXPECT_EQ(f.EtqInfo3->text().toStdString(), visto);
  EXPECT_EQ(f.EtqInfo3->toolTip().toStdString(), visto);
  EXPECT_EQ(f.width(), ancho) << "the comment widened the dialog";
  EXPECT_LE(f.EtqInfo3->geometry().right(), f.GrupoImpresora->contentsRect().right())
      << "the label is inside its group";
  f.PrintersCombo->setCurrentIndex(0);
  QApplication::processEvents();
  EXPECT_EQ(f.width(), ancho);
}

// Rejected cases: start below MinPage (0), start above MaxPage (11 of 10), start after end (5..3),
// text that is not a number ("x") and an empty end.
TEST_F(DialogoImprimir, OKValidatesThePageRangeSilently) {
  struct Caso {
    int paginas;
    std::string desde, hasta;
    bool acepta;
  };
  const Caso casos[] = {
      {10, "0", "3", false}, {10, "11", "11", false}, {10, "5", "3", false},   {10, "x", "3", false},
      {10, "3", "", false},  {10, "3", "3", true},    {400, "3", "300", true}, {10, "1", "10", true},
  };
  for (const Caso& c : casos) {
    const std::string caso = c.desde + ".." + c.hasta + " of " + std::to_string(c.paginas);
    doc::TFormPrintDialog f(nullptr, "EN");
    Prepara(f, c.paginas);
    f.TxtPaginaInicial->Edit()->setText(QString::fromStdString(c.desde));
    f.TxtPaginaFinal->Edit()->setText(QString::fromStdString(c.hasta));
    // The backend lives for the whole test, so earlier cases' writes are cleared to count only
    // this OK's write.
    b.escritos.clear();
    // The OK handler is called directly: no modal loop is needed for its checks.
    f.AlPulsarOK();
    EXPECT_EQ(f.AllowClose(), c.acepta) << caso;
    EXPECT_EQ(f.Accepted(), c.acepta) << caso;
    EXPECT_EQ(f.result() == QDialog::Accepted, c.acepta) << caso;
    EXPECT_EQ(b.escritos.size(), c.acepta ? 1u : 0u) << caso << ": the working record is applied only on a valid OK";
    if (c.acepta) {
      EXPECT_EQ(f.PrintRange, 2) << caso;
      EXPECT_EQ(std::to_string(f.FromPage), c.desde) << caso;
      EXPECT_EQ(std::to_string(f.ToPage), c.hasta) << caso;
    }
  }
  // With the All option chosen, OK sets PrintRange to 0 and the full range 1..10, whatever 4..6
  // was prepared, and takes Copies from the spin box.
  doc::TFormPrintDialog f(nullptr, "EN");
  Prepara(f, 10, 4, 6);
  f.OpcTodo->setChecked(true);
  f.SpinCopias->setValue(3);
  f.AlPulsarOK();
  EXPECT_TRUE(f.Accepted());
  EXPECT_EQ(f.PrintRange, 0);
  EXPECT_EQ(f.FromPage, 1);
  EXPECT_EQ(f.ToPage, 10);
  EXPECT_EQ(f.Copies, 3);
}

// The cases rank the choices: the caller's printer beats the default, an installed current printer
// beats the default, the default beats the first entry, and a stale current index is ignored.
TEST_F(DialogoImprimir, EachOpeningListsThePrintersAfreshAndSelectsAnInstalledOne) {
  // One dialog for the run, as printing keeps it, opened while the print service is down and
  // again once it is back: the backend's current printer was chosen when none was installed.
  struct Caso {
    const char* caso;
    std::vector<std::string> instaladas;
    int actual, defecto;
    std::string pedida;   // the caller's printer
    std::string elegida;  // the entry shown selected; "" none
  };
  const Caso casos[] = {
      {"service down", {}, -1, -1, "", ""},
      {"service back: the default printer", {"Laser", "PDF"}, -1, 1, "", "PDF"},
      {"service back, no default: the first", {"Laser", "PDF"}, -1, -1, "", "Laser"},
      {"the current printer has gone", {"Laser", "PDF"}, 5, 1, "", "PDF"},
      {"an installed current printer stays", {"Laser", "PDF"}, 0, 1, "", "Laser"},
      {"the caller's printer first", {"Laser", "PDF"}, -1, 0, "PDF", "PDF"},
      {"service down again", {}, 1, -1, "", ""},
  };
  // One dialog for every case, so each Prepara call must rebuild the combo from the backend's list
  // of that moment.
  doc::TFormPrintDialog f(nullptr, "EN");
  for (const Caso& c : casos) {
    b.impresoras.clear();
    // Each driver string names its printer, so EtqInfo1 shows which printer's information was
    // read.
    for (const std::string& n : c.instaladas) b.impresoras.push_back({n, doc::tEstadoCola::Lista, "driver " + n, "", "", Registro(1)});
    b.actual = c.actual;
    b.defecto = c.defecto;
    f.ImpresoraPedida = c.pedida;
    Prepara(f, 3);
    EXPECT_EQ(f.PrintersCombo->count(), static_cast<int>(c.instaladas.size())) << c.caso;
    EXPECT_EQ(f.PrintersCombo->currentText().toStdString(), c.elegida) << c.caso;
    EXPECT_EQ(f.EtqInfo1->text().toStdString(), c.elegida.empty() ? "" : "driver " + c.elegida) << c.caso;
    if (!c.elegida.empty()) {
      // After Prepara, the backend's current printer must be the one shown, or printing would go
      // to a different printer.
      ASSERT_TRUE(b.Instalada()) << c.caso;
      EXPECT_EQ(b.impresoras[static_cast<std::size_t>(b.actual)].nombre, c.elegida)
          << c.caso << ": the selected printer is the one printing uses";
    }
  }
}

// With no printer, OK shows exactly one warning under the run title, writes nothing and leaves the
// dialog open.
TEST_F(DialogoImprimir, OKWithoutAPrinterSaysSoAndStaysOpen) {
  b.impresoras.clear();
  b.actual = -1;
  doc::TFormPrintDialog f(nullptr, "EN");
  Prepara(f, 3);
  f.AlPulsarOK();
  EXPECT_FALSE(f.Accepted());
  EXPECT_NE(f.result(), QDialog::Accepted);
  EXPECT_TRUE(b.escritos.empty());
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  const prueba::MensajeGrabado& m = prueba::Mensajes().mensajes[0];
  EXPECT_EQ(m.texto,
            "No hay ninguna impresora disponible: el servicio de impresión no responde o no hay impresoras "
            "instaladas.");
  EXPECT_EQ(m.titulo, "Imprimir");
  EXPECT_EQ(m.tipo, "aviso");
  f.reject();
  EXPECT_EQ(f.result(), QDialog::Rejected) << "Cancel still closes";
}

TEST_F(DialogoImprimir, PagesEditsFollowTheRangeOption) {
  doc::TFormPrintDialog f(nullptr, "EN");
  // Prepara with 3..3 selects the pages option and fills both edits. The selection option is
  // disabled, and choosing All disables the edits.
  Prepara(f, 10, 3, 3);  // print the current page 3 of 10
  EXPECT_TRUE(f.OpcPaginas->isChecked());
  EXPECT_EQ(f.TxtPaginaInicial->Edit()->text().toStdString(), "3");
  EXPECT_EQ(f.TxtPaginaFinal->Edit()->text().toStdString(), "3");
  EXPECT_TRUE(f.TxtPaginaInicial->isEnabled());
  EXPECT_FALSE(f.OpcSeleccion->isEnabled());
  f.OpcTodo->setChecked(true);
  EXPECT_FALSE(f.TxtPaginaInicial->isEnabled());
  EXPECT_FALSE(f.TxtPaginaFinal->isEnabled());

  // Pages beyond the document are limited; the selection range is shown as pages.
  doc::TFormPrintDialog g(nullptr, "EN");
  g.MinPage = 1;
  g.MaxPage = 5;
  g.FromPage = -2;
  g.ToPage = 9;
  g.PrintRange = 1;
  g.PreparaDialogo();
  EXPECT_TRUE(g.OpcPaginas->isChecked());
  EXPECT_EQ(g.TxtPaginaInicial->Edit()->text().toStdString(), "1");
  EXPECT_EQ(g.TxtPaginaFinal->Edit()->text().toStdString(), "5");
}

// Geometry in the dialog's coordinates.
QRect EnDialogo(const QWidget* w, const QWidget* dialogo) { return QRect(w->mapTo(dialogo, QPoint(0, 0)), w->size()); }

// Checked in every language because caption widths differ. The label must sit left of its edit on
// the edit's line, and the label and each duplex button must be no narrower than its size hint.
TEST_F(DialogoImprimir, PageLabelsOnTheLeftAndTheDuplexInThreeColumns) {
  for (const char* idioma : {"ES", "CA", "FR", "EN"}) {
    doc::TFormPrintDialog f(nullptr, idioma);
    Prepara(f, 10);
    f.show();
    QApplication::processEvents();
    for (const tk::TLabeledEdit* e : {f.TxtPaginaInicial, f.TxtPaginaFinal}) {
      const QRect etiqueta = EnDialogo(e->EditLabel(), &f);
      const QRect edicion = EnDialogo(e->Edit(), &f);
      const std::string que = std::string(idioma) + " " + e->objectName().toStdString();
      EXPECT_LT(etiqueta.right(), edicion.left()) << que << ": the label is on the left";
      EXPECT_GE(etiqueta.center().y(), edicion.top()) << que << ": on the edit's line";
      EXPECT_LE(etiqueta.center().y(), edicion.bottom()) << que << ": on the edit's line";
      EXPECT_GE(etiqueta.width(), e->EditLabel()->sizeHint().width()) << que << ": the label is not cut";
    }
    // One row: the items side by side, left to right, none cut.
    const QRect primero = EnDialogo(f.OpcDuplex->Boton(0), &f);
    for (int i = 1; i < 3; ++i) {
      const QRect anterior = EnDialogo(f.OpcDuplex->Boton(i - 1), &f);
      const QRect item = EnDialogo(f.OpcDuplex->Boton(i), &f);
      EXPECT_EQ(item.top(), primero.top()) << idioma << " item " << i;
      EXPECT_GT(item.left(), anterior.right()) << idioma << " item " << i;
    }
    for (int i = 0; i < 3; ++i)
      EXPECT_GE(f.OpcDuplex->Boton(i)->width(), f.OpcDuplex->Boton(i)->sizeHint().width()) << idioma << " item " << i;
    f.reject();
  }
}

// The properties answer (duplex 3, 4 copies) moves the copy count to the spin box and resets the
// working record's copies to 1. It sets the duplex item to 2 and writes nothing.
TEST_F(DialogoImprimir, PropertiesTakeTheCopiesAndOKAppliesTheDuplex) {
  doc::TFormPrintDialog f(nullptr, "EN");
  Prepara(f, 10);
  b.respuestaPropiedades = Registro(3, 4);
  f.AlPulsarPropiedades();
  EXPECT_EQ(f.SpinCopias->value(), 4);
  ASSERT_NE(f.WorkingRecord(), nullptr);
  EXPECT_EQ(f.WorkingRecord()->dmCopies, 1) << "the program makes the copies itself";
  EXPECT_EQ(f.OpcDuplex->ItemIndex(), 2);
  EXPECT_TRUE(b.escritos.empty()) << "the properties dialog does not store";

  // OK writes the chosen item back as duplex value item + 1, here 1.
  f.OpcDuplex->FijaItemIndex(0);
  f.AlPulsarOK();
  ASSERT_EQ(b.escritos.size(), 1u);
  EXPECT_EQ(b.escritos[0].second.dmDuplex, 1) << "the chosen duplex goes into the working record";
  EXPECT_EQ(b.escritos[0].second.dmCopies, 1);
  // Writes back the record read when the dialog opened (Laser's Registro(2)) and drops the saved
  // copy.
  f.RestorePrinterSettings();
  ASSERT_EQ(b.escritos.size(), 2u);
  EXPECT_EQ(b.escritos[1].second, Registro(2)) << "the saved record is written back";
  EXPECT_EQ(f.SavedRecord(), nullptr);

  // A failing properties dialog discards the working record and leaves the copy count as it was.
  b.propiedadesFalla = true;
  f.AlPulsarPropiedades();
  EXPECT_EQ(f.WorkingRecord(), nullptr);
  EXPECT_EQ(f.SpinCopias->value(), 4) << "unchanged when the dialog cannot be shown";
}

// Switching printers does not write. Only the cancel writes, putting the saved record back into
// printer 0, where it was read, even though printer 1 is now current.
TEST_F(DialogoImprimir, CancelAfterADuplexChangeRestoresTheSavedRecord) {
  doc::TFormPrintDialog f(nullptr, "EN");
  Prepara(f, 10);
  f.OpcDuplex->FijaItemIndex(2);
  f.PrintersCombo->setCurrentIndex(1);
  f.reject();
  ASSERT_EQ(b.escritos.size(), 1u);
  EXPECT_EQ(b.escritos[0].first, 0) << "into the printer it was taken from";
  EXPECT_EQ(b.escritos[0].second, Registro(2));
  EXPECT_EQ(f.SavedRecord(), nullptr);
}

TEST_F(DialogoImprimir, RunsModallyAndPutsTheFirstPrinterBackOnCancel) {
  doc::TFormPrintDialog f(nullptr, "EN");
  // tk::FindControl finds each control by name, so these object names must be set on the controls.
  for (const char* nombre : {"GrupoImpresora", "PrintersCombo", "EtqNombre", "EtqInfo3", "BotonConfig", "OpcTodo",
                             "OpcSeleccion", "TxtPaginaFinal", "SpinCopias", "OpcDuplex", "BotonOK", "BotonCancelar"})
    EXPECT_NE(tk::FindControl(&f, nombre), nullptr) << nombre;
  EXPECT_EQ(f.SpinCopias->minimum(), 1);
  EXPECT_EQ(f.SpinCopias->maximum(), 9999);
  f.Title = "Imprimir";
  f.MaxPage = 4;
  f.ToPage = 4;
  // A zero-delay timer fires inside the modal loop that ExecutePrintDialog starts, which lets the
  // test act on the open dialog.
  QTimer::singleShot(0, &f, [&f] {
    f.PrintersCombo->setCurrentIndex(1);
    f.reject();
  });
  EXPECT_FALSE(f.ExecutePrintDialog(0));
  // Cancel makes the first printer current again, although printer 1 was chosen during the run.
  EXPECT_EQ(b.actual, 0);
  QTimer::singleShot(0, &f, [&f] { f.AlPulsarOK(); });
  EXPECT_TRUE(f.ExecutePrintDialog(0));
}

// Set returns the old value and Get reads the value back; both return -1 when the flag is not in
// dmFields or no field exists for it. For example, writing 0x12345 into copies keeps the low 16
// bits, 0x2345. 0xFFFF reads as -1 from the signed duplex field, and 0x1FFFF reads as 0xFFFF from
// the unsigned logpixels field.
TEST(RegistroImpresora, GetAndSetReachOnlyTheFieldsInDmFields) {
  struct Caso {
    std::uint32_t flag;
    std::int64_t escrito, leido, viejo;  // value set, value read back, old value returned
  };
  PrinterSettingsRecord base;
  base.dmFields = doc::DM_COPIES | doc::DM_LOGPIXELS | doc::DM_MEDIATYPE | doc::DM_DUPLEX;
  base.dmCopies = 2;
  base.dmLogPixels = 300;
  base.dmMediaType = 7;
  base.dmDuplex = 1;
  const Caso casos[] = {
      {doc::DM_COPIES, 0x12345, 0x2345, 2},       // 16 bits kept
      {doc::DM_DUPLEX, 0xFFFF, -1, 1},            // signed 16-bit field
      {doc::DM_LOGPIXELS, 0x1FFFF, 0xFFFF, 300},  // unsigned 16-bit field
      {doc::DM_MEDIATYPE, 0x12345, 0x12345, 7},
      {doc::DM_ORIENTATION, 2, -1, -1},  // not in dmFields
      {0x00000020, 5, -1, -1},           // no field of that flag
  };
  for (const Caso& c : casos) {
    PrinterSettingsRecord r = base;
    EXPECT_EQ(doc::SetDevModeField(r, c.flag, c.escrito), c.viejo) << std::hex << c.flag;
    EXPECT_EQ(doc::GetDevModeField(r, c.flag), c.leido) << std::hex << c.flag;
    // Setting never adds the flag, so a field that is not listed cannot be written.
    EXPECT_EQ(r.dmFields, base.dmFields) << "the flag is never added";
    if (c.viejo == -1) {
      EXPECT_EQ(r, base) << std::hex << c.flag << ": unchanged";
    }
  }
}

// Each CR, LF or CR+LF pair becomes "; ", and tabs and other control characters are dropped. So
// "\r\r" gives "; ; ", while "a\n\nb" gives "a; ; b". Non-ASCII letters are kept.
TEST(RegistroImpresora, OneLineText) {
  const std::pair<std::string, std::string> casos[] = {
      {"a\r\nb", "a; b"},
      {"x\ty\001", "xy"},
      {"", ""},
      {"\r\r", "; ; "},
      {"Ünïcode", "Ünïcode"},
      // CUPS separates the lines of a printer's description with a line feed.
      {"Planta 2\nJunto al ascensor", "Planta 2; Junto al ascensor"},
      {"a\n\nb", "a; ; b"}};
  for (const auto& [texto, esperado] : casos) EXPECT_EQ(doc::OneLineText(texto), esperado) << texto;
}

}  // namespace
