// The program's start to its first painted wheel, on the real executable: Merivant beside this
// program is started with --quit-after-first-paint, each time with a fresh home (first run:
// the defaults are written) and then again on that home (a later start), and the milliseconds
// it prints are collected; the wall time from the launch to the process end is shown beside
// them. Needs a display: run it under xvfb-run. Target: 700 ms.
//
//   startup_bench [--runs N]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "toolkit/core/program.h"

namespace {

struct Medida {
  double primerPintado = -1;  // as printed by the program, ms
  double total = 0;           // launch to exit, ms
};

Medida Arranca(const QString& programa, const QString& hogar) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", hogar);
  env.insert("XDG_CONFIG_HOME", hogar + "/config");
  env.insert("XDG_DATA_HOME", hogar + "/data");
  env.insert("XDG_CACHE_HOME", hogar + "/cache");
  env.insert("XDG_RUNTIME_DIR", hogar + "/run");
  if (!env.contains("QT_QPA_PLATFORM")) env.insert("QT_QPA_PLATFORM", "xcb");
  p.setProcessEnvironment(env);
  QElapsedTimer t;
  t.start();
  p.start(programa, {"--quit-after-first-paint"});
  Medida m;
  if (!p.waitForFinished(30000)) {
    p.kill();
    p.waitForFinished();
    return m;
  }
  m.total = static_cast<double>(t.nsecsElapsed()) / 1e6;
  const QByteArray salida = p.readAllStandardOutput();
  const int i = salida.indexOf("first paint: ");
  if (i >= 0) m.primerPintado = std::atof(salida.constData() + i + 13);
  return m;
}

void Resume(const char* nombre, std::vector<Medida> v) {
  std::vector<double> a, b;
  for (const Medida& m : v) {
    if (m.primerPintado < 0) {
      std::printf("%s: a start failed\n", nombre);
      return;
    }
    a.push_back(m.primerPintado);
    b.push_back(m.total);
  }
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  std::printf("%-12s runs %zu  first paint median %.1f ms max %.1f ms  (launch to exit median %.1f ms)\n", nombre,
              a.size(), a[a.size() / 2], a.back(), b[b.size() / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  int vueltas = 5;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) vueltas = std::max(1, std::atoi(argv[++i]));
  QCoreApplication app(argc, argv);
  const QString programa = QString::fromStdString(tk::CarpetaPrograma()) + "Merivant";
  std::vector<Medida> primeros, siguientes;
  for (int i = 0; i < vueltas; ++i) {
    QTemporaryDir hogar;
    QDir(hogar.path()).mkpath("run");
    QFile::setPermissions(hogar.path() + "/run",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    primeros.push_back(Arranca(programa, hogar.path()));
    siguientes.push_back(Arranca(programa, hogar.path()));
  }
  Resume("first run", primeros);
  Resume("later start", siguientes);
  return 0;
}
