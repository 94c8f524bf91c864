/*
 * Reads, writes, tests and validates the values of input controls, finding each control's kind by
 * trying dynamic_cast over the supported kinds in a fixed order. ValorControl and
 * AsignaValorControl are the two halves that Comprueba joins. It reads the value, parses a text
 * into the requested kind, judges validity, writes a valid value back in a format and colours the
 * text. TextoParaControl makes the text a value shows, either from fixed defaults or from one
 * given format. The Valida forms run the same check and drop the value found.
 */
#include "data/gui/control_values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <cmath>

#include "data/core/db_formats.h"
#include "data/gui/combo_bd.h"
#include "data/gui/edit_bd.h"
#include "data/gui/image_bd.h"
#include "data/gui/list_box_bd.h"
#include "data/gui/radio_group.h"
#include "data/gui/simple_controls_bd.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/format_patterns.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/labeled_edit.h"

namespace bd {

namespace {

std::string Texto(const QString& s) { return s.toStdString(); }
QString TextoQ(const std::string& s) { return QString::fromStdString(s); }

// A grid with no current cell reads as an empty text, which ControlVacio then counts as empty.
std::string TextoCeldaActual(const QTableWidget* rejilla) {
  const QTableWidgetItem* celda = rejilla->currentItem();
  return celda ? Texto(celda->text()) : std::string();
}

// The text a value shows in a control.
std::string TextoParaControl(const tVariantQuz& valor, std::string_view formato) {
  // An empty format uses the fixed defaults below, where Booleans show as "Sí"/"No". A given
  // format is passed for every kind and shows them as "SÍ"/"NO".
  std::string texto;
  if (formato.empty()) {
    FormateaVariant(valor, texto, /*entrecomillaTextos=*/false, /*puntoDecimal=*/false, "DD/MM/YYYY", "hh:nn:ss", "0",
                    "0.###########", "0.00 €", "Sí", "No", "");
  } else if (!valor.Nulo && (valor.Tipo == vtqDateTime || valor.Tipo == vtqDate)) {
    // The one format is the whole pattern: given as date and time format alike, a value with
    // a time part would show the pattern twice.
    texto = tk::FormateaFechaHora(valor.Doble, formato);
  } else {
    // The same pattern fills every kind's slot, because only the slot matching the value's kind is
    // used.
    FormateaVariant(valor, texto, /*entrecomillaTextos=*/false, /*puntoDecimal=*/false, formato, formato, formato,
                    formato, formato, "SÍ", "NO", "");
  }
  return texto;
}

// First item whose text equals byte for byte; -1 when none.
int ItemIgual(const QComboBox* combo, const std::string& texto) {
  // Case or accent differences do not match, and with duplicate texts the first item wins.
  for (int i = 0; i < combo->count(); ++i)
    if (Texto(combo->itemText(i)) == texto) return i;
  return -1;
}

int ItemIgual(const QListWidget* lista, const std::string& texto) {
  for (int i = 0; i < lista->count(); ++i)
    if (Texto(lista->item(i)->text()) == texto) return i;
  return -1;
}

// The check state of a value; a null cell (a new row) or a value with no Boolean unchecks.
bool MarcaDeValor(const tVariantQuz& valor) {
  if (valor.Nulo) return false;
  // ABool raises EQuz for a value with no Boolean; catching it makes such a value uncheck instead
  // of aborting the assignment.
  try {
    return valor.ABool();
  } catch (const EQuz&) {
    return false;
  }
}

// The kinds a Comprueba call can check; each has a default format in FormatoDefecto and a parser
// in LeeTextoComo.
enum class TipoValidacion { Entero, Real, Moneda, FechaHora, Fecha, Hora };

std::string FormatoDefecto(const QWidget* control, TipoValidacion tipo) {
  const tFormatosFormBD& f = FormatosControlesBD;
  switch (tipo) {
    case TipoValidacion::Entero:
      // Lists and groups hold IDs, shown without thousands separators.
      return dynamic_cast<const TComboBD*>(control) || dynamic_cast<const TListBoxBD*>(control) ||
                     dynamic_cast<const TRadioGroupBD*>(control)
                 ? "0"
                 : f.FormatoEntero;
    case TipoValidacion::Real: return f.FormatoReal;
    case TipoValidacion::Moneda: return f.FormatoMoneda;
    case TipoValidacion::Fecha: return f.FormatoFecha;
    case TipoValidacion::Hora: return f.FormatoHora;
    // An empty format here makes Comprueba choose date, or date and time, from the value it reads.
    case TipoValidacion::FechaHora: return "";  // chosen once the value is known
  }
  return "";
}

// A text parsed as the kind; false leaves the value as it was.
bool LeeTextoComo(const std::string& texto, TipoValidacion tipo, tVariantQuz& valor) {
  // n and x reach valor only after a successful parse. On failure valor stays the text variant,
  // which EsDelTipo rejects because it is vtqStr.
  int n = 0;
  double x = 0.0;
  switch (tipo) {
    case TipoValidacion::Entero:
      if (!tk::LeeEntero(texto, /*puntoEsDecimal=*/false, /*extraer=*/false, n)) return false;
      valor = tVariantQuz::DesdeEntero(n);
      return true;
    case TipoValidacion::Real:
      if (!tk::LeeReal(texto, /*puntoEsDecimal=*/false, /*extraer=*/false, x)) return false;
      valor = tVariantQuz::DesdeReal(x);
      return true;
    case TipoValidacion::Moneda:
      // The currency symbol is allowed, so a text this check formatted reads back.
      if (!tk::LeeMoneda(texto, FormatosControlesBD.SimboloMoneda, false, x)) return false;
      valor = tVariantQuz::DesdeReal(x);
      valor.Tipo = vtqCurr;
      return true;
    case TipoValidacion::FechaHora:
      if (!tk::LeeFechaHora(texto, x)) return false;
      valor = tVariantQuz::DesdeFechaHora(x);
      return true;
    case TipoValidacion::Fecha:
      if (!tk::LeeFecha(texto, x)) return false;
      // Stored through the date-time constructor and then retagged, so EsDelTipo's date kinds
      // accept it as vtqDate.
      valor = tVariantQuz::DesdeFechaHora(x);
      valor.Tipo = vtqDate;
      return true;
    case TipoValidacion::Hora:
      if (!tk::LeeHora(texto, x)) return false;
      valor = tVariantQuz::DesdeHora(x);
      return true;
  }
  return false;
}

// Integer accepts only vtqInt, so a real 3.0 is not an integer. Real and Moneda accept each
// other's types, Hora accepts a date-time, and the date kinds reject a Doble at or below
// kSinFecha.
bool EsDelTipo(const tVariantQuz& v, TipoValidacion tipo) {
  if (v.Nulo) return false;
  switch (tipo) {
    case TipoValidacion::Entero: return v.Tipo == vtqInt;
    case TipoValidacion::Real:
    case TipoValidacion::Moneda: return v.Tipo == vtqReal || v.Tipo == vtqCurr;
    case TipoValidacion::FechaHora:
    case TipoValidacion::Fecha: return (v.Tipo == vtqDateTime || v.Tipo == vtqDate) && v.Doble > tk::kSinFecha;
    case TipoValidacion::Hora: return v.Tipo == vtqDateTime || v.Tipo == vtqTime;
  }
  return false;
}

bool Comprueba(QWidget* control, TipoValidacion tipo, std::string_view formatoDado, int colorValido, int colorInvalido,
               tVariantQuz& v) {
  // A given format always wins over the default, including for FechaHora.
  std::string formato = formatoDado.empty() ? FormatoDefecto(control, tipo) : std::string(formatoDado);
  v = ValorControl(control);
  // Only text values are parsed. A typed value from TEditBD, TComboBD or another data-aware
  // control is judged as it comes.
  if (v.Tipo == vtqStr) {
    const std::string texto = TextoCanonico(v);
    // A blank canonical text becomes null, which fails EsDelTipo, so it is valid only when
    // ControlVacio also holds.
    if (texto.empty())
      v.AsignaNulo();
    else
      LeeTextoComo(texto, tipo, v);
  }
  // An empty control is valid whatever v holds. A null v is never written back, so an empty
  // control keeps its text.
  const bool valido = ControlVacio(control) || EsDelTipo(v, tipo);
  if (valido && !v.Nulo) {
    if (formato.empty()) {
      const tFormatosFormBD& f = FormatosControlesBD;
      // The fractional part of Doble is the time of day. A Doble of 45000.5 has a fraction of 0.5,
      // at least 1e-10, and takes the date-and-time pattern; 45000.0 takes the date pattern alone.
      // This is reached only while the format is still empty, as with FechaHora's default.
      const bool conHora = std::fabs(v.Doble - std::trunc(v.Doble)) >= 1e-10;
      formato = conHora ? f.FormatoFecha + " " + f.FormatoHora : f.FormatoFecha;
    }
    // Writing back reformats what the user typed, so a text that parsed shows in the control's
    // pattern; a TComboBD instead selects the value.
    AsignaValorControl(control, v, formato);
  }
  // The colour is set on both outcomes, so a control that turns valid loses its invalid colour.
  tk::PonColorTexto(control, valido ? colorValido : colorInvalido);
  return valido;
}

}  // namespace

// The order matters: TComboBD is tested before QComboBox, which it derives from, so that its value
// is returned rather than its item text.
tVariantQuz ValorControl(QWidget* control) {
  if (!control) return VariantNulo;
  if (auto* rejilla = dynamic_cast<QTableWidget*>(control)) return tVariantQuz::DesdeTexto(TextoCeldaActual(rejilla));
  if (auto* nombre = dynamic_cast<TNomByIdBD*>(control)) return nombre->IDValor;
  if (auto* edicionBD = dynamic_cast<TEditBD*>(control)) return edicionBD->Valor();
  if (auto* edicion = dynamic_cast<QLineEdit*>(control)) return tVariantQuz::DesdeTexto(Texto(edicion->text()));
  if (auto* etiquetada = dynamic_cast<tk::TLabeledEdit*>(control)) return tVariantQuz::DesdeTexto(etiquetada->Texto());
  if (auto* memo = dynamic_cast<QPlainTextEdit*>(control)) return tVariantQuz::DesdeTexto(Texto(memo->toPlainText()));
  if (auto* comboBD = dynamic_cast<TComboBD*>(control)) return comboBD->Valor();
  if (auto* combo = dynamic_cast<QComboBox*>(control)) {
    const int i = combo->currentIndex();
    return i >= 0 ? tVariantQuz::DesdeTexto(Texto(combo->itemText(i))) : VariantNulo;
  }
  if (auto* listaBD = dynamic_cast<TListBoxBD*>(control)) return listaBD->Valor();
  if (auto* lista = dynamic_cast<QListWidget*>(control)) {
    // No selected row gives a null value, the same as a combo or group with nothing chosen.
    const int i = FilaSeleccionada(lista);
    return i >= 0 ? tVariantQuz::DesdeTexto(Texto(lista->item(i)->text())) : VariantNulo;
  }
  if (auto* etiqueta = dynamic_cast<QLabel*>(control)) return tVariantQuz::DesdeTexto(Texto(etiqueta->text()));
  if (auto* radio = dynamic_cast<QRadioButton*>(control)) return tVariantQuz::DesdeBool(radio->isChecked());
  if (auto* marca = dynamic_cast<QCheckBox*>(control)) return tVariantQuz::DesdeBool(marca->isChecked());
  if (auto* grupoBD = dynamic_cast<TRadioGroupBD*>(control)) return grupoBD->Valor();
  if (auto* grupo = dynamic_cast<TRadioGroup*>(control)) {
    const int i = grupo->ItemIndex();
    return i >= 0 ? tVariantQuz::DesdeTexto(grupo->TextoItem(i)) : VariantNulo;
  }
  return VariantNulo;
}

// The text is built once up front, although the data-aware lists, combos and groups select by the
// value itself.
bool AsignaValorControl(QWidget* control, const tVariantQuz& valor, std::string_view formato) {
  if (!control) return false;
  const std::string texto = TextoParaControl(valor, formato);
  if (auto* nombre = dynamic_cast<TNomByIdBD*>(control)) {
    nombre->AsignaTexto(texto);
  } else if (auto* edicion = dynamic_cast<QLineEdit*>(control)) {
    edicion->setText(TextoQ(texto));
  } else if (auto* etiquetada = dynamic_cast<tk::TLabeledEdit*>(control)) {
    etiquetada->AsignaTexto(texto);
  } else if (auto* memo = dynamic_cast<QPlainTextEdit*>(control)) {
    memo->setPlainText(TextoQ(texto));
  } else if (auto* comboBD = dynamic_cast<TComboBD*>(control)) {
    comboBD->SeleccionaValor(valor);
  } else if (auto* combo = dynamic_cast<QComboBox*>(control)) {
    // A plain combo selects by exact text, and gets index -1 when no item matches.
    combo->setCurrentIndex(ItemIgual(combo, texto));
    // Selecting nothing empties an editable combo's text.
    if (combo->isEditable()) combo->setEditText(TextoQ(texto));
  } else if (auto* listaBD = dynamic_cast<TListBoxBD*>(control)) {
    listaBD->SeleccionaValor(valor);
  } else if (auto* lista = dynamic_cast<QListWidget*>(control)) {
    // The old selection is cleared first, so a text with no matching item leaves nothing selected.
    lista->clearSelection();
    const int i = ItemIgual(lista, texto);
    if (i >= 0)
      lista->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
    else
      lista->setCurrentRow(-1);
  } else if (auto* radio = dynamic_cast<QRadioButton*>(control)) {
    // The text is read as a Boolean with false as the fallback, so a text that is not a Boolean
    // unchecks.
    FijaMarcado(radio, tk::TextoABool(texto, false));
  } else if (auto* marca = dynamic_cast<QCheckBox*>(control)) {
    FijaMarcado(marca, tk::TextoABool(texto, false));
  } else if (auto* grupoBD = dynamic_cast<TRadioGroupBD*>(control)) {
    // Values are compared with Igual and the first match stops the loop; -1 leaves no item chosen.
    int elegido = -1;
    for (int i = 0; i < grupoBD->NumItems() && elegido < 0; ++i)
      if (grupoBD->ValorItem(i).Igual(valor)) elegido = i;
    grupoBD->FijaItemIndex(elegido);
  } else if (auto* grupo = dynamic_cast<TRadioGroup*>(control)) {
    int elegido = -1;
    // A plain group matches the formatted text against item texts ignoring case.
    for (int i = 0; i < grupo->NumItems() && elegido < 0; ++i)
      if (tk::TextosIguales(grupo->TextoItem(i), texto, tk::kOpcSinCaso)) elegido = i;
    grupo->FijaItemIndex(elegido);
  } else if (auto* etiqueta = dynamic_cast<QLabel*>(control)) {
    etiqueta->setText(TextoQ(texto));
  } else {
    // An unhandled kind is left unchanged and reported by false.
    return false;
  }
  return true;
}

// A combo is judged by its current text, so an editable TComboBD with typed text but nothing
// selected is not empty.
bool ControlVacio(QWidget* control) {
  if (!control) return true;
  if (auto* rejilla = dynamic_cast<QTableWidget*>(control)) return TextoCeldaActual(rejilla).empty();
  if (auto* edicion = dynamic_cast<QLineEdit*>(control)) return edicion->text().isEmpty();
  if (auto* etiquetada = dynamic_cast<tk::TLabeledEdit*>(control)) return etiquetada->Texto().empty();
  if (auto* memo = dynamic_cast<QPlainTextEdit*>(control)) return memo->toPlainText().isEmpty();
  if (auto* combo = dynamic_cast<QComboBox*>(control)) return combo->currentText().isEmpty();
  if (auto* lista = dynamic_cast<QListWidget*>(control)) return FilaSeleccionada(lista) < 0;
  if (auto* etiqueta = dynamic_cast<QLabel*>(control)) return etiqueta->text().isEmpty();
  // Radio buttons and check boxes always hold a value, checked or not.
  if (dynamic_cast<QRadioButton*>(control) || dynamic_cast<QCheckBox*>(control)) return false;
  if (auto* grupo = dynamic_cast<TRadioGroup*>(control)) return grupo->ItemIndex() < 0;
  // An unhandled kind counts as empty, so Comprueba calls it valid and writes nothing to it.
  return true;
}

// There is no final else, so any control that is not data-aware falls through to true without
// being touched.
bool AsignaValorControlBD(QWidget* control, const tVariantQuz& valor) {
  if (auto* nombre = dynamic_cast<TNomByIdBD*>(control))
    nombre->AsignaValor(valor);
  else if (auto* marcaBD = dynamic_cast<TCheckBoxBD*>(control))
    marcaBD->FijaValue(MarcaDeValor(valor));
  else if (auto* radioBD = dynamic_cast<TRadioButtonBD*>(control))
    radioBD->FijaValue(MarcaDeValor(valor));
  else if (auto* grupoBD = dynamic_cast<TRadioGroupBD*>(control))
    grupoBD->SeleccionaValor(valor);
  else if (auto* comboBD = dynamic_cast<TComboBD*>(control))
    comboBD->SeleccionaValor(valor);
  else if (auto* listaBD = dynamic_cast<TListBoxBD*>(control))
    listaBD->SeleccionaValor(valor);
  else if (auto* edicionBD = dynamic_cast<TEditBD*>(control))
    edicionBD->AsignaValor(valor);
  else if (auto* memoBD = dynamic_cast<TMemoBD*>(control))
    memoBD->AsignaTexto(TextoVariant(valor));
  else if (dynamic_cast<TImageBD*>(control))
    return false;  // the caller loads pictures itself
  return true;
}

// Each Comprueba wrapper fixes the kind; validity, write-back and colouring all happen in
// Comprueba.
bool CompruebaControlEntero(QWidget* control, std::string_view formato, int colorValido, int colorInvalido,
                            tVariantQuz& valor) {
  return Comprueba(control, TipoValidacion::Entero, formato, colorValido, colorInvalido, valor);
}
bool CompruebaControlReal(QWidget* control, std::string_view formato, int colorValido, int colorInvalido,
                          tVariantQuz& valor) {
  return Comprueba(control, TipoValidacion::Real, formato, colorValido, colorInvalido, valor);
}
bool CompruebaControlMoneda(QWidget* control, std::string_view formato, int colorValido, int colorInvalido,
                            tVariantQuz& valor) {
  return Comprueba(control, TipoValidacion::Moneda, formato, colorValido, colorInvalido, valor);
}
bool CompruebaControlFechaHora(QWidget* control, std::string_view formato, int colorValido, int colorInvalido,
                               tVariantQuz& valor) {
  return Comprueba(control, TipoValidacion::FechaHora, formato, colorValido, colorInvalido, valor);
}
bool CompruebaControlFecha(QWidget* control, std::string_view formato, int colorValido, int colorInvalido,
                           tVariantQuz& valor) {
  return Comprueba(control, TipoValidacion::Fecha, formato, colorValido, colorInvalido, valor);
}
bool CompruebaControlHora(QWidget* control, std::string_view formato, int colorValido, int colorInvalido,
                          tVariantQuz& valor) {
  return Comprueba(control, TipoValidacion::Hora, formato, colorValido, colorInvalido, valor);
}

// The value found goes into a local and is discarded; only the validity and the side effects on
// the control remain.
bool ValidaControlEntero(QWidget* control, std::string_view formato, int colorValido, int colorInvalido) {
  tVariantQuz v;
  return CompruebaControlEntero(control, formato, colorValido, colorInvalido, v);
}
bool ValidaControlReal(QWidget* control, std::string_view formato, int colorValido, int colorInvalido) {
  tVariantQuz v;
  return CompruebaControlReal(control, formato, colorValido, colorInvalido, v);
}
bool ValidaControlMoneda(QWidget* control, std::string_view formato, int colorValido, int colorInvalido) {
  tVariantQuz v;
  return CompruebaControlMoneda(control, formato, colorValido, colorInvalido, v);
}
bool ValidaControlFechaHora(QWidget* control, std::string_view formato, int colorValido, int colorInvalido) {
  tVariantQuz v;
  return CompruebaControlFechaHora(control, formato, colorValido, colorInvalido, v);
}
bool ValidaControlFecha(QWidget* control, std::string_view formato, int colorValido, int colorInvalido) {
  tVariantQuz v;
  return CompruebaControlFecha(control, formato, colorValido, colorInvalido, v);
}
bool ValidaControlHora(QWidget* control, std::string_view formato, int colorValido, int colorInvalido) {
  tVariantQuz v;
  return CompruebaControlHora(control, formato, colorValido, colorInvalido, v);
}

// The text is always accepted, with no colour change. It is written back with an empty format, so
// the fixed defaults of TextoParaControl apply to it.
bool CompruebaControlTexto(QWidget* control, int maxBytes, tVariantQuz& valor) {
  valor = tVariantQuz::DesdeTexto(tk::RecortaBytes(TextoCanonico(ValorControl(control)), maxBytes));
  AsignaValorControl(control, valor, "");
  return true;
}

bool ValidaControlTexto(QWidget* control, int maxBytes) {
  tVariantQuz v;
  return CompruebaControlTexto(control, maxBytes, v);
}

}  // namespace bd
