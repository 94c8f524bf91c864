// The PDF output of the page renderer. Device units are millimetres; text is placed by its
// baseline and measured as the writer draws it, in the font it draws it in (a core font, or
// the embedded Unicode font for an item that Windows-1252 cannot hold).

#include "document/renderer_pdf.h"

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "document/doc.h"
#include "document/page_output.h"
#include "document/pdf_writer.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/program.h"
#include "toolkit/img/qt_colors.h"

namespace doc {
namespace {

class SalidaPdf final : public SalidaPagina {
 public:
  SalidaPdf(PdfWriter& pdf, double devPorCm) : w_(pdf), d_(devPorCm > 0 ? devPorCm : 10) {}

  void ColorPluma(int color) override {
    pluma_ = color != tk::clNone;
    if (!pluma_) return;
    const QColor c = tk::toQColor(color);
    w_.SetDrawColor(c.red(), c.green(), c.blue());
  }
  void ColorFuente(int color) override {
    colorTexto_ = color != tk::clNone;
    if (!colorTexto_) return;
    const QColor c = tk::toQColor(color);
    w_.SetTextColor(c.red(), c.green(), c.blue());
  }
  void ColorRelleno(int color) override {
    relleno_ = color != tk::clNone;
    if (!relleno_) return;
    const QColor c = tk::toQColor(color);
    w_.SetFillColor(c.red(), c.green(), c.blue());
  }
  // The writer's line width is 10 x p / D mm: the item's pen width in mm, not grown by the
  // fitting of the page.
  void AnchoPluma(double ancho) override { w_.SetLineWidth(10 * ancho / d_); }
  void EstiloPluma(tPenStyle estilo) override {
    switch (estilo) {
      case psDash: w_.SetDash({4, 4}); break;
      case psDot: w_.SetDash({1, 1}); break;
      case psDashDot:
      case psDashDotDot: w_.SetDash({1, 1, 4, 1}); break;
      default: w_.SetDash({}); break;
    }
  }
  void Fuente(const std::string& nombre, double puntos, tFontStyles estilo) override {
    fuenteVisible_ = std::isfinite(puntos) && puntos > 0;
    if (!fuenteVisible_) return;
    std::string letras;
    if (estilo & fsBold) letras += 'B';
    if (estilo & fsItalic) letras += 'I';
    w_.SetFont(FamiliaPdf(nombre), letras, puntos);
    // Taken before any run, so the core and the Unicode face of a style share a baseline.
    alto_ = w_.GetStringWidth("W") * 1.2;
  }
  void TextoDelElemento(std::string_view texto) override {
    if (fuenteVisible_) w_.BeginRun(texto);
  }

  void Linea(QPointF a, QPointF b) override {
    if (pluma_) w_.Line(a.x(), a.y(), b.x(), b.y());
  }
  // Polylines too are closed in the PDF.
  void Poligono(const std::vector<QPointF>& puntos, bool) override {
    if (pluma_ || relleno_) w_.Polygon(puntos, Pintura());
  }
  void Elipse(const QRectF& caja) override {
    if (pluma_ || relleno_) w_.Circle(caja.center().x(), caja.center().y(), caja.width() / 2, Pintura());
  }
  void Bezier(QPointF inicio, QPointF c1, QPointF c2, QPointF fin) override {
    if (pluma_) w_.Curve(inicio.x(), inicio.y(), c1.x(), c1.y(), c2.x(), c2.y(), fin.x(), fin.y(), PdfPaint::Draw);
  }

  // The writer's text call takes the baseline: 0.8 of the text height below the top.
  void Texto(double x, double y, std::string_view texto) override {
    if (!fuenteVisible_ || !colorTexto_ || texto.empty()) return;
    w_.Text(x, y + 0.8 * AltoTexto(), texto);
  }
  // Text in no colour is not drawn, nor anything measured by it: measuring it would load
  // (and embed) a Unicode font that no page shows.
  double AnchoTexto(std::string_view texto) override {
    return fuenteVisible_ && colorTexto_ ? w_.GetStringWidth(texto) : 0;
  }
  double AltoTexto() override { return fuenteVisible_ ? alto_ : 0; }
  // PDF text is not turned: it is written level, centred on (x, y).
  void TextoGirado(double x, double y, double ancho, double alto, double, std::string_view texto) override {
    if (!fuenteVisible_ || !colorTexto_ || texto.empty()) return;
    w_.Text(x - ancho / 2, y - alto / 2 + 0.4 * AltoTexto(), texto);
  }

  void Imagen(const QRectF& caja, const QImage& imagen) override {
    w_.Image(imagen, caja.x(), caja.y(), caja.width(), caja.height());
  }

 private:
  PdfPaint Pintura() const {
    if (pluma_ && relleno_) return PdfPaint::DrawFill;
    return relleno_ ? PdfPaint::Fill : PdfPaint::Draw;
  }

  PdfWriter& w_;
  double d_;
  bool pluma_ = true, colorTexto_ = true, relleno_ = false, fuenteVisible_ = false;
  double alto_ = 0;  // text height of the current font (mm)
};

// tDoc.Salida for the length of one page.
class SalidaEnCurso {
 public:
  SalidaEnCurso(tDoc& d, SalidaPagina& s) : d_(d) { d_.Salida = &s; }
  ~SalidaEnCurso() { d_.Salida = nullptr; }
  SalidaEnCurso(const SalidaEnCurso&) = delete;
  SalidaEnCurso& operator=(const SalidaEnCurso&) = delete;

 private:
  tDoc& d_;
};

}  // namespace

std::string FamiliaPdf(std::string_view nombreFuente) {
  std::string n;
  for (char c : nombreFuente) n += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (n.find("courier") != std::string::npos) return "courier";
  if (n.find("times") != std::string::npos) return "times";
  return "helvetica";
}

std::unique_ptr<SalidaPagina> NuevaSalidaPdf(PdfWriter& pdf, double devPorCm) {
  return std::make_unique<SalidaPdf>(pdf, devPorCm);
}

bool RenderPaginaPdf(tDoc& d, int PageIndex, double Fit) {
  if (!d.PdfWriter || PageIndex < 0 || PageIndex >= d.PageCount()) return false;
  PdfWriter& w = *d.PdfWriter;
  try {
    tPage& pagina = *d.Pages[static_cast<std::size_t>(PageIndex)];
    d.PaperOffsetX = d.PaperOffsetY = 0;
    w.AddPage(pagina.Orientation() == poLandscape);
    const double ancho = w.GetPageWidth(), alto = w.GetPageHeight();
    d.OriginX = d.OriginY = 0;
    d.ScaleX = pagina.Width > 0 ? ancho / pagina.Width : 0;
    d.ScaleY = pagina.Height > 0 ? alto / pagina.Height : 0;
    d.DevPerCm = std::min(d.ScaleX, d.ScaleY);
    if (Fit >= 0) d.ScaleX = d.ScaleY = d.DevPerCm = Fit;

    w.SetLineWidth(1);
    w.SetLineCap(0);
    w.SetDash({});
    w.SetDrawColor(0, 0, 0);
    w.SetTextColor(0, 0, 0);
    w.SetFillColor(255, 255, 255);
    w.SetFont("helvetica", "", 10);
    const std::unique_ptr<SalidaPagina> salida = NuevaSalidaPdf(w, d.DevPerCm);
    const SalidaEnCurso enCurso(d, *salida);
    const double D = d.DevPerCm, Z = d.Zoom;
    for (std::size_t i = 0; i < pagina.Items.size(); ++i) {
      const tItem& it = *pagina.Items[i];
      // A picture named by its file goes into the PDF from the file itself.
      if (it.ItemType == itImage && !it.ImgPath.empty() &&
          w.ImageFile(it.ImgPath, D * it.Left * Z, D * it.Top * Z, D * it.Width * Z, D * it.Height * Z)) {
        continue;
      }
      d.DrawItem(PageIndex, static_cast<int>(i), false);
    }
    return true;
  } catch (const std::exception& e) {
    tk::MsgConIcono(nullptr, e.what(), tk::NombrePrograma(), 0, tk::TipoIcono::Informacion, /*monoespacio=*/false,
                    /*modal=*/true);
  } catch (...) {
    tk::MsgConIcono(nullptr, "Error al dibujar la página", tk::NombrePrograma(), 0, tk::TipoIcono::Informacion,
                    /*monoespacio=*/false, /*modal=*/true);
  }
  return false;
}

}  // namespace doc
