#pragma once
// Rendered views of documents: pages to one PNG sheet, the sample document, and printing it
// in printer mode onto PDF paper.

namespace doc {
class tDoc;
}

namespace docdemo {

// Every page of `d` drawn side by side at 96 dpi (a framed white page each) on a grey sheet.
int GuardaPaginasPng(doc::tDoc& d, const char* salida);

// The sample document: text in every alignment and style, lines in every pen style and
// width, every item kind, ring sectors, pictures with transparency and turned text on an A4
// page, and a chart-like wheel on a landscape page.
void DocumentoMuestra(doc::tDoc& d);

// The sample document to PNG.
int Muestra(const char* salidaPng);

// The sample document printed in printer mode on portrait A4 paper with 5 mm margins, the
// landscape page turned, written through QPdfWriter at 300 dpi.
int ImprimeMuestra(const char* salidaPdf);

}  // namespace docdemo
