#pragma once
// FoldToAscii: the one-for-one ASCII folding of a text, as the PDF writer's core fonts once
// measured it.

#include <string>
#include <string_view>

namespace doc {

// The text as ASCII: accented Latin letters and a few signs folded one for one, every other
// non-ASCII character "?". The PDF output no longer measures with it: it measures the text it
// draws, in the font it draws it in.
std::string FoldToAscii(std::string_view Text);

}  // namespace doc
