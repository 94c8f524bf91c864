/*
 * Sizes pictures and keeps ordered lists of owned runs (text, or inline picture) that the
 * paragraph layout fills lines from. A run answers width, height and descent from its font's
 * measurements or from its picture's size, so callers measure both kinds through the same calls. A
 * list deep-copies its runs on copy and on append, and raises ErrorDoc for an index out of range.
 * MergeRuns and TruncateToWidth reshape a list before it is placed.
 */
#include "document/runs.h"

#include <algorithm>
#include <cmath>

#include "document/doc_error.h"
#include "document/text_measure.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/img/hex_images.h"

namespace doc {

void tImageWithDims::SetDims(float W, float H) {
  if (Picture.isNull()) throw ErrorDoc("[tImageWithDims.SetDims]: la imagen es nula");
  const double w = Picture.width();
  const double h = Picture.height();
  if (W < 0.001f && H < 0.001f) {
    // Only the horizontal resolution is used, for both sides: at 96 dpi a 192 x 96 px picture gets
    // 5.08 x 2.54 cm.
    const double cmPorPixel = 2.54 / Picture.logicalDpiX();
    W = static_cast<float>(w * cmPorPixel);
    H = static_cast<float>(h * cmPorPixel);
  } else if (W < 0.001f) {
    // From the aspect ratio: H = 2 cm on a 300 x 150 px picture gives W = 4 cm.
    W = static_cast<float>(H * w / h);
  } else if (H < 0.001f) {
    H = static_cast<float>(W * h / w);
  }
  Width = W;
  Height = H;
}

double tTextElement::Width() const {
  if (Kind == tRunKind::Image) return Image.Width;
  return AnchoTexto(Text, FontFormat.FontName, FontFormat.FontSize, FontFormat.FontStyle);
}

double tTextElement::Height() const {
  if (Kind == tRunKind::Image) return Image.Height;
  return MetricasDeFuente(FontFormat.FontName, FontFormat.FontSize).alturaLinea;
}

double tTextElement::Descent() const {
  if (Kind == tRunKind::Image) return 0.2 * Image.Height;
  return MetricasDeFuente(FontFormat.FontName, FontFormat.FontSize).descenso;
}

bool tTextElement::IsEmpty() const { return Kind == tRunKind::Image ? Image.Picture.isNull() : Text.empty(); }

tTextMultiFormat& tTextMultiFormat::operator=(const tTextMultiFormat& otra) {
  if (this != &otra) {
    Runs.clear();
    AddCopy(otra);
  }
  return *this;
}

void tTextMultiFormat::CheckIndex(int N, const char* operacion) const {
  if (N < 0 || N >= Count()) {
    throw ErrorDoc("Índice fuera de rango (" + std::to_string(N) + ") en tTextMultiFormat." + operacion);
  }
}

tTextElement& tTextMultiFormat::GetItem(int N) const {
  CheckIndex(N, "GetItem");
  return *Runs[static_cast<std::size_t>(N)];
}

void tTextMultiFormat::DeleteItem(int N) {
  CheckIndex(N, "DeleteItem");
  Runs.erase(Runs.begin() + N);
}

tTextElement& tTextMultiFormat::Add() {
  Runs.push_back(std::make_unique<tTextElement>());
  return *Runs.back();
}

tTextElement* tTextMultiFormat::AddImage(const QImage& Picture, float Size, float Factor) {
  if (Picture.isNull() || Picture.width() < 1 || Picture.height() < 1) return nullptr;
  if (Size < 0.01f) Size = 0.5f;
  if (Factor < 0.01f) Factor = 0.85f;
  const double s = static_cast<double>(Size) * Factor;
  const double w = Picture.width();
  const double h = Picture.height();
  // Wide pictures come out lower than s, tall ones never higher: with s = 0.425, a 400 x 100 px
  // picture gets 0.2125 x 0.85 cm, a square one 0.425 x 0.425 cm.
  const double alto = std::min(s, s * std::sqrt(h / w));
  tTextElement& run = Add();
  run.Kind = tRunKind::Image;
  run.Image.Picture = tk::ImagenARGB32(Picture);
  run.Image.Height = static_cast<float>(alto);
  run.Image.Width = static_cast<float>(w * alto / h);
  // Clearing the font leaves HasOwnFont false, so the layout gives the run the font of the text
  // next to it.
  run.FontFormat.FontName.clear();
  run.FontFormat.FontSize = 0;
  return &run;
}

tTextElement& tTextMultiFormat::AddCopy(const tTextElement& Run) {
  Runs.push_back(std::make_unique<tTextElement>(Run));
  return *Runs.back();
}

void tTextMultiFormat::AddCopy(const tTextMultiFormat& otra) {
  // Appending a list to itself first copies it, so the loop does not walk a vector that grows with
  // every push_back.
  if (&otra == this) {
    const tTextMultiFormat copia(otra);
    AddCopy(copia);
    return;
  }
  for (const auto& run : otra.Runs) AddCopy(*run);
}

void tTextMultiFormat::MergeRuns() {
  // Going from the end lets a chain collapse into its first run: for three equal runs, run 2 joins
  // run 1, then run 1 (holding both) joins run 0.
  for (int i = Count() - 1; i >= 1; --i) {
    tTextElement& run = *Runs[static_cast<std::size_t>(i)];
    tTextElement& previo = *Runs[static_cast<std::size_t>(i - 1)];
    if (run.Kind == tRunKind::Text && previo.Kind == tRunKind::Text && run.FontFormat == previo.FontFormat) {
      previo.Text += run.Text;
      run.Text.clear();
    }
  }
  // Text runs that were empty from the start go too; run 0 stays even when empty.
  for (int i = Count() - 1; i >= 1; --i) {
    const tTextElement& run = *Runs[static_cast<std::size_t>(i)];
    if (run.Kind == tRunKind::Text && run.Text.empty()) Runs.erase(Runs.begin() + i);
  }
}

void tTextMultiFormat::TruncateToWidth(float MaxWidth) {
  const double limite = std::max(MaxWidth, 0.01f);
  double total = 0;
  for (int i = 0; i < Count(); ++i) {
    tTextElement& run = *Runs[static_cast<std::size_t>(i)];
    const double antes = total;
    total += run.Width();
    if (total <= limite) continue;
    // Everything after the run that crosses the limit goes, whatever its width.
    Runs.erase(Runs.begin() + i + 1, Runs.end());
    if (run.Kind == tRunKind::Image) {
      Runs.erase(Runs.begin() + i);
      return;
    }
    while (!run.Text.empty() && antes + run.Width() > limite) run.Text = tk::QuitaDerecha(run.Text, 1);
    return;
  }
}

}  // namespace doc
