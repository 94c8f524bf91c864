#pragma once
// tDoc: a document of pages of items in cm, with a text cursor per page, the current print
// settings and their stack, run lists and a ring cache of pictures. Built and used in the
// main thread only.

#include <QImage>
#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/doc_enums.h"
#include "document/items.h"
#include "document/print_settings.h"
#include "document/runs.h"

class QPainter;

namespace tk {
class tListaEnteros;
}

namespace doc {

class SalidaPagina;
class tImpresoraDoc;
class PdfWriter;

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
  // While a page opened by the page-break rule waits for its first item, the index it will
  // take.
  int CurrentPage() const { return FEnEspera ? FCurrentPage + 1 : FCurrentPage; }
  // Starts page 0 when there is none (and selects page 0 when none is current); returns
  // the current page.
  int CheckPage();
  // The current page, created on demand.
  tPage& Page();
  // N clamped to -1 ... PageCount - 1.
  void SetCurrentPage(int N);
  // Starts the next page by NewPageMode (a 21.0 x 29.7 cm page, or the current one again
  // when forbidden) with the previous page's geometry; the cursor goes to the body top.
  // A page the page-break rule opened and nothing was drawn on yet is that next page.
  // Returns its index.
  int NewPage();
  // Removes the current page (also one still waiting for its first item); the one before
  // becomes current with its cursor below its last item. Returns the new current page.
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

  // Measuring, the cursor and the text flow (text_layout.cpp).
  // Measuring (cm). An empty FontName means the current font, a negative Size the current
  // size; the style is Style when UseStyle, else the current one.
  double TextWidth(const std::string& Text, const std::string& FontName = "", float Size = -1, bool UseStyle = false,
                   tFontStyles Style = 0);
  // Line height of the font, or its cap height (0.78 x ascent) when CapHeight.
  double FontHeight(const std::string& FontName = "", float Size = -1, bool CapHeight = false);
  // Line height of the current font x LineSpacing.
  double LineHeight();

  // Cursor of the current page (each makes sure a page exists). Every move places the
  // pending runs first, then starts a new page when Y passes the body bottom (unless
  // NewPageMode is tnpForbidden; MoveTo also not while NoBreak). That page joins Pages only
  // when something is drawn on it, so a line feed at the body's foot leaves no empty page,
  // and a keep-together block moves only when its content goes on past the foot.
  float GetPosX() { return PosX(); }
  float GetPosY() { return PosY(); }
  void MoveTo(float X, float Y);
  void SetPosX(float X);
  void SetPosY(float Y);
  void MoveDown(float D);
  void MoveRight(float D);
  // X to the line start of the current alignment.
  void ResetPosX();
  // Y to the body top (the header line); X to the line start of Alignment, unchanged for
  // LeftKeepX. Both clear NoBreak.
  void GoToTop(tAlignment Alignment);
  void GoToHeader(tAlignment Alignment);
  // Count times: down by LineHeight, X to the line start, then the page-break rule.
  void NewLine(int Count = 1);

  // Text flow. The run lists are merged in place (MergeRuns) and laid out from copies.
  void WriteText(const std::string& Text);
  // WriteText when Text is not empty, then NewLine(1).
  void WriteLn(const std::string& Text = "");
  // A paragraph without (WriteRuns) or with (WriteRunsLn) a final line break; the last line
  // of a justified paragraph without one stays in PendingRuns for the next write.
  void WriteRuns(tTextMultiFormat& Runs);
  void WriteRunsLn(tTextMultiFormat& Runs);
  // Centred on the body (right-aligned at the body's right edge) for this call only.
  void WriteCentred(const std::string& Text);
  void WriteRight(const std::string& Text);
  void WriteRunsCentred(tTextMultiFormat& Runs);
  void WriteRunsRight(tTextMultiFormat& Runs);
  void WriteTextAt(const std::string& Text, float X, float Y);
  // Centred horizontally on X and vertically on Y; the cursor goes back to Y.
  void WriteCentredAt(const std::string& Text, float X, float Y);
  // One unwrapped item of width Width per line of Text, each below the other at the same X;
  // a text ending in CRLF moves down once more. No page break.
  void WriteMultiLine(const std::string& Text, float Width);
  // Places one run at the cursor on a line of LineHeight with that Descent (negative values:
  // the run's own width, height and descent) and moves X past it. Raises
  // "[tDoc]: encontrado CRLF al imprimir cadena simple" for a text with CRLF and
  // "[tDoc.WriteSimpleOneLine]: tipo de elemento desconocido" for another kind of run.
  void WriteSimpleOneLine(const tTextElement& Run, float Width = -1, float LineHeight = -1, float Descent = -1);
  // Places PendingRuns left to right from the cursor with natural widths and clears them.
  void FlushRuns();

  // Tabs, cells and grids (tabs_cells.cpp).
  // Count times to the first tab stop right of X (a line break when past the right
  // margin); then writes Text when not empty.
  void WriteTab(int Count = 1, const std::string& Text = "");
  // Writes into the column from the first stop right of X to the next stop, Inset cm inside
  // it, cut to fit when Truncate; without such a column, at the cursor.
  void WriteCellLeft(const std::string& Text, float Inset, bool Truncate);
  void WriteCellRight(const std::string& Text, float Inset, bool Truncate);
  void WriteCellCentre(const std::string& Text, float Inset, bool Truncate);
  void WriteRunsCellCentre(tTextMultiFormat& Runs, float Inset, bool Truncate);
  // Rows x Cols cells from (X, Y): optional fill, horizontal and vertical lines; column i is
  // Widths[i] wide, the last width repeating. The cursor is restored.
  void DrawGridAt(float X, float Y, int Rows, int Cols, float RowHeight, const std::vector<float>& Widths,
                  int FillColor, bool HLines, bool VLines);

  // Keep-together: a block that reaches past the body bottom moves whole to the next page
  // (once; a block that starts at the top of a body flows on). EndKeepTogether returns
  // whether it moved, and then deletes the current page when DiscardIfMoved was asked.
  // Report code holds a block through tBloqueJunto (below), which pairs the two calls.
  void BeginKeepTogether(bool DiscardIfMoved);
  bool EndKeepTogether();
  bool InKeepTogether() const { return InKeep; }
  // Raises the first failure a block's destructor met while closing since the last check,
  // and forgets it; nothing when there was none. A report checks before it hands its
  // document on.
  void CompruebaBloques();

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
  // A picture inside the line being written: AddImage at the cursor, Drop cm lower. The
  // cursor does not move, so no page break comes between the picture and its line.
  int AddInlineImage(const QImage& Picture, float Width, float Height, float Drop);

  // Rendering (renderer.cpp).
  // Draws page PageIndex (ignored out of range) on Bitmap in screen mode: fitted and centred
  // at zoom 1, grown from its top-left by other zooms, moved by the offsets (pixels); with
  // Background on a white page with a 1-pixel black frame.
  void DrawPage(QImage& Bitmap, int PageIndex, float Zoom, int OffsetX, int OffsetY, bool Background);
  // A new white Width x Height bitmap (premultiplied ARGB32) with the page drawn at zoom 1;
  // null out of range.
  QImage RenderPageToBitmap(int PageIndex, int Width, int Height);
  // Draws Bitmap at (X, Y) on canvas; with Frame, a 1-pixel black frame on its outer pixels.
  void CopyPageBitmap(QPainter& canvas, const QImage& Bitmap, int X, int Y, bool Frame);
  // Sets Canvas and CmPerPixel (2.54 / the pixels per inch of its device).
  void SetCanvas(QPainter* canvas);
  // Draws page PageIndex on the output of RenderMode (screen: Canvas over TargetBitmap;
  // printer: Canvas over Printer, Turned for a landscape page on portrait paper). Fit < 0 fits
  // the page, else it is the device units per cm. False when the page could not be drawn; a
  // failure while drawing is shown through the message seam and aborts a print job.
  bool RenderPage(int PageIndex, bool Turned, bool Background, double Fit = -1);
  void DrawItem(int PageIndex, int ItemIndex, bool Turned);

  // Printing and export (export.cpp).
  // Writes the pages listed (0-based; other indexes skipped) to a PDF file, asking first when
  // AskOverwrite and the file exists, with the "GenPDF" progress window when ShowProgress;
  // opens it when OpenAfter. False when refused or the writer could not be created (shown);
  // a failure to write the file raises ErrorDoc and leaves any old file as it was.
  bool GenPDF(const std::string& FileName, bool OpenAfter, const tk::tListaEnteros& Pages, bool AskOverwrite,
              bool ShowProgress);
  // The text items page by page, in reading order: tabs within a line, CRLF between lines,
  // an empty line for a large gap and between pages.
  std::string GetText();
  // GetText written as UTF-8 lines ending in "\n"; false when overwriting was refused. A
  // failure to write raises ErrorDoc.
  bool ExportText(const std::string& FileName, bool AskOverwrite);
  // Prints pages First ... Last (0-based) as one job on Printer, portrait, landscape pages
  // turned. False when nothing was printed (no printer or device, no page in the range).
  bool PrintPages(tImpresoraDoc* Printer, int First, int Last, int Copies);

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
  tImpresoraDoc* Printer = nullptr;     // printer mode, not owned
  doc::PdfWriter* PdfWriter = nullptr;  // PDF mode, not owned
  SalidaPagina* Salida = nullptr;       // the output of the page being drawn

  bool NoBreak = false;
  int UserOffsetX = 0, UserOffsetY = 0, OriginX = 0, OriginY = 0, CVwidth = 0, CVheight = 0;
  bool InKeep = false, KeepMoved = false, KeepDiscard = false;
  tImgCache ImgCache;
  bool FixedBody = true;  // copied into every new page

 private:
  // X of a line start on the current page for an alignment.
  float LineStart(tAlignment Alignment);
  // The page-break rule after a cursor move.
  void ReglaSaltoPagina();
  // NewPage; the items of the current page from index Arrastra on (the start of the line
  // being placed, -1 none) come along, as a keep-together block being recorded does.
  int AbrePagina(int Arrastra);
  // Header, body top and page-top block of the page just made current; then the footer.
  void PreparaPagina();
  void PegaPie();
  // The page the rule opens: set up like a new page, but kept in FEnEspera; the block being
  // recorded is to move with its first item, and its cursor is already below that block.
  void AbreEnEspera();
  // The waiting page's cursor back to its body top (below the block that is to move).
  void VuelveArribaEnEspera();
  // The waiting page joins Pages after the current one, with the block it takes along.
  void ConfirmaPagina();
  // The waiting page dropped: nothing was drawn on it.
  void DescartaEnEspera();
  // The page to draw on: the waiting page joins the document first.
  tPage& PaginaDeDibujo();
  // The first item of the keep-together block recorded on Previa that is to move to p, or
  // none: not recording there, nothing of it drawn yet (it then starts on p) or it starts at
  // the top of Previa's body (it then flows on).
  std::optional<std::size_t> BloqueQueSeMueve(const tPage& Previa, const tPage& p);
  // Moves Previa's items from Desde on to the end of p, the highest of them to Y; returns by
  // how much they went up.
  static float MueveItems(tPage& Previa, tPage& p, std::size_t Desde, float Y);
  // The current line starts here: items placed from now on at this Y belong to it.
  void MarcaLinea();
  // Nothing but header and footer items before item Desde of the page: what starts there is
  // at the top of the body, and moving it on would leave the page empty.
  static bool EmpiezaArriba(const tPage& p, std::size_t Desde);
  // Clones of a block onto the current page as header or footer items, shifted so the
  // block starts at the cursor; the cursor goes below them.
  void PegaBloque(const tItemBlock& Bloque, bool Cabecera);
  // An item of kind Tipo in the box (X, Y, Width, Height) with the settings' pen and the fill;
  // returns its index.
  int AgregaForma(tItemType Tipo, float X, float Y, float Width, float Height, int FillColor);

  // Paragraph layout (text_layout.cpp).
  // Lays out the pending runs and Runs as lines of the body; without FinalBreak a justified
  // paragraph's last line waits in PendingRuns.
  void EscribeParrafo(tTextMultiFormat& Runs, bool FinalBreak);
  // At the first line break inside a text run: the runs up to it written as a paragraph with
  // its break, the rest as a paragraph of its own. False when no text run holds a break.
  bool PartePorSalto(const tTextMultiFormat& Trabajo, bool FinalBreak);
  // A full line: a new page first when one of its runs would pass the body bottom, the line
  // placed (justified lines to Disponible, trimmed at their ends) and the line feed.
  void CierraLinea(tTextMultiFormat& Linea, bool PrimeraLinea, double Disponible);
  void EscribeAlineado(tTextMultiFormat& Runs, tAlignment Alineacion);
  // Width left for a line from the cursor under the current alignment, and the width of a
  // whole line.
  double AnchoDisponible();
  double AnchoLineaCompleta();
  // Lays one line of runs on a shared baseline; Ancho > 0 justifies it to that width.
  void ColocaLinea(const tTextMultiFormat& Linea, double Ancho);
  void ColocaRun(const tTextElement& Run, double Ancho, double AltoLinea, double Descenso);
  // Line feed after a line: down by its tallest run (the font's line height when empty).
  void AvanzaLinea(const tTextMultiFormat& Linea);
  // The text of a cell as an item written with the given alignment (tabs_cells.cpp).
  void EscribeCelda(const std::string* Texto, tTextMultiFormat* Runs, tAlignment Alineacion, float Inset,
                    bool Truncate);

  int FCurrentPage = -1;
  // The page the page-break rule opened, until something is drawn on it; the cursor Y on the
  // page left when it opened, and the waiting page's own Y after its set-up.
  std::unique_ptr<tPage> FEnEspera;
  float FYAntesDeSalto = 0, FYTrasSalto = 0;
  // The first item of the block to move when the waiting page joins (-1 none), and how far
  // below its body top that put the waiting page's cursor.
  long FMoverDesde = -1;
  float FDesplazamiento = 0;
  // Where the current line began: the page and its item count when the cursor came to its Y.
  const tPage* FPaginaLinea = nullptr;
  std::size_t FInicioLinea = 0;
  const tPage* FPaginaBloque = nullptr;  // the page KeepBlock records on
  // What a tBloqueJunto's destructor met while closing, until CompruebaBloques raises it.
  std::exception_ptr FFalloBloque;

  friend class tBloqueJunto;
};

// A keep-together block held by a scope: it opens on construction and closes on destruction
// (or earlier, with Cierra). Made while a block is open it opens none and does nothing, so
// what it holds stays in the block already open. Its destructor never raises: a failure of
// the closing there is kept in the document for its next check (Cierra or CompruebaBloques).
class tBloqueJunto {
 public:
  explicit tBloqueJunto(tDoc& Doc, bool DiscardIfMoved = false);
  ~tBloqueJunto();
  tBloqueJunto(const tBloqueJunto&) = delete;
  tBloqueJunto& operator=(const tBloqueJunto&) = delete;

  // Closes the block this one opened, then checks the document (CompruebaBloques): raises a
  // failure of this closing or one kept before. True when the block moved to a new page;
  // false when it opened none or is closed already.
  bool Cierra();

 private:
  tDoc& FDoc;
  bool FAbierto;
};

}  // namespace doc
