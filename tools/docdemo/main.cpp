// Looks at the document engine's output without a window.
//
//   docdemo --bullets <out.png>   every built-in bullet picture on an 8 x 4 grid, numbered,
//                                 the second row of each cell tinted with navy
//   docdemo --paragraphs          lays out paragraphs in every alignment, with mixed fonts, an
//                                 inline picture and a page break, and lists the items
//                                 (page, kind, box in cm, font, caption)
//   docdemo --table [<out.png>]   a 4-column ruled table with left, centred and right cells,
//                                 then a keep-together block that reaches past the end of
//                                 page 0 and moves whole to page 1; lists the items and draws
//                                 the pages to <out.png> when given
//   docdemo --demo <out.png>      the sample document (every item kind, pen style, text style,
//                                 Polish and Cyrillic place names, ring sectors, pictures,
//                                 turned text, a landscape page) drawn side by side at 96 dpi
//   docdemo --print <out.pdf>     the sample document printed in printer mode on portrait A4
//                                 paper, the landscape page turned
//   docdemo --pdf <out.pdf>       the sample document written by the PDF renderer (GenPDF)
//   docdemo --text <out.txt>      the text of the sample document (ExportText)
//   docdemo --preview [<out.png>] the sample document and a 40-page report in the preview
//                                 window (modal); with <out.png> the window, on page 2 at
//                                 zoom 1.25 with the fit button's hint up, is photographed
//                                 from the screen into it and closed instead
//   docdemo --range-dialog [<out.png>]  the PDF page-range dialog for 40 pages (modal); with
//                                 <out.png> photographed from the screen instead
//   docdemo --save-dialog [<out.png>]  the save dialog of the PDF export (modal; prints the
//                                 chosen file); with <out.png> photographed and cancelled
//   docdemo --print-dialog [<out.png>]  the print dialog over the installed printers for the
//                                 40-page report, as its print-all button opens it (modal; OK
//                                 prints); with <out.png> the dialog is photographed into it,
//                                 then OK is pressed and each box that follows is
//                                 photographed into <out>-1.png, <out>-2.png ... and closed
//   docdemo --lang <code> ...     any of the above with Merivant's catalogue for that
//                                 language applied first (from the languages folder beside)

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <cstdio>
#include <cstring>
#include <string>

#include "document/bullets.h"
#include "document/doc.h"
#include "document/doc_error.h"
#include "document/gui/export_dialogs.h"
#include "document/gui/pdf_range_dialog.h"
#include "document/gui/preview_window.h"
#include "document/gui/print_dialog.h"
#include "toolkit/core/int_list.h"
#include "toolkit/core/language.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/desktop_open.h"
#include "toolkit/gui/message_box.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/gui/translator.h"
#include "toolkit/img/hex_images.h"
#include "toolkit/img/qt_colors.h"
#include "tools/demo_common/language_option.h"
#include "tools/docdemo/render_demo.h"

namespace {

int Vinetas(const char* salida) {
  constexpr int kCelda = 180, kColumnas = 8, kFilas = 4, kRotulo = 20;
  QImage hoja = tk::NuevaImagenARGB32(kColumnas * kCelda, kFilas * (2 * kCelda + kRotulo));
  hoja.fill(Qt::white);
  QPainter p(&hoja);
  for (int i = 0; i < doc::kNumBullets; ++i) {
    const int x = (i % kColumnas) * kCelda;
    const int y = (i / kColumnas) * (2 * kCelda + kRotulo);
    p.setPen(QColor(200, 200, 200));
    p.drawRect(x, y, kCelda - 1, 2 * kCelda + kRotulo - 1);
    p.setPen(Qt::black);
    p.drawText(QRect(x, y, kCelda, kRotulo), Qt::AlignCenter, QString::number(i));
    p.drawImage(x + 10, y + kRotulo, doc::GetBulletImage(static_cast<doc::tBullet>(i), 0));
    p.drawImage(x + 10, y + kRotulo + kCelda, doc::GetBulletImage(static_cast<doc::tBullet>(i), 0x800000));
  }
  p.end();
  if (!hoja.save(QString::fromLocal8Bit(salida), "PNG")) {
    std::fprintf(stderr, "docdemo: cannot write %s\n", salida);
    return 1;
  }
  return 0;
}

const char* NombreTipo(doc::tItemType t) {
  switch (t) {
    case doc::itLine: return "line";
    case doc::itText: return "text";
    case doc::itRectangle: return "rect";
    case doc::itCircle: return "circle";
    case doc::itImage: return "image";
    case doc::itArcDouble: return "arc";
    default: return "other";
  }
}

void ListaItems(doc::tDoc& d) {
  d.FlushRuns();
  for (int p = 0; p < d.PageCount(); ++p) {
    const doc::tPage& pagina = *d.Pages[static_cast<std::size_t>(p)];
    std::printf("page %d  %.2f x %.2f cm, body %.3f .. %.3f\n", p, pagina.Width, pagina.Height, pagina.BodyTop,
                pagina.BodyBottom);
    for (const auto& it : pagina.Items) {
      std::printf("  %-6s x %7.3f  y %7.3f  w %7.3f  h %7.3f", NombreTipo(it->ItemType), it->Left, it->Top, it->Width,
                  it->Height);
      if (it->ItemType == doc::itText) {
        std::printf("  %s %.1f%s align %d  \"%s\"", it->FontName.c_str(), it->FontSize,
                    (it->FontStyle & doc::fsBold) ? " bold" : "", static_cast<int>(it->Alignment), it->Caption.c_str());
      } else if (it->ItemType == doc::itRectangle) {
        std::printf("  fill %06X", static_cast<unsigned>(it->FillColor));
      }
      std::printf("\n");
    }
  }
}

doc::tTextElement& Run(doc::tTextMultiFormat& l, const std::string& texto, float puntos, doc::tFontStyles estilo) {
  doc::tTextElement& r = l.Add();
  r.Text = texto;
  r.FontFormat.FontName = "Arial";
  r.FontFormat.FontSize = puntos;
  r.FontFormat.FontStyle = estilo;
  return r;
}

int Parrafos() {
  const std::string texto =
      "La carta natal muestra la posición de los planetas en el momento del nacimiento, vista desde el lugar "
      "donde ocurrió; cada planeta se sitúa en un signo y en una casa, y los aspectos entre ellos (conjunción, "
      "oposición, trígono, cuadratura) dan el tono de la lectura.";
  doc::tDoc d("paragraphs");
  d.SetFont("Arial", 11, 0);
  d.PrintSettings.Alignment = doc::tAlignment::Justified;
  d.WriteLn(texto);
  d.NewLine();
  d.PrintSettings.Alignment = doc::tAlignment::Left;
  d.WriteLn(texto);
  d.NewLine();
  d.WriteRight("alineado a la derecha");
  d.NewLine();
  d.WriteCentred("centrado");
  d.NewLine(2);
  d.PrintSettings.Alignment = doc::tAlignment::Justified;
  doc::tTextMultiFormat l;
  Run(l, "Mezcla de fuentes: ", 11, doc::fsBold);
  Run(l, "un texto normal con un dibujo ", 11, 0);
  doc::tTextElement* img = l.AddImage(doc::GetBulletImage(doc::btCircleFill, 0x800000), 0.45f, 0.85f);
  img->Centred = true;
  Run(l, " en medio y un tamaño mayor ", 16, 0);
  Run(l, "antes de volver al tamaño de siempre para acabar el párrafo.", 11, 0);
  d.WriteRunsLn(l);
  d.MoveTo(d.LeftMargin(), d.Page().BodyBottom - 0.6f);
  d.WriteLn(texto);
  ListaItems(d);
  return 0;
}

// One row of cells from the first column: the cursor just left of stop 0.
void Fila(doc::tDoc& d, const char* nombre, const char* signo, const char* grados, const char* puntos, bool negrita) {
  d.SetFont("", -1, negrita ? doc::fsBold : 0);
  d.SetPosX(d.PrintSettings.Tabulators.GetItem(0) - 0.01f);
  d.WriteCellLeft(nombre, 0.1f, true);
  d.WriteCellCentre(signo, 0.1f, true);
  d.WriteCellRight(grados, 0.1f, true);
  d.WriteCellRight(puntos, 0.1f, true);
  d.NewLine();
}

const std::vector<float> kAnchos = {4.0f, 4.0f, 3.0f, 2.5f};

// A title and a table of `filas` rows under a header row. The grid goes under the text when
// `rejilla`; a grid must lie inside the body, since its lines are placed by cursor moves.
void Tabla(doc::tDoc& d, const char* titulo, int filas, bool rejilla) {
  static const char* const kFilas[][4] = {
      {"Sol", "Aries", "12° 04'", "+5"},         {"Luna", "Cáncer", "3° 51'", "+4"},
      {"Mercurio", "Piscis", "27° 30'", "-2"},   {"Venus", "Tauro", "8° 12'", "+5"},
      {"Marte", "Capricornio", "19° 45'", "+4"}, {"Júpiter", "Sagitario", "1° 02'", "+5"},
      {"Saturno", "Acuario", "22° 18'", "+5"},
  };
  d.SetTabsByWidths(d.LeftMargin(), kAnchos);
  d.SetFont("Arial", 14, doc::fsBold);
  d.WriteLn(titulo);
  d.SetFont("Arial", 10, 0);
  const float alto = static_cast<float>(d.LineHeight());
  if (rejilla) {
    d.DrawGridAt(d.LeftMargin(), d.PosY(), filas + 1, 4, alto, kAnchos, 0xE0E0E0, /*HLines=*/false, /*VLines=*/false);
    d.DrawGridAt(d.LeftMargin(), d.PosY(), filas + 1, 4, alto, kAnchos, tk::clNone, /*HLines=*/true, /*VLines=*/true);
  }
  Fila(d, "Cuerpo", "Signo", "Grados", "Puntos", true);
  for (int i = 0; i < filas; ++i) {
    const auto& f = kFilas[i % 7];
    Fila(d, f[0], f[1], f[2], f[3], false);
  }
}

int Tablas(const char* png) {
  doc::tDoc d("table");
  Tabla(d, "Posiciones", 7, true);
  d.NewLine();
  // A block that starts 2 cm above the body bottom and needs about 3 cm.
  d.MoveTo(d.LeftMargin(), d.Page().BodyBottom - 2.0f);
  d.BeginKeepTogether(false);
  Tabla(d, "Dignidades (bloque que no se parte)", 6, false);
  const bool movido = d.EndKeepTogether();
  const float alto = static_cast<float>(d.LineHeight());
  d.DrawGridAt(d.LeftMargin(), d.PosY() - 7 * alto, 7, 4, alto, kAnchos, tk::clNone, /*HLines=*/true, /*VLines=*/true);
  d.PrintSettings.Alignment = doc::tAlignment::Left;
  d.WriteLn(movido ? "El bloque pasó entero a la página siguiente." : "El bloque cabía en la página.");
  ListaItems(d);
  return png ? docdemo::GuardaPaginasPng(d, png) : 0;
}

}  // namespace

namespace {

int MuestraPdf(const char* salida) {
  doc::tDoc d("Muestra");
  docdemo::DocumentoMuestra(d);
  tk::tListaEnteros paginas;
  for (int i = 0; i < d.PageCount(); ++i) paginas.Add(i);
  try {
    if (!d.GenPDF(salida, /*OpenAfter=*/false, paginas, /*AskOverwrite=*/false, /*ShowProgress=*/false)) return 1;
  } catch (const doc::ErrorDoc& e) {
    std::fprintf(stderr, "docdemo: %s\n", e.what());
    return 1;
  }
  return 0;
}

int MuestraTexto(const char* salida) {
  doc::tDoc d("Muestra");
  docdemo::DocumentoMuestra(d);
  try {
    d.ExportText(salida, false);
  } catch (const doc::ErrorDoc& e) {
    std::fprintf(stderr, "docdemo: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace

namespace {

// The sample pages, then 40 report pages of numbered lines.
void DocumentoLargo(doc::tDoc& d) {
  docdemo::DocumentoMuestra(d);
  for (int p = 0; p < 40; ++p) {
    d.NewPage();
    // Back to portrait A4 with the default margins (the sample's last page differs).
    d.SetOrientation(doc::poPortrait);
    d.SetLeftMargin(1.6f);
    d.SetRightMargin(1.6f);
    d.SetTopMargin(3.0f);
    d.SetBottomMargin(3.0f);
    d.GoToTop(doc::tAlignment::Left);
    d.SetFont("Arial", 14, doc::fsBold);
    d.WriteLn("Informe de prueba, página " + std::to_string(p + 1));
    d.SetFont("Arial", 10, 0);
    for (int l = 1; l <= 40; ++l) d.WriteLn("Línea " + std::to_string(l) + " de la página " + std::to_string(p + 1));
  }
}

void Espera(int ms) {
  QElapsedTimer espera;
  espera.start();
  while (espera.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The screen under the window (and whatever popped up over it), else the window drawn alone
// where there is no screen to read (offscreen).
bool FotografiaVentana(QWidget* w, const char* png) {
  Espera(300);
  QPixmap foto;
  if (QScreen* pantalla = w->screen()) {
    const QRect marco = w->frameGeometry();
    foto = pantalla->grabWindow(0, marco.x(), marco.y(), marco.width(), marco.height());
  }
  if (foto.isNull() || QGuiApplication::platformName() == "offscreen") foto = w->grab();
  if (foto.save(QString::fromLocal8Bit(png), "PNG")) return true;
  std::fprintf(stderr, "docdemo: cannot write %s\n", png);
  return false;
}

int MuestraPreview(const char* png) {
  tk::RegistraResolvedorPaleta();
  tk::RegistraAbridorEscritorio();
  tk::RegistraVentanasMensajes();
  doc::tDoc d("Muestra");
  DocumentoLargo(d);
  if (!png) {
    doc::ShowPreview(d, "docdemo");
    return 0;
  }
  doc::TFormDocQuzPreview* w = doc::Preview(d, "docdemo", false);
  w->setWindowState(Qt::WindowNoState);
  w->resize(1000, 800);
  w->AlVencerTimerResize();
  // The strip is ready once the window has been painted.
  QElapsedTimer espera;
  espera.start();
  while (!w->Util().Ready() && espera.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  w->GoToPage(1);
  w->ZoomBySteps(1);
  w->repaint();
  const QWidget* boton = w->BotonZoomCentrar;
  QToolTip::showText(boton->mapToGlobal(boton->rect().center()), boton->toolTip(), w->BotonZoomCentrar);
  const bool ok = FotografiaVentana(w, png);
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return ok ? 0 : 1;
}

int MuestraDialogoRango(const char* png) {
  tk::RegistraVentanasMensajes();
  doc::TFormExportToPDFDialog dialogo;
  dialogo.SetupPageRange(1, 40, 3);
  if (!png) {
    if (dialogo.ExecuteExportDialog(0)) {
      std::string paginas;
      for (int i = 0; i < dialogo.Resultado().Count(); ++i)
        paginas += " " + std::to_string(dialogo.Resultado().GetItem(i));
      std::printf("pages (from 0):%s; open: %s\n", paginas.c_str(), dialogo.AbrirPDF() ? "yes" : "no");
    }
    return 0;
  }
  dialogo.show();
  dialogo.UpdatePageListText();
  return FotografiaVentana(&dialogo, png) ? 0 : 1;
}

int MuestraDialogoGuardar(const char* png) {
  tk::RegistraVentanasMensajes();
  bool ok = true;
  if (png) {
    doc::FijaEjecutorDialogoPdf([&ok, png](QFileDialog& f) {
      f.show();
      ok = FotografiaVentana(&f, png);
      return false;
    });
  }
  std::string fichero;
  doc::AskPDFFileName(fichero, "");
  if (!png) std::printf("file: %s\n", fichero.empty() ? "(none)" : fichero.c_str());
  doc::FijaEjecutorDialogoPdf({});
  doc::LiberaDialogosDoc();
  return ok ? 0 : 1;
}

// <out>-<n>.png beside <out>.png.
std::string FotoNumerada(const std::string& png, int n) {
  const std::string base =
      png.size() > 4 && png.compare(png.size() - 4, 4, ".png") == 0 ? png.substr(0, png.size() - 4) : png;
  return base + "-" + std::to_string(n) + ".png";
}

int MuestraDialogoImprimir(const char* png) {
  tk::RegistraResolvedorPaleta();
  tk::RegistraVentanasMensajes();
  doc::tDoc d("Muestra");
  DocumentoLargo(d);
  bool ok = true;
  doc::TFormPrintDialog& f = doc::DialogoImprimir();
  // Every modal window that comes up is photographed once: the dialog (then OK), each box
  // after it (then closed).
  QTimer vigia;
  QWidget* visto = nullptr;
  int cajas = 0;
  if (png) {
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == visto || !modal->isVisible()) return;
      visto = modal;
      if (modal == &f) {
        ok = FotografiaVentana(modal, png) && ok;
        // Pressed once this watch has returned: a box it opens runs while the watch goes on.
        QTimer::singleShot(0, &f, [&f] {
          f.AlPulsarOK();
          if (f.isVisible()) f.reject();  // no printer: the dialog stays open after its box
        });
        return;
      }
      ok = FotografiaVentana(modal, FotoNumerada(png, ++cajas).c_str()) && ok;
      modal->close();
    });
    vigia.start(100);
  }
  const bool impreso = doc::Print(d, nullptr, nullptr, 1, d.PageCount(), 1, 1);
  vigia.stop();
  std::printf("printed: %s\n", impreso ? "yes" : "no");
  doc::LiberaDialogosDoc();
  return ok ? 0 : 1;
}

}  // namespace

int main(int argcQt, char** argvQt) {
  QApplication app(argcQt, argvQt);
  tk::InstalaTraductor();
  // The options after a leading "--lang <code>", argv[0] being the option before them.
  int argc = argcQt;
  char** argv = argvQt;
  if (!demo::TomaOpcionIdioma("docdemo", argc, argv)) return 1;
  if (argc == 3 && std::strcmp(argv[1], "--bullets") == 0) return Vinetas(argv[2]);
  if (argc == 2 && std::strcmp(argv[1], "--paragraphs") == 0) return Parrafos();
  if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "--table") == 0) return Tablas(argc == 3 ? argv[2] : nullptr);
  if (argc == 3 && std::strcmp(argv[1], "--demo") == 0) return docdemo::Muestra(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--print") == 0) return docdemo::ImprimeMuestra(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--pdf") == 0) return MuestraPdf(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--text") == 0) return MuestraTexto(argv[2]);
  if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "--preview") == 0)
    return MuestraPreview(argc == 3 ? argv[2] : nullptr);
  if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "--range-dialog") == 0)
    return MuestraDialogoRango(argc == 3 ? argv[2] : nullptr);
  if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "--save-dialog") == 0)
    return MuestraDialogoGuardar(argc == 3 ? argv[2] : nullptr);
  if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "--print-dialog") == 0)
    return MuestraDialogoImprimir(argc == 3 ? argv[2] : nullptr);
  std::fprintf(stderr,
               "usage: docdemo [--lang <code>] --bullets <out.png> | --paragraphs | --table [<out.png>] | "
               "--demo <out.png> | --print <out.pdf> | --pdf <out.pdf> | --text <out.txt> | --preview [<out.png>] | "
               "--range-dialog [<out.png>] | --save-dialog [<out.png>] | --print-dialog [<out.png>]\n");
  return 2;
}
