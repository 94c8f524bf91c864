// tDoc's text layout (the methods doc.h groups under text_layout.cpp): measuring through the
// document, the text cursor, the text flow and the paragraph layout of run lists (line
// fitting, alignment, justification and the pending last line of a justified paragraph);
// and DivideEnPalabras of text_layout.h.

#include "document/text_layout.h"

#include <algorithm>
#include <cmath>

#include "document/bullets.h"
#include "document/doc.h"
#include "document/doc_error.h"
#include "document/text_measure.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/core/utf8.h"

namespace doc {
namespace {

bool ContinuaPalabra(std::string_view c) {
  if (c.size() == 1) {
    const unsigned char a = static_cast<unsigned char>(c[0]);
    return a == '\'' || a == '_' || (a >= '0' && a <= '9') || (a >= 'A' && a <= 'Z') || (a >= 'a' && a <= 'z');
  }
  if (c == "’") return true;
  const std::string plegado = tk::MayusculasSinAcentos(tk::QuitaCedillaEnye(c));
  const unsigned char b = plegado.empty() ? 0 : static_cast<unsigned char>(plegado[0]);
  return b == '\'' || b == '_' || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z');
}

bool AbrePieza(std::string_view c) { return c == "(" || c == "[" || c == "{" || c == "¿" || c == "¡"; }

bool EsDigito(std::string_view c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }

// A separator that holds a number together: a decimal, thousands, time or date separator
// between two digits ("5,5", "14:00", "15/07/2000"), or a sign before a digit ("UTC+5",
// "UTC-0,02"). A line never breaks after it.
bool UneNumero(std::string_view antes, std::string_view c, std::string_view despues) {
  if (!EsDigito(despues)) return false;
  if (c == "+" || c == "-") return true;
  return (c == "." || c == "," || c == ":" || c == "/") && EsDigito(antes);
}

std::string SinEspaciosIniciales(std::string t) {
  t.erase(0, t.find_first_not_of(' ') == std::string::npos ? t.size() : t.find_first_not_of(' '));
  return t;
}

std::string SinEspaciosFinales(std::string t) {
  const std::size_t fin = t.find_last_not_of(' ');
  t.erase(fin == std::string::npos ? 0 : fin + 1);
  return t;
}

std::string SinEspacios(const std::string& t) { return SinEspaciosFinales(SinEspaciosIniciales(t)); }

int CuentaEspacios(const std::string& t) { return static_cast<int>(std::count(t.begin(), t.end(), ' ')); }

bool HayRunNoVacio(const tTextMultiFormat& l) {
  return std::any_of(l.Runs.begin(), l.Runs.end(), [](const auto& r) { return !r->IsEmpty(); });
}

// Which spaces a piece loses, by alignment: left and justified lose leading spaces on wrapped
// lines and trailing ones at a final break; right the mirror; centre none. Leading spaces go
// only from the piece that opens a line, so words of two runs never run together.
struct Recorte {
  tAlignment alineacion = tAlignment::Justified;
  bool primeraLinea = true;
  bool finalBreak = false;
  bool abreLinea = true;

  std::string Aplica(std::string pieza, bool conFinales) const {
    if (alineacion == tAlignment::Centre) return pieza;
    const bool derecha = alineacion == tAlignment::Right;
    const bool iniciales = abreLinea && (derecha ? finalBreak : !primeraLinea);
    const bool finales = conFinales && (derecha ? !primeraLinea : finalBreak);
    if (iniciales) pieza = SinEspaciosIniciales(std::move(pieza));
    if (finales) pieza = SinEspaciosFinales(std::move(pieza));
    return pieza;
  }
};

// Whether a long text is surely wider than R, from a prefix half as long again as the
// characters of "abcdefghij" that fit: advances are never negative, so a prefix wider than R
// means the whole text is too. Spares measuring all of a long paragraph on every line.
template <class Ancho>
bool PasaDe(std::string_view texto, double R, const Ancho& ancho) {
  if (texto.size() < 256) return false;
  const double diez = ancho("abcdefghij");
  if (diez <= 0) return false;
  const double caben = std::max(R, 0.0) / diez * 10.0;
  const std::size_t prefijo = tk::utf8::OffsetDeCaracter(texto, static_cast<std::size_t>(1.5 * caben) + 16);
  return prefijo < texto.size() && ancho(texto.substr(0, prefijo)) > R;
}

// The piece of `pendiente` (in the font of `f`) that fits in R, removed from `pendiente`;
// empty when nothing fits and the text waits for the next line.
std::string AjustaPieza(std::string& pendiente, double R, const tFontFormat& f, bool wideEnough, bool ultimo,
                        const Recorte& recorte) {
  const auto ancho = [&f](std::string_view t) { return AnchoTexto(t, f.FontName, f.FontSize, f.FontStyle); };
  if (!PasaDe(pendiente, R, ancho) && ancho(pendiente) <= R) {
    std::string pieza = std::move(pendiente);
    pendiente.clear();
    return recorte.Aplica(std::move(pieza), ultimo);
  }
  const std::vector<std::string> palabras = DivideEnPalabras(pendiente);
  const auto anchoRecortado = [&](const std::string& t) { return ancho(SinEspacios(t)); };
  std::string encaja;
  if (palabras.size() >= 2) {
    // Start from the estimate of how many words fit, then correct one word at a time.
    const double porPalabra = static_cast<double>(tk::utf8::Longitud(pendiente)) / palabras.size();
    const double diez = ancho("abcdefghij");
    const double caben = diez > 0 ? 10.0 * R / diez : 0.0;
    const double estimadas = std::trunc(caben / porPalabra);
    std::size_t n = estimadas > 0 ? std::min(static_cast<std::size_t>(estimadas), palabras.size() - 1) : 0;
    for (std::size_t i = 0; i < n; ++i) encaja += palabras[i];
    if (anchoRecortado(encaja) <= R) {
      while (n < palabras.size() && anchoRecortado(encaja + palabras[n]) <= R) encaja += palabras[n++];
    } else {
      while (n > 0 && anchoRecortado(encaja) > R) encaja.resize(encaja.size() - palabras[--n].size());
    }
  }
  if (!encaja.empty()) {
    pendiente.erase(0, encaja.size());
    return recorte.Aplica(std::move(encaja), true);
  }
  if (!wideEnough || ancho(palabras[0]) <= R) return "";
  // Not even the first word fits: cut it by characters.
  const std::string& palabra = palabras[0];
  std::size_t corte = 0;
  for (std::size_t i = 0; i < palabra.size();) {
    const std::size_t siguiente = i + tk::utf8::LongitudCaracter(palabra, i);
    if (ancho(std::string_view(palabra).substr(0, siguiente)) > R) break;
    corte = i = siguiente;
  }
  std::string pieza = pendiente.substr(0, corte);
  pendiente.erase(0, corte);
  return recorte.Aplica(std::move(pieza), false);
}

// The line a paragraph is filling: its runs, its width from the cursor and what is left of
// it (cm).
struct LineaEnCurso {
  tTextMultiFormat runs;
  double disponible = 0;
  double resto = 0;
  bool primera = true;  // the paragraph's first line
  // It starts at its line start: nothing better can come on the next line.
  bool Entera(double completa) const { return disponible >= completa - 1e-4; }
};

// What a run gave the line: whether it is placed whole, and the width it added (cm).
struct Encaje {
  bool aceptado = false;
  double anadido = 0;
};

// The text branch of the paragraph layout: the piece of `pendiente` (what is left of the
// run's text) that fits joins the line in the run's format and leaves `pendiente`.
Encaje EncajaTexto(const tTextElement& run, std::string& pendiente, LineaEnCurso& linea, double completa,
                   const Recorte& recorte, bool ultimo) {
  const bool entera = linea.Entera(completa);
  // Against the whole line, so a write that starts in the middle of a line measures how
  // much of the line is used, as a paragraph's own lines do.
  const double base = entera ? linea.disponible : completa;
  const bool wideEnough = base > 0.1 && linea.resto / base > 0.4;
  std::string pieza = AjustaPieza(pendiente, linea.resto, run.FontFormat, wideEnough, ultimo, recorte);
  if (pieza.empty() && linea.runs.Count() == 0 && entera && !pendiente.empty()) {
    // Narrower than one character: the line still takes one, so the layout goes on.
    const std::size_t largo = tk::utf8::LongitudCaracter(pendiente, 0);
    pieza = pendiente.substr(0, largo);
    pendiente.erase(0, largo);
  }
  Encaje encaje;
  if (!pieza.empty()) {
    tTextElement& copia = linea.runs.AddCopy(run);
    copia.Text = std::move(pieza);
    encaje.anadido = copia.Width();
  }
  encaje.aceptado = pendiente.empty();
  return encaje;
}

// The fallback font of a picture without one: the nearest text run before run `i`, else the
// nearest after it; null when the list has no text run.
const tTextElement* RunDeTextoVecino(const tTextMultiFormat& runs, int i) {
  for (int j = i - 1; j >= 0; --j) {
    if (runs.GetItem(j).Kind == tRunKind::Text) return &runs.GetItem(j);
  }
  for (int j = i + 1; j < runs.Count(); ++j) {
    if (runs.GetItem(j).Kind == tRunKind::Text) return &runs.GetItem(j);
  }
  return nullptr;
}

// The picture branch of the paragraph layout: run `i` of `runs` sized to the cap height of
// the current font when it has no size, given the fallback font when it has none, and
// placed on the line when it fits in what is left.
Encaje EncajaImagen(tDoc& d, tTextMultiFormat& runs, int i, LineaEnCurso& linea) {
  tTextElement& run = runs.GetItem(i);
  if (run.Image.Width < 0 && run.Image.Height < 0)
    run.Image.SetDims(-1, static_cast<float>(d.FontHeight("", -1, true)));
  if (!run.HasOwnFont()) {
    const tTextElement* fuente = RunDeTextoVecino(runs, i);
    run.FontFormat.FontName = fuente ? fuente->FontFormat.FontName : d.PrintSettings.FontName;
    run.FontFormat.FontSize = fuente ? fuente->FontFormat.FontSize : d.PrintSettings.FontSize;
  }
  Encaje encaje;
  if (linea.resto >= run.Image.Width) {
    linea.runs.AddCopy(run);
    encaje = {true, run.Image.Width};
  }
  return encaje;
}

}  // namespace

std::vector<std::string> DivideEnPalabras(std::string_view texto) {
  std::vector<std::string_view> caracteres;
  tk::utf8::ParaCadaCaracter(texto, [&](std::string_view c) { caracteres.push_back(c); });
  std::vector<std::string> piezas;
  std::string actual;
  for (std::size_t i = 0; i < caracteres.size(); ++i) {
    const std::string_view c = caracteres[i];
    const std::string_view antes = i > 0 ? caracteres[i - 1] : std::string_view();
    const std::string_view despues = i + 1 < caracteres.size() ? caracteres[i + 1] : std::string_view();
    if (actual.empty() || ContinuaPalabra(c) || UneNumero(antes, c, despues)) {
      actual += c;
    } else if (AbrePieza(c)) {
      piezas.push_back(std::move(actual));
      actual = std::string(c);
    } else {
      actual += c;
      piezas.push_back(std::move(actual));
      actual.clear();
    }
  }
  if (!actual.empty() || piezas.empty()) piezas.push_back(std::move(actual));
  return piezas;
}

double tDoc::TextWidth(const std::string& Text, const std::string& FontName, float Size, bool UseStyle,
                       tFontStyles Style) {
  return AnchoTexto(Text, FontName.empty() ? PrintSettings.FontName : FontName,
                    Size < 0 ? PrintSettings.FontSize : Size, UseStyle ? Style : PrintSettings.FontStyle);
}

double tDoc::FontHeight(const std::string& FontName, float Size, bool CapHeight) {
  tFontFormat f;
  f.FontName = FontName.empty() ? PrintSettings.FontName : FontName;
  f.FontSize = Size < 0 ? PrintSettings.FontSize : Size;
  return f.FontHeight(CapHeight);
}

double tDoc::LineHeight() { return FontHeight() * PrintSettings.LineSpacing; }

void tDoc::ReglaSaltoPagina() {
  const tPage& p = Page();
  if (p.PosY <= p.BodyBottom || NewPageMode == tnpForbidden) return;
  if (FEnEspera) {
    // Nothing is drawn on the page waiting for its first item: back to its top.
    VuelveArribaEnEspera();
    return;
  }
  AbreEnEspera();
}

void tDoc::MoveTo(float X, float Y) {
  FlushRuns();
  tPage& p = Page();
  const bool bajaOSube = p.PosY != Y;
  p.PosX = X;
  p.PosY = Y;
  if (bajaOSube) MarcaLinea();
  if (!NoBreak) ReglaSaltoPagina();
}

void tDoc::SetPosX(float X) { MoveTo(X, GetPosY()); }

void tDoc::SetPosY(float Y) { MoveTo(GetPosX(), Y); }

void tDoc::MoveDown(float D) {
  FlushRuns();
  SetPosY(GetPosY() + D);
}

void tDoc::MoveRight(float D) {
  FlushRuns();
  SetPosX(GetPosX() + D);
}

void tDoc::ResetPosX() {
  FlushRuns();
  CheckPage();
  Page().PosX = LineStart(PrintSettings.Alignment);
}

void tDoc::GoToTop(tAlignment Alignment) {
  FlushRuns();
  NoBreak = false;
  tPage& p = Page();
  p.PosY = p.BodyTop;
  if (Alignment != tAlignment::LeftKeepX) p.PosX = LineStart(Alignment);
  MarcaLinea();
}

void tDoc::GoToHeader(tAlignment Alignment) {
  FlushRuns();
  NoBreak = false;
  tPage& p = Page();
  p.PosY = p.Header;
  if (Alignment != tAlignment::LeftKeepX) p.PosX = LineStart(Alignment);
  MarcaLinea();
}

void tDoc::NewLine(int Count) {
  FlushRuns();
  for (int i = 0; i < Count; ++i) {
    const double salto = LineHeight();
    Page().PosY += static_cast<float>(salto);
    MarcaLinea();
    ResetPosX();
    ReglaSaltoPagina();
  }
}

void tDoc::WriteText(const std::string& Text) {
  tTextMultiFormat runs;
  tTextElement& run = runs.Add();
  run.Text = Text;
  run.FontFormat = GetFontFormat();
  WriteRuns(runs);
}

void tDoc::WriteLn(const std::string& Text) {
  if (!Text.empty()) WriteText(Text);
  NewLine(1);
}

void tDoc::WriteRuns(tTextMultiFormat& Runs) { EscribeParrafo(Runs, false); }

void tDoc::WriteRunsLn(tTextMultiFormat& Runs) { EscribeParrafo(Runs, true); }

void tDoc::EscribeAlineado(tTextMultiFormat& Runs, tAlignment Alineacion) {
  FlushRuns();
  const AlineacionTemporal alineacion(PrintSettings, Alineacion);
  ResetPosX();
  EscribeParrafo(Runs, false);
}

void tDoc::WriteCentred(const std::string& Text) {
  tTextMultiFormat runs;
  tTextElement& run = runs.Add();
  run.Text = Text;
  run.FontFormat = GetFontFormat();
  EscribeAlineado(runs, tAlignment::Centre);
}

void tDoc::WriteRight(const std::string& Text) {
  tTextMultiFormat runs;
  tTextElement& run = runs.Add();
  run.Text = Text;
  run.FontFormat = GetFontFormat();
  EscribeAlineado(runs, tAlignment::Right);
}

void tDoc::WriteRunsCentred(tTextMultiFormat& Runs) { EscribeAlineado(Runs, tAlignment::Centre); }

void tDoc::WriteRunsRight(tTextMultiFormat& Runs) { EscribeAlineado(Runs, tAlignment::Right); }

void tDoc::WriteTextAt(const std::string& Text, float X, float Y) {
  MoveTo(X, Y);
  WriteText(Text);
}

void tDoc::WriteCentredAt(const std::string& Text, float X, float Y) {
  PushSettings();
  PrintSettings.Alignment = tAlignment::Centre;
  WriteTextAt(Text, X, Y - static_cast<float>(LineHeight() / 2));
  PopSettings();
  SetPosY(Y);
}

void tDoc::WriteMultiLine(const std::string& Text, float Width_) {
  FlushRuns();
  const std::vector<std::string> lineas = tk::DivideLineas(Text);
  const float x0 = GetPosX();
  const auto Baja = [&] {
    tPage& p = Page();
    p.PosX = x0;
    p.PosY += static_cast<float>(FontHeight());
    MarcaLinea();
  };
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    if (i > 0) Baja();
    tTextElement run;
    run.Text = lineas[i];
    run.FontFormat = GetFontFormat();
    ColocaRun(run, Width_, -1, -1);
  }
  if (Text.size() >= 2 && Text.compare(Text.size() - 2, 2, "\r\n") == 0) Baja();
}

void tDoc::WriteSimpleOneLine(const tTextElement& Run, float Width_, float LineHeight_, float Descent_) {
  FlushRuns();
  ColocaRun(Run, Width_, LineHeight_, Descent_);
}

void tDoc::FlushRuns() {
  if (PendingRuns.Count() == 0) return;
  const tTextMultiFormat linea = std::move(PendingRuns);
  PendingRuns.Clear();
  CheckPage();
  const AlineacionTemporal izquierda(PrintSettings, tAlignment::Left);
  ColocaLinea(linea, -1);
}

double tDoc::AnchoDisponible() {
  const tPage& p = Page();
  switch (PrintSettings.Alignment) {
    case tAlignment::Right: return p.PosX - p.LeftMargin - p.LeftIndent;
    case tAlignment::Centre: return AnchoLineaCompleta();
    default: return p.Width - p.RightMargin - p.RightIndent - p.PosX;
  }
}

double tDoc::AnchoLineaCompleta() {
  const tPage& p = Page();
  return p.Width - p.LeftMargin - p.RightMargin - p.LeftIndent - p.RightIndent;
}

void tDoc::ColocaRun(const tTextElement& Run, double Ancho, double AltoLinea, double Descenso) {
  if (Run.Kind == tRunKind::Text) {
    if (Run.Text.find("\r\n") != std::string::npos) throw ErrorDoc("[tDoc]: encontrado CRLF al imprimir cadena simple");
    if (Run.Text.empty()) return;
  } else if (Run.Kind != tRunKind::Image) {
    throw ErrorDoc("[tDoc.WriteSimpleOneLine]: tipo de elemento desconocido");
  } else if (Run.IsEmpty()) {
    return;
  }
  CheckPage();
  ConfirmaPagina();
  const bool natural = Ancho < 0;
  const double ancho = natural ? Run.Width() : Ancho;
  const double altoRun = Run.Height();
  const double descensoRun = Run.Descent();
  const double alto = AltoLinea < 0 ? altoRun : AltoLinea;
  const double descenso = Descenso < 0 ? descensoRun : Descenso;
  const tAlignment alineacion = PrintSettings.Alignment;
  float top = static_cast<float>(Page().PosY + alto - altoRun + descensoRun - descenso);
  float left = 0;
  {
    tPage& p = Page();
    if (alineacion == tAlignment::Right) {
      p.PosX -= static_cast<float>(ancho);
      left = p.PosX;
    } else if (alineacion == tAlignment::Centre) {
      left = static_cast<float>(p.PosX - ancho / 2);
      p.PosX += static_cast<float>(ancho / 2);
    } else {
      left = p.PosX;
      p.PosX += static_cast<float>(ancho);
    }
  }
  if (Run.Kind == tRunKind::Text) {
    tPage& p = Page();
    tItem& t = p.Item(p.AddItem(itText, left, top));
    t.Caption = Run.Text;
    t.Width = static_cast<float>(ancho);
    t.Height = static_cast<float>(altoRun);
    t.FontName = Run.FontFormat.FontName;
    t.FontSize = Run.FontFormat.FontSize;
    t.FontStyle = Run.FontFormat.FontStyle;
    t.Color = Run.FontFormat.Color;
    t.FillColor = Run.FontFormat.BackColor;
    t.Rotation = 0;
    t.Alignment = (alineacion == tAlignment::Justified && natural) ? tAlignment::Left : alineacion;
    return;
  }
  const int i = AddImage(Run.Image.Picture, Run.Image.Width, Run.Image.Height);
  if (i < 0) return;
  tItem& img = Page().Item(i);
  img.Left = left;
  img.Top = top;
  if (Run.Centred) {
    // Centred on the box a text run of its font takes on this line; from the picture's own
    // start (its foot a fifth of its height below the baseline) it would sit low.
    const tFontFormat f = Run.HasOwnFont() ? Run.FontFormat : GetFontFormat();
    const MetricasFuente m = MetricasDeFuente(f.FontName, f.FontSize);
    img.Top = static_cast<float>(Page().PosY + alto - m.alturaLinea + m.descenso - descenso +
                                 (m.alturaLinea - Run.Image.Height) / 2);
  }
  img.Top += Run.VOffset;
}

void tDoc::ColocaLinea(const tTextMultiFormat& Linea, double Ancho) {
  double alto = 0, descenso = 0;
  for (const auto& run : Linea.Runs) {
    alto = std::max(alto, run->Height());
    descenso = std::max(descenso, run->Descent());
  }
  const tAlignment alineacion = PrintSettings.Alignment;
  if (alineacion == tAlignment::Justified && Ancho > 0) {
    std::vector<double> naturales, espacios;
    double T = 0, S = 0;
    for (const auto& run : Linea.Runs) {
      naturales.push_back(run->Width());
      espacios.push_back(run->Kind == tRunKind::Text
                             ? CuentaEspacios(run->Text) * AnchoTexto(" ", run->FontFormat.FontName,
                                                                      run->FontFormat.FontSize,
                                                                      run->FontFormat.FontStyle)
                             : 0.0);
      T += naturales.back();
      S += espacios.back();
    }
    if (T < 0.0001) return;
    const double ratio = S >= 0.01 ? (Ancho - T) / S : 0.0;
    for (std::size_t i = 0; i < Linea.Runs.size(); ++i) {
      ColocaRun(*Linea.Runs[i], naturales[i] + espacios[i] * ratio, alto, descenso);
    }
    return;
  }
  if (alineacion == tAlignment::Right) {
    for (auto it = Linea.Runs.rbegin(); it != Linea.Runs.rend(); ++it) ColocaRun(**it, -1, alto, descenso);
    return;
  }
  if (alineacion == tAlignment::Centre) {
    double T = 0;
    for (const auto& run : Linea.Runs) T += run->Width();
    SetPosX(static_cast<float>(GetPosX() - T / 2));
    const AlineacionTemporal izquierda(PrintSettings, tAlignment::Left);
    for (const auto& run : Linea.Runs) ColocaRun(*run, -1, alto, descenso);
    return;
  }
  for (const auto& run : Linea.Runs) ColocaRun(*run, -1, alto, descenso);
}

void tDoc::AvanzaLinea(const tTextMultiFormat& Linea) {
  double alto = 0;
  for (const auto& run : Linea.Runs) alto = std::max(alto, run->Height());
  if (Linea.Count() == 0) alto = FontHeight();
  SetPosY(static_cast<float>(GetPosY() + alto));
  ResetPosX();
}

bool tDoc::PartePorSalto(const tTextMultiFormat& Trabajo, bool FinalBreak) {
  for (int i = 0; i < Trabajo.Count(); ++i) {
    const tTextElement& run = Trabajo.GetItem(i);
    const std::size_t lf = run.Kind == tRunKind::Text ? run.Text.find('\n') : std::string::npos;
    if (lf == std::string::npos) continue;
    const std::size_t finAntes = (lf > 0 && run.Text[lf - 1] == '\r') ? lf - 1 : lf;
    tTextMultiFormat antes, despues;
    for (int j = 0; j <= i; ++j) antes.AddCopy(Trabajo.GetItem(j));
    antes.GetItem(i).Text = run.Text.substr(0, finAntes);
    for (int j = i; j < Trabajo.Count(); ++j) despues.AddCopy(Trabajo.GetItem(j));
    despues.GetItem(0).Text = run.Text.substr(lf + 1);
    EscribeParrafo(antes, true);
    EscribeParrafo(despues, FinalBreak);
    return true;
  }
  return false;
}

void tDoc::CierraLinea(tTextMultiFormat& Linea, bool PrimeraLinea, double Disponible) {
  if (NewPageMode != tnpForbidden && !NoBreak) {
    const tPage& p = Page();
    const bool sale = std::any_of(Linea.Runs.begin(), Linea.Runs.end(),
                                  [&](const auto& r) { return p.PosY + r->Height() > p.BodyBottom; });
    // What the line already holds (a bullet, an inline picture, the start of the text) goes
    // with it, at the same X. A line at the top of a body would fit no better further on.
    const std::size_t inicio = FPaginaLinea == &p ? FInicioLinea : p.Items.size();
    if (sale && !EmpiezaArriba(p, inicio)) {
      const float x = p.PosX;
      AbrePagina(static_cast<int>(inicio));
      Page().PosX = x;
    }
  }
  if (Linea.Count() > 0) {
    if (PrintSettings.Alignment == tAlignment::Justified) {
      tTextElement& primero = Linea.GetItem(0);
      if (primero.Kind == tRunKind::Text && !PrimeraLinea) primero.Text = SinEspaciosIniciales(primero.Text);
      tTextElement& ultimo = Linea.GetItem(Linea.Count() - 1);
      if (ultimo.Kind == tRunKind::Text) ultimo.Text = SinEspaciosFinales(ultimo.Text);
      ColocaLinea(Linea, Disponible);
    } else {
      ColocaLinea(Linea, -1);
    }
  }
  AvanzaLinea(Linea);
}

void tDoc::EscribeParrafo(tTextMultiFormat& Runs, bool FinalBreak) {
  CheckPage();
  Runs.MergeRuns();
  tTextMultiFormat trabajo = std::move(PendingRuns);
  PendingRuns.Clear();
  trabajo.AddCopy(Runs);
  if (!HayRunNoVacio(trabajo)) {
    if (FinalBreak) AvanzaLinea(tTextMultiFormat{});
    return;
  }
  if (PartePorSalto(trabajo, FinalBreak)) return;

  if (PrintSettings.Bullet != btNone) {
    double lado = trabajo.GetItem(0).Height();
    if (lado <= 0) lado = FontHeight();
    tTextMultiFormat vineta;
    const tTextElement* imagen = vineta.AddImage(GetBulletImage(PrintSettings.Bullet, PrintSettings.Color),
                                                 static_cast<float>(FontHeight()), 1.0f);
    if (imagen) ColocaRun(*imagen, lado, lado, -1);
  }

  const tAlignment alineacion = PrintSettings.Alignment;
  const int n = trabajo.Count();
  LineaEnCurso linea;
  linea.disponible = AnchoDisponible();
  linea.resto = linea.disponible;
  std::string pendiente;  // what is left of the current text run
  bool hayPendiente = false;
  bool repite = false;  // the current run is tried again on the next line
  int i = -1;
  for (;;) {
    if (!hayPendiente && !repite) {
      do {
        ++i;
      } while (i < n && trabajo.GetItem(i).IsEmpty());
      if (i >= n) break;
    }
    repite = false;
    tTextElement& run = trabajo.GetItem(i);
    const double completa = AnchoLineaCompleta();
    const bool lineaEntera = linea.Entera(completa);
    Encaje encaje;
    if (run.Kind == tRunKind::Text) {
      if (!hayPendiente) pendiente = run.Text;
      const Recorte recorte{alineacion, linea.primera, FinalBreak, linea.runs.Count() == 0};
      encaje = EncajaTexto(run, pendiente, linea, completa, recorte, i == n - 1);
      hayPendiente = !encaje.aceptado;
    } else {
      encaje = EncajaImagen(*this, trabajo, i, linea);
    }
    if (encaje.aceptado) {
      linea.resto -= encaje.anadido;
      continue;
    }

    const bool estabaVacia = linea.runs.Count() == 0;
    CierraLinea(linea.runs, linea.primera, linea.disponible);
    linea.runs.Clear();
    linea.primera = false;
    linea.disponible = AnchoDisponible();
    linea.resto = linea.disponible;
    // A picture waits for the next line, unless it did not fit even on a whole empty line.
    if (run.Kind == tRunKind::Image) repite = !(estabaVacia && lineaEntera);
  }

  if (linea.runs.Count() == 0) return;
  if (!FinalBreak && alineacion == tAlignment::Justified) {
    PendingRuns = std::move(linea.runs);
    return;
  }
  ColocaLinea(linea.runs, -1);
  if (FinalBreak) AvanzaLinea(linea.runs);
}

}  // namespace doc
