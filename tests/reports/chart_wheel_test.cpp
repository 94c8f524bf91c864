#include "reports/chart_wheel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "astro/chart.h"
#include "astro/chart_points.h"
#include "astro/settings_store.h"
#include "document/doc.h"
#include "reports/symbol_glyphs.h"
#include "tests/document/pixel_probes.h"
#include "tests/reports/support/pluto_years.h"
#include "tests/reports/support/wheel_fixture.h"
#include "tests/support/test_support.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/program.h"

namespace {

using informes::AnyadeCajaCirculo;
using informes::AnyadeCajaPoligono;
using informes::AnyadeCajaRectangulo;
using informes::DibujaCartaBitmap;
using informes::EscalaDocAPixeles;
using informes::LineasParalelas;
using informes::PuntoEnCajaInfo;
using informes::TCajaInfo;
using informes::TInfosImagen;
using informes::TTipoCaja;
using enum astro::TPuntoAstro;

constexpr double kRad = std::numbers::pi / 180.0;

// A point of the wheel page, cm: drawing angle (degrees) and radius around (9.5, 9.5).
struct Cm {
  double x, y;
};
Cm EnRueda(double angulo, double radio) {
  return {9.5 + radio * std::cos(angulo * kRad), 9.5 - radio * std::sin(angulo * kRad)};
}

// The pixel under a page point of a picture drawn at `s` pixels per cm from (ox, oy).
QRgb PixelEn(const QImage& img, Cm p, double s = 100, int ox = 0, int oy = 0) {
  return img.pixel(ox + static_cast<int>(p.x * s), oy + static_cast<int>(p.y * s));
}

// The colour nearest to `objetivo` among the 3 x 3 pixels around a page point (thin lines are
// anti-aliased).
QRgb MasParecido(const QImage& img, Cm p, QRgb objetivo, double s = 100) {
  const int x0 = static_cast<int>(p.x * s), y0 = static_cast<int>(p.y * s);
  QRgb mejor = img.pixel(x0, y0);
  int distancia = 1 << 30;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const QRgb c = img.pixel(x0 + dx, y0 + dy);
      const int d = std::abs(qRed(c) - qRed(objetivo)) + std::abs(qGreen(c) - qGreen(objetivo)) +
                    std::abs(qBlue(c) - qBlue(objetivo));
      if (d < distancia) {
        distancia = d;
        mejor = c;
      }
    }
  return mejor;
}

// Pixels whose three channels are all below 110 (black text and lines, not the maroon labels
// or the navy ticks) in the square of half-side `medio` cm around a page point.
int PixelesNegros(const QImage& img, Cm p, double medio, double s = 100) {
  int n = 0;
  for (int y = static_cast<int>((p.y - medio) * s); y <= static_cast<int>((p.y + medio) * s); ++y)
    for (int x = static_cast<int>((p.x - medio) * s); x <= static_cast<int>((p.x + medio) * s); ++x) {
      const QRgb c = img.pixel(x, y);
      if (qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110) ++n;
    }
  return n;
}

std::vector<std::string> Textos(const TInfosImagen& cajas) {
  std::vector<std::string> t;
  for (const TCajaInfo& c : cajas) t.push_back(c.TextoCaja);
  return t;
}

const TCajaInfo* CajaConTexto(const TInfosImagen& cajas, const std::string& texto) {
  for (const TCajaInfo& c : cajas)
    if (c.TextoCaja == texto) return &c;
  return nullptr;
}

// Centre of a rectangle box, pixels.
Cm CentroRect(const TCajaInfo& c) {
  return {(c.RectCaja.Left + c.RectCaja.Right) / 2.0, (c.RectCaja.Top + c.RectCaja.Bottom) / 2.0};
}

std::string Rect(const TCajaInfo& c) {
  return std::to_string(c.RectCaja.Left) + "," + std::to_string(c.RectCaja.Top) + "," +
         std::to_string(c.RectCaja.Right) + "," + std::to_string(c.RectCaja.Bottom);
}

// Every wheel test starts from the default settings and the shipped glyphs beside the tests.
class RuedaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    astro::ReiniciaConfig();
    informes::ReiniciaCacheSimbolos();
  }
  void TearDown() override {
    tk::FijaCatalogoActivo(nullptr);
    informes::ReiniciaCacheSimbolos();
    astro::ReiniciaConfig();
  }

  // The wheel at 1900 x 1900 (100 pixels per cm) on white.
  QImage Dibuja(const astro::TCartaAstral& carta, TInfosImagen& cajas, int ancho = 1900, int alto = 1900,
                int fondo = tk::clWhite) {
    return DibujaCartaBitmap(ancho, alto, fondo, carta, 1.0, cajas, ef_);
  }
  astro::TCartaAstral Calculada(astro::TCartaAstral carta) {
    astro::CalculaCarta(carta, ef_);
    return carta;
  }
  // The wheel page of the computed chart, recorded for 1900 x 1900.
  std::unique_ptr<doc::tDoc> Documento(const astro::TCartaAstral& carta, TInfosImagen& cajas) {
    auto d = std::make_unique<doc::tDoc>();
    informes::DibujaRuedaEnDoc(*d, Calculada(carta), 1.0, EscalaDocAPixeles(1900, 1900), cajas);
    return d;
  }

  astro_test::TEfemerideFalsa ef_ = prueba::EfemerideRueda();
};

// Worked by hand from the fitting rule: s = min(W, H) / 19, offsets centre the page.
TEST(CajasRueda, ScaleAndRecordersPlaceBoxesInPixels) {
  const informes::TEscalaPixeles e = EscalaDocAPixeles(500, 400);
  EXPECT_DOUBLE_EQ(e.S, 400.0 / 19.0);
  EXPECT_EQ(e.OX, 50);
  EXPECT_EQ(e.OY, 0);
  const informes::TEscalaPixeles alto = EscalaDocAPixeles(380, 760);
  EXPECT_DOUBLE_EQ(alto.S, 20.0);
  EXPECT_EQ(alto.OX, 0);
  EXPECT_EQ(alto.OY, 190);

  const informes::TEscalaPixeles f{10.0, 5, 7};
  TInfosImagen cajas;
  // Rectangle 2 x 1 cm centred on (3, 4): left 5 + 20, top 7 + 35, right +20, bottom +10.
  EXPECT_EQ(AnyadeCajaRectangulo(cajas, f, 3, 4, 2, 1, "r"), 0);
  // Circle at (1.26, 2.34) of radius 0.2: centre (5 + 13, 7 + 23), radius 2.
  EXPECT_EQ(AnyadeCajaCirculo(cajas, f, 1.26, 2.34, 0.2, "c"), 1);
  EXPECT_EQ(AnyadeCajaPoligono(cajas, f, {0, 0}, {1, 0}, {1, 0.56f}, {0, 1}, "p"), 2);
  ASSERT_EQ(cajas.size(), 3u);
  EXPECT_EQ(cajas[0].TipoCaja, TTipoCaja::Rectangulo);
  EXPECT_EQ(Rect(cajas[0]), "25,42,45,52");
  EXPECT_EQ(cajas[0].TextoCaja, "r");
  EXPECT_EQ(cajas[1].TipoCaja, TTipoCaja::Circulo);
  EXPECT_EQ(cajas[1].CentroCaja.x, 18);
  EXPECT_EQ(cajas[1].CentroCaja.y, 30);
  EXPECT_DOUBLE_EQ(cajas[1].RadioCaja, 2.0);
  EXPECT_EQ(cajas[2].TipoCaja, TTipoCaja::Poligono);
  ASSERT_EQ(cajas[2].PoligonoCaja.size(), 4u);
  const int esperado[4][2] = {{5, 7}, {15, 7}, {15, 13}, {5, 17}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(cajas[2].PoligonoCaja[static_cast<std::size_t>(i)].x, esperado[i][0]) << i;
    EXPECT_EQ(cajas[2].PoligonoCaja[static_cast<std::size_t>(i)].y, esperado[i][1]) << i;
  }
  EXPECT_EQ(informes::NuevaCajaInfo(cajas), 3);
  EXPECT_EQ(cajas.size(), 4u);
}

TEST(CajasRueda, ParallelLinesMakeABandOfFourMillimetresEachSide) {
  struct Caso {
    const char* que;
    doc::tPointF p, q;
    std::array<doc::tPointF, 4> esperado;
  };
  const Caso casos[] = {
      {"horizontal", {0, 0}, {1, 0}, {{{0, 0.2f}, {1, 0.2f}, {1, -0.2f}, {0, -0.2f}}}},
      {"vertical down", {2, 1}, {2, 3}, {{{1.8f, 1}, {1.8f, 3}, {2.2f, 3}, {2.2f, 1}}}},
      // 3-4-5 triangle: n = (-4, 3) / 5.
      {"slanted", {0, 0}, {3, 4}, {{{-0.16f, 0.12f}, {2.84f, 4.12f}, {3.16f, 3.88f}, {0.16f, -0.12f}}}},
      {"zero length", {1.5f, 2.5f}, {1.5f, 2.5f}, {{{1.5f, 2.5f}, {1.5f, 2.5f}, {1.5f, 2.5f}, {1.5f, 2.5f}}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const auto r = LineasParalelas(c.p, c.q);
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(r[i].X, c.esperado[i].X, 1e-6) << "corner " << i;
      EXPECT_NEAR(r[i].Y, c.esperado[i].Y, 1e-6) << "corner " << i;
    }
  }
}

TEST(CajasRueda, PointInBoxByKind) {
  TCajaInfo circulo;
  circulo.TipoCaja = TTipoCaja::Circulo;
  circulo.CentroCaja = {10, 10};
  circulo.RadioCaja = 5;
  TCajaInfo rect;
  rect.TipoCaja = TTipoCaja::Rectangulo;
  rect.RectCaja = {10, 20, 30, 40};
  TCajaInfo poligono;
  poligono.TipoCaja = TTipoCaja::Poligono;
  poligono.PoligonoCaja = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  TCajaInfo otra = rect;
  otra.TipoCaja = static_cast<TTipoCaja>(3);

  struct Caso {
    const char* que;
    const TCajaInfo* caja;
    tk::TCoord p;
    bool dentro;
  };
  const Caso casos[] = {
      {"circle centre", &circulo, {10, 10}, true},
      {"circle boundary (distance 5)", &circulo, {15, 10}, true},
      {"circle boundary 3-4-5", &circulo, {13, 14}, true},
      {"circle just outside (5.66)", &circulo, {14, 14}, false},
      {"rect top-left corner", &rect, {10, 20}, true},
      {"rect inside", &rect, {29, 39}, true},
      {"rect right edge", &rect, {30, 25}, false},
      {"rect bottom edge", &rect, {15, 40}, false},
      {"rect left of it", &rect, {9, 25}, false},
      {"polygon inside", &poligono, {5, 5}, true},
      {"polygon outside", &poligono, {15, 5}, false},
      {"polygon far outside", &poligono, {-3, 20}, false},
      {"kind 3 over its rectangle", &otra, {15, 25}, false},
  };
  for (const Caso& c : casos) EXPECT_EQ(PuntoEnCajaInfo(*c.caja, c.p), c.dentro) << c.que;
}

// The boxes come in drawing order with their hover texts; the glyph boxes sit where the
// radius factor puts them (worked out by hand, 100 pixels per cm).
TEST_F(RuedaTest, BoxListOfTheFixtureChart) {
  TInfosImagen cajas;
  Dibuja(prueba::CartaRueda(), cajas);
  const std::vector<std::string> esperado = {"Aries",
                                             "Tauro",
                                             "Géminis",
                                             "Cáncer",
                                             "Leo",
                                             "Virgo",
                                             "Libra",
                                             "Escorpio",
                                             "Sagitario",
                                             "Capricornio",
                                             "Acuario",
                                             "Piscis",
                                             "ASC - 0º 0'",
                                             "MC - 0º 0'",
                                             "Sol - 15º 0'",
                                             "Luna - 12º 0'",
                                             "Mercurio - 10º 0'",
                                             "Venus - 25º 0'",
                                             "Marte - 28º 0'",
                                             "Saturno - 6º 0'",
                                             "Cuadratura Sol-Luna: 87º 0'",
                                             "Sextil Luna-Mercurio: 62º 0'",
                                             "Oposición Mercurio-Saturno: 176º 0'",
                                             "Conjunción: Venus-Marte: 3º 0'"};
  EXPECT_EQ(Textos(cajas), esperado);
  ASSERT_EQ(cajas.size(), esperado.size());

  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(cajas[i].TipoCaja, TTipoCaja::Rectangulo) << esperado[i];
  EXPECT_EQ(cajas[12].TipoCaja, TTipoCaja::Poligono);
  EXPECT_EQ(cajas[13].TipoCaja, TTipoCaja::Poligono);
  for (std::size_t i = 14; i < 20; ++i) EXPECT_EQ(cajas[i].TipoCaja, TTipoCaja::Rectangulo) << esperado[i];
  for (std::size_t i = 20; i < 23; ++i) EXPECT_EQ(cajas[i].TipoCaja, TTipoCaja::Poligono) << esperado[i];
  EXPECT_EQ(cajas[23].TipoCaja, TTipoCaja::Circulo);

  // Sign glyph boxes at the mid angle of each sign and radius 7.6: Aries at 195°.
  const Cm aries = CentroRect(cajas[0]);
  EXPECT_NEAR(aries.x, 9.5 * 100 - 760 * 0.9659258, 1.0);
  EXPECT_NEAR(aries.y, 9.5 * 100 + 760 * 0.2588190, 1.0);

  // Bodies: centre (9.5 + f R cos A, 9.5 - f R sin A), R = 6.6, cm x 100.
  struct Cuerpo {
    const char* texto;
    double x, y;
    const char* origen;
  };
  const Cuerpo cuerpos[] = {
      {"Sol - 15º 0'", 357.1, 1108.9, "A 195, f 0.93"},
      {"Luna - 12º 0'", 1077.6, 1550.4, "A 282, f 0.93"},
      {"Mercurio - 10º 0'", 479.8, 1344.5, "A 220, f 0.93"},
      // Stored 396, not reduced to 36: f 0.9 (at 36 it would be 0.915, 8 px further out).
      {"Saturno - 6º 0'", 1430.6, 600.9, "A 396, f 0.9"},
  };
  for (const Cuerpo& c : cuerpos) {
    const TCajaInfo* caja = CajaConTexto(cajas, c.texto);
    ASSERT_NE(caja, nullptr) << c.texto;
    const Cm centro = CentroRect(*caja);
    EXPECT_NEAR(centro.x, c.x, 1.0) << c.texto << " " << c.origen;
    EXPECT_NEAR(centro.y, c.y, 1.0) << c.texto << " " << c.origen;
  }

  // The conjunction box: radius 0.2 cm at the middle angle 446.5 - 360 = 86.5 on RC = 3.6.
  const Cm conj = EnRueda(86.5, 3.6);
  EXPECT_EQ(cajas[23].CentroCaja.x, static_cast<int>(std::nearbyint(conj.x * 100)));
  EXPECT_EQ(cajas[23].CentroCaja.y, static_cast<int>(std::nearbyint(conj.y * 100)));
  EXPECT_DOUBLE_EQ(cajas[23].RadioCaja, 20.0);
}

// The drawing empties the caller's list first and never writes back to the caller's chart.
TEST_F(RuedaTest, BoxesAreEmptiedAndTheChartIsTheCallersOwn) {
  TInfosImagen cajas(3);
  cajas[0].TextoCaja = "old";
  const astro::TCartaAstral carta = prueba::CartaRueda();
  Dibuja(carta, cajas, 190, 190);
  EXPECT_EQ(cajas.size(), 24u);
  EXPECT_EQ(cajas[0].TextoCaja, "Aries");
  EXPECT_FALSE(carta.Calculos[astro::CNatal].Astros[astro::ptSol].Calculado);
  EXPECT_TRUE(carta.Calculos[astro::CNatal].Aspectos.empty());

  TInfosImagen vacias;
  EXPECT_TRUE(DibujaCartaBitmap(0, 100, tk::clWhite, carta, 1.0, vacias, ef_).isNull());
  EXPECT_TRUE(vacias.empty());
}

// Pluto's tables run from 1000 to 2799. In 3000 and in 900 the real ephemeris has no position
// for it: no hover box names it (neither its glyph's nor an aspect's), while Neptune keeps its
// glyph box; in 1984 Pluto has its glyph box.
TEST_F(RuedaTest, PlutoWithoutAPositionHasNoHoverBox) {
  for (const prueba::AnyoPluton& c : prueba::kAnyosPluton) {
    SCOPED_TRACE(c.que);
    astro::TCartaAstral carta = prueba::CartaRueda(
        {ptSol, ptLuna, ptMercurio, ptVenus, ptMarte, ptJupiter, ptSaturno, ptUrano, ptNeptuno, ptPluton});
    carta.Requisitos.Aspectos.front().Orbe = 90;  // every pair makes an aspect
    astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
    H.FechaHoraUTC = H.FechaHoraOficial = tk::CreaFecha(1, 6, c.anyo, 0) + 0.5;
    TInfosImagen cajas;
    DibujaCartaBitmap(950, 950, tk::clWhite, carta, 1.0, cajas);
    int pluton = 0, neptuno = 0;
    for (const TCajaInfo& caja : cajas) {
      if (caja.TextoCaja.find("Plutón") != std::string::npos) ++pluton;
      if (caja.TextoCaja.rfind("Neptuno - ", 0) == 0) ++neptuno;
    }
    EXPECT_EQ(neptuno, 1);
    if (c.colocado)
      EXPECT_GT(pluton, 1) << "its glyph and its aspects";
    else
      EXPECT_EQ(pluton, 0) << ::testing::PrintToString(Textos(cajas));
  }
}

// A pointer over the crossing of two aspect lines is inside both bands.
TEST_F(RuedaTest, TheCrossingOfTwoAspectLinesHitsBoth) {
  TInfosImagen cajas;
  Dibuja(prueba::CartaRueda(), cajas);
  // Sol (195) - Luna (282) and Mercurio (220) - Saturno (396) on RC = 3.6 cross.
  const Cm p1 = EnRueda(195, 3.6), p2 = EnRueda(282, 3.6), q1 = EnRueda(220, 3.6), q2 = EnRueda(396, 3.6);
  const double d1x = p2.x - p1.x, d1y = p2.y - p1.y, d2x = q2.x - q1.x, d2y = q2.y - q1.y;
  const double t = ((q1.x - p1.x) * d2y - (q1.y - p1.y) * d2x) / (d1x * d2y - d1y * d2x);
  const tk::TCoord cruce{static_cast<int>(std::nearbyint((p1.x + t * d1x) * 100)),
                         static_cast<int>(std::nearbyint((p1.y + t * d1y) * 100))};
  std::vector<std::string> tocadas;
  for (const TCajaInfo& c : cajas)
    if (PuntoEnCajaInfo(c, cruce)) tocadas.push_back(c.TextoCaja);
  EXPECT_EQ(tocadas, (std::vector<std::string>{"Cuadratura Sol-Luna: 87º 0'", "Oposición Mercurio-Saturno: 176º 0'"}));
}

// Venus and Mars in the same degree: in the single pass the pair (Venus, Mars) comes first
// and moves Mars inwards by N = 1.25 g along its angle; the pair (Mars, Venus) then finds them
// far enough apart. The Ascendant's record never moves; Mercury, alone, keeps its place.
TEST_F(RuedaTest, TwoBodiesInTheSameDegreeAreSeparated) {
  // Clear of the cusps and of the Midheaven's arrowhead, so the separating pass alone lays
  // them out.
  ef_.Pon(astro::ptVenus, 250);
  ef_.Pon(astro::ptMarte, 250);
  ef_.Pon(astro::ptMercurio, 15);  // drawn at 195°, in house 1
  informes::CreaCacheSimbolos();
  const auto tam = [](int code) {
    return informes::EscalaSimbolo(informes::SimboloAstro(code, astro::ColorAstro(code), tk::clNone), 0.5);
  };
  const informes::TamanoSimbolo v = tam(astro::ptVenus), m = tam(astro::ptMarte);
  const double gw = (v.ancho + m.ancho) / 2, gh = (v.alto + m.alto) / 2, g = (gw + gh) / 2, N = 1.25 * g;
  // A = 180 + 250 = 430 (f 0.9 of 6.6 = 5.94); cos 70° = 0.3420201, sin 70° = 0.9396926.
  const double vx = 9.5 + 5.94 * 0.3420201, vy = 9.5 - 5.94 * 0.9396926;
  const double mx = vx - N * 0.3420201, my = vy + N * 0.9396926;
  // The second pair: |dy| = 0.940 N > 0.8 gh, so N' = gh and m = N >= 0.95 gh: nothing.
  ASSERT_GT(N * 0.9396926, 0.8 * gh);
  ASSERT_GE(N, 0.95 * gh);

  const astro::TCartaAstral carta = Calculada(prueba::CartaRueda({ptMercurio, ptVenus, ptMarte}));
  const informes::TPosicionesRueda pos = informes::PosicionesSimbolos(carta, 1.0);
  EXPECT_NEAR(pos.Natal[astro::ptVenus].X, vx, 1e-6);
  EXPECT_NEAR(pos.Natal[astro::ptVenus].Y, vy, 1e-6);
  EXPECT_NEAR(pos.Natal[astro::ptMarte].X, mx, 1e-6);
  EXPECT_NEAR(pos.Natal[astro::ptMarte].Y, my, 1e-6);
  // The Ascendant records at A 180, f 0.93: (9.5 - 6.138, 9.5); Mercurio, alone, at A 195:
  // (9.5 + 6.138 cos 195°, 9.5 - 6.138 sin 195°), cos 195° = -0.9659258, sin 195° = -0.2588190.
  EXPECT_TRUE(pos.Natal[astro::ptAscendente].Colocado);
  EXPECT_NEAR(pos.Natal[astro::ptAscendente].X, 3.362, 1e-9);
  EXPECT_NEAR(pos.Natal[astro::ptAscendente].Y, 9.5, 1e-9);
  EXPECT_TRUE(pos.Natal[astro::ptMercurio].Colocado);
  EXPECT_NEAR(pos.Natal[astro::ptMercurio].X, 9.5 - 6.138 * 0.9659258, 1e-6);
  EXPECT_NEAR(pos.Natal[astro::ptMercurio].Y, 9.5 + 6.138 * 0.2588190, 1e-6);
  EXPECT_TRUE(pos.Natal[astro::ptMedioCielo].Colocado);
  for (const auto& p : pos.Revolucion) EXPECT_FALSE(p.Colocado);

  // The boxes follow the moved glyphs.
  TInfosImagen cajas;
  Dibuja(prueba::CartaRueda({ptMercurio, ptVenus, ptMarte}), cajas);
  const TCajaInfo* marte = CajaConTexto(cajas, "Marte - 10º 0'");
  ASSERT_NE(marte, nullptr);
  EXPECT_NEAR(CentroRect(*marte).x, mx * 100, 1.0);
  EXPECT_NEAR(CentroRect(*marte).y, my * 100, 1.0);
  EXPECT_EQ(marte->RectCaja.Right - marte->RectCaja.Left, static_cast<int>(std::nearbyint(m.ancho * 100)));
}

// The Ascendant and the Midheaven are placed (they take part in no separation) but never
// drawn as glyphs: their axes are.
TEST_F(RuedaTest, AscendantAndMidheavenGetNoGlyph) {
  TInfosImagen cajas;
  const auto d = Documento(prueba::CartaRueda(), cajas);
  int imagenes = 0;
  for (const auto& it : d->Page().Items)
    if (it->ItemType == doc::itImage) ++imagenes;
  EXPECT_EQ(imagenes, 12 + 6);
  for (const TCajaInfo& c : cajas) {
    EXPECT_NE(c.TextoCaja.rfind("Ascendente", 0), 0u) << c.TextoCaja;
    EXPECT_NE(c.TextoCaja.rfind("Medio Cielo", 0), 0u) << c.TextoCaja;
  }
}

// Pixel probes of the fixture at 100 pixels per cm (Ascendant 0° Aries at 180°).
TEST_F(RuedaTest, PixelProbesOfTheFixture) {
  TInfosImagen cajas;
  const QImage img = Dibuja(prueba::CartaRueda(), cajas);
  ASSERT_EQ(img.size(), QSize(1900, 1900));
  // Aries is fire, red: lightened 90 % in the ring, a further 30 % in the band inside it.
  const QRgb c1Aries = qRgb(255, 230, 230), c2Aries = qRgb(255, 238, 238);
  prueba::CompruebaSondas(img,
                          {
                              // The ASC axis, between RC and RA left of the centre.
                              {440, 950, qRgb(192, 144, 96), "ASC axis"},
                              // Longitude 5°: drawing angle 185°, mid-ring radius 7.6.
                              {static_cast<int>(EnRueda(185, 7.6).x * 100), static_cast<int>(EnRueda(185, 7.6).y * 100),
                               c1Aries, "Aries sector of the sign ring"},
                              // The band inside the ring, tinted per sign, radius 5.
                              {static_cast<int>(EnRueda(185, 5).x * 100), static_cast<int>(EnRueda(185, 5).y * 100),
                               c2Aries, "Aries tint of the house band"},
                              {950, 950, qRgb(255, 255, 255), "white centre"},
                              {20, 950, qRgb(255, 255, 255), "background outside the wheel"},
                          },
                          "natal");
  // The MC axis at 90° (house 10 starts at 180 + 270): colour 0xD09090.
  EXPECT_EQ(PixelEn(img, EnRueda(90, 4.0)), qRgb(144, 144, 208));
  // Mercurio (220) - Saturno (396) opposition, 30 % along the chord: red.
  const Cm q1 = EnRueda(220, 3.6), q2 = EnRueda(396, 3.6);
  const Cm enLinea{q1.x + 0.3 * (q2.x - q1.x), q1.y + 0.3 * (q2.y - q1.y)};
  const QRgb rojo = MasParecido(img, enLinea, qRgb(255, 0, 0));
  EXPECT_TRUE(prueba::Parecido(rojo, qRgb(255, 0, 0), 60)) << prueba::Rgb(rojo);
}

// A wider bitmap fits the page to its height and centres it; the boxes shift with it.
TEST_F(RuedaTest, AWideBitmapCentresTheWheelAndItsBoxes) {
  TInfosImagen cuadradas, anchas;
  const int fondo = 0x336699;
  const QImage cuadrada = Dibuja(prueba::CartaRueda(), cuadradas, 1000, 1000, fondo);
  const QImage ancha = Dibuja(prueba::CartaRueda(), anchas, 2000, 1000, fondo);
  const double s = 1000.0 / 19;
  EXPECT_EQ(ancha.pixel(250, 500), qRgb(0x99, 0x66, 0x33));
  EXPECT_EQ(ancha.pixel(1750, 500), qRgb(0x99, 0x66, 0x33));
  EXPECT_EQ(PixelEn(ancha, {9.5, 9.5}, s, 500), qRgb(255, 255, 255));
  EXPECT_EQ(PixelEn(ancha, {4.4, 9.5}, s, 500), qRgb(192, 144, 96));
  // The same picture, 500 px to the right. Qt's line rasterizer, which draws the wide outlines,
  // shades a slanted edge a few levels apart at another place; a shifted wheel moves whole
  // lines.
  const QImage centro = ancha.copy(500, 0, 1000, 1000);
  ASSERT_EQ(centro.size(), cuadrada.size());
  int distintos = 0;
  for (int y = 0; y < centro.height(); ++y)
    for (int x = 0; x < centro.width(); ++x)
      if (!prueba::Parecido(centro.pixel(x, y), cuadrada.pixel(x, y), 4)) ++distintos;
  EXPECT_EQ(distintos, 0) << "pixels more than four levels apart";

  ASSERT_EQ(anchas.size(), cuadradas.size());
  for (std::size_t i = 0; i < anchas.size(); ++i) {
    const TCajaInfo &a = anchas[i], &c = cuadradas[i];
    SCOPED_TRACE(a.TextoCaja);
    EXPECT_EQ(a.TextoCaja, c.TextoCaja);
    ASSERT_EQ(a.TipoCaja, c.TipoCaja);
    if (a.TipoCaja == TTipoCaja::Rectangulo) {
      EXPECT_EQ(a.RectCaja.Left, c.RectCaja.Left + 500);
      EXPECT_EQ(a.RectCaja.Right, c.RectCaja.Right + 500);
      EXPECT_EQ(a.RectCaja.Top, c.RectCaja.Top);
      EXPECT_EQ(a.RectCaja.Bottom, c.RectCaja.Bottom);
    }
    if (a.TipoCaja == TTipoCaja::Circulo) {
      EXPECT_EQ(a.CentroCaja.x, c.CentroCaja.x + 500);
      EXPECT_EQ(a.CentroCaja.y, c.CentroCaja.y);
      EXPECT_EQ(a.RadioCaja, c.RadioCaja);
    }
    ASSERT_EQ(a.PoligonoCaja.size(), c.PoligonoCaja.size());
    for (std::size_t k = 0; k < a.PoligonoCaja.size(); ++k) {
      EXPECT_EQ(a.PoligonoCaja[k].x, c.PoligonoCaja[k].x + 500);
      EXPECT_EQ(a.PoligonoCaja[k].y, c.PoligonoCaja[k].y);
    }
  }
}

// When the spare width is odd the page lands where the renderer's integer halving puts it
// (503 - 400 = 103: 51 pixels on the left), and the boxes with it.
TEST_F(RuedaTest, BoxesFollowThePictureWhenTheSpareWidthIsOdd) {
  TInfosImagen cuadradas, anchas;
  const QImage cuadrada = Dibuja(prueba::CartaRueda(), cuadradas, 400, 400);
  const QImage ancha = Dibuja(prueba::CartaRueda(), anchas, 503, 400);
  EXPECT_EQ(EscalaDocAPixeles(503, 400).OX, 51);
  EXPECT_EQ(ancha.copy(51, 0, 400, 400), cuadrada);
  ASSERT_EQ(anchas.size(), cuadradas.size());
  EXPECT_EQ(anchas[0].RectCaja.Left, cuadradas[0].RectCaja.Left + 51);
}

// House 1's outline keeps the pen colour of the step before: navy over the sign ring's inner
// edge, where the later houses, drawn after a black house number, leave black.
TEST_F(RuedaTest, HouseOneKeepsThePenColourOfTheStepBefore) {
  TInfosImagen cajas;
  const QImage img = Dibuja(prueba::CartaRueda(), cajas);
  // On RA = 6.6, between two degree ticks: house 1 spans 180..210, house 2 210..240.
  const QRgb casa1 = MasParecido(img, EnRueda(197.5, 6.6), qRgb(0, 0, 128));
  const QRgb casa2 = MasParecido(img, EnRueda(227.5, 6.6), qRgb(0, 0, 0));
  EXPECT_TRUE(prueba::Parecido(casa1, qRgb(0, 0, 128), 30)) << prueba::Rgb(casa1);
  EXPECT_TRUE(prueba::Parecido(casa2, qRgb(0, 0, 0), 30)) << prueba::Rgb(casa2);
}

// The sign glyph's corner is at x - 0.25 z and y - 0.25 z H / W, not at the centre less half
// its size, while its box is centred on the point.
TEST_F(RuedaTest, SignGlyphsAreAnchoredAQuarterCentimetreLeftOfTheirPoint) {
  TInfosImagen cajas;
  const auto d = Documento(prueba::CartaRueda(), cajas);
  std::vector<const doc::tItem*> imagenes;
  for (const auto& it : d->Page().Items)
    if (it->ItemType == doc::itImage) imagenes.push_back(it.get());
  ASSERT_GE(imagenes.size(), 12u);
  int noCuadrados = 0;
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE("sign " + std::to_string(i));
    const QImage g = informes::SimboloSigno(i, astro::ColorSigno(i), tk::clNone);
    ASSERT_FALSE(g.isNull());
    const double W = g.width(), H = g.height();
    if (W != H) ++noCuadrados;
    const Cm p = EnRueda(195 + 30 * i, 7.6);
    const doc::tItem& it = *imagenes[static_cast<std::size_t>(i)];
    EXPECT_NEAR(it.Left, p.x - 0.25, 1e-4);
    EXPECT_NEAR(it.Top, p.y - 0.25 * H / W, 1e-4);
    EXPECT_NEAR(it.Width, 0.5 * std::sqrt(W / H), 1e-4);
    EXPECT_NEAR(it.Height, 0.5 * std::sqrt(W / H) * H / W, 1e-4);
    const Cm centro = CentroRect(cajas[static_cast<std::size_t>(i)]);
    EXPECT_NEAR(centro.x, p.x * 100, 1.0);
    EXPECT_NEAR(centro.y, p.y * 100, 1.0);
  }
  EXPECT_GT(noCuadrados, 0) << "no glyph shows the off-centre corner";
}

// Page settings, degree labels, aspect lines and the conjunction dot as document items.
TEST_F(RuedaTest, DocumentItemsOfTheWheel) {
  TInfosImagen cajas;
  const auto d = Documento(prueba::CartaRueda(), cajas);
  EXPECT_EQ(d->Title, "Carta Astral");
  EXPECT_FLOAT_EQ(d->Width(), 19);
  EXPECT_FLOAT_EQ(d->Height(), 19);
  EXPECT_FLOAT_EQ(d->Page().LeftMargin, 1);
  EXPECT_FLOAT_EQ(d->Page().TopMargin, 1);
  EXPECT_FLOAT_EQ(d->PrintSettings.PenWidth, 0.03f);
  EXPECT_EQ(d->PageCount(), 1);

  const doc::tItem *etiquetaSol = nullptr, *etiquetaSaturno = nullptr, *erre = nullptr;
  for (const auto& it : d->Page().Items) {
    if (it->ItemType != doc::itText) continue;
    if (it->Caption == "15º") etiquetaSol = it.get();
    if (it->Caption == "6º") etiquetaSaturno = it.get();
    if (it->Caption == "R") erre = it.get();
  }
  ASSERT_NE(etiquetaSol, nullptr);
  ASSERT_NE(etiquetaSaturno, nullptr);
  ASSERT_NE(erre, nullptr);
  for (const doc::tItem* e : {etiquetaSol, etiquetaSaturno, erre}) {
    EXPECT_EQ(e->Color, tk::clMaroon) << e->Caption;
    EXPECT_FLOAT_EQ(e->FontSize, 5.0f) << e->Caption;
  }
  EXPECT_EQ(etiquetaSol->FontStyle, 0);
  EXPECT_EQ(erre->FontStyle, doc::fsBold);
  // The retrograde label is raised half a line; the "R" sits one line below at its left edge.
  const double linea = d->FontHeight("Arial", 5);
  EXPECT_NEAR(erre->Top - etiquetaSaturno->Top, linea, 1e-4);
  EXPECT_NEAR(erre->Left, etiquetaSaturno->Left, 1e-4);
  informes::CreaCacheSimbolos();
  const informes::TPosicionesRueda pos = informes::PosicionesSimbolos(Calculada(prueba::CartaRueda()), 1.0);
  const auto& sol = pos.Natal[astro::ptSol];
  const auto& saturno = pos.Natal[astro::ptSaturno];
  EXPECT_NEAR(etiquetaSol->Left, sol.X + sol.Ancho / 2, 1e-4);
  EXPECT_NEAR(etiquetaSaturno->Left, saturno.X + saturno.Ancho / 2, 1e-4);
  // Same offset from the glyph's top + Alto/3 for both, less half a line for the retrograde one.
  const double desfaseSol = etiquetaSol->Top - (sol.Y - sol.Alto / 2 + sol.Alto / 3);
  const double desfaseSaturno = etiquetaSaturno->Top - (saturno.Y - saturno.Alto / 2 + saturno.Alto / 3);
  EXPECT_NEAR(desfaseSol - desfaseSaturno, linea / 2, 1e-4);

  // Aspect lines: both ends on RC = 3.6; colour by type, width 0.06 - orb / 100.
  struct Linea {
    int color;
    float ancho;
  };
  std::vector<Linea> lineas;
  const doc::tItem* punto = nullptr;
  for (const auto& it : d->Page().Items) {
    if (it->ItemType == doc::itCircle && it->FillColor == tk::clMaroon) punto = it.get();
    if (it->ItemType != doc::itLine) continue;
    const double r1 = std::hypot(it->Left - 9.5, it->Top - 9.5);
    const double r2 = std::hypot(it->Left + it->Width - 9.5, it->Top + it->Height - 9.5);
    if (std::fabs(r1 - 3.6) < 1e-3 && std::fabs(r2 - 3.6) < 1e-3) lineas.push_back({it->Color, it->DrawWidth});
  }
  ASSERT_EQ(lineas.size(), 3u);
  EXPECT_EQ(lineas[0].color, 0xFF00FF);  // square, orb 3
  EXPECT_NEAR(lineas[0].ancho, 0.03, 1e-6);
  EXPECT_EQ(lineas[1].color, 0xFF0000);  // sextile, orb 2
  EXPECT_NEAR(lineas[1].ancho, 0.04, 1e-6);
  EXPECT_EQ(lineas[2].color, 0x0000FF);  // opposition, orb 4
  EXPECT_NEAR(lineas[2].ancho, 0.02, 1e-6);
  // Conjunction at 3°: diameter RC / (2 x 3 + 15) = 3.6 / 21, centred on 86.5° at RC.
  ASSERT_NE(punto, nullptr);
  EXPECT_NEAR(punto->Width, 3.6 / 21, 1e-5);
  const Cm centro = EnRueda(86.5, 3.6);
  EXPECT_NEAR(punto->Left + punto->Width / 2, centro.x, 1e-4);
  EXPECT_NEAR(punto->Top + punto->Width / 2, centro.y, 1e-4);
}

// The zoom scales the radii, glyphs and fonts; the pen is 0.015 (z + 1) cm.
TEST_F(RuedaTest, ZoomScalesTheWheel) {
  TInfosImagen cajas;
  auto d = std::make_unique<doc::tDoc>();
  informes::DibujaRuedaEnDoc(*d, Calculada(prueba::CartaRueda()), 0.5, EscalaDocAPixeles(1900, 1900), cajas);
  EXPECT_FLOAT_EQ(d->PrintSettings.PenWidth, 0.0225f);
  for (const auto& it : d->Page().Items) {
    if (it->ItemType != doc::itText) continue;
    if (it->Caption == "12") { EXPECT_FLOAT_EQ(it->FontSize, 4.5f) << "house number"; }
    if (it->Caption == "15º") { EXPECT_FLOAT_EQ(it->FontSize, 2.5f) << "degree label"; }
  }
  // Saturn at A 396, f 0.9 of RA = 3.3: (9.5 + 2.97 cos 36°, 9.5 - 2.97 sin 36°), box 0.25 cm.
  const TCajaInfo* saturno = CajaConTexto(cajas, "Saturno - 6º 0'");
  ASSERT_NE(saturno, nullptr);
  EXPECT_NEAR(CentroRect(*saturno).x, (9.5 + 2.97 * 0.809017) * 100, 1.0);
  EXPECT_NEAR(CentroRect(*saturno).y, (9.5 - 2.97 * 0.587785) * 100, 1.0);
  // The sign ring between 3.3 and 4.3.
  const QImage img = DibujaCartaBitmap(1900, 1900, tk::clWhite, prueba::CartaRueda(), 0.5, cajas, ef_);
  EXPECT_EQ(PixelEn(img, EnRueda(185, 3.8)), qRgb(255, 230, 230));
  EXPECT_EQ(PixelEn(img, EnRueda(185, 4.6)), qRgb(255, 255, 255));
}

// The thinnest aspect line is 0.01 cm however wide the orb.
TEST_F(RuedaTest, AspectLinesAreAtLeastAHundredthOfACentimetre) {
  astro::TCartaAstral carta = prueba::CartaRueda({ptSol, ptLuna});
  carta.Requisitos.Aspectos[0].Orbe = 10;
  ef_.Pon(astro::ptLuna, 15 + 98);  // square at 98°: 0.06 - 0.08 < 0.01
  TInfosImagen cajas;
  const auto d = Documento(carta, cajas);
  int lineas = 0;
  for (const auto& it : d->Page().Items) {
    if (it->ItemType != doc::itLine || it->Color != 0xFF00FF) continue;
    ++lineas;
    EXPECT_FLOAT_EQ(it->DrawWidth, 0.01f);
  }
  EXPECT_EQ(lineas, 1);
  EXPECT_EQ(cajas.back().TextoCaja, "Cuadratura Sol-Luna: 98º 0'");
}

std::vector<std::string> TextosEsquina(doc::tDoc& d) {
  std::vector<std::string> t;
  for (const auto& it : d.Page().Items)
    if (it->ItemType == doc::itText && it->FontSize == 12.0f) t.push_back(it->Caption);
  return t;
}

// The corner texts: only with InfoEsquinas, in the lower left corner, translatable.
TEST_F(RuedaTest, CornerTextsAreDrawnOnlyWhenAskedAndTranslated) {
  TInfosImagen cajas;
  const QImage sin = Dibuja(prueba::CartaRueda(), cajas);
  const QImage con = Dibuja(prueba::CartaRueda({ptSol, ptLuna, ptMercurio, ptVenus, ptMarte, ptSaturno}, true), cajas);
  // x 0..3 cm, y 16.5..19 cm lies outside the wheel (9.55 cm and more from its centre).
  EXPECT_EQ(PixelesNegros(sin, {1.5, 17.75}, 1.2), 0);
  EXPECT_GT(PixelesNegros(con, {1.5, 17.75}, 1.2), 100);
  EXPECT_EQ(sin.copy(0, 0, 1900, 1500), con.copy(0, 0, 1900, 1500));

  const auto d = Documento(prueba::CartaRueda({ptSol, ptLuna, ptMercurio, ptVenus, ptMarte, ptSaturno}, true), cajas);
  EXPECT_EQ(TextosEsquina(*d), (std::vector<std::string>{"Sol en Aries c1", "Luna en Cáncer c4", "ASC en Aries"}));

  auto cat = std::make_shared<tk::CatalogoPo>();
  ASSERT_TRUE(
      cat->CargaTexto("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                      "msgctxt \"ssolen\"\nmsgid \"Sol en\"\nmsgstr \"Sun in\"\n\n"
                      "msgctxt \"slunaen\"\nmsgid \"Luna en\"\nmsgstr \"Moon in\"\n\n"
                      "msgctxt \"sascen\"\nmsgid \"ASC en\"\nmsgstr \"ASC in\"\n\n"
                      "msgctxt \"sabrevcasa\"\nmsgid \"c\"\nmsgstr \"H\"\n\n"
                      "msgctxt \"scancer\"\nmsgid \"Cáncer\"\nmsgstr \"Cancer\"\n\n"
                      "msgctxt \"scartaastral\"\nmsgid \"Carta Astral\"\nmsgstr \"Birth Chart\"\n"));
  tk::FijaCatalogoActivo(cat);
  const auto en = Documento(prueba::CartaRueda({ptSol, ptLuna, ptMercurio, ptVenus, ptMarte, ptSaturno}, true), cajas);
  EXPECT_EQ(TextosEsquina(*en), (std::vector<std::string>{"Sun in Aries h1", "Moon in Cancer h4", "ASC in Aries"}));
  EXPECT_EQ(en->Title, "Birth Chart");
}

// The solar return: radii divided by 1.3, its houses in the outer band, only the aspects
// between natal and return bodies.
TEST_F(RuedaTest, SolarReturnRing) {
  ef_.velocidadCasas = 0.1;  // the return's Ascendant turns about 36.5°
  ef_.Pon(astro::ptLuna, 102, 13.0);
  astro::TCartaAstral carta = prueba::CartaRueda();
  carta.Requisitos.RevolucionSolar = true;
  carta.Requisitos.AnyoRevolucion = 2001;
  carta.Datos.HoraYLugar[astro::CRevol] = carta.Datos.HoraYLugar[astro::CNatal];
  const astro::TCartaAstral calculada = Calculada(carta);
  const double D = calculada.Calculos[astro::CRevol].Ascendente - calculada.Calculos[astro::CNatal].Ascendente;
  ASSERT_GT(D, 30);
  ASSERT_LT(D, 40);

  TInfosImagen cajas, natales;
  const QImage img = Dibuja(carta, cajas);
  const QImage natal = Dibuja(prueba::CartaRueda(), natales);
  const QRgb c1Aries = qRgb(255, 230, 230);
  // Sign ring now between 5.077 and 6.615; at 7.6 only the unfilled return band.
  EXPECT_EQ(PixelEn(img, EnRueda(185, (6.615 + 5.077) / 2)), c1Aries);
  EXPECT_EQ(PixelEn(img, EnRueda(185, 7.3)), qRgb(255, 255, 255));
  EXPECT_EQ(PixelEn(natal, EnRueda(185, 7.3)), c1Aries);
  EXPECT_EQ(PixelEn(img, EnRueda(180, (5.077 + 2.769) / 2)), qRgb(192, 144, 96));
  EXPECT_EQ(PixelEn(img, {9.5, 9.5}), qRgb(255, 255, 255));

  // Return house k's number at its mid angle 195 + D + 30 (k - 1), radius 8.6 - width("X")
  // (Liberation Sans' X is 0.667 em: 0.212 cm at 9 pt).
  for (int k = 1; k <= 12; ++k) {
    const Cm p = EnRueda(195 + D + 30 * (k - 1), 8.6 - 0.212);
    EXPECT_GT(PixelesNegros(img, p, 0.12), 5) << "return house " << k;
    EXPECT_EQ(PixelesNegros(natal, p, 0.12), 0) << "natal wheel, place of return house " << k;
  }
  // The return house 1 outline keeps the maroon of the natal degree labels; house 2 is black.
  const QRgb casa1 = MasParecido(img, EnRueda(180 + D + 15, 8.6), qRgb(128, 0, 0));
  const QRgb casa2 = MasParecido(img, EnRueda(180 + D + 45, 8.6), qRgb(0, 0, 0));
  EXPECT_TRUE(prueba::Parecido(casa1, qRgb(128, 0, 0), 30)) << prueba::Rgb(casa1);
  EXPECT_TRUE(prueba::Parecido(casa2, qRgb(0, 0, 0), 30)) << prueba::Rgb(casa2);

  // Boxes: signs, natal axes and bodies, return axes and bodies, then the return aspects.
  const std::vector<std::string> t = Textos(cajas);
  ASSERT_GT(t.size(), 28u);
  EXPECT_EQ(t[12], "ASC - 0º 0'");
  EXPECT_EQ(t[14], "Sol - 15º 0'");
  EXPECT_EQ(t[20].rfind("ASC - ", 0), 0u);
  EXPECT_EQ(t[21].rfind("MC - ", 0), 0u);
  EXPECT_EQ(t[22], "Sol - 15º 0'");
  const auto& aspectosRevol = calculada.Calculos[astro::CRevol].Aspectos;
  const auto& aspectosNatal = calculada.Calculos[astro::CNatal].Aspectos;
  ASSERT_NE(aspectosRevol.size(), aspectosNatal.size());
  int cuerposRevol = 0;
  for (const auto& a : calculada.Calculos[astro::CRevol].Astros)
    if (a.Calculado && a.Astro != astro::ptAscendente && a.Astro != astro::ptMedioCielo) ++cuerposRevol;
  ASSERT_EQ(t.size(), 22 + cuerposRevol + aspectosRevol.size());
  EXPECT_EQ(t[22 + static_cast<std::size_t>(cuerposRevol)], "Conjunción: Sol-Sol: 0º 0'");
  EXPECT_EQ(std::find(t.begin(), t.end(), "Cuadratura Sol-Luna: 87º 0'") == t.end(),
            std::none_of(aspectosRevol.begin(), aspectosRevol.end(),
                         [](const astro::TDatosAspecto& a) { return a.Astro1 == 1 && a.Astro2 == 2 && a.Tipo == 4; }));

  // The return glyphs sit in the outer band: the return Sun at A 195, f 0.93 of 8.6.
  const TCajaInfo& solRevol = cajas[22];
  EXPECT_NEAR(CentroRect(solRevol).x, (9.5 - 0.93 * 8.6 * 0.9659258) * 100, 1.0);
  EXPECT_NEAR(CentroRect(solRevol).y, (9.5 + 0.93 * 8.6 * 0.2588190) * 100, 1.0);
}

// The picture alone: the same pixels, without the boxes; BGRA for the reports.
TEST_F(RuedaTest, PictureAloneForClipboardAndReports) {
  TInfosImagen cajas;
  const QImage con = Dibuja(prueba::CartaRueda(), cajas, 400, 400);
  const QImage sola = informes::CartaABitmap(prueba::CartaRueda(), 400, tk::clWhite, ef_);
  const QImage bgra = informes::CartaABGRABitmap(prueba::CartaRueda(), 400, tk::clWhite, ef_);
  EXPECT_EQ(sola, con);
  EXPECT_EQ(con.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(con.dotsPerMeterX(), 3780);  // 96 dpi
  EXPECT_EQ(con.dotsPerMeterY(), 3780);
  EXPECT_EQ(bgra.format(), QImage::Format_ARGB32);
  EXPECT_EQ(bgra.size(), QSize(400, 400));
  EXPECT_EQ(bgra, con.convertToFormat(QImage::Format_ARGB32));
  // Without a background colour what the wheel leaves uncovered stays transparent.
  const QImage transparente = informes::CartaABitmap(prueba::CartaRueda(), 400, tk::clNone, ef_);
  EXPECT_EQ(qAlpha(transparente.pixel(2, 2)), 0);
  EXPECT_EQ(transparente.pixel(200, 200), qRgb(255, 255, 255));
}

// With neither the glyph files nor the fallback picture the wheel is still drawn, and every
// sign and body keeps its box of the nominal size.
TEST_F(RuedaTest, MissingGlyphPicturesDoNotStopTheDrawing) {
  const std::filesystem::path programa = prueba::CarpetaNueva("sin_simbolos");
  tk::FijaIdentidadPrograma("Merivant", programa.string() + "/");
  informes::ReiniciaCacheSimbolos();
  TInfosImagen cajas;
  const QImage img = Dibuja(prueba::CartaRueda(), cajas);
  tk::FijaIdentidadPrograma("", "");
  ASSERT_FALSE(img.isNull());
  ASSERT_EQ(cajas.size(), 24u);
  for (std::size_t i = 0; i < 20; ++i) {
    if (cajas[i].TipoCaja != TTipoCaja::Rectangulo) continue;
    EXPECT_EQ(cajas[i].RectCaja.Right - cajas[i].RectCaja.Left, 50) << cajas[i].TextoCaja;
    EXPECT_EQ(cajas[i].RectCaja.Bottom - cajas[i].RectCaja.Top, 50) << cajas[i].TextoCaja;
  }
  EXPECT_EQ(img.pixel(440, 950), qRgb(192, 144, 96));
}

// ---- What the reader sees, read back from the pixels ----

// Pixels inside a box (right and bottom outside) within `tolerancia` of a colour.
int PixelesDeColor(const QImage& img, const TCajaInfo& c, QRgb color, int tolerancia) {
  int n = 0;
  for (int y = c.RectCaja.Top; y < c.RectCaja.Bottom; ++y)
    for (int x = c.RectCaja.Left; x < c.RectCaja.Right; ++x)
      if (prueba::Parecido(img.pixel(x, y), color, tolerancia)) ++n;
  return n;
}

// The commonest exact colour inside a box other than `fondo` and anything within 40 of it.
QRgb TintaDominante(const QImage& img, const TCajaInfo& c, QRgb fondo) {
  std::map<QRgb, int> cuenta;
  for (int y = c.RectCaja.Top; y < c.RectCaja.Bottom; ++y)
    for (int x = c.RectCaja.Left; x < c.RectCaja.Right; ++x) {
      const QRgb p = img.pixel(x, y) | 0xFF000000u;
      if (!prueba::Parecido(p, fondo, 40)) ++cuenta[p];
    }
  QRgb mejor = 0;
  int veces = 0;
  for (const auto& [color, n] : cuenta)
    if (n > veces) {
      veces = n;
      mejor = color;
    }
  return mejor;
}

// Dark crossings (red and green below 160: the navy ticks and outlines on the pale ring) met
// going once round the circle of radius `radio` cm, at 100 pixels per cm.
int CrucesOscuros(const QImage& img, double radio) {
  constexpr int kPasos = 72000;
  const auto oscuro = [&](int k) {
    const Cm p = EnRueda(360.0 * k / kPasos, radio);
    const QRgb c = img.pixel(static_cast<int>(p.x * 100), static_cast<int>(p.y * 100));
    return qRed(c) < 160 && qGreen(c) < 160;
  };
  int cruces = 0;
  for (int k = 0; k < kPasos; ++k)
    if (oscuro(k) && !oscuro((k + kPasos - 1) % kPasos)) ++cruces;
  return cruces;
}

// Each sign has 29 degree ticks between its two navy edges, 10 and 20 the longest (0.2 cm),
// 5, 15 and 25 next (0.15 cm), the rest 0.1 cm: counted along circles just outside RA = 6.6.
TEST_F(RuedaTest, DegreeTicksCountedAroundTheRing) {
  TInfosImagen cajas;
  const QImage img = Dibuja(prueba::CartaRueda(), cajas);
  struct Caso {
    double radio;
    int cruces;
    const char* que;
  };
  const Caso casos[] = {
      {6.665, 12 * 29 + 12, "every tick and the 12 sign edges"},
      {6.725, 12 * 5 + 12, "the ticks of 5, 10, 15, 20 and 25 and the sign edges"},
      {6.775, 12 * 2 + 12, "the ticks of 10 and 20 and the sign edges"},
      {6.83, 12, "only the sign edges"},
  };
  for (const Caso& c : casos) EXPECT_EQ(CrucesOscuros(img, c.radio), c.cruces) << c.que << " at " << c.radio;
}

// The sign ring is filled per sign with its element's colour lightened 90 %, the band inside
// it lightened a further 30 %, and each sign glyph is drawn in its element's colour: fire red,
// earth green, air 0x0359B8, water blue (0xBBGGRR).
TEST_F(RuedaTest, SignRingAndSignGlyphsInTheirElementColours) {
  struct Elemento {
    QRgb glifo, anillo, banda;
  };
  const Elemento fuego{qRgb(255, 0, 0), qRgb(255, 230, 230), qRgb(255, 238, 238)};
  const Elemento tierra{qRgb(0, 128, 0), qRgb(230, 242, 230), qRgb(238, 246, 238)};
  const Elemento aire{qRgb(184, 89, 3), qRgb(248, 238, 230), qRgb(250, 243, 238)};
  const Elemento agua{qRgb(0, 0, 255), qRgb(230, 230, 255), qRgb(238, 238, 255)};
  struct Signo {
    const char* nombre;
    const Elemento* e;
  };
  const Signo signos[12] = {{"Aries", &fuego},     {"Tauro", &tierra},       {"Géminis", &aire},
                            {"Cáncer", &agua},     {"Leo", &fuego},          {"Virgo", &tierra},
                            {"Libra", &aire},      {"Escorpio", &agua},      {"Sagitario", &fuego},
                            {"Capricornio", &tierra}, {"Acuario", &aire},    {"Piscis", &agua}};
  const Elemento* todos[] = {&fuego, &tierra, &aire, &agua};
  TInfosImagen cajas;
  const QImage img = Dibuja(prueba::CartaRueda(), cajas);
  for (int i = 0; i < 12; ++i) {
    const Signo& s = signos[i];
    SCOPED_TRACE(s.nombre);
    // Ascendant 0° Aries at 180°: sign i spans 180 + 30 i .. 210 + 30 i.
    const double inicio = 180 + 30 * i;
    EXPECT_EQ(PixelEn(img, EnRueda(inicio + 3, 8.2)) | 0xFF000000u, s.e->anillo) << "sign ring";
    EXPECT_EQ(PixelEn(img, EnRueda(inicio + 3, 4.6)) | 0xFF000000u, s.e->banda) << "house band";
    const TCajaInfo* caja = CajaConTexto(cajas, s.nombre);
    ASSERT_NE(caja, nullptr);
    // The glyph's box lies at the sign's middle on radius 7.6.
    const Cm medio = EnRueda(inicio + 15, 7.6);
    EXPECT_NEAR(CentroRect(*caja).x, medio.x * 100, 1.0);
    EXPECT_NEAR(CentroRect(*caja).y, medio.y * 100, 1.0);
    EXPECT_EQ(TintaDominante(img, *caja, s.e->anillo), s.e->glifo);
    EXPECT_GT(PixelesDeColor(img, *caja, s.e->glifo, 8), 100);
    for (const Elemento* otro : todos)
      if (otro != s.e) { EXPECT_EQ(PixelesDeColor(img, *caja, otro->glifo, 30), 0) << "ink of another element"; }
  }
}

// A conjunction of the Sun at 10° (drawn at 190°) and the Moon at 13° is a maroon dot on
// RC = 3.6 at the middle degree.
TEST_F(RuedaTest, ConjunctionIsAMaroonDotAtTheMiddleDegree) {
  ef_.Pon(astro::ptSol, 10);
  ef_.Pon(astro::ptLuna, 13);
  TInfosImagen cajas;
  const QImage img = Dibuja(prueba::CartaRueda({ptSol, ptLuna}), cajas);
  ASSERT_FALSE(cajas.empty());
  EXPECT_EQ(cajas.back().TextoCaja, "Conjunción: Sol-Luna: 3º 0'");
  const QRgb granate = qRgb(128, 0, 0);
  // Diameter 3.6 / (2 x 3 + 15) = 0.17 cm, centred at 191.5°.
  const Cm punto = EnRueda(191.5, 3.6);
  EXPECT_EQ(PixelEn(img, punto) | 0xFF000000u, granate) << "centre of the dot";
  EXPECT_EQ(PixelEn(img, {punto.x + 0.06, punto.y}) | 0xFF000000u, granate) << "inside the dot";
  EXPECT_NE(PixelEn(img, {punto.x + 0.14, punto.y}) | 0xFF000000u, granate) << "beyond the dot";
}

// One chart per aspect kind drawn as a line, the two bodies exactly in aspect: the chord
// between their degrees on RC = 3.6 is drawn 0.06 cm wide in the kind's colour (0xBBGGRR:
// sextile blue, square fuchsia, trine green, opposition red).
TEST_F(RuedaTest, AspectLinesInTheColourOfTheirKind) {
  struct Caso {
    const char* que;
    double luna;  // the Sun at 10°, drawn at 190°
    QRgb color;
    const char* caja;
  };
  const Caso casos[] = {
      {"sextile", 70, qRgb(0, 0, 255), "Sextil Sol-Luna: 60º 0'"},
      {"square", 100, qRgb(255, 0, 255), "Cuadratura Sol-Luna: 90º 0'"},
      {"trine", 130, qRgb(0, 128, 0), "Trígono Sol-Luna: 120º 0'"},
      {"opposition", 190, qRgb(255, 0, 0), "Oposición Sol-Luna: 180º 0'"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    ef_.Pon(astro::ptSol, 10);
    ef_.Pon(astro::ptLuna, c.luna);
    TInfosImagen cajas;
    const QImage img = Dibuja(prueba::CartaRueda({ptSol, ptLuna}), cajas);
    ASSERT_FALSE(cajas.empty());
    EXPECT_EQ(cajas.back().TextoCaja, c.caja);
    const Cm sol = EnRueda(190, 3.6), luna = EnRueda(180 + c.luna, 3.6);
    for (double t : {0.25, 0.5, 0.75}) {
      const Cm p{sol.x + t * (luna.x - sol.x), sol.y + t * (luna.y - sol.y)};
      EXPECT_EQ(MasParecido(img, p, c.color) | 0xFF000000u, c.color) << "along the chord at " << t;
    }
    // Nothing of that colour a quarter centimetre off the chord's middle.
    const Cm m{(sol.x + luna.x) / 2, (sol.y + luna.y) / 2};
    const double largo = std::hypot(luna.x - sol.x, luna.y - sol.y);
    const Cm fuera{m.x - 0.25 * (luna.y - sol.y) / largo, m.y + 0.25 * (luna.x - sol.x) / largo};
    EXPECT_FALSE(prueba::Parecido(MasParecido(img, fuera, c.color), c.color, 60)) << "off the chord";
  }
}

// Every body the settings can show, each at a degree of its own clear of the cusps, the
// axes' arrowheads and the others: one hover box per body, the last code (Algol) included, centred where the
// radius factor puts it (0.93 x 6.6 for a stored angle up to 305, 0.915 up to 325, 0.9 beyond),
// and over it the body's glyph in its colour (0xBBGGRR from the table of points).
TEST_F(RuedaTest, EveryShowableBodyHasItsGlyphInItsColourUnderItsBox) {
  struct Cuerpo {
    int code;
    const char* nombre;
    double longitud, factor;
    QRgb color;
  };
  const QRgb negro = qRgb(0, 0, 0), gris = qRgb(128, 128, 128);
  const Cuerpo cuerpos[] = {
      {ptSol, "Sol", 15, 0.93, qRgb(169, 169, 0)},
      {ptLuna, "Luna", 36, 0.93, qRgb(128, 0, 0)},
      {ptMercurio, "Mercurio", 21, 0.93, qRgb(128, 0, 0)},
      {ptVenus, "Venus", 44, 0.93, qRgb(0, 128, 0)},
      {ptMarte, "Marte", 53, 0.93, qRgb(255, 0, 0)},
      {ptJupiter, "Júpiter", 64, 0.93, qRgb(255, 128, 0)},
      {ptSaturno, "Saturno", 73, 0.93, qRgb(96, 96, 96)},
      {ptUrano, "Urano", 82, 0.93, qRgb(0, 0, 255)},
      {ptNeptuno, "Neptuno", 95, 0.93, qRgb(128, 0, 128)},
      {ptPluton, "Plutón", 104, 0.93, negro},
      {ptQuiron, "Quirón", 156, 0.9, qRgb(64, 64, 64)},
      {ptLilith, "Lilith", 126, 0.915, negro},
      {ptJuno, "Juno", 165, 0.9, qRgb(255, 0, 255)},
      {ptVesta, "Vesta", 171, 0.9, qRgb(255, 0, 255)},
      {ptNodoNorte, "Nodo Norte", 176, 0.9, gris},
      {ptNodoNorteVerdadero, "Nodo Norte Verdadero", 185, 0.9, gris},
      {ptNodoSur, "Nodo Sur", 192, 0.9, gris},
      {ptNodoSurVerdadero, "Nodo Sur Verdadero", 198, 0.9, gris},
      // By night (the Sun below the horizon): Ascendant - Moon + Sun = 0 - 36 + 15.
      {ptFortuna, "Fortuna", 339, 0.9, negro},
      {ptCeres, "Ceres", 205, 0.9, negro},
      {ptEros, "Eros", 216, 0.9, negro},
      {ptNessus, "Nessus", 224, 0.9, negro},
      {ptPallas, "Pallas", 233, 0.9, negro},
      {ptPholus, "Pholus", 246, 0.9, negro},
      {ptSpica, "Spica", 255, 0.9, qRgb(0, 0, 255)},
      {ptRegulus, "Regulus", 283, 0.9, qRgb(128, 0, 128)},
      {ptAlgol, "Algol", 296, 0.9, negro},
  };
  std::vector<int> codes;
  for (const Cuerpo& c : cuerpos) {
    codes.push_back(c.code);
    if (c.code != astro::ptFortuna) ef_.Pon(c.code, c.longitud);
  }
  astro::TCartaAstral carta = prueba::CartaRueda();
  carta.Requisitos.Astros.reset();
  for (int code : codes) carta.Requisitos.Astros.set(static_cast<std::size_t>(code));
  carta.Requisitos.Aspectos.clear();
  TInfosImagen cajas;
  const QImage img = Dibuja(carta, cajas);

  // The signs, the two axes, then one box per body and nothing else.
  EXPECT_EQ(cajas.size(), 12u + 2u + std::size(cuerpos));
  for (const Cuerpo& c : cuerpos) {
    SCOPED_TRACE(c.nombre);
    const std::string prefijo = std::string(c.nombre) + " - ";
    const TCajaInfo* caja = nullptr;
    int cuantas = 0;
    for (const TCajaInfo& k : cajas)
      if (k.TextoCaja.rfind(prefijo, 0) == 0) {
        caja = &k;
        ++cuantas;
      }
    ASSERT_EQ(cuantas, 1);
    ASSERT_EQ(caja->TipoCaja, TTipoCaja::Rectangulo);
    const Cm centro = EnRueda(180 + c.longitud, c.factor * 6.6);
    EXPECT_NEAR(CentroRect(*caja).x, centro.x * 100, 1.5);
    EXPECT_NEAR(CentroRect(*caja).y, centro.y * 100, 1.5);
    const int ancho = caja->RectCaja.Right - caja->RectCaja.Left, alto = caja->RectCaja.Bottom - caja->RectCaja.Top;
    EXPECT_GT(ancho * alto, 30 * 30);

    // The glyph fills its box: its ink is the commonest colour there and reaches every side
    // of the box (a glyph drawn off its box leaves one side bare).
    const QRgb fondo = img.pixel(caja->RectCaja.Left - 12, caja->RectCaja.Top - 12);
    EXPECT_EQ(TintaDominante(img, *caja, fondo), c.color | 0xFF000000u) << prueba::Rgb(fondo);
    int izq = 1 << 20, der = -1, arriba = 1 << 20, abajo = -1;
    for (int y = caja->RectCaja.Top; y < caja->RectCaja.Bottom; ++y)
      for (int x = caja->RectCaja.Left; x < caja->RectCaja.Right; ++x) {
        if (!prueba::Parecido(img.pixel(x, y), c.color, 12)) continue;
        izq = std::min(izq, x);
        der = std::max(der, x);
        arriba = std::min(arriba, y);
        abajo = std::max(abajo, y);
      }
    EXPECT_LE(izq - caja->RectCaja.Left, 5);
    EXPECT_LE(caja->RectCaja.Right - 1 - der, 5);
    EXPECT_LE(arriba - caja->RectCaja.Top, 5);
    EXPECT_LE(caja->RectCaja.Bottom - 1 - abajo, 5);
  }
}

}  // namespace
