#pragma once
// TUtilPreviewDoc: the preview's page strip. Pages are stacked top to bottom in strip pixels,
// page 0 fitted to the view at zoom 1; it keeps the scroll position, the zoom, the reading
// place across re-layouts and a bounded cache of rendered page bitmaps, and paints the pages
// that are visible. It works on a paint box widget or, without one, on a view size of its own
// (it then paints at once into its own picture), so it can be driven without a window.

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QEnterEvent;
class QMouseEvent;
class QPaintEvent;
class QPainter;

namespace doc {

class tDoc;

// Zoom limits and steps.
inline constexpr float kZoomMinimo = 0.1f;
inline constexpr float kZoomMaximo = 5.0f;
inline constexpr float kPasoZoomMas = 1.25f;
inline constexpr float kPasoZoomMenos = 0.8f;
// Page 0 at zoom 1 is at most this minus 8 pixels on its limiting side.
inline constexpr int kLadoMaximoVista = 1024;
// Cache bound in units of 1024 pixels.
inline constexpr std::int64_t kLimiteCacheUnidades = 80000;

// One page in strip pixels. Bottom = Top + Height - 1, Centre = Top + Height div 2.
struct TMedidasPagina {
  std::int32_t Top = 0, Bottom = 0, Width = 0, Height = 0, Centre = 0;
};

// The paint box: a plain widget whose painting and mouse events go to handlers set by its
// owners.
class TPaintBoxDoc : public QWidget {
 public:
  explicit TPaintBoxDoc(QWidget* padre = nullptr);

  std::function<void(QPainter&)> AlPintar;
  std::function<void(QMouseEvent*)> AlPulsar, AlMover, AlSoltar;
  std::function<void()> AlEntrar, AlSalir;

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void mousePressEvent(QMouseEvent* evento) override;
  void mouseMoveEvent(QMouseEvent* evento) override;
  void mouseReleaseEvent(QMouseEvent* evento) override;
  void enterEvent(QEnterEvent* evento) override;
  void leaveEvent(QEvent* evento) override;
};

// The zoom after n steps of x1.25 (n > 0) or x0.8 (n < 0) from `zoom`, before clamping and
// snapping; single precision, one multiplication per step.
float ZoomTrasPasos(float zoom, int n);

class TUtilPreviewDoc {
 public:
  // Renders page n at w x h pixels; by default tDoc::RenderPageToBitmap.
  using RenderizadorPagina = std::function<QImage(int pagina, int ancho, int alto)>;

  // View may be null (then SetViewSize gives the size); otherwise the object becomes its paint
  // handler. The document is not owned.
  TUtilPreviewDoc(tDoc* documento, TPaintBoxDoc* vista);
  ~TUtilPreviewDoc();
  TUtilPreviewDoc(const TUtilPreviewDoc&) = delete;
  TUtilPreviewDoc& operator=(const TUtilPreviewDoc&) = delete;

  // Attach: zoom 1, background clBtnFace, offsets, scroll position, current page and relative
  // offset 0; cache emptied, layout invalid; repaint.
  void SetDoc(tDoc* documento);
  tDoc* Doc() const { return FDoc; }
  // No document or no page.
  bool IsEmpty() const;
  // Ask the view to repaint; without a view, paint at once into Lienzo().
  void Invalidate();
  // From the window's first paint on, the strip is laid out and drawn.
  void SetReady();
  bool Ready() const { return FReady; }

  // z clamped to 0.1 ... 5.0, with snap rounded to hundredths below 0.5, fiftieths below 1,
  // twentieths below 2, else tenths. An unchanged zoom does nothing; else the layout is
  // redone at the next paint or scroll, keeping the reading place.
  void SetZoom(float z, bool snap);
  float Zoom() const { return FZoom; }

  // Centres page n (clamped); the horizontal offset goes back to 0.
  void GoToPage(int n);
  void GoRelativePage(int delta);
  // The top row of the view in strip pixels, clamped to the scroll range; the current page
  // and the reading place follow it.
  void SetScrollPosition(int fila);
  // The page whose centre is nearest the view's centre; 0 when not ready or empty.
  int CurrentPageIndex();
  // Pans by a pointer move of (dx, dy) pixels, faster at higher zoom (zoom x 0.2 + 1).
  void Desplaza(int dx, int dy);

  // Releases the cache and measures every page; the reading place is kept.
  void LayoutPages();
  // The cached bitmap of page n, rendered when missing; null outside the pages. Before a
  // page is rendered, when the cache holds more than 80000 units of 1024 pixels, the cached
  // page farthest from n by index (the lower one at equal distance) is released.
  const QImage* GetPageBitmap(int n);
  // Rows of page i inside the view; 0 outside the pages or when hidden.
  int VisiblePageHeight(int i) const;
  // The paint handler: the background, then every visible page with its one-pixel frame.
  void PaintPreview(QPainter& lienzo);

  // View size in pixels: the paint box's, else the one given here.
  void SetViewSize(int ancho, int alto);
  int AnchoVista() const;
  int AltoVista() const;

  void SetRenderizador(RenderizadorPagina renderizador) { FRenderizador = std::move(renderizador); }
  // Called at the end of every layout (the window refreshes its label and scroll bar).
  void SetAlReubicar(std::function<void()> aviso) { FAlReubicar = std::move(aviso); }

  // State (read by the window and by tests).
  bool LayoutValid() const { return FLayoutValid; }
  const std::vector<TMedidasPagina>& Medidas() const { return FMedidas; }
  const std::vector<QImage>& Cache() const { return FCache; }
  // Sum over the cached bitmaps of width x height div 1024.
  std::int64_t UnidadesCache() const;
  int CurrentPage() const { return FCurrentPage; }
  float RelativeOffset() const { return FRelativeOffset; }
  int ScrollMin() const { return FScrollMin; }
  int ScrollMax() const { return FScrollMax; }
  int ScrollPosition() const { return FScrollPosition; }
  int SmallStep() const { return FSmallStep; }
  int LargeStep() const { return FLargeStep; }
  int HorizontalOffset() const { return FHorizontalOffset; }
  void SetHorizontalOffset(int x) { FHorizontalOffset = x; }
  int Gap() const { return FGap; }
  // Pixels per cm of page 0 at zoom 1.
  float Escala() const { return FEscala; }
  int ColorFondo() const { return FColorFondo; }
  void SetColorFondo(int color) { FColorFondo = color; }
  // Without a view: the last painting.
  const QImage& Lienzo() const { return FLienzo; }

 private:
  // The layout is out of date: invalid, or measured for another page count.
  bool NecesitaLayout() const;
  void AseguraLayout();
  void LiberaCache();

  bool FReady = false;
  tDoc* FDoc = nullptr;
  std::vector<QImage> FCache;
  TPaintBoxDoc* FVista = nullptr;
  int FColorFondo;
  bool FLayoutValid = false;
  std::vector<TMedidasPagina> FMedidas;
  std::int32_t FCurrentPage = 0;
  float FRelativeOffset = 0;
  std::int32_t FScrollMin = 0, FScrollMax = 0, FScrollPosition = 0;
  std::int32_t FSmallStep = 1, FLargeStep = 1;
  float FZoom = 1.0f;
  std::int32_t FHorizontalOffset = 0;

  std::int32_t FGap = 1;
  float FEscala = 0;
  int FAnchoVista = 0, FAltoVista = 0;
  bool FPintando = false;
  QImage FLienzo;
  RenderizadorPagina FRenderizador;
  std::function<void()> FAlReubicar;
};

}  // namespace doc
