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
  double measured = 0;                    // Width of text[start, i).
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') blank = i;
    // Measured a byte at a time, so that a long text costs time in proportion to its length.
    const double next = measured + doc.TextWidth(text.substr(i, 1));
    if (next <= width + kFitTolerance) {
      measured = next;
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
    measured = 0;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

}  // namespace reporting
