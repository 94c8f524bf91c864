#pragma once
// tDoc: a document of pages of items in cm, with a text cursor per page, the current print
// settings and their stack, run lists and a ring cache of pictures. Built and used in the
// main thread only.

#include <QImage>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "document/doc_enums.h"
#include "document/items.h"
#include "document/print_settings.h"
#include "document/runs.h"

class QPainter;

namespace doc {

inline constexpr int kImgCacheSlots = 200;
inline constexpr float kA4Width = 21.0f;
inline constexpr float kA4Height = 29.7f;

struct tImgCacheItem {
  QImage Bitmap;  // ARGB32, owned
  std::string Path;
};

// Ring of 200 pictures: slot Next is filled next and reused after the 200th.
struct tImgCache {
  std::array<tImgCacheItem, kImgCacheSlots> Items;
  int Next = 0;
};

class tDoc {
 public:
  explicit tDoc(const std::string& Title = "");
  ~tDoc();
  tDoc(const tDoc&) = delete;
  tDoc& operator=(const tDoc&) = delete;

  void SetTitle(const std::string& t) { Title = t; }
  // Destroys pages and cached pictures, empties the settings stack and resets the state.
  void Clear();

  // Pages.
  int PageCount() const { return static_cast<int>(Pages.size()); }
  int CurrentPage() const { return FCurrentPage; }
  // Starts page 0 when there is none (and selects page 0 when none is current); returns
  // the current page.
  int CheckPage();
  // The current page, created on demand.
  tPage& Page();
  // N clamped to -1 ... PageCount - 1.
  void SetCurrentPage(int N);
  // Starts the next page by NewPageMode (a 21.0 x 29.7 cm page, or the current one again
  // when forbidden) with the previous page's geometry; the cursor goes to the body top.
  // Returns its index.
  int NewPage();
  // Removes the current page; the one before becomes current with its cursor below its last
  // item. Returns the new current page.
  int DeletePage();

  // Geometry of the current page; each creates the first page when there is none.
  float Width();
  void SetWidth(float v);
  float Height();
  void SetHeight(float v);
  tOrientation Orientation();
  void SetOrientation(tOrientation o);
  float LeftMargin();
  void SetLeftMargin(float v);
  float RightMargin();
  void SetRightMargin(float v);
  float LeftIndent();
  void SetLeftIndent(float v);
  float RightIndent();
  void SetRightIndent(float v);
  // The next four also recompute the body limit they bound.
  float TopMargin();
  void SetTopMargin(float v);
  float Header();
  void SetHeader(float v);
  float BottomMargin();
  void SetBottomMargin(float v);
  float Footer();
  void SetFooter(float v);
  float PosX();
  float PosY();
  // Width - both margins; height between the margins, or the body when it is not fixed.
  float UsableWidth();
  float UsableHeight();

  // Settings.
  // Name replaces the font when not empty, Size when above 0; Style always.
  void SetFont(const std::string& Name, float Size, tFontStyles Style);
  tFontFormat GetFontFormat() const;
  void SetFontFormat(const tFontFormat& f);
  void PushSettings();
  // Restores and removes the last pushed settings; false (nothing changed) when none.
  bool PopSettings();
  // n widths give n + 1 stops: StartX, then each stop plus the next width.
  void SetTabsByWidths(float StartX, const std::vector<float>& Widths);

  // Drawing items on the current page with the current settings; each returns the item's
  // index (AddArcDouble the item) and none moves the cursor.
  // Pen width Width when |Width| >= 0.0001, else the current one.
  int Line(float X1, float Y1, float X2, float Y2, float Width = 0);
  int HorzLine(float Length, float Width = 0);
  int VertLine(float Length);
  int AddRectangle(float X, float Y, float Width, float Height, int FillColor);
  int AddCircle(float X, float Y, float Diameter, int FillColor);
  int AddCircleCentred(float CX, float CY, float Diameter, int FillColor);
  tItem& AddArcDouble(float CX, float CY, float R1, float R2, float StartAngle, float EndAngle, int FillColor);

  // Images.
  // Stores an ARGB32 copy in slot ImgCache.Next (releasing what it held) and returns the slot.
  int CacheImage(const QImage& Picture, const std::string& Path);
  // Loads and caches a picture file (inside the program folder when RelativeToProgram);
  // -1 when the file does not exist or does not decode.
  int LoadImageFile(const std::string& Path, bool RelativeToProgram);
  // An itImage at the cursor showing the cached picture; sizes in cm (both ~0: pixels / 150;
  // one <= 0: from the other by the aspect ratio), returned adjusted. -1 for no picture.
  int AddImageFit(const QImage& Picture, float& Width, float& Height);
  int AddImage(const QImage& Picture, float Width, float Height);

  // Published state.
  std::string Title;
  std::vector<std::unique_ptr<tPage>> Pages;
  tNewPageMode NewPageMode = tnpInsert;
  float Zoom = 1.0f;

  std::vector<tPrintSettings> SettingsStack;
  tPrintSettings PrintSettings;
  tTextMultiFormat PendingRuns;  // unfinished last line of a justified paragraph
  tItemBlock HeaderBlock{this}, PageTopBlock{this}, FooterBlock{this}, KeepBlock{this};

  // Output (set by the renderer).
  double DevPerCm = 0, ScaleX = 0, ScaleY = 0;
  int PaperOffsetX = 0, PaperOffsetY = 0;
  QImage* TargetBitmap = nullptr;  // not owned
  QPainter* Canvas = nullptr;      // not owned
  double CmPerPixel = 2.54 / 96.0;
  tRenderMode RenderMode = rmScreen;

  bool NoBreak = false;
  int UserOffsetX = 0, UserOffsetY = 0, OriginX = 0, OriginY = 0, CVwidth = 0, CVheight = 0;
  bool InKeep = false, KeepMoved = false, KeepDiscard = false;
  tImgCache ImgCache;
  bool FixedBody = true;  // copied into every new page

 private:
  // X of a line start on the current page for an alignment code.
  float LineStart(int Alignment);

  int FCurrentPage = -1;
};

}  // namespace doc
