#pragma once
// What the natal report prints under its house table, read from the laid-out page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "document/doc.h"

namespace prueba {

// The texts of page `pagina` in the house table's column (1.01 to 6.01 cm) below its last row,
// whose first cell is `fila12` ("C12", "M12", "H12"), in reading order, joined by blanks; each
// lies inside the column and above the bottom margin.
inline std::string TextoBajoCasas(const doc::tDoc& d, int pagina, const std::string& fila12) {
  const float x0 = 1.01f, x1 = x0 + 5.0f;
  const auto& items = d.Pages[static_cast<std::size_t>(pagina)]->Items;
  float ultima = -1;
  for (const auto& it : items)
    if (it->ItemType == doc::itText && it->Caption == fila12 && it->Left < x1) ultima = it->Top;
  EXPECT_GT(ultima, 0) << "no row " << fila12;
  std::vector<const doc::tItem*> debajo;
  for (const auto& it : items)
    if (it->ItemType == doc::itText && it->Left < x1 && it->Top > ultima + 0.1f) debajo.push_back(it.get());
  std::sort(debajo.begin(), debajo.end(), [](const doc::tItem* a, const doc::tItem* b) {
    return std::fabs(a->Top - b->Top) > 1e-3f ? a->Top < b->Top : a->Left < b->Left;
  });
  std::string r;
  for (const doc::tItem* t : debajo) {
    EXPECT_GE(t->Left, x0) << t->Caption;
    EXPECT_LE(t->Left + t->Width, x1 + 1e-3f) << t->Caption;
    EXPECT_LE(t->Top + t->Height, 29.7f - 1.6f) << t->Caption;
    std::string c = t->Caption;
    while (!c.empty() && c.back() == ' ') c.pop_back();
    if (!r.empty()) r += ' ';
    r += c;
  }
  return r;
}

}  // namespace prueba
