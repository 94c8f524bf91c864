// Report text with inline glyphs.

#include "reports/text_glyphs.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "astro/chart_points.h"
#include "astro/forces.h"
#include "reports/symbol_glyphs.h"
#include "toolkit/core/colors.h"

namespace informes {

namespace {

// One UTF-16 unit folded: the base letter of a decomposition, upper-cased. Keeps the length.
QChar Pliega(QChar c) {
  // A canonical decomposition gives its base letter first, so é (e plus a combining accent)
  // becomes e and then E; one unit always maps to one unit.
  const QString d = c.decomposition();
  if (!d.isEmpty() && c.decompositionTag() == QChar::Canonical) c = d.at(0);
  return c.toUpper();
}

QString PliegaTexto(const QString& s) {
  QString r = s;
  for (auto& c : r) c = Pliega(c);
  return r;
}

// Works on folded text, where lower-case letters are already capitals. Any unit other than A–Z, 0,
// 1, < or > ends a word, including other digits and letters that did not fold into A–Z.
bool LimiteFolded(QChar c) {
  const char16_t u = c.unicode();
  return !((u >= u'A' && u <= u'Z') || u == u'0' || u == u'1' || u == u'<' || u == u'>');
}

// Tags the whole-word mentions of one name. `plegado` is the text folded (folding keeps the
// length, and the marks fold to themselves) and gets the same marks.
void MarcaNombre(QString& texto, QString& plegado, const QString& nombre, bool soloPrimera) {
  // An empty key would match at every position.
  if (nombre.isEmpty()) return;
  const QString clave = PliegaTexto(nombre);
  const QString inicio = QString::fromLatin1(kMarcaInicio);
  const QString fin = QString::fromLatin1(kMarcaFin);
  qsizetype desde = 0;
  while (true) {
    // The search runs on the folded copy, so case and accents do not matter. Because folding keeps
    // the length, a hit at p in `plegado` is the same span in `texto`.
    const qsizetype p = plegado.indexOf(clave, desde);
    if (p < 0) return;
    const qsizetype q = p + clave.size();
    const bool antes = p == 0 || LimiteFolded(plegado.at(p - 1));
    const bool despues = q >= plegado.size() || LimiteFolded(plegado.at(q));
    // Not a whole word: the search goes on one unit further, so "Sol" inside "Solar" is skipped
    // and later mentions are still found.
    if (!(antes && despues)) {
      desde = p + 1;
      continue;
    }
    // The end mark goes in first, at q, so that p still points at the name's start. Both strings
    // get the same insertions, so they stay aligned.
    texto.insert(q, fin);
    texto.insert(p, inicio);
    plegado.insert(q, fin);
    plegado.insert(p, inicio);
    if (soloPrimera) return;
    // After both marks are inserted, the name ends at q + inicio.size() and its end mark follows
    // it, so the search resumes past the end mark.
    desde = q + inicio.size() + fin.size();
  }
}

// tk::clNone keeps the format's own colour.
doc::tFontFormat FormatoRun(const doc::tFontFormat& formato, int color) {
  doc::tFontFormat f = formato;
  if (color != tk::clNone) f.Color = color;
  return f;
}

// Collects the runs of one text. Text runs and glyph runs share one format, so inline glyphs match
// the text's height and colour.
class Constructor {
 public:
  Constructor(const doc::tFontFormat& formato, int color) : formato_(FormatoRun(formato, color)), color_(color) {}

  void Texto(const std::string& t) {
    if (t.empty()) return;
    auto& r = runs_.Add();
    r.Text = t;
    r.FontFormat = formato_;
    conTexto_ = true;
  }
  void Simbolo(const QImage& glifo) {
    if (glifo.isNull()) return;
    // A glyph that follows any earlier text gets a space run first, so it does not touch the word
    // before it.
    if (conTexto_) Texto(" ");
    // The image is sized from the font height times kFactorSimbolo. When AddImage gives no
    // element, nothing more is set.
    doc::tTextElement* r = runs_.AddImage(glifo, static_cast<float>(formato_.FontHeight(false)), kFactorSimbolo);
    if (!r) return;
    r->Centred = true;
    r->FontFormat = formato_;
  }
  int Color() const { return color_; }
  // Moves the runs out, so it must be called only once.
  doc::tTextMultiFormat Runs() { return std::move(runs_); }

 private:
  doc::tTextMultiFormat runs_;
  doc::tFontFormat formato_;
  int color_;
  bool conTexto_ = false;
};

// Maps the four angles to their houses (1, 10, 7, 4) and every other code to 0. That 0 lets
// callers tell the angles apart: angles are written as house names and never get a glyph.
int CasaDeAngulo(int code) {
  switch (code) {
    case astro::ptAscendente: return 1;
    case astro::ptMedioCielo: return 10;
    case astro::ptDescendente: return 7;
    case astro::ptFondoCielo: return 4;
    default: return 0;
  }
}

}  // namespace

bool EsLimiteDePalabra(char32_t c) {
  // A code point above 0xFFFF does not fit in one QChar and is treated as a boundary.
  if (c > 0xFFFF) return true;
  return LimiteFolded(Pliega(QChar(static_cast<char16_t>(c))));
}

std::string MarcaNombresEnTexto(std::string_view texto, bool soloPrimera) {
  QString t = QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
  QString plegado = PliegaTexto(t);
  const auto marca = [&](const std::string& nombre) {
    MarcaNombre(t, plegado, QString::fromStdString(nombre), soloPrimera);
  };
  // The true nodes are tagged before any other name. The loop below then runs in code order,
  // followed by each sign's two name forms.
  marca(astro::NombreAstro(astro::ptNodoNorteVerdadero));
  marca(astro::NombreAstro(astro::ptNodoSurVerdadero));
  for (int code = 0; code <= astro::kUltimoAstro; ++code)
    if (code != astro::ptNodoNorteVerdadero && code != astro::ptNodoSurVerdadero) marca(astro::NombreAstro(code));
  for (int s = 0; s < 12; ++s) {
    marca(astro::NombreSigno(s, true));
    marca(astro::NombreSigno(s));
  }
  return t.toStdString();
}

doc::tTextMultiFormat TextoConSimbolos(std::string_view texto, const doc::tFontFormat& formato, int color,
                                       bool soloPrimera, bool reemplazaNombres) {
  // Example with reemplazaNombres false: "Sol en Aries" gives the runs "Sol", " ", the Sun glyph,
  // " en Aries", " ", the Aries glyph.
  const std::string marcado = MarcaNombresEnTexto(texto, soloPrimera);
  Constructor c(formato, color);
  const std::string_view inicio = kMarcaInicio, fin = kMarcaFin;
  std::size_t pos = 0;
  while (pos < marcado.size()) {
    const std::size_t a = marcado.find(inicio, pos);
    if (a == std::string::npos) {
      c.Texto(marcado.substr(pos));
      break;
    }
    const std::size_t b = marcado.find(fin, a + inicio.size());
    // A start mark with no end mark: the rest goes out as plain text, marks included.
    if (b == std::string::npos) {
      c.Texto(marcado.substr(pos));
      break;
    }
    const std::string nombre = marcado.substr(a + inicio.size(), b - a - inicio.size());
    std::string antes = marcado.substr(pos, a - pos);
    if (!reemplazaNombres) antes += nombre;
    c.Texto(antes);
    const int code = astro::AstroDeNombre(nombre);
    int signo = 0;
    // Bodies get their glyph, except Earth and the angles. Earth or an unknown code may still be a
    // sign name. Anything else stays as text only when it replaced the name; otherwise it was
    // already written before it.
    if (code >= astro::ptSol && code <= astro::kUltimoAstro && code != astro::ptTierra && CasaDeAngulo(code) == 0) {
      // With no colour given, each glyph takes its own body's colour.
      c.Simbolo(SimboloAstro(code, color != tk::clNone ? color : astro::ColorAstro(code), tk::clNone));
    } else if ((code == astro::ptNulo || code == astro::ptTierra) && astro::SignoDeNombre(nombre, signo)) {
      c.Simbolo(SimboloSigno(signo, color != tk::clNone ? color : astro::ColorSimboloSigno(signo), tk::clNone));
    } else if (reemplazaNombres) {
      c.Texto(nombre);
    }
    pos = b + fin.size();
  }
  return c.Runs();
}

doc::tTextMultiFormat RunsAstro(int code, const doc::tFontFormat& formato) {
  if (const int casa = CasaDeAngulo(code)) {
    doc::tTextMultiFormat r;
    auto& run = r.Add();
    run.Text = astro::NombreTipoCasa(casa, true);
    run.FontFormat = formato;
    return r;
  }
  // The spaces make the name a whole word for the marking pass; when replaced, the name becomes
  // its glyph between text runs.
  std::string nombre = " ";
  nombre += astro::NombreAstro(code);
  nombre += ' ';
  return TextoConSimbolos(nombre, formato, tk::clNone, /*soloPrimera=*/false,
                          /*reemplazaNombres=*/true);
}

doc::tTextMultiFormat RunsPosicionSigno(double longitud, const doc::tFontFormat& formato) {
  int signo = 0, grados = 0, minutos = 0;
  double segundos = 0;
  // Seconds are dropped and minutes are not padded: Aries 12º 5' gives the Aries glyph followed by
  // " 12º 5'".
  astro::DescomponeLongitud(longitud, false, signo, grados, minutos, segundos);
  return TextoConSimbolos(
      astro::NombreSigno(signo) + " " + std::to_string(grados) + "º " + std::to_string(minutos) + "'", formato,
      tk::clNone, /*soloPrimera=*/false, /*reemplazaNombres=*/true);
}

void InsertaImagenEnLinea(doc::tDoc& d, const QImage& imagen, float anchoCelda, float factor) {
  if (imagen.isNull() || imagen.width() <= 0 || imagen.height() <= 0) return;
  // A factor below 0.01 falls back to kFactorSimbolo.
  if (factor < 0.01f) factor = kFactorSimbolo;
  const double S = d.FontHeight() * factor;
  const double W = imagen.width(), H = imagen.height();
  // S is the side of a square box. A tall picture is capped at S high; a wide one is lowered so
  // its width grows by the same ratio. With S = 0.4, a 40×10 picture gives h = 0.2 and w = 0.8,
  // and a 10×40 picture gives h = 0.4 and w = 0.1.
  const double h = std::min(S, S * std::sqrt(H / W));
  const double w = h * W / H;
  const bool enCelda = anchoCelda > 0.01f;
  // Half the cell's free width comes first, which centres the picture.
  if (enCelda) d.MoveRight(static_cast<float>((anchoCelda - w) / 2));
  // Lowered into the line without moving the cursor down and back, so a page break cannot
  // come between the picture and its text.
  const double v = (S - h) / 2 + h / 10;
  d.AddInlineImage(imagen, static_cast<float>(w), static_cast<float>(h), static_cast<float>(v));
  // Placing the picture leaves the cursor where it was: in a cell, step over the picture too
  // so the cursor ends at the cell's end.
  d.MoveRight(static_cast<float>(enCelda ? (anchoCelda - w) / 2 + w : 1.2 * w));
}

void InsertaSimboloAstro(doc::tDoc& d, int code, int color, float factor, float anchoCelda) {
  const QImage g = SimboloAstro(code, color, tk::clNone);
  if (!g.isNull()) InsertaImagenEnLinea(d, g, anchoCelda, factor);
}

void InsertaSimboloSigno(doc::tDoc& d, int signo, int color, float factor, float anchoCelda) {
  const QImage g = SimboloSigno(signo, color, tk::clNone);
  if (!g.isNull()) InsertaImagenEnLinea(d, g, anchoCelda, factor);
}

std::string TextoValorPuntos(double valor) {
  // Both 0 and -0.0 give "0". Other values use the shortest round-trip form, e.g. 1.5 gives "1.5"
  // and 2.0 gives "2".
  if (valor == 0) return "0";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, valor);
  return std::string(buf, r.ptr);
}

void EscribePuntos(doc::tDoc& d, double valor, int colorPositivo, int colorNegativo, bool enCelda, bool conCorchetes) {
  doc::tFontFormat f = d.GetFontFormat();
  const int antes = f.Color;
  // Values within 0.01 of zero keep the current colour; for example, 0.005 is written in the
  // surrounding text's colour.
  if (valor < -0.01)
    f.Color = colorNegativo;
  else if (valor > 0.01)
    f.Color = colorPositivo;
  d.SetFontFormat(f);
  std::string t = TextoValorPuntos(valor);
  if (conCorchetes) t = "[" + t + "]";
  if (enCelda)
    d.WriteCellCentre(t, 0, false);
  else
    d.WriteText(t);
  // The old colour is put back so the text that follows is not tinted.
  f.Color = antes;
  d.SetFontFormat(f);
}

}  // namespace informes
