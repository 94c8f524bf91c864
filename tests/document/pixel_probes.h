#pragma once
// Pixel probes over the pictures tests draw or take from a PDF page (poppler_tools.h): the
// colour expected at a point, checked exactly or within anti-aliasing's reach, and the dark
// rows of a column.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>
#include <vector>

namespace prueba {

inline std::string Rgb(QRgb c) {
  return "(" + std::to_string(qRed(c)) + "," + std::to_string(qGreen(c)) + "," + std::to_string(qBlue(c)) + ")";
}

// Anti-aliasing and colour management move the pixels of a rendered PDF page a little.
inline constexpr int kToleranciaPdf = 40;

// Every channel within `tolerancia` of the other colour's (alpha ignored).
inline bool Parecido(QRgb a, QRgb b, int tolerancia = kToleranciaPdf) {
  return std::abs(qRed(a) - qRed(b)) <= tolerancia && std::abs(qGreen(a) - qGreen(b)) <= tolerancia &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerancia;
}

// The colour expected at (x, y): pixels (SondaPixel), or mm or cm on a page drawn at some
// dots per inch (Sonda).
template <class T>
struct SondaEn {
  T x, y;
  QRgb esperado;
  const char* que = "";
};
using SondaPixel = SondaEn<int>;
using Sonda = SondaEn<double>;

// How a probe's coordinates become a pixel: coordinate x ppp / porPulgada, truncated.
struct Escala {
  double ppp = 1, porPulgada = 1;
  const char* unidad = "px";
};
inline Escala Milimetros(int ppp) { return {static_cast<double>(ppp), 25.4, "mm"}; }
inline Escala Centimetros(int ppp) { return {static_cast<double>(ppp), 2.54, "cm"}; }

namespace detalle {

template <class T>
void CompruebaSondas(const QImage& img, const std::vector<SondaEn<T>>& sondas, Escala escala, int tolerancia,
                     const std::string& caso) {
  ASSERT_FALSE(img.isNull()) << caso;
  for (const SondaEn<T>& s : sondas) {
    const QRgb visto = img.pixel(static_cast<int>(s.x * escala.ppp / escala.porPulgada),
                                 static_cast<int>(s.y * escala.ppp / escala.porPulgada));
    const std::string que = caso.empty() || !*s.que ? caso + s.que : caso + " " + s.que;
    EXPECT_TRUE(Parecido(visto, s.esperado, tolerancia))
        << que << " at (" << s.x << ", " << s.y << ") " << escala.unidad << ": expected " << Rgb(s.esperado) << ", got "
        << Rgb(visto);
  }
}

}  // namespace detalle

// Each probe's pixel of a drawn picture against its colour, exactly (alpha ignored).
inline void CompruebaSondas(const QImage& img, const std::vector<SondaPixel>& sondas, const std::string& caso) {
  detalle::CompruebaSondas(img, sondas, Escala{}, 0, caso);
}

// Each probe's point of a page drawn at `escala` against its colour, within `tolerancia`.
inline void CompruebaSondas(const QImage& pagina, Escala escala, const std::vector<Sonda>& sondas,
                            int tolerancia = kToleranciaPdf) {
  detalle::CompruebaSondas(pagina, sondas, escala, tolerancia, "");
}

// How many rows `desde` ... `hasta` - 1 of column x are dark (red below 128): the thickness
// in pixels of a dark line crossing the column.
inline int FilasOscuras(const QImage& img, int x, int desde, int hasta) {
  int filas = 0;
  for (int y = desde; y < hasta; ++y) {
    if (qRed(img.pixel(x, y)) < 128) ++filas;
  }
  return filas;
}

}  // namespace prueba
