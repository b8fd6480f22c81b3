// One page of a document as the writer holds it until saving.
#pragma once

#include <string>

#include "pdfwriter/page/content_stream.h"
#include "pdfwriter/compression/flate.h"
#include "pdfwriter/fonts/font.h"

namespace pdf {

// A closed page's content: the zlib stream of its text up to the line of the first page-count
// alias (all of it when it shows none), and the rest kept as text for the page count to be put in
// at save time. Saved as two content streams, the opening as compressed here and the tail written
// once the count is known.
struct ClosedPage {
  std::string opening;      // A zlib stream.
  size_t opening_size = 0;  // Bytes of text in the opening.
  std::string tail;         // Uncompressed; the alias not yet replaced.
};

// While open: the page's uncompressed content stream, and the font and fill colour that stream has
// put in force so far, so that a selection is only emitted when it changes. Once closed (the next
// page opened), `content` is empty and the page is held in `closed`; `complete` when it shows no
// page-count alias, so that its opening is all of it.
struct Page {
  std::string content;
  // Where the page-count alias may first be shown whole in `content` (at the start of a line);
  // none before. npos: the page shows it nowhere.
  size_t alias_from = std::string::npos;
  const Font* font = nullptr;
  double font_size = 0;
  Rgb fill;
  bool is_closed = false;
  bool complete = false;
  ClosedPage closed;
};

}  // namespace pdf
