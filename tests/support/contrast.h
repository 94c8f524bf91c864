#pragma once
// The contrast ratio of two colours as WCAG 2.x defines it (relative luminance of sRGB), for
// tests that a text reads on its background: 4.5 : 1 is the least for normal text.
#include <QColor>
#include <algorithm>
#include <cmath>

namespace prueba {

inline double LuminanciaRelativa(const QColor& c) {
  auto canal = [](int v) {
    const double x = v / 255.0;
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * canal(c.red()) + 0.7152 * canal(c.green()) + 0.0722 * canal(c.blue());
}

inline double Contraste(const QColor& a, const QColor& b) {
  const double la = LuminanciaRelativa(a), lb = LuminanciaRelativa(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace prueba
