/*
 * Helpers over Qt widget trees: finding a control's window, listing a window's controls, finding
 * an object by name, setting text and background colours through the palette, posting key presses,
 * and finding and activating the program's own top-level windows by caption. The listing and the
 * name search both recurse over children() in its stored order. The colour helpers pick palette
 * roles by control kind and take the style's colours back when clDefault is asked.
 */
#include "toolkit/gui/controls.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>
#include <initializer_list>

#include "toolkit/core/colors.h"
#include "toolkit/gui/labeled_edit.h"
#include "toolkit/img/qt_colors.h"

namespace tk {
namespace {

bool EsAyudanteQt(const QWidget* w) { return w->objectName().startsWith(QLatin1String("qt_")); }

std::vector<QWidget*> HijosDirectos(const QWidget* control) {
  std::vector<QWidget*> r;
  for (QObject* o : control->children()) {
    QWidget* w = qobject_cast<QWidget*>(o);
    // Child windows, such as dialogs parented to the control, are skipped, so the recursion never
    // enters them either.
    if (w && !w->isWindow()) r.push_back(w);
  }
  return r;
}

// A scroll area's viewport holds the user's content; its other helpers (scroll bars and
// their containers) are Qt's own.
bool EsVistaDeArea(const QWidget* control, const QWidget* hijo) {
  const auto* area = qobject_cast<const QAbstractScrollArea*>(control);
  return area && area->viewport() == hijo;
}

void AnadeLista(const QWidget* control, TListaControles& lista) {
  const std::vector<QWidget*> hijos = HijosDirectos(control);
  // All of a control's listed children go in before any of their descendants, so each level's
  // order is kept ahead of its subtrees.
  for (QWidget* w : hijos)
    if (!EsAyudanteQt(w)) lista.push_back(w);
  // A child named qt_... is never listed. It is descended into only when it is the scroll area's
  // viewport, so the content inside the viewport is still reached.
  for (QWidget* w : hijos)
    if (!EsAyudanteQt(w) || EsVistaDeArea(control, w)) AnadeLista(w, lista);
}

QObject* BuscaNombre(const QObject* padre, const QString& nombre) {
  for (QObject* o : padre->children()) {
    // Depth first: a child is tested, then its whole subtree, before the next child. A shallow
    // match in a later branch therefore loses to a deep one in an earlier branch.
    if (o->objectName().compare(nombre, Qt::CaseInsensitive) == 0) return o;
    if (QObject* r = BuscaNombre(o, nombre)) return r;
  }
  return nullptr;
}

void PonRoles(QWidget* control, int color, std::initializer_list<QPalette::ColorRole> roles) {
  QPalette paleta = control->palette();
  const QPalette estilo = QApplication::palette(control);
  // The disabled group keeps the style's grey, as a disabled control shows.
  for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
    for (const QPalette::ColorRole rol : roles)
      paleta.setColor(g, rol, color == clDefault ? estilo.color(g, rol) : toQColor(color));
  control->setPalette(paleta);
}

bool Coincide(const QString& titulo, const QString& texto, int modo) {
  // Any mode outside 0..5 matches nothing. Modes 3..5 repeat 0..2 without case, so modo % 3 picks
  // the comparison: mode 4 gives 4 % 3 = 1, starts-with.
  if (modo < bvIgual || modo > bvContieneSinCaso) return false;
  const bool sinCaso = modo >= bvIgualSinCaso;
  const QString a = sinCaso ? titulo.toUpper() : titulo;
  const QString b = sinCaso ? texto.toUpper() : texto;
  switch (modo % 3) {
    case bvIgual: return a == b;
    case bvEmpieza: return a.startsWith(b);
    default: return a.contains(b);
  }
}

}  // namespace

QWidget* FormularioPadre(const QWidget* control) {
  if (!control) return nullptr;
  for (QWidget* p = control->parentWidget(); p; p = p->parentWidget())
    if (p->isWindow()) return p;
  return nullptr;
}

int EscalaPPI(const QWidget*, int pixels) { return pixels; }

TListaControles ListaControlesHijos(const QWidget* control) {
  TListaControles lista;
  if (control) AnadeLista(control, lista);
  return lista;
}

QObject* FindControl(const QObject* ventana, std::string_view nombre) {
  if (!ventana || nombre.empty()) return nullptr;
  return BuscaNombre(ventana, QString::fromUtf8(nombre.data(), static_cast<qsizetype>(nombre.size())));
}

QLabel* Etiqueta(const char* nombre, QWidget* padre) {
  auto* e = new QLabel(padre);
  e->setObjectName(nombre);
  return e;
}

bool ColorTextoControl(QWidget* control, int color) {
  if (!control) return false;
  // A table is accepted without any palette change.
  if (qobject_cast<QTableView*>(control)) return true;
  // A labelled edit shows its text in its edit; the label keeps its colour.
  if (auto* etiquetada = dynamic_cast<TLabeledEdit*>(control)) control = etiquetada->Edit();
  if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control) ||
      qobject_cast<QTextEdit*>(control) || qobject_cast<QListView*>(control)) {
    PonRoles(control, color, {QPalette::Text});
  } else if (qobject_cast<QComboBox*>(control)) {
    // ButtonText draws the closed non-editable combo; Text the list and the edit.
    PonRoles(control, color, {QPalette::Text, QPalette::ButtonText});
  } else if (qobject_cast<QRadioButton*>(control) || qobject_cast<QCheckBox*>(control)) {
    PonRoles(control, color, {QPalette::WindowText});
  } else {
    return false;
  }
  return true;
}

bool PonColorTexto(QWidget* control, int color) { return ColorTextoControl(control, color); }

void FijaColorFondo(QWidget* w, int color, QPalette::ColorRole rol) {
  if (!w) return;
  // The text role paired with the background: Base pairs with Text, Button with ButtonText, and
  // any other role with WindowText.
  const QPalette::ColorRole texto = rol == QPalette::Base     ? QPalette::Text
                                    : rol == QPalette::Button ? QPalette::ButtonText
                                                              : QPalette::WindowText;
  QPalette p = w->palette();
  for (const auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(grupo, rol, toQColor(color));
    // In the disabled group only the background is set; its text keeps the style's colour.
    if (grupo != QPalette::Disabled) p.setColor(grupo, texto, toQColor(ColorTextoSobre(color)));
  }
  w->setPalette(p);
}

void PulsaTecla(int tecla) {
  QWidget* foco = QApplication::focusWidget();
  if (!foco) return;
  // Both events are queued for this widget now. They reach it even if focus has moved by the time
  // they are handled.
  QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyPress, tecla, Qt::NoModifier));
  QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyRelease, tecla, Qt::NoModifier));
}

void PulsaTab() { PulsaTecla(Qt::Key_Tab); }

bool BuscaVentanas(std::string_view texto, int modo, std::vector<QWidget*>& ventanas) {
  ventanas.clear();
  // Without a QApplication (a console run) there are no widgets to search.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  const QString buscado = QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // At most kMaxVentanasBuscadas windows are collected; later matches are dropped.
    if (ventanas.size() >= kMaxVentanasBuscadas) break;
    if (w->windowType() == Qt::Desktop) continue;
    if (Coincide(w->windowTitle(), buscado, modo)) ventanas.push_back(w);
  }
  return !ventanas.empty();
}

bool ActivaVentana(std::string_view titulo) {
  std::vector<QWidget*> ventanas;
  if (!BuscaVentanas(titulo, bvIgualSinCaso, ventanas)) return false;
  for (QWidget* w : ventanas) {
    // Every match is made visible, but only the first is raised and activated.
    if (w->isMinimized())
      w->showNormal();
    else
      w->show();
  }
  ventanas.front()->raise();
  ventanas.front()->activateWindow();
  // activateWindow does not guarantee activation, so success is judged by which window is active
  // afterwards.
  for (QWidget* w : ventanas)
    if (QApplication::activeWindow() == w) return true;
  return false;
}

}  // namespace tk
