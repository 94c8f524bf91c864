/*
 * Tests point-in-polygon checks on integer and float vertex lists with the even-odd rule. Points
 * on left and bottom edges count as inside, and points on right and top edges as outside. A list
 * with no vertices or a single vertex contains no point, not even that vertex.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "toolkit/core/polygons.h"

namespace {

using tk::TCoord;
using tk::TCoordF;
using tk::TMatrizCoords;
using tk::TMatrizCoordsF;

// With half-open edges, x = 0 and y = 0 belong to the square while x = 10 and y = 10 do not.
const TMatrizCoords kCuadrado = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// Hypotenuse x/10 + y/3 = 1: at y = 1 it lies at x = 20/3.
const TMatrizCoords kTriangulo = {{0, 0}, {10, 0}, {0, 3}};
// A U shape: the notch 4 < x < 6, y > 2 is outside.
const TMatrizCoords kU = {{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 2}, {4, 2}, {4, 10}, {0, 10}};
// Coordinates near the 32-bit limits: edge differences need more than 32 bits.
const TMatrizCoords kGrande = {{-2000000000, -2000000000}, {2000000000, -2000000000}, {-2000000000, 2000000000}};
// Degenerate polygons: every query on them must answer false.
const TMatrizCoords kVacio = {};
const TMatrizCoords kUnVertice = {{5, 5}};

TEST(PuntoEnPoligono, EvenOddRuleWithHalfOpenEdges) {
  struct Caso {
    const char* poligono;
    const TMatrizCoords& vertices;
    TCoord punto;
    bool dentro;
  };
  // In the U, (5, 8) lies in the notch and is outside, while (5, 1) is below the notch floor at y
  // = 2 and is inside. The large triangle's hypotenuse is x + y = 0: (-1, 0) and (-1999999999,
  // 1999999998) have sum -1 and are inside, while (1, 0) with sum 1 is outside. Its edge spans of
  // 4e9 overflow 32 bits.
  const Caso casos[] = {
      {"square", kCuadrado, {5, 5}, true},
      {"square", kCuadrado, {0, 5}, true},  // left edge
      {"square", kCuadrado, {5, 0}, true},  // bottom edge
      {"square", kCuadrado, {0, 0}, true},
      {"square", kCuadrado, {10, 5}, false},  // right edge
      {"square", kCuadrado, {5, 10}, false},  // top edge
      {"square", kCuadrado, {10, 10}, false},
      {"square", kCuadrado, {-1, 5}, false},
      {"square", kCuadrado, {5, 11}, false},
      {"triangle", kTriangulo, {6, 1}, true},  // 6 < 20/3: a rounded-down crossing would miss it
      {"triangle", kTriangulo, {7, 1}, false},
      {"U", kU, {2, 8}, true},
      {"U", kU, {5, 8}, false},
      {"U", kU, {8, 8}, true},
      {"U", kU, {5, 1}, true},
      {"large", kGrande, {-1, 0}, true},
      {"large", kGrande, {1, 0}, false},
      {"large", kGrande, {-1999999999, 1999999998}, true},
      {"empty", kVacio, {0, 0}, false},
      {"one vertex", kUnVertice, {5, 5}, false},
      {"one vertex", kUnVertice, {4, 5}, false},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(tk::PuntoEnPoligono(c.punto, c.vertices), c.dentro)
        << c.poligono << " (" << c.punto.x << ", " << c.punto.y << ")";
  }
}

TEST(PuntoEnPoligonoF, EvenOddRuleWithHalfOpenEdges) {
  const TMatrizCoordsF cuadrado = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // Latitude/longitude-like values with fractions.
  const TMatrizCoordsF rombo = {{40.5f, -3.25f}, {41.5f, -2.25f}, {40.5f, -1.25f}, {39.5f, -2.25f}};
  const TMatrizCoordsF vacio = {};
  const TMatrizCoordsF unVertice = {{1, 1}};
  struct Caso {
    const char* poligono;
    const TMatrizCoordsF& vertices;
    TCoordF punto;
    bool dentro;
  };
  // The rhombus's upper-right edge is x + y = 39.25: (41.0, -1.5) sums to 39.5 and is outside,
  // while (40.9, -1.9) sums to 39.0 and is inside. The 9.999 and -0.001 points test closeness to
  // the square's edges.
  const Caso casos[] = {
      {"square", cuadrado, {5, 5}, true},        {"square", cuadrado, {0, 5}, true},
      {"square", cuadrado, {5, 0}, true},        {"square", cuadrado, {10, 5}, false},
      {"square", cuadrado, {5, 10}, false},      {"square", cuadrado, {9.999f, 9.999f}, true},
      {"square", cuadrado, {-0.001f, 5}, false}, {"rhombus", rombo, {40.5f, -2.25f}, true},
      {"rhombus", rombo, {41.0f, -1.5f}, false},  // past the edge from (41.5, -2.25) to (40.5, -1.25)
      {"rhombus", rombo, {40.9f, -1.9f}, true},  {"empty", vacio, {0, 0}, false},
      {"one vertex", unVertice, {1, 1}, false},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(tk::PuntoEnPoligonoF(c.punto, c.vertices), c.dentro)
        << c.poligono << " (" << c.punto.x << ", " << c.punto.y << ")";
  }
}

}  // namespace
