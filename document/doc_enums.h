#pragma once
// Enumerations of the document model; names and order are fixed, values stored as int32.

#include <cstdint>

namespace doc {

enum tItemType : int32_t {
  itNul = 0,  // free slot
  itLine,
  itText,
  itAsterisk,
  itTriangle,
  itCircle,
  itSquare,
  itRectangle,
  itDiamond,
  itImage,
  itBezier,
  itPolygon,
  itArcDouble,
  itBNEtriSquare,
  itBNEcircSquare,
  itBNEtext,
  itBNElineXX,
  itBNEdblLine,
  itBNEdblLineXX,
  itBNEabort,
  itBNEtwins
};

enum tNewPageMode : int32_t { tnpInsert = 0, tnpOverwrite, tnpForbidden };

enum tBullet : int32_t {
  btNone = 0,
  btLtAsterisk,
  btAsterisk,
  btLtTriangle,
  btLtTriangleFill,
  btTriangle,
  btTriangleFill,
  btLtCircle2,
  btLtCircleOK2,
  btLtCircleFill2,
  btLtCircle,
  btLtCircleOK,
  btLtCircleFill,
  btLtCircleSmile,
  btLtCircleSad,
  btCircle,
  btCircleOK,
  btCircleFill,
  btCircleSmile,
  btCircleSad,
  btLtSquare,
  btLtSquareOK,
  btLtSquareFill,
  btSquare,
  btSquareOK,
  btSquareFill,
  btSquareBig,
  btSquareBigOK,
  btSquareBigFill,
  btSquareBig2,
  btSquareBig2OK,
  btSquareBig2Fill
};
inline constexpr int kNumBullets = 32;

// tDoc.RenderMode values (rmPDFDocument is never selected).
enum tRenderMode : int32_t { rmScreen = 0, rmPrinter, rmPDF, rmPDFDocument };

// Text alignment of the settings, text items and word-processor paragraphs. LeftKeepX lays
// out as Left; only GoToTop and GoToHeader tell them apart, leaving X where it is for it.
enum class tAlignment : int32_t { LeftKeepX = 0, Left = 1, Right = 2, Centre = 3, Justified = 4 };

// Pen styles of items and settings.
enum tPenStyle : int32_t { psSolid = 0, psDash, psDot, psDashDot, psDashDotDot };

// Font style set: bits 0..3.
enum tFontStyleBit : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using tFontStyles = uint8_t;

}  // namespace doc
