#include "reports/wheel_glyph_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "astro/angles.h"
#include "astro/chart_points.h"
#include "reports/symbol_glyphs.h"
#include "toolkit/core/angle_constants.h"
#include "toolkit/core/colors.h"

namespace informes {

namespace {

// Clearance between two glyph boxes, and between a box and a circle or a house number, cm.
constexpr double kHolgura = 0.05;
// Between two glyph boxes, and a box and a circle or a house number, in a house that has no
// room for its glyphs with the clearance above, cm.
constexpr double kHolguraEstrecha = 0.01;
// Between a box and a line drawn across the band (a cusp, an axis), beyond the line's width.
constexpr double kHolguraLinea = 0.02;
// Between two glyphs of one track with a track further in: room for the line of the glyph
// in between, cm.
constexpr double kHuecoLinea = 0.15;
// Search steps: cm along a radius, degrees along a circle.
constexpr double kPasoRadial = 0.01;
constexpr double kPasoAngular = 0.1;
// Step of the search for a house's bound beside an axis' arrowhead, degrees.
constexpr double kPasoLimite = 0.25;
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
// How far from its box's centre a line is laid out to leave the lane: a fraction of the angle
// the box spans.
constexpr double kCodoLibre = 0.25;
constexpr int kMaxPistas = 4;
// Rounds of measuring and laying a group again.
constexpr int kMaxVueltas = 40;
// Rounds of laying a group on its tracks, and of projecting its angles on their constraints.
constexpr int kVueltasPistas = 8;
constexpr int kVueltasProyeccion = 500;
// At most this many glyphs go over into the next house, past at most this many houses too
// narrow for them.
constexpr std::size_t kMaxMudanzas = 8;
constexpr int kMaxSaltosCasa = 3;
// Radial step of the search for a place in such a house, cm.
constexpr double kPasoRadialDestino = 0.05;
// A group stays on one track unless that moves a glyph further than this many glyphs' room.
// A line from a degree through another glyph weighs as much as this many degrees of shift.
constexpr double kSitiosEnUnaPista = 2.0;
constexpr double kPuntosCruce = 1000;
constexpr double kPuntosSolape = 1e6;
// The places tried for the glyphs of a house the tracks cannot hold: steps along a radius,
// cm, and along a circle, degrees; a step in along the radius weighs as much as this many
// degrees along the circle per cm; at most this many boxes compared before the search gives up.
constexpr double kPasoRadialSitio = 0.05;
constexpr double kPasoAngularSitio = 0.25;
constexpr double kPesoRadialSitio = 2.0;
constexpr long kPresupuestoSitios = 2000000;
// The places nearest its degree tried for a glyph besides the first on each radius, and the
// rounds of moving each glyph nearer its degree.
constexpr int kCercanosSitio = 6;
constexpr int kVueltasSitio = 12;
// The sizes, shares of the full one, tried in turn for the glyphs of a house with no room for
// them at full size; the last is the least that still reads on paper and on screen.
constexpr double kEscalasApretadas[] = {0.9, 0.8, 0.7};

struct Rect {
  double l = 0, t = 0, r = 0, b = 0;
};

struct Punto {
  double x = 0, y = 0;
};

bool EsEje(int code) { return code == astro::ptAscendente || code == astro::ptMedioCielo; }
bool Dibujado(const TPosSimbolo& p) { return p.Colocado && !EsEje(p.Astro); }

// An angle's cosine and sine, for the searches along one radius.
struct Direccion {
  explicit Direccion(double angulo) : c(std::cos(angulo * tk::kGradARad)), s(std::sin(angulo * tk::kGradARad)) {}
  double c, s;
};

Punto EnRueda(const TGeometriaRueda& g, const Direccion& d, double radio) {
  return {g.CX + radio * d.c, g.CY - radio * d.s};
}
Punto EnRueda(const TGeometriaRueda& g, double angulo, double radio) { return EnRueda(g, Direccion(angulo), radio); }

Rect CajaEn(const TPosSimbolo& p, Punto c) {
  return {c.x + p.CajaIzq, c.y + p.CajaArriba, c.x + p.CajaDer, c.y + p.CajaAbajo};
}

bool Solapan(const Rect& a, const Rect& b, double holgura) {
  return a.l < b.r + holgura && b.l < a.r + holgura && a.t < b.b + holgura && b.t < a.b + holgura;
}

// The squares of the least and the greatest distance from the centre to a point of box c.
double DistanciaMinima2(const Rect& c, const TGeometriaRueda& g) {
  const double dx = std::max({c.l - g.CX, 0.0, g.CX - c.r});
  const double dy = std::max({c.t - g.CY, 0.0, g.CY - c.b});
  return dx * dx + dy * dy;
}

double DistanciaMaxima2(const Rect& c, const TGeometriaRueda& g) {
  const double dx = std::max(std::fabs(c.l - g.CX), std::fabs(c.r - g.CX));
  const double dy = std::max(std::fabs(c.t - g.CY), std::fabs(c.b - g.CY));
  return dx * dx + dy * dy;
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

// Whether box c comes within `holgura` plus a line's half width of one of the band's lines.
bool TocaLinea(const Rect& c, const TBandaSimbolos& banda, double holgura) {
  return std::any_of(banda.Lineas.begin(), banda.Lineas.end(), [&](const TLineaBanda& l) {
    const double h = holgura + l.Semigrosor;
    const Rect r{c.l - h, c.t - h, c.r + h, c.b + h};
    if (std::max(l.A.X, l.B.X) < r.l || std::min(l.A.X, l.B.X) > r.r || std::max(l.A.Y, l.B.Y) < r.t ||
        std::min(l.A.Y, l.B.Y) > r.b)
      return false;
    return Cruza({l.A.X, l.A.Y}, {l.B.X, l.B.Y}, r);
  });
}

bool CabeEnBanda(const Rect& c, const TGeometriaRueda& g, const TBandaSimbolos& banda, double holgura) {
  const double dentro = banda.Interior + holgura, fuera = banda.Exterior - holgura;
  if (DistanciaMinima2(c, g) < dentro * dentro || DistanciaMaxima2(c, g) > fuera * fuera) return false;
  if (std::any_of(banda.Obstaculos.begin(), banda.Obstaculos.end(), [&](const doc::tCajaCm& o) {
        return Solapan(c, {o.Left, o.Top, o.Right, o.Bottom}, holgura);
      }))
    return false;
  return !TocaLinea(c, banda, std::min(holgura, kHolguraLinea));
}

// A house's sector of the band, in drawing degrees from its first cusp to the next. Where a
// sector is optional, none is the whole circle: a band without houses.
struct TSector {
  double Desde = 0, Hasta = 0;
};

// An angle bound that never binds, degrees.
constexpr double kSinLimite = 1e18;

// The sector of the house holding drawing angle `angulo`, its cusps unwrapped around it (so
// Desde <= angulo < Hasta); none when the band has no houses.
std::optional<TSector> SectorDe(const TBandaSimbolos& banda, double angulo) {
  const std::vector<double>& c = banda.Cuspides;
  if (c.size() != 12) return std::nullopt;
  for (std::size_t k = 0; k < 12; ++k) {
    const double ancho = astro::ReduceGrados(c[(k + 1) % 12] - c[k]);
    const double dentro = astro::ReduceGrados(angulo - c[k]);
    if (dentro < ancho) return TSector{angulo - dentro, angulo - dentro + ancho};
  }
  return std::nullopt;
}

// The least and the greatest angle (degrees, from θ) at which the centre sees a corner of the
// box of p at (θ, ρ) grown by `margen`.
std::pair<double, double> Abarca(const TPosSimbolo& p, double theta, double rho, double margen,
                                 const TGeometriaRueda& g) {
  const Punto centro = EnRueda(g, theta, rho);
  const Rect c = CajaEn(p, centro);
  double menor = 1e9, mayor = -1e9;
  for (const Punto esquina : {Punto{c.l - margen, c.t - margen}, Punto{c.r + margen, c.t - margen},
                              Punto{c.l - margen, c.b + margen}, Punto{c.r + margen, c.b + margen}}) {
    const double angulo = std::atan2(g.CY - esquina.y, esquina.x - g.CX) / tk::kGradARad;
    const double desde = std::remainder(angulo - theta, 360.0);
    menor = std::min(menor, desde);
    mayor = std::max(mayor, desde);
  }
  return {menor, mayor};
}

// The angles between which the box of p at radius ρ, grown by `margen`, stays inside sector
// `sector`: its least and its greatest centre angle (the first above the second when the sector
// is narrower than the box); bounds that never bind for the whole circle. The box's reach turns
// slowly with its angle: a few steps settle it.
std::pair<double, double> LimitesEnSector(const TPosSimbolo& p, double rho, const std::optional<TSector>& sector,
                                          double margen, const TGeometriaRueda& g) {
  if (!sector) return {-kSinLimite, kSinLimite};
  const TSector& s = *sector;
  double desde = s.Desde, hasta = s.Hasta;
  for (int paso = 0; paso < 6; ++paso) {
    desde = s.Desde - Abarca(p, desde, rho, margen, g).first;
    hasta = s.Hasta - Abarca(p, hasta, rho, margen, g).second;
  }
  return {desde + 1e-6, hasta - 1e-6};
}

// The places a house number is tried at, away from its first one: radial steps, cm, and
// angular steps, degrees, up to these bounds.
constexpr double kPasoNumeroRadial = 0.05;
constexpr int kPasosNumeroRadiales = 16;
constexpr double kPasoNumeroAngular = 0.25;
constexpr int kPasosNumeroAngulares = 160;
// What a number laid out of its house, or before the number of the house before it, weighs
// against a shift, cm.
constexpr double kPesoNumeroFuera = 1.0;
constexpr double kPesoNumeroDesordenado = 5.0;

// Half the width of the widest line across the band, cm.
double SemigrosorMaximo(const TBandaSimbolos& banda) {
  double h = 0;
  for (const TLineaBanda& l : banda.Lineas) h = std::max(h, l.Semigrosor);
  return h;
}

// The radial step that keeps two boxes of up to ancho x alto more than the clearance apart
// when both lie at angle θ.
double PasoEntrePistas(double ancho, double alto, double theta) {
  const double c = std::fabs(std::cos(theta * tk::kGradARad)), s = std::fabs(std::sin(theta * tk::kGradARad));
  const double porAncho = c > 1e-6 ? (ancho + 2 * kHolgura) / c : 1e9;
  const double porAlto = s > 1e-6 ? (alto + 2 * kHolgura) / s : 1e9;
  return std::min(porAncho, porAlto);
}

// The radii of the tracks a glyph can take at angle θ, outermost first, up to `cuantas`: the
// largest radius up to `tope` at which its box fits the band, then each next one at least
// `paso` further in.
std::vector<double> Pistas(const TPosSimbolo& p, double theta, double tope, double paso, const TGeometriaRueda& g,
                           const TBandaSimbolos& banda, int cuantas = kMaxPistas) {
  const Direccion d(theta);
  std::vector<double> radios;
  double rho = tope;
  while (rho > banda.Interior && static_cast<int>(radios.size()) < cuantas) {
    if (CabeEnBanda(CajaEn(p, EnRueda(g, d, rho)), g, banda, kHolgura)) {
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
  const auto libre = [&](double d) { return !Solapan(ci, CajaEn(j, EnRueda(g, theta + d, rhoJ)), holgura); };
  if (libre(0)) return 0;
  // In whole degrees first, then in steps within the last one.
  for (int grados = 1; grados < 180; ++grados) {
    if (!libre(grados)) continue;
    for (double d = grados - 1 + kPasoAngular; d < grados; d += kPasoAngular)
      if (libre(d)) return d;
    return grados;
  }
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
  // Its body's house.
  std::optional<TSector> sector;
  // The angles between which it stays in that house at radius rho, clear of the cusps, and
  // the radius they were found for.
  double minimo = -kSinLimite, maximo = kSinLimite;
  double rhoLimites = -1;
  bool mudado = false;  // laid in the next house, its own one too narrow
  // Its glyph's size and box at full size, and the share of it it is drawn at (see Escala).
  double ancho = 0, alto = 0, izquierda = 0, arriba = 0, derecha = 0, abajo = 0;
  double escala = 1;
};

// Draws member x's glyph with its degree label at share `escala` of their full size, the box
// shrinking about the glyph's centre.
void Escala(TMiembro& x, double escala) {
  TPosSimbolo& p = *x.p;
  x.escala = p.Escala = escala;
  p.Ancho = x.ancho * escala;
  p.Alto = x.alto * escala;
  p.CajaIzq = x.izquierda * escala;
  p.CajaArriba = x.arriba * escala;
  p.CajaDer = x.derecha * escala;
  p.CajaAbajo = x.abajo * escala;
}

bool MismaCasa(const TMiembro& x, const TMiembro& y) {
  if (!x.sector || !y.sector) return !x.sector && !y.sector;
  return std::fabs(x.sector->Desde - y.sector->Desde) < 1e-9;
}

// The house a member goes into over the cusp before (`antes`) or after its house: the next one
// on that side, or past it while that one, like a house of a few degrees between two cusps
// or beside an axis' arrowhead, has no place for the member's box alone at or below its
// radius; and whether it holds it. For a member of a house, in a band with houses.
std::pair<TSector, bool> Destino(const TMiembro& x, bool antes, const TGeometriaRueda& g, const TBandaSimbolos& banda) {
  const double margen = kHolguraLinea + SemigrosorMaximo(banda);
  const auto cabe = [&](const TSector& s) {
    for (double rho = x.tope; rho > banda.Interior; rho -= kPasoRadialDestino) {
      const auto [desde, hasta] = LimitesEnSector(*x.p, rho, s, margen, g);
      for (double t = desde; t <= hasta; t += kPasoLimite)
        if (CabeEnBanda(CajaEn(*x.p, EnRueda(g, t, rho)), g, banda, kHolgura)) return true;
    }
    return false;
  };
  const auto vecina = [&](const TSector& s) {
    return SectorDe(banda, antes ? s.Desde - 1e-7 : s.Hasta + 1e-7).value_or(s);
  };
  TSector s = *x.sector;
  for (int paso = 0; paso < kMaxSaltosCasa; ++paso) {
    s = vecina(s);
    if (cabe(s)) return {s, true};
  }
  return {vecina(*x.sector), false};
}

// How the members of a crowded group share k tracks: in turn from the first, from the second,
// in turn from both ends towards the middle, or the ends outermost and the middle innermost
// (an arch, so the lines from the degrees to the inner glyphs pass between the outer ones).
// Beside an axis' arrowhead only the first or the last goes further in.
enum class TPatron { EnTurno, EnTurnoDesfasado, DesdeLosExtremos, Arco, PrimeroDentro, UltimoDentro };
constexpr TPatron kPatrones[] = {TPatron::EnTurno, TPatron::EnTurnoDesfasado, TPatron::DesdeLosExtremos,
                                 TPatron::Arco,    TPatron::PrimeroDentro,    TPatron::UltimoDentro};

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
    case TPatron::PrimeroDentro: t.front() = 1; return t;
    case TPatron::UltimoDentro: t.back() = 1; return t;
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
// along that radius to just short of the box; when `codo` lies beside the box, along that
// radius to the circle of the box's centre and then into the box's side.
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
  const Rect caja = CajaLinea(p, centro);
  const Punto hacia = EnRueda(g, codo, radioCentro < radioCodo ? 0 : 2 * radioCentro);
  Punto fin = Entrada(r.back(), hacia, caja);
  if (!Cruza(r.back(), hacia, caja)) {
    r.push_back(EnRueda(g, codo, radioCentro));
    fin = Entrada(r.back(), centro, caja);
  }
  if (std::hypot(fin.x - r.back().x, fin.y - r.back().y) > 1e-3) r.push_back(fin);
  return r;
}

// The angles x nearest to `a` (least squares) with x[r] - x[j] >= sep[j][r] for j < r and
// minimo <= x <= maximo; false when none meet them all, x then the earliest that keeps the
// least angles from `minimo` on. Solved by cyclic projection on the constraints (Hildreth).
bool MasCercanos(const std::vector<double>& a, const std::vector<std::vector<double>>& sep,
                 const std::vector<double>& minimo, const std::vector<double>& maximo, std::vector<double>& x) {
  const std::size_t n = a.size();
  x.assign(n, 0);
  for (std::size_t r = 0; r < n; ++r) {
    x[r] = minimo[r];
    for (std::size_t j = 0; j < r; ++j) x[r] = std::max(x[r], x[j] + sep[j][r]);
  }
  for (std::size_t r = 0; r < n; ++r)
    if (x[r] > maximo[r] + 1e-9) return false;
  x = a;
  std::vector<std::vector<double>> lambda(n, std::vector<double>(n, 0));
  std::vector<double> bajo(n, 0), alto(n, 0);
  for (int vuelta = 0; vuelta < kVueltasProyeccion; ++vuelta) {
    double peor = 0;
    for (std::size_t j = 0; j < n; ++j) {
      for (std::size_t r = j + 1; r < n; ++r) {
        const double falta = sep[j][r] - (x[r] - x[j]);
        peor = std::max(peor, falta);
        const double nuevo = std::max(0.0, lambda[j][r] + falta / 2);
        const double d = nuevo - lambda[j][r];
        lambda[j][r] = nuevo;
        x[r] += d;
        x[j] -= d;
      }
      const double debajo = minimo[j] - x[j];
      peor = std::max(peor, debajo);
      const double nb = std::max(0.0, bajo[j] + debajo);
      x[j] += nb - bajo[j];
      bajo[j] = nb;
      const double encima = x[j] - maximo[j];
      peor = std::max(peor, encima);
      const double na = std::max(0.0, alto[j] + encima);
      x[j] -= na - alto[j];
      alto[j] = na;
    }
    if (peor < 1e-4) break;
  }
  // What the rounds left unmet: pushed on in order, then back under the upper bounds.
  for (std::size_t r = 0; r < n; ++r) {
    x[r] = std::max(x[r], minimo[r]);
    for (std::size_t j = 0; j < r; ++j) x[r] = std::max(x[r], x[j] + sep[j][r]);
  }
  for (std::size_t j = n; j-- > 0;) {
    x[j] = std::min(x[j], maximo[j]);
    for (std::size_t r = j + 1; r < n; ++r) x[j] = std::min(x[j], x[r] - sep[j][r]);
  }
  return true;
}

// The layout of one set of glyphs in its band.
class TDisposicion {
 public:
  TDisposicion(std::vector<TMiembro>& m, const TGeometriaRueda& g, const TBandaSimbolos& banda, double radioCodo)
      : m_(m),
        g_(g),
        banda_(banda),
        sinLineas_(banda),
        radioCodo_(radioCodo),
        carrilFuera_(radioCodo < banda.RadioGrado),
        margenCuspide_(kHolguraLinea + SemigrosorMaximo(banda)) {
    sinLineas_.Lineas.clear();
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

  // Every glyph spread along the outer track, then each house's share of a crowded group
  // over more tracks where that one is not enough.
  void Dispone() {
    const std::size_t n = m_.size();
    const std::vector<int> grupo = UnaPista();
    // Glyphs of two houses never meet (each keeps to its own sector): each house's share of a
    // group is laid on its own.
    for (std::size_t q = 0; q < n;) {
      std::size_t fin = q + 1;
      while (fin < n && grupo[fin] == grupo[q] && MismaCasa(m_[fin], m_[q])) ++fin;
      Reparte(q, fin);
      q = fin;
    }
    // A house whose glyphs the tracks leave on a line, out of it or over each other.
    for (std::size_t q = 0; q < n;) {
      std::size_t fin = q + 1;
      while (fin < n && MismaCasa(m_[fin], m_[q])) ++fin;
      bool falta = false;
      for (std::size_t r = q; r < fin && !falta; ++r) falta = !Libre(r);
      if (falta && m_[q].sector && !BuscaSitios(q, fin, kHolgura) && !BuscaSitios(q, fin, kHolguraEstrecha))
        Encoge(q, fin);
      q = fin;
    }
  }

  // Whether member q lies clear of the band's circles, lines and obstacles and of the other
  // glyphs, in its house.
  bool Libre(std::size_t q) const {
    const Rect c = Caja(q);
    if (!CabeEnBanda(c, g_, banda_, 0) || !EnSuCasa(q)) return false;
    for (std::size_t r = 0; r < m_.size(); ++r)
      if (r != q && Solapan(c, Caja(r), 0)) return false;
    return true;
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
      bool cambio = AjustaLimites(0, n, false);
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
  // one of them further than twice a glyph's room or leaves one on a line or out of its house:
  // the number of tracks and their order that keep every glyph clear and in its house, cross
  // the fewest glyphs with the lines and move them least. Each order is tried with room for
  // the lines between the tracks, and, when none of those is clear, packed closer.
  void Reparte(std::size_t i0, std::size_t i1) {
    const std::size_t n = i1 - i0;
    if (n < 2) return;
    double desplazamiento = 0, sitio = 0;
    for (std::size_t q = i0; q < i1; ++q) desplazamiento = std::max(desplazamiento, std::fabs(m_[q].theta - m_[q].a));
    for (std::size_t q = i0; q + 1 < i1; ++q) sitio += SeparacionSencilla(q);
    sitio /= static_cast<double>(n - 1);
    const double puntosUnaPista = Puntos(i0, i1, 1e18);
    if (desplazamiento <= kSitiosEnUnaPista * sitio && puntosUnaPista < kPuntosSolape) return;
    const std::vector<TMiembro> unaPista(m_.begin() + static_cast<std::ptrdiff_t>(i0),
                                         m_.begin() + static_cast<std::ptrdiff_t>(i1));
    double mejor = 1e18;
    std::vector<TMiembro> elegido = unaPista;
    // Tracks a box apart from the outer one first, then spread over the whole band; room for
    // the lines between the tracks first.
    for (const bool repartidas : {false, true})
      for (const bool paraLineas : {true, false}) {
        if (mejor < kPuntosCruce) break;
        // Two patterns may share the tracks out alike: each sharing is laid once (tracks
        // spread over the band lie where their number puts them).
        std::vector<std::vector<int>> probadas;
        for (int k = 2; k <= kMaxPistas && static_cast<std::size_t>(k) <= n; ++k)
          for (TPatron patron : kPatrones) {
            if (k > 2 && (patron == TPatron::PrimeroDentro || patron == TPatron::UltimoDentro)) continue;
            std::vector<int> t = PistasDelPatron(n, k, patron);
            t.push_back(repartidas ? k : 0);
            if (std::find(probadas.begin(), probadas.end(), t) != probadas.end()) continue;
            probadas.push_back(t);
            t.pop_back();
            std::copy(unaPista.begin(), unaPista.end(), m_.begin() + static_cast<std::ptrdiff_t>(i0));
            Coloca(i0, i1, t, k, paraLineas, repartidas);
            const double p = Puntos(i0, i1, mejor);
            if (p < mejor) {
              mejor = p;
              elegido.assign(m_.begin() + static_cast<std::ptrdiff_t>(i0),
                             m_.begin() + static_cast<std::ptrdiff_t>(i1));
            }
          }
      }
    // One track stays when every split overlaps worse.
    if (puntosUnaPista < mejor) elegido = unaPista;
    std::copy(elegido.begin(), elegido.end(), m_.begin() + static_cast<std::ptrdiff_t>(i0));
  }

  // Members [i0, i1), the glyphs of one house that has no room for them at full size, drawn
  // smaller, by steps down to a least size, until BuscaSitios finds them places in the house;
  // at full size again when even the least does not. True when they found places.
  bool Encoge(std::size_t i0, std::size_t i1) {
    for (const double escala : kEscalasApretadas) {
      for (std::size_t q = i0; q < i1; ++q) Escala(m_[q], escala);
      if (BuscaSitios(i0, i1, kHolgura)) return true;
    }
    for (std::size_t q = i0; q < i1; ++q) Escala(m_[q], 1);
    return false;
  }

  // Members [i0, i1), the glyphs of one house, laid anywhere in its sector of the band, each
  // clear of the band's circles, lines and obstacles (by `holgura`) and of the other glyphs,
  // further along the ring than the one before it in the order of their bodies. Glyph by glyph,
  // each tries its first free place on each radius and its free places nearest its degree, kept
  // only while every later glyph still has a free place after it, the earlier ones trying their
  // next places where that fails; every layout found then has each glyph in turn moved to the
  // free place nearest its degree between its neighbours, and the first whose lines to the
  // degrees pass clear of the other glyphs is taken. The search stops after a bounded number of
  // boxes compared. True when it took a layout.
  bool BuscaSitios(std::size_t i0, std::size_t i1, double holgura) {
    struct Sitio {
      double theta, rho, coste;
      Rect caja;
    };
    const std::size_t n = i1 - i0;
    // Each glyph's places by radius, outermost first, each radius' places by angle; and all
    // of them by their distance from the glyph's degree.
    std::vector<std::vector<std::vector<Sitio>>> filas(n);
    std::vector<std::vector<const Sitio*>> porCoste(n);
    for (std::size_t j = 0; j < n; ++j) {
      const TMiembro& x = m_[i0 + j];
      for (double rho = banda_.Exterior; rho > banda_.Interior; rho -= kPasoRadialSitio) {
        std::vector<Sitio> fila;
        const auto [desde, hasta] = LimitesEnSector(*x.p, rho, x.sector, margenCuspide_, g_);
        for (double t = desde; t <= hasta; t += kPasoAngularSitio) {
          const Rect c = CajaEn(*x.p, EnRueda(g_, t, rho));
          if (!CabeEnBanda(c, g_, banda_, holgura)) continue;
          bool libre = true;
          for (std::size_t r = 0; r < m_.size() && libre; ++r)
            if ((r < i0 || r >= i1) && Solapan(c, Caja(r), holgura)) libre = false;
          if (libre) fila.push_back({t, rho, std::fabs(t - x.a) + kPesoRadialSitio * std::fabs(x.tope - rho), c});
        }
        if (!fila.empty()) filas[j].push_back(std::move(fila));
      }
      for (const std::vector<Sitio>& fila : filas[j])
        for (const Sitio& s : fila) porCoste[j].push_back(&s);
      if (porCoste[j].empty()) return false;
      std::stable_sort(porCoste[j].begin(), porCoste[j].end(),
                       [](const Sitio* u, const Sitio* v) { return u->coste < v->coste; });
    }
    long presupuesto = kPresupuestoSitios;
    const auto libre = [&](const Sitio& s, const std::vector<const Sitio*>& puestos, std::size_t salvo) {
      for (std::size_t i = 0; i < puestos.size(); ++i) {
        if (i == salvo || !puestos[i]) continue;
        --presupuesto;
        if (Solapan(s.caja, puestos[i]->caja, holgura)) return false;
      }
      return true;
    };
    // Glyph j's places tried after angle `despues`: the first free one on each radius and the
    // free ones nearest its degree.
    const auto opciones = [&](std::size_t j, double despues, const std::vector<const Sitio*>& puestos) {
      std::vector<const Sitio*> r;
      for (const std::vector<Sitio>& fila : filas[j])
        for (const Sitio& s : fila)
          if (s.theta > despues && libre(s, puestos, n)) {
            r.push_back(&s);
            break;
          }
      int cercanos = 0;
      for (const Sitio* s : porCoste[j]) {
        if (cercanos >= kCercanosSitio || presupuesto < 0) break;
        if (s->theta > despues && libre(*s, puestos, n)) {
          r.push_back(s);
          ++cercanos;
        }
      }
      return r;
    };
    // Whether glyph l has a free place after angle `despues`.
    const auto tieneSitio = [&](std::size_t l, double despues, const std::vector<const Sitio*>& puestos) {
      for (const Sitio* s : porCoste[l])
        if (s->theta > despues && libre(*s, puestos, n)) return true;
      return false;
    };
    // Each glyph in turn moved to the free place nearest its degree between its neighbours.
    const auto acerca = [&](std::vector<const Sitio*>& puestos) {
      for (int vuelta = 0; vuelta < kVueltasSitio; ++vuelta) {
        bool cambio = false;
        for (std::size_t j = 0; j < n; ++j) {
          const double desde = j ? puestos[j - 1]->theta : -1e18, hasta = j + 1 < n ? puestos[j + 1]->theta : 1e18;
          for (const Sitio* s : porCoste[j]) {
            if (s->coste >= puestos[j]->coste || presupuesto < 0) break;
            if (s->theta > desde && s->theta < hasta && libre(*s, puestos, j)) {
              puestos[j] = s;
              cambio = true;
              break;
            }
          }
        }
        if (!cambio) break;
      }
    };
    const std::vector<TMiembro> antes(m_.begin() + static_cast<std::ptrdiff_t>(i0),
                                      m_.begin() + static_cast<std::ptrdiff_t>(i1));
    const double puntosAntes = Puntos(i0, i1, 1e18);
    // A layout is taken only when every line to a degree passes clear of the other glyphs.
    const auto toma = [&](std::vector<const Sitio*> puestos) {
      acerca(puestos);
      for (std::size_t j = 0; j < n; ++j) {
        m_[i0 + j].theta = puestos[j]->theta;
        m_[i0 + j].rho = puestos[j]->rho;
      }
      presupuesto -= static_cast<long>(n * m_.size());
      const double p = Puntos(i0, i1, 1e18);
      if (p < kPuntosCruce && p < puntosAntes) return true;
      std::copy(antes.begin(), antes.end(), m_.begin() + static_cast<std::ptrdiff_t>(i0));
      return false;
    };
    std::vector<const Sitio*> puestos;
    const auto coloca = [&](const auto& sigue, std::size_t j, double despues) -> bool {
      if (j == n) return toma(puestos);
      for (const Sitio* s : opciones(j, despues, puestos)) {
        if (presupuesto < 0) return false;
        puestos.push_back(s);
        bool cabenLosDemas = true;
        for (std::size_t l = j + 1; l < n && cabenLosDemas; ++l) cabenLosDemas = tieneSitio(l, s->theta, puestos);
        if (cabenLosDemas && sigue(sigue, j + 1, s->theta)) return true;
        puestos.pop_back();
      }
      return false;
    };
    return coloca(coloca, 0, -1e18);
  }

  // The angles at which the lines of the members leave the lane for their glyphs (see Codo),
  // growing with the members' order so the lines never cross.
  std::vector<double> Codos() const {
    std::vector<double> r(m_.size(), 0);
    double desde = -1e18;
    for (std::size_t q = 0; q < m_.size(); ++q) {
      int cruces = 0;
      double fin = desde;
      r[q] = Codo(q, fin, cruces);
      if (Desplazado(q)) desde = fin;
    }
    return r;
  }

 private:
  // The angle at which member q's line leaves the lane for its glyph: of a few across the
  // angle its box spans and past `desde` (where the previous line ends), the nearest to its
  // degree whose line crosses no other glyph nor house number; `cruces` receives how many that
  // line crosses, one more when no angle lies past `desde`. `desde` then receives where this
  // line ends: the angle it leaves the lane at, or the box's edge when it enters from beside.
  double Codo(std::size_t q, double& desde, int& cruces) const {
    const Rect c = Caja(q);
    double menor = 1e9, mayor = -1e9;
    for (const Punto esquina : {Punto{c.l, c.t}, Punto{c.r, c.t}, Punto{c.l, c.b}, Punto{c.r, c.b}}) {
      const double angulo = std::atan2(g_.CY - esquina.y, esquina.x - g_.CX) / tk::kGradARad;
      const double cerca = m_[q].theta + std::remainder(angulo - m_[q].theta, 360.0);
      menor = std::min(menor, cerca);
      mayor = std::max(mayor, cerca);
    }
    std::vector<double> codos;
    for (double f : kFraccionesCodo)
      if (menor + f * (mayor - menor) > desde + kPasoAngular) codos.push_back(menor + f * (mayor - menor));
    const int tarde = codos.empty() ? 1 : 0;
    if (codos.empty()) codos.push_back(menor + kFraccionesCodo[std::size(kFraccionesCodo) - 1] * (mayor - menor));
    const auto cercaDelGrado = [&](double x, double y) { return std::fabs(x - m_[q].a) < std::fabs(y - m_[q].a); };
    std::stable_sort(codos.begin(), codos.end(), cercaDelGrado);
    // Where every line across the box's angle meets another glyph, one just before the box,
    // entering it from the side (after the box it would bar the lines of the next glyphs).
    const double lado = (kMargenLinea + kHolgura) / m_[q].rho / tk::kGradARad;
    std::vector<double> alLado;
    if (menor - lado > desde + kPasoAngular) alLado.push_back(menor - lado);
    cruces = -1;
    double elegido = codos.front();
    for (const std::vector<double>* lista : {&codos, &alLado}) {
      for (double codo : *lista) {
        const int c = CrucesDeLinea(q, codo);
        if (cruces < 0 || c < cruces) {
          cruces = c;
          elegido = codo;
        }
        if (c == 0) break;
      }
      if (cruces == 0) break;
    }
    cruces += tarde;
    desde = elegido < menor ? menor : elegido;
    return elegido;
  }
  Rect Caja(std::size_t q) const { return CajaEn(*m_[q].p, EnRueda(g_, m_[q].theta, m_[q].rho)); }
  // Whether member q's box lies inside its house's sector.
  bool EnSuCasa(std::size_t q) const {
    const TMiembro& x = m_[q];
    if (!x.sector) return true;
    const auto [menor, mayor] = Abarca(*x.p, x.theta, x.rho, 0, g_);
    return x.theta + menor >= x.sector->Desde && x.theta + mayor <= x.sector->Hasta;
  }
  bool Desplazado(std::size_t q) const { return std::fabs(m_[q].theta - m_[q].a) > kToleranciaAngulo; }
  // The boxes member q's line, leaving the lane at angle `codo`, passes through.
  int CrucesDeLinea(std::size_t q, double codo) const {
    const std::vector<Punto> l =
        LineaConCodo(*m_[q].p, EnRueda(g_, m_[q].theta, m_[q].rho), m_[q].a, banda_.RadioGrado, codo, radioCodo_, g_);
    int cruces = 0;
    for (std::size_t k = 0; k + 1 < l.size(); ++k) {
      for (std::size_t r = 0; r < m_.size(); ++r)
        if (r != q && Cruza(l[k], l[k + 1], Caja(r))) ++cruces;
      for (const doc::tCajaCm& o : banda_.Obstaculos)
        if (Cruza(l[k], l[k + 1], {o.Left, o.Top, o.Right, o.Bottom})) ++cruces;
    }
    return cruces;
  }

  // The radius of track `pista` at the member's angle below `tope` in band `b`; the innermost
  // the band holds when it holds fewer (`cabe` false).
  double Radio(std::size_t q, double tope, int pista, const TBandaSimbolos& b, bool* cabe = nullptr) const {
    const std::vector<double> r =
        Pistas(*m_[q].p, m_[q].theta, tope, PasoEntrePistas(ancho_, alto_, m_[q].theta), g_, b, pista + 1);
    if (cabe) *cabe = static_cast<std::size_t>(pista) < r.size();
    if (r.empty()) return tope;
    return r[std::min(static_cast<std::size_t>(pista), r.size() - 1)];
  }
  double Radio(std::size_t q, double tope, int pista) const { return Radio(q, tope, pista, banda_); }

  double SeparacionSencilla(std::size_t q) const {
    const double rho = Radio(q, m_[q].tope, 0);
    return Separacion(*m_[q].p, *m_[q + 1].p, m_[q].theta, rho, rho, kHolgura, g_);
  }

  // The angles of members [i0, i1) from their body angles, the least gaps between neighbours
  // and the angles that keep each in its house: the nearest to the bodies that keeps the gaps
  // and, where the room allows, the houses. `grupo` receives the run of touching members each
  // belongs to.
  //
  // Laid as u(q) = θ(q) less the gaps before it, the gaps ask for a non-decreasing u and each
  // house for a u between two bounds; a member's bounds tighten to those the order implies
  // (the greatest lower bound before it, the least upper bound after it), both then grow with
  // q, and the least-squares fit is the unbounded one cut to them.
  void Extiende(std::size_t i0, std::size_t i1, const std::vector<double>& gap, std::vector<int>& grupo) {
    grupo.assign(i1 - i0, 0);
    int siguiente = 0;
    // Boxes in two houses never meet: each house's share is laid on its own.
    for (std::size_t s0 = i0; s0 < i1;) {
      std::size_t s1 = s0 + 1;
      while (s1 < i1 && MismaCasa(m_[s1], m_[s0])) ++s1;
      const std::size_t n = s1 - s0;
      std::vector<double> b(n), desfase(n), minimo(n), maximo(n);
      double d = 0;
      for (std::size_t j = 0; j < n; ++j) {
        desfase[j] = d;
        b[j] = m_[s0 + j].a - d;
        minimo[j] = m_[s0 + j].minimo - d;
        maximo[j] = m_[s0 + j].maximo - d;
        d += gap[s0 - i0 + j];
      }
      for (std::size_t j = 1; j < n; ++j) minimo[j] = std::max(minimo[j], minimo[j - 1]);
      for (std::size_t j = n - 1; j-- > 0;) maximo[j] = std::min(maximo[j], maximo[j + 1]);
      std::vector<int> pools;
      const std::vector<double> u = Isotonica(b, pools);
      // Where the house cannot hold them all, the last ones go past its far cusp.
      for (std::size_t j = 0; j < n; ++j)
        m_[s0 + j].theta = std::max(std::min(u[j], maximo[j]), minimo[j]) + desfase[j];
      grupo[s0 - i0] = siguiente++;
      for (std::size_t j = 1; j < n; ++j) {
        const bool junto = m_[s0 + j].theta - m_[s0 + j - 1].theta <= gap[s0 - i0 + j - 1] + 1e-7;
        grupo[s0 - i0 + j] = junto ? grupo[s0 - i0 + j - 1] : siguiente++;
      }
      s0 = s1;
    }
  }

  // The angles that keep members [i0, i1) in their houses at their radii; whether any moved.
  // Beside an axis its arrowhead covers the outer part of the band: a bound there moves on
  // until the box fits, at its own radius when `enSuPista` (a glyph of a group on tracks), at
  // any radius below its own when not (a glyph moves in under the arrowhead).
  bool AjustaLimites(std::size_t i0, std::size_t i1, bool enSuPista) {
    bool cambio = false;
    for (std::size_t q = i0; q < i1; ++q) {
      TMiembro& x = m_[q];
      if (x.rho == x.rhoLimites) continue;
      x.rhoLimites = x.rho;
      const auto cabe = [&](double theta) {
        return enSuPista ? CabeEnBanda(CajaEn(*x.p, EnRueda(g_, theta, x.rho)), g_, banda_, kHolgura)
                         : CabeEnAngulo(q, theta);
      };
      auto [minimo, maximo] = LimitesEnSector(*x.p, x.rho, x.sector, margenCuspide_, g_);
      if (!x.sector) {
        x.minimo = minimo;
        x.maximo = maximo;
        continue;
      }
      for (double t = minimo; t <= maximo; t += kPasoLimite)
        if (cabe(t)) {
          minimo = t;
          break;
        }
      for (double t = maximo; t >= minimo; t -= kPasoLimite)
        if (cabe(t)) {
          maximo = t;
          break;
        }
      if (std::fabs(minimo - x.minimo) > 1e-6 || std::fabs(maximo - x.maximo) > 1e-6) cambio = true;
      x.minimo = minimo;
      x.maximo = maximo;
    }
    return cambio;
  }

  // Whether some radius below the member's own holds its box at angle θ.
  bool CabeEnAngulo(std::size_t q, double theta) const {
    const Direccion d(theta);
    for (double rho = m_[q].tope; rho > banda_.Interior; rho -= 2 * kPasoRadial)
      if (CabeEnBanda(CajaEn(*m_[q].p, EnRueda(g_, d, rho)), g_, banda_, kHolgura)) return true;
    return false;
  }

  // Members [i0, i1) on tracks `t` (of k), each in its house, as near its body's angle as the
  // least angles between them (see Separaciones) allow; a member the band holds no such track
  // for at its angle takes the innermost it holds. `repartidas`: the k tracks spread evenly
  // over the whole band, from the outermost radius it holds the boxes at to the innermost.
  void Coloca(std::size_t i0, std::size_t i1, const std::vector<int>& t, int k, bool paraLineas, bool repartidas) {
    const std::size_t n = i1 - i0;
    for (std::size_t q = i0; q < i1; ++q) m_[q].rhoLimites = -1;
    std::vector<std::vector<double>> extra(n, std::vector<double>(n, 0));
    std::vector<double> a(n), minimo(n), maximo(n), x;
    for (std::size_t j = 0; j < n; ++j) a[j] = m_[i0 + j].a;
    // A track's radius and a box's reach change with the angle: each round measures them where
    // the last one laid the members; boxes that still touch get a little more room.
    const auto radios = [&] {
      const double tope = TopeComun(i0, i1);
      for (std::size_t j = 0; j < n; ++j)
        m_[i0 + j].rho = repartidas ? RadioRepartido(i0 + j, t[j], k) : Radio(i0 + j, tope, t[j], sinLineas_);
    };
    for (int vuelta = 0; vuelta < kVueltasPistas; ++vuelta) {
      radios();
      AjustaLimites(i0, i1, true);
      std::vector<std::vector<double>> sep = Separaciones(i0, i1, t, paraLineas);
      for (std::size_t j = 0; j < n; ++j) {
        minimo[j] = m_[i0 + j].minimo;
        maximo[j] = m_[i0 + j].maximo;
        for (std::size_t r = j + 1; r < n; ++r) sep[j][r] += extra[j][r];
      }
      MasCercanos(a, sep, minimo, maximo, x);
      double movido = 0;
      for (std::size_t j = 0; j < n; ++j) {
        movido = std::max(movido, std::fabs(x[j] - m_[i0 + j].theta));
        m_[i0 + j].theta = x[j];
      }
      bool toca = false;
      for (std::size_t j = 0; j < n; ++j)
        for (std::size_t r = j + 1; r < n; ++r)
          if (Solapan(Caja(i0 + j), Caja(i0 + r), kHolgura / 2)) {
            extra[j][r] += 3 * kPasoAngular;
            toca = true;
          }
      if (!toca && movido < kPasoAngular && vuelta > 0) break;
    }
    radios();
  }

  // The radius of track `pista` of k spread evenly at the member's angle from the outermost
  // radius at which the band holds its box to the innermost.
  double RadioRepartido(std::size_t q, int pista, int k) const {
    const TPosSimbolo& p = *m_[q].p;
    const Direccion d(m_[q].theta);
    const auto cabe = [&](double rho) { return CabeEnBanda(CajaEn(p, EnRueda(g_, d, rho)), g_, sinLineas_, kHolgura); };
    double fuera = banda_.Exterior, dentro = banda_.Interior;
    while (fuera > banda_.Interior && !cabe(fuera)) fuera -= kPasoRadial;
    while (dentro < fuera && !cabe(dentro)) dentro += kPasoRadial;
    if (fuera <= banda_.Interior) return m_[q].tope;
    double rho = fuera - (fuera - dentro) * pista / std::max(1, k - 1);
    while (rho > banda_.Interior && !cabe(rho)) rho -= kPasoRadial;
    return rho > banda_.Interior ? rho : fuera;
  }

  // The least angle from each member of [i0, i1) on to each later one, laid on tracks `t` at
  // their radii: what keeps their boxes apart, between two members of one track a line's room
  // more, and, `paraLineas`, between members of two tracks what lets the line of the one
  // further from the lane pass beside the box of the other.
  std::vector<std::vector<double>> Separaciones(std::size_t i0, std::size_t i1, const std::vector<int>& t,
                                                bool paraLineas) const {
    const std::size_t n = i1 - i0;
    std::vector<std::vector<double>> sep(n, std::vector<double>(n, 0));
    // Nearer the lane: further out when the lane runs along the outer circle.
    const auto masCerca = [&](std::size_t j, std::size_t r) { return carrilFuera_ ? t[j] < t[r] : t[j] > t[r]; };
    for (std::size_t j = 0; j < n; ++j) {
      const TMiembro& x = m_[i0 + j];
      const auto [menorJ, mayorJ] = Abarca(*x.p, x.theta, x.rho, 0, g_);
      for (std::size_t r = j + 1; r < n; ++r) {
        const TMiembro& y = m_[i0 + r];
        double s = Separacion(*x.p, *y.p, x.theta, x.rho, y.rho, t[j] == t[r] ? kHuecoLinea : kHolgura, g_);
        if (paraLineas) {
          // The line of the one further from the lane leaves it within a quarter of its box's
          // span from its centre, past the other's box by a clearance.
          const auto [menorR, mayorR] = Abarca(*y.p, y.theta, y.rho, 0, g_);
          if (masCerca(j, r))
            s = std::max(s, mayorJ + Paso(x.rho) - kCodoLibre * (mayorR - menorR));
          else if (masCerca(r, j))
            s = std::max(s, -menorR + Paso(y.rho) - kCodoLibre * (mayorJ - menorJ));
        }
        sep[j][r] = s;
      }
    }
    return sep;
  }

  // The clearance a line keeps from a box, in degrees at radius rho.
  static double Paso(double rho) { return (kMargenLinea + kHolgura) / rho / tk::kGradARad; }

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
  // own outer track lies, so the tracks of all of them keep one step apart. An axis' arrowhead
  // takes the outer track of the glyphs under it alone: it does not lower the others' tracks.
  double TopeComun(std::size_t i0, std::size_t i1) const {
    double tope = 1e9;
    for (std::size_t q = i0; q < i1; ++q) {
      const std::vector<double> r =
          Pistas(*m_[q].p, m_[q].theta, m_[q].tope, PasoEntrePistas(ancho_, alto_, m_[q].theta), g_, sinLineas_, 1);
      tope = std::min(tope, r.empty() ? m_[q].tope : r.front());
    }
    return tope;
  }

  // Overlaps of members [i0, i1) with any glyph or the band, or out of their houses, lines from
  // their degrees through another glyph, then their total shift in degrees; stops counting past
  // `tope`.
  double Puntos(std::size_t i0, std::size_t i1, double tope) const {
    double p = 0, desde = -1e18;
    for (std::size_t q = i0; q < i1 && p < tope; ++q) {
      const Rect c = Caja(q);
      if (!CabeEnBanda(c, g_, banda_, 0) || !EnSuCasa(q)) p += kPuntosSolape;
      for (std::size_t r = 0; r < m_.size(); ++r)
        if (r != q && (r < i0 || r >= i1 || r > q) && Solapan(c, Caja(r), 0)) p += kPuntosSolape;
      p += std::fabs(m_[q].theta - m_[q].a);
      if (!Desplazado(q)) continue;
      int cruces = 0;
      Codo(q, desde, cruces);
      p += kPuntosCruce * cruces;
    }
    return p;
  }

  std::vector<TMiembro>& m_;
  const TGeometriaRueda& g_;
  const TBandaSimbolos& banda_;
  TBandaSimbolos sinLineas_;  // the band without its lines
  double radioCodo_ = 0;
  bool carrilFuera_ = false;  // the lane runs along the band's outer circle
  // How far a box keeps from a cusp: the clearance and the widest line's half width.
  double margenCuspide_ = 0;
  double ancho_ = 0, alto_ = 0;
};

// Members laid at their own angles whose first place (radius factor times the band's radius)
// is clear of the band's circles, obstacles and lines, of the other glyphs and of the lines
// from the displaced glyphs' degrees, go back to it: the lane along the degree circle matters
// only where those lines run.
void DevuelveASuSitio(std::vector<TMiembro>& m, const std::vector<double>& codos, double radioCodo,
                      const TGeometriaRueda& g, const TBandaSimbolos& banda) {
  const auto desplazado = [](const TMiembro& x) { return std::fabs(x.theta - x.a) > kToleranciaAngulo; };
  std::vector<std::vector<Punto>> lineas;
  for (std::size_t q = 0; q < m.size(); ++q)
    if (desplazado(m[q]))
      lineas.push_back(
          LineaConCodo(*m[q].p, EnRueda(g, m[q].theta, m[q].rho), m[q].a, banda.RadioGrado, codos[q], radioCodo, g));
  for (std::size_t q = 0; q < m.size(); ++q) {
    TMiembro& x = m[q];
    if (desplazado(x) || (x.theta == x.a && x.rho == x.tope)) continue;
    const Rect c = CajaEn(*x.p, EnRueda(g, x.a, x.tope));
    if (!CabeEnBanda(c, g, banda, kHolgura)) continue;
    bool libre = true;
    for (std::size_t r = 0; r < m.size() && libre; ++r)
      if (r != q && Solapan(c, CajaEn(*m[r].p, EnRueda(g, m[r].theta, m[r].rho)), kHolgura)) libre = false;
    const Rect conMargen{c.l - kMargenLinea, c.t - kMargenLinea, c.r + kMargenLinea, c.b + kMargenLinea};
    for (const std::vector<Punto>& l : lineas)
      for (std::size_t k = 0; k + 1 < l.size() && libre; ++k)
        if (Cruza(l[k], l[k + 1], conMargen)) libre = false;
    if (!libre) continue;
    x.theta = x.a;
    x.rho = x.tope;
  }
}

}  // namespace

std::vector<doc::tPointF> ColocaNumerosCasa(const std::vector<doc::tCajaCm>& cajas, const TGeometriaRueda& g,
                                            const TBandaSimbolos& banda) {
  std::vector<doc::tPointF> r(cajas.size(), doc::tPointF{0, 0});
  std::vector<Rect> puestos;
  const double medio = (banda.Interior + banda.Exterior) / 2;
  double anguloAnterior = 0;
  for (std::size_t k = 0; k < cajas.size(); ++k) {
    const doc::tCajaCm& o = cajas[k];
    const Punto centro{(o.Left + o.Right) / 2.0, (o.Top + o.Bottom) / 2.0};
    const double mitadAncho = (o.Right - o.Left) / 2.0, mitadAlto = (o.Bottom - o.Top) / 2.0;
    const double rho0 = std::hypot(centro.x - g.CX, centro.y - g.CY);
    const double theta0 = std::atan2(g.CY - centro.y, centro.x - g.CX) / tk::kGradARad;
    const double haciaMedio = rho0 < medio ? 1.0 : -1.0;
    const std::optional<TSector> casa = SectorDe(banda, theta0);
    const auto caja = [&](double theta, double rho) {
      const Punto c = EnRueda(g, theta, rho);
      return Rect{c.x - mitadAncho, c.y - mitadAlto, c.x + mitadAncho, c.y + mitadAlto};
    };
    const auto libre = [&](const Rect& c, bool enBanda) {
      if (TocaLinea(c, banda, kHolguraLinea)) return false;
      if (enBanda && (DistanciaMinima2(c, g) < banda.Interior * banda.Interior ||
                      DistanciaMaxima2(c, g) > banda.Exterior * banda.Exterior))
        return false;
      return std::none_of(puestos.begin(), puestos.end(), [&](const Rect& p) { return Solapan(c, p, kHolgura); });
    };
    double theta = theta0, rho = rho0;
    if (!libre(caja(theta0, rho0), false)) {
      double mejor = 1e18;
      for (int i = 0; i <= kPasosNumeroRadiales; ++i) {
        const double radio = rho0 + haciaMedio * i * kPasoNumeroRadial;
        for (int j = -kPasosNumeroAngulares; j <= kPasosNumeroAngulares; ++j) {
          const double angulo = theta0 + j * kPasoNumeroAngular;
          const double desvio = std::fabs(j * kPasoNumeroAngular) * tk::kGradARad * radio + i * kPasoNumeroRadial;
          double coste = desvio;
          if (casa && astro::ReduceGrados(angulo - casa->Desde) >= casa->Hasta - casa->Desde) coste += kPesoNumeroFuera;
          if (k > 0 && astro::ReduceGrados(angulo - anguloAnterior) > 180) coste += kPesoNumeroDesordenado;
          if (coste >= mejor || !libre(caja(angulo, radio), true)) continue;
          mejor = coste;
          theta = angulo;
          rho = radio;
        }
      }
    }
    const Punto c = EnRueda(g, theta, rho);
    r[k] = {static_cast<float>(c.x - centro.x), static_cast<float>(c.y - centro.y)};
    puestos.push_back(caja(theta, rho));
    anguloAnterior = theta;
  }
  return r;
}

void SeparaSimbolos(TPosicionesSimbolos& pos, const astro::TCalculosCarta& calculos, int a, int b) {
  if (EsEje(a) || EsEje(b)) return;
  if (a < 0 || b < 0 || a > astro::kUltimoAstro || b > astro::kUltimoAstro) return;
  TPosSimbolo& pa = pos[static_cast<std::size_t>(a)];
  TPosSimbolo& pb = pos[static_cast<std::size_t>(b)];
  const double gw = (pa.Ancho + pb.Ancho) / 2, gh = (pa.Alto + pb.Alto) / 2, gm = (gw + gh) / 2;
  const double dx = pb.X - pa.X, dy = pb.Y - pa.Y;
  const double m = std::hypot(dx, dy);
  if (m > 1.5 * gm) return;
  const double N = std::fabs(dy) > 0.8 * gh ? gh : std::fabs(dx) > 0.8 * gw ? 1.5 * gw : 1.25 * gm;
  if (m >= 0.95 * N) return;
  if (m <= 0.7 * N) {
    const double A = calculos.Astros[static_cast<std::size_t>(b)].AnguloRueda * tk::kGradARad;
    pb.X -= N * std::cos(A);
    pb.Y += N * std::sin(A);
  } else {
    const double k = N / (2 * m);
    pa.X -= dx * k;
    pa.Y -= dy * k;
    pb.X += dx * k;
    pb.Y += dy * k;
  }
}

void SeparaTodosSimbolos(TPosicionesSimbolos& pos, const astro::TCalculosCarta& calculos) {
  for (int i = 0; i <= astro::kUltimoAstro; ++i)
    for (int j = 0; j <= astro::kUltimoAstro; ++j)
      if (i != j && pos[static_cast<std::size_t>(i)].Colocado && pos[static_cast<std::size_t>(j)].Colocado)
        SeparaSimbolos(pos, calculos, i, j);
}

bool SimbolosSinSolapes(const TPosicionesSimbolos& pos, const TGeometriaRueda& g, const astro::TCalculosCarta& calculos,
                        const TBandaSimbolos& banda) {
  for (std::size_t i = 0; i < pos.size(); ++i) {
    if (!Dibujado(pos[i])) continue;
    const Rect ci = CajaEn(pos[i], {pos[i].X, pos[i].Y});
    if (!CabeEnBanda(ci, g, banda, 0)) return false;
    // Off the cusps, its centre's angle tells its house.
    const std::optional<TSector> casa =
        SectorDe(banda, calculos.Astros[static_cast<std::size_t>(pos[i].Astro)].AnguloRueda);
    const double angulo = std::atan2(g.CY - pos[i].Y, pos[i].X - g.CX) / tk::kGradARad;
    if (casa && astro::ReduceGrados(angulo - casa->Desde) >= casa->Hasta - casa->Desde) return false;
    for (std::size_t j = i + 1; j < pos.size(); ++j)
      if (Dibujado(pos[j]) && Solapan(ci, CajaEn(pos[j], {pos[j].X, pos[j].Y}), 0)) return false;
  }
  return true;
}

namespace {

// The drawn glyphs as members in the order of their bodies' angles, from the widest gap between
// two neighbours on (so no group spans the cut), their angles unwrapped so the sequence grows;
// each starts at its body's angle in its body's house, PosicionaSimboloAstro's radius its top.
std::vector<TMiembro> MiembrosEnOrden(TPosicionesSimbolos& pos, const astro::TCalculosCarta& calculos,
                                      const TBandaSimbolos& banda, double radio) {
  std::vector<TMiembro> m;
  for (TPosSimbolo& p : pos) {
    if (!Dibujado(p)) continue;
    const double A = calculos.Astros[static_cast<std::size_t>(p.Astro)].AnguloRueda;
    TMiembro x;
    x.p = &p;
    x.a = astro::ReduceGrados(A);
    x.tope = FactorRadioSimbolo(A) * radio;
    x.ancho = p.Ancho;
    x.alto = p.Alto;
    x.izquierda = p.CajaIzq;
    x.arriba = p.CajaArriba;
    x.derecha = p.CajaDer;
    x.abajo = p.CajaAbajo;
    m.push_back(x);
  }
  const std::size_t n = m.size();
  if (n == 0) return m;
  std::stable_sort(m.begin(), m.end(), [](const TMiembro& x, const TMiembro& y) { return x.a < y.a; });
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
  for (TMiembro& x : m) {
    x.theta = x.a;
    x.sector = SectorDe(banda, x.a);
  }
  return m;
}

// The band with the lane along its degree circle taken off, and the radius the lines follow in
// it: inside the band's outer circle when the degrees are there (natal), else outside its inner
// one (a solar return's ring).
struct TBandaConCarril {
  TBandaSimbolos Banda;
  double RadioCodo = 0;
};
TBandaConCarril ConCarril(const TBandaSimbolos& banda) {
  TBandaConCarril r{banda, 0};
  const bool haciaDentro = banda.RadioGrado >= banda.Exterior - 1e-9;
  r.RadioCodo = banda.RadioGrado + (haciaDentro ? -kCarril : kCarril);
  if (haciaDentro)
    r.Banda.Exterior = std::min(banda.Exterior, r.RadioCodo);
  else
    r.Banda.Interior = std::max(banda.Interior, r.RadioCodo);
  return r;
}

// Lays the members out again from their bodies' angles, each at its top radius.
void DisponeDesdeSusAngulos(std::vector<TMiembro>& m, TDisposicion& disposicion) {
  for (TMiembro& x : m) {
    x.theta = x.a;
    x.rho = x.tope;
    x.minimo = -kSinLimite;
    x.maximo = kSinLimite;
    x.rhoLimites = -1;
    Escala(x, 1);
  }
  disposicion.Dispone();
}

// How many members the layout leaves unclear.
std::size_t CuantosEnFalta(std::size_t n, const TDisposicion& disposicion) {
  std::size_t c = 0;
  for (std::size_t q = 0; q < n; ++q) c += disposicion.Libre(q) ? 0 : 1;
  return c;
}

// Lays the members out; a house too narrow for a glyph beside an axis' arrowhead, or one whose
// glyphs fill every track, cannot hold them all: the one nearest a cusp of such a house goes
// over that cusp into the next house, and the glyphs are laid again, at most kMaxMudanzas times.
void DisponeMudandoLosQueNoCaben(std::vector<TMiembro>& m, TDisposicion& disposicion, const TGeometriaRueda& g,
                                 const TBandaSimbolos& banda) {
  const std::size_t n = m.size();
  for (std::size_t mudanzas = 0;; ++mudanzas) {
    DisponeDesdeSusAngulos(m, disposicion);
    if (mudanzas >= kMaxMudanzas) break;
    std::size_t q = 0;
    while (q < n && disposicion.Libre(q)) ++q;
    if (q == n) break;
    // The share of its house of the group it lies in, and the end of it nearest a cusp.
    std::size_t desde = q, hasta = q + 1;
    while (desde > 0 && MismaCasa(m[desde - 1], m[q])) --desde;
    while (hasta < n && MismaCasa(m[hasta], m[q])) ++hasta;
    TMiembro& primero = m[desde];
    TMiembro& ultimo = m[hasta - 1];
    // In a band without houses there is no cusp to go over.
    if (!primero.sector || !ultimo.sector) break;
    bool antes = primero.a - primero.sector->Desde <= ultimo.sector->Hasta - ultimo.a;
    if ((antes ? primero : ultimo).mudado) antes = !antes;
    // Over the cusp on that side, or on the other where only that side, or that side nearer
    // the body, has a house with room for it.
    if (const TMiembro& otro = antes ? ultimo : primero; !otro.mudado) {
      const TMiembro& este = antes ? primero : ultimo;
      const auto [aqui, cabeAqui] = Destino(este, antes, g, banda);
      const auto [alli, cabeAlli] = Destino(otro, !antes, g, banda);
      const double distanciaAqui = antes ? este.a - aqui.Hasta : aqui.Desde - este.a;
      const double distanciaAlli = antes ? alli.Desde - otro.a : otro.a - alli.Hasta;
      if (cabeAlli && (!cabeAqui || distanciaAlli < distanciaAqui)) antes = !antes;
    }
    TMiembro& x = antes ? primero : ultimo;
    if (x.mudado) break;
    x.mudado = true;
    x.sector = Destino(x, antes, g, banda).first;
  }
}

// A ring too crowded for its houses: the members laid without them, kept so if that leaves
// fewer glyphs unclear.
void DisponeSinCasasSiAyuda(std::vector<TMiembro>& m, TDisposicion& disposicion, const TBandaSimbolos& banda) {
  const std::size_t faltan = CuantosEnFalta(m.size(), disposicion);
  if (faltan == 0 || banda.Cuspides.empty()) return;
  const std::vector<TMiembro> conCasas = m;
  for (TMiembro& x : m) x.sector = std::nullopt;
  DisponeDesdeSusAngulos(m, disposicion);
  if (CuantosEnFalta(m.size(), disposicion) >= faltan) {
    m = conCasas;
    for (TMiembro& x : m) Escala(x, x.escala);
  }
}

// Writes the members' places and their lines' elbows back to their glyphs.
void EscribePosiciones(const std::vector<TMiembro>& m, const std::vector<double>& codos, double radioCodo,
                       const TGeometriaRueda& g) {
  for (std::size_t q = 0; q < m.size(); ++q) {
    TPosSimbolo& p = *m[q].p;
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

}  // namespace

void DistribuyeSimbolos(TPosicionesSimbolos& pos, const TGeometriaRueda& g, const astro::TCalculosCarta& calculos,
                        const TBandaSimbolos& banda, double radio) {
  std::vector<TMiembro> m = MiembrosEnOrden(pos, calculos, banda, radio);
  if (m.empty()) return;
  const TBandaConCarril carril = ConCarril(banda);
  TDisposicion disposicion(m, g, carril.Banda, carril.RadioCodo);
  DisponeMudandoLosQueNoCaben(m, disposicion, g, banda);
  DisponeSinCasasSiAyuda(m, disposicion, banda);
  // The lines are laid out again once the lone glyphs are back in their places.
  DevuelveASuSitio(m, disposicion.Codos(), carril.RadioCodo, g, banda);
  EscribePosiciones(m, disposicion.Codos(), carril.RadioCodo, g);
}

TLineaGrado LineaAlGrado(const TPosSimbolo& p, const TGeometriaRueda& g, double anguloRueda, double radioGrado) {
  const std::vector<Punto> l = p.ConCodo
                                   ? LineaConCodo(p, {p.X, p.Y}, anguloRueda, radioGrado, p.AnguloCodo, p.RadioCodo, g)
                                   : LineaGrado(p, {p.X, p.Y}, anguloRueda, radioGrado, g);
  TLineaGrado r;
  for (const Punto& x : l) r.Puntos.push_back({static_cast<float>(x.x), static_cast<float>(x.y)});
  return r;
}

void MarcaDesplazados(TPosicionesSimbolos& pos, const TGeometriaRueda& g, const astro::TCalculosCarta& calculos) {
  for (TPosSimbolo& p : pos) {
    p.Desplazado = false;
    if (!Dibujado(p)) continue;
    const double angulo = std::atan2(g.CY - p.Y, p.X - g.CX) / tk::kGradARad;
    const double A = calculos.Astros[static_cast<std::size_t>(p.Astro)].AnguloRueda;
    p.Desplazado = astro::DistanciaAngular(angulo, A) > kToleranciaAngulo;
  }
}

namespace {

// Places the glyphs of a chart: the bodies asked for (every computed one when `todos`), then
// always the Ascendant and the Midheaven.
void PosicionaSimbolos(TPosicionesSimbolos& pos, const TGeometriaRueda& g, const astro::TCartaAstral& carta,
                       const astro::TCalculosCarta& calculos, double radio, bool todos) {
  for (TPosSimbolo& p : pos) p.Colocado = false;
  for (int code = 0; code <= astro::kUltimoAstro; ++code) {
    if (code == astro::ptAscendente || code == astro::ptMedioCielo) continue;
    const bool pedido = todos || carta.Requisitos.Astros.test(static_cast<std::size_t>(code));
    if (pedido && calculos.Astros[static_cast<std::size_t>(code)].Calculado)
      PosicionaSimboloAstro(pos, g, code, calculos, radio);
  }
  PosicionaSimboloAstro(pos, g, astro::ptAscendente, calculos, radio);
  PosicionaSimboloAstro(pos, g, astro::ptMedioCielo, calculos, radio);
}

// The box of each placed glyph with its degree label, as DibujaSimbolosAstros writes it.
void MideSimbolos(doc::tDoc& d, TPosicionesSimbolos& pos, const astro::TCalculosCarta& calculos, double zoom) {
  d.PushSettings();
  d.SetFont("", static_cast<float>(5 * zoom), 0);
  const double linea = d.LineHeight(), alto = d.FontHeight();
  const double anchoR = d.TextWidth("R", "", -1, /*UseStyle=*/true, doc::fsBold);
  for (TPosSimbolo& p : pos) {
    if (!p.Colocado) continue;
    const astro::TDatosAstro& datos = calculos.Astros[static_cast<std::size_t>(p.Astro)];
    const double ancho = d.TextWidth(std::to_string(static_cast<int>(GradosEnSigno(datos.Longitud))) + "º");
    double arriba = -p.Alto / 2 + p.Alto / 3, abajo = arriba + alto, derecha = ancho;
    if (datos.Retrogrado) {
      arriba -= linea / 2;
      abajo = arriba + linea + alto;
      derecha = std::max(derecha, anchoR);
    }
    p.CajaIzq = -p.Ancho / 2;
    p.CajaDer = p.Ancho / 2 + derecha;
    p.CajaArriba = std::min(-p.Alto / 2, arriba);
    p.CajaAbajo = std::max(p.Alto / 2, abajo);
  }
  d.PopSettings();
}

}  // namespace

double GradosEnSigno(double longitud) {
  int signo = 0;
  double grados = 0;
  astro::SignoYGrados(longitud, signo, grados);
  if (std::fabs(grados - 30.0) < 1e-9) grados = 0;
  return grados;
}

double FactorRadioSimbolo(double A) { return (A < 35 || A > 325) ? 0.9 : (A < 55 || A > 305) ? 0.915 : 0.93; }

void PosicionaSimboloAstro(TPosicionesSimbolos& pos, const TGeometriaRueda& g, int code,
                           const astro::TCalculosCarta& calculos, double radio) {
  if (code < 0 || code > astro::kUltimoAstro) return;
  const double A = calculos.Astros[static_cast<std::size_t>(code)].AnguloRueda;
  const double f = FactorRadioSimbolo(A);
  TPosSimbolo& p = pos[static_cast<std::size_t>(code)];
  const double a = A * tk::kGradARad;
  p.X = g.CX + f * radio * std::cos(a);
  p.Y = g.CY - f * radio * std::sin(a);
  TamanoSimbolo tam = EscalaSimbolo(SimboloAstro(code, astro::ColorAstro(code), tk::clNone), kTamanoSimbolo * g.Zoom);
  // Without any picture the body keeps a square of the nominal size for its box and label.
  if (!(tam.ancho > 0 && tam.alto > 0)) tam = {kTamanoSimbolo * g.Zoom, kTamanoSimbolo * g.Zoom};
  p.Ancho = tam.ancho;
  p.Alto = tam.alto;
  p.Colocado = true;
  p.Astro = code;
  p.ConCodo = false;
  p.Escala = 1;
}

// The glyph positions of one chart in its band: the single separating pass where it leaves
// every glyph clear of the others, of the circles, of the house numbers and of the lines drawn
// across the band, in its house; else spread out.
void ColocaSimbolos(doc::tDoc& d, TPosicionesSimbolos& pos, const TGeometriaRueda& g, const astro::TCartaAstral& carta,
                    const astro::TCalculosCarta& calculos, double radio, bool todos, const TBandaSimbolos& banda) {
  PosicionaSimbolos(pos, g, carta, calculos, radio, todos);
  MideSimbolos(d, pos, calculos, g.Zoom);
  SeparaTodosSimbolos(pos, calculos);
  if (!SimbolosSinSolapes(pos, g, calculos, banda)) DistribuyeSimbolos(pos, g, calculos, banda, radio);
  MarcaDesplazados(pos, g, calculos);
}

}  // namespace informes
