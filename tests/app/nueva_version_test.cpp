// The daily new-version check: the decision against a fake date query (what is stored before
// the request, when no request is made), the real query against a loopback HEAD server, the
// order in which the poller reads the two flags, and the program's exit while a request waits.
#include "app/nueva_version.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "astro/settings_store.h"
#include "tests/support/test_support.h"
#include "tests/toolkit/net/fake_http_server.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/files.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/program.h"
#include "toolkit/net/http_query.h"

namespace {

// 2026-03-05 12:00 local: day 46086 counted from 1899-12-30 (a calendar count, not our code).
constexpr double kHoy = 46086.5;
constexpr const char* kTextoHoy = "2026-03-05";

class NuevaVersion : public ::testing::Test {
 protected:
  void SetUp() override {
    // A check an earlier test of this process started (the main window's) ends first: its
    // thread would otherwise still be seen, and its flags land in this test.
    EsperaHilo();
    carpeta_ = prueba::CarpetaNueva("version");
    ini_ = carpeta_ / "Merivant.ini";
    tk::ReiniciaRutaIni();
    ASSERT_TRUE(tk::RegistraProgramaIni(ini_.string()));
    astro::ReiniciaConfig();
    tk::FijaReloj([] { return kHoy; }, [] { return kHoy; });
    FijaEstadoNuevaVersion(/*disponible=*/false, /*terminada=*/false);
    programa_ = tk::FechaFichero(tk::RutaPrograma());
    ASSERT_NE(programa_, -999999.0);
  }
  void TearDown() override {
    EsperaHilo();
    FijaConsultaFechaWeb({});
    FijaEstadoNuevaVersion(/*disponible=*/false, /*terminada=*/false);
    tk::FijaReloj({});
    astro::ReiniciaConfig();
    tk::ReiniciaRutaIni();
    tk::FijaTiempoEsperaHttp(0);
  }

  // Until the check thread has ended and deleted itself.
  static void EsperaHilo() {
    EXPECT_TRUE(QTest::qWaitFor([] { return HiloNuevaVersion() == nullptr; }, 10000));
  }

  // The settings file's text now (read from the thread too: a file read, not the cache).
  std::string Ini() const { return prueba::LeeFichero(ini_); }

  std::filesystem::path carpeta_;
  std::filesystem::path ini_;
  double programa_ = 0;
};

struct CasoDecision {
  const char* nombre;
  bool falla;       // the query fails
  double horas;     // remote date = program file date + hours
  bool disponible;  // expected
};

TEST_F(NuevaVersion, DecidesFromTheRemoteDateAndStoresTodayBeforeAsking) {
  // The rule: program date + 1 day < remote date.
  const CasoDecision casos[] = {
      {"remote 12 h newer: no new version", false, 12, false},
      {"remote 25 h newer: new version", false, 25, true},
      {"remote exactly 24 h newer: not more than a day", false, 24, false},
      {"remote older than the program", false, -48, false},
      {"query fails: no new version", true, 0, false},
  };
  for (const CasoDecision& c : casos) {
    SCOPED_TRACE(c.nombre);
    astro::ReiniciaConfig();
    prueba::EscribeFichero(ini_, "");
    std::mutex m;
    std::vector<std::string> iniAlPreguntar;
    std::atomic<bool> enOtroHilo{false};
    const double remota = programa_ + c.horas / 24.0;
    FijaConsultaFechaWeb([&, remota, falla = c.falla](const std::string& direccion, double& fecha) {
      std::lock_guard<std::mutex> l(m);
      iniAlPreguntar.push_back(prueba::LeeFichero(ini_));
      enOtroHilo = QThread::currentThread() != QCoreApplication::instance()->thread();
      EXPECT_EQ(direccion, kDireccionSetupDefecto);
      if (falla) return false;
      fecha = remota;
      return true;
    });
    CompruebaNuevaVersion();
    ASSERT_NE(HiloNuevaVersion(), nullptr);
    EXPECT_EQ(HiloNuevaVersion()->stackSize(), 0x400000u) << "4 MiB stack";
    EsperaHilo();
    const tEstadoNuevaVersion e = LeeEstadoNuevaVersion();
    EXPECT_TRUE(e.Terminada);
    EXPECT_EQ(e.Disponible, c.disponible);
    ASSERT_EQ(iniAlPreguntar.size(), 1u);
    EXPECT_NE(iniAlPreguntar[0].find(std::string("UltimaFechaComprobacionVersion=") + kTextoHoy), std::string::npos)
        << "today was stored before the request; the file held:\n"
        << iniAlPreguntar[0];
    EXPECT_TRUE(enOtroHilo) << "the request runs in the check thread";
    EXPECT_EQ(astro::LeeConfigStr("UltimaFechaComprobacionVersion", ""), kTextoHoy);
  }
}

TEST_F(NuevaVersion, AskedTodayAlreadyMakesNoRequestOtherTextsDo) {
  struct Caso {
    const char* guardado;
    bool pregunta;
    const char* nombre;
  } casos[] = {
      {"2026-03-05", false, "today: nothing asked"},
      {"2026-03-04", true, "yesterday"},
      {"2024/01/01", true, "another text form"},
      {"05/03/2026", true, "today, day first"},
      {"", true, "never checked"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    astro::ReiniciaConfig();
    if (*c.guardado) astro::GuardaConfig("UltimaFechaComprobacionVersion", c.guardado);
    std::atomic<int> llamadas{0};
    FijaConsultaFechaWeb([&](const std::string&, double& fecha) {
      ++llamadas;
      fecha = programa_ + 30;
      return true;
    });
    FijaEstadoNuevaVersion(/*disponible=*/true, /*terminada=*/false);  // stale values from an earlier check
    CompruebaNuevaVersion();
    if (!c.pregunta) {
      EXPECT_EQ(HiloNuevaVersion(), nullptr) << "no thread";
      const tEstadoNuevaVersion e = LeeEstadoNuevaVersion();
      EXPECT_TRUE(e.Terminada);
      EXPECT_FALSE(e.Disponible);
    }
    EsperaHilo();
    EXPECT_EQ(llamadas.load(), c.pregunta ? 1 : 0);
    EXPECT_EQ(LeeEstadoNuevaVersion().Disponible, c.pregunta);
    EXPECT_EQ(astro::LeeConfigStr("UltimaFechaComprobacionVersion", ""), kTextoHoy) << "rewritten as yyyy-mm-dd";
  }
  // A second start on the same day asks nothing.
  std::atomic<int> llamadas{0};
  FijaConsultaFechaWeb([&](const std::string&, double&) { return ++llamadas, false; });
  CompruebaNuevaVersion();
  EsperaHilo();
  EXPECT_EQ(llamadas.load(), 0);
}

TEST_F(NuevaVersion, TextsOfTodayAndTheDecisionRule) {
  EXPECT_EQ(TextoFechaHoy(), kTextoHoy);
  tk::FijaReloj([] { return 2.0; });  // 1900-01-01
  EXPECT_EQ(TextoFechaHoy(), "1900-01-01");
  EXPECT_FALSE(EsVersionMasNueva(100.0, 100.5));
  EXPECT_FALSE(EsVersionMasNueva(100.0, 101.0));
  EXPECT_TRUE(EsVersionMasNueva(100.0, 101.0 + 1.0 / 24));
  // Called directly (main thread), against the test program's own file date.
  double remota = programa_ + 25.0 / 24;
  bool falla = false;
  FijaConsultaFechaWeb([&](const std::string&, double& fecha) { return fecha = remota, !falla; });
  EXPECT_TRUE(HayNuevaVersion());
  remota = programa_ + 12.0 / 24;
  EXPECT_FALSE(HayNuevaVersion());
  remota = programa_ + 25.0 / 24;
  falla = true;
  EXPECT_FALSE(HayNuevaVersion());
  EXPECT_EQ(astro::LeeConfigStr("UltimaFechaComprobacionVersion", ""), "") << "the check alone stores nothing";
}

TEST_F(NuevaVersion, LoopbackHeadServerWithAFutureDateRaisesBothFlags) {
  // Far beyond the test program's own file date, so always more than a day newer.
  prueba::ServidorHttpFalso servidor(
      {prueba::RespuestaHttp(200, "OK", "Last-Modified: Wed, 01 Jan 2098 00:00:00 GMT\r\n")});
  ASSERT_TRUE(servidor.Escuchando());
  astro::GuardaConfig(kClaveDireccionSetup, servidor.Direccion("/MerivantSetup.exe"));
  CompruebaNuevaVersion();
  EsperaHilo();
  const tEstadoNuevaVersion e = LeeEstadoNuevaVersion();
  EXPECT_TRUE(e.Terminada);
  EXPECT_TRUE(e.Disponible);
  ASSERT_EQ(servidor.peticiones.size(), 1u);
  EXPECT_EQ(servidor.peticiones[0].metodo, "HEAD");
  EXPECT_EQ(servidor.peticiones[0].ruta, "/MerivantSetup.exe");
}

TEST_F(NuevaVersion, LoopbackServerErrorEndsWithoutNews) {
  prueba::ServidorHttpFalso servidor({prueba::RespuestaHttp(404, "Not Found")});
  astro::GuardaConfig(kClaveDireccionSetup, servidor.Direccion("/x"));
  CompruebaNuevaVersion();
  EsperaHilo();
  const tEstadoNuevaVersion e = LeeEstadoNuevaVersion();
  EXPECT_TRUE(e.Terminada);
  EXPECT_FALSE(e.Disponible);
}

TEST_F(NuevaVersion, AvailableIsSeenOnlyOnceFinished) {
  // Available stored, finished not yet: the reader sees neither.
  FijaEstadoNuevaVersion(/*disponible=*/true, /*terminada=*/false);
  tEstadoNuevaVersion e = LeeEstadoNuevaVersion();
  EXPECT_FALSE(e.Terminada);
  EXPECT_FALSE(e.Disponible);
  FijaEstadoNuevaVersion(/*disponible=*/true, /*terminada=*/true);
  e = LeeEstadoNuevaVersion();
  EXPECT_TRUE(e.Terminada);
  EXPECT_TRUE(e.Disponible);
}

TEST_F(NuevaVersion, FlagsWrittenByAnotherThreadAreSeenInOrder) {
  // A writer thread publishes (available, finished) many times; whenever the reader sees
  // finished, the available value of that round must be visible with it.
  for (int ronda = 0; ronda < 200; ++ronda) {
    FijaEstadoNuevaVersion(/*disponible=*/false, /*terminada=*/false);
    QThread* escritor = QThread::create([] { FijaEstadoNuevaVersion(/*disponible=*/true, /*terminada=*/true); });
    escritor->start();
    bool visto = false;
    while (!visto) {
      const tEstadoNuevaVersion e = LeeEstadoNuevaVersion();
      if (e.Terminada) {
        visto = true;
        ASSERT_TRUE(e.Disponible) << "round " << ronda;
      } else {
        ASSERT_FALSE(e.Disponible);
      }
    }
    escritor->wait();
    delete escritor;
  }
}

TEST_F(NuevaVersion, ProgramExitsCleanlyWhileTheRequestStillWaits) {
  // The server never answers and the request would wait an hour for traffic: the program
  // quits after 300 ms with the thread still waiting, and its request is ended then.
  prueba::ServidorHttpFalso servidor({""});
  ASSERT_TRUE(servidor.Escuchando());
  QProcess p;
  p.start(QCoreApplication::applicationDirPath() + "/aboutdemo",
          {"comprobar", QString::fromStdString(servidor.Direccion("/setup.exe")), "300", "3600000"});
  ASSERT_TRUE(p.waitForStarted(10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 120000))
      << "the program ended without waiting for its request";
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_EQ(p.readAllStandardOutput().toStdString(), "1 0\n") << "the request ended at exit, without news";
  EXPECT_EQ(p.readAllStandardError().toStdString(), "");
  EXPECT_EQ(servidor.peticiones.size(), 1u) << "the request had reached the server";
}

}  // namespace
