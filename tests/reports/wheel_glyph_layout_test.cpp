// Crowded wheels: every body glyph, with its degree label, clear of the other glyphs, of the
// house numbers and of the circles of its band, its exact degree still marked, and its hover
// box where it is drawn. Read from the items of the wheel page and its hover boxes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "astro/angles.h"
#include "astro/chart.h"
#include "astro/chart_points.h"
#include "astro/ephemeris.h"
#include "astro/settings_store.h"
#include "document/doc.h"
#include "reports/chart_wheel.h"
#include "reports/symbol_glyphs.h"
#include "reports/wheel_glyph_layout.h"
#include "tests/astro/support/fake_ephemeris.h"
#include "tests/reports/support/wheel_fixture.h"
#include "toolkit/core/dates.h"

namespace {

using informes::TCajaInfo;
using informes::TInfosImagen;
using enum astro::TPuntoAstro;

constexpr double kRad = std::numbers::pi / 180.0;
constexpr double kCentro = 9.5;  // the wheel's centre on its 19 x 19 cm page

// The rings glyphs are drawn in (cm from the centre): natal 3.6..6.6; with a solar return the
// natal ring is 3.6 / 1.3..6.6 / 1.3 and the return ring 8.6 / 1.3..8.6. A body's exact degree
// lies on the ring's circle next to the sign ring, where the degree ticks start.
struct Anillo {
  double interior, exterior, grado;
};
constexpr Anillo kNatal{3.6, 6.6, 6.6};
constexpr Anillo kNatalConRevolucion{3.6 / 1.3, 6.6 / 1.3, 6.6 / 1.3};
constexpr Anillo kRevolucion{8.6 / 1.3, 8.6, 8.6 / 1.3};

struct Caja {
  double l = 0, t = 0, r = 0, b = 0;
};

bool Cortan(const Caja& a, const Caja& b) { return a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b; }

Caja DeItem(const doc::tItem& it) { return {it.Left, it.Top, it.Left + it.Width, it.Top + it.Height}; }

Caja Une(const Caja& a, const Caja& b) {
  return {std::min(a.l, b.l), std::min(a.t, b.t), std::max(a.r, b.r), std::max(a.b, b.b)};
}

double DistanciaMinima(const Caja& c) {
  const double dx = std::max({c.l - kCentro, 0.0, kCentro - c.r}), dy = std::max({c.t - kCentro, 0.0, kCentro - c.b});
  return std::hypot(dx, dy);
}

double DistanciaMaxima(const Caja& c) {
  return std::hypot(std::max(std::fabs(c.l - kCentro), std::fabs(c.r - kCentro)),
                    std::max(std::fabs(c.t - kCentro), std::fabs(c.b - kCentro)));
}

double DistanciaACaja(double x, double y, const Caja& c) {
  return std::hypot(std::max({c.l - x, 0.0, x - c.r}), std::max({c.t - y, 0.0, y - c.b}));
}

// a - b in degrees, in -180..180.
double Diferencia(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

std::string Texto(const Caja& c) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "[%.3f, %.3f, %.3f, %.3f]", c.l, c.t, c.r, c.b);
  return buf;
}

// One body glyph as drawn: its picture, the picture with the texts written after it (the
// degree label, the "R"), the hover box of the same rank and the angle its body stands at.
struct Glifo {
  std::string nombre;
  const TCajaInfo* caja = nullptr;
  Caja imagen, entera;
  double angulo = 0;
  Anillo anillo{};
};

// A glyph's degree label (or its "R"): 5 pt, or down to 70% of that in a house drawn smaller.
bool EsEtiquetaDeGrado(const doc::tItem& it) { return it.FontSize <= 5.0f && it.FontSize >= 3.5f - 1e-4f; }

// The body glyphs of a wheel page: the pictures after the twelve signs, each with the small
// texts that follow it, paired in order with the rectangle hover boxes after the signs (the
// natal bodies, then the return bodies after the return's two axis boxes). `angulos` gives
// each body's drawing angle by the name its hover box starts with, natal then return.
std::vector<Glifo> LeeGlifos(const doc::tDoc& d, const TInfosImagen& cajas,
                             const std::map<std::string, double>& angulosNatal,
                             const std::map<std::string, double>& angulosRevolucion, bool revolucion) {
  std::vector<Glifo> glifos;
  int imagenes = 0;
  for (const auto& it : d.Pages[0]->Items) {
    if (it->ItemType == doc::itImage && ++imagenes > 12) {
      Glifo g;
      g.imagen = g.entera = DeItem(*it);
      glifos.push_back(g);
    } else if (it->ItemType == doc::itText && EsEtiquetaDeGrado(*it) && !glifos.empty()) {
      glifos.back().entera = Une(glifos.back().entera, DeItem(*it));
    }
  }
  std::size_t n = 0;
  int ejes = 0;
  for (std::size_t i = 12; i < cajas.size(); ++i) {
    if (cajas[i].TipoCaja == informes::TTipoCaja::Poligono && cajas[i].TextoCaja.rfind("ASC - ", 0) == 0) ++ejes;
    if (cajas[i].TipoCaja != informes::TTipoCaja::Rectangulo || n >= glifos.size()) continue;
    Glifo& g = glifos[n++];
    g.caja = &cajas[i];
    g.nombre = cajas[i].TextoCaja.substr(0, cajas[i].TextoCaja.find(" - "));
    const bool deRevolucion = ejes > 1;
    const auto& angulos = deRevolucion ? angulosRevolucion : angulosNatal;
    const auto a = angulos.find(g.nombre);
    g.angulo = a == angulos.end() ? std::nan("") : a->second;
    g.anillo = deRevolucion ? kRevolucion : revolucion ? kNatalConRevolucion : kNatal;
  }
  return glifos;
}

std::vector<Caja> NumerosDeCasa(const doc::tDoc& d) {
  std::vector<Caja> r;
  for (const auto& it : d.Pages[0]->Items) {
    if (it->ItemType != doc::itText || it->FontSize != 9.0f) continue;
    const int k = std::atoi(it->Caption.c_str());
    if (k >= 1 && k <= 12 && it->Caption == std::to_string(k)) r.push_back(DeItem(*it));
  }
  return r;
}

// The drawn leader of a glyph: the chain of lines of the page from the point at its body's
// angle on its ring's degree circle to the edge of its box; empty when there is none.
struct Segmento {
  double x1, y1, x2, y2;
};
// The lines of a page, with their ends sorted by x for the search of the lines that start
// near a point.
struct LineasDePagina {
  explicit LineasDePagina(const doc::tDoc& d) {
    for (const auto& it : d.Pages[0]->Items)
      if (it->ItemType == doc::itLine)
        lineas.push_back({it->Left, it->Top, it->Left + it->Width, it->Top + it->Height});
    for (std::size_t k = 0; k < lineas.size(); ++k) {
      extremos.push_back({lineas[k].x1, k});
      extremos.push_back({lineas[k].x2, k});
    }
    std::sort(extremos.begin(), extremos.end());
  }
  std::vector<Segmento> lineas;
  std::vector<std::pair<double, std::size_t>> extremos;
};

// The chain of lines from (x, y) whose last end lies by box c, followed depth first. Ticks,
// cusps and axes meet at common ends, so the paths branch: `pasos` bounds how many are tried.
bool Sigue(const LineasDePagina& p, const Caja& c, double x, double y, double tolerancia, std::vector<bool>& usada,
           std::vector<Segmento>& cadena, int& pasos) {
  if (!cadena.empty() && DistanciaACaja(x, y, c) < 0.1) return true;
  if (cadena.size() >= 64 || --pasos < 0) return false;
  const auto desde = std::lower_bound(p.extremos.begin(), p.extremos.end(), std::pair{x - tolerancia, std::size_t{0}});
  for (auto e = desde; e != p.extremos.end() && e->first <= x + tolerancia; ++e) {
    const std::size_t k = e->second;
    if (usada[k]) continue;
    Segmento s = p.lineas[k];
    if (std::hypot(s.x2 - x, s.y2 - y) < tolerancia) s = {s.x2, s.y2, s.x1, s.y1};
    if (std::hypot(s.x1 - x, s.y1 - y) >= tolerancia) continue;
    usada[k] = true;
    cadena.push_back(s);
    if (Sigue(p, c, s.x2, s.y2, 0.005, usada, cadena, pasos)) return true;
    cadena.pop_back();
    usada[k] = false;
    if (pasos < 0) return false;
  }
  return false;
}

std::vector<Segmento> Linea(const doc::tDoc& d, const Glifo& g) {
  const double x = kCentro + g.anillo.grado * std::cos(g.angulo * kRad);
  const double y = kCentro - g.anillo.grado * std::sin(g.angulo * kRad);
  const LineasDePagina lineas(d);
  std::vector<bool> usada(lineas.lineas.size(), false);
  std::vector<Segmento> cadena;
  int pasos = 200000;
  if (!Sigue(lineas, g.entera, x, y, 0.02, usada, cadena, pasos)) cadena.clear();
  return cadena;
}

// Whether lines of the page join the point at its body's angle on its ring's degree circle
// to the glyph.
bool UnidoASuGrado(const doc::tDoc& d, const Glifo& g) { return !Linea(d, g).empty(); }

// Whether segment s passes through the inside of box c (Liang-Barsky clipping).
bool Atraviesa(const Segmento& s, const Caja& c) {
  double t0 = 0, t1 = 1;
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  const double p[4] = {-dx, dx, -dy, dy}, q[4] = {s.x1 - c.l, c.r - s.x1, s.y1 - c.t, c.b - s.y1};
  for (int e = 0; e < 4; ++e) {
    if (std::fabs(p[e]) < 1e-12) {
      if (q[e] <= 0) return false;
      continue;
    }
    const double t = q[e] / p[e];
    if (p[e] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 >= t1) return false;
  }
  return true;
}

// Whether segments s and u cross at a point inside both.
bool Cruzan(const Segmento& s, const Segmento& u) {
  const auto lado = [](double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  };
  const double d1 = lado(s.x1, s.y1, s.x2, s.y2, u.x1, u.y1), d2 = lado(s.x1, s.y1, s.x2, s.y2, u.x2, u.y2);
  const double d3 = lado(u.x1, u.y1, u.x2, u.y2, s.x1, s.y1), d4 = lado(u.x1, u.y1, u.x2, u.y2, s.x2, s.y2);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

std::string Texto(const Segmento& s) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.3f, %.3f)-(%.3f, %.3f)", s.x1, s.y1, s.x2, s.y2);
  return buf;
}

// Every drawn leader clear of the other glyphs with their degree labels and of the other
// leaders, except at most `cruzan` leaders that could run no other way than through another
// glyph; returns how many more leaders cross.
int CompruebaLineas(const doc::tDoc& d, const std::vector<Glifo>& glifos, int cruzan = 0) {
  std::vector<std::vector<Segmento>> lineas;
  for (const Glifo& g : glifos) lineas.push_back(Linea(d, g));
  int cruces = 0;
  std::string que;
  for (std::size_t i = 0; i < glifos.size(); ++i) {
    bool cruza = false;
    for (const Segmento& s : lineas[i]) {
      const std::string linea = "\n  " + glifos[i].nombre + "'s line " + Texto(s);
      for (std::size_t j = 0; j < glifos.size(); ++j) {
        if (j == i) continue;
        if (Atraviesa(s, glifos[j].entera)) {
          cruza = true;
          que += linea + " through " + glifos[j].nombre + " " + Texto(glifos[j].entera);
        }
        if (j < i) continue;
        for (const Segmento& u : lineas[j])
          if (Cruzan(s, u)) {
            cruza = true;
            que += linea + " across " + glifos[j].nombre + "'s line " + Texto(u);
          }
      }
    }
    if (cruza) ++cruces;
  }
  EXPECT_LE(cruces, cruzan) << "leaders crossing a glyph or a leader:" << que;
  return std::max(0, cruces - cruzan);
}

double AnguloDibujado(const Caja& c) { return std::atan2(kCentro - (c.t + c.b) / 2, (c.l + c.r) / 2 - kCentro) / kRad; }

// Everything a reader needs of the glyphs of one wheel (at least `cuantos` of them); `maximo`
// bounds how far (degrees) a glyph may stand from its body.
//
// That bound is how far the group would spread laid side by side on one track: n glyphs of
// at most 0.85 cm with their labels push the outermost (n - 1) / 2 x 0.85 cm from the middle,
// at radius 0.9 x 6.6 = 5.94 cm natal, 0.9 x 6.6 / 1.3 = 4.57 cm inside a return.
//
// A glyph away from its degree has a line to it.
constexpr double Tendido(int n, double radio) { return (n - 1) / 2.0 * 0.85 / radio / kRad; }
void CompruebaGlifos(const doc::tDoc& d, const std::vector<Glifo>& glifos, std::size_t cuantos, double maximo) {
  std::string sinSuLinea;
  int faltan = 0;
  ASSERT_GE(glifos.size(), cuantos);
  const std::vector<Caja> numeros = NumerosDeCasa(d);
  ASSERT_EQ(numeros.size() % 12, 0u);
  ASSERT_FALSE(numeros.empty());
  for (std::size_t i = 0; i < glifos.size(); ++i) {
    const Glifo& g = glifos[i];
    SCOPED_TRACE(g.nombre + " " + Texto(g.entera));
    ASSERT_FALSE(std::isnan(g.angulo));
    // Drawn at 0.5 cm (the geometric mean of its sides), or no smaller than 70% of that.
    EXPECT_GE(std::sqrt((g.imagen.r - g.imagen.l) * (g.imagen.b - g.imagen.t)), 0.35 - 1e-3) << "too small to read";
    for (std::size_t j = i + 1; j < glifos.size(); ++j)
      EXPECT_FALSE(Cortan(g.entera, glifos[j].entera)) << "over " << glifos[j].nombre << " " << Texto(glifos[j].entera);
    for (const Caja& n : numeros) EXPECT_FALSE(Cortan(g.entera, n)) << "over the house number at " << Texto(n);
    EXPECT_GE(DistanciaMinima(g.entera), g.anillo.interior) << "crosses the inner circle";
    EXPECT_LE(DistanciaMaxima(g.entera), g.anillo.exterior) << "crosses the outer circle";

    const double desvio = std::fabs(Diferencia(AnguloDibujado(g.imagen), g.angulo));
    EXPECT_LE(desvio, maximo) << "drawn at " << AnguloDibujado(g.imagen) << "°, its body at " << g.angulo << "°";
    if (desvio > 1.0 && !UnidoASuGrado(d, g)) {
      ++faltan;
      sinSuLinea += " " + g.nombre + " (" + std::to_string(desvio) + "°)";
    }
    // Glyphs keep the zodiac order of their bodies along the ring.
    for (std::size_t j = 0; j < glifos.size(); ++j) {
      const Glifo& h = glifos[j];
      const double entreCuerpos = Diferencia(h.angulo, g.angulo);
      if (j == i || h.anillo.grado != g.anillo.grado || std::fabs(entreCuerpos) < 1e-6 || std::fabs(entreCuerpos) > 40)
        continue;
      EXPECT_GT(Diferencia(AnguloDibujado(h.imagen), AnguloDibujado(g.imagen)) * entreCuerpos, -1e-3)
          << h.nombre << " at " << h.angulo << "° drawn on the wrong side";
    }
    // The hover box is the picture, at 100 pixels per cm.
    ASSERT_NE(g.caja, nullptr);
    EXPECT_NEAR(g.caja->RectCaja.Left, g.imagen.l * 100, 1.0);
    EXPECT_NEAR(g.caja->RectCaja.Top, g.imagen.t * 100, 1.0);
    EXPECT_NEAR(g.caja->RectCaja.Right, g.imagen.r * 100, 1.0);
    EXPECT_NEAR(g.caja->RectCaja.Bottom, g.imagen.b * 100, 1.0);
  }
  EXPECT_EQ(faltan, 0) << "away from their degrees with no line:" << sinSuLinea;
}

class DisposicionGlifos : public ::testing::Test {
 protected:
  void SetUp() override {
    astro::ReiniciaConfig();
    informes::ReiniciaCacheSimbolos();
  }
  void TearDown() override {
    informes::ReiniciaCacheSimbolos();
    astro::ReiniciaConfig();
  }

  // Computes the chart, builds its wheel page for 1900 x 1900 pixels and reads its glyphs
  // against the drawing angle 180 - natal Ascendant + longitude of each body.
  std::vector<Glifo> Dibuja(astro::TCartaAstral carta, const astro::Efemeride& ef) {
    astro::CalculaCarta(carta, ef);
    calculada_ = carta;
    d_ = std::make_unique<doc::tDoc>();
    cajas_.clear();
    informes::DibujaRuedaEnDoc(*d_, carta, 1.0, informes::EscalaDocAPixeles(1900, 1900), cajas_);
    const double asc = carta.Calculos[astro::CNatal].Ascendente;
    std::map<std::string, double> natal, revolucion;
    for (int code = 1; code <= astro::kUltimoAstro; ++code) {
      const std::string nombre = astro::NombreAstro(code);
      natal[nombre] = 180 - asc + carta.Calculos[astro::CNatal].Astros[static_cast<std::size_t>(code)].Longitud;
      revolucion[nombre] = 180 - asc + carta.Calculos[astro::CRevol].Astros[static_cast<std::size_t>(code)].Longitud;
    }
    return LeeGlifos(*d_, cajas_, natal, revolucion, carta.Requisitos.RevolucionSolar);
  }

  // Ten bodies 1° apart from longitude `desde` (the Sun moving to give a return its moment;
  // Mercury, Mars, Saturn and Neptune going back), alone or with a 2001 return.
  std::vector<Glifo> DibujaDiezCuerpos(double desde, bool revolucion) {
    const int cuerpos[] = {ptSol,     ptLuna,    ptMercurio, ptVenus,   ptMarte,
                           ptJupiter, ptSaturno, ptUrano,    ptNeptuno, ptPluton};
    astro_test::TEfemerideFalsa ef;
    for (int j = 0; j < 10; ++j) {
      const int code = cuerpos[j];
      const double velocidad = code == astro::ptSol ? 360.0 / 365.25 : (j % 3 == 2 ? -0.002 : 0.0);
      ef.Pon(code, desde + j, velocidad);
    }
    astro::TCartaAstral carta = prueba::CartaRueda(
        {ptSol, ptLuna, ptMercurio, ptVenus, ptMarte, ptJupiter, ptSaturno, ptUrano, ptNeptuno, ptPluton});
    if (revolucion) {
      carta.Requisitos.RevolucionSolar = true;
      carta.Requisitos.AnyoRevolucion = 2001;
      carta.Datos.HoraYLugar[astro::CRevol] = carta.Datos.HoraYLugar[astro::CNatal];
    }
    return Dibuja(carta, ef);
  }

  std::unique_ptr<doc::tDoc> d_;
  TInfosImagen cajas_;
  astro::TCartaAstral calculada_;  // the chart drawn last, computed
};

// The bodies the first-run settings show on the wheel, with the mean nodes.
constexpr std::initializer_list<int> kCuerposPantalla = {ptSol,     ptLuna,    ptMercurio,  ptVenus,
                                                         ptMarte,   ptJupiter, ptSaturno,   ptUrano,
                                                         ptNeptuno, ptPluton,  ptNodoNorte, ptNodoSur};

astro::TCartaAstral CartaReal(int anyo, int mes, int dia, int hora, double latitud, double longitud, int revolucion = 0,
                              int minuto = 0, std::initializer_list<int> cuerpos = kCuerposPantalla) {
  astro::TCartaAstral carta = prueba::CartaRueda(cuerpos);
  astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  // Combined, not added: before 1899-12-30 the day count is negative.
  H.FechaHoraUTC = tk::CombinaFechaHora(tk::CreaFecha(dia, mes, anyo, 0), (hora * 60 + minuto) / 1440.0);
  H.FechaHoraOficial = H.FechaHoraUTC;
  H.Latitud = latitud;
  H.Longitud = longitud;
  if (revolucion) {
    carta.Requisitos.RevolucionSolar = true;
    carta.Requisitos.AnyoRevolucion = revolucion;
    carta.Datos.HoraYLugar[astro::CRevol] = H;
  }
  return carta;
}

// The charts the crowding was seen on: the February 1962 stellium (Sun, Moon, Mercury, Venus,
// Mars, Jupiter, Saturn and the South Node within 16° of Aquarius) at Madrid, alone and with
// the 2024 return around it, and Tokyo 2150 (Jupiter and Mars both at 26° Sagittarius).
TEST_F(DisposicionGlifos, CrowdedChartsOfTheRealSky) {
  struct Caso {
    const char* que;
    astro::TCartaAstral carta;
    std::size_t glifos;
    double maximo;
  };
  const Caso casos[] = {
      {"stellium 1962-02-05 00:00 UTC Madrid", CartaReal(1962, 2, 5, 0, 40.42, -3.70), 12, Tendido(8, 5.94)},
      {"Tokyo 2150-01-01 12:00 UTC", CartaReal(2150, 1, 1, 12, 35.68, 139.69), 12, Tendido(6, 5.94)},
      {"stellium with its 2024 return", CartaReal(1962, 2, 5, 0, 40.42, -3.70, 2024), 12 + 12, Tendido(8, 4.57)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const std::vector<Glifo> glifos = Dibuja(c.carta, astro::EfemerideReal());
    CompruebaGlifos(*d_, glifos, c.glifos, c.maximo);
  }
}

// Ten bodies within 10°, four of them retrograde (their labels carry an "R"), at several
// places of the wheel: on the Ascendant, on a house number (equal houses from 0° Aries put
// the numbers at 15° of each sign), at the top, the right and the diagonals; and the same in
// a solar-return wheel, where the natal ring is narrower and the return ring has its own
// house numbers.
TEST_F(DisposicionGlifos, TenBodiesWithinTenDegrees) {
  struct Caso {
    const char* que;
    double desde;  // longitude of the first body, degrees
    bool revolucion;
    double maximo;
  };
  const Caso casos[] = {
      {"on the Ascendant (drawing angle 175..184)", 355, false, Tendido(10, 5.94)},
      // All ten in one house and kept inside its 30º, on three tracks.
      {"over house 4's number (280..289)", 100, false, Tendido(10, 5.94)},
      {"at the bottom (265..274)", 85, false, Tendido(10, 5.94)},
      {"at the top (85..94)", 265, false, Tendido(10, 5.94)},
      {"at the right (355..4)", 175, false, Tendido(10, 5.94)},
      {"upper right diagonal (40..49)", 220, false, Tendido(10, 5.94)},
      {"lower left diagonal (220..229)", 40, false, Tendido(10, 5.94)},
      {"return wheel, at the bottom", 85, true, Tendido(10, 4.57)},
      // The Ascendant's arrowhead fills most of the narrow natal ring's houses 12 and 1: the
      // glyphs those cannot hold go on into house 2, the last a place further.
      {"return wheel, on the Ascendant", 355, true, Tendido(11, 4.57)},
      // Ten glyphs on three tracks of the narrow natal ring.
      {"return wheel, upper right diagonal", 220, true, Tendido(10, 4.57)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const std::vector<Glifo> glifos = DibujaDiezCuerpos(c.desde, c.revolucion);
    CompruebaGlifos(*d_, glifos, c.revolucion ? 20u : 10u, c.maximo);
  }
}

// The line from a body's degree to its glyph laid away passes by every other glyph, degree
// label and line, over the crowded wheels of the tests above; where ten glyphs fill a house
// on three tracks, the lines of a few of the innermost cross a glyph whichever way they run.
TEST_F(DisposicionGlifos, LinesToTheDegreesPassClearOfTheOtherGlyphs) {
  struct Caso {
    const char* que;
    astro::TCartaAstral carta;
  };
  const Caso reales[] = {
      {"stellium 1962-02-05 00:00 UTC Madrid", CartaReal(1962, 2, 5, 0, 40.42, -3.70)},
      {"Tokyo 2150-01-01 12:00 UTC", CartaReal(2150, 1, 1, 12, 35.68, 139.69)},
      {"stellium with its 2024 return", CartaReal(1962, 2, 5, 0, 40.42, -3.70, 2024)},
  };
  int cruces = 0;
  for (const Caso& c : reales) {
    SCOPED_TRACE(c.que);
    cruces += CompruebaLineas(*d_, Dibuja(c.carta, astro::EfemerideReal()));
  }
  struct CasoDiez {
    double desde;
    bool revolucion;
    int cruzan = 0;
  };
  const CasoDiez diez[] = {{355, false},    {100, false, 2}, {85, false}, {265, false}, {175, false},
                           {220, false, 1}, {40, false, 1},  {85, true},  {355, true},  {220, true}};
  for (const CasoDiez& c : diez) {
    SCOPED_TRACE("ten bodies from " + std::to_string(c.desde) + (c.revolucion ? " with a return" : ""));
    cruces += CompruebaLineas(*d_, DibujaDiezCuerpos(c.desde, c.revolucion), c.cruzan);
  }
  EXPECT_EQ(cruces, 0);
}

// The bodies the first run shows on the wheel: the planets and the true nodes.
constexpr std::initializer_list<int> kCuerposPrimeraEjecucion = {
    ptSol,     ptLuna,   ptMercurio,           ptVenus,           ptMarte, ptJupiter, ptSaturno, ptUrano,
    ptNeptuno, ptPluton, ptNodoNorteVerdadero, ptNodoSurVerdadero};

// The first run's bodies, as reportdemo and the main window draw them, at a minute.
astro::TCartaAstral CartaPrimeraEjecucion(int anyo, int mes, int dia, int hora, int minuto, double latitud,
                                          double longitud, int revolucion = 0) {
  return CartaReal(anyo, mes, dia, hora, latitud, longitud, revolucion, minuto, kCuerposPrimeraEjecucion);
}

// A straight line drawn across a ring, with half its pen's width (cm).
struct Trazo {
  Segmento s;
  double semigrosor;
  std::string que;
};

// The lines drawn across a ring: its twelve cusps from the inner to the outer circle (pen 0.03
// cm), and the Ascendant's and the Midheaven's axes (pen 0.06 cm) with the two sides of their
// arrowheads, from the outer circle at the axis to a third of the way in at 7.5º either side.
// `cuspides` are the drawing angles of the ring's cusps, cusp 1 first.
std::vector<Trazo> LineasDelAnillo(const std::vector<double>& cuspides, const Anillo& a) {
  const auto punto = [](double angulo, double radio) {
    return std::pair<double, double>{kCentro + radio * std::cos(angulo * kRad),
                                     kCentro - radio * std::sin(angulo * kRad)};
  };
  const auto segmento = [&](double a1, double r1, double a2, double r2) {
    const auto [x1, y1] = punto(a1, r1);
    const auto [x2, y2] = punto(a2, r2);
    return Segmento{x1, y1, x2, y2};
  };
  std::vector<Trazo> r;
  for (std::size_t k = 0; k < 12; ++k)
    r.push_back({segmento(cuspides[k], a.interior, cuspides[k], a.exterior), 0.015, "cusp " + std::to_string(k + 1)});
  const double punta = a.exterior - (a.exterior - a.interior) / 3;
  for (const auto& [eje, angulo] : {std::pair<std::string, double>{"ASC", cuspides[0]}, {"MC", cuspides[9]}}) {
    r.push_back({segmento(angulo, a.interior, angulo, a.exterior), 0.03, eje + " axis"});
    r.push_back({segmento(angulo + 180, a.interior, angulo + 180, a.exterior), 0.03, eje + " axis, other half"});
    for (const double lado : {7.5, -7.5})
      r.push_back({segmento(angulo, a.exterior, angulo + lado, punta), 0.03, eje + " arrowhead"});
  }
  return r;
}

// The sector of the house holding drawing angle `angulo`: its first cusp's angle and its width.
std::pair<double, double> Sector(const std::vector<double>& cuspides, double angulo) {
  for (std::size_t k = 0; k < 12; ++k) {
    const double ancho = astro::ReduceGrados(cuspides[(k + 1) % 12] - cuspides[k]);
    if (astro::ReduceGrados(angulo - cuspides[k]) < ancho) return {cuspides[k], ancho};
  }
  return {0, 0};
}

// Whether `anchoGrados` of a ring hold n glyphs: a glyph with its degree label needs 0.85 cm
// along its ring at full size, 0.75 cm drawn smaller in a crowded house, and every ring holds two
// tracks of them; a house holds its n glyphs when its arc, on the circle 0.9 of the way out its
// ring (where a glyph alone is drawn), is at least that for each glyph of the fuller track, and
// 0.3 cm more for its cusps' lines.
bool Caben(double anchoGrados, const Anillo& a, int n) {
  return anchoGrados * kRad * 0.9 * a.exterior >= 0.75 * ((n + 1) / 2) + 0.3;
}

// Whether `dentro` holds for a house beside `casa` (first cusp, width), or for the one past
// a house beside it too narrow for a glyph alone.
template <class Dentro>
bool DentroDeVecina(const std::vector<double>& cuspides, std::pair<double, double> casa, const Anillo& a,
                    const Dentro& dentro) {
  for (const bool antes : {true, false}) {
    std::pair<double, double> s = casa;
    for (int paso = 0; paso < 3; ++paso) {
      s = Sector(cuspides, antes ? s.first - 1e-6 : s.first + s.second + 1e-6);
      if (dentro(s)) return true;
      if (Caben(s.second, a, 1)) break;
    }
  }
  return false;
}

// A glyph its house cannot hold, allowed in the house next to it.
struct EnLaCasaVecina {
  std::string nombre;
  bool deRevolucion;
};

// Every glyph with its degree label clear of every line drawn across its ring, by more than
// the line's half width, and inside the sector of its body's house: the angle of each corner of
// its box lies between the house's two cusps, or for those of `sinSitio` in a house beside it.
// Returns how many glyphs fail.
int CompruebaLineasYCasas(const std::vector<Glifo>& glifos, const astro::TCartaAstral& carta,
                          const std::vector<EnLaCasaVecina>& sinSitio = {}) {
  const double asc = carta.Calculos[astro::CNatal].Ascendente;
  int fallos = 0;
  for (const Glifo& g : glifos) {
    SCOPED_TRACE(g.nombre + " " + Texto(g.entera));
    const bool deRevolucion = g.anillo.grado == kRevolucion.grado && g.anillo.exterior == kRevolucion.exterior;
    const astro::TCalculosCarta& c = carta.Calculos[deRevolucion ? astro::CRevol : astro::CNatal];
    std::vector<double> cuspides;
    for (int k = 1; k <= 12; ++k) cuspides.push_back(180 - asc + astro::Cuspide(c, k));
    bool bien = true;
    for (const Trazo& t : LineasDelAnillo(cuspides, g.anillo)) {
      const double h = t.semigrosor;
      if (Atraviesa(t.s, {g.entera.l - h, g.entera.t - h, g.entera.r + h, g.entera.b + h})) {
        ADD_FAILURE() << "on the " << t.que << " " << Texto(t.s);
        bien = false;
      }
    }
    const auto esta = [&](const std::vector<EnLaCasaVecina>& lista) {
      return std::any_of(lista.begin(), lista.end(), [&](const EnLaCasaVecina& v) {
        return v.nombre == g.nombre && v.deRevolucion == deRevolucion;
      });
    };
    const bool puedeSalir = esta(sinSitio);
    const auto [propio, anchoPropio] = Sector(cuspides, g.angulo);
    const auto dentro = [&](std::pair<double, double> casa) {
      for (const double x : {g.entera.l, g.entera.r})
        for (const double y : {g.entera.t, g.entera.b})
          if (astro::ReduceGrados(std::atan2(kCentro - y, x - kCentro) / kRad - casa.first) >= casa.second)
            return false;
      return true;
    };
    const bool enLaSuya = dentro({propio, anchoPropio});
    if (puedeSalir ? !enLaSuya && !DentroDeVecina(cuspides, {propio, anchoPropio}, g.anillo, dentro) : !enLaSuya) {
      ADD_FAILURE() << "outside its house " << propio << "º + " << anchoPropio << "º (its body at " << g.angulo << "º)";
      bien = false;
    }
    if (!bien) ++fallos;
  }
  return fallos;
}

// Cusp and axis lines are obstacles of the layout and each glyph stays in its own house, over
// the wheels the faults were seen on (the first run's bodies, as reportdemo and the main window
// draw them) and crowded skies of high latitudes north and south: Oslo 2025 (cusp 11 through
// Jupiter), the Porphyry houses of 1788 at 70.66N (cusp 3 through the South Node), the main
// window's Madrid 1984 (the Midheaven's arrow through the North Node, cusp 9 through Saturn)
// and the same moment at Washington, where an English first run shows it (two glyphs under the
// Ascendant's arrowhead), the 1962 stellium (the IC through Saturn's degree) and its 2031
// return (the return's axis through the return Sun and Mars), Tokyo 2205 (Mercury, in house
// 10, drawn on the Midheaven's arrow in house 9).
TEST_F(DisposicionGlifos, GlyphsStayOffTheLinesInsideTheirHouses) {
  const auto carta = [](auto... a) { return CartaPrimeraEjecucion(a...); };
  struct Caso {
    const char* que;
    astro::TCartaAstral carta;
    // Glyphs whose line to the degree crosses another glyph whichever way it runs.
    int cruzan = 0;
  };
  // The stellium's house 4 (276º-309º of the drawing) in the narrow natal ring of a return
  // wheel holds its six glyphs with their labels drawn smaller, the Moon's too.
  const Caso casos[] = {
      {"Oslo 2025-03-21 13:12 UTC", carta(2025, 3, 21, 13, 12, 59.91, 10.75)},
      {"1788-12-01 11:11 UTC at 70.66N 23.68E", carta(1788, 12, 1, 11, 11, 70.66, 23.68), 1},
      {"Madrid 1984-07-09 21:05 UTC", carta(1984, 7, 9, 21, 5, 40.4168, -3.7038)},
      {"Washington 1984-07-09 21:05 UTC", carta(1984, 7, 9, 21, 5, 38.895, -77.0367)},
      {"stellium 1962-02-05 00:00 UTC Madrid", carta(1962, 2, 5, 0, 0, 40.42, -3.70)},
      {"stellium with its 2031 return", carta(1962, 2, 5, 0, 0, 40.42, -3.70, 2031)},
      {"Tokyo 2205-07-25 01:12 UTC", carta(2205, 7, 25, 1, 12, 35.68, 139.69)},
      {"stellium with its 2024 return", carta(1962, 2, 5, 0, 0, 40.42, -3.70, 2024)},
      {"Tokyo 2150-01-01 12:00 UTC", carta(2150, 1, 1, 12, 0, 35.68, 139.69)},
      {"Tromsø 2005-06-21 03:13 UTC (Porphyry)", carta(2005, 6, 21, 3, 13, 69.65, 18.96)},
      {"Tromsø 1990-06-21 15:00 UTC with its 2026 return", carta(1990, 6, 21, 15, 0, 69.65, 18.96, 2026), 1},
      {"Reykjavik 2001-12-21 08:00 UTC", carta(2001, 12, 21, 8, 0, 64.15, -21.94)},
      {"Arkhangelsk 1812-06-24 02:30 UTC", carta(1812, 6, 24, 2, 30, 64.54, 40.54)},
      {"Ushuaia 1978-01-14 16:00 UTC", carta(1978, 1, 14, 16, 0, -54.80, -68.30)},
      {"South Georgia 2093-07-02 05:40 UTC", carta(2093, 7, 2, 5, 40, -54.28, -36.50)},
  };
  int fallos = 0, cruces = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const std::vector<Glifo> glifos = Dibuja(c.carta, astro::EfemerideReal());
    const std::size_t cuantos = c.carta.Requisitos.RevolucionSolar ? 24 : 12;
    CompruebaGlifos(*d_, glifos, cuantos, Tendido(12, 4.57));
    fallos += CompruebaLineasYCasas(glifos, calculada_);
    cruces += CompruebaLineas(*d_, glifos, c.cruzan);
  }
  EXPECT_EQ(fallos, 0);
  EXPECT_EQ(cruces, 0);
}

// The glyphs whose house cannot hold them all (see Caben).
std::vector<EnLaCasaVecina> SinSitioEnSuCasa(const std::vector<Glifo>& glifos, const astro::TCartaAstral& carta) {
  const double asc = carta.Calculos[astro::CNatal].Ascendente;
  std::map<std::pair<bool, double>, int> enCasa;
  const auto clave = [&](const Glifo& g) {
    const bool deRevolucion = g.anillo.grado == kRevolucion.grado && g.anillo.exterior == kRevolucion.exterior;
    const astro::TCalculosCarta& c = carta.Calculos[deRevolucion ? astro::CRevol : astro::CNatal];
    std::vector<double> cuspides;
    for (int k = 1; k <= 12; ++k) cuspides.push_back(180 - asc + astro::Cuspide(c, k));
    const auto [desde, ancho] = Sector(cuspides, g.angulo);
    return std::tuple{deRevolucion, astro::ReduceGrados(desde), ancho};
  };
  for (const Glifo& g : glifos) {
    const auto [r, desde, ancho] = clave(g);
    ++enCasa[{r, desde}];
  }
  std::vector<EnLaCasaVecina> r;
  for (const Glifo& g : glifos) {
    const auto [deRevolucion, desde, ancho] = clave(g);
    if (!Caben(ancho, g.anillo, enCasa[{deRevolucion, desde}])) r.push_back({g.nombre, deRevolucion});
  }
  return r;
}

// Every house number clear of every line drawn across its ring, by more than the line's half
// width, and of the other numbers. The natal numbers come first, then
// the return's. Returns how many numbers fail.
int CompruebaNumeros(const doc::tDoc& d, const astro::TCartaAstral& carta) {
  const std::vector<Caja> numeros = NumerosDeCasa(d);
  const double asc = carta.Calculos[astro::CNatal].Ascendente;
  const bool revolucion = carta.Requisitos.RevolucionSolar;
  int fallos = 0;
  for (std::size_t i = 0; i < numeros.size(); ++i) {
    const Caja& n = numeros[i];
    const bool deRevolucion = i >= 12;
    SCOPED_TRACE((deRevolucion ? "return house number " : "house number ") + std::to_string(i % 12 + 1) + " " +
                 Texto(n));
    const Anillo a = deRevolucion ? kRevolucion : revolucion ? kNatalConRevolucion : kNatal;
    const astro::TCalculosCarta& c = carta.Calculos[deRevolucion ? astro::CRevol : astro::CNatal];
    std::vector<double> cuspides;
    for (int k = 1; k <= 12; ++k) cuspides.push_back(180 - asc + astro::Cuspide(c, k));
    bool bien = true;
    for (const Trazo& t : LineasDelAnillo(cuspides, a)) {
      const double h = t.semigrosor;
      if (Atraviesa(t.s, {n.l - h, n.t - h, n.r + h, n.b + h})) {
        ADD_FAILURE() << "on the " << t.que << " " << Texto(t.s);
        bien = false;
      }
    }
    for (std::size_t j = 0; j < numeros.size(); ++j)
      if (j != i && Cortan(n, numeros[j])) {
        ADD_FAILURE() << "over the number at " << Texto(numeros[j]);
        bien = false;
      }
    if (!bien) ++fallos;
  }
  return fallos;
}

// A glyph drawn more than a degree from its body always has its leader, even where that line
// must cross another glyph: Kolkata 1990-01-24 20:01 UTC, the Moon drawn 6.8º from its degree
// among the crowded glyphs around it.
TEST_F(DisposicionGlifos, AGlyphAwayFromItsDegreeAlwaysHasItsLeader) {
  const std::vector<Glifo> glifos =
      Dibuja(CartaReal(1990, 1, 24, 20, 22.57, 88.36, 0, 1, kCuerposPrimeraEjecucion), astro::EfemerideReal());
  CompruebaGlifos(*d_, glifos, 12, Tendido(12, 5.94));
}

// Narrow houses of high latitudes, where cusps crowd beside the axes: the glyphs off the
// cusps and the arrowheads, the house numbers off the lines and apart. Antarctica 1911 at
// 67.6S (Uranus on the cusp-2 line and the Ascendant's arrowhead, the "1" and "7" struck by
// their cusps), 1910 at 77.47N with its 1945 return (the return Moon), Bodø 1933 with its
// 2048 return (the return's Midheaven 1.6º from its Ascendant: "10", "11" and "12" stacked).
// In the 1910 wheel the natal house 12, 14.5º under the Ascendant's arrowhead and beside its
// number, holds Jupiter and the Moon drawn smaller.
TEST_F(DisposicionGlifos, NarrowHousesKeepGlyphsAndNumbersOffTheLines) {
  const auto carta = [](auto... a) { return CartaPrimeraEjecucion(a...); };
  struct Caso {
    const char* que;
    astro::TCartaAstral carta;
  };
  const Caso casos[] = {
      {"1911-02-28 18:11 UTC at 67.6S 62.87E", carta(1911, 2, 28, 18, 11, -67.6, 62.87)},
      {"1910-02-27 05:03 UTC at 77.47N 69.23W with its 1945 return", carta(1910, 2, 27, 5, 3, 77.47, -69.23, 1945)},
      {"Bodø 1933-01-21 12:00 UTC with its 2048 return", carta(1933, 1, 21, 12, 0, 67.28, 14.40, 2048)},
  };
  int fallos = 0, numeros = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const std::vector<Glifo> glifos = Dibuja(c.carta, astro::EfemerideReal());
    CompruebaGlifos(*d_, glifos, c.carta.Requisitos.RevolucionSolar ? 24 : 12, Tendido(12, 4.57));
    fallos += CompruebaLineasYCasas(glifos, calculada_, SinSitioEnSuCasa(glifos, calculada_));
    numeros += CompruebaNumeros(*d_, calculada_);
  }
  EXPECT_EQ(fallos, 0);
  EXPECT_EQ(numeros, 0);
}

// Crowded houses of solar-return wheels, whose glyphs the fixed track patterns could not lay
// in the narrow natal ring: four wheels of the random sample; four glyphs in a 20º house
// (Barcelona, the Sun 16º59' Taurus before cusp 6) and five in a 22º one (Sevilla, the Sun,
// Mercury, Neptune, Uranus and Saturn in house 10), drawn smaller to fit. Every glyph is drawn
// inside its own house.
TEST_F(DisposicionGlifos, CrowdedReturnHousesKeepTheirGlyphs) {
  const auto carta = [](auto... a) { return CartaPrimeraEjecucion(a...); };
  struct Caso {
    const char* que;
    astro::TCartaAstral carta;
  };
  const Caso casos[] = {
      {"1929-12-26 07:21 UTC at 5.94N 2.40E with its 1948 return", carta(1929, 12, 26, 7, 21, 5.94, 2.40, 1948)},
      {"1945-06-20 11:29 UTC at 2.01N 28.58E with its 1950 return", carta(1945, 6, 20, 11, 29, 2.01, 28.58, 1950)},
      {"1947-06-16 13:21 UTC at 2.91S 64.20W with its 1975 return", carta(1947, 6, 16, 13, 21, -2.91, -64.20, 1975)},
      {"2061-12-12 19:04 UTC at 8.48N 167.35W with its 2085 return", carta(2061, 12, 12, 19, 4, 8.48, -167.35, 2085)},
      {"Barcelona 1986-05-07 20:37 UTC with its 2046 return", carta(1986, 5, 7, 20, 37, 41.39, 2.17, 2046)},
      {"Sevilla 1988-12-18 12:02 UTC with its 2029 return", carta(1988, 12, 18, 12, 2, 37.39, -5.98, 2029)},
  };
  int fallos = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const std::vector<Glifo> glifos = Dibuja(c.carta, astro::EfemerideReal());
    CompruebaGlifos(*d_, glifos, 24, Tendido(12, 4.57));
    fallos += CompruebaLineasYCasas(glifos, calculada_);
  }
  EXPECT_EQ(fallos, 0);
}

// Wheels as the first run draws them at random moments of 1900–2097 and places at 34ºS–60ºN,
// one in three with a return ring, in six batches of 50 (enough to show a fault of one wheel
// in a hundred): every glyph clear of the others, of the lines and the house numbers, in its
// house unless its house cannot hold its glyphs, in the zodiac order of its body, joined to
// its degree when drawn more than 1º away; every house number off the lines. A failing wheel
// is named with the reportdemo arguments that draw it.
class MuestraRuedas : public DisposicionGlifos, public ::testing::WithParamInterface<int> {};

TEST_P(MuestraRuedas, RandomWheelsKeepEveryGlyphInItsHouse) {
  constexpr int kRuedas = 50;
  std::mt19937 azar(7919u * static_cast<unsigned>(GetParam() + 1));
  const auto entero = [&](int desde, int hasta) { return desde + static_cast<int>(azar() % (hasta - desde + 1)); };
  const auto real = [&](double desde, double hasta) { return desde + (hasta - desde) * (azar() / 4294967296.0); };
  const ::testing::TestResult& resultado = *::testing::UnitTest::GetInstance()->current_test_info()->result();
  std::string malas;
  for (int i = 0; i < kRuedas; ++i) {
    const int anyo = entero(1900, 2097), mes = entero(1, 12), dia = entero(1, 28), hora = entero(0, 23),
              minuto = entero(0, 59);
    const double latitud = std::nearbyint(real(-34, 60) * 100) / 100;
    const double longitud = std::nearbyint(real(-180, 180) * 100) / 100;
    const int revolucion = (GetParam() * kRuedas + i) % 3 == 0 ? anyo + entero(1, 60) : 0;
    char linea[160];
    std::snprintf(linea, sizeof linea, "wheel --utc %04d-%02d-%02dT%02d:%02d --lat %.2f --lon %.2f", anyo, mes, dia,
                  hora, minuto, latitud, longitud);
    std::string que = linea;
    if (revolucion) que += " --return " + std::to_string(revolucion);
    SCOPED_TRACE(que);
    const int antes = resultado.total_part_count();
    const std::vector<Glifo> glifos =
        Dibuja(CartaReal(anyo, mes, dia, hora, latitud, longitud, revolucion, minuto, kCuerposPrimeraEjecucion),
               astro::EfemerideReal());
    CompruebaGlifos(*d_, glifos, revolucion ? 24 : 12, Tendido(12, 4.57));
    CompruebaLineasYCasas(glifos, calculada_, SinSitioEnSuCasa(glifos, calculada_));
    CompruebaNumeros(*d_, calculada_);
    if (resultado.total_part_count() > antes) malas += "\n  " + que;
  }
  EXPECT_TRUE(malas.empty()) << "wheels with a glyph or a number out of place:" << malas;
}

INSTANTIATE_TEST_SUITE_P(Tandas, MuestraRuedas, ::testing::Range(0, 6));

// A body a few tenths of a degree from an axis: its glyph is drawn beside the axis' line and
// arrowhead, on the side of its own house, not across them. Ascendant 0º Aries with equal
// houses: Mercury 0.3º Aries just inside house 1, Venus 29.7º Sagittarius at the end of house
// 9 under the Midheaven, Mars 0.2º Cancer past the IC in house 4, the Sun 29.8º Virgo before
// the Descendant in house 6.
TEST_F(DisposicionGlifos, AGlyphOnAnAxisStaysInItsOwnHouse) {
  astro_test::TEfemerideFalsa ef;
  ef.Pon(astro::ptMercurio, 0.3);
  ef.Pon(astro::ptVenus, 269.7);
  ef.Pon(astro::ptMarte, 90.2);
  ef.Pon(astro::ptSol, 179.8);
  for (const bool revolucion : {false, true}) {
    SCOPED_TRACE(revolucion ? "with a return" : "natal");
    astro::TCartaAstral carta = prueba::CartaRueda({ptSol, ptMercurio, ptVenus, ptMarte});
    if (revolucion) {
      carta.Requisitos.RevolucionSolar = true;
      carta.Requisitos.AnyoRevolucion = 2001;
      carta.Datos.HoraYLugar[astro::CRevol] = carta.Datos.HoraYLugar[astro::CNatal];
    }
    const std::vector<Glifo> glifos = Dibuja(carta, ef);
    CompruebaGlifos(*d_, glifos, revolucion ? 8u : 4u, Tendido(3, revolucion ? 4.57 : 5.94));
    EXPECT_EQ(CompruebaLineasYCasas(glifos, calculada_), 0);
  }
}

// The separation rule worked by hand for two glyphs of 0.5 x 0.5 cm (gw = gh = g = 0.5).
TEST(SeparaSimbolos, MovesCrowdedGlyphsByTheRule) {
  struct Caso {
    const char* que;
    int a, b;
    double bx, by;   // b's centre; a sits at (5, 5)
    double anguloB;  // b's drawing angle
    double ax2, ay2, bx2, by2;
  };
  const Caso casos[] = {
      // m = 0 <= 0.7 N, N = 1.25 g = 0.625: b moves towards the centre along its angle.
      {"same place, angle 90", 1, 2, 5, 5, 90, 5, 5, 5, 5.625},
      {"same place, angle 0", 1, 2, 5, 5, 0, 5, 5, 4.375, 5},
      // dx = 0.5 > 0.8 gw: N = 1.5 gw = 0.75; m = 0.5 <= 0.525: b inwards.
      {"side by side, close", 1, 2, 5.5, 5, 180, 5, 5, 6.25, 5},
      // dx = 0.6: 0.525 < m < 0.7125: each moves 0.6 x 0.75 / 1.2 = 0.375 apart.
      {"side by side, between", 1, 2, 5.6, 5, 180, 4.625, 5, 5.975, 5},
      // dx = 0.72 >= 0.95 N: nothing.
      {"side by side, far enough", 1, 2, 5.72, 5, 180, 5, 5, 5.72, 5},
      // dy = 0.45 > 0.8 gh: N = gh = 0.5; 0.35 < m < 0.475: each moves 0.25.
      {"one above the other", 1, 2, 5, 5.45, 180, 5, 4.75, 5, 5.7},
      // m = 0.8 > 1.5 g = 0.75: nothing.
      {"apart", 1, 2, 5, 5.8, 180, 5, 5, 5, 5.8},
      // The Ascendant and the Midheaven never move anything, nor are moved.
      {"Ascendente", astro::ptAscendente, 2, 5, 5, 90, 5, 5, 5, 5},
      {"Medio Cielo", 1, astro::ptMedioCielo, 5, 5, 90, 5, 5, 5, 5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    informes::TPosicionesSimbolos pos{};
    astro::TCalculosCarta calculos;
    calculos.Astros[static_cast<std::size_t>(c.b)].AnguloRueda = c.anguloB;
    pos[static_cast<std::size_t>(c.a)] = {true, c.a, 5, 5, 0.5, 0.5};
    pos[static_cast<std::size_t>(c.b)] = {true, c.b, c.bx, c.by, 0.5, 0.5};
    informes::SeparaSimbolos(pos, calculos, c.a, c.b);
    const auto& a = pos[static_cast<std::size_t>(c.a)];
    const auto& b = pos[static_cast<std::size_t>(c.b)];
    EXPECT_NEAR(a.X, c.ax2, 1e-9);
    EXPECT_NEAR(a.Y, c.ay2, 1e-9);
    EXPECT_NEAR(b.X, c.bx2, 1e-9);
    EXPECT_NEAR(b.Y, c.by2, 1e-9);
  }
}

// A band without houses (its glyphs free to go round the whole ring) too narrow for a glyph:
// five glyphs of 0.5 x 0.5 cm at one angle are still spread apart, none left over another.
TEST(DistribuyeSimbolos, ABandWithoutHousesStillSpreadsGlyphsItCannotHold) {
  const int codes[] = {ptSol, ptLuna, ptMercurio, ptVenus, ptMarte};
  informes::TPosicionesSimbolos pos{};
  astro::TCalculosCarta calculos;
  for (const int code : codes) {
    calculos.Astros[static_cast<std::size_t>(code)].AnguloRueda = 90;
    informes::TPosSimbolo& p = pos[static_cast<std::size_t>(code)];
    p = {true, code, 9.5, 3.0, 0.5, 0.5};
    p.CajaIzq = p.CajaArriba = -0.25;
    p.CajaDer = p.CajaAbajo = 0.25;
  }
  // 0.3 cm between its circles: no 0.5 cm box fits.
  const informes::TBandaSimbolos banda{6.0, 6.3, 6.3, {}, {}, {}};
  informes::DistribuyeSimbolos(pos, informes::GeometriaRueda(1.0, false), calculos, banda, 6.6);
  for (std::size_t i = 0; i < std::size(codes); ++i)
    for (std::size_t j = i + 1; j < std::size(codes); ++j) {
      const informes::TPosSimbolo& a = pos[static_cast<std::size_t>(codes[i])];
      const informes::TPosSimbolo& b = pos[static_cast<std::size_t>(codes[j])];
      EXPECT_TRUE(std::fabs(a.X - b.X) >= 0.5 || std::fabs(a.Y - b.Y) >= 0.5)
          << astro::NombreAstro(codes[i]) << " at (" << a.X << ", " << a.Y << ") over " << astro::NombreAstro(codes[j])
          << " at (" << b.X << ", " << b.Y << ")";
    }
}

}  // namespace
