#include "pdfwriter/layout/text_flow.h"

#include "pdfwriter/layout/document.h"

namespace pdf {
namespace {

// Glyph units that fit in `room` less two cell margins.
double UnitLimit(double room, double cell_margin, double font_size) {
  return (room - 2 * cell_margin) * 1000 / font_size + Document::kFitTolerance;
}

}  // namespace

void FlowText(std::string_view text, const Font& font, const FlowFrame& frame, FlowSink& sink) {
  double x = frame.first_x;
  double room = 0;
  double limit = 0;
  auto take_room = [&] {
    room = frame.right_edge - x;
    limit = UnitLimit(room, frame.cell_margin, frame.font_size);
  };
  take_room();
  // Most texts are one line that fits: measured in one pass, they are the last piece whole.
  if (!text.empty() && text.find('\n') == std::string_view::npos) {
    const long long whole = font.Units(text);
    if (static_cast<double>(whole) <= limit) {
      sink.Place(FlowStep{FlowStep::Kind::kLast, text,
                          static_cast<double>(whole) * frame.font_size / 1000});
      return;
    }
  }
  bool first_line = true;
  auto line_ended = [&] {
    if (!first_line) return;
    first_line = false;
    x = frame.line_start;
    take_room();
  };
  auto end_line = [&](std::string_view piece) {
    sink.Place(FlowStep{FlowStep::Kind::kLine, piece, room});
  };

  size_t start = 0;  // First byte of the piece being measured.
  size_t space = std::string_view::npos;
  long long units = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      end_line(text.substr(start, i - start));
      start = ++i;
      space = std::string_view::npos;
      units = 0;
      line_ended();
      continue;
    }
    if (text[i] == ' ') space = i;
    const GlyphAdvance glyph = font.Advance(text, i);
    units += glyph.units;
    if (static_cast<double>(units) <= limit) {
      i += glyph.bytes;
      continue;
    }
    if (space != std::string_view::npos) {
      end_line(text.substr(start, space - start));
      i = space + 1;
    } else if (x > frame.line_start) {
      // The word does not fit behind earlier text: carry the whole piece to the next line.
      sink.Place(FlowStep{FlowStep::Kind::kSkipLine, {}, 0});
      x = frame.line_start;
      first_line = false;
      take_room();
      i += glyph.bytes;
      continue;
    } else {
      if (i == start) i += glyph.bytes;  // A piece keeps at least one character.
      end_line(text.substr(start, i - start));
    }
    start = i;
    space = std::string_view::npos;
    units = 0;
    line_ended();
  }
  if (start < text.size()) {
    sink.Place(FlowStep{FlowStep::Kind::kLast, text.substr(start),
                        static_cast<double>(units) * frame.font_size / 1000});
  }
}

std::vector<std::string_view> SplitCentredLines(std::string_view text, double width,
                                                const Font& font, double font_size,
                                                double cell_margin) {
  while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  const double limit = UnitLimit(width, cell_margin, font_size);
  std::vector<std::string_view> lines;
  size_t start = 0;
  size_t separator = std::string_view::npos;
  long long units = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const GlyphAdvance glyph = font.Advance(text, i);
    units += glyph.units;
    if (c == ' ' || c == '\t' || c == '\n') separator = i;
    if (c != '\n' && static_cast<double>(units) <= limit) {
      i += glyph.bytes;
      continue;
    }
    size_t end = separator;
    if (separator == std::string_view::npos) {
      if (i == start) i += glyph.bytes;  // A line keeps at least one character.
      end = i;
    } else {
      i = separator + 1;  // The separator itself is dropped.
    }
    lines.push_back(text.substr(start, end - start));
    start = i;
    separator = std::string_view::npos;
    units = 0;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace pdf
