// One running copy: the lock file beside the settings file held by another process, released
// when it dies, and the cases where no lock can be taken.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "toolkit/core/files.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/program.h"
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

std::optional<std::string> Opcional(const char* valor) {
  return valor ? std::optional<std::string>(valor) : std::nullopt;
}

const char* Nombre(tk::TEstadoInstancia e) {
  switch (e) {
    case tk::TEstadoInstancia::Unica: return "Unica";
    case tk::TEstadoInstancia::OtraEnMarcha: return "OtraEnMarcha";
    case tk::TEstadoInstancia::SinBloqueo: return "SinBloqueo";
  }
  return "?";
}

// A settings folder of the test's own: a lock this process took stays held until it ends, so
// a repeated run must find a new lock file, not the one it holds.
class ConfigPropia {
 public:
  explicit ConfigPropia(const std::string& nombre) {
    entorno_.Fija("XDG_CONFIG_HOME", prueba::CarpetaNueva(nombre).string());
  }

 private:
  prueba::EntornoTemporal entorno_;
};

// The copy already running took the lock under this test's environment; the new copy may
// see another runtime folder or none, and must still be refused.
TEST(InstanciaUnica, AnotherProcessHoldingTheLock) {
  const ConfigPropia config("config-otra");
  const std::string propiaRuntime = getenv("XDG_RUNTIME_DIR");
  const std::string otraRuntime = (prueba::CarpetaHogar() / "otro-runtime").string();
  std::filesystem::create_directories(otraRuntime);
  struct Caso {
    const char* nombre;
    const char* runtime;  // XDG_RUNTIME_DIR of the new copy; nullptr: unset
  };
  const Caso casos[] = {
      {"the same environment", propiaRuntime.c_str()},
      {"another runtime folder", otraRuntime.c_str()},
      {"no runtime folder", nullptr},
  };
  const std::string ruta = tk::RutaBloqueoInstancia("PruebaOtra");
  std::filesystem::create_directories(std::filesystem::path(ruta).parent_path());
  OtraInstancia otra(ruta);
  ASSERT_TRUE(otra.Bloqueado());
  for (const Caso& c : casos) {
    prueba::EntornoTemporal entorno;
    entorno.Fija("XDG_RUNTIME_DIR", Opcional(c.runtime));
    const tk::TBloqueoInstancia b = tk::BloqueaInstancia("PruebaOtra");
    EXPECT_STREQ(Nombre(b.estado), "OtraEnMarcha") << c.nombre << ": " << b.motivo;
    EXPECT_FALSE(tk::InstanciaUnica("PruebaOtra")) << c.nombre;
    EXPECT_EQ(DescriptorAbierto(ruta), -1) << c.nombre << ": a refused lock leaves no descriptor open";
  }
  otra.Mata();
  EXPECT_TRUE(tk::InstanciaUnica("PruebaOtra")) << "the system dropped the dead process's lock";
}

TEST(InstanciaUnica, HeldLockIsNotInheritedAndRefusesASecondCopy) {
  const ConfigPropia config("config-propia");
  ASSERT_TRUE(tk::InstanciaUnica("PruebaPropia"));
  const std::string ruta = tk::RutaBloqueoInstancia("PruebaPropia");
  const int fd = DescriptorAbierto(ruta);
  ASSERT_GE(fd, 0) << "the descriptor stays open";
  EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
  OtraInstancia otra(ruta);
  EXPECT_FALSE(otra.Bloqueado()) << "a later process cannot take it";
  EXPECT_FALSE(tk::InstanciaUnica("PruebaPropia")) << "asked again, like the existing mutex";
}

// Without a lock nothing shows whether another copy runs: the program is refused, and the
// reason names what failed.
TEST(InstanciaUnica, ALockThatCannotBeTakenRefusesAndSaysWhy) {
  struct Caso {
    const char* nombre;
    std::function<void(prueba::EntornoTemporal&)> prepara;
    std::function<std::string()> motivo;  // a text the reason holds
  };
  const Caso casos[] = {
      {"a folder stands where the lock file goes",
       [](prueba::EntornoTemporal&) {
         std::filesystem::create_directories(tk::RutaBloqueoInstancia("PruebaSinFichero"));
       },
       [] { return tk::RutaBloqueoInstancia("PruebaSinFichero"); }},
      {"no config folder at all",
       [](prueba::EntornoTemporal& e) {
         e.Fija("XDG_CONFIG_HOME", std::nullopt);
         e.Fija("HOME", std::nullopt);
         tk::FijaCarpetaCuenta("");
       },
       [] { return std::string("ni HOME ni la cuenta del usuario dan una carpeta personal"); }},
      {"the config folder is a file",
       [](prueba::EntornoTemporal& e) {
         const std::filesystem::path falso = prueba::CarpetaNueva("config-falso") / "config";
         prueba::EscribeFichero(falso, "x");
         e.Fija("XDG_CONFIG_HOME", falso.string());
       },
       [] { return std::string("No se puede crear la carpeta: "); }},
  };
  for (const Caso& c : casos) {
    prueba::EntornoTemporal entorno;
    c.prepara(entorno);
    const tk::TBloqueoInstancia b = tk::BloqueaInstancia("PruebaSinFichero");
    EXPECT_STREQ(Nombre(b.estado), "SinBloqueo") << c.nombre;
    EXPECT_NE(b.motivo.find(c.motivo()), std::string::npos) << c.nombre << ": " << b.motivo;
    EXPECT_FALSE(tk::InstanciaUnica("PruebaSinFichero")) << c.nombre;
    tk::FijaCarpetaCuenta((prueba::CarpetaHogar() / "cuenta").string());
  }
  EXPECT_TRUE(tk::InstanciaUnica("")) << "an empty name needs no lock";
}

// A read-only home that never held a lock file: the lock goes to the runtime folder, named
// after the settings folder, and still keeps a second copy out.
TEST(InstanciaUnica, AReadOnlyHomeTakesTheLockInTheRuntimeFolder) {
  const std::filesystem::path config = prueba::CarpetaNueva("config-solo-lectura");
  const std::filesystem::path runtime = prueba::CarpetaNueva("runtime");
  std::filesystem::create_directories(config / "QuzSoft" / "PruebaSoloLectura");
  prueba::DaAUsuarioComun(config);
  prueba::DaAUsuarioComun(runtime);
  for (const auto& c : {config / "QuzSoft" / "PruebaSoloLectura", config / "QuzSoft", config})
    std::filesystem::permissions(c, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const std::string r = prueba::ComoUsuarioComun([&] {
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    tk::FijaIdentidadPrograma("PruebaSoloLectura", "/");
    const tk::TBloqueoInstancia primera = tk::BloqueaInstancia("PruebaSoloLectura");
    const tk::TBloqueoInstancia segunda = tk::BloqueaInstancia("PruebaSoloLectura");
    return std::string(Nombre(primera.estado)) + " " + primera.motivo + " " + Nombre(segunda.estado);
  });
  for (const auto& c : {config, config / "QuzSoft", config / "QuzSoft" / "PruebaSoloLectura"})
    std::filesystem::permissions(c, std::filesystem::perms::owner_all);
  EXPECT_EQ(r, "Unica  OtraEnMarcha");
  std::vector<std::string> ficheros;
  for (const auto& e : std::filesystem::directory_iterator(runtime)) ficheros.push_back(e.path().filename().string());
  ASSERT_EQ(ficheros.size(), 1u);
  const std::string& f = ficheros[0];
  const std::string prefijo = "PruebaSoloLectura-", sufijo = ".lock";
  EXPECT_TRUE(f.size() == prefijo.size() + 16 + sufijo.size() && f.rfind(prefijo, 0) == 0 &&
              f.find_first_not_of("0123456789abcdef", prefijo.size()) == prefijo.size() + 16 &&
              f.substr(prefijo.size() + 16) == sufijo)
      << f;
  EXPECT_TRUE(std::filesystem::is_empty(config / "QuzSoft" / "PruebaSoloLectura"));
}

// Beside the settings file, whatever the runtime folder says, so every copy that shares the
// settings shares the lock.
TEST(RutaBloqueoInstancia, BesideTheSettingsFile) {
  ASSERT_TRUE(tk::IniciaIni(""));
  const std::string carpeta = tk::RutaFichero(tk::RutaIni());
  const std::string propiaRuntime = getenv("XDG_RUNTIME_DIR");
  const std::string otraRuntime = (prueba::CarpetaHogar() / "otro-runtime").string();
  struct Caso {
    const char* nombre;
    const char* runtime;
    const char* instancia;
    std::string esperada;
  };
  const Caso casos[] = {
      {"the test's runtime folder", propiaRuntime.c_str(), "Merivant", carpeta + "Merivant.lock"},
      {"another runtime folder", otraRuntime.c_str(), "Merivant", carpeta + "Merivant.lock"},
      {"no runtime folder", nullptr, "Merivant", carpeta + "Merivant.lock"},
      {"a name made safe for a file", nullptr, "Mi/Astro: 2", carpeta + "Mi_Astro_ 2.lock"},
  };
  for (const Caso& c : casos) {
    prueba::EntornoTemporal entorno;
    entorno.Fija("XDG_RUNTIME_DIR", Opcional(c.runtime));
    EXPECT_EQ(tk::RutaBloqueoInstancia(c.instancia), c.esperada) << c.nombre;
  }
  tk::ReiniciaRutaIni();
}

}  // namespace
