/*
 * Stores and restores window geometry as INI keys: each tPosForm becomes ten keys named from the
 * window's objectName plus a suffix. Left and Top are stored relative to the top-left of the
 * window's monitor. LeePosForm fills in defaults centred on the primary monitor. AplicaPos works
 * out the target rectangle and monitor without touching any widget, and AplicaPosForm applies that
 * result. The Guarda and Restaura functions wrap file access and turn any exception into false.
 */
#include "toolkit/gui/window_positions.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

#include "toolkit/core/numbers.h"
#include "toolkit/gui/monitors.h"

namespace tk {
namespace {

// This order must match the values array in EscribePosForm; LeePosForm spells the same suffixes
// out by hand.
const char* const kSufijos[] = {"_nula",   "_open",  "_maxim",   "_top", "_left",
                                "_height", "_width", "_monitor", "_ppi", "_scaled"};

// Written as "1" or "0", and LeeBool treats any non-zero number as true.
std::string Bool(bool b) { return b ? "1" : "0"; }

// As an INI integer read: a missing key, or one that is not a number, gives the default.
int LeeEntero(const IniFile& ini, const std::string& clave, int defecto) {
  std::string valor;
  return ini.LeeValor(kSeccionForms, clave, valor) ? TextoAEnteroDef(valor, defecto) : defecto;
}

// "2" reads as true; "abc" or a missing key gives the default.
bool LeeBool(const IniFile& ini, const std::string& clave, bool defecto) {
  return LeeEntero(ini, clave, defecto ? 1 : 0) != 0;
}

// Only windows and dialogs with a name are kept, because the name is the key prefix; names
// starting "qt_" are left out.
bool VentanaGuardable(const QWidget* w) {
  const Qt::WindowType tipo = w->windowType();
  if (tipo != Qt::Window && tipo != Qt::Dialog) return false;
  const QString nombre = w->objectName();
  return !nombre.isEmpty() && !nombre.startsWith(QLatin1String("qt_"));
}

}  // namespace

// A failed write returns false at once, and the keys already written stay written.
bool EscribePosForm(const tPosForm& pos, IniFile& ini) {
  if (pos.Name.empty()) return false;
  const std::string valores[] = {Bool(pos.Nula),
                                 Bool(pos.Open),
                                 Bool(pos.Maxim),
                                 std::to_string(pos.Top),
                                 std::to_string(pos.Left),
                                 std::to_string(pos.Height),
                                 std::to_string(pos.Width),
                                 std::to_string(pos.Monitor),
                                 std::to_string(pos.PPI),
                                 Bool(pos.Scaled)};
  for (std::size_t i = 0; i < std::size(kSufijos); ++i)
    if (!ini.Escribe(kSeccionForms, pos.Name + kSufijos[i], valores[i])) return false;
  return true;
}

bool LeePosForm(tPosForm& pos, const IniFile& ini, const tMonitor& primario, int numeroPrimario) {
  if (pos.Name.empty()) return false;
  const std::string& n = pos.Name;
  // A missing "_nula" reads as true, so a window never saved gives false.
  pos.Nula = LeeBool(ini, n + "_nula", true);
  if (pos.Nula) return false;
  pos.Open = LeeBool(ini, n + "_open", false);
  pos.Maxim = LeeBool(ini, n + "_maxim", false);
  // Width and height are read before the defaults for Left and Top, which use them: on a 1920-wide
  // primary with Width 800, Left defaults to 560.
  pos.Height = LeeEntero(ini, n + "_height", 0);
  pos.Width = LeeEntero(ini, n + "_width", 0);
  pos.Left = LeeEntero(ini, n + "_left", (primario.limites.width() - pos.Width) / 2);
  pos.Top = LeeEntero(ini, n + "_top", (primario.limites.height() - pos.Height) / 2);
  pos.Monitor = LeeEntero(ini, n + "_monitor", numeroPrimario);
  pos.PPI = LeeEntero(ini, n + "_ppi", primario.ppi);
  pos.Scaled = LeeBool(ini, n + "_scaled", false);
  return true;
}

bool LeePosForm(tPosForm& pos, const IniFile& ini) {
  const std::vector<tMonitor> m = Monitores();
  const int primario = MonitorPrimario();
  // With no monitors, the defaults come from an empty rectangle at 96 ppi.
  const tMonitor vacio{QRect(), QRect(), 96};
  return LeePosForm(pos, ini, m.empty() ? vacio : m[static_cast<std::size_t>(primario)], primario);
}

std::optional<tPosAplicada> AplicaPos(const tPosForm& pos, const QRect& actual, int monitorActual,
                                      const std::vector<tMonitor>& monitores, bool ponLeft, bool ponTop, bool ponWidth,
                                      bool ponHeight) {
  if (monitores.empty()) return std::nullopt;
  const int cuantos = static_cast<int>(monitores.size());
  // A saved monitor out of range falls back to monitor 0.
  int n = pos.Monitor < 0 || pos.Monitor > cuantos - 1 ? 0 : pos.Monitor;
  const bool mueve = ponLeft || ponTop;
  // With neither left nor top requested, the window stays where it is and the current monitor is
  // used.
  if (!mueve) n = monitorActual;

  tPosAplicada r{actual, false};
  if (mueve) {
    const QRect& m = monitores[static_cast<std::size_t>(n)].limites;
    // A monitor whose left edge is at x=1920 with Left 100 puts the window at x=2020.
    if (ponLeft) r.rect.moveLeft(m.left() + pos.Left);
    if (ponTop) r.rect.moveTop(m.top() + pos.Top);
  }
  // A maximized entry returns before the sizing and fitting below, keeping only the move.
  if (pos.Maxim) {
    r.maximizada = true;
    return r;
  }
  // A saved size of zero or less keeps the current size.
  if (ponHeight && pos.Height > 0) r.rect.setHeight(pos.Height);
  if (ponWidth && pos.Width > 0) r.rect.setWidth(pos.Width);
  // The monitor that holds the window now: where it was put, else where it already was.
  int m = mueve ? MonitorDeRect(r.rect, monitores, n) : n;
  if (m < 0 || m >= cuantos) m = MonitorDeRect(r.rect, monitores, 0);
  const tMonitor& mon = monitores[static_cast<std::size_t>(m)];
  // The rectangle is fitted with EncajaRect, using the monitor's bounds and its taskbar height.
  r.rect = EncajaRect(r.rect, mon.limites, AlturaBarraTareas(mon));
  return r;
}

tPosForm LeePosVentana(const QWidget* form) {
  tPosForm p;
  // A default tPosForm with an empty Name, which EscribePosForm refuses.
  if (!form) return p;
  p.Name = form->objectName().toStdString();
  p.Nula = false;
  p.Open = form->isVisible();
  p.Maxim = form->windowState().testFlag(Qt::WindowMaximized);
  const std::vector<tMonitor> m = Monitores();
  const int n = MonitorDeVentana(form);
  // Off every monitor, the empty base leaves Left and Top as absolute coordinates, with monitor 0
  // and 96 ppi.
  const QRect base = n >= 0 && n < static_cast<int>(m.size()) ? m[static_cast<std::size_t>(n)].limites : QRect();
  p.Left = form->pos().x() - base.left();
  p.Top = form->pos().y() - base.top();
  p.Width = form->width();
  p.Height = form->height();
  p.Monitor = std::max(0, n);
  p.PPI = n >= 0 && n < static_cast<int>(m.size()) ? m[static_cast<std::size_t>(n)].ppi : 96;
  // Every Qt window follows the monitor's scaling.
  p.Scaled = true;
  return p;
}

bool CapturaPosForm(const QWidget* form, IniFile& ini) {
  if (!form) return false;
  // True for any non-null form; EscribePosForm's result is not passed on.
  EscribePosForm(LeePosVentana(form), ini);
  return true;
}

bool AplicaPosForm(QWidget* form, const tPosForm& pos, bool ponLeft, bool ponTop, bool ponWidth, bool ponHeight) {
  if (!form) return false;
  const std::optional<tPosAplicada> r = AplicaPos(pos, QRect(form->pos(), form->size()), MonitorDeVentana(form),
                                                  Monitores(), ponLeft, ponTop, ponWidth, ponHeight);
  if (!r) return false;
  // Keeps every other state flag and drops only maximized, minimized and full screen.
  const Qt::WindowStates sinTamano =
      form->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen);
  if (r->maximizada) {
    // The restored geometry keeps the saved monitor, where un-maximizing brings it back.
    if (ponLeft || ponTop) form->move(r->rect.topLeft());
    form->setWindowState(sinTamano | Qt::WindowMaximized);
    return true;
  }
  // Leaves the maximized or full-screen state first, so the size and position below apply to the
  // normal window.
  form->setWindowState(sinTamano);
  form->resize(r->rect.size());
  // move() also keeps Qt from placing the window itself when it is shown.
  form->move(r->rect.topLeft());
  return true;
}

bool EncajaFormEnMonitor(QWidget* form) {
  if (!form) return false;
  // A maximized window is left alone and still counts as success.
  if (form->windowState().testFlag(Qt::WindowMaximized)) return true;
  const std::vector<tMonitor> m = Monitores();
  if (m.empty()) return false;
  int n = MonitorDeVentana(form);
  if (n < 0 || n >= static_cast<int>(m.size())) n = 0;
  const tMonitor& mon = m[static_cast<std::size_t>(n)];
  const QRect r = EncajaRect(QRect(form->pos(), form->size()), mon.limites, AlturaBarraTareas(mon));
  form->resize(r.size());
  form->move(r.topLeft());
  return true;
}

bool GuardaPosForm(const QWidget* form, const std::string& ruta) {
  try {
    // An empty path means RutaIni(); any exception while updating the file gives false.
    return ActualizaFicheroIni(ruta.empty() ? RutaIni() : ruta, [form](IniFile& ini) {
      CapturaPosForm(form, ini);
      return true;
    });
  } catch (...) {
    return false;
  }
}

bool GuardaPosTodosForms(const std::string& ruta) {
  try {
    return ActualizaFicheroIni(ruta.empty() ? RutaIni() : ruta, [](IniFile& ini) {
      // Without a QApplication no window is captured, but the file update still runs.
      if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QWidgetList ventanas = QApplication::topLevelWidgets();
        // Qt keeps no creation order; by name the file comes out the same at every run.
        std::stable_sort(ventanas.begin(), ventanas.end(), [](const QWidget* a, const QWidget* b) {
          // A stable sort, so names that are equal apart from case keep the order topLevelWidgets
          // gave them.
          return a->objectName().compare(b->objectName(), Qt::CaseInsensitive) < 0;
        });
        for (const QWidget* w : ventanas)
          if (VentanaGuardable(w)) CapturaPosForm(w, ini);
      }
      return true;
    });
  } catch (...) {
    return false;
  }
}

bool RestauraPosForm(QWidget* form, const std::string& ruta) {
  if (!form) return false;
  try {
    IniFile ini;
    // False when the file does not load, the window has no entry, or the entry is marked "_nula".
    if (!CargaFicheroIni(ruta.empty() ? RutaIni() : ruta, ini)) return false;
    tPosForm p;
    p.Name = form->objectName().toStdString();
    if (!LeePosForm(p, ini)) return false;
    return AplicaPosForm(form, p, /*ponLeft=*/true, /*ponTop=*/true, /*ponWidth=*/true, /*ponHeight=*/true);
  } catch (...) {
    return false;
  }
}

float EscalaForm(const QWidget* form) {
  if (!form) throw std::invalid_argument("Error obteniendo escala: formulario nulo.");
  // Every non-null form gives 1.0.
  return 1.0f;
}

}  // namespace tk
