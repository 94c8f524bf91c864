/*
 * Builds the PDF export dialog and turns the user's choice into a list of zero-based page indexes.
 * SetupPageRange stores the page bounds. UpdatePageListText shows the chosen option in the edit.
 * AceptaOK fills the result from the selected option, and a typed list is read through
 * ParsePageList, Partes and EnteroPagina. FDesdeCodigo is raised around each text change the code
 * makes itself, so only the user's typing or focusing the edit switches the selection to
 * OpcPaginas.
 */
#include "document/gui/pdf_range_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

#include "document/gui/dialog_glyphs.h"
#include "toolkit/gui/monitors.h"
#include "toolkit/gui/own_button.h"

namespace doc {
namespace {

// Empty pieces are dropped, so "1,,3" gives "1" and "3", and "-2" split on '-' gives only "2".
// ParsePageList uses that single piece to recognise open-ended ranges.
std::vector<std::string> Partes(const std::string& texto, char separador) {
  std::vector<std::string> r;
  std::string actual;
  for (char c : texto) {
    if (c == separador) {
      if (!actual.empty()) r.push_back(actual);
      actual.clear();
    } else {
      actual += c;
    }
  }
  if (!actual.empty()) r.push_back(actual);
  return r;
}

}  // namespace

std::int32_t EnteroPagina(const std::string& digitos) {
  std::int64_t valor = 0;
  for (char c : digitos) {
    if (c < '0' || c > '9') throw std::out_of_range("'" + digitos + "' is not a valid integer value");
    valor = valor * 10 + (c - '0');
    // The check runs after each digit, so the 64-bit value never exceeds ten times the int32
    // maximum plus 9 before it throws.
    if (valor > std::numeric_limits<std::int32_t>::max())
      throw std::out_of_range("'" + digitos + "' is not a valid integer value");
  }
  // The loop does nothing for an empty string, so without this check "" would read as 0.
  if (digitos.empty()) throw std::out_of_range("'' is not a valid integer value");
  return static_cast<std::int32_t>(valor);
}

TFormExportToPDFDialog::TFormExportToPDFDialog(QWidget* padre) : TFormTraducible(padre) {
  setObjectName("FormExportToPDFDialog");
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(464, 159);
  GrupoIntervalo = new QGroupBox(this);
  GrupoIntervalo->setObjectName("GrupoIntervalo");
  OpcTodo = new QRadioButton(GrupoIntervalo);
  OpcTodo->setObjectName("OpcTodo");
  OpcActual = new QRadioButton(GrupoIntervalo);
  OpcActual->setObjectName("OpcActual");
  OpcPaginas = new QRadioButton(GrupoIntervalo);
  OpcPaginas->setObjectName("OpcPaginas");
  TxtListaPaginas = new QLineEdit(GrupoIntervalo);
  TxtListaPaginas->setObjectName("TxtListaPaginas");
  OpcAbrirPDF = new QCheckBox(this);
  OpcAbrirPDF->setObjectName("OpcAbrirPDF");
  BotonOK = new tk::TBotonQuz(this);
  BotonOK->setObjectName("BotonOK");
  BotonOK->setDefault(true);
  BotonOK->setGlyph(GlyphDialogo(tGlyphDialogo::Aceptar));
  BotonCancelar = new tk::TBotonQuz(this);
  BotonCancelar->setObjectName("BotonCancelar");
  BotonCancelar->setGlyph(GlyphDialogo(tGlyphDialogo::Cancelar));

  auto* opciones = new QHBoxLayout(GrupoIntervalo);
  opciones->addWidget(OpcTodo);
  opciones->addWidget(OpcActual);
  opciones->addWidget(OpcPaginas);
  opciones->addWidget(TxtListaPaginas, 1);
  auto* botones = new QHBoxLayout;
  botones->addWidget(OpcAbrirPDF);
  botones->addStretch(1);
  botones->addWidget(BotonOK);
  botones->addWidget(BotonCancelar);
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(GrupoIntervalo);
  todo->addStretch(1);
  todo->addLayout(botones);

  OpcTodo->setChecked(true);
  OpcAbrirPDF->setChecked(true);
  // toggled also fires with false on the button being unmarked; only the newly marked one
  // refreshes the edit.
  for (QRadioButton* b : {OpcTodo, OpcActual, OpcPaginas}) {
    connect(b, &QRadioButton::toggled, this, [this](bool marcado) {
      if (marcado) UpdatePageListText();
    });
  }
  connect(TxtListaPaginas, &QLineEdit::textChanged, this, [this] { AlCambiarTexto(); });
  TxtListaPaginas->installEventFilter(this);
  connect(BotonOK, &QPushButton::clicked, this, [this] { AceptaOK(); });
  connect(BotonCancelar, &QPushButton::clicked, this, &QDialog::reject);
  TraduceTextos();
}

void TFormExportToPDFDialog::TraduceTextos() {
  setWindowTitle(QCoreApplication::translate("TFormExportToPDFDialog", "Exportar como PDF"));
  GrupoIntervalo->setTitle(
      QCoreApplication::translate("TFormExportToPDFDialog", "Rango de páginas a exportar como PDF"));
  OpcTodo->setText(QCoreApplication::translate("TFormExportToPDFDialog", "Todas"));
  OpcActual->setText(QCoreApplication::translate("TFormExportToPDFDialog", "Actual"));
  OpcPaginas->setText(QCoreApplication::translate("TFormExportToPDFDialog", "Páginas"));
  OpcAbrirPDF->setText(QCoreApplication::translate("TFormExportToPDFDialog", "abrir el documento generado"));
  BotonOK->setText(QCoreApplication::translate("TFormExportToPDFDialog", "Aceptar"));
  BotonCancelar->setText(QCoreApplication::translate("TFormExportToPDFDialog", "Cancelar"));
}

bool TFormExportToPDFDialog::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == TxtListaPaginas && evento->type() == QEvent::FocusIn && !OpcPaginas->isChecked())
    OpcPaginas->setChecked(true);
  return TFormTraducible::eventFilter(objeto, evento);
}

void TFormExportToPDFDialog::AlCambiarTexto() {
  // Text set by the code, or set while the dialog is hidden, does not change the option. Checking
  // OpcPaginas fires toggled, and UpdatePageListText then leaves the text as it is.
  if (FDesdeCodigo || !isVisible() || OpcPaginas->isChecked()) return;
  OpcPaginas->setChecked(true);
}

void TFormExportToPDFDialog::SetupPageRange(int first, int last, int current) {
  FFirst = first;
  FLast = last;
  // With 1, 10 and 15 the current page is 10; when first exceeds last, it becomes first.
  FCurrent = std::max(first, std::min(current, last));
  UpdatePageListText();
}

void TFormExportToPDFDialog::UpdatePageListText() {
  FDesdeCodigo = true;
  if (OpcActual->isChecked()) {
    TxtListaPaginas->setText(QString::number(FCurrent));
  } else if (OpcTodo->isChecked()) {
    TxtListaPaginas->setText(QString::number(FFirst) + "-" + QString::number(FLast));
  }
  FDesdeCodigo = false;
}

bool TFormExportToPDFDialog::ExecuteExportDialog(int monitor) {
  UpdatePageListText();
  tk::CentraFormEnMonitor(this, monitor);
  return exec() == QDialog::Accepted;
}

bool TFormExportToPDFDialog::ParsePageList() {
  std::string limpio;
  // Bytes other than digits, ',' and '-' are dropped, so "1 a-3" becomes "1-3", which is written
  // back into the edit.
  for (char c : TxtListaPaginas->text().toStdString()) {
    if ((c >= '0' && c <= '9') || c == ',' || c == '-') limpio += c;
  }
  FDesdeCodigo = true;
  TxtListaPaginas->setText(QString::fromStdString(limpio));
  FDesdeCodigo = false;
  std::vector<std::pair<std::int32_t, std::int32_t>> rangos;
  for (const std::string& parte : Partes(limpio, ',')) {
    std::int32_t desde = 0, hasta = 0;
    // "5-7" runs from 5 to 7, "-2" from 1 to 2 and "9-" from 9 to FLast. A lone "-" is skipped,
    // and in "5-7-9" only the first two numbers count.
    if (parte.find('-') != std::string::npos) {
      const std::vector<std::string> piezas = Partes(parte, '-');
      if (piezas.empty()) continue;
      if (piezas.size() == 1) {
        // A number beyond int32 throws here, which leaves ParsePageList and AceptaOK before
        // accept() is called.
        const std::int32_t n = EnteroPagina(piezas[0]);
        if (parte.front() == '-') {
          desde = 1;
          hasta = n;
        } else {
          desde = n;
          hasta = FLast;
        }
      } else {
        desde = EnteroPagina(piezas[0]);
        hasta = EnteroPagina(piezas[1]);
      }
    } else {
      desde = hasta = EnteroPagina(parte);
    }
    // Both ends are clamped to 1 ... FLast, not to FFirst, so "0-99" with FLast 10 reads as 1-10.
    desde = std::clamp(desde, 1, std::max(1, FLast));
    hasta = std::clamp(hasta, 1, std::max(1, FLast));
    rangos.emplace_back(desde, hasta);
  }
  // The list is filled only after every part has been read, so a part that throws adds nothing.
  FResultado.Clear();
  for (const auto& [desde, hasta] : rangos) {
    // A reversed range is listed in descending order: "7-5" gives 6, 5, 4. Duplicates are kept.
    // For example, "1,3,5-7,-2,9-" with FLast 10 gives 0, 2, 4, 5, 6, 0, 1, 8, 9.
    if (desde <= hasta) {
      for (std::int32_t p = desde; p <= hasta; ++p) FResultado.Add(p - 1);
    } else {
      for (std::int32_t p = desde; p >= hasta; --p) FResultado.Add(p - 1);
    }
  }
  return true;
}

void TFormExportToPDFDialog::AceptaOK() {
  FResultado.Clear();
  if (OpcTodo->isChecked()) {
    for (int p = FFirst; p <= FLast; ++p) FResultado.Add(p - 1);
  } else if (OpcActual->isChecked()) {
    FResultado.Add(FCurrent - 1);
  } else if (OpcPaginas->isChecked()) {
    ParsePageList();
  }
  accept();
}

bool TFormExportToPDFDialog::AbrirPDF() const { return OpcAbrirPDF->isChecked(); }

}  // namespace doc
