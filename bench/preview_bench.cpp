// The report preview as the user waits for it: the main window's "Informe" button pressed, the
// report built and its preview opened (maximized), timed from the press to its first page
// painted in the window's settled layout (no re-layout left waiting, the page rendered at the
// size the strip gives it); then every page stepped with the next-page button and the zoom
// stepped in and back out, each step painted. Two reports: the forces report at the longest
// length ("Mayor", verbosity 2) and the natal report.
//
// Each round spawns this program again with --fresh-process for each report in turn (the first
// press of a process pays for the fonts, the glyphs and the window's first creation); each child
// makes the main window, presses the button kPulsaciones times and prints the wall and process
// CPU (every thread) of each press and step. Target: press to first page painted within 150 ms,
// wall and CPU, the first press of a fresh process and the later ones.
// Needs a display: run it under xvfb-run (without one it falls back to offscreen).
//
//   preview_bench [--runs N] [--screenshots FOLDER]
//
// --screenshots saves the screen in the first round once each report's first page has settled
// (FOLDER/<button name>.png).
#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/form_menu_fuerzas.h"
#include "bench/child_process.h"
#include "bench/main_window_fixture.h"
#include "data/gui/radio_group.h"
#include "document/doc.h"
#include "document/gui/preview_window.h"
#include "toolkit/core/huge_pages.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/own_button.h"

namespace {

constexpr int kPulsaciones = 4;
constexpr int kPasosZoom = 3;
constexpr double kObjetivoMs = 150;
// A preview that never settles is given up after this long (the child then fails).
constexpr int kLimiteEsperaMs = 20000;

struct TInforme {
  const char* Nombre;
  const char* Boton;
};
constexpr TInforme kInformes[] = {{"forces report (Mayor)", "BotonInformeFuerzasPlanetarias"},
                                  {"natal report", "BotonInformeCartaNatal"}};

using TReloj = std::chrono::steady_clock;

double MsDesde(TReloj::time_point inicio) {
  return std::chrono::duration<double, std::milli>(TReloj::now() - inicio).count();
}

// The preview on screen, when one is.
doc::TFormDocQuzPreview* PreviewAbierto() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = dynamic_cast<doc::TFormDocQuzPreview*>(w); p && p->isVisible()) return p;
  return nullptr;
}

// The current page painted as the strip has it laid out now, with no re-layout pending.
bool PaginaAsentada(doc::TFormDocQuzPreview& p) {
  doc::TUtilPreviewDoc& u = p.Util();
  if (!u.Ready() || !u.LayoutValid() || u.Medidas().empty() || p.TimerResize->isActive()) return false;
  const auto n = static_cast<std::size_t>(u.CurrentPage());
  if (n >= u.Cache().size() || u.Cache()[n].isNull()) return false;
  return u.Cache()[n].width() == u.Medidas()[n].Width && u.Cache()[n].height() == u.Medidas()[n].Height;
}

// Watches the preview's paint box: after each of its paints has reached the screen, tells
// `alAsentar` once the first page stands settled.
class TVigilaPreview : public QObject {
 public:
  std::function<void(doc::TFormDocQuzPreview&)> AlAsentar;
  // The paint box's paints since the press, and the one after which the page stood settled.
  int Pintados = 0, Asentado = 0;

  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() != QEvent::Paint || !AlAsentar || objeto->objectName() != "PaintBoxDoc") return false;
    QPointer<doc::TFormDocQuzPreview> p = PreviewAbierto();
    if (!p) return false;
    const int numero = ++Pintados;
    // Looked at once this paint has been handled and flushed.
    QTimer::singleShot(0, this, [this, p, numero] {
      if (!p || !AlAsentar || !PaginaAsentada(*p)) return;
      Asentado = numero;
      auto aviso = std::move(AlAsentar);
      AlAsentar = nullptr;
      aviso(*p);
    });
    return false;
  }
};

// One step of the preview, as a button press painted at once.
void Paso(const char* etiqueta, doc::TFormDocQuzPreview& p, QAbstractButton* boton) {
  const double cpu = banco::CpuProcesoMs();
  const auto inicio = TReloj::now();
  boton->click();
  p.PaintBoxDoc->repaint();
  QCoreApplication::processEvents();
  std::printf("%s %.3f %.3f\n", etiqueta, MsDesde(inicio), banco::CpuProcesoMs() - cpu);
}

// The screen as it is, into a PNG file.
void Fotografia(const std::string& png) {
  if (QScreen* pantalla = QGuiApplication::primaryScreen())
    if (!pantalla->grabWindow(0).save(QString::fromStdString(png), "PNG"))
      std::fprintf(stderr, "cannot write %s\n", png.c_str());
}

// The child: per press a line "press <wall ms> <cpu ms> <pages> <paints>" (the paint box's paints
// up to the settled one), then one "page" line per page step and one "zoom" line per zoom step.
// With a file name, the screen is saved once the first press's page has settled.
int Hijo(int argc, char** argv, const char* boton, const char* foto) {
  QApplication aplicacion(argc, argv);
  banco::TVentanaBanco ventana;
  // "Mayor", as the user picks it.
  auto* extension = dynamic_cast<bd::TRadioGroup*>(tk::FindControl(&ventana.Ventana(), "OpcVerbosidad"));
  if (!extension) return 1;
  extension->Boton(2)->click();
  auto* pulsar = ventana.Control<QAbstractButton>(boton);
  if (!pulsar) return 1;
  TVigilaPreview vigia;
  aplicacion.installEventFilter(&vigia);
  for (int i = 0; i < kPulsaciones; ++i) {
    bool visto = false;
    const double cpu = banco::CpuProcesoMs();
    const auto inicio = TReloj::now();
    vigia.Pintados = 0;
    vigia.AlAsentar = [&, i](doc::TFormDocQuzPreview& p) {
      const double ms = MsDesde(inicio), cpuMs = banco::CpuProcesoMs() - cpu;
      visto = true;
      const int paginas = p.Util().Doc() ? p.Util().Doc()->PageCount() : 0;
      std::printf("press %.3f %.3f %d %d\n", ms, cpuMs, paginas, vigia.Asentado);
      if (foto && i == 0) Fotografia(foto);
      for (int n = 1; n < paginas; ++n) Paso("page", p, p.BotonBaixar);
      p.GoToPage(0);
      for (int n = 0; n < kPasosZoom; ++n) Paso("zoom", p, p.BotonZoomIn);
      for (int n = 0; n < kPasosZoom; ++n) Paso("zoom", p, p.BotonZoomOut);
      std::fflush(stdout);
      p.close();
    };
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, [] {
      if (doc::TFormDocQuzPreview* p = PreviewAbierto()) p->close();
    });
    limite.start(kLimiteEsperaMs);
    pulsar->click();
    vigia.AlAsentar = nullptr;
    if (!visto) {
      std::printf("the preview's first page never settled\n");
      return 1;
    }
  }
  return 0;
}

struct TFigura {
  std::vector<double> Wall, Cpu;
  void Anade(double w, double c) {
    Wall.push_back(w);
    Cpu.push_back(c);
  }
  void Imprime(const char* que) const {
    if (Wall.empty()) return;
    std::printf("  %-28s n %3zu  wall median %6.1f ms (min %6.1f, max %6.1f)  CPU median %6.1f ms (max %6.1f)\n", que,
                Wall.size(), banco::Mediana(Wall), *std::min_element(Wall.begin(), Wall.end()),
                *std::max_element(Wall.begin(), Wall.end()), banco::Mediana(Cpu),
                *std::max_element(Cpu.begin(), Cpu.end()));
  }
};

struct TSerie {
  TFigura Primera, Despues, Paginas, Zoom;
  int NumPaginas = 0;
  int MasPintados = 0;  // most paints of the paint box up to the settled one
  std::string Fallo;

  // Reads a child's lines.
  void Lee(const std::string& salida) {
    int pulsacion = 0;
    for (std::size_t desde = 0; desde < salida.size();) {
      const std::size_t fin = std::min(salida.find('\n', desde), salida.size());
      const std::string linea = salida.substr(desde, fin - desde);
      desde = fin + 1;
      char que[16] = {};
      double ms = 0, cpu = 0;
      int paginas = 0, pintados = 0;
      const int campos = std::sscanf(linea.c_str(), "%15s %lf %lf %d %d", que, &ms, &cpu, &paginas, &pintados);
      if (campos < 3) continue;
      if (std::strcmp(que, "press") == 0) {
        (pulsacion++ == 0 ? Primera : Despues).Anade(ms, cpu);
        NumPaginas = paginas;
        MasPintados = std::max(MasPintados, pintados);
      } else if (std::strcmp(que, "page") == 0) {
        Paginas.Anade(ms, cpu);
      } else if (std::strcmp(que, "zoom") == 0) {
        Zoom.Anade(ms, cpu);
      }
    }
  }
  bool Cumple() const {
    for (const TFigura* f : {&Primera, &Despues})
      if (f->Wall.empty() || banco::Mediana(f->Wall) > kObjetivoMs || banco::Mediana(f->Cpu) > kObjetivoMs)
        return false;
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  tk::PaginasGrandesMonticulo();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  const char* fotos = nullptr;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--screenshots") == 0) fotos = argv[i + 1];
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--fresh-process") != 0) continue;
    const std::string foto = fotos ? std::string(fotos) + "/" + argv[i + 1] + ".png" : "";
    return Hijo(argc, argv, argv[i + 1], fotos ? foto.c_str() : nullptr);
  }

  int vueltas = 7;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) vueltas = std::max(1, std::atoi(argv[++i]));
  const std::string programa = tk::RutaPrograma().empty() ? argv[0] : tk::RutaPrograma();
  std::vector<TSerie> series(std::size(kInformes));
  // The reports take turns in every round, so a busy moment of the machine falls on both.
  for (int v = 0; v < vueltas; ++v) {
    for (std::size_t i = 0; i < std::size(kInformes); ++i) {
      std::vector<std::string> argumentos{"--fresh-process", kInformes[i].Boton};
      // The first round's children save what they show.
      if (fotos && v == 0) argumentos.insert(argumentos.end(), {"--screenshots", fotos});
      const banco::THijo h = banco::Lanza(programa, argumentos, nullptr, "press");
      if (!h.Terminado) series[i].Fallo = h.Salida;
      series[i].Lee(h.Salida);
    }
  }
  int resultado = 0;
  for (std::size_t i = 0; i < std::size(kInformes); ++i) {
    const TSerie& s = series[i];
    std::printf("%s, %d pages, %d fresh processes of %d presses:\n", kInformes[i].Nombre, s.NumPaginas, vueltas,
                kPulsaciones);
    if (!s.Fallo.empty()) {
      std::printf("  a fresh process failed:\n%s\n", s.Fallo.c_str());
      resultado = 1;
      continue;
    }
    s.Primera.Imprime("press to first page, first");
    s.Despues.Imprime("press to first page, later");
    s.Paginas.Imprime("next page, painted");
    s.Zoom.Imprime("zoom step, painted");
    std::printf("  the first page settled by paint %d of the preview at most\n", s.MasPintados);
    std::printf("  press to first page painted: %s (target %.0f ms, wall and CPU medians)\n",
                s.Cumple() ? "within target" : "OVER TARGET", kObjetivoMs);
  }
  std::fflush(stdout);
  return resultado;
}
