#pragma once
// Run lists: the paragraphs of mixed fonts and inline pictures that report code writes.

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "document/print_settings.h"

namespace doc {

// A picture with its size on the page.
struct tImageWithDims {
  QImage Picture;    // ARGB32, owned (copies share pixels until written)
  float Width = 0;   // cm
  float Height = 0;  // cm

  // Sets the size: both below 0.001 cm -> the pixel size at the picture's own resolution;
  // one below 0.001 -> from the other by the aspect ratio. Raises
  // "[tImageWithDims.SetDims]: la imagen es nula" without a picture.
  void SetDims(float W, float H);
};

// What a run holds; placing a run of any other value raises an error.
enum class tRunKind : int32_t { Text = 0, Image = 1 };

// One run of a paragraph: text in one format, or an inline picture.
class tTextElement {
 public:
  tRunKind Kind = tRunKind::Text;
  std::string Text;
  tImageWithDims Image;
  bool Centred = false;  // image runs: centred on the line height of the run's font
  float VOffset = 0;     // image runs: cm added to the top
  tFontFormat FontFormat;

  // Text: the measured width of Text; image: Image.Width (cm).
  double Width() const;
  // Text: the line height of its font; image: Image.Height (cm).
  double Height() const;
  // Text: the font's descent; image: 0.2 x Image.Height (cm).
  double Descent() const;
  // No text (text run) or no picture (image run).
  bool IsEmpty() const;
  // An image run with an empty font name and size 0 takes its font from the text around it.
  bool HasOwnFont() const { return !(FontFormat.FontName.empty() && FontFormat.FontSize == 0); }
};

class tTextMultiFormat {
 public:
  tTextMultiFormat() = default;
  tTextMultiFormat(const tTextMultiFormat& otra) { AddCopy(otra); }
  tTextMultiFormat& operator=(const tTextMultiFormat& otra);
  tTextMultiFormat(tTextMultiFormat&&) noexcept = default;
  tTextMultiFormat& operator=(tTextMultiFormat&&) noexcept = default;

  std::vector<std::unique_ptr<tTextElement>> Runs;

  int Count() const { return static_cast<int>(Runs.size()); }
  // Raises "Índice fuera de rango (N) en tTextMultiFormat.GetItem" out of range.
  tTextElement& GetItem(int N) const;
  // Raises "Índice fuera de rango (N) en tTextMultiFormat.DeleteItem" out of range.
  void DeleteItem(int N);
  void Clear() { Runs.clear(); }

  // Appends a text run with the defaults ("Arial", 12 points, black, no background).
  tTextElement& Add();
  // Appends an image run sized from Size (cm; below 0.01 -> 0.5) and Factor (below 0.01 ->
  // 0.85), with no font of its own. Null for no picture.
  tTextElement* AddImage(const QImage& Picture, float Size, float Factor);
  // Appends a copy of a run (the picture too).
  tTextElement& AddCopy(const tTextElement& Run);
  // Appends copies of every run of another list, in order.
  void AddCopy(const tTextMultiFormat& otra);

  // Joins neighbouring text runs of equal format (from the end) and deletes the empty text
  // runs after the first position. Image runs are never merged.
  void MergeRuns();
  // Drops what passes MaxWidth (cm, at least 0.01): the runs after the first one that crosses
  // it, that run too when it is a picture, else that run's last characters.
  void TruncateToWidth(float MaxWidth);

 private:
  void CheckIndex(int N, const char* operacion) const;
};

}  // namespace doc
