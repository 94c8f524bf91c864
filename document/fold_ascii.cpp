#include "document/fold_ascii.h"

#include <algorithm>
#include <vector>

#include "toolkit/core/utf8.h"

namespace doc {
namespace {

// Source characters and their ASCII replacements, position by position (the list the
// measuring has always used: ü is not in it, and some letters fold to a wide stand-in).
constexpr std::string_view kDe =
    "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØŒÙÚÛÜÝŸŽŠÞß€àáâãäåæçèéêëìíîïðñòóôõöøœùúûýþÿŔŕšžºª·•™‚ƒ„…†‡ˆ‰‹–›—“”‘’»";
constexpr std::string_view kA =
    "AAAAAAWCEEEEIIIIDNOOOOOOWUUUUYYZSBSEaaaaaamceeeeiiiidnoooooomuuuybyRrszxx..m,ofm++^mf-fm\"\"\"\"n";

const std::vector<std::string_view>& Origenes() {
  static const std::vector<std::string_view> origenes = [] {
    std::vector<std::string_view> v;
    tk::utf8::ParaCadaCaracter(kDe, [&](std::string_view c) { v.push_back(c); });
    return v;
  }();
  return origenes;
}

}  // namespace

std::string FoldToAscii(std::string_view Text) {
  static_assert(kA.size() == 93);
  const std::vector<std::string_view>& origenes = Origenes();
  std::string r;
  r.reserve(Text.size());
  tk::utf8::ParaCadaCaracter(Text, [&](std::string_view c) {
    if (c.size() == 1 && static_cast<unsigned char>(c[0]) < 0x80) {
      r += c;
      return;
    }
    const auto it = std::find(origenes.begin(), origenes.end(), c);
    r += it == origenes.end() ? '?' : kA[static_cast<std::size_t>(it - origenes.begin())];
  });
  return r;
}

}  // namespace doc
