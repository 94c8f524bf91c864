#pragma once
// The "pen and font" state of a document: font formats, tab stops and print settings.

#include <string>
#include <vector>

#include "document/doc_enums.h"
#include "toolkit/core/colors.h"

namespace doc {

struct tFontFormat {
  std::string FontName = "Arial";
  int Color = tk::clBlack;     // text colour
  int BackColor = tk::clNone;  // text background, clNone = none
  float FontSize = 12.0f;      // points
  tFontStyles FontStyle = 0;

  // Equal name (exactly), size, colour, back colour and style.
  friend bool operator==(const tFontFormat&, const tFontFormat&) = default;

  // Line height in cm, or the cap height when `CapHeight`.
  double FontHeight(bool CapHeight) const;
};

// Tab stops in cm, absolute from the page's left edge.
struct tTabulators {
  std::vector<float> Stops;

  int Count() const { return static_cast<int>(Stops.size()); }
  // Raises "Índice fuera de rango (N) en tTabulators.GetItem" out of range.
  float GetItem(int N) const;
  // 1.4, 2.8 ... 33.6: 1.4 added in single precision while the next value is below 33.6.
  void SetDefault();
  void SetFromArray(const std::vector<float>& valores);
};

struct tPrintSettings {
  tPrintSettings();

  tTabulators Tabulators;
  int Color = tk::clBlack;     // text and pen colour
  int BackColor = tk::clNone;  // text background
  tAlignment Alignment = tAlignment::Justified;
  float FontSize = 12.0f;  // points
  std::string FontName;    // the default font
  tFontStyles FontStyle = 0;
  float LineSpacing = 1.0f;  // factor on the line height of explicit new lines
  float PenWidth = 0.01f;    // cm
  tPenStyle PenStyle = psSolid;
  tBullet Bullet = btNone;
};

}  // namespace doc
