#pragma once
// The page the reports are written on.

namespace doc {
class tDoc;
}

namespace informes {

// An A4 page with no header and these margins (cm), the left and right ones alike.
void PreparaPaginaA4(doc::tDoc& d, float margenSuperior, float margenInferior, float margenLateral);

}  // namespace informes
