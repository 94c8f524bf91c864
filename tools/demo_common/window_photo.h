// The demos' screenshot of one window: the screen's pixels with the frame when a real screen
// shows it, else the widget drawn by itself (offscreen).
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <cstdio>

namespace demo {

inline void Espera(int ms) {
  QElapsedTimer espera;
  espera.start();
  while (espera.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

inline bool Fotografia(const char* herramienta, QWidget* w, const char* png) {
  Espera(800);  // the button glyphs are rescaled 500 ms after showing
  QPixmap foto;
  if (QScreen* pantalla = w->screen(); pantalla && QGuiApplication::platformName() != "offscreen") {
    const QRect marco = w->frameGeometry();
    foto = pantalla->grabWindow(0, marco.x(), marco.y(), marco.width(), marco.height());
  }
  if (foto.isNull()) foto = w->grab();
  if (foto.save(QString::fromLocal8Bit(png), "PNG")) return true;
  std::fprintf(stderr, "%s: cannot write %s\n", herramienta, png);
  return false;
}

}  // namespace demo
