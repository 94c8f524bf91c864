#pragma once
// Drawable items, pages and recorded item blocks. Geometry in cm from the page's top-left
// corner, angles in degrees anticlockwise.

#include <memory>
#include <string>
#include <vector>

#include "document/doc_enums.h"
#include "document/print_settings.h"
#include "toolkit/core/colors.h"

namespace doc {

class tDoc;

struct tPointF {
  float X = 0;
  float Y = 0;
};

// Bounds of an item's drawing, cm.
struct tCajaCm {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class tItem {
 public:
  tItem(tItemType Kind, float Left, float Top);

  // Resets the fields that have defaults, except the Bezier, polygon, arc and symbol fields.
  void SetDefaults();
  // Copies every field except Points, Closed and the arc fields.
  void Assign(const tItem& otro);
  // A new item of the same kind filled by Assign.
  std::unique_ptr<tItem> Clone() const;
  // The settings' pen: Color, DrawWidth (from PenWidth) and PenStyle.
  void SetPen(const tPrintSettings& Settings);
  // Bounding box: text items turned by Rotation about (Left - Width/2, Top - Height/2),
  // triangles by their corners turned about the centroid, the rest their box.
  tCajaCm BoundingBox() const;

  bool IsHeader = false;
  bool IsFooter = false;
  tItemType ItemType = itNul;
  float Left = 0, Top = 0;
  float Width = 1.0f, Height = 0;  // for a line the second point minus the first
  int Color = tk::clBlack;         // pen colour; text colour of text items
  tPenStyle PenStyle = psSolid;
  int FillColor = tk::clNone;  // fill of closed shapes; text background of text items
  float Rotation = 0;
  float DrawWidth = 0.01f;  // pen width, cm
  float Bz1x = 0, Bz1y = 0, Bz2x = 0, Bz2y = 0;
  bool ShowControls = false;
  std::vector<tPointF> Points;
  bool Closed = false;
  float ArcCX = 0, ArcCY = 0, ArcR1 = 0, ArcR2 = 0, ArcStart = 0, ArcEnd = 0;
  std::string Caption;
  float FontSize = 9.0f;
  std::string FontName;  // the default font
  tFontStyles FontStyle = 0;
  tAlignment Alignment = tAlignment::Left;
  std::string ImgPath;
  int ImgCacheNdx = -1;  // -1 = not loaded
  int BNEtwinCount = 0;
  int BNEsquareColor = tk::clBlack;
};

enum tOrientation : int { poPortrait = 0, poLandscape = 1 };

class tPage {
 public:
  tPage(float Width, float Height);

  tOrientation Orientation() const { return Width > Height ? poLandscape : poPortrait; }
  // Swaps width and height when the page is not yet in that orientation.
  void SetOrientation(tOrientation o);

  // Destroys the items and recomputes the body limits.
  void Clear();
  // Body limits: the margins when FixedBody, else around the header and footer items.
  void CalcBodyTop();
  void CalcBodyBottom();

  // Reuses the first itNul item (reset to defaults) or appends one; returns its index.
  int AddItem(tItemType Kind, float Left, float Top);
  // An itLine from (X1, Y1) to (X2, Y2) in the settings' colour, pen width and style.
  int AddLine(float X1, float Y1, float X2, float Y2, const tPrintSettings& Settings);

  tItem& Item(int i) { return *Items[static_cast<std::size_t>(i)]; }

  float Width, Height;
  float LeftMargin = 1.6f, RightMargin = 1.6f;
  float TopMargin = 3.0f, BottomMargin = 3.0f;
  float RightIndent = 0, LeftIndent = 0;
  float Header = 1.0f;  // distance of the header line from the top edge
  float Footer = 1.5f;
  std::vector<std::unique_ptr<tItem>> Items;
  float PosX = 1.6f, PosY = 3.0f;
  float BodyTop, BodyBottom;
  bool FixedBody = true;
};

// A recorded run of page items (header, page top, footer, keep-together).
class tItemBlock {
 public:
  explicit tItemBlock(tDoc* doc) : Doc(doc) {}
  // Empty: not recording, no items.
  void Clear();

  tDoc* Doc;
  int StartIndex = -1;  // first recorded item on the page; -1 = not recording
  float StartY = -1.0f, EndY = -1.0f;
  std::vector<std::unique_ptr<tItem>> Items;
};

}  // namespace doc
