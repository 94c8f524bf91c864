// The forces report's page breaks, read from the laid-out pages: over charts whose sections
// reach page feet, at every verbosity, in Spanish and in English.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "astro/chart_points.h"
#include "astro/moment_place.h"
#include "astro/settings_store.h"
#include "document/doc.h"
#include "reports/forces_report.h"
#include "tests/reports/forces_fixture.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/language.h"

namespace {

using PaginasFuerzasTest = prueba::FuerzasIdiomasTest;

struct CartaDePrueba {
  const char* nombre;
  int anyo, mes, dia, hora, minuto;  // UTC
  double latitud, longitud;          // degrees, north and east positive
};

// The first three are the charts whose reports showed the faults: Mars' glyph parted from
// its name (Reykjavik, verbosity 1), Neptune's lines parted (Madrid 2000, English), an empty
// last page (Paris, verbosity 0).
constexpr CartaDePrueba kCartas[] = {
    {"Reykjavik 2001", 2001, 12, 21, 8, 0, 64.15, -21.94},
    {"Madrid 2000", 2000, 7, 15, 12, 0, 40.42, -3.70},
    {"Paris 2016", 2016, 5, 9, 14, 57, 48.86, 2.35},
    {"Madrid 1984", 1984, 7, 9, 21, 5, 40.4168, -3.7038},
    {"Buenos Aires 1955", 1955, 3, 10, 15, 30, -34.60, -58.38},
    {"Sydney 1999", 1999, 11, 20, 2, 0, -33.87, 151.21},
    // The other charts of the same trial: old and far dates, the equator, a stellium, and the
    // polar circle, where the Porphyry sentence stands before the bodies.
    {"London 1700", 1700, 3, 15, 12, 0, 51.51, -0.13},
    {"Tokyo 2150", 2150, 1, 1, 12, 0, 35.68, 139.69},
    {"Equator 1970", 1970, 3, 21, 12, 0, 0.0, -78.5},
    {"Stellium 1962", 1962, 2, 5, 0, 0, 40.42, -3.70},
    {"Tromsø 1990", 1990, 12, 21, 10, 0, 69.65, 18.96},
    {"Tromsø 2005", 2005, 6, 21, 3, 13, 69.65, 18.96},
};

// The chart asked for the forces as the main window asks: the planets, the nodes the
// settings choose and the three stars.
astro::TCartaAstral Carta(const CartaDePrueba& c) {
  astro::TCartaAstral carta;
  carta.Datos.Nombre = c.nombre;
  astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  astro::AsignaLugarManual(H, true);
  H.FechaHoraUTC = tk::CombinaFechaHora(tk::CreaFecha(c.dia, c.mes, c.anyo, 0), (c.hora * 60 + c.minuto) / 1440.0);
  H.OffsetEstandar = H.OffsetVerano = 0;
  H.NomPoblacion = H.NomCortoPoblacion = c.nombre;
  H.Latitud = c.latitud;
  H.Longitud = c.longitud;
  astro::RecalculaFechaHoraOficial(H);
  astro::TRequisitosCarta& R = carta.Requisitos;
  R.NodosVerdaderos = astro::LeeConfigBool("NodosVerdaderos");
  const astro::TPuntoAstro norte = R.NodosVerdaderos ? astro::ptNodoNorteVerdadero : astro::ptNodoNorte;
  const astro::TPuntoAstro sur = R.NodosVerdaderos ? astro::ptNodoSurVerdadero : astro::ptNodoSur;
  for (const int code : {astro::ptSol, astro::ptLuna, astro::ptMercurio, astro::ptVenus, astro::ptMarte,
                         astro::ptJupiter, astro::ptSaturno, astro::ptUrano, astro::ptNeptuno, astro::ptPluton, norte,
                         sur, astro::ptSpica, astro::ptRegulus, astro::ptAlgol})
    R.Astros.set(static_cast<std::size_t>(code));
  return carta;
}

QImage Cuadrado() {
  QImage i(100, 100, QImage::Format_ARGB32);
  i.fill(Qt::red);
  return i;
}

bool EsTexto(const doc::tItem& it) { return it.ItemType == doc::itText; }
// The body and sign glyphs: pictures under a centimetre wide (the logo and the wheel are wider).
bool EsSimbolo(const doc::tItem& it) { return it.ItemType == doc::itImage && it.Width < 1.0f; }
float Centro(const doc::tItem& it) { return it.Top + it.Height / 2; }
bool EnBanda(const doc::tItem& texto, float y) { return y >= texto.Top && y <= texto.Top + texto.Height; }

// The drawn line of text at `top` (text items within 0.05 cm of it) and the glyphs on it.
std::vector<const doc::tItem*> LineaEn(const doc::tPage& p, float top) {
  std::vector<const doc::tItem*> textos, r;
  for (const auto& it : p.Items)
    if (EsTexto(*it) && std::fabs(it->Top - top) < 0.05f) textos.push_back(it.get());
  r = textos;
  for (const auto& it : p.Items)
    if (EsSimbolo(*it) &&
        std::any_of(textos.begin(), textos.end(), [&](const doc::tItem* t) { return EnBanda(*t, Centro(*it)); }))
      r.push_back(it.get());
  return r;
}

// The drawn lines of a page, from the top down.
std::vector<std::vector<const doc::tItem*>> Lineas(const doc::tPage& p) {
  std::vector<float> tops;
  for (const auto& it : p.Items)
    if (EsTexto(*it)) tops.push_back(it->Top);
  std::sort(tops.begin(), tops.end());
  std::vector<std::vector<const doc::tItem*>> r;
  for (std::size_t i = 0; i < tops.size(); ++i)
    if (i == 0 || tops[i] - tops[i - 1] >= 0.05f) r.push_back(LineaEn(p, tops[i]));
  return r;
}

// The lowest (or the highest) line of text of a page.
std::vector<const doc::tItem*> LineaExtrema(const doc::tPage& p, bool ultima) {
  bool hay = false;
  float top = 0;
  for (const auto& it : p.Items)
    if (EsTexto(*it)) {
      top = !hay ? it->Top : (ultima ? std::max(top, it->Top) : std::min(top, it->Top));
      hay = true;
    }
  return hay ? LineaEn(p, top) : std::vector<const doc::tItem*>{};
}

std::string Describe(const std::vector<const doc::tItem*>& linea) {
  std::string r;
  for (const doc::tItem* it : linea)
    r += EsTexto(*it) ? "[" + it->Caption + "]" : "[picture at x " + std::to_string(it->Left) + "]";
  return r;
}

// A line that only opens what follows: a heading (bold: group, body name), a line that starts
// with a glyph at the left margin (a body's name or position line), or a bullet or bracketed
// points without the text they introduce.
bool SoloAbre(const std::vector<const doc::tItem*>& linea, float margenIzquierdo) {
  bool texto = false;
  for (const doc::tItem* it : linea) {
    if (EsTexto(*it) && (it->FontStyle & doc::fsBold)) return true;
    if (!EsTexto(*it) && std::fabs(it->Left - margenIzquierdo) < 0.01f) return true;
    if (EsTexto(*it) && it->Caption != "•" && it->Caption.rfind('[', 0) != 0) texto = true;
  }
  return !texto;
}

// A line of a body's summary: a bullet, then a label ending in ": " and the points.
bool EsResumen(const std::vector<const doc::tItem*>& linea) {
  std::vector<const doc::tItem*> textos;
  for (const doc::tItem* it : linea)
    if (EsTexto(*it)) textos.push_back(it);
  std::sort(textos.begin(), textos.end(), [](const doc::tItem* a, const doc::tItem* b) { return a->Left < b->Left; });
  const auto acabaEn = [](const std::string& t, const std::string& fin) {
    return t.size() >= fin.size() && t.compare(t.size() - fin.size(), fin.size(), fin) == 0;
  };
  return textos.size() >= 2 && textos[0]->Caption == "•" && acabaEn(textos[1]->Caption, ": ");
}

TEST_F(PaginasFuerzasTest, CortesDePaginaSinHuecosNiCabecerasSueltas) {
  for (const char* idioma : {"es", "en"}) {
    ASSERT_TRUE(tk::AplicaIdioma(idioma)) << idioma;
    for (const CartaDePrueba& c : kCartas) {
      for (int v = 0; v <= 2; ++v) {
        SCOPED_TRACE(std::string(c.nombre) + ", verbosity " + std::to_string(v) + ", " + idioma);
        const auto d = informes::ConstruyeInformeFuerzas(Carta(c), v, Cuadrado());
        ASSERT_GT(d->PageCount(), 1);
        for (int n = 0; n < d->PageCount(); ++n) {
          const doc::tPage& p = *d->Pages[static_cast<std::size_t>(n)];
          SCOPED_TRACE("page " + std::to_string(n + 1) + " of " + std::to_string(d->PageCount()));
          const bool conTexto =
              std::any_of(p.Items.begin(), p.Items.end(), [](const auto& it) { return EsTexto(*it); });
          EXPECT_TRUE(conTexto) << "a page with no text on it";
          if (!conTexto) continue;
          for (const auto& it : p.Items) {
            if (!EsSimbolo(*it)) continue;
            const bool conSuLinea = std::any_of(p.Items.begin(), p.Items.end(),
                                                [&](const auto& t) { return EsTexto(*t) && EnBanda(*t, Centro(*it)); });
            EXPECT_TRUE(conSuLinea) << "a glyph at x " << it->Left << ", y " << it->Top << " with no text on its line";
          }
          if (n > 0) {
            for (const auto& it : p.Items) {
              EXPECT_GE(it->Top, p.BodyTop - 1e-3f) << "above the body: " << it->Caption;
              EXPECT_LE(it->Top, p.BodyBottom + 0.3f) << "below the body: " << it->Caption;
            }
          }
          if (n + 1 < d->PageCount()) {
            const auto ultima = LineaExtrema(p, /*ultima=*/true);
            EXPECT_FALSE(SoloAbre(ultima, p.LeftMargin)) << "the page ends with " << Describe(ultima);
          }
          const auto primera = LineaExtrema(p, /*ultima=*/false);
          const auto lineas = Lineas(p);
          for (std::size_t i = 0; i < lineas.size(); ++i) {
            std::vector<const doc::tItem*> textos;
            for (const doc::tItem* it : lineas[i])
              if (EsTexto(*it)) textos.push_back(it);
            std::sort(textos.begin(), textos.end(),
                      [](const doc::tItem* a, const doc::tItem* b) { return a->Left < b->Left; });
            for (std::size_t j = 1; j < textos.size(); ++j)
              EXPECT_GE(textos[j]->Left, textos[j - 1]->Left + textos[j - 1]->Width - 0.01f)
                  << "text drawn over text: " << Describe(lineas[i]);
            if (i > 0) {
              EXPECT_GE(lineas[i].front()->Top - lineas[i - 1].front()->Top, 0.3f)
                  << "lines drawn over each other: " << Describe(lineas[i - 1]) << " and " << Describe(lineas[i]);
            }
          }
          EXPECT_EQ(std::count_if(lineas.begin(), lineas.end(), EsResumen) % 3, 0)
              << "a body's three summary lines parted; the page starts with " << Describe(primera);
          // Below verbosity 2 a body's section is one block: every page after the first two
          // starts with a body's name.
          if (v < 2 && n > 1) {
            EXPECT_TRUE(std::any_of(primera.begin(), primera.end(),
                                    [](const doc::tItem* it) { return EsTexto(*it) && (it->FontStyle & doc::fsBold); }))
                << "the page starts with " << Describe(primera);
          }
        }
      }
    }
  }
}

// An essential case's bullet stands on its line: where the line goes over to the next page, the
// bullet goes with it. Madrid 1923-01-02 23:22 UTC at verbosity 2 left a French bullet alone at
// a page foot.
TEST_F(PaginasFuerzasTest, ACasesBulletGoesToTheNextPageWithItsLine) {
  std::vector<CartaDePrueba> cartas(std::begin(kCartas), std::end(kCartas));
  cartas.push_back({"Madrid 1923", 1923, 1, 2, 23, 22, 40.42, -3.70});
  int vinetas = 0;
  for (const char* idioma : {"fr", "ca"}) {
    ASSERT_TRUE(tk::AplicaIdioma(idioma)) << idioma;
    for (const CartaDePrueba& c : cartas) {
      SCOPED_TRACE(std::string(c.nombre) + ", " + idioma);
      const auto d = informes::ConstruyeInformeFuerzas(Carta(c), 2, Cuadrado());
      for (int n = 0; n < d->PageCount(); ++n) {
        for (const auto& linea : Lineas(*d->Pages[static_cast<std::size_t>(n)])) {
          const bool vineta =
              std::any_of(linea.begin(), linea.end(), [](const doc::tItem* it) { return it->Caption == "•"; });
          const bool texto = std::any_of(linea.begin(), linea.end(),
                                         [](const doc::tItem* it) { return EsTexto(*it) && it->Caption != "•"; });
          if (vineta) ++vinetas;
          EXPECT_FALSE(vineta && !texto) << "page " << n + 1 << " of " << d->PageCount() << ": a bullet alone";
        }
      }
    }
  }
  EXPECT_GT(vinetas, 0);
}

// At verbosity 2 a body's section flows over pages; its three summary lines go with at least
// its last case line, so no page starts with them. Arkhangelsk 1812-06-24 02:30 UTC (64.54N
// 40.54E) ended its Spanish report with a page holding only Pluto's summary.
TEST_F(PaginasFuerzasTest, ABodysSummaryNeverOpensAPage) {
  std::vector<CartaDePrueba> cartas(std::begin(kCartas), std::end(kCartas));
  cartas.push_back({"Arkhangelsk 1812", 1812, 6, 24, 2, 30, 64.54, 40.54});
  int paginas = 0;
  for (const char* idioma : {"es", "ca", "fr", "en"}) {
    ASSERT_TRUE(tk::AplicaIdioma(idioma)) << idioma;
    for (const CartaDePrueba& c : cartas) {
      SCOPED_TRACE(std::string(c.nombre) + ", " + idioma);
      const auto d = informes::ConstruyeInformeFuerzas(Carta(c), 2, Cuadrado());
      for (int n = 1; n < d->PageCount(); ++n) {
        const auto lineas = Lineas(*d->Pages[static_cast<std::size_t>(n)]);
        ASSERT_FALSE(lineas.empty());
        ++paginas;
        EXPECT_FALSE(EsResumen(lineas.front()))
            << "page " << n + 1 << " of " << d->PageCount() << " starts with " << Describe(lineas.front());
      }
    }
  }
  EXPECT_GT(paginas, 4 * 13 * 3);
}

}  // namespace
