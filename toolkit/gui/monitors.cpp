/*
 * Turns the screens that QGuiApplication reports into tMonitor records (full geometry, available
 * geometry and ppi), numbered by their place in that list, and moves windows on them. Every query
 * first checks for a QGuiApplication and otherwise answers with an empty list, -1, 0 or
 * kAlturaBarraSinBarra. The list is built afresh on each call, so nothing is cached between calls.
 * The placing functions act only on windows in the normal state, take their rectangle from the
 * window, leave the arithmetic to the monitor_geometry helpers and then move or resize the window.
 */
#include "toolkit/gui/monitors.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace tk {
namespace {

// Screen queries belong to QGuiApplication: under a plain QCoreApplication, or with no application
// at all, the cast gives null.
bool HayPantallas() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// For a top-level window, pos() is the frame's corner while size() is the client size, so this
// rectangle mixes the two.
QRect RectVentana(const QWidget* w) { return QRect(w->pos(), w->size()); }

bool EstadoNormal(const QWidget* w) {
  return !(w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

}  // namespace

std::vector<tMonitor> Monitores() {
  std::vector<tMonitor> r;
  if (!HayPantallas()) return r;
  for (const QScreen* s : QGuiApplication::screens())
    r.push_back({s->geometry(), s->availableGeometry(), PpiMonitor(s)});
  return r;
}

int MonitorPrimario() {
  if (!HayPantallas()) return 0;
  return std::max(0, IndiceMonitor(QGuiApplication::primaryScreen()));
}

int PpiMonitor(const QScreen* monitor) {
  // For example, a device pixel ratio of 1.25 gives 120 and 1.5 gives 144; a null screen counts as
  // 96.
  return monitor ? static_cast<int>(std::nearbyint(96.0 * monitor->devicePixelRatio())) : 96;
}

int IndiceMonitor(const QScreen* monitor) {
  if (!monitor || !HayPantallas()) return -1;
  // indexOf gives -1 for a screen that is not in the current list.
  return static_cast<int>(QGuiApplication::screens().indexOf(const_cast<QScreen*>(monitor)));
}

int MonitorDeVentana(const QWidget* ventana) { return ventana ? IndiceMonitor(ventana->screen()) : -1; }

int AlturaBarraTareas(int monitor) {
  const std::vector<tMonitor> m = Monitores();
  if (monitor < 0 || monitor >= static_cast<int>(m.size())) return kAlturaBarraSinBarra;
  return AlturaBarraTareas(m[static_cast<std::size_t>(monitor)]);
}

int AlturaBarraTareas(const QScreen* monitor) {
  return monitor ? AlturaBarraTareas(monitor->geometry(), monitor->availableGeometry()) : kAlturaBarraSinBarra;
}

int AlturaBarraTareasForm(const QWidget* form) { return AlturaBarraTareas(MonitorDeVentana(form)); }

void AjustaFormAMonitor(QWidget* form) {
  if (!form || !EstadoNormal(form)) return;
  const std::vector<tMonitor> m = Monitores();
  const int n = MonitorDeVentana(form);
  // A window whose screen is unknown, or no longer in the list, is left where it is.
  if (n < 0 || n >= static_cast<int>(m.size())) return;
  const tMonitor& mon = m[static_cast<std::size_t>(n)];
  form->move(AjustaRectAMonitor(RectVentana(form), mon.limites, AlturaBarraTareas(mon)).topLeft());
}

void CentraFormEnMonitor(QWidget* form, int monitor) {
  if (!form || !EstadoNormal(form)) return;
  const std::vector<tMonitor> m = Monitores();
  const int cuantos = static_cast<int>(m.size());
  // The fallback runs in order. With two monitors, asking for 5 picks the window's own monitor,
  // and if that is -1 it picks 0.
  if (monitor < 0 || monitor >= cuantos) monitor = MonitorDeVentana(form);
  if (monitor < 0 || monitor >= cuantos) monitor = 0;
  // Without monitors, index 0 would fall outside the list, so nothing moves.
  if (cuantos == 0) return;
  const tMonitor& mon = m[static_cast<std::size_t>(monitor)];
  // The window stands on monitor n once centred, so n's taskbar counts for the fit too.
  form->move(CentraRectEnMonitor(RectVentana(form), mon.limites, AlturaBarraTareas(mon)).topLeft());
}

bool EncajaFormEnAreaTrabajo(QWidget* form) {
  if (!form || !EstadoNormal(form) || !form->screen()) return false;
  const QRect cliente = form->geometry();
  const QRect marco = form->frameGeometry();
  // Each border is the gap between the frame and the client area on that side, for example 8 on
  // the left and 31 on top for a decorated window.
  const QMargins bordes(cliente.left() - marco.left(), cliente.top() - marco.top(), marco.right() - cliente.right(),
                        marco.bottom() - cliente.bottom());
  const QRect r = EncajaClienteEnArea(cliente, bordes, form->screen()->availableGeometry());
  // An unchanged rectangle means the frame already fits, so the window is not touched.
  if (r == cliente) return false;
  // The minimum is lowered first; otherwise setGeometry would keep the window at its old minimum
  // size, larger than r.
  form->setMinimumSize(form->minimumSize().boundedTo(r.size()));
  form->setGeometry(r);
  return true;
}

}  // namespace tk
