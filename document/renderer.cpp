// The page renderer: page set-up by output mode, the fitting of a page to a bitmap, the
// page background and the catch of drawing failures.

#include "document/renderer.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "document/default_font.h"
#include "document/doc.h"
#include "document/page_output.h"
#include "document/renderer_pdf.h"
#include "toolkit/core/angle_constants.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/program.h"
#include "toolkit/img/hex_images.h"

namespace doc {
namespace {

// Segment counts are bounded so an absurd angle or radius cannot exhaust memory.
constexpr int kMaxSegmentos = 20000;

// Clears tDoc.Salida however the drawing of a page or an item ends.
class SalidaActiva {
 public:
  SalidaActiva(tDoc& d, std::unique_ptr<SalidaPagina> s) : d_(d), s_(std::move(s)) { d_.Salida = s_.get(); }
  ~SalidaActiva() { d_.Salida = nullptr; }
  SalidaActiva(const SalidaActiva&) = delete;
  SalidaActiva& operator=(const SalidaActiva&) = delete;
  SalidaPagina& operator*() const { return *s_; }

 private:
  tDoc& d_;
  std::unique_ptr<SalidaPagina> s_;
};

// The quarter-turn height: (x, y) drawn at (y, P - x) on a painter whose origin is the
// printable area puts the page's left edge on the paper's bottom edge.
double AlturaGiro(const tImpresoraDoc& impresora) {
  const QRect papel = impresora.PaperRect();
  return papel.y() + papel.height() - 2.0 * impresora.PageRect().top();
}

// The factor on font points. On screen the view's scale. On a printer the fit of the page to
// its paper (device pixels per cm over the printer's own), so text shrinks and grows with the
// page as every other item does; a page fitted within a device pixel of its own size (an A4
// page on A4 paper, whose size in pixels is rounded) keeps its sizes exactly.
double EscalaPuntos(const tDoc& d, const tPage& pagina, bool pantalla) {
  if (pantalla) return d.DevPerCm * d.CmPerPixel;
  if (!(d.CmPerPixel > 0) || !(d.DevPerCm > 0)) return 1.0;
  const double propios = 1.0 / d.CmPerPixel;
  const double lado = std::max<double>(pagina.Width, pagina.Height);
  if (std::fabs(d.DevPerCm - propios) * lado < 1.0) return 1.0;
  return d.DevPerCm * d.CmPerPixel;
}

// The frame of the page on screen, drawn as a rectangle that covers pixels X0 ... X2 - 1.
void MarcoPagina(SalidaPagina& s, int x0, int y0, int x2, int y2) {
  const double r = x2 - 1, b = y2 - 1;
  s.Poligono({{double(x0), double(y0)}, {r, double(y0)}, {r, b}, {double(x0), b}}, true);
}

}  // namespace

tAjustePantalla AjustaPaginaPantalla(int anchoLienzo, int altoLienzo, double anchoPagina, double altoPagina, int desplX,
                                     int desplY) {
  tAjustePantalla a;
  if (anchoPagina > 0 && altoPagina > 0) a.F = std::min(anchoLienzo / anchoPagina, altoLienzo / altoPagina);
  a.AnchoAjustado = anchoPagina * a.F;
  a.AltoAjustado = altoPagina * a.F;
  a.X0 = (anchoLienzo - static_cast<int>(std::nearbyint(a.AnchoAjustado))) / 2 + desplX;
  a.Y0 = (altoLienzo - static_cast<int>(std::nearbyint(a.AltoAjustado))) / 2 + desplY;
  return a;
}

int SegmentosSector(double grados, double radio) {
  const double n = std::nearbyint(grados * radio / 150.0);
  if (!(n > 5)) return 5;
  return n > kMaxSegmentos ? kMaxSegmentos : static_cast<int>(n);
}

std::vector<QPointF> PoligonoSector(double cx, double cy, double radio1, double radio2, double inicio, double fin) {
  if (!std::isfinite(inicio) || !std::isfinite(fin)) return {};
  if (fin < inicio) fin += 360.0 * std::ceil((inicio - fin) / 360.0);
  const double R = std::max(radio1, radio2), r = std::min(radio1, radio2);
  const double barrido = fin - inicio;
  const double rad = tk::kGradARad;
  std::vector<QPointF> v;
  const int nExterior = SegmentosSector(barrido, R);
  for (int k = 0; k <= nExterior; ++k) {
    const double a = (inicio + k * barrido / nExterior) * rad;
    v.emplace_back(cx + R * std::cos(a), cy - R * std::sin(a));
  }
  const int nInterior = SegmentosSector(barrido, r);
  for (int k = 0; k <= nInterior; ++k) {
    const double a = (fin - k * barrido / nInterior) * rad;
    v.emplace_back(cx + r * std::cos(a), cy - r * std::sin(a));
  }
  return v;
}

void tDoc::SetCanvas(QPainter* canvas) {
  Canvas = canvas;
  const QPaintDevice* dispositivo = canvas ? canvas->device() : nullptr;
  if (dispositivo && dispositivo->logicalDpiX() > 0) CmPerPixel = 2.54 / dispositivo->logicalDpiX();
}

void tDoc::DrawPage(QImage& Bitmap, int PageIndex, float Zoom_, int OffsetX, int OffsetY, bool Background) {
  if (PageIndex < 0 || PageIndex >= PageCount() || Bitmap.isNull()) return;
  QPainter lienzo(&Bitmap);
  if (!lienzo.isActive()) return;
  RenderMode = rmScreen;
  TargetBitmap = &Bitmap;
  SetCanvas(&lienzo);
  Zoom = Zoom_;
  CVwidth = Bitmap.width();
  CVheight = Bitmap.height();
  UserOffsetX = OffsetX;
  UserOffsetY = OffsetY;
  RenderPage(PageIndex, false, Background, -1);
  lienzo.end();
  // The painter was this call's own: nothing may point at it afterwards.
  Canvas = nullptr;
  TargetBitmap = nullptr;
}

QImage tDoc::RenderPageToBitmap(int PageIndex, int Width_, int Height_) {
  if (PageIndex < 0 || PageIndex >= PageCount() || Width_ <= 0 || Height_ <= 0) return {};
  // Premultiplied: the raster engine fills it directly, several times faster than plain ARGB32.
  QImage bitmap(Width_, Height_, QImage::Format_ARGB32_Premultiplied);
  if (bitmap.isNull()) return bitmap;
  bitmap.setDotsPerMeterX(tk::kPuntosPorMetro96);
  bitmap.setDotsPerMeterY(tk::kPuntosPorMetro96);
  bitmap.fill(Qt::white);
  DrawPage(bitmap, PageIndex, 1.0f, 0, 0, false);
  return bitmap;
}

void tDoc::CopyPageBitmap(QPainter& canvas, const QImage& Bitmap, int X, int Y, bool Frame) {
  canvas.drawImage(X, Y, Bitmap);
  if (!Frame || Bitmap.isNull()) return;
  canvas.save();
  canvas.setRenderHint(QPainter::Antialiasing, false);
  canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
  canvas.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  canvas.setBrush(Qt::NoBrush);
  // A 1-pixel pen through pixel centres covers the bitmap's outermost pixels.
  canvas.drawRect(QRectF(X + 0.5, Y + 0.5, Bitmap.width() - 1, Bitmap.height() - 1));
  canvas.restore();
}

bool tDoc::RenderPage(int PageIndex, bool Turned, bool Background, double Fit) {
  FlushRuns();
  if (PageIndex < 0 || PageIndex >= PageCount()) return false;
  if (RenderMode == rmPDF) return RenderPaginaPdf(*this, PageIndex, Fit);
  if (RenderMode != rmScreen && RenderMode != rmPrinter) return false;  // no output of this mode here
  if (!Canvas || !Canvas->isActive() || (RenderMode == rmPrinter && !Printer)) return false;
  const bool pantalla = RenderMode == rmScreen;
  try {
    const tPage& pagina = *Pages[static_cast<std::size_t>(PageIndex)];
    PaperOffsetX = PaperOffsetY = 0;
    double ancho = 0, alto = 0, alturaGiro = 0;
    tAjustePantalla ajuste;
    if (pantalla) {
      if (TargetBitmap) {
        CVwidth = TargetBitmap->width();
        CVheight = TargetBitmap->height();
      }
      ajuste = AjustaPaginaPantalla(CVwidth, CVheight, pagina.Width, pagina.Height, UserOffsetX, UserOffsetY);
      ancho = CVwidth;
      alto = CVheight;
      OriginX = ajuste.X0;
      OriginY = ajuste.Y0;
    } else {
      const QRect papel = Printer->PaperRect();
      const QRect area = Printer->PageRect();
      ancho = papel.x() + papel.width();
      alto = papel.y() + papel.height();
      PaperOffsetX = area.left();
      PaperOffsetY = area.top();
      if (Turned) {
        alturaGiro = AlturaGiro(*Printer);
        std::swap(ancho, alto);
        std::swap(PaperOffsetX, PaperOffsetY);
      }
      OriginX = OriginY = 0;
    }
    ScaleX = pagina.Width > 0 ? ancho / pagina.Width : 0;
    ScaleY = pagina.Height > 0 ? alto / pagina.Height : 0;
    DevPerCm = std::min(ScaleX, ScaleY);
    if (Fit >= 0) ScaleX = ScaleY = DevPerCm = Fit;

    const SalidaActiva salida(*this,
                              NuevaSalidaLienzo(*Canvas, pantalla, EscalaPuntos(*this, pagina, pantalla), alturaGiro));
    SalidaPagina& s = *salida;
    s.AnchoPluma(1);
    s.EstiloPluma(psSolid);
    s.ColorPluma(tk::clBlack);
    const bool fondo = pantalla && Background;
    const int x2 = static_cast<int>(std::nearbyint(OriginX + ajuste.AnchoAjustado * Zoom));
    const int y2 = static_cast<int>(std::nearbyint(OriginY + ajuste.AltoAjustado * Zoom));
    if (fondo) {
      s.ColorRelleno(tk::clWhite);
      MarcoPagina(s, OriginX, OriginY, x2, y2);
    }
    s.ColorRelleno(tk::clNone);
    s.Fuente(DefaultFontName(), 10, 0);
    for (std::size_t i = 0; i < pagina.Items.size(); ++i) DrawItem(PageIndex, static_cast<int>(i), Turned);
    if (fondo) {
      s.ColorPluma(tk::clBlack);
      s.AnchoPluma(1);
      s.EstiloPluma(psSolid);
      s.ColorRelleno(tk::clNone);
      MarcoPagina(s, OriginX, OriginY, x2, y2);
    }
    return true;
  } catch (const std::exception& e) {
    if (RenderMode == rmPrinter) Printer->Abort();
    tk::MsgConIcono(nullptr, e.what(), tk::NombrePrograma(), 0, tk::TipoIcono::Informacion, /*monoespacio=*/false,
                    /*modal=*/true);
  } catch (...) {
    if (RenderMode == rmPrinter) Printer->Abort();
    tk::MsgConIcono(nullptr, "Error al dibujar la página", tk::NombrePrograma(), 0, tk::TipoIcono::Informacion,
                    /*monoespacio=*/false, /*modal=*/true);
  }
  return false;
}

void tDoc::DrawItem(int PageIndex, int ItemIndex, bool Turned) {
  if (PageIndex < 0 || PageIndex >= PageCount()) return;
  tPage& pagina = *Pages[static_cast<std::size_t>(PageIndex)];
  if (ItemIndex < 0 || ItemIndex >= static_cast<int>(pagina.Items.size())) return;
  tItem& item = pagina.Item(ItemIndex);
  if (Salida) {
    DibujaItem(*this, *Salida, item);
    return;
  }
  // Outside RenderPage: an output of its own over the canvas, with the last page set-up.
  if (!Canvas || !Canvas->isActive() || (RenderMode != rmScreen && RenderMode != rmPrinter)) return;
  const bool girada = Turned && RenderMode == rmPrinter && Printer;
  const bool pantalla = RenderMode == rmScreen;
  const SalidaActiva salida(*this, NuevaSalidaLienzo(*Canvas, pantalla, EscalaPuntos(*this, pagina, pantalla),
                                                     girada ? AlturaGiro(*Printer) : 0));
  DibujaItem(*this, *salida, item);
}

}  // namespace doc
