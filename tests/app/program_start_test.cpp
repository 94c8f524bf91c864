// The program's start-up end to end: in this process (settings stamp, main window, every
// window's placement saved at the end) and as the real binary (version flag, second copy).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/program_start.h"
#include "tests/support/test_support.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/program.h"
#include "toolkit/core/single_instance.h"
#include "toolkit/core/text_utils.h"

namespace {

// Runs first: the lock it takes stays with this process.
TEST(Arranque, StartAndCloseSavesEveryWindow) {
  ASSERT_TRUE(PreparaArranque());
  const std::string nombre = tk::NombreFicheroValido(tk::NombrePrograma());
  const std::string esperada =
      std::string(std::getenv("XDG_CONFIG_HOME")) + "/QuzSoft/" + nombre + "/" + nombre + ".ini";
  EXPECT_EQ(tk::RutaIni(), esperada) << "per-user settings file";
  EXPECT_EQ(tk::LeeIni("General", "Programa", ""), tk::NombrePrograma());
  EXPECT_FALSE(tk::InstanciaUnica("Merivant")) << "a second copy is refused";

  // The main window comes back where it was left.
  for (const auto& [clave, valor] : {std::pair{"_nula", "0"}, {"_top", "20"}, {"_left", "10"}, {"_height", "480"},
                                     {"_width", "640"}, {"_monitor", "0"}})
    ASSERT_TRUE(tk::EscribeIni("forms", std::string("FormMenuFuerzas") + clave, valor));
  auto oculta = std::make_unique<QWidget>();
  oculta->setObjectName("FormOculta");
  oculta->resize(210, 160);
  auto abierta = std::make_unique<QWidget>();
  abierta->setObjectName("FormAbierta");
  abierta->show();

  QRect vista;
  QString titulo;
  const int codigo = EjecutaVentanaPrincipal([&](QWidget* principal) {
    vista = QRect(principal->pos(), principal->size());
    titulo = principal->windowTitle();
    // Another window still open does not keep the program running.
    QTimer::singleShot(0, principal, [principal] { principal->close(); });
  });
  EXPECT_EQ(codigo, 0);
  const QRect m = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(vista, QRect(m.left() + 10, m.top() + 20, 640, 480));
  EXPECT_EQ(titulo.toStdString(), tk::NombrePrograma());

  const tk::IniFile ini(prueba::LeeFichero(tk::RutaIni()));
  EXPECT_EQ(ini.Lee("General", "Programa", ""), tk::NombrePrograma());
  EXPECT_EQ(ini.Lee("forms", "FormMenuFuerzas_width", ""), "640");
  EXPECT_EQ(ini.Lee("forms", "FormOculta_nula", ""), "0") << "hidden windows are saved too";
  EXPECT_EQ(ini.Lee("forms", "FormOculta_open", ""), "0");
  EXPECT_EQ(ini.Lee("forms", "FormOculta_width", ""), "210");
  EXPECT_EQ(ini.Lee("forms", "FormAbierta_open", ""), "1");
}

QString Programa() { return QCoreApplication::applicationDirPath() + "/Merivant"; }

struct Salida {
  bool terminado = false;
  int codigo = -1;
  std::string salida, errores;
};

Salida Ejecuta(const QStringList& argumentos) {
  QProcess p;
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert("QT_QPA_PLATFORM", "offscreen");
  entorno.insert("ASAN_OPTIONS", "detect_leaks=0");
  p.setProcessEnvironment(entorno);
  p.start(Programa(), argumentos);
  Salida s;
  s.terminado = p.waitForFinished(120000);
  if (!s.terminado) p.kill();
  p.waitForFinished();
  s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  s.salida = p.readAllStandardOutput().toStdString();
  s.errores = p.readAllStandardError().toStdString();
  return s;
}

TEST(Programa, VersionFlagPrintsNameAndVersion) {
  const Salida s = Ejecuta({"--version"});
  ASSERT_TRUE(s.terminado);
  EXPECT_EQ(s.codigo, 0);
  EXPECT_TRUE(QRegularExpression("^Merivant \\d+\\.\\d+\\.\\d+\\.\\d+\\n$")
                  .match(QString::fromStdString(s.salida))
                  .hasMatch())
      << s.salida;
}

TEST(Programa, SecondCopyEndsSilentlyWithCodeZero) {
  // This process stands for the copy already running (it may hold the lock already).
  tk::InstanciaUnica("Merivant");
  const int fd = ::open(tk::RutaBloqueoInstancia("Merivant").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0) << "the lock must be held";
  ::close(fd);
  const std::filesystem::path ajustes = std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "QuzSoft" / "Merivant";

  const Salida s = Ejecuta({});
  ASSERT_TRUE(s.terminado) << "the second copy must not open a window and wait";
  EXPECT_EQ(s.codigo, 0);
  EXPECT_EQ(s.salida, "");
  EXPECT_EQ(s.errores, "");
  EXPECT_FALSE(std::filesystem::exists(ajustes)) << "no settings touched";
}

}  // namespace
