// One page of a document as the writer holds it until saving.
#pragma once

#include <string>

#include "pdfwriter/content_stream.h"
#include "pdfwriter/font.h"

namespace pdf {

// The page's uncompressed content stream, and the font and fill colour that stream has put in force
// so far, so that a selection is only emitted when it changes.
struct Page {
  std::string content;
  const Font* font = nullptr;
  double font_size = 0;
  Rgb fill;
};

}  // namespace pdf
