// From the launch to the first painted wheel, as the user waits for it: Merivant beside this
// program is spawned with --quit-after-first-paint and timed from the spawn to the moment its
// "first paint" line reaches us through the pipe, with the CPU of the whole child (every
// thread). Each round starts it on a fresh home (a first run: the defaults are written, the
// about window it opens over the wheel left closed), again on that home (a later start), on
// another fresh home with --show-about (the first run as the user gets it: the wheel, then the
// about window over it, timed to the about window painted), and spawns minimal_window (an
// 869 x 618 widget that paints a circle) the same way. Target: the program's medians at most 1.5 times the minimal
// window's, first run and later start.
// Last, the program is started with --open-place-picker US: its peak resident memory (VmHWM)
// with the picker open on the largest country; target 100 MB.
// Needs a display: run it under xvfb-run.
//
//   startup_bench [--runs N]
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "toolkit/core/program.h"

namespace {

// Our environment with the home and the XDG folders in `hogar`.
std::vector<std::string> Entorno(const std::filesystem::path& hogar) {
  std::vector<std::string> e;
  bool plataforma = false;
  for (char** v = environ; *v; ++v) {
    const std::string s = *v;
    const auto es = [&](const char* n) { return s.rfind(std::string(n) + "=", 0) == 0; };
    if (es("HOME") || es("XDG_CONFIG_HOME") || es("XDG_DATA_HOME") || es("XDG_CACHE_HOME") || es("XDG_RUNTIME_DIR"))
      continue;
    plataforma = plataforma || es("QT_QPA_PLATFORM");
    e.push_back(s);
  }
  const std::string h = hogar.string();
  e.push_back("HOME=" + h);
  e.push_back("XDG_CONFIG_HOME=" + h + "/config");
  e.push_back("XDG_DATA_HOME=" + h + "/data");
  e.push_back("XDG_CACHE_HOME=" + h + "/cache");
  e.push_back("XDG_RUNTIME_DIR=" + h + "/run");
  if (!plataforma) e.push_back("QT_QPA_PLATFORM=xcb");
  return e;
}

std::filesystem::path HogarNuevo() {
  char plantilla[] = "/tmp/merivant-startup-XXXXXX";
  const char* hecho = ::mkdtemp(plantilla);
  if (!hecho) std::abort();
  const std::filesystem::path hogar = hecho;
  std::filesystem::create_directories(hogar / "run");
  ::chmod((hogar / "run").c_str(), 0700);
  return hogar;
}

struct TSerie {
  const char* Nombre;
  std::vector<banco::THijo> Hijos;

  bool Completa() const {
    for (const banco::THijo& h : Hijos)
      if (!h.Terminado || !h.Visto) return false;
    return !Hijos.empty();
  }
  std::vector<double> Campo(double banco::THijo::*campo) const {
    std::vector<double> v;
    for (const banco::THijo& h : Hijos) v.push_back(h.*campo);
    return v;
  }
  double Mediana() const { return banco::Mediana(Campo(&banco::THijo::HastaLineaMs)); }
  void Imprime() const {
    const std::vector<double> t = Campo(&banco::THijo::HastaLineaMs);
    std::printf(
        "%-16s runs %zu  spawn to painted median %6.1f ms (min %6.1f, max %6.1f)  CPU median %6.1f ms  "
        "VmHWM median %5.1f MB\n",
        Nombre, t.size(), Mediana(), *std::min_element(t.begin(), t.end()), *std::max_element(t.begin(), t.end()),
        banco::Mediana(Campo(&banco::THijo::CpuMs)), banco::Mediana(Campo(&banco::THijo::PicoMB)));
  }
};

}  // namespace

int main(int argc, char** argv) {
  int vueltas = 7;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) vueltas = std::max(1, std::atoi(argv[++i]));
  const std::string carpeta = tk::CarpetaPrograma();
  const std::string programa = carpeta + "Merivant", minima = carpeta + "minimal_window";
  const std::vector<std::string> pintar{"--quit-after-first-paint"};
  const std::vector<std::string> acerca{"--quit-after-first-paint", "--show-about"};

  TSerie primeros{"first run", {}}, siguientes{"later start", {}}, conAcerca{"first run, about", {}},
      minimos{"minimal window", {}};
  for (int i = 0; i < vueltas; ++i) {
    const std::filesystem::path hogar = HogarNuevo(), otro = HogarNuevo();
    const std::vector<std::string> entorno = Entorno(hogar), entornoOtro = Entorno(otro);
    primeros.Hijos.push_back(banco::Lanza(programa, pintar, &entorno, "first paint"));
    siguientes.Hijos.push_back(banco::Lanza(programa, pintar, &entorno, "first paint"));
    conAcerca.Hijos.push_back(banco::Lanza(programa, acerca, &entornoOtro, "about window painted"));
    minimos.Hijos.push_back(banco::Lanza(minima, {}, &entorno, "first paint"));
    std::filesystem::remove_all(hogar);
    std::filesystem::remove_all(otro);
  }
  int resultado = 0;
  for (const TSerie* s : {&primeros, &siguientes, &conAcerca, &minimos}) {
    if (s->Completa()) {
      s->Imprime();
      continue;
    }
    std::printf("%s: a start failed:\n%s\n", s->Nombre, s->Hijos.back().Salida.c_str());
    resultado = 1;
  }
  if (resultado == 0) {
    std::printf("against the minimal window: first run %.2f x, later start %.2f x (target 1.5)\n",
                primeros.Mediana() / minimos.Mediana(), siguientes.Mediana() / minimos.Mediana());
    std::printf("first run to the about window painted: %.2f x the minimal window\n",
                conAcerca.Mediana() / minimos.Mediana());
  }

  // The program's own memory with the place picker open on the largest country, on a home
  // whose first run is over.
  const std::filesystem::path hogar = HogarNuevo();
  const std::vector<std::string> entorno = Entorno(hogar);
  banco::Lanza(programa, pintar, &entorno, "first paint");
  const banco::THijo selector = banco::Lanza(programa, {"--open-place-picker", "US"}, &entorno, "place picker");
  std::filesystem::remove_all(hogar);
  if (selector.Terminado && selector.Visto) {
    std::printf("place picker on US: VmHWM %.1f MB (target 100 MB)\n%s", selector.PicoMB, selector.Salida.c_str());
  } else {
    std::printf("place picker on US: the start failed:\n%s\n", selector.Salida.c_str());
    resultado = 1;
  }
  return resultado;
}
