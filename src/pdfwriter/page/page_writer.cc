// Pages, the graphics state, text and errors of the page writer.
#include "pdfwriter/page/page_writer.h"

#include <algorithm>
#include <utility>

#include "pdfwriter/output/serializer.h"
#include "pdfwriter/page/content_stream.h"

namespace pdf {

// The first error stays: later calls return at once, so a failure that follows from an earlier one
// never hides its cause.
void PageWriter::Fail(std::string message) {
  if (!error_.ok()) return;
  // A page closed before this error may still be compressing; if that fails, it failed first.
  if (!closed_pages_->Finish()) message = kPageCompressionFailed;
  error_ = base::Status::Error(std::move(message));
}

// An ok status latches nothing, so a caller may pass on a result's status without testing it
// first.
void PageWriter::Fail(base::Status error) {
  if (!error_.ok() || error.ok()) return;
  // Memory running out is the cause whatever a page being compressed meets, and latching it must
  // not wait for, or throw on, the compressor: it is latched where nothing may throw.
  if (error.out_of_memory()) {
    error_ = std::move(error);
    return;
  }
  Fail(error.message());
}

Page* PageWriter::NoPageYet() {
  Fail("cannot draw before the first page is added");
  return nullptr;
}

void PageWriter::OpenPage(const GraphicsState& state) {
  EndClip();  // A clip never crosses a page either.
  if (!pages_.empty()) {
    path_ = Path{};  // A path never crosses a page.
    // Must come before ClosePage, which splits and submits the page's content and then swaps its
    // buffer away; an end added later would miss the compressed page.
    if (tags_) marks_.End(pages_.back().content);
    ClosePage(pages_.back());
    // A compression failure is latched here rather than left until saving. The new page is still
    // added below.
    if (closed_pages_->Failed()) Fail(kPageCompressionFailed);
  }
  state_ = state;
  Page& page = pages_.emplace_back();
  open_page_ = &page;
  // Takes over the buffer ClosePage left cleared, with its room. For the first page it is simply
  // empty.
  page.content.swap(drawing_buffer_);
  page.content.append("0 J 0 j\n");  // Butt caps, mitred joins.
  AppendLineWidth(page.content, state_.line_width);
  // A new page starts with solid lines, so an empty pattern needs no operator.
  if (!state_.dashes.empty()) AppendDashPattern(page.content, state_.dashes, state_.dash_phase);
  if (tags_) {
    tags_->OpenPage();
    marks_.NewPage();
    CompressFullObjectStreams();
  }
}

// --- Graphics state ------------------------------------------------------------------------------

void PageWriter::SetFont(Font* font, double size) {
  if (Failed()) return;
  // Only noted here: the selection is written when text is drawn, so a font changed again before
  // any text costs no bytes. A null font is kept too, and RequireFont latches the error at the
  // next text.
  state_.font = font;
  if (size > 0) state_.font_size = size;
}

void PageWriter::SetFontSize(double size) {
  if (Failed() || size <= 0) return;
  state_.font_size = size;
}

void PageWriter::SetLineWidth(double width) {
  // The negated test also catches NaN, for which every ordering comparison is false.
  if (!(width >= 0)) width = 0;  // Viewers reject negative widths.
  state_.line_width = width;
  // Unlike font and colour, the width is written at once and without comparing it to the old one.
  // Before the first page only the state holds it.
  if (!pages_.empty()) AppendLineWidth(pages_.back().content, width);
}

void PageWriter::SetDashPattern(const std::vector<double>& dashes, double phase) {
  // Viewers reject negative lengths and all-zero patterns; both are drawn as solid lines instead.
  auto positive = [](double v) { return v > 0; };
  auto negative_or_nan = [](double v) { return !(v >= 0); };
  // {3, 0} is usable; {0, 0}, {3, -1}, {3, NaN} and an empty list are not, and leave the pattern
  // empty.
  const bool usable = std::any_of(dashes.begin(), dashes.end(), positive) &&
                      std::none_of(dashes.begin(), dashes.end(), negative_or_nan);
  state_.dashes = usable ? dashes : std::vector<double>{};
  state_.dash_phase = phase;
  if (!pages_.empty()) AppendDashPattern(pages_.back().content, state_.dashes, phase);
}

void PageWriter::SetTextColor(Rgb color) { state_.text_color = color; }

// --- Text ----------------------------------------------------------------------------------------

double PageWriter::TextWidth(std::string_view text) const {
  if (Failed() || state_.font == nullptr) return 0;
  // Units are thousandths of the font size: 2,500 units at 12 points are 30 points.
  return static_cast<double>(state_.font->Units(text)) * state_.font_size / 1000;
}

bool PageWriter::NoFont() {
  Fail("no font set before drawing text");
  return false;
}

void PageWriter::ShowText(double x, double baseline, std::string_view text,
                          std::string_view actual_text) {
  Page* page = DrawingPage();
  if (page == nullptr || !RequireFont()) return;
  // Such text has to be shown in pieces, so it neither counts as an appearance of the alias nor
  // takes the single-string path below.
  const bool marker_cut = !page_count_text_ && !marker_kept_as_given_.empty() &&
                          text.find(marker_kept_as_given_) != std::string_view::npos;
  // Noted here so that closing the page searches only from this text on, not all of it.
  if (!marker_cut && !alias_.empty() && page->alias_from == std::string::npos &&
      text.find(alias_) != std::string_view::npos) {
    // Taken before any operator of this text is written, so the position is the start of a line
    // and not past the alias. Only the first one is noted, as the search runs from there to the
    // page's end.
    page->alias_from = page->content.size();
  }
  // Compared with what the page's stream has in force, not with the last call: ShowRuns may have
  // left another font selected.
  if (page->font != state_.font || page->font_size != state_.font_size) {
    // This linear search runs only when the selection changes, not for every text.
    if (std::find(used_fonts_.begin(), used_fonts_.end(), state_.font) == used_fonts_.end()) {
      used_fonts_.push_back(state_.font);
    }
    AppendSelectFont(page->content, state_.font->ResourceName(), state_.font_size);
    page->font = state_.font;
    page->font_size = state_.font_size;
  }
  if (page->fill != state_.text_color) {
    AppendFillColor(page->content, state_.text_color);
    page->fill = state_.text_color;
  }
  Mark(*page);
  // One literal string will do only if nothing has to be wrapped around it or cut inside it.
  if (actual_text.empty() && !marker_cut && state_.font->ShowsLiteralBytes()) {
    text_runs_.AppendLiteral(page->content, x, PdfY(baseline), text);
    return;
  }
  // Marked content encloses the whole text object and is closed after it, so the two nest
  // properly.
  if (!actual_text.empty()) AppendBeginActualText(page->content, actual_text);
  text_runs_.AppendBegin(page->content, x, PdfY(baseline));
  AppendShowOperands(text, page->content);
  AppendEndText(page->content);
  if (!actual_text.empty()) AppendEndMarkedContent(page->content);
}

void PageWriter::ShowRuns(double x, double baseline, const PlacedLine& line,
                          std::string_view actual_text) {
  Page* page = DrawingPage();
  if (page == nullptr || !RequireFont() || line.runs.empty()) return;
  if (page->fill != state_.text_color) {
    AppendFillColor(page->content, state_.text_color);
    page->fill = state_.text_color;
  }
  Mark(*page);
  if (!actual_text.empty()) AppendBeginActualText(page->content, actual_text);
  // Offsets are thousandths of the font size. At 12 points, x_units of 500 moves a run 6 points
  // right; y_units of 250 raises it 3 points, so a baseline of 100 becomes 97 before PdfY flips
  // it.
  const double scale = state_.font_size / 1000;
  for (const PlacedRun& run : line.runs) {
    if (page->font != run.font || page->font_size != state_.font_size) {
      if (std::find(used_fonts_.begin(), used_fonts_.end(), run.font) == used_fonts_.end()) {
        used_fonts_.push_back(run.font);
      }
      AppendSelectFont(page->content, run.font->ResourceName(), state_.font_size);
      // Keeps the record true to the stream after each run, so the next text in the state's own
      // font selects it again.
      page->font = run.font;
      page->font_size = state_.font_size;
    }
    text_runs_.AppendBegin(page->content, x + run.x_units * scale,
                           PdfY(baseline - run.y_units * scale));
    run.font->AppendShowOperand(run.text, page->content);
    AppendEndText(page->content);
  }
  if (!actual_text.empty()) AppendEndMarkedContent(page->content);
}

void PageWriter::AppendShowOperands(std::string_view text, std::string& out) {
  const std::string_view marker = marker_kept_as_given_;
  size_t start = 0;
  if (!page_count_text_ && !marker.empty()) {
    // Cut after the marker's first byte: the pieces show the same glyphs one after the other.
    for (size_t hit = text.find(marker); hit != std::string_view::npos;
         hit = text.find(marker, hit + 1)) {
      // With the marker "{nb}", "a{nb}b" is hit at 1 and cut at 2: "a{" is shown here and "nb}b"
      // after the loop. The search resumes one byte after the hit, so overlapping markers are cut
      // as well.
      size_t cut = hit + 1;
      while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80 &&
             !state_.font->ShowsLiteralBytes()) {
        ++cut;  // Glyph codes are made per character: a UTF-8 character stays whole.
      }
      state_.font->AppendShowOperand(text.substr(start, cut - start), out);
      AppendNextShow(out);
      start = cut;
    }
  }
  // Shows what follows the last cut, or the whole text when nothing was cut.
  state_.font->AppendShowOperand(text.substr(start), out);
}

// --- Output --------------------------------------------------------------------------------------

base::Result<std::string> PageWriter::Serialize(const OutputOptions& options) const {
  base::Result<PdfFile> file = SerializeFile(options);
  if (!file.ok()) return file.status();
  return file.value().Join();
}

base::Result<PdfFile> PageWriter::SerializeFile(const OutputOptions& options) const {
  // Waits first, as the compressor may still be writing into the pages read below. Being const,
  // this cannot latch a failure, so it is kept aside and returned only if no earlier error is
  // held.
  const bool pages_compressed = closed_pages_->Finish();
  if (Failed()) return error_;
  if (!pages_compressed) return base::Status::Error(kPageCompressionFailed);
  size_t held = 0;
  for (const Page& page : pages_) {
    // A closed page has empty content and an open one has nothing in closed, so no page is counted
    // twice.
    held += page.content.size() + page.closed.opening.size() + page.closed.tail.size();
  }
  // Holds the options by reference, so it must not be called after this function returns.
  auto page_stream = [this, &options](size_t index, PageStreams& out) {
    return PageStream(index, options, out);
  };
  return SerializePdf(SerializerInput{page_size_, pages_.size(), page_stream, held,
                                      used_fonts_, images_, options.creation_time,
                                      archival_title_, tags_.get(), tagged_title_,
                                      language_, options.signature, options.signature_element,
                                      options.signature_element_parent});
}

void PageWriter::SetTagged(std::string title, std::string language) {
  tagged_title_ = std::move(title);
  language_ = std::move(language);
  // Archival files are PDF 1.4, which has no object streams.
  tags_ = std::make_unique<tagging::StructureTree>(kFirstDocumentObject,
                                                   !archival_title_.has_value());
  // Pages opened before tagging began are announced now, so that the tree's page numbering matches
  // pages_.
  for (size_t i = 0; i < pages_.size(); ++i) tags_->OpenPage();
}

void PageWriter::FinishTagging() {
  if (!tags_) return;
  if (open_page_ != nullptr) marks_.End(open_page_->content);
  // Finishing comes before the handover, so that streams it completes are compressed too;
  // SerializeFile then waits for them.
  tags_->Finish();
  CompressFullObjectStreams();
}

// The structure's object streams are compressed by the pages' compressor, alongside the pages.
void PageWriter::CompressFullObjectStreams() {
  // Needs tags_ to be set; both callers check. The text is moved to the compressor, but the result
  // is written through `out` later, so that string must stay in place until the compressor has
  // finished.
  tags_->Objects().HandOverSealedStreams(
      [this](std::string text, std::string* out) {
        closed_pages_->SubmitOwned(std::move(text), out, PageCompressor::Kind::kObjectStream);
      });
}

void PageWriter::SetArchival(std::string title) {
  archival_title_ = std::move(title);
  // SetTagged reads archival_title_ when it builds the tree; this covers the opposite order of
  // calls.
  if (tags_) tags_->KeepObjectsPlain();
}

}  // namespace pdf
