/*
 * Draws an astrological chart wheel as items on one square tDoc page and records, for each sign,
 * body, axis and aspect, a hover box in pixels carrying its description. DibujaRuedaEnDoc sets up
 * the page, then draws the sign ring, the natal houses and axes, the natal glyphs, an optional
 * solar return ring, the aspects and the corner text. The houses and axes fill a TBandaSimbolos
 * with cusps, lines and obstacles, so they must come before ColocaSimbolos places the glyphs of
 * that band. TDibujo bundles the document, the geometry, the cm-to-pixel scale and the box list
 * that every step shares. DibujaCartaBitmap computes the chart and renders the page into a QImage.
 */
#include "reports/chart_wheel.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "astro/chart_points.h"
#include "document/renderer.h"
#include "reports/symbol_glyphs.h"
#include "reports/wheel_glyph_layout.h"
#include "toolkit/core/angle_constants.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/img/hex_images.h"
#include "toolkit/img/qt_colors.h"

namespace informes {

namespace {

using astro::TCalculosCarta;
using astro::TCartaAstral;

// Colours, 0xBBGGRR.
constexpr int kColorEjeASC = 0x6090C0;
constexpr int kColorEjeMC = 0xD09090;
// The colour of an aspect's line by its type.
// clang-format off
constexpr std::array<int, astro::kUltimoAspecto + 1> kColoresAspecto = {
    tk::clBlack,  // taNinguno
    0x000080,     // taConjuncion
    0x008080,     // taSemisextil
    0xFF0000,     // taSextil
    0xFF00FF,     // taCuadratura
    0x008000,     // taTrigono
    0x800080,     // taQuincuncio
    0x0000FF,     // taOposicion
};
// clang-format on

int Redondea(double v) { return static_cast<int>(std::nearbyint(v)); }

// The point at drawing angle `angulo` (degrees) and radius `radio` around the page centre.
doc::tPointF PuntoRueda(const TGeometriaRueda& g, double angulo, double radio) {
  // Angle 0 points right and angles grow anticlockwise; page Y grows downwards, hence the minus.
  // Angle 90 at radius 5 gives (CX, CY − 5), above the centre.
  const double a = angulo * tk::kGradARad;
  return {static_cast<float>(g.CX + radio * std::cos(a)), static_cast<float>(g.CY - radio * std::sin(a))};
}

// Pen width of the page, cm.
double GrosorPagina(double zoom) { return 0.015 * (zoom + 1); }

// The state of one drawing: the document, its geometry and the box recorder.
struct TDibujo {
  doc::tDoc& Doc;
  const TGeometriaRueda& G;
  const TEscalaPixeles& E;
  TInfosImagen& Cajas;
};

// With ascendente 15 (15° of the first sign), S for sign 0 is 165, so its 15th degree falls at
// 180, the left side where house 1 starts.
void DibujaRuedaSignos(TDibujo& t, double ascendente) {
  doc::tDoc& d = t.Doc;
  const TGeometriaRueda& g = t.G;
  const double z = g.Zoom;
  const float grosor = static_cast<float>(GrosorPagina(z));
  for (int i = 0; i < 12; ++i) {
    const double S = 180.0 - ascendente + 30.0 * i;
    // The inner band RC–RA gets the colour lightened a second time, the outer band RA–RE the
    // once-lightened one; the document colour is set before each arc.
    const int c1 = tk::AclaraColor(astro::ColorSimboloSigno(i), 90);
    const int c2 = tk::AclaraColor(c1, 30);
    d.PrintSettings.Color = c2;
    d.AddArcDouble(g.CX, g.CY, g.RC, g.RA, S, S + 30, c2);
    d.PrintSettings.Color = tk::clNavy;
    d.AddArcDouble(g.CX, g.CY, g.RA, g.RE, S, S + 30, c1);
    for (int j = 1; j <= 29; ++j) {
      // Degrees 10 and 20 get the longest tick, 5, 15 and 25 a middle one, the rest the shortest;
      // degrees 0 and 30 get none because they fall on the sign boundaries.
      const double largo = (j == 10 || j == 20) ? 0.2 * z : (j % 5 == 0) ? 0.15 * z : 0.1 * z;
      const doc::tPointF a = PuntoRueda(g, S + j, g.RA), b = PuntoRueda(g, S + j, g.RA + largo);
      d.Line(a.X, a.Y, b.X, b.Y, grosor);
      // In a solar return chart the same ticks are also drawn inwards from RE, for the outer ring.
      if (g.Revolucion) {
        const doc::tPointF p = PuntoRueda(g, S + j, g.RE), q = PuntoRueda(g, S + j, g.RE - largo);
        d.Line(p.X, p.Y, q.X, q.Y, grosor);
      }
    }
    // The glyph sits at the sign's middle degree, halfway between RA and RE.
    const doc::tPointF centro = PuntoRueda(g, S + 15, (g.RE + g.RA) / 2);
    const QImage simbolo = SimboloSigno(i, astro::ColorSigno(i), tk::clNone);
    TamanoSimbolo tam = EscalaSimbolo(simbolo, kTamanoSimbolo * z);
    if (!simbolo.isNull() && tam.ancho > 0 && tam.alto > 0) {
      // This is the glyph's height at width kTamanoSimbolo·z, used to centre it vertically on
      // `centro`.
      const double alto = kTamanoSimbolo * z * simbolo.height() / simbolo.width();
      d.MoveTo(static_cast<float>(centro.X - 0.25 * z), static_cast<float>(centro.Y - alto / 2));
      d.AddImage(simbolo, static_cast<float>(tam.ancho), 0);
    } else {
      // Without a usable image the hover box falls back to a square of the nominal glyph size.
      tam = {kTamanoSimbolo * z, kTamanoSimbolo * z};
    }
    // The box is recorded whether or not the glyph was drawn.
    AnyadeCajaRectangulo(t.Cajas, t.E, centro.X, centro.Y, tam.ancho, tam.alto, astro::NombreSigno(i));
  }
}

// The lines of an axis at drawing angle `angulo` across the band from `exterior` to
// `interior`, drawn with pen width `grosor`: the axis, the two sides of its arrowhead and the
// opposite half.
std::array<TLineaBanda, 4> LineasEje(const TGeometriaRueda& g, double angulo, double exterior, double interior,
                                     double grosor) {
  // With exterior 9 and interior 6 the arrowhead sides run from the outer point to ±7.5° at radius
  // 8, one third of the way in.
  const doc::tPointF a = PuntoRueda(g, angulo, exterior), b = PuntoRueda(g, angulo, interior);
  const double radioPunta = exterior - (exterior - interior) / 3;
  return {TLineaBanda{a, b, grosor / 2},
          {a, PuntoRueda(g, angulo + 7.5, radioPunta), grosor / 2},
          {a, PuntoRueda(g, angulo - 7.5, radioPunta), grosor / 2},
          {PuntoRueda(g, angulo - 180, exterior), PuntoRueda(g, angulo - 180, interior), grosor / 2}};
}

// Pen width of the axes, cm.
double GrosorEje(double zoom) { return 2 * GrosorPagina(zoom); }

// The house ring of one chart between two radii, house 1 starting at `inicio`; returns the
// drawing angle of the Midheaven (the start of house 10). `banda` receives the boxes of the
// house numbers, the cusps' angles and their lines. The numbers keep off the cusps, off the
// axes that will be drawn at house 1's and house 10's starts and apart.
double DibujaCasas(TDibujo& t, const TCalculosCarta& calculos, double radioExterior, double radioInterior,
                   double inicio, bool numerosPorDentro, TBandaSimbolos& banda) {
  doc::tDoc& d = t.Doc;
  const TGeometriaRueda& g = t.G;
  // All house numbers use 9 points times the zoom.
  d.SetFont(d.PrintSettings.FontName, static_cast<float>(9 * g.Zoom), 0);
  const double anchoX = d.TextWidth("X");
  // Numbers sit one "X" width inside the band, measured from the edge named by `numerosPorDentro`.
  const double radioNumero = numerosPorDentro ? radioInterior + anchoX : radioExterior - anchoX;
  double angulo = inicio, anguloMC = inicio;
  std::vector<std::size_t> numeros;
  // conEjes is the band as the numbers must see it: these radii plus the axes, which are not drawn
  // yet and are only added to `banda` later by DibujaEje.
  TBandaSimbolos conEjes = banda;
  conEjes.Interior = radioInterior;
  conEjes.Exterior = radioExterior;
  for (int k = 1; k <= 12; ++k) {
    // House 12 ends at house 1's cusp. House widths follow the cusp differences: start 180 with
    // cusps 10 and 40 gives fin 210.
    const double siguiente = astro::Cuspide(calculos, k == 12 ? 1 : k + 1);
    const double fin = astro::ReduceGrados(angulo + (siguiente - astro::Cuspide(calculos, k)));
    // The MC is taken as the drawing angle where house 10 starts.
    if (k == 10) anguloMC = angulo;
    d.AddArcDouble(g.CX, g.CY, radioInterior, radioExterior, angulo, fin, tk::clNone);
    banda.Cuspides.push_back(angulo);
    banda.Lineas.push_back(
        {PuntoRueda(g, angulo, radioInterior), PuntoRueda(g, angulo, radioExterior), d.PrintSettings.PenWidth / 2.0});
    // Handles a house that wraps past 360: from 350 to 20 the middle is (350 + 380) / 2 = 365,
    // which PuntoRueda places like 5.
    const double medio = (angulo + (fin < angulo ? fin + 360 : fin)) / 2;
    const doc::tPointF p = PuntoRueda(g, medio, radioNumero);
    d.PrintSettings.Color = tk::clBlack;
    d.WriteCentredAt(std::to_string(k), p.X, p.Y);
    // Keeps the index of the page's last item after the write, so the number can be moved once
    // every position is known.
    numeros.push_back(d.Page().Items.size() - 1);
    angulo = fin;
  }
  // The cusps and lines are copied only after the loop, when all twelve houses are in `banda`.
  conEjes.Cuspides = banda.Cuspides;
  conEjes.Lineas = banda.Lineas;
  // Axis lines for house 1's start and the MC are added only to conEjes, so the numbers avoid axes
  // that are drawn later.
  for (const double eje : {inicio, anguloMC})
    for (const TLineaBanda& l : LineasEje(g, eje, radioExterior, radioInterior, GrosorEje(g.Zoom)))
      conEjes.Lineas.push_back(l);
  std::vector<doc::tCajaCm> cajas;
  for (const std::size_t i : numeros) cajas.push_back(d.Page().Items[i]->BoundingBox());
  // One offset comes back for each number box, in the order of `numeros`.
  const std::vector<doc::tPointF> desplazamientos = ColocaNumerosCasa(cajas, g, conEjes);
  for (std::size_t k = 0; k < numeros.size(); ++k) {
    doc::tItem& it = *d.Page().Items[numeros[k]];
    it.Left += desplazamientos[k].X;
    it.Top += desplazamientos[k].Y;
    // The moved numbers become obstacles that the glyph placement of this band must avoid.
    banda.Obstaculos.push_back(it.BoundingBox());
  }
  return anguloMC;
}

// One axis with its arrowhead; `banda` receives its lines.
void DibujaEje(TDibujo& t, double angulo, double exterior, double interior, int color, const std::string& etiqueta,
               double longitud, TBandaSimbolos& banda) {
  doc::tDoc& d = t.Doc;
  const TGeometriaRueda& g = t.G;
  const float grosor = static_cast<float>(GrosorEje(g.Zoom));
  d.PrintSettings.Color = color;
  // Each line is both drawn and stored in the band, so glyphs keep off the axis and its arrowhead.
  const std::array<TLineaBanda, 4> lineas = LineasEje(g, angulo, exterior, interior, grosor);
  for (const TLineaBanda& l : lineas) {
    d.Line(l.A.X, l.A.Y, l.B.X, l.B.Y, grosor);
    banda.Lineas.push_back(l);
  }
  // The hover box is the 0.4 cm wide strip around the main axis line only.
  const auto caja = LineasParalelas(lineas[0].A, lineas[0].B);
  AnyadeCajaPoligono(t.Cajas, t.E, caja[0], caja[1], caja[2], caja[3],
                     etiqueta + " - " + astro::TextoGrados(GradosEnSigno(longitud)));
}

void DibujaEjes(TDibujo& t, double exterior, double interior, double anguloASC, double anguloMC, double ascendente,
                double medioCielo, TBandaSimbolos& banda) {
  // ASC is drawn at `anguloASC` and labelled with the ascendant's degree within its sign; MC
  // likewise with the MC's.
  DibujaEje(t, anguloASC, exterior, interior, kColorEjeASC, "ASC", ascendente, banda);
  DibujaEje(t, anguloMC, exterior, interior, kColorEjeMC, "MC", medioCielo, banda);
}

// A glyph laid away from its body's angle is joined to its exact degree on `radioGrado` by a
// thin line in its colour, drawn under the glyphs and stopping short of its box.
void DibujaLineasDesplazados(TDibujo& t, const TPosicionesSimbolos& pos, const TCalculosCarta& calculos,
                             double radioGrado) {
  doc::tDoc& d = t.Doc;
  for (const TPosSimbolo& p : pos) {
    // Only glyphs that were placed and moved away from their degree get a joining line.
    if (!p.Colocado || !p.Desplazado) continue;
    const TLineaGrado l =
        LineaAlGrado(p, t.G, calculos.Astros[static_cast<std::size_t>(p.Astro)].AnguloRueda, radioGrado);
    d.PrintSettings.Color = astro::ColorAstro(p.Astro);
    for (std::size_t k = 0; k + 1 < l.Puntos.size(); ++k)
      d.Line(l.Puntos[k].X, l.Puntos[k].Y, l.Puntos[k + 1].X, l.Puntos[k + 1].Y,
             static_cast<float>(GrosorPagina(t.G.Zoom) / 2));
  }
}

void DibujaSimbolosAstros(TDibujo& t, const TPosicionesSimbolos& pos, const TCalculosCarta& calculos,
                          double radioGrado) {
  doc::tDoc& d = t.Doc;
  const double z = t.G.Zoom;
  DibujaLineasDesplazados(t, pos, calculos, radioGrado);
  for (const TPosSimbolo& p : pos) {
    // The ascendant and the Midheaven are shown by the axes, not by glyphs.
    if (!p.Colocado || p.Astro == astro::ptAscendente || p.Astro == astro::ptMedioCielo) continue;
    const astro::TDatosAstro& datos = calculos.Astros[static_cast<std::size_t>(p.Astro)];
    const QImage simbolo = SimboloAstro(p.Astro, astro::ColorAstro(p.Astro), tk::clNone);
    // p.X and p.Y are the glyph's centre; the image is placed by its top-left corner.
    const double izquierda = p.X - p.Ancho / 2, arriba = p.Y - p.Alto / 2;
    // A glyph without an image or with zero width is not drawn but still gets its hover box below.
    if (!simbolo.isNull() && p.Ancho > 0) {
      d.MoveTo(static_cast<float>(izquierda), static_cast<float>(arriba));
      d.AddImage(simbolo, static_cast<float>(p.Ancho), 0);
    }
    const double grados = GradosEnSigno(datos.Longitud);
    AnyadeCajaRectangulo(t.Cajas, t.E, p.X, p.Y, p.Ancho, p.Alto,
                         astro::NombreAstro(p.Astro) + " - " + astro::TextoGrados(grados));
    d.PrintSettings.Color = tk::clMaroon;
    d.SetFont("", static_cast<float>(5 * z * p.Escala), 0);
    // The degree goes right of the glyph, a third of its height down.
    const double x = izquierda + p.Ancho;
    double y = arriba + p.Alto / 3;
    // A retrograde body lifts the degree by half a line so the "R" below it stays near the glyph.
    if (datos.Retrogrado) y -= d.LineHeight() / 2;
    // Degrees are truncated: 15.8 gives "15º".
    d.WriteTextAt(std::to_string(static_cast<int>(grados)) + "º", static_cast<float>(x), static_cast<float>(y));
    if (datos.Retrogrado) {
      d.SetFont("", 0, doc::fsBold);
      d.WriteTextAt("R", static_cast<float>(x), static_cast<float>(y + d.LineHeight()));
      d.SetFont("", 0, 0);
    }
  }
}

// In a solar return chart the aspects come from the return calculation and join a natal body
// (Astro1) to a return body (Astro2); otherwise both are natal.
void DibujaAspectos(TDibujo& t, const TCartaAstral& carta) {
  doc::tDoc& d = t.Doc;
  const TGeometriaRueda& g = t.G;
  const TCalculosCarta& natal = carta.Calculos[astro::CNatal];
  const TCalculosCarta& listada = carta.Calculos[g.Revolucion ? astro::CRevol : astro::CNatal];
  const float grosorPagina = static_cast<float>(GrosorPagina(g.Zoom));
  for (const astro::TDatosAspecto& asp : listada.Aspectos) {
    // Aspect types and bodies outside the tables are skipped, as they index kColoresAspecto and
    // Astros.
    if (asp.Tipo < astro::taConjuncion || asp.Tipo > astro::kUltimoAspecto) continue;
    if (asp.Astro1 < 0 || asp.Astro1 > astro::kUltimoAstro || asp.Astro2 < 0 || asp.Astro2 > astro::kUltimoAstro)
      continue;
    const double a1 = natal.Astros[static_cast<std::size_t>(asp.Astro1)].AnguloRueda;
    const double a2 = listada.Astros[static_cast<std::size_t>(asp.Astro2)].AnguloRueda;
    const double dist = astro::DistanciaAngular(a1, a2);
    const int color = kColoresAspecto[static_cast<std::size_t>(asp.Tipo)];
    const std::string nombres = astro::NombreAstro(asp.Astro1) + "-" + astro::NombreAstro(asp.Astro2);
    d.PrintSettings.Color = color;
    if (asp.Tipo == astro::taConjuncion) {
      // A conjunction is marked at the midpoint between both bodies instead of by a line.
      const double medio = astro::ReduceGrados(a1 + astro::DiferenciaLongitudes(a1, a2) / 2);
      const doc::tPointF c = PuntoRueda(g, medio, g.RC);
      // Tighter conjunctions get bigger circles: distance 0 gives RC/15, distance 5 gives RC/25.
      d.AddCircleCentred(c.X, c.Y, static_cast<float>(g.RC / (2 * dist + 15)), color);
      AnyadeCajaCirculo(
          t.Cajas, t.E, c.X, c.Y, 0.2,
          tk::Capitaliza(tk::Traduce("sconjuncion", "Conjunción")) + ": " + nombres + ": " + astro::TextoGrados(dist));
    } else {
      const doc::tPointF p = PuntoRueda(g, a1, g.RC), q = PuntoRueda(g, a2, g.RC);
      // The pen thins as the aspect strays from its exact angle: an orb of 2° gives 0.04 cm, an
      // orb of 5° or more the floor 0.01 cm.
      const double grosor = std::max(0.06 - std::fabs(dist - astro::AnguloAspecto(asp.Tipo)) / 100, 0.01);
      d.PrintSettings.PenWidth = static_cast<float>(grosor);
      d.Line(p.X, p.Y, q.X, q.Y, static_cast<float>(grosor));
      // The page pen is put back so later items are not drawn with the aspect's width.
      d.PrintSettings.PenWidth = grosorPagina;
      // The hover area is the 0.4 cm wide strip along the aspect line.
      const auto banda = LineasParalelas(p, q);
      AnyadeCajaPoligono(
          t.Cajas, t.E, banda[0], banda[1], banda[2], banda[3],
          tk::Capitaliza(astro::NombreAspecto(asp.Tipo)) + " " + nombres + ": " + astro::TextoGrados(dist));
    }
  }
}

// On the picture's background, outside the wheel: black, or white on a dark background.
void DibujaCajasSolLunaAsc(doc::tDoc& d, const TGeometriaRueda& g, const TCalculosCarta& natal, int colorFondo) {
  // At least 12 points, however small the zoom.
  d.SetFont("", static_cast<float>(std::max(10 * g.Zoom, 12.0)), 0);
  d.PrintSettings.Color = tk::ColorTextoSobre(colorFondo);
  // Starts three lines above CY + 8.6·zoom, so the three lines end there.
  d.SetPosY(static_cast<float>(g.CY + 8.6 * g.Zoom - 3 * d.LineHeight()));
  // The text is indented by one space width.
  d.SetLeftMargin(static_cast<float>(d.TextWidth(" ")));
  d.ResetPosX();
  const std::string casa = tk::MinusculasUTF8(tk::Traduce("sabrevcasa", "c"));
  const auto linea = [&](const std::string& prefijo, const astro::TDatosAstro& a) {
    return prefijo + " " + astro::NombreSigno(a.Signo) + " " + casa + a.NumCasa;
  };
  // Only a computed position is named: an empty record would read 0º Aries.
  if (natal.Astros[astro::ptSol].Calculado) d.WriteLn(linea(tk::Traduce("ssolen", "Sol en"), natal.Astros[astro::ptSol]));
  if (natal.Astros[astro::ptLuna].Calculado)
    d.WriteLn(linea(tk::Traduce("slunaen", "Luna en"), natal.Astros[astro::ptLuna]));
  // The ascendant line is always written, with no line break after it.
  d.WriteText(tk::Traduce("sascen", "ASC en") + " " + astro::NombreSigno(astro::SignoDeLongitud(natal.Ascendente)));
}

}  // namespace

// With S = 40 px/cm and OX = 10, x = 2.5 cm maps to 10 + 100 = 110 px.
tk::TCoord TEscalaPixeles::Punto(double x, double y) const { return {OX + Redondea(x * S), OY + Redondea(y * S)}; }

// The page is fitted into a window of `ancho` × `alto` pixels; the fit's factor and origin become
// the scale.
TEscalaPixeles EscalaDocAPixeles(int ancho, int alto, double anchoPagina, double altoPagina) {
  const doc::tAjustePantalla a = doc::AjustaPaginaPantalla(ancho, alto, anchoPagina, altoPagina, 0, 0);
  return {a.F, a.X0, a.Y0};
}

// Appends an empty box and returns its index, which the Anyade functions return as well.
int NuevaCajaInfo(TInfosImagen& cajas) {
  cajas.emplace_back();
  return static_cast<int>(cajas.size()) - 1;
}

// The box is centred on (x, y); Right and Bottom are the rounded Left and Top plus the rounded
// size, so every box of one size gets the same pixel size.
int AnyadeCajaRectangulo(TInfosImagen& cajas, const TEscalaPixeles& e, double x, double y, double w, double h,
                         const std::string& texto) {
  const int i = NuevaCajaInfo(cajas);
  TCajaInfo& c = cajas[static_cast<std::size_t>(i)];
  c.TipoCaja = TTipoCaja::Rectangulo;
  c.RectCaja.Left = e.OX + Redondea((x - w / 2) * e.S);
  c.RectCaja.Top = e.OY + Redondea((y - h / 2) * e.S);
  c.RectCaja.Right = c.RectCaja.Left + Redondea(w * e.S);
  c.RectCaja.Bottom = c.RectCaja.Top + Redondea(h * e.S);
  c.TextoCaja = texto;
  return i;
}

int AnyadeCajaCirculo(TInfosImagen& cajas, const TEscalaPixeles& e, double x, double y, double r,
                      const std::string& texto) {
  const int i = NuevaCajaInfo(cajas);
  TCajaInfo& c = cajas[static_cast<std::size_t>(i)];
  c.TipoCaja = TTipoCaja::Circulo;
  const tk::TCoord p = e.Punto(x, y);
  // The centre is stored in 16-bit coordinates.
  c.CentroCaja = {static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)};
  c.RadioCaja = Redondea(r * e.S);
  c.TextoCaja = texto;
  return i;
}

int AnyadeCajaPoligono(TInfosImagen& cajas, const TEscalaPixeles& e, doc::tPointF p1, doc::tPointF p2, doc::tPointF p3,
                       doc::tPointF p4, const std::string& texto) {
  const int i = NuevaCajaInfo(cajas);
  TCajaInfo& c = cajas[static_cast<std::size_t>(i)];
  c.TipoCaja = TTipoCaja::Poligono;
  for (const doc::tPointF& p : {p1, p2, p3, p4}) c.PoligonoCaja.push_back(e.Punto(p.X, p.Y));
  c.TextoCaja = texto;
  return i;
}

// A circle includes its edge; a rectangle includes its left and top edges but not its right and
// bottom ones.
bool PuntoEnCajaInfo(const TCajaInfo& caja, tk::TCoord p) {
  switch (caja.TipoCaja) {
    case TTipoCaja::Circulo:
      return caja.RadioCaja >=
             std::hypot(static_cast<double>(p.x) - caja.CentroCaja.x, static_cast<double>(p.y) - caja.CentroCaja.y);
    case TTipoCaja::Rectangulo:
      return caja.RectCaja.Left <= p.x && p.x < caja.RectCaja.Right && caja.RectCaja.Top <= p.y &&
             p.y < caja.RectCaja.Bottom;
    case TTipoCaja::Poligono: return tk::PuntoEnPoligono(p, caja.PoligonoCaja);
  }
  return false;
}

// Returns the corners, in order round it, of a strip reaching 0.2 cm on each side of pq. p = (0,
// 0), q = (3, 0) gives (0, 0.2), (3, 0.2), (3, −0.2), (0, −0.2). A zero-length segment gives p
// four times.
std::array<doc::tPointF, 4> LineasParalelas(doc::tPointF p, doc::tPointF q) {
  const double dx = q.X - p.X, dy = q.Y - p.Y;
  const double largo = std::hypot(dx, dy);
  if (!(largo > 0)) return {p, p, p, p};
  const double nx = -dy / largo * 0.2, ny = dx / largo * 0.2;
  const auto mas = [&](doc::tPointF a, double s) {
    return doc::tPointF{static_cast<float>(a.X + s * nx), static_cast<float>(a.Y + s * ny)};
  };
  return {mas(p, 1), mas(q, 1), mas(q, -1), mas(p, -1)};
}

// Draws into a throwaway document at a 1×1 pixel scale only to obtain where the glyphs were
// placed; the drawing and boxes are discarded.
TPosicionesRueda PosicionesSimbolos(const astro::TCartaAstral& calculada, double zoom) {
  doc::tDoc d;
  TInfosImagen cajas;
  TPosicionesRueda r;
  DibujaRuedaEnDoc(d, calculada, zoom, EscalaDocAPixeles(1, 1), cajas, &r);
  return r;
}

void DibujaRuedaEnDoc(doc::tDoc& d, const astro::TCartaAstral& carta, double zoom, const TEscalaPixeles& e,
                      TInfosImagen& cajas, TPosicionesRueda* posiciones, int colorFondo) {
  CreaCacheSimbolos();
  d.SetTitle(tk::Traduce("scartaastral", "Carta Astral"));
  // With new pages forbidden everything stays on the single page.
  d.NewPageMode = doc::tnpForbidden;  // everything belongs on the one page
  d.SetWidth(static_cast<float>(kLadoPaginaRueda));
  d.SetHeight(static_cast<float>(kLadoPaginaRueda));
  const float margen = static_cast<float>(kMargenPaginaRueda);
  d.SetLeftMargin(margen);
  d.SetRightMargin(margen);
  d.SetTopMargin(margen);
  d.SetBottomMargin(margen);
  d.PrintSettings.FontName = "Arial";
  d.PrintSettings.FontSize = static_cast<float>(10 * zoom);
  d.PrintSettings.PenWidth = static_cast<float>(GrosorPagina(zoom));
  d.PrintSettings.Alignment = doc::tAlignment::Left;

  const TCalculosCarta& natal = carta.Calculos[astro::CNatal];
  const TCalculosCarta& revol = carta.Calculos[astro::CRevol];
  TGeometriaRueda g = GeometriaRueda(zoom, carta.Requisitos.RevolucionSolar);
  // The return's houses and axes turn by the difference between the two ascendants, so the
  // return's house 1 starts at 180 + D.
  if (g.Revolucion) g.D = revol.Ascendente - natal.Ascendente;
  TDibujo t{d, g, e, cajas};

  DibujaRuedaSignos(t, natal.Ascendente);
  TBandaSimbolos bandaNatal{g.RC, g.RA, g.RA, {}, {}, {}};
  const double anguloMC = DibujaCasas(t, natal, g.RA, g.RC, 180.0, /*numerosPorDentro=*/true, bandaNatal);
  d.AddCircleCentred(static_cast<float>(g.CX), static_cast<float>(g.CY), static_cast<float>(2 * g.RC), tk::clWhite);
  DibujaEjes(t, g.RA, g.RC, 180.0, anguloMC, natal.Ascendente, astro::Cuspide(natal, 10), bandaNatal);

  TPosicionesSimbolos pos{};
  // The natal glyphs are placed in bandaNatal, which already holds the natal cusps, house numbers
  // and axes.
  ColocaSimbolos(d, pos, g, carta, natal, g.RA, false, bandaNatal);
  DibujaSimbolosAstros(t, pos, natal, g.RA);
  if (posiciones) posiciones->Natal = pos;

  if (g.Revolucion) {
    TBandaSimbolos bandaRevol{g.RE, g.RX, g.RE, {}, {}, {}};
    const double anguloMCRevol = DibujaCasas(t, revol, g.RX, g.RE, 180.0 + g.D, /*numerosPorDentro=*/false, bandaRevol);
    DibujaEjes(t, g.RX, g.RE, 180.0 + g.D, anguloMCRevol, revol.Ascendente, astro::Cuspide(revol, 10), bandaRevol);
    TPosicionesSimbolos posRevol{};
    // In the outer band with its houses: at RA they would lie on the natal glyphs, the
    // return Sun always exactly on the natal Sun.
    ColocaSimbolos(d, posRevol, g, carta, revol, g.RX, true, bandaRevol);
    DibujaSimbolosAstros(t, posRevol, revol, g.RE);
    if (posiciones) posiciones->Revolucion = posRevol;
  }

  // Aspects are drawn last, after both rings and the glyphs.
  DibujaAspectos(t, carta);
  if (carta.Requisitos.InfoEsquinas) DibujaCajasSolLunaAsc(d, g, natal, colorFondo);
}

QImage DibujaCartaBitmap(int ancho, int alto, int colorFondo, astro::TCartaAstral carta, double zoom,
                         TInfosImagen& cajas, const astro::Efemeride& ef, astro::TCartaAstral* calculada) {
  // Boxes from any earlier drawing are cleared first, so indexes start at 0.
  cajas.clear();
  CreaCacheSimbolos();
  // `carta` is a copy, so the caller's chart is left as it was; `calculada` receives the computed
  // copy.
  astro::CalculaCarta(carta, ef);
  if (calculada) *calculada = carta;
  // A size below 1 pixel returns a null image, but only after the chart has been computed.
  if (ancho < 1 || alto < 1) return {};
  doc::tDoc d;
  DibujaRuedaEnDoc(d, carta, zoom, EscalaDocAPixeles(ancho, alto), cajas, nullptr, colorFondo);
  // Premultiplied: the raster engine fills it directly, several times faster than plain ARGB32.
  QImage bitmap(ancho, alto, QImage::Format_ARGB32_Premultiplied);
  if (bitmap.isNull()) return bitmap;
  // The bitmap is set to 96 dpi.
  bitmap.setDotsPerMeterX(tk::kPuntosPorMetro96);
  bitmap.setDotsPerMeterY(tk::kPuntosPorMetro96);
  bitmap.fill(tk::toQColor(colorFondo));
  d.DrawPage(bitmap, 0, 1.0f, 0, 0, false);
  return bitmap;
}

QImage CartaABitmap(astro::TCartaAstral carta, int tamano, int colorFondo, const astro::Efemeride& ef) {
  TInfosImagen cajas;
  return DibujaCartaBitmap(tamano, tamano, colorFondo, std::move(carta), 1.0, cajas, ef);
}

QImage CartaABGRABitmap(astro::TCartaAstral carta, int tamano, int colorFondo, const astro::Efemeride& ef) {
  const QImage imagen = CartaABitmap(std::move(carta), tamano, colorFondo, ef);
  if (imagen.isNull()) return imagen;
  // A null image is returned as it is; otherwise the premultiplied pixels are converted to plain
  // ARGB32.
  return imagen.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace informes
