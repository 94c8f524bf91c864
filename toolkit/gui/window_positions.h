#pragma once
// Saved window placement in section "forms" of the settings file: capture, write, read and
// apply, fitted into the monitor above the taskbar. A window is known by its objectName.
// Positions are frame positions (QWidget::pos/move), sizes client sizes (size/resize).
// Wayland does not let a program place its windows: there only sizes come back.

#include <QRect>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/ini_file.h"
#include "toolkit/gui/monitor_geometry.h"

class QWidget;

namespace tk {

inline constexpr const char* kSeccionForms = "forms";

// One window's placement. Left and Top are relative to the monitor's full bounds.
struct tPosForm {
  std::string Name;
  bool Nula = true;  // nothing saved
  bool Open = false;
  bool Maxim = false;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Monitor = 0;
  int32_t PPI = 96;
  bool Scaled = false;
};

// Writes the ten keys Name + "_nula", "_open", "_maxim", "_top", "_left", "_height",
// "_width", "_monitor", "_ppi", "_scaled" in that order, booleans as "1"/"0". False for an
// empty name or a key the file cannot hold.
bool EscribePosForm(const tPosForm& pos, IniFile& ini);
// Reads the placement saved under pos.Name. False for an empty name or when "_nula" reads
// true (its default). Missing keys: sizes 0, position centred on the primary monitor (its
// size less the window's, halved toward zero), the primary monitor and its PPI.
bool LeePosForm(tPosForm& pos, const IniFile& ini, const tMonitor& primario, int numeroPrimario);
// The same with the application's primary monitor (an empty one without screens).
bool LeePosForm(tPosForm& pos, const IniFile& ini);

// Where a placement puts a window: its rectangle and whether it is maximized.
struct tPosAplicada {
  QRect rect;
  bool maximizada = false;
};
// The placement on the given monitors, for a window now at `actual` on monitor
// `monitorActual`: the saved monitor (0 when it no longer exists) takes Left/Top; a
// maximized placement only moves; otherwise Width/Height above 0 are applied and the result
// is fitted (EncajaRect) into the monitor that then holds it. The saved PPI is not used: Qt
// sizes are logical pixels that already follow the monitor. Empty without monitors.
std::optional<tPosAplicada> AplicaPos(const tPosForm& pos, const QRect& actual, int monitorActual,
                                      const std::vector<tMonitor>& monitores, bool ponLeft, bool ponTop, bool ponWidth,
                                      bool ponHeight);

// The window's placement as it is now (Nula false); an empty Name without a window.
tPosForm LeePosVentana(const QWidget* form);
// Captures the window into the file; false only without a window.
bool CapturaPosForm(const QWidget* form, IniFile& ini);
// Applies a placement to the window. False without a window or without any monitor.
bool AplicaPosForm(QWidget* form, const tPosForm& pos, bool ponLeft, bool ponTop, bool ponWidth, bool ponHeight);
// Fits a window in the normal state into its monitor (a maximized one is left as it is).
// False without a window or without any monitor.
bool EncajaFormEnMonitor(QWidget* form);

// Each opens the settings file (empty ruta: RutaIni()) and releases it again. False when
// the file cannot be read or written.
bool GuardaPosForm(const QWidget* form, const std::string& ruta = {});
// Every top-level window of the application with a name, shown or hidden, in one write.
bool GuardaPosTodosForms(const std::string& ruta = {});
// True only when a placement was saved for the window and applied. Call it before the window
// is shown (from setVisible, ahead of the base class), not from showEvent: on a first show the
// native window exists by then, unframed, and the window manager puts its client area where
// the frame belonged, higher by the title bar at every start.
bool RestauraPosForm(QWidget* form, const std::string& ruta = {});

// The scale factor of a window: always 1.0, since no window registers its own. Throws
// std::invalid_argument "Error obteniendo escala: formulario nulo." without a window.
float EscalaForm(const QWidget* form);

}  // namespace tk
