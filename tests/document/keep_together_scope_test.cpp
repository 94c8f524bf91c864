// The scoped keep-together block: opened by its constructor, closed by its destructor or by
// Cierra, and doing nothing inside a block already open.

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/doc.h"

namespace {

bool HayFuentes() { return QFontDatabase::families().contains("Liberation Mono"); }

#define REQUIERE_FUENTES() \
  if (!HayFuentes()) GTEST_SKIP() << "fonts-liberation2 is not installed"

using Paginas = std::vector<std::vector<std::string>>;

Paginas TextosPorPagina(const doc::tDoc& d) {
  Paginas r;
  for (const auto& p : d.Pages) {
    r.emplace_back();
    for (const auto& it : p->Items)
      if (it->ItemType == doc::itText) r.back().push_back(it->Caption);
  }
  return r;
}

// A pending run that cannot be placed (a line break in a plain string): closing the block
// that holds it raises.
void AnadeRunSinSitio(doc::tDoc& d) {
  doc::tTextElement& r = d.PendingRuns.Add();
  r.Text = "a\r\nb";
  r.FontFormat = d.GetFontFormat();
}

// Liberation Mono 10 pt, left-aligned, "antes" written, then the cursor `lineas` lines above
// the body bottom.
std::unique_ptr<doc::tDoc> DocCercaDelFinal(double lineas) {
  auto d = std::make_unique<doc::tDoc>();
  d->SetFont("Liberation Mono", 10, 0);
  d->PrintSettings.Alignment = doc::tAlignment::Left;
  d->WriteLn("antes");
  d->MoveTo(d->LeftMargin(), static_cast<float>(d->Page().BodyBottom - lineas * d->FontHeight()));
  return d;
}

TEST(BloqueJunto, ABlockPastTheBottomMovesWholeAndClosesWithItsScope) {
  REQUIERE_FUENTES();
  auto d = DocCercaDelFinal(1.5);
  {
    const doc::tBloqueJunto bloque(*d);
    EXPECT_TRUE(d->InKeepTogether());
    for (const char* t : {"uno", "dos", "tres"}) d->WriteLn(t);
  }
  EXPECT_FALSE(d->InKeepTogether()) << "closed when the scope ends";
  EXPECT_EQ(TextosPorPagina(*d), (Paginas{{"antes"}, {"uno", "dos", "tres"}}));
}

TEST(BloqueJunto, AnInnerBlockLeavesItsLinesInTheOuterOne) {
  REQUIERE_FUENTES();
  // The outer block starts two and a half lines above the bottom; the inner one holds its
  // second and third lines. Closing the inner one must not end the outer: the fourth line,
  // past the bottom, takes all four to the next page.
  auto d = DocCercaDelFinal(2.5);
  bool interiorMovido = true;
  {
    doc::tBloqueJunto exterior(*d);
    d->WriteLn("uno");
    {
      doc::tBloqueJunto interior(*d);
      d->WriteLn("dos");
      d->WriteLn("tres");
      interiorMovido = interior.Cierra();
    }
    EXPECT_TRUE(d->InKeepTogether()) << "the outer block is still open";
    d->WriteLn("cuatro");
    EXPECT_TRUE(exterior.Cierra()) << "the outer block moved";
  }
  EXPECT_FALSE(interiorMovido) << "the inner block opened none";
  EXPECT_EQ(TextosPorPagina(*d), (Paginas{{"antes"}, {"uno", "dos", "tres", "cuatro"}}));
}

TEST(BloqueJunto, ClosedEarlyItEndsOnce) {
  REQUIERE_FUENTES();
  // A block that moves and discards its page: closing it deletes the new page, and the end
  // of the scope must not close it a second time (that would delete the first page too).
  auto d = DocCercaDelFinal(0.5);
  {
    doc::tBloqueJunto bloque(*d, /*DiscardIfMoved=*/true);
    d->WriteLn("uno");
    d->WriteLn("dos");
    EXPECT_TRUE(bloque.Cierra());
    EXPECT_FALSE(d->InKeepTogether());
    EXPECT_FALSE(bloque.Cierra()) << "already closed";
  }
  EXPECT_EQ(TextosPorPagina(*d), (Paginas{{"antes"}}));
  d->WriteLn("luego");
  EXPECT_EQ(TextosPorPagina(*d), (Paginas{{"antes", "luego"}})) << "the first page is still current";
}

TEST(BloqueJunto, AnExceptionLeavingTheScopeClosesTheBlock) {
  REQUIERE_FUENTES();
  auto d = DocCercaDelFinal(5.5);
  std::string recibido;
  try {
    const doc::tBloqueJunto bloque(*d);
    d->WriteLn("uno");
    throw std::runtime_error("primera");
  } catch (const std::runtime_error& e) {
    recibido = e.what();
  }
  EXPECT_EQ(recibido, "primera");
  EXPECT_FALSE(d->InKeepTogether());
}

TEST(BloqueJunto, AClosingThatFailsWhileAnExceptionLeavesLetsOnlyThatOneOut) {
  REQUIERE_FUENTES();
  auto d = DocCercaDelFinal(5.5);
  std::string recibido;
  try {
    const doc::tBloqueJunto bloque(*d);
    AnadeRunSinSitio(*d);
    throw std::runtime_error("primera");
  } catch (const std::exception& e) {
    recibido = e.what();
  }
  EXPECT_EQ(recibido, "primera") << "the scope's exception, not the closing's (two at once end the program)";
}

TEST(BloqueJunto, AFailureOfTheClosingIsRaised) {
  REQUIERE_FUENTES();
  auto d = DocCercaDelFinal(5.5);
  std::string recibido;
  try {
    const doc::tBloqueJunto bloque(*d);
    AnadeRunSinSitio(*d);
  } catch (const std::exception& e) {
    recibido = e.what();
  }
  EXPECT_EQ(recibido, "[tDoc]: encontrado CRLF al imprimir cadena simple");
}

}  // namespace
