// What one line of text shows on the page, and what copying and searching give for it. The one
// place where the glyphs drawn may differ from the text: a line holding right-to-left letters is
// drawn in visual order (bidi_text.h), and a cut cell draws only the glyphs that end within its
// room, with the whole value as the ActualText of what it draws, so that readers copy and find all
// of it (up to a length that keeps memory in proportion to the data).
//
// A reordered line carries no ActualText of its own: readers put right-to-left glyphs back into
// reading order themselves (poppler, pdf.js and PDFBox do), and poppler reverses the letters of an
// ActualText once more, so that a name given in typed order would copy backwards there.
#include <string>

#include "base/text_encoding.h"
#include "pdfwriter/fonts/font.h"
#include "pdfwriter/layout/bidi_text.h"
#include "pdfwriter/layout/document_impl.h"
#include "pdfwriter/layout/unicode_text.h"

namespace pdf {

void Document::Impl::ShowLine(double x, double baseline, std::string_view text, double room) {
  Font& font = *writer.State().font;
  if (font.DrawsInRuns()) {
    // A line in several faces: each piece in its own, in visual order; a cut one copies whole.
    const double room_units =
        room == kWholeText ? -1 : room * 1000 / writer.State().font_size + kFitTolerance;
    const PlacedLine line = font.PlaceLine(text, room_units);
    const bool actual_text = line.cut || !line.copies_as_typed;
    writer.ShowRuns(x, baseline, line, actual_text ? WithoutBidiFormatting(text) : std::string());
    return;
  }
  // A standard font shows Windows-1252 bytes, which hold no right-to-left letter; a bundled face
  // shows UTF-8.
  const bool utf8 = !font.ShowsLiteralBytes();
  std::string visual;
  std::string_view shown = text;
  const bool reordered = utf8 && NeedsReordering(text);
  if (reordered) {
    visual = VisualOrder(text);
    shown = visual;
  }
  bool cut = false;
  if (room != kWholeText) {
    const double limit = room * 1000 / writer.State().font_size + Document::kFitTolerance;
    long long units = 0;
    size_t end = 0;
    while (end < shown.size()) {
      const size_t next = utf8 ? pdf::CharacterEnd(shown, end) : end + 1;
      units += font.Units(shown.substr(end, next - end));
      if (static_cast<double>(units) > limit) break;
      end = next;
    }
    cut = end < shown.size();
    shown = shown.substr(0, end);
  }
  if (!cut || text.size() > Document::kLongestCopiedCutText) {
    writer.ShowText(x, baseline, shown);
    return;
  }
  const std::string typed = utf8 ? WithoutBidiFormatting(text) : base::Windows1252ToUtf8(text);
  writer.ShowText(x, baseline, shown, typed);
}

}  // namespace pdf
