#pragma once
// PdfWriter: a small FPDF-like PDF writer over libharu. Pages are A4 (portrait or landscape),
// every length is in millimetres from the page's top-left corner with y downwards, colours are
// 0..255 RGB, font sizes are points. Fonts are the base-14 Helvetica, Times and Courier in
// four styles with WinAnsiEncoding; UTF-8 text is converted to Windows-1252 ("?" for what it
// lacks). Every libharu failure is raised as ErrorDoc with its error code.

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
  // size in points, above 0 and at most 600. Raises ErrorDoc otherwise.
  void SetFont(std::string_view Family, std::string_view Style, double Size);
  double FontSize() const { return tamanoFuente_; }
  // Width in mm of the text in the current font (no kerning), as Text would draw it.
  double GetStringWidth(std::string_view texto) const;

  // Text with its baseline starting at (x, y), in the text colour.
  void Text(double x, double y, std::string_view texto);
  void Line(double x1, double y1, double x2, double y2);
  void Rect(double x, double y, double w, double h, PdfPaint estilo);
  // A closed polygon; fewer than two points draw nothing.
  void Polygon(const std::vector<QPointF>& puntos, PdfPaint estilo);
  void Circle(double x, double y, double r, PdfPaint estilo);
  // Cubic Bezier from (x0, y0) to (x3, y3) with control points (x1, y1) and (x2, y2).
  void Curve(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
             PdfPaint estilo);
  // The picture stretched into the box; its alpha becomes a soft mask. A picture drawn again
  // is stored once.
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

  std::unique_ptr<Estado> estado_;
  int paginas_ = 0;
  double anchoPt_ = 0, altoPt_ = 0;
  int dibujo_[3] = {0, 0, 0}, relleno_[3] = {0, 0, 0}, texto_[3] = {0, 0, 0};
  double anchoLinea_ = 0.2;  // mm, as FPDF starts
  int extremo_ = 0;
  std::vector<double> raya_;
  std::string fuente_;  // base-14 name, empty before SetFont
  double tamanoFuente_ = 0;
  double escalaTrazo_ = 1;
  std::map<long long, void*> imagenes_;  // QImage::cacheKey -> HPDF_Image
};

}  // namespace doc
