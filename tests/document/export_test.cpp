/*
 * Tests exporting a document: GenPDF writing a list of pages to a PDF, ExportText and GetText
 * turning text items into lines, the timestamped temporary text export, and PrintPages over a
 * printer interface. Documents are built by Documento and Texto, which put a marker text on each
 * page so the PDF's pages can be told apart. Written PDFs are checked with the poppler helpers
 * (page count, sizes, text, fonts) and with pixel probes on a rendered page. The Exportacion
 * fixture records every path handed to the document opener instead of opening it. TearDown resets
 * the opener, the PDF writer factory and the clock, so a replacement set by one test is gone
 * before the next.
 */
#include "document/export.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/doc.h"
#include "document/doc_error.h"
#include "document/pdf_writer.h"
#include "document/renderer.h"
#include "tests/document/pixel_probes.h"
#include "tests/document/poppler_tools.h"
#include "tests/support/test_support.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/files.h"
#include "toolkit/core/int_list.h"

namespace {

namespace fs = std::filesystem;
using doc::tDoc;
using doc::tItem;
using prueba::Contiene;

// Each value is added in the given order, duplicates and out-of-range pages included, so tests can
// feed GenPDF invalid or repeated entries.
tk::tListaEnteros Lista(const std::vector<int>& v) {
  tk::tListaEnteros l;
  for (int x : v) l.Add(x);
  return l;
}

// One text item with its own font, at (x, y) cm.
tItem& Texto(tDoc& d, int pagina, const std::string& texto, float x, float y, float puntos = 12,
             const std::string& fuente = "", doc::tFontStyles estilo = 0) {
  // No bounds check: pagina must already be a page of d.
  doc::tPage& p = *d.Pages[static_cast<std::size_t>(pagina)];
  // AddItem returns the new item's index, which Item turns into a reference that stays usable for
  // the settings below.
  tItem& it = p.Item(p.AddItem(doc::itText, x, y));
  it.Caption = texto;
  it.FontSize = puntos;
  it.FontName = fuente;
  it.FontStyle = estilo;
  // As the layout places it: as wide as the text.
  it.Width = static_cast<float>(d.TextWidth(texto, fuente, puntos, true, estilo));
  // A fixed height; tests whose result depends on line grouping set their own Height afterwards.
  it.Height = 0.6f;
  return it;
}

// A document of pages of the given sizes (cm), page i holding the marker "Marca<i>".
std::unique_ptr<tDoc> Documento(const std::vector<std::pair<float, float>>& paginas, bool marcas = true) {
  // The title "Informe" is what PrintPages is expected to pass as the job title.
  auto d = std::make_unique<tDoc>("Informe");
  for (std::size_t i = 0; i < paginas.size(); ++i) {
    // The first page comes from CheckPage alone; later ones need NewPage first, so the document
    // ends with one page per entry.
    if (i > 0) d->NewPage();
    d->CheckPage();
    d->SetWidth(paginas[i].first);
    d->SetHeight(paginas[i].second);
    // Marker i at (2, 2) cm on page i: e.g. a PDF page showing "Marca1" came from document page 1.
    if (marcas) Texto(*d, static_cast<int>(i), "Marca" + std::to_string(i), 2, 2);
  }
  return d;
}

class Exportacion : public ::testing::Test {
 protected:
  void SetUp() override {
    // Returning true reports the file as opened, so OpenAfter can be checked without starting any
    // program.
    tk::RegistraAbridorDocumentos([this](const std::string& f) {
      abiertos.push_back(f);
      return true;
    });
  }
  void TearDown() override {
    // nullptr and empty factories put back the defaults.
    tk::RegistraAbridorDocumentos(nullptr);
    doc::FijaFabricaPdfWriter({});
    tk::FijaReloj({});
  }
  std::vector<std::string> abiertos;
};

TEST_F(Exportacion, GenPDFWritesTheListedPagesInListOrder) {
  REQUIERE_POPPLER();
  struct Caso {
    std::vector<int> lista;
    std::vector<std::string> paginas;  // marker of each PDF page; "" for a blank page
  };
  // With two pages, 5 in {0, 5, 1} is skipped, giving 2 PDF pages; {1, 1, 0} writes page 1 twice;
  // {-1, 9} has no valid entry.
  const Caso casos[] = {
      {{0, 5, 1}, {"Marca0", "Marca1"}},
      {{1, 1, 0}, {"Marca1", "Marca1", "Marca0"}},
      {{-1, 9}, {""}},  // nothing valid: one blank page keeps the file a valid PDF
  };
  for (const Caso& c : casos) {
    // The fixture lives through every case, so recorded calls and opened paths are cleared case by
    // case.
    prueba::Progreso().llamadas.clear();
    abiertos.clear();
    // A new folder per case keeps an earlier case's file from being found or replaced.
    const fs::path pdf = prueba::CarpetaNueva("gen") / "salida.pdf";
    auto d = Documento({{21, 29.7f}, {21, 29.7f}});
    const std::string caso = "list of " + std::to_string(c.lista.size()) + " starting " + std::to_string(c.lista[0]);
    ASSERT_TRUE(
        d->GenPDF(pdf.string(), /*OpenAfter=*/true, Lista(c.lista), /*AskOverwrite=*/false, /*ShowProgress=*/true))
        << caso;
    // After GenPDF the document stays in PDF render mode but no longer holds a writer.
    EXPECT_EQ(d->RenderMode, doc::rmPDF) << caso;
    EXPECT_EQ(d->PdfWriter, nullptr) << caso;
    // The " +" in the pattern allows for pdfinfo's variable column padding.
    EXPECT_TRUE(Contiene(prueba::InfoPdf(pdf), "Pages: +" + std::to_string(c.paginas.size()) + "\n")) << caso;
    for (std::size_t i = 0; i < c.paginas.size(); ++i) {
      const std::string texto = prueba::TextoPdf(pdf, static_cast<int>(i) + 1, static_cast<int>(i) + 1);
      if (c.paginas[i].empty()) {
        EXPECT_EQ(texto.find("Marca"), std::string::npos) << caso << " page " << i + 1;
      } else {
        EXPECT_NE(texto.find(c.paginas[i]), std::string::npos) << caso << " page " << i + 1 << ":\n" << texto;
      }
    }
    // The bar counts every entry of the list, valid or not.
    const auto& llamadas = prueba::Progreso().llamadas;
    // One "muestra", one "actualiza" per list entry and one "cierra": {0, 5, 1} gives 5 calls.
    ASSERT_EQ(llamadas.size(), c.lista.size() + 2) << caso;
    EXPECT_EQ(llamadas.front().operacion, "muestra") << caso;
    EXPECT_EQ(llamadas.front().nombre, "GenPDF") << caso;
    for (std::size_t i = 0; i < c.lista.size(); ++i) {
      EXPECT_EQ(llamadas[i + 1].operacion, "actualiza") << caso;
      // Positions count from 1, one per entry including skipped ones.
      EXPECT_EQ(llamadas[i + 1].posicion, static_cast<int>(i) + 1) << caso;
    }
    EXPECT_EQ(llamadas.back().operacion, "cierra") << caso;
    // OpenAfter opens exactly the written path, once.
    EXPECT_EQ(abiertos, std::vector<std::string>{pdf.string()}) << caso;
  }
}

// A PDF written and meant to be opened when nothing on the system opens it: the box says so and
// where the file is, and the export still counts as done.
TEST_F(Exportacion, GenPDFThatNothingOpensSaysWhereTheFileIs) {
  // Returning false means no program took the file.
  tk::RegistraAbridorDocumentos([this](const std::string& f) {
    abiertos.push_back(f);
    return false;
  });
  prueba::Mensajes().Limpia();
  const fs::path pdf = prueba::CarpetaNueva("gen") / "Fuerzas de Ana.pdf";
  auto d = Documento({{21, 29.7f}});
  ASSERT_TRUE(d->GenPDF(pdf.string(), /*OpenAfter=*/true, Lista({0}), /*AskOverwrite=*/false, /*ShowProgress=*/false));
  EXPECT_TRUE(fs::exists(pdf));
  EXPECT_EQ(abiertos, std::vector<std::string>{pdf.string()});
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].tipo, "aviso");
  // The path follows a blank line, after the "\r\n\r\n".
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto,
            "No se ha podido abrir el documento: ningún programa del sistema lo abre. Está en:\r\n\r\n" + pdf.string());
}

TEST_F(Exportacion, GenPDFWithoutProgressOrOpeningStaysQuiet) {
  REQUIERE_POPPLER();
  prueba::Progreso().llamadas.clear();
  const fs::path pdf = prueba::CarpetaNueva("gen") / "callado.pdf";
  auto d = Documento({{21, 29.7f}});
  ASSERT_TRUE(d->GenPDF(pdf.string(), /*OpenAfter=*/false, Lista({0}), /*AskOverwrite=*/false, /*ShowProgress=*/false));
  // With ShowProgress and OpenAfter both false, no progress calls are made and nothing is opened.
  EXPECT_TRUE(prueba::Progreso().llamadas.empty());
  EXPECT_TRUE(abiertos.empty());
  EXPECT_TRUE(fs::exists(pdf));
}

TEST_F(Exportacion, PdfPagesAreA4AndTheDocumentPageIsFitted) {
  REQUIERE_POPPLER();
  struct Caso {
    float ancho, alto;
    const char* tamano;  // pdfinfo, ISO A4 in points
    // Expected DevPerCm for each page size in the cases below.
    double D;            // mm per cm: the page fitted into A4
  };
  // 21 x 29.7 cm fits A4 at 10 mm per cm; 29.7 x 21 gives landscape A4; 19 x 19 is limited by the
  // width, 210 / 19 ≈ 11.05, being below 297 / 19 ≈ 15.6.
  const Caso casos[] = {
      {21, 29.7f, "595.276 x 841.89", 10},
      {29.7f, 21, "841.89 x 595.276", 10},
      {19, 19, "595.276 x 841.89", 210.0 / 19},
  };
  for (const Caso& c : casos) {
    const std::string caso = std::to_string(c.ancho) + " x " + std::to_string(c.alto) + " cm";
    const fs::path pdf = prueba::CarpetaNueva("a4") / "pagina.pdf";
    auto d = Documento({{c.ancho, c.alto}});
    ASSERT_TRUE(
        d->GenPDF(pdf.string(), /*OpenAfter=*/false, Lista({0}), /*AskOverwrite=*/false, /*ShowProgress=*/false))
        << caso;
    const std::string info = prueba::InfoPdf(pdf);
    EXPECT_TRUE(Contiene(info, std::string("Page +1 size: +") + c.tamano + " pts")) << caso << ":\n" << info;
    EXPECT_NEAR(d->DevPerCm, c.D, 1e-4) << caso;
  }
}

TEST_F(Exportacion, TextGoesOutInTheCoreFontOfItsName) {
  REQUIERE_POPPLER();
  struct Caso {
    std::string texto, fuente;
    doc::tFontStyles estilo;
    const char* base14;
  };
  // Family and bold/italic choose the core font; underline does not change it, and an empty name
  // falls back to Helvetica. "ó", "ñ" and "ú" need the WinAnsi encoding.
  const Caso casos[] = {
      {"Posición ñandú", "Liberation Sans", 0, "Helvetica"},
      {"Arial negrita", "Arial", doc::fsBold, "Helvetica-Bold"},
      {"Courier cursiva", "Courier New", doc::fsItalic, "Courier-Oblique"},
      {"Times ambas", "Times New Roman", doc::fsBold | doc::fsItalic | doc::fsUnderline, "Times-BoldItalic"},
      {"Por defecto", "", 0, "Helvetica"},
  };
  const fs::path pdf = prueba::CarpetaNueva("fuentes") / "fuentes.pdf";
  // No markers: the page holds only the case texts.
  auto d = Documento({{21, 29.7f}}, false);
  float y = 2;
  for (const Caso& c : casos) {
    Texto(*d, 0, c.texto, 2, y, 12, c.fuente, c.estilo);
    // 1.5 cm between lines keeps each text apart.
    y += 1.5f;
  }
  ASSERT_TRUE(d->GenPDF(pdf.string(), /*OpenAfter=*/false, Lista({0}), /*AskOverwrite=*/false, /*ShowProgress=*/false));
  const std::string texto = prueba::TextoPdf(pdf);
  const std::string fuentes = prueba::FuentesPdf(pdf);
  for (const Caso& c : casos) {
    EXPECT_NE(texto.find(c.texto), std::string::npos) << "\"" << c.texto << "\" in\n" << texto;
    // A pdffonts row: name, Type 1, WinAnsi, and "no" in the embedded column.
    EXPECT_TRUE(Contiene(fuentes, std::string("\n") + c.base14 + " +Type 1 +WinAnsi +no "))
        << c.fuente << " -> " << c.base14 << " in\n"
        << fuentes;
  }
  // No font should raise a warning box.
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
}

TEST_F(Exportacion, PdfDrawingOfShapesLinesAndPictures) {
  REQUIERE_POPPLER();
  const fs::path carpeta = prueba::CarpetaNueva("dibujo");
  const fs::path pdf = carpeta / "dibujo.pdf";
  auto d = Documento({{21, 29.7f}}, false);
  // A 3 x 3 cm square from (2, 2), so its centre is at (3.5, 3.5) and (1.5, 3.5) is outside it.
  d->AddRectangle(2, 2, 3, 3, tk::clRed);
  // Same size from x = 10: the probe at (11.5, 3.5) is the circle's centre.
  d->AddCircle(10, 2, 3, tk::clBlue);
  d->Line(2, 10, 15, 10, 0.5f);
  // Line returns the index of the new item, used here to change its pen.
  tItem& raya = d->Page().Item(d->Line(2, 13, 10, 13, 0.1f));
  // The probes expect 0.4 cm dashes and 0.4 cm gaps starting at 2 cm.
  raya.PenStyle = doc::psDash;
  // A picture whose right half is transparent, over a green square drawn before it.
  d->AddRectangle(2, 16, 4, 2, 0x008000);
  QImage imagen(20, 10, QImage::Format_ARGB32);
  for (int y = 0; y < 10; ++y) {
    // Columns 0 to 9 opaque red, 10 to 19 fully transparent.
    for (int x = 0; x < 20; ++x) imagen.setPixel(x, y, x < 10 ? qRgba(255, 0, 0, 255) : 0);
  }
  // AddImage places the picture at the current position set by MoveTo, stretched to 4 x 2 cm.
  d->MoveTo(2, 16);
  d->AddImage(imagen, 4, 2);
  // A picture named by its file.
  QImage azul(10, 10, QImage::Format_RGB32);
  azul.fill(qRgb(0, 0, 200));
  const fs::path fichero = carpeta / "azul.png";
  ASSERT_TRUE(azul.save(prueba::Q(fichero), "PNG"));
  // An image item with no pixels of its own, loaded from ImgPath when the PDF is written.
  tItem& img = d->Page().Item(d->Page().AddItem(doc::itImage, 10, 16));
  img.ImgPath = fichero.string();
  img.Width = 2;
  img.Height = 2;
  ASSERT_TRUE(d->GenPDF(pdf.string(), /*OpenAfter=*/false, Lista({0}), /*AskOverwrite=*/false, /*ShowProgress=*/false));

  constexpr int kPpp = 72;
  // Rendered at 72 dpi; Centimetros maps the probes' cm to pixels at that resolution.
  const QImage pagina = prueba::PaginaPdf(pdf, 1, kPpp);
  ASSERT_FALSE(pagina.isNull());
  prueba::CompruebaSondas(pagina, prueba::Centimetros(kPpp),
                          {
                              {3.5, 3.5, qRgb(255, 0, 0), "red rectangle centre"},
                              {1.5, 3.5, qRgb(255, 255, 255), "left of the rectangle"},
                              {11.5, 3.5, qRgb(0, 0, 255), "filled circle centre"},
                              {8, 10, qRgb(0, 0, 0), "0.5 cm line"},
                              {2.2, 13, qRgb(0, 0, 0), "first dash (2.0 to 2.4 cm)"},
                              {2.6, 13, qRgb(255, 255, 255), "first gap (2.4 to 2.8 cm)"},
                              {3.0, 13, qRgb(0, 0, 0), "second dash"},
                              {3, 17, qRgb(255, 0, 0), "opaque half of the picture"},
                              {5, 17, qRgb(0, 128, 0), "transparent half shows the square"},
                              {11, 17, qRgb(0, 0, 200), "picture from its file"},
                          });
  // 0.5 cm = 14.2 pixels at 72 dpi.
  const int filas = prueba::FilasOscuras(pagina, static_cast<int>(8 * kPpp / 2.54), static_cast<int>(9 * kPpp / 2.54),
                                         static_cast<int>(11 * kPpp / 2.54));
  // Within one row of the line's 0.5 cm width in pixels.
  EXPECT_NEAR(filas, 0.5 * kPpp / 2.54, 1.0) << "rows of the 0.5 cm line";
}

TEST_F(Exportacion, AWriterThatCannotBeCreatedIsReportedAndWritesNothing) {
  struct Caso {
    bool existia;
  };
  for (const Caso& c : {Caso{false}, Caso{true}}) {
    prueba::Mensajes().Limpia();
    // Every writer creation throws, so GenPDF fails before writing any page.
    doc::FijaFabricaPdfWriter([]() -> std::unique_ptr<doc::PdfWriter> { throw doc::ErrorDoc("sin memoria"); });
    const fs::path pdf = prueba::CarpetaNueva("fallo") / "salida.pdf";
    // The old contents must survive the failure.
    if (c.existia) prueba::EscribeFichero(pdf, "anterior");
    auto d = Documento({{21, 29.7f}});
    const std::string caso = c.existia ? "over an old file" : "new file";
    // Unlike a failed write, a writer that cannot be made is reported and returns false instead of
    // throwing.
    EXPECT_FALSE(d->GenPDF(pdf.string(), /*OpenAfter=*/true, Lista({0}), /*AskOverwrite=*/false, /*ShowProgress=*/true))
        << caso;
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u) << caso;
    EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, "Error al crear fichero PDF:\n\nsin memoria") << caso;
    EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Error") << caso;
    EXPECT_EQ(prueba::Mensajes().mensajes[0].tipo, "error") << caso;
    EXPECT_EQ(fs::exists(pdf), c.existia) << caso;
    if (c.existia) {
      EXPECT_EQ(prueba::LeeFichero(pdf), "anterior") << caso;
    }
    // The progress bar is never shown and nothing is opened.
    EXPECT_TRUE(prueba::Progreso().llamadas.empty()) << caso;
    EXPECT_TRUE(abiertos.empty()) << caso;
  }
}

TEST_F(Exportacion, AFailedWriteRaisesAndLeavesTheOldFileWhole) {
  struct Caso {
    const char* que;
    bool carpetaExiste, soloLectura;
  };
  const Caso casos[] = {{"missing folder", false, false}, {"read-only old file", true, true}};
  for (const Caso& c : casos) {
    const fs::path carpeta = prueba::CarpetaNueva("escritura");
    // The missing-folder case points into a subfolder that does not exist.
    const fs::path pdf = c.carpetaExiste ? carpeta / "salida.pdf" : carpeta / "no" / "salida.pdf";
    if (c.soloLectura) {
      prueba::EscribeFichero(pdf, "anterior");
      // Read-only for everyone, so replacing it fails.
      fs::permissions(pdf, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    auto d = Documento({{21, 29.7f}});
    // A write failure propagates as ErrorDoc rather than returning false.
    EXPECT_THROW(d->GenPDF(pdf.string(), /*OpenAfter=*/true, Lista({0}), /*AskOverwrite=*/false, /*ShowProgress=*/true),
                 doc::ErrorDoc)
        << c.que;
    // ExportText on the same path fails the same way.
    EXPECT_THROW(d->ExportText(pdf.string(), false), doc::ErrorDoc) << c.que;
    EXPECT_EQ(d->PdfWriter, nullptr) << c.que;
    EXPECT_TRUE(abiertos.empty()) << c.que;
    // Even after the throw, the progress bar's last call closes it.
    EXPECT_EQ(prueba::Progreso().llamadas.back().operacion, "cierra") << c.que;
    if (c.soloLectura) {
      EXPECT_EQ(prueba::LeeFichero(pdf), "anterior") << c.que;
      std::size_t ficheros = 0;
      for (auto it = fs::directory_iterator(carpeta); it != fs::directory_iterator(); ++it) ++ficheros;
      // Only the old file remains: no partial or temporary output.
      EXPECT_EQ(ficheros, 1u) << c.que << ": no temporary file left behind";
    } else {
      // The missing folder is not created.
      EXPECT_FALSE(fs::exists(carpeta / "no")) << c.que;
    }
  }
}

TEST_F(Exportacion, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
  struct Caso {
    bool pdf;  // GenPDF, else ExportText
    bool preguntar;
    bool existe;
    int respuesta;
    bool resultado;
    bool pregunta;
  };
  // A reply only matters when asking is on and the file exists; otherwise no box appears and the
  // export goes ahead.
  const Caso casos[] = {
      {true, true, true, tk::mrNo, false, true},   {true, true, true, tk::mrYes, true, true},
      {true, true, false, tk::mrNo, true, false},  {true, false, true, tk::mrNo, true, false},
      {false, true, true, tk::mrNo, false, true},  {false, true, true, tk::mrYes, true, true},
      {false, true, false, tk::mrNo, true, false}, {false, false, true, tk::mrNo, true, false},
  };
  for (const Caso& c : casos) {
    prueba::Mensajes().Limpia();
    // The recorder answers the next question box with this reply.
    prueba::Mensajes().respuestas = {c.respuesta};
    const std::string caso = std::string(c.pdf ? "GenPDF" : "ExportText") + (c.preguntar ? " asking" : " not asking") +
                             (c.existe ? ", file exists" : ", no file") + ", answer " + std::to_string(c.respuesta);
    const fs::path fichero = prueba::CarpetaNueva("reemplazo") / (c.pdf ? "salida.pdf" : "salida.txt");
    if (c.existe) prueba::EscribeFichero(fichero, "anterior");
    auto d = Documento({{21, 29.7f}});
    const bool r =
        c.pdf ? d->GenPDF(fichero.string(), /*OpenAfter=*/false, Lista({0}), c.preguntar, /*ShowProgress=*/false)
              : d->ExportText(fichero.string(), c.preguntar);
    EXPECT_EQ(r, c.resultado) << caso;
    // The old contents remain exactly when the file existed and the export was declined.
    EXPECT_EQ(prueba::LeeFichero(fichero) == "anterior", c.existe && !c.resultado) << caso;
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), c.pregunta ? 1u : 0u) << caso;
    if (c.pregunta) {
      EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, fichero.string() + " ya existe\r\n¿Desea reemplazarlo?") << caso;
      EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, c.pdf ? "Exportar como PDF" : "Exportar como fichero de texto")
          << caso;
    }
  }
}

TEST_F(Exportacion, AFailingPageIsReportedAndTheOthersAreWritten) {
  REQUIERE_POPPLER();
  const fs::path pdf = prueba::CarpetaNueva("pagina") / "salida.pdf";
  auto d = Documento({{21, 29.7f}, {21, 29.7f}});
  // A 700-point text on page 0 cannot go into the PDF.
  Texto(*d, 0, "enorme", 2, 5, 700);
  ASSERT_TRUE(
      d->GenPDF(pdf.string(), /*OpenAfter=*/false, Lista({0, 1}), /*AskOverwrite=*/false, /*ShowProgress=*/false));
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, "Tamaño de letra no válido en el PDF: 700");
  // Both pages are still in the file, and page 2 keeps its marker.
  EXPECT_TRUE(Contiene(prueba::InfoPdf(pdf), "Pages: +2\n"));
  EXPECT_NE(prueba::TextoPdf(pdf, 2, 2).find("Marca1"), std::string::npos);
}

TEST(GetText, ReadsTheTextItemsLineByLine) {
  struct Elemento {
    std::string texto;
    float left, top, height;
    doc::tItemType tipo = doc::itText;
  };
  struct Caso {
    const char* que;
    std::vector<std::vector<Elemento>> paginas;
    std::string esperado;
  };
  // Items on a line are sorted by Left and joined by tabs, lines end in "\r\n", and a gap larger
  // than the height between lines adds an empty line: "a" ends at 3.5, "b" starts at 5.0, 1.5 >
  // 0.5. Pages are separated by an empty line, and an empty page still adds its separator.
  const Caso casos[] = {
      {"same line (3.2 <= 3.0 + 0.4)", {{{"a", 1, 3.0f, 0.5f}, {"b", 5, 3.2f, 0.5f}}}, "a\tb\r\n"},
      {"same line sorted by Left", {{{"b", 5, 3.2f, 0.5f}, {"a", 1, 3.0f, 0.5f}}}, "a\tb\r\n"},
      {"next line, no gap", {{{"a", 1, 3.0f, 0.5f}, {"b", 1, 3.5f, 0.5f}}}, "a\r\nb\r\n"},
      {"gap of 1.5 > 0.5 gives an empty line", {{{"a", 1, 3.0f, 0.5f}, {"b", 1, 5.0f, 0.5f}}}, "a\r\n\r\nb\r\n"},
      {"sorted by line", {{{"c", 1, 5.0f, 0.5f}, {"b", 4, 3.5f, 0.5f}, {"a", 1, 3.0f, 0.5f}}}, "a\r\nb\r\n\r\nc\r\n"},
      {"row of three out of order",
       {{{"z", 9, 3.0f, 0.5f}, {"x", 1, 3.1f, 0.5f}, {"y", 5, 2.9f, 0.5f}}},
       "x\ty\tz\r\n"},
      {"only text items count",
       {{{"", 0, 0, 9, doc::itRectangle},
         {"a", 1, 3.0f, 0.5f},
         {"", 0, 3.2f, 1, doc::itImage},
         {"", 0, 4, 0, doc::itLine},
         {"b", 1, 3.5f, 0.5f},
         {"x", 1, 4, 1, doc::itBNEtext}}},
       "a\r\nb\r\n"},
      {"pages separated by an empty line", {{{"a", 1, 3, 0.5f}}, {{"b", 1, 3, 0.5f}}}, "a\r\n\r\nb\r\n"},
      {"an empty page", {{}, {{"b", 1, 3, 0.5f}}}, "\r\n\r\nb\r\n"},
      {"no page", {}, ""},
  };
  for (const Caso& c : casos) {
    // A fresh document per case.
    tDoc d;
    for (std::size_t p = 0; p < c.paginas.size(); ++p) {
      if (p > 0) d.NewPage();
      d.CheckPage();
      for (const Elemento& e : c.paginas[p]) {
        tItem& it = d.Page().Item(d.Page().AddItem(e.tipo, e.left, e.top));
        it.Caption = e.texto;
        it.Height = e.height;
      }
    }
    EXPECT_EQ(d.GetText(), c.esperado) << c.que;
  }
}

TEST_F(Exportacion, ExportTextWritesUtf8LinesEndingInLineFeeds) {
  tDoc d;
  d.CheckPage();
  // Both items at top 3 with height 0.5 fall on the same line and are joined by a tab.
  Texto(d, 0, "Año", 1, 3).Height = 0.5f;
  Texto(d, 0, "ñandú", 5, 3).Height = 0.5f;
  d.NewPage();
  Texto(d, 1, "Página 2", 1, 3);
  const fs::path txt = prueba::CarpetaNueva("texto") / "doc.txt";
  ASSERT_TRUE(d.ExportText(txt.string(), true));
  // The file holds UTF-8 text with "\n" where GetText has "\r\n".
  EXPECT_EQ(prueba::LeeFichero(txt), "Año\tñandú\n\nPágina 2\n");
}

TEST_F(Exportacion, TheTextExportOfThePreviewGoesToATimeStampedTemporaryFile) {
  // 2026-12-15 20:39:40.500 local time.
  const double momento = tk::CreaFecha(15, 12, 2026, 0) + (20 * 3600 + 39 * 60 + 40.5) / 86400.0;
  tk::FijaReloj([momento] { return momento; });
  // Year, month, day, hours, minutes, seconds and milliseconds, run together, in the user's
  // temporary folder.
  const std::string esperado = tk::CarpetaTempUsuario() + "20261215203940500.txt";
  EXPECT_EQ(doc::NombreTextoTemporal(), esperado);

  tDoc vacio;
  // A document with no text gives no file name and opens nothing.
  EXPECT_EQ(doc::ExportaTextoTemporal(vacio), "");
  EXPECT_TRUE(abiertos.empty());

  auto d = Documento({{21, 29.7f}});
  EXPECT_EQ(doc::ExportaTextoTemporal(*d), esperado);
  EXPECT_EQ(prueba::LeeFichero(esperado), "Marca0\n");
  EXPECT_EQ(abiertos, std::vector<std::string>{esperado});
  EXPECT_EQ(prueba::Mensajes().cursoresEspera, 0) << "the wait cursor is put back";

  // The same name again: the user is asked, and "No" leaves it unopened.
  prueba::Mensajes().respuestas = {tk::mrNo};
  // The fixed clock yields the same name, so the file already exists and the user is asked.
  EXPECT_EQ(doc::ExportaTextoTemporal(*d), "");
  EXPECT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(abiertos.size(), 1u);
  // The temporary file would otherwise stay in the user's folder.
  fs::remove(esperado);
}

}  // namespace

namespace {

// A printer over a picture that records the job it is given.
class ImpresoraAnotada final : public doc::tImpresoraDoc {
 public:
  // A 210 x 297 picture serves as both paper and page area.
  ImpresoraAnotada() : hoja(210, 297, QImage::Format_ARGB32) {}
  QRect PaperRect() const override { return hoja.rect(); }
  QRect PageRect() const override { return hoja.rect(); }
  void Abort() override { ++abortos; }
  QPaintDevice* Device() override { return &hoja; }
  // Records the job's title and copies; both stay empty or 0 when no job starts.
  void SetJob(const std::string& t, int c) override {
    titulo = t;
    copias = c;
  }
  // Counts sheet turns and always lets printing go on.
  bool NewPage() override {
    ++hojasNuevas;
    return true;
  }
  QImage hoja;
  std::string titulo;
  int copias = 0, hojasNuevas = 0, abortos = 0;
};

TEST(ImpresionNucleo, PrintPagesRunsOneJobOverThePrinterInterface) {
  struct Caso {
    int primera, ultima, copias;
    bool impreso;
    int hojasNuevas, copiasJob;  // sheets turned between pages; copies asked of the job
  };
  // Pages 0 to 2 turn 2 sheets between 3 pages; -5 to 99 is limited to the same 3 pages; 0 copies
  // become 1. A reversed or out-of-range range starts no job.
  const Caso casos[] = {
      {0, 2, 2, true, 2, 2},   {-5, 99, 1, true, 2, 1}, {1, 1, 0, true, 0, 1},  // copies at least 1
      {2, -1, 1, false, 0, 0}, {2, 1, 1, false, 0, 0},  {5, 9, 1, false, 0, 0},
  };
  for (const Caso& c : casos) {
    const std::string caso = "pages " + std::to_string(c.primera) + " to " + std::to_string(c.ultima);
    auto d = Documento({{21, 29.7f}, {29.7f, 21}, {21, 29.7f}});
    ImpresoraAnotada impresora;
    EXPECT_EQ(d->PrintPages(&impresora, c.primera, c.ultima, c.copias), c.impreso) << caso;
    EXPECT_EQ(impresora.hojasNuevas, c.hojasNuevas) << caso;
    EXPECT_EQ(impresora.copias, c.copiasJob) << caso;
    EXPECT_EQ(impresora.titulo, c.impreso ? "Informe" : "") << caso;
    // The document stays in printer mode but lets go of the printer and canvas.
    EXPECT_EQ(d->RenderMode, doc::rmPrinter) << caso;
    EXPECT_EQ(d->Printer, nullptr) << caso;
    EXPECT_EQ(d->Canvas, nullptr) << caso;
  }
  auto d = Documento({{21, 29.7f}});
  EXPECT_FALSE(d->PrintPages(nullptr, 0, 0, 1)) << "no printer";
  // A printer whose device is missing cannot print.
  doc::tImpresoraFija sinDispositivo(QRect(0, 0, 10, 10), QRect(0, 0, 10, 10));
  EXPECT_FALSE(d->PrintPages(&sinDispositivo, 0, 0, 1)) << "a printer without a device";
}

}  // namespace
