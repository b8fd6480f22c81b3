/*
 * Holds a document's state in one Impl and builds the operators of its pages as text. The setters
 * alter only that state; ShowText compares it with what the open page last wrote and emits font
 * and colour operators where they differ. AddPage closes the page before with its footer and
 * carries the graphics state over. The first failure is kept, after which AddPage and the font
 * setters do nothing.
 */
#include "pdfwriter/document.h"

#include <algorithm>
#include <utility>

#include "pdfwriter/document_impl.h"

namespace pdf {

Document::Impl::Impl(Orientation orientation) {
  page_size = orientation == Orientation::kLandscape ? Size{kA4Height, kA4Width}
                                                     : Size{kA4Width, kA4Height};
}

void Document::Impl::Fail(std::string message) {
  if (error.ok()) error = base::Status::Error(std::move(message));
}

Page* Document::Impl::DrawingPage() {
  if (pages.empty()) {
    Fail("cannot draw before the first page is added");
    return nullptr;
  }
  // The pointer is good only until the next AddPage, which may move the pages in memory.
  return &pages.back();
}

long long Document::Impl::GlyphUnits(std::string_view text) const {
  const auto& widths = *gs.font->widths;
  long long units = 0;
  // One byte is one character here; unsigned char keeps bytes above 127 from becoming negative
  // indexes.
  for (unsigned char c : text) units += widths[c];
  return units;
}

double Document::Impl::Width(std::string_view text) const {
  // Widths are in thousandths of the font size: 2500 units at size 12 give 30.
  return static_cast<double>(GlyphUnits(text)) * gs.font_size / 1000;
}

bool Document::Impl::RequireFont() {
  if (gs.font != nullptr) return true;
  Fail("no font set before drawing text");
  return false;
}

void Document::Impl::RunFooter(Document& doc) {
  if (!footer) return;
  in_footer = true;
  // The footer lays out against the real margin, not one moved for centred text.
  std::optional<double> moved_margin;
  if (saved_left_margin) {
    moved_margin = left_margin;
    left_margin = *saved_left_margin;
  }
  footer(doc);
  // Centred text that was interrupted by the page change goes on with its moved margin.
  if (moved_margin) left_margin = *moved_margin;
  in_footer = false;
}

// The font must be set already, which RequireFont checks.
void Document::Impl::ShowText(double x, double y, std::string_view text) {
  Page* page = DrawingPage();
  if (page == nullptr) return;
  if (page->font != gs.font || page->font_size != gs.font_size) {
    if (std::find(used_fonts.begin(), used_fonts.end(), gs.font) == used_fonts.end()) {
      used_fonts.push_back(gs.font);
    }
    AppendSelectFont(page->content, gs.font->name, gs.font_size);
    page->font = gs.font;
    page->font_size = gs.font_size;
  }
  if (page->fill != gs.text_color) {
    AppendFillColor(page->content, gs.text_color);
    page->fill = gs.text_color;
  }
  // Layout counts y downwards and PDF upwards: y 100 on a page 842 high is written as 742.
  AppendShowText(page->content, x, PdfY(y), text);
}

// --- Construction -------------------------------------------------------------------------------

Document::Document(Orientation orientation) : impl_(std::make_unique<Impl>(orientation)) {}
// Defined here, where Impl is a complete type, as destroying it through the pointer requires.
Document::~Document() = default;
// A moved-from document has no Impl left, so it may only be destroyed or assigned to.
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

// --- Document state -----------------------------------------------------------------------------

void Document::SetMargins(double left, double top, double right) {
  // The current position stays where it is; the next LineBreak, SetY or AddPage takes up the new
  // left margin.
  impl_->left_margin = left;
  impl_->top_margin = top;
  impl_->right_margin = right;
}

double Document::LeftMargin() const { return impl_->left_margin; }
Size Document::PageSize() const { return impl_->page_size; }
// Drawing goes to the last page, so its number, counted from 1, equals the page count so far; both
// are 0 before the first AddPage.
int Document::PageNumber() const { return static_cast<int>(impl_->pages.size()); }
int Document::PageCount() const { return static_cast<int>(impl_->pages.size()); }

void Document::AddPage() {
  Impl& d = *impl_;
  if (d.Failed()) return;
  // A footer that added a page would run the footer again, without end.
  if (d.in_footer) {
    d.Fail("cannot add a page while the page footer is drawn");
    return;
  }
  // The new page starts with what was in force before the footer changed anything.
  GraphicsState kept = d.gs;
  if (!d.pages.empty()) {
    d.RunFooter(*this);
    // A path not yet painted belongs to the page just closed and is dropped.
    d.path = PathState{};
  }
  d.gs = std::move(kept);

  Page& page = d.pages.emplace_back();
  // Pages of one document tend to be alike; start with the room the last one needed.
  if (d.pages.size() > 1) page.content.reserve(d.pages[d.pages.size() - 2].content.size() + 64);
  page.content.append("0 J 0 j\n");  // Butt caps, mitred joins.
  AppendLineWidth(page.content, d.gs.line_width);
  if (!d.gs.dashes.empty()) AppendDashPattern(page.content, d.gs.dashes, d.gs.dash_phase);
  // Set after the footer has run, since drawing it may have moved the position.
  d.pos = {d.left_margin, d.top_margin};
}

// --- Fonts --------------------------------------------------------------------------------------

void Document::SetFont(std::string_view family, FontStyle style, double size) {
  Impl& d = *impl_;
  if (d.Failed()) return;
  const BaseFont* font = FindBaseFont(family, style);
  if (font == nullptr) {
    d.Fail("unknown font family: " + std::string(family));
    return;
  }
  d.gs.family = std::string(family);
  d.gs.style = style;
  d.gs.font = font;
  // A size of 0 or less keeps the current one; SetFontStyle relies on this.
  if (size > 0) d.gs.font_size = size;
}

void Document::SetFontStyle(FontStyle style) {
  Impl& d = *impl_;
  if (d.Failed()) return;
  if (d.gs.font == nullptr) {
    d.gs.style = style;  // Taken up by nothing until a family is set; not an error.
    return;
  }
  // The family is copied so that SetFont does not read from the very string it assigns to.
  SetFont(std::string(d.gs.family), style, 0);
}

void Document::SetFontSize(double size) {
  Impl& d = *impl_;
  if (d.Failed() || size <= 0) return;
  d.gs.font_size = size;
}

double Document::FontSize() const { return impl_->gs.font_size; }

double Document::TextWidth(std::string_view text) const {
  const Impl& d = *impl_;
  // Measuring without a font gives 0 and, unlike drawing, latches no error.
  if (d.Failed() || d.gs.font == nullptr) return 0;
  return d.Width(text);
}

// --- Position and colour ------------------------------------------------------------------------

void Document::LineBreak(double h) {
  Impl& d = *impl_;
  d.pos.x = d.left_margin;
  // A negative h repeats the height of the last cell; 0 only returns x to the margin.
  d.pos.y += h < 0 ? d.last_cell_height : h;
}

Point Document::Position() const { return impl_->pos; }
double Document::X() const { return impl_->pos.x; }
double Document::Y() const { return impl_->pos.y; }

void Document::SetY(double y) {
  Impl& d = *impl_;
  d.pos.x = d.left_margin;
  // A negative y counts up from the bottom edge: -15 on a page 842 high is 827.
  d.pos.y = y < 0 ? d.page_size.height + y : y;
}

void Document::SetTextColor(int r, int g, int b) {
  // Clamped before the cast, which would otherwise wrap 300 round to 44 instead of giving 255.
  auto clamp = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
  impl_->gs.text_color = Rgb{clamp(r), clamp(g), clamp(b)};
}

// --- Page frame ---------------------------------------------------------------------------------

void Document::SetFooterHook(FooterHook hook) { impl_->footer = std::move(hook); }
void Document::AliasPageCount(std::string marker) { impl_->alias = std::move(marker); }

// --- Errors and settings ------------------------------------------------------------------------

bool Document::HasError() const { return impl_->Failed(); }
const base::Status& Document::FirstError() const { return impl_->error; }

void Document::Fail(base::Status error) {
  // An ok status is ignored, so a caller can pass on a result without testing it first.
  if (!error.ok()) impl_->Fail(error.message());
}

void Document::SetCompression(bool on) { impl_->compress = on; }
void Document::SetCreationTime(long long seconds_since_epoch) {
  impl_->creation_time = seconds_since_epoch;
}

std::string Document::PageContent(int page) const {
  // Pages count from 1; a number out of range gives an empty string.
  if (page < 1 || page > PageCount()) return {};
  return impl_->pages[page - 1].content;
}

}  // namespace pdf
