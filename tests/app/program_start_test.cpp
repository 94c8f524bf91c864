// The program's start-up end to end: in this process (settings stamp, main window, every
// window's placement saved at the end) and as the real binary (version flag, second copy).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "app/form_menu_fuerzas.h"
#include "app/nueva_version.h"
#include "app/program_start.h"
#include "astro/settings_store.h"
#include "tests/support/test_support.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/program.h"
#include "toolkit/core/single_instance.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/gui/message_box.h"

namespace {

// Every case starts with a settings folder of its own (the settings file, the data folder and
// the one-copy lock beside them), since the lock a start takes stays with this process.
class CarpetaAjustesPropia : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path config = prueba::CarpetaNueva("config");
    entorno_.Fija("XDG_CONFIG_HOME", config.string());
    tk::ReiniciaRutaIni();
  }
  void TearDown() override {
    tk::FijaReloj({});
    tk::ReiniciaRutaIni();
  }

 private:
  prueba::EntornoTemporal entorno_;
};
class Arranque : public CarpetaAjustesPropia {};
class Programa : public CarpetaAjustesPropia {};

TEST_F(Arranque, StartAndCloseSavesEveryWindow) {
  ASSERT_TRUE(PreparaArranque());
  const std::string nombre = tk::NombreFicheroValido(tk::NombrePrograma());
  const std::string esperada =
      std::string(std::getenv("XDG_CONFIG_HOME")) + "/QuzSoft/" + nombre + "/" + nombre + ".ini";
  EXPECT_EQ(tk::RutaIni(), esperada) << "per-user settings file";
  EXPECT_EQ(tk::LeeIni("General", "Programa", ""), tk::NombrePrograma());
  EXPECT_FALSE(tk::InstanciaUnica("Merivant")) << "a second copy is refused";

  // The main window comes back where it was left (above its minimum size of 710 x 618).
  for (const auto& [clave, valor] : {std::pair{"_nula", "0"},
                                     {"_top", "20"},
                                     {"_left", "10"},
                                     {"_height", "630"},
                                     {"_width", "750"},
                                     {"_monitor", "0"}})
    ASSERT_TRUE(tk::EscribeIni("forms", std::string("FormMenuFuerzas") + clave, valor));
  auto oculta = std::make_unique<QWidget>();
  oculta->setObjectName("FormOculta");
  oculta->resize(210, 160);
  auto abierta = std::make_unique<QWidget>();
  abierta->setObjectName("FormAbierta");
  abierta->show();

  QRect vista;
  QString titulo;
  // The first run's about window is left closed; the version check asks nobody.
  TFormMenuFuerzas::EjecutaDialogo = [](QDialog&) { return 0; };
  FijaConsultaFechaWeb([](const std::string&, double&) { return false; });
  const int codigo = EjecutaVentanaPrincipal([&](QWidget* principal) {
    vista = QRect(principal->pos(), principal->size());
    titulo = principal->windowTitle();
    // Another window still open does not keep the program running.
    QTimer::singleShot(0, principal, [principal] { principal->close(); });
  });
  TFormMenuFuerzas::EjecutaDialogo = nullptr;
  FijaConsultaFechaWeb({});
  // The quit the last window posts once the loop has already ended would end the next
  // test's first modal loop at once.
  QCoreApplication::removePostedEvents(nullptr, QEvent::Quit);
  EXPECT_EQ(codigo, 0);
  const QRect m = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(vista, QRect(m.left() + 10, m.top() + 20, 750, 630));
  EXPECT_EQ(titulo.toStdString(), tk::NombrePrograma());

  const tk::IniFile ini(prueba::LeeFichero(tk::RutaIni()));
  EXPECT_EQ(ini.Lee("General", "Programa", ""), tk::NombrePrograma());
  EXPECT_EQ(ini.Lee("forms", "FormMenuFuerzas_width", ""), "750");
  EXPECT_EQ(ini.Lee("forms", "FormOculta_nula", ""), "0") << "hidden windows are saved too";
  EXPECT_EQ(ini.Lee("forms", "FormOculta_open", ""), "0");
  EXPECT_EQ(ini.Lee("forms", "FormOculta_width", ""), "210");
  EXPECT_EQ(ini.Lee("forms", "FormAbierta_open", ""), "1");
}

// What a copy killed while saving left behind: its temporary files in the settings folder,
// the data folder and the backup folder go at the next start; every other file stays.
TEST_F(Arranque, TemporariesOfAKilledCopyGoAtTheNextStart) {
  const std::filesystem::path quzsoft = std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "QuzSoft";
  const std::string nombre = tk::NombreFicheroValido(tk::NombrePrograma());
  const std::filesystem::path ajustes = quzsoft / nombre, datos = quzsoft / "Merivant", copias = datos / "backup";
  struct Caso {
    std::filesystem::path ruta;
    bool borrado;
  };
  const Caso casos[] = {
      {ajustes / ("." + nombre + ".ini.tmp123456"), true},        {datos / ".chartlist.txt.tmp77", true},
      {copias / ".[chartlist] 2024_03_10 120001.txt.tmp5", true}, {datos / "chartlist.txt", false},
      {copias / "[chartlist] 2024_03_10 120001.txt", false},      {datos / "notas.txt.tmp5", false},
  };
  const auto hora = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const Caso& c : casos) {
    prueba::EscribeFichero(c.ruta, "x");
    std::filesystem::last_write_time(c.ruta, hora);
  }
  ASSERT_TRUE(PreparaArranque());
  for (const Caso& c : casos) EXPECT_EQ(std::filesystem::exists(c.ruta), !c.borrado) << c.ruta;
}

// A read-only settings file: the start uses what it holds (English, not a first run), tells
// once in a box, in English, which file cannot be written, why and that changes will not be
// kept, and leaves the file as it was, window placement included.
TEST_F(Arranque, AReadOnlySettingsFileIsUsedAndToldOnce) {
  // Named as installed, so that the shipped catalogues beside the binary are found.
  tk::FijaIdentidadPrograma("Merivant", tk::CarpetaPrograma());
  const std::filesystem::path ini =
      std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "QuzSoft" / "Merivant" / "Merivant.ini";
  const std::string texto = "[General]\nPrograma=Merivant\n[OpcUsuario]\nIdioma=en\n" + astro::BloquesPorDefecto();
  prueba::EscribeFichero(ini, texto);
  std::filesystem::permissions(ini, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                        std::filesystem::perms::others_read);
  ASSERT_TRUE(PreparaArranque());

  std::vector<std::string> dialogos;
  TFormMenuFuerzas::EjecutaDialogo = [&](QDialog& d) {
    dialogos.push_back(d.objectName().toStdString());
    return 0;
  };
  FijaConsultaFechaWeb([](const std::string&, double&) { return false; });
  std::string idioma, titulo, aviso;
  int cajas = 0;
  EjecutaVentanaPrincipal([&](QWidget* principal) {
    idioma = tk::IdiomaActual();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* m = dynamic_cast<tk::TFormMsgAlUsuario*>(w); m && m->isVisible()) {
        ++cajas;
        titulo = m->windowTitle().toStdString();
        aviso = m->TxtInfo()->toPlainText().toStdString();
        m->close();
      }
    QTimer::singleShot(0, principal, [principal] { principal->close(); });
  });
  TFormMenuFuerzas::EjecutaDialogo = nullptr;
  FijaConsultaFechaWeb({});
  QCoreApplication::removePostedEvents(nullptr, QEvent::Quit);
  tk::FijaIdentidadPrograma("", "");
  tk::ReiniciaIdioma();

  EXPECT_EQ(dialogos, std::vector<std::string>{}) << "no about window: not a first run";
  EXPECT_EQ(idioma, "en");
  EXPECT_EQ(cajas, 1);
  EXPECT_EQ(titulo, "Merivant");
  aviso.erase(std::remove(aviso.begin(), aviso.end(), '\r'), aviso.end());
  EXPECT_EQ(aviso, "Cannot write to the settings file:\n" + ini.string() +
                       "\nPermission denied\n\nThe settings saved in it are used, but the changes you make will not "
                       "be kept.\nGive the file and its folder back their write permission.\nThen open the program "
                       "again.");
  EXPECT_EQ(prueba::LeeFichero(ini), texto) << "nothing written to the file";
}

QString RutaPrograma() { return QCoreApplication::applicationDirPath() + "/Merivant"; }

struct Salida {
  bool terminado = false;
  int codigo = -1;
  std::string salida, errores;
};

Salida Ejecuta(const QStringList& argumentos, const std::function<void(QProcessEnvironment&)>& cambiaEntorno = {}) {
  QProcess p;
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert("QT_QPA_PLATFORM", "offscreen");
  entorno.insert("ASAN_OPTIONS", "detect_leaks=0");
  if (cambiaEntorno) cambiaEntorno(entorno);
  p.setProcessEnvironment(entorno);
  p.start(RutaPrograma(), argumentos);
  Salida s;
  s.terminado = p.waitForFinished(120000);
  if (!s.terminado) p.kill();
  p.waitForFinished();
  s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  s.salida = p.readAllStandardOutput().toStdString();
  s.errores = p.readAllStandardError().toStdString();
  return s;
}

TEST_F(Programa, VersionFlagPrintsNameAndVersion) {
  const Salida s = Ejecuta({"--version"});
  ASSERT_TRUE(s.terminado);
  EXPECT_EQ(s.codigo, 0);
  EXPECT_TRUE(
      QRegularExpression("^Merivant \\d+\\.\\d+\\.\\d+\\.\\d+\\n$").match(QString::fromStdString(s.salida)).hasMatch())
      << s.salida;
}

// Help and wrong options end before any window: help on stdout with code 0, a wrong option
// named on stderr with code 2; Qt's own options are let through.
TEST_F(Programa, HelpPrintsTheOptionsAndAWrongOptionIsNamedWithCodeTwo) {
  for (const char* ayuda : {"--help", "-h"}) {
    const Salida s = Ejecuta({ayuda});
    ASSERT_TRUE(s.terminado) << ayuda;
    EXPECT_EQ(s.codigo, 0) << ayuda;
    EXPECT_TRUE(s.salida.starts_with("Usage: merivant [OPTION]...\n")) << s.salida;
    for (const char* opcion : {"--help", "--version", "--quit-after-show", "--quit-after-first-paint", "--show-about",
                               "--screenshot FILE", "--show-bodies", "--export-reports DIR",
                               "--open-place-picker COUNTRY", "--at YYYY-MM-DDTHH:MM", "-platform"})
      EXPECT_NE(s.salida.find(opcion), std::string::npos) << ayuda << " lists " << opcion;
    EXPECT_EQ(s.errores, "") << ayuda;
  }
  struct Caso {
    QStringList argumentos;
    const char* errores;
  };
  const Caso casos[] = {
      {{"--frobnicate"}, "merivant: unknown option '--frobnicate'\nTry 'merivant --help' for the options.\n"},
      {{"-platform", "offscreen", "--quit-after-show", "chart.txt"},
       "merivant: unexpected argument 'chart.txt'\nTry 'merivant --help' for the options.\n"},
      {{"--screenshot"}, "merivant: option '--screenshot' needs a value\nTry 'merivant --help' for the options.\n"},
  };
  for (const Caso& c : casos) {
    const Salida s = Ejecuta(c.argumentos);
    ASSERT_TRUE(s.terminado) << c.argumentos.join(' ').toStdString();
    EXPECT_EQ(s.codigo, 2) << c.argumentos.join(' ').toStdString();
    EXPECT_EQ(s.errores, c.errores);
    EXPECT_EQ(s.salida, "");
  }
  const Salida s = Ejecuta({"-platform", "offscreen", "-style", "fusion", "--version"});
  EXPECT_EQ(s.codigo, 0) << s.errores;
  EXPECT_TRUE(s.salida.starts_with("Merivant ")) << s.salida;
  // Qt reads its options at a real start, which ends normally.
  const Salida arranque = Ejecuta({"-platform", "offscreen", "-style=fusion", "-reverse", "--quit-after-show"});
  ASSERT_TRUE(arranque.terminado);
  EXPECT_EQ(arranque.codigo, 0) << arranque.errores;
}

// The timing and picture options: the program starts, shows its wheel and ends by itself.
TEST_F(Programa, FirstPaintAndScreenshotOptionsEndAfterTheWheelIsShown) {
  Salida s = Ejecuta({"--quit-after-first-paint"});
  ASSERT_TRUE(s.terminado);
  EXPECT_EQ(s.codigo, 0) << s.errores;
  // A first run: the about window it shows once the wheel is on screen is named, not waited for.
  const QRegularExpressionMatch m = QRegularExpression("^first paint: (\\d+\\.\\d) ms\\nwindow: FormCreditsDonar\\n$")
                                        .match(QString::fromStdString(s.salida));
  ASSERT_TRUE(m.hasMatch()) << s.salida;
  EXPECT_GT(m.captured(1).toDouble(), 0.0);
  const std::filesystem::path ajustes =
      std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "QuzSoft" / "Merivant" / "Merivant.ini";
  EXPECT_NE(prueba::LeeFichero(ajustes).find("MostrarSol="), std::string::npos) << "first-run defaults written";

  const std::filesystem::path foto = prueba::CarpetaNueva("foto") / "ventana.png";
  s = Ejecuta({"--screenshot", QString::fromStdString(foto.string()), "--show-bodies"});
  ASSERT_TRUE(s.terminado);
  EXPECT_EQ(s.codigo, 0) << s.errores;
  const QImage imagen(QString::fromStdString(foto.string()));
  // The program's offscreen screen (Qt's 800 x 800) may narrow the window, never below its minimum.
  EXPECT_GE(imagen.width(), 710);
  EXPECT_GE(imagen.height(), 618);
}

// Reports asked into a folder that does not exist: each is told as not written, no box waits
// for an answer, and the run ends with code 1. The clock is fixed, so the chart and its
// reports' page counts are always the same.
TEST_F(Programa, ExportReportsIntoAMissingFolderSaysSoAndEndsWithCodeOne) {
  const std::filesystem::path carpeta = prueba::CarpetaNueva("informes") / "no_existe";
  const Salida s = Ejecuta({"--at", "1984-07-09T21:05", "--export-reports", QString::fromStdString(carpeta.string())});
  ASSERT_TRUE(s.terminado) << "a box waited for an answer";
  EXPECT_EQ(s.codigo, 1) << s.errores;
  const std::string f = carpeta.string() + "/fuerzas.pdf";
  const std::string n = carpeta.string() + "/natal.pdf";
  const QRegularExpressionMatch m =
      QRegularExpression("^window: FormCreditsDonar\\ncannot write report: " + QRegularExpression::escape(QString::fromStdString(f)) +
                         ", \\d+ pages\\ncannot write report: " + QRegularExpression::escape(QString::fromStdString(n)) +
                         ", 1 pages\\n$")
          .match(QString::fromStdString(s.salida));
  EXPECT_TRUE(m.hasMatch()) << s.salida;
  // The reason in the first run's language, Spanish under the C locale.
  EXPECT_NE(s.errores.find(f + ": No existe el fichero o la carpeta\n"), std::string::npos) << s.errores;
  EXPECT_NE(s.errores.find(n + ": No existe el fichero o la carpeta\n"), std::string::npos) << s.errores;
}

// The first run as the user gets it: the wheel is painted, then the about window is shown
// over it for real, timed to its first paint and closed.
TEST_F(Programa, ShowAboutTimesTheFirstRunsAboutWindowOverTheWheel) {
  const Salida s = Ejecuta({"--quit-after-first-paint", "--show-about"});
  ASSERT_TRUE(s.terminado);
  EXPECT_EQ(s.codigo, 0) << s.errores;
  const QRegularExpressionMatch m =
      QRegularExpression("^first paint: (\\d+\\.\\d) ms\\nwindow: FormCreditsDonar\\nabout window painted: (\\d+\\.\\d) ms\\n$")
          .match(QString::fromStdString(s.salida));
  ASSERT_TRUE(m.hasMatch()) << s.salida;
  EXPECT_GT(m.captured(1).toDouble(), 0.0);
  EXPECT_LE(m.captured(1).toDouble(), m.captured(2).toDouble()) << "the wheel comes first";
}

// The memory option: the picker opened from its button on the United States lists the 21,140
// rows of pais/US.txt (its lines less the header) and the peak memory is printed.
TEST_F(Programa, OpenPlacePickerOptionListsTheCountryAndPrintsThePeakMemory) {
  const Salida s = Ejecuta({"--open-place-picker", "US"});
  ASSERT_TRUE(s.terminado);
  EXPECT_EQ(s.codigo, 0) << s.errores;
  const QRegularExpressionMatch m =
      QRegularExpression("^window: FormCreditsDonar\\nplace picker: US, 21140 places listed, VmHWM: (\\d+) kB\\n$")
          .match(QString::fromStdString(s.salida));
  ASSERT_TRUE(m.hasMatch()) << s.salida;
  EXPECT_GT(m.captured(1).toLongLong(), 0);
}

// --at fixes the clock through the date functions: before 1899-12-30 the day counts back while
// the time of day counts forward. Day numbers from Python: date(1700,5,20) - date(1899,12,30)
// is -72907, 1984-07-09 is 30872, 0001-01-01 is -693593. Tests run under TZ=UTC: the local
// clock reads the same.
TEST_F(Programa, AtOptionFixesTheClockAtThatUniversalMoment) {
  struct Caso {
    const char* texto;
    double esperado;
    const char* fecha;
    const char* hora;
  };
  const Caso casos[] = {
      {"1700-05-20T12:00", -72907.5, "20/05/1700", "12:00:00"},
      {"1899-12-29T06:00", -1.25, "29/12/1899", "06:00:00"},
      {"1984-07-09T21:05", 30872 + (21 * 60 + 5) / 1440.0, "09/07/1984", "21:05:00"},
      {"0001-01-01T00:00", -693593.0, "01/01/0001", "00:00:00"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    ASSERT_TRUE(FijaRelojEn(c.texto));
    EXPECT_NEAR(tk::AhoraUTC(), c.esperado, 1e-9);
    EXPECT_NEAR(tk::AhoraLocal(), c.esperado, 1e-9);
    EXPECT_EQ(tk::FechaATexto(tk::AhoraUTC(), "/"), c.fecha);
    EXPECT_EQ(tk::HoraATexto(tk::AhoraUTC(), ":"), c.hora);
  }
  tk::FijaReloj([] { return 7.0; }, [] { return 7.0; });
  for (const char* malo : {"nada", "1984-13-01T00:00", "1984-07-09T25:00"}) {
    SCOPED_TRACE(malo);
    EXPECT_FALSE(FijaRelojEn(malo));
    EXPECT_EQ(tk::AhoraUTC(), 7.0) << "the clock is left alone";
  }
  tk::FijaReloj({});
}

// On a Spanish system the first start asks for the catalogue of "Spani" (the
// first five letters of the language's English name), which matches none, so the language
// setting stays empty and the next start asks again. An English system gets "en".
TEST_F(Programa, FirstStartOnASpanishSystemAppliesNoCatalogue) {
  struct Caso {
    const char* lang;
    const char* idioma;  // the setting afterwards
  };
  for (const Caso& c : {Caso{"es_ES.UTF-8", ""}, Caso{"en_GB.UTF-8", "en"}}) {
    SCOPED_TRACE(c.lang);
    const std::filesystem::path config = prueba::CarpetaNueva(std::string("config-") + c.lang);
    const Salida s = Ejecuta({"--quit-after-first-paint"}, [&](QProcessEnvironment& e) {
      e.remove("LC_ALL");
      e.remove("LANGUAGE");
      e.insert("LANG", c.lang);
      e.insert("XDG_CONFIG_HOME", QString::fromStdString(config.string()));
    });
    ASSERT_TRUE(s.terminado);
    EXPECT_EQ(s.codigo, 0) << s.errores;
    const tk::IniFile ini(prueba::LeeFichero(config / "QuzSoft" / "Merivant" / "Merivant.ini"));
    EXPECT_EQ(ini.Lee("OpcUsuario", "Idioma", "?"), c.idioma);
  }
}

// The copy already running holds the lock the program takes beside its settings file; the
// new copy is refused whatever runtime folder it sees.
TEST_F(Programa, SecondCopyEndsSilentlyWithCodeZero) {
  const std::filesystem::path ajustes = std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "QuzSoft" / "Merivant";
  std::filesystem::create_directories(ajustes);
  const int fd = ::open((ajustes / "Merivant.lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const QString otraRuntime = QString::fromStdString((prueba::CarpetaHogar() / "otro-runtime").string());
  std::filesystem::create_directories(otraRuntime.toStdString());
  struct Caso {
    const char* nombre;
    std::optional<QString> runtime;  // XDG_RUNTIME_DIR of the new copy; none: unset
  };
  const Caso casos[] = {
      {"the same environment", QString::fromUtf8(std::getenv("XDG_RUNTIME_DIR"))},
      {"another runtime folder", otraRuntime},
      {"no runtime folder", std::nullopt},
  };
  for (const Caso& c : casos) {
    const Salida s = Ejecuta({}, [&](QProcessEnvironment& e) {
      if (c.runtime)
        e.insert("XDG_RUNTIME_DIR", *c.runtime);
      else
        e.remove("XDG_RUNTIME_DIR");
    });
    ASSERT_TRUE(s.terminado) << c.nombre << ": the second copy must not open a window and wait";
    EXPECT_EQ(s.codigo, 0) << c.nombre;
    EXPECT_EQ(s.salida, "") << c.nombre;
    EXPECT_EQ(s.errores, "") << c.nombre;
    EXPECT_FALSE(std::filesystem::exists(ajustes / "Merivant.ini")) << c.nombre << ": no settings touched";
  }
  ::close(fd);
}

// Without a lock the start cannot tell whether another copy runs: it stops before touching
// any setting, with the reason.
TEST_F(Arranque, ALockThatCannotBeTakenStopsTheStartAndSaysWhy) {
  const std::filesystem::path config = prueba::CarpetaNueva("config-sin-bloqueo");
  prueba::EntornoTemporal entorno;
  entorno.Fija("XDG_CONFIG_HOME", config.string());
  const std::string bloqueo = tk::RutaBloqueoInstancia("Merivant");
  ASSERT_EQ(bloqueo.rfind(config.string(), 0), 0u) << bloqueo;
  std::filesystem::create_directories(bloqueo);
  try {
    PreparaArranque();
    ADD_FAILURE() << "the start went on";
  } catch (const ErrorArranque& e) {
    const std::string texto = e.what();
    EXPECT_EQ(texto.rfind("No se puede comprobar si el programa ya está en marcha", 0), 0u) << texto;
    EXPECT_NE(texto.find(bloqueo), std::string::npos) << texto;
  }
  const std::string nombre = tk::NombreFicheroValido(tk::NombrePrograma());
  EXPECT_FALSE(std::filesystem::exists(config / "QuzSoft" / nombre / (nombre + ".ini"))) << "no settings touched";
}

// The box of a lock that cannot be taken speaks the language the settings name, else the
// system's, gives the system's reason in it and says what to do.
TEST_F(Arranque, ALockThatCannotBeTakenIsSaidInTheUsersLanguageWithWhatToDo) {
  struct Caso {
    const char* que;
    const char* ajustes;  // the settings file's text; null: none
    const char* sistema;  // LC_ALL
    const char* cabecera;
    const char* cola;  // after the lock's path
  };
  const Caso casos[] = {
      {"English named by the settings", "[OpcUsuario]\nIdioma=EN\n", "es_ES.UTF-8",
       "Cannot check whether the program is already running; it does not start, so that no setting is lost:",
       ": Is a directory.\r\n\r\nMove away the folder that stands where the file should be.\r\n"
       "Then open the program again."},
      {"the system's French before a setting names one", nullptr, "fr_FR.UTF-8",
       "Impossible de vérifier si le programme est déjà lancé ; il ne démarre pas, pour ne perdre aucun réglage :",
       ": Est un dossier.\r\n\r\nDéplacez ailleurs le dossier qui occupe la place du fichier.\r\n"
       "Ensuite, rouvrez le programme."},
  };
  // Named as installed, so that the shipped catalogues beside the binary are found.
  tk::FijaIdentidadPrograma("Merivant", tk::CarpetaPrograma());
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const std::filesystem::path config = prueba::CarpetaNueva("config-idioma");
    prueba::EntornoTemporal entorno;
    entorno.Fija("XDG_CONFIG_HOME", config.string());
    entorno.Fija("LC_ALL", c.sistema);
    const std::string nombre = tk::NombreFicheroValido(tk::NombrePrograma());
    const std::filesystem::path ajustes = config / "QuzSoft" / nombre / (nombre + ".ini");
    std::filesystem::create_directories(ajustes.parent_path());
    if (c.ajustes) prueba::EscribeFichero(ajustes, c.ajustes);
    const std::string bloqueo = tk::RutaBloqueoInstancia("Merivant");
    std::filesystem::create_directories(bloqueo);
    std::string texto = "the start went on";
    try {
      PreparaArranque();
    } catch (const ErrorArranque& e) {
      texto = e.what();
    }
    EXPECT_EQ(texto, std::string(c.cabecera) + "\r\n" + bloqueo + c.cola);
  }
  tk::FijaIdentidadPrograma("", "");
  tk::ReiniciaIdioma();
}

// After a run by root left its lock file (mode 0600) in the user's folder: the user is told
// which files are not theirs, whose they are and the command that gives them back.
TEST_F(Arranque, ALockLeftByRootNamesItsOwnerAndTheCommand) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to leave a file of root's";
  const std::filesystem::path config = prueba::CarpetaNueva("config-de-root");
  const std::string nombre = tk::NombreFicheroValido(tk::NombrePrograma());
  const std::filesystem::path carpeta = config / "QuzSoft" / nombre;
  std::filesystem::create_directories(carpeta);
  prueba::DaAUsuarioComun(config);
  const std::filesystem::path bloqueo = carpeta / "Merivant.lock";
  const int fd = ::open(bloqueo.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ::close(fd);
  const std::string texto = prueba::ComoUsuarioComun([&] {
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    try {
      PreparaArranque();
    } catch (const ErrorArranque& e) {
      return std::string(e.what());
    }
    return std::string("the start went on");
  });
  EXPECT_EQ(texto, "No se puede comprobar si el programa ya está en marcha; no se inicia para no perder la "
                   "configuración:\r\n" +
                       bloqueo.string() +
                       ": Permiso denegado.\r\n\r\nSon de otro usuario (root): Merivant.lock.\r\n"
                       "Devuélvelos a tu usuario; por ejemplo, en una terminal:\r\nsudo chown -R " +
                       std::to_string(prueba::UsuarioComun()) + ": '" + carpeta.string() +
                       "'\r\nDespués, vuelve a abrir el programa.");
}

}  // namespace
