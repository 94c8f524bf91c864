/*
 * Builds and measures the items and pages declared in items.h. An item starts from fixed defaults,
 * is copied field by field, and reports a bounding box in cm that follows the rotation of text and
 * triangles. A page owns its items, reuses any slot emptied to itNul before it grows, and derives
 * the body band between its header and footer items from their boxes. Body limits are computed,
 * not tracked, so CalcBodyTop and CalcBodyBottom must run again after header or footer items
 * change.
 */
#include "document/items.h"

#include <algorithm>

#include "document/default_font.h"
#include "document/rotation.h"

namespace doc {
namespace {

// GiraPunto takes the centre and p's offset from it; its double result is narrowed back to float.
tPointF Gira(tPointF p, tPointF c, double grados) {
  const tPuntoGirado g = GiraPunto(c.X, c.Y, p.X - c.X, p.Y - c.Y, grados);
  return {static_cast<float>(g.X), static_cast<float>(g.Y)};
}

// Precondition: puntos is not empty, because puntos[0] seeds the box. Example: (1, 2) and (3, 0)
// give Left 1, Top 0, Right 3, Bottom 2.
tCajaCm CajaDe(const std::vector<tPointF>& puntos) {
  tCajaCm c{puntos[0].X, puntos[0].Y, puntos[0].X, puntos[0].Y};
  for (const tPointF& p : puntos) {
    c.Left = std::min(c.Left, p.X);
    c.Right = std::max(c.Right, p.X);
    c.Top = std::min(c.Top, p.Y);
    c.Bottom = std::max(c.Bottom, p.Y);
  }
  return c;
}

}  // namespace

tItem::tItem(tItemType Kind, float Left_, float Top_) {
  // SetDefaults leaves the kind and corner alone, so a new item gets the same defaults as an itNul
  // slot that AddItem reuses.
  SetDefaults();
  ItemType = Kind;
  Left = Left_;
  Top = Top_;
}

void tItem::SetDefaults() {
  IsHeader = false;
  IsFooter = false;
  Width = 1.0f;
  Height = 0;
  Color = tk::clBlack;
  PenStyle = psSolid;
  FillColor = tk::clNone;
  Rotation = 0;
  DrawWidth = 0.01f;
  Caption.clear();
  FontSize = 9.0f;
  FontName = DefaultFontName();
  FontStyle = 0;
  Alignment = tAlignment::Left;
  ImgPath.clear();
  ImgCacheNdx = -1;
}

void tItem::Assign(const tItem& o) {
  IsHeader = o.IsHeader;
  IsFooter = o.IsFooter;
  ItemType = o.ItemType;
  Left = o.Left;
  Top = o.Top;
  Width = o.Width;
  Height = o.Height;
  Color = o.Color;
  PenStyle = o.PenStyle;
  FillColor = o.FillColor;
  Rotation = o.Rotation;
  DrawWidth = o.DrawWidth;
  Bz1x = o.Bz1x;
  Bz1y = o.Bz1y;
  Bz2x = o.Bz2x;
  Bz2y = o.Bz2y;
  ShowControls = o.ShowControls;
  Caption = o.Caption;
  FontSize = o.FontSize;
  FontName = o.FontName;
  FontStyle = o.FontStyle;
  Alignment = o.Alignment;
  ImgPath = o.ImgPath;
  ImgCacheNdx = o.ImgCacheNdx;
  BNEtwinCount = o.BNEtwinCount;
  BNEsquareColor = o.BNEsquareColor;
}

std::unique_ptr<tItem> tItem::Clone() const {
  // Assign repeats the kind and corner given here. Points, Closed and the arc fields keep their
  // defaults in the copy.
  auto copia = std::make_unique<tItem>(ItemType, Left, Top);
  copia->Assign(*this);
  return copia;
}

void tItem::SetPen(const tPrintSettings& Settings) {
  Color = Settings.Color;
  DrawWidth = Settings.PenWidth;
  PenStyle = Settings.PenStyle;
}

tCajaCm tItem::BoundingBox() const {
  const float x = Left, y = Top, w = Width, h = Height;
  // Text turns about a point half a box up and left of its corner, not about its own centre.
  if (ItemType == itText && Rotation != 0) {
    const tPointF c{x - w / 2, y - h / 2};
    return CajaDe({Gira({x, y}, c, Rotation), Gira({x + w, y}, c, Rotation), Gira({x, y + h}, c, Rotation),
                   Gira({x + w, y + h}, c, Rotation)});
  }
  // The apex is at the top centre and the base runs along the bottom edge. Example: x = 0, y = 0,
  // w = 3, h = 3 gives corners (0, 3), (1.5, 0), (3, 3) and centroid (1.5, 2).
  if (ItemType == itTriangle) {
    std::vector<tPointF> esquinas = {{x, y + h}, {x + w / 2, y}, {x + w, y + h}};
    if (Rotation != 0) {
      const tPointF c{(esquinas[0].X + esquinas[1].X + esquinas[2].X) / 3,
                      (esquinas[0].Y + esquinas[1].Y + esquinas[2].Y) / 3};
      for (tPointF& p : esquinas) p = Gira(p, c, Rotation);
    }
    return CajaDe(esquinas);
  }
  // Lines store signed sizes, so CajaDe orders the corners. A line from (2, 3) with Width -1 and
  // Height -2 gives Left 1, Top 1, Right 2, Bottom 3.
  return CajaDe({{x, y}, {x + w, y + h}});
}

tPage::tPage(float Width_, float Height_) : Width(Width_), Height(Height_) {
  // These are the limits CalcBodyTop and CalcBodyBottom give for a page with no items or with
  // FixedBody.
  BodyTop = TopMargin;
  BodyBottom = Height - BottomMargin;
}

void tPage::SetOrientation(tOrientation o) {
  // A square page is left as it is for either orientation.
  if ((o == poLandscape && Width < Height) || (o == poPortrait && Width > Height)) std::swap(Width, Height);
}

void tPage::Clear() {
  Items.clear();
  CalcBodyTop();
  CalcBodyBottom();
}

void tPage::CalcBodyTop() {
  BodyTop = TopMargin;
  // FixedBody starts true, so the margins stand until it is cleared. Otherwise, with TopMargin 3
  // and a header box whose bottom is 3.5, BodyTop becomes 3.7.
  if (FixedBody) return;
  for (const auto& item : Items) {
    if (item->IsHeader) BodyTop = std::max(BodyTop, item->BoundingBox().Bottom + 0.2f);
  }
}

void tPage::CalcBodyBottom() {
  BodyBottom = Height - BottomMargin;
  // BodyBottom only moves up from Height - BottomMargin, to 0.2 cm above the highest footer top.
  if (FixedBody) return;
  for (const auto& item : Items) {
    if (item->IsFooter) BodyBottom = std::min(BodyBottom, item->BoundingBox().Top - 0.2f);
  }
}

int tPage::AddItem(tItemType Kind, float Left, float Top) {
  for (std::size_t i = 0; i < Items.size(); ++i) {
    tItem& item = *Items[i];
    // An itNul slot counts as free. Reusing it in place keeps every other item's index unchanged.
    if (item.ItemType == itNul) {
      item.SetDefaults();
      item.ItemType = Kind;
      item.Left = Left;
      item.Top = Top;
      return static_cast<int>(i);
    }
  }
  Items.push_back(std::make_unique<tItem>(Kind, Left, Top));
  return static_cast<int>(Items.size()) - 1;
}

int tPage::AddLine(float X1, float Y1, float X2, float Y2, const tPrintSettings& Settings) {
  const int i = AddItem(itLine, X1, Y1);
  tItem& linea = Item(i);
  // The line is stored as its first point plus a signed delta, so Width and Height can be
  // negative.
  linea.Width = X2 - X1;
  linea.Height = Y2 - Y1;
  linea.SetPen(Settings);
  return i;
}

void tItemBlock::Clear() {
  // -1 in all three fields marks the block as not recording.
  StartIndex = -1;
  StartY = -1.0f;
  EndY = -1.0f;
  Items.clear();
}

}  // namespace doc
