#pragma once
// What tDoc's text layout shares with the cells and the tests: the word pieces of line
// fitting and the temporary alignment of a write. The layout itself is tDoc's (doc.h:
// measuring, the cursor, the text flow and the paragraph layout), defined in text_layout.cpp
// beside DivideEnPalabras.

#include <string>
#include <string_view>
#include <vector>

#include "document/print_settings.h"

namespace doc {

// Cuts a text into the pieces that line fitting moves as a whole; joined they give the text
// back. The first character always belongs to its piece; after it, letters (folded: Ç, Ñ and
// accents to plain upper case), digits, apostrophes, "’" and "_" continue the piece, "(",
// "[", "{", "¿" and "¡" start the next one, and any other character ends the piece after
// itself, except one that holds a number together: ".", ",", ":" or "/" between two digits,
// "+" or "-" before a digit. An empty text gives one empty piece.
std::vector<std::string> DivideEnPalabras(std::string_view texto);

// Sets an alignment for one write and puts the previous one back when it ends.
class AlineacionTemporal {
 public:
  AlineacionTemporal(tPrintSettings& ajustes, tAlignment alineacion) : ajustes_(ajustes), previa_(ajustes.Alignment) {
    ajustes_.Alignment = alineacion;
  }
  ~AlineacionTemporal() { ajustes_.Alignment = previa_; }
  AlineacionTemporal(const AlineacionTemporal&) = delete;
  AlineacionTemporal& operator=(const AlineacionTemporal&) = delete;

 private:
  tPrintSettings& ajustes_;
  tAlignment previa_;
};

}  // namespace doc
