#pragma once
// Export around tDoc's GenPDF, GetText, ExportText and PrintPages (export.cpp): the text
// export of the preview, the clean-up of today's text exports and the writer factory tests
// replace. The QPrinter side of printing lives in document/gui.

#include <functional>
#include <memory>
#include <string>

namespace doc {

class PdfWriter;
class tDoc;

// The file of a text export: the temporary folder + the local time "yyyymmddhhnnsszzz" +
// ".txt".
std::string NombreTextoTemporal();
// With the wait cursor: the document's text exported to NombreTextoTemporal (asking before
// an existing file is replaced) and opened with the desktop's program. The path, or empty
// when the document has no page or nothing was written.
std::string ExportaTextoTemporal(tDoc& d);
// Deletes the text exports of today in `carpeta` (the temporary folder by default): regular
// files named today's local date "yyyymmdd" + 9 digits + ".txt" that belong to this user.
// Symbolic links and other users' files are left alone. Returns how many were deleted.
int BorraTextosExportadosHoy(const std::string& carpeta = "");

// How GenPDF creates its writer; an empty function restores `new PdfWriter`. A factory that
// throws stands for a writer that cannot be created.
using FabricaPdfWriter = std::function<std::unique_ptr<PdfWriter>()>;
void FijaFabricaPdfWriter(FabricaPdfWriter fabrica);

}  // namespace doc
