/*
 * Runs code in a forked child under CPU, core-file and address-space limits, with its output
 * redirected to a file, and names how it ended from its wait status and that output. Hijo either
 * forks a child itself or adopts one started by an Incubadora. Comprueba polls the child with
 * wait4, kills it past the wall-clock limit and passes its status and its first 64 KB of output to
 * Clasifica. An Incubadora is a process forked early that reads requests from a pipe and clones
 * each child so that the owner is its parent; the owner then waits for that child like any other.
 */
#include "tests/reliability/supervisor.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <thread>
#include <typeinfo>

// Present only in sanitizer builds.
extern "C" void __lsan_do_leak_check() __attribute__((weak));
// Weak declarations are null when no sanitizer runtime is linked, so each call below is guarded by
// a check on the symbol.
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));

namespace fiabilidad {

const char* NombreDesenlace(Desenlace d) {
  switch (d) {
    case Desenlace::Bien: return "ok";
    case Desenlace::Caida: return "crash";
    case Desenlace::Sanitizer: return "sanitizer";
    case Desenlace::Colgado: return "hang";
    case Desenlace::Excepcion: return "exception";
    case Desenlace::Fatal: return "fatal";
    case Desenlace::Propiedad: return "property";
    case Desenlace::Salida: return "exit";
  }
  // Reached only for a value outside the enumerators.
  return "?";
}

std::string LeeInicio(const std::string& ruta, std::size_t maximo) {
  std::ifstream f(ruta, std::ios::binary);
  std::string s(maximo, '\0');
  f.read(s.data(), static_cast<std::streamsize>(maximo));
  // gcount is the number of bytes actually read, so a file shorter than maximo, or one that failed
  // to open, shrinks the string to its real contents, down to empty.
  s.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, f.gcount())));
  return s;
}

namespace {

bool Contiene(std::string_view s, std::string_view sub) { return s.find(sub) != std::string_view::npos; }

// The first line of the output holding `marca`, for the one-line reason.
std::string LineaCon(std::string_view s, std::string_view marca) {
  const std::size_t p = s.find(marca);
  if (p == std::string_view::npos) return {};
  // The line runs from just after the preceding newline (or the start) to the next newline (or the
  // end), cut to 300 characters.
  std::size_t inicio = s.rfind('\n', p);
  inicio = inicio == std::string_view::npos ? 0 : inicio + 1;
  std::size_t fin = s.find('\n', p);
  if (fin == std::string_view::npos) fin = s.size();
  return std::string(s.substr(inicio, std::min<std::size_t>(fin - inicio, 300)));
}

// For example, tv_sec 1 and tv_usec 500000 give 1.5.
double Segundos(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

// Per-process state: set in the child by EjecutaHijo so that ReiniciaLimiteCPU can arm the timer
// again for each step.
int segundosPorPaso = 0;

// ITIMER_PROF counts the process's CPU time, user and system.
void ArmaTemporizador(int segundos) {
  // it_interval stays zero, so the timer fires once (SIGPROF) and is not re-armed. A value of 0
  // seconds disarms it.
  itimerval t{};
  t.it_value.tv_sec = segundos;
  ::setitimer(ITIMER_PROF, &t, nullptr);
}

}  // namespace

void ReiniciaLimiteCPU() {
  if (segundosPorPaso > 0) ArmaTemporizador(segundosPorPaso);
}

ResultadoHijo Clasifica(int estado, std::string salida, bool porPared) {
  ResultadoHijo r;
  r.salida = std::move(salida);
  const std::string_view s = r.salida;
  // A sanitizer's deadly-signal report is a crash; any other report is the sanitizer's.
  constexpr std::array<std::string_view, 5> kCaida = {"AddressSanitizer: SEGV", "AddressSanitizer: BUS",
                                                      "AddressSanitizer: FPE", "AddressSanitizer: stack-overflow",
                                                      "AddressSanitizer:DEADLYSIGNAL"};
  constexpr std::array<std::string_view, 5> kSanitizer = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                                                          "runtime error:", "UndefinedBehaviorSanitizer",
                                                          "ERROR: ThreadSanitizer"};
  // The wall-clock kill is decided first, since the SIGKILL it sends would otherwise be read as
  // the hard CPU limit.
  if (porPared) {
    r.desenlace = Desenlace::Colgado;
    r.codigo = SIGKILL;
    r.motivo = "still running after the wall-clock limit (blocked)";
    return r;
  }
  // The crash markers are checked before the general ones because a deadly-signal report from
  // AddressSanitizer also contains "ERROR: AddressSanitizer".
  for (const std::string_view m : kCaida)
    if (Contiene(s, m)) {
      r.desenlace = Desenlace::Caida;
      r.codigo = WIFSIGNALED(estado) ? WTERMSIG(estado) : WEXITSTATUS(estado);
      r.motivo = LineaCon(s, m);
      return r;
    }
  for (const std::string_view m : kSanitizer)
    if (Contiene(s, m)) {
      r.desenlace = Desenlace::Sanitizer;
      r.codigo = WIFSIGNALED(estado) ? WTERMSIG(estado) : WEXITSTATUS(estado);
      r.motivo = LineaCon(s, m);
      return r;
    }
  if (WIFSIGNALED(estado)) {
    r.codigo = WTERMSIG(estado);
    // SIGPROF comes only from the step timer armed by ArmaTemporizador.
    if (r.codigo == SIGPROF) {
      r.desenlace = Desenlace::Colgado;
      r.motivo = "a step used up its CPU time";
    } else if (r.codigo == SIGXCPU || r.codigo == SIGKILL) {
      // SIGKILL without the wall-clock limit is the hard CPU limit.
      r.desenlace = Desenlace::Colgado;
      r.motivo = "the child used up its CPU time";
    } else if (Contiene(s, "terminate called")) {
      r.desenlace = Desenlace::Excepcion;
      r.motivo = LineaCon(s, "terminate called");
    } else {
      r.desenlace = Desenlace::Caida;
      r.motivo = std::string("signal ") + std::to_string(r.codigo) + " (" + strsignal(r.codigo) + ")";
    }
    return r;
  }
  r.codigo = WEXITSTATUS(estado);
  switch (r.codigo) {
    case 0: r.desenlace = Desenlace::Bien; break;
    case kSalidaExcepcion:
      r.desenlace = Desenlace::Excepcion;
      r.motivo = LineaCon(s, "uncaught exception");
      break;
    case kSalidaFatal:
      r.desenlace = Desenlace::Fatal;
      r.motivo = LineaCon(s, "fatal error");
      break;
    case kSalidaPropiedad:
      r.desenlace = Desenlace::Propiedad;
      r.motivo = LineaCon(s, "property");
      break;
    default:
      r.desenlace = Desenlace::Salida;
      r.motivo = "exit code " + std::to_string(r.codigo);
      break;
  }
  return r;
}

Hijo::Hijo(const std::function<int()>& cuerpo, const std::string& ficheroSalida, const Limites& limites)
    : fichero_(ficheroSalida), limites_(limites), inicio_(std::chrono::steady_clock::now()) {
  // Flushing first keeps stdio buffers from being copied into the child and written twice.
  std::fflush(nullptr);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  // The child never returns from here, since EjecutaHijo ends with _exit.
  if (pid_ == 0) EjecutaHijo(cuerpo, ficheroSalida, limites);
}

Hijo::Hijo(pid_t pid, const std::string& ficheroSalida, const Limites& limites)
    : pid_(pid), fichero_(ficheroSalida), limites_(limites), inicio_(std::chrono::steady_clock::now()) {}

void EjecutaHijo(const std::function<int()>& cuerpo, const std::string& ficheroSalida, const Limites& limites) {
  // Nothing of the parent's atexit work may run here, hence _exit.
  const int nulo = ::open("/dev/null", O_RDONLY);
  const int salida = ::open(ficheroSalida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Exit code 99 is not one of the reserved codes, so it is classified as Salida ("exit code 99").
  if (nulo < 0 || salida < 0) ::_exit(99);
  ::dup2(nulo, 0);
  ::dup2(salida, 1);
  ::dup2(salida, 2);
  ::close(nulo);
  ::close(salida);
  // At the soft limit the kernel sends SIGXCPU; one second later, at the hard limit, it sends
  // SIGKILL. Clasifica treats both as a hang.
  const rlimit cpu{static_cast<rlim_t>(limites.segundosCPUTotal), static_cast<rlim_t>(limites.segundosCPUTotal + 1)};
  ::setrlimit(RLIMIT_CPU, &cpu);
  segundosPorPaso = limites.segundosCPU;
  ArmaTemporizador(segundosPorPaso);
  // A zero core limit keeps crashing children from writing core files.
  const rlimit nucleo{0, 0};
  ::setrlimit(RLIMIT_CORE, &nucleo);
#ifndef __SANITIZE_ADDRESS__
  // Without the sanitizer's allocation limit, 4 GB of address space (the sanitizer itself maps
  // terabytes of shadow, so it cannot run under this limit).
  const rlimit memoria{rlim_t{4} << 30, rlim_t{4} << 30};
  ::setrlimit(RLIMIT_AS, &memoria);
#endif
  int codigo = 0;
  try {
    codigo = cuerpo();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "uncaught exception (%s): %s\n", typeid(e).name(), e.what());
    codigo = kSalidaExcepcion;
  } catch (...) {
    std::fprintf(stderr, "uncaught exception of an unknown type\n");
    codigo = kSalidaExcepcion;
  }
  // _exit does not flush stdio, so pending output is written here to reach the output file.
  std::fflush(nullptr);
  // The step timer is disarmed so that the leak check that follows cannot end in SIGPROF.
  ArmaTemporizador(0);
  if (limites.fugas && __lsan_do_leak_check) __lsan_do_leak_check();
  ::_exit(codigo);
}

namespace {

// Sent over the pipe as raw bytes; the fields are plain numbers and a bool, and both ends are the
// same program.
struct Peticion {
  long numero;
  Limites limites;
};

// Retries after a signal interruption and continues after partial writes. Any other error, or a
// write of zero bytes, gives false.
bool EscribeTodo(int fd, const void* datos, std::size_t n) {
  const char* p = static_cast<const char*>(datos);
  while (n > 0) {
    const ssize_t k = ::write(fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

bool LeeTodo(int fd, void* datos, std::size_t n) {
  char* p = static_cast<char*>(datos);
  while (n > 0) {
    const ssize_t k = ::read(fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    // A read of 0 bytes means end of file: the other end closed, and the call gives false.
    if (k <= 0) return false;
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

}  // namespace

Incubadora::Incubadora(std::function<int(long)> cuerpo, std::function<std::string(long)> salida)
    : salida_(std::move(salida)) {
  int peticiones[2], respuestas[2];
  // On any failure here, peticiones_ stays -1, so every Lanza returns nullptr.
  if (::pipe2(peticiones, O_CLOEXEC) != 0) return;
  if (::pipe2(respuestas, O_CLOEXEC) != 0) {
    ::close(peticiones[0]);
    ::close(peticiones[1]);
    return;
  }
  // The sanitizer keeps freed memory in its quarantine, touched: drained first, so the
  // incubator is as small as its owner's live state.
  if (__sanitizer_purge_allocator) __sanitizer_purge_allocator();
  std::fflush(nullptr);
  pid_ = ::fork();
  if (pid_ < 0) {
    for (const int fd : {peticiones[0], peticiones[1], respuestas[0], respuestas[1]}) ::close(fd);
    return;
  }
  // The owner keeps only the write end of the request pipe and the read end of the response pipe.
  if (pid_ > 0) {
    ::close(peticiones[0]);
    ::close(respuestas[1]);
    peticiones_ = peticiones[1];
    respuestas_ = respuestas[0];
    return;
  }
  // The incubator: one child per request until its owner closes the pipe. A plain clone, one
  // thread and no locks held, so none of fork's care for other threads is needed; the child's
  // parent is the owner.
  ::close(peticiones[1]);
  ::close(respuestas[0]);
  ::signal(SIGPIPE, SIG_IGN);
  Peticion p{};
  // The loop ends when the owner closes its request end, which the incubator reads as end of file.
  while (LeeTodo(peticiones[0], &p, sizeof p)) {
    const std::string fichero = salida_(p.numero);
    std::fflush(nullptr);
    // CLONE_PARENT makes the owner the new child's parent, and SIGCHLD as the exit signal lets the
    // owner's wait4 collect the child normally.
    const pid_t hijo = static_cast<pid_t>(::syscall(SYS_clone, CLONE_PARENT | SIGCHLD, nullptr, nullptr, nullptr, 0));
    if (hijo == 0) {
      ::close(peticiones[0]);
      ::close(respuestas[1]);
      EjecutaHijo([&] { return cuerpo(p.numero); }, fichero, p.limites);
    }
    // A failed clone sends -1 here; Lanza reads it and treats the incubator as gone.
    if (!EscribeTodo(respuestas[1], &hijo, sizeof hijo)) break;
  }
  ::_exit(0);
}

// Closing the request pipe first gives the incubator end of file so that it exits. Only then can
// waitpid return.
Incubadora::~Incubadora() {
  if (peticiones_ >= 0) ::close(peticiones_);
  if (respuestas_ >= 0) ::close(respuestas_);
  if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
}

std::unique_ptr<Hijo> Incubadora::Lanza(long numero, const Limites& limites) {
  if (peticiones_ < 0) return nullptr;
  const Peticion p{numero, limites};
  pid_t hijo = -1;
  // After any failure both pipes are closed and marked -1, so later calls return nullptr at once
  // and the caller forks the child itself.
  if (!EscribeTodo(peticiones_, &p, sizeof p) || !LeeTodo(respuestas_, &hijo, sizeof hijo) || hijo <= 0) {
    ::close(peticiones_);
    ::close(respuestas_);
    peticiones_ = respuestas_ = -1;
    return nullptr;
  }
  // The output path comes from the same salida_ the incubator used, so the Hijo reads the file the
  // child writes.
  return std::make_unique<Hijo>(hijo, salida_(numero), limites);
}

Hijo::~Hijo() {
  // A child that was never waited for is killed and reaped, so it does not outlive its Hijo.
  if (pid_ > 0 && !terminado_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::optional<ResultadoHijo> Hijo::Comprueba() {
  if (terminado_) return std::nullopt;
  int estado = 0;
  rusage uso{};
  pid_t r = ::wait4(pid_, &estado, WNOHANG, &uso);
  bool porPared = false;
  const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio_).count();
  // A return of 0 with WNOHANG means the child is still running. Once the wall-clock time is past
  // the limit, it is killed and the blocking wait collects it.
  if (r == 0) {
    if (segundos < limites_.segundosPared) return std::nullopt;
    ::kill(pid_, SIGKILL);
    r = ::wait4(pid_, &estado, 0, &uso);
    porPared = true;
  }
  if (r < 0) throw std::runtime_error(std::string("wait4: ") + std::strerror(errno));
  terminado_ = true;
  // Only the first 64 KB of output are read for classification.
  ResultadoHijo res = Clasifica(estado, LeeInicio(fichero_, 64 * 1024), porPared);
  res.segundos = segundos;
  // CPU time is user plus system time from the rusage filled in by wait4.
  res.cpu = Segundos(uso.ru_utime) + Segundos(uso.ru_stime);
  return res;
}

ResultadoHijo Hijo::Espera() {
  for (;;) {
    if (auto r = Comprueba()) return *r;
    // Polls every 2 ms, so the wall-clock limit is enforced even for a child that never ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace fiabilidad
