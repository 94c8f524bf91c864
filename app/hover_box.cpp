#include "app/hover_box.h"

#include <QFontMetrics>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "toolkit/core/qt_strings.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/img/qt_colors.h"

namespace {

// The background, 0xBBGGRR.
constexpr int kColorFondo = 13565951;

// (width, height) in pixels of a text in the box's font: the widest of its CR LF lines, and the
// number of lines times (the height of "Âq" plus 1).
QSize MideTexto(const QFont& fuente, const std::string& texto) {
  const QFontMetrics fm(fuente);
  int ancho = 0;
  int lineas = 0;
  for (const std::string& linea : tk::DivideTexto(texto, "\r\n", /*recortar=*/false, /*saltaVacios=*/false)) {
    ancho = std::max(ancho, fm.horizontalAdvance(tk::Q(linea)));
    ++lineas;
  }
  return {ancho, lineas * (fm.size(Qt::TextSingleLine, QString::fromUtf8("Âq")).height() + 1)};
}

}  // namespace

TCajaHint::TCajaHint(QWidget* padre) : QLabel(padre) {
  setObjectName("MemoHint");
  setAutoFillBackground(true);
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, tk::toQColor(kColorFondo));
  paleta.setColor(QPalette::WindowText, Qt::black);
  setPalette(paleta);
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  setContentsMargins(5, 2, 5, 2);
  setIndent(0);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

void TCajaHint::MuestraSobre(const std::string& texto, QPoint punto) {
  setText(tk::Q(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  const QSize medida = MideTexto(font(), texto);
  const QScreen* pantalla = screen();
  const double factor = (pantalla ? pantalla->logicalDotsPerInch() : 96.0) / 96.0;
  const int ancho = static_cast<int>(std::lround((medida.width() + 12) * factor));
  const int alto = static_cast<int>(std::lround((medida.height() + 6) * factor));
  setGeometry(punto.x() - ancho / 2, punto.y() - alto - 4, ancho, alto);
  raise();
  show();
}
