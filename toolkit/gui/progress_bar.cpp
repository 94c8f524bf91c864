/*
 * Draws a horizontal progress bar: a grey one-pixel frame, a green-to-yellow gradient across the
 * part that is done, and a black centred text chosen by the text mode. The setters keep Min < Max
 * and Position within [Min, Max]; each change asks for a repaint. Fraccion feeds both the fill
 * width and the percentage, computed in 64 bits.
 */
#include "toolkit/gui/progress_bar.h"

#include <QLinearGradient>
#include <QPainter>
#include <climits>
#include <cmath>

#include "toolkit/core/numbers.h"

namespace tk {
namespace {

const QColor kFondo(224, 224, 224);
const QColor kBorde(192, 192, 192);
const QColor kVerde(96, 208, 96);
const QColor kAmarillo(255, 255, 96);

}  // namespace

TProgressBarQuz::TProgressBarQuz(QWidget* parent) : QWidget(parent) {
  resize(kAnchoDefecto, kAltoDefecto);
  // paintEvent fills the whole rectangle with the frame's brush, so the background need not be
  // erased first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TProgressBarQuz::setMin(int valor) {
  // Capping Min at INT_MAX - 1 lets Max = Min + 1 exist without overflow.
  FMin = valor == INT_MAX ? INT_MAX - 1 : valor;
  if (FMin >= FMax) FMax = FMin + 1;
  FPosition = LimitaEntero(FPosition, FMin, FMax);
  update();
}

void TProgressBarQuz::setMax(int valor) {
  FMax = valor == INT_MIN ? INT_MIN + 1 : valor;
  if (FMin >= FMax) FMin = FMax - 1;
  FPosition = LimitaEntero(FPosition, FMin, FMax);
  update();
}

void TProgressBarQuz::setPosition(int valor) {
  FPosition = LimitaEntero(valor, FMin, FMax);
  update();
}

void TProgressBarQuz::setTextMode(TProgressbarTextMode modo) {
  if (modo == FTextMode) return;
  FTextMode = modo;
  update();
}

void TProgressBarQuz::setCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  update();
}

double TProgressBarQuz::Fraccion() const {
  // In 64 bits: Max - Min + 1 does not fit an int for the widest ranges.
  const double hecho = static_cast<double>(static_cast<long long>(FPosition) - FMin + 1);
  const double total = static_cast<double>(static_cast<long long>(FMax) - FMin + 1);
  return hecho / total;
}

QString TProgressBarQuz::Texto() const {
  // The percentage is rounded half to even under the default rounding mode: a fraction of 0.125
  // gives 12.5, which becomes 12.
  const QString p = QString::number(static_cast<long long>(std::nearbyint(Fraccion() * 100)));
  switch (FTextMode) {
    case TProgressbarTextMode::tmNone: return {};
    case TProgressbarTextMode::tmValue: return QString::number(FPosition);
    case TProgressbarTextMode::tmPercent: return p + QLatin1Char('%');
    case TProgressbarTextMode::tmValueAndPercent:
      return QString::number(FPosition) + QStringLiteral(" (") + p + QStringLiteral("%)");
    case TProgressbarTextMode::tmCustom: return FCaption;
  }
  return {};
}

int TProgressBarQuz::AnchoRelleno() const {
  const int interior = std::max(0, width() - 2);
  // For example, width 200 gives an interior of 198, and a fraction of 0.5 fills 99 pixels.
  return static_cast<int>(std::nearbyint(Fraccion() * interior));
}

void TProgressBarQuz::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(kBorde);
  p.setBrush(kFondo);
  // Shrinking by one keeps the one-pixel pen inside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  const QRect interior = rect().adjusted(1, 1, -1, -1);
  const int relleno = AnchoRelleno();
  // The fill is skipped when nothing is done or the widget is too low for an interior.
  if (relleno > 0 && interior.height() > 0) {
    const QRect hecho(interior.left(), interior.top(), relleno, interior.height());
    QLinearGradient g(hecho.left(), 0, hecho.left() + hecho.width(), 0);
    g.setColorAt(0, kVerde);
    g.setColorAt(1, kAmarillo);
    p.fillRect(hecho, g);
  }
  const QString texto = Texto();
  if (!texto.isEmpty()) {
    // On the bar's own light colours, not the theme's text colour.
    p.setPen(Qt::black);
    p.drawText(rect(), Qt::AlignCenter, texto);
  }
}

}  // namespace tk
