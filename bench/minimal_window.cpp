// The yardstick of startup_bench: the smallest Qt Widgets program with a window the size of
// Merivant's main window (869 x 618) that paints a circle. On its first paint it prints
// "first paint" and quits.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class TVentanaMinima : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawEllipse(rect().center(), 250, 250);
    if (pintada_) return;
    pintada_ = true;
    std::printf("first paint\n");
    std::fflush(stdout);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  }

 private:
  bool pintada_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication aplicacion(argc, argv);
  TVentanaMinima ventana;
  ventana.resize(869, 618);
  ventana.show();
  return aplicacion.exec();
}
