/*
 * Checks doc::tDoc text measurement and layout against design values of the Liberation fonts. It
 * covers word splitting, widths and heights, wrapping, justification, inline pictures, bullets,
 * page breaks and single-line writers. Most layout cases use DocMono, whose margins make a line
 * hold a known number of Mono characters, so expected wraps and widths follow from Car(). Results
 * are read back per page through Items and Captions. Justified text is held in PendingRuns until a
 * line fills or another call places it, so several tests check when that list empties.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/doc.h"
#include "document/doc_error.h"
#include "document/text_layout.h"
#include "document/text_measure.h"

namespace {

using doc::tAlignment;

// Font design values read from the fonts-liberation2 files (hmtx and hhea tables, 2048 units
// per em): Liberation Mono advances every glyph by 1229, ascent 1705, descent 615; Liberation
// Sans "abcdefghij" = 9337, "W" = 1933, space = 569, ascent 1854, descent 434.
constexpr double kCmPorPunto = 2.54 / 72;
// Design units to cm at a point size: units / 2048 × points × 2.54/72.
double Em(double unidades, double puntos) { return unidades / 2048.0 * puntos * kCmPorPunto; }
// Width of one Mono glyph: ≈0.2117 cm at 10 pt.
double Car(double puntos = 10) { return Em(1229, puntos); }  // one Liberation Mono character
// Mono line box, ascent plus descent: 2320 units, ≈0.3996 cm at 10 pt.
double AltoMono(double puntos = 10) { return Em(1705 + 615, puntos); }
// Measured widths follow the rasterised face: within 2e-4 of the design values.
constexpr double kRel = 2e-4;

bool HayFuentes() {
  const QStringList f = QFontDatabase::families();
  return f.contains("Liberation Mono") && f.contains("Liberation Sans");
}

#define REQUIERE_FUENTES() \
  if (!HayFuentes()) GTEST_SKIP() << "fonts-liberation2 is not installed"

// Items of the page at index pagina, which must exist in Pages, filtered by type in insertion
// order.
std::vector<const doc::tItem*> Items(doc::tDoc& d, int pagina, doc::tItemType tipo) {
  std::vector<const doc::tItem*> r;
  for (const auto& it : d.Pages[static_cast<std::size_t>(pagina)]->Items) {
    if (it->ItemType == tipo) r.push_back(it.get());
  }
  return r;
}

// Captions of the page's text items in placement order.
std::vector<std::string> Captions(doc::tDoc& d, int pagina) {
  std::vector<std::string> r;
  for (const doc::tItem* t : Items(d, pagina, doc::itText)) r.push_back(t->Caption);
  return r;
}

// Brackets each piece so failure messages show empty pieces and spaces at piece boundaries.
std::string Une(const std::vector<std::string>& v) {
  std::string r;
  for (const auto& s : v) r += "[" + s + "]";
  return r;
}

// Liberation Mono 10 pt on lines of `caracteres` characters starting at x = 2 cm.
std::unique_ptr<doc::tDoc> DocMono(double caracteres, tAlignment alineacion) {
  // The right margin is 21 − 2 − caracteres × Car(), so with the left margin at 2 a line is
  // exactly caracteres Mono characters wide. The half character in 10.5 or 30.5 keeps a whole
  // glyph count off the boundary: 10.5 fits 10 glyphs, never 11.
  auto d = std::make_unique<doc::tDoc>();
  d->SetLeftMargin(2.0f);
  d->SetRightMargin(static_cast<float>(21.0 - 2.0 - caracteres * Car()));
  d->SetFont("Liberation Mono", 10, 0);
  d->PrintSettings.Alignment = alineacion;
  // Called after the margins are set, so the cursor starts at the new left margin.
  d->ResetPosX();
  return d;
}

// Appends a text run with its own font and returns it so callers can set further fields.
doc::tTextElement& AddRun(doc::tTextMultiFormat& l, const std::string& texto,
                          const std::string& fuente = "Liberation Mono", float puntos = 10,
                          doc::tFontStyles estilo = 0) {
  doc::tTextElement& r = l.Add();
  r.Text = texto;
  r.FontFormat.FontName = fuente;
  r.FontFormat.FontSize = puntos;
  r.FontFormat.FontStyle = estilo;
  return r;
}

QImage Imagen(int w, int h) {
  // Filled with a solid colour; only the pixel size matters, since it gives the aspect ratio for
  // derived sizes.
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(qRgb(200, 10, 10));
  return img;
}

// An image run with its font cleared, so any font data the layout needs must come from
// neighbouring text runs.
doc::tTextElement& RunImagen(doc::tTextMultiFormat& l, float ancho, float alto) {
  doc::tTextElement& r = l.Add();
  r.Kind = doc::tRunKind::Image;
  r.Image.Picture = Imagen(10, 10);
  r.Image.Width = ancho;
  r.Image.Height = alto;
  r.FontFormat.FontName.clear();
  r.FontFormat.FontSize = 0;
  return r;
}

// Runs f and returns the doc::ErrorDoc message, or "(none)" when nothing is thrown; other
// exceptions propagate.
std::string Error(const std::function<void()>& f) {
  try {
    f();
  } catch (const doc::ErrorDoc& e) {
    return e.what();
  }
  return "(none)";
}

TEST(WordPieces, SplitAfterSeparators) {
  struct Caso {
    const char* texto;
    std::vector<std::string> esperado;
  };
  // Pieces end after a space or separator. Empty input gives one empty piece, not an empty list.
  const Caso casos[] = {
      // a space after a separator opens the next piece instead of standing alone
      {"uno, dos (tres)", {"uno,", " dos ", "(tres)"}},
      {"", {""}},
      {"a¿b", {"a", "¿b"}},
      {"¡Hola!", {"¡Hola!"}},
      {"l’amic d'en", {"l’amic ", "d'en"}},
      {"año Ñu", {"año ", "Ñu"}},
      {"garçon éte", {"garçon ", "éte"}},
      {"12º", {"12º"}},
      {"x_1 [y]{z}", {"x_1 ", "[y]", "{z}"}},
      {"a--b", {"a-", "-b"}},
      // a number, a time, a date and a bracketed offset stay whole; a separator not between
      // digits still ends its piece
      {"11:58:45 (UTC-0,02)", {"11:58:45 ", "(UTC-0,02)"}},
      {"01/01/1700 (UTC+5.5)", {"01/01/1700 ", "(UTC+5.5)"}},
      {"40,91% 1.234,5º", {"40,91%", " 1.234,5º"}},
      {"uno,2 3, 4.", {"uno,", "2 ", "3,", " 4."}},
      {"1-2 x+", {"1-2 ", "x+"}},
  };
  for (const Caso& c : casos) {
    // DivideEnPalabras only splits text, so this test needs no fonts and does not skip.
    const std::vector<std::string> got = doc::DivideEnPalabras(c.texto);
    EXPECT_EQ(got, c.esperado) << c.texto << ": expected " << Une(c.esperado) << " got " << Une(got);
    std::string unido;
    for (const auto& p : got) unido += p;
    EXPECT_EQ(unido, c.texto) << "the pieces join to the text";
  }
}

TEST(Measuring, DesignValuesAndScaling) {
  REQUIERE_FUENTES();
  doc::tDoc d;
  d.SetFont("Liberation Sans", 12, 0);
  struct Caso {
    const char* que;
    double got, esperado;
  };
  // Each expected value is an Em of a design number. The tolerance is relative (kRel) because
  // rasterised advances differ slightly from design.
  const Caso casos[] = {
      {"width of abcdefghij", d.TextWidth("abcdefghij"), Em(9337, 12)},
      {"width of W at 7 pt", d.TextWidth("W", "", 7), Em(1933, 7)},
      {"bold b, asked style", d.TextWidth("b", "", -1, true, doc::fsBold), Em(1251, 12)},
      {"line height", d.FontHeight(), Em(1854 + 434, 12)},
      {"cap height = 0.78 x ascent", d.FontHeight("", -1, true), 0.78 * Em(1854, 12)},
      {"named font and size", d.FontHeight("Liberation Mono", 10), AltoMono(10)},
      {"font format", d.GetFontFormat().FontHeight(false), Em(1854 + 434, 12)},
  };
  for (const Caso& c : casos) EXPECT_NEAR(c.got, c.esperado, c.esperado * kRel) << c.que;

  // A relative tolerance of 1e-9 leaves room only for floating-point rounding, so width must scale
  // exactly linearly with size.
  const double a12 = d.TextWidth("Posición del Sol", "", 12);
  const double a6 = d.TextWidth("Posición del Sol", "", 6);
  EXPECT_NEAR(a12, 2 * a6, a12 * 1e-9) << "measured once at 4096 points and scaled";

  // An empty name and -1 size keep the current Sans 12 pt and change only the style, so the plain
  // call measures bold.
  d.SetFont("", -1, doc::fsBold);
  EXPECT_NEAR(d.TextWidth("b"), Em(1251, 12), Em(1251, 12) * kRel) << "UseStyle false: the current style";
  // 1.5 line spacing turns the line box into a LineHeight of 1.5 × FontHeight.
  d.PrintSettings.LineSpacing = 1.5f;
  EXPECT_NEAR(d.LineHeight(), 1.5 * d.FontHeight(), 1e-12);
}

TEST(Measuring, ResultsDoNotDependOnTheSurfaceResolution) {
  REQUIERE_FUENTES();
  doc::tDoc d;
  d.SetFont("Liberation Sans", 12, 0);
  const double ancho = d.TextWidth("abcdefghij");
  const double alto = d.FontHeight();
  // FijaPPIMedida changes the measuring resolution. Widths and heights must stay within kRel of
  // the values first measured.
  for (const int ppi : {192, 72}) {
    doc::FijaPPIMedida(ppi);
    EXPECT_NEAR(d.TextWidth("abcdefghij"), ancho, ancho * kRel) << ppi << " ppi";
    EXPECT_NEAR(d.FontHeight(), alto, alto * kRel) << ppi << " ppi";
  }
  // Set back to 96 so tests that run after this one measure unaffected.
  doc::FijaPPIMedida(96);
}

TEST(Layout, LeftAlignedWritesContinueTheLine) {
  REQUIERE_FUENTES();
  // 30.5 characters leave room for both words on one line.
  auto d = DocMono(30.5, tAlignment::Left);
  d->WriteText("uno");
  d->WriteText("dos");
  const auto t = Items(*d, 0, doc::itText);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_FLOAT_EQ(t[0]->Left, 2.0f);
  EXPECT_FLOAT_EQ(t[1]->Left, t[0]->Left + t[0]->Width) << "the second word starts where the first ends";
  EXPECT_FLOAT_EQ(t[1]->Top, t[0]->Top);
  EXPECT_NEAR(t[0]->Width, 3 * Car(), 3 * Car() * kRel);
  EXPECT_EQ(t[0]->Alignment, tAlignment::Left);
  EXPECT_EQ(t[0]->FontName, "Liberation Mono");
  EXPECT_FLOAT_EQ(d->PosX(), t[1]->Left + t[1]->Width);
  // Left-aligned text is placed at once, so nothing stays in PendingRuns.
  EXPECT_EQ(d->PendingRuns.Count(), 0) << "only justified lines wait";
}

TEST(Layout, ParagraphLinesAdvanceByTheirTallestRun) {
  REQUIERE_FUENTES();
  for (const tAlignment alineacion : {tAlignment::Left, tAlignment::Justified}) {
    // At 10.5 characters, "aaaa bbbb " fills ten, so the 24-character text wraps into three lines.
    auto d = DocMono(10.5, alineacion);
    d->PrintSettings.LineSpacing = 1.5f;
    const float y0 = d->PosY();
    d->WriteLn("aaaa bbbb cccc dddd eeee");
    EXPECT_EQ(Captions(*d, 0).size(), 3u) << static_cast<int>(alineacion);
    const auto t = Items(*d, 0, doc::itText);
    ASSERT_EQ(t.size(), 3u);
    // With line spacing 1.5, wraps inside the paragraph still advance by the plain line box h.
    const double h = AltoMono();
    EXPECT_NEAR(t[0]->Top, y0, 1e-5);
    EXPECT_NEAR(t[1]->Top - t[0]->Top, h, h * kRel) << "no line spacing inside a paragraph";
    EXPECT_NEAR(t[2]->Top - t[1]->Top, h, h * kRel);
    EXPECT_NEAR(d->PosY() - t[2]->Top, 1.5 * h, h * kRel) << "the explicit new line uses LineHeight";
    EXPECT_EQ(t[2]->Caption, "eeee");
    EXPECT_NEAR(t[2]->Width, 4 * Car(), 4 * Car() * kRel) << "the last line keeps its natural width";
    EXPECT_EQ(t[2]->Alignment, tAlignment::Left) << "a justified line at natural width reads as left";
  }
  // Mixed sizes: the line is as tall as its tallest run and the runs share one baseline.
  auto d = DocMono(10.5, tAlignment::Left);
  const float y0 = d->PosY();
  doc::tTextMultiFormat l;
  AddRun(l, "aa ");
  AddRun(l, "BB ", "Liberation Mono", 20);
  AddRun(l, "cc dddddd ee");
  d->WriteRunsLn(l);
  const auto t = Items(*d, 0, doc::itText);
  // A final break drops the trailing spaces of the pieces that end lines.
  EXPECT_EQ(Captions(*d, 0), (std::vector<std::string>{"aa ", "BB ", "cc dddddd", "ee"}));
  ASSERT_EQ(t.size(), 4u);
  const double linea1 = AltoMono(20);
  for (int i = 0; i < 2; ++i) {
    // Baseline is the box bottom minus the Mono descent of 615 units at that run's size. Both runs
    // on line one must match the 20 pt run's baseline.
    const double base = t[i]->Top + t[i]->Height - Em(615, t[i]->FontSize);
    EXPECT_NEAR(base, y0 + linea1 - Em(615, 20), 1e-4) << "baseline of " << t[i]->Caption;
  }
  EXPECT_NEAR(t[2]->Top - y0, linea1, linea1 * kRel) << "the first line advances by its 20-point run";
  EXPECT_NEAR(d->PosY() - t[3]->Top, AltoMono(), AltoMono() * kRel);
}

TEST(Layout, JustifiedLinesFillTheWidth) {
  REQUIERE_FUENTES();
  // 20.5 characters wide; ancho is the width every full justified line must add up to.
  auto d = DocMono(20.5, tAlignment::Justified);
  const double ancho = 20.5 * Car();
  d->WriteText("aaaa bbbb");
  ASSERT_EQ(d->PendingRuns.Count(), 1) << "an unfinished justified line waits";
  EXPECT_TRUE(Items(*d, 0, doc::itText).empty());
  d->SetFont("Liberation Sans", 10, 0);
  // The font changes mid-line, so justification must stretch runs of both fonts on one line.
  d->WriteText(" cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss");
  // Lines of both fonts: every full line spans the width from the left margin.
  const auto t = Items(*d, 0, doc::itText);
  ASSERT_GE(t.size(), 3u);
  EXPECT_EQ(t[0]->Caption, "aaaa bbbb");
  EXPECT_EQ(t[1]->FontName, "Liberation Sans") << "the second write continues the first line";
  EXPECT_NEAR(t[1]->Top, t[0]->Top, 0.1) << "on the first line (tops differ by the fonts' descents)";
  // Groups items by Top, with 0.1 cm tolerance because different fonts have different tops on one
  // line. When a new line begins, the finished one must sum to ancho, and its runs must abut from
  // x = 2.
  float y = t[0]->Top, suma = 0, left = 2.0f;
  int lineas = 0;
  for (const doc::tItem* it : t) {
    if (std::fabs(it->Top - y) > 0.1f) {
      EXPECT_NEAR(suma, ancho, 1e-4) << "line at y = " << y;
      ++lineas;
      y = it->Top;
      suma = 0;
      left = 2.0f;
      EXPECT_NE(it->Caption.front(), ' ') << "a wrapped line loses its leading space";
    }
    EXPECT_NEAR(it->Left, left, 1e-4) << it->Caption;
    EXPECT_EQ(it->Alignment, tAlignment::Justified) << it->Caption;
    left = it->Left + it->Width;
    suma += it->Width;
  }
  EXPECT_NEAR(suma, ancho, 1e-4) << "last full line";
  EXPECT_GE(lineas, 1);
  // The last, unfilled line is still pending; its first run's text is kept to match the item
  // placing it creates.
  ASSERT_GT(d->PendingRuns.Count(), 0);
  const std::string ultima = d->PendingRuns.GetItem(0).Text;
  const float yPendiente = d->PosY();
  d->MoveTo(5.0f, 20.0f);
  EXPECT_EQ(d->PendingRuns.Count(), 0) << "a cursor move places the pending line first";
  const auto fin = Items(*d, 0, doc::itText).back();
  EXPECT_EQ(fin->Caption, ultima);
  EXPECT_NEAR(fin->Top, yPendiente, 1e-5);
  EXPECT_FLOAT_EQ(fin->Left, 2.0f);
  // The pending line is placed at natural width and reported as Left, like the last line of a
  // paragraph.
  EXPECT_NEAR(fin->Width, d->TextWidth(ultima, "Liberation Sans", 10, true, 0), 1e-6) << "natural width";
  EXPECT_EQ(fin->Alignment, tAlignment::Left);
}

TEST(Layout, FittingWordsPicturesAndLongWords) {
  REQUIERE_FUENTES();
  struct Caso {
    const char* que;
    std::function<void(doc::tDoc&)> escribe;
    std::vector<std::string> lineas;  // the captions of each line joined with "|"
  };
  // Lines are 10.5 Mono characters, so ten fit: "abcdefghij" fills one exactly.
  const Caso casos[] = {
      {"a word longer than the line is cut by characters",
       [](doc::tDoc& d) { d.WriteText("abcdefghijklmnopqrstuvwxyz"); },
       {"abcdefghij", "klmnopqrst", "uvwxyz"}},
      {"words wrap whole", [](doc::tDoc& d) { d.WriteText("aaaaaaa bbbbbbbb c"); }, {"aaaaaaa ", "bbbbbbbb c"}},
      {"a run that does not fit in a line more than 60 % used moves whole",
       [](doc::tDoc& d) {
         doc::tTextMultiFormat l;
         // 8 of 10.5 characters used (76 %), so the 5-character bold run goes whole to the next
         // line.
         AddRun(l, "aaaaaaa ");
         AddRun(l, "bbbbb", "Liberation Mono", 10, doc::fsBold);
         d.WriteRuns(l);
       },
       {"aaaaaaa ", "bbbbb"}},
      {"a run that does not fit in a line less than 60 % used is cut",
       [](doc::tDoc& d) {
         doc::tTextMultiFormat l;
         // 4 of 10.5 characters used (38 %). The bold run is cut after 6 b, filling ten
         // characters, and the other 6 go on.
         AddRun(l, "aaa ");
         AddRun(l, "bbbbbbbbbbbb", "Liberation Mono", 10, doc::fsBold);
         d.WriteRuns(l);
       },
       {"aaa |bbbbbb", "bbbbbb"}},
      {"a second write measures how much of the line the first one used",
       [](doc::tDoc& d) {
         // Same split as the run case, but across two calls, so the used width must carry from the
         // first write to the second.
         d.WriteText("aaaaaaa ");
         d.WriteText("bbbbb");
       },
       {"aaaaaaa ", "bbbbb"}},
      {"line breaks inside the text", [](doc::tDoc& d) { d.WriteText("uno\r\ndos\ntres"); }, {"uno", "dos", "tres"}},
      {"an empty line between two breaks stays",
       [](doc::tDoc& d) { d.WriteText("uno\r\n\r\ndos"); },
       {"uno", "", "dos"}},
  };
  for (const Caso& c : casos) {
    auto d = DocMono(10.5, tAlignment::Left);
    const float y0 = d->PosY();
    c.escribe(*d);
    std::vector<std::string> lineas;
    for (const doc::tItem* t : Items(*d, 0, doc::itText)) {
      const int n = static_cast<int>(std::lround((t->Top - y0) / AltoMono()));
      if (n < 0 || n > 10) continue;
      // Grows to n + 1 so a line with no items shows as an empty string between its neighbours.
      lineas.resize(std::max<std::size_t>(lineas.size(), n + 1));
      if (!lineas[n].empty()) lineas[n] += "|";
      lineas[n] += t->Caption;
      EXPECT_LE(t->Left + t->Width, 2.0 + 10.5 * Car() + 1e-4) << c.que << ": " << t->Caption << " passes the margin";
    }
    EXPECT_EQ(lineas, c.lineas) << c.que << ": expected " << Une(c.lineas) << " got " << Une(lineas);
  }
}

TEST(Layout, InlinePictures) {
  REQUIERE_FUENTES();
  {
    auto d = DocMono(10.5, tAlignment::Left);
    const float y0 = d->PosY();
    doc::tTextMultiFormat l;
    AddRun(l, "aaaaaaaa");
    // After 8 characters, a 3-character-wide picture makes 11 > 10.5, so it must open line two.
    RunImagen(l, static_cast<float>(3 * Car()), 0.3f);
    AddRun(l, "b", "Liberation Mono", 10, doc::fsBold);
    d->WriteRuns(l);
    const auto img = Items(*d, 0, doc::itImage);
    ASSERT_EQ(img.size(), 1u);
    EXPECT_FLOAT_EQ(img[0]->Left, 2.0f) << "a picture that does not fit starts the next line";
    EXPECT_GT(img[0]->Top, y0 + 0.3f);
    EXPECT_FLOAT_EQ(img[0]->Width, static_cast<float>(3 * Car()));
    const auto t = Items(*d, 0, doc::itText);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_FLOAT_EQ(t[1]->Left, img[0]->Left + img[0]->Width) << "text goes on after the picture";
    // Baseline shared with the picture, whose descent is 0.2 x its height.
    EXPECT_NEAR(img[0]->Top + 0.3f - 0.06f, t[1]->Top + t[1]->Height - Em(615, 10), 1e-4);
  }
  {
    auto d = DocMono(10.5, tAlignment::Left);
    const float y0 = d->PosY();
    doc::tTextMultiFormat l;
    // 12 characters exceed the 10.5-character line, so no line can hold the picture.
    RunImagen(l, static_cast<float>(12 * Car()), 0.3f);
    AddRun(l, "abc");
    d->WriteRuns(l);
    EXPECT_TRUE(Items(*d, 0, doc::itImage).empty()) << "wider than the whole line: skipped";
    const auto t = Items(*d, 0, doc::itText);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0]->Top - y0, AltoMono(), AltoMono() * kRel) << "after one empty line feed";
  }
  {
    // Both sizes negative: the cap height of the current font, width from the aspect ratio;
    // no font of its own: the nearest text run's, for centring on the line.
    auto d = DocMono(30.5, tAlignment::Left);
    doc::tTextMultiFormat l;
    AddRun(l, "aa", "Liberation Sans", 20);
    // Both sizes -1. The 20×10-pixel picture makes the width twice the derived height.
    doc::tTextElement& r = RunImagen(l, -1, -1);
    r.Image.Picture = Imagen(20, 10);
    r.Centred = true;
    r.VOffset = 0.05f;
    d->WriteRuns(l);
    const auto img = Items(*d, 0, doc::itImage);
    ASSERT_EQ(img.size(), 1u);
    // Derived from the current font, Mono 10 pt, not from the 20 pt Sans run: 0.78 × its ascent.
    const double cap = 0.78 * Em(1705, 10);
    EXPECT_NEAR(img[0]->Height, cap, cap * kRel);
    EXPECT_NEAR(img[0]->Width, 2 * cap, cap * kRel);
    // Centred on the box of that font's text on the line ("aa"), then moved down by VOffset.
    const auto t = Items(*d, 0, doc::itText);
    ASSERT_EQ(t.size(), 1u);
    // Sans line box: 1854 + 434 = 2288 units at 20 pt.
    EXPECT_NEAR(t[0]->Height, Em(2288, 20), 1e-4);
    EXPECT_NEAR(img[0]->Top + img[0]->Height / 2, t[0]->Top + t[0]->Height / 2 + 0.05, 1e-4);
  }
}

TEST(Layout, RightCentredAndBullet) {
  REQUIERE_FUENTES();
  auto d = DocMono(10.5, tAlignment::Justified);
  // Right margin x: left margin 2 plus 10.5 Mono characters.
  const float derecha = static_cast<float>(2.0 + 10.5 * Car());
  d->WriteRight("ab cd");
  const auto t = Items(*d, 0, doc::itText);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_NEAR(t[0]->Left + t[0]->Width, derecha, 1e-5) << "ends at the right margin";
  EXPECT_EQ(t[0]->Alignment, tAlignment::Right);
  EXPECT_EQ(d->PrintSettings.Alignment, tAlignment::Justified) << "the alignment comes back";
  d->NewLine();
  d->WriteCentred("abcd");
  const auto c = Items(*d, 0, doc::itText);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_NEAR(c[1]->Left + c[1]->Width / 2, (2.0 + derecha) / 2, 1e-5);
  EXPECT_EQ(d->PendingRuns.Count(), 0);

  d->NewLine();
  const float x0 = d->PosX(), y0 = d->PosY();
  // The bullet applies to the next write. The test expects a square image one line height wide at
  // the cursor, with the text shifted right by that height.
  d->PrintSettings.Bullet = doc::btCircleFill;
  d->WriteText("ab");
  const auto img = Items(*d, 0, doc::itImage);
  ASSERT_EQ(img.size(), 1u);
  const double h = AltoMono();
  EXPECT_FLOAT_EQ(img[0]->Left, x0);
  EXPECT_NEAR(img[0]->Width, h, h * kRel) << "a square of the line height";
  EXPECT_FLOAT_EQ(img[0]->Height, img[0]->Width);
  EXPECT_NEAR(img[0]->Top, y0, 1e-5);
  // Justified text waits in PendingRuns; FlushRuns places it so its Left can be read.
  d->FlushRuns();
  EXPECT_NEAR(Items(*d, 0, doc::itText).back()->Left, x0 + h, h * kRel) << "the text starts after the bullet";
}

TEST(Layout, PageBreaks) {
  REQUIERE_FUENTES();
  {
    auto d = DocMono(10.5, tAlignment::Left);
    const float bodyBottom = d->Page().BodyBottom;
    // 1.5 lines above the body bottom: the first line fits, and the second would cross BodyBottom.
    d->MoveTo(2.0f, bodyBottom - 1.5f * static_cast<float>(AltoMono()));
    doc::tTextMultiFormat l;
    AddRun(l, "aaaa bbbb cccc dddd eeee");
    d->WriteRunsLn(l);
    ASSERT_EQ(d->PageCount(), 2);
    EXPECT_EQ(d->CurrentPage(), 1);
    EXPECT_EQ(Captions(*d, 0), std::vector<std::string>{"aaaa bbbb"}) << "the line that fits stays";
    const auto t = Items(*d, 1, doc::itText);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_FLOAT_EQ(t[0]->Top, 3.0f) << "later text starts at the body top of page 1";
    EXPECT_EQ(t[0]->Caption, "cccc dddd");
  }
  {
    auto d = DocMono(10.5, tAlignment::Left);
    d->MoveTo(2.0f, d->Page().BodyBottom + 0.1f);
    EXPECT_EQ(d->CurrentPage(), 1) << "a move below the body starts a page";
    EXPECT_FLOAT_EQ(d->PosY(), 3.0f) << "at the body top, not the asked Y";
    EXPECT_EQ(d->PageCount(), 1) << "the page joins the document with its first item";
    d->WriteText("a");
    EXPECT_EQ(d->PageCount(), 2);
    EXPECT_EQ(Captions(*d, 1), std::vector<std::string>{"a"});
  }
  {
    auto d = DocMono(10.5, tAlignment::Left);
    // With tnpForbidden, writing past the body goes on the same page and Y passes BodyBottom.
    d->NewPageMode = doc::tnpForbidden;
    const float y = d->Page().BodyBottom - 0.2f;
    d->MoveTo(2.0f, y);
    d->WriteLn("aaaa bbbb cccc dddd eeee");
    d->NewLine(3);
    EXPECT_EQ(d->PageCount(), 1) << "forbidden: no page is created";
    EXPECT_EQ(Captions(*d, 0).size(), 3u);
    EXPECT_GT(d->PosY(), d->Page().BodyBottom);
    d->NewPage();
    EXPECT_FLOAT_EQ(d->PosY(), 3.0f) << "an explicit new page goes back to the body top";
  }
  {
    auto d = DocMono(10.5, tAlignment::Left);
    // 28 cm is used as a Y beyond the body, so MoveTo would otherwise start a page.
    d->NoBreak = true;
    d->MoveTo(2.0f, 28.0f);
    EXPECT_EQ(d->PageCount(), 1) << "NoBreak suppresses the rule of MoveTo";
    d->NewLine();
    EXPECT_EQ(d->CurrentPage(), 1) << "but not that of NewLine";
  }
}

TEST(Layout, PendingRunsArePlacedByOtherOperations) {
  REQUIERE_FUENTES();
  struct Caso {
    const char* que;
    std::function<void(doc::tDoc&)> op;
  };
  // Each operation must first place the justified "abc" held from WriteText, at the body top of
  // page 0.
  const Caso casos[] = {
      {"SetCurrentPage", [](doc::tDoc& d) { d.SetCurrentPage(0); }},
      {"NewPage", [](doc::tDoc& d) { d.NewPage(); }},
      {"NewLine", [](doc::tDoc& d) { d.NewLine(); }},
      {"ResetPosX", [](doc::tDoc& d) { d.ResetPosX(); }},
      {"WriteCentred", [](doc::tDoc& d) { d.WriteCentred("x"); }},
  };
  for (const Caso& c : casos) {
    auto d = DocMono(10.5, tAlignment::Justified);
    d->WriteText("abc");
    ASSERT_EQ(d->PendingRuns.Count(), 1);
    c.op(*d);
    EXPECT_EQ(d->PendingRuns.Count(), 0) << c.que;
    ASSERT_FALSE(Captions(*d, 0).empty()) << c.que;
    EXPECT_EQ(Captions(*d, 0)[0], "abc") << c.que << ": placed on the page it was written for";
    EXPECT_FLOAT_EQ(d->Pages[0]->Items[0]->Top, 3.0f) << c.que;
  }
}

TEST(Layout, SimpleOneLineAndItsErrors) {
  REQUIERE_FUENTES();
  auto d = DocMono(10.5, tAlignment::Left);
  doc::tTextElement run;
  run.Text = "uno\r\ndos";
  EXPECT_EQ(Error([&] { d->WriteSimpleOneLine(run); }), "[tDoc]: encontrado CRLF al imprimir cadena simple");
  // A value outside the run kinds WriteSimpleOneLine accepts must raise its own error, distinct
  // from the line-break one.
  run.Kind = static_cast<doc::tRunKind>(7);
  EXPECT_EQ(Error([&] { d->WriteSimpleOneLine(run); }), "[tDoc.WriteSimpleOneLine]: tipo de elemento desconocido");
  run.Kind = doc::tRunKind::Text;
  run.Text.clear();
  d->WriteSimpleOneLine(run);
  EXPECT_TRUE(d->Page().Items.empty()) << "an empty text places nothing";
  run.Text = "ab";
  run.FontFormat.FontName = "Liberation Mono";
  run.FontFormat.FontSize = 10;
  const float y0 = d->PosY();
  // Fixed width 3. The expected Top puts the baseline at y0 + 1.0 − 0.3, so the box top is that
  // minus (line box − descent).
  d->WriteSimpleOneLine(run, 3.0f, 1.0f, 0.3f);
  const auto t = Items(*d, 0, doc::itText);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_FLOAT_EQ(t[0]->Width, 3.0f);
  EXPECT_NEAR(t[0]->Top, y0 + 1.0 - AltoMono() + Em(615, 10) - 0.3, 1e-4) << "baseline at Y + 1.0 - 0.3";
  // The cursor ends after the fixed width: 2 + 3 = 5.
  EXPECT_FLOAT_EQ(d->PosX(), 5.0f);
}

TEST(Layout, CentredAtAndMultiLine) {
  REQUIERE_FUENTES();
  auto d = DocMono(30.5, tAlignment::Justified);
  // The centre of the text box lands on (10, 12); PosY becomes 12 and the alignment stays
  // Justified.
  d->WriteCentredAt("abcd", 10.0f, 12.0f);
  auto t = Items(*d, 0, doc::itText);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_NEAR(t[0]->Left + t[0]->Width / 2, 10.0, 1e-5) << "centred on X";
  EXPECT_NEAR(t[0]->Top + t[0]->Height / 2, 12.0, 1e-5) << "centred on Y";
  EXPECT_FLOAT_EQ(d->PosY(), 12.0f);
  EXPECT_EQ(d->PrintSettings.Alignment, tAlignment::Justified);

  d->MoveTo(4.0f, 20.0f);
  // Each line starts at the call's X (4.0) and is 5 wide. Each CRLF, including the trailing one,
  // advances Y one line height.
  d->WriteMultiLine("uno\r\ndos\r\n", 5.0f);
  t = Items(*d, 0, doc::itText);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[1]->Caption, "uno");
  EXPECT_EQ(t[2]->Caption, "dos");
  EXPECT_FLOAT_EQ(t[1]->Left, 4.0f);
  EXPECT_FLOAT_EQ(t[2]->Left, 4.0f);
  EXPECT_FLOAT_EQ(t[2]->Width, 5.0f);
  EXPECT_NEAR(t[2]->Top - t[1]->Top, AltoMono(), AltoMono() * kRel);
  EXPECT_NEAR(d->PosY() - t[2]->Top, AltoMono(), AltoMono() * kRel) << "a trailing CRLF moves down once more";
  EXPECT_FLOAT_EQ(d->PosX(), 4.0f);
  // Lines written low on the page and a label centred just above BodyBottom must not start a page.
  d->MoveTo(4.0f, 26.5f);
  d->WriteMultiLine("a\nb\nc", 5.0f);
  EXPECT_EQ(d->PageCount(), 1) << "no page break below the body";
  d->WriteCentredAt("abcd", 10.0f, d->Page().BodyBottom - 0.05f);
  EXPECT_EQ(d->PageCount(), 1) << "a centred label at the body bottom stays on its page";
}

}  // namespace
