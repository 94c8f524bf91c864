/*
 * Builds a paged document. Pages owns the pages and FCurrentPage indexes the current one.
 * FEnEspera can hold a prepared next page that stays out of Pages until ConfirmaPagina inserts it,
 * which PaginaDeDibujo and NewPage do; DescartaEnEspera drops it. Accessors reach a page through
 * Page and drawing calls through PaginaDeDibujo. Each opened page gets the header, page-top and
 * footer blocks from PegaBloque. It may also take over, through MueveItems, an open keep-together
 * block (KeepBlock, FPaginaBloque) or the line marked by MarcaLinea (FPaginaLinea, FInicioLinea).
 * tBloqueJunto opens and closes a block around a scope.
 */
#include "document/doc.h"

#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

#include "toolkit/core/program.h"
#include "toolkit/img/hex_images.h"

namespace doc {

// Clear gives the starting state: no pages, no current page (-1) and no waiting page.
tDoc::tDoc(const std::string& Title_) : Title(Title_) { Clear(); }

tDoc::~tDoc() = default;

void tDoc::Clear() {
  Pages.clear();
  DescartaEnEspera();
  FCurrentPage = -1;
  FPaginaBloque = nullptr;
  // The image cache slots are emptied in place and filling restarts at slot 0.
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
  if (FEnEspera) return CurrentPage();
  // On an empty document the first page is opened here, so any accessor that goes through Page
  // creates it.
  if (Pages.empty()) return NewPage();
  if (FCurrentPage < 0) FCurrentPage = 0;  // pages but none current: the first one
  return FCurrentPage;
}

tPage& tDoc::Page() {
  // The waiting page comes first, so settings read or written before anything is drawn apply to
  // the page that will join the document.
  if (FEnEspera) return *FEnEspera;
  return *Pages[static_cast<std::size_t>(CheckPage())];
}

tPage& tDoc::PaginaDeDibujo() {
  // A waiting page joins Pages before anything is added to it, so drawn items never stay on a page
  // outside the document.
  ConfirmaPagina();
  return Page();
}

void tDoc::SetCurrentPage(int N) {
  // Pending runs go onto the old page first and a waiting page is dropped. N is kept in
  // -1..PageCount()-1: 5 with 3 pages gives 2, and -4 gives -1.
  FlushRuns();
  DescartaEnEspera();  // nothing was drawn on it
  FCurrentPage = std::clamp(N, -1, PageCount() - 1);
}

float tDoc::LineStart(tAlignment Alignment) {
  // For a page 210 wide with margins of 20 and no indents, left gives 20, right gives 190 and
  // centre gives 105.
  const tPage& p = Page();
  const float izquierda = p.LeftMargin + p.LeftIndent;
  const float derecha = p.Width - p.RightMargin - p.RightIndent;
  if (Alignment == tAlignment::Right) return derecha;
  if (Alignment == tAlignment::Centre) return (izquierda + derecha) / 2;
  return izquierda;
}

void tDoc::MarcaLinea() {
  const tPage& p = Page();
  // Records the page and item count where the current line starts; AbrePagina and ConfirmaPagina
  // use them to carry the line or mark it again.
  FPaginaLinea = &p;
  FInicioLinea = p.Items.size();
}

namespace {

void CopiaFormato(const tPage& previa, tPage& p) {
  // Only the page geometry and body limits are copied; items, cursor and FixedBody are not.
  p.Width = previa.Width;
  p.Height = previa.Height;
  p.LeftMargin = previa.LeftMargin;
  p.RightMargin = previa.RightMargin;
  p.TopMargin = previa.TopMargin;
  p.BottomMargin = previa.BottomMargin;
  p.LeftIndent = previa.LeftIndent;
  p.RightIndent = previa.RightIndent;
  p.Header = previa.Header;
  p.Footer = previa.Footer;
  p.BodyTop = previa.BodyTop;
  p.BodyBottom = previa.BodyBottom;
}

// The highest top of the items from `desde` on (a line may run upwards from its start).
float TopeDesde(const tPage& p, std::size_t desde) {
  // Callers pass a desde below the item count. A line with a negative Height reaches above its
  // Top, so Top + Height counts too: a line at Top 100 with Height -20 makes the top 80.
  float tope = p.Items[desde]->Top;
  for (std::size_t i = desde; i < p.Items.size(); ++i) {
    const tItem& it = *p.Items[i];
    tope = std::min({tope, it.Top, it.ItemType == itLine ? it.Top + it.Height : it.Top});
  }
  return tope;
}

}  // namespace

// True when only header or footer items come before Desde, that is, when the block starts at the
// top of the body.
bool tDoc::EmpiezaArriba(const tPage& p, std::size_t Desde) {
  for (std::size_t i = 0; i < Desde && i < p.Items.size(); ++i)
    if (!p.Items[i]->IsHeader && !p.Items[i]->IsFooter) return false;
  return true;
}

int tDoc::NewPage() {
  // Pending runs belong on the page they were written for; without a current page they wait.
  if (FCurrentPage >= 0 || FEnEspera) FlushRuns();
  if (FEnEspera) {
    // The page the rule opened is the next page: it joins the document as it was opened.
    VuelveArribaEnEspera();
    ConfirmaPagina();
    return FCurrentPage;
  }
  // Without a waiting page, a page opens with no line carried (Arrastra -1), though an open block
  // may still move.
  return AbrePagina(-1);
}

// Arrastra is the index on the previous page where the line being placed starts, or -1.
int tDoc::AbrePagina(int Arrastra) {
  tPage* previa = FCurrentPage >= 0 ? Pages[static_cast<std::size_t>(FCurrentPage)].get() : nullptr;
  const float yPrevia = previa ? previa->PosY : 0;
  if (!previa || FPaginaLinea != previa) Arrastra = -1;  // the line did not start there
  // The target is the page after the current one; under tnpForbidden it is the current one, and 0
  // when there is none. tnpInsert inserts a fresh page, a target past the end appends one,
  // tnpOverwrite clears the page there, and any other mode reuses that page as it stands.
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
  if (previa) CopiaFormato(*previa, p);
  p.FixedBody = FixedBody;
  // The new page takes the document's FixedBody and the header and page-top blocks before anything
  // is carried, so carried items follow them.
  PreparaPagina();
  if (previa) {
    // The block being recorded and what the line being placed already holds come along.
    const std::size_t total = previa->Items.size();
    std::size_t desde = total;
    // An open block on the previous page moves whole, is marked as moved, and recording stops
    // (StartIndex -1).
    if (const std::optional<std::size_t> bloque = BloqueQueSeMueve(*previa, p)) {
      desde = *bloque;
      KeepMoved = true;
      KeepBlock.StartIndex = -1;
    }
    const bool conLinea = Arrastra >= 0 && static_cast<std::size_t>(Arrastra) < total;
    // The earlier of the block start and the line start wins, so both come along: a block at 5 and
    // a line at 7 move everything from 5.
    if (conLinea) desde = std::min(desde, static_cast<std::size_t>(Arrastra));
    if (desde < total) {
      const std::size_t base = p.Items.size();
      // Items shift up by d so the highest lands at the body cursor, and the cursor keeps its
      // distance below them. A moved top of 200 with a body cursor of 30 gives d 170, so a
      // previous cursor of 215 becomes 45.
      p.PosY = yPrevia - MueveItems(*previa, p, desde, p.PosY);
      if (conLinea) {
        FPaginaLinea = &p;
        // The line start is remapped to its new index: with 3 header items on the new page and
        // desde 5, a line that started at 7 now starts at 3 + 2 = 5.
        FInicioLinea = base + (static_cast<std::size_t>(Arrastra) - desde);
      } else {
        // Only the block moved, so the line starts after the moved items.
        MarcaLinea();
      }
    }
  } else if (KeepBlock.StartIndex >= 0) {
    // Nothing moves onto its own page: the block is captured where it stands.
    KeepMoved = true;
    KeepBlock.StartIndex = -1;
  }
  // The footer is pasted last so it never sits among the carried items; PegaPie keeps the cursor
  // where it was.
  PegaPie();
  return FCurrentPage;
}

void tDoc::PreparaPagina() {
  // The header is pasted first at the header position. The cursor then goes to the body top with
  // the current alignment, and the page-top block is pasted there.
  if (!HeaderBlock.Items.empty()) {
    GoToHeader(tAlignment::Left);
    PegaBloque(HeaderBlock, true);
  }
  GoToTop(PrintSettings.Alignment);
  if (!PageTopBlock.Items.empty()) {
    GoToTop(tAlignment::Left);
    PegaBloque(PageTopBlock, true);
  }
}

void tDoc::PegaPie() {
  if (FooterBlock.Items.empty()) return;
  tPage& p = Page();
  // The cursor is put back after the paste so the body continues where it was. The line is marked
  // again after the footer items, so they are never carried with a line.
  const float x = p.PosX, y = p.PosY;
  PegaBloque(FooterBlock, false);
  p.PosX = x;
  p.PosY = y;
  MarcaLinea();
}

// Gives the index on Previa from which the recorded block must move, or none. None covers: no
// block, a block recorded on another page, a block with no items yet (its record restarts on p),
// and a block already at the top of its body (it stays, and recording stops).
std::optional<std::size_t> tDoc::BloqueQueSeMueve(const tPage& Previa, const tPage& p) {
  if (KeepBlock.StartIndex < 0 || FPaginaBloque != &Previa) return std::nullopt;
  const std::size_t inicio = static_cast<std::size_t>(KeepBlock.StartIndex);
  if (inicio >= Previa.Items.size()) {
    // Nothing of the block is drawn yet: it simply starts on the new page.
    FPaginaBloque = &p;
    KeepBlock.StartIndex = static_cast<int>(p.Items.size());
    KeepBlock.StartY = p.PosY;
    return std::nullopt;
  }
  // A block at the top of its body would fit no better further on: it flows on.
  if (EmpiezaArriba(Previa, inicio)) {
    KeepBlock.StartIndex = -1;
    return std::nullopt;
  }
  return inicio;
}

// Ownership of each item from Desde on passes to p, after p's own items and in order, and Previa
// is cut to Desde. Returns d, how far the items moved up so that the highest sits at Y.
float tDoc::MueveItems(tPage& Previa, tPage& p, std::size_t Desde, float Y) {
  const float d = TopeDesde(Previa, Desde) - Y;
  for (std::size_t i = Desde; i < Previa.Items.size(); ++i) {
    Previa.Items[i]->Top -= d;
    p.Items.push_back(std::move(Previa.Items[i]));
  }
  Previa.Items.resize(Desde);
  return d;
}

// Prepares the next page without adding it, and needs a current page in Pages. FYAntesDeSalto and
// FYTrasSalto keep the cursor before the break and at the top of the new body. A block to move is
// only noted in FMoverDesde; ConfirmaPagina moves it.
void tDoc::AbreEnEspera() {
  tPage& previa = *Pages[static_cast<std::size_t>(FCurrentPage)];
  FYAntesDeSalto = previa.PosY;
  FEnEspera = std::make_unique<tPage>(kA4Width, kA4Height);
  CopiaFormato(previa, *FEnEspera);
  FEnEspera->FixedBody = FixedBody;
  PreparaPagina();
  FYTrasSalto = FEnEspera->PosY;
  // The block being recorded moves with the page's first item; the cursor is already below
  // where it will stand, as after NewPage.
  FMoverDesde = -1;
  FDesplazamiento = 0;
  if (const std::optional<std::size_t> bloque = BloqueQueSeMueve(previa, *FEnEspera)) {
    FMoverDesde = static_cast<long>(*bloque);
    // FDesplazamiento is how far below the block's top the cursor stood. A block top of 250 and a
    // cursor of 270 give 20, so a waiting cursor at a body top of 30 goes to 50.
    FDesplazamiento = FYAntesDeSalto - TopeDesde(previa, *bloque);
    FEnEspera->PosY += FDesplazamiento;
  }
  PegaPie();
}

void tDoc::VuelveArribaEnEspera() {
  // Used when NewPage confirms a waiting page. It undoes cursor moves made on that page and puts
  // the cursor back at the body top, below a block that will move, for example 30 + 20 = 50.
  GoToTop(PrintSettings.Alignment);
  FEnEspera->PosY = FYTrasSalto + (FMoverDesde >= 0 ? FDesplazamiento : 0);
}

void tDoc::ConfirmaPagina() {
  if (!FEnEspera) return;
  // Inserts the waiting page after the current one, or replaces the next page under tnpOverwrite,
  // and makes it current. p stays valid because the owning pointer moves into Pages and the page
  // object does not.
  tPage& previa = *Pages[static_cast<std::size_t>(FCurrentPage)];
  tPage& p = *FEnEspera;
  const std::size_t destino = static_cast<std::size_t>(FCurrentPage + 1);
  if (NewPageMode == tnpOverwrite && destino < Pages.size()) {
    Pages[destino] = std::move(FEnEspera);
  } else {
    Pages.insert(Pages.begin() + static_cast<std::ptrdiff_t>(destino), std::move(FEnEspera));
  }
  FCurrentPage = static_cast<int>(destino);
  // The noted block now moves to the body top as AbreEnEspera planned, and a line marked on p
  // restarts after it.
  if (FMoverDesde >= 0) {
    MueveItems(previa, p, static_cast<std::size_t>(FMoverDesde), FYTrasSalto);
    FMoverDesde = -1;
    KeepMoved = true;
    KeepBlock.StartIndex = -1;
    if (FPaginaLinea == &p) FInicioLinea = p.Items.size();
  }
}

void tDoc::DescartaEnEspera() {
  FEnEspera.reset();
  FMoverDesde = -1;
  // The line mark is dropped too, since it may point at the discarded page; a null FPaginaLinea
  // stops AbrePagina from carrying a line.
  FPaginaLinea = nullptr;
}

void tDoc::PegaBloque(const tItemBlock& Bloque, bool Cabecera) {
  tPage& p = Page();
  // d is how far the block was recorded below the cursor. A block recorded from StartY 10 with the
  // cursor at 30 gives d -20: every item goes 20 lower and the cursor ends at EndY + 20.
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
  // The body limits are recomputed from the newly added header or footer items.
  if (Cabecera) {
    p.CalcBodyTop();
  } else {
    p.CalcBodyBottom();
  }
  p.PosY = Bloque.EndY - d;
  p.PosX = LineStart(PrintSettings.Alignment);
  MarcaLinea();
}

void tDoc::BeginKeepTogether(bool DiscardIfMoved) {
  // Runs written so far are flushed first, so they fall outside the block. The block is recorded
  // from this page's current item count and cursor, and AbrePagina and AbreEnEspera move it from
  // there.
  FlushRuns();
  // A block still open whose move waits for the next page's first item has moved.
  if (FMoverDesde >= 0) ConfirmaPagina();
  tPage& p = Page();
  InKeep = true;
  KeepDiscard = DiscardIfMoved;
  KeepMoved = false;
  KeepBlock.Clear();
  KeepBlock.StartY = p.PosY;
  KeepBlock.StartIndex = static_cast<int>(p.Items.size());
  FPaginaBloque = &p;
}

bool tDoc::EndKeepTogether() {
  FlushRuns();
  // A move that is still only noted on a waiting page is dropped, and the cursor goes back by the
  // same amount.
  if (FEnEspera && FMoverDesde >= 0) {
    // Only the cursor went on past the foot: the block stays where it was drawn.
    FEnEspera->PosY -= FDesplazamiento;
    FMoverDesde = -1;
  }
  // EndY is kept only while the block is still recording and a current page exists.
  if (KeepBlock.StartIndex >= 0 && CurrentPage() >= 0) KeepBlock.EndY = Page().PosY;
  KeepBlock.StartIndex = -1;
  InKeep = false;
  // KeepMoved says whether the block changed page; with DiscardIfMoved the current page is then
  // deleted.
  if (KeepMoved && KeepDiscard) DeletePage();
  return KeepMoved;
}

void tDoc::CompruebaBloques() {
  // Rethrows, once, a failure stored by a tBloqueJunto destructor. The slot is cleared first, so
  // the next check passes.
  if (!FFalloBloque) return;
  const std::exception_ptr fallo = std::exchange(FFalloBloque, nullptr);
  std::rethrow_exception(fallo);
}

// Opens a block only when none is open, so a nested guard leaves the outer block alone.
tBloqueJunto::tBloqueJunto(tDoc& Doc, bool DiscardIfMoved) : FDoc(Doc), FAbierto(!Doc.InKeepTogether()) {
  if (FAbierto) FDoc.BeginKeepTogether(DiscardIfMoved);
}

// The exception cannot leave the destructor, so it is stored for CompruebaBloques.
tBloqueJunto::~tBloqueJunto() {
  if (!FAbierto) return;
  FAbierto = false;
  try {
    FDoc.EndKeepTogether();
  } catch (...) {
    // The first failure is the one to report; a later one is most often its consequence.
    if (!FDoc.FFalloBloque) FDoc.FFalloBloque = std::current_exception();
  }
}

// Closes the block if it is still open, letting its exception through, then reports any stored
// failure. Returns whether the block moved.
bool tBloqueJunto::Cierra() {
  bool movido = false;
  if (FAbierto) {
    FAbierto = false;
    movido = FDoc.EndKeepTogether();
  }
  FDoc.CompruebaBloques();
  return movido;
}

int tDoc::DeletePage() {
  // Drops the waiting page, or erases the current page and makes the one before it current (the
  // first remaining page when page 0 went). With no current page nothing is erased.
  if (FEnEspera) {
    DescartaEnEspera();  // the current page, still out of Pages: the one before becomes current
  } else {
    if (FCurrentPage < 0 || FCurrentPage >= PageCount()) return FCurrentPage;
    Pages.erase(Pages.begin() + FCurrentPage);
    --FCurrentPage;
    if (FCurrentPage < 0 && !Pages.empty()) FCurrentPage = 0;
  }
  FPaginaLinea = nullptr;
  if (FCurrentPage >= 0) {
    tPage& p = *Pages[static_cast<std::size_t>(FCurrentPage)];
    // The cursor goes just below the last item (Top 100 and Height 5 give 105), or to the body top
    // on an empty page.
    p.PosY = p.Items.empty() ? p.BodyTop : p.Items.back()->Top + p.Items.back()->Height;
    MarcaLinea();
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

// Changing a margin or the header or footer height recomputes the body top or bottom of the page
// at once.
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
  // With a fixed body the margins decide; otherwise it is the space between the body limits that
  // CalcBodyTop and CalcBodyBottom leave.
  return p.FixedBody ? p.Height - p.TopMargin - p.BottomMargin : p.BodyBottom - p.BodyTop;
}

void tDoc::SetFont(const std::string& Name, float Size, tFontStyles Style) {
  // An empty name or a size of 0 or less keeps the current one; the style is always replaced.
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
  // Returns false, with the settings unchanged, when nothing was pushed.
  if (SettingsStack.empty()) return false;
  PrintSettings = std::move(SettingsStack.back());
  SettingsStack.pop_back();
  return true;
}

void tDoc::SetTabsByWidths(float StartX, const std::vector<float>& Widths) {
  // Stops add up from StartX: StartX 10 with widths 20 and 30 gives 10, 30 and 60.
  std::vector<float> paradas{StartX};
  for (const float w : Widths) paradas.push_back(paradas.back() + w);
  PrintSettings.Tabulators.SetFromArray(paradas);
}

int tDoc::Line(float X1, float Y1, float X2, float Y2, float Width_) {
  const int i = PaginaDeDibujo().AddLine(X1, Y1, X2, Y2, PrintSettings);
  // A width under 0.0001 in size leaves the width that AddLine gave the line.
  if (std::fabs(Width_) >= 0.0001f) Page().Item(i).DrawWidth = Width_;
  return i;
}

int tDoc::HorzLine(float Length, float Width_) {
  // The line is drawn from the cursor, which does not move.
  const float x = PosX(), y = PosY();
  return Line(x, y, x + Length, y, Width_);
}

int tDoc::VertLine(float Length) {
  const float x = PosX(), y = PosY();
  return Line(x, y, x, y + Length, 0);
}

int tDoc::AgregaForma(tItemType Tipo, float X, float Y, float Width_, float Height_, int FillColor) {
  tPage& p = PaginaDeDibujo();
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
  // CX 50 with diameter 10 puts the box's left edge at 45.
  return AddCircle(CX - Diameter / 2, CY - Diameter / 2, Diameter, FillColor);
}

tItem& tDoc::AddArcDouble(float CX, float CY, float R1, float R2, float StartAngle, float EndAngle, int FillColor) {
  tPage& p = PaginaDeDibujo();
  // The arc's geometry lives in its Arc fields; the item's own box is 1 × 1 at 0, 0.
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
  // The cache is a ring of kImgCacheSlots: each image takes the next slot, and after the last
  // slot, slot 0 is reused and what it held is overwritten.
  const int slot = ImgCache.Next;
  tImgCacheItem& item = ImgCache.Items[static_cast<std::size_t>(slot)];
  item.Bitmap = tk::ImagenARGB32(Picture);
  item.Path = Path;
  ImgCache.Next = (slot + 1) % kImgCacheSlots;
  return slot;
}

int tDoc::LoadImageFile(const std::string& Path, bool RelativeToProgram) {
  // The cache keeps Path as given, not the full path. Returns -1 when there is no such file or it
  // does not load.
  const std::string ruta = RelativeToProgram ? tk::CarpetaPrograma() + Path : Path;
  const QString q = QString::fromStdString(ruta);
  if (!QFileInfo(q).isFile()) return -1;
  QImage imagen;
  if (!imagen.load(q)) return -1;
  return CacheImage(imagen, Path);
}

int tDoc::AddImageFit(const QImage& Picture, float& Width_, float& Height_) {
  // A null or empty picture gives -1.
  if (Picture.isNull() || Picture.width() < 1 || Picture.height() < 1) return -1;
  const int slot = CacheImage(Picture, "");
  const float w = static_cast<float>(Picture.width());
  const float h = static_cast<float>(Picture.height());
  // With no size, the picture is taken at 150 pixels a unit, so 300 × 150 gives 2 × 1. A width
  // alone sets the height by the aspect ratio (width 4 gives height 2 here), and a height alone
  // sets the width.
  if (Width_ < 0.00001f && Height_ < 0.00001f) {
    Width_ = w / 150.0f;
    Height_ = h / 150.0f;
  } else if (Width_ > 0) {
    if (Height_ <= 0) Height_ = Width_ * h / w;
  } else {
    Width_ = Height_ * w / h;
  }
  tPage& p = PaginaDeDibujo();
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

int tDoc::AddInlineImage(const QImage& Picture, float Width_, float Height_, float Drop) {
  const int i = AddImageFit(Picture, Width_, Height_);
  // Drop lowers the picture below the cursor line.
  if (i >= 0) Page().Item(i).Top += Drop;
  return i;
}

}  // namespace doc
