#pragma once
// TFormEditarCarta: the modal editor of a chart's name, place, official date and time, offset,
// keywords and notes, which writes the chart to the saved-charts table. In save mode (0) it
// holds the chart on screen; in modify mode (1) a saved chart. Every edit changes Datos() at
// once; LeeDatosCarta hands the edited chart back only after a successful write, so a caller
// of a cancelled showing keeps its chart.
//
// The close question and the keyword warning are fixed Spanish texts.

#include <QDialog>
#include <cstdint>
#include <functional>

#include "astro/chart_records.h"
#include "toolkit/gui/translator.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TFormGestionOffsetManual;
class TFormPoblacion;

namespace bd {
class TEditBD;
}

namespace tk {
class TBotonQuz;
}

// The offset edit's display format, blanks included.
inline constexpr const char* kFormatoOffsetCarta = "+0.##; -0.##; 0.##";
// The edits' backgrounds: read-only boxes, and the offset edit while automatic (0xRRGGBB).
inline constexpr int kFondoSoloLectura = 0xFCFCFC;
inline constexpr int kFondoOffsetAutomatico = 0xF4F4F4;

class TFormEditarCarta : public tk::TFormTraducible<QDialog> {
 public:
  enum : std::uint8_t { kModoGuardar = 0, kModoModificar = 1 };

  explicit TFormEditarCarta(QWidget* padre = nullptr);
  ~TFormEditarCarta() override;

  // Starts an editing: the mode, copies of the chart, the caption of the mode, and the data
  // shown. In modify mode `fila` is the chart's row in the saved-charts table (by its name
  // when -1); saving writes to the row that holds that chart when it is saved.
  void CargaDatosCarta(const astro::TDatosCarta& datos, std::uint8_t modo, int fila = -1);
  // After a successful write only: the chart's name (as the table holds it), natal moment and
  // place, keywords and notes become the edited ones.
  void LeeDatosCarta(astro::TDatosCarta& datos) const;

  void MuestraDatos();
  void MuestraClaves();
  void MuestraModoOffset();
  // The official moment of the date and time edits (today / 0 for texts that do not parse).
  double FechaHoraEditada() const;

  // The handlers; tests call them directly.
  void TxtNomCartaEditingDone();
  void TxtFechaHoraOficialEditingDone();
  void TxtOffsetEditingDone();
  void TxtNotasEditingDone();
  void BotonPoblacionClick();
  void BotonGestionaOffsetClick();
  void BotonAnyadeClaveClick();
  void BotonBorraClaveClick(const QObject* boton);
  void BotonOKClick();
  void BotonCancelarClick();
  // Finishes every edit, then decides whether the window may close (asking when changes
  // would be lost).
  bool FormCloseQuery();

  std::uint8_t Modo() const { return FModo; }
  bool Guardada() const { return FGuardada; }
  const astro::TDatosCarta& Datos() const { return FDatos; }
  const astro::TDatosCarta& DatosOriginales() const { return FDatosOriginales; }
  // The dialogs made on first use; null before.
  TFormPoblacion* FormPoblacion() const { return FFormPoblacion; }
  TFormGestionOffsetManual* FormOffset() const { return FFormOffset; }

  QLabel* EtqNom;
  QLineEdit* TxtNomCarta;
  bd::TEditBD* TxtPais;
  bd::TEditBD* TxtPoblacion;
  tk::TBotonQuz* BotonPoblacion;
  QLabel* etqFechaOficial;
  bd::TEditBD* TxtFechaOficial;
  QLabel* etqHoraOficial;
  bd::TEditBD* TxtHoraOficial;
  QLabel* EtqOffset;
  bd::TEditBD* TxtOffset;
  tk::TBotonQuz* BotonGestionaOffset;
  QLabel* etqComentariosNotas;
  QPlainTextEdit* TxtNotas;
  QGroupBox* GroupBoxClaves;
  QLabel* etqAnyadirClave;
  QComboBox* ComboClaves;
  tk::TBotonQuz* BotonAnyadeClave;
  QLineEdit* TxtClave[5];
  tk::TBotonQuz* BotonBorraClave[5];
  tk::TBotonQuz* BotonCancelar;
  tk::TBotonQuz* BotonOK;

  // Before showing, the dialogs run modally through these; tests replace them.
  std::function<int(QDialog&)> EjecutaDialogo;

 protected:
  void TraduceTextos() override;
  void showEvent(QShowEvent* evento) override;

 public:
  // Every way of closing (OK, Cancel, Escape, the close button) goes through the close query.
  void done(int resultado) override;

 private:
  void LlenaComboClaves();
  void AnyadeAlCombo(const std::string& clave);
  void MuestraMomento();
  // Takes a changed moment and place into the chart and shows its moment. A moment past an end
  // of the calendar stops at that end (AjustaAlCalendario) and the user is told.
  void TomaHoraYLugar(astro::THoraYLugar nuevo);

  std::uint8_t FModo = kModoGuardar;
  // Modify mode: the chart's row in the table as last read, -1 once the file no longer holds it.
  int FFila = -1;
  bool FGuardada = false;
  bool FCargada = false;
  astro::TDatosCarta FDatos;
  astro::TDatosCarta FDatosOriginales;
  TFormPoblacion* FFormPoblacion = nullptr;
  TFormGestionOffsetManual* FFormOffset = nullptr;
};
