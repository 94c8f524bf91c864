#pragma once
// Qt's console messages (qWarning and the like) caught while a test runs.

#include <QString>
#include <QtGlobal>
#include <string>
#include <vector>

namespace prueba {

// Every Qt message while it lives, in order; the earlier handler comes back when it goes.
class AvisosQt {
 public:
  AvisosQt() : anterior_(qInstallMessageHandler(&AvisosQt::Anota)) { Lista().clear(); }
  ~AvisosQt() { qInstallMessageHandler(anterior_); }
  AvisosQt(const AvisosQt&) = delete;
  AvisosQt& operator=(const AvisosQt&) = delete;
  static std::vector<std::string>& Lista() {
    static std::vector<std::string> l;
    return l;
  }

 private:
  static void Anota(QtMsgType, const QMessageLogContext&, const QString& texto) {
    Lista().push_back(texto.toStdString());
  }
  QtMessageHandler anterior_;
};

}  // namespace prueba
