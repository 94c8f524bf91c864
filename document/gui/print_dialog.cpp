/*
 * Builds a print dialog that follows a chosen language and works over the printer backend: a
 * printer box with status, type, location and comment lines, a page range, a copy count and a
 * duplex choice. ExecutePrintDialog calls PreparaDialogo, which clamps the page fields, fills the
 * printer list and saves the chosen printer's settings in FSaved, then runs the dialog modally.
 * Selecting a printer makes it current in the backend. The properties button and OK build a
 * working settings record, FWorking, for that printer; OK writes the duplex choice into it and
 * applies it. done restores FSaved on any close that was not an accepted OK, and OK keeps the
 * dialog open while the range is invalid or no printer exists.
 */
#include "document/gui/print_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <optional>

#include "data/gui/radio_group.h"
#include "document/gui/dialog_glyphs.h"
#include "toolkit/core/files.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/qt_strings.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/labeled_edit.h"
#include "toolkit/gui/monitors.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/gui/translator.h"

namespace doc {
namespace {

// Spanish texts, picked for codes that start with ES or SP; the five-entry list holds the status
// words that PalabraEstado indexes.
const CaptionsImpresion kEspanol{"Imprimir",
                                 "Impresora",
                                 "Intervalo de impresión",
                                 "Copias",
                                 "Número de copias:",
                                 "Nombre:",
                                 "Todo",
                                 "Páginas",
                                 "Selección",
                                 "de:",
                                 "a:",
                                 "Propiedades...",
                                 "OK",
                                 "Cancelar",
                                 "Estado:",
                                 "Tipo:",
                                 "Ubicación:",
                                 "Comentario:",
                                 {"Indefinido", "Lista", "Imprimiendo", "Detenida", "Desconocido"},
                                 "Imprimir por ambas caras",
                                 "Inactivo",
                                 "Vertical",
                                 "Horizontal",
                                 "es"};
// Catalan texts, for codes that start with CA.
const CaptionsImpresion kCatalan{"Imprimir",
                                 "Impressora",
                                 "Interval d'impressió",
                                 "Còpies",
                                 "Nombre de còpies:",
                                 "Nom:",
                                 "Tot",
                                 "Pàgines",
                                 "Selecció",
                                 "de:",
                                 "a:",
                                 "Propietats...",
                                 "D'acord",
                                 "Cancel·la",
                                 "Estat:",
                                 "Tipus:",
                                 "Ubicació:",
                                 "Comentari:",
                                 {"Indefinit", "A punt", "Imprimint", "Aturada", "Desconegut"},
                                 "Impressió a 2 cares",
                                 "Inactiu",
                                 "Vertical",
                                 "Horitzontal",
                                 "ca"};
// French texts, for codes that start with FR.
const CaptionsImpresion kFrances{"Imprimer",
                                 "Imprimante",
                                 "Étendue de page",
                                 "Copies",
                                 "Número de copies:",
                                 "Nom:",
                                 "Tout",
                                 "Pages",
                                 "Selection",
                                 "dès:",
                                 "jusq'à:",
                                 "Propriétés...",
                                 "D'accord",
                                 "Annuler",
                                 "État:",
                                 "Type:",
                                 "Emplacement:",
                                 "Commentaire:",
                                 {"Indéfini", "Préparée", "En train d'imprimer", "Arrêtée", "Inconnu"},
                                 "Imprimer sur les deux faces (recto verso)",
                                 "Désactivé",
                                 "Sur le côté long",
                                 "Sur le côté court",
                                 "fr"};
// English texts, the fallback for every other code.
const CaptionsImpresion kIngles{"Print",
                                "Printer",
                                "Print range",
                                "Copies",
                                "Number of copies:",
                                "Name:",
                                "All",
                                "Pages",
                                "Selection",
                                "from:",
                                "to:",
                                "Properties...",
                                "OK",
                                "Cancel",
                                "State:",
                                "Type:",
                                "Location:",
                                "Comment:",
                                {"Undefined status", "Ready", "Printing", "Stopped", "Unknown status"},
                                "One sided / both sides",
                                "one sided",
                                "both vertical",
                                "both horizontal",
                                "en"};

using tk::Q;

// A line of a printer's information that never widens the dialog: what does not fit ends in
// an ellipsis, and the whole text is the label's hint.
class TEtiquetaInfo final : public QLabel {
 public:
  TEtiquetaInfo(const char* nombre, QWidget* padre) : QLabel(padre) {
    setObjectName(nombre);
    // The Ignored horizontal policy lets the grid give the label whatever width it has, never the
    // width of its text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect r = contentsRect();
    // The text is elided to the contents width on each paint, so a width change elides it again;
    // text() keeps the full string.
    p.drawText(r, static_cast<int>(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
  }
};

// Value and hint get the same text, so the part cut off by the ellipsis stays readable on hover.
void PonInfo(QLabel* etiqueta, const std::string& texto) {
  etiqueta->setText(Q(texto));
  etiqueta->setToolTip(Q(texto));
}

// A whole decimal number in the text, or nothing.
std::optional<int> Entero(const QString& texto) {
  bool ok = false;
  // Leading and trailing spaces are ignored: " 12 " gives 12, while "12a" gives nothing.
  const int v = texto.trimmed().toInt(&ok);
  return ok ? std::optional<int>(v) : std::nullopt;
}

}  // namespace

const CaptionsImpresion& CaptionsImpresionPara(const std::string& codigo) {
  // Only the first two characters count, uppercased: "es_ES" and "sp" both give Spanish, and a
  // shorter code is taken whole.
  std::string c = codigo.substr(0, 2);
  for (char& ch : c) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (c == "ES" || c == "SP") return kEspanol;
  if (c == "CA") return kCatalan;
  if (c == "FR") return kFrances;
  return kIngles;
}

std::string CodigoIdiomaSistemaImpresion() {
  // The same two-letter uppercase form that CaptionsImpresionPara expects: "fr_FR" gives "FR".
  std::string c = tk::IdiomaSistema().substr(0, 2);
  for (char& ch : c) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return c;
}

TFormPrintDialog::TFormPrintDialog(QWidget* padre, const std::string& codigoIdioma)
    : QDialog(padre), FCaptions(CaptionsImpresionPara(codigoIdioma)) {
  const CaptionsImpresion& c = FCaptions;
  setObjectName("FormPrintDialog");
  // Close button only, with the fixed-size dialog hint on Windows.
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(Q(c.titulo));

  GrupoImpresora = new QGroupBox(Q(c.impresora), this);
  GrupoImpresora->setObjectName("GrupoImpresora");
  PrintersCombo = new QComboBox(GrupoImpresora);
  PrintersCombo->setObjectName("PrintersCombo");
  EtqNombre = tk::Etiqueta("EtqNombre", GrupoImpresora);
  EtqNomInfo = tk::Etiqueta("EtqNomInfo", GrupoImpresora);
  EtqNomInfo1 = tk::Etiqueta("EtqNomInfo1", GrupoImpresora);
  EtqNomInfo2 = tk::Etiqueta("EtqNomInfo2", GrupoImpresora);
  EtqNomInfo3 = tk::Etiqueta("EtqNomInfo3", GrupoImpresora);
  EtqInfo = new TEtiquetaInfo("EtqInfo", GrupoImpresora);
  EtqInfo1 = new TEtiquetaInfo("EtqInfo1", GrupoImpresora);
  EtqInfo2 = new TEtiquetaInfo("EtqInfo2", GrupoImpresora);
  EtqInfo3 = new TEtiquetaInfo("EtqInfo3", GrupoImpresora);
  BotonConfig = new QPushButton(Q(c.propiedades), GrupoImpresora);
  BotonConfig->setObjectName("BotonConfig");
  EtqNombre->setText(Q(c.nombre));
  EtqNomInfo->setText(Q(c.estado));
  EtqNomInfo1->setText(Q(c.tipo));
  EtqNomInfo2->setText(Q(c.ubicacion));
  EtqNomInfo3->setText(Q(c.comentario));
  auto* gi = new QGridLayout(GrupoImpresora);
  gi->addWidget(EtqNombre, 0, 0);
  gi->addWidget(PrintersCombo, 0, 1);
  gi->addWidget(BotonConfig, 0, 2);
  QLabel* titulos[] = {EtqNomInfo, EtqNomInfo1, EtqNomInfo2, EtqNomInfo3};
  QLabel* valores[] = {EtqInfo, EtqInfo1, EtqInfo2, EtqInfo3};
  // Rows 1 to 4 hold a title in column 0 and a value spanning columns 1 and 2, under the combo and
  // the properties button.
  for (int i = 0; i < 4; ++i) {
    gi->addWidget(titulos[i], i + 1, 0);
    gi->addWidget(valores[i], i + 1, 1, 1, 2);
  }

  GrupoIntervalo = new QGroupBox(Q(c.intervalo), this);
  GrupoIntervalo->setObjectName("GrupoIntervalo");
  OpcTodo = new QRadioButton(Q(c.todo), GrupoIntervalo);
  OpcTodo->setObjectName("OpcTodo");
  OpcPaginas = new QRadioButton(Q(c.paginas), GrupoIntervalo);
  OpcPaginas->setObjectName("OpcPaginas");
  OpcSeleccion = new QRadioButton(Q(c.seleccion), GrupoIntervalo);
  OpcSeleccion->setObjectName("OpcSeleccion");
  TxtPaginaInicial = new tk::TLabeledEdit(GrupoIntervalo);
  TxtPaginaInicial->setObjectName("TxtPaginaInicial");
  TxtPaginaInicial->EditLabel()->setText(Q(c.de));
  TxtPaginaInicial->FijaLabelPosition(tk::TLabelPosition::Left);
  TxtPaginaFinal = new tk::TLabeledEdit(GrupoIntervalo);
  TxtPaginaFinal->setObjectName("TxtPaginaFinal");
  TxtPaginaFinal->EditLabel()->setText(Q(c.a));
  TxtPaginaFinal->FijaLabelPosition(tk::TLabelPosition::Left);
  auto* gr = new QGridLayout(GrupoIntervalo);
  gr->addWidget(OpcTodo, 0, 0);
  gr->addWidget(OpcPaginas, 1, 0);
  gr->addWidget(TxtPaginaInicial, 1, 1);
  gr->addWidget(TxtPaginaFinal, 1, 2);
  gr->addWidget(OpcSeleccion, 2, 0);

  GrupoCopias = new QGroupBox(Q(c.copias), this);
  GrupoCopias->setObjectName("GrupoCopias");
  EtqCopias = new QLabel(Q(c.numCopias), GrupoCopias);
  EtqCopias->setObjectName("EtqCopias");
  SpinCopias = new QSpinBox(GrupoCopias);
  SpinCopias->setObjectName("SpinCopias");
  // Copies run from 1 to 9999 and start at 1.
  SpinCopias->setRange(1, 9999);
  SpinCopias->setValue(1);
  auto* gc = new QHBoxLayout(GrupoCopias);
  gc->addWidget(EtqCopias);
  gc->addWidget(SpinCopias);

  OpcDuplex = new bd::TRadioGroup(this);
  OpcDuplex->setObjectName("OpcDuplex");
  OpcDuplex->setTitle(Q(c.duplex));
  OpcDuplex->FijaColumns(3);
  OpcDuplex->FijaItems({c.duplex0, c.duplex1, c.duplex2});
  // Item 0 (one side) is the start choice until a printer's setting replaces it.
  OpcDuplex->FijaItemIndex(0);

  BotonOK = new tk::TBotonQuz(this);
  BotonOK->setObjectName("BotonOK");
  BotonOK->setText(Q(c.ok));
  // OK is the default button, so Enter also goes through AlPulsarOK's checks.
  BotonOK->setDefault(true);
  BotonOK->setGlyph(GlyphDialogo(tGlyphDialogo::Aceptar));
  BotonCancelar = new tk::TBotonQuz(this);
  BotonCancelar->setObjectName("BotonCancelar");
  BotonCancelar->setText(Q(c.cancelar));
  BotonCancelar->setGlyph(GlyphDialogo(tGlyphDialogo::Cancelar));

  auto* medio = new QHBoxLayout;
  medio->addWidget(GrupoIntervalo, 1);
  medio->addWidget(GrupoCopias);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(BotonOK);
  botones->addWidget(BotonCancelar);
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(GrupoImpresora);
  todo->addLayout(medio);
  todo->addWidget(OpcDuplex);
  todo->addLayout(botones);

  connect(PrintersCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
    // Index changes are ignored while PreparaDialogo refills the list; it selects the printer
    // itself once the list is complete.
    if (!FLlenando) AlSeleccionarImpresora(i);
  });
  for (QRadioButton* b : {OpcTodo, OpcPaginas, OpcSeleccion})
    connect(b, &QRadioButton::toggled, this, [this] { ActivaEdiciones(); });
  for (int i = 0; i < OpcDuplex->NumItems(); ++i)
    connect(OpcDuplex->Boton(i), &QRadioButton::toggled, this, [this] { AlCambiarDuplex(); });
  connect(BotonConfig, &QPushButton::clicked, this, [this] { AlPulsarPropiedades(); });
  connect(BotonOK, &QPushButton::clicked, this, [this] { AlPulsarOK(); });
  // Cancel goes through the overridden reject, which always lets the dialog close.
  connect(BotonCancelar, &QPushButton::clicked, this, [this] { reject(); });
  BotonConfig->setVisible(true);
  OpcDuplex->setVisible(true);
}

TFormPrintDialog::~TFormPrintDialog() = default;

std::string TFormPrintDialog::PalabraEstado(tEstadoCola estado) const {
  // Status values beyond the table are clamped to the last entry, index 4.
  return FCaptions.estados[std::min<std::size_t>(static_cast<std::size_t>(estado), 4)];
}

// Radio item 0 is one side, 1 is long edge and 2 is short edge; DuplexDeItem maps back and sends
// any other item to one side.
int TFormPrintDialog::ItemDuplex(tDuplex duplex) {
  switch (duplex) {
    case tDuplex::BordeLargo: return 1;
    case tDuplex::BordeCorto: return 2;
    case tDuplex::UnaCara: break;
  }
  return 0;
}

tDuplex TFormPrintDialog::DuplexDeItem(int item) {
  if (item == 1) return tDuplex::BordeLargo;
  if (item == 2) return tDuplex::BordeCorto;
  return tDuplex::UnaCara;
}

void TFormPrintDialog::ActivaEdiciones() {
  // The page fields can be edited only with Pages chosen; Selection is disabled on every call, so
  // the user can never pick it.
  const bool paginas = OpcPaginas->isChecked();
  TxtPaginaInicial->setEnabled(paginas);
  TxtPaginaFinal->setEnabled(paginas);
  OpcSeleccion->setEnabled(false);
}

void TFormPrintDialog::AlCambiarDuplex() { Duplex = DuplexDeItem(OpcDuplex->ItemIndex()); }

void TFormPrintDialog::PreparaDialogo() {
  PrinterBackend& b = BackendImpresora();
  // Remembered so that a cancelled dialog puts this printer back as current.
  FImpresoraInicial = b.CurrentPrinter();
  FAllowClose = true;
  FAccepted = false;
  setWindowTitle(Q(Title));
  // Clamps the fields: MinPage 1, MaxPage 10, FromPage 0 and ToPage 12 become a range from 1 to
  // 10, and a MinPage above MaxPage is lowered to MaxPage.
  MinPage = std::min(MinPage, MaxPage);
  FromPage = std::max(FromPage, MinPage);
  ToPage = std::min(ToPage, MaxPage);
  // Selection cannot be chosen in this dialog, so a requested selection becomes a page range.
  if (PrintRange == 1) PrintRange = 2;
  OpcTodo->setChecked(PrintRange == 0);
  OpcPaginas->setChecked(PrintRange == 2);
  OpcSeleccion->setChecked(false);
  // The page fields show numbers only for a page range; with All they start blank.
  TxtPaginaInicial->Edit()->setText(PrintRange == 2 ? QString::number(FromPage) : QString());
  TxtPaginaFinal->Edit()->setText(PrintRange == 2 ? QString::number(ToPage) : QString());

  FLlenando = true;
  PrintersCombo->clear();
  const std::vector<std::string> impresoras = b.Printers();
  for (const std::string& n : impresoras) PrintersCombo->addItem(Q(n));
  int actual = b.CurrentPrinter();
  // A current printer that is not installed (none was when it was chosen, or it has gone):
  // the default printer, else the first, so OK prints on what the list shows.
  if (actual < 0 && !impresoras.empty()) actual = std::max(b.DefaultPrinter(), 0);
  if (!ImpresoraPedida.empty()) {
    const auto it = std::find(impresoras.begin(), impresoras.end(), ImpresoraPedida);
    if (it != impresoras.end()) actual = static_cast<int>(it - impresoras.begin());
  }
  // With no printers the combo has no current item, and AlSeleccionarImpresora treats that as no
  // printer.
  PrintersCombo->setCurrentIndex(actual);
  FLlenando = false;
  // Called directly because index changes were ignored during the fill; this also makes the
  // printer current.
  AlSeleccionarImpresora(PrintersCombo->currentIndex());

  ActivaEdiciones();
  // Saved after the printer is selected, so FSaved and FImpresoraGuardada describe the same
  // printer.
  GetPrinterDevMode(FSaved);
  FImpresoraGuardada = b.CurrentPrinter();
}

bool TFormPrintDialog::ExecutePrintDialog(int monitor) {
  PreparaDialogo();
  tk::CentraFormEnMonitor(this, monitor);
  const bool ok = exec() == QDialog::Accepted;
  // Cancel also puts back the printer that was current before, if there was one; its settings are
  // restored separately in done.
  if (!ok && FImpresoraInicial >= 0) BackendImpresora().SetCurrentPrinter(FImpresoraInicial);
  return ok;
}

void TFormPrintDialog::AlSeleccionarImpresora(int indice) {
  // A printer's own settings dialog needs a printer.
  BotonConfig->setEnabled(indice >= 0);
  // No printer: all four info lines are cleared.
  if (indice < 0) {
    for (QLabel* l : {EtqInfo, EtqInfo1, EtqInfo2, EtqInfo3}) PonInfo(l, "");
    return;
  }
  PrinterBackend& b = BackendImpresora();
  // Made current before GetPrinterInfo and GetPrinterSetting, which take no printer argument.
  b.SetCurrentPrinter(indice);
  PonInfo(EtqInfo, PalabraEstado(b.State(indice)));
  std::string driver, ubicacion, comentario;
  GetPrinterInfo(driver, ubicacion, comentario);
  PonInfo(EtqInfo1, OneLineText(driver));
  PonInfo(EtqInfo2, OneLineText(ubicacion));
  PonInfo(EtqInfo3, OneLineText(comentario));
  // The duplex radio follows the printer's own duplex setting.
  OpcDuplex->FijaItemIndex(ItemDuplex(DuplexDeValor(GetPrinterSetting(DM_DUPLEX))));
  AlCambiarDuplex();
  // A working record made for another printer is dropped, so OK fetches one for this printer.
  if (FImpresoraTrabajo != indice) FWorking.reset();
}

void TFormPrintDialog::AlPulsarPropiedades() {
  if (PrintersCombo->currentIndex() < 0) return;  // no printer: nothing to set up
  std::unique_ptr<PrinterSettingsRecord> r;
  bool ok = false;
  {
    // The printer's settings dialog is Qt's: it speaks this dialog's language.
    const tk::TTextosQtEnIdioma idioma(FCaptions.idiomaQt);
    ok = PrinterPropertiesDialog(r, false);
  }
  // FWorking is replaced even when the dialog fails, possibly with null, and is marked as
  // belonging to the selected printer.
  FWorking = std::move(r);
  FImpresoraTrabajo = PrintersCombo->currentIndex();
  if (!ok || !FWorking) return;
  const std::int64_t copias = GetDevModeField(*FWorking, DM_COPIES);
  // With 3 copies set in the properties, the spin box shows 3 and the record goes back to 1.
  if (copias > 1) {
    SpinCopias->setValue(static_cast<int>(copias));
    SetDevModeField(*FWorking, DM_COPIES, 1);  // the program makes the copies itself
  }
  // The duplex radio follows the duplex value of the edited record.
  OpcDuplex->FijaItemIndex(ItemDuplex(DuplexDeValor(GetDevModeField(*FWorking, DM_DUPLEX))));
  AlCambiarDuplex();
}

void TFormPrintDialog::AlPulsarOK() {
  if (PrintersCombo->currentIndex() < 0) {
    // Nothing to print on: said, and the dialog stays for Cancel.
    FAllowClose = false;
    tk::MsgAviso(this,
                 QCoreApplication::translate("TFormPrintDialog",
                                             "No hay ninguna impresora disponible: el servicio de impresión no "
                                             "responde o no hay impresoras instaladas.")
                     .toStdString(),
                 Title);
    return;
  }
  FAllowClose = true;
  Copies = SpinCopias->value();
  if (OpcTodo->isChecked()) {
    PrintRange = 0;
    // All uses the full range from MinPage to MaxPage.
    FromPage = MinPage;
    ToPage = MaxPage;
  } else if (OpcPaginas->isChecked()) {
    PrintRange = 2;
    const std::optional<int> desde = Entero(TxtPaginaInicial->Edit()->text());
    const std::optional<int> hasta = Entero(TxtPaginaFinal->Edit()->text());
    // Both numbers must lie in MinPage..MaxPage and must not be reversed: with 1..10, 3 to 7
    // passes, while 7 to 3 or 0 to 5 keeps the dialog open.
    if (desde && hasta && MinPage <= *desde && *desde <= MaxPage && MinPage <= *hasta && *hasta <= MaxPage &&
        *hasta >= *desde) {
      FromPage = *desde;
      ToPage = *hasta;
    } else {
      FAllowClose = false;
    }
  } else if (OpcSeleccion->isChecked()) {
    // Selection stores 1 and leaves FromPage and ToPage as they were.
    PrintRange = 1;
  }
  if (!FAllowClose) return;  // stays open, no message
  // With no working record yet, or one for another printer, the current printer's settings are
  // fetched as the base.
  if (!FWorking || FImpresoraTrabajo != PrintersCombo->currentIndex()) {
    GetPrinterDevMode(FWorking);
    FImpresoraTrabajo = PrintersCombo->currentIndex();
  }
  if (FWorking) {
    // The duplex choice is written into the record and applied to the printer; if no record could
    // be fetched, nothing is applied.
    SetDevModeField(*FWorking, DM_DUPLEX, static_cast<std::int64_t>(Duplex));
    SetPrinterDevMode(*FWorking);
  }
  // Set before accept so that done skips restoring the saved settings.
  FAccepted = true;
  accept();
}

void TFormPrintDialog::RestorePrinterSettings() {
  if (FSaved) {
    // Into the printer it was taken from, which stays or becomes current again after.
    PrinterBackend& b = BackendImpresora();
    const int actual = b.CurrentPrinter();
    // Saved for printer 2 while printer 0 is current: switch to 2, apply FSaved, then switch back
    // to 0. With no current printer, the saved one stays current.
    if (FImpresoraGuardada >= 0 && actual != FImpresoraGuardada) b.SetCurrentPrinter(FImpresoraGuardada);
    SetPrinterDevMode(*FSaved);
    if (FImpresoraGuardada >= 0 && actual >= 0 && actual != FImpresoraGuardada) b.SetCurrentPrinter(actual);
  }
  // Both records are cleared whether or not anything was restored.
  FSaved.reset();
  FWorking.reset();
}

void TFormPrintDialog::reject() {
  // Cancel always closes, even after a refused OK left FAllowClose false.
  FAllowClose = true;
  QDialog::reject();
}

void TFormPrintDialog::done(int resultado) {
  // Keeps the dialog open after an OK that was refused.
  if (!FAllowClose) return;
  // Any close that was not an accepted OK restores the settings saved in PreparaDialogo.
  if (!FAccepted) RestorePrinterSettings();
  QDialog::done(resultado);
}

}  // namespace doc
