#pragma once
// Runs a piece of code in a forked child with its output in a file and a CPU-time limit, and
// says how it ended: well, a crash, a sanitizer report, a hang, an uncaught exception, a
// fatal error where none may happen, a broken property, or another exit code.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace fiabilidad {

enum class Desenlace { Bien, Caida, Sanitizer, Colgado, Excepcion, Fatal, Propiedad, Salida };
const char* NombreDesenlace(Desenlace d);  // "ok", "crash", "sanitizer", "hang", ...

// Exit codes of the code run in a child (the fuzz targets and the self-test).
inline constexpr int kSalidaExcepcion = 70;  // an exception left the reader
inline constexpr int kSalidaFatal = 71;      // ErrorFatal where the program must go on
inline constexpr int kSalidaPropiedad = 72;  // a documented property does not hold

struct Limites {
  // CPU seconds one step may take (each Paso starts the count again; code outside steps counts
  // with the step before): a hang, whatever the load of the machine.
  int segundosCPU = 2;
  // CPU seconds of the whole child, the sanitizer's leak check included.
  int segundosCPUTotal = 30;
  // Wall-clock seconds before SIGKILL, for a child that waits without using the CPU.
  double segundosPared = 40;
  // The sanitizer build's leak check before the child exits; it costs about 0.15 s a child.
  bool fugas = true;
};

struct ResultadoHijo {
  Desenlace desenlace = Desenlace::Bien;
  int codigo = 0;       // exit code, or the signal
  double segundos = 0;  // wall clock
  double cpu = 0;       // user + system
  std::string salida;   // the child's stdout and stderr (the first 64 KB)
  std::string motivo;   // one line
};

// How a child ended from its wait status and output. `porPared`: killed after the wall-clock
// limit.
ResultadoHijo Clasifica(int estado, std::string salida, bool porPared);

// A child running `cuerpo` with stdin from /dev/null and stdout and stderr into `ficheroSalida`,
// ended with _exit(return value), after the leak check of the sanitizer build when asked. An exception
// leaving `cuerpo` is an uncaught exception (kSalidaExcepcion).
class Hijo {
 public:
  Hijo(const std::function<int()>& cuerpo, const std::string& ficheroSalida, const Limites& limites);
  // A child of this process started elsewhere (by an Incubadora) with EjecutaHijo.
  Hijo(pid_t pid, const std::string& ficheroSalida, const Limites& limites);
  Hijo(const Hijo&) = delete;
  Hijo& operator=(const Hijo&) = delete;
  ~Hijo();

  // The result once the child has ended (killed when past the wall-clock limit); empty while
  // it runs.
  std::optional<ResultadoHijo> Comprueba();
  // Blocks until it has ended.
  ResultadoHijo Espera();
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string fichero_;
  Limites limites_;
  std::chrono::steady_clock::time_point inicio_;
  bool terminado_ = false;
};

// The child's side of Hijo, in a process just forked: output into the file, the limits,
// `cuerpo`, the leak check when asked, _exit.
[[noreturn]] void EjecutaHijo(const std::function<int()>& cuerpo, const std::string& ficheroSalida,
                              const Limites& limites);

// A small process forked early that starts each child for its owner, so a child is a copy of
// the incubator's few megabytes and the state loaded before it, not of the owner's heap,
// which grows with every input made and every output read (under the sanitizer, freed memory
// stays touched in its quarantine): the fork copies fewer page tables and the child meets
// fewer copy-on-write faults. The children are the owner's own (clone with CLONE_PARENT), so
// Hijo waits for them as for any other.
class Incubadora {
 public:
  // `cuerpo(n)` is what child n runs, in the incubator's copy of the state; `salida(n)` its
  // output file.
  Incubadora(std::function<int(long)> cuerpo, std::function<std::string(long)> salida);
  Incubadora(const Incubadora&) = delete;
  Incubadora& operator=(const Incubadora&) = delete;
  ~Incubadora();

  // Starts child n; nullptr when the incubator is gone (the caller forks itself then).
  std::unique_ptr<Hijo> Lanza(long numero, const Limites& limites);

 private:
  pid_t pid_ = -1;
  int peticiones_ = -1;  // owner -> incubator
  int respuestas_ = -1;  // incubator -> owner
  std::function<std::string(long)> salida_;
};

// In a child: starts the step's CPU count again (SIGPROF when it runs out).
void ReiniciaLimiteCPU();

// The first `maximo` bytes of a file; empty when it cannot be read.
std::string LeeInicio(const std::string& ruta, std::size_t maximo);

}  // namespace fiabilidad
