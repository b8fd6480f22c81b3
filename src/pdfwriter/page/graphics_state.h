// The drawing state that text and lines are painted with, kept in one place by the page writer and
// carried from one page to the next.
#pragma once

#include <vector>

#include "pdfwriter/page/content_stream.h"
#include "pdfwriter/fonts/font.h"

namespace pdf {

struct GraphicsState {
  Font* font = nullptr;  // None until the first font is set.
  double font_size = 12;
  double line_width = 0.567;
  std::vector<double> dashes;  // Empty: solid lines.
  double dash_phase = 0;
  Rgb text_color;
};

}  // namespace pdf
