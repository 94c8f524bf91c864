// One running copy: the lock file held by another process, released when it dies, and the
// cases that must not stop the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/test_support.h"
#include "toolkit/core/single_instance.h"

namespace {

// A child process that locks the file the way another copy of the program would and waits.
class OtraInstancia {
 public:
  explicit OtraInstancia(const std::string& ruta) {
    int tubo[2];
    if (::pipe(tubo) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      // Only system calls between fork and _exit.
      ::close(tubo[0]);
      const int fd = ::open(ruta.c_str(), O_CREAT | O_RDWR, 0600);
      const char ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? '1' : '0';
      (void)!::write(tubo[1], &ok, 1);
      for (;;) ::pause();
    }
    ::close(tubo[1]);
    char ok = '0';
    bloqueado_ = pid_ > 0 && ::read(tubo[0], &ok, 1) == 1 && ok == '1';
    ::close(tubo[0]);
  }
  ~OtraInstancia() { Mata(); }
  bool Bloqueado() const { return bloqueado_; }
  void Mata() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int estado = 0;
    ::waitpid(pid_, &estado, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool bloqueado_ = false;
};

// The descriptor of this process open on the path, or -1.
int DescriptorAbierto(const std::string& ruta) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    std::error_code ec2;
    if (std::filesystem::read_symlink(e.path(), ec2) == ruta) return std::stoi(e.path().filename().string());
  }
  return -1;
}

TEST(InstanciaUnica, AnotherProcessHoldingTheLock) {
  const std::string ruta = tk::RutaBloqueoInstancia("PruebaOtra");
  OtraInstancia otra(ruta);
  ASSERT_TRUE(otra.Bloqueado());
  EXPECT_FALSE(tk::InstanciaUnica("PruebaOtra"));
  EXPECT_EQ(DescriptorAbierto(ruta), -1) << "a refused lock leaves no descriptor open";
  otra.Mata();
  EXPECT_TRUE(tk::InstanciaUnica("PruebaOtra")) << "the system dropped the dead process's lock";
}

TEST(InstanciaUnica, HeldLockIsNotInheritedAndRefusesASecondCopy) {
  ASSERT_TRUE(tk::InstanciaUnica("PruebaPropia"));
  const std::string ruta = tk::RutaBloqueoInstancia("PruebaPropia");
  const int fd = DescriptorAbierto(ruta);
  ASSERT_GE(fd, 0) << "the descriptor stays open";
  EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
  OtraInstancia otra(ruta);
  EXPECT_FALSE(otra.Bloqueado()) << "a later process cannot take it";
  EXPECT_FALSE(tk::InstanciaUnica("PruebaPropia")) << "asked again, like the existing mutex";
}

TEST(InstanciaUnica, NoLockNeededOrPossible) {
  EXPECT_TRUE(tk::InstanciaUnica(""));
  // A lock file that cannot be opened (here a folder stands in its place) is no sign of
  // another copy.
  const std::string ruta = tk::RutaBloqueoInstancia("PruebaSinFichero");
  std::filesystem::create_directories(ruta);
  EXPECT_TRUE(tk::InstanciaUnica("PruebaSinFichero"));
}

TEST(RutaBloqueoInstancia, RuntimeFolderElseTemporaryWithTheUser) {
  const std::string runtime = getenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(tk::RutaBloqueoInstancia("Merivant"), runtime + "/Merivant.lock");
  setenv("XDG_RUNTIME_DIR", "", 1);
  const std::string tmp = getenv("TMPDIR");
  EXPECT_EQ(tk::RutaBloqueoInstancia("Merivant"), tmp + "/Merivant-" + std::to_string(::getuid()) + ".lock");
  setenv("XDG_RUNTIME_DIR", (prueba::CarpetaHogar() / "no-existe").c_str(), 1);
  EXPECT_EQ(tk::RutaBloqueoInstancia("Merivant"), tmp + "/Merivant-" + std::to_string(::getuid()) + ".lock");
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

}  // namespace
