/*
 * Answers font heights from measured font metrics, checks tab stop indices, and fills the default
 * tab stops that every new tPrintSettings starts with, alongside the default font name.
 */
#include "document/print_settings.h"

#include "document/default_font.h"
#include "document/doc_error.h"
#include "document/text_measure.h"

namespace doc {

double tFontFormat::FontHeight(bool CapHeight) const {
  const MetricasFuente m = MetricasDeFuente(FontName, FontSize);
  return CapHeight ? m.alturaMayus : m.alturaLinea;
}

float tTabulators::GetItem(int N) const {
  if (N < 0 || N >= Count()) {
    throw ErrorDoc("Índice fuera de rango (" + std::to_string(N) + ") en tTabulators." + "GetItem");
  }
  return Stops[static_cast<std::size_t>(N)];
}

void tTabulators::SetDefault() {
  Stops.clear();
  float x = 1.4f;
  // The single-precision sum is compared with the double 33.6, so float rounding of the sum
  // decides whether a stop near 33.6 is added.
  while (x < 33.6) {
    Stops.push_back(x);
    x += 1.4f;
  }
}

void tTabulators::SetFromArray(const std::vector<float>& valores) { Stops = valores; }

tPrintSettings::tPrintSettings() : FontName(DefaultFontName()) { Tabulators.SetDefault(); }

}  // namespace doc
