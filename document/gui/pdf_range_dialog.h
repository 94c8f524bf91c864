#pragma once
// TFormExportToPDFDialog: which pages a PDF export writes (all, the current one or a typed list
// such as "1,3,5-7,-2,9-") and whether the file is opened afterwards.

#include <QDialog>
#include <cstdint>
#include <string>

#include "toolkit/core/int_list.h"
#include "toolkit/gui/translator.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace tk {
class TBotonQuz;
}

namespace doc {

// The whole number a run of digits stands for; raises std::out_of_range when it does not fit
// in 32 bits (the export then does not start).
std::int32_t EnteroPagina(const std::string& digitos);

class TFormExportToPDFDialog : public tk::TFormTraducible<QDialog> {
 public:
  explicit TFormExportToPDFDialog(QWidget* padre = nullptr);

  // Stores the pages (from 1; current limited to first ... last) and refills the edit.
  void SetupPageRange(int first, int last, int current);
  // Centred on that monitor, modal; true when closed with OK.
  bool ExecuteExportDialog(int monitor);
  // The edit shows the current page (OpcActual) or first-last (OpcTodo); OpcPaginas keeps it.
  void UpdatePageListText();
  // The edit cleaned to digits, "," and "-", then read into the result list; true.
  bool ParsePageList();
  // The OK button: the result list of the selected option, then the dialog closes with OK.
  void AceptaOK();

  // Page indexes from 0, in the order written.
  const tk::tListaEnteros& Resultado() const { return FResultado; }
  bool AbrirPDF() const;
  int FirstPage() const { return FFirst; }
  int LastPage() const { return FLast; }
  int CurrentPage() const { return FCurrent; }

  QGroupBox* GrupoIntervalo;
  QRadioButton* OpcTodo;
  QRadioButton* OpcActual;
  QRadioButton* OpcPaginas;
  QLineEdit* TxtListaPaginas;
  QCheckBox* OpcAbrirPDF;
  tk::TBotonQuz* BotonOK;
  tk::TBotonQuz* BotonCancelar;

 protected:
  void TraduceTextos() override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void AlCambiarTexto();
  int FFirst = 1, FLast = 1, FCurrent = 1;
  bool FDesdeCodigo = false;
  tk::tListaEnteros FResultado;
};

}  // namespace doc
