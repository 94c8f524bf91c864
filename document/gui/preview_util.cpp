/*
 * Lays out a document's pages as a vertical strip of pixels and paints the visible part.
 * TPaintBoxDoc hands its paint and mouse events to handlers. TUtilPreviewDoc installs itself as
 * the paint handler or, with no widget, paints into its own image. Zoom, scroll and page calls
 * change state, and LayoutPages then runs lazily through AseguraLayout to measure the pages, set
 * the scroll range and restore the reading place. GetPageBitmap renders pages on demand into a
 * per-page cache kept near a size bound.
 */
#include "document/gui/preview_util.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "document/doc.h"
#include "toolkit/core/colors.h"
#include "toolkit/img/qt_colors.h"

namespace doc {
namespace {

// Ties to even; a value that is not finite or does not fit gives 0 or the int32 limit.
std::int32_t Nearest(double x) {
  if (!std::isfinite(x)) return 0;
  const double r = std::nearbyint(x);
  if (r >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (r <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

// Keeps int64 sums of strip positions inside int32, so Top, Bottom and offsets never wrap.
std::int32_t Limita(std::int64_t x) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(x, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Clears a flag however the scope ends.
class Bandera {
 public:
  explicit Bandera(bool& b) : b_(b) { b_ = true; }
  ~Bandera() { b_ = false; }
  Bandera(const Bandera&) = delete;
  Bandera& operator=(const Bandera&) = delete;

 private:
  bool& b_;
};

}  // namespace

TPaintBoxDoc::TPaintBoxDoc(QWidget* padre) : QWidget(padre) {
  // Every pixel is painted by the handler.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBoxDoc::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (AlPintar) AlPintar(p);
}

void TPaintBoxDoc::mousePressEvent(QMouseEvent* evento) {
  if (AlPulsar) AlPulsar(evento);
}

void TPaintBoxDoc::mouseMoveEvent(QMouseEvent* evento) {
  if (AlMover) AlMover(evento);
}

void TPaintBoxDoc::mouseReleaseEvent(QMouseEvent* evento) {
  if (AlSoltar) AlSoltar(evento);
}

void TPaintBoxDoc::enterEvent(QEnterEvent* evento) {
  if (AlEntrar) AlEntrar();
  QWidget::enterEvent(evento);
}

void TPaintBoxDoc::leaveEvent(QEvent* evento) {
  if (AlSalir) AlSalir();
  QWidget::leaveEvent(evento);
}

float ZoomTrasPasos(float zoom, int n) {
  const float f = n > 0 ? kPasoZoomMas : kPasoZoomMenos;
  // Zero steps return zoom unchanged; two steps up from 1 give 1.5625, two down give 0.64.
  for (int i = 0, veces = std::abs(n); i < veces; ++i) zoom *= f;
  return zoom;
}

TUtilPreviewDoc::TUtilPreviewDoc(tDoc* documento, TPaintBoxDoc* vista) : FVista(vista), FColorFondo(tk::clBtnFace) {
  // The destructor clears this again, so the widget never calls into a destroyed object.
  if (FVista) FVista->AlPintar = [this](QPainter& p) { PaintPreview(p); };
  SetDoc(documento);
}

TUtilPreviewDoc::~TUtilPreviewDoc() {
  if (FVista) FVista->AlPintar = nullptr;
}

// FReady is kept, so a ready preview lays out the new document at the next paint.
void TUtilPreviewDoc::SetDoc(tDoc* documento) {
  FDoc = documento;
  FZoom = 1.0f;
  FColorFondo = tk::clBtnFace;
  FHorizontalOffset = 0;
  FScrollPosition = 0;
  FCurrentPage = 0;
  FRelativeOffset = 0;
  LiberaCache();
  FMedidas.clear();
  FLayoutValid = false;
  Invalidate();
}

bool TUtilPreviewDoc::IsEmpty() const { return !FDoc || FDoc->PageCount() == 0; }

void TUtilPreviewDoc::Invalidate() {
  // A paint in progress lays out before it draws, so it already shows the new state.
  if (FPintando) return;
  if (FVista) {
    FVista->update();
    return;
  }
  const int ancho = AnchoVista(), alto = AltoVista();
  if (ancho <= 0 || alto <= 0) return;
  if (FLienzo.width() != ancho || FLienzo.height() != alto) FLienzo = QImage(ancho, alto, QImage::Format_ARGB32);
  QPainter p(&FLienzo);
  PaintPreview(p);
}

void TUtilPreviewDoc::SetReady() {
  FReady = true;
  Invalidate();
}

// Only stores the size; the layout is not marked out of date here.
void TUtilPreviewDoc::SetViewSize(int ancho, int alto) {
  FAnchoVista = ancho;
  FAltoVista = alto;
}

int TUtilPreviewDoc::AnchoVista() const { return FVista ? FVista->width() : FAnchoVista; }
int TUtilPreviewDoc::AltoVista() const { return FVista ? FVista->height() : FAltoVista; }

bool TUtilPreviewDoc::NecesitaLayout() const {
  // A layout made before SetReady has no measures, so it is redone once ready, and again whenever
  // the page count changes.
  return !FLayoutValid || (!IsEmpty() && FReady && static_cast<int>(FMedidas.size()) != FDoc->PageCount());
}

void TUtilPreviewDoc::AseguraLayout() {
  if (NecesitaLayout()) LayoutPages();
}

void TUtilPreviewDoc::LiberaCache() { std::vector<QImage>().swap(FCache); }

std::int64_t TUtilPreviewDoc::UnidadesCache() const {
  std::int64_t suma = 0;
  for (const QImage& b : FCache) {
    if (!b.isNull()) suma += static_cast<std::int64_t>(b.width()) * b.height() / 1024;
  }
  return suma;
}

void TUtilPreviewDoc::LayoutPages() {
  LiberaCache();
  FMedidas.clear();
  // Marked valid first, because SetScrollPosition below calls AseguraLayout and would otherwise
  // lay out again.
  FLayoutValid = true;
  if (!FReady || IsEmpty()) return;
  const int n = FDoc->PageCount();
  FCache.assign(static_cast<std::size_t>(n), QImage());
  FMedidas.assign(static_cast<std::size_t>(n), TMedidasPagina{});
  const int vw = AnchoVista(), vh = AltoVista();

  // Page 0 fitted at zoom 1, at most 1024 - 8 pixels on its limiting side.
  const tPage& p0 = *FDoc->Pages[0];
  const float pw = p0.Width, ph = p0.Height;
  std::int32_t h0 = 0;
  // Example: a 21 x 29.7 page in an 800 x 600 view is narrower than the view, so h0 = 592 and the
  // scale is about 19.93. The page is then 419 wide and FGap is 10.
  if (pw / ph < static_cast<float>(vw) / static_cast<float>(vh)) {
    h0 = std::min(vh, kLadoMaximoVista) - 8;
  } else {
    const std::int32_t w0 = std::min(vw, kLadoMaximoVista) - 8;
    h0 = Nearest(static_cast<float>(w0) / pw * ph);
  }
  FEscala = static_cast<float>(h0) / ph;
  // A page 0 of zero height or a view under 8 pixels leaves the scale not finite or negative, so
  // it becomes 0 and every page measures 0.
  if (!std::isfinite(FEscala) || FEscala < 0) FEscala = 0;
  const float s = FEscala;
  FGap = std::max(Nearest(s * FZoom * 0.5f), 1);

  for (int j = 0; j < n; ++j) {
    const tPage& p = *FDoc->Pages[static_cast<std::size_t>(j)];
    TMedidasPagina& m = FMedidas[static_cast<std::size_t>(j)];
    m.Height = std::max(Nearest(p.Height * s * FZoom), 0);
    m.Width = std::max(Nearest(p.Width * s * FZoom), 0);
    // In the example, page 1 gets Top 601, Bottom 1192 and Centre 897.
    m.Top = j == 0 ? 0 : Limita(static_cast<std::int64_t>(FMedidas[static_cast<std::size_t>(j) - 1].Bottom) + FGap);
    m.Bottom = Limita(static_cast<std::int64_t>(m.Top) + m.Height - 1);
    m.Centre = Limita(static_cast<std::int64_t>(m.Top) + m.Height / 2);
  }
  const TMedidasPagina& primera = FMedidas.front();
  const TMedidasPagina& ultima = FMedidas.back();
  // Page 0's top and the last bottom can reach the view's centre, plus one gap. Two example pages
  // in 600 rows give -310 ... 902.
  FScrollMin = std::min(0, primera.Top - vh / 2) - FGap;
  FScrollMax = std::max(1, ultima.Bottom - vh / 2) + FGap;
  FSmallStep = std::max(1, primera.Height / 20);
  FLargeStep = std::max(1, primera.Height / 3);

  // The reading place: the same point of the current page at the view's centre.
  const int j = std::clamp(FCurrentPage, 0, n - 1);
  const TMedidasPagina& m = FMedidas[static_cast<std::size_t>(j)];
  // This inverts SetScrollPosition. An offset of 0.25 on a 592-row page puts the view's centre 148
  // rows above the page's centre.
  SetScrollPosition(m.Centre - vh / 2 - Nearest(static_cast<double>(m.Height) * FRelativeOffset));
  if (FAlReubicar) FAlReubicar();
}

void TUtilPreviewDoc::SetScrollPosition(int fila) {
  if (!FReady || IsEmpty()) return;
  AseguraLayout();
  FScrollPosition = std::clamp(fila, FScrollMin, FScrollMax);
  FCurrentPage = CurrentPageIndex();
  const TMedidasPagina& m = FMedidas[static_cast<std::size_t>(FCurrentPage)];
  const std::int64_t desde = static_cast<std::int64_t>(m.Centre) - FScrollPosition - AltoVista() / 2;
  FRelativeOffset = m.Height > 0 ? static_cast<float>(static_cast<double>(desde) / m.Height) : 0.0f;
  Invalidate();
}

int TUtilPreviewDoc::CurrentPageIndex() {
  if (!FReady || IsEmpty()) return 0;
  AseguraLayout();
  const std::int64_t centro = static_cast<std::int64_t>(FScrollPosition) + AltoVista() / 2;
  // Distances fall towards the nearest page and rise after it, so the scan stops at the first that
  // does not fall, and a tie goes to the upper page. With centres 296 and 897, view centre 596
  // picks page 0 and 597 picks page 1.
  std::int64_t anterior = static_cast<std::int64_t>(FMedidas.back().Bottom) + 100;
  const int n = static_cast<int>(FMedidas.size());
  for (int i = 0; i < n; ++i) {
    const std::int64_t distancia = std::llabs(FMedidas[static_cast<std::size_t>(i)].Centre - centro);
    // The first page is the answer even when it is no nearer than the starting distance.
    if (distancia >= anterior) return std::max(0, i - 1);
    anterior = distancia;
  }
  return n - 1;
}

void TUtilPreviewDoc::GoToPage(int n) {
  if (!FReady || IsEmpty()) return;
  AseguraLayout();
  n = std::clamp(n, 0, static_cast<int>(FMedidas.size()) - 1);
  FHorizontalOffset = 0;
  SetScrollPosition(FMedidas[static_cast<std::size_t>(n)].Centre - AltoVista() / 2);
}

// The step starts from the stored FCurrentPage; GoToPage clamps the result to the pages.
void TUtilPreviewDoc::GoRelativePage(int delta) { GoToPage(Limita(static_cast<std::int64_t>(FCurrentPage) + delta)); }

void TUtilPreviewDoc::SetZoom(float z, bool snap) {
  if (std::isnan(z)) return;
  z = std::clamp(z, kZoomMinimo, kZoomMaximo);
  if (snap) {
    // For example, 0.737 snaps to 0.74 in fiftieths, and 1.234 to 1.25 in twentieths.
    const float d = z < 0.5f ? 100.0f : z < 1.0f ? 50.0f : z < 2.0f ? 20.0f : 10.0f;
    z = std::nearbyint(z * d) / d;
  }
  if (z == FZoom) return;
  FZoom = z;
  FLayoutValid = false;
  if (FReady && !IsEmpty()) Invalidate();
}

void TUtilPreviewDoc::Desplaza(int dx, int dy) {
  if ((dx == 0 && dy == 0) || !FReady || IsEmpty()) return;
  // At zoom 2 the factor is 1.4, so a 10-pixel drag down moves the scroll 14 rows up. The
  // horizontal offset has no range limit.
  const float f = FZoom * 0.2f + 1.0f;
  FHorizontalOffset = Limita(static_cast<std::int64_t>(FHorizontalOffset) + Nearest(static_cast<float>(dx) * f));
  SetScrollPosition(Limita(static_cast<std::int64_t>(FScrollPosition) + Nearest(static_cast<float>(-dy) * f)));
}

int TUtilPreviewDoc::VisiblePageHeight(int i) const {
  if (i < 0 || i >= static_cast<int>(FMedidas.size())) return 0;
  const TMedidasPagina& m = FMedidas[static_cast<std::size_t>(i)];
  const std::int64_t pos = FScrollPosition;
  // Height minus rows above the view and rows below its last row. Example page 0 at scroll -310 in
  // 600 rows loses 302 below and shows 290.
  const std::int64_t filas = static_cast<std::int64_t>(m.Height) - std::max<std::int64_t>(0, pos - m.Top) -
                             std::max<std::int64_t>(0, static_cast<std::int64_t>(m.Bottom) - AltoVista() - pos + 1);
  return filas > 0 ? static_cast<int>(filas) : 0;
}

const QImage* TUtilPreviewDoc::GetPageBitmap(int n) {
  if (n < 0 || n >= static_cast<int>(FCache.size())) return nullptr;
  QImage& entrada = FCache[static_cast<std::size_t>(n)];
  if (entrada.isNull()) {
    // At most one bitmap is released per miss, and the sum excludes the page about to be rendered,
    // so the cache can exceed the bound.
    std::int64_t suma = 0;
    int lejana = -1, distanciaLejana = -1;
    for (int i = 0; i < static_cast<int>(FCache.size()); ++i) {
      const QImage& b = FCache[static_cast<std::size_t>(i)];
      if (b.isNull()) continue;
      suma += static_cast<std::int64_t>(b.width()) * b.height() / 1024;
      // Ascending scan with a strict test: at equal distance the lower index stays.
      if (std::abs(i - n) > distanciaLejana) {
        distanciaLejana = std::abs(i - n);
        lejana = i;
      }
    }
    if (suma > kLimiteCacheUnidades && lejana >= 0) FCache[static_cast<std::size_t>(lejana)] = QImage();
    const TMedidasPagina& m = FMedidas[static_cast<std::size_t>(n)];
    // A null render stays empty and is retried at the next request. The pointer into FCache lasts
    // until LayoutPages or SetDoc replace the cache.
    entrada = FRenderizador ? FRenderizador(n, m.Width, m.Height) : FDoc->RenderPageToBitmap(n, m.Width, m.Height);
  }
  return &entrada;
}

void TUtilPreviewDoc::PaintPreview(QPainter& lienzo) {
  // While FPintando is raised, an Invalidate reached from here, such as through LayoutPages,
  // returns early instead of painting again.
  const Bandera pintando(FPintando);
  const int vw = AnchoVista(), vh = AltoVista();
  const QColor fondo = tk::toQColor(FColorFondo);
  lienzo.fillRect(0, 0, vw, vh, fondo);
  if (!FReady || IsEmpty()) return;
  AseguraLayout();
  if (FMedidas.empty()) return;
  // Pages lie top to bottom: start at the first whose bottom reaches the view.
  const auto primera = std::lower_bound(FMedidas.begin(), FMedidas.end(), FScrollPosition,
                                        [](const TMedidasPagina& m, std::int32_t pos) { return m.Bottom < pos; });
  for (auto it = primera; it != FMedidas.end(); ++it) {
    const int i = static_cast<int>(it - FMedidas.begin());
    if (static_cast<std::int64_t>(it->Top) >= static_cast<std::int64_t>(FScrollPosition) + vh) break;
    if (VisiblePageHeight(i) <= 0) continue;
    const QImage* bitmap = GetPageBitmap(i);
    if (!bitmap || bitmap->isNull()) continue;
    const int y = Limita(static_cast<std::int64_t>(it->Top) - FScrollPosition);
    // Pages are centred and then shifted: a 419-pixel page in an 800-pixel view goes to x 190 plus
    // the offset.
    const int x = Limita(static_cast<std::int64_t>(FHorizontalOffset) + (vw - it->Width) / 2);
    FDoc->CopyPageBitmap(lienzo, *bitmap, x, y, true);
  }
}

}  // namespace doc
