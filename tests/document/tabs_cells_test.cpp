/*
 * Exercises tab stops, column cells and grids of doc::tDoc by reading back the geometry of the
 * items each call leaves on the page. Each case builds a fresh document, sets a font and the
 * cursor, writes, then collects text, line or rectangle items through Items, which filters the
 * current page by item type. Expected positions and truncations come from the design advances of
 * the Liberation fonts. For that reason the text tests skip unless both families are installed.
 * The grid test measures no text and runs without them.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "document/doc.h"

namespace {

// Design advances from the fonts-liberation2 files (2048 units per em): Liberation Mono 1229
// for every glyph; Liberation Sans "b" 1139, bold "b" 1251.
constexpr double kCmPorPunto = 2.54 / 72;
// Converts font design units to centimetres: units over 2048 per em, times the point size, times
// 2.54/72 cm per point. For example, Em(1229, 10) = 0.6001 × 10 × 0.03528 ≈ 0.2117 cm, the Mono
// character width the truncation cases use.
double Em(double unidades, double puntos) { return unidades / 2048.0 * puntos * kCmPorPunto; }

// True only when Qt's font database knows both families the expected values are derived from.
bool HayFuentes() {
  const QStringList f = QFontDatabase::families();
  return f.contains("Liberation Mono") && f.contains("Liberation Sans");
}

// Meant as the first statement of a test. GTEST_SKIP returns from the test body, so nothing after
// it runs. It expands to an unbraced if, so it must not be followed by an else.
#define REQUIERE_FUENTES() \
  if (!HayFuentes()) GTEST_SKIP() << "fonts-liberation2 is not installed"

// Non-owning pointers to the items of the current page whose type equals tipo, in insertion order.
// Tests index into the result by that order.
std::vector<const doc::tItem*> Items(doc::tDoc& d, doc::tItemType tipo) {
  std::vector<const doc::tItem*> r;
  for (const auto& it : d.Page().Items) {
    if (it->ItemType == tipo) r.push_back(it.get());
  }
  return r;
}

TEST(Tabs, WriteTabMovesToTheNextStop) {
  REQUIERE_FUENTES();
  // One tab scenario: the stops to install, the starting x, how many tabs to write, the x expected
  // afterwards, and whether the write should wrap to a new line instead.
  struct Caso {
    const char* que;
    std::vector<float> paradas;  // empty: the 24 default stops 1.4 ... 33.6
    float x;
    int veces;
    float xEsperada;
    bool saltoLinea;
  };
  // Default stops are 1.4 cm apart. From 1.6 the next stop is 2.8. From 2.8 the stop under the
  // cursor is skipped, giving 4.2. From 19.0 the case expects a wrap back to 1.6. With stops 2 and
  // 4 and x at 5, there is nothing to the right.
  const Caso casos[] = {
      {"from the margin", {}, 1.6f, 1, 2.8f, false},
      {"a stop under the cursor is not taken", {}, 2.8f, 1, 4.2f, false},
      {"two steps", {}, 1.6f, 2, 4.2f, false},
      {"past the right margin: a line break", {}, 19.0f, 1, 1.6f, true},
      {"no stop to the right: no move", {2.0f, 4.0f}, 5.0f, 1, 5.0f, false},
      {"custom stops", {2.0f, 4.0f, 7.5f}, 4.0f, 1, 7.5f, false},
  };
  for (const Caso& c : casos) {
    // A fresh document per case, so stops and cursor never carry over from one case to the next.
    doc::tDoc d;
    d.SetFont("Liberation Mono", 10, 0);
    // An empty list keeps the default stops.
    if (!c.paradas.empty()) d.PrintSettings.Tabulators.SetFromArray(c.paradas);
    d.MoveTo(c.x, 10.0f);
    d.WriteTab(c.veces);
    EXPECT_NEAR(d.PosX(), c.xEsperada, 1e-5) << c.que;
    // A wrap must move Y down by exactly one LineHeight; every other case must leave Y unchanged.
    EXPECT_NEAR(d.PosY(), c.saltoLinea ? 10.0 + d.LineHeight() : 10.0, 1e-5) << c.que;
  }
  doc::tDoc d;
  d.SetFont("Liberation Mono", 10, 0);
  // From the starting X, two default stops (2.8, then 4.2) are passed and the text goes at the
  // second. FlushRuns makes any text still held for the line into an item before it is read.
  d.WriteTab(2, "ab");
  d.FlushRuns();
  const auto t = Items(d, doc::itText);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_FLOAT_EQ(t[0]->Left, 4.2f) << "the text is written at the stop";
}

TEST(Cells, ColumnsBetweenStops) {
  REQUIERE_FUENTES();
  doc::tDoc d;
  d.SetFont("Liberation Mono", 10, 0);
  // Stops accumulate from 2.0: 2+3=5, 5+4=9, 9+5=14, 14+2=16. That gives the columns [2,5], [5,9],
  // [9,14] and [14,16].
  d.SetTabsByWidths(2.0f, {3.0f, 4.0f, 5.0f, 2.0f});  // stops 2, 5, 9, 14, 16
  // Just left of the stop at 2, so the first cell takes the column that starts there.
  d.SetPosX(2.0f - 0.01f);
  // Each centred cell uses one column and leaves the cursor for the next. The expected centres are
  // the column midpoints, e.g. (2+5)/2 = 3.5 and (14+16)/2 = 15.
  for (const char* t : {"uno", "dos", "tres", "cuatro"}) d.WriteCellCentre(t, 0.1f, false);
  const auto t = Items(d, doc::itText);
  ASSERT_EQ(t.size(), 4u);
  const double centros[] = {3.5, 7.0, 11.5, 15.0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(t[i]->Left + t[i]->Width / 2, centros[i], 1e-3) << "column " << i << ": " << t[i]->Caption;
    EXPECT_FLOAT_EQ(t[i]->Top, t[0]->Top);
  }
  // Cell writes change margins and alignment while they work; both must be back to the document's
  // values afterwards.
  EXPECT_FLOAT_EQ(d.LeftMargin(), 1.6f) << "margins restored";
  EXPECT_FLOAT_EQ(d.RightMargin(), 1.6f);
  EXPECT_EQ(d.PrintSettings.Alignment, doc::tAlignment::Justified) << "alignment restored";

  d.NewLine();
  // Just left of 5: the right cell fills [5,9], and the following left cell takes [9,14].
  d.SetPosX(5.0f - 0.01f);
  d.WriteCellRight("abc", 0.2f, false);
  d.WriteCellLeft("xy", 0.2f, false);
  const auto r = Items(d, doc::itText);
  ASSERT_EQ(r.size(), 6u);
  EXPECT_NEAR(r[4]->Left + r[4]->Width, 9.0 - 0.2, 1e-4) << "a right cell ends at R - inset";
  EXPECT_NEAR(r[5]->Left, 9.0 + 0.2, 1e-4) << "the next cell takes the next column";

  d.NewLine();
  // 14.5 lies inside the last column [14,16], where the test expects the text at the cursor rather
  // than centred.
  d.SetPosX(14.5f);
  d.WriteCellCentre("zz", 0.1f, false);
  d.FlushRuns();
  EXPECT_NEAR(Items(d, doc::itText).back()->Left, 14.5, 1e-5) << "after the last-but-one stop: at the cursor";
}

TEST(Cells, TruncationFitsTheColumn) {
  REQUIERE_FUENTES();
  struct Caso {
    const char* que;
    const char* fuente;
    doc::tFontStyles estilo;
    float ancho;  // column width, inset 0.1
    const char* texto;
    bool truncar;
    const char* esperado;
  };
  // Mono 10 pt: 1.78 cm hold 8 characters of 0.2117 cm. Sans 10 pt, limit 1.70 cm: 8 regular
  // "b" (1.570 cm) but only 7 bold ones (1.508 cm; 8 are 1.724 cm).
  const Caso casos[] = {
      {"long text is cut", "Liberation Mono", 0, 2.0f, "abcdefghijkl", true, "abcdefgh"},
      {"cut by characters", "Liberation Mono", 0, 2.0f, "áéíóúñçàèì", true, "áéíóúñçà"},
      {"short text untouched", "Liberation Mono", 0, 2.0f, "abc", true, "abc"},
      {"no truncation asked", "Liberation Mono", 0, 2.0f, "abcdefghijkl", false, "abcdefghijkl"},
      {"bold text measured bold", "Liberation Sans", doc::fsBold, 1.92f, "bbbbbbbbbbbb", true, "bbbbbbb"},
      {"regular text", "Liberation Sans", 0, 1.92f, "bbbbbbbbbbbb", true, "bbbbbbbb"},
  };
  for (const Caso& c : casos) {
    doc::tDoc d;
    d.SetFont(c.fuente, 10, c.estilo);
    d.PrintSettings.Alignment = doc::tAlignment::Left;
    // The first width is the column under test; the 8 cm width adds a following column.
    d.SetTabsByWidths(2.0f, {c.ancho, 8.0f});
    // 1.99 is just before the stop at 2.0, so the cell uses the column [2.0, 2.0 + ancho].
    d.SetPosX(1.99f);
    d.WriteCellLeft(c.texto, 0.1f, c.truncar);
    const auto t = Items(d, doc::itText);
    ASSERT_FALSE(t.empty()) << c.que;
    std::string escrito;
    // Captions are joined because a cell may emit its text as more than one item.
    for (const doc::tItem* it : t) escrito += it->Caption;
    EXPECT_EQ(escrito, c.esperado) << c.que;
    if (c.truncar) {
      // The right end of a truncated cell must not pass the column end minus the inset; 1e-5
      // absorbs float rounding.
      EXPECT_LE(t[0]->Left + t[0]->Width, 2.0 + c.ancho - 0.1 + 1e-5) << c.que << " passes the inset";
    }
  }
  // Pins the premise of the Sans cases to the design data. Eight bold b at 1251 units are ≈1.724
  // cm, over 1.70. Eight regular b at 1139 units are ≈1.570 cm, under it.
  EXPECT_GT(Em(1251, 10) * 8, 1.70) << "the bold case needs 8 bold b to pass the limit";
  EXPECT_LT(Em(1139, 10) * 8, 1.70);
}

TEST(Cells, RunListCellAndNarrowColumn) {
  REQUIERE_FUENTES();
  doc::tDoc d;
  d.SetFont("Liberation Mono", 10, 0);
  // The 0.05 cm column is narrower than any glyph, to test widening.
  d.SetTabsByWidths(2.0f, {2.0f, 0.05f, 3.0f});  // stops 2, 4, 4.05, 7.05
  doc::tTextMultiFormat l;
  for (const char* s : {"abcd", "efghijkl"}) {
    doc::tTextElement& r = l.Add();
    r.Text = s;
    r.FontFormat.FontName = "Liberation Mono";
    r.FontFormat.FontSize = 10;
    // Count() is already 2 while the second run is filled, so only "efghijkl" is bold.
    r.FontFormat.FontStyle = (l.Count() == 2) ? doc::fsBold : 0;
  }
  d.SetPosX(1.99f);
  // Truncated and centred in [2,4]: the two runs together are cut to eight characters centred on
  // 3.0.
  d.WriteRunsCellCentre(l, 0.1f, true);
  const auto t = Items(d, doc::itText);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0]->Caption + t[1]->Caption, "abcdefgh") << "the runs are cut to the column";
  EXPECT_NEAR((t[0]->Left + t[1]->Left + t[1]->Width) / 2, 3.0, 1e-3) << "centred in the column";
  // Truncation must work on its own copy; the caller's list keeps both runs and their full text.
  EXPECT_EQ(l.Count(), 2) << "the caller's list keeps its runs";
  EXPECT_EQ(l.GetItem(1).Text, "efghijkl");

  // A column narrower than "W" is widened to it: centred on L + W/2.
  d.NewLine();
  // 3.99 is before the stop at 4, so the cell takes the 0.05 cm column [4, 4.05].
  d.SetPosX(3.99f);
  d.WriteCellCentre("i", 0.0f, false);
  // Mono gives "i" the same 1229-unit advance as "W". So the widened column is exactly the glyph
  // width, and with inset 0 the text's left edge lands on 4.0.
  const double w = Em(1229, 10);
  EXPECT_NEAR(Items(d, doc::itText).back()->Left + w / 2, 4.0 + w / 2, 1e-3);
}

TEST(Grids, DrawGridAt) {
  struct Linea {
    float x1, y1, x2, y2;
  };
  // Reduces each line item to its endpoints (Left, Top) and (Left+Width, Top+Height), in page
  // order.
  const auto Lineas = [](doc::tDoc& d) {
    std::vector<Linea> r;
    for (const doc::tItem* it : Items(d, doc::itLine))
      r.push_back({it->Left, it->Top, it->Left + it->Width, it->Top + it->Height});
    return r;
  };
  {
    doc::tDoc d;
    // Current colour for the rules; the grid must draw with it and leave it unchanged.
    d.PrintSettings.Color = 0x000080;
    d.MoveTo(7.0f, 9.0f);
    // Origin (2,4), 3 rows of 0.5 and columns of 3 and 1.5 give a 4.5 × 1.5 box. Rules fall at y
    // 4, 4.5, 5, 5.5 and x 2, 5, 6.5.
    d.DrawGridAt(2.0f, 4.0f, 3, 2, 0.5f, {3.0f, 1.5f}, 0xEEEEEE, /*HLines=*/true, /*VLines=*/true);
    const auto rect = Items(d, doc::itRectangle);
    ASSERT_EQ(rect.size(), 1u);
    EXPECT_FLOAT_EQ(rect[0]->Left, 2.0f);
    EXPECT_FLOAT_EQ(rect[0]->Top, 4.0f);
    EXPECT_FLOAT_EQ(rect[0]->Width, 4.5f);
    EXPECT_FLOAT_EQ(rect[0]->Height, 1.5f);
    EXPECT_EQ(rect[0]->FillColor, 0xEEEEEE);
    EXPECT_EQ(rect[0]->Color, 0xEEEEEE) << "outlined with the fill colour";
    // Horizontal rules first, top to bottom, then vertical ones left to right; the index-by-index
    // comparison relies on that order.
    const std::vector<Linea> esperadas = {
        {2.0f, 4.0f, 6.5f, 4.0f}, {2.0f, 4.5f, 6.5f, 4.5f}, {2.0f, 5.0f, 6.5f, 5.0f}, {2.0f, 5.5f, 6.5f, 5.5f},
        {2.0f, 4.0f, 2.0f, 5.5f}, {5.0f, 4.0f, 5.0f, 5.5f}, {6.5f, 4.0f, 6.5f, 5.5f},
    };
    const auto got = Lineas(d);
    ASSERT_EQ(got.size(), esperadas.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x1, esperadas[i].x1, 1e-5) << "line " << i;
      EXPECT_NEAR(got[i].y1, esperadas[i].y1, 1e-5) << "line " << i;
      EXPECT_NEAR(got[i].x2, esperadas[i].x2, 1e-5) << "line " << i;
      EXPECT_NEAR(got[i].y2, esperadas[i].y2, 1e-5) << "line " << i;
    }
    EXPECT_EQ(Items(d, doc::itLine)[0]->Color, 0x000080) << "lines in the current colour";
    EXPECT_EQ(d.PrintSettings.Color, 0x000080) << "the colour comes back";
    EXPECT_FLOAT_EQ(d.PosX(), 7.0f) << "the cursor is restored";
    EXPECT_FLOAT_EQ(d.PosY(), 9.0f);
  }
  {
    // Four columns from two widths: the last width repeats and the rules span all of them.
    doc::tDoc d;
    // One row and four columns from widths {3,1}: the 1 repeats, giving verticals at x 2, 5, 6, 7
    // and 8.
    d.DrawGridAt(2.0f, 4.0f, 1, 4, 0.5f, {3.0f, 1.0f}, tk::clNone, /*HLines=*/true, /*VLines=*/true);
    EXPECT_TRUE(Items(d, doc::itRectangle).empty()) << "clNone: no fill";
    const auto got = Lineas(d);
    // Two horizontal rules bound the single row; four columns need five verticals.
    ASSERT_EQ(got.size(), 2u + 5u);
    const float xs[] = {2.0f, 5.0f, 6.0f, 7.0f, 8.0f};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(got[2 + i].x1, xs[i], 1e-5) << "vertical " << i;
    EXPECT_NEAR(got[0].x2, 8.0f, 1e-5) << "the horizontal rules reach the last vertical one";
  }
}

}  // namespace
