// The preview's page strip without a window: layout, zoom, navigation and the page cache.
// Expected values are worked out by hand from the layout rules (single-precision products,
// halves to even), as noted beside each case.
#include "document/gui/preview_util.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/doc.h"

namespace {

using doc::TUtilPreviewDoc;

// Pages of the given sizes (cm), nothing on them.
std::unique_ptr<doc::tDoc> Documento(const std::vector<std::pair<float, float>>& paginas) {
  auto d = std::make_unique<doc::tDoc>("Vista");
  for (std::size_t i = 0; i < paginas.size(); ++i) {
    if (i > 0) d->NewPage();
    d->CheckPage();
    d->SetWidth(paginas[i].first);
    d->SetHeight(paginas[i].second);
  }
  return d;
}

std::unique_ptr<doc::tDoc> DocumentoA4(int paginas) {
  return Documento(std::vector<std::pair<float, float>>(static_cast<std::size_t>(paginas), {21.0f, 29.7f}));
}

// Counts renders and gives 1-bit pictures of the asked size, so the cache sums real sizes
// without holding gigabytes.
struct RenderizadorContador {
  std::vector<int> paginas;
  TUtilPreviewDoc::RenderizadorPagina Funcion() {
    return [this](int n, int w, int h) {
      paginas.push_back(n);
      QImage img(w, h, QImage::Format_Mono);
      img.fill(1);
      return img;
    };
  }
};

struct Vista {
  std::unique_ptr<doc::tDoc> d;
  std::unique_ptr<TUtilPreviewDoc> u;
  RenderizadorContador render;
  Vista(std::unique_ptr<doc::tDoc> documento, int ancho, int alto) : d(std::move(documento)) {
    u = std::make_unique<TUtilPreviewDoc>(d.get(), nullptr);
    u->SetViewSize(ancho, alto);
    u->SetRenderizador(render.Funcion());
    u->SetReady();
  }
};

TEST(PreviewLayout, PageZeroIsFittedAtZoomOneAndTheOthersFollowWithHalfCentimetreGaps) {
  struct Caso {
    const char* que;
    std::vector<std::pair<float, float>> paginas;
    int ancho, alto;
    float zoom;
    int gap, scrollMin, scrollMax, pasoPequeno, pasoGrande;
    std::vector<doc::TMedidasPagina> medidas;  // Top, Bottom, Width, Height, Centre
  };
  const Caso casos[] = {
      // Narrower than the view: H0 = min(900, 1024) - 8 = 892, s = 892 / 29.7 = 30.0337;
      // W = nearest(21 s) = 631; gap = nearest(s / 2) = 15; min = -450 - 15; max = 891 - 450 + 15.
      {"A4 in 1600 x 900", {{21, 29.7f}}, 1600, 900, 1, 15, -465, 456, 44, 297, {{0, 891, 631, 892, 446}}},
      // The 1024 cap: H0 = 1024 - 8 = 1016, s = 34.2088, W = nearest(718.38), gap nearest(17.10).
      {"A4 in 3000 x 2000", {{21, 29.7f}}, 3000, 2000, 1, 17, -1017, 32, 50, 338, {{0, 1015, 718, 1016, 508}}},
      // Landscape in a tall view, the width branch: W0 = 892, H0 = nearest(892 / 29.7 x 21) = 631,
      // s = 631 / 21; W = nearest(892.41); max = max(1, 630 - 800) + 15.
      {"landscape A4 in 900 x 1600", {{29.7f, 21}}, 900, 1600, 1, 15, -815, 16, 31, 210, {{0, 630, 892, 631, 315}}},
      // Portrait but wider than the view's proportion: W0 = 492, H0 = nearest(695.83) = 696,
      // s = 23.4343, gap nearest(11.72) = 12.
      {"A4 in 500 x 900", {{21, 29.7f}}, 500, 900, 1, 12, -462, 257, 34, 232, {{0, 695, 492, 696, 348}}},
      // Each page by its own size at page 0's scale; Top = previous Bottom + gap.
      {"A4, landscape A4, A4 in 1600 x 900",
       {{21, 29.7f}, {29.7f, 21}, {21, 29.7f}},
       1600,
       900,
       1,
       15,
       -465,
       2007,
       44,
       297,
       {{0, 891, 631, 892, 446}, {906, 1536, 892, 631, 1221}, {1551, 2442, 631, 892, 1997}}},
      // Zoom 2: H = nearest(1784.0), W = nearest(1261.41), gap = nearest(30.03) = 30.
      {"A4 in 1600 x 900 at zoom 2",
       {{21, 29.7f}},
       1600,
       900,
       2,
       30,
       -480,
       1363,
       89,
       594,
       {{0, 1783, 1261, 1784, 892}}},
  };
  for (const Caso& c : casos) {
    Vista v(Documento(c.paginas), c.ancho, c.alto);
    v.u->SetZoom(c.zoom, false);
    v.u->LayoutPages();
    SCOPED_TRACE(c.que);
    EXPECT_EQ(v.u->Gap(), c.gap);
    EXPECT_EQ(v.u->ScrollMin(), c.scrollMin);
    EXPECT_EQ(v.u->ScrollMax(), c.scrollMax);
    EXPECT_EQ(v.u->SmallStep(), c.pasoPequeno);
    EXPECT_EQ(v.u->LargeStep(), c.pasoGrande);
    ASSERT_EQ(v.u->Medidas().size(), c.medidas.size());
    for (std::size_t i = 0; i < c.medidas.size(); ++i) {
      const doc::TMedidasPagina& m = v.u->Medidas()[i];
      const doc::TMedidasPagina& e = c.medidas[i];
      EXPECT_EQ((std::vector<int>{m.Top, m.Bottom, m.Width, m.Height, m.Centre}),
                (std::vector<int>{e.Top, e.Bottom, e.Width, e.Height, e.Centre}))
          << "page " << i;
    }
  }
}

TEST(PreviewLayout, NothingIsLaidOutOrRenderedBeforeTheFirstPaintNorForAnEmptyDocument) {
  auto d = DocumentoA4(3);
  TUtilPreviewDoc u(d.get(), nullptr);
  RenderizadorContador render;
  u.SetRenderizador(render.Funcion());
  u.SetViewSize(1600, 900);
  u.GoToPage(2);
  u.LayoutPages();
  EXPECT_TRUE(u.Medidas().empty()) << "not ready";
  EXPECT_EQ(u.CurrentPageIndex(), 0);
  // A layout made while not ready is redone once ready (the resize timer can fire first).
  u.SetReady();
  EXPECT_EQ(u.Medidas().size(), 3u);
  EXPECT_EQ(render.paginas, std::vector<int>{0});

  doc::tDoc vacio;
  u.SetDoc(&vacio);
  u.GoToPage(1);
  u.SetScrollPosition(500);
  EXPECT_TRUE(u.IsEmpty());
  EXPECT_TRUE(u.Medidas().empty());
  EXPECT_EQ(u.ScrollPosition(), 0);
  EXPECT_EQ(u.CurrentPageIndex(), 0);
  EXPECT_EQ(u.GetPageBitmap(0), nullptr);
  u.SetDoc(nullptr);
  EXPECT_TRUE(u.IsEmpty());
  EXPECT_EQ(render.paginas, std::vector<int>{0});
}

TEST(PreviewZoom, StepsClampsAndSnaps) {
  struct Caso {
    float desde;
    int pasos;  // 0: SetZoom(desde, snap) directly
    bool snap;
    float esperado;
    const char* por;
  };
  const Caso casos[] = {
      {1.0f, 1, true, 1.25f, "1.25 in twentieths"},
      {1.25f, 1, true, 1.55f, "1.5625 to twentieths"},
      {1.55f, 1, true, 1.95f, "1.9375 to twentieths"},
      {1.95f, 1, true, 2.4f, "2.4375 to tenths"},
      {2.4f, 1, true, 3.0f, "3.0"},
      {2.4f, -1, true, 1.9f, "1.92 to twentieths"},
      {0.437f, 0, true, 0.44f, "hundredths below 0.5"},
      {0.774f, 0, true, 0.78f, "fiftieths below 1"},
      {0.1f, -1, true, 0.1f, "0.08 clamped"},
      {5.0f, 1, true, 5.0f, "6.25 clamped"},
      {9.0f, 0, false, 5.0f, "clamped without snap"},
      {1.2345f, 0, false, 1.2345f, "unsnapped"},
  };
  for (const Caso& c : casos) {
    Vista v(DocumentoA4(1), 1600, 900);
    v.u->SetZoom(c.desde, false);
    const float pedido = c.pasos == 0 ? c.desde : doc::ZoomTrasPasos(v.u->Zoom(), c.pasos);
    v.u->SetZoom(pedido, c.snap);
    EXPECT_FLOAT_EQ(v.u->Zoom(), c.esperado) << "from " << c.desde << " steps " << c.pasos << " (" << c.por << ")";
  }
}

TEST(PreviewZoom, AChangedZoomIsLaidOutAtTheNextPaintAndAnUnchangedOneKeepsTheCache) {
  auto d = DocumentoA4(2);
  doc::TPaintBoxDoc caja;
  caja.resize(1600, 900);
  TUtilPreviewDoc u(d.get(), &caja);
  RenderizadorContador render;
  u.SetRenderizador(render.Funcion());
  u.SetReady();
  caja.grab();
  ASSERT_TRUE(u.LayoutValid());
  ASSERT_EQ(render.paginas, std::vector<int>{0});

  u.SetZoom(1.0f, true);
  EXPECT_TRUE(u.LayoutValid());
  u.SetZoom(0.1f, false);
  EXPECT_FALSE(u.LayoutValid()) << "folded into the next paint";
  EXPECT_FLOAT_EQ(u.Zoom(), 0.1f);
  caja.grab();
  EXPECT_TRUE(u.LayoutValid());
  EXPECT_EQ(render.paginas, (std::vector<int>{0, 0, 1})) << "both pages fit at 0.1";
  u.SetZoom(doc::ZoomTrasPasos(u.Zoom(), -1), true);  // 0.08 clamped back to 0.1
  EXPECT_TRUE(u.LayoutValid());
  caja.grab();
  EXPECT_EQ(render.paginas.size(), 3u) << "the cached bitmaps are reused";
}

TEST(PreviewNavigation, GoToPageCentresClampedPages) {
  // 12 A4 pages in 1600 x 900 at zoom 1: Height 892, gap 15, Top = 906 j, Centre = 906 j + 446;
  // position = Centre - 450.
  struct Caso {
    int desde, accion, esperada, posicion;
    bool relativa;
  };
  const Caso casos[] = {
      {0, 2, 2, 1808, false},   {5, 0, 0, -4, false},  {0, 11, 11, 9962, false},
      {0, 40, 11, 9962, false}, {0, -3, 0, -4, false}, {11, 1, 11, 9962, true},  // Page Down on the last
      {0, -1, 0, -4, true},     {4, 1, 5, 4526, true}, {4, -1, 3, 2714, true},
  };
  for (const Caso& c : casos) {
    Vista v(DocumentoA4(12), 1600, 900);
    v.u->GoToPage(c.desde);
    v.u->SetHorizontalOffset(40);
    if (c.relativa) {
      v.u->GoRelativePage(c.accion);
    } else {
      v.u->GoToPage(c.accion);
    }
    EXPECT_EQ(v.u->CurrentPage(), c.esperada) << "from " << c.desde << (c.relativa ? " by " : " to ") << c.accion;
    EXPECT_EQ(v.u->ScrollPosition(), c.posicion) << "from " << c.desde << " to " << c.accion;
    EXPECT_EQ(v.u->HorizontalOffset(), 0);
  }
}

TEST(PreviewNavigation, TheCurrentPageIsTheOneWhoseCentreIsNearestTheViewCentre) {
  // Centres 446, 1352, 2258 ...; the view centre is position + 450. Halfway between pages 0
  // and 1 lies 899, between 1 and 2 1805: a tie keeps the earlier page.
  struct Caso {
    int posicion, pagina;
  };
  const Caso casos[] = {{-465, 0}, {448, 0},  {449, 0},    {450, 1},   {1354, 1},
                        {1355, 1}, {1356, 2}, {10422, 11}, {99999, 11}};
  for (const Caso& c : casos) {
    Vista v(DocumentoA4(12), 1600, 900);
    v.u->SetScrollPosition(c.posicion);
    EXPECT_EQ(v.u->CurrentPageIndex(), c.pagina) << "position " << c.posicion;
    EXPECT_EQ(v.u->CurrentPage(), c.pagina) << "position " << c.posicion;
  }
}

TEST(PreviewNavigation, ZoomingKeepsTheReadingPlace) {
  // View centre a quarter down page 2 (Top 1812, Height 892): 2035, position 1585. At 1.25
  // the page is 1115 high with gap 19, so Top = 1133 x 2 = 2266 and that point lies at
  // 2266 + 1115 / 4 = 2544.75.
  Vista v(DocumentoA4(12), 1600, 900);
  v.u->SetScrollPosition(1585);
  ASSERT_EQ(v.u->CurrentPage(), 2);
  EXPECT_FLOAT_EQ(v.u->RelativeOffset(), 0.25f);
  v.u->SetZoom(doc::ZoomTrasPasos(v.u->Zoom(), 1), true);
  ASSERT_FLOAT_EQ(v.u->Zoom(), 1.25f);
  v.u->Invalidate();  // the next paint lays out again
  EXPECT_EQ(v.u->Medidas()[2].Top, 2266);
  EXPECT_NEAR(v.u->ScrollPosition() + 450, 2544.75, 1.0);
  EXPECT_EQ(v.u->CurrentPage(), 2);

  // The middle of page 2 stays at the centre through several zooms.
  v.u->GoToPage(2);
  for (int pasos : {1, 1, -1, 2, -3}) {
    v.u->SetZoom(doc::ZoomTrasPasos(v.u->Zoom(), pasos), true);
    v.u->Invalidate();
    const doc::TMedidasPagina& m = v.u->Medidas()[2];
    EXPECT_NEAR(v.u->ScrollPosition() + 450, m.Top + m.Height / 2.0, 1.0) << "zoom " << v.u->Zoom();
  }
}

TEST(PreviewNavigation, DraggingPansFasterAtHigherZoom) {
  struct Caso {
    float zoom;
    int dx, dy, desplX, desplY;  // offset change, position change
  };
  // f = zoom x 0.2 + 1: 1.2 at zoom 1 (30 x 1.2 = 36; 50 x 1.2 = 60); 2 at zoom 5.
  const Caso casos[] = {{1, 30, -50, 36, 60}, {1, -5, 5, -6, -6}, {5, 10, 20, 20, -40}, {1, 0, 0, 0, 0}};
  for (const Caso& c : casos) {
    Vista v(DocumentoA4(12), 1600, 900);
    v.u->SetZoom(c.zoom, false);
    v.u->GoToPage(3);
    const int antes = v.u->ScrollPosition();
    v.u->Desplaza(c.dx, c.dy);
    EXPECT_EQ(v.u->HorizontalOffset(), c.desplX) << "zoom " << c.zoom << " move " << c.dx << "," << c.dy;
    EXPECT_EQ(v.u->ScrollPosition() - antes, c.desplY) << "zoom " << c.zoom << " move " << c.dx << "," << c.dy;
  }
}

TEST(PreviewPaint, OnlyVisiblePagesAreRenderedAndDrawnWithAFrame) {
  // 1600 x 900, position -4 shows rows -4 ... 895: page 0 only (page 1 starts at 906).
  Vista v(DocumentoA4(12), 1600, 900);
  EXPECT_EQ(v.render.paginas, std::vector<int>{0});
  v.u->GoToPage(5);
  EXPECT_EQ(v.render.paginas, (std::vector<int>{0, 5}));
  // Half-way between pages 5 and 6 both are visible.
  v.u->SetScrollPosition(4526 + 453);
  EXPECT_EQ(v.render.paginas, (std::vector<int>{0, 5, 6}));
  EXPECT_EQ(v.u->VisiblePageHeight(4), 0);
  EXPECT_EQ(v.u->VisiblePageHeight(-1), 0);
  EXPECT_EQ(v.u->VisiblePageHeight(12), 0);
  // Page 5 spans 4530 ... 5421, the view 4979 ... 5878.
  EXPECT_EQ(v.u->VisiblePageHeight(5), 5421 - 4979 + 1);
  EXPECT_EQ(v.u->VisiblePageHeight(6), 5878 - 5436 + 1);

  // The real renderer: a white page with a black frame at x = (1600 - 631) div 2 = 484.
  v.u->SetRenderizador({});
  v.u->GoToPage(0);
  v.u->LayoutPages();
  const QImage& lienzo = v.u->Lienzo();
  ASSERT_EQ(lienzo.size(), QSize(1600, 900));
  const QRgb fondo = lienzo.pixel(10, 10);
  // Page 0 spans rows 4 ... 895 of the view (Top 0 at position -4).
  struct Punto {
    int x, y;
    QRgb color;
  };
  const Punto puntos[] = {{483, 450, fondo},
                          {484, 450, qRgb(0, 0, 0)},
                          {485, 450, qRgb(255, 255, 255)},
                          {1114, 450, qRgb(0, 0, 0)},
                          {1115, 450, fondo},
                          {700, 4, qRgb(0, 0, 0)},
                          {700, 3, fondo},
                          {700, 895, qRgb(0, 0, 0)},
                          {700, 896, fondo}};
  for (const Punto& p : puntos) {
    EXPECT_EQ(lienzo.pixel(p.x, p.y) & 0xFFFFFF, p.color & 0xFFFFFF) << "at " << p.x << "," << p.y;
  }
}

// 60 A4 pages at zoom 5 in 1600 x 900: 3154 x 4460 pixels each, 13737 units; five cached
// pages hold 68685 units, six 82422, above the 80000 bound.
constexpr std::int64_t kUnidadesPagina = 3154LL * 4460 / 1024;

std::set<int> EnCache(const TUtilPreviewDoc& u) {
  std::set<int> r;
  for (std::size_t i = 0; i < u.Cache().size(); ++i) {
    if (!u.Cache()[i].isNull()) r.insert(static_cast<int>(i));
  }
  return r;
}

TEST(PreviewCache, TheFarthestPageGoesFirstWithTheLowerIndexOnTies) {
  Vista v(DocumentoA4(60), 1600, 900);
  v.u->SetZoom(5.0f, false);
  v.u->LayoutPages();
  ASSERT_EQ(v.u->Medidas()[0].Width, 3154);
  ASSERT_EQ(v.u->Medidas()[0].Height, 4460);
  // The layout painted page 0 at zoom 5.
  ASSERT_EQ(EnCache(*v.u), std::set<int>{0});
  const std::size_t antes = v.render.paginas.size();
  struct Paso {
    int pagina;
    std::set<int> despues;
    const char* por;
  };
  const Paso pasos[] = {
      {10, {0, 10}, ""},
      {1, {0, 1, 10}, ""},
      {9, {0, 1, 9, 10}, ""},
      {2, {0, 1, 2, 9, 10}, ""},
      {8, {0, 1, 2, 8, 9, 10}, "68685 units before it: tested before adding, so none released"},
      {5, {1, 2, 5, 8, 9, 10}, "0 and 10 both 5 away: the lower index goes"},
      {9, {1, 2, 5, 8, 9, 10}, "cached: nothing rendered or released"},
      {6, {2, 5, 6, 8, 9, 10}, "1 is 5 away"},
      {40, {5, 6, 8, 9, 10, 40}, "2 is 38 away"},
  };
  for (const Paso& p : pasos) {
    const QImage* b = v.u->GetPageBitmap(p.pagina);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->size(), QSize(3154, 4460));
    EXPECT_EQ(EnCache(*v.u), p.despues) << "after page " << p.pagina << " " << p.por;
  }
  EXPECT_EQ(std::vector<int>(v.render.paginas.begin() + static_cast<std::ptrdiff_t>(antes), v.render.paginas.end()),
            (std::vector<int>{10, 1, 9, 2, 8, 5, 6, 40}));
  EXPECT_EQ(v.u->GetPageBitmap(60), nullptr);
  EXPECT_EQ(v.u->GetPageBitmap(-1), nullptr);
}

TEST(PreviewCache, PagingThroughALongDocumentAtZoomFiveStaysNearTheBound) {
  Vista v(DocumentoA4(60), 1600, 900);
  v.u->SetZoom(5.0f, false);
  v.u->GoToPage(0);
  std::int64_t mayor = 0;
  for (int i = 1; i < 60; ++i) {
    v.u->GoRelativePage(1);
    ASSERT_EQ(v.u->CurrentPage(), i);
    mayor = std::max(mayor, v.u->UnidadesCache());
    EXPECT_FALSE(v.u->Cache()[static_cast<std::size_t>(i)].isNull()) << "the page shown is cached";
  }
  EXPECT_LE(mayor, doc::kLimiteCacheUnidades + kUnidadesPagina);
  EXPECT_EQ(mayor, 6 * kUnidadesPagina);
  // Every page rendered once, the oldest released first.
  EXPECT_EQ(v.render.paginas.size(), 61u) << "page 0 at zoom 1, then 60 pages at zoom 5";
  EXPECT_EQ(EnCache(*v.u), (std::set<int>{54, 55, 56, 57, 58, 59}));
  // Going back renders only the page shown and drops the farthest.
  v.u->GoToPage(50);
  EXPECT_EQ(EnCache(*v.u), (std::set<int>{50, 54, 55, 56, 57, 58}));
}

}  // namespace
