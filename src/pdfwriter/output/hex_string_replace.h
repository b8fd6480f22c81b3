// Replacing a marker inside the hexadecimal strings of a content stream, where text drawn with an
// embedded face lives as two-byte glyph codes ("<0012004A> Tj"). The page-count alias of such text
// is replaced here, glyph for glyph, once the page count is known.
#pragma once

#include <string>
#include <string_view>

namespace pdf {

// Copies `content` to `out`, replacing `marker` by `replacement` (both upper-case hexadecimal
// digits of whole glyph codes) wherever the marker starts on a glyph boundary inside a <...>
// string. Returns the number of replacements.
int ReplaceInHexStrings(std::string_view content, std::string_view marker,
                        std::string_view replacement, std::string& out);

}  // namespace pdf
