/*
 * Maps the program's colour values onto Qt. System colours become a palette group and role, and
 * toQColor turns any colour value into a QColor. RegistraResolvedorPaleta installs a resolver for
 * the shared colour code. That resolver reads system colours from the application palette when a
 * QGuiApplication exists and falls back to ColorSistemaPorDefecto otherwise.
 */
#include "toolkit/img/qt_colors.h"

#include <QGuiApplication>

#include "toolkit/core/colors.h"

namespace tk {
namespace {

// False both with no application object and with a plain QCoreApplication, since the palette needs
// a GUI application.
bool HayAplicacionGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// Only red, green and blue are kept; the palette's alpha is dropped.
int ColorDePaleta(int colorSistema) {
  const QColor c = QGuiApplication::palette().color(GrupoDeColorSistema(colorSistema), RolDeColorSistema(colorSistema));
  return RGBAColor(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

}  // namespace

// Only grey text and inactive caption text come from the Disabled group; every other index uses
// Active.
QPalette::ColorGroup GrupoDeColorSistema(int colorSistema) {
  switch (IndiceDeColorSistema(colorSistema)) {
    case COLOR_GRAYTEXT:
    case COLOR_INACTIVECAPTIONTEXT: return QPalette::Disabled;
    default: return QPalette::Active;
  }
}

// Both this switch and the group switch use IndiceDeColorSistema of the value, so the two always
// agree on which entry they describe.
QPalette::ColorRole RolDeColorSistema(int colorSistema) {
  switch (IndiceDeColorSistema(colorSistema)) {
    case COLOR_SCROLLBAR:
    case COLOR_BTNFACE: return QPalette::Button;
    case COLOR_BACKGROUND:
    case COLOR_BTNSHADOW: return QPalette::Dark;
    case COLOR_ACTIVECAPTION:
    case COLOR_HIGHLIGHT:
    case COLOR_GRADIENTACTIVECAPTION:
    case COLOR_MENUHILIGHT: return QPalette::Highlight;
    case COLOR_INACTIVECAPTION:
    case COLOR_APPWORKSPACE:
    case COLOR_GRADIENTINACTIVECAPTION: return QPalette::Mid;
    case COLOR_WINDOW: return QPalette::Base;
    case COLOR_WINDOWFRAME:
    case COLOR_3DDKSHADOW: return QPalette::Shadow;
    case COLOR_MENUTEXT:
    case COLOR_INACTIVECAPTIONTEXT: return QPalette::WindowText;
    case COLOR_WINDOWTEXT:
    case COLOR_GRAYTEXT: return QPalette::Text;
    case COLOR_CAPTIONTEXT:
    case COLOR_HIGHLIGHTTEXT: return QPalette::HighlightedText;
    case COLOR_BTNTEXT: return QPalette::ButtonText;
    case COLOR_BTNHIGHLIGHT: return QPalette::Light;
    case COLOR_3DLIGHT: return QPalette::Midlight;
    case COLOR_INFOTEXT: return QPalette::ToolTipText;
    case COLOR_INFOBK: return QPalette::ToolTipBase;
    case COLOR_HOTLIGHT: return QPalette::Link;
    default: return QPalette::Window;  // menus, borders, menu bar and unknown indexes
  }
}

// clNone and clDefault are tested before system colours. Without a GUI application, a system
// colour falls through to ColorARGB like any other value.
QColor toQColor(int color) {
  if (color == clNone) return QColor(Qt::transparent);
  if (color == clDefault) return QColor(Qt::white);
  if (EsColorSistema(color) && HayAplicacionGui()) {
    return QGuiApplication::palette().color(GrupoDeColorSistema(color), RolDeColorSistema(color));
  }
  const ColorRGB c = ColorARGB(color);
  return QColor(c.r, c.g, c.b);
}

// The check runs on every call rather than once, so the same resolver gives defaults before the
// QGuiApplication exists and palette colours afterwards.
void RegistraResolvedorPaleta() {
  RegistraResolvedorColores([](int colorSistema) {
    return HayAplicacionGui() ? ColorDePaleta(colorSistema) : ColorSistemaPorDefecto(colorSistema);
  });
}

}  // namespace tk
