// What a reader sees beside the numbers: the colour of a body's points in the forces table,
// the colour of the sign glyphs in the reports' position columns, and the whole degrees the
// wheel writes beside each glyph. Colours read from the drawn pixels, numbers from the
// document's text items; every expected value written out here.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "astro/chart.h"
#include "astro/chart_points.h"
#include "astro/forces.h"
#include "astro/settings_store.h"
#include "document/doc.h"
#include "reports/chart_wheel.h"
#include "reports/forces_report.h"
#include "reports/natal_report.h"
#include "tests/astro/support/fake_ephemeris.h"
#include "tests/document/pixel_probes.h"
#include "tests/reports/forces_fixture.h"
#include "tests/reports/support/wheel_fixture.h"
#include "toolkit/core/process_format.h"

namespace {

using MarcasImpresas = prueba::FuerzasTest;

// Colours as drawn (RGB): the points' green and red, and the four elements of the signs' glyphs
// (fire 0x0000FF, earth 0x008000, air 0x0359B8, water 0xFF0000 as 0xBBGGRR).
const QRgb kVerde = qRgb(0, 128, 0), kRojo = qRgb(255, 0, 0), kNegro = qRgb(0, 0, 0);
const QRgb kFuego = qRgb(255, 0, 0), kTierra = qRgb(0, 128, 0), kAire = qRgb(184, 89, 3), kAgua = qRgb(0, 0, 255);

// Pixels within 12 of each channel of `color` inside a page rectangle drawn at `s` pixels a cm.
int Pixeles(const QImage& img, double izq, double arriba, double ancho, double alto, QRgb color, double s) {
  int n = 0;
  for (int y = static_cast<int>(arriba * s); y < static_cast<int>((arriba + alto) * s); ++y)
    for (int x = static_cast<int>(izq * s); x < static_cast<int>((izq + ancho) * s); ++x)
      if (x >= 0 && y >= 0 && x < img.width() && y < img.height() && prueba::Parecido(img.pixel(x, y), color, 12)) ++n;
  return n;
}

int Pixeles(const QImage& img, const doc::tItem& it, QRgb color, double s) {
  return Pixeles(img, it.Left, it.Top, it.Width, it.Height, color, s);
}

// The items of a page of one kind whose middle lies between x0 and x1 (cm), from the top down.
std::vector<const doc::tItem*> EnColumna(const doc::tPage& p, doc::tItemType tipo, float x0, float x1) {
  std::vector<const doc::tItem*> r;
  for (const auto& it : p.Items) {
    const float medio = it->Left + it->Width / 2;
    if (it->ItemType == tipo && medio > x0 && medio < x1 && (tipo != doc::itImage || it->Width < 1.0f))
      r.push_back(it.get());
  }
  std::stable_sort(r.begin(), r.end(), [](const doc::tItem* a, const doc::tItem* b) { return a->Top < b->Top; });
  return r;
}

// Every glyph of the column in the colour of its row's sign and in no other element's.
void CompruebaSignos(const QImage& img, const std::vector<const doc::tItem*>& glifos, const std::vector<QRgb>& colores,
                     double s, const std::string& columna) {
  ASSERT_EQ(glifos.size(), colores.size()) << columna;
  for (std::size_t i = 0; i < glifos.size(); ++i) {
    SCOPED_TRACE(columna + ", row " + std::to_string(i + 1));
    EXPECT_GT(Pixeles(img, *glifos[i], colores[i], s), 10) << "no ink of " << prueba::Rgb(colores[i]);
    for (const QRgb otro : {kFuego, kTierra, kAire, kAgua}) {
      if (otro == colores[i]) continue;
      EXPECT_EQ(Pixeles(img, *glifos[i], otro, s), 0) << "ink of " << prueba::Rgb(otro);
    }
  }
}

// A body of the hand-made forces record.
struct Cuerpo {
  int code;
  double longitud;
  int signo, puntos;
  const char* textoPuntos;
  QRgb colorPuntos, colorSigno;
};
// Seven rows a half (outer planets not scored in the settings): the Sun..Jupiter on the left,
// Saturn..Pluto on the right.
const Cuerpo kCuerpos[] = {
    {1, 130.5, 4, 7, "7", kVerde, kFuego},    // Leo
    {2, 40.0, 1, -4, "-4", kRojo, kTierra},   // Taurus
    {3, 72.5, 2, 0, "0", kNegro, kAire},      // Gemini
    {4, 100.0, 3, 2, "2", kVerde, kAgua},     // Cancer
    {6, 215.0, 7, -11, "-11", kRojo, kAgua},  // Scorpio
    {7, 250.0, 8, 1, "1", kVerde, kFuego},    // Sagittarius
    {8, 290.0, 9, -1, "-1", kRojo, kTierra},  // Capricorn
    {9, 310.0, 10, 3, "3", kVerde, kAire},    // Aquarius
    {10, 345.2, 11, -2, "-2", kRojo, kAgua},  // Pisces
    {11, 195.0, 6, 12, "12", kVerde, kAire},  // Libra
};

astro::TFuerzasPlanetas Registro() {
  astro::TFuerzasPlanetas f;
  for (int c = 1; c <= 12; ++c) f.Casas[static_cast<std::size_t>(c - 1)] = 30.0 * (c - 1);
  for (const Cuerpo& c : kCuerpos) {
    f.Requisitos.Astros.set(static_cast<std::size_t>(c.code));
    astro::TDatosFuerzaPlaneta& a = f.Astros[static_cast<std::size_t>(c.code)];
    a.Astro = c.code;
    a.Calculado = true;
    a.Longitud = a.LongitudDiaAnterior = c.longitud;
    a.Signo = c.signo;
    a.Casa = a.CasaConOrbe = c.signo + 1;
    a.Puntos = c.puntos;
  }
  return f;
}

// The forces table on the window's 14.2 x 7.1 cm page from X 0.1, drawn at 100 pixels a cm:
// its stops at 0.1, 1.3, 2.8, 5.0, 6.6 | 7.6, 8.8, 10.3, 12.5, 14.1 cm, so the points lie in
// 1.3..2.8 and 8.8..10.3, the positions in 2.8..5.0 and 10.3..12.5.
TEST_F(MarcasImpresas, PointsAndSignsOfTheForcesTableInTheirColours) {
  astro::PonConfig("TransOKpuntuar", "0");
  doc::tDoc d("");
  d.SetWidth(14.2f);
  d.SetHeight(7.1f);
  d.SetTopMargin(0.6f);
  d.SetHeader(0);
  d.SetBottomMargin(0.5f);
  d.SetLeftMargin(0.5f);
  d.SetRightMargin(0.5f);
  d.NewPageMode = doc::tnpForbidden;
  d.GoToTop(doc::tAlignment::Left);
  informes::EscribeTablaFuerzas(d, Registro(), 0.1f);
  QImage img(1420, 710, QImage::Format_ARGB32);
  img.fill(Qt::white);
  d.DrawPage(img, 0, 1.0f, 0, 0, false);
  const doc::tPage& p = *d.Pages[0];

  std::vector<const doc::tItem*> puntos = EnColumna(p, doc::itText, 1.3f, 2.8f);
  const std::vector<const doc::tItem*> derecha = EnColumna(p, doc::itText, 8.8f, 10.3f);
  std::vector<const doc::tItem*> signos = EnColumna(p, doc::itImage, 2.8f, 5.0f);
  const std::vector<const doc::tItem*> signosDerecha = EnColumna(p, doc::itImage, 10.3f, 12.5f);
  // Below the headings ("Fuerza" is the first text of its column).
  ASSERT_FALSE(puntos.empty());
  ASSERT_FALSE(derecha.empty());
  EXPECT_EQ(puntos.front()->Caption, "Fuerza");
  EXPECT_EQ(derecha.front()->Caption, "Fuerza");
  puntos.erase(puntos.begin());
  puntos.insert(puntos.end(), derecha.begin() + 1, derecha.end());
  signos.insert(signos.end(), signosDerecha.begin(), signosDerecha.end());

  ASSERT_EQ(puntos.size(), std::size(kCuerpos));
  std::vector<QRgb> coloresSigno;
  for (std::size_t i = 0; i < std::size(kCuerpos); ++i) {
    const Cuerpo& c = kCuerpos[i];
    SCOPED_TRACE(astro::NombreAstro(c.code));
    coloresSigno.push_back(c.colorSigno);
    EXPECT_EQ(puntos[i]->Caption, c.textoPuntos);
    EXPECT_GT(Pixeles(img, *puntos[i], c.colorPuntos, 100), 10) << "no ink of " << prueba::Rgb(c.colorPuntos);
    for (const QRgb otro : {kVerde, kRojo, kNegro}) {
      if (otro == c.colorPuntos) continue;
      EXPECT_EQ(Pixeles(img, *puntos[i], otro, 100), 0) << "ink of " << prueba::Rgb(otro);
    }
  }
  CompruebaSignos(img, signos, coloresSigno, 100, "position");
}

// The natal report of a hand-made sky (houses every 30º from Aries 15º, so cusp k lies at 15º
// of the k-th sign), its first page drawn at 80 pixels a cm: the position cells of the bodies
// (7.76..10.76 cm) and of the houses (3.01..6.01 cm) start with the sign's glyph in its
// element's colour.
TEST_F(MarcasImpresas, SignGlyphsOfTheNatalTablesInTheirColours) {
  tk::FijaFormatoProceso({'.', ',', '/', ':'});
  astro_test::TEfemerideFalsa ef;
  for (std::size_t k = 0; k < 12; ++k) ef.casas[k] = 15.0 + 30.0 * static_cast<double>(k);
  astro::TCartaAstral carta;
  carta.Datos.Nombre = "Prueba";
  astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  H.FechaHoraUTC = H.FechaHoraOficial = astro_test::J2000();
  H.Latitud = 40.4;
  H.Longitud = -3.7;
  std::vector<QRgb> coloresCuerpos;
  for (const Cuerpo& c : kCuerpos) {
    ef.Pon(c.code, c.longitud, c.code == astro::ptSol ? 1.0 : 0.0);
    carta.Requisitos.Astros.set(static_cast<std::size_t>(c.code));
    coloresCuerpos.push_back(c.colorSigno);
  }
  const auto d = informes::ConstruyeInformeCartaNatal(carta, ef);
  QImage img(1680, 2376, QImage::Format_ARGB32);
  img.fill(Qt::white);
  d->DrawPage(img, 0, 1.0f, 0, 0, false);
  const doc::tPage& p = *d->Pages[0];

  CompruebaSignos(img, EnColumna(p, doc::itImage, 7.76f, 10.76f), coloresCuerpos, 80, "bodies");
  // Aries, Taurus, Gemini, Cancer, ... Pisces: fire, earth, air, water three times over.
  std::vector<QRgb> coloresCasas;
  for (int k = 0; k < 12; ++k) coloresCasas.push_back(std::vector<QRgb>{kFuego, kTierra, kAire, kAgua}[k % 4]);
  CompruebaSignos(img, EnColumna(p, doc::itImage, 3.01f, 6.01f), coloresCasas, 80, "houses");
  tk::FijaFormatoProceso({});
}

// The wheel writes the whole degrees within the sign, cut, not rounded: 17º53' is "17º",
// 29º33' "29º" and 5º59' "5º".
TEST_F(MarcasImpresas, TheWheelCutsItsDegreeTexts) {
  astro_test::TEfemerideFalsa ef = prueba::EfemerideRueda();
  ef.Pon(astro::ptSol, 17.0 + 53.0 / 60, 360.0 / 365.25);
  ef.Pon(astro::ptLuna, 30.0 + 29.0 + 33.0 / 60);
  ef.Pon(astro::ptMarte, 120.0 + 5.0 + 59.0 / 60);
  astro::TCartaAstral carta = prueba::CartaRueda({astro::ptSol, astro::ptLuna, astro::ptMarte});
  astro::CalculaCarta(carta, ef);
  doc::tDoc d;
  informes::TInfosImagen cajas;
  informes::DibujaRuedaEnDoc(d, carta, 1.0, informes::EscalaDocAPixeles(1900, 1900), cajas);
  std::vector<std::string> grados;
  for (const auto& it : d.Pages[0]->Items)
    if (it->ItemType == doc::itText && it->FontSize == 5.0f) grados.push_back(it->Caption);
  std::sort(grados.begin(), grados.end());
  EXPECT_EQ(grados, (std::vector<std::string>{"17º", "29º", "5º"}));
}

}  // namespace
