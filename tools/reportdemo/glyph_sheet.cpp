/*
 * Draws every glyph picture onto one PNG sheet. Entradas gathers, for each body code, each sign
 * and the fallback, a plain and a coloured picture with a label and the picture's file name.
 * HojaSimbolos sizes one common cell from the widest text and the glyph size, lays the entries out
 * eight per row and draws each through Dibuja. EscribeHojaSimbolos saves the result.
 */
#include "tools/reportdemo/glyph_sheet.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "astro/chart_points.h"
#include "reports/symbol_glyphs.h"
#include "toolkit/core/colors.h"
#include "toolkit/img/hex_images.h"

namespace reportdemo {
namespace {

// One cell: the glyph drawn with no colour given (negro) and with its wheel colour (color), the
// label line and the picture's file name.
struct Entrada {
  QImage negro;
  QImage color;
  std::string rotulo;
  std::string fichero;
};

// Last path component only; for example, "img/a.png" gives "a.png".
std::string NombreFichero(const std::string& ruta) { return std::filesystem::path(ruta).filename().string(); }

std::vector<Entrada> Entradas() {
  std::vector<Entrada> r;
  for (int code = 1; code <= astro::kUltimoAstro; ++code) {
    // The true nodes get no cell of their own; instead, the mean nodes' labels name both code and
    // code + 1.
    if (code == astro::ptNodoNorteVerdadero || code == astro::ptNodoSurVerdadero) continue;
    std::string rotulo = std::to_string(code);
    if (code == astro::ptNodoNorte || code == astro::ptNodoSur) {
      rotulo += ',';
      rotulo += std::to_string(code + 1);
    }
    r.push_back(
        {informes::SimboloAstro(code, tk::clNone, tk::clNone),
         informes::SimboloAstro(code, astro::ColorAstro(code), tk::clNone),
         rotulo + " " + astro::NombreAstro(code, /*conArticulo=*/false, /*sinAcentos=*/false, /*sinVerdadero=*/true),
         NombreFichero(informes::FicheroSimboloAstro(code))});
  }
  for (int signo = 0; signo < 12; ++signo)
    r.push_back({informes::SimboloSigno(signo, tk::clNone, tk::clNone),
                 informes::SimboloSigno(signo, astro::ColorSigno(signo), tk::clNone), astro::NombreSigno(signo),
                 NombreFichero(informes::FicheroSimboloSigno(signo))});
  // Before the cache is built, code 0 reads the fallback picture.
  r.push_back({informes::SimboloAstro(0, tk::clNone, tk::clNone), informes::SimboloAstro(0, tk::clNone, tk::clNone),
               astro::NombreAstro(0), NombreFichero(informes::FicheroSimboloDesconocido())});
  return r;
}

// The glyph drawn with its sides' geometric mean `lado` px, centred on `centro`.
void Dibuja(QPainter& p, const QImage& glifo, QPointF centro, double lado) {
  if (glifo.isNull()) return;
  const informes::TamanoSimbolo t = informes::EscalaSimbolo(glifo, lado);
  // Each side is at least 1 px, so even a tiny lado still draws something.
  const QSize px(std::max(1, int(std::lround(t.ancho))), std::max(1, int(std::lround(t.alto))));
  const QImage escalado = glifo.scaled(px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // The top-left corner is rounded to whole pixels, centring the scaled size on centro.
  p.drawImage(QPointF(std::round(centro.x() - px.width() / 2.0), std::round(centro.y() - px.height() / 2.0)), escalado);
}

}  // namespace

QImage HojaSimbolos(int tamano) {
  const std::vector<Entrada> entradas = Entradas();
  constexpr int kColumnas = 8, kPequeno = 16, kMargen = 10;
  QFont letra("Liberation Sans");
  letra.setPixelSize(11);
  QFont letraFichero = letra;
  letraFichero.setPixelSize(9);
  const QFontMetrics ml(letra), mf(letraFichero);
  int anchoTexto = 0;
  for (const Entrada& e : entradas)
    anchoTexto = std::max({anchoTexto, ml.horizontalAdvance(QString::fromStdString(e.rotulo)),
                           mf.horizontalAdvance(QString::fromStdString(e.fichero))});
  // With tamano 48 and narrow texts: int(76.8) = 76, plus 32 + 16 gives 124, plus the 20 px
  // margins gives 144 px. The 2 * kPequeno + 16 part leaves room for the 16 px column beside the
  // large glyph.
  const int anchoCelda = std::max(anchoTexto, int(tamano * 1.6) + 2 * kPequeno + 16) + 2 * kMargen;
  // With tamano 48: max(76, 48) + 8 = 84 px for the glyph band.
  const int altoGlifos = std::max(int(tamano * 1.6), 2 * kPequeno + 16) + 8;
  const int altoCelda = altoGlifos + ml.height() + mf.height() + 2 * kMargen;
  // Rounded up, so a last partial row still gets space.
  const int filas = (int(entradas.size()) + kColumnas - 1) / kColumnas;

  QImage hoja = tk::NuevaImagenARGB32(kColumnas * anchoCelda, filas * altoCelda);
  hoja.fill(Qt::white);
  QPainter p(&hoja);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  for (size_t i = 0; i < entradas.size(); ++i) {
    const Entrada& e = entradas[i];
    const int x0 = int(i % kColumnas) * anchoCelda, y0 = int(i / kColumnas) * altoCelda;
    p.setPen(QColor(0xD0, 0xD0, 0xD0));
    // The frame is drawn at size - 1 so that its right and bottom lines fall inside the cell.
    p.drawRect(x0, y0, anchoCelda - 1, altoCelda - 1);
    const double yGlifo = y0 + kMargen + altoGlifos / 2.0;
    const double xPequenos = x0 + anchoCelda - kMargen - kPequeno;
    // The large glyph is centred in the cell's width, less the margins and the small column with
    // its 8 px gap.
    Dibuja(p, e.negro, QPointF(x0 + kMargen + (anchoCelda - 2 * kMargen - 2 * kPequeno - 8) / 2.0, yGlifo), tamano);
    // The two 16 px copies sit 12 px (0.75 * 16) above and below the middle of the glyph band.
    Dibuja(p, e.negro, QPointF(xPequenos, yGlifo - kPequeno * 0.75), kPequeno);
    Dibuja(p, e.color, QPointF(xPequenos, yGlifo + kPequeno * 0.75), kPequeno);
    p.setPen(Qt::black);
    p.setFont(letra);
    const int yTexto = y0 + kMargen + altoGlifos;
    p.drawText(QRect(x0, yTexto, anchoCelda, ml.height()), Qt::AlignHCenter, QString::fromStdString(e.rotulo));
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.setFont(letraFichero);
    p.drawText(QRect(x0, yTexto + ml.height(), anchoCelda, mf.height()), Qt::AlignHCenter,
               QString::fromStdString(e.fichero));
  }
  // Ends the painting before the image is returned.
  p.end();
  return hoja;
}

std::string EscribeHojaSimbolos(const std::string& ruta, int tamano) {
  const QImage hoja = HojaSimbolos(tamano);
  QSaveFile f(QString::fromStdString(ruta));
  if (!f.open(QIODevice::WriteOnly) || !hoja.save(&f, "PNG") || !f.commit())
    return "cannot write " + ruta + ": " + f.errorString().toStdString();
  return {};
}

}  // namespace reportdemo
