#pragma once
// Window and control helpers: the form holding a control, a window's controls in order,
// finding a control by name, a named label, text colour by control kind, key presses and
// searching the application's own windows by caption.

#include <QObject>
#include <QPalette>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QWidget;

namespace tk {

// The controls of a window; the caller owns the list, not the controls.
using TListaControles = std::vector<QWidget*>;

// The nearest window among the control's parents (the control itself is not looked at);
// null when there is none.
QWidget* FormularioPadre(const QWidget* control);

// Design pixels on the form's monitor. Qt already lays out in logical pixels that follow
// the monitor, so the pixels come back unchanged.
int EscalaPPI(const QWidget* form, int pixels);

// First the control's child widgets in their order, then, for each child in the same order,
// its own list appended. Other windows parented to the control are not listed, nor Qt's
// internal helpers (named "qt_...") with what they hold; only a scroll area's viewport is
// looked through, so the area's content is listed.
TListaControles ListaControlesHijos(const QWidget* control);

// The first object below `ventana` (depth first, in child order) whose objectName equals
// `nombre` ignoring case; null when none.
QObject* FindControl(const QObject* ventana, std::string_view nombre);
template <class T>
T* FindControl(const QObject* ventana, std::string_view nombre) {
  return qobject_cast<T*>(FindControl(ventana, nombre));
}

// A new empty label on `padre` (which owns it) whose objectName is `nombre`.
QLabel* Etiqueta(const char* nombre, QWidget* padre);

// Text colour (0xBBGGRR; clDefault gives back the style's colour) of an edit, labelled edit
// (its edit), memo, combo box, list, radio button or check box: true. A table is left as it is and also answers
// true; any other control false.
bool ColorTextoControl(QWidget* control, int color);
bool PonColorTexto(QWidget* control, int color);

// Fixes the widget's background role (Base for edits and memos, Window for panels and labels,
// Button for buttons) to `color` (0xBBGGRR) in every colour group, and the text role drawn on
// it to ColorTextoSobre(color), so that a theme's light text never lands on a light box.
void FijaColorFondo(QWidget* w, int color, QPalette::ColorRole rol);

// Posts a press and a release of the Qt key to the focused widget, as the keyboard would;
// they are handled when events are next processed. Nothing happens without a focused widget.
void PulsaTecla(int tecla);
void PulsaTab();

// Caption comparison modes of BuscaVentanas.
enum ModoBusquedaVentana : int {
  bvIgual = 0,
  bvEmpieza = 1,
  bvContiene = 2,
  bvIgualSinCaso = 3,
  bvEmpiezaSinCaso = 4,
  bvContieneSinCaso = 5
};
inline constexpr std::size_t kMaxVentanasBuscadas = 50;

// The application's own top-level windows whose caption matches by `modo`, at most 50; true
// when one was found. Other programs' windows cannot be searched on Linux.
bool BuscaVentanas(std::string_view texto, int modo, std::vector<QWidget*>& ventanas);
// Every own window whose caption equals the text ignoring case is restored when minimised,
// else shown; the first is raised and activated. True when one of them is then the active
// window.
bool ActivaVentana(std::string_view titulo);

}  // namespace tk
