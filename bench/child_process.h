// Benchmarks that time a fresh process: a child spawned with its output on a pipe, timed from
// the spawn to a line it prints, and its CPU (every thread) and peak memory from wait4.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace banco {

struct THijo {
  bool Terminado = false;   // ended with exit status 0
  bool Visto = false;       // the awaited text was printed
  double HastaLineaMs = 0;  // spawn to the awaited text read
  double CpuMs = 0;         // user + system of the whole child
  double PicoMB = 0;        // ru_maxrss: VmHWM at its end
  std::string Salida;
};

inline double Ms(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

// User + system time of this process so far, every thread, ms.
inline double CpuProcesoMs() {
  rusage uso{};
  ::getrusage(RUSAGE_SELF, &uso);
  return Ms(uso.ru_utime) + Ms(uso.ru_stime);
}

// Spawns `programa` with `argumentos` and `entorno` (nullptr: ours), reads its standard output
// to the end and reaps it; `espera` is the text whose arrival is timed.
inline THijo Lanza(const std::string& programa, const std::vector<std::string>& argumentos,
                   const std::vector<std::string>* entorno, const std::string& espera) {
  THijo h;
  int tubo[2];
  if (::pipe2(tubo, O_CLOEXEC) != 0) return h;
  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  posix_spawn_file_actions_adddup2(&acciones, tubo[1], STDOUT_FILENO);
  std::vector<std::string> args{programa};
  args.insert(args.end(), argumentos.begin(), argumentos.end());
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> copia = entorno ? *entorno : std::vector<std::string>{};
  for (std::string& v : copia) envp.push_back(v.data());
  envp.push_back(nullptr);

  const auto inicio = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int error =
      ::posix_spawn(&pid, programa.c_str(), &acciones, nullptr, argv.data(), entorno ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&acciones);
  ::close(tubo[1]);
  if (error != 0) {
    ::close(tubo[0]);
    return h;
  }
  char bloque[4096];
  for (;;) {
    const ssize_t n = ::read(tubo[0], bloque, sizeof bloque);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    h.Salida.append(bloque, static_cast<std::size_t>(n));
    if (!h.Visto && h.Salida.find(espera) != std::string::npos) {
      h.Visto = true;
      h.HastaLineaMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    }
  }
  ::close(tubo[0]);
  int estado = 0;
  rusage uso{};
  while (::wait4(pid, &estado, 0, &uso) < 0)
    if (errno != EINTR) return h;
  h.CpuMs = Ms(uso.ru_utime) + Ms(uso.ru_stime);
  h.PicoMB = static_cast<double>(uso.ru_maxrss) / 1024.0;
  h.Terminado = WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
  return h;
}

inline double Mediana(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace banco
