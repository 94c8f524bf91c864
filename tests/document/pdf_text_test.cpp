// Text in exported PDFs: every character comes back from the file, in the fonts a report
// needs and no more, and each word is placed by the width of what is drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "document/doc.h"
#include "tests/document/poppler_tools.h"
#include "tests/support/test_support.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/int_list.h"

namespace {

namespace fs = std::filesystem;
using doc::tDoc;
using prueba::FuentePdf;
using prueba::PalabraPdf;

// All four files must exist because the cases use regular and bold sans, italic serif and bold
// italic mono.
bool HayLiberation() {
  for (const char* f : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSerif-Italic.ttf",
                        "LiberationMono-BoldItalic.ttf"}) {
    if (!fs::exists(fs::path("/usr/share/fonts/truetype/liberation2") / f)) return false;
  }
  return true;
}

#define REQUIERE_LIBERATION() \
  if (!HayLiberation()) GTEST_SKIP() << "fonts-liberation2 is not installed"

// Place names of the shipped GeoNames tables and a text of the reports.
const std::vector<std::string> kNombres = {
    "Łódź",     "Kędzierzyn-Koźle", "Podstrana – Sveti Martin", "Москва", "Αθήνα",
    "İstanbul", "Hà Nội",           "Señal™ y 12º 30'"};

// Page indices 0 to PageCount() - 1, so GenPDF exports every page.
tk::tListaEnteros Todas(const tDoc& d) {
  tk::tListaEnteros l;
  for (int i = 0; i < d.PageCount(); ++i) l.Add(i);
  return l;
}

fs::path Exporta(tDoc& d, const std::string& nombre) {
  const fs::path pdf = prueba::CarpetaNueva("pdftexto") / nombre;
  // Overwrite prompting and progress are off so the export runs without interaction.
  EXPECT_TRUE(d.GenPDF(pdf.string(), /*OpenAfter=*/false, Todas(d), /*AskOverwrite=*/false, /*ShowProgress=*/false));
  // gtest builds a streamed message only when the expectation fails, so mensajes[0] is read only
  // when the list is not empty.
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty()) << prueba::Mensajes().mensajes[0].texto;
  return pdf;
}

// The non-empty lines pdftotext reads from page `pagina`.
std::vector<std::string> Lineas(const fs::path& pdf, int pagina) {
  const std::string texto = prueba::TextoPdf(pdf, pagina, pagina);
  std::vector<std::string> r;
  std::size_t i = 0;
  // Using <= lets a final line with no trailing newline be read. When the text ends in '\n', the
  // last pass takes an empty substring, skips it and leaves the loop with i = size + 1.
  while (i <= texto.size()) {
    std::size_t fin = texto.find('\n', i);
    if (fin == std::string::npos) fin = texto.size();
    std::string linea = texto.substr(i, fin - i);
    // pdftotext separates pages with form feeds; they are removed before the emptiness check.
    linea.erase(std::remove(linea.begin(), linea.end(), '\f'), linea.end());
    if (!linea.empty()) r.push_back(linea);
    i = fin + 1;
  }
  return r;
}

// The PostScript name in a pdffonts row, without libharu's subset tag and style suffix.
std::string NombreBase(const std::string& nombre) {
  const std::size_t mas = nombre.find('+');
  // A '+' at index 6 marks a six-letter subset tag. For example, "ABCDEF+LiberationSans,Bold"
  // becomes "LiberationSans,Bold" and then "LiberationSans" once it is cut at the comma.
  std::string r = mas == 6 ? nombre.substr(7) : nombre;
  return r.substr(0, r.find(','));
}

// Embedded TrueType programs in the file, whether or not a page refers to them.
std::size_t ProgramasDeFuente(const fs::path& pdf) {
  const std::string bytes = prueba::LeeFichero(pdf);
  std::size_t n = 0;
  // Counts raw byte occurrences of the key in the file, starting each search one byte past the
  // last match, so it also sees font programs that no page uses.
  for (std::size_t i = bytes.find("/FontFile2"); i != std::string::npos; i = bytes.find("/FontFile2", i + 1)) ++n;
  return n;
}

std::string Lista(const std::vector<std::string>& v) {
  std::string r;
  for (const std::string& s : v) r += "\"" + s + "\" ";
  return r;
}

TEST(TextoPdf, PlaceNamesComeBackExactlyInEveryFamilyAndStyle) {
  REQUIERE_POPPLER();
  REQUIERE_LIBERATION();
  struct Caso {
    const char* fuente;
    doc::tFontStyles estilo;
  };
  const Caso casos[] = {{"Arial", 0},
                        {"Arial", doc::fsBold},
                        {"Times New Roman", doc::fsItalic},
                        {"Courier New", doc::fsBold | doc::fsItalic}};
  tDoc d("Nombres");
  // Case p gets its own page, so its lines are read back from page p + 1.
  for (std::size_t p = 0; p < std::size(casos); ++p) {
    if (p > 0) d.NewPage();
    d.SetFont(casos[p].fuente, 12, casos[p].estilo);
    for (const std::string& n : kNombres) d.WriteLn(n);
  }
  const fs::path pdf = Exporta(d, "nombres.pdf");
  for (std::size_t p = 0; p < std::size(casos); ++p) {
    const std::vector<std::string> leidas = Lineas(pdf, static_cast<int>(p) + 1);
    EXPECT_EQ(leidas, kNombres) << casos[p].fuente << " style " << casos[p].estilo << ": read " << Lista(leidas);
  }
}

TEST(TextoPdf, OnlyTextOutsideWindows1252EmbedsAFont) {
  REQUIERE_POPPLER();
  REQUIERE_LIBERATION();
  struct Caso {
    const char* que;
    std::vector<std::string> textos;
    int color;
    std::vector<std::string> incrustadas;
  };
  const Caso casos[] = {
      {"Windows-1252 only", {"Posición ñandú", "Señal™ y 12º 30' – 5 € … «Œuvre»"}, tk::clBlack, {}},
      {"one Polish name", {"Carta natal", "Łódź"}, tk::clBlack, {"LiberationSans"}},
      {"a Polish name in no colour is not drawn", {"Łódź"}, tk::clNone, {}},
  };
  for (const Caso& c : casos) {
    tDoc d("Fuentes");
    d.SetFont("Arial", 12, 0);
    d.PrintSettings.Color = c.color;
    for (const std::string& t : c.textos) d.WriteLn(t);
    const fs::path pdf = Exporta(d, "fuentes.pdf");
    std::vector<std::string> incrustadas;
    const std::vector<FuentePdf> fuentes = prueba::TablaFuentesPdf(pdf);
    for (const FuentePdf& f : fuentes) {
      if (f.incrustada)
        incrustadas.push_back(NombreBase(f.nombre));
      else
        EXPECT_EQ(f.tipo, "Type 1") << c.que << ": " << f.nombre;
    }
    EXPECT_EQ(incrustadas, c.incrustadas) << c.que << ": " << prueba::FuentesPdf(pdf);
    // Checks that font programs appear once per embedded font, with no extra ones that no font
    // entry names.
    EXPECT_EQ(ProgramasDeFuente(pdf), c.incrustadas.size()) << c.que;
    // Undrawn text leaves nothing for pdftotext to read, so the rest of the checks apply only to
    // visible text.
    if (c.color == tk::clNone) continue;
    EXPECT_FALSE(fuentes.empty()) << c.que;
    EXPECT_EQ(Lineas(pdf, 1), c.textos) << c.que;
  }
}

// The words of one text line as pdftotext places them.
std::vector<std::vector<PalabraPdf>> LineasDePalabras(const std::vector<PalabraPdf>& palabras) {
  std::vector<std::vector<PalabraPdf>> lineas;
  for (const PalabraPdf& p : palabras) {
    // Words are assumed to arrive in reading order. A word whose yMin differs from the previous
    // word's by more than 1 pt starts a new line.
    if (lineas.empty() || std::fabs(lineas.back().back().yMin - p.yMin) > 1) lineas.emplace_back();
    lineas.back().push_back(p);
  }
  return lineas;
}

TEST(TextoPdf, WordsArePlacedByTheWidthOfWhatIsDrawn) {
  REQUIERE_POPPLER();
  REQUIERE_LIBERATION();
  // Signs whose glyphs are wider or narrower than the letters they used to be measured as
  // ("–" as "-", "…" and "™" as "m", "º" as "x"), in Windows-1252 text and in text that needs
  // the Unicode font.
  const std::string kLatin =
      "Las posiciones… se calculan para el momento exacto… y el lugar… del nacimiento – con la hora "
      "oficial – y las casas… de la carta natal™ del consultante, a 12º 30' del Ascendente…";
  const std::string kUnicode =
      "Kędzierzyn-Koźle… Łódź – Москва… Αθήνα™ – İstanbul… y Hà Nội, a 12º 30' de Podstrana – Sveti "
      "Martin… según la tabla…";
  struct Caso {
    const char* que;
    doc::tAlignment alineacion;
    std::string texto;
  };
  const Caso casos[] = {
      {"right-aligned dash", doc::tAlignment::Right, "– x"},
      {"right-aligned signs", doc::tAlignment::Right, "Señal™ y 12º 30' – fin…"},
      {"right-aligned Polish name", doc::tAlignment::Right, "Łódź – Kędzierzyn-Koźle"},
      {"justified Windows-1252 text", doc::tAlignment::Justified, kLatin},
      {"justified text in the Unicode font", doc::tAlignment::Justified, kUnicode},
  };
  // For example, an item at Left 2.0 cm is expected to start at about 56.7 pt.
  constexpr double kPtPorCm = 72 / 2.54;  // an A4 page goes out at 10 mm per cm
  constexpr double kTolerancia = 0.2;     // pt
  for (const Caso& c : casos) {
    tDoc d("Anchos");
    d.SetFont("Arial", 12, 0);
    d.PrintSettings.Alignment = c.alineacion;
    if (c.alineacion == doc::tAlignment::Right)
      d.WriteRight(c.texto);
    else
      d.WriteLn(c.texto);
    const fs::path pdf = Exporta(d, "anchos.pdf");

    std::vector<const doc::tItem*> items;
    for (const auto& it : d.Pages[0]->Items) {
      if (it->ItemType == doc::itText) items.push_back(it.get());
    }
    const std::vector<std::vector<PalabraPdf>> lineas = LineasDePalabras(prueba::PalabrasPdf(pdf, 1));
    // Each printed line is expected to be one text item, so line l is checked against items[l].
    ASSERT_EQ(lineas.size(), items.size()) << c.que;
    if (c.alineacion == doc::tAlignment::Justified) {
      ASSERT_GE(lineas.size(), 2u) << c.que << ": the paragraph must wrap";
    }
    for (std::size_t l = 0; l < lineas.size(); ++l) {
      const std::vector<PalabraPdf>& w = lineas[l];
      const std::string linea = c.que + std::string(", line ") + std::to_string(l + 1);
      // No word may end past the start of the next one, give or take the tolerance.
      for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        EXPECT_LE(w[i].xMax, w[i + 1].xMin + kTolerancia)
            << linea << ": \"" << w[i].texto << "\" ends at " << w[i].xMax << " pt, \"" << w[i + 1].texto
            << "\" starts at " << w[i + 1].xMin << " pt";
      }
      // A right-aligned text and every justified line but the last span their item exactly.
      const bool lleno = c.alineacion == doc::tAlignment::Right || l + 1 < lineas.size();
      EXPECT_NEAR(w.front().xMin, items[l]->Left * kPtPorCm, kTolerancia) << linea << " starts";
      if (lleno) {
        // The right edge is Left + Width of the item, converted to points.
        EXPECT_NEAR(w.back().xMax, (items[l]->Left + items[l]->Width) * kPtPorCm, kTolerancia) << linea << " ends";
      }
    }
  }
}

TEST(TextoPdf, ATwentyPageReportEmbedsEachStyleOfItsPolishNameOnce) {
  REQUIERE_POPPLER();
  REQUIERE_LIBERATION();
  const std::string kNombre = "Kędzierzyn-Koźle";
  tDoc d("Informe de " + kNombre);
  // Every page uses bold for the title and regular for the body, and both carry the Polish name,
  // so exactly those two styles are expected to be embedded.
  for (int p = 0; p < 20; ++p) {
    if (p > 0) d.NewPage();
    d.SetFont("Arial", 14, doc::fsBold);
    d.WriteLn("Carta natal de " + kNombre);
    d.SetFont("Arial", 10, 0);
    d.WriteLn("Lugar: " + kNombre + ", página " + std::to_string(p + 1));
    for (int l = 1; l <= 40; ++l) {
      d.WriteLn("Línea " + std::to_string(l) + ": el Sol en Aries, la Luna en Cáncer, Júpiter en Tauro…");
    }
  }
  const fs::path pdf = Exporta(d, "informe.pdf");
  ASSERT_TRUE(prueba::Contiene(prueba::InfoPdf(pdf), "Pages: +20\n"));

  std::vector<std::string> incrustadas;
  for (const FuentePdf& f : prueba::TablaFuentesPdf(pdf)) {
    if (f.incrustada) incrustadas.push_back(NombreBase(f.nombre));
  }
  std::sort(incrustadas.begin(), incrustadas.end());
  EXPECT_EQ(incrustadas, (std::vector<std::string>{"LiberationSans", "LiberationSans-Bold"}))
      << prueba::FuentesPdf(pdf);
  // Each embedded font program is in the file once, however many pages use it.
  EXPECT_EQ(ProgramasDeFuente(pdf), 2u);
  for (int p = 1; p <= 20; ++p) {
    const std::vector<std::string> lineas = Lineas(pdf, p);
    ASSERT_GE(lineas.size(), 2u) << "page " << p;
    EXPECT_EQ(lineas[0], "Carta natal de " + kNombre) << "page " << p;
    EXPECT_EQ(lineas[1], "Lugar: " + kNombre + ", página " + std::to_string(p)) << "page " << p;
  }
  // Records the PDF size in the test's output properties.
  RecordProperty("bytes", static_cast<int>(fs::file_size(pdf)));
}

}  // namespace
