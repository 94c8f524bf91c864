#pragma once
// TFormPrintDialog: the own print dialog (printer with its state, driver, location and comment;
// all pages or a range; copies; one- or two-sided; the printer's settings dialog). It labels
// itself after the system language, not the interface language.

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

#include "document/gui/printer_backend.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace bd {
class TRadioGroup;
}  // namespace bd
namespace tk {
class TBotonQuz;
class TLabeledEdit;
}  // namespace tk

namespace doc {

// The dialog's captions in one language.
struct CaptionsImpresion {
  std::string titulo, impresora, intervalo, copias, numCopias, nombre, todo, paginas, seleccion, de, a, propiedades, ok,
      cancelar, estado, tipo, ubicacion, comentario;
  std::string estados[5];  // by tEstadoCola: undefined, ready, printing, stopped, unknown
  std::string duplex, duplex0, duplex1, duplex2;
  std::string idiomaQt;  // Qt's catalogue for the dialogs of Qt's it opens: "es", "ca", "fr", "en"
};
// By the first two letters of the system language's English name, upper-cased: "ES"/"SP"
// Spanish, "CA" Catalan, "FR" French, anything else English.
const CaptionsImpresion& CaptionsImpresionPara(const std::string& codigo);
// Those two letters of the running system.
std::string CodigoIdiomaSistemaImpresion();

class TFormPrintDialog : public QDialog {
 public:
  explicit TFormPrintDialog(QWidget* padre = nullptr, const std::string& codigoIdioma = CodigoIdiomaSistemaImpresion());
  ~TFormPrintDialog() override;

  // Steps before showing: settings shown, printers listed afresh with the current one selected
  // (the default, else the first, when the current one is not installed), edits enabled,
  // saved record taken.
  void PreparaDialogo();
  // Prepared, centred on that monitor and shown modally; true when closed with OK (else the
  // current printer goes back to the one it was).
  bool ExecutePrintDialog(int monitor);
  // Writes the saved record back into the printer and releases both records.
  void RestorePrinterSettings();

  // The controls' actions (tests call them without exec).
  void AlSeleccionarImpresora(int indice);
  // The printer's settings dialog; nothing without a printer in the list.
  void AlPulsarPropiedades();
  // Accepts and closes unless the page range is invalid, in which case it stays open silently,
  // or no printer is listed, which a warning box says while the dialog stays open.
  void AlPulsarOK();
  void AlCambiarDuplex();
  // The word of a printer state in the dialog's language.
  std::string PalabraEstado(tEstadoCola estado) const;

  // Caller's settings.
  std::string Title;
  std::string ImpresoraPedida;  // selected in the list when not empty
  int Copies = 1;
  int MinPage = 1, MaxPage = 1, FromPage = 1, ToPage = 1, CurrentPage = 1;
  int PrintRange = 2;  // 0 all, 1 selection, 2 range
  tDuplex Duplex = tDuplex::UnaCara;
  bool AllowClose() const { return FAllowClose; }
  bool Accepted() const { return FAccepted; }
  const PrinterSettingsRecord* SavedRecord() const { return FSaved.get(); }
  const PrinterSettingsRecord* WorkingRecord() const { return FWorking.get(); }

  QGroupBox* GrupoImpresora;
  QComboBox* PrintersCombo;
  QLabel *EtqNombre, *EtqNomInfo, *EtqNomInfo1, *EtqNomInfo2, *EtqNomInfo3;
  QLabel *EtqInfo, *EtqInfo1, *EtqInfo2, *EtqInfo3;
  QPushButton* BotonConfig;
  QGroupBox* GrupoIntervalo;
  QRadioButton *OpcTodo, *OpcPaginas, *OpcSeleccion;
  tk::TLabeledEdit *TxtPaginaInicial, *TxtPaginaFinal;
  QGroupBox* GrupoCopias;
  QLabel* EtqCopias;
  QSpinBox* SpinCopias;
  bd::TRadioGroup* OpcDuplex;
  tk::TBotonQuz *BotonOK, *BotonCancelar;

 public:
  // Esc, Cancel and the close box always close.
  void reject() override;

 protected:
  void done(int resultado) override;

 private:
  void ActivaEdiciones();
  // OpcDuplex's items in order: one-sided, long edge, short edge.
  static int ItemDuplex(tDuplex duplex);
  static tDuplex DuplexDeItem(int item);
  const CaptionsImpresion& FCaptions;
  bool FAllowClose = true, FAccepted = false, FLlenando = false;
  int FImpresoraInicial = -1, FImpresoraTrabajo = -1, FImpresoraGuardada = -1;
  std::unique_ptr<PrinterSettingsRecord> FSaved, FWorking;
};

}  // namespace doc
