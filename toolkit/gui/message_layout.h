#pragma once
// Sizing maths of the message window on plain numbers and rectangles: the owner scale rule,
// the width limits of a control, the text measure of the memo and the layout of the window
// around its text. No widget is touched here, so the rules are tested without windows.

#include <QRect>
#include <QStringList>
#include <optional>
#include <vector>

class QFont;

namespace tk {

// Factor of a plain box over an owner of the given scale: rounded (ties to even), at least 1.
int FactorEscalaMsg(double escala);
// The factor a window is scaled by: round(100 x f) / 100.
double EscalaCentesimas(double f);

// The width limits of AjustaAnchoControl: only when minimo > 0, a width below it becomes
// minimo, a maximo below minimo is raised to it, and a width above maximo becomes maximo.
int LimitaAnchoControl(int ancho, int minimo, int maximo);

// The memo's text measure: every line with a "W" appended, as a label limited to maxAncho
// measures it (a longer line is maxAncho wide and wraps); the widest line and the sum of the
// line heights plus 6, each times s and rounded. The client height is
// that sum up to maxAlto; the memo scrolls when the sum is above maxAlto.
struct tMedidaMemo {
  int ancho = 0;
  int alto = 0;
  bool barraVertical = false;
};
tMedidaMemo MideLineasMemo(const QStringList& lineas, const QFont& fuente, int maxAncho, int maxAlto, double s);

// What the window's layout starts from. Rectangles are frame positions with client sizes.
struct tEntradaLayoutMsg {
  double d = 1.0;                  // monitor pixels per inch / design pixels per inch
  QRect monitor;                   // the window's monitor, whole bounds
  int barraTareas = 0;             // taskbar height of that monitor
  std::optional<QRect> dueno;      // the owner window, when there is one
  std::vector<int> anchosBotones;  // natural widths of the visible buttons, in order
  int altoBoton = 0;               // Boton1's height
  QRect icono;                     // IconoInformativo
  QPoint posMemo;                  // TxtInfo's left and top
  QSize memo;                      // TxtInfo's size once fitted to its text
  int lineasMemo = 0;              // lines of the trimmed text
};

struct tLayoutMsg {
  std::vector<int> anchosBotones;  // after the limits u(60)..u(300)
  int anchoFila = 0;               // buttons plus u(8) between neighbours
  int anchoMinimo = 0;
  QRect memo;
  QSize cliente;
  std::vector<QRect> botones;
  QPoint pos;  // the window's position
};

// Largest memo the text may take on the monitor (not scaled): width - 140, height - 120.
QSize MaxMemoMsg(const QRect& monitor);

// The layout: button widths and row, minimum width, the memo centred on the icon for one
// line (else at the icon's top), the client size between its minimum and the monitor, the memo cut
// to the client, the buttons centred at the bottom, the window centred on its owner (else
// on the monitor) and kept on the monitor.
tLayoutMsg CalculaLayoutMsg(const tEntradaLayoutMsg& e);

}  // namespace tk
