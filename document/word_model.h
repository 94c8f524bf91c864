#pragma once
// The word-processor model: sections of headers, body and footers made of paragraphs and
// pictures. Its items lay themselves out into a tDoc; the export to Microsoft Word needs
// Word's automation object, which this platform does not have.

#include <QImage>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/runs.h"
#include "toolkit/core/clock.h"

namespace doc {

class tDoc;

class tVDocItem {
 public:
  virtual ~tVDocItem() = default;
  // Lays the item out into the document at its cursor.
  virtual void WriteToDoc(tDoc& Doc) const = 0;
};

// A paragraph of runs. X and Y in cm; a negative value keeps the cursor's.
class tVDocParagraph : public tVDocItem {
 public:
  float X = -1;
  float Y = -1;
  tTextMultiFormat Runs;
  tAlignment Alignment = tAlignment::Justified;
  float LeftIndent = 0;   // cm
  float RightIndent = 0;  // cm
  float SpaceBefore = 0;  // cm
  float SpaceAfter = 0;   // cm
  float LineSpacing = 1.0f;

  // Cursor to (X, Y), down by SpaceBefore, the paragraph's alignment, line spacing and
  // indents, the runs from the line start ending in a line break, down by SpaceAfter.
  void WriteToDoc(tDoc& Doc) const override;
};

// A picture placed at (X, Y), a negative value keeping the cursor's; sizes in cm as
// tDoc::AddImage takes them. The cursor does not move.
class tVDocImage : public tVDocItem {
 public:
  QImage Picture;  // owned
  float X = -1;
  float Y = -1;
  float Width = 0;
  float Height = 0;

  void WriteToDoc(tDoc& Doc) const override;
};

class tVDocItemList {
 public:
  std::vector<std::unique_ptr<tVDocItem>> Items;

  int Count() const { return static_cast<int>(Items.size()); }
  // Raises "Índice fuera de rango (N) en tVDocItemList.GetItem" out of range.
  tVDocItem& GetItem(int N) const;
  template <class T>
  T& Add(std::unique_ptr<T> Item) {
    T& r = *Item;
    Items.push_back(std::move(Item));
    return r;
  }
  void Clear() { Items.clear(); }
};

// One section: its page set-up in cm and its five item lists. The first-page lists are
// used only when their flag is set.
struct tVDocSection {
  float PageWidth = 21.0f;
  float PageHeight = 29.7f;
  float TopMargin = 3.0f;
  float BottomMargin = 3.0f;
  float LeftMargin = 1.6f;
  float RightMargin = 1.6f;
  float HeaderDistance = 1.0f;
  float FooterDistance = 1.5f;
  bool HasFirstPageHeader = false;
  bool HasFirstPageFooter = false;
  tVDocItemList Header, Body, Footer, FirstPageHeader, FirstPageFooter;
};

struct tVDocModel {
  std::vector<tVDocSection> Sections;
};

// What the field tags of an export stand for.
struct tValoresCampo {
  double Momento = tk::AhoraLocal();  // the export moment: "fecha" and "hora"
  int Pagina = 0;                     // "pag"
  int Paginas = 0;                    // "pags"
  int PaginasSeccion = 0;             // "pagsecc"
  int UltimaPaginaSeccion = 0;        // "ultpagsecc"
};

// The text of a field tag "name" or "name:format" (name in any case): the date or time with
// the process's separators, or the number, zero-padded for the formats "00", "000" and
// "0000". Empty for any other name.
std::string ValorCampo(std::string_view Etiqueta, const tValoresCampo& Valores);

// Writes the model as a Word document saved under FileName (shown in Word when empty).
// Word cannot be driven here: shows "Error al generar el doc: " and the reason in an
// information box and returns false.
bool ExportToWord(const tVDocModel& Model, const std::string& FileName);

}  // namespace doc
