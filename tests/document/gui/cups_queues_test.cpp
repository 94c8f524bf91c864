// Printing through a private CUPS scheduler of the test's own: raw queues whose jobs a backend
// of the test writes down with their options, and the program's Qt printer backend over it.
// Skipped where cupsd is not installed (tools/install-deps.sh --test installs it).
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "document/doc.h"
#include "document/gui/export_dialogs.h"
#include "document/gui/print_dialog.h"
#include "document/gui/printer_backend.h"
#include "tests/support/test_support.h"
#include "toolkit/core/language.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/translator.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kCupsd = "/usr/sbin/cupsd";

// The scheduler with its own configuration, spool and socket in a folder of its own under /tmp
// (the socket's path must be short, and the user lp, which runs the backend, must reach it).
// One for the whole test process, which libcups and Qt keep talking to once they have: made on
// first use, stopped and removed when the process ends.
class CupsPrivado {
 public:
  static CupsPrivado& Uno() {
    static CupsPrivado* c = [] {
      auto* nuevo = new CupsPrivado;
      nuevo->listo_ = nuevo->Arranca();
      std::atexit([] { Uno().Para(); });
      return nuevo;
    }();
    return *c;
  }
  bool Listo() const { return listo_; }

  // A CUPS command line (fixed words of the test's); true when it exits 0.
  bool Ejecuta(const std::string& orden) const {
    return std::system((orden + " >>" + (raiz_ / "log/ordenes").string() + " 2>&1").c_str()) == 0;
  }

  // How many jobs have reached the backend.
  int Trabajos() const {
    int n = 0;
    for (const auto& f : fs::directory_iterator(raiz_ / "trabajos")) n += f.path().extension() == ".txt";
    return n;
  }

  // The options the scheduler gave the backend for the next job after `antes` had reached it;
  // empty when none reaches it.
  std::set<std::string> OpcionesSiguiente(int antes) const {
    for (int i = 0; i < 200 && Trabajos() <= antes; ++i) ::usleep(50 * 1000);
    fs::path ultimo;
    int mayor = -1;
    for (const auto& f : fs::directory_iterator(raiz_ / "trabajos")) {
      if (f.path().extension() != ".txt") continue;
      const int id = std::atoi(f.path().stem().string().substr(std::string("trabajo-").size()).c_str());
      if (id > mayor) {
        mayor = id;
        ultimo = f.path();
      }
    }
    std::set<std::string> r;
    if (Trabajos() <= antes) return r;
    std::ifstream in(ultimo);
    for (std::string palabra; in >> palabra;) r.insert(palabra);
    return r;
  }

 private:
  // False when cupsd is not installed or does not start answering.
  bool Arranca() {
    if (!fs::exists(kCupsd) || !fs::exists("/usr/sbin/lpadmin")) return false;
    std::string plantilla = "/tmp/merivant-cups-XXXXXX";
    if (!mkdtemp(plantilla.data())) return false;
    raiz_ = plantilla;
    fs::permissions(raiz_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    for (const char* d : {"bin/backend", "etc", "spool", "cache", "state", "log", "tmp", "trabajos"})
      fs::create_directories(raiz_ / d);
    // cupsd starts backends through its cups-exec.
    fs::create_directory_symlink("/usr/lib/cups/daemon", raiz_ / "bin/daemon");
    const fs::path backend = raiz_ / "bin/backend/anota";
    std::ofstream(backend) << "#!/bin/sh\n"
                              "[ $# -eq 0 ] && { echo 'direct anota \"Unknown\" \"Anota\"'; exit 0; }\n"
                              "f="
                           << (raiz_ / "trabajos").string()
                           << "/trabajo-$1\n"
                              "printf '%s\\n' \"$5\" > \"$f.tmp\" && mv \"$f.tmp\" \"$f.txt\"\n";
    fs::permissions(backend, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(raiz_ / "trabajos", fs::perms::all);
    const std::string r = raiz_.string();
    std::ofstream(raiz_ / "etc/cups-files.conf")
        << "ServerRoot " << r << "/etc\nServerBin " << r << "/bin\nRequestRoot " << r << "/spool\nCacheDir " << r
        << "/cache\nStateDir " << r << "/state\nTempDir " << r << "/tmp\nErrorLog " << r << "/log/error_log\nAccessLog "
        << r << "/log/access_log\nPageLog " << r << "/log/page_log\nUser lp\nGroup lp\nSandboxing Relaxed\n";
    std::ofstream(raiz_ / "etc/cupsd.conf") << "Listen " << r << "/cups.sock\nBrowsing No\nWebInterface No\n"
                                            << "DefaultAuthType None\n<Location />\n  Order allow,deny\n"
                                            << "  Allow all\n</Location>\n";
    if (::geteuid() == 0) {
      if (const passwd* lp = ::getpwnam("lp")) {
        for (const char* d : {"spool", "cache", "state", "log", "tmp"}) {
          if (::chown((raiz_ / d).c_str(), lp->pw_uid, lp->pw_gid) != 0) return false;
        }
      }
    }
    setenv("CUPS_SERVER", (r + "/cups.sock").c_str(), 1);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the test
      const std::string registro = r + "/log/cupsd.out";
      std::freopen(registro.c_str(), "w", stdout);
      std::freopen(registro.c_str(), "a", stderr);
      ::execl(kCupsd, "cupsd", "-f", "-c", (r + "/etc/cupsd.conf").c_str(), "-s", (r + "/etc/cups-files.conf").c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // A bounded number of tries, each a request to the scheduler.
    // lpstat -r exits 0 either way: its words say (the tests run under C.UTF-8).
    for (int i = 0; i < 200; ++i) {
      if (Ejecuta("/usr/bin/lpstat -r | grep -qx 'scheduler is running'")) return true;
      ::usleep(50 * 1000);
    }
    return false;
  }

  void Para() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int estado = 0;
      ::waitpid(pid_, &estado, 0);
      pid_ = -1;
    }
    if (!raiz_.empty()) {
      std::error_code ec;
      fs::remove_all(raiz_, ec);
      raiz_.clear();
    }
  }

  fs::path raiz_;
  pid_t pid_ = -1;
  bool listo_ = false;
};

class ColasCups : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!cups.Listo()) GTEST_SKIP() << "no private cupsd here";
  }

  void TearDown() override {
    doc::LiberaDialogosDoc();
    for (const std::string& c : colas) cups.Ejecuta("/usr/sbin/lpadmin -x " + c);
  }
  // A raw queue whose jobs the test's backend writes down; it becomes the default queue.
  bool Cola(const std::string& nombre, const std::string& mas = "") {
    colas.push_back(nombre);
    return cups.Ejecuta("/usr/sbin/lpadmin -p " + nombre + " -E -v anota:/ -m raw " + mas) &&
           cups.Ejecuta("/usr/sbin/lpadmin -d " + nombre);
  }
  // Print() of a 4-page document on the Qt backend over the scheduler, `elige` acting in the
  // dialog before OK.
  bool Imprime(const std::function<void(doc::TFormPrintDialog&)>& elige) {
    doc::tDoc d("Fuerzas");
    for (int i = 1; i <= 4; ++i) {
      if (i > 1) d.NewPage();
      d.CheckPage();
      d.WriteTextAt("Página " + std::to_string(i), 2, 2);
    }
    doc::TFormPrintDialog& f = doc::DialogoImprimir();
    QTimer::singleShot(0, &f, [&f, &elige] {
      if (elige) elige(f);
      f.AlPulsarOK();
      if (f.isVisible()) f.reject();  // no printer listed: the dialog stays open after its box
    });
    return doc::Print(d, nullptr, nullptr, 1, 4, 1, 1);
  }
  CupsPrivado& cups = CupsPrivado::Uno();
  std::vector<std::string> colas;  // made by the test, removed after it
};

// A queue's own pages per sheet and their order (lpoptions -p, which lp honours) go with the
// job, as lp sends them.
TEST_F(ColasCups, AQueuesOwnPagesPerSheetGoWithTheJob) {
  ASSERT_TRUE(Cola("Oficina"));
  ASSERT_TRUE(cups.Ejecuta("/usr/bin/lpoptions -p Oficina -o number-up=2 -o number-up-layout=btlr"));
  prueba::Mensajes().Limpia();
  const int antes = cups.Trabajos();
  ASSERT_TRUE(Imprime(nullptr)) << (prueba::Mensajes().mensajes.empty() ? "" : prueba::Mensajes().mensajes[0].texto);
  const std::set<std::string> opciones = cups.OpcionesSiguiente(antes);
  ASSERT_FALSE(opciones.empty()) << "the job did not reach the backend";
  EXPECT_EQ(opciones.count("number-up=2"), 1u);
  EXPECT_EQ(opciones.count("number-up-layout=btlr"), 1u);
  EXPECT_EQ(opciones.count("media=A4"), 1u) << "a raw queue names no paper: the program's";
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
}

// The printer chosen in the dialog is removed before OK: the box says it is no longer installed,
// not that the service does not answer.
TEST_F(ColasCups, APrinterRemovedWhileTheDialogIsOpenIsSaidToBeGone) {
  ASSERT_TRUE(Cola("Carta"));
  ASSERT_TRUE(Cola("Mostrador"));
  prueba::Mensajes().Limpia();
  EXPECT_FALSE(Imprime([this](doc::TFormPrintDialog& f) {
    f.PrintersCombo->setCurrentIndex(f.PrintersCombo->findText("Carta"));
    EXPECT_TRUE(cups.Ejecuta("/usr/sbin/lpadmin -x Carta"));
  }));
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto,
            "La impresora ya no está instalada: el trabajo no se ha impreso.\r\nImpresora: Carta");
}

// A job the queue refuses to its user (lpadmin -u deny:), with the scheduler speaking Spanish
// (the system's language) and the interface English: the reason is in English.
TEST_F(ColasCups, ARefusedJobsReasonIsInTheInterfacesLanguage) {
  if (::geteuid() != 0) GTEST_SKIP() << "the refused user is root";
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  tk::FijaIdentidadPrograma("Merivant", std::string(fuente ? fuente : ".") + "/resources/");
  tk::InstalaTraductor();
  ASSERT_TRUE(tk::AplicaIdioma("en"));
  // libcups asks the scheduler for answers in the language of LANG (when this is the process's
  // first request; else in the one it already asked in).
  prueba::EntornoTemporal entorno;
  entorno.Fija("LC_ALL", std::nullopt);
  entorno.Fija("LANG", "es_ES.UTF-8");
  ASSERT_TRUE(Cola("Taller", "-u deny:root"));
  prueba::Mensajes().Limpia();
  EXPECT_FALSE(Imprime(nullptr));
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto,
            "The printer did not accept the job, which was not printed.\r\n"
            "You are not allowed to print on this printer.\r\nPrinter: Taller");
  tk::QuitaTraductor();
  tk::ReiniciaIdioma();
  tk::FijaIdentidadPrograma("", "");
}

}  // namespace
