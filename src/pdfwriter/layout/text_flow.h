// Where flowing and centred text breaks into lines. Pure measuring: nothing here draws, so the
// layout cursor can place the resulting cells one by one, breaking pages between them.
#pragma once

#include <string_view>
#include <vector>

#include "pdfwriter/fonts/font.h"

namespace pdf {

// The frame a flowing text is measured in, in points.
struct FlowFrame {
  double first_x = 0;     // Where the first line starts.
  double line_start = 0;  // Where every further line starts.
  double right_edge = 0;  // Page width less the right margin.
  double cell_margin = 0;
  double font_size = 0;
};

// One step of placing flowing text.
struct FlowStep {
  enum class Kind {
    kLine,      // A left-aligned cell `width` wide (the room on its line) that ends the line.
    kLast,      // The last piece: a cell exactly as wide as its text that stays on the line.
    kSkipLine,  // Nothing drawn: the next word goes to the next line.
  };
  Kind kind = Kind::kLine;
  std::string_view text;  // Part of the text given.
  double width = 0;
};

// Receives the steps of a flowing text in order.
class FlowSink {
 public:
  virtual void Place(const FlowStep& step) = 0;

 protected:
  ~FlowSink() = default;
};

// Breaks `text` (no carriage returns) at line feeds, at the last space that fits, or, when a word
// alone is wider than a whole line, before the byte that overflows. A word that does not fit
// behind earlier text on the first line starts the next one. The whole text is measured in the
// frame given: placing a step must not change where the next one goes.
void FlowText(std::string_view text, const Font& font, const FlowFrame& frame, FlowSink& sink);

// The lines of centred text within `width`: cut at line feeds (trailing ones dropped) and after the
// last space or tab that fits (dropped); a word wider than the width is cut before the byte that
// overflows. Lines keep at least one character.
std::vector<std::string_view> SplitCentredLines(std::string_view text, double width,
                                                const Font& font, double font_size,
                                                double cell_margin);

}  // namespace pdf
