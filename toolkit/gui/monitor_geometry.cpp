/*
 * Places window rectangles on monitors using plain geometry. AlturaBarraTareas infers a taskbar
 * height from the gap between a monitor's bounds and its work area. The fitting functions take
 * that height as barra. CentraRectEnMonitor delegates to AjustaRectAMonitor, and MonitorDeRect
 * picks a monitor by overlap.
 */
#include "toolkit/gui/monitor_geometry.h"

#include <algorithm>

namespace tk {

int AlturaBarraTareas(const QRect& limites, const QRect& trabajo) {
  const int arriba = std::max(0, trabajo.top() - limites.top());
  const int abajo = std::max(0, (limites.top() + limites.height()) - (trabajo.top() + trabajo.height()));
  // For example, bounds of 1920 x 1080 with a work area of 1920 x 1040 at the same top give 40.
  if (arriba > 0 || abajo > 0) return arriba + abajo;
  const int izquierda = std::max(0, trabajo.left() - limites.left());
  const int derecha = std::max(0, (limites.left() + limites.width()) - (trabajo.left() + trabajo.width()));
  // A side bar reports 0 because only top and bottom gaps count as height.
  if (izquierda > 0 || derecha > 0) return 0;
  // Reached only when the work area equals the bounds.
  return kAlturaBarraSinBarra;
}

int AlturaBarraTareas(const tMonitor& monitor) { return AlturaBarraTareas(monitor.limites, monitor.trabajo); }

QRect AjustaRectAMonitor(const QRect& rect, const QRect& monitor, int barra) {
  int left = rect.left(), top = rect.top();
  const int w = rect.width(), h = rect.height();
  // The taskbar is always subtracted at the bottom, wherever the bar actually sits.
  const int fondo = monitor.top() + monitor.height() - barra;
  const int derecha = monitor.left() + monitor.width();
  if (top + h > fondo) top = fondo - h;
  if (left + w > derecha) left = derecha - w;
  // The monitor's own edge, not 0: a monitor left of or above the primary one has
  // negative coordinates.
  left = std::max(left, monitor.left());
  top = std::max(top, monitor.top());
  return QRect(left, top, w, h);
}

QRect CentraRectEnMonitor(const QRect& rect, const QRect& monitor, int barra) {
  const int w = rect.width(), h = rect.height();
  const int left = monitor.left() + (monitor.width() - w) / 2;
  // For example, on a monitor at top 0 and 1080 high, with h of 400 and barra of 40, top is 540 -
  // 200 - 20 = 320.
  const int top = monitor.top() + (monitor.height() - h) / 2 - barra / 2;
  return AjustaRectAMonitor(QRect(left, top, w, h), monitor, barra);
}

QRect EncajaRect(const QRect& rect, const QRect& monitor, int barra) {
  const int width = std::min(rect.width(), monitor.width());
  const int height = std::min(rect.height(), monitor.height() - barra);
  // Stand-in sizes for the position limits only.
  const int w = width < 1 ? 200 : width;
  const int h = height < 1 ? 100 : height;
  int left = std::min(rect.left(), monitor.left() + monitor.width() - w);
  int top = std::min(rect.top(), monitor.top() + monitor.height() - h - barra);
  // The left may go half the width past the monitor's left edge, but the top may not go above the
  // monitor's top.
  left = std::max(left, monitor.left() - w / 2);
  top = std::max(top, monitor.top());
  return QRect(left, top, width, height);
}

QRect EncajaClienteEnArea(const QRect& cliente, const QMargins& marco, const QRect& area) {
  const int anchoMarco = marco.left() + marco.right();
  const int altoMarco = marco.top() + marco.bottom();
  const int ancho = std::max(1, std::min(cliente.width(), area.width() - anchoMarco));
  const int alto = std::max(1, std::min(cliente.height(), area.height() - altoMarco));
  // The frame's left and top, kept inside: the right and bottom edges first, then the left
  // and top ones, which win where the area is too small even so.
  int left = cliente.left() - marco.left();
  int top = cliente.top() - marco.top();
  // For example, with area left 0 and width 800, frame margins of 8 each side and an 800-wide
  // client, ancho is 784 and the frame left is clamped into 0..0.
  left = std::max(std::min(left, area.left() + area.width() - ancho - anchoMarco), area.left());
  top = std::max(std::min(top, area.top() + area.height() - alto - altoMarco), area.top());
  return QRect(left + marco.left(), top + marco.top(), ancho, alto);
}

int MonitorDeRect(const QRect& rect, const std::vector<tMonitor>& monitores, int porDefecto) {
  int mejor = porDefecto;
  long long area = 0;
  for (std::size_t i = 0; i < monitores.size(); ++i) {
    const QRect comun = rect.intersected(monitores[i].limites);
    // The 1LL widens the product to 64 bits, so large rectangles cannot overflow int.
    const long long a = comun.isEmpty() ? 0 : 1LL * comun.width() * comun.height();
    // The comparison is strict, so ties keep the earlier monitor, and zero overlap everywhere
    // leaves porDefecto.
    if (a > area) {
      area = a;
      mejor = static_cast<int>(i);
    }
  }
  return mejor;
}

}  // namespace tk
