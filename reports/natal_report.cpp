// The natal-chart (and solar-return) report.

#include "reports/natal_report.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <deque>
#include <string_view>
#include <vector>

#include "astro/chart.h"
#include "astro/chart_points.h"
#include "astro/moment_place.h"
#include "document/text_layout.h"
#include "reports/chart_wheel.h"
#include "reports/logo.h"
#include "reports/report_page.h"
#include "reports/text_glyphs.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/format_patterns.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/core/utf8.h"

namespace informes {

namespace {

// Page of the report (cm): A4, header 0.
constexpr float kMargenSuperiorNatal = 1.2f;
constexpr float kMargenInferiorNatal = 1.6f;
constexpr float kMargenLateralNatal = 1.0f;
// The wheel picture: its side in pixels, its width as a share of the usable width, and its
// left edge that share of the usable width in from the left margin.
constexpr int kLadoRuedaNatal = 2200;
constexpr float kAnchoRuedaNatal = 0.75f;
constexpr float kSangriaRuedaNatal = 0.25f;
constexpr float kAnchoLogoNatal = 3.0f;
// The left column keeps this far from the wheel's circle (cm).
constexpr double kHolguraRueda = 0.15;
// Line spacing of the tables; gap between two tables (cm).
constexpr float kInterlineadoTablas = 1.3f;
constexpr float kSeparacionTablas = 0.75f;
// A share's bar: 2 cm stand for 100 %; its top lies this far below the line top. A bar
// narrower than kAnchoMinimoBarra is not drawn, so a 0 % share leaves the space empty.
constexpr float kLargoBarra100 = 2.0f;
constexpr float kBajadaBarra = 0.07f;
constexpr float kAnchoMinimoBarra = 0.001f;

constexpr int kAstrosBalance[] = {astro::ptSol,     astro::ptLuna,    astro::ptMercurio,   astro::ptVenus,
                                  astro::ptMarte,   astro::ptJupiter, astro::ptSaturno,    astro::ptUrano,
                                  astro::ptNeptuno, astro::ptPluton,  astro::ptAscendente, astro::ptMedioCielo};

// Rows of the house table: one a house. The bodies' and the aspects' tables have a row for
// each requested point and each aspect.
constexpr int kFilasCasas = 12;
// Columns of the three tables (cm), side by side from the left margin.
const std::vector<float> kColumnasCasas = {2.0f, 3.0f};
const std::vector<float> kColumnasAstros = {1.0f, 3.0f, 1.5f};
const std::vector<float> kColumnasAspectos = {1.0f, 1.5f, 1.0f, 2.5f};
// The first table starts this far right of the left margin, so the line start (the margin)
// lies left of its first stop.
constexpr float kSangriaTablas = 0.01f;
constexpr float kBajadaFilas = 0.06f;
constexpr float kMargenCelda = 0.1f;

// The share lines: the first stop's distance from the left margin, and the cells' widths.
constexpr float kSangriaBalance = 0.1f;
const std::vector<float> kColumnasElementos = {1.1f, 1.4f, 3.0f};
const std::vector<float> kColumnasModalidades = {1.4f, 1.4f, 3.0f};
constexpr float kHuecoBarra = 0.1f;
constexpr int kBlanco = 0xFFFFFF;

float Suma(const std::vector<float>& v) {
  float s = 0;
  for (const float x : v) s += x;
  return s;
}

template <std::size_t N>
int SumaCuentas(const std::array<int, N>& c) {
  int s = 0;
  for (const int x : c) s += x;
  return s;
}

std::string TextoPorcentaje(int cuenta, int suma) {
  return tk::FormateaNumero(PorcentajeCuenta(cuenta, suma), "0.00") + "%";
}

// The requested points the natal chart placed, in code order: a point without a position (a
// tabulated body outside its years) has no row.
std::vector<int> AstrosPedidos(const astro::TCartaAstral& carta) {
  std::vector<int> r;
  const astro::TCalculosCarta& c = carta.Calculos[astro::CNatal];
  for (int code = 0; code <= astro::kUltimoAstro; ++code)
    if (carta.Requisitos.Astros.test(static_cast<std::size_t>(code)) &&
        c.Astros[static_cast<std::size_t>(code)].Calculado)
      r.push_back(code);
  return r;
}

// The frame of one table: its bold heading at the top, a grid of `filas` rows of the line
// height below it with horizontal rules only, the tab stops of its columns and the cursor on
// the first row.
void MarcoTabla(doc::tDoc& d, float x, float arriba, float rejilla, int filas, const std::vector<float>& columnas,
                const std::string& titulo) {
  d.MoveTo(x, arriba);
  doc::tFontFormat f = d.GetFontFormat();
  const doc::tFontStyles estilo = f.FontStyle;
  f.FontStyle = static_cast<doc::tFontStyles>(estilo | doc::fsBold);
  d.SetFontFormat(f);
  d.WriteText(titulo);
  f.FontStyle = estilo;
  d.SetFontFormat(f);
  d.DrawGridAt(x, rejilla, filas, static_cast<int>(columnas.size()), static_cast<float>(d.LineHeight()), columnas,
               tk::clNone, /*HLines=*/true, /*VLines=*/false);
  d.SetTabsByWidths(x, columnas);
  // The cells are found from the line start, left of the first stop.
  d.MoveTo(d.LeftMargin(), rejilla);
  d.MoveDown(kBajadaFilas);
}

// Under the house table and as wide: the sentence that says whose houses are Porphyry's. The
// cursor is on the table's last row.
void EscribeAvisoPorfirio(doc::tDoc& d, float x, const std::string& aviso) {
  const float izquierda = d.LeftIndent(), derecha = d.RightIndent();
  d.SetLeftIndent(x + kMargenCelda - d.LeftMargin());
  d.SetRightIndent(d.Width() - d.RightMargin() - (x + Suma(kColumnasCasas) - kMargenCelda));
  d.NewLine();
  d.MoveDown(kBajadaFilas);
  d.SetPosX(x + kMargenCelda);
  d.WriteLn(aviso);
  d.SetLeftIndent(izquierda);
  d.SetRightIndent(derecha);
}

// The natal houses' system as the left-hand text names it ("Casas Placidus") and as the house
// table's heading does ("Casas (Placidus)"): the system of the cusps the table prints.
bool CasasNatalesPorfirio(const astro::TCartaAstral& carta) {
  return carta.Calculos[astro::CNatal].SistemaCasas == astro::TSistemaCasas::Porfirio;
}
std::string TextoTipoCasas(const astro::TCartaAstral& carta) {
  return CasasNatalesPorfirio(carta) ? tk::Traduce("scasastipoporfirio", "Casas Porfirio")
                                     : tk::Traduce("scasastipoplacidus", "Casas Placidus");
}
std::string TituloTablaCasas(const astro::TCartaAstral& carta) {
  return CasasNatalesPorfirio(carta) ? tk::Traduce("scasasporfirio", "Casas (Porfirio)")
                                     : tk::Traduce("scasasplacidus", "Casas (Placidus)");
}

// The sentence for the Porphyry houses of the printed charts, empty when there are none. A
// natal report prints one chart, the table's; a return report also draws the return's houses
// in the wheel's outer ring, so its sentence says which chart's houses are Porphyry's.
std::string AvisoCasasPorfirio(const astro::TCartaAstral& carta) {
  const auto porfirio = [&](int cual) { return carta.Calculos[cual].SistemaCasas == astro::TSistemaCasas::Porfirio; };
  const bool natal = porfirio(astro::CNatal);
  if (!carta.Requisitos.RevolucionSolar) return natal ? astro::TextoAvisoCasasPorfirio() : std::string();
  const bool revolucion = porfirio(astro::CRevol);
  if (natal && revolucion)
    return tk::Traduce("savisocasasporfirioambas",
                       "Casas de la carta natal y de la revolución solar (anillo exterior de la rueda): en esta "
                       "latitud las casas Placidus no están definidas a esas horas; se usan casas Porfirio, cada "
                       "cuadrante entre los ángulos dividido en tres partes iguales.");
  if (natal)
    return tk::Traduce("savisocasasporfirionatal",
                       "Casas de la carta natal: en esta latitud las casas Placidus no están definidas a esa hora; "
                       "se usan casas Porfirio, cada cuadrante entre los ángulos dividido en tres partes iguales.");
  if (revolucion)
    return tk::Traduce("savisocasasporfiriorevolucion",
                       "Casas de la revolución solar (anillo exterior de la rueda): en esta latitud las casas "
                       "Placidus no están definidas a la hora de la revolución; se usan casas Porfirio, cada "
                       "cuadrante entre los ángulos dividido en tres partes iguales.");
  return {};
}

// The document keeps its pictures in a ring of kImgCacheSlots slots, each placement taking the
// next one: past that many glyphs a long report would overwrite the wheel, the logo and its
// first glyphs. When the last placement filled one slot with a picture another slot already
// holds, its items take that slot and the slot is handed back, so the tables use one slot per
// distinct glyph however many rows they have.
void ComparteUltimaImagen(doc::tDoc& d, int siguienteAntes) {
  doc::tImgCache& cache = d.ImgCache;
  const int nueva = siguienteAntes;
  if ((nueva + 1) % doc::kImgCacheSlots != cache.Next) return;
  const QImage& imagen = cache.Items[static_cast<std::size_t>(nueva)].Bitmap;
  if (imagen.isNull()) return;
  for (int j = 0; j < doc::kImgCacheSlots; ++j) {
    const QImage& otra = cache.Items[static_cast<std::size_t>(j)].Bitmap;
    if (j == nueva || otra.size() != imagen.size() || otra != imagen) continue;
    for (auto& item : d.Page().Items)
      if (item->ItemType == doc::itImage && item->ImgCacheNdx == nueva) item->ImgCacheNdx = j;
    cache.Items[static_cast<std::size_t>(nueva)] = doc::tImgCacheItem{};
    cache.Next = nueva;
    return;
  }
}

// A cell of runs written centred, its glyph sharing the slot of an equal one.
void CeldaRunsCentrada(doc::tDoc& d, doc::tTextMultiFormat& runs, float margen) {
  const int antes = d.ImgCache.Next;
  d.WriteRunsCellCentre(runs, margen, false);
  ComparteUltimaImagen(d, antes);
}

// The houses column: "C1 (AC)", "C2", ... "C10 (MC)".
std::string TextoCeldaCasa(int casa) {
  std::string t = astro::TextoAbrevCasa(casa);
  switch (casa) {
    case 1: t += " (" + tk::Traduce("sabrevascendente", "AC") + ")"; break;
    case 4: t += " (" + tk::Traduce("sabrevfondodecielo", "IC") + ")"; break;
    case 7: t += " (" + tk::Traduce("sabrevdescendente", "DC") + ")"; break;
    case 10: t += " (" + tk::Traduce("sabrevmediocielo", "MC") + ")"; break;
    default: break;
  }
  return t;
}

std::string TextoOrbeAspecto(const astro::TDatosAspecto& a) {
  const double orbe = std::fabs(astro::DistanciaAngular(a.Longitud1, a.Longitud2) - astro::AnguloAspecto(a.Tipo));
  return tk::FormateaNumero(orbe, "0.00") + "º (" +
         (a.Aplicativo ? tk::Traduce("sinicialaplicativo", "A") : tk::Traduce("sinicialseparativo", "S")) + ")";
}

// The wheel's outer circle on the page (cm).
struct TCirculoRueda {
  double X = 0, Y = 0, Radio = 0;
};

// How far right a left-column text may run between heights y0 and y1 (cm): to the right
// margin where the band passes above or below the wheel's circle, else to just short of the
// circle's leftmost point within the band.
float LimiteAnteRueda(doc::tDoc& d, const TCirculoRueda& c, double y0, double y1) {
  const double margen = d.Width() - d.RightMargin();
  if (y1 <= c.Y - c.Radio || y0 >= c.Y + c.Radio) return static_cast<float>(margen);
  const double yCerca = std::clamp(c.Y, y0, y1);
  const double x = c.X - std::sqrt(std::max(0.0, c.Radio * c.Radio - (yCerca - c.Y) * (yCerca - c.Y)));
  return static_cast<float>(std::min(margen, x - kHolguraRueda));
}

// Rows the text takes when its words are laid in `ancho` cm in the current font.
int FilasTexto(doc::tDoc& d, const std::string& texto, double ancho) {
  int filas = 1;
  double linea = 0;
  for (const std::string& pieza : doc::DivideEnPalabras(texto)) {
    const double w = d.TextWidth(pieza);
    if (linea > 0 && linea + w > ancho) {
      ++filas;
      linea = 0;
    }
    linea += w;
  }
  return filas;
}

// One text of the left column, wrapped where it would reach the wheel's circle at the rows it
// takes, so it never runs over the wheel.
void EscribeAnteRueda(doc::tDoc& d, const TCirculoRueda& c, const std::string& texto) {
  const double y = d.PosY(), alto = d.LineHeight();
  int filas = 1;
  float limite = 0;
  for (int vuelta = 0; vuelta < 8; ++vuelta) {
    limite = LimiteAnteRueda(d, c, y, y + filas * alto);
    const int necesarias = FilasTexto(d, texto, limite - d.PosX());
    if (necesarias <= filas) break;
    filas = necesarias;
  }
  d.SetRightIndent(d.Width() - d.RightMargin() - limite);
  d.WriteLn(texto);
  d.SetRightIndent(0);
}

// The chart's name heading: at most this many lines of its font beside the wheel, so the lines
// below it keep their places above the tables whatever the name's length.
constexpr int kLineasNombre = 3;
constexpr std::string_view kPuntosSuspensivos = "…";

// The text without its last character.
void QuitaUltimoCaracter(std::string& t) {
  const std::size_t n = tk::utf8::Longitud(t);
  t.resize(n == 0 ? 0 : tk::utf8::OffsetDeCaracter(t, n - 1));
}

// The lines of a heading laid from the cursor down in the current font, each within the room
// before the wheel's circle at its own height: words whole unless one alone is wider than its
// line, which is cut by characters; at most `maxLineas` lines, the last ending with "…" when
// some of the text is left out.
std::vector<std::string> LineasCabecera(doc::tDoc& d, const TCirculoRueda& c, const std::string& texto, int maxLineas) {
  const double x = d.PosX(), y = d.PosY(), alto = d.LineHeight();
  const auto ancho = [&](std::size_t fila) {
    return LimiteAnteRueda(d, c, y + static_cast<double>(fila) * alto, y + static_cast<double>(fila + 1) * alto) - x;
  };
  const auto cabe = [&d](const std::string& t, double w) { return d.TextWidth(tk::Recorta(t)) <= w; };
  const std::vector<std::string> palabras = doc::DivideEnPalabras(tk::Recorta(texto));
  std::deque<std::string> piezas(palabras.begin(), palabras.end());
  std::vector<std::string> lineas;
  while (!piezas.empty() && static_cast<int>(lineas.size()) < maxLineas) {
    const double w = ancho(lineas.size());
    std::string linea;
    while (!piezas.empty() && cabe(linea + piezas.front(), w)) {
      linea += piezas.front();
      piezas.pop_front();
    }
    if (linea.empty()) {
      // One word wider than the line: as many of its characters as fit, at least one.
      std::string& pieza = piezas.front();
      std::size_t fin = tk::utf8::LongitudCaracter(pieza, 0);
      for (std::size_t i = fin; i < pieza.size();) {
        i += tk::utf8::LongitudCaracter(pieza, i);
        if (!cabe(pieza.substr(0, i), w)) break;
        fin = i;
      }
      linea = pieza.substr(0, fin);
      pieza.erase(0, fin);
      if (tk::Recorta(pieza).empty()) piezas.pop_front();
    }
    lineas.push_back(tk::Recorta(linea));
  }
  if (lineas.empty()) lineas.emplace_back();
  if (!piezas.empty()) {
    std::string& ultima = lineas.back();
    const double w = ancho(lineas.size() - 1);
    while (!ultima.empty() && !cabe(ultima + std::string(kPuntosSuspensivos), w)) QuitaUltimoCaracter(ultima);
    // No blank or comma left before the ellipsis.
    while (!ultima.empty() && (static_cast<unsigned char>(ultima.back()) <= ' ' || ultima.back() == ','))
      ultima.pop_back();
    ultima += kPuntosSuspensivos;
  }
  return lineas;
}

// A heading of the left column in its own box: LineasCabecera of at most kLineasNombre lines,
// each written within its room before the wheel.
void EscribeCabeceraAnteRueda(doc::tDoc& d, const TCirculoRueda& c, const std::string& texto) {
  const double y = d.PosY(), alto = d.LineHeight();
  const std::vector<std::string> lineas = LineasCabecera(d, c, texto, kLineasNombre);
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    const float limite =
        LimiteAnteRueda(d, c, y + static_cast<double>(i) * alto, y + static_cast<double>(i + 1) * alto);
    d.SetRightIndent(d.Width() - d.RightMargin() - limite);
    d.WriteLn(lineas[i]);
  }
  d.SetRightIndent(0);
}

// The chart's name, place and moments in the left column, above the balance.
void EscribeDatosCarta(doc::tDoc& d, const astro::TCartaAstral& carta, const TCirculoRueda& rueda) {
  const astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  d.SetFont("Arial", 14, 0);
  d.WriteLn();
  EscribeCabeceraAnteRueda(d, rueda, carta.Datos.Nombre);
  d.WriteLn();
  d.SetFont("Arial", 10, 0);
  // A place without a known country shows its name alone, without a dangling ", ".
  const std::string pais = astro::NombrePaisLugar(H);
  EscribeAnteRueda(d, rueda, pais.empty() ? H.NomCortoPoblacion : H.NomCortoPoblacion + ", " + pais);
  EscribeAnteRueda(d, rueda, astro::TextoLatitud(H, true) + " " + astro::TextoLongitud(H, true));
  d.WriteLn();
  EscribeAnteRueda(d, rueda, astro::TextoFechaHoraOficial(H, true));
  EscribeAnteRueda(d, rueda, astro::TextoFechaHoraUTC(H, /*iso=*/false, /*sufijo=*/true));
  d.WriteLn();
}

// One share line: the name left in the first cell, the share right-aligned in the second, and
// from the third stop a bar of the share's length in `color`.
void EscribeLineaBalance(doc::tDoc& d, const std::string& nombre, int cuenta, int suma, int color) {
  d.WriteCellLeft(nombre, 0, false);
  d.WriteCellRight(TextoPorcentaje(cuenta, suma), 0, false);
  // The share may end exactly on the third stop, where a tab would look past it.
  d.SetPosX(d.PrintSettings.Tabulators.GetItem(2));
  d.MoveRight(kHuecoBarra);
  const float largo = PorcentajeCuenta(cuenta, suma) * kLargoBarra100 / 100.0f;
  if (largo >= kAnchoMinimoBarra) {
    const float alto = static_cast<float>(d.FontHeight("", -1, /*CapHeight=*/true));
    d.AddRectangle(d.PosX(), d.PosY() + kBajadaBarra, largo, alto, color);
  }
  d.NewLine();
}

void EscribeBalance(doc::tDoc& d, const astro::TCartaAstral& carta) {
  TCuentaElementos elementos{};
  TCuentaModalidades modalidades{};
  CuentaElementosModalidades(carta, elementos, modalidades);
  const float x = d.LeftMargin() + kSangriaBalance;

  d.WriteLn();
  d.WriteLn(tk::Traduce("selementos", "Elementos") + ":");
  d.SetTabsByWidths(x, kColumnasElementos);
  for (int e = 0; e < 4; ++e)
    EscribeLineaBalance(d, astro::NombreElemento(e), elementos[static_cast<std::size_t>(e)], SumaCuentas(elementos),
                        astro::ColorElemento(e, /*claro=*/true));

  d.WriteLn();
  d.WriteLn(tk::Traduce("smodalidades", "Modalidades") + ":");
  d.SetTabsByWidths(x, kColumnasModalidades);
  for (int m = 0; m < 3; ++m)
    EscribeLineaBalance(d, astro::NombreModalidad(m), modalidades[static_cast<std::size_t>(m)],
                        SumaCuentas(modalidades), astro::ColorModalidad(m));
  d.WriteLn();
}

}  // namespace

int PesoAstroElementos(int code) {
  switch (code) {
    case astro::ptSol:
    case astro::ptLuna:
    case astro::ptAscendente: return 3;
    case astro::ptMercurio:
    case astro::ptVenus:
    case astro::ptMarte:
    case astro::ptMedioCielo: return 2;
    case astro::ptJupiter:
    case astro::ptSaturno:
    case astro::ptUrano:
    case astro::ptNeptuno:
    case astro::ptPluton: return 1;
    default: return 0;
  }
}

void CuentaElementosModalidades(const astro::TCartaAstral& carta, TCuentaElementos& elementos,
                                TCuentaModalidades& modalidades) {
  elementos.fill(0);
  modalidades.fill(0);
  const astro::TCalculosCarta& c = carta.Calculos[astro::CNatal];
  for (const int code : kAstrosBalance) {
    // A point without a position would weigh in Aries.
    if (!c.Astros[static_cast<std::size_t>(code)].Calculado) continue;
    const int signo = c.Astros[static_cast<std::size_t>(code)].Signo;
    const int peso = PesoAstroElementos(code);
    elementos[static_cast<std::size_t>(astro::ElementoSigno(signo))] += peso;
    modalidades[static_cast<std::size_t>(astro::ModalidadSigno(signo))] += peso;
  }
}

float PorcentajeCuenta(int cuenta, int suma) {
  if (suma == 0) return 0;
  return static_cast<float>(cuenta) * 100.0f / static_cast<float>(suma);
}

std::string TextoPorcentajeElemento(const TCuentaElementos& elementos, int elemento) {
  if (elemento < 0 || elemento > 3) return {};
  return TextoPorcentaje(elementos[static_cast<std::size_t>(elemento)], SumaCuentas(elementos));
}

std::string TextoPorcentajeModalidad(const TCuentaModalidades& modalidades, int modalidad) {
  if (modalidad < 0 || modalidad > 2) return {};
  return TextoPorcentaje(modalidades[static_cast<std::size_t>(modalidad)], SumaCuentas(modalidades));
}

int UltimaFilaTablas(doc::tDoc& d, float arriba, int primera) {
  const double libre = d.Height() - d.BottomMargin() - arriba - 0.02;
  return primera + static_cast<int>(std::trunc(libre / d.LineHeight())) - 2;
}

int EscribeTablasCarta(doc::tDoc& d, const astro::TCartaAstral& carta, float fondoImagen, int pagina, int primera) {
  const astro::TCalculosCarta& c = carta.Calculos[astro::CNatal];
  const float arriba = pagina == 1 ? fondoImagen : d.TopMargin();
  const int ultima = UltimaFilaTablas(d, arriba, primera);
  d.MoveTo(d.LeftMargin(), arriba);
  d.NewLine();
  const float rejilla = d.PosY();
  const doc::tFontFormat formato = d.GetFontFormat();

  const float x0 = d.LeftMargin() + kSangriaTablas;
  const float x1 = x0 + Suma(kColumnasCasas) + kSeparacionTablas;
  const float x2 = x1 + Suma(kColumnasAstros) + kSeparacionTablas;

  const int finCasas = std::min(kFilasCasas, ultima);
  if (finCasas >= primera) {
    MarcoTabla(d, x0, arriba, rejilla, finCasas - primera + 1, kColumnasCasas, TituloTablaCasas(carta));
    for (int h = primera; h <= finCasas; ++h) {
      if (h > primera) d.NewLine();
      d.WriteCellLeft(TextoCeldaCasa(h), kMargenCelda, false);
      doc::tTextMultiFormat runs = RunsPosicionSigno(astro::Cuspide(c, h), formato);
      CeldaRunsCentrada(d, runs, kMargenCelda);
    }
    const std::string aviso = AvisoCasasPorfirio(carta);
    if (finCasas == kFilasCasas && !aviso.empty()) EscribeAvisoPorfirio(d, x0, aviso);
  }

  const std::vector<int> astros = AstrosPedidos(carta);
  const int finAstros = std::min(static_cast<int>(astros.size()), ultima);
  if (finAstros >= primera) {
    MarcoTabla(d, x1, arriba, rejilla, finAstros - primera + 1, kColumnasAstros, tk::Traduce("splanetas", "Planetas"));
    for (int fila = primera; fila <= finAstros; ++fila) {
      if (fila > primera) d.NewLine();
      const int code = astros[static_cast<std::size_t>(fila - 1)];
      const astro::TDatosAstro& a = c.Astros[static_cast<std::size_t>(code)];
      doc::tTextMultiFormat simbolo = RunsAstro(code, formato);
      CeldaRunsCentrada(d, simbolo, 0);
      doc::tTextMultiFormat posicion = RunsPosicionSigno(a.Longitud, formato);
      if (a.Retrogrado) {
        doc::tTextElement& r = posicion.Add();
        r.Text = ' ';
        r.Text += tk::Traduce("sinicialretrogrado", "R");
        r.FontFormat = formato;
      }
      CeldaRunsCentrada(d, posicion, 0);
      d.WriteCellCentre(a.TextoCasa, 0, false);
    }
  }

  const int finAspectos = std::min(static_cast<int>(c.Aspectos.size()), ultima);
  if (finAspectos >= primera) {
    MarcoTabla(d, x2, arriba, rejilla, finAspectos - primera + 1, kColumnasAspectos,
               tk::Traduce("saspectos", "Aspectos"));
    for (int fila = primera; fila <= finAspectos; ++fila) {
      if (fila > primera) d.NewLine();
      const astro::TDatosAspecto& a = c.Aspectos[static_cast<std::size_t>(fila - 1)];
      doc::tTextMultiFormat uno = RunsAstro(a.Astro1, formato);
      CeldaRunsCentrada(d, uno, 0);
      d.WriteCellCentre(std::to_string(astro::AnguloAspecto(a.Tipo)) + "º", 0, false);
      doc::tTextMultiFormat dos = RunsAstro(a.Astro2, formato);
      CeldaRunsCentrada(d, dos, 0);
      d.WriteCellCentre(TextoOrbeAspecto(a), 0, false);
    }
  }
  return ultima;
}

std::unique_ptr<doc::tDoc> ConstruyeInformeCartaNatal(astro::TCartaAstral carta, const astro::Efemeride& ef) {
  astro::CalculaCarta(carta, ef);

  const std::string titulo = tk::Capitaliza(tk::Traduce("scartanatal", "Carta natal"), /*minusculasResto=*/true);
  auto documento = std::make_unique<doc::tDoc>(titulo);
  doc::tDoc& d = *documento;
  PreparaPaginaA4(d, kMargenSuperiorNatal, kMargenInferiorNatal, kMargenLateralNatal);
  d.PrintSettings.Alignment = doc::tAlignment::Left;
  d.GoToTop(doc::tAlignment::Left);

  // The wheel: 0.75 of the usable width, a quarter of it in from the left margin.
  const float usable = d.UsableWidth();
  const float xRueda = d.LeftMargin() + usable * kSangriaRuedaNatal;
  float fondoImagen = d.PosY();
  TCirculoRueda circulo;
  {
    const QImage rueda = CartaABGRABitmap(carta, kLadoRuedaNatal, kBlanco, ef);
    float ancho = usable * kAnchoRuedaNatal, alto = 0;
    d.SetPosX(xRueda);
    if (d.AddImageFit(rueda, ancho, alto) >= 0) {
      const TGeometriaRueda g = GeometriaRueda(1.0, carta.Requisitos.RevolucionSolar);
      const double escala = ancho / kLadoPaginaRueda;
      circulo = {xRueda + g.CX * escala, fondoImagen + g.CY * escala, std::max(g.RE, g.RX) * escala};
      fondoImagen += alto;
    }
  }

  {
    const QImage logo = LogoPrograma();
    float ancho = kAnchoLogoNatal, alto = 0;
    d.MoveTo(d.Width() - d.RightMargin() - kAnchoLogoNatal, d.TopMargin());
    d.AddImageFit(logo, ancho, alto);
  }
  d.GoToTop(doc::tAlignment::Left);

  // The left column's lines run over the wheel picture's blank corner up to its circle, so a
  // date with its offset stays on one line.
  EscribeDatosCarta(d, carta, circulo);
  EscribeAnteRueda(d, circulo, tk::Traduce("stropicalgeocentrico", "Tropical/geocéntrico"));
  EscribeAnteRueda(d, circulo, tk::Traduce("scartaecliptica", "Carta eclíptica"));
  EscribeAnteRueda(d, circulo, TextoTipoCasas(carta));
  d.WriteLn();

  // The balance weighs all twelve points whether the chart shows them or not: a point not
  // asked for is not computed and would count in Aries.
  astro::TCartaAstral balance = carta;
  for (const int code : kAstrosBalance) balance.Requisitos.Astros.set(static_cast<std::size_t>(code));
  balance.Requisitos.RevolucionSolar = false;
  balance.Requisitos.Aspectos.clear();
  astro::CalculaCalculos(balance, astro::CNatal, ef);
  EscribeBalance(d, balance);

  d.PrintSettings.LineSpacing = kInterlineadoTablas;
  const int puntos = static_cast<int>(AstrosPedidos(carta).size());
  const int aspectos = static_cast<int>(carta.Calculos[astro::CNatal].Aspectos.size());
  // The tables stand side by side and go on row by row, where a keep-together block could
  // only move a table whole: each page takes the rows that fit below its top, and a new page
  // follows until every table has had its last row.
  int pagina = 1, fila = 1;
  while (true) {
    const int ultima = EscribeTablasCarta(d, carta, fondoImagen, pagina, fila);
    // A first page too short for a single row leaves every row to the next; rows never go back.
    if (ultima < fila && pagina > 1) break;  // not even a whole page holds a row
    fila = std::max(ultima + 1, fila);
    if (fila > kFilasCasas && fila > puntos && fila > aspectos) break;
    d.NewPage();
    d.GoToTop(doc::tAlignment::Left);
    ++pagina;
  }
  return documento;
}

void GeneraInformeCartaNatal(astro::TCartaAstral carta,
                             const std::function<void(doc::tDoc&, const std::string&)>& muestra) {
  const std::unique_ptr<doc::tDoc> d = ConstruyeInformeCartaNatal(std::move(carta));
  if (muestra) muestra(*d, d->Title);
}

}  // namespace informes
