/*
 * Tests page breaking in tDoc by writing to documents and checking the pages, items, item
 * positions and cursor against expected centimetre values. DocCercaDelFinal places the cursor a
 * chosen number of font lines above the body bottom, so each test decides which line is the first
 * that no longer fits. Captions, CaptionsPorPagina and Une reduce pages to their text captions and
 * then to one string, so a failed comparison prints the whole layout. Tests that depend on line
 * height need Liberation Mono and skip without it. In the keep-together tests, EndKeepTogether
 * returns whether the block was moved.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/doc.h"

namespace {

// Line height, and so where each break falls, depends on this font's metrics, so tests that rely
// on it skip when Qt does not report the family.
bool HayFuentes() { return QFontDatabase::families().contains("Liberation Mono"); }

// GTEST_SKIP returns from the test body, so the macro must come before any layout work.
#define REQUIERE_FUENTES() \
  if (!HayFuentes()) GTEST_SKIP() << "fonts-liberation2 is not installed"

// Keeps only itText items, in page order; rectangles and pictures are dropped, so an index into
// this list can differ from the same item's index in p.Items.
std::vector<std::string> Captions(const doc::tPage& p) {
  std::vector<std::string> r;
  for (const auto& it : p.Items) {
    if (it->ItemType == doc::itText) r.push_back(it->Caption);
  }
  return r;
}

std::vector<std::vector<std::string>> CaptionsPorPagina(const doc::tDoc& d) {
  std::vector<std::vector<std::string>> r;
  for (const auto& p : d.Pages) r.push_back(Captions(*p));
  return r;
}

// An empty page still shows up: {{"antes"}, {}} becomes "{[antes]}{}", so comparing these strings
// also compares page counts.
std::string Une(const std::vector<std::vector<std::string>>& paginas) {
  std::string r;
  for (const auto& p : paginas) {
    r += "{";
    for (const auto& t : p) r += "[" + t + "]";
    r += "}";
  }
  return r;
}

// Liberation Mono 10 pt, left-aligned, with the cursor `lineas` lines above the body bottom.
std::unique_ptr<doc::tDoc> DocCercaDelFinal(double lineas) {
  auto d = std::make_unique<doc::tDoc>();
  d->SetFont("Liberation Mono", 10, 0);
  d->PrintSettings.Alignment = doc::tAlignment::Left;
  // Y = BodyBottom - lineas * FontHeight. With 2.5, two whole lines still fit and the third
  // crosses the bottom. Unlike the scope test's helper, this one writes nothing.
  d->MoveTo(d->LeftMargin(), static_cast<float>(d->Page().BodyBottom - lineas * d->FontHeight()));
  return d;
}

// Sixty 10 pt lines cannot fit on one landscape page, so page 1 is made by flowing text and must
// repeat the settings made on page 0.
TEST(NewPage, FlowingTextKeepsThePageSetUp) {
  REQUIERE_FUENTES();
  doc::tDoc d;
  d.SetOrientation(doc::poLandscape);
  d.SetLeftMargin(2.5f);
  d.SetRightMargin(3.0f);
  d.SetLeftIndent(0.5f);
  d.SetTopMargin(2.0f);
  d.SetBottomMargin(2.0f);
  d.SetFont("Liberation Mono", 10, 0);
  for (int i = 0; i < 60; ++i) d.WriteLn("linea " + std::to_string(i));
  ASSERT_GE(d.PageCount(), 2);
  const doc::tPage& p = *d.Pages[1];
  struct Caso {
    const char* que;
    float got, esperado;
  };
  // Landscape A4 is 29.7 by 21.0 cm. BodyBottom is expected at 21.0 - 2.0 = 19.0, and the text at
  // 2.5 + 0.5 = 3.0, margin plus indent.
  const Caso casos[] = {
      {"Width", p.Width, 29.7f},           {"Height", p.Height, 21.0f},
      {"LeftMargin", p.LeftMargin, 2.5f},  {"RightMargin", p.RightMargin, 3.0f},
      {"LeftIndent", p.LeftIndent, 0.5f},  {"BodyTop", p.BodyTop, 2.0f},
      {"BodyBottom", p.BodyBottom, 19.0f},
  };
  for (const Caso& c : casos) EXPECT_FLOAT_EQ(c.got, c.esperado) << c.que;
  EXPECT_FLOAT_EQ(p.Items.front()->Top, 2.0f) << "text goes on at the body top";
  EXPECT_FLOAT_EQ(p.Items.front()->Left, 3.0f) << "at margin + indent";
  for (const auto& it : d.Pages[0]->Items) EXPECT_LE(it->Top, 19.0f) << it->Caption << " starts below the body";
}

TEST(NewPage, HeaderPageTopAndFooterBlocksArePasted) {
  doc::tDoc d;
  d.CheckPage();
  // Each block gets one rectangle at `top`. The test checks that this offset from the block's
  // StartY is kept when the block is pasted on the new page.
  const auto Bloque = [](doc::tItemBlock& b, float startY, float endY, float top) {
    b.StartY = startY;
    b.EndY = endY;
    auto item = std::make_unique<doc::tItem>(doc::itRectangle, 1.0f, top);
    b.Items.push_back(std::move(item));
  };
  Bloque(d.HeaderBlock, 5.0f, 5.5f, 5.1f);  // 0.1 below its start
  Bloque(d.PageTopBlock, 10.0f, 11.0f, 10.0f);
  Bloque(d.FooterBlock, 20.0f, 21.0f, 20.5f);
  d.PrintSettings.Alignment = doc::tAlignment::Right;
  d.NewPage();
  const doc::tPage& p = d.Page();
  // The header item, 0.1 below its start of 5.0, is expected at 1.1. The 1.0 cm page-top block is
  // expected at body top 3.0, which puts the cursor at 4.0. The footer item, 0.5 below its StartY
  // of 20.0, lands at 4.0 + 0.5 = 4.5.
  ASSERT_EQ(p.Items.size(), 3u);
  EXPECT_FLOAT_EQ(p.Items[0]->Top, 1.1f) << "header block moved to the header line";
  EXPECT_TRUE(p.Items[0]->IsHeader);
  EXPECT_FLOAT_EQ(p.Items[1]->Top, 3.0f) << "page-top block at the body top";
  EXPECT_TRUE(p.Items[1]->IsHeader);
  EXPECT_FLOAT_EQ(p.Items[2]->Top, 4.5f) << "footer block pasted at the cursor after the page top";
  EXPECT_TRUE(p.Items[2]->IsFooter);
  EXPECT_FLOAT_EQ(p.PosY, 4.0f) << "below the page-top block; the footer does not move the cursor";
  // Right alignment is set before NewPage, so the new line is expected to start at the right edge,
  // 19.4.
  EXPECT_FLOAT_EQ(p.PosX, 19.4f) << "line start of the current alignment";
  EXPECT_FLOAT_EQ(p.BodyTop, 3.0f) << "a fixed body stays at the margins";
}

TEST(KeepTogether, BlockStraddlingTheBottomMovesWhole) {
  REQUIERE_FUENTES();
  // After "antes" 1.5 lines remain: "uno" fits and "dos" does not, so the whole block must go to
  // page 1.
  auto d = DocCercaDelFinal(2.5);
  d->WriteLn("antes");
  d->BeginKeepTogether(false);
  EXPECT_TRUE(d->InKeepTogether());
  for (const char* t : {"uno", "dos", "tres"}) d->WriteLn(t);
  // Drawn at the cursor after "tres", this rectangle checks that non-text items move with the
  // block and keep their offset from it.
  d->AddRectangle(5.0f, d->PosY(), 1.0f, 0.2f, tk::clNone);
  const float finBloque = d->PosY();
  EXPECT_TRUE(d->EndKeepTogether());
  EXPECT_FALSE(d->InKeepTogether());
  ASSERT_EQ(d->PageCount(), 2);
  EXPECT_EQ(Captions(*d->Pages[0]), std::vector<std::string>{"antes"});
  const doc::tPage& p = *d->Pages[1];
  EXPECT_EQ(Captions(p), (std::vector<std::string>{"uno", "dos", "tres"})) << "order kept";
  // Three captions plus the rectangle.
  ASSERT_EQ(p.Items.size(), 4u);
  EXPECT_FLOAT_EQ(p.Items[0]->Top, 3.0f) << "the block starts at the body top";
  const float h = static_cast<float>(d->FontHeight());
  EXPECT_NEAR(p.Items[1]->Top, 3.0f + h, 1e-5);
  EXPECT_NEAR(p.Items[3]->Top, 3.0f + 3 * h, 1e-5) << "the rectangle moves with the text";
  EXPECT_NEAR(d->PosY(), 3.0f + 3 * h, 1e-5) << "the cursor goes on below the block";
  EXPECT_GT(finBloque, 3.0f);

  // 5.5 lines leave room for both lines, so EndKeepTogether returns false and no page is added.
  auto e = DocCercaDelFinal(5.5);
  e->BeginKeepTogether(false);
  e->WriteLn("uno");
  e->WriteLn("dos");
  EXPECT_FALSE(e->EndKeepTogether()) << "a block that fits stays";
  EXPECT_EQ(e->PageCount(), 1);
}

TEST(KeepTogether, LongBlockMovesOnceAndDiscardDeletesThePage) {
  REQUIERE_FUENTES();
  auto d = DocCercaDelFinal(3.5);
  d->WriteLn("antes");
  d->BeginKeepTogether(false);
  for (int i = 0; i < 100; ++i) d->WriteLn("l" + std::to_string(i));
  EXPECT_TRUE(d->EndKeepTogether());
  ASSERT_GE(d->PageCount(), 3);
  // Items 100 lines long overflow any page. The block moves once to page 1 and then breaks
  // normally, so page 2 begins with the line numbered by the count of page 1.
  EXPECT_EQ(Captions(*d->Pages[0]), std::vector<std::string>{"antes"}) << "the start of the block moved";
  EXPECT_EQ(Captions(*d->Pages[1]).front(), "l0");
  EXPECT_EQ(Captions(*d->Pages[2]).front(), "l" + std::to_string(Captions(*d->Pages[1]).size()))
      << "then the block flows on";

  // Only half a line remains after "antes", so the block moves. With DiscardIfMoved the new page
  // is deleted, and the cursor is expected back at the bottom of "antes" (its Top + Height).
  auto e = DocCercaDelFinal(1.5);
  e->WriteLn("antes");
  e->BeginKeepTogether(true);
  e->WriteLn("uno");
  e->WriteLn("dos");
  EXPECT_TRUE(e->EndKeepTogether());
  EXPECT_EQ(e->PageCount(), 1) << "moved and DiscardIfMoved: the new page is deleted";
  EXPECT_EQ(Captions(*e->Pages[0]), std::vector<std::string>{"antes"});
  EXPECT_FLOAT_EQ(e->PosY(), e->Pages[0]->Items[0]->Top + e->Pages[0]->Items[0]->Height);

  // Forbidden: the page starts again at its own top and nothing moves onto itself.
  auto f = DocCercaDelFinal(1.5);
  // With tnpForbidden, NewPage adds no page: "dos" restarts at body top 3.0 on page 0, and "uno"
  // stays near the bottom.
  f->NewPageMode = doc::tnpForbidden;
  f->BeginKeepTogether(false);
  f->WriteLn("uno");
  f->NewPage();
  f->WriteLn("dos");
  f->EndKeepTogether();
  const doc::tPage& p = *f->Pages[0];
  ASSERT_EQ(p.Items.size(), 2u);
  EXPECT_GT(p.Items[0]->Top, 20.0f) << "uno stays where it was written";
  EXPECT_FLOAT_EQ(p.Items[1]->Top, 3.0f);
}

TEST(NewPage, NoPageIsLeftEmpty) {
  REQUIERE_FUENTES();
  // Each flow writes "ultima" half a line above the body bottom: the line fits, its line feed
  // passes the bottom. The page the break asks for joins the document with its first item.
  struct Caso {
    const char* nombre;
    std::function<void(doc::tDoc&)> sigue;
    std::vector<std::vector<std::string>> paginas;
    // Unused when the case expects a single page; the guard below reads it only when page 1 has
    // items.
    float topSiguiente;  // top of the first item of page 1 (cm)
  };
  const std::vector<Caso> casos = {
      {"the document ends with two line feeds", [](doc::tDoc& d) { d.NewLine(2); }, {{"ultima"}}, 0},
      {"a move far past the foot", [](doc::tDoc& d) { d.MoveDown(40.0f); }, {{"ultima"}}, 0},
      {"an explicit new page follows",
       [](doc::tDoc& d) {
         d.NewPage();
         d.WriteLn("nueva");
       },
       {{"ultima"}, {"nueva"}},
       3.0f},
      {"text follows 0.3 cm down",
       [](doc::tDoc& d) {
         d.MoveDown(0.3f);
         d.WriteLn("sigue");
       },
       {{"ultima"}, {"sigue"}},
       3.3f},
      {"a rule follows at the cursor", [](doc::tDoc& d) { d.HorzLine(2.0f); }, {{"ultima"}, {}}, 3.0f},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    auto d = DocCercaDelFinal(0.5);
    d->WriteLn("ultima");
    c.sigue(*d);
    EXPECT_EQ(Une(CaptionsPorPagina(*d)), Une(c.paginas));
    // Page 0 must hold something in every case. The rule case has no caption on page 1, yet it
    // must still hold the rule item.
    for (int i = 0; i < d->PageCount(); ++i) EXPECT_FALSE(d->Pages[static_cast<std::size_t>(i)]->Items.empty()) << i;
    if (d->PageCount() > 1 && !d->Pages[1]->Items.empty()) {
      EXPECT_NEAR(d->Pages[1]->Items.front()->Top, c.topSiguiente, 1e-5);
    }
  }
}

TEST(NewPage, ALineTakesAlongWhatItAlreadyHolds) {
  REQUIERE_FUENTES();
  // Half a line above the bottom something opens a line, then a paragraph follows whose first
  // line does not fit: the line goes to the next page whole, at the same x.
  struct Caso {
    const char* nombre;
    std::function<void(doc::tDoc&)> abre;
    doc::tItemType tipo;
  };
  const std::vector<Caso> casos = {
      {"a bullet", [](doc::tDoc& d) { d.WriteText("•"); }, doc::itText},
      {"a picture at the cursor",
       [](doc::tDoc& d) {
         QImage i(20, 20, QImage::Format_ARGB32);
         i.fill(Qt::blue);
         d.AddImage(i, 0.3f, 0.3f);
       },
       doc::itImage},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // After "antes" only half a line remains. The bullet or picture opens a line at the left
    // margin, and the long paragraph's first line does not fit there.
    auto d = DocCercaDelFinal(1.5);
    d->WriteLn("antes");
    c.abre(*d);
    d->SetPosX(d->LeftMargin() + 1.0f);
    d->WriteLn(std::string(30, 'x') + " palabra palabra palabra palabra palabra palabra palabra palabra palabra");
    ASSERT_EQ(d->PageCount(), 2);
    EXPECT_EQ(Captions(*d->Pages[0]), std::vector<std::string>{"antes"}) << "nothing of the line stays behind";
    const doc::tPage& p = *d->Pages[1];
    ASSERT_GE(p.Items.size(), 3u);
    const doc::tItem& abre = *p.Items[0];
    const doc::tItem& texto = *p.Items[1];
    EXPECT_EQ(abre.ItemType, c.tipo);
    // By these expectations the left margin is 1.6, so SetPosX(LeftMargin + 1.0) places the text
    // at 2.6.
    EXPECT_FLOAT_EQ(abre.Left, 1.6f);
    EXPECT_NEAR(abre.Top, 3.0f, 1e-5) << "at the body top with its line";
    EXPECT_EQ(texto.Caption.substr(0, 30), std::string(30, 'x'));
    EXPECT_NEAR(texto.Left, 2.6f, 1e-5) << "the text keeps its x";
    EXPECT_NEAR(texto.Top, 3.0f, 1e-5);
  }
}

TEST(NewPage, AnInlinePictureDoesNotMoveTheCursor) {
  auto d = std::make_unique<doc::tDoc>();
  // No fonts are needed: the cursor is put 0.1 above the bottom by hand.
  d->MoveTo(2.0f, d->Page().BodyBottom - 0.1f);
  QImage i(20, 20, QImage::Format_ARGB32);
  i.fill(Qt::blue);
  // The returned index addresses the current page's items; a negative value would mean no item was
  // added.
  const int n = d->AddInlineImage(i, 0.4f, 0.4f, 0.3f);
  EXPECT_EQ(d->PageCount(), 1) << "dropped below the bottom, the picture stays with its line";
  EXPECT_EQ(d->CurrentPage(), 0);
  ASSERT_GE(n, 0);
  const doc::tItem& img = d->Page().Item(n);
  EXPECT_FLOAT_EQ(img.Left, 2.0f);
  // The picture's top is the cursor's Y plus the last argument: (BodyBottom - 0.1) + 0.3 =
  // BodyBottom + 0.2, below the bottom, with no page added.
  EXPECT_NEAR(img.Top, d->Page().BodyBottom + 0.2f, 1e-5);
  EXPECT_FLOAT_EQ(img.Width, 0.4f);
  EXPECT_NEAR(d->PosY(), d->Page().BodyBottom - 0.1f, 1e-5) << "the cursor keeps its Y";
  EXPECT_FLOAT_EQ(d->PosX(), 2.0f);
}

TEST(KeepTogether, BlockWhoseLastLineFitsStaysWhereItIs) {
  REQUIERE_FUENTES();
  auto d = DocCercaDelFinal(2.5);
  d->WriteLn("antes");
  d->BeginKeepTogether(false);
  d->WriteLn("uno");
  // The lines "antes" and "uno" use two of the 2.5 lines.
  d->WriteLn("dos");  // half a line above the bottom: its line feed passes it
  // Only the line feed after "dos" crossed the bottom, so the block stays. The next write "tres"
  // starts page 1 at the body top.
  EXPECT_FALSE(d->EndKeepTogether()) << "only the line feed after the block reached the next page";
  EXPECT_EQ(Une(CaptionsPorPagina(*d)), Une({{"antes", "uno", "dos"}}));
  d->WriteLn("tres");
  EXPECT_EQ(Une(CaptionsPorPagina(*d)), Une({{"antes", "uno", "dos"}, {"tres"}}));
  EXPECT_NEAR(d->Pages[1]->Items.front()->Top, 3.0f, 1e-5);
}

TEST(KeepTogether, WhatFollowsAMovedBlockGoesBelowIt) {
  REQUIERE_FUENTES();
  // The block's second line feed passes the bottom; then, still inside the block, a line is
  // written in one of these ways, 0.3 cm lower.
  struct Caso {
    const char* nombre;
    std::function<void(doc::tDoc&)> escribe;
  };
  const std::vector<Caso> casos = {
      {"a whole line", [](doc::tDoc& d) { d.WriteLn("tres"); }},
      {"a justified bullet, then its label at a set x",
       [](doc::tDoc& d) {
         d.PrintSettings.Alignment = doc::tAlignment::Justified;
         d.WriteText("tres");  // waits as the unfinished line of a justified paragraph
         d.SetPosX(d.LeftMargin() + 2.0f);
         d.WriteText("cuatro");
         d.NewLine();
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    auto d = DocCercaDelFinal(2.5);
    d->WriteLn("antes");
    d->BeginKeepTogether(false);
    d->WriteLn("uno");
    d->WriteLn("dos");
    // The cursor has already crossed the bottom here. The 0.3 gap must survive the move, which
    // puts "tres" at 3.0 + 2h + 0.3.
    d->MoveDown(0.3f);
    c.escribe(*d);
    EXPECT_TRUE(d->EndKeepTogether());
    ASSERT_EQ(d->PageCount(), 2);
    EXPECT_EQ(Captions(*d->Pages[0]), std::vector<std::string>{"antes"});
    const doc::tPage& p = *d->Pages[1];
    ASSERT_GE(p.Items.size(), 3u);
    const float h = static_cast<float>(d->FontHeight());
    EXPECT_EQ(p.Items[0]->Caption, "uno");
    EXPECT_NEAR(p.Items[0]->Top, 3.0f, 1e-5);
    EXPECT_NEAR(p.Items[1]->Top, 3.0f + h, 1e-5);
    EXPECT_EQ(p.Items[2]->Caption, "tres");
    EXPECT_NEAR(p.Items[2]->Top, 3.0f + 2 * h + 0.3f, 1e-5) << "below the moved block";
    if (p.Items.size() > 3) {
      EXPECT_EQ(p.Items[3]->Caption, "cuatro");
      EXPECT_FLOAT_EQ(p.Items[3]->Top, p.Items[2]->Top) << "on the same line";
      // The x is the expected left margin plus 2.0: 1.6 + 2.0 = 3.6.
      EXPECT_FLOAT_EQ(p.Items[3]->Left, 3.6f);
    }
  }
}

TEST(KeepTogether, BlockStartingAtTheTopOfTheBodyFlowsOn) {
  REQUIERE_FUENTES();
  auto d = std::make_unique<doc::tDoc>();
  d->SetFont("Liberation Mono", 10, 0);
  d->PrintSettings.Alignment = doc::tAlignment::Left;
  // The block starts at the top of an empty body, and moving it would leave page 0 empty without
  // gaining room, so it flows across pages instead.
  d->BeginKeepTogether(false);
  for (int i = 0; i < 100; ++i) d->WriteLn("l" + std::to_string(i));
  EXPECT_FALSE(d->EndKeepTogether()) << "it could not fit better on the next page";
  ASSERT_GE(d->PageCount(), 2);
  EXPECT_EQ(Captions(*d->Pages[0]).front(), "l0") << "the first page is not left empty";
  std::size_t lineas = 0;
  for (const auto& p : d->Pages) {
    EXPECT_FALSE(p->Items.empty());
    lineas += Captions(*p).size();
  }
  // Every line is written exactly once across all pages.
  EXPECT_EQ(lineas, 100u);
}

}  // namespace
