/*
 * Tests the word model of the document layer: field tags turned into text by ValorCampo,
 * paragraphs and images written into a tDoc through WriteToDoc, Word export, and index errors of
 * the item list. Each layout test starts from a document in Liberation Mono 10 pt with its cursor
 * at (4, 7), so expected positions and widths are worked out from that font's design metrics.
 * Tests that lay out text skip when the font is not installed. The field tests share a fixture
 * that puts back the process format and the clock after each test.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/doc.h"
#include "document/doc_error.h"
#include "document/word_model.h"
#include "tests/support/test_support.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/process_format.h"

namespace {

// Liberation Mono design values (fonts-liberation2, hmtx and hhea, 2048 units per em): every
// glyph advances 1229, ascent 1705, descent 615.
constexpr double kCmPorPunto = 2.54 / 72;
double Em(double unidades, double puntos) { return unidades / 2048.0 * puntos * kCmPorPunto; }
const double kCar = Em(1229, 10);         // one character at 10 pt
// 2320/2048 × 10 ≈ 11.33 pt ≈ 0.3996 cm.
const double kAlto = Em(1705 + 615, 10);  // line height at 10 pt
constexpr double kTol = 2e-3;             // cm; measured widths follow the rasterised face

// Used first in each layout test, since every expected width and height rests on the metrics
// above.
#define REQUIERE_FUENTES() \
  if (!QFontDatabase::families().contains("Liberation Mono")) GTEST_SKIP() << "fonts-liberation2 is not installed"

// 2024-03-05 07:08:09: 45356 days after 1899-12-30 (Python's datetime.date subtraction) and
// 25689 s of 86400.
constexpr double kMomento = 45356 + 25689.0 / 86400.0;

// Runs f and returns the message of the doc::ErrorDoc it throws, or "(none)" when it returns
// normally; other exception types pass through to the test.
std::string Error(const std::function<void()>& f) {
  try {
    f();
  } catch (const doc::ErrorDoc& e) {
    return e.what();
  }
  return "(none)";
}

// Keeps the page's order. The pointers are owned by the document and stay valid only while d
// lives.
std::vector<const doc::tItem*> Items(doc::tDoc& d, int pagina, doc::tItemType tipo) {
  std::vector<const doc::tItem*> r;
  for (const auto& it : d.Pages[static_cast<std::size_t>(pagina)]->Items) {
    if (it->ItemType == tipo) r.push_back(it.get());
  }
  return r;
}

// A document in Liberation Mono 10 pt with its cursor at (4, 7).
std::unique_ptr<doc::tDoc> Documento() {
  auto d = std::make_unique<doc::tDoc>();
  d->SetFont("Liberation Mono", 10, 0);
  d->MoveTo(4.0f, 7.0f);
  return d;
}

// One run in Liberation Mono 10 pt; every paragraph setting keeps its default until the test sets
// it.
doc::tVDocParagraph Parrafo(const std::string& texto) {
  doc::tVDocParagraph p;
  doc::tTextElement& r = p.Runs.Add();
  r.Text = texto;
  r.FontFormat.FontName = "Liberation Mono";
  r.FontFormat.FontSize = 10;
  return p;
}

// A plain fill: only the pixel size matters to the tests that use it.
QImage Imagen(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(qRgb(30, 60, 90));
  return img;
}

// The tests change process-wide settings (the number and date format, the clock); saving the
// format in SetUp and restoring it, with an empty clock, in TearDown keeps them from reaching
// later tests.
class CamposYFormato : public ::testing::Test {
 protected:
  void SetUp() override { antes_ = tk::FormatoProceso(); }
  void TearDown() override {
    tk::FijaFormatoProceso(antes_);
    tk::FijaReloj({});
  }

 private:
  tk::TFormatoProceso antes_;
};

TEST_F(CamposYFormato, FieldTagsGiveTheirValues) {
  // The third and fourth values are the date and time separators, as the checks with '-' and '.'
  // at the end show.
  tk::FijaFormatoProceso({',', '.', '/', ':'});
  doc::tValoresCampo v;
  v.Momento = kMomento;
  v.Pagina = 7;
  v.Paginas = 12;
  v.PaginasSeccion = 123;
  v.UltimaPaginaSeccion = 15;
  struct Caso {
    const char* etiqueta;
    const char* esperado;
  };
  // Padding applies only for one to four zeros: "pag:0" already gives "7", five zeros or any other
  // text after the colon gives the plain number.
  const Caso casos[] = {
      {"pag:000", "007"},
      {"PAGS", "12"},      // the name in any case
      {"pag:0x", "7"},     // another format: the plain number
      {"pag:00000", "7"},  // five zeros is not one of the padding formats
      {"pag:", "7"},
      {"pag:0", "7"},
      {"Pags:0000", "0012"},
      {"pagsecc:00", "123"},  // wider than the padding: kept whole
      {"pagsecc:0000", "0123"},
      {"ultpagsecc:00", "15"},
      {"UltPagSecc:000", "015"},
      {"xyz", ""},
      {"", ""},
      {"pagina", ""},
      {" pag", ""},  // the name is not trimmed
      {"fecha", "05/03/2024"},
      {"FECHA:0000", "05/03/2024"},  // dates take no format
      {"hora", "07:08:09"},
      {"Hora:00", "07:08:09"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(doc::ValorCampo(c.etiqueta, v), c.esperado) << "tag '" << c.etiqueta << "'";
  }

  tk::FijaFormatoProceso({'.', ',', '-', '.'});
  EXPECT_EQ(doc::ValorCampo("fecha", v), "05-03-2024") << "the process's date separator";
  EXPECT_EQ(doc::ValorCampo("hora", v), "07.08.09") << "the process's time separator";
}

TEST_F(CamposYFormato, TheExportMomentComesFromTheClock) {
  tk::FijaFormatoProceso({',', '.', '/', ':'});
  tk::FijaReloj([] { return kMomento; });
  // Momento is left at its default, so the date and time come from the clock set just above.
  const doc::tValoresCampo v;
  EXPECT_EQ(doc::ValorCampo("fecha", v), "05/03/2024");
  EXPECT_EQ(doc::ValorCampo("hora", v), "07:08:09");
}

TEST(WordModel, ParagraphTakesItsPositionWhenNotNegative) {
  REQUIERE_FUENTES();
  // The cursor starts at (4, 7); the paragraph moves down 0.5 before and 0.3 after, and its
  // line starts at the left margin 1.6 plus the indent 1.0 whatever its X.
  struct Caso {
    float x, y;
    int pagina;
    double top;
  };
  // X never moves the line, which always starts at 2.6; a negative Y, even -0.01, keeps the
  // cursor's 7, so the top is 7 + 0.5 = 7.5. Y 28 is past the body, so the text goes to page 1 at
  // 3.0 + 0.5.
  const Caso casos[] = {
      {5, 10, 0, 10.5},         {-1, 10, 0, 10.5}, {5, -1, 0, 7.5},
      {-1, -1, 0, 7.5},         {0, 0, 0, 0.5},   // zero is a position
      {-0.01f, -0.01f, 0, 7.5}, {5, 28, 1, 3.5},  // below the body bottom 26.7: a new page, from its body top 3.0
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE("X " + std::to_string(c.x) + ", Y " + std::to_string(c.y));
    auto d = Documento();
    doc::tVDocParagraph p = Parrafo("abc");
    p.X = c.x;
    p.Y = c.y;
    p.Alignment = doc::tAlignment::Left;
    p.LeftIndent = 1.0f;
    p.SpaceBefore = 0.5f;
    p.SpaceAfter = 0.3f;
    p.WriteToDoc(*d);
    ASSERT_EQ(d->PageCount(), c.pagina + 1);
    const auto textos = Items(*d, c.pagina, doc::itText);
    ASSERT_EQ(textos.size(), 1u);
    EXPECT_EQ(textos[0]->Caption, "abc");
    EXPECT_NEAR(textos[0]->Top, c.top, 1e-4);
    EXPECT_NEAR(textos[0]->Left, 2.6, 1e-4);
    // For Y 10: 10.5 + 0.3996 + 0.3 ≈ 11.20.
    EXPECT_NEAR(d->PosY(), c.top + kAlto + 0.3, kTol) << "below the line, then the space after";
  }
}

TEST(WordModel, ParagraphAppliesAlignmentIndentsAndLineSpacing) {
  REQUIERE_FUENTES();
  // Page 21 cm, margins 1.6: with indents 1.0 and 2.0 the line runs from 2.6 to 17.4.
  struct Caso {
    doc::tAlignment alineacion;
    double left;
    const char* que;
  };
  // Right: 17.4 − 4 × 0.2117 ≈ 16.553. Centre: the middle of 2.6 and 17.4 is 10.0, minus half of
  // four characters.
  const Caso casos[] = {
      {doc::tAlignment::Left, 2.6, "left"},
      {doc::tAlignment::LeftKeepX, 2.6, "0 reads as left"},
      {doc::tAlignment::Right, 17.4 - 4 * kCar, "right: ends at 17.4"},
      {doc::tAlignment::Centre, 10.0 - 2 * kCar, "centre: centred on 10.0"},
      {doc::tAlignment::Justified, 2.6, "justified: a last line keeps its natural width"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    auto d = Documento();
    doc::tVDocParagraph p = Parrafo("abcd");
    p.Alignment = c.alineacion;
    p.LeftIndent = 1.0f;
    p.RightIndent = 2.0f;
    p.LineSpacing = 1.5f;
    p.WriteToDoc(*d);
    const auto textos = Items(*d, 0, doc::itText);
    ASSERT_EQ(textos.size(), 1u);
    EXPECT_NEAR(textos[0]->Left, c.left, kTol);
    EXPECT_NEAR(textos[0]->Width, 4 * kCar, kTol);
    EXPECT_EQ(d->PendingRuns.Count(), 0) << "the paragraph is placed whole";
    EXPECT_EQ(d->PrintSettings.Alignment, c.alineacion);
    EXPECT_FLOAT_EQ(d->LeftIndent(), 1.0f);
    EXPECT_FLOAT_EQ(d->RightIndent(), 2.0f);
    EXPECT_FLOAT_EQ(d->PrintSettings.LineSpacing, 1.5f);
    // 1.5 × 0.3996 ≈ 0.5995 cm.
    EXPECT_NEAR(d->LineHeight(), 1.5 * kAlto, kTol) << "later new lines use the spacing";
  }
}

TEST(WordModel, ParagraphsInARowDoNotOverlap) {
  REQUIERE_FUENTES();
  // A right indent leaves room for 10.5 characters: "aaaa bbbb cccc" takes two lines.
  struct Caso {
    const char* texto;
    int lineas;
    doc::tAlignment alineacion;
  };
  const Caso casos[] = {
      {"uno", 1, doc::tAlignment::Left},
      {"uno", 1, doc::tAlignment::Justified},
      {"aaaa bbbb cccc", 2, doc::tAlignment::Left},
      {"aaaa bbbb cccc", 2, doc::tAlignment::Justified},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.texto) + ", alignment " + std::to_string(static_cast<int>(c.alineacion)));
    auto d = Documento();
    doc::tVDocParagraph primero = Parrafo(c.texto);
    primero.Alignment = c.alineacion;
    // The body is 21 − 2 × 1.6 = 17.8 cm wide, so this indent leaves 10.5 × 0.2117 ≈ 2.22 cm:
    // "uno" fits, the 14 characters of "aaaa bbbb cccc" do not.
    primero.RightIndent = static_cast<float>(17.8 - 10.5 * kCar);
    primero.SpaceAfter = 0.2f;
    doc::tVDocParagraph segundo = Parrafo("dos");
    segundo.Alignment = c.alineacion;
    segundo.RightIndent = primero.RightIndent;
    segundo.SpaceBefore = 0.3f;
    primero.WriteToDoc(*d);
    segundo.WriteToDoc(*d);
    const auto textos = Items(*d, 0, doc::itText);
    ASSERT_FALSE(textos.empty());
    EXPECT_NEAR(textos.front()->Top, 7.0, 1e-4);
    EXPECT_EQ(textos.back()->Caption, "dos");
    EXPECT_NEAR(textos.back()->Top, 7.0 + c.lineas * kAlto + 0.2 + 0.3, kTol);
    EXPECT_NEAR(textos.back()->Left, 1.6, 1e-4);
  }
}

TEST(WordModel, WritingLeavesTheModelAsItWas) {
  REQUIERE_FUENTES();
  // Two runs of one format: the layout would merge them into one.
  doc::tVDocParagraph p = Parrafo("ab");
  // AddCopy keeps run 0's format, so the two runs differ only in text.
  p.Runs.AddCopy(p.Runs.GetItem(0)).Text = "cd";
  p.Alignment = doc::tAlignment::Left;
  // Written twice from the same paragraph: a merge done on the model itself would show on the
  // second write or in the run count checked below.
  for (int vez = 0; vez < 2; ++vez) {
    auto d = Documento();
    p.WriteToDoc(*d);
    const auto textos = Items(*d, 0, doc::itText);
    ASSERT_EQ(textos.size(), 1u) << "write " << vez;
    EXPECT_EQ(textos[0]->Caption, "abcd") << "write " << vez;
  }
  ASSERT_EQ(p.Runs.Count(), 2);
  EXPECT_EQ(p.Runs.GetItem(1).Text, "cd");
}

// "Pág. " [pag:00] " de " [pags]: the tags in blue, so the layout keeps each run its own
// item. Liberation Mono advances every character kCar, so a run starts at the left margin
// 1.6 plus the characters before it.
doc::tVDocParagraph ParrafoConCampos() {
  doc::tVDocParagraph p;
  p.Alignment = doc::tAlignment::Left;
  // "Pág. " counts as five characters: the accented letter is two bytes in UTF-8 but advances one
  // character.
  for (const char* texto : {"Pág. ", "pag:00", " de ", "pags"}) {
    doc::tTextElement& r = p.Runs.Add();
    r.Text = texto;
    r.FontFormat.FontName = "Liberation Mono";
    r.FontFormat.FontSize = 10;
    // Only the two tag runs start with 'p'; the captions keep the tag text as written.
    if (texto[0] == 'p') r.FontFormat.Color = 0xFF0000;
  }
  return p;
}

TEST(WordModel, FieldsAfterAnEdit) {
  REQUIERE_FUENTES();
  struct Pieza {
    const char* texto;
    int caracteresAntes;
  };
  struct Caso {
    const char* que;
    std::function<void(doc::tTextMultiFormat&)> edicion;
    std::vector<Pieza> piezas;
  };
  // Each expected left is 1.6 plus the characters of the runs before it, e.g. " de " after "Pág. "
  // and "pag:00" starts at 1.6 + 11 × 0.2117.
  const Caso casos[] = {
      {"unedited", [](doc::tTextMultiFormat&) {},
       {{"Pág. ", 0}, {"pag:00", 5}, {" de ", 11}, {"pags", 15}}},
      {"the text before the first tag made longer",
       [](doc::tTextMultiFormat& r) { r.GetItem(0).Text = "Página "; },
       {{"Página ", 0}, {"pag:00", 7}, {" de ", 13}, {"pags", 17}}},
      {"the text between the tags shortened",
       [](doc::tTextMultiFormat& r) { r.GetItem(2).Text = "/"; },
       {{"Pág. ", 0}, {"pag:00", 5}, {"/", 11}, {"pags", 12}}},
      {"a run inserted before the first tag",
       [](doc::tTextMultiFormat& r) {
         auto nuevo = std::make_unique<doc::tTextElement>(r.GetItem(0));
         nuevo->Text = "n.º ";
         // Green differs from both neighbours, so the inserted run stays an item of its own.
         nuevo->FontFormat.Color = 0x00FF00;
         r.Runs.insert(r.Runs.begin() + 1, std::move(nuevo));
       },
       {{"Pág. ", 0}, {"n.º ", 5}, {"pag:00", 9}, {" de ", 15}, {"pags", 19}}},
      {"the first tag and the text after it deleted",
       [](doc::tTextMultiFormat& r) {
         r.DeleteItem(1);
         // After the first deletion the text " de " has moved to index 1, so the same index
         // removes it.
         r.DeleteItem(1);
       },
       {{"Pág. ", 0}, {"pags", 5}}},
      {"the text between the tags deleted: the two tags merge",
       [](doc::tTextMultiFormat& r) { r.DeleteItem(2); },
       {{"Pág. ", 0}, {"pag:00pags", 5}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    doc::tVDocParagraph p = ParrafoConCampos();
    c.edicion(p.Runs);
    auto d = Documento();
    p.WriteToDoc(*d);
    const auto textos = Items(*d, 0, doc::itText);
    ASSERT_EQ(textos.size(), c.piezas.size());
    for (std::size_t i = 0; i < textos.size(); ++i) {
      EXPECT_EQ(textos[i]->Caption, c.piezas[i].texto) << "item " << i;
      EXPECT_NEAR(textos[i]->Left, 1.6 + c.piezas[i].caracteresAntes * kCar, kTol) << c.piezas[i].texto;
      EXPECT_NEAR(textos[i]->Top, 7.0, 1e-4) << c.piezas[i].texto;
    }
  }
}

TEST(WordModel, ImageIsPlacedAtTheCursorWithItsSize) {
  // The cursor starts at (4, 7); a 30 x 10 pixel picture.
  struct Caso {
    float x, y, w, h;
    double left, top, ancho, alto;
  };
  // A negative X or Y keeps that cursor coordinate; zero is placed as given. With width 3 and no
  // height the 30 × 10 ratio gives 3 × 10 / 30 = 1; with no size, 30 / 150 = 0.2 and 10 / 150 ≈
  // 0.0667.
  const Caso casos[] = {
      {5, 10, 3, 2, 5, 10, 3, 2},
      {-1, 10, 3, 2, 4, 10, 3, 2},
      {5, -1, 3, 2, 5, 7, 3, 2},
      {-1, -1, 3, 2, 4, 7, 3, 2},
      {0, 0, 3, 2, 0, 0, 3, 2},
      {-1, -1, 3, 0, 4, 7, 3, 1},             // height from the width by the aspect ratio
      {-1, -1, 0, 0, 4, 7, 0.2, 10.0 / 150},  // no size: pixels / 150
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE("X " + std::to_string(c.x) + ", Y " + std::to_string(c.y) + ", " + std::to_string(c.w) + " x " +
                 std::to_string(c.h));
    auto d = Documento();
    doc::tVDocImage img;
    img.Picture = Imagen(30, 10);
    img.X = c.x;
    img.Y = c.y;
    img.Width = c.w;
    img.Height = c.h;
    img.WriteToDoc(*d);
    const auto imagenes = Items(*d, 0, doc::itImage);
    ASSERT_EQ(imagenes.size(), 1u);
    EXPECT_NEAR(imagenes[0]->Left, c.left, 1e-5);
    EXPECT_NEAR(imagenes[0]->Top, c.top, 1e-5);
    EXPECT_NEAR(imagenes[0]->Width, c.ancho, 1e-5);
    EXPECT_NEAR(imagenes[0]->Height, c.alto, 1e-5);
    // The cached bitmap keeps the picture's pixel size whatever size it is placed at.
    const QImage& guardada = d->ImgCache.Items[static_cast<std::size_t>(imagenes[0]->ImgCacheNdx)].Bitmap;
    EXPECT_EQ(guardada.size(), QSize(30, 10));
    EXPECT_NEAR(d->PosX(), c.left, 1e-5) << "the cursor stays where the picture starts";
    EXPECT_NEAR(d->PosY(), c.top, 1e-5);
  }

  auto d = Documento();
  doc::tVDocImage vacia;
  vacia.X = 5;
  vacia.WriteToDoc(*d);
  EXPECT_TRUE(Items(*d, 0, doc::itImage).empty()) << "no picture, no item";
}

TEST(WordModel, ExportToWordReportsThatWordIsNotAvailable) {
  const std::filesystem::path destino = prueba::CarpetaNueva("word") / "informe.doc";
  doc::tVDocModel modelo;
  doc::tVDocSection& s = modelo.Sections.emplace_back();
  s.Body.Add(std::make_unique<doc::tVDocParagraph>(Parrafo("texto")));
  // Checked with a real path and with an empty name: both report one info box whose text starts
  // with the prefix and gives a reason.
  for (const std::string& fichero : {destino.string(), std::string()}) {
    SCOPED_TRACE("file '" + fichero + "'");
    prueba::Mensajes().Limpia();
    EXPECT_FALSE(doc::ExportToWord(modelo, fichero));
    const auto& m = prueba::Mensajes().mensajes;
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].tipo, "info");
    EXPECT_EQ(m[0].titulo, "Info");
    const std::string prefijo = "Error al generar el doc: ";
    EXPECT_EQ(m[0].texto.substr(0, prefijo.size()), prefijo);
    EXPECT_GT(m[0].texto.size(), prefijo.size()) << "a reason follows";
  }
  // The failed export leaves no file at the destination.
  EXPECT_FALSE(std::filesystem::exists(destino));
}

TEST(WordModel, ItemListIndexOutOfRangeRaises) {
  doc::tVDocItemList lista;
  // On an empty list index 0 is already out of range; the message carries the index asked for.
  EXPECT_EQ(Error([&] { lista.GetItem(0); }), "Índice fuera de rango (0) en tVDocItemList.GetItem");
  doc::tVDocParagraph& p = lista.Add(std::make_unique<doc::tVDocParagraph>());
  doc::tVDocImage& i = lista.Add(std::make_unique<doc::tVDocImage>());
  struct Caso {
    int n;
    const char* esperado;
  };
  const Caso casos[] = {
      {-1, "Índice fuera de rango (-1) en tVDocItemList.GetItem"},
      {2, "Índice fuera de rango (2) en tVDocItemList.GetItem"},
      {1000, "Índice fuera de rango (1000) en tVDocItemList.GetItem"},
  };
  for (const Caso& c : casos) EXPECT_EQ(Error([&] { lista.GetItem(c.n); }), c.esperado) << c.n;
  // Valid indices give back the very objects Add returned, in the order added.
  EXPECT_EQ(&lista.GetItem(0), &p);
  EXPECT_EQ(&lista.GetItem(1), &i);
  lista.Clear();
  EXPECT_EQ(lista.Count(), 0);
}

}  // namespace
