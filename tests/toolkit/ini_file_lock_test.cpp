// The settings file under several writers: other copies of the program writing keys at the
// same time, and an outside tool that locks the file while it edits it in place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"
#include "toolkit/core/ini_file.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A copy of tests/toolkit/helpers/ini_writer.cpp running: it waits for Arranca, then writes
// `n` keys named prefijo + i.
class Escritor {
 public:
  Escritor(const std::string& ruta, const std::string& prefijo, int n) {
    const std::string programa = (fs::read_symlink("/proc/self/exe").parent_path() / "ini_escritor_prueba").string();
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, tubo[0], STDIN_FILENO);
    const std::string cuenta = std::to_string(n);
    char* argv[] = {const_cast<char*>(programa.c_str()), const_cast<char*>(ruta.c_str()),
                    const_cast<char*>(prefijo.c_str()), const_cast<char*>(cuenta.c_str()), nullptr};
    if (::posix_spawn(&pid_, programa.c_str(), &acciones, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&acciones);
    ::close(tubo[0]);
    senyal_ = tubo[1];
  }
  ~Escritor() {
    if (senyal_ >= 0) ::close(senyal_);
    if (pid_ > 0) Espera();
  }
  bool Lanzado() const { return pid_ > 0; }
  void Arranca() {
    ::close(senyal_);
    senyal_ = -1;
  }
  // The exit code, or -1 when it did not end normally.
  int Espera() {
    int estado = 0;
    const pid_t p = pid_;
    pid_ = -1;
    if (p <= 0 || ::waitpid(p, &estado, 0) != p) return -1;
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  }

 private:
  pid_t pid_ = -1;
  int senyal_ = -1;
};

// Keys of `prefijo` 0..n-1 missing or wrong in the file's section "Prueba".
std::vector<std::string> Perdidas(const tk::IniFile& ini, const std::string& prefijo, int n) {
  std::vector<std::string> r;
  for (int i = 0; i < n; ++i)
    if (ini.Lee("Prueba", prefijo + std::to_string(i), "") != std::to_string(i))
      r.push_back(prefijo + std::to_string(i));
  return r;
}

TEST(SettingsFileLock, CopiesWritingAtOnceLoseNoKey) {
  const fs::path ruta = prueba::CarpetaNueva("varios") / "Merivant.ini";
  prueba::EscribeFichero(ruta, "[General]\nPrograma=Merivant\n");
  constexpr int kClaves = 200;
  const std::vector<std::string> prefijos = {"a", "b", "c"};
  std::vector<std::unique_ptr<Escritor>> escritores;
  for (const std::string& p : prefijos) {
    escritores.push_back(std::make_unique<Escritor>(ruta.string(), p, kClaves));
    ASSERT_TRUE(escritores.back()->Lanzado());
  }
  for (auto& e : escritores) e->Arranca();
  for (std::size_t i = 0; i < escritores.size(); ++i)
    EXPECT_EQ(escritores[i]->Espera(), 0) << "writer " << prefijos[i] << " saw a failed write";

  const tk::IniFile ini(prueba::LeeFichero(ruta));
  EXPECT_EQ(ini.Lee("General", "Programa", ""), "Merivant");
  for (const std::string& p : prefijos) {
    const std::vector<std::string> perdidas = Perdidas(ini, p, kClaves);
    EXPECT_TRUE(perdidas.empty()) << perdidas.size() << " keys of " << p << " lost, first " << perdidas.front();
  }
  for (const auto& e : fs::directory_iterator(ruta.parent_path())) EXPECT_EQ(e.path(), ruta) << "left behind";
}

// The tool locks the file, edits it in place and unlocks it: a write asked meanwhile waits
// and then builds on the tool's text.
TEST(SettingsFileLock, AnOutsideToolsLockIsWaitedFor) {
  const fs::path ruta = prueba::CarpetaNueva("herramienta") / "Merivant.ini";
  const std::string antes = "[General]\nPrograma=Merivant\n";
  prueba::EscribeFichero(ruta, antes);
  const int fd = ::open(ruta.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);

  // The writer opens the file to try the lock and closes it when the lock is refused: one such
  // close, read here without a clock, means it has already met the tool's lock.
  const int avisos = ::inotify_init1(IN_CLOEXEC);
  ASSERT_GE(avisos, 0);
  ASSERT_GE(::inotify_add_watch(avisos, ruta.c_str(), IN_CLOSE_NOWRITE), 0);
  bool escrito = false;
  std::thread escritura([&] { escrito = tk::EscribeIni("OpcUsuario", "Idioma", "FR", ruta.string()); });
  alignas(struct inotify_event) char evento[sizeof(struct inotify_event) + NAME_MAX + 1];
  EXPECT_GT(::read(avisos, evento, sizeof evento), 0);
  ::close(avisos);
  EXPECT_EQ(prueba::LeeFichero(ruta), antes) << "written while the tool held the lock";
  const std::string editado = antes + "[Herramienta]\nclave=1\n";
  EXPECT_EQ(::ftruncate(fd, 0), 0);
  EXPECT_EQ(::pwrite(fd, editado.data(), editado.size(), 0), static_cast<ssize_t>(editado.size()));
  ::flock(fd, LOCK_UN);
  ::close(fd);
  escritura.join();

  EXPECT_TRUE(escrito);
  const tk::IniFile ini(prueba::LeeFichero(ruta));
  EXPECT_EQ(ini.Lee("Herramienta", "clave", ""), "1") << "the tool's edit was lost";
  EXPECT_EQ(ini.Lee("OpcUsuario", "Idioma", ""), "FR");
  EXPECT_EQ(ini.Lee("General", "Programa", ""), "Merivant");
}

}  // namespace
