// The scoped keep-together block: opened by its constructor, closed by its destructor or by
// Cierra, and doing nothing inside a block already open.

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "document/doc.h"
#include "tests/support/test_support.h"

namespace {

bool HayFuentes() { return QFontDatabase::families().contains("Liberation Mono"); }

#define REQUIERE_FUENTES() \
  if (!HayFuentes()) GTEST_SKIP() << "fonts-liberation2 is not installed"

using Paginas = std::vector<std::vector<std::string>>;

// The text of the exception a call raises; "" when it raises none.
template <class F>
std::string Error(F&& llamada) {
  return prueba::Error<std::exception>(std::forward<F>(llamada));
}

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
  EXPECT_EQ(Error([&] { d->CompruebaBloques(); }), "[tDoc]: encontrado CRLF al imprimir cadena simple")
      << "the closing's failure is kept for the next check";
}

TEST(BloqueJunto, AnExplicitCloseRaisesItsFailure) {
  REQUIERE_FUENTES();
  auto d = DocCercaDelFinal(5.5);
  std::string recibido;
  {
    doc::tBloqueJunto bloque(*d);
    AnadeRunSinSitio(*d);
    recibido = Error([&] { bloque.Cierra(); });
  }
  EXPECT_EQ(recibido, "[tDoc]: encontrado CRLF al imprimir cadena simple");
  EXPECT_EQ(Error([&] { d->CompruebaBloques(); }), "") << "reported once";
}

// The destructor of a block whose closing fails raises nothing, wherever the block is held;
// the document's next check raises that failure once.
TEST(BloqueJunto, AFailureTheDestructorMeetsIsReportedByTheNextCheck) {
  REQUIERE_FUENTES();
  constexpr const char* kFallo = "[tDoc]: encontrado CRLF al imprimir cadena simple";
  struct Caso {
    const char* nombre;
    void (*sostiene)(doc::tDoc&);  // opens a block, makes its closing fail, leaves the scope
    void (*comprueba)(doc::tDoc&);
  };
  const Caso casos[] = {
      {"a local, checked by the document",
       [](doc::tDoc& d) {
         const doc::tBloqueJunto bloque(d);
         AnadeRunSinSitio(d);
       },
       [](doc::tDoc& d) { d.CompruebaBloques(); }},
      {"an optional, checked by the document",
       [](doc::tDoc& d) {
         std::optional<doc::tBloqueJunto> bloque;
         bloque.emplace(d);
         AnadeRunSinSitio(d);
       },
       [](doc::tDoc& d) { d.CompruebaBloques(); }},
      {"a local, checked by the next block's close",
       [](doc::tDoc& d) {
         const doc::tBloqueJunto bloque(d);
         AnadeRunSinSitio(d);
       },
       [](doc::tDoc& d) {
         d.PendingRuns.Clear();
         doc::tBloqueJunto siguiente(d);
         siguiente.Cierra();
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    auto d = DocCercaDelFinal(5.5);
    EXPECT_EQ(Error([&] { c.sostiene(*d); }), "") << "nothing leaves the destructor";
    EXPECT_EQ(Error([&] { c.comprueba(*d); }), kFallo);
    EXPECT_EQ(Error([&] { d->CompruebaBloques(); }), "") << "reported once";
  }
}

}  // namespace
