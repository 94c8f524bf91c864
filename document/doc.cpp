#include "document/doc.h"

#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cmath>

#include "toolkit/core/program.h"
#include "toolkit/img/hex_images.h"

namespace doc {

tDoc::tDoc(const std::string& Title_) : Title(Title_) { Clear(); }

tDoc::~tDoc() = default;

void tDoc::Clear() {
  Pages.clear();
  FCurrentPage = -1;
  for (tImgCacheItem& slot : ImgCache.Items) slot = tImgCacheItem{};
  ImgCache.Next = 0;
  SettingsStack.clear();
  PrintSettings = tPrintSettings();
  PendingRuns.Clear();
  HeaderBlock.Clear();
  PageTopBlock.Clear();
  FooterBlock.Clear();
  NewPageMode = tnpInsert;
  Zoom = 1.0f;
  NoBreak = false;
  UserOffsetX = UserOffsetY = OriginX = OriginY = CVwidth = CVheight = 0;
  InKeep = false;
  FixedBody = true;
}

int tDoc::CheckPage() {
  if (Pages.empty()) return NewPage();
  if (FCurrentPage < 0) FCurrentPage = 0;  // pages but none current: the first one
  return FCurrentPage;
}

tPage& tDoc::Page() { return *Pages[static_cast<std::size_t>(CheckPage())]; }

void tDoc::SetCurrentPage(int N) {
  FlushRuns();
  FCurrentPage = std::clamp(N, -1, PageCount() - 1);
}

float tDoc::LineStart(tAlignment Alignment) {
  const tPage& p = *Pages[static_cast<std::size_t>(FCurrentPage)];
  const float izquierda = p.LeftMargin + p.LeftIndent;
  const float derecha = p.Width - p.RightMargin - p.RightIndent;
  if (Alignment == tAlignment::Right) return derecha;
  if (Alignment == tAlignment::Centre) return (izquierda + derecha) / 2;
  return izquierda;
}

int tDoc::NewPage() {
  // Pending runs belong on the page they were written for; without a current page they wait.
  if (FCurrentPage >= 0) FlushRuns();
  tPage* previa = FCurrentPage >= 0 ? Pages[static_cast<std::size_t>(FCurrentPage)].get() : nullptr;
  const float yPrevia = previa ? previa->PosY : 0;
  const int destino = std::max(NewPageMode == tnpForbidden ? FCurrentPage : FCurrentPage + 1, 0);
  if (NewPageMode == tnpInsert) {
    Pages.insert(Pages.begin() + destino, std::make_unique<tPage>(kA4Width, kA4Height));
  } else if (destino == PageCount()) {
    Pages.push_back(std::make_unique<tPage>(kA4Width, kA4Height));
  } else if (NewPageMode == tnpOverwrite) {
    Pages[static_cast<std::size_t>(destino)]->Clear();
  }
  FCurrentPage = destino;
  tPage& p = *Pages[static_cast<std::size_t>(destino)];
  if (previa == &p) previa = nullptr;  // forbidden: the same page again
  if (previa) {
    p.Width = previa->Width;
    p.Height = previa->Height;
    p.LeftMargin = previa->LeftMargin;
    p.RightMargin = previa->RightMargin;
    p.TopMargin = previa->TopMargin;
    p.BottomMargin = previa->BottomMargin;
    p.LeftIndent = previa->LeftIndent;
    p.RightIndent = previa->RightIndent;
    p.Header = previa->Header;
    p.Footer = previa->Footer;
    p.BodyTop = previa->BodyTop;
    p.BodyBottom = previa->BodyBottom;
  }
  p.FixedBody = FixedBody;

  if (!HeaderBlock.Items.empty()) {
    GoToHeader(tAlignment::Left);
    PegaBloque(HeaderBlock, true);
  }
  GoToTop(PrintSettings.Alignment);
  if (!PageTopBlock.Items.empty()) {
    GoToTop(tAlignment::Left);
    PegaBloque(PageTopBlock, true);
  }

  // A keep-together block being recorded moves whole from the previous page to this one.
  if (KeepBlock.StartIndex >= 0) {
    KeepMoved = true;
    const std::size_t desde = static_cast<std::size_t>(KeepBlock.StartIndex);
    if (previa && desde < previa->Items.size()) {
      const float d = previa->Items[desde]->Top - p.PosY;
      for (std::size_t i = desde; i < previa->Items.size(); ++i) {
        previa->Items[i]->Top -= d;
        p.Items.push_back(std::move(previa->Items[i]));
      }
      previa->Items.resize(desde);
      p.PosY = yPrevia - d;
    }
    KeepBlock.StartIndex = -1;
  }

  if (!FooterBlock.Items.empty()) {
    const float x = p.PosX, y = p.PosY;
    PegaBloque(FooterBlock, false);
    p.PosX = x;
    p.PosY = y;
  }
  return FCurrentPage;
}

void tDoc::PegaBloque(const tItemBlock& Bloque, bool Cabecera) {
  tPage& p = Page();
  const float d = Bloque.StartY - p.PosY;
  for (const auto& clon : Bloque.Items) {
    tItem& item = p.Item(p.AddItem(clon->ItemType, clon->Left, clon->Top));
    item.Assign(*clon);
    item.Top -= d;
    if (Cabecera) {
      item.IsHeader = true;
    } else {
      item.IsFooter = true;
    }
  }
  if (Cabecera) {
    p.CalcBodyTop();
  } else {
    p.CalcBodyBottom();
  }
  p.PosY = Bloque.EndY - d;
  p.PosX = LineStart(PrintSettings.Alignment);
}

void tDoc::BeginKeepTogether(bool DiscardIfMoved) {
  FlushRuns();
  tPage& p = Page();
  InKeep = true;
  KeepDiscard = DiscardIfMoved;
  KeepMoved = false;
  KeepBlock.Clear();
  KeepBlock.StartY = p.PosY;
  KeepBlock.StartIndex = static_cast<int>(p.Items.size());
}

bool tDoc::EndKeepTogether() {
  FlushRuns();
  if (KeepBlock.StartIndex >= 0 && CurrentPage() >= 0) KeepBlock.EndY = Page().PosY;
  KeepBlock.StartIndex = -1;
  InKeep = false;
  if (KeepMoved && KeepDiscard) DeletePage();
  return KeepMoved;
}

int tDoc::DeletePage() {
  if (FCurrentPage < 0 || FCurrentPage >= PageCount()) return FCurrentPage;
  Pages.erase(Pages.begin() + FCurrentPage);
  --FCurrentPage;
  if (FCurrentPage < 0 && !Pages.empty()) FCurrentPage = 0;
  if (FCurrentPage >= 0) {
    tPage& p = *Pages[static_cast<std::size_t>(FCurrentPage)];
    p.PosY = p.Items.empty() ? p.BodyTop : p.Items.back()->Top + p.Items.back()->Height;
  }
  KeepBlock.StartIndex = -1;
  return FCurrentPage;
}

float tDoc::Width() { return Page().Width; }
void tDoc::SetWidth(float v) { Page().Width = v; }
float tDoc::Height() { return Page().Height; }
void tDoc::SetHeight(float v) { Page().Height = v; }
tOrientation tDoc::Orientation() { return Page().Orientation(); }
void tDoc::SetOrientation(tOrientation o) { Page().SetOrientation(o); }
float tDoc::LeftMargin() { return Page().LeftMargin; }
void tDoc::SetLeftMargin(float v) { Page().LeftMargin = v; }
float tDoc::RightMargin() { return Page().RightMargin; }
void tDoc::SetRightMargin(float v) { Page().RightMargin = v; }
float tDoc::LeftIndent() { return Page().LeftIndent; }
void tDoc::SetLeftIndent(float v) { Page().LeftIndent = v; }
float tDoc::RightIndent() { return Page().RightIndent; }
void tDoc::SetRightIndent(float v) { Page().RightIndent = v; }
float tDoc::TopMargin() { return Page().TopMargin; }
float tDoc::Header() { return Page().Header; }
float tDoc::BottomMargin() { return Page().BottomMargin; }
float tDoc::Footer() { return Page().Footer; }
float tDoc::PosX() { return Page().PosX; }
float tDoc::PosY() { return Page().PosY; }

void tDoc::SetTopMargin(float v) {
  tPage& p = Page();
  p.TopMargin = v;
  p.CalcBodyTop();
}

void tDoc::SetHeader(float v) {
  tPage& p = Page();
  p.Header = v;
  p.CalcBodyTop();
}

void tDoc::SetBottomMargin(float v) {
  tPage& p = Page();
  p.BottomMargin = v;
  p.CalcBodyBottom();
}

void tDoc::SetFooter(float v) {
  tPage& p = Page();
  p.Footer = v;
  p.CalcBodyBottom();
}

float tDoc::UsableWidth() {
  const tPage& p = Page();
  return p.Width - p.LeftMargin - p.RightMargin;
}

float tDoc::UsableHeight() {
  const tPage& p = Page();
  return p.FixedBody ? p.Height - p.TopMargin - p.BottomMargin : p.BodyBottom - p.BodyTop;
}

void tDoc::SetFont(const std::string& Name, float Size, tFontStyles Style) {
  if (!Name.empty()) PrintSettings.FontName = Name;
  if (Size > 0) PrintSettings.FontSize = Size;
  PrintSettings.FontStyle = Style;
}

tFontFormat tDoc::GetFontFormat() const {
  tFontFormat f;
  f.FontName = PrintSettings.FontName;
  f.FontSize = PrintSettings.FontSize;
  f.FontStyle = PrintSettings.FontStyle;
  f.Color = PrintSettings.Color;
  f.BackColor = PrintSettings.BackColor;
  return f;
}

void tDoc::SetFontFormat(const tFontFormat& f) {
  PrintSettings.FontName = f.FontName;
  PrintSettings.FontSize = f.FontSize;
  PrintSettings.FontStyle = f.FontStyle;
  PrintSettings.Color = f.Color;
  PrintSettings.BackColor = f.BackColor;
}

void tDoc::PushSettings() { SettingsStack.push_back(PrintSettings); }

bool tDoc::PopSettings() {
  if (SettingsStack.empty()) return false;
  PrintSettings = std::move(SettingsStack.back());
  SettingsStack.pop_back();
  return true;
}

void tDoc::SetTabsByWidths(float StartX, const std::vector<float>& Widths) {
  std::vector<float> paradas{StartX};
  for (const float w : Widths) paradas.push_back(paradas.back() + w);
  PrintSettings.Tabulators.SetFromArray(paradas);
}

int tDoc::Line(float X1, float Y1, float X2, float Y2, float Width_) {
  const int i = Page().AddLine(X1, Y1, X2, Y2, PrintSettings);
  if (std::fabs(Width_) >= 0.0001f) Page().Item(i).DrawWidth = Width_;
  return i;
}

int tDoc::HorzLine(float Length, float Width_) {
  const float x = PosX(), y = PosY();
  return Line(x, y, x + Length, y, Width_);
}

int tDoc::VertLine(float Length) {
  const float x = PosX(), y = PosY();
  return Line(x, y, x, y + Length, 0);
}

int tDoc::AgregaForma(tItemType Tipo, float X, float Y, float Width_, float Height_, int FillColor) {
  tPage& p = Page();
  const int i = p.AddItem(Tipo, X, Y);
  tItem& forma = p.Item(i);
  forma.Width = Width_;
  forma.Height = Height_;
  forma.SetPen(PrintSettings);
  forma.FillColor = FillColor;
  return i;
}

int tDoc::AddRectangle(float X, float Y, float Width_, float Height_, int FillColor) {
  return AgregaForma(itRectangle, X, Y, Width_, Height_, FillColor);
}

int tDoc::AddCircle(float X, float Y, float Diameter, int FillColor) {
  return AgregaForma(itCircle, X, Y, Diameter, Diameter, FillColor);
}

int tDoc::AddCircleCentred(float CX, float CY, float Diameter, int FillColor) {
  return AddCircle(CX - Diameter / 2, CY - Diameter / 2, Diameter, FillColor);
}

tItem& tDoc::AddArcDouble(float CX, float CY, float R1, float R2, float StartAngle, float EndAngle, int FillColor) {
  tPage& p = Page();
  tItem& a = p.Item(p.AddItem(itArcDouble, 0, 0));
  a.ArcCX = CX;
  a.ArcCY = CY;
  a.ArcR1 = R1;
  a.ArcR2 = R2;
  a.ArcStart = StartAngle;
  a.ArcEnd = EndAngle;
  a.Width = 1;
  a.Height = 1;
  a.SetPen(PrintSettings);
  a.FillColor = FillColor;
  return a;
}

int tDoc::CacheImage(const QImage& Picture, const std::string& Path) {
  const int slot = ImgCache.Next;
  tImgCacheItem& item = ImgCache.Items[static_cast<std::size_t>(slot)];
  item.Bitmap = tk::ImagenARGB32(Picture);
  item.Path = Path;
  ImgCache.Next = (slot + 1) % kImgCacheSlots;
  return slot;
}

int tDoc::LoadImageFile(const std::string& Path, bool RelativeToProgram) {
  const std::string ruta = RelativeToProgram ? tk::CarpetaPrograma() + Path : Path;
  const QString q = QString::fromStdString(ruta);
  if (!QFileInfo(q).isFile()) return -1;
  QImage imagen;
  if (!imagen.load(q)) return -1;
  return CacheImage(imagen, Path);
}

int tDoc::AddImageFit(const QImage& Picture, float& Width_, float& Height_) {
  if (Picture.isNull() || Picture.width() < 1 || Picture.height() < 1) return -1;
  const int slot = CacheImage(Picture, "");
  const float w = static_cast<float>(Picture.width());
  const float h = static_cast<float>(Picture.height());
  if (Width_ < 0.00001f && Height_ < 0.00001f) {
    Width_ = w / 150.0f;
    Height_ = h / 150.0f;
  } else if (Width_ > 0) {
    if (Height_ <= 0) Height_ = Width_ * h / w;
  } else {
    Width_ = Height_ * w / h;
  }
  tPage& p = Page();
  const int i = p.AddItem(itImage, p.PosX, p.PosY);
  tItem& item = p.Item(i);
  item.Color = PrintSettings.Color;
  item.DrawWidth = PrintSettings.PenWidth;
  item.ImgCacheNdx = slot;
  item.Width = Width_;
  item.Height = Height_;
  return i;
}

int tDoc::AddImage(const QImage& Picture, float Width_, float Height_) { return AddImageFit(Picture, Width_, Height_); }

}  // namespace doc
