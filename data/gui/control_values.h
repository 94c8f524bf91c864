#pragma once
// The value of any input control, data-aware or plain, as a tVariantQuz: read, shown,
// tested for emptiness and validated. The control's kind is found by dynamic_cast, the
// data-aware kinds before the Qt kinds they derive from:
//   string grid QTableWidget; TNomByIdBD, TEditBD, edit QLineEdit; labelled edit
//   TLabeledEdit; TMemoBD, memo QPlainTextEdit; TComboBD, combo box QComboBox; TListBoxBD,
//   list box QListWidget; label QLabel; TRadioButtonBD, radio button QRadioButton;
//   TCheckBoxBD, check box QCheckBox; TRadioGroupBD, radio group TRadioGroup.
// Nothing here raises for bad input.

#include <string>
#include <string_view>

#include "data/core/variant.h"

class QWidget;

namespace bd {

// The control's value; null for a kind not handled.
tVariantQuz ValorControl(QWidget* control);
// Shows the value in the control (formatted with `formato` when given, else by the fixed
// defaults); false for a kind not handled.
bool AsignaValorControl(QWidget* control, const tVariantQuz& valor, std::string_view formato);
// True when the control holds no value (always for a kind not handled).
bool ControlVacio(QWidget* control);
// A data-aware control shows the value by its own rules; any other control is left alone
// and the result is true. False for TImageBD, whose picture the caller loads. A null value
// or one with no Boolean unchecks a check box or radio button. Raises EQuz as the control
// does: a vtqReal TEditBD for a value that is not a number, a TNomByIdBD with an integer
// name function for a non-integer.
bool AsignaValorControlBD(QWidget* control, const tVariantQuz& valor);

// Validity of the control's value for a kind: an empty control or a value of the kind
// (a text is parsed first) is valid, is shown again in `formato` (the kind's default from
// FormatosControlesBD when empty) and takes colorValido as text colour; an invalid one
// takes colorInvalido. The Comprueba forms also give the value found.
bool CompruebaControlEntero(QWidget* control, std::string_view formato, int colorValido, int colorInvalido,
                            tVariantQuz& valor);
bool CompruebaControlReal(QWidget* control, std::string_view formato, int colorValido, int colorInvalido,
                          tVariantQuz& valor);
bool CompruebaControlMoneda(QWidget* control, std::string_view formato, int colorValido, int colorInvalido,
                            tVariantQuz& valor);
bool CompruebaControlFechaHora(QWidget* control, std::string_view formato, int colorValido, int colorInvalido,
                               tVariantQuz& valor);
bool CompruebaControlFecha(QWidget* control, std::string_view formato, int colorValido, int colorInvalido,
                           tVariantQuz& valor);
bool CompruebaControlHora(QWidget* control, std::string_view formato, int colorValido, int colorInvalido,
                          tVariantQuz& valor);
bool ValidaControlEntero(QWidget* control, std::string_view formato, int colorValido, int colorInvalido);
bool ValidaControlReal(QWidget* control, std::string_view formato, int colorValido, int colorInvalido);
bool ValidaControlMoneda(QWidget* control, std::string_view formato, int colorValido, int colorInvalido);
bool ValidaControlFechaHora(QWidget* control, std::string_view formato, int colorValido, int colorInvalido);
bool ValidaControlFecha(QWidget* control, std::string_view formato, int colorValido, int colorInvalido);
bool ValidaControlHora(QWidget* control, std::string_view formato, int colorValido, int colorInvalido);

// The canonical text of the control's value cut to maxBytes whole characters, written back
// without a format; always true.
bool CompruebaControlTexto(QWidget* control, int maxBytes, tVariantQuz& valor);
bool ValidaControlTexto(QWidget* control, int maxBytes);

}  // namespace bd
