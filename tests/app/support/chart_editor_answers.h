#pragma once
// The answers a test gives the chart editor's rename question, one per button.

#include "toolkit/core/messages.h"

namespace prueba {

inline constexpr int kRespuestaNueva = tk::mrOk;         // "Nueva": save as a new chart
inline constexpr int kRespuestaModificar = tk::mrYes;    // "Modificar": keep the chart's row
inline constexpr int kRespuestaCancelar = tk::mrCancel;  // "Cancelar"

}  // namespace prueba
