#include "reports/wheel_glyph_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "astro/angles.h"
#include "astro/chart_points.h"

namespace informes {

namespace {

constexpr double kRadianesPorGrado = std::numbers::pi / 180.0;
// Clearance between two glyph boxes, and between a box and a circle or a house number, cm.
constexpr double kHolgura = 0.05;
// Between two glyphs of one track with a track further in: room for the line of the glyph
// in between, cm.
constexpr double kHuecoLinea = 0.15;
// Search steps: cm along a radius, degrees along a circle.
constexpr double kPasoRadial = 0.01;
constexpr double kPasoAngular = 0.1;
// A glyph further than this from its body's angle (degrees) gets a line to its degree.
constexpr double kToleranciaAngulo = 1.0;
// That line stops this short of the glyph's box, cm.
constexpr double kMargenLinea = 0.03;
// Width of the lane kept free along the degree circle of a crowded band, where the lines run
// from the degrees to the angles of their glyphs, cm; they follow it in steps of at most
// kPasoCarril degrees.
constexpr double kCarril = 0.15;
constexpr double kPasoCarril = 2.0;
// Where a line can leave the lane: fractions of the angle its glyph's box spans.
constexpr double kFraccionesCodo[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
constexpr int kMaxPistas = 4;
// Rounds of measuring and laying a group again.
constexpr int kMaxVueltas = 40;
// A group stays on one track unless that moves a glyph further than this many glyphs' room.
// A line from a degree through another glyph weighs as much as this many degrees of shift.
constexpr double kSitiosEnUnaPista = 2.0;
constexpr double kPuntosCruce = 1000;
constexpr double kPuntosSolape = 1e6;

struct Rect {
  double l = 0, t = 0, r = 0, b = 0;
};

struct Punto {
  double x = 0, y = 0;
};

bool EsEje(int code) { return code == astro::ptAscendente || code == astro::ptMedioCielo; }
bool Dibujado(const TPosSimbolo& p) { return p.Colocado && !EsEje(p.Astro); }

Punto EnRueda(const TGeometriaRueda& g, double angulo, double radio) {
  const double a = angulo * kRadianesPorGrado;
  return {g.CX + radio * std::cos(a), g.CY - radio * std::sin(a)};
}

Rect CajaEn(const TPosSimbolo& p, Punto c) {
  return {c.x + p.CajaIzq, c.y + p.CajaArriba, c.x + p.CajaDer, c.y + p.CajaAbajo};
}

bool Solapan(const Rect& a, const Rect& b, double holgura) {
  return a.l < b.r + holgura && b.l < a.r + holgura && a.t < b.b + holgura && b.t < a.b + holgura;
}

double DistanciaMinima(const Rect& c, const TGeometriaRueda& g) {
  const double dx = std::max({c.l - g.CX, 0.0, g.CX - c.r});
  const double dy = std::max({c.t - g.CY, 0.0, g.CY - c.b});
  return std::hypot(dx, dy);
}

double DistanciaMaxima(const Rect& c, const TGeometriaRueda& g) {
  return std::hypot(std::max(std::fabs(c.l - g.CX), std::fabs(c.r - g.CX)),
                    std::max(std::fabs(c.t - g.CY), std::fabs(c.b - g.CY)));
}

bool CabeEnBanda(const Rect& c, const TGeometriaRueda& g, const TBandaSimbolos& banda, double holgura) {
  if (DistanciaMinima(c, g) < banda.Interior + holgura || DistanciaMaxima(c, g) > banda.Exterior - holgura)
    return false;
  return std::none_of(banda.Obstaculos.begin(), banda.Obstaculos.end(), [&](const doc::tCajaCm& o) {
    return Solapan(c, {o.Left, o.Top, o.Right, o.Bottom}, holgura);
  });
}

// The radial step that keeps two boxes of up to ancho x alto more than the clearance apart
// when both lie at angle θ.
double PasoEntrePistas(double ancho, double alto, double theta) {
  const double c = std::fabs(std::cos(theta * kRadianesPorGrado)), s = std::fabs(std::sin(theta * kRadianesPorGrado));
  const double porAncho = c > 1e-6 ? (ancho + 2 * kHolgura) / c : 1e9;
  const double porAlto = s > 1e-6 ? (alto + 2 * kHolgura) / s : 1e9;
  return std::min(porAncho, porAlto);
}

// The radii of the tracks a glyph can take at angle θ, outermost first: the largest radius
// up to `tope` at which its box fits the band, then each next one at least `paso` further in.
std::vector<double> Pistas(const TPosSimbolo& p, double theta, double tope, double paso, const TGeometriaRueda& g,
                           const TBandaSimbolos& banda) {
  std::vector<double> radios;
  double rho = tope;
  while (rho > banda.Interior && static_cast<int>(radios.size()) < kMaxPistas) {
    if (CabeEnBanda(CajaEn(p, EnRueda(g, theta, rho)), g, banda, kHolgura)) {
      radios.push_back(rho);
      rho -= paso;
    } else {
      rho -= kPasoRadial;
    }
  }
  return radios;
}

// The least angle (degrees) from glyph i at θ and radius rhoI on to glyph j at radius rhoJ
// at which their boxes keep `holgura` apart.
double Separacion(const TPosSimbolo& i, const TPosSimbolo& j, double theta, double rhoI, double rhoJ, double holgura,
                  const TGeometriaRueda& g) {
  const Rect ci = CajaEn(i, EnRueda(g, theta, rhoI));
  for (double d = 0; d < 180; d += kPasoAngular)
    if (!Solapan(ci, CajaEn(j, EnRueda(g, theta + d, rhoJ)), holgura)) return d;
  return 180;
}

// The non-decreasing sequence nearest to `b` in least squares (pool adjacent violators);
// `grupo` receives the pool of each value.
std::vector<double> Isotonica(const std::vector<double>& b, std::vector<int>& grupo) {
  struct Pool {
    double suma;
    int n;
    double Media() const { return suma / n; }
  };
  std::vector<Pool> pools;
  for (double v : b) {
    pools.push_back({v, 1});
    while (pools.size() > 1 && pools[pools.size() - 2].Media() > pools.back().Media()) {
      pools[pools.size() - 2].suma += pools.back().suma;
      pools[pools.size() - 2].n += pools.back().n;
      pools.pop_back();
    }
  }
  std::vector<double> r;
  grupo.clear();
  for (std::size_t k = 0; k < pools.size(); ++k)
    for (int i = 0; i < pools[k].n; ++i) {
      r.push_back(pools[k].Media());
      grupo.push_back(static_cast<int>(k));
    }
  return r;
}

// One drawn glyph in the layout.
struct TMiembro {
  TPosSimbolo* p = nullptr;
  double a = 0;      // its body's angle, unwrapped so the sequence grows
  double tope = 0;   // the radius PosicionaSimboloAstro gives it
  double theta = 0;  // the angle it is laid at
  double rho = 0;    // the radius it is laid at
};

// How the members of a crowded group share k tracks: in turn from the first, from the second,
// in turn from both ends towards the middle, or the ends outermost and the middle innermost
// (an arch, so the lines from the degrees to the inner glyphs pass between the outer ones).
enum class TPatron { EnTurno, EnTurnoDesfasado, DesdeLosExtremos, Arco };
constexpr TPatron kPatrones[] = {TPatron::EnTurno, TPatron::EnTurnoDesfasado, TPatron::DesdeLosExtremos, TPatron::Arco};

std::vector<int> PistasDelPatron(std::size_t n, int k, TPatron patron) {
  std::vector<int> t(n, 0);
  const auto k_ = static_cast<std::size_t>(k);
  switch (patron) {
    case TPatron::EnTurno:
      for (std::size_t j = 0; j < n; ++j) t[j] = static_cast<int>(j % k_);
      return t;
    case TPatron::EnTurnoDesfasado:
      for (std::size_t j = 0; j < n; ++j) t[j] = static_cast<int>((j + 1) % k_);
      return t;
    case TPatron::DesdeLosExtremos:
      for (std::size_t j = 0; j < n; ++j) t[j] = static_cast<int>(std::min(j, n - 1 - j) % k_);
      return t;
    case TPatron::Arco: break;
  }
  std::vector<std::size_t> orden(n);
  for (std::size_t j = 0; j < n; ++j) orden[j] = j;
  const double medio = (static_cast<double>(n) - 1) / 2;
  std::stable_sort(orden.begin(), orden.end(), [&](std::size_t x, std::size_t y) {
    return std::fabs(static_cast<double>(x) - medio) > std::fabs(static_cast<double>(y) - medio);
  });
  const std::size_t base = n / static_cast<std::size_t>(k), resto = n % static_cast<std::size_t>(k);
  std::size_t i = 0;
  for (int pista = 0; pista < k; ++pista) {
    const std::size_t cuantos = base + (static_cast<std::size_t>(pista) < resto ? 1 : 0);
    for (std::size_t c = 0; c < cuantos && i < n; ++c) t[orden[i++]] = pista;
  }
  return t;
}

// The point where the segment from `desde` to `hacia` enters box `c` (`hacia` itself when it
// never does).
Punto Entrada(Punto desde, Punto hacia, const Rect& c) {
  double t0 = 0;
  const double d[2] = {hacia.x - desde.x, hacia.y - desde.y};
  const double p[2] = {desde.x, desde.y}, menor[2] = {c.l, c.t}, mayor[2] = {c.r, c.b};
  for (int e = 0; e < 2; ++e) {
    if (std::fabs(d[e]) < 1e-12) continue;
    const double t1 = (menor[e] - p[e]) / d[e], t2 = (mayor[e] - p[e]) / d[e];
    t0 = std::max(t0, std::min(t1, t2));
  }
  t0 = std::min(t0, 1.0);
  return {desde.x + t0 * d[0], desde.y + t0 * d[1]};
}

// Whether the segment a-b passes through box c.
bool Cruza(Punto a, Punto b, const Rect& c) {
  double t0 = 0, t1 = 1;
  const double d[2] = {b.x - a.x, b.y - a.y};
  const double p[2] = {a.x, a.y}, menor[2] = {c.l, c.t}, mayor[2] = {c.r, c.b};
  for (int e = 0; e < 2; ++e) {
    if (std::fabs(d[e]) < 1e-12) {
      if (p[e] <= menor[e] || p[e] >= mayor[e]) return false;
      continue;
    }
    double s1 = (menor[e] - p[e]) / d[e], s2 = (mayor[e] - p[e]) / d[e];
    if (s1 > s2) std::swap(s1, s2);
    t0 = std::max(t0, s1);
    t1 = std::min(t1, s2);
    if (t0 >= t1) return false;
  }
  return true;
}

Rect CajaLinea(const TPosSimbolo& p, Punto centro) {
  const Rect c = CajaEn(p, centro);
  return {c.l - kMargenLinea, c.t - kMargenLinea, c.r + kMargenLinea, c.b + kMargenLinea};
}

// The line from a body's exact degree (drawing angle `a` on circle `radioGrado`) straight
// towards its glyph centred on `centro`, stopping short of the glyph's box.
std::vector<Punto> LineaGrado(const TPosSimbolo& p, Punto centro, double a, double radioGrado,
                              const TGeometriaRueda& g) {
  const Punto grado = EnRueda(g, a, radioGrado);
  return {grado, Entrada(grado, centro, CajaLinea(p, centro))};
}

// The same line bent: from the degree along the lane to angle `codo` on circle `radioCodo`
// (a spiral in short chords, so lines of neighbours in longitude order never cross), then
// along that radius to just short of the box.
std::vector<Punto> LineaConCodo(const TPosSimbolo& p, Punto centro, double a, double radioGrado, double codo,
                                double radioCodo, const TGeometriaRueda& g) {
  const double giro = std::remainder(codo - a, 360.0);
  const int pasos = std::max(1, static_cast<int>(std::ceil(std::fabs(giro) / kPasoCarril)));
  std::vector<Punto> r;
  for (int k = 0; k <= pasos; ++k) {
    const double f = static_cast<double>(k) / pasos;
    r.push_back(EnRueda(g, a + f * giro, radioGrado + f * (radioCodo - radioGrado)));
  }
  const double radioCentro = std::hypot(centro.x - g.CX, centro.y - g.CY);
  const Punto hacia = EnRueda(g, codo, radioCentro < radioCodo ? 0 : 2 * radioCentro);
  const Punto fin = Entrada(r.back(), hacia, CajaLinea(p, centro));
  if (std::hypot(fin.x - r.back().x, fin.y - r.back().y) > 1e-3) r.push_back(fin);
  return r;
}

// The layout of one set of glyphs in its band.
class TDisposicion {
 public:
  TDisposicion(std::vector<TMiembro>& m, const TGeometriaRueda& g, const TBandaSimbolos& banda, double radioCodo)
      : m_(m), g_(g), banda_(banda), radioCodo_(radioCodo) {
    // The room one box needs beside another of the set: the largest reach on each side.
    double izquierda = 0, derecha = 0, arriba = 0, abajo = 0;
    for (const TMiembro& x : m_) {
      izquierda = std::max(izquierda, -x.p->CajaIzq);
      derecha = std::max(derecha, x.p->CajaDer);
      arriba = std::max(arriba, -x.p->CajaArriba);
      abajo = std::max(abajo, x.p->CajaAbajo);
    }
    ancho_ = izquierda + derecha;
    alto_ = arriba + abajo;
  }

  // Every glyph on the outer track, spread along it just as far as keeps them apart. The
  // gaps are measured where the last round laid the glyphs (a glyph's room changes with its
  // angle) and only grow, so the rounds end.
  std::vector<int> UnaPista() {
    const std::size_t n = m_.size();
    std::vector<int> grupo(n, 0);
    std::vector<double> gap(n, 0);
    for (int vuelta = 0; vuelta < kMaxVueltas; ++vuelta) {
      for (std::size_t q = 0; q < n; ++q) m_[q].rho = Radio(q, m_[q].tope, 0);
      bool cambio = false;
      for (std::size_t q = 0; q + 1 < n; ++q) {
        const double s = Separacion(*m_[q].p, *m_[q + 1].p, m_[q].theta, m_[q].rho, m_[q + 1].rho, kHolgura, g_);
        if (s > gap[q] + 1e-9) {
          gap[q] = s;
          cambio = true;
        }
      }
      if (!cambio) cambio = SeparaLosQueTocan(0, n, gap);
      if (!cambio) break;
      Extiende(0, n, gap, grupo);
    }
    for (std::size_t q = 0; q < n; ++q) m_[q].rho = Radio(q, m_[q].tope, 0);
    return grupo;
  }

  // Members [i0, i1), a group pushed apart on one track, go over more tracks when that moves
  // one of them further than twice a glyph's room: the number of tracks and their order that
  // keep every glyph clear, cross the fewest glyphs with the lines and move them least.
  void Reparte(std::size_t i0, std::size_t i1) {
    const std::size_t n = i1 - i0;
    if (n < 2) return;
    double desplazamiento = 0, sitio = 0;
    for (std::size_t q = i0; q < i1; ++q) desplazamiento = std::max(desplazamiento, std::fabs(m_[q].theta - m_[q].a));
    for (std::size_t q = i0; q + 1 < i1; ++q) sitio += SeparacionSencilla(q);
    sitio /= static_cast<double>(n - 1);
    if (desplazamiento <= kSitiosEnUnaPista * sitio) return;
    const std::vector<TMiembro> unaPista(m_.begin() + static_cast<std::ptrdiff_t>(i0),
                                         m_.begin() + static_cast<std::ptrdiff_t>(i1));
    const double puntosUnaPista = Puntos(i0, i1, 1e18);
    double mejor = 1e18;
    std::vector<TMiembro> elegido = unaPista;
    for (int k = 2; k <= kMaxPistas && static_cast<std::size_t>(k) <= n; ++k)
      for (TPatron patron : kPatrones) {
        std::copy(unaPista.begin(), unaPista.end(), m_.begin() + static_cast<std::ptrdiff_t>(i0));
        if (!Coloca(i0, i1, k, patron)) continue;
        const double p = Puntos(i0, i1, mejor);
        if (p < mejor) {
          mejor = p;
          elegido.assign(m_.begin() + static_cast<std::ptrdiff_t>(i0), m_.begin() + static_cast<std::ptrdiff_t>(i1));
        }
      }
    // One track stays when the band holds no more, or when every split overlaps worse.
    if (mejor >= kPuntosSolape && puntosUnaPista < mejor) elegido = unaPista;
    std::copy(elegido.begin(), elegido.end(), m_.begin() + static_cast<std::ptrdiff_t>(i0));
  }

  // The angles at which the lines of the members leave the lane for their glyphs (see Codo),
  // growing with the members' order so the lines never cross.
  // `tapada` receives whether each line would still cross a glyph or a house number.
  std::vector<double> Codos(std::vector<bool>& tapada) const {
    std::vector<double> r(m_.size(), 0);
    tapada.assign(m_.size(), false);
    double desde = -1e18;
    for (std::size_t q = 0; q < m_.size(); ++q) {
      int cruces = 0;
      r[q] = Codo(q, desde, cruces);
      tapada[q] = cruces > 0;
      if (Desplazado(q)) desde = r[q];
    }
    return r;
  }

 private:
  // The angle at which member q's line leaves the lane for its glyph: of a few across the
  // angle its box spans and past `desde` (the previous line's), the nearest to its degree whose
  // line crosses no other glyph nor house number; `cruces` receives how many that line
  // crosses, one more when no angle lies past `desde`.
  double Codo(std::size_t q, double desde, int& cruces) const {
    const Rect c = Caja(q);
    double menor = 1e9, mayor = -1e9;
    for (const Punto esquina : {Punto{c.l, c.t}, Punto{c.r, c.t}, Punto{c.l, c.b}, Punto{c.r, c.b}}) {
      const double angulo = std::atan2(g_.CY - esquina.y, esquina.x - g_.CX) / kRadianesPorGrado;
      const double cerca = m_[q].theta + std::remainder(angulo - m_[q].theta, 360.0);
      menor = std::min(menor, cerca);
      mayor = std::max(mayor, cerca);
    }
    std::vector<double> codos;
    for (double f : kFraccionesCodo)
      if (menor + f * (mayor - menor) > desde + kPasoAngular) codos.push_back(menor + f * (mayor - menor));
    const int tarde = codos.empty() ? 1 : 0;
    if (codos.empty()) codos.push_back(menor + kFraccionesCodo[std::size(kFraccionesCodo) - 1] * (mayor - menor));
    std::stable_sort(codos.begin(), codos.end(), [&](double x, double y) {
      return std::fabs(x - m_[q].a) < std::fabs(y - m_[q].a);
    });
    cruces = -1;
    double elegido = codos.front();
    for (double codo : codos) {
      const int c = CrucesDeLinea(q, codo);
      if (cruces < 0 || c < cruces) {
        cruces = c;
        elegido = codo;
      }
      if (c == 0) break;
    }
    cruces += tarde;
    return elegido;
  }
  Rect Caja(std::size_t q) const { return CajaEn(*m_[q].p, EnRueda(g_, m_[q].theta, m_[q].rho)); }
  bool Desplazado(std::size_t q) const { return std::fabs(m_[q].theta - m_[q].a) > kToleranciaAngulo; }
  // The boxes member q's line, leaving the lane at angle `codo`, passes through.
  int CrucesDeLinea(std::size_t q, double codo) const {
    const std::vector<Punto> l = LineaConCodo(*m_[q].p, EnRueda(g_, m_[q].theta, m_[q].rho), m_[q].a,
                                              banda_.RadioGrado, codo, radioCodo_, g_);
    int cruces = 0;
    for (std::size_t k = 0; k + 1 < l.size(); ++k) {
      for (std::size_t r = 0; r < m_.size(); ++r)
        if (r != q && Cruza(l[k], l[k + 1], Caja(r))) ++cruces;
      for (const doc::tCajaCm& o : banda_.Obstaculos)
        if (Cruza(l[k], l[k + 1], {o.Left, o.Top, o.Right, o.Bottom})) ++cruces;
    }
    return cruces;
  }

  // The radius of track `pista` at the member's angle below `tope`; the innermost the band
  // holds when it holds fewer (`cabe` false).
  double Radio(std::size_t q, double tope, int pista, bool* cabe = nullptr) const {
    const std::vector<double> r =
        Pistas(*m_[q].p, m_[q].theta, tope, PasoEntrePistas(ancho_, alto_, m_[q].theta), g_, banda_);
    if (cabe) *cabe = static_cast<std::size_t>(pista) < r.size();
    if (r.empty()) return tope;
    return r[std::min(static_cast<std::size_t>(pista), r.size() - 1)];
  }

  double SeparacionSencilla(std::size_t q) const {
    const double rho = Radio(q, m_[q].tope, 0);
    return Separacion(*m_[q].p, *m_[q + 1].p, m_[q].theta, rho, rho, kHolgura, g_);
  }

  // The angles of members [i0, i1) from their body angles and the least gaps between
  // neighbours; `grupo` receives the pool of each.
  void Extiende(std::size_t i0, std::size_t i1, const std::vector<double>& gap, std::vector<int>& grupo) {
    std::vector<double> b;
    double desfase = 0;
    for (std::size_t q = i0; q < i1; ++q) {
      b.push_back(m_[q].a - desfase);
      desfase += gap[q - i0];
    }
    const std::vector<double> u = Isotonica(b, grupo);
    desfase = 0;
    for (std::size_t q = i0; q < i1; ++q) {
      m_[q].theta = u[q - i0] + desfase;
      desfase += gap[q - i0];
    }
  }

  // Members [i0, i1) on k tracks in the order of `patron`; false when the band holds fewer
  // tracks at some member's angle.
  bool Coloca(std::size_t i0, std::size_t i1, int k, TPatron patron) {
    const std::size_t n = i1 - i0;
    const std::vector<int> t = PistasDelPatron(n, k, patron);
    std::vector<double> gap = Huecos(i0, i1, t, TopeComun(i0, i1));
    std::vector<int> grupo;
    bool todas = true;
    // Where two boxes still touch once laid (a track's radius moves with the angle), the gaps
    // between them grow a little and the group is laid again.
    for (int vuelta = 0; vuelta < kMaxVueltas; ++vuelta) {
      Extiende(i0, i1, gap, grupo);
      const double tope = TopeComun(i0, i1);
      todas = true;
      for (std::size_t j = 0; j < n; ++j) {
        bool cabe = true;
        m_[i0 + j].rho = Radio(i0 + j, tope, t[j], &cabe);
        todas = todas && cabe;
      }
      if (!SeparaLosQueTocan(i0, i1, gap)) break;
    }
    return todas;
  }

  // Widens the gaps between any two of members [i0, i1) whose boxes still touch; false when
  // none do.
  bool SeparaLosQueTocan(std::size_t i0, std::size_t i1, std::vector<double>& gap) const {
    bool toca = false;
    for (std::size_t j = i0; j < i1; ++j)
      for (std::size_t r = j + 1; r < i1; ++r)
        if (Solapan(Caja(j), Caja(r), kHolgura / 2)) {
          for (std::size_t x = j; x < r; ++x) gap[x - i0] += 3 * kPasoAngular / static_cast<double>(r - j);
          toca = true;
        }
    return toca;
  }

  // The outer track of a group on several tracks: the lowest radius at which each member's
  // own outer track lies, so the tracks of all of them keep one step apart.
  double TopeComun(std::size_t i0, std::size_t i1) const {
    double tope = 1e9;
    for (std::size_t q = i0; q < i1; ++q) tope = std::min(tope, Radio(q, m_[q].tope, 0));
    return tope;
  }

  // The least gaps between neighbours of members [i0, i1) on tracks `t`: what keeps their
  // boxes apart, and between two members of one track a line's room more (shared among the
  // gaps of the members between them).
  std::vector<double> Huecos(std::size_t i0, std::size_t i1, const std::vector<int>& t, double tope) const {
    const std::size_t n = i1 - i0;
    std::vector<double> gap(n, 0), radio(n, 0);
    for (std::size_t j = 0; j < n; ++j) radio[j] = Radio(i0 + j, tope, t[j]);
    const auto separacion = [&](std::size_t j, std::size_t r, double holgura) {
      return Separacion(*m_[i0 + j].p, *m_[i0 + r].p, m_[i0 + j].theta, radio[j], radio[r], holgura, g_);
    };
    for (std::size_t j = 0; j + 1 < n; ++j) gap[j] = separacion(j, j + 1, t[j] == t[j + 1] ? kHuecoLinea : kHolgura);
    for (std::size_t j = 0; j + 1 < n; ++j) {
      std::size_t r = j + 2;
      while (r < n && t[r] != t[j]) ++r;
      if (r >= n || t[j + 1] == t[j]) continue;
      double suma = 0;
      for (std::size_t x = j; x < r; ++x) suma += gap[x];
      const double falta = separacion(j, r, kHuecoLinea) - suma;
      if (falta > 0)
        for (std::size_t x = j; x < r; ++x) gap[x] += falta / static_cast<double>(r - j);
    }
    return gap;
  }

  // Overlaps of members [i0, i1) with any glyph or the band, lines from their degrees through
  // another glyph, then their total shift in degrees; stops counting past `tope`.
  double Puntos(std::size_t i0, std::size_t i1, double tope) const {
    double p = 0, desde = -1e18;
    for (std::size_t q = i0; q < i1 && p < tope; ++q) {
      const Rect c = Caja(q);
      if (!CabeEnBanda(c, g_, banda_, 0)) p += kPuntosSolape;
      for (std::size_t r = 0; r < m_.size(); ++r)
        if (r != q && (r < i0 || r >= i1 || r > q) && Solapan(c, Caja(r), 0)) p += kPuntosSolape;
      p += std::fabs(m_[q].theta - m_[q].a);
      if (!Desplazado(q)) continue;
      int cruces = 0;
      desde = Codo(q, desde, cruces);
      p += kPuntosCruce * cruces;
    }
    return p;
  }

  std::vector<TMiembro>& m_;
  const TGeometriaRueda& g_;
  const TBandaSimbolos& banda_;
  double radioCodo_ = 0;
  double ancho_ = 0, alto_ = 0;
};

}  // namespace

bool SimbolosSinSolapes(const TPosicionesSimbolos& pos, const TGeometriaRueda& g, const TBandaSimbolos& banda) {
  for (std::size_t i = 0; i < pos.size(); ++i) {
    if (!Dibujado(pos[i])) continue;
    const Rect ci = CajaEn(pos[i], {pos[i].X, pos[i].Y});
    if (!CabeEnBanda(ci, g, banda, 0)) return false;
    for (std::size_t j = i + 1; j < pos.size(); ++j)
      if (Dibujado(pos[j]) && Solapan(ci, CajaEn(pos[j], {pos[j].X, pos[j].Y}), 0)) return false;
  }
  return true;
}

void DistribuyeSimbolos(TPosicionesSimbolos& pos, const TGeometriaRueda& g, const astro::TCalculosCarta& calculos,
                        const TBandaSimbolos& banda, double radio) {
  std::vector<TMiembro> m;
  for (TPosSimbolo& p : pos) {
    if (!Dibujado(p)) continue;
    const double A = calculos.Astros[static_cast<std::size_t>(p.Astro)].AnguloRueda;
    TMiembro x;
    x.p = &p;
    x.a = astro::ReduceGrados(A);
    x.tope = FactorRadioSimbolo(A) * radio;
    m.push_back(x);
  }
  const std::size_t n = m.size();
  if (n == 0) return;
  std::stable_sort(m.begin(), m.end(), [](const TMiembro& x, const TMiembro& y) { return x.a < y.a; });
  // The circle is cut at the widest gap between two neighbours, so no group spans the cut.
  std::size_t inicio = 0;
  double mayor = m.front().a + 360 - m.back().a;
  for (std::size_t q = 0; q + 1 < n; ++q)
    if (m[q + 1].a - m[q].a > mayor) {
      mayor = m[q + 1].a - m[q].a;
      inicio = q + 1;
    }
  std::rotate(m.begin(), m.begin() + static_cast<std::ptrdiff_t>(inicio), m.end());
  for (std::size_t q = 1; q < n; ++q)
    while (m[q].a < m[q - 1].a) m[q].a += 360;
  for (TMiembro& x : m) x.theta = x.a;

  // The lane lies inside the band's outer circle when the degrees are there (natal), else
  // outside its inner one (a solar return's ring).
  TBandaSimbolos conCarril = banda;
  const bool haciaDentro = banda.RadioGrado >= banda.Exterior - 1e-9;
  const double radioCodo = banda.RadioGrado + (haciaDentro ? -kCarril : kCarril);
  if (haciaDentro) conCarril.Exterior = std::min(banda.Exterior, radioCodo);
  else conCarril.Interior = std::max(banda.Interior, radioCodo);
  TDisposicion disposicion(m, g, conCarril, radioCodo);
  const std::vector<int> grupo = disposicion.UnaPista();
  for (std::size_t q = 0; q < n;) {
    std::size_t fin = q + 1;
    while (fin < n && grupo[fin] == grupo[q]) ++fin;
    disposicion.Reparte(q, fin);
    q = fin;
  }
  std::vector<bool> tapada;
  const std::vector<double> codos = disposicion.Codos(tapada);
  for (std::size_t q = 0; q < n; ++q) {
    TPosSimbolo& p = *m[q].p;
    p.LineaTapada = tapada[q];
    p.AnguloCodo = astro::ReduceGrados(codos[q]);
    p.RadioCodo = radioCodo;
    p.ConCodo = true;
  }
  for (const TMiembro& x : m) {
    const Punto c = EnRueda(g, x.theta, x.rho);
    x.p->X = c.x;
    x.p->Y = c.y;
  }
}

TLineaGrado LineaAlGrado(const TPosSimbolo& p, const TGeometriaRueda& g, double anguloRueda, double radioGrado) {
  const std::vector<Punto> l =
      p.ConCodo ? LineaConCodo(p, {p.X, p.Y}, anguloRueda, radioGrado, p.AnguloCodo, p.RadioCodo, g)
                : LineaGrado(p, {p.X, p.Y}, anguloRueda, radioGrado, g);
  TLineaGrado r;
  for (const Punto& x : l) r.Puntos.push_back({static_cast<float>(x.x), static_cast<float>(x.y)});
  return r;
}

void MarcaDesplazados(TPosicionesSimbolos& pos, const TGeometriaRueda& g, const astro::TCalculosCarta& calculos) {
  for (TPosSimbolo& p : pos) {
    p.Desplazado = false;
    if (!Dibujado(p)) continue;
    const double angulo = std::atan2(g.CY - p.Y, p.X - g.CX) / kRadianesPorGrado;
    const double A = calculos.Astros[static_cast<std::size_t>(p.Astro)].AnguloRueda;
    p.Desplazado = astro::DistanciaAngular(angulo, A) > kToleranciaAngulo;
  }
}

}  // namespace informes
