#pragma once
// Device-independent text measuring: fonts are measured at 4096 points on one hidden surface
// (96 dpi unless changed; no kerning, no hinting) and the result is scaled to the asked size,
// so widths do not depend on any output device. Results in cm.

#include <QFont>
#include <QImage>
#include <string>
#include <string_view>

#include "document/doc_enums.h"

namespace doc {

inline constexpr double kPuntosMedida = 4096.0;

// The hidden measuring surface, created on first use and kept for the program's life.
const QImage& SuperficieMedida();
// cm per pixel of the measuring surface (2.54 / its pixels per inch).
double CmPorPixelMedida();
// Rebuilds the measuring surface at `ppi` pixels per inch (at least 1) and drops the caches.
// Only tests change it: results in cm stay the same.
void FijaPPIMedida(int ppi);

// A font as the engine draws and measures it: name, size in points, style bits; kerning off,
// no hinting.
QFont FuenteDoc(const std::string& nombre, double puntos, tFontStyles estilo);

// Width of a text in font `nombre`, `puntos` points, style `estilo`.
double AnchoTexto(std::string_view texto, const std::string& nombre, double puntos, tFontStyles estilo);

struct MetricasFuente {
  double alturaLinea = 0;  // full cell height of "H" (ascent + descent)
  double alturaMayus = 0;  // cap height: 0.78 x ascent
  double ascenso = 0;
  double descenso = 0;
};
// Metrics of font `nombre` (no style) at `puntos` points; the last font asked is cached.
MetricasFuente MetricasDeFuente(const std::string& nombre, double puntos);

}  // namespace doc
