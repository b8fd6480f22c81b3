// The layout cursor's state: margins, pages and the footer, fonts, position and colour.
#include "pdfwriter/layout/document.h"

#include <algorithm>
#include <utility>

#include "pdfwriter/layout/document_impl.h"
#include "pdfwriter/signing/signer.h"

namespace pdf {
namespace {

Size PageSizeOf(Orientation orientation) {
  return orientation == Orientation::kLandscape ? Size{kA4Height, kA4Width}
                                                : Size{kA4Width, kA4Height};
}

}  // namespace

Document::Impl::Impl(Orientation orientation) : writer(PageSizeOf(orientation)) {}

CursorState Document::Impl::SaveState() const {
  return CursorState{writer.State(), font_choice, last_cell_height};
}

// Puts back only the cursor's own part. The graphics part of `state` returns through OpenPage in
// NextPage, so a caller that needs both must do both.
void Document::Impl::RestoreState(const CursorState& state) {
  font_choice = state.font_choice;
  last_cell_height = state.last_cell_height;
}

// `in_footer` is set for as long as the hook runs, which is how AddPage knows to refuse a call
// coming from inside it.
void Document::Impl::RunFooter(Document& doc) {
  if (!footer) return;
  in_footer = true;
  footer(doc);
  in_footer = false;
}

// The order matters: the state is saved before the hook can change font, colours or cell height,
// the footer is drawn while the old page is still open, and the saved state is then applied to the
// new page. The position is not saved, so wherever the footer left it, the new page starts at the
// margins.
void Document::Impl::NextPage(Document& doc) {
  const CursorState kept = SaveState();
  writer.EndClip();  // A clip belongs to its page; the footer is never clipped.
  // Before the first page there is nothing to close, so no footer is drawn.
  if (writer.HasPage()) RunFooter(doc);
  writer.OpenPage(kept.graphics);
  RestoreState(kept);
  pos = {left_margin, top_margin};
}

// --- Construction -------------------------------------------------------------------------------

Document::Document(Orientation orientation, const DocumentOptions& options)
    : impl_(std::make_unique<Impl>(orientation)) {
  // Tagged first: an archival tagged file keeps its structure in plain objects.
  if (options.tagged) {
    impl_->language = options.language;
    impl_->writer.SetTagged(options.title, options.language);
  }
  if (options.archival) impl_->writer.SetArchival(options.title);
  if (options.signer) {
    impl_->signer = options.signer;
    impl_->signature = {options.signature_reason, options.signature_location,
                        options.signer->MaxSignatureSize()};
  }
  impl_->writer.Fonts().SetNamedFaces(options.font_sources);
}
// The destructor and the moves are defaulted here, not in the header, because unique_ptr needs the
// complete Impl to delete it.
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

// --- Document state -----------------------------------------------------------------------------

void Document::SetMargins(double left, double top, double right) {
  // The current position does not move. The new left margin takes effect at the next LineBreak,
  // SetY or page, the new top margin at the next page.
  impl_->left_margin = left;
  impl_->top_margin = top;
  impl_->right_margin = right;
}

double Document::LeftMargin() const { return impl_->left_margin; }
Size Document::PageSize() const { return impl_->writer.PageSize(); }
double Document::PageBreakY() const { return impl_->PageBreakY(); }
// Both numbers are the count of pages opened so far, since the page being drawn is the last one.
int Document::PageNumber() const { return impl_->writer.PageCount(); }
int Document::PageCount() const { return impl_->writer.PageCount(); }

void Document::AddPage() {
  Impl& d = *impl_;
  if (d.Failed()) return;
  // NextPage runs the hook before it opens the new page, so a page added from the hook would start
  // the same footer again, without end. The call is latched as an error instead.
  if (d.in_footer) {
    d.writer.Fail("cannot add a page while the page footer is drawn");
    return;
  }
  d.NextPage(*this);
}

// --- Fonts --------------------------------------------------------------------------------------

void Document::SetFont(std::string_view family, FontStyle style, double size) {
  Impl& d = *impl_;
  if (d.Failed()) return;
  Font* font = d.writer.Fonts().Standard(family, style);
  if (font == nullptr) {
    d.writer.Fail("unknown font family: " + std::string(family));
    return;
  }
  // Recorded only after the lookup has succeeded, so an unknown family leaves the earlier choice
  // in place for SetFontStyle.
  d.font_choice = FontChoice{std::string(family), style};
  d.writer.SetFont(font, size);
}

void Document::SetFontStyle(FontStyle style) {
  Impl& d = *impl_;
  if (d.Failed()) return;
  if (d.writer.State().font == nullptr) {
    d.font_choice.style = style;  // Taken up by nothing until a family is set; not an error.
    return;
  }
  // The family is passed as a copy because SetFont replaces font_choice, which a view would point
  // into. Size 0 keeps the current size.
  SetFont(std::string(d.font_choice.family), style, 0);
}

void Document::SetTextEncoding(base::TextEncoding encoding) { impl_->text_encoding = encoding; }

std::vector<std::string> Document::FontNotes() const { return impl_->writer.Fonts().FaceNotes(); }

void Document::SetFontSize(double size) { impl_->writer.SetFontSize(size); }
double Document::FontSize() const { return impl_->writer.State().font_size; }
double Document::TextWidth(std::string_view text) const {
  Impl& d = *impl_;
  if (d.Failed() || d.writer.State().font == nullptr) return 0;
  // Measuring may make the face that will draw the text; nothing a caller sees changes.
  ResolvedText resolved;
  d.Resolve(text, resolved);
  // A named object, so that it lives until the width has been computed with the resolved face.
  FaceScope scope(d.writer, resolved.face);
  return d.writer.TextWidth(resolved.text);
}

// The fields are reset first, so that after an error or without a font a reused `measured` holds
// the text as given, no face and width 0. The text is a view into the caller's bytes or into the
// storage of `measured`, so both must outlive its use.
void Document::Impl::Measure(std::string_view text, MeasuredText& measured) {
  measured.resolved.text = text;
  measured.resolved.face = nullptr;
  measured.width = 0;
  if (Failed() || writer.State().font == nullptr) return;
  Resolve(text, measured.resolved);
  FaceScope scope(writer, measured.resolved.face);
  measured.width = writer.TextWidth(measured.resolved.text);
}

void Document::Measure(std::string_view text, MeasuredText& measured) const {
  impl_->Measure(text, measured);
}

size_t Document::CharacterEnd(std::string_view text, size_t at) const {
  return impl_->CharacterEnd(text, at);
}

// --- Position and colour ------------------------------------------------------------------------

void Document::LineBreak(double h) {
  // No page is broken here, even when y passes the break line. A height of 0 only takes x back to
  // the left margin.
  Impl& d = *impl_;
  d.pos.x = d.left_margin;
  d.pos.y += h < 0 ? d.last_cell_height : h;
}

Point Document::Position() const { return impl_->pos; }
double Document::X() const { return impl_->pos.x; }
double Document::Y() const { return impl_->pos.y; }

// On a page 800 high, SetY(-50) gives y = 750.
void Document::SetY(double y) {
  Impl& d = *impl_;
  d.pos.x = d.left_margin;
  d.pos.y = y < 0 ? d.writer.PageSize().height + y : y;
}

void Document::SetTextColor(int r, int g, int b) {
  // Clamped while still an int: 300 becomes 255, where a bare cast to uint8_t would wrap it to 44.
  auto clamp = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
  impl_->writer.SetTextColor(Rgb{clamp(r), clamp(g), clamp(b)});
}

// --- Page frame ---------------------------------------------------------------------------------

void Document::SetFooterHook(FooterHook hook) { impl_->footer = std::move(hook); }
// The writer is given the marker before it is moved into `alias`, since the move may leave the
// string empty.
void Document::AliasPageCount(std::string marker) {
  impl_->writer.SetPageCountAlias(marker);
  impl_->alias = std::move(marker);
}
// Leaves `alias` unset: reserving a marker does not by itself ask for its replacement.
void Document::ReservePageCountAlias(std::string marker) {
  impl_->writer.KeepMarkerAsGiven(std::move(marker));
}
void Document::SetPageCountText(bool on) { impl_->writer.SetPageCountText(on); }

// --- Errors and settings ------------------------------------------------------------------------

bool Document::HasError() const { return impl_->Failed(); }
const base::Status& Document::FirstError() const { return impl_->writer.Error(); }

// The error is held by the page writer, so cursor and writer share one latch and the first failure
// from either is kept.
void Document::Fail(base::Status error) {
  impl_->writer.Fail(std::move(error));
}

// A font set directly on the writer does not reach font_choice, so a later SetFontStyle goes back
// to the family last given to SetFont.
PageWriter& Document::Writer() { return impl_->writer; }
const PageWriter& Document::Writer() const { return impl_->writer; }

void Document::SetCompression(bool on) { impl_->compress = on; }
void Document::SetCreationTime(long long seconds_since_epoch) {
  impl_->creation_time = seconds_since_epoch;
}


std::string Document::PageContent(int page) const { return impl_->writer.PageContent(page); }

}  // namespace pdf
