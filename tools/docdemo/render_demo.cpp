/*
 * Builds one sample document through the doc engine and outputs it either as a single PNG sheet or
 * as a PDF. DocumentoMuestra runs the page helpers in order: flowing text on the first page, then
 * lines, shapes and arcs placed at fixed centimetre heights below that text, then a new landscape
 * page with a wheel. The helpers share state through d.PrintSettings, so each one resets the
 * colour, pen or alignment it changed. GuardaPaginasPng renders every page to a bitmap at 96 dpi.
 * ImprimeMuestra puts the document in printer mode over a QPdfWriter and detaches the canvas and
 * printer once all pages are drawn.
 */
#include "tools/docdemo/render_demo.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "document/bullets.h"
#include "document/doc.h"
#include "document/renderer.h"
#include "toolkit/core/colors.h"
#include "toolkit/img/hex_images.h"

namespace docdemo {
namespace {

// 96 dpi expressed per centimetre, about 37.8, so a 21 cm width becomes lround(793.7) = 794
// pixels.
constexpr double kPixelesPorCm = 96 / 2.54;

// Failure is reported on stderr and returned as false; GuardaPaginasPng turns it into exit code 1.
bool Guarda(const QImage& img, const char* salida) {
  if (img.save(QString::fromLocal8Bit(salida), "PNG")) return true;
  std::fprintf(stderr, "docdemo: cannot write %s\n", salida);
  return false;
}

// Adds an item of the given kind at (x, y) on the current page and copies the current pen colour
// and width from PrintSettings into it. It returns the item so callers can set fields that have no
// parameter here.
doc::tItem& Nuevo(doc::tDoc& d, doc::tItemType tipo, float x, float y, float w, float h, int relleno = tk::clNone) {
  doc::tItem& it = d.Page().Item(d.Page().AddItem(tipo, x, y));
  it.Width = w;
  it.Height = h;
  it.FillColor = relleno;
  it.Color = d.PrintSettings.Color;
  it.DrawWidth = d.PrintSettings.PenWidth;
  return it;
}

// PushSettings and PopSettings bracket the font, colour and alignment changes, so the caller's
// settings come back unchanged after the grey caption.
void Rotulo(doc::tDoc& d, float x, float y, const std::string& texto) {
  d.PushSettings();
  d.SetFont("Arial", 8, 0);
  d.PrintSettings.Color = tk::clGray;
  d.PrintSettings.Alignment = doc::tAlignment::Left;
  d.WriteTextAt(texto, x, y);
  d.PopSettings();
}

// Appends one 11-point Arial run to the line; the colour defaults to 0.
doc::tTextElement& Run(doc::tTextMultiFormat& l, const std::string& texto, doc::tFontStyles estilo, int color = 0) {
  doc::tTextElement& r = l.Add();
  r.Text = texto;
  r.FontFormat.FontName = "Arial";
  r.FontFormat.FontSize = 11;
  r.FontFormat.FontStyle = estilo;
  r.FontFormat.Color = color;
  return r;
}

// Font, colour and alignment changes here stay in PrintSettings for the helpers called after it,
// so the function ends on Arial 11 regular with left alignment and no background colour.
void PaginaTexto(doc::tDoc& d) {
  d.SetFont("Arial", 18, doc::fsBold);
  d.PrintSettings.Color = tk::clNavy;
  d.WriteCentred("Muestra del motor de documentos");
  d.NewLine();
  d.PrintSettings.Color = tk::clBlack;
  d.SetFont("Arial", 11, 0);
  d.PrintSettings.Alignment = doc::tAlignment::Justified;
  d.WriteLn(
      "Este párrafo está justificado: cada línea ocupa todo el ancho del cuerpo y, en pantalla, el espacio "
      "que sobra se reparte entre todos los caracteres, mientras que en papel se reparte sólo entre los "
      "espacios. La última línea del párrafo queda con su ancho natural.");
  d.NewLine();
  doc::tTextMultiFormat l;
  Run(l, "Negrita, ", doc::fsBold);
  Run(l, "cursiva, ", doc::fsItalic);
  Run(l, "subrayado", doc::fsUnderline);
  Run(l, ", tachado", doc::fsStrikeOut);
  Run(l, ", en rojo ", 0, tk::clRed);
  // AddImage returns the new element as a pointer, so Centred can be set on the inline picture
  // before the following text run is added.
  doc::tTextElement* img = l.AddImage(doc::GetBulletImage(doc::btCircleFill, tk::clGreen), 0.45f, 0.85f);
  img->Centred = true;
  Run(l, " y con un dibujo en la línea; el texto sigue hasta llenar el renglón y pasa al siguiente.", 0);
  d.WriteRunsLn(l);
  d.NewLine();
  d.PrintSettings.Alignment = doc::tAlignment::Left;
  d.WriteLn("Alineado a la izquierda");
  d.WriteRight("Alineado a la derecha");
  d.NewLine();
  d.WriteCentred("Centrado");
  d.NewLine();
  d.PrintSettings.BackColor = 0xC0FFFF;
  d.WriteLn("Texto sobre un fondo de color");
  // The background colour is cleared right away so only the one line gets a coloured fill.
  d.PrintSettings.BackColor = tk::clNone;
  d.NewLine();
  // Names that Windows-1252 cannot hold: the PDF draws them in the embedded Unicode font.
  d.WriteLn("Lugares: Łódź y Kędzierzyn-Koźle (Polonia), Москва y Санкт-Петербург (Rusia)");
  d.SetFont("Arial", 11, doc::fsBold);
  d.WriteLn("Carta natal de Łódź – Москва, 12º 30'");
  d.SetFont("Arial", 11, 0);
}

// Five lines for pen styles 0 to 4 are drawn on the left, 0.35 cm apart from y down. Five solid
// lines in growing widths are drawn on the right.
void PaginaLineas(doc::tDoc& d, float y) {
  Rotulo(d, 1.6f, y - 0.5f, "Estilos de pluma 0 a 4 y anchos de 0,01 a 0,2 cm");
  for (int e = 0; e <= 4; ++e) {
    d.PrintSettings.PenStyle = static_cast<doc::tPenStyle>(e);
    d.Line(1.6f, y + e * 0.35f, 9.0f, y + e * 0.35f, 0.01f);
  }
  // PenStyle is put back to solid so later lines and shape outlines are not dashed.
  d.PrintSettings.PenStyle = doc::psSolid;
  const float anchos[] = {0.01f, 0.03f, 0.05f, 0.1f, 0.2f};
  for (int i = 0; i < 5; ++i) d.Line(10.5f, y + i * 0.35f, 19.4f, y + i * 0.35f, anchos[i]);
}

void PaginaFormas(doc::tDoc& d, float y) {
  Rotulo(d, 1.6f, y - 0.5f, "Todas las clases de elementos");
  d.PrintSettings.PenWidth = 0.03f;
  d.PrintSettings.Color = tk::clNavy;
  d.AddRectangle(1.6f, y, 2.0f, 1.4f, 0xFFE0C0);
  d.AddCircle(4.0f, y, 1.4f, 0xC0E0FF);
  Nuevo(d, doc::itTriangle, 6.0f, y, 1.6f, 1.4f, 0xC0FFC0);
  Nuevo(d, doc::itDiamond, 8.0f, y, 1.4f, 1.4f, 0xFFC0FF);
  Nuevo(d, doc::itSquare, 10.0f, y, 1.4f, 1.4f, 0xE0E0E0);
  Nuevo(d, doc::itAsterisk, 12.0f, y, 1.4f, 1.4f);
  // The item starts at y + 1.4 and has height -1.4, so its box reaches back up to y. The first
  // control point also sits at y.
  doc::tItem& b = Nuevo(d, doc::itBezier, 14.0f, y + 1.4f, 3.0f, -1.4f, tk::clRed);
  b.Bz1x = 14.0f, b.Bz1y = y, b.Bz2x = 17.0f, b.Bz2y = y + 1.4f;
  b.ShowControls = true;
  // The outline comes from Points, which are given in page centimetres. Closed joins the last
  // point back to the first.
  doc::tItem& p = Nuevo(d, doc::itPolygon, 0, 0, 1, 1, 0xA0FFFF);
  p.Points = {{17.6f, y}, {19.4f, y + 0.4f}, {18.8f, y + 1.4f}, {17.8f, y + 1.0f}};
  p.Closed = true;
  const float y2 = y + 2.0f;
  const doc::tItemType simbolos[] = {doc::itBNEtriSquare, doc::itBNEcircSquare, doc::itBNElineXX, doc::itBNEdblLine,
                                     doc::itBNEdblLineXX, doc::itBNEabort,      doc::itBNEtwins};
  // Seven symbols are placed 2 cm apart from x = 1.6, 2 cm below the first row. The square colour
  // and twin count are set on every symbol.
  for (int i = 0; i < 7; ++i) {
    doc::tItem& s = Nuevo(d, simbolos[i], 1.6f + i * 2.0f, y2, 1.2f, 1.2f);
    s.BNEsquareColor = tk::clMaroon;
    s.BNEtwinCount = 3;
  }
  doc::tItem& t = Nuevo(d, doc::itBNEtext, 15.6f, y2, 3.8f, 1.2f);
  t.Caption = "Texto en\ndos líneas";
  t.FontSize = 10;
  t.Alignment = doc::tAlignment::Centre;
  // This restores the thin black pen that PaginaLineas and the text use.
  d.PrintSettings.PenWidth = 0.01f;
  d.PrintSettings.Color = tk::clBlack;
}

void PaginaArcosImagenes(doc::tDoc& d, float y) {
  Rotulo(d, 1.6f, y - 0.5f, "Sectores de anillo (350° a 10° incluido), imágenes con transparencia y texto girado");
  const int colores[] = {0x4040FF, 0x40C0FF, 0x40FF40, 0xFFC040};
  // Each sector is 20° wide and starts 30° after the previous one, leaving 10° gaps. For i = 0 the
  // sector runs from 350° to 10°, so it crosses zero; for i = 1 it runs from 20° to 40°.
  for (int i = 0; i < 12; ++i) {
    d.AddArcDouble(4.0f, y + 2.5f, 1.5f, 2.4f, 350.0f + 30 * i, 10.0f + 30 * i, colores[i % 4]);
  }
  d.AddArcDouble(4.0f, y + 2.5f, 0.6f, 1.2f, 45, 135, tk::clNone);
  d.AddRectangle(8.0f, y + 0.5f, 4.0f, 1.2f, tk::clRed);
  d.AddRectangle(8.0f, y + 2.3f, 4.0f, 1.2f, tk::clNavy);
  // The three 1.6 cm pictures span y + 1.1 to y + 2.7. That range crosses the red rectangle (y +
  // 0.5 to 1.7), the gap and the navy one (y + 2.3 to 3.5), so the transparency shows against both
  // colours.
  for (int i = 0; i < 3; ++i) {
    const doc::tBullet b = i == 0 ? doc::btCircleSmile : i == 1 ? doc::btTriangleFill : doc::btSquareBigOK;
    doc::tItem& it = d.Page().Item(d.AddImage(doc::GetBulletImage(b, tk::clGreen), 1.6f, 1.6f));
    it.Left = 8.2f + i * 1.3f;
    it.Top = y + 1.1f;
  }
  // This is a 20 x 20 yellow image at alpha 110, stretched to 1 x 3.6 cm.
  QImage tenue = tk::NuevaImagenARGB32(20, 20);
  tenue.fill(QColor(255, 255, 0, 110));
  doc::tItem& velo = d.Page().Item(d.AddImage(tenue, 1.0f, 3.6f));
  velo.Left = 12.4f;
  velo.Top = y + 0.2f;
  // Eight labels sit every 45° on a 1.3 cm circle around (16.8, y + 2.5). The sine is subtracted
  // because page y grows downward, so g = 90 lands at y + 1.2. The width is measured after
  // FontSize is set, so the box fits the caption.
  for (int g = 0; g < 360; g += 45) {
    const double a = g * 3.14159265358979 / 180;
    doc::tItem& t = Nuevo(d, doc::itText, static_cast<float>(16.8 + 1.3 * std::cos(a)),
                          static_cast<float>(y + 2.5 - 1.3 * std::sin(a)), 0, 0.4f);
    t.Caption = "girado " + std::to_string(g) + "°";
    t.FontSize = 8;
    t.Width = static_cast<float>(d.TextWidth(t.Caption, t.FontName, t.FontSize));
    t.Rotation = static_cast<float>(g);
    t.Color = g == 0 ? tk::clRed : tk::clBlack;
  }
}

// A zodiac-like wheel of twelve coloured sectors with turned labels.
void PaginaRueda(doc::tDoc& d) {
  // NewPage comes before SetOrientation, so only the new page turns landscape.
  d.NewPage();
  d.SetOrientation(doc::poLandscape);
  d.SetTopMargin(1.5f);
  d.SetBottomMargin(1.5f);
  d.GoToTop(doc::tAlignment::Left);
  d.SetFont("Arial", 16, doc::fsBold);
  d.WriteLn("Página apaisada");
  d.SetFont("Arial", 10, 0);
  d.PrintSettings.Alignment = doc::tAlignment::Justified;
  // The left margin moves to 19.5 cm, so the justified paragraph flows in a column to the right of
  // the wheel.
  d.MoveTo(19.5f, 4.0f);
  d.SetLeftMargin(19.5f);
  d.WriteLn(
      "Esta página es más ancha que alta. En pantalla se ajusta al mapa de bits; en una impresora que se queda "
      "en vertical se dibuja girada un cuarto de vuelta: el borde superior de la página recorre el borde "
      "izquierdo del papel, de abajo arriba.");
  const float cx = 9.5f, cy = 11.0f;
  const char* const signos[] = {"Aries", "Tauro",    "Géminis",   "Cáncer",      "Leo",     "Virgo",
                                "Libra", "Escorpio", "Sagitario", "Capricornio", "Acuario", "Piscis"};
  const int colores[] = {0x6060FF, 0x60C060, 0xFFFF60, 0xFF9060};
  d.PrintSettings.Color = tk::clGray;
  // Each 30° sector starts at 180°. Its label sits at the sector's mid-angle on radius 7.25, the
  // middle of the 6.5 to 8.0 ring. For i = 0 the angle is 195°, which gives about (2.50, 12.88)
  // with rotation 105.
  for (int i = 0; i < 12; ++i) {
    d.AddArcDouble(cx, cy, 6.5f, 8.0f, 180.0f + 30 * i, 210.0f + 30 * i, colores[i % 4]);
    const double a = (195.0 + 30 * i) * 3.14159265358979 / 180;
    doc::tItem& t = Nuevo(d, doc::itText, static_cast<float>(cx + 7.25 * std::cos(a)),
                          static_cast<float>(cy - 7.25 * std::sin(a)), 0, 0.45f);
    t.Caption = signos[i];
    t.FontSize = 10;
    t.Color = tk::clBlack;
    t.Rotation = static_cast<float>(195 + 30 * i - 90);
  }
  d.PrintSettings.Color = tk::clBlack;
  d.AddCircleCentred(cx, cy, 13.0f, tk::clNone);
  d.AddCircleCentred(cx, cy, 4.0f, 0xF0F0F0);
  // Spokes run from radius 2 to 6.5 at 7° past each sector start. Spokes i = 0, 3, 6 and 9 are
  // drawn 0.05 cm thick.
  for (int i = 0; i < 12; ++i) {
    const double a = (180.0 + 30 * i + 7) * 3.14159265358979 / 180;
    d.Line(static_cast<float>(cx + 2.0 * std::cos(a)), static_cast<float>(cy - 2.0 * std::sin(a)),
           static_cast<float>(cx + 6.5 * std::cos(a)), static_cast<float>(cy - 6.5 * std::sin(a)),
           i % 3 == 0 ? 0.05f : 0.01f);
  }
  d.PrintSettings.Color = tk::clRed;
  d.AddRectangle(0.3f, 0.3f, 1.0f, 1.0f, tk::clRed);
  d.PrintSettings.Color = tk::clBlack;
}

}  // namespace

// The sheet width is the margin plus each page's pixel width and a margin; the height is the
// tallest page plus two margins. For example, a 21 x 29.7 cm page and a 29.7 x 21 cm page give 24
// + 794 + 24 + 1123 + 24 = 1989 by 1171.
int GuardaPaginasPng(doc::tDoc& d, const char* salida) {
  constexpr int kMargen = 24;
  int ancho = kMargen, alto = 0;
  for (const auto& p : d.Pages) {
    ancho += static_cast<int>(std::lround(p->Width * kPixelesPorCm)) + kMargen;
    alto = std::max(alto, static_cast<int>(std::lround(p->Height * kPixelesPorCm)));
  }
  QImage hoja = tk::NuevaImagenARGB32(ancho, alto + 2 * kMargen);
  hoja.fill(QColor(128, 128, 128));
  QPainter lienzo(&hoja);
  int x = kMargen;
  for (int i = 0; i < d.PageCount(); ++i) {
    const doc::tPage& p = *d.Pages[static_cast<std::size_t>(i)];
    const int w = static_cast<int>(std::lround(p.Width * kPixelesPorCm));
    const int h = static_cast<int>(std::lround(p.Height * kPixelesPorCm));
    d.CopyPageBitmap(lienzo, d.RenderPageToBitmap(i, w, h), x, kMargen, true);
    x += w + kMargen;
  }
  // Painting is ended before the image is saved, so the saved sheet holds every page.
  lienzo.end();
  return Guarda(hoja, salida) ? 0 : 1;
}

void DocumentoMuestra(doc::tDoc& d) {
  PaginaTexto(d);
  PaginaLineas(d, 12.5f);
  PaginaFormas(d, 15.6f);
  PaginaArcosImagenes(d, 20.6f);
  PaginaRueda(d);
}

int Muestra(const char* salidaPng) {
  doc::tDoc d("muestra");
  DocumentoMuestra(d);
  return GuardaPaginasPng(d, salidaPng);
}

int ImprimeMuestra(const char* salidaPdf) {
  doc::tDoc d("muestra");
  DocumentoMuestra(d);
  QPdfWriter pdf(QString::fromLocal8Bit(salidaPdf));
  pdf.setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
  // The resolution is read back from the writer, so the full and printable pixel rectangles use
  // the value it actually holds.
  pdf.setResolution(300);
  const int ppp = pdf.resolution();
  doc::tImpresoraFija impresora(pdf.pageLayout().fullRectPixels(ppp), pdf.pageLayout().paintRectPixels(ppp));
  QPainter lienzo;
  // If the painter cannot open the PDF, the function reports it and returns 1 before the document
  // is touched.
  if (!lienzo.begin(&pdf)) {
    std::fprintf(stderr, "docdemo: cannot write %s\n", salidaPdf);
    return 1;
  }
  d.RenderMode = doc::rmPrinter;
  d.Zoom = 1;
  d.Printer = &impresora;
  d.SetCanvas(&lienzo);
  bool bien = true;
  for (int i = 0; i < d.PageCount(); ++i) {
    if (i > 0) pdf.newPage();
    // RenderPage is called before && bien, so every page is still drawn after a failure. Landscape
    // pages get true as the second argument.
    bien = d.RenderPage(i, d.Pages[static_cast<std::size_t>(i)]->Orientation() == doc::poLandscape, true) && bien;
  }
  lienzo.end();
  // The painter and the fixed printer are locals, so the document's pointers to them are cleared
  // before they are destroyed on return.
  d.Canvas = nullptr;
  d.Printer = nullptr;
  return bien ? 0 : 1;
}

}  // namespace docdemo
