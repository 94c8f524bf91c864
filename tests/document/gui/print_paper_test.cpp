// A page printed on paper of another size than its own is the same page made smaller or larger:
// its text keeps its proportions to the page and to the boxes it was laid out in.
#include <gtest/gtest.h>

#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/doc.h"
#include "document/gui/qt_printer.h"
#include "tests/document/poppler_tools.h"
#include "tests/support/test_support.h"
#include "toolkit/core/colors.h"

namespace {

namespace fs = std::filesystem;
using prueba::PalabraPdf;

// The table of the page: its left edge, row height and column widths (cm).
constexpr float kMesaX = 2.0f, kMesaY = 9.0f, kFila = 0.7f;
const std::vector<float> kColumnas = {5.0f, 3.2f, 3.2f, 4.6f};
const std::vector<std::vector<std::string>> kCeldas = {
    {"Madrid, España", "40º24'59.4\"N", "3º41'15.0\"W", "Venus y Marte"},
    {"Sol en Leo", "12º05'", "casa X", "trígono exacto"},
    {"Luna en Piscis", "28º59'", "casa III", "orbe 1º30'"},
};

// A page like the first of the forces report: a justified paragraph and a ruled table of
// places, angles and aspects, 11-point text.
std::unique_ptr<doc::tDoc> PaginaInforme() {
  auto d = std::make_unique<doc::tDoc>("Fuerzas");
  d->CheckPage();
  d->SetFont("", 11, 0);
  d->MoveTo(2, 2);
  d->WriteLn(
      "Carta natal calculada para Madrid, España, con el Sol en Leo y la Luna en Piscis: las fuerzas de cada "
      "planeta se suman por signo, por casa y por elemento, y el reparto se muestra en la tabla de abajo con "
      "los aspectos que más pesan en el conjunto de la carta.");
  d->SetTabsByWidths(kMesaX, kColumnas);
  for (std::size_t f = 0; f < kCeldas.size(); ++f) {
    d->MoveTo(kMesaX - 0.01f, kMesaY + static_cast<float>(f) * kFila + 0.08f);
    for (const std::string& celda : kCeldas[f]) d->WriteCellLeft(celda, 0.1f, /*Truncate=*/false);
  }
  d->DrawGridAt(kMesaX, kMesaY, static_cast<int>(kCeldas.size()), static_cast<int>(kColumnas.size()), kFila, kColumnas,
                tk::clNone, /*HLines=*/true, /*VLines=*/true);
  return d;
}

// The paper sizes in points (ISO 216, ANSI letter) and the printed page's scale on them: the
// 21 x 29.7 cm page fitted whole, in points per cm.
struct Papel {
  const char* nombre;
  QPageSize::PageSizeId id;
  double ancho, alto;
  double PuntosPorCm() const { return std::min(ancho / 21.0, alto / 29.7); }
};
const Papel kA4{"A4", QPageSize::A4, 595.276, 841.89};
const Papel kPapeles[] = {kA4, {"A5", QPageSize::A5, 419.528, 595.276}, {"Letter", QPageSize::Letter, 612, 792}};

// The words of the page printed on that paper, at the printer's resolution of a real one.
std::vector<PalabraPdf> Imprime(const Papel& papel) {
  const fs::path pdf = prueba::CarpetaNueva(std::string("papel-") + papel.nombre) / "impreso.pdf";
  auto d = PaginaInforme();
  QPrinter impresora(QPrinter::HighResolution);
  impresora.setOutputFormat(QPrinter::PdfFormat);
  impresora.setOutputFileName(prueba::Q(pdf));
  impresora.setPageSize(QPageSize(papel.id));
  EXPECT_TRUE(doc::PrintPages(*d, &impresora, 0, 0, 1)) << papel.nombre;
  doc::FijaImpresoraActual(nullptr);  // the printer is this call's
  const QString info = QString::fromStdString(prueba::InfoPdf(pdf));
  const QRegularExpressionMatch tamano = QRegularExpression(R"(Page +1 size: +([0-9.]+) x ([0-9.]+))").match(info);
  EXPECT_TRUE(tamano.hasMatch()) << papel.nombre << ":\n" << info.toStdString();
  // Qt's PDF engine writes whole points.
  EXPECT_NEAR(tamano.captured(1).toDouble(), papel.ancho, 1) << papel.nombre;
  EXPECT_NEAR(tamano.captured(2).toDouble(), papel.alto, 1) << papel.nombre;
  return prueba::PalabrasPdf(pdf, 1);
}

// Words on one printed line: their vertical centres lie within a fifth of a line of each other.
std::vector<std::vector<PalabraPdf>> Lineas(std::vector<PalabraPdf> palabras) {
  std::sort(palabras.begin(), palabras.end(), [](const PalabraPdf& a, const PalabraPdf& b) {
    return (a.yMin + a.yMax) < (b.yMin + b.yMax) || ((a.yMin + a.yMax) == (b.yMin + b.yMax) && a.xMin < b.xMin);
  });
  std::vector<std::vector<PalabraPdf>> lineas;
  for (const PalabraPdf& p : palabras) {
    const double centro = (p.yMin + p.yMax) / 2;
    if (lineas.empty() ||
        std::abs((lineas.back()[0].yMin + lineas.back()[0].yMax) / 2 - centro) > (p.yMax - p.yMin) / 5)
      lineas.emplace_back();
    lineas.back().push_back(p);
  }
  for (auto& l : lineas)
    std::sort(l.begin(), l.end(), [](const PalabraPdf& a, const PalabraPdf& b) { return a.xMin < b.xMin; });
  return lineas;
}

TEST(ImpresionEnPapel, TextKeepsItsProportionsToThePageOnEveryPaper) {
  REQUIERE_POPPLER();
  // On A4 the page is drawn at its own size: the reference for the others.
  std::map<std::string, PalabraPdf> enA4;
  for (const PalabraPdf& p : Imprime(kA4)) enA4.emplace(p.texto, p);
  ASSERT_GT(enA4.count("Madrid,"), 0u);

  for (const Papel& papel : kPapeles) {
    SCOPED_TRACE(papel.nombre);
    const double s = papel.PuntosPorCm();
    const std::vector<PalabraPdf> palabras = Imprime(papel);
    ASSERT_GT(palabras.size(), 40u);

    // Each word is the A4 word made smaller or larger by the page's scale.
    const double factor = s / kA4.PuntosPorCm();
    for (const PalabraPdf& p : palabras) {
      const auto a4 = enA4.find(p.texto);
      if (a4 == enA4.end()) continue;
      const PalabraPdf& r = a4->second;
      EXPECT_NEAR(p.xMax - p.xMin, (r.xMax - r.xMin) * factor, 0.03 * (r.xMax - r.xMin) * factor + 0.3)
          << "\"" << p.texto << "\" width";
      EXPECT_NEAR(p.yMax - p.yMin, (r.yMax - r.yMin) * factor, 0.03 * (r.yMax - r.yMin) * factor + 0.3)
          << "\"" << p.texto << "\" height";
    }

    // No two words of one line overlap.
    for (const auto& linea : Lineas(palabras)) {
      for (std::size_t i = 1; i < linea.size(); ++i) {
        EXPECT_LE(linea[i - 1].xMax, linea[i].xMin + 0.05)
            << "\"" << linea[i - 1].texto << "\" runs into \"" << linea[i].texto << "\"";
      }
    }

    // Every cell's text inside its cell, the cells being where the fitted page puts them.
    for (std::size_t f = 0; f < kCeldas.size(); ++f) {
      const double arriba = (kMesaY + f * kFila) * s, abajo = (kMesaY + (f + 1) * kFila) * s;
      double izquierda = kMesaX * s;
      for (std::size_t c = 0; c < kCeldas[f].size(); ++c) {
        const double derecha = izquierda + kColumnas[c] * s;
        const std::string primera = kCeldas[f][c].substr(0, kCeldas[f][c].find(' '));
        bool vista = false;
        for (const PalabraPdf& p : palabras) {
          const double centro = (p.yMin + p.yMax) / 2;
          if (p.texto != primera || centro < arriba || centro > abajo) continue;
          vista = true;
          EXPECT_GE(p.xMin, izquierda) << "\"" << p.texto << "\" starts left of its cell";
          EXPECT_LE(p.xMax, derecha) << "\"" << p.texto << "\" ends right of its cell";
          EXPECT_LE(p.yMax - p.yMin, abajo - arriba) << "\"" << p.texto << "\" is taller than its row";
        }
        EXPECT_TRUE(vista) << "\"" << primera << "\" in row " << f << ", column " << c;
        izquierda = derecha;
      }
    }
  }
}

}  // namespace
