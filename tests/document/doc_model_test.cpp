/*
 * Tests the document model: tDoc with its pages, print settings, settings stack and tab stops,
 * lists of text and picture runs, the 200-slot image cache, page geometry and body limits, item
 * slots and builders, page deletion, new-page modes and Clear. A tDoc has no page until page data
 * is first read or written; that access creates page 0 with the default geometry of 21 x 29.7 cm,
 * side margins 1.6 and top and bottom margins 3.0, which most expected numbers derive from. Error
 * runs a callable and turns a doc::ErrorDoc into its message text, so error cases compare plain
 * strings.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "document/default_font.h"
#include "document/doc.h"
#include "document/doc_error.h"
#include "tests/support/test_support.h"
#include "toolkit/core/program.h"
#include "toolkit/img/hex_images.h"

namespace {

// Short names for the two run kinds used in the tables.
constexpr doc::tRunKind kTexto = doc::tRunKind::Text, kImagen = doc::tRunKind::Image;

// Returns the message of the ErrorDoc raised by f, or "(none)" if f returns. Any other exception
// passes through to the test.
std::string Error(const std::function<void()>& f) {
  try {
    f();
  } catch (const doc::ErrorDoc& e) {
    return e.what();
  }
  return "(none)";
}

// A solid ARGB32 picture of w x h pixels; the default colour is used only to tell pictures apart.
QImage Imagen(int w, int h, QRgb color = qRgb(10, 20, 30)) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(color);
  return img;
}

TEST(DefaultFont, FirstOfTheListThatIsInstalled) {
  struct Caso {
    std::vector<std::string> instaladas;
    const char* esperada;
  };
  // Matching ignores case and accents, and the result is spelled as in the preference list
  // ("liberation sans" -> "Liberation Sans"). Order in the preference list beats the order
  // installed, so Arial wins over Helvetica. Near names such as "Arial Black" do not match, and no
  // match gives "Default".
  const Caso casos[] = {
      {{"DejaVu Sans", "liberation sans"}, "Liberation Sans"},
      {{"ARIAL"}, "Arial"},
      {{"Tahóma"}, "Tahoma"},                              // accents ignored
      {{"Nimbus Sans L", "Helvetica", "Arial"}, "Arial"},  // the list's order wins
      {{"Liberation Serif", "Arial Black"}, "Default"},
      {{}, "Default"},
  };
  for (const Caso& c : casos) {
    std::string entrada;
    for (const auto& n : c.instaladas) entrada += n + ";";
    EXPECT_EQ(doc::PickDefaultFont(c.instaladas), c.esperada) << entrada;
  }
  // The last check reads the fonts really installed, so it is skipped when Liberation Sans is
  // missing.
  if (!QFontDatabase::families().contains("Liberation Sans")) GTEST_SKIP() << "fonts-liberation2 is not installed";
  EXPECT_EQ(doc::DefaultFontName(), "Liberation Sans");
}

TEST(DocModel, NewDocumentStartsPageZeroOnFirstUse) {
  // A titled document begins with no pages and no current page (-1).
  doc::tDoc d("informe");
  EXPECT_EQ(d.PageCount(), 0);
  EXPECT_EQ(d.CurrentPage(), -1);
  struct Caso {
    const char* que;
    std::function<float(doc::tDoc&)> lee;
    float esperado;
  };
  // Derived defaults: UsableWidth = 21 - 1.6 - 1.6 = 17.8, UsableHeight = 29.7 - 3 - 3 = 23.7, and
  // BodyBottom = 29.7 - 3 = 26.7.
  const Caso casos[] = {
      {"PosX", [](doc::tDoc& x) { return x.PosX(); }, 1.6f},
      {"PosY", [](doc::tDoc& x) { return x.PosY(); }, 3.0f},
      {"Width", [](doc::tDoc& x) { return x.Width(); }, 21.0f},
      {"Height", [](doc::tDoc& x) { return x.Height(); }, 29.7f},
      {"LeftMargin", [](doc::tDoc& x) { return x.LeftMargin(); }, 1.6f},
      {"RightMargin", [](doc::tDoc& x) { return x.RightMargin(); }, 1.6f},
      {"TopMargin", [](doc::tDoc& x) { return x.TopMargin(); }, 3.0f},
      {"BottomMargin", [](doc::tDoc& x) { return x.BottomMargin(); }, 3.0f},
      {"Header", [](doc::tDoc& x) { return x.Header(); }, 1.0f},
      {"Footer", [](doc::tDoc& x) { return x.Footer(); }, 1.5f},
      {"LeftIndent", [](doc::tDoc& x) { return x.LeftIndent(); }, 0.0f},
      {"UsableWidth", [](doc::tDoc& x) { return x.UsableWidth(); }, 17.8f},
      {"UsableHeight", [](doc::tDoc& x) { return x.UsableHeight(); }, 23.7f},
      {"BodyTop", [](doc::tDoc& x) { return x.Page().BodyTop; }, 3.0f},
      {"BodyBottom", [](doc::tDoc& x) { return x.Page().BodyBottom; }, 26.7f},
  };
  // Each accessor is tried on a fresh document, where it must create page 0 and make it current,
  // and on d, which is shared across the cases and must keep one page.
  for (const Caso& c : casos) {
    doc::tDoc nuevo;
    EXPECT_NEAR(c.lee(nuevo), c.esperado, 1e-5) << c.que;
    EXPECT_EQ(nuevo.PageCount(), 1) << c.que << " must create exactly page 0";
    EXPECT_EQ(nuevo.CurrentPage(), 0) << c.que;
    EXPECT_NEAR(c.lee(d), c.esperado, 1e-5) << c.que << " on a reused document";
  }
  EXPECT_EQ(d.PageCount(), 1);
  EXPECT_EQ(d.Orientation(), doc::poPortrait);

  doc::tDoc escrito;
  // A setter creates page 0 as well before writing to it.
  escrito.SetLeftMargin(2.0f);
  EXPECT_EQ(escrito.PageCount(), 1) << "a write creates page 0 too";
  EXPECT_FLOAT_EQ(escrito.Page().LeftMargin, 2.0f);
}

TEST(DocModel, SettingsAndItemDefaults) {
  doc::tDoc d;
  const doc::tPrintSettings& s = d.PrintSettings;
  EXPECT_EQ(s.Color, 0);
  EXPECT_EQ(s.BackColor, tk::clNone);
  EXPECT_EQ(s.Alignment, doc::tAlignment::Justified);
  EXPECT_FLOAT_EQ(s.FontSize, 12.0f);
  EXPECT_EQ(s.FontName, doc::DefaultFontName());
  EXPECT_FLOAT_EQ(s.LineSpacing, 1.0f);
  EXPECT_FLOAT_EQ(s.PenWidth, 0.01f);
  EXPECT_EQ(s.Bullet, doc::btNone);
  EXPECT_EQ(s.Tabulators.Count(), 24);

  // The tItem constructor takes type, left and top; the rest get defaults: width 1, pen 0.01, font
  // size 9, left alignment, no fill and no cache slot (-1).
  const doc::tItem item(doc::itText, 2.0f, 3.0f);
  EXPECT_EQ(item.ItemType, doc::itText);
  EXPECT_FLOAT_EQ(item.Left, 2.0f);
  EXPECT_FLOAT_EQ(item.Width, 1.0f);
  EXPECT_FLOAT_EQ(item.DrawWidth, 0.01f);
  EXPECT_FLOAT_EQ(item.FontSize, 9.0f);
  EXPECT_EQ(item.Alignment, doc::tAlignment::Left);
  EXPECT_EQ(item.FillColor, tk::clNone);
  EXPECT_EQ(item.ImgCacheNdx, -1);
  EXPECT_EQ(item.FontName, doc::DefaultFontName());

  // A run's own font defaults to "Arial" at 12, not to the document's default font.
  const doc::tTextElement run;
  EXPECT_EQ(run.FontFormat.FontName, "Arial");
  EXPECT_FLOAT_EQ(run.FontFormat.FontSize, 12.0f);
  EXPECT_EQ(run.FontFormat.BackColor, tk::clNone);
}

TEST(DocModel, SettingsStackCopiesTheTabStops) {
  doc::tDoc d;
  d.PrintSettings.Color = 0x123456;
  // Popping an empty stack returns false and leaves the settings alone.
  EXPECT_FALSE(d.PopSettings());
  EXPECT_EQ(d.PrintSettings.Color, 0x123456) << "a failed pop changes nothing";
  EXPECT_EQ(d.PrintSettings.Tabulators.Count(), 24);

  const std::vector<float> antes = d.PrintSettings.Tabulators.Stops;
  d.PushSettings();
  // Writing into the pushed copy must not change the live stops, which shows the stop vector was
  // copied. The value is then put back so the pop below restores the original stops.
  d.SettingsStack.back().Tabulators.Stops[0] = 99.0f;  // the pushed copy owns its stops
  EXPECT_FLOAT_EQ(d.PrintSettings.Tabulators.GetItem(0), 1.4f);
  d.SettingsStack.back().Tabulators.Stops[0] = antes[0];
  // These changes are made after the push and must all be undone by the pop.
  d.SetTabsByWidths(2.0f, {1.0f, 2.0f, 3.0f});
  d.PrintSettings.Color = 0xFF;
  EXPECT_TRUE(d.PopSettings());
  EXPECT_EQ(d.PrintSettings.Tabulators.Stops, antes);
  EXPECT_EQ(d.PrintSettings.Color, 0x123456);
  EXPECT_TRUE(d.SettingsStack.empty());
}

TEST(DocModel, TabStops) {
  doc::tTabulators t;
  t.SetDefault();
  ASSERT_EQ(t.Count(), 24);
  // The default stops are every 1.4 cm: 1.4, 2.8, ... up to 33.6 for stop 23.
  for (int k = 0; k < 24; ++k) EXPECT_NEAR(t.GetItem(k), 1.4 * (k + 1), 1e-5) << "stop " << k;

  doc::tDoc d;
  // SetTabsByWidths(first, widths) starts at first and adds each width: 2, 2+1 = 3, 3+2 = 5, 5+3 =
  // 8. With no widths only the first stop remains.
  d.SetTabsByWidths(2.0f, {1.0f, 2.0f, 3.0f});
  EXPECT_EQ(d.PrintSettings.Tabulators.Stops, (std::vector<float>{2.0f, 3.0f, 5.0f, 8.0f}));
  d.SetTabsByWidths(4.5f, {});
  EXPECT_EQ(d.PrintSettings.Tabulators.Stops, (std::vector<float>{4.5f}));

  // With the single stop left, both 1 and -1 are out of range, and the message carries the index.
  for (const int n : {-1, 1}) {
    EXPECT_EQ(Error([&] { d.PrintSettings.Tabulators.GetItem(n); }),
              "Índice fuera de rango (" + std::to_string(n) + ") en tTabulators.GetItem");
  }
}

TEST(DocModel, SetFontAndFontFormat) {
  doc::tDoc d;
  d.SetFont("Liberation Serif", 10.0f, doc::fsBold);
  // An empty name and a zero size keep the current name and size.
  d.SetFont("", 0.0f, doc::fsItalic);  // keeps name and size, always sets the style
  EXPECT_EQ(d.PrintSettings.FontName, "Liberation Serif");
  EXPECT_FLOAT_EQ(d.PrintSettings.FontSize, 10.0f);
  EXPECT_EQ(d.PrintSettings.FontStyle, doc::fsItalic);
  d.PrintSettings.Color = 0x0000FF;
  d.PrintSettings.BackColor = 0x00FFFF;
  // GetFontFormat gathers the font and both colours from PrintSettings, and SetFontFormat writes
  // them back, so a round trip returns g unchanged.
  const doc::tFontFormat f = d.GetFontFormat();
  EXPECT_EQ(f.FontName, "Liberation Serif");
  EXPECT_EQ(f.Color, 0x0000FF);
  EXPECT_EQ(f.BackColor, 0x00FFFF);
  doc::tFontFormat g;
  g.FontName = "Liberation Mono";
  g.FontSize = 7.0f;
  d.SetFontFormat(g);
  EXPECT_EQ(d.GetFontFormat(), g);
}

TEST(RunLists, MergeRunsJoinsEqualFormatsOnly) {
  doc::tFontFormat negrita, normal;
  negrita.FontStyle = doc::fsBold;
  struct Run {
    doc::tRunKind kind;
    const char* texto;
    bool bold;
  };
  struct Caso {
    const char* que;
    std::vector<Run> entrada;
    std::vector<Run> esperado;
  };
  // Neighbouring text runs with equal formats are joined in order. Empty text runs are dropped,
  // except for a first run. Picture runs are never joined, even with each other.
  const Caso casos[] = {
      {"a b bold, c plain, empty",
       {{kTexto, "a", true}, {kTexto, "b", true}, {kTexto, "c", false}, {kTexto, "", false}},
       {{kTexto, "ab", true}, {kTexto, "c", false}}},
      {"three equal runs join in order",
       {{kTexto, "x", false}, {kTexto, "y", false}, {kTexto, "z", false}},
       {{kTexto, "xyz", false}}},
      {"image runs never merge",
       {{kTexto, "a", false}, {kImagen, "", false}, {kImagen, "", false}, {kTexto, "b", false}},
       {{kTexto, "a", false}, {kImagen, "", false}, {kImagen, "", false}, {kTexto, "b", false}}},
      {"an empty first run stays",
       {{kTexto, "", true}, {kTexto, "a", false}, {kTexto, "", true}},
       {{kTexto, "", true}, {kTexto, "a", false}}},
  };
  for (const Caso& c : casos) {
    doc::tTextMultiFormat l;
    for (const Run& r : c.entrada) {
      if (r.kind == kImagen) {
        l.AddImage(Imagen(4, 4), 1.0f, 1.0f);
        continue;
      }
      // Add appends a text run and returns a reference to it for filling in.
      doc::tTextElement& e = l.Add();
      e.Text = r.texto;
      e.FontFormat = r.bold ? negrita : normal;
    }
    l.MergeRuns();
    ASSERT_EQ(l.Count(), static_cast<int>(c.esperado.size())) << c.que;
    for (int i = 0; i < l.Count(); ++i) {
      EXPECT_EQ(l.GetItem(i).Kind, c.esperado[i].kind) << c.que << " run " << i;
      EXPECT_EQ(l.GetItem(i).Text, c.esperado[i].texto) << c.que << " run " << i;
      if (c.esperado[i].kind == kTexto) {
        EXPECT_EQ(l.GetItem(i).FontFormat.FontStyle == doc::fsBold, c.esperado[i].bold) << c.que << " run " << i;
      }
    }
  }
}

// Expected sizes: H = min(S, S * sqrt(h / w)), W = w * H / h with S = Size * Factor.
TEST(RunLists, AddImageSizesThePicture) {
  struct Caso {
    const char* que;
    int w, h;
    float size, factor;
    double ancho, alto;
  };
  const Caso casos[] = {
      {"100 x 50, 1, 1", 100, 50, 1.0f, 1.0f, std::sqrt(2.0), std::sqrt(0.5)},
      {"50 x 100, 1, 1", 50, 100, 1.0f, 1.0f, 0.5, 1.0},
      {"size 0 -> 0.5 cm", 100, 100, 0.0f, 1.0f, 0.5, 0.5},
      {"factor 0 -> 0.85", 100, 100, 1.0f, 0.0f, 0.85, 0.85},
      {"report call: line height, 0.85", 40, 20, 0.5f, 0.85f, 0.425 * std::sqrt(2.0), 0.425 * std::sqrt(0.5)},
  };
  for (const Caso& c : casos) {
    doc::tTextMultiFormat l;
    doc::tTextElement* run = l.AddImage(Imagen(c.w, c.h), c.size, c.factor);
    ASSERT_NE(run, nullptr) << c.que;
    EXPECT_NEAR(run->Image.Width, c.ancho, 1e-5) << c.que;
    EXPECT_NEAR(run->Image.Height, c.alto, 1e-5) << c.que;
    EXPECT_EQ(run->Kind, kImagen) << c.que;
    EXPECT_FALSE(run->Centred) << c.que;
    EXPECT_FALSE(run->HasOwnFont()) << c.que;
    // A picture run's descent is 0.2 of its height.
    EXPECT_NEAR(run->Descent(), 0.2 * c.alto, 1e-5) << c.que;
  }
  doc::tTextMultiFormat l;
  // A null picture adds nothing and returns nullptr.
  EXPECT_EQ(l.AddImage(QImage(), 1.0f, 1.0f), nullptr);
  EXPECT_EQ(l.Count(), 0);
}

TEST(RunLists, IndexErrorsAndCopies) {
  doc::tTextMultiFormat l;
  l.Add().Text = "a";
  EXPECT_EQ(Error([&] { l.GetItem(1); }), "Índice fuera de rango (1) en tTextMultiFormat.GetItem");
  EXPECT_EQ(Error([&] { l.DeleteItem(-1); }), "Índice fuera de rango (-1) en tTextMultiFormat.DeleteItem");
  l.AddImage(Imagen(8, 8, qRgb(1, 2, 3)), 1.0f, 1.0f);

  doc::tTextMultiFormat copia;
  // AddCopy appends copies of every run. Copying the list onto itself doubles it from 2 runs to 4
  // without looping on the runs it is adding.
  copia.AddCopy(l);
  copia.AddCopy(copia);
  ASSERT_EQ(copia.Count(), 4);
  // Run 1 is the picture. Changing the copy's pixel must leave the original's pixel as it was.
  copia.GetItem(1).Image.Picture.setPixel(0, 0, qRgb(9, 9, 9));
  EXPECT_EQ(l.GetItem(1).Image.Picture.pixel(0, 0), qRgb(1, 2, 3)) << "the copy owns its picture";
  copia.GetItem(0).Text = "b";
  EXPECT_EQ(l.GetItem(0).Text, "a");
  // DeleteItem shifts the later runs down, so the picture becomes run 0.
  l.DeleteItem(0);
  EXPECT_EQ(l.Count(), 1);
  EXPECT_EQ(l.GetItem(0).Kind, kImagen);
}

TEST(RunLists, SetDimsCompletesTheSize) {
  struct Caso {
    const char* que;
    float w, h;
    double ancho, alto;
  };
  // A 96 x 48 pixel picture at 96 dpi is 2.54 x 1.27 cm.
  const Caso casos[] = {
      {"both 0: pixels at 96 dpi", 0.0f, 0.0f, 2.54, 1.27},
      {"width only", 4.0f, 0.0f, 4.0, 2.0},
      {"height only", 0.0f, 3.0f, 6.0, 3.0},
      {"both given", 1.0f, 1.0f, 1.0, 1.0},
  };
  for (const Caso& c : casos) {
    doc::tImageWithDims img;
    // The picture is converted to ARGB32 before SetDims reads its pixel size.
    img.Picture = tk::ImagenARGB32(Imagen(96, 48));
    img.SetDims(c.w, c.h);
    EXPECT_NEAR(img.Width, c.ancho, 1e-4) << c.que;
    EXPECT_NEAR(img.Height, c.alto, 1e-4) << c.que;
  }
  doc::tImageWithDims vacia;
  // SetDims on a null picture raises an ErrorDoc instead of using a zero size.
  EXPECT_EQ(Error([&] { vacia.SetDims(1, 1); }), "[tImageWithDims.SetDims]: la imagen es nula");
}

// Liberation Mono advances every glyph by 1229/2048 em: at 10 points a character is
// 10 x 1229/2048 pt = 0.211701 cm.
TEST(RunLists, TruncateToWidthCutsTheCrossingRun) {
  if (!QFontDatabase::families().contains("Liberation Mono")) GTEST_SKIP() << "fonts-liberation2 is not installed";
  struct Run {
    doc::tRunKind kind;
    const char* texto;
    float ancho;
  };
  struct Caso {
    const char* que;
    std::vector<Run> entrada;
    float max;
    std::vector<std::string> esperado;
  };
  // At 0.2117 cm a character, four characters (0.847) fit in 1.0 cm and a fifth (1.059) does not,
  // so "aéíóúx" keeps four UTF-8 characters, not four bytes. A 0.5 picture plus "ab" is 0.923, so
  // the text is cut there and later runs go. A picture that crosses the limit is dropped whole. A
  // limit under 0.01 leaves one empty run.
  const Caso casos[] = {
      {"cut by UTF-8 characters", {{kTexto, "aéíóúx", 0}}, 1.0f, {"aéíó"}},
      {"picture, then a crossing text",
       {{kImagen, "", 0.5f}, {kTexto, "abcdef", 0}, {kTexto, "zz", 0}},
       1.0f,
       {"[img]", "ab"}},
      {"a crossing picture goes", {{kTexto, "ab", 0}, {kImagen, "", 1.0f}, {kTexto, "c", 0}}, 1.0f, {"ab"}},
      {"everything fits", {{kTexto, "abc", 0}, {kImagen, "", 0.2f}}, 1.0f, {"abc", "[img]"}},
      {"limit below 0.01", {{kTexto, "abc", 0}}, 0.0f, {""}},
  };
  for (const Caso& c : casos) {
    doc::tTextMultiFormat l;
    for (const Run& r : c.entrada) {
      doc::tTextElement& e = l.Add();
      e.Kind = r.kind;
      e.Text = r.texto;
      e.FontFormat.FontName = "Liberation Mono";
      e.FontFormat.FontSize = 10.0f;
      if (r.kind == kImagen) {
        e.Image.Picture = Imagen(4, 4);
        e.Image.Width = r.ancho;
      }
    }
    l.TruncateToWidth(c.max);
    std::vector<std::string> got;
    // Pictures are listed as "[img]" so both kinds compare as text.
    for (int i = 0; i < l.Count(); ++i) got.push_back(l.GetItem(i).Kind == kImagen ? "[img]" : l.GetItem(i).Text);
    EXPECT_EQ(got, c.esperado) << c.que;
  }
  doc::tTextElement diez;
  diez.Text = "0123456789";
  diez.FontFormat.FontName = "Liberation Mono";
  diez.FontFormat.FontSize = 10.0f;
  // Within 1e-4 relative: the face is rasterised at a whole number of pixels per em.
  EXPECT_NEAR(diez.Width(), 10 * 10.0 * 1229 / 2048 * 2.54 / 72, 2.2e-4);
}

TEST(ImageCache, RingOf200Slots) {
  doc::tDoc d;
  float w = 0, h = 0;
  // Both sides 0 on input: the picture takes cache slot 0 and becomes item 0 of page 0.
  const int primero = d.AddImageFit(Imagen(2, 2, qRgb(0, 0, 0)), w, h);
  ASSERT_EQ(primero, 0);
  EXPECT_EQ(d.Page().Item(primero).ImgCacheNdx, 0);
  // Slots 1 to 199 are filled in order, and after the 200th Next wraps to 0.
  for (int i = 1; i < 200; ++i) EXPECT_EQ(d.CacheImage(Imagen(1, 1, qRgb(i % 256, 0, 0)), "p" + std::to_string(i)), i);
  EXPECT_EQ(d.ImgCache.Next, 0);
  // The ring does not check who uses a slot: an overwrite changes what every item pointing at that
  // slot shows.
  EXPECT_EQ(d.CacheImage(Imagen(3, 1, qRgb(7, 8, 9)), "nueva"), 0) << "the 201st picture overwrites slot 0";
  EXPECT_EQ(d.ImgCache.Next, 1);
  const doc::tImgCacheItem& slot = d.ImgCache.Items[d.Page().Item(primero).ImgCacheNdx];
  EXPECT_EQ(slot.Path, "nueva");
  EXPECT_EQ(slot.Bitmap.size(), QSize(3, 1)) << "the item on slot 0 now shows the newest picture";
  EXPECT_EQ(slot.Bitmap.format(), QImage::Format_ARGB32);
  EXPECT_EQ(slot.Bitmap.pixel(0, 0), qRgb(7, 8, 9));
  // Clear empties the slots and starts the ring again at 0.
  d.Clear();
  EXPECT_EQ(d.ImgCache.Next, 0);
  EXPECT_TRUE(d.ImgCache.Items[0].Bitmap.isNull());
}

TEST(ImageCache, AddImageSizeRules) {
  struct Caso {
    const char* que;
    float w, h;
    float ancho, alto;
  };
  // A 300 x 150 pixel picture.
  const Caso casos[] = {
      {"both ~0: pixels / 150", 0.0f, 0.000001f, 2.0f, 1.0f},
      {"width only", 4.0f, 0.0f, 4.0f, 2.0f},
      {"width with a negative height", 4.0f, -1.0f, 4.0f, 2.0f},
      {"height only", 0.0f, 3.0f, 6.0f, 3.0f},
      {"both given", 1.0f, 5.0f, 1.0f, 5.0f},
  };
  for (const Caso& c : casos) {
    doc::tDoc d;
    d.PrintSettings.Color = 0x00FF00;
    float w = c.w, h = c.h;
    const int i = d.AddImageFit(Imagen(300, 150), w, h);
    ASSERT_GE(i, 0) << c.que;
    EXPECT_NEAR(w, c.ancho, 1e-5) << c.que;
    EXPECT_NEAR(h, c.alto, 1e-5) << c.que;
    const doc::tItem& item = d.Page().Item(i);
    EXPECT_EQ(item.ItemType, doc::itImage) << c.que;
    // The item is placed at the cursor (left margin 1.6, body top 3.0) and takes the current
    // colour.
    EXPECT_FLOAT_EQ(item.Left, 1.6f) << c.que << ": at the cursor";
    EXPECT_FLOAT_EQ(item.Top, 3.0f) << c.que;
    EXPECT_FLOAT_EQ(item.Width, c.ancho) << c.que;
    EXPECT_FLOAT_EQ(item.Height, c.alto) << c.que;
    EXPECT_EQ(item.Color, 0x00FF00) << c.que;
    // AddImage sizes the picture the same way and returns the next item index.
    EXPECT_EQ(d.AddImage(Imagen(300, 150), c.w, c.h), i + 1) << c.que;
  }
  doc::tDoc d;
  // A null picture gives -1 and takes no cache slot.
  EXPECT_EQ(d.AddImage(QImage(), 1, 1), -1);
  EXPECT_EQ(d.ImgCache.Next, 0) << "no slot is used for no picture";
}

TEST(ImageCache, LoadImageFile) {
  const auto carpeta = prueba::CarpetaNueva("imagenes");
  const std::string dir = carpeta.string() + "/";
  std::filesystem::create_directories(carpeta / "img");
  ASSERT_TRUE(Imagen(5, 4).save(QString::fromStdString(dir + "img/a.png")));
  prueba::EscribeFichero(carpeta / "roto.png", "not a picture");
  // Makes dir the program folder, so a relative path with relativa set is read from there. It is
  // reset at the end of the test.
  tk::FijaIdentidadPrograma("Merivant", dir);
  struct Caso {
    const char* que;
    std::string ruta;
    bool relativa;
    int esperado;
  };
  // Each successful load takes the next slot, 0 then 1. A missing file, an undecodable file, a
  // folder, or a relative path read as absolute each gives -1.
  const Caso casos[] = {
      {"absolute path", dir + "img/a.png", false, 0},
      {"inside the program folder", "img/a.png", true, 1},
      {"missing file", dir + "img/b.png", false, -1},
      {"relative path read as absolute", "img/a.png", false, -1},
      {"a file that does not decode", dir + "roto.png", false, -1},
      {"a folder", dir + "img", false, -1},
  };
  doc::tDoc d;
  for (const Caso& c : casos) {
    EXPECT_EQ(d.LoadImageFile(c.ruta, c.relativa), c.esperado) << c.que;
    if (c.esperado >= 0) {
      EXPECT_EQ(d.ImgCache.Items[c.esperado].Path, c.ruta) << c.que << ": cached under the path passed in";
      EXPECT_EQ(d.ImgCache.Items[c.esperado].Bitmap.size(), QSize(5, 4)) << c.que;
    }
  }
  tk::FijaIdentidadPrograma("", "");
}

TEST(PageGeometry, OrientationSwapsOnlyWhenNeeded) {
  struct Caso {
    float w, h;
    doc::tOrientation pedida;
    float ancho, alto;
  };
  // Width and height are swapped only when they disagree with the requested orientation. A square
  // page, or a value outside the enumeration, is left as it is.
  const Caso casos[] = {
      {21.0f, 29.7f, doc::poLandscape, 29.7f, 21.0f}, {29.7f, 21.0f, doc::poLandscape, 29.7f, 21.0f},
      {29.7f, 21.0f, doc::poPortrait, 21.0f, 29.7f},  {21.0f, 29.7f, doc::poPortrait, 21.0f, 29.7f},
      {20.0f, 20.0f, doc::poLandscape, 20.0f, 20.0f}, {20.0f, 20.0f, static_cast<doc::tOrientation>(7), 20.0f, 20.0f},
  };
  for (const Caso& c : casos) {
    doc::tPage p(c.w, c.h);
    const float bodyBottom = p.BodyBottom;
    p.SetOrientation(c.pedida);
    EXPECT_FLOAT_EQ(p.Width, c.ancho) << c.w << "x" << c.h << " -> " << c.pedida;
    EXPECT_FLOAT_EQ(p.Height, c.alto) << c.w << "x" << c.h << " -> " << c.pedida;
    EXPECT_FLOAT_EQ(p.BodyBottom, bodyBottom) << "only width and height change";
  }
}

TEST(PageGeometry, BodyLimitsFollowOnlyTheirSetters) {
  doc::tDoc d;
  // With a fixed body, BodyBottom = height - bottom margin = 29.7 - 2 = 27.7.
  d.SetBottomMargin(2.0f);
  EXPECT_FLOAT_EQ(d.Page().BodyBottom, 27.7f);
  d.SetHeight(20.0f);
  EXPECT_FLOAT_EQ(d.Page().BodyBottom, 27.7f) << "setting the height leaves the body bottom stale";
  // SetFooter recomputes the limit from the new height: 20 - 2 = 18; the footer size itself does
  // not enter.
  d.SetFooter(1.0f);
  EXPECT_FLOAT_EQ(d.Page().BodyBottom, 18.0f);
  d.SetTopMargin(2.5f);
  EXPECT_FLOAT_EQ(d.Page().BodyTop, 2.5f);
  d.SetHeader(0.5f);
  EXPECT_FLOAT_EQ(d.Page().BodyTop, 2.5f) << "a fixed body keeps to the margins";

  // A free body keeps clear of the header and footer items.
  doc::tPage p(21.0f, 29.7f);
  p.FixedBody = false;
  p.Item(p.AddItem(doc::itRectangle, 1.0f, 1.0f)).Height = 3.0f;  // bottom 4.0
  p.Items.back()->IsHeader = true;
  p.Item(p.AddItem(doc::itLine, 1.0f, 28.0f)).Height = -2.0f;  // from 28 up to 26
  p.Items.back()->IsFooter = true;
  p.Item(p.AddItem(doc::itRectangle, 1.0f, 10.0f)).Height = 30.0f;  // neither: ignored
  p.CalcBodyTop();
  p.CalcBodyBottom();
  EXPECT_FLOAT_EQ(p.BodyTop, 4.2f);
  EXPECT_FLOAT_EQ(p.BodyBottom, 25.8f);
}

TEST(PageGeometry, BoundingBoxesOfTurnedItems) {
  struct Caso {
    const char* que;
    doc::tItemType tipo;
    float l, t, w, h, rot;
    doc::tCajaCm esperada;
  };
  const Caso casos[] = {
      {"plain box", doc::itRectangle, 1, 2, 3, 4, 0, {1, 2, 4, 6}},
      {"line drawn backwards", doc::itLine, 5, 5, -2, -3, 0, {3, 2, 5, 5}},
      // Turned 90 degrees anticlockwise about (l - w/2, t - h/2) = (0, 1.5): (x, y) goes to
      // (y - 1.5, 1.5 - x), so corners (1,2)..(3,3) span x 0.5..1.5 and y -1.5..0.5.
      {"text turned 90", doc::itText, 1, 2, 2, 1, 90, {0.5f, -1.5f, 1.5f, 0.5f}},
      {"triangle unturned", doc::itTriangle, 0, 0, 2, 2, 0, {0, 0, 2, 2}},
      // Corners (0,3), (1.5,0), (3,3), centroid (1.5, 2); half a turn maps y to 4 - y.
      {"triangle turned 180", doc::itTriangle, 0, 0, 3, 3, 180, {0, 1, 3, 4}},
  };
  for (const Caso& c : casos) {
    doc::tItem item(c.tipo, c.l, c.t);
    item.Width = c.w;
    item.Height = c.h;
    item.Rotation = c.rot;
    const doc::tCajaCm b = item.BoundingBox();
    EXPECT_NEAR(b.Left, c.esperada.Left, 1e-5) << c.que;
    EXPECT_NEAR(b.Top, c.esperada.Top, 1e-5) << c.que;
    EXPECT_NEAR(b.Right, c.esperada.Right, 1e-5) << c.que;
    EXPECT_NEAR(b.Bottom, c.esperada.Bottom, 1e-5) << c.que;
  }
}

TEST(Pages, DeletePageMovesTheCursorBelowTheLastItem) {
  doc::tDoc d;
  // CheckPage creates page 0, which gets a rectangle from 5 down to 7.
  d.CheckPage();
  d.AddRectangle(2.0f, 5.0f, 1.0f, 2.0f, tk::clNone);
  d.NewPage();
  d.NewPage();
  ASSERT_EQ(d.PageCount(), 3);
  ASSERT_EQ(d.CurrentPage(), 2);
  d.SetCurrentPage(1);
  d.Page().PosY = 20.0f;
  // Deleting current page 1 makes page 0 current and returns 0. The cursor moves to the bottom of
  // that page's lowest item, 5 + 2 = 7.
  EXPECT_EQ(d.DeletePage(), 0);
  EXPECT_FLOAT_EQ(d.PosY(), 7.0f) << "below the rectangle at 5 + 2";
  EXPECT_EQ(d.PageCount(), 2);

  EXPECT_EQ(d.DeletePage(), 0) << "deleting page 0 leaves the next page as page 0";
  d.Page().PosY = 20.0f;
  EXPECT_EQ(d.PageCount(), 1);
  // Set to show that deleting the last page ends a keep-together recording (-1).
  d.KeepBlock.StartIndex = 3;
  EXPECT_EQ(d.DeletePage(), -1);
  EXPECT_EQ(d.PageCount(), 0);
  EXPECT_EQ(d.KeepBlock.StartIndex, -1) << "the keep-together recording ends";
  EXPECT_EQ(d.DeletePage(), -1) << "nothing to delete";

  doc::tDoc e;
  e.CheckPage();
  e.NewPage();
  e.Page().PosY = 20.0f;
  e.SetCurrentPage(0);
  e.DeletePage();
  EXPECT_FLOAT_EQ(e.PosY(), 3.0f) << "a page without items: the top of the body";
}

TEST(Pages, SetCurrentPageClampsAndCheckPageRecovers) {
  doc::tDoc d;
  d.CheckPage();
  d.NewPage();
  struct Caso {
    int pedida, esperada;
  };
  // A page past the end clamps to the last page (1), and a negative one gives no current page
  // (-1).
  for (const Caso c : {Caso{5, 1}, Caso{0, 0}, Caso{-7, -1}}) {
    d.SetCurrentPage(c.pedida);
    EXPECT_EQ(d.CurrentPage(), c.esperada) << c.pedida;
  }
  // CheckPage makes page 0 current when pages exist but none is current, without adding a page.
  EXPECT_EQ(d.CheckPage(), 0) << "pages but none current: page 0 instead of a bad index";
  EXPECT_EQ(d.PageCount(), 2);
}

TEST(Pages, NewPageModes) {
  // Three pages, with a rectangle on each at top 1, 2 and 3. Page 0 is made current and turned to
  // landscape 29.7 x 21 with margin 2.5, indent 0.5 and the cursor at 15.
  auto Documento = [](doc::tNewPageMode modo) {
    auto d = std::make_unique<doc::tDoc>();
    for (int i = 0; i < 3; ++i) {
      if (i > 0) d->NewPage();
      d->AddRectangle(1.0f, 1.0f + i, 1.0f, 1.0f, tk::clNone);
    }
    d->SetCurrentPage(0);
    d->SetWidth(29.7f);
    d->SetHeight(21.0f);
    d->SetLeftMargin(2.5f);
    d->SetLeftIndent(0.5f);
    d->Page().PosY = 15.0f;
    d->NewPageMode = modo;
    return d;
  };
  {
    // Insert puts an empty page after the current one. The old page 1 shifts to index 2, where its
    // rectangle still has top 2.
    auto d = Documento(doc::tnpInsert);
    EXPECT_EQ(d->NewPage(), 1);
    EXPECT_EQ(d->PageCount(), 4);
    EXPECT_TRUE(d->Page().Items.empty());
    EXPECT_FLOAT_EQ(d->Pages[2]->Items[0]->Top, 2.0f) << "later pages move up";
    EXPECT_FLOAT_EQ(d->Width(), 29.7f) << "the new page takes the previous page's geometry";
    EXPECT_EQ(d->Orientation(), doc::poLandscape);
    EXPECT_FLOAT_EQ(d->LeftMargin(), 2.5f);
    EXPECT_FLOAT_EQ(d->PosX(), 3.0f) << "line start: margin + indent";
    EXPECT_FLOAT_EQ(d->PosY(), 3.0f) << "top of the body";
  }
  {
    // Overwrite reuses and clears the existing next page. Only at the last page is a page
    // appended.
    auto d = Documento(doc::tnpOverwrite);
    EXPECT_EQ(d->NewPage(), 1);
    EXPECT_EQ(d->PageCount(), 3);
    EXPECT_TRUE(d->Page().Items.empty()) << "the existing next page is cleared";
    d->SetCurrentPage(2);
    EXPECT_EQ(d->NewPage(), 3) << "past the last page a page is appended";
    EXPECT_EQ(d->PageCount(), 4);
  }
  {
    // Forbidden adds no page and moves the cursor back to the body top of the current page. Even
    // so, an empty document gets its page 0.
    auto d = Documento(doc::tnpForbidden);
    EXPECT_EQ(d->NewPage(), 0);
    EXPECT_EQ(d->PageCount(), 3);
    EXPECT_EQ(d->Page().Items.size(), 1u);
    EXPECT_FLOAT_EQ(d->PosY(), 3.0f) << "back to the top of the current page";
    doc::tDoc vacio;
    vacio.NewPageMode = doc::tnpForbidden;
    EXPECT_EQ(vacio.NewPage(), 0);
    EXPECT_EQ(vacio.PageCount(), 1) << "page 0 is still created";
  }
}

TEST(Items, AddItemReusesFreeSlotsAndAssignSkipsShapeData) {
  doc::tPage p(21.0f, 29.7f);
  p.AddItem(doc::itRectangle, 1, 1);
  doc::tItem& libre = p.Item(p.AddItem(doc::itBezier, 2, 2));
  libre.Bz1x = 4.0f;
  libre.Caption = "x";
  libre.FontSize = 20.0f;
  // Marking the item itNul frees its slot for reuse.
  libre.ItemType = doc::itNul;
  // AddItem reuses the first itNul slot rather than appending. It resets the common fields to
  // their defaults but leaves the Bezier fields as they were.
  const int i = p.AddItem(doc::itText, 5, 6);
  EXPECT_EQ(i, 1) << "the first free slot is reused";
  EXPECT_EQ(p.Items.size(), 2u);
  EXPECT_EQ(p.Item(1).ItemType, doc::itText);
  EXPECT_FLOAT_EQ(p.Item(1).Left, 5.0f);
  EXPECT_EQ(p.Item(1).Caption, "") << "reset to defaults";
  EXPECT_FLOAT_EQ(p.Item(1).FontSize, 9.0f);
  EXPECT_FLOAT_EQ(p.Item(1).Bz1x, 4.0f) << "Bezier fields are not among the defaults";

  doc::tItem poligono(doc::itPolygon, 1, 2);
  poligono.Points = {{0, 0}, {1, 1}};
  poligono.Closed = true;
  poligono.ArcR1 = 3.0f;
  poligono.Caption = "c";
  poligono.IsFooter = true;
  poligono.BNEtwinCount = 2;
  // Clone copies through Assign. The polygon points, Closed and the arc radii are not copied,
  // while captions, header and footer flags and BNEtwinCount are.
  const auto copia = poligono.Clone();
  EXPECT_EQ(copia->ItemType, doc::itPolygon);
  EXPECT_EQ(copia->Caption, "c");
  EXPECT_TRUE(copia->IsFooter);
  EXPECT_EQ(copia->BNEtwinCount, 2);
  EXPECT_TRUE(copia->Points.empty()) << "Assign skips the points";
  EXPECT_FALSE(copia->Closed);
  EXPECT_FLOAT_EQ(copia->ArcR1, 0.0f);
}

TEST(Builders, DrawingItemsUseTheCurrentSettings) {
  doc::tDoc d;
  d.PrintSettings.Color = 0x0000FF;
  d.PrintSettings.PenWidth = 0.03f;
  d.PrintSettings.PenStyle = doc::psDot;
  d.Page().PosX = 2.0f;
  d.Page().PosY = 4.0f;
  struct Caso {
    const char* que;
    std::function<int()> crea;
    doc::tItemType tipo;
    float l, t, w, h, pluma;
    int relleno;
  };
  // Line keeps its first point as Left/Top and the differences as Width/Height: 4 - 1 = 3 and 6 -
  // 2 = 4, or -1 and -2 going back. A width of 0 falls back to PenWidth. HorzLine and VertLine
  // start at the cursor (2, 4), and AddCircleCentred(5, 5, 2) puts the left edge at 5 - 2/2 = 4.
  const Caso casos[] = {
      {"Line, width 0", [&] { return d.Line(1, 2, 4, 6, 0); }, doc::itLine, 1, 2, 3, 4, 0.03f, tk::clNone},
      {"Line, width 0.05", [&] { return d.Line(1, 2, 0, 0, 0.05f); }, doc::itLine, 1, 2, -1, -2, 0.05f, tk::clNone},
      {"HorzLine", [&] { return d.HorzLine(5, 0); }, doc::itLine, 2, 4, 5, 0, 0.03f, tk::clNone},
      {"HorzLine, width 0.2", [&] { return d.HorzLine(5, 0.2f); }, doc::itLine, 2, 4, 5, 0, 0.2f, tk::clNone},
      {"VertLine", [&] { return d.VertLine(3); }, doc::itLine, 2, 4, 0, 3, 0.03f, tk::clNone},
      {"AddRectangle", [&] { return d.AddRectangle(1, 1, 2, 3, 0x00FF00); }, doc::itRectangle, 1, 1, 2, 3, 0.03f,
       0x00FF00},
      {"AddCircle", [&] { return d.AddCircle(1, 1, 2, tk::clNone); }, doc::itCircle, 1, 1, 2, 2, 0.03f, tk::clNone},
      {"AddCircleCentred", [&] { return d.AddCircleCentred(5, 5, 2, 0xFF0000); }, doc::itCircle, 4, 4, 2, 2, 0.03f,
       0xFF0000},
  };
  for (const Caso& c : casos) {
    const doc::tItem& it = d.Page().Item(c.crea());
    EXPECT_EQ(it.ItemType, c.tipo) << c.que;
    EXPECT_FLOAT_EQ(it.Left, c.l) << c.que;
    EXPECT_FLOAT_EQ(it.Top, c.t) << c.que;
    EXPECT_FLOAT_EQ(it.Width, c.w) << c.que;
    EXPECT_FLOAT_EQ(it.Height, c.h) << c.que;
    EXPECT_FLOAT_EQ(it.DrawWidth, c.pluma) << c.que;
    EXPECT_EQ(it.Color, 0x0000FF) << c.que;
    EXPECT_EQ(it.PenStyle, doc::psDot) << c.que;
    if (c.tipo != doc::itLine) {
      EXPECT_EQ(it.FillColor, c.relleno) << c.que;
    }
    // None of the builders moves the cursor.
    EXPECT_FLOAT_EQ(d.PosX(), 2.0f) << c.que << " must not move the cursor";
    EXPECT_FLOAT_EQ(d.PosY(), 4.0f) << c.que;
  }
  // AddArcDouble returns the new item by reference and keeps its geometry in the Arc fields. Left,
  // Width and Height stay at the item defaults 0, 1 and 1.
  const doc::tItem& arco = d.AddArcDouble(10, 11, 2, 3, 30, 90, 0x808080);
  EXPECT_EQ(arco.ItemType, doc::itArcDouble);
  EXPECT_FLOAT_EQ(arco.ArcCX, 10);
  EXPECT_FLOAT_EQ(arco.ArcCY, 11);
  EXPECT_FLOAT_EQ(arco.ArcR1, 2);
  EXPECT_FLOAT_EQ(arco.ArcR2, 3);
  EXPECT_FLOAT_EQ(arco.ArcStart, 30);
  EXPECT_FLOAT_EQ(arco.ArcEnd, 90);
  EXPECT_FLOAT_EQ(arco.Left, 0);
  EXPECT_FLOAT_EQ(arco.Width, 1);
  EXPECT_FLOAT_EQ(arco.Height, 1);
  EXPECT_EQ(arco.FillColor, 0x808080);
  EXPECT_EQ(&arco, d.Page().Items.back().get());
}

TEST(DocModel, ClearResetsTheState) {
  // Clear brings back the state of a new document (no pages, empty stacks and runs, default
  // settings) but keeps the title and CmPerPixel.
  doc::tDoc d("título");
  d.CheckPage();
  d.PushSettings();
  d.PrintSettings.Alignment = doc::tAlignment::Right;
  d.Zoom = 2.0f;
  d.NewPageMode = doc::tnpForbidden;
  d.FixedBody = false;
  d.InKeep = true;
  d.CmPerPixel = 0.5;
  d.PendingRuns.Add().Text = "x";
  d.Clear();
  EXPECT_EQ(d.PageCount(), 0);
  EXPECT_EQ(d.CurrentPage(), -1);
  EXPECT_TRUE(d.SettingsStack.empty());
  EXPECT_EQ(d.PrintSettings.Alignment, doc::tAlignment::Justified);
  EXPECT_FLOAT_EQ(d.Zoom, 1.0f);
  EXPECT_EQ(d.NewPageMode, doc::tnpInsert);
  EXPECT_TRUE(d.FixedBody);
  EXPECT_FALSE(d.InKeep);
  EXPECT_EQ(d.PendingRuns.Count(), 0);
  EXPECT_EQ(d.Title, "título") << "the title is kept";
  EXPECT_DOUBLE_EQ(d.CmPerPixel, 0.5) << "output fields are left alone";
}

}  // namespace
