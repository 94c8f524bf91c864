// The planetary forces report.

#include "reports/forces_report.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "astro/chart_points.h"
#include "astro/forces_scoring.h"
#include "reports/chart_wheel.h"
#include "reports/forces_texts.h"
#include "reports/logo.h"
#include "reports/report_page.h"
#include "reports/text_glyphs.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/language.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/img/hex_images.h"

namespace informes {

namespace {

// The report's own texts, looked up by identifier with the Spanish default.
struct TTextoPropio {
  const char* id;
  const char* espanol;
};
constexpr TTextoPropio kTitulo = {"sfuerzasplanetarias", "Fuerzas Planetarias"};
constexpr TTextoPropio kPersonales = {"splanetaspersonales", "Planetas personales"};
constexpr TTextoPropio kSociales = {"splanetassociales", "Planetas sociales"};
constexpr TTextoPropio kTranspersonales = {"splanetastranspersonales", "Planetas transpersonales"};
constexpr TTextoPropio kSinDatos = {"ssindatosdignidades", "Sin datos de dignidades destacables"};
constexpr TTextoPropio kEsenciales = {"sdigesenciales", "Dignidades Esenciales"};
constexpr TTextoPropio kAccidentales = {"sdigaccidentales", "Dignidades Accidentales"};
constexpr TTextoPropio kAstro = {"sastro", "Astro"};
constexpr TTextoPropio kFuerza = {"sfuerza", "Fuerza"};
constexpr TTextoPropio kPosicion = {"sposicion", "Posición"};
constexpr TTextoPropio kCasa = {"scasa", "Casa"};

std::string Tr(const TTextoPropio& t) { return tk::Traduce(t.id, t.espanol); }

// The bodies of the three groups, in the order their sections are written.
constexpr int kAstrosPersonales[] = {astro::ptSol, astro::ptLuna, astro::ptMercurio, astro::ptVenus, astro::ptMarte};
constexpr int kAstrosSociales[] = {astro::ptJupiter, astro::ptSaturno};
constexpr int kAstrosTranspersonales[] = {astro::ptUrano, astro::ptNeptuno, astro::ptPluton};

// Page 1, A4 (cm).
constexpr float kMargenSuperior = 1.8f, kMargenInferior = 1.8f, kMargenLateral = 2.0f;
constexpr float kAnchoLogo = 3.0f;
constexpr float kBajadaImagen = 2.4f;

// The forces table: column widths (cm), two tables of four with a gap between.
const std::vector<float> kAnchosTabla = {1.2f, 1.5f, 2.2f, 1.6f, 1.0f, 1.2f, 1.5f, 2.2f, 1.6f};
constexpr float kBajadaCelda = 0.03f;
constexpr float kHolguraFila = 0.06f;
// A cell with nothing to show: the nodes' and stars' points, an unplaced body's cells.
constexpr const char* kSinDato = "- - -";

constexpr int kVerde = 0x008000, kRojo = 0x0000FF;
constexpr int kGrisResumen = 0x404040;
constexpr int kVerdeEsencial = 0x508050, kRojoEsencial = 0x505080;

bool MuestraPuntosEnTabla(int code) {
  return code >= astro::ptSol && code <= astro::ptPluton && code != astro::ptTierra;
}

void PonColor(doc::tDoc& d, int color) {
  doc::tFontFormat f = d.GetFontFormat();
  f.Color = color;
  d.SetFontFormat(f);
}

// The codes scored, in code order.
std::vector<int> AstrosPuntuados(const astro::TFuerzasPlanetas& f) {
  std::vector<int> r;
  for (int code = 0; code <= astro::kUltimoAstro; ++code)
    if (f.Requisitos.Astros[code]) r.push_back(code);
  return r;
}

std::string TextoCasaTabla(const astro::TDatosFuerzaPlaneta& a) {
  std::string t = astro::TextoNumeroCasa(a.Casa);
  if (a.CasaConOrbe != a.Casa) t += std::string(astro::kUnionCasas) + astro::TextoNumeroCasa(a.CasaConOrbe);
  return t;
}

// The header of the first page: the chart's name, place, coordinates and moments.
void EscribeDatosCarta(doc::tDoc& d, const astro::TCartaAstral& carta) {
  const astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  d.SetFont("Arial", 14, 0);
  d.WriteLn(carta.Datos.Nombre);
  d.WriteLn();
  d.SetFont("Arial", 10, 0);
  // A place without a known country shows its name alone, without a dangling ", ".
  const std::string pais = astro::NombrePaisLugar(H);
  d.WriteLn(pais.empty() ? H.NomCortoPoblacion : H.NomCortoPoblacion + ", " + pais);
  d.WriteLn(astro::TextoLatitud(H, true) + " " + astro::TextoLongitud(H, true));
  d.WriteLn();
  d.WriteLn(astro::TextoFechaHoraOficial(H, true));
  d.WriteLn(astro::TextoFechaHoraUTC(H, /*iso=*/false, /*sufijo=*/true));
  d.WriteLn();
}

// One summary line: "• Label: [points]".
void EscribeLineaResumen(doc::tDoc& d, const std::string& etiqueta, double valor, int positivo, int negativo) {
  d.ResetPosX();
  d.WriteText("•");
  d.SetPosX(d.LeftMargin() + static_cast<float>(d.TextWidth("• ")));
  d.WriteText(TextoEtiqueta(tk::CapitalizaMinusculas(etiqueta)));
  EscribePuntos(d, valor, positivo, negativo, /*enCelda=*/false, /*conCorchetes=*/true);
  d.NewLine();
}

}  // namespace

float EspacioTrasCaso(TVerbosidad verbosidad) {
  switch (verbosidad) {
    case TVerbosidad::Breve: return 0.0f;
    case TVerbosidad::Media: return 0.06f;
    case TVerbosidad::Mayor: break;
  }
  return 0.12f;
}

std::string TituloInformeFuerzas() { return tk::CapitalizaMinusculas(Tr(kTitulo)); }

void EscribeTablaFuerzas(doc::tDoc& d, const astro::TFuerzasPlanetas& f, float x) {
  d.SetTabsByWidths(x, kAnchosTabla);
  const std::vector<float>& paradas = d.PrintSettings.Tabulators.Stops;
  const int n = static_cast<int>(paradas.size());
  const std::size_t inicioDer = static_cast<std::size_t>(n / 2);
  const float xIzq = paradas[0], finIzq = paradas[inicioDer - 1];
  const float xDer = paradas[inicioDer], finDer = paradas[static_cast<std::size_t>(n - 1)];
  const auto Regla = [&](float y) {
    d.Line(xIzq, y, finIzq, y);
    d.Line(xDer, y, finDer, y);
  };

  const float y0 = d.GetPosY();
  d.SetFont("Arial", 11, 0);
  Regla(y0);
  for (const float inicio : {xIzq, xDer}) {
    d.MoveTo(inicio - 0.01f, y0 + kBajadaCelda);
    for (const TTextoPropio* t : {&kAstro, &kFuerza, &kPosicion, &kCasa}) d.WriteCellCentre(Tr(*t), 0, false);
  }

  d.SetFont("Arial", 12, 0);
  const int filas = f.Requisitos.PuntuaTranspersonales ? 10 : 7;
  const float paso = static_cast<float>(d.LineHeight()) + kHolguraFila;
  const std::vector<int> astros = AstrosPuntuados(f);
  int ultimaFila = -1;
  for (std::size_t k = 0; k < astros.size(); ++k) {
    const int code = astros[k];
    const bool izquierda = static_cast<int>(k) < filas;
    const int fila = izquierda ? static_cast<int>(k) : static_cast<int>(k) - filas;
    const float yFila = y0 + paso * static_cast<float>(fila + 1);
    // Each rule once: the left table is filled first and is never the shorter one.
    if (fila > ultimaFila) {
      Regla(yFila);
      ultimaFila = fila;
    }
    const astro::TDatosFuerzaPlaneta& a = f.Astros[static_cast<std::size_t>(code)];
    d.MoveTo((izquierda ? xIzq : xDer) - 0.01f, yFila + kBajadaCelda);
    doc::tTextMultiFormat runsAstro = RunsAstro(code, d.GetFontFormat());
    d.WriteRunsCellCentre(runsAstro, 0, false);
    // A body the engine could not place (a table's years passed) keeps its row, without a
    // made-up 0º Aries: no points, position or house.
    if (!a.Calculado) {
      for (int celda = 0; celda < 3; ++celda) d.WriteCellCentre(kSinDato, 0, false);
      continue;
    }
    if (MuestraPuntosEnTabla(code))
      EscribePuntos(d, a.Puntos, kVerde, kRojo, /*enCelda=*/true, /*conCorchetes=*/false);
    else
      d.WriteCellCentre(kSinDato, 0, false);
    doc::tTextMultiFormat runsPosicion = RunsPosicionSigno(a.Longitud, d.GetFontFormat());
    d.WriteRunsCellCentre(runsPosicion, 0, false);
    d.WriteCellCentre(TextoCasaTabla(a), 0, false);
  }

  const float yFin =
      y0 + paso * static_cast<float>(ultimaFila + 1) + kBajadaCelda + static_cast<float>(d.LineHeight()) + kBajadaCelda;
  Regla(yFin);
  for (const float xv : {xIzq, finIzq, xDer, finDer}) d.Line(xv, y0, xv, yFin);
  d.MoveTo(d.LeftMargin(), yFin);
}

void EscribeCabeceraGrupo(doc::tDoc& d, const std::string& titulo, const std::string& texto, bool juntos) {
  std::optional<doc::tBloqueJunto> bloque;
  if (juntos) bloque.emplace(d);
  d.SetFont("", -1, doc::fsBold);
  d.WriteLn(tk::MayusculasUTF8(titulo));
  d.SetFont("", -1, 0);
  d.MoveDown(0.1f);
  doc::tTextMultiFormat runs = TextoConSimbolos(texto, d.GetFontFormat(), tk::clNone, /*soloPrimera=*/false,
                                                /*reemplazaNombres=*/false);
  d.WriteRunsLn(runs);
  d.NewLine();
}

std::vector<astro::TCasoDignidad> CasosEnOrden(const astro::TDatosFuerzaPlaneta& a) {
  std::vector<astro::TCasoDignidad> r;
  for (const astro::TCasoDignidad& c : a.Dignidades)
    if (std::abs(c.Puntos) > 0.01) r.push_back(c);
  // Points-major: for p from the largest down to 1, then from -1 down to the smallest, the
  // essential cases with p before the accidental ones, each in list order.
  std::stable_sort(r.begin(), r.end(), [](const astro::TCasoDignidad& x, const astro::TCasoDignidad& y) {
    if (x.Puntos != y.Puntos) return x.Puntos > y.Puntos;
    return astro::EsCasoDignidadEsencial(x.Caso) && !astro::EsCasoDignidadEsencial(y.Caso);
  });
  return r;
}

void EscribeCasoDignidad(doc::tDoc& d, const astro::TFuerzasPlanetas& f, int code, const astro::TCasoDignidad& caso,
                         TVerbosidad verbosidad) {
  const int colorAntes = d.GetFontFormat().Color;
  const int color = ColorCasoDignidad(caso.Puntos);
  PonColor(d, color);
  {
    // The bullet is in the line's block, so it goes to the next page with its line.
    const doc::tBloqueJunto bloque(d);
    d.ResetPosX();
    if (astro::EsCasoDignidadEsencial(caso.Caso)) d.WriteText("•");
    d.SetPosX(d.LeftMargin() + static_cast<float>(d.TextWidth("• ")));
    std::string puntos = "[";
    puntos += TextoPuntosCaso(caso.Puntos);
    puntos += ']';
    d.WriteText(puntos);
    d.SetLeftIndent(1.0f);
    d.ResetPosX();
    const std::string texto = TextoLineaCaso(TextosCaso(f, code, caso, verbosidad), verbosidad);
    doc::tTextMultiFormat runs =
        TextoConSimbolos(texto, d.GetFontFormat(), color, /*soloPrimera=*/true, /*reemplazaNombres=*/false);
    d.WriteRuns(runs);
  }
  d.SetLeftIndent(0);
  d.NewLine();
  PonColor(d, colorAntes);
}

namespace {

// The section's first lines: the body's glyph and name, then its sign, position and house.
void EscribeNombreAstro(doc::tDoc& d, const astro::TDatosFuerzaPlaneta& a, int code) {
  const float tamano = d.PrintSettings.FontSize;
  d.SetFont("", tamano + 1, doc::fsBold);
  InsertaSimboloAstro(d, code, astro::ColorAstro(code), 0, 0);
  d.WriteLn(astro::NombreAstro(code));
  d.SetFont("", tamano, 0);
  d.MoveDown(0.1f);

  InsertaSimboloSigno(d, a.Signo, tk::clNone, 0, 0);
  std::string posicion = astro::TextoPosicionSigno(a.Longitud, /*conSegundos=*/false, /*dosDigitos=*/true) + " - " +
                         Tr(kCasa) + " " + astro::TextoNumeroCasa(a.Casa);
  if (a.CasaConOrbe != a.Casa) {
    posicion += ' ';
    posicion += astro::kUnionCasas;
    posicion += ' ';
    posicion += astro::TextoNumeroCasa(a.CasaConOrbe);
  }
  d.WriteLn(posicion);
  d.MoveDown(0.1f);
}

// The section's case lines, the note for a body with only negative dignities and the sums.
// The sums go with the body's last case line (or the line saying it has none) in one block,
// which is the section's own while that is still open.
void EscribeCasosYResumen(doc::tDoc& d, const astro::TFuerzasPlanetas& f, int code, TVerbosidad verbosidad) {
  const astro::TDatosFuerzaPlaneta& a = f.Astros[static_cast<std::size_t>(code)];
  double total = 0, esencial = 0, accidental = 0;
  const std::vector<astro::TCasoDignidad> casos = CasosEnOrden(a);
  for (const astro::TCasoDignidad& c : casos) {
    total += c.Puntos;
    (astro::EsCasoDignidadEsencial(c.Caso) ? esencial : accidental) += c.Puntos;
  }
  const float espacio = EspacioTrasCaso(verbosidad);
  const auto EscribeCaso = [&](const astro::TCasoDignidad& c) {
    EscribeCasoDignidad(d, f, code, c, verbosidad);
    if (espacio > 0) d.MoveDown(espacio);
  };
  for (std::size_t i = 0; i + 1 < casos.size(); ++i) EscribeCaso(casos[i]);

  const doc::tBloqueJunto resumen(d);
  if (casos.empty())
    d.WriteLn(Tr(kSinDatos));
  else
    EscribeCaso(casos.back());

  const bool transpersonal = code >= astro::ptUrano && code <= astro::ptPluton;
  if (verbosidad >= TVerbosidad::Media && !transpersonal && !astro::EsPeregrino(f, code) &&
      !astro::TieneDignidadPositiva(f, code) && astro::TieneDignidadNegativa(f, code)) {
    d.WriteLn("  " + TextoFuerzasGenero(code, "snoperegrinop"));
    if (espacio > 0) d.MoveDown(espacio);
  }

  d.MoveDown(0.1f);
  const int colorAntes = d.GetFontFormat().Color;
  PonColor(d, kGrisResumen);
  EscribeLineaResumen(d, Tr(kEsenciales), esencial, kVerdeEsencial, kRojoEsencial);
  EscribeLineaResumen(d, Tr(kAccidentales), accidental, kVerdeEsencial, kRojoEsencial);
  PonColor(d, tk::clBlack);
  EscribeLineaResumen(d, Tr(kFuerza), total, kVerde, kRojo);
  PonColor(d, colorAntes);
}

}  // namespace

void EscribeDetalleAstro(doc::tDoc& d, const astro::TFuerzasPlanetas& f, int code, TVerbosidad verbosidad) {
  const astro::TDatosFuerzaPlaneta& a = f.Astros[static_cast<std::size_t>(code)];
  if (verbosidad == TVerbosidad::Mayor) {
    // The name and position lines go with the body's meaning; the sums go with the last case
    // line.
    {
      const doc::tBloqueJunto cabecera(d);
      EscribeNombreAstro(d, a, code);
      d.MoveDown(0.1f);
      d.SetLeftIndent(0);
      d.SetRightIndent(0);
      d.WriteLn(TextoSignificadoAstro(code));
    }
    d.MoveDown(0.2f);
    EscribeCasosYResumen(d, f, code, verbosidad);
  } else {
    // The whole section is one block.
    const doc::tBloqueJunto seccion(d);
    EscribeNombreAstro(d, a, code);
    EscribeCasosYResumen(d, f, code, verbosidad);
  }
  d.NewLine(2);
}

std::unique_ptr<doc::tDoc> ConstruyeInformeFuerzas(astro::TCartaAstral carta, int verbosidad, const QImage& imagen) {
  const TVerbosidad extension = VerbosidadInforme(verbosidad);
  astro::TFuerzasPlanetas f;
  astro::CalculaFuerzas(f, carta);

  const std::string titulo = TituloInformeFuerzas();
  auto documento = std::make_unique<doc::tDoc>(titulo);
  doc::tDoc& d = *documento;
  PreparaPaginaA4(d, kMargenSuperior, kMargenInferior, kMargenLateral);

  d.GoToTop(doc::tAlignment::Left);
  d.SetPosX(d.Width() - d.RightMargin() - kAnchoLogo);
  d.AddImage(LogoPrograma(), kAnchoLogo, 0);
  d.GoToTop(doc::tAlignment::Left);

  const QImage picture =
      imagen.isNull() ? CartaABGRABitmap(carta, kAnchoImagenInforme, tk::clWhite) : tk::ImagenARGB32(imagen);
  float fondoImagen = d.GetPosY();
  if (!picture.isNull()) {
    d.MoveDown(kBajadaImagen);
    float ancho = d.UsableWidth(), alto = 0;
    d.AddImageFit(picture, ancho, alto);
    fondoImagen = d.GetPosY() + alto;
  }
  d.GoToTop(doc::tAlignment::Left);

  EscribeDatosCarta(d, carta);

  // Without a picture the table follows the header text.
  d.SetPosY(std::max(fondoImagen, d.GetPosY()));
  d.NewLine();
  EscribeTablaFuerzas(d, f, kXTablaInforme);
  // Under the table: the houses of the table and the wheel are Porphyry's. Where the first page
  // has no room left, the sentence opens the next one and the bodies follow it there.
  bool enPaginaNueva = false;
  if (f.SistemaCasas == astro::TSistemaCasas::Porfirio) {
    const int paginaTabla = d.CurrentPage();
    d.SetFont("Arial", 10, 0);
    {
      const doc::tBloqueJunto aviso(d);
      d.NewLine();
      d.WriteLn(astro::TextoAvisoCasasPorfirio());
    }
    enPaginaNueva = d.CurrentPage() != paginaTabla;
  }
  if (enPaginaNueva)
    d.WriteLn();
  else
    d.NewPage();

  d.SetFont("Arial", 14, doc::fsBold);
  d.WriteLn(tk::MayusculasUTF8(titulo));
  d.WriteLn();
  d.SetFont("Arial", 10, 0);

  struct Grupo {
    const TTextoPropio* titulo;
    std::string (*texto)();
    std::span<const int> astros;
  };
  std::vector<Grupo> grupos = {
      {&kPersonales, TextoGrupoPersonales, kAstrosPersonales},
      {&kSociales, TextoGrupoSociales, kAstrosSociales},
  };
  if (f.Requisitos.PuntuaTranspersonales)
    grupos.push_back({&kTranspersonales, TextoGrupoTranspersonales, kAstrosTranspersonales});
  for (const Grupo& g : grupos) {
    // A heading never ends a page: each is kept with its text.
    if (extension == TVerbosidad::Mayor) EscribeCabeceraGrupo(d, Tr(*g.titulo), g.texto(), /*juntos=*/true);
    // A body without a position (outside its table's years) is not scored and, like a body
    // left unscored, has no section.
    for (const int code : g.astros)
      if (f.Requisitos.Astros[static_cast<std::size_t>(code)] && f.Astros[static_cast<std::size_t>(code)].Calculado)
        EscribeDetalleAstro(d, f, code, extension);
  }
  d.CompruebaBloques();
  return documento;
}

}  // namespace informes
