#pragma once
// Placement maths on plain rectangles: taskbar height, fitting and centring a window on a
// monitor, the monitor that holds a rectangle. No screen or widget is touched here, so the
// rules are tested without real monitors. A rectangle is a window's frame position with its
// client size, as QWidget::pos() and size() report them.

#include <QMargins>
#include <QRect>
#include <vector>

namespace tk {

// Taskbar height assumed when a monitor reports no taskbar at all.
inline constexpr int kAlturaBarraSinBarra = 42;

// A monitor: its full bounds, its work area (bounds less the panels) and its pixels per inch.
struct tMonitor {
  QRect limites;
  QRect trabajo;
  int ppi = 96;
};

// From the gap between bounds and work area: top plus bottom gap when either is above 0;
// else 0 when a left or right gap is (a vertical bar); else kAlturaBarraSinBarra.
int AlturaBarraTareas(const QRect& limites, const QRect& trabajo);
int AlturaBarraTareas(const tMonitor& monitor);

// Moves the rectangle up so that its bottom clears the taskbar and left so that its right
// edge is inside the monitor; a top or left before the monitor's becomes the monitor's.
QRect AjustaRectAMonitor(const QRect& rect, const QRect& monitor, int barra);
// The size centred on the monitor (integer halves), raised by half the taskbar height, then
// AjustaRectAMonitor.
QRect CentraRectEnMonitor(const QRect& rect, const QRect& monitor, int barra);

// The size cut to the monitor (height less the taskbar); the position kept inside it, where
// the window may hang past the left edge by half its width but never above the top.
QRect EncajaRect(const QRect& rect, const QRect& monitor, int barra);

// A window's client rectangle moved, and cut where it is larger, so that with its frame
// (`marco` around the client) it lies inside the work area `area`; the frame's top-left
// corner, and so the title bar, stays on the area.
QRect EncajaClienteEnArea(const QRect& cliente, const QMargins& marco, const QRect& area);

// Index of the monitor sharing the largest area with the rectangle; `porDefecto` when none
// does.
int MonitorDeRect(const QRect& rect, const std::vector<tMonitor>& monitores, int porDefecto);

}  // namespace tk
