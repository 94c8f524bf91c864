// tDoc's destinations without dialogs: PDF files (GenPDF), the document's text (GetText,
// ExportText, the preview's temporary text exports) and printing (PrintPages).

#include "document/export.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QPainter>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "document/doc.h"
#include "document/doc_error.h"
#include "document/pdf_writer.h"
#include "document/renderer.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/files.h"
#include "toolkit/core/format_patterns.h"
#include "toolkit/core/int_list.h"
#include "toolkit/core/language.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/program.h"
#include "toolkit/core/progress.h"
#include "toolkit/core/text_utils.h"

namespace doc {
namespace {

// Function-local static holding GenPDF's writer factory; it stays empty until FijaFabricaPdfWriter
// sets one, and GenPDF then builds a plain PdfWriter.
FabricaPdfWriter& Fabrica() {
  static FabricaPdfWriter fabrica;
  return fabrica;
}

// An empty name counts as missing; filesystem errors go into ec, so a path that cannot be checked
// also counts as missing instead of throwing.
bool Existe(const std::string& fichero) {
  std::error_code ec;
  return !fichero.empty() && std::filesystem::exists(std::filesystem::u8path(fichero), ec);
}

// "<file> ya existe" CRLF "¿Desea reemplazarlo?" under the export's title; true to go on.
bool PuedeEscribir(const std::string& fichero, bool preguntar, const std::string& titulo) {
  // With no question asked, or no file there yet, writing goes ahead without a dialog.
  if (!preguntar || !Existe(fichero)) return true;
  const tk::CaptionsIdioma& c = tk::Captions();
  return tk::PreguntaSiNo(fichero + " " + c.yaExiste + "\r\n" + c.deseaReemplazar, titulo);
}

// Output pointers of tDoc that point at this call's objects, cleared however it ends.
class SalidaTemporal {
 public:
  explicit SalidaTemporal(tDoc& d) : d_(d) {}
  // GenPDF and PrintPages point tDoc at a writer or painter that lives only for the call; clearing
  // all three here, even when RenderPage or SaveToFile throws, keeps tDoc from holding a dangling
  // pointer.
  ~SalidaTemporal() {
    d_.PdfWriter = nullptr;
    d_.Printer = nullptr;
    d_.Canvas = nullptr;
  }
  SalidaTemporal(const SalidaTemporal&) = delete;
  SalidaTemporal& operator=(const SalidaTemporal&) = delete;

 private:
  tDoc& d_;
};

class ProgresoAbierto {
 public:
  // Shows the "GenPDF" progress bar only when mostrar; Cierra clears mostrar_, so the destructor's
  // second close does nothing after GenPDF's own, yet still closes the bar when rendering throws.
  ProgresoAbierto(bool mostrar, int maximo) : mostrar_(mostrar) {
    if (mostrar_)
      tk::MuestraProgreso("GenPDF", "Generando PDF", "", "", /*pausa=*/false, /*cancelar=*/false, /*barra=*/true, 0, 0,
                          maximo);
  }
  ~ProgresoAbierto() { Cierra(); }
  ProgresoAbierto(const ProgresoAbierto&) = delete;
  ProgresoAbierto& operator=(const ProgresoAbierto&) = delete;
  void Avanza(int posicion) const {
    if (mostrar_) tk::ActualizaProgreso("GenPDF", posicion);
  }
  void Cierra() {
    if (mostrar_) tk::CierraProgreso("GenPDF");
    mostrar_ = false;
  }

 private:
  bool mostrar_;
};

// a lies on a lower line than b.
bool Debajo(const tItem& a, const tItem& b) { return a.Top > b.Top + 0.8f * b.Height; }

// Same line when neither is below the other: with b.Top 100 and height 10, an item of height 10 at
// Top 107 shares the line (107 <= 108), and one at Top 109 lies below.
bool MismaLinea(const tItem& a, const tItem& b) { return !Debajo(a, b) && !Debajo(b, a); }

// Today's date + 9 digits + ".txt": the name of a text export (NombreTextoTemporal).
bool EsTextoExportadoDe(const std::string& nombre, const std::string& hoy) {
  // With an 8-character hoy the name must be 21 characters: hoy, then 9 digits (the time part of
  // NombreTextoTemporal's stamp), then ".txt".
  constexpr std::size_t kDigitos = 9;
  const std::string extension = ".txt";
  if (nombre.size() != hoy.size() + kDigitos + extension.size()) return false;
  if (nombre.compare(0, hoy.size(), hoy) != 0) return false;
  for (std::size_t i = hoy.size(); i < hoy.size() + kDigitos; ++i) {
    if (nombre[i] < '0' || nombre[i] > '9') return false;
  }
  return nombre.compare(hoy.size() + kDigitos, extension.size(), extension) == 0;
}

}  // namespace

// An empty function makes GenPDF fall back to a plain PdfWriter.
void FijaFabricaPdfWriter(FabricaPdfWriter fabrica) { Fabrica() = std::move(fabrica); }

std::string NombreTextoTemporal() {
  return tk::CarpetaTempUsuario() + tk::FormateaFechaHora(tk::AhoraLocal(), "yyyymmddhhnnsszzz") + ".txt";
}

std::string ExportaTextoTemporal(tDoc& d) {
  // No pages: no file, no cursor change, empty result.
  if (d.PageCount() == 0) return {};
  tk::CursorEspera();
  const std::string fichero = NombreTextoTemporal();
  bool escrito = false;
  // When ExportText throws, the normal cursor is restored before the exception goes on to the
  // caller.
  try {
    escrito = d.ExportText(fichero, true);
  } catch (...) {
    tk::CursorNormal();
    throw;
  }
  // A declined overwrite returns false from ExportText, so nothing is opened and the result is
  // empty.
  if (escrito) tk::AbreDocumento(fichero);
  tk::CursorNormal();
  return escrito ? fichero : std::string();
}

int BorraTextosExportadosHoy(const std::string& carpeta) {
  std::string ruta = carpeta.empty() ? tk::CarpetaTempUsuario() : carpeta;
  // A trailing slash lets the folder and the file pattern join into one path.
  if (ruta.back() != '/') ruta += '/';
  const std::string hoy = tk::FormateaFechaHora(tk::AhoraLocal(), "yyyymmdd");
  int borrados = 0;
  // Each '?' in the pattern matches any character; EsTextoExportadoDe then demands digits and the
  // exact length.
  for (const std::string& fichero : tk::ListaFicherosRuta(ruta + hoy + "?????????.txt")) {
    if (!EsTextoExportadoDe(tk::NombreFichero(fichero), hoy)) continue;
    // The temporary folder is shared: only this user's own regular files, never a link.
    struct stat datos {};
    // lstat describes a link itself rather than its target, so S_ISREG below rejects links.
    if (::lstat(fichero.c_str(), &datos) != 0) continue;
    if (!S_ISREG(datos.st_mode) || datos.st_uid != ::geteuid()) continue;
    // Only deletions that succeed are counted; failures are skipped.
    if (::unlink(fichero.c_str()) == 0) ++borrados;
  }
  return borrados;
}

bool tDoc::GenPDF(const std::string& FileName, bool OpenAfter, const tk::tListaEnteros& Pages_, bool AskOverwrite,
                  bool ShowProgress) {
  // A declined overwrite returns false before any of tDoc's settings change.
  if (!PuedeEscribir(FileName, AskOverwrite, tk::Captions().exportarPDF)) return false;
  // Rendering mode, scale 1 and no user offset stay set on tDoc after the call.
  RenderMode = rmPDF;
  Zoom = 1;
  UserOffsetX = UserOffsetY = 0;
  std::unique_ptr<doc::PdfWriter> escritor;
  try {
    // A factory that returns null is turned into an exception, so one error box covers both
    // failures; GenPDF then returns false with no output pointer set.
    escritor = Fabrica() ? Fabrica()() : std::make_unique<doc::PdfWriter>();
    if (!escritor) throw ErrorDoc("no hay escritor de PDF");
    escritor->SetTitle(Title);
    escritor->SetCreator(tk::NombrePrograma());
  } catch (const std::exception& e) {
    tk::MsgError("Error al crear fichero PDF:\n\n" + std::string(e.what()), "Error");
    return false;
  }
  // Declared after escritor, so it is destroyed first: PdfWriter is cleared before the writer it
  // points at is freed.
  const SalidaTemporal salida(*this);
  PdfWriter = escritor.get();
  const int n = Pages_.Count();
  ProgresoAbierto progreso(ShowProgress, n);
  for (int i = 0; i < n; ++i) {
    const int pagina = Pages_.GetItem(i);
    // Pages are 0-based; numbers outside the document are skipped but still move the bar.
    if (pagina >= 0 && pagina < PageCount()) RenderPage(pagina, /*Turned=*/false, /*Background=*/true, -1);
    progreso.Avanza(i + 1);
  }
  // The bar is closed before saving; exceptions from SaveToFile are not caught here and reach the
  // caller.
  progreso.Cierra();
  escritor->SaveToFile(FileName);
  if (OpenAfter) tk::AbreDocumento(FileName);
  return true;
}

std::string tDoc::GetText() {
  FlushRuns();
  std::string r;
  for (std::size_t p = 0; p < Pages.size(); ++p) {
    // Every page ends with CRLF, so this extra one leaves a blank line between pages.
    if (p > 0) r += "\r\n";
    std::vector<const tItem*> v;
    for (const auto& it : Pages[p]->Items) {
      if (it->ItemType == itText) v.push_back(it.get());
    }
    // Bubble sort by line, then left to right within a line.
    for (std::size_t pasada = 1; pasada < v.size(); ++pasada) {
      for (std::size_t j = 0; j + pasada < v.size(); ++j) {
        const tItem& a = *v[j];
        const tItem& b = *v[j + 1];
        if (Debajo(a, b) || (MismaLinea(a, b) && a.Left > b.Left)) std::swap(v[j], v[j + 1]);
      }
    }
    // Joining: items on one line are separated by tabs; a new line starts with CRLF, and a gap
    // larger than the previous item's height adds a blank line (previous Top 0, height 10, next
    // Top 25: gap 15 > 10).
    for (std::size_t k = 0; k < v.size(); ++k) {
      if (k == 0) {
        r += v[k]->Caption;
        continue;
      }
      const tItem& anterior = *v[k - 1];
      if (MismaLinea(anterior, *v[k])) {
        r += "\t" + v[k]->Caption;
        continue;
      }
      if (v[k]->Top - anterior.Top - anterior.Height > anterior.Height) r += "\r\n";
      r += "\r\n" + v[k]->Caption;
    }
    r += "\r\n";
  }
  return r;
}

bool tDoc::ExportText(const std::string& FileName, bool AskOverwrite) {
  if (!PuedeEscribir(FileName, AskOverwrite, tk::Captions().exportarTexto)) return false;
  std::string contenido;
  // Each line from DivideLineas is written ended by a single "\n".
  for (const std::string& linea : tk::DivideLineas(GetText())) contenido += linea + "\n";
  // errno is read right after the failed write, so the message carries the system's reason.
  if (!tk::EscribeFicheroSeguro(FileName, contenido)) throw ErrorDocEscritura(FileName, errno);
  return true;
}

bool tDoc::PrintPages(tImpresoraDoc* Printer_, int First, int Last, int Copies) {
  // Mode, scale and offsets are set even when the call then returns false.
  RenderMode = rmPrinter;
  Zoom = 1;
  UserOffsetX = UserOffsetY = 0;
  if (!Printer_ || !Printer_->Device() || Last < First || PageCount() == 0) return false;
  First = std::max(First, 0);
  // Clamped into the document: First -2, Last 99 on 5 pages prints pages 0 to 4.
  if (Last < 0 || Last >= PageCount()) Last = PageCount() - 1;
  // A range that starts past the last page prints nothing rather than an empty job.
  if (First > Last) return false;
  // At least one copy is requested.
  Printer_->SetJob(Title, std::max(1, Copies));
  QPainter lienzo;
  // A painter that cannot start on the device returns false before tDoc's output pointers are set.
  if (!lienzo.begin(Printer_->Device())) return false;
  // Declared after lienzo, so Printer and Canvas are cleared before the painter is destroyed.
  const SalidaTemporal salida(*this);
  Printer = Printer_;
  SetCanvas(&lienzo);
  for (int i = First; i <= Last; ++i) {
    // A new sheet between pages, never before the first one.
    if (i > First) Printer_->NewPage();
    // When the painter has a brush, the whole page is filled with it before the page is drawn.
    if (lienzo.brush().style() != Qt::NoBrush) lienzo.fillRect(lienzo.window(), lienzo.brush());
    RenderPage(i, Pages[static_cast<std::size_t>(i)]->Orientation() == poLandscape, true, -1);
  }
  // Ending the painter finishes the job on the device.
  lienzo.end();
  return true;
}

}  // namespace doc
