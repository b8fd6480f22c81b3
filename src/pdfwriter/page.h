// One page of a document as the writer holds it until saving.
#pragma once

#include <string>

#include "pdfwriter/content_stream.h"
#include "pdfwriter/flate.h"
#include "pdfwriter/font.h"

namespace pdf {

// While open: the page's uncompressed content stream, and the font and fill colour that stream has
// put in force so far, so that a selection is only emitted when it changes. Once closed (the next
// page opened), `content` is empty and the page is held compressed in `closed`: whole when it shows
// no page-count alias (`complete`), else compressed up to the line of the first alias, the rest
// kept as text for the page count to be put in at save time.
struct Page {
  std::string content;
  const Font* font = nullptr;
  double font_size = 0;
  Rgb fill;
  bool is_closed = false;
  bool complete = false;
  SplitStream closed;
};

}  // namespace pdf
