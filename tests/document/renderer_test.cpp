#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/doc.h"
#include "document/fold_ascii.h"
#include "document/renderer.h"
#include "tests/document/pixel_probes.h"
#include "tests/support/test_support.h"
#include "toolkit/core/colors.h"
#include "toolkit/img/hex_images.h"

namespace {

using doc::tDoc;
using doc::tItem;
using prueba::CompruebaSondas;
using prueba::Rgb;
using Sonda = prueba::SondaPixel;

bool HayFuentes() { return QFontDatabase::families().contains("Liberation Sans"); }

#define REQUIERE_FUENTES() \
  if (!HayFuentes()) GTEST_SKIP() << "fonts-liberation2 is not installed"

// A document with one page of `ancho` x `alto` cm.
std::unique_ptr<tDoc> Documento(float ancho = 19, float alto = 19) {
  auto d = std::make_unique<tDoc>();
  d->SetWidth(ancho);
  d->SetHeight(alto);
  return d;
}

QImage Lienzo(int ancho, int alto, QColor fondo = Qt::white) {
  QImage img = tk::NuevaImagenARGB32(ancho, alto);
  img.fill(fondo);
  return img;
}

bool Oscuro(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) < 3 * 100; }

// Columns (or rows) holding a dark pixel inside a band of the image.
struct Tinta {
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
  bool Vacia() const { return maxX < 0; }
};
Tinta TintaEn(const QImage& img, QRect zona) {
  Tinta t;
  zona = zona.intersected(img.rect());
  for (int y = zona.top(); y <= zona.bottom(); ++y) {
    for (int x = zona.left(); x <= zona.right(); ++x) {
      if (!Oscuro(img.pixel(x, y))) continue;
      t.minX = std::min(t.minX, x);
      t.maxX = std::max(t.maxX, x);
      t.minY = std::min(t.minY, y);
      t.maxY = std::max(t.maxY, y);
    }
  }
  return t;
}

constexpr QRgb kBlanco = 0xFFFFFFFF, kNegro = 0xFF000000, kRojo = 0xFFFF0000, kAzul = 0xFF0000FF, kGris = 0xFF808080;

TEST(AjustePantalla, FitsThePageAndCentresItWithTheOffsets) {
  // Expected values worked by hand: F = min(w / pw, h / ph), X0 = (w - [pw F]) div 2 + offset.
  struct Caso {
    int w, h;
    double pw, ph;
    int dx, dy;
    double f;
    int x0, y0;
  };
  const Caso casos[] = {
      {500, 400, 19, 19, 0, 0, 400.0 / 19, 50, 0},
      {600, 600, 21, 29.7, 0, 0, 600 / 29.7, 88, 0},  // fitted width 424.24 -> 424
      {501, 400, 19, 19, 0, 0, 400.0 / 19, 50, 0},    // div truncates the odd pixel
      {500, 400, 19, 19, 10, -5, 400.0 / 19, 60, -5},
      {300, 800, 29.7, 21, 0, 0, 300 / 29.7, 0, 294},  // fitted height 212.12 -> 212
  };
  for (const Caso& c : casos) {
    const doc::tAjustePantalla a = doc::AjustaPaginaPantalla(c.w, c.h, c.pw, c.ph, c.dx, c.dy);
    const std::string caso =
        std::to_string(c.w) + "x" + std::to_string(c.h) + " page " + std::to_string(c.pw) + "x" + std::to_string(c.ph);
    EXPECT_NEAR(a.F, c.f, 1e-9) << caso;
    EXPECT_EQ(a.X0, c.x0) << caso;
    EXPECT_EQ(a.Y0, c.y0) << caso;
  }
}

TEST(RenderPantalla, FullPageRectangleFillsTheFittedPageOnly) {
  // 19 x 19 cm on 500 x 400: the page covers columns 50 ... 450 (outline included), all rows.
  auto d = Documento();
  d->PrintSettings.Color = tk::clRed;
  d->AddRectangle(0, 0, 19, 19, tk::clRed);
  QImage img = Lienzo(500, 400);
  d->DrawPage(img, 0, 1, 0, 0, false);
  CompruebaSondas(img,
                  {{48, 200, kBlanco},
                   {51, 200, kRojo},
                   {250, 0, kRojo},
                   {250, 399, kRojo},
                   {448, 200, kRojo},
                   {452, 200, kBlanco}},
                  "full-page rectangle");
  EXPECT_EQ(d->OriginX, 50);
  EXPECT_EQ(d->OriginY, 0);
  EXPECT_NEAR(d->DevPerCm, 400.0 / 19, 1e-9);
}

TEST(RenderPantalla, BackgroundDrawsWhitePageAndFrameOnlyWhenAsked) {
  struct Caso {
    bool fondo;
    std::vector<Sonda> sondas;
  };
  // Frame on columns 50 and 449 and rows 0 and 399; outside the page the grey stays.
  const Caso casos[] = {
      {true,
       {{50, 200, kNegro},
        {449, 200, kNegro},
        {250, 0, kNegro},
        {250, 399, kNegro},
        {250, 200, kBlanco},
        {49, 200, kGris},
        {450, 200, kGris}}},
      {false, {{50, 200, kGris}, {250, 0, kGris}, {250, 200, kGris}}},
  };
  for (const Caso& c : casos) {
    auto d = Documento();
    d->CheckPage();
    QImage img = Lienzo(500, 400, kGris);
    d->DrawPage(img, 0, 1, 0, 0, c.fondo);
    CompruebaSondas(img, c.sondas, c.fondo ? "with background" : "without background");
  }
}

TEST(RenderPantalla, ZoomAndOffsetsMoveASquareToThePredictedPixels) {
  // A 1 cm square at (1, 1) with D = 400/19: zoom 2 and offsets (10, 20) give X0 = 60,
  // Y0 = 20 and corners at [2D + 60] = 102, [4D + 60] = 144, [2D + 20] = 62, [4D + 20] = 104.
  struct Caso {
    float zoom;
    int dx, dy;
    int x1, y1, x2, y2;
  };
  const Caso casos[] = {{1, 0, 0, 71, 21, 92, 42}, {2, 10, 20, 102, 62, 144, 104}};
  for (const Caso& c : casos) {
    auto d = Documento();
    d->PrintSettings.Color = tk::clBlue;
    d->AddRectangle(1, 1, 1, 1, tk::clBlue);
    QImage img = Lienzo(500, 400);
    d->DrawPage(img, 0, c.zoom, c.dx, c.dy, false);
    const std::string caso = "zoom " + std::to_string(c.zoom);
    CompruebaSondas(img,
                    {{c.x1 + 1, c.y1 + 1, kAzul},
                     {c.x2 - 1, c.y2 - 1, kAzul},
                     {c.x1, (c.y1 + c.y2) / 2, kAzul},
                     {c.x2, (c.y1 + c.y2) / 2, kAzul},
                     {(c.x1 + c.x2) / 2, c.y1, kAzul},
                     {c.x1 - 2, c.y1, kBlanco},
                     {c.x2 + 2, c.y2, kBlanco},
                     {c.x1, c.y1 - 2, kBlanco},
                     {c.x2, c.y2 + 2, kBlanco}},
                    caso);
  }
}

TEST(RenderPantalla, LinePixelsFollowPenWidthAndButtEnds) {
  // 19 x 19 cm on 400 x 400: D = 400/19. A line from (1, 2) to (5, 2) runs on row [2D] = 42
  // from column [D] = 21 to [5D] = 105; a pen of 5/D cm is 5 pixels: rows 40 ... 44.
  struct Caso {
    float ancho;
    int primera, ultima;
  };
  const double D = 400.0 / 19;
  const Caso casos[] = {{0.01f, 42, 42}, {static_cast<float>(5 / D), 40, 44}, {static_cast<float>(3 / D), 41, 43}};
  for (const Caso& c : casos) {
    auto d = Documento();
    d->Line(1, 2, 5, 2, c.ancho);
    QImage img = Lienzo(400, 400);
    d->DrawPage(img, 0, 1, 0, 0, false);
    const std::string caso = "pen " + std::to_string(c.ancho) + " cm";
    std::vector<Sonda> sondas = {{60, c.primera - 1, kBlanco},
                                 {60, c.ultima + 1, kBlanco},
                                 {19, 42, kBlanco},
                                 {107, 42, kBlanco},
                                 {23, 42, kNegro},
                                 {103, 42, kNegro}};
    for (int y = c.primera; y <= c.ultima; ++y) sondas.push_back({60, y, kNegro});
    CompruebaSondas(img, sondas, caso);
  }
}

TEST(RenderPantalla, DashedPenLeavesGapsAlongTheLine) {
  auto d = Documento();
  d->PrintSettings.PenStyle = doc::psDash;
  d->Line(1, 2, 15, 2, 0.01f);
  QImage img = Lienzo(400, 400);
  d->DrawPage(img, 0, 1, 0, 0, false);
  int negros = 0, blancos = 0;
  for (int x = 25; x < 310; ++x) (Oscuro(img.pixel(x, 42)) ? negros : blancos) += 1;
  EXPECT_GT(negros, 50);
  EXPECT_GT(blancos, 50);
}

TEST(SegmentosSector, OnePerHundredFiftyDegreeUnitsAtLeastFive) {
  struct Caso {
    double grados, radio;
    int n;
  };
  const Caso casos[] = {
      {20, 168.4, 22},
      {20, 10, 5},
      {360, 150, 360},
      {0, 100, 5},
      {75, 15, 8} /* 7.5 -> 8 */,
      {65, 15, 6} /* 6.5 -> 6, ties to even */,
      {-30, 100, 5},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(doc::SegmentosSector(c.grados, c.radio), c.n) << c.grados << " degrees at " << c.radio;
  }
}

TEST(PoligonoSector, RaisesTheEndAboveTheStartAndReturnsAlongTheInnerCircle) {
  // 350 -> 10 is a 20-degree sweep: outer n = [20 x 100 / 150] = 13, inner n = [6.67] = 7.
  const std::vector<QPointF> v = doc::PoligonoSector(0, 0, 50, 100, 350, 10);
  ASSERT_EQ(v.size(), 14u + 8u);
  // y grows downwards: cos 10° = 0.984807753012208, sin 10° = 0.173648177666930.
  const struct {
    std::size_t i;
    double x, y;
  } esperados[] = {
      {0, 98.4807753012208, 17.3648177666930},
      {13, 98.4807753012208, -17.3648177666930},
      {14, 49.2403876506104, -8.6824088833465},
      {21, 49.2403876506104, 8.6824088833465},
  };
  for (const auto& e : esperados) {
    EXPECT_NEAR(v[e.i].x(), e.x, 1e-9) << "point " << e.i;
    EXPECT_NEAR(v[e.i].y(), e.y, 1e-9) << "point " << e.i;
  }
}

TEST(RenderPantalla, RingSectorAcrossZeroDegrees) {
  // Centre (9.5, 9.5) cm on 400 x 400 is pixel (200, 200); radii 4 and 8 cm are 84.2 and
  // 168.4 pixels, so mid-ring is 126 pixels out.
  struct Caso {
    int relleno;
    std::vector<Sonda> sondas;
  };
  const Caso casos[] = {
      {tk::clRed, {{326, 200, kRojo}, {324, 189, kRojo}, {309, 137, kBlanco}, {74, 200, kBlanco}, {200, 200, kBlanco}}},
      {tk::clNone, {{326, 200, kBlanco}, {309, 137, kBlanco}}},
  };
  for (const Caso& c : casos) {
    auto d = Documento();
    d->AddArcDouble(9.5f, 9.5f, 4, 8, 350, 10, c.relleno);
    QImage img = Lienzo(400, 400);
    d->DrawPage(img, 0, 1, 0, 0, false);
    const std::string caso = c.relleno == tk::clNone ? "outline only" : "filled";
    CompruebaSondas(img, c.sondas, caso);
    // The outline crosses 0 degrees at the outer radius and is drawn either way.
    EXPECT_FALSE(TintaEn(img, QRect(366, 198, 5, 5)).Vacia()) << caso;
  }
}

TEST(RenderPantalla, EveryKindDrawsInsideItsBox) {
  // A 4 x 4 cm box at (5, 5) on 400 x 400 pixels: pixels 105 ... 189. Strokes of the symbol
  // kinds may reach half a box beyond it; nothing lands further away.
  const QImage punto = [] {
    QImage p = tk::NuevaImagenARGB32(4, 4);
    p.fill(Qt::black);
    return p;
  }();
  for (int k = doc::itNul; k <= doc::itBNEtwins; ++k) {
    auto d = Documento();
    tDoc& doc_ = *d;
    tItem& it = doc_.Page().Item(doc_.Page().AddItem(static_cast<doc::tItemType>(k), 5, 5));
    it.Width = 4;
    it.Height = 4;
    it.FillColor = tk::clBlack;
    it.Caption = k == doc::itBNEtext ? "WWW\nWWW" : "WWW";
    it.FontSize = 40;
    it.FontName = "Liberation Sans";
    it.Points = {{5, 5}, {9, 5}, {9, 9}};
    it.Closed = true;
    it.ArcCX = 7, it.ArcCY = 7, it.ArcR1 = 1, it.ArcR2 = 2, it.ArcStart = 0, it.ArcEnd = 90;
    it.Bz1x = 9, it.Bz1y = 5, it.Bz2x = 5, it.Bz2y = 9;
    it.BNEtwinCount = 3;
    if (k == doc::itImage) it.ImgCacheNdx = doc_.CacheImage(punto, "");
    QImage img = Lienzo(400, 400);
    doc_.DrawPage(img, 0, 1, 0, 0, false);
    const Tinta dentro = TintaEn(img, QRect(105, 105, 85, 85));
    const Tinta total = TintaEn(img, img.rect());
    const std::string caso = "kind " + std::to_string(k);
    if (k == doc::itNul) {
      EXPECT_TRUE(total.Vacia()) << caso;
      continue;
    }
    if (k == doc::itText && !HayFuentes()) continue;
    EXPECT_FALSE(dentro.Vacia()) << caso;
    EXPECT_GE(total.minX, 105 - 43) << caso;
    EXPECT_LE(total.maxX, 189 + 43) << caso;
    EXPECT_GE(total.minY, 105 - 43) << caso;
    EXPECT_LE(total.maxY, 189 + 43) << caso;
  }
}

TEST(RenderPantalla, TwinsSymbolWithOneOrNoStrokeDrawsWithoutDividingByZero) {
  // One stroke goes straight down from the centre to the bottom edge.
  struct Caso {
    int cuenta;
    bool tintaAbajo;
  };
  const Caso casos[] = {{1, true}, {0, false}, {-3, false}};
  for (const Caso& c : casos) {
    auto d = Documento();
    tItem& it = d->Page().Item(d->Page().AddItem(doc::itBNEtwins, 5, 5));
    it.Width = 4;
    it.Height = 4;
    it.BNEtwinCount = c.cuenta;
    QImage img = Lienzo(400, 400);
    d->DrawPage(img, 0, 1, 0, 0, false);
    EXPECT_FALSE(TintaEn(img, QRect(145, 110, 5, 20)).Vacia()) << c.cuenta << ": the stem";
    EXPECT_EQ(!TintaEn(img, QRect(145, 160, 5, 25)).Vacia(), c.tintaAbajo) << c.cuenta << " strokes";
  }
}

// A Liberation Sans text item of 1.3 times its natural width at (2, 3) cm, on a 19 x 19 cm
// page drawn at 50 pixels per cm.
struct TextoDibujado {
  QImage img;
  double x, y, w, d;  // device pixels
};
TextoDibujado DibujaTexto(const std::string& texto, doc::tFontStyles estilo, bool impresora, float giro = 0) {
  auto doc_ = Documento();
  const double natural = doc_->TextWidth(texto, "Liberation Sans", 12, true, estilo);
  tItem& it = doc_->Page().Item(doc_->Page().AddItem(doc::itText, 2, 3));
  it.Caption = texto;
  it.FontName = "Liberation Sans";
  it.FontSize = 12;
  it.FontStyle = estilo;
  it.Width = static_cast<float>(1.3 * natural);
  it.Height = static_cast<float>(doc_->FontHeight("Liberation Sans", 12));
  it.Rotation = giro;
  if (giro != 0) it.Left = it.Top = 9.5;
  TextoDibujado r{Lienzo(950, 950), 100, 150, 50 * 1.3 * natural, 50 * natural};
  if (giro != 0) r.x = r.y = 475;
  if (!impresora) {
    doc_->DrawPage(r.img, 0, 1, 0, 0, false);
    return r;
  }
  // Paper of 950 pixels for 19 cm: 127 dpi, so points keep their size against the page.
  r.img.setDotsPerMeterX(5000);
  r.img.setDotsPerMeterY(5000);
  doc::tImpresoraFija papel(r.img.rect(), r.img.rect());
  QPainter lienzo(&r.img);
  doc_->RenderMode = doc::rmPrinter;
  doc_->Printer = &papel;
  doc_->SetCanvas(&lienzo);
  EXPECT_TRUE(doc_->RenderPage(0, /*Turned=*/false, /*Background=*/true));
  lienzo.end();
  return r;
}

TEST(RenderTexto, LeftoverGoesToCharactersOnScreenAndToSpacesOnPaper) {
  REQUIERE_FUENTES();
  // On screen every text spans its box; on paper a text without spaces keeps its natural
  // width and one with spaces spans the box by widening them.
  struct Caso {
    std::string texto;
    bool impresora;
    bool llegaAlFinal;
  };
  const Caso casos[] = {
      {"Textodeprueba", false, true},
      {"Texto de prueba", false, true},
      {"Textodeprueba", true, false},
      {"Texto de prueba", true, true},
  };
  for (const Caso& c : casos) {
    const TextoDibujado t = DibujaTexto(c.texto, 0, c.impresora);
    const Tinta tinta = TintaEn(t.img, QRect(0, 140, 950, 50));
    const std::string caso = "\"" + c.texto + "\"" + (c.impresora ? " on paper" : " on screen");
    ASSERT_FALSE(tinta.Vacia()) << caso;
    EXPECT_GE(tinta.minX, t.x - 1) << caso;
    EXPECT_LE(tinta.minX, t.x + 4) << caso;
    EXPECT_LE(tinta.maxX, t.x + t.w + 1) << caso;
    if (c.llegaAlFinal) {
      EXPECT_GE(tinta.maxX, t.x + t.w - 0.06 * t.w) << caso;
    } else {
      EXPECT_NEAR(tinta.maxX, t.x + t.d, 4) << caso;
    }
  }
}

TEST(RenderTexto, UnderlineIsALineBelowTheTextOfItsMeasuredWidth) {
  REQUIERE_FUENTES();
  // The same text with and without underline differs only in the line: th x 0.92 below the
  // top of the text cell (th the cell height), over the measured width.
  const TextoDibujado con = DibujaTexto("Subrayado", doc::fsUnderline, true);
  const TextoDibujado sin = DibujaTexto("Subrayado", 0, true);
  Tinta linea;
  for (int y = 0; y < con.img.height(); ++y) {
    for (int x = 0; x < con.img.width(); ++x) {
      if (!Oscuro(con.img.pixel(x, y)) || Oscuro(sin.img.pixel(x, y))) continue;
      linea.minX = std::min(linea.minX, x);
      linea.maxX = std::max(linea.maxX, x);
      linea.minY = std::min(linea.minY, y);
      linea.maxY = std::max(linea.maxY, y);
    }
  }
  ASSERT_FALSE(linea.Vacia());
  const double alto = 50 * doc::tDoc().FontHeight("Liberation Sans", 12);
  EXPECT_LE(linea.maxY - linea.minY, 2);
  EXPECT_NEAR(linea.minY, con.y + 0.92 * alto, 2.5);
  EXPECT_NEAR(linea.minX, con.x, 1.5);
  EXPECT_NEAR(linea.maxX, con.x + con.d, 3);
}

TEST(RenderTexto, RotatedTextIsCentredOnItsPoint) {
  REQUIERE_FUENTES();
  const TextoDibujado t = DibujaTexto("Girado", 0, false, 90);
  const Tinta tinta = TintaEn(t.img, t.img.rect());
  ASSERT_FALSE(tinta.Vacia());
  // Turned a quarter: the ink is taller than wide and its middle lies on (475, 475).
  EXPECT_GT(tinta.maxY - tinta.minY, 2 * (tinta.maxX - tinta.minX));
  EXPECT_NEAR((tinta.minX + tinta.maxX) / 2.0, 475, 6);
  EXPECT_NEAR((tinta.minY + tinta.maxY) / 2.0, 475, 6);
}

TEST(RenderImagen, HalfTransparentPictureBlendsOverWhatIsDrawn) {
  auto d = Documento();
  d->AddRectangle(0, 0, 19, 19, tk::clRed);
  QImage azul = tk::NuevaImagenARGB32(8, 8);
  azul.fill(QColor(0, 0, 255, 128));
  tItem& it = d->Page().Item(d->AddImage(azul, 5, 5));
  it.Left = 2;
  it.Top = 2;
  QImage img = Lienzo(400, 400);
  d->DrawPage(img, 0, 1, 0, 0, false);
  const QRgb p = img.pixel(90, 90);
  // 128/255 of blue over red.
  EXPECT_NEAR(qRed(p), 127, 2) << Rgb(p);
  EXPECT_EQ(qGreen(p), 0) << Rgb(p);
  EXPECT_NEAR(qBlue(p), 128, 2) << Rgb(p);
}

TEST(RenderImagen, FileOnlyPictureLoadsOnceAndOutsidePicturesAreSkipped) {
  const std::filesystem::path carpeta = prueba::CarpetaNueva("imagen");
  const std::string ruta = (carpeta / "verde.png").string();
  QImage verde = tk::NuevaImagenARGB32(6, 6);
  verde.fill(Qt::green);
  ASSERT_TRUE(verde.save(QString::fromStdString(ruta)));

  auto d = Documento();
  tItem& dentro = d->Page().Item(d->Page().AddItem(doc::itImage, 2, 2));
  dentro.Width = dentro.Height = 2;
  dentro.ImgPath = ruta;
  tItem& fuera = d->Page().Item(d->Page().AddItem(doc::itImage, 25, 2));  // beyond the 19 cm page
  fuera.Width = fuera.Height = 2;
  fuera.ImgPath = ruta;
  tItem& falta = d->Page().Item(d->Page().AddItem(doc::itImage, 6, 2));
  falta.Width = falta.Height = 2;
  falta.ImgPath = (carpeta / "no-existe.png").string();

  for (int vez = 0; vez < 2; ++vez) {
    QImage img = Lienzo(400, 400);
    d->DrawPage(img, 0, 1, 0, 0, false);
    EXPECT_EQ(Rgb(img.pixel(63, 63)), Rgb(0xFF00FF00)) << "pass " << vez;
    EXPECT_EQ(Rgb(img.pixel(150, 63)), Rgb(kBlanco)) << "pass " << vez;
  }
  EXPECT_EQ(d->Page().Item(0).ImgCacheNdx, 0);
  EXPECT_EQ(d->Page().Item(1).ImgCacheNdx, -1);
  EXPECT_EQ(d->Page().Item(2).ImgCacheNdx, -1);
  EXPECT_EQ(d->ImgCache.Next, 1) << "the file was loaded more than once";
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
}

TEST(RenderDocumento, RenderPageToBitmapAndCopyPageBitmap) {
  auto d = Documento();
  d->CheckPage();
  EXPECT_TRUE(d->RenderPageToBitmap(1, 100, 100).isNull());
  EXPECT_TRUE(d->RenderPageToBitmap(-1, 100, 100).isNull());
  const QImage pagina = d->RenderPageToBitmap(0, 12, 9);
  ASSERT_EQ(pagina.size(), QSize(12, 9));
  EXPECT_EQ(Rgb(pagina.pixel(0, 0)), Rgb(kBlanco)) << "no frame without background";
  EXPECT_EQ(pagina.dotsPerMeterX(), 3780);

  struct Caso {
    bool marco;
    std::vector<Sonda> sondas;
  };
  QImage verde = tk::NuevaImagenARGB32(10, 8);
  verde.fill(Qt::green);
  const Caso casos[] = {
      {true,
       {{5, 5, kNegro}, {14, 12, kNegro}, {14, 5, kNegro}, {6, 6, 0xFF00FF00}, {15, 5, kBlanco}, {4, 4, kBlanco}}},
      {false, {{5, 5, 0xFF00FF00}, {14, 12, 0xFF00FF00}, {15, 5, kBlanco}}},
  };
  for (const Caso& c : casos) {
    QImage lienzo = Lienzo(30, 30);
    QPainter p(&lienzo);
    d->CopyPageBitmap(p, verde, 5, 5, c.marco);
    p.end();
    CompruebaSondas(lienzo, c.sondas, c.marco ? "framed" : "unframed");
  }
}

// A printer over a white A4 bitmap at 96 dpi (794 x 1123) whose printable area starts at
// (izquierda, arriba) and ends `abajo` pixels above the bottom edge (as far as the top when
// negative); the painter's origin is that corner, as on a real printer.
struct ImpresoraImagen {
  QImage papel = Lienzo(794, 1123);
  doc::tImpresoraFija impresora;
  QPainter lienzo;
  ImpresoraImagen(int izquierda, int arriba, int abajo = -1)
      : impresora(QRect(0, 0, 794, 1123),
                  QRect(izquierda, arriba, 794 - 2 * izquierda, 1123 - arriba - (abajo < 0 ? arriba : abajo))) {
    lienzo.begin(&papel);
    lienzo.translate(izquierda, arriba);
  }
  void Prepara(tDoc& d) {
    d.RenderMode = doc::rmPrinter;
    d.Printer = &impresora;
    d.SetCanvas(&lienzo);
  }
};

TEST(RenderImpresora, LandscapePageIsTurnedWithItsTopAlongThePaperLeftEdge) {
  // A 2 cm red square at the page's top-left corner and a blue one at its top-right. Turned,
  // the top edge runs up the paper's left edge: the first lands at the paper's lower left,
  // the second at its upper left. D = min(1123 / 29.7, 794 / 21) = 37.81 pixels per cm, so
  // 2 cm is 76 pixels; the printable-area margins must not move anything on the paper.
  struct Caso {
    float ancho, alto;
    bool girada;
    int izquierda, arriba, abajo;
    std::vector<Sonda> sondas;
  };
  const std::vector<Sonda> girada = {{2, 1120, kRojo},     {72, 1050, kRojo}, {79, 1085, kBlanco}, {40, 1043, kBlanco},
                                     {2, 3, kAzul},        {72, 72, kAzul},   {79, 40, kBlanco},   {40, 79, kBlanco},
                                     {764, 1090, kBlanco}, {30, 560, kBlanco}};
  const Caso casos[] = {
      {29.7f, 21, true, 0, 0, -1, girada},
      {29.7f, 21, true, 20, 30, -1, girada},
      {29.7f, 21, true, 20, 30, 90, girada},  // unequal top and bottom margins
      {21,
       29.7f,
       false,
       20,
       30,
       -1,
       {{2, 2, kRojo},
        {72, 72, kRojo},
        {79, 40, kBlanco},
        {40, 79, kBlanco},
        {722, 40, kAzul},
        {791, 3, kAzul},
        {715, 40, kBlanco},
        {30, 1090, kBlanco}}},
  };
  for (const Caso& c : casos) {
    auto d = Documento(c.ancho, c.alto);
    d->PrintSettings.Color = tk::clRed;
    d->AddRectangle(0, 0, 2, 2, tk::clRed);
    d->PrintSettings.Color = tk::clBlue;
    d->AddRectangle(c.ancho - 2, 0, 2, 2, tk::clBlue);
    ImpresoraImagen imp(c.izquierda, c.arriba, c.abajo);
    imp.Prepara(*d);
    ASSERT_TRUE(d->RenderPage(0, c.girada, true));
    imp.lienzo.end();
    const std::string caso = std::string(c.girada ? "turned" : "portrait") + " margins " + std::to_string(c.izquierda) +
                             "," + std::to_string(c.arriba) + "," + std::to_string(c.abajo);
    CompruebaSondas(imp.papel, c.sondas, caso);
    EXPECT_NEAR(d->DevPerCm, 1123 / 29.7, 0.01) << caso;
  }
}

bool HayPoppler() {
  return !QStandardPaths::findExecutable("pdfinfo").isEmpty() && !QStandardPaths::findExecutable("pdftoppm").isEmpty();
}

QString Ejecuta(const QString& programa, const QStringList& argumentos) {
  QProcess p;
  p.start(programa, argumentos);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(RenderImpresora, TurnedLandscapePageOnAPdfPrinterGivesPortraitA4) {
  if (!HayPoppler()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdftoppm) is not installed";
  struct Caso {
    float ancho, alto;
    bool girada;
    bool marcaAbajo;  // the page's top-left mark lands at the paper's lower left
  };
  const Caso casos[] = {{29.7f, 21, true, true}, {21, 29.7f, false, false}};
  for (const Caso& c : casos) {
    const std::string caso = c.girada ? "landscape page" : "portrait page";
    const std::filesystem::path carpeta = prueba::CarpetaNueva("pdf");
    const QString fichero = QString::fromStdString((carpeta / "pagina.pdf").string());
    auto d = Documento(c.ancho, c.alto);
    d->AddRectangle(0, 0, 3, 3, tk::clBlack);
    {
      QPdfWriter pdf(fichero);
      pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
      pdf.setResolution(96);
      const int ppp = pdf.resolution();
      doc::tImpresoraFija impresora(pdf.pageLayout().fullRectPixels(ppp), pdf.pageLayout().paintRectPixels(ppp));
      QPainter lienzo(&pdf);
      d->RenderMode = doc::rmPrinter;
      d->Printer = &impresora;
      d->SetCanvas(&lienzo);
      ASSERT_TRUE(d->RenderPage(0, c.girada, true)) << caso;
    }
    const QString info = Ejecuta("pdfinfo", {fichero});
    // A4 portrait: Qt's PDF engine writes whole points (595 x 842), others 595.276 x 841.89.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size: +595(\\.276)? x 84(2|1\\.89) pts"))) << caso << ":\n"
                                                                                                  << info.toStdString();
    const QString base = QString::fromStdString((carpeta / "sonda").string());
    Ejecuta("pdftoppm", {"-r", "20", "-png", "-singlefile", fichero, base});
    const QImage vista(base + ".png");
    ASSERT_FALSE(vista.isNull()) << caso;
    // At 20 dpi A4 is 165 x 234 pixels; the 3 cm mark is 24 pixels.
    const QRgb abajo = vista.pixel(8, vista.height() - 8), arriba = vista.pixel(8, 8);
    EXPECT_EQ(Oscuro(abajo), c.marcaAbajo) << caso << " lower left " << Rgb(abajo);
    EXPECT_EQ(Oscuro(arriba), !c.marcaAbajo) << caso << " upper left " << Rgb(arriba);
  }
}

TEST(RenderFallo, AFailingItemAbortsThePrintJobAndShowsTheMessage) {
  struct Caso {
    bool impresora;
  };
  const Caso casos[] = {{true}, {false}};
  for (const Caso& c : casos) {
    prueba::Mensajes().Limpia();
    auto d = Documento();
    d->AddRectangle(1, 1, 1, 1, tk::clRed);
    tItem& roto = d->Page().Item(d->Page().AddItem(doc::itImage, 2, 2));
    roto.ImgCacheNdx = 500;
    const std::string caso = c.impresora ? "printer" : "screen";
    bool abortada = false;
    if (c.impresora) {
      ImpresoraImagen imp(0, 0);
      imp.Prepara(*d);
      EXPECT_FALSE(d->RenderPage(0, /*Turned=*/false, /*Background=*/true)) << caso;
      abortada = imp.impresora.Abortada;
      EXPECT_EQ(imp.lienzo.transform(), QTransform()) << caso << ": painter state restored";
    } else {
      QImage img = Lienzo(100, 100);
      d->DrawPage(img, 0, 1, 0, 0, false);
    }
    EXPECT_EQ(abortada, c.impresora) << caso;
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u) << caso;
    EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, "Índice fuera de rango (500) en tDoc.DrawItem") << caso;
  }
}

TEST(RenderDocumento, PagesOutOfRangeOrWithoutCanvasAreNotDrawn) {
  auto d = Documento();
  d->CheckPage();
  EXPECT_FALSE(d->RenderPage(3, /*Turned=*/false, /*Background=*/true));
  d->Canvas = nullptr;
  EXPECT_FALSE(d->RenderPage(0, /*Turned=*/false, /*Background=*/true));
  QImage img = Lienzo(50, 50, kGris);
  d->DrawPage(img, 5, 1, 0, 0, true);
  EXPECT_EQ(Rgb(img.pixel(25, 0)), Rgb(kGris));
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
}

TEST(FoldToAscii, FoldsTheListedCharactersAndMarksTheRest) {
  // Each group of the folding table with its replacement; ü is not in the table.
  struct Caso {
    std::string texto, esperado;
  };
  // clang-format off
  const Caso casos[] = {
      {"ÀÁÂÃÄÅ", "AAAAAA"}, {"ÆŒ", "WW"}, {"Ç", "C"}, {"ÈÉÊË", "EEEE"}, {"ÌÍÎÏ", "IIII"}, {"ÐÑ", "DN"},
      {"ÒÓÔÕÖØ", "OOOOOO"}, {"ÙÚÛÜ", "UUUU"}, {"ÝŸ", "YY"}, {"ŽŠÞß", "ZSBS"}, {"€", "E"}, {"àáâãäå", "aaaaaa"},
      {"æœ", "mm"}, {"ç", "c"}, {"èéêë", "eeee"}, {"ìíîï", "iiii"}, {"ðñ", "dn"}, {"òóôõöø", "oooooo"},
      {"ùúû", "uuu"}, {"ýþÿ", "yby"}, {"Ŕŕšž", "Rrsz"}, {"ºª", "xx"}, {"·•", ".."}, {"™‰…—", "mmmm"},
      {"‚", ","}, {"ƒ", "o"}, {"„‹›", "fff"}, {"†‡", "++"}, {"ˆ", "^"}, {"–", "-"}, {"“”‘’", "\"\"\"\""},
      {"»", "n"}, {"ü", "?"}, {"日本", "??"}, {"Posición 3/4", "Posicion 3/4"}, {"", ""}, {"\xff" "a", "?a"},
  };
  // clang-format on
  for (const Caso& c : casos) EXPECT_EQ(doc::FoldToAscii(c.texto), c.esperado) << c.texto;
}

}  // namespace
