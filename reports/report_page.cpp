/*
 * Sets the document to an A4 page with no header, the given top and bottom margins, and the same
 * margin on both sides.
 */
#include "reports/report_page.h"

#include "document/doc.h"

namespace informes {

void PreparaPaginaA4(doc::tDoc& d, float margenSuperior, float margenInferior, float margenLateral) {
  d.SetWidth(doc::kA4Width);
  d.SetHeight(doc::kA4Height);
  d.SetTopMargin(margenSuperior);
  d.SetHeader(0);
  d.SetBottomMargin(margenInferior);
  d.SetLeftMargin(margenLateral);
  d.SetRightMargin(margenLateral);
}

}  // namespace informes
