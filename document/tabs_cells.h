#pragma once
// Helpers of the tab, cell and grid writing of tDoc (tabs_cells.cpp).

#include <vector>

#include "document/print_settings.h"

namespace doc {

// Index of the first stop strictly right of X; -1 when there is none.
int PrimeraParadaTrasX(const tTabulators& Tabs, float X);

// Width of column i of a grid: Widths[i], the last width repeating beyond the list (0 when
// the list is empty).
float AnchoColumna(const std::vector<float>& Widths, int i);

}  // namespace doc
