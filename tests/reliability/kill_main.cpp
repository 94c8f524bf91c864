// reliability_kill: kill -9 during saves. A child saves in a loop; the parent kills it at a
// random moment, then checks that the file holds either the content before the save in
// progress or after it, never anything else, and starts the next child from there.
//
//   reliability_kill --path ini|charts|table|all --kills N [--seed S] [--max-delay-ms D]
//                    [--work DIR] [--out DIR]
//
// Without --max-delay-ms the kill comes within about three saves' time of the child's start,
// measured on the kills before.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/reliability/mutator.h"
#include "tests/reliability/probe.h"
#include "tests/reliability/save_loops.h"
#include "tests/reliability/supervisor.h"

extern "C" const char* __asan_default_options() { return "detect_leaks=0:abort_on_error=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

namespace fs = std::filesystem;
using namespace fiabilidad;

namespace {

int tuberia = -1;

void EscribeTodo(const void* p, std::size_t n) {
  const char* c = static_cast<const char*>(p);
  while (n > 0) {
    const ssize_t k = ::write(tuberia, c, n);
    if (k <= 0) ::_exit(98);
    c += k;
    n -= static_cast<std::size_t>(k);
  }
}
void Listo() { EscribeTodo("R", 1); }
void Hecho(std::int64_t i) { EscribeTodo(&i, sizeof i); }

struct Cifras {
  int muertes = 0;
  int antes = 0;    // the file as before the save in progress
  int despues = 0;  // the save in progress had landed
  int danyados = 0;
  std::int64_t guardados = 0;
  std::size_t temporales = 0;
  std::vector<std::string> fallos;
};

// Reads what the pipe holds: the ready mark and the numbers of the saves done.
void LeeTuberia(int fd, std::string& pendiente, bool& listo, std::int64_t& ultimo) {
  char buf[4096];
  for (;;) {
    const ssize_t k = ::read(fd, buf, sizeof buf);
    if (k <= 0) break;
    pendiente.append(buf, static_cast<std::size_t>(k));
  }
  if (!listo && !pendiente.empty() && pendiente[0] == 'R') {
    listo = true;
    pendiente.erase(0, 1);
  }
  while (listo && pendiente.size() >= sizeof(std::int64_t)) {
    std::memcpy(&ultimo, pendiente.data(), sizeof ultimo);
    pendiente.erase(0, sizeof ultimo);
  }
}

Cifras Ejecuta(RutaGuardado ruta, const std::string& carpeta, int muertes, std::uint64_t semilla, int maxRetardoMs,
               const std::string& salida) {
  Cifras c;
  fs::remove_all(carpeta);
  fs::create_directories(carpeta);
  PreparaEntornoSonda(carpeta);
  PreparaGuardado(ruta, carpeta);
  Azar azar(semilla ^ (static_cast<std::uint64_t>(ruta) + 1) * 0x9E3779B97F4A7C15ull);
  std::int64_t estado = 0;
  std::uint64_t tiempoGuardando = 0;  // microseconds between ready and kill, over every child
  for (int m = 0; m < muertes; ++m) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const std::string registro = carpeta + "/child.log";
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      tuberia = fds[1];
      const int log = ::open(registro.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(log, 1);
      ::dup2(log, 2);
      // The loop returns only when a save reports failure.
      BucleGuardado(ruta, carpeta, estado, Listo, Hecho);
      std::fprintf(stderr, "a save reported failure\n");
      std::fflush(nullptr);
      ::_exit(3);
    }
    ::close(fds[1]);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    std::string pendiente;
    bool listo = false;
    std::int64_t ultimo = estado;
    bool terminoSolo = false;
    int estadoHijo = 0;
    // Until it is ready (10 s at most), then a random moment.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!listo && std::chrono::steady_clock::now() < limite) {
      pollfd p{fds[0], POLLIN, 0};
      ::poll(&p, 1, 20);
      LeeTuberia(fds[0], pendiente, listo, ultimo);
      if (::waitpid(pid, &estadoHijo, WNOHANG) == pid) {
        terminoSolo = true;
        break;
      }
    }
    if (!terminoSolo) {
      // Over about three saves' time (measured on the kills so far), so the kill falls anywhere
      // in a save, between saves, or before the first.
      // Until a save has finished, the window doubles on each kill: on a loaded machine the
      // first save may take longer than any fixed guess.
      std::uint64_t ventana = static_cast<std::uint64_t>(maxRetardoMs) * 1000;
      if (maxRetardoMs <= 0)
        ventana = c.guardados > 0 ? std::clamp<std::uint64_t>(3 * tiempoGuardando / c.guardados, 2000, 2000000)
                                  : std::min<std::uint64_t>(40000ull << std::min(m, 6), 2000000);
      const auto desde = std::chrono::steady_clock::now();
      std::this_thread::sleep_for(std::chrono::microseconds(azar.Menor(ventana + 1)));
      ::kill(pid, SIGKILL);
      tiempoGuardando += static_cast<std::uint64_t>(
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - desde).count());
      ::waitpid(pid, &estadoHijo, 0);
      terminoSolo = !(WIFSIGNALED(estadoHijo) && WTERMSIG(estadoHijo) == SIGKILL);
    }
    LeeTuberia(fds[0], pendiente, listo, ultimo);
    ::close(fds[0]);
    ++c.muertes;
    if (terminoSolo || !listo) {
      c.fallos.push_back("kill " + std::to_string(m + 1) + ": the saving child " +
                         (listo ? "ended by itself" : "was not ready in 10 s") + ":\n" + LeeInicio(registro, 4000));
      break;
    }
    c.guardados += ultimo - estado;
    std::string motivo;
    const std::int64_t nuevo = EstadoFichero(ruta, carpeta, ultimo, motivo);
    if (nuevo < 0) {
      ++c.danyados;
      const std::string copia = salida + "/" + NombreRuta(ruta) + "-kill" + std::to_string(m + 1) + ".bad";
      fs::create_directories(salida);
      fs::copy_file(FicheroGuardado(ruta, carpeta), copia, fs::copy_options::overwrite_existing);
      c.fallos.push_back("kill " + std::to_string(m + 1) + " after save " + std::to_string(ultimo) + ": " + motivo +
                         " (file kept as " + copia + ")");
      break;
    }
    (nuevo == ultimo ? c.antes : c.despues) += 1;
    const std::string copias = CompruebaCopias(ruta, carpeta);
    if (!copias.empty()) {
      c.fallos.push_back("kill " + std::to_string(m + 1) + ": " + copias);
      break;
    }
    estado = nuevo;
  }
  c.temporales = TemporalesRestantes(ruta, carpeta).size();
  if (c.fallos.empty() && c.guardados == 0) c.fallos.push_back("no save finished before any kill: nothing was tested");
  return c;
}

void Uso() {
  std::fprintf(stderr,
               "usage: reliability_kill --path ini|charts|table|all --kills N [--seed S] [--max-delay-ms D]\n"
               "                        [--work DIR] [--out DIR]\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string ruta = "all", trabajo, salida = "reliability-out";
  int muertes = 20, maxRetardo = 0;
  std::uint64_t semilla = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto valor = [&]() -> std::string {
      if (i + 1 >= argc) {
        Uso();
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--path")
      ruta = valor();
    else if (a == "--kills")
      muertes = std::stoi(valor());
    else if (a == "--seed")
      semilla = std::stoull(valor());
    else if (a == "--max-delay-ms")
      maxRetardo = std::stoi(valor());
    else if (a == "--work")
      trabajo = valor();
    else if (a == "--out")
      salida = valor();
    else {
      Uso();
      return 2;
    }
  }
  setenv("MERIVANT_SOURCE_DIR", MERIVANT_SOURCE_DIR_DEFECTO, 0);
  bool temporal = false;
  if (trabajo.empty()) {
    std::string plantilla = (fs::temp_directory_path() / "reliability-kill-XXXXXX").string();
    if (!::mkdtemp(plantilla.data())) return 2;
    trabajo = plantilla;
    temporal = true;
  }
  std::vector<RutaGuardado> rutas;
  RutaGuardado r{};
  if (ruta == "all")
    rutas = {RutaGuardado::Ini, RutaGuardado::Cartas, RutaGuardado::Tabla};
  else if (RutaPorNombre(ruta, r))
    rutas = {r};
  else {
    Uso();
    return 2;
  }
  int fallos = 0;
  for (const RutaGuardado x : rutas) {
    const auto inicio = std::chrono::steady_clock::now();
    const Cifras c = Ejecuta(x, trabajo + "/" + NombreRuta(x), muertes, semilla, maxRetardo, salida);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    std::printf(
        "kill %-7s %4d kills, %6lld saves done; file after the kill: old %d, new %d, damaged %d; "
        "temporary files left: %zu; %.1f s\n",
        NombreRuta(x), c.muertes, static_cast<long long>(c.guardados), c.antes, c.despues, c.danyados, c.temporales, s);
    for (const std::string& f : c.fallos) std::printf("FAIL %s: %s\n", NombreRuta(x), f.c_str());
    fallos += static_cast<int>(c.fallos.size());
  }
  if (temporal && fallos == 0) fs::remove_all(trabajo);
  return fallos == 0 ? 0 : 1;
}
