/*
 * Gives every test binary an isolated home and records what the code under test shows the user.
 * PreparaEntorno, run once by the test main, fixes locale, time zone and Qt platform, makes a
 * private home and points HOME, XDG_* and TMPDIR into it. It then registers the message and
 * progress recorders and a listener that clears them before each test. CarpetaNueva, the fixture
 * helpers and the common-user helpers all build on the home folder it stores.
 */
#include "tests/support/test_support.h"

#include <QLocale>
#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>

#include "toolkit/core/files.h"

namespace prueba {
namespace {

// The per-process home, empty until PreparaEntorno runs, so every helper that builds on it needs
// that call first.
std::filesystem::path hogar;
GrabadorMensajes grabadorMensajes;
GrabadorProgreso grabadorProgreso;
// Only grows, so two folders asked for under the same name still differ: "t-1", then "t-2".
int contadorCarpetas = 0;

void BorraHogar() {
  std::error_code ec;
  // Setting MERIVANT_KEEP_TEST_HOME to any value leaves the home on disk for inspection; removal
  // errors are ignored, as this runs at exit.
  if (!hogar.empty() && std::getenv("MERIVANT_KEEP_TEST_HOME") == nullptr) std::filesystem::remove_all(hogar, ec);
}

// Appended to gtest's listeners, so every test starts with no recorded messages, queued answers,
// wait cursors or progress calls.
class LimpiaEntrePruebas : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    grabadorMensajes.Limpia();
    grabadorProgreso.llamadas.clear();
  }
};

// Whether every folder from the root down to `ruta` lets others through: the common user that
// some tests become must reach the test home.
bool AlcanzablePorOtros(const std::filesystem::path& ruta) {
  // Climbs one parent at a time. The stat and others-execute test comes before the stop check, so
  // the root itself must also be passable, and a path that does not exist gives false.
  for (std::filesystem::path p = ruta;; p = p.parent_path()) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
    if (p == p.root_path() || p.empty()) return true;
  }
}

// The folder the test homes go in. Run as root from a checkout below a private folder (as
// mktemp -d makes), the build's own would keep the common user out; the system's temporary
// folder is used then.
std::filesystem::path RaizHogares(const std::filesystem::path& deseada) {
  // Non-root runs, and root runs whose wanted folder is already reachable, keep the wanted folder
  // unchanged.
  if (::geteuid() != 0 || AlcanzablePorOtros(deseada)) return deseada;
  const std::filesystem::path raiz = "/tmp/merivant-tests";
  std::filesystem::create_directories(raiz);
  std::filesystem::permissions(raiz, std::filesystem::perms::others_exec | std::filesystem::perms::group_exec,
                               std::filesystem::perm_options::add);
  return raiz;
}

}  // namespace

std::filesystem::path CarpetaHogar() { return hogar; }

unsigned UsuarioComun() { return ::geteuid() == 0 ? kUsuarioComun : ::geteuid(); }

void DaAUsuarioComun(const std::filesystem::path& ruta) {
  if (::geteuid() != 0) return;
  namespace fs = std::filesystem;
  const unsigned u = UsuarioComun();
  // lchown changes a symlink itself, not what it points at, so a link is given away without
  // touching its target.
  if (::lchown(ruta.c_str(), u, u) != 0) throw std::runtime_error("chown " + ruta.string());
  if (fs::is_directory(ruta) && !fs::is_symlink(ruta))
    for (const auto& e : fs::recursive_directory_iterator(ruta))
      if (::lchown(e.path().c_str(), u, u) != 0) throw std::runtime_error("chown " + e.path().string());
  const fs::path tope = hogar.parent_path();
  // Opens each folder above ruta for passage, stopping below the home's parent: for ruta =
  // home/casos/t-3/f this touches home/casos/t-3, home/casos and home.
  for (fs::path p = ruta.parent_path(); !p.empty() && p != tope && p != p.root_path(); p = p.parent_path())
    fs::permissions(p, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
}

std::string ComoUsuarioComun(const std::function<std::string()>& cuerpo) {
  int tubo[2];
  // Setup failures come back as texts with the same "child: " prefix as child failures, so a
  // caller checks only one kind of result.
  if (::pipe(tubo) != 0) return "child: no pipe";
  std::fflush(nullptr);
  const pid_t hijo = ::fork();
  if (hijo < 0) return "child: no fork";
  if (hijo == 0) {
    ::close(tubo[0]);
    std::string r;
    const unsigned u = UsuarioComun();
    // Groups, then gid, then uid: once the uid is dropped the process can no longer change its
    // groups or gid.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(u, u, u) != 0 || ::setresuid(u, u, u) != 0)) {
      r = "child: cannot become user " + std::to_string(u);
    } else {
      try {
        r = cuerpo();
      } catch (const std::exception& e) {
        r = std::string("child: ") + e.what();
      }
    }
    for (std::size_t hecho = 0; hecho < r.size();) {
      const ssize_t k = ::write(tubo[1], r.data() + hecho, r.size() - hecho);
      if (k <= 0) break;
      hecho += static_cast<std::size_t>(k);
    }
    // No exit handlers: they belong to the parent (the test home, the sanitizers' reports).
    ::_exit(0);
  }
  ::close(tubo[1]);
  // The parent closed its write end above, so read returns 0 once the child has exited and the
  // loop ends; EINTR is retried, and any other error stops reading.
  std::string r;
  char bloque[4096];
  for (ssize_t k; (k = ::read(tubo[0], bloque, sizeof bloque)) != 0;) {
    if (k < 0) {
      if (errno == EINTR) continue;
      break;
    }
    r.append(bloque, static_cast<std::size_t>(k));
  }
  ::close(tubo[0]);
  int estado = 0;
  while (::waitpid(hijo, &estado, 0) < 0 && errno == EINTR) {
  }
  // The child's own path ends in _exit(0), so a nonzero status or a signal means it crashed or was
  // stopped; whatever it wrote is still returned after the prefix.
  if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) return "child: ended abnormally; " + r;
  return r;
}

std::filesystem::path CarpetaNueva(const std::string& nombre) {
  const auto ruta = hogar / "casos" / (nombre + "-" + std::to_string(++contadorCarpetas));
  std::filesystem::create_directories(ruta);
  return ruta;
}

void EntornoTemporal::Fija(const char* nombre, std::optional<std::string> valor) {
  // Only the first Fija of a name records its old value, so several Fija calls on one variable
  // still restore the value from before the test.
  if (!antes_.count(nombre)) {
    const char* v = std::getenv(nombre);
    antes_[nombre] = v ? std::optional<std::string>(v) : std::nullopt;
  }
  if (valor)
    setenv(nombre, valor->c_str(), 1);
  else
    unsetenv(nombre);
}

EntornoTemporal::~EntornoTemporal() {
  for (const auto& [nombre, valor] : antes_) {
    if (valor)
      setenv(nombre.c_str(), valor->c_str(), 1);
    else
      unsetenv(nombre.c_str());
  }
}

void EscribeFichero(const std::filesystem::path& ruta, const std::string& contenido) {
  // Missing parent folders are made first; the file is then truncated and written byte for byte.
  if (ruta.has_parent_path()) std::filesystem::create_directories(ruta.parent_path());
  std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
  f << contenido;
  if (!f) throw std::runtime_error("no se pudo escribir " + ruta.string());
}

std::string LeeFichero(const std::filesystem::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::filesystem::path RutaFixture(const std::string& nombre) {
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  return std::filesystem::path(fuente ? fuente : ".") / "tests" / "fixtures" / nombre;
}

namespace {

std::vector<std::string> Lineas(const std::string& texto) {
  std::vector<std::string> lineas;
  std::istringstream in(texto);
  for (std::string linea; std::getline(in, linea);) lineas.push_back(linea);
  return lineas;
}

// The edit script of a longest common subsequence, as "-"/"+"/" " lines with the expected
// file's line numbers; equal lines are left out.
std::string Diferencias(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  const size_t n = a.size(), m = b.size();
  // lcs[i][j] is the common-subsequence length of a[i..] and b[j..], filled from the ends
  // backwards; the extra row and column of zeros stand for an empty tail.
  std::vector<std::vector<unsigned>> lcs(n + 1, std::vector<unsigned>(m + 1, 0));
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;)
      lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
  std::ostringstream out;
  size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && a[i] == b[j]) {
      ++i, ++j;
    } else if (j < m && (i == n || lcs[i][j + 1] >= lcs[i + 1][j])) {
      // An insertion is numbered by the expected line it comes before, i + 1, so it shares the
      // number of the deletion it replaces.
      out << "line " << i + 1 << " + " << b[j] << "\n";
      ++j;
    } else {
      out << "line " << i + 1 << " - " << a[i] << "\n";
      ++i;
    }
  }
  return out.str();
}

}  // namespace

::testing::AssertionResult IgualQueTextoFijado(const std::string& nombre, const std::string& texto) {
  const std::filesystem::path ruta = RutaFixture(nombre);
  const char* reescribe = std::getenv("MERIVANT_REWRITE_GOLDEN");
  // Only the exact value "1" rewrites, and the result is a failure even then, so a run that
  // rewrites never passes unread.
  if (reescribe && std::string(reescribe) == "1") {
    std::filesystem::create_directories(ruta.parent_path());
    EscribeFichero(ruta, texto);
    return ::testing::AssertionFailure() << ruta << " rewritten: read it before keeping it";
  }
  if (!std::filesystem::exists(ruta)) return ::testing::AssertionFailure() << ruta << " is missing";
  const std::string esperado = LeeFichero(ruta);
  if (esperado == texto) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "differs from " << ruta << " (- expected, + got):\n"
                                       << Diferencias(Lineas(esperado), Lineas(texto));
}

std::filesystem::path CarpetaProgramaConLugares() {
  namespace fs = std::filesystem;
  const fs::path programa = CarpetaNueva("programa");
  fs::copy(RutaFixture("places/tablas"), programa / "tablas", fs::copy_options::recursive);
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  // EXPECT rather than ASSERT: the test is marked failed, but the copy still goes ahead from the
  // working folder.
  EXPECT_NE(fuente, nullptr) << "MERIVANT_SOURCE_DIR names the source tree";
  fs::copy_file(fs::path(fuente ? fuente : ".") / "resources" / "tablas" / "tzdata.zi.txt",
                programa / "tablas" / "tzdata.zi.txt");
  return programa;
}

void GrabadorMensajes::MsgConIcono(QObject*, const std::string& texto, const std::string& titulo, int,
                                   tk::TipoIcono icono, bool, bool) {
  // Indexed by the icon's enum value, so the order follows tk::TipoIcono's; the recorded icono
  // stays -1 for these messages.
  static const char* nombres[] = {"info", "error", "aviso", "pregunta"};
  mensajes.push_back({texto, titulo, nombres[static_cast<int>(icono)], {}});
}

int GrabadorMensajes::MsgBotones(QObject*, const std::string& texto, const std::string& titulo, unsigned char tipo,
                                 const std::vector<tk::BotonMsg>& botones) {
  mensajes.push_back({texto, titulo, "botones", botones, tipo});
  // Answers are consumed front first; once the queue is empty, every later call gets mrCancel.
  if (respuestas.empty()) return tk::mrCancel;
  const int r = respuestas.front();
  respuestas.pop_front();
  return r;
}

void GrabadorMensajes::ErrorFatal(const std::string& texto, const std::string& titulo) {
  mensajes.push_back({texto, titulo, "fatal", {}});
  // Records first and then throws instead of ending the process, so a test can catch
  // ErrorFatalPrueba and still inspect the message.
  throw ErrorFatalPrueba(texto);
}

// Counts wait-cursor requests; CursorNormal resets the count to zero rather than undoing one.
int GrabadorMensajes::CursorEspera(bool) { return ++cursoresEspera; }
void GrabadorMensajes::CursorNormal() { cursoresEspera = 0; }

void GrabadorMensajes::Limpia() {
  mensajes.clear();
  respuestas.clear();
  cursoresEspera = 0;
}

void GrabadorProgreso::MuestraProgreso(const std::string& nombre, const std::string&, const std::string& texto1,
                                       const std::string& texto2, bool, bool, bool, int posicion, int, int) {
  llamadas.push_back({"muestra", nombre, posicion, texto1, texto2});
}
void GrabadorProgreso::ActualizaProgreso(const std::string& nombre, int posicion, const std::string& texto1,
                                         const std::string& texto2) {
  llamadas.push_back({"actualiza", nombre, posicion, texto1, texto2});
}
void GrabadorProgreso::CierraProgreso(const std::string& nombre) { llamadas.push_back({"cierra", nombre, 0, "", ""}); }

GrabadorMensajes& Mensajes() { return grabadorMensajes; }
GrabadorProgreso& Progreso() { return grabadorProgreso; }

void PreparaEntorno() {
  // Fixed here rather than through CTest properties, so running a test binary by hand gives
  // the same environment as ctest does.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // C.UTF-8 everywhere, so number and date formatting in expected texts does not follow the
  // machine's locale.
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("TZ", "UTC", 1);
  tzset();
  // Qt reads the system locale once, at its first use; read here, as the program reads it at
  // start, it stays C.UTF-8 whatever locale environment a test sets for a while.
  QLocale::system();
  // Overwrite is 0, so values already in the environment win over the built-in defaults.
  setenv("MERIVANT_SOURCE_DIR", MERIVANT_SOURCE_DIR_DEFECTO, 0);
  setenv("MERIVANT_TEST_TMP", MERIVANT_TEST_TMP_DEFECTO, 0);

  std::filesystem::create_directories(std::getenv("MERIVANT_TEST_TMP"));
  const std::filesystem::path raiz = RaizHogares(std::getenv("MERIVANT_TEST_TMP"));
  std::string plantilla = (raiz / "home-XXXXXX").string();
  if (!mkdtemp(plantilla.data())) throw std::runtime_error("mkdtemp falló en " + raiz.string());
  hogar = plantilla;
  std::atexit(BorraHogar);

  struct Var {
    const char* nombre;
    const char* sub;
  };
  // Each variable gets its own folder under the home, created before it is set, so nothing the
  // tests run touches the real account.
  for (const Var v : {Var{"HOME", ""}, Var{"XDG_CONFIG_HOME", ".config"}, Var{"XDG_DATA_HOME", ".local/share"},
                      Var{"XDG_CACHE_HOME", ".cache"}, Var{"XDG_RUNTIME_DIR", "run"}, Var{"TMPDIR", "tmp"}}) {
    const auto ruta = hogar / v.sub;
    std::filesystem::create_directories(ruta);
    setenv(v.nombre, ruta.c_str(), 1);
  }
  // One screen of 1366 x 768 at 96 dpi, a laptop's, where every window's own size fits;
  // Qt's own offscreen screen (800 x 800) is narrower than the main window.
  const auto pantalla = hogar / "offscreen-screen.json";
  {
    std::ofstream json(pantalla);
    json << R"({"screens": [{"name": "Offscreen", "x": 0, "y": 0, "width": 1366, "height": 768, )"
         << R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})" << "\n";
  }
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + pantalla.string()).c_str(), 1);
  // With HOME unset the account's home is used: here, not the real one.
  std::filesystem::create_directories(hogar / "cuenta");
  tk::FijaCarpetaCuenta((hogar / "cuenta").string());
  // Qt's standard paths expect the runtime folder to be accessible by its owner only.
  std::filesystem::permissions(hogar / "run", std::filesystem::perms::owner_all);

  tk::RegistraManejadorMensajes(&grabadorMensajes);
  tk::RegistraManejadorProgreso(&grabadorProgreso);
  ::testing::UnitTest::GetInstance()->listeners().Append(new LimpiaEntrePruebas);
}

}  // namespace prueba
