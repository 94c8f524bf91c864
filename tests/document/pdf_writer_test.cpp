/*
 * Tests for the PDF writer. They check how UTF-8 converts to Windows-1252, string widths in the
 * core fonts and in the Liberation fonts, the calls it must refuse, A4 page sizes, text, drawing
 * in millimetres from the top-left corner, pictures with transparency and shared picture objects,
 * and the fallback when a font file cannot be read. Most tests save a file into a fresh folder and
 * read it back through the prueba helpers: document info, extracted text, the font table, the
 * image list, or a page rendered at 72 dpi and checked with pixel probes. Tests that need Poppler
 * or the Liberation files skip when these are absent. The PdfUnicode fixture resets the font
 * folders after each of its tests, so a folder set by one test does not affect the next.
 */
#include "document/pdf_writer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/doc_error.h"
#include "tests/document/pixel_probes.h"
#include "tests/document/poppler_tools.h"
#include "tests/support/test_support.h"
#include "toolkit/core/utf8.h"

namespace {

using doc::PdfPaint;
using doc::PdfWriter;
using prueba::CompruebaSondas;
using prueba::Contiene;
using prueba::Milimetros;
using prueba::Parecido;

// Writes each byte as two uppercase hex digits and a space, so a failed comparison shows every
// byte code, even unprintable ones. The buffer of 4 holds the two digits, the space and the
// terminating NUL; an empty string gives an empty result.
std::string Hex(const std::string& s) {
  std::string r;
  char b[4];
  for (unsigned char c : s) {
    std::snprintf(b, sizeof b, "%02X ", c);
    r += b;
  }
  return r;
}

TEST(Utf8ACp1252, LatinOneAndTheHighSignsKeepTheirCodesTheRestIsAQuestionMark) {
  // Codes from the Windows-1252 table of the Unicode consortium (MAPPINGS/VENDORS/MICSFT/WINDOWS/CP1252.TXT).
  struct Caso {
    std::string texto, esperado;
  };
  // clang-format off
  const Caso casos[] = {
      {"Posición ñandú", "Posici\xF3n \xF1" "and\xFA"},
      {"ÀÿÆß°º", "\xC0\xFF\xC6\xDF\xB0\xBA"},
      {"€‚ƒ„…†‡ˆ‰Š‹ŒŽ", "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E"},
      {"‘’“”•–—˜™š›œžŸ", "\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F"},
      {"\xC2\xA0", "\xA0"},                 // no-break space
      {"日本", "??"},                        // outside the code page
      {"\xC2\x81", "?"},                    // a C1 control: 0x81 is unused in Windows-1252
      {"a\xFF" "b", "a?b"},                 // a byte that is not UTF-8
      {"\xC3", "?"},                        // a truncated character
      {"ASCII 0-9 ~", "ASCII 0-9 ~"},
      {"", ""},
  };
  // clang-format on
  for (const Caso& c : casos) {
    // The comparison is done on the hex forms rather than the raw bytes, because bytes above 0x7F
    // and C1 codes would print unreadably in a failure message.
    EXPECT_EQ(Hex(doc::Utf8ACp1252(c.texto)), Hex(c.esperado)) << "input \"" << c.texto << "\"";
  }
}

TEST(PdfWriter, StringWidthsFollowTheCoreFontMetrics) {
  // Widths from Adobe's Core 14 AFM files (units of 1/1000 em), converted to mm at the size.
  struct Caso {
    const char* familia;
    const char* estilo;
    double puntos;
    std::string texto;
    double milesimas;
  };
  const Caso casos[] = {
      {"Helvetica", "", 10, "W", 944},
      {"helvetica", "B", 10, "A", 722},
      {"HELVETICA", "I", 12, "é", 556},
      {"helvetica", "BI", 8, "€", 556},
      {"times", "", 10, "W", 944},
      {"Times", "B", 10, "W", 1000},
      {"courier", "", 12, "abc", 3 * 600},
      {"courier", "BI", 12, "ñ!", 2 * 600},
      {"helvetica", "", 10, "", 0},
      {"helvetica", "", 10, "Posición", 667 + 556 + 500 + 222 + 500 + 222 + 556 + 556},
  };
  PdfWriter w;
  for (const Caso& c : casos) {
    w.SetFont(c.familia, c.estilo, c.puntos);
    // Thousandths of an em times the size give points, and 25.4 / 72 turns points into mm. For
    // example, Helvetica "W" at 10 pt is 944 × 10 / 1000 = 9.44 pt, which is about 3.3302 mm. The
    // family names appear in three letter cases, so the lookup must ignore case.
    const double esperado = c.milesimas * c.puntos / 1000 * 25.4 / 72;
    EXPECT_NEAR(w.GetStringWidth(c.texto), esperado, 1e-6)
        << c.familia << " '" << c.estilo << "' " << c.puntos << " pt \"" << c.texto << "\"";
  }
}

TEST(PdfWriter, RefusesWhatItCannotWrite) {
  struct Caso {
    const char* que;
    std::function<void(PdfWriter&)> llamada;
  };
  const Caso casos[] = {
      {"a family outside the core fonts", [](PdfWriter& w) { w.SetFont("Liberation Sans", "", 10); }},
      {"size 0", [](PdfWriter& w) { w.SetFont("helvetica", "", 0); }},
      {"size above 600", [](PdfWriter& w) { w.SetFont("helvetica", "", 601); }},
      {"a width without a font", [](PdfWriter& w) { w.GetStringWidth("x"); }},
      {"a line before any page", [](PdfWriter& w) { w.Line(0, 0, 10, 10); }},
      {"text before any page",
       [](PdfWriter& w) {
         w.SetFont("helvetica", "", 10);
         w.Text(10, 10, "x");
       }},
  };
  for (const Caso& c : casos) {
    // A fresh writer for each case, so that a font or page set by an earlier case cannot hide a
    // refusal.
    PdfWriter w;
    EXPECT_THROW(c.llamada(w), doc::ErrorDoc) << c.que;
  }
}

TEST(PdfWriter, PagesAreA4InMillimetresInBothOrientations) {
  REQUIERE_POPPLER();
  const std::filesystem::path pdf = prueba::CarpetaNueva("pdf") / "paginas.pdf";
  PdfWriter w;
  // Before any page is added, the page size already reads as portrait A4.
  EXPECT_DOUBLE_EQ(w.GetPageWidth(), 210);
  EXPECT_DOUBLE_EQ(w.GetPageHeight(), 297);
  struct Caso {
    bool apaisada;
    double ancho, alto;
    const char* pdfinfo;  // ISO 216 A4 in points, as libharu writes it
  };
  const Caso casos[] = {{false, 210, 297, "595.276 x 841.89"},
                        {true, 297, 210, "841.89 x 595.276"},
                        {false, 210, 297, "595.276 x 841.89"}};
  // After the landscape page, the third case goes back to portrait. This shows that orientation is
  // chosen for each page and does not carry over to the next.
  for (const Caso& c : casos) {
    w.AddPage(c.apaisada);
    EXPECT_DOUBLE_EQ(w.GetPageWidth(), c.ancho) << (c.apaisada ? "landscape" : "portrait");
    EXPECT_DOUBLE_EQ(w.GetPageHeight(), c.alto) << (c.apaisada ? "landscape" : "portrait");
  }
  w.SetTitle("Informe de Ñandú");
  w.SaveToFile(pdf.string());
  const std::string info = prueba::InfoPdf(pdf);
  // 210 mm is 210 / 25.4 × 72 ≈ 595.276 pt and 297 mm is ≈ 841.89 pt, which are the sizes expected
  // on each page line.
  EXPECT_TRUE(Contiene(info, "Pages: +3\n")) << info;
  EXPECT_TRUE(Contiene(info, "Title: +Informe de Ñandú\n")) << info;
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const std::string linea = "Page +" + std::to_string(i + 1) + " size: +" + casos[i].pdfinfo + " pts";
    EXPECT_TRUE(Contiene(info, linea)) << "page " << i + 1 << " expected \"" << linea << "\" in\n" << info;
  }
}

TEST(PdfWriter, ADocumentWithoutPagesGetsABlankOne) {
  REQUIERE_POPPLER();
  const std::filesystem::path pdf = prueba::CarpetaNueva("pdf") / "vacio.pdf";
  PdfWriter w;
  // No AddPage call is made before saving; the file must still hold one page.
  w.SaveToFile(pdf.string());
  const std::string info = prueba::InfoPdf(pdf);
  EXPECT_TRUE(Contiene(info, "Pages: +1\n")) << info;
}

TEST(PdfWriter, TextKeepsItsAccentsInTheCoreFonts) {
  REQUIERE_POPPLER();
  const std::filesystem::path pdf = prueba::CarpetaNueva("pdf") / "texto.pdf";
  struct Caso {
    const char* familia;
    const char* estilo;
    std::string texto;
    const char* fuente;
  };
  // These texts mix accented Latin letters with Windows-1252 signs above 0x7F, such as curly
  // quotes, the en dash, the euro sign and Œ. All of them should stay in the non-embedded core
  // font with WinAnsi encoding. The font column also shows how styles map: "I" on courier gives
  // Courier-Oblique.
  const Caso casos[] = {
      {"helvetica", "", "Posición ñandú", "Helvetica"},
      {"times", "B", "“Cita” – 5 € …", "Times-Bold"},
      {"courier", "I", "Œuvre Ÿ ß", "Courier-Oblique"},
      {"helvetica", "BI", "Año 1º ½ © ±", "Helvetica-BoldOblique"},
  };
  PdfWriter w;
  w.AddPage(false);
  double y = 20;
  for (const Caso& c : casos) {
    w.SetFont(c.familia, c.estilo, 12);
    w.Text(20, y, c.texto);
    y += 10;
  }
  w.SaveToFile(pdf.string());
  const std::string texto = prueba::TextoPdf(pdf);
  const std::string fuentes = prueba::FuentesPdf(pdf);
  for (const Caso& c : casos) {
    EXPECT_NE(texto.find(c.texto), std::string::npos) << "\"" << c.texto << "\" in\n" << texto;
    EXPECT_TRUE(Contiene(fuentes, std::string(c.fuente) + " +Type 1 +WinAnsi +no ")) << c.fuente << " not embedded in\n"
                                                                                     << fuentes;
  }
}

TEST(PdfWriter, DrawsInMillimetresFromTheTopLeftCorner) {
  REQUIERE_POPPLER();
  const std::filesystem::path pdf = prueba::CarpetaNueva("pdf") / "dibujo.pdf";
  const QRgb blanco = qRgb(255, 255, 255), rojo = qRgb(255, 0, 0), azul = qRgb(0, 0, 255), verde = qRgb(0, 128, 0),
             negro = qRgb(0, 0, 0);
  PdfWriter w;
  w.AddPage(false);
  w.SetFillColor(255, 0, 0);
  // The rectangle spans y 20–30 mm. The probe at 25 must be red and the one at 15 white, which
  // shows that y is measured down from the top edge.
  w.Rect(10, 20, 30, 10, PdfPaint::Fill);
  w.SetFillColor(0, 0, 255);
  // The rectangle spans y 270–280 mm, near the bottom of the 297 mm page.
  w.Rect(10, 270, 30, 10, PdfPaint::Fill);
  // Text in its own colour leaves the fill colour as it was.
  w.SetTextColor(0, 128, 0);
  w.SetFont("helvetica", "B", 40);
  w.Text(60, 40, "M");
  // No fill colour is set after the text, so this square at x 100–120 mm must still come out blue
  // (probe at 110, 30).
  w.Rect(100, 20, 20, 20, PdfPaint::Fill);
  // 5 mm line: 14 pixels at 72 dpi.
  w.SetDrawColor(0, 0, 0);
  w.SetLineWidth(5);
  // At 72 dpi, y = 60 mm is pixel row ≈ 170, and the 5 mm width is ≈ 14.2 pixel rows. The
  // thickness check reads column 150 px (≈ 52.9 mm), which lies inside the line's span of 10–100
  // mm.
  w.Line(10, 60, 100, 60);
  // A filled circle with an outline of 1 mm.
  w.SetLineWidth(1);
  w.SetFillColor(255, 0, 0);
  // The radius is 15 mm, so the top of the circle is at y = 45 mm. The probe at 45.3 falls on the
  // 1 mm outline, and the probe at 40 falls outside it.
  w.Circle(150, 60, 15, PdfPaint::DrawFill);
  // Dashes 4 mm on, 4 mm off from x = 20.
  w.SetDash({4, 4});
  // Dashes run on from x = 20 to 24 mm, off to 28 and on again to 32. The probes at 22, 26 and 30
  // check these in turn.
  w.Line(20, 100, 60, 100);
  // An empty pattern goes back to solid lines, so the point at x = 26 on the next line, which is a
  // gap in the dashed one, must be black.
  w.SetDash({});
  w.Line(20, 110, 60, 110);
  // A closed outline without fill.
  w.Polygon({{20, 130}, {60, 130}, {60, 160}, {20, 160}}, PdfPaint::Draw);
  w.SaveToFile(pdf.string());

  constexpr int kPpp = 72;
  // At 72 dpi one pixel is one point, so a point in mm maps to mm × 72 / 25.4 pixels, truncated.
  // For example, 25 mm gives 70.87, which becomes pixel 70.
  const QImage pagina = prueba::PaginaPdf(pdf, 1, kPpp);
  // pdftoppm rounds A4's 595.3 x 841.9 points up.
  ASSERT_NEAR(pagina.width(), 595.3, 1);
  ASSERT_NEAR(pagina.height(), 841.9, 1);
  CompruebaSondas(pagina, Milimetros(kPpp),
                  {{25, 25, rojo, "rectangle near the top"},
                   {25, 15, blanco, "above it"},
                   {25, 275, azul, "rectangle near the bottom"},
                   {110, 30, azul, "fill after text"},
                   {55, 60, negro, "5 mm line"},
                   {150, 60, rojo, "circle inside"},
                   {150, 45.3, negro, "circle outline"},
                   {150, 40, blanco, "outside the circle"},
                   {22, 100, negro, "first dash"},
                   {26, 100, blanco, "first gap"},
                   {30, 100, negro, "second dash"},
                   {26, 110, negro, "solid again"},
                   {20, 145, negro, "polygon left side"},
                   {40, 145, blanco, "polygon inside"}});
  // Thickness of the 5 mm line in pixel rows.
  EXPECT_NEAR(prueba::FilasOscuras(pagina, 150, 140, 200), 5 * kPpp / 25.4, 1.0) << "rows of the 5 mm line";
  // The green text is there.
  bool verdeVisto = false;
  // The search window, x 170–214 and y 90–114 px, covers about x 60–75.8 mm and y 31.8–40.6 mm:
  // just right of and above the text's anchor at (60, 40). The loops stop at the first pixel close
  // to green.
  for (int y = 90; y < 115 && !verdeVisto; ++y) {
    for (int x = 170; x < 215 && !verdeVisto; ++x) verdeVisto = Parecido(pagina.pixel(x, y), verde);
  }
  EXPECT_TRUE(verdeVisto) << "green M near (60, 40) mm";
}

TEST(PdfWriter, PicturesKeepTheirTransparency) {
  REQUIERE_POPPLER();
  const std::filesystem::path carpeta = prueba::CarpetaNueva("pdf");
  const std::filesystem::path pdf = carpeta / "imagen.pdf";
  // Left third opaque red, middle third red at alpha 128, right third transparent.
  QImage imagen(30, 10, QImage::Format_ARGB32);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 30; ++x)
      imagen.setPixel(x, y, x < 10 ? qRgba(255, 0, 0, 255) : x < 20 ? qRgba(255, 0, 0, 128) : 0);
  }
  QImage jpeg(40, 40, QImage::Format_RGB32);
  jpeg.fill(qRgb(0, 160, 0));
  const std::filesystem::path ficheroJpeg = carpeta / "verde.jpg";
  ASSERT_TRUE(jpeg.save(prueba::Q(ficheroJpeg), "JPEG"));
  QImage png(40, 40, QImage::Format_ARGB32);
  png.fill(qRgba(0, 0, 160, 255));
  const std::filesystem::path ficheroPng = carpeta / "azul.png";
  ASSERT_TRUE(png.save(prueba::Q(ficheroPng), "PNG"));

  PdfWriter w;
  w.AddPage(false);
  w.Image(imagen, 20, 20, 90, 30);  // over white
  w.SetFillColor(0, 0, 255);
  w.Rect(20, 70, 90, 30, PdfPaint::Fill);
  // Alpha 128 over blue gives red 255 × 128 / 255 = 128 and blue 255 × 127 / 255 = 127. These
  // match the probe's (127, 0, 128) within the tolerance.
  w.Image(imagen, 20, 70, 90, 30);  // over blue
  EXPECT_TRUE(w.ImageFile(ficheroJpeg.string(), 20, 120, 30, 30));
  EXPECT_TRUE(w.ImageFile(ficheroPng.string(), 60, 120, 30, 30));
  // A missing file returns false and draws nothing, so the probe at (115, 135) mm must stay white.
  EXPECT_FALSE(w.ImageFile((carpeta / "falta.png").string(), 100, 120, 30, 30));
  w.SaveToFile(pdf.string());

  constexpr int kPpp = 72;
  const QImage pagina = prueba::PaginaPdf(pdf, 1, kPpp);
  CompruebaSondas(pagina, Milimetros(kPpp),
                  {{35, 35, qRgb(255, 0, 0), "opaque over white"},
                   {65, 35, qRgb(255, 127, 127), "half over white"},
                   {95, 35, qRgb(255, 255, 255), "transparent over white"},
                   {35, 85, qRgb(255, 0, 0), "opaque over blue"},
                   {65, 85, qRgb(127, 0, 128), "half over blue"},
                   {95, 85, qRgb(0, 0, 255), "transparent over blue"},
                   {35, 135, qRgb(0, 160, 0), "JPEG file"},
                   {75, 135, qRgb(0, 0, 160), "PNG file"},
                   {115, 135, qRgb(255, 255, 255), "missing file"}});
}

// Distinct objects among the rows of one type ("image" or "smask") of pdfimages.
int ObjetosDistintos(const std::vector<prueba::ImagenPdf>& filas, const std::string& tipo) {
  // Keeps the object numbers already seen and adds a row's object only when the number is new. The
  // result is how many separate objects were written, however many times each one is placed.
  std::vector<int> objetos;
  for (const prueba::ImagenPdf& f : filas) {
    if (f.tipo == tipo && std::find(objetos.begin(), objetos.end(), f.objeto) == objetos.end())
      objetos.push_back(f.objeto);
  }
  return static_cast<int>(objetos.size());
}

int Filas(const std::vector<prueba::ImagenPdf>& filas, const std::string& tipo) {
  // Counts every row of the type. Each placement gives one row, even when two placements share an
  // object.
  return static_cast<int>(std::count_if(filas.begin(), filas.end(), [&](const auto& f) { return f.tipo == tipo; }));
}

QImage Relleno(int ancho, int alto, QImage::Format formato, QRgb color) {
  QImage r(ancho, alto, formato);
  // QColor::fromRgba keeps the alpha of `color`, so a fill with qRgba carries its transparency
  // into formats that have an alpha channel.
  r.fill(QColor::fromRgba(color));
  return r;
}

TEST(PdfWriter, EachDistinctPictureIsEmbeddedOnce) {
  REQUIERE_POPPLER();
  const std::filesystem::path carpeta = prueba::CarpetaNueva("pdf");
  const QImage rojo = Relleno(12, 8, QImage::Format_ARGB32, qRgb(200, 0, 0));
  QImage unPixel = rojo.copy();
  // Only the blue channel of one pixel changes, by 1. Even this small difference must give a
  // second picture object.
  unPixel.setPixel(5, 5, qRgb(200, 0, 1));
  QImage medioAlfa = rojo.copy();
  // The colours are the same but one pixel's alpha is 128. That gives a second picture, and only
  // this one needs a soft mask, so the masks expected number 1.
  medioAlfa.setPixel(5, 5, qRgba(200, 0, 0, 128));
  struct Caso {
    const char* que;
    QImage a, b;
    int imagenes, mascaras;
  };
  const Caso casos[] = {
      {"the same picture twice", rojo, rojo, 1, 0},
      {"a copy with the same pixels", rojo, rojo.copy(), 1, 0},
      {"the same pixels without alpha", rojo, rojo.convertToFormat(QImage::Format_RGB32), 1, 0},
      {"the same pixels premultiplied", rojo, rojo.convertToFormat(QImage::Format_ARGB32_Premultiplied), 1, 0},
      {"one pixel of another colour", rojo, unPixel, 2, 0},
      {"the same colour in another shape", rojo, Relleno(8, 12, QImage::Format_ARGB32, qRgb(200, 0, 0)), 2, 0},
      {"the same colours, one pixel half transparent", rojo, medioAlfa, 2, 1},
      {"a transparent picture and its copy", medioAlfa, medioAlfa.copy(), 1, 1},
  };
  for (const Caso& c : casos) {
    // Every case writes to the same path, replacing the file from the case before.
    const std::filesystem::path pdf = carpeta / "dos.pdf";
    PdfWriter w;
    w.AddPage(false);
    w.Image(c.a, 20, 20, 30, 20);
    w.Image(c.b, 20, 60, 30, 20);
    w.SaveToFile(pdf.string());
    const std::vector<prueba::ImagenPdf> filas = prueba::ImagenesPdf(pdf);
    // Both Image calls always show up as placements; only the number of objects behind them
    // changes between cases.
    EXPECT_EQ(Filas(filas, "image"), 2) << c.que << ": pictures drawn";
    EXPECT_EQ(ObjetosDistintos(filas, "image"), c.imagenes) << c.que << ": picture objects";
    EXPECT_EQ(ObjetosDistintos(filas, "smask"), c.mascaras) << c.que << ": soft masks";
  }
}

TEST(PdfWriter, PicturesOfEveryFormatKeepTheirColours) {
  REQUIERE_POPPLER();
  const std::filesystem::path carpeta = prueba::CarpetaNueva("pdf");
  QImage indexada(10, 10, QImage::Format_Indexed8);
  // Index 0 is opaque blue and index 1 is fully transparent. fill(0) paints every pixel blue, then
  // columns 5–9 are switched to index 1.
  indexada.setColorTable({qRgb(0, 0, 160), qRgba(0, 0, 0, 0)});
  indexada.fill(0);
  for (int y = 0; y < 10; ++y)
    for (int x = 5; x < 10; ++x) indexada.setPixel(x, y, 1);
  // Expected colours over the white page: alpha a blends c as c a / 255 + 255 (1 - a / 255).
  struct Caso {
    const char* que;
    QImage imagen;
    QRgb izquierda, derecha;
    bool mascara;
  };
  const Caso casos[] = {
      {"RGB32", Relleno(10, 10, QImage::Format_RGB32, qRgb(0, 120, 0)), qRgb(0, 120, 0), qRgb(0, 120, 0), false},
      {"opaque ARGB32", Relleno(10, 10, QImage::Format_ARGB32, qRgb(10, 20, 200)), qRgb(10, 20, 200), qRgb(10, 20, 200),
       false},
      {"premultiplied at alpha 128", Relleno(10, 10, QImage::Format_ARGB32_Premultiplied, qRgba(255, 0, 0, 128)),
       qRgb(255, 127, 127), qRgb(255, 127, 127), true},
      {"grayscale", Relleno(10, 10, QImage::Format_Grayscale8, qRgb(90, 90, 90)), qRgb(90, 90, 90), qRgb(90, 90, 90),
       false},
      {"24-bit RGB", Relleno(10, 10, QImage::Format_RGB888, qRgb(250, 160, 0)), qRgb(250, 160, 0), qRgb(250, 160, 0),
       false},
      {"indexed, right half transparent", indexada, qRgb(0, 0, 160), qRgb(255, 255, 255), true},
  };
  for (const Caso& c : casos) {
    const std::filesystem::path pdf = carpeta / "formato.pdf";
    PdfWriter w;
    w.AddPage(false);
    // The picture is 100 mm wide from x = 20, so the left half covers x 20–70 and the right half
    // 70–120. The probes at 40 and 100 fall in each half.
    w.Image(c.imagen, 20, 20, 100, 50);
    w.SaveToFile(pdf.string());
    constexpr int kPpp = 72;
    SCOPED_TRACE(c.que);
    CompruebaSondas(prueba::PaginaPdf(pdf, 1, kPpp), Milimetros(kPpp),
                    {{40, 45, c.izquierda, "left half"}, {100, 45, c.derecha, "right half"}});
    // A soft mask is expected only for the cases with transparency: the premultiplied fill and the
    // indexed picture.
    EXPECT_EQ(Filas(prueba::ImagenesPdf(pdf), "smask"), c.mascara ? 1 : 0) << c.que << ": soft mask";
  }
}

}  // namespace

namespace {

using prueba::FuentePdf;

// fonts-liberation2 where Debian installs it; the writer finds its files there.
bool HayLiberation() {
  for (const char* f : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSerif-Italic.ttf",
                        "LiberationMono-BoldItalic.ttf"}) {
    // Every one of the four files must exist in this fixed folder. Together they cover the sans,
    // serif and mono families and the regular, bold, italic and bold-italic styles the tests use.
    if (!std::filesystem::exists(std::filesystem::path("/usr/share/fonts/truetype/liberation2") / f)) return false;
  }
  return true;
}

// Skips the whole test when any of the files is missing.
#define REQUIERE_LIBERATION() \
  if (!HayLiberation()) GTEST_SKIP() << "fonts-liberation2 is not installed"

// The PostScript name of a font in pdffonts: without libharu's subset tag ("HPDFAA+") and
// the style it may append (",Bold", ",Italic").
std::string SinEtiqueta(const std::string& nombre) {
  // A subset tag is six characters followed by '+', so a '+' at index 6 means the first 7
  // characters are dropped. For example, "ABCDEF+Name,Bold" becomes "Name,Bold" and then "Name". A
  // name with no tag and no comma comes back unchanged.
  const std::size_t mas = nombre.find('+');
  std::string r = mas == 6 ? nombre.substr(7) : nombre;
  return r.substr(0, r.find(','));
}

std::string Lista(const std::vector<FuentePdf>& fuentes) {
  std::string r;
  for (const FuentePdf& f : fuentes) {
    // Used only in failure messages, to show every font found when the count is not the one
    // expected.
    r += f.nombre + " [" + f.tipo + ", " + (f.incrustada ? "embedded" : "not embedded") + "] ";
  }
  return r;
}

// The text pdftotext reads back, without the page break and the line breaks at its end.
std::string TextoLeido(const std::filesystem::path& pdf) {
  std::string t = prueba::TextoPdf(pdf);
  while (!t.empty() && (t.back() == '\n' || t.back() == '\f')) t.pop_back();
  return t;
}

class PdfUnicode : public ::testing::Test {
 protected:
  // Sets the font folders back to an empty list, so the folder chosen in the fallback test does
  // not carry over to later tests.
  void TearDown() override { doc::FijaCarpetasFuentesPdf({}); }
};

TEST_F(PdfUnicode, TextOutsideWindows1252GoesOutWholeInTheLiberationFontOfItsFamilyAndStyle) {
  REQUIERE_POPPLER();
  REQUIERE_LIBERATION();
  // PostScript names of the fonts-liberation2 files; Times-Roman is the base-14 font.
  struct Caso {
    const char* familia;
    const char* estilo;
    std::string texto;
    const char* fuente;
    bool incrustada;
  };
  // When even one character falls outside Windows-1252, the whole text is expected in the embedded
  // Liberation font, including ™ and the other signs that would fit WinAnsi. The last case uses
  // only Windows-1252 characters, so it stays in non-embedded Times-Roman.
  const Caso casos[] = {
      {"helvetica", "", "Łódź", "LiberationSans", true},
      {"helvetica", "B", "Москва", "LiberationSans-Bold", true},
      {"times", "I", "Αθήνα", "LiberationSerif-Italic", true},
      {"courier", "BI", "Hà Nội", "LiberationMono-BoldItalic", true},
      {"times", "", "Kędzierzyn-Koźle y Señal™", "LiberationSerif", true},
      {"times", "", "Señal™ y 12º 30' – €", "Times-Roman", false},
  };
  for (const Caso& c : casos) {
    const std::filesystem::path pdf = prueba::CarpetaNueva("unicode") / "texto.pdf";
    PdfWriter w;
    w.AddPage(false);
    w.SetFont(c.familia, c.estilo, 14);
    w.Text(20, 30, c.texto);
    w.SaveToFile(pdf.string());
    EXPECT_EQ(TextoLeido(pdf), c.texto) << c.familia << " '" << c.estilo << "'";
    const std::vector<FuentePdf> fuentes = prueba::TablaFuentesPdf(pdf);
    // Exactly one font: the writer must not split one text between a core font and a Liberation
    // font.
    ASSERT_EQ(fuentes.size(), 1u) << c.texto << ": " << Lista(fuentes);
    EXPECT_EQ(SinEtiqueta(fuentes[0].nombre), c.fuente) << c.texto;
    EXPECT_EQ(fuentes[0].incrustada, c.incrustada) << c.texto;
    EXPECT_EQ(fuentes[0].tipo, c.incrustada ? "CID TrueType" : "Type 1") << c.texto;
    // Each of these texts has a glyph for every character in its Liberation font.
    EXPECT_EQ(w.MissingGlyphCount(), 0) << c.texto;
  }
}

TEST_F(PdfUnicode, WidthsInTheUnicodeFontFollowItsDesignAdvances) {
  REQUIERE_LIBERATION();
  // Sums of the advance widths in the fonts-liberation2 2.1.5 files (hmtx through the
  // Windows cmap, 2048 units per em); a character without a glyph takes the .notdef
  // advance, 1536. The PDF keeps whole thousandths of an em, so each character may lose one.
  struct Caso {
    const char* familia;
    const char* estilo;
    double puntos;
    std::string texto;
    double unidades;
  };
  const Caso casos[] = {
      {"helvetica", "", 10, "Łódź", 1139 + 1139 + 1139 + 1024},
      {"helvetica", "B", 12, "Москва", 1706 + 1251 + 1139 + 1025 + 1259 + 1139},
      {"times", "I", 10, "Αθήνα", 1251 + 1006 + 1016 + 909 + 1075},
      {"courier", "", 9, "Hà Nội", 6 * 1229},
      {"helvetica", "", 10, "日本", 2 * 1536},
  };
  PdfWriter w;
  for (const Caso& c : casos) {
    w.SetFont(c.familia, c.estilo, c.puntos);
    const double em = c.puntos * 25.4 / 72;  // mm
    // For example, Helvetica at 10 pt has an em of ≈ 3.5278 mm. "Łódź" adds up to 4441 units,
    // which is 4441 / 2048 × 3.5278 ≈ 7.650 mm.
    const double esperado = c.unidades / 2048 * em;
    const double n = static_cast<double>(tk::utf8::Longitud(c.texto));
    const double visto = w.GetStringWidth(c.texto);
    EXPECT_LE(visto, esperado + 1e-9) << c.texto;
    // The width may fall short by at most one thousandth of an em per character, but it must never
    // exceed the exact sum. For the four characters of "Łódź" at 10 pt, that lower allowance is 4
    // × 0.0035 ≈ 0.014 mm.
    EXPECT_GE(visto, esperado - n * em / 1000 - 1e-9) << c.texto;
  }
}

TEST_F(PdfUnicode, ARunThatNeedsTheUnicodeFontDrawsEveryPieceInIt) {
  REQUIERE_POPPLER();
  REQUIERE_LIBERATION();
  struct Caso {
    const char* que;
    bool corrido;  // BeginRun with the whole line before its pieces
    std::vector<std::string> fuentes;
  };
  const Caso casos[] = {
      {"pieces of one run", true, {"LiberationSans"}},
      {"pieces on their own", false, {"Helvetica", "LiberationSans"}},
  };
  for (const Caso& c : casos) {
    const std::filesystem::path pdf = prueba::CarpetaNueva("tramo") / "tramo.pdf";
    PdfWriter w;
    w.AddPage(false);
    w.SetFont("helvetica", "", 12);
    // Given the whole line first, the writer sees that the line needs the Unicode font and draws
    // every piece in LiberationSans. Without it, the plain pieces stay in Helvetica and only
    // "Łódź" uses LiberationSans.
    if (c.corrido) w.BeginRun("Madrid y Łódź");
    double x = 20;
    for (const char* pieza : {"Madrid", " ", "y", " ", "Łódź"}) {
      w.Text(x, 30, pieza);
      // Moving x by each piece's measured width makes the pieces meet, so the text reads back as
      // one unbroken line.
      x += w.GetStringWidth(pieza);
    }
    w.SaveToFile(pdf.string());
    EXPECT_EQ(TextoLeido(pdf), "Madrid y Łódź") << c.que;
    std::vector<std::string> vistas;
    for (const FuentePdf& f : prueba::TablaFuentesPdf(pdf)) vistas.push_back(SinEtiqueta(f.nombre));
    // The fonts are sorted before comparing, so the order in which the table lists them does not
    // matter. The expected lists are already in sorted order.
    std::sort(vistas.begin(), vistas.end());
    EXPECT_EQ(vistas, c.fuentes) << c.que;
  }
}

TEST_F(PdfUnicode, ACharacterWithoutAGlyphIsDrawnAsTheMissingGlyphBoxAndCounted) {
  REQUIERE_POPPLER();
  REQUIERE_LIBERATION();
  // Liberation Sans has no CJK, no emoji and no U+FFFD, which stands for a character beyond
  // U+FFFF and for a byte that is not UTF-8.
  struct Caso {
    std::string texto, leido;
    int ausentes;
  };
  // clang-format off
  const Caso casos[] = {
      {"日本", "日本", 2},
      {"Ł😀", "Ł\xEF\xBF\xBD", 1},
      {"Ł\xFF" "a", "Ł\xEF\xBF\xBD" "a", 1},
      {"Łódź", "Łódź", 0},
  };
  // clang-format on
  for (const Caso& c : casos) {
    const std::filesystem::path pdf = prueba::CarpetaNueva("glifos") / "glifos.pdf";
    PdfWriter w;
    w.AddPage(false);
    w.SetFont("helvetica", "", 40);
    w.Text(20, 40, c.texto);
    // The count is read right after Text, before saving. Both the emoji and the byte 0xFF count as
    // one missing glyph each.
    EXPECT_EQ(w.MissingGlyphCount(), c.ausentes) << c.leido;
    w.SaveToFile(pdf.string());
    const std::string leido = TextoLeido(pdf);
    EXPECT_EQ(leido, c.leido);
    // A missing glyph must read back as itself or as U+FFFD, never as the '?' used by the
    // core-font conversion.
    EXPECT_EQ(leido.find('?'), std::string::npos) << c.leido;
  }

  // Two boxes side by side: a row through their middle crosses four vertical edges, where
  // a "?" would give one stroke each.
  const std::filesystem::path pdf = prueba::CarpetaNueva("cajas") / "cajas.pdf";
  PdfWriter w;
  w.AddPage(false);
  w.SetFont("helvetica", "", 72);
  w.Text(20, 60, "日本");
  // The measured width sets the right end of the scan: the text starts at 20 mm, and the scan runs
  // from 18 mm to 22 mm plus the width.
  const double ancho = w.GetStringWidth("日本");
  w.SaveToFile(pdf.string());
  constexpr int kPpp = 72;
  const QImage pagina = prueba::PaginaPdf(pdf, 1, kPpp);
  ASSERT_FALSE(pagina.isNull());
  int mejor = 0;
  for (double ymm = 40; ymm < 60; ymm += 0.5) {
    int trazos = 0;
    bool tinta = false;
    for (int x = static_cast<int>(18 * kPpp / 25.4); x < static_cast<int>((22 + ancho) * kPpp / 25.4); ++x) {
      // A pixel counts as ink when its red channel is below 128. Each change from light to dark is
      // one new stroke.
      const bool oscuro = qRed(pagina.pixel(x, static_cast<int>(ymm * kPpp / 25.4))) < 128;
      if (oscuro && !tinta) ++trazos;
      tinta = oscuro;
    }
    // Only the row that crosses the most strokes counts. This keeps rows that pass above, below or
    // through a horizontal edge of the boxes from changing the result.
    mejor = std::max(mejor, trazos);
  }
  EXPECT_EQ(mejor, 4) << "vertical edges crossed by the best row through the two boxes";
}

TEST_F(PdfUnicode, WithoutAReadableFontFileTheTextFallsBackToTheCoreFont) {
  REQUIERE_POPPLER();
  struct Caso {
    const char* que;
    std::string contenido;  // of LiberationSans-Regular.ttf; empty: no file
  };
  const Caso casos[] = {{"no font file", ""}, {"a damaged font file", "no es una fuente TrueType"}};
  for (const Caso& c : casos) {
    const std::filesystem::path carpeta = prueba::CarpetaNueva("sinfuentes");
    // When the content is empty, no file is written, so the folder has no font at all.
    if (!c.contenido.empty()) prueba::EscribeFichero(carpeta / "LiberationSans-Regular.ttf", c.contenido);
    // Pointing the search at this folder alone stops the writer from finding the installed
    // Liberation files.
    doc::FijaCarpetasFuentesPdf({carpeta.string()});
    const std::filesystem::path pdf = carpeta / "texto.pdf";
    PdfWriter w;
    w.AddPage(false);
    w.SetFont("helvetica", "", 12);
    ASSERT_NO_THROW(w.Text(20, 30, "Łódź")) << c.que;
    // A second Text call after the failed font load must not throw either.
    ASSERT_NO_THROW(w.Text(20, 40, "Łódź")) << c.que;
    w.SaveToFile(pdf.string());
    // Ł and ź are outside Windows-1252 and become '?', while ó keeps its code. The two lines at y
    // = 30 and 40 mm read back joined by a newline.
    EXPECT_EQ(TextoLeido(pdf), "?ód?\n?ód?") << c.que;
    const std::vector<FuentePdf> fuentes = prueba::TablaFuentesPdf(pdf);
    ASSERT_EQ(fuentes.size(), 1u) << c.que << ": " << Lista(fuentes);
    EXPECT_EQ(fuentes[0].nombre, "Helvetica") << c.que;
  }
}

TEST_F(PdfUnicode, TheTitleKeepsEveryCharacter) {
  REQUIERE_POPPLER();
  const std::string titulos[] = {"Informe de Ñandú", "Carta de Łódź – Москва", "“Cita” … 5 €"};
  for (const std::string& titulo : titulos) {
    const std::filesystem::path pdf = prueba::CarpetaNueva("titulo") / "titulo.pdf";
    PdfWriter w;
    w.SetTitle(titulo);
    // A creator is also set, to check that a second info field reads back next to the title.
    w.SetCreator("Merivant");
    w.SaveToFile(pdf.string());
    const std::string info = prueba::InfoPdf(pdf);
    // The spaces pad the field name to the column where pdfinfo starts each value. The title must
    // read back exactly, including the characters outside Windows-1252.
    EXPECT_NE(info.find("Title:           " + titulo + "\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Creator:         Merivant\n"), std::string::npos) << info;
  }
}

}  // namespace
