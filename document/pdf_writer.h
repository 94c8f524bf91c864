#pragma once
// PdfWriter: a small FPDF-like PDF writer over libharu. Pages are A4 (portrait or landscape),
// every length is in millimetres from the page's top-left corner with y downwards, colours are
// 0..255 RGB, font sizes are points. A font is a family (Helvetica, Times, Courier) and a
// style; a text that Windows-1252 holds goes out in the family's base-14 font (WinAnsiEncoding,
// nothing embedded), any other in the metric-compatible Liberation Sans, Serif or Mono
// TrueType font of the same style (UTF-8, embedded as a subset, loaded once per document on
// first use). Every libharu failure is raised as ErrorDoc with its error code.

#include <QPointF>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QImage;

namespace doc {

// The Windows-1252 bytes of a UTF-8 text: ASCII and U+00A0..U+00FF as they are, the 27
// letters and signs of 0x80..0x9F by their code, "?" for every other character and for bytes
// that are not UTF-8.
std::string Utf8ACp1252(std::string_view texto);

// True when some well-formed character of the UTF-8 text has no Windows-1252 byte, so the
// text needs the Unicode font.
bool NecesitaUnicode(std::string_view texto);

// Folders searched, in order, for the Liberation TrueType files; an empty list restores the
// system folders. Only tests change them.
void FijaCarpetasFuentesPdf(std::vector<std::string> carpetas);

// What a shape call paints: its outline, its inside or both (FPDF's "D", "F", "DF").
enum class PdfPaint { Draw, Fill, DrawFill };

class PdfWriter {
 public:
  // A new document (portrait A4, millimetres); raises ErrorDoc when libharu cannot start one.
  PdfWriter();
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  void SetTitle(std::string_view titulo);
  void SetCreator(std::string_view programa);

  // Starts a new A4 page; the drawing state (colours, line, dash, font) carries over.
  void AddPage(bool Landscape);
  int PageCount() const { return paginas_; }
  // Size of the current page in mm (of a portrait page before the first one).
  double GetPageWidth() const;
  double GetPageHeight() const;

  void SetDrawColor(int r, int g, int b);
  void SetFillColor(int r, int g, int b);
  void SetTextColor(int r, int g, int b);
  // Millimetres; negative widths count as 0 (the thinnest line the device can show).
  void SetLineWidth(double mm);
  // 0 butt, 1 round, 2 projecting square.
  void SetLineCap(int cap);
  // Alternating dash and gap lengths in mm; empty (or any length <= 0) is a solid line.
  void SetDash(const std::vector<double>& mm);

  // Family "helvetica", "times" or "courier" (any case); Style holds "B" and/or "I";
  // size in points, above 0 and at most 600. Raises ErrorDoc otherwise. Ends any run.
  void SetFont(std::string_view Family, std::string_view Style, double Size);
  double FontSize() const { return tamanoFuente_; }
  // Starts a run: until the next SetFont or BeginRun, Text and GetStringWidth take pieces of
  // `texto`, and when `texto` needs the Unicode font every piece uses it, so one run is never
  // drawn or measured in two fonts.
  void BeginRun(std::string_view texto);
  // Width in mm of the text (no kerning) in the font Text would draw it in.
  double GetStringWidth(std::string_view texto);

  // Text with its baseline starting at (x, y), in the text colour. In the Unicode font,
  // bytes that are not UTF-8 and characters beyond U+FFFF become U+FFFD, and a character
  // without a glyph there is drawn as the font's missing-glyph box.
  void Text(double x, double y, std::string_view texto);
  // Characters Text has drawn as the missing-glyph box so far.
  int MissingGlyphCount() const { return glifosAusentes_; }
  void Line(double x1, double y1, double x2, double y2);
  void Rect(double x, double y, double w, double h, PdfPaint estilo);
  // A closed polygon; fewer than two points draw nothing.
  void Polygon(const std::vector<QPointF>& puntos, PdfPaint estilo);
  void Circle(double x, double y, double r, PdfPaint estilo);
  // Cubic Bezier from (x0, y0) to (x3, y3) with control points (x1, y1) and (x2, y2).
  void Curve(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3, PdfPaint estilo);
  // The picture stretched into the box; its alpha becomes a soft mask (only where some pixel
  // is not fully opaque). A picture drawn again, or another with the same pixels, is stored once.
  void Image(const QImage& imagen, double x, double y, double w, double h);
  // A picture file placed in the box: JPEG files as they are, other formats decoded.
  // False (nothing drawn) when the file cannot be read or decoded.
  bool ImageFile(const std::string& ruta, double x, double y, double w, double h);

  // The finished document (a blank page is added when it has none).
  std::string Output();
  // Output written to `ruta` through a temporary file in its folder renamed over it, so a
  // failure leaves no partial file nor harms an existing one. Raises ErrorDoc on failure.
  void SaveToFile(const std::string& ruta);

 private:
  struct Estado;
  // Raises the error libharu recorded during the last call, naming that call.
  void Comprueba(const char* llamada) const;
  // Raises when no page has been added yet.
  void RequierePagina(const char* llamada) const;
  // Millimetres to points, and page y (top-down, mm) to PDF y (bottom-up, points).
  double Pt(double mm) const;
  double YPdf(double mm) const;
  // Starts a painted path. libharu takes dash lengths as whole units of at most 100, so a
  // dashed path is built in a space of 1/8 pt (Escala() = 8), else in points (1).
  void EmpiezaTrazo();
  void TerminaTrazo(PdfPaint estilo, bool cerrar);
  double Escala() const { return escalaTrazo_; }
  void AplicaEstadoPagina();
  void* CargaImagen(const QImage& imagen);
  // The font and bytes of a text: the base-14 font and Windows-1252, or the Unicode font and
  // cleaned UTF-8 when the text or the run needs it and the font file could be loaded.
  struct TextoCodificado;
  TextoCodificado Codifica(std::string_view texto);
  // The Unicode font of the current family and style, loaded on first use; null when its file
  // is missing or unreadable (the text then falls back to the base-14 font).
  struct FuenteTtf;
  const FuenteTtf* FuenteUnicode();

  std::unique_ptr<Estado> estado_;
  int paginas_ = 0;
  double anchoPt_ = 0, altoPt_ = 0;
  int dibujo_[3] = {0, 0, 0}, relleno_[3] = {0, 0, 0}, texto_[3] = {0, 0, 0};
  double anchoLinea_ = 0.2;  // mm, as FPDF starts
  int extremo_ = 0;
  std::vector<double> raya_;
  std::string fuente_;      // base-14 name, empty before SetFont
  std::string ficheroTtf_;  // Liberation file of the same family and style
  bool tramoUnicode_ = false;
  int glifosAusentes_ = 0;
  double tamanoFuente_ = 0;
  double escalaTrazo_ = 1;
  std::map<long long, void*> imagenes_;  // QImage::cacheKey -> HPDF_Image
};

}  // namespace doc
