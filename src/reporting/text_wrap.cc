#include "reporting/text_wrap.h"

namespace reporting {
namespace {

bool FitsWidth(const pdf::Document& doc, std::string_view line, double width) {
  return doc.TextWidth(line) <= width + pdf::Document::kFitTolerance;
}

// Where the next line of `text` from `start` ends: after the last blank that fits, or before the
// first character that does not (a line keeps at least one character). The characters are added up
// one by one, each as the writer draws it alone; the line is then measured whole, as it will be
// drawn (a line holding a letter beyond Windows-1252 is drawn in another face), and given back a
// character or a word at a time while it is too wide.
size_t LineEnd(const pdf::Document& doc, std::string_view text, size_t start, double width) {
  std::vector<size_t> ends;  // The end of each character taken so far.
  size_t blank = std::string_view::npos;
  double measured = 0;
  size_t i = start;
  while (i < text.size()) {
    const size_t next = doc.CharacterEnd(text, i);
    const double added = doc.TextWidth(text.substr(i, next - i));
    if (measured + added > width + pdf::Document::kFitTolerance) break;
    if (text[i] == ' ') blank = i;
    measured += added;
    ends.push_back(next);
    i = next;
  }
  if (i == text.size()) return i;
  if (text[i] == ' ') return i;  // The blank that overflows ends the line itself.
  if (blank != std::string_view::npos && blank > start) {
    while (!FitsWidth(doc, text.substr(start, blank - start), width)) {
      const size_t earlier = text.rfind(' ', blank - 1);
      if (earlier == std::string_view::npos || earlier <= start) break;
      blank = earlier;
    }
    return blank;
  }
  while (ends.size() > 1 && !FitsWidth(doc, text.substr(start, ends.back() - start), width)) {
    ends.pop_back();
  }
  return ends.empty() ? doc.CharacterEnd(text, start) : ends.back();
}

}  // namespace

std::vector<std::string> WrapText(const pdf::Document& doc, std::string_view text, double width) {
  std::vector<std::string> lines;
  if (FitsWidth(doc, text, width)) {
    lines.emplace_back(text);
    return lines;
  }
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = LineEnd(doc, text, start, width);
    lines.emplace_back(text.substr(start, end - start));
    // A blank that ends a line is dropped.
    start = end < text.size() && text[end] == ' ' ? end + 1 : end;
  }
  return lines;
}

}  // namespace reporting
