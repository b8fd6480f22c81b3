#include "reporting/text_wrap.h"

namespace reporting {
namespace {

// Glyph widths are whole units of the font size, the room is not: a text exactly as wide as the
// room must still fit after rounding.
constexpr double kFitTolerance = 1e-6;

}  // namespace

std::vector<std::string> WrapText(const pdf::Document& doc, std::string_view text, double width) {
  std::vector<std::string> lines;
  if (doc.TextWidth(text) <= width + kFitTolerance) {
    lines.emplace_back(text);
    return lines;
  }
  size_t start = 0;
  size_t blank = std::string_view::npos;  // The last blank of the line being measured.
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') blank = i;
    if (doc.TextWidth(text.substr(start, i - start + 1)) <= width + kFitTolerance) {
      ++i;
      continue;
    }
    if (blank != std::string_view::npos && blank > start) {
      lines.emplace_back(text.substr(start, blank - start));
      i = blank + 1;
    } else {
      if (i == start) ++i;  // A line keeps at least one byte.
      lines.emplace_back(text.substr(start, i - start));
    }
    start = i;
    blank = std::string_view::npos;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

}  // namespace reporting
