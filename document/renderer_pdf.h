#pragma once
// The PDF mode of the page renderer: the page set-up on tDoc's PdfWriter and the drawing
// primitives over it, in millimetres (the device units of PDF mode).

#include <memory>
#include <string>
#include <string_view>

namespace doc {

class PdfWriter;
class SalidaPagina;
class tDoc;

// The page set-up of RenderPage in PDF mode: a new A4 page on d.PdfWriter (landscape for a
// landscape document page), D = millimetres per cm (10 for an A4 page), the writer's start
// state, then every item. A failure is shown as a plain message; false then, or when the
// document has no writer.
bool RenderPaginaPdf(tDoc& d, int PageIndex, double Fit);

// Drawing primitives on `pdf` for pages drawn at `devPorCm` mm per cm.
std::unique_ptr<SalidaPagina> NuevaSalidaPdf(PdfWriter& pdf, double devPorCm);

// The core font of a font name, by its lower-cased name: "courier" in it gives "courier",
// else "times" gives "times", else "helvetica".
std::string FamiliaPdf(std::string_view nombreFuente);

}  // namespace doc
