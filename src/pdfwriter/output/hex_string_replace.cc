/*
 * Copies a content stream while swapping runs of glyph codes inside its <...> strings, which it
 * finds by their brackets and walks one glyph at a time.
 */
#include "pdfwriter/output/hex_string_replace.h"

namespace pdf {
namespace {

// Two bytes of glyph code are four hexadecimal digits.
constexpr size_t kDigitsPerGlyph = 4;

}  // namespace

int ReplaceInHexStrings(std::string_view content, std::string_view marker,
                        std::string_view replacement, std::string& out) {
  int replaced = 0;
  size_t copied = 0;
  for (size_t open = content.find('<'); open != std::string_view::npos && !marker.empty();
       open = content.find('<', open + 1)) {
    const size_t close = content.find('>', open);
    if (close == std::string_view::npos) break;
    // Stepping by whole glyphs keeps 0012 from matching across the two codes of <00012000>.
    for (size_t at = open + 1; at + marker.size() <= close; at += kDigitsPerGlyph) {
      if (content.compare(at, marker.size(), marker) != 0) continue;
      out.append(content.substr(copied, at - copied)).append(replacement);
      copied = at + marker.size();
      ++replaced;
      at = copied - kDigitsPerGlyph;  // Go on after the marker.
    }
    open = close;
  }
  // Adds what follows the last replacement, or the entire content when nothing matched or the
  // marker is empty.
  out.append(content.substr(copied));
  return replaced;
}

}  // namespace pdf
