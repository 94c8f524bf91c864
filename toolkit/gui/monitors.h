#pragma once
// Monitors as the application sees them (QGuiApplication::screens()) and placing a window
// on one clear of the taskbar. Monitor numbers are indexes in that list, 0 the first.

#include <vector>

#include "toolkit/gui/monitor_geometry.h"

class QScreen;
class QWidget;

namespace tk {

// Every monitor, in the application's order; empty without a GUI application.
std::vector<tMonitor> Monitores();
// Index of primaryScreen(); 0 when there is none.
int MonitorPrimario();
// Pixels per inch of a monitor: 96 x its device pixel ratio, rounded.
int PpiMonitor(const QScreen* monitor);

// Index of the monitor in the list; -1 when absent or null.
int IndiceMonitor(const QScreen* monitor);
// Index of the monitor that holds the window (QWidget::screen()); -1 without a window.
int MonitorDeVentana(const QWidget* ventana);

// Taskbar height of monitor n, of a monitor, of the window's monitor; kAlturaBarraSinBarra
// when there is no such monitor.
int AlturaBarraTareas(int monitor);
int AlturaBarraTareas(const QScreen* monitor);
int AlturaBarraTareasForm(const QWidget* form);

// Only for a window in the normal state: moves it up clear of its monitor's taskbar and left
// inside its monitor.
void AjustaFormAMonitor(QWidget* form);
// Only for a window in the normal state: centres it on monitor n (n outside the list: the
// window's own monitor, else 0), raised by half the taskbar, then fitted as above.
void CentraFormEnMonitor(QWidget* form, int monitor);

// Only for a window in the normal state: moved and cut (EncajaClienteEnArea) so that its
// frame, as the window manager drew it, lies in its monitor's work area; the window's minimum
// size gives way where the area is smaller. True when anything changed.
bool EncajaFormEnAreaTrabajo(QWidget* form);

}  // namespace tk
