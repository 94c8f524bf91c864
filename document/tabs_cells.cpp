// Tab stops, table cells between two stops and ruled grids.

#include "document/tabs_cells.h"

#include <algorithm>

#include "document/doc.h"
#include "document/text_layout.h"
#include "toolkit/core/text_utils.h"

namespace doc {

// Equal does not count, so a cursor standing exactly on a stop moves on to the stop after it.
int PrimeraParadaTrasX(const tTabulators& Tabs, float X) {
  for (int i = 0; i < Tabs.Count(); ++i) {
    if (Tabs.Stops[static_cast<std::size_t>(i)] > X) return i;
  }
  return -1;
}

float AnchoColumna(const std::vector<float>& Widths, int i) {
  if (Widths.empty()) return 0;
  // Past the list the last width repeats: widths {2, 3} give 3 for column 5.
  return Widths[static_cast<std::size_t>(std::min<std::size_t>(static_cast<std::size_t>(i), Widths.size() - 1))];
}

void tDoc::WriteTab(int Count, const std::string& Text) {
  // Pending runs are placed before the cursor moves, so they keep the X where they started.
  FlushRuns();
  for (int k = 0; k < Count; ++k) {
    const int i = PrimeraParadaTrasX(PrintSettings.Tabulators, GetPosX());
    // With no stop to the right of the cursor, that tab does nothing.
    if (i < 0) continue;
    const float parada = PrintSettings.Tabulators.GetItem(i);
    SetPosX(parada);
    const tPage& p = Page();
    // A stop beyond the right text edge still moves the cursor, then a new line starts.
    if (parada > p.Width - p.RightMargin - p.RightIndent) WriteLn("");
  }
  if (!Text.empty()) WriteText(Text);
}

void tDoc::EscribeCelda(const std::string* Texto, tTextMultiFormat* Runs, tAlignment Alineacion, float Inset,
                        bool Truncate) {
  FlushRuns();
  const int i = PrimeraParadaTrasX(PrintSettings.Tabulators, GetPosX());
  // A cell needs one stop after the cursor and another after that. Without both, the text is
  // written plainly at the cursor, with no truncation.
  if (i < 0 || i + 1 >= PrintSettings.Tabulators.Count()) {
    if (Texto) {
      WriteText(*Texto);
    } else {
      WriteRuns(*Runs);
    }
    return;
  }
  const float L = PrintSettings.Tabulators.GetItem(i);
  float R = PrintSettings.Tabulators.GetItem(i + 1);
  // The column is never narrower than one "W" in the current font.
  const float anchoW = static_cast<float>(TextWidth("W", "", -1, true, 0));
  if (R < L + anchoW) R = L + anchoW;

  tPage* pagina = &Page();
  const float margenIzq = pagina->LeftMargin;
  const float margenDer = pagina->RightMargin;
  // Writing can open a new page, so both the page the cell started on and the current page get
  // their margins back, on the normal path and when an error is rethrown.
  const auto Restaura = [&] {
    pagina->LeftMargin = margenIzq;
    pagina->RightMargin = margenDer;
    tPage& actual = Page();
    actual.LeftMargin = margenIzq;
    actual.RightMargin = margenDer;
  };
  const AlineacionTemporal alineacion(PrintSettings, tAlignment::Left);
  pagina->LeftMargin = L + Inset;
  // Width 21, R 12 and Inset 0.1 give a right margin of 9.1, so the text ends 0.1 before the stop.
  pagina->RightMargin = pagina->Width - R + Inset;
  try {
    ResetPosX();
    // Measured in the style it is written in, so a bold cell fits its column too.
    const double limite = R - L - 2 * Inset - 0.02;
    std::string texto = Texto ? *Texto : std::string();
    tTextMultiFormat runs;
    if (Runs) runs.AddCopy(*Runs);
    if (Truncate) {
      if (Texto) {
        while (!texto.empty() && TextWidth(texto) > limite) texto = tk::QuitaDerecha(texto, 1);
      } else {
        runs.TruncateToWidth(static_cast<float>(limite));
      }
    }
    if (Texto) {
      if (Alineacion == tAlignment::Right) {
        WriteRight(texto);
      } else if (Alineacion == tAlignment::Centre) {
        WriteCentred(texto);
      } else {
        WriteText(texto);
      }
    } else {
      // A run list is always written centred, whatever alignment was passed.
      WriteRunsCentred(runs);
    }
  } catch (...) {
    Restaura();
    throw;
  }
  Restaura();
}

void tDoc::WriteCellLeft(const std::string& Text, float Inset, bool Truncate) {
  EscribeCelda(&Text, nullptr, tAlignment::Left, Inset, Truncate);
}

void tDoc::WriteCellRight(const std::string& Text, float Inset, bool Truncate) {
  EscribeCelda(&Text, nullptr, tAlignment::Right, Inset, Truncate);
}

void tDoc::WriteCellCentre(const std::string& Text, float Inset, bool Truncate) {
  EscribeCelda(&Text, nullptr, tAlignment::Centre, Inset, Truncate);
}

void tDoc::WriteRunsCellCentre(tTextMultiFormat& Runs, float Inset, bool Truncate) {
  EscribeCelda(nullptr, &Runs, tAlignment::Centre, Inset, Truncate);
}

void tDoc::DrawGridAt(float X, float Y, int Rows, int Cols, float RowHeight, const std::vector<float>& Widths,
                      int FillColor, bool HLines, bool VLines) {
  FlushRuns();
  const float x0 = GetPosX(), y0 = GetPosY();
  MoveTo(X, Y);
  // Every column counts, the last width repeating, so the rules meet the outer lines.
  float W = 0;
  // All Cols columns are summed, so the fill and the rules span the whole grid.
  for (int i = 0; i < Cols; ++i) W += AnchoColumna(Widths, i);
  const float H = static_cast<float>(Rows) * RowHeight;
  if (FillColor != tk::clNone) {
    const int color = PrintSettings.Color;
    // The fill colour is made the current colour only while the rectangle is added, then restored.
    PrintSettings.Color = FillColor;
    AddRectangle(X, Y, W, H, FillColor);
    PrintSettings.Color = color;
  }
  if (HLines) {
    // Rows + 1 rules, the top and bottom borders included.
    for (int j = 0; j <= Rows; ++j) {
      MoveTo(X, Y + static_cast<float>(j) * RowHeight);
      HorzLine(W);
    }
  }
  if (VLines) {
    float x = X;
    for (int i = 0; i <= Cols; ++i) {
      MoveTo(x, Y);
      VertLine(H);
      // The next vertical rule sits one column width further on, the last width repeating.
      x += AnchoColumna(Widths, i);
    }
  }
  MoveTo(X, Y);
  // The cursor goes back to where it stood before the grid.
  MoveTo(x0, y0);
}

}  // namespace doc
