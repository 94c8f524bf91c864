// Looks at the document engine's output without a window.
//
//   docdemo --bullets <out.png>   every built-in bullet picture on an 8 x 4 grid, numbered,
//                                 the second row of each cell tinted with navy

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstring>

#include "document/bullets.h"
#include "toolkit/img/hex_images.h"
#include "toolkit/img/qt_colors.h"

namespace {

int Vinetas(const char* salida) {
  constexpr int kCelda = 180, kColumnas = 8, kFilas = 4, kRotulo = 20;
  QImage hoja = tk::NuevaImagenARGB32(kColumnas * kCelda, kFilas * (2 * kCelda + kRotulo));
  hoja.fill(Qt::white);
  QPainter p(&hoja);
  for (int i = 0; i < doc::kNumBullets; ++i) {
    const int x = (i % kColumnas) * kCelda;
    const int y = (i / kColumnas) * (2 * kCelda + kRotulo);
    p.setPen(QColor(200, 200, 200));
    p.drawRect(x, y, kCelda - 1, 2 * kCelda + kRotulo - 1);
    p.setPen(Qt::black);
    p.drawText(QRect(x, y, kCelda, kRotulo), Qt::AlignCenter, QString::number(i));
    p.drawImage(x + 10, y + kRotulo, doc::GetBulletImage(static_cast<doc::tBullet>(i), 0));
    p.drawImage(x + 10, y + kRotulo + kCelda, doc::GetBulletImage(static_cast<doc::tBullet>(i), 0x800000));
  }
  p.end();
  if (!hoja.save(QString::fromLocal8Bit(salida), "PNG")) {
    std::fprintf(stderr, "docdemo: cannot write %s\n", salida);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "--bullets") == 0) return Vinetas(argv[2]);
  std::fprintf(stderr, "usage: docdemo --bullets <out.png>\n");
  return 2;
}
