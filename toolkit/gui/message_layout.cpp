/*
 * Turns the message window's design lengths into pixels and rectangles without touching any
 * widget. CalculaLayoutMsg scales every design length through u, which multiplies by e.d and
 * rounds with Redondea. It clamps button widths with LimitaAnchoControl, fixes the client size and
 * then cuts the memo to it, and centres the window with Centrada. MideLineasMemo measures the
 * memo's text with the same rounding.
 */
#include "toolkit/gui/message_layout.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>
#include <climits>
#include <cmath>

namespace tk {
namespace {

int Redondea(double x) { return static_cast<int>(std::nearbyint(x)); }

// The window at the centre of a rectangle, integer halves.
QPoint Centrada(const QRect& sobre, const QSize& tam) {
  // Integer division truncates toward zero, so a window wider than the rectangle starts before its
  // left edge.
  return {sobre.left() + (sobre.width() - tam.width()) / 2, sobre.top() + (sobre.height() - tam.height()) / 2};
}

}  // namespace

// For example, 0.4 rounds to 0 and is raised to 1, and 2.5 rounds to 2.
int FactorEscalaMsg(double escala) { return std::max(1, Redondea(escala)); }

// For example, 1.234 gives 123.4, which rounds to 123, so the factor is 1.23.
double EscalaCentesimas(double f) { return std::nearbyint(100.0 * f) / 100.0; }

int LimitaAnchoControl(int ancho, int minimo, int maximo) {
  if (minimo <= 0) return ancho;
  if (ancho < minimo) ancho = minimo;
  if (maximo < minimo) maximo = minimo;
  if (ancho > maximo) ancho = maximo;
  return ancho;
}

tMedidaMemo MideLineasMemo(const QStringList& lineas, const QFont& fuente, int maxAncho, int maxAlto, double s) {
  const QFontMetrics fm(fuente);
  const int limite = std::max(1, maxAncho);
  int ancho = 0;
  int suma = 0;
  for (const QString& linea : lineas) {
    // A label limited to the maximum width: a longer line takes that width and wraps, and
    // all its rows count.
    const QString medida = linea + QLatin1Char('W');
    const int natural = fm.horizontalAdvance(medida);
    // The height is practically unbounded, so only the width forces wrapping and the box covers
    // every wrapped row.
    const QRect r = fm.boundingRect(QRect(0, 0, limite, INT_MAX / 4), Qt::TextWordWrap | Qt::TextExpandTabs, medida);
    // For example, a 500-pixel line with a limit of 400 and s of 1.5 counts as 600.
    ancho = std::max(ancho, Redondea(std::min(natural, limite) * s));
    suma += Redondea(r.height() * s);
  }
  // This margin is added once after the loop, so an empty list still gives a height of Redondea(6
  // * s).
  suma += Redondea(6 * s);
  tMedidaMemo m;
  m.ancho = ancho;
  m.barraVertical = suma > maxAlto;
  m.alto = std::min(suma, maxAlto);
  return m;
}

QSize MaxMemoMsg(const QRect& monitor) { return {monitor.width() - 140, monitor.height() - 120}; }

tLayoutMsg CalculaLayoutMsg(const tEntradaLayoutMsg& e) {
  auto u = [&](double n) { return Redondea(n * e.d); };
  tLayoutMsg r;

  // With d of 1.5 the limits are 90 and 450, so a 40-pixel button becomes 90.
  for (const int w : e.anchosBotones) r.anchosBotones.push_back(LimitaAnchoControl(w, u(60), u(300)));
  for (std::size_t i = 0; i < r.anchosBotones.size(); ++i) r.anchoFila += r.anchosBotones[i] + (i > 0 ? u(8) : 0);
  // For example, with d of 1 and two 75-pixel buttons, the row is 158 and the minimum is max(140,
  // 48 + 158) = 206.
  r.anchoMinimo = std::max(u(140), 6 * u(8) + r.anchoFila);

  int topMemo = e.icono.top();
  if (e.lineasMemo < 2) topMemo += (e.icono.height() - e.memo.height()) / 2;
  int altoMemo = e.memo.height();

  int cw = u(30) + e.posMemo.x() + e.memo.width();
  // The monitor cap is applied last, so it wins over the minimum width on a narrow monitor.
  cw = std::min(std::max(cw, r.anchoMinimo), e.monitor.width() - 10);
  int ch = Redondea(u(10) * 1.4) + topMemo + altoMemo + e.altoBoton + u(10);
  ch = std::min(std::max(ch, u(100)), e.monitor.height() - 2 * e.barraTareas);
  // The memo is shrunk to fit between its top and the buttons, and never below 0.
  altoMemo = std::max(0, std::min(altoMemo, ch - topMemo - Redondea(u(10) * 2.4) - e.altoBoton));
  r.memo = QRect(e.posMemo.x(), topMemo, e.memo.width(), altoMemo);
  r.cliente = QSize(cw, ch);

  const int topBotones = ch - e.altoBoton - u(10);
  // A row wider than the client gives a negative left.
  int left = (cw - r.anchoFila) / 2;
  for (const int w : r.anchosBotones) {
    r.botones.emplace_back(left, topBotones, w, e.altoBoton);
    left += w + u(8);
  }

  QPoint pos = Centrada(e.dueno ? *e.dueno : e.monitor, r.cliente);
  const int abajo = e.monitor.top() + e.monitor.height();
  const int derecha = e.monitor.left() + e.monitor.width();
  // The bottom and right edges are pulled in first, then the top and left ones, so the top-left
  // corner stays on the monitor when the window is too big.
  if (pos.y() + ch > abajo) pos.setY(abajo - ch);
  if (pos.x() + cw > derecha) pos.setX(derecha - cw);
  pos.setY(std::max(pos.y(), e.monitor.top()));
  pos.setX(std::max(pos.x(), e.monitor.left()));
  r.pos = pos;
  return r;
}

}  // namespace tk
